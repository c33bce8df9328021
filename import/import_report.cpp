#include "import_report.h"

#include "logger_line_text.h"

#include "core/conversions.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

QString FilesCaption(int files) { return QStringLiteral("N° File importati : ") + NumberText(files); }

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

QString ImportSummaryText(const QString& finishedText, const ImportTotals& totals, const QString& note)
{
    QString text = finishedText + kCrLf + QStringLiteral("Record: ") + NumberText(totals.records) + kCrLf +
                   QStringLiteral("Error: ") + NumberText(totals.errorLines) + kCrLf;
    if (totals.lostRecords > 0)
        text += QStringLiteral("ATTENZIONE: importazione incompleta,") + NumberText(totals.lostRecords) +
                QStringLiteral(" record letti non sono stati salvati (vedere il file di report).") + kCrLf;
    if (!note.isEmpty())
        text += note + kCrLf;
    return text;
}

ImportReportFile::ImportReportFile(const QString& path) : writer_(path, TextFileWriter::Mode::Replace) {}

void ImportReportFile::WriteHeader(DateTime importTime, const QString& logDbPath)
{
    writer_.WriteLine(QStringLiteral("File Output Errori ") + FormatIsoDate(importTime) + QStringLiteral("->") + logDbPath);
}

void ImportReportFile::WriteReportedLine(const QString& status, const QString& filePath)
{
    writer_.WriteLine(status + u' ' + filePath);
}

void ImportReportFile::WriteTotals(const ImportTotals& totals)
{
    writer_.WriteLine(totals.lostRecords > 0 ? QStringLiteral("IMPORTAZIONE INCOMPLETA: RECORD NON SALVATI !")
                                             : QStringLiteral("IMPORTAZIONE ESEGUITA !"));
    writer_.WriteLine(QStringLiteral("Righe importate: ") + NumberText(totals.records));
    writer_.WriteLine(QStringLiteral("Errori: ") + NumberText(totals.errorLines));
    writer_.WriteLine(QString());
    writer_.WriteLine(FilesCaption(totals.files));
    writer_.WriteLine(TripsCaption(totals.trips));
    writer_.WriteLine(ImportedTimeCaption(totals.records));
}
