#include "import_run.h"

#include "logger_file_reader.h"
#include "logger_line_parser.h"
#include "part_files.h"
#include "safe_file_copy.h"
#include "string_csv_to_db.h"

#include "core/conversions.h"
#include "core/file_utils.h"
#include "core/language.h"
#include "core/store/db_file_open.h"
#include "core/store/db_lock_wait.h"
#include "core/store/log_table.h"
#include "core/message_box.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kYieldInterval = std::chrono::milliseconds(20);
// Reading the clock costs little, but not nothing next to a line.
constexpr int kLinesPerClockRead = 64;
constexpr int kActivityMax = 100;
// A commit waits for the disk, which costs more than importing a small file:
// a file's rows are committed as it ends once they and those before them not
// yet committed are this many, so a failed commit loses one file's rows; the
// rows of smaller files share a transaction, committed within a second.
constexpr int64_t kRowsWorthACommit = 1000;

const QString kStatusUnreadableFile = QStringLiteral("File non leggibile: ");

void TellStopped(const QString& why, const ImportJob& job)
{
    ShowMessage(why + QStringLiteral("\r\nImportazione interrotta. I file spostati restano nella cartella ") +
                    PathText(job.importFolder) + QStringLiteral("; i record già importati restano nel database."),
                MsgIcon::Critical);
}

class ImportRunner {
public:
    ImportRunner(const ImportJob& job, ImportProgress& progress, ImportReportFile& report, const LogWriteBatch& batch)
        : job_(job), progress_(progress), report_(report), batch_(batch)
    {
    }

    // False when the report could not be written and the run must stop.
    bool ImportFile(int index)
    {
        progress_.FileStarted(index);
        currentFile_ = index;
        const QString path = FilePathText(index);
        LoggerFileReader reader(FilePathBytes(job_.importFolder, job_.files[index].bytes));
        YieldWhenDue();
        if (reader.IsOpen()) {
            while (const auto line = reader.NextLine()) {
                ImportLine(*line, path);
                if (!report_.Ok()) {
                    AccountUnstoredLines();
                    return false;
                }
            }
        }
        if (!reader.IsOpen() || reader.Failed()) {
            Report(kStatusUnreadableFile + reader.ErrorString(), path);
            ++totals_.unreadFiles;
        }
        AccountUnstoredLines();
        fileListEntry_ = FileListLine(lastLineStart_, index + 1);
        progress_.FileDone(fileListEntry_);
        return report_.Ok();
    }

    // Rows reported stored that a failed commit has taken back since the last
    // call. A transaction may hold the rows of several files, and the rows it
    // loses are the last ones stored: they are taken from the files read last,
    // reported per file with the reason and counted as errors, not as records.
    void AccountLostRecords()
    {
        int64_t lost = LogRowsLost() - lostSeen_;
        lostSeen_ += lost;
        for (int i = currentFile_; i >= 0 && lost > 0; --i) {
            const int64_t fileLost = std::min(lost, keptRecords_[i]);
            if (fileLost == 0)
                continue;
            Report(LostRecordsStatus(fileLost, LogRowsLostReason()), FilePathText(i));
            keptRecords_[i] -= fileLost;
            lost -= fileLost;
            totals_.errorLines += static_cast<double>(fileLost - 1); // Report counted the line itself
            totals_.lostRecords += fileLost;
            totals_.records -= fileLost;
        }
    }

    // True, once, when the rows stored since the last time it said so are
    // worth a commit.
    bool WorthACommit()
    {
        if (totals_.records - committedRecords_ < kRowsWorthACommit)
            return false;
        committedRecords_ = totals_.records;
        return true;
    }

    // The data lines of the current file read once the writer stopped (the
    // user gave up waiting for another program's lock, the program is ending,
    // or the database refused to write): none was stored. One report line
    // says how many and why; they count as errors, not as records.
    void AccountUnstoredLines()
    {
        const int64_t unstored = std::exchange(linesNotStored_, 0);
        if (unstored == 0)
            return;
        Report(LostRecordsStatus(unstored, batch_.StopReason()), FilePathText(currentFile_));
        totals_.errorLines += static_cast<double>(unstored - 1); // Report counted the line itself
        totals_.lostRecords += unstored;
    }

