#include "import_run.h"

#include "logger_file_reader.h"
#include "logger_line_parser.h"
#include "safe_file_copy.h"
#include "string_csv_to_db.h"

#include "core/conversions.h"
#include "core/file_utils.h"
#include "core/language.h"
#include "core/store/db_lock_wait.h"
#include "core/store/log_table.h"
#include "core/message_box.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kYieldInterval = std::chrono::milliseconds(20);
// Reading the clock costs little, but not nothing next to a line.
constexpr int kLinesPerClockRead = 64;
constexpr int kActivityMax = 100;

const QString kStatusUnreadableFile = QStringLiteral("File non leggibile: ");

void TellStopped(const QString& why, const ImportJob& job)
{
    ShowMessage(why + QStringLiteral("\r\nImportazione interrotta. I file spostati restano nella cartella ") +
                    job.importFolder + QStringLiteral("; i record già importati restano nel database."),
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
        const QString path = job_.importFolder + u'/' + job_.files[index];
        LoggerFileReader reader(path);
        YieldNow();
        if (!reader.IsOpen()) {
            Report(kStatusUnreadableFile + reader.ErrorString(), path);
        } else {
            while (const auto line = reader.NextLine()) {
                ImportLine(*line, path);
                if (!report_.Ok())
                    return false;
            }
            if (reader.Failed())
                Report(kStatusUnreadableFile + reader.ErrorString(), path);
        }
        fileListEntry_ = FileListLine(lastLineStart_, index + 1);
        progress_.FileDone(fileListEntry_);
        return report_.Ok();
    }

    // The data lines of a file that the database did not keep: rows reported
    // stored that a failed commit took back, and lines read once the user
    // gave up waiting for another program's lock. One report line says how
    // many and why; they count as errors, not as records.
    void AccountUnstoredLines(int index, int64_t lostRows)
    {
        const int64_t unstored = lostRows + std::exchange(linesNotStored_, 0);
        if (unstored <= 0)
            return;
        const QString reason = lostRows > 0 ? LogRowsLostReason() : LockWait::GaveUpReason();
        Report(LostRecordsStatus(unstored, reason), job_.importFolder + u'/' + job_.files[index]);
        totals_.errorLines += static_cast<double>(unstored - 1); // Report counted the line itself
        totals_.lostRecords += unstored;
        totals_.records -= lostRows;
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
        } else if (kind == LoggerLineKind::DataLine && batch_.GaveUp()) {
            ++linesNotStored_;
        } else {
            if (kind != LoggerLineKind::ColumnHeader)
                Report(status_, path);
            if (kind == LoggerLineKind::RecordingHeader) {
                recordingIndex_ = 0;
                ++totals_.trips;
            }
        }
        if (++activity_ > kActivityMax)
            activity_ = 0;
        lastLineStart_.assign(line.substr(0, kListLineBytes));
        if (++linesSinceClockRead_ >= kLinesPerClockRead) {
            linesSinceClockRead_ = 0;
            if (Clock::now() - lastYield_ >= kYieldInterval)
                YieldNow();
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

    const ImportJob& job_;
    ImportProgress& progress_;
    ImportReportFile& report_;
    const LogWriteBatch& batch_;
    ImportTotals totals_;
    int64_t linesNotStored_ = 0; // of the current file, once the user gave up waiting
    QString status_;
    float recordingIndex_ = 0;
    int activity_ = 0;
    std::string lastLineStart_; // the first characters of the last line read, kept across files
    QString fileListEntry_;
    int linesSinceClockRead_ = 0;
    Clock::time_point lastYield_ = Clock::now();
};

struct LogDatabase {
    QString path;     // empty when it could not be made (the user has been told)
    QString madeFrom; // the template this run made it from; empty for one that existed
};

// The database of the vehicle and year, made from the template when missing;
// the note tells of a template taken in place of an unknown TipoDB.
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
        TellStopped(QStringLiteral("Impossibile creare il database ") + path + QStringLiteral(" dal modello ") +
                        templatePath + QStringLiteral(":\r\n") + reason,
                    job);
        return {};
    }
    if (!knownFormat) {
        note = QStringLiteral("TipoDB") + NumberText(job.tipoDB) +
               QStringLiteral(" non previsto: il database è stato creato dal modello ") +
               QFileInfo(templatePath).fileName() + u'.';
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
    TellStopped(QStringLiteral("Il modello ") + db.madeFrom + QStringLiteral(" non è utilizzabile: ") + whyNot +
                    QStringLiteral("\r\nIl database ") + db.path + QStringLiteral(" creato da esso ") + fate,
                job);
}

} // namespace

