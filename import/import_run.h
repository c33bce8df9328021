#pragma once

#include "import_report.h"

#include "core/date_time.h"
#include "core/file_name.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

// One import run: the archived logger files, line by line, into the vehicle's
// database for the year, with the import report beside it.
struct ImportJob {
    QString dataFolder;   // the data folder, ending in "/"
    QString logDbName;    // "AB123CD_ 2013"
    QString importFolder; // this import's archive folder
    std::vector<FileName> files; // the files that reached it, in the order to read them
    int16_t tipoDB = 0;   // the template of a new database
    DateTime importTime;  // the day in the report's header
    QString oddEntries;   // the logger folder's entries left in place, one per line, for the summary
    QString removedParts; // the summary's line on the leftovers removed from the logger folder, if any
};

// What the window shows of a running import. The run calls Yield about every
// 20 ms, not once per line, so the window repaints without slowing the run.
class ImportProgress {
public:
    virtual ~ImportProgress() = default;
    // The report file is open and the files are about to be read.
    virtual void RunStarted(int /*fileCount*/) {}
    virtual void FileStarted(int /*index*/) {}
    // activity: 0 to 100, one step per line read.
    virtual void Yield(int /*activity*/) {}
    virtual void FileDone(const QString& /*listLine*/) {}
    // The run waits for another program to let go of the database: called
    // about every 20 ms meanwhile, so the window keeps answering. waited: how
    // long this lock has been waited for so far.
    virtual void Waiting(std::chrono::milliseconds /*waited*/) {}
    // The database is closed: nothing waits for it any more.
    virtual void DatabaseClosed() {}
};

struct ImportResult {
    // False when the run stopped early; the user has been told why.
    bool completed = false;
    QString logDbPath;
    QString reportPath;
    ImportTotals totals;
    QString fileListEntry; // the list line of the last file
    // Why and how the archive folder is to be imported again; empty when it
    // need not be.
    QString advice;
};

// Makes sure the database exists (copying the template of tipoDB; any value
// but 0, 1 or 2 takes template 0 and says so), reads every file, reports every
// line not stored, shows the summary and writes the totals to the report. A
// template that cannot be copied, a database that cannot be opened or a report
// that cannot be written stops the run with a message; every record stored
// until then stays stored. A report that fails once lines were read is given
// up before the last commit, and the message counts the records stored and
// those read and not stored, and says what the report's name holds. A
// database that the run has just made from a template and that does not open
// is removed, and the template named.
// Another program's lock on the database is waited out, with Waiting called
// meanwhile; when the user gives up waiting, or the program is ending on a
// signal, the run stores nothing more but reads on, and reports per file how
// many data lines were not stored. An import incomplete for that, for records
// a failed commit lost or for files it could not read says so, and which
// folder to import again.
ImportResult RunImport(const ImportJob& job, ImportProgress& progress);
