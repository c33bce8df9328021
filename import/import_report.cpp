#include "import_report.h"

#include "logger_line_text.h"

#include "core/conversions.h"
#include "core/file_name.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString EndMark(const ImportTotals& totals)
{
    if (totals.lostRecords > 0 && totals.unreadFiles > 0)
        return QStringLiteral("IMPORTAZIONE INCOMPLETA: RECORD NON SALVATI, FILE NON LETTI !");
    if (totals.lostRecords > 0)
        return QStringLiteral("IMPORTAZIONE INCOMPLETA: RECORD NON SALVATI !");
    if (totals.unreadFiles > 0)
        return QStringLiteral("IMPORTAZIONE INCOMPLETA: FILE NON LETTI !");
    return QStringLiteral("IMPORTAZIONE ESEGUITA !");
}

} // namespace

QString FilesCaption(int files) { return QStringLiteral("N° File importati : ") + NumberText(files); }

QString FilesStatusCaption(const ImportTotals& totals, const QString& folderToImportAgain)
{
    QString caption = FilesCaption(totals.files);
    if (ImportIncomplete(totals))
        caption += QStringLiteral(", incompleta");
    if (!folderToImportAgain.isEmpty())
        caption += QStringLiteral(": reimportare ") + folderToImportAgain;
    return caption;
}

QString TripsCaption(int trips) { return QStringLiteral(" N° Viaggi rilevati : ") + NumberText(trips); }

QString ImportedTimeCaption(int64_t records)
{
    const int64_t hours = records / 3600;
    const int64_t minutes = (records - 3600 * hours) / 60;
    const int64_t seconds = records - 3600 * hours - 60 * minutes;
    return QStringLiteral(" Tempo importato : ") + NumberText(hours) + QStringLiteral("h, ") + NumberText(minutes) +
           QStringLiteral("min, ") + NumberText(seconds) + QStringLiteral("sec");
}

QString ErrorsCaption(double errorLines)
{
    return QStringLiteral(" Errori in elaborazione stringhe : ") + NumberText(errorLines);
}

QString FileListLine(std::string_view lastLine, int fileNumber)
{
    return QStringLiteral(" -> ") + LoggerLineText(lastLine, kListLineChars) +
           QStringLiteral(" : file n° ") + NumberText(fileNumber);
}

QString LostRecordsStatus(int64_t lostRecords, const QString& reason)
{
    return QStringLiteral("Record non salvati:") + NumberText(lostRecords) + QStringLiteral(" (") + reason +
           QStringLiteral(")");
}

bool ImportIncomplete(const ImportTotals& totals) { return totals.lostRecords > 0 || totals.unreadFiles > 0; }

QString ImportAgainAdvice(const QStringList& causes, const QString& importFolder, int64_t inDatabase)
{
    QString advice = causes.join(QStringLiteral("; ")) + QStringLiteral(": importare di nuovo la cartella ") +
                     PathText(importFolder) + QStringLiteral(" per completare i dati.");
    if (inDatabase > 0)
        advice += QStringLiteral(" La nuova importazione segnalerà come duplicati (\"Errore record duplicato\") "
                                 "almeno") +
                  NumberText(inDatabase) + QStringLiteral(" record, quelli già presenti nel database.");
    return advice;
}

QString ImportSummaryText(const QString& finishedText, const ImportTotals& totals, const QString& note,
                          bool reportWritten)
{
    QString text = finishedText + kCrLf + QStringLiteral("Record: ") + NumberText(totals.records) + kCrLf +
                   QStringLiteral("Error: ") + NumberText(totals.errorLines) + kCrLf;
    const QString seeReport = reportWritten ? QStringLiteral(" (vedere il file di report).") : QStringLiteral(".");
    const auto warn = [&](int64_t count, const QString& what) {
        if (count > 0)
            text += QStringLiteral("ATTENZIONE: importazione incompleta,") + NumberText(count) + what + seeReport +
                    kCrLf;
    };
    warn(totals.lostRecords, QStringLiteral(" record letti non sono stati salvati"));
    warn(totals.unreadFiles, QStringLiteral(" file non sono stati letti per intero"));
    if (!note.isEmpty())
        text += note + kCrLf;
    return text;
}

ImportReportFile::ImportReportFile(const QString& path) : writer_(path, TextFileWriter::Mode::Replace) {}

void ImportReportFile::WriteHeader(DateTime importTime, const QString& logDbPath)
{
    writer_.WriteLine(QStringLiteral("File Output Errori ") + FormatIsoDate(importTime) + QStringLiteral("->") +
                      PathText(logDbPath));
}

void ImportReportFile::WriteReportedLine(const QString& status, const QString& filePath)
{
    writer_.WriteLine(status + u' ' + filePath);
}

void ImportReportFile::WriteTotals(const ImportTotals& totals, const QString& advice)
{
    writer_.WriteLine(EndMark(totals));
    writer_.WriteLine(QStringLiteral("Righe importate: ") + NumberText(totals.records));
    writer_.WriteLine(QStringLiteral("Errori: ") + NumberText(totals.errorLines));
    writer_.WriteLine(QString());
    writer_.WriteLine(FilesCaption(totals.files));
    writer_.WriteLine(TripsCaption(totals.trips));
    writer_.WriteLine(ImportedTimeCaption(totals.records));
    if (!advice.isEmpty())
        writer_.WriteLine(advice);
}

bool ImportReportFile::TookItsName() const
{
    const TextFileWriter::AtName held = WhatNameHolds();
    return held == TextFileWriter::AtName::NewFile || held == TextFileWriter::AtName::NewFileNotSynced;
}

QString ImportReportFile::NameKeptText() const
{
    return WhatNameHolds() == TextFileWriter::AtName::PreviousFile
               ? QStringLiteral("il file con quel nome è quello che c'era prima di questa importazione")
               : QStringLiteral("non c'è alcun report con quel nome");
}