    const ImportTotals& Totals() const { return totals_; }
    const QString& FileListEntry() const { return fileListEntry_; }

private:
    void ImportLine(std::string_view line, const QString& path)
    {
        const LoggerLineKind kind = StringCSV_to_DB(line, status_, recordingIndex_);
        if (kind == LoggerLineKind::DataLine && status_ == kStatusRecordSaved) {
            ++recordingIndex_;
            ++totals_.records;
            ++keptRecords_[currentFile_];
        } else if (kind == LoggerLineKind::DataLine && batch_.GaveUp()) {
            ++linesNotStored_;
        } else {
            if (kind != LoggerLineKind::ColumnHeader)
                Report(status_, path);
            // A line of any other kind may read "Errore record duplicato" as
            // it stands; only a data line's status is the database's word.
            if (kind == LoggerLineKind::DataLine && status_ == kStatusDuplicateRecord)
                ++totals_.duplicates;
            if (kind == LoggerLineKind::RecordingHeader) {
                recordingIndex_ = 0;
                ++totals_.trips;
            }
        }
        // At once, before rows stored later blur which ones were lost.
        if (LogRowsLost() != lostSeen_)
            AccountLostRecords();
        if (++activity_ > kActivityMax)
            activity_ = 0;
        lastLineStart_.assign(line.substr(0, kListLineBytes));
        if (++linesSinceClockRead_ >= kLinesPerClockRead) {
            linesSinceClockRead_ = 0;
            YieldWhenDue();
        }
    }

    void Report(const QString& status, const QString& path)
    {
        report_.WriteReportedLine(status, path);
        ++totals_.errorLines;
    }

    void YieldNow()
    {
        progress_.Yield(activity_);
        lastYield_ = Clock::now();
    }

    void YieldWhenDue()
    {
        if (Clock::now() - lastYield_ >= kYieldInterval)
            YieldNow();
    }

    // The path as the report names it.
    QString FilePathText(int index) const { return importFolderText_ + u'/' + job_.files[index].text; }

    const ImportJob& job_;
    const QString importFolderText_ = PathText(job_.importFolder);
    ImportProgress& progress_;
    ImportReportFile& report_;
    const LogWriteBatch& batch_;
    ImportTotals totals_;
    // Per file, its records stored and not lost since.
    std::vector<int64_t> keptRecords_ = std::vector<int64_t>(job_.files.size());
    int currentFile_ = -1;
    int64_t lostSeen_ = LogRowsLost();
    int64_t committedRecords_ = 0;
    int64_t linesNotStored_ = 0; // of the current file, once the user gave up waiting
    QString status_;
    float recordingIndex_ = 0;
    int activity_ = 0;
    std::string lastLineStart_; // the first characters of the last line read, kept across files
    QString fileListEntry_;
    int linesSinceClockRead_ = 0;
    Clock::time_point lastYield_; // long ago: the run yields as its first file opens
};

// The summary's note gains a line; an empty one adds nothing.
void AddNoteLine(QString& note, const QString& line)
{
    if (line.isEmpty())
        return;
    if (!note.isEmpty())
        note += QStringLiteral("\r\n");
    note += line;
}

struct LogDatabase {
    QString path;     // empty when it could not be made (the user has been told)
    QString madeFrom; // the template this run made it from; empty for one that existed
};