ImportResult RunImport(const ImportJob& job, ImportProgress& progress)
{
    ImportResult result;
    result.logDbPath = job.dataFolder + job.logDbName + QStringLiteral(".mdb");
    result.reportPath = job.dataFolder + job.logDbName + QStringLiteral(".txt");

    QString note;
    const LogDatabase db = EnsureLogDatabase(job, note);
    if (db.path.isEmpty())
        return result;
    result.logDbPath = db.path;

    // From the open to the close, another program's lock is waited out with
    // the window served.
    LogWriteBatch batch(std::chrono::seconds(1), LogWriteBatch::kNoRowLimit, [&progress] { progress.Waiting(); });
    QString whyNot;
    // Given up waiting at the open, the run still reads every line, to say
    // how many were not stored.
    if (!Funzioni::OpenLogTable(db.path, &whyNot) && !batch.GaveUp()) {
        if (db.madeFrom.isEmpty())
            TellStopped(QStringLiteral("Impossibile aprire il database ") + db.path + QStringLiteral(": ") + whyNot, job);
        else
            DropUnusableCopy(db, whyNot, job);
        return result;
    }
    ImportReportFile report(result.reportPath);
    if (!report.Ok()) {
        Funzioni::CloseLogTable();
        TellStopped(QStringLiteral("Impossibile scrivere il file di report ") + result.reportPath + u'.', job);
        return result;
    }

    const int fileCount = static_cast<int>(job.files.size());
    progress.RunStarted(fileCount);
    report.WriteHeader(job.importTime, db.path);
    ImportRunner runner(job, progress, report, batch);
    bool reportWritten = true;
    int64_t lostBefore = LogRowsLost();
    int lastFile = -1;
    // Every file's rows are committed when the file ends, so the rows a
    // failed commit loses are the file's own.
    for (int i = 0; i < fileCount && reportWritten; ++i) {
        reportWritten = runner.ImportFile(i);
        batch.Commit();
        runner.AccountUnstoredLines(i, LogRowsLost() - lostBefore);
        lostBefore = LogRowsLost();
        lastFile = i;
    }
    Funzioni::CloseLogTable();
    // Rows still pending at the close, after the user gave up waiting.
    if (lastFile >= 0)
        runner.AccountUnstoredLines(lastFile, LogRowsLost() - lostBefore);
    reportWritten = reportWritten && report.Ok();
    result.fileListEntry = runner.FileListEntry();
    if (!reportWritten) {
        report.Close();
        TellStopped(QStringLiteral("Impossibile scrivere il file di report ") + result.reportPath + u'.', job);
        return result;
    }

    result.totals = runner.Totals();
    result.totals.files = fileCount;
    const auto addNote = [&note](const QString& text) {
        if (!note.isEmpty())
            note += QStringLiteral("\r\n");
        note += text;
    };
    if (batch.GaveUp()) {
        addNote(QStringLiteral("Il database era in uso da un altro programma e l'attesa è stata annullata: importare di "
                               "nuovo la cartella ") +
                job.importFolder + QStringLiteral(" per completare i dati."));
    }
    if (!job.oddEntries.isEmpty())
        addNote(QStringLiteral("Lasciati nella cartella del logger, perché non sono file da importare:\r\n") +
                job.oddEntries);
    ShowMessage(ImportSummaryText(LanguageText(2006), result.totals, note),
                result.totals.lostRecords > 0 ? MsgIcon::Exclamation : MsgIcon::Information);
    report.WriteTotals(result.totals);
    if (!report.Close()) {
        ShowMessage(QStringLiteral("Il file di report ") + result.reportPath +
                        QStringLiteral(" non è stato scritto per intero; i record importati restano nel database."),
                    MsgIcon::Exclamation);
    }
    result.completed = true;
    return result;
}
