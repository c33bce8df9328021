#pragma once

#include "core/date_time.h"
#include "core/text_file.h"

#include <QString>

#include <cstdint>
#include <string_view>

// What one import did.
struct ImportTotals {
    int64_t records = 0;     // records stored
    // Data lines that the database did not keep: lost with a transaction it
    // could not commit, or read after the user gave up waiting for another
    // program's lock.
    int64_t lostRecords = 0;
    // Data lines refused as a second record for their second, already in the
    // database: importing the same lines again refuses them again.
    int64_t duplicates = 0;
    double errorLines = 0;   // ErrorLineCount: lines reported, recording headers and lost records included
    int trips = 0;         // recording headers met
    int files = 0;         // files read
    int unreadFiles = 0;   // archived files that could not be opened or read to their end
};

// Records were read and not stored, or files not read.
bool ImportIncomplete(const ImportTotals& totals);
// What the user is told to do about an incomplete import: why (the causes,
// joined), the folder to import again, and the fewest "Errore record
// duplicato" lines that will bring: one for each record this run stored or
// found already stored. Lines not stored now may be in the database as well
// (another import of the same seconds), so the count is a floor.
QString ImportAgainAdvice(const QStringList& causes, const QString& importFolder, int64_t inDatabase);

// The result captions, as the import window's labels and the report show them.
QString FilesCaption(int files);
// The window's caption of the files: FilesCaption, and for an incomplete
// import that it is, and the name of the folder to import again if any, short
// enough for the label's two lines: "N° File importati :  4, incompleta:
// reimportare AB123CD_2026-12-15_ 1".
QString FilesStatusCaption(const ImportTotals& totals, const QString& folderToImportAgain);
QString TripsCaption(int trips);
// The records taken as seconds: " Tempo importato :  1h,  2min,  5sec".
QString ImportedTimeCaption(int64_t records);
QString ErrorsCaption(double errorLines);
// The line of a file in the window's file list: " -> ", the first 17
// characters of the last line read so far, " : file n° " and the file's number.
inline constexpr qsizetype kListLineChars = 17;
// The bytes of a line that hold its first kListLineChars characters.
inline constexpr std::size_t kListLineBytes = kListLineChars * 4;
QString FileListLine(std::string_view lastLine, int fileNumber);
// The report line of the records of one file that were not stored, and why.
QString LostRecordsStatus(int64_t lostRecords, const QString& reason);
// The box at the end of an import: the "import finished" text, the counts,
// the records lost and the files not read when there were any, pointing to
// the report when it was written, and the note when there is one.
QString ImportSummaryText(const QString& finishedText, const ImportTotals& totals, const QString& note,
                          bool reportWritten);

// The import report "<plate>_ <year>.txt" beside the vehicle's database,
// rewritten by every import: a header, one line per line not stored, and the
// totals.
class ImportReportFile {
public:
    explicit ImportReportFile(const QString& path);
    // False once the file could not be created or a line not written.
    bool Ok() const { return writer_.Ok(); }
    void WriteHeader(DateTime importTime, const QString& logDbPath);
    void WriteReportedLine(const QString& status, const QString& filePath);
    // The end mark says the import was done only when it is complete; the
    // advice to import the folder again, when there is one, ends the report.
    void WriteTotals(const ImportTotals& totals, const QString& advice);
    bool Close() { return writer_.Close(); }
    // Gives up the report at once, freeing its room on the disk for the
    // database's last commit; the name keeps what it held.
    void Discard() { writer_.Discard(); }
    // Which report the file's name holds after the close.
    TextFileWriter::AtName WhatNameHolds() const { return writer_.WhatNameHolds(); }
    // The name holds this report, safe on the disk or not yet.
    bool TookItsName() const;
    // What the name holds when this report did not take it, in words that
    // stay true whichever import wrote what is there.
    QString NameKeptText() const;

private:
    TextFileWriter writer_;
};