// The database of the vehicle and year, made from the template when missing;
// a line added to the note tells of a template taken in place of an unknown
// TipoDB.
LogDatabase EnsureLogDatabase(const ImportJob& job, QString& note)
{
    const QString fileName = job.logDbName + QStringLiteral(".mdb");
    // The name as the folder stores it, whatever the letter case of the plate.
    const QString found = FindFileInFolder(job.dataFolder, fileName);
    if (!found.isEmpty())
        return {job.dataFolder + found, {}};

    const QString path = job.dataFolder + fileName;
    const bool knownFormat = job.tipoDB >= 0 && job.tipoDB <= 2;
    const QString templatePath = LogTemplatePath(knownFormat ? job.tipoDB : int16_t{0});
    QString reason;
    if (!CopyFileDurably(templatePath, path, &reason)) {
        TellStopped(QStringLiteral("Impossibile creare il database ") + PathText(path) +
                        QStringLiteral(" dal modello ") + PathText(templatePath) + QStringLiteral(":\r\n") + reason,
                    job);
        return {};
    }
    if (!knownFormat) {
        AddNoteLine(note, QStringLiteral("TipoDB") + NumberText(job.tipoDB) +
                              QStringLiteral(" non previsto: il database è stato creato dal modello ") +
                              QFileInfo(templatePath).fileName() + u'.');
    }
    return {path, templatePath};
}

// A database just made from a template that does not open tells of the
// template: the copy goes, so that once the template is mended the next
// import makes the database anew.
void DropUnusableCopy(const LogDatabase& db, const QString& whyNot, const ImportJob& job)
{
    const QString fate = QFile::remove(db.path)
                             ? QStringLiteral("è stato rimosso.")
                             : QStringLiteral("non si è potuto rimuovere: cancellarlo prima di importare di nuovo.");
    TellStopped(QStringLiteral("Il modello ") + PathText(db.madeFrom) + QStringLiteral(" non è utilizzabile: ") +
                    whyNot + QStringLiteral("\r\nIl database ") + PathText(db.path) +
                    QStringLiteral(" creato da esso ") + fate,
                job);
}

// The note of a report whose close failed: what its name holds now.
QString ReportNotClosedNote(const QString& reportPath, const ImportReportFile& report)
{
    QString note = QStringLiteral("Il file di report ") + PathText(reportPath);
    if (report.WhatNameHolds() == TextFileWriter::AtName::NewFileNotSynced)
        note += QStringLiteral(" è quello di questa importazione, ma non è ancora al sicuro sul disco");
    else
        note += QStringLiteral(" non è stato scritto: ") + report.NameKeptText();
    return note + QStringLiteral("; i record importati restano nel database.");
}

// A report that failed while the run read its files: the run stopped there.
// The records stored and those read and not stored are counted here, as no
// report holds them.
void TellReportFailed(const QString& reportPath, const ImportReportFile& report, const ImportTotals& totals,
                      const ImportJob& job)
{
    TellStopped(QStringLiteral("Impossibile scrivere il file di report ") + PathText(reportPath) +
                    QStringLiteral(": ") + report.NameKeptText() + QStringLiteral(".\r\nRecord salvati:") +
                    NumberText(totals.records) + QStringLiteral(", record letti e non salvati:") +
                    NumberText(totals.lostRecords) + u'.',
                job);
}

// Why the run left records of its archive folder out of the database, so that
// it must be imported again: the writer stopped, or files were not read.
QStringList ImportAgainCauses(const LogWriteBatch& batch, const ImportTotals& totals)
{
    QStringList causes;
    const LockWait::Stop stop = batch.Stopped();
    if (stop == LockWait::Stop::UserGaveUp)
        causes.append(QStringLiteral("Il database era in uso da un altro programma e l'attesa è stata annullata"));
    else if (stop == LockWait::Stop::ProgramEnd)
        causes.append(QStringLiteral("Il programma è stato chiuso durante l'importazione"));
    else if (!batch.Refusal().isEmpty())
        causes.append(QStringLiteral("Il database ha rifiutato la scrittura (") + batch.Refusal() + u')');
    if (totals.unreadFiles > 0)
        causes.append(QStringLiteral("Alcuni file non sono stati letti per intero"));
    return causes;
}

} // namespace

ImportResult RunImport(const ImportJob& job, ImportProgress& progress)
{
    ImportResult result;
    result.logDbPath = job.dataFolder + job.logDbName + QStringLiteral(".mdb");
    result.reportPath = job.dataFolder + job.logDbName + QStringLiteral(".txt");

    QString note = job.removedParts;
    // A database made from a template by a run that was killed meanwhile
    // left its part file in the data folder, and nothing else ever will.
    AddNoteLine(note, RemovedTemplatePartsNote(RemoveLeftoverParts(QFile::encodeName(job.dataFolder)), job.dataFolder));
    const LogDatabase db = EnsureLogDatabase(job, note);
    if (db.path.isEmpty())
        return result;
    result.logDbPath = db.path;

    // From the open to the close, another program's lock is waited out with
    // the window served.
    LogWriteBatch batch(std::chrono::seconds(1), LogWriteBatch::kNoRowLimit,
                        [&progress] { progress.Waiting(LockWait::Waited()); });
    QString whyNot;
    // Given up waiting at the open, the run still reads every line, to say
    // how many were not stored.
    if (!Funzioni::OpenLogTable(db.path, &whyNot) && !batch.GaveUp()) {
        // A file that SQLite could not open (the journal beside the database,
        // a link or a FIFO planted there) is no fault of the template.
        if (db.madeFrom.isEmpty() || !LastDatabaseFileFailure().isEmpty())
            TellStopped(
                QStringLiteral("Impossibile aprire il database ") + PathText(db.path) + QStringLiteral(": ") + whyNot,
                job);
        else
            DropUnusableCopy(db, whyNot, job);
        return result;
    }
    ImportReportFile report(result.reportPath);
    if (!report.Ok()) {
        Funzioni::CloseLogTable();
        progress.DatabaseClosed();
        TellStopped(QStringLiteral("Impossibile scrivere il file di report ") + PathText(result.reportPath) + u'.',
                    job);
        return result;
    }

    const int fileCount = static_cast<int>(job.files.size());
    progress.RunStarted(fileCount);
    report.WriteHeader(job.importTime, db.path);
    ImportRunner runner(job, progress, report, batch);
    for (int i = 0; i < fileCount && runner.ImportFile(i); ++i) {
        if (runner.WorthACommit()) {
            batch.Commit();
            runner.AccountLostRecords();
        }
    }
    // A report that failed on a full disk holds the room the last commit needs.
    if (!report.Ok())
        report.Discard();
    Funzioni::CloseLogTable();
    progress.DatabaseClosed();
    // Rows still pending at the close, after the user gave up waiting.
    runner.AccountLostRecords();
    result.fileListEntry = runner.FileListEntry();
    if (!report.Ok()) {
        report.Discard(); // one that failed only on the lines of the records the close lost
        TellReportFailed(result.reportPath, report, runner.Totals(), job);
        return result;
    }

    result.totals = runner.Totals();
    result.totals.files = fileCount;
    if (const QStringList causes = ImportAgainCauses(batch, result.totals); !causes.isEmpty()) {
        result.advice = ImportAgainAdvice(causes, job.importFolder, result.totals.records + result.totals.duplicates);
        AddNoteLine(note, result.advice);
    }
    if (!job.oddEntries.isEmpty())
        AddNoteLine(note, QStringLiteral("Lasciati nella cartella del logger, perché non sono file da importare:\r\n") +
                              job.oddEntries);
    // The report is on the disk before the summary waits for the user: its
    // lines cannot be made again, and a power cut may come meanwhile.
    report.WriteTotals(result.totals, result.advice);
    const bool reportClosed = report.Close();
    if (!reportClosed)
        AddNoteLine(note, ReportNotClosedNote(result.reportPath, report));
    ShowMessage(ImportSummaryText(LanguageText(2006), result.totals, note, report.TookItsName()),
                ImportIncomplete(result.totals) || !reportClosed ? MsgIcon::Exclamation : MsgIcon::Information);
    result.completed = true;
    return result;
}
