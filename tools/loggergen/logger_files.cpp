#include "logger_files.h"

#include "core/conversions.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <memory>

namespace {

// The logger writes its numbers plainly: no blank before them, "." as point.
QString ValueText(double value)
{
    const bool whole = std::trunc(value) == value && std::fabs(value) < 1e15;
    return (whole ? NumberText(static_cast<int64_t>(value)) : NumberText(value)).trimmed();
}

// Lines go out one at a time; a new file opens at the first line after the
// previous one was closed, named after the data line it will start with.
class FileSequence {
public:
    explicit FileSequence(const LoggerFileOptions& options) : options_(options) {}

    void Write(const QByteArray& line, DateTime firstDataTime)
    {
        if (!file_) {
            auto path = QDir(options_.folder).filePath(QStringLiteral("LOG_") + FormatFileStamp(firstDataTime) +
                                                        QStringLiteral(".csv"));
            file_ = std::make_unique<QFile>(path);
            ok_ = file_->open(QIODevice::WriteOnly | QIODevice::Truncate) && ok_;
            paths_.append(path);
            lines_ = 0;
        }
        ok_ = file_->write(line) == line.size() && file_->write("\r\n", 2) == 2 && ok_;
        ++lines_;
    }

    // Files are cut only after a data line, so each holds at least one and
    // no two get the same name.
    void AfterDataLine()
    {
        if (options_.maxLinesPerFile > 0 && lines_ >= options_.maxLinesPerFile)
            Close();
    }

    void Close()
    {
        if (!file_)
            return;
        ok_ = file_->flush() && ok_;
        file_->close();
        ok_ = file_->error() == QFileDevice::NoError && ok_;
        file_.reset();
    }

    bool Ok() const { return ok_; }
    const QStringList& Paths() const { return paths_; }

private:
    const LoggerFileOptions& options_;
    std::unique_ptr<QFile> file_;
    int64_t lines_ = 0;
    bool ok_ = true;
    QStringList paths_;
};

} // namespace

QByteArray RecordingHeaderLine(const QString& loggerId)
{
    return QByteArrayLiteral("Data,Ora,ID=") + loggerId.toLatin1();
}

QByteArray ColumnHeaderLine()
{
    return QByteArrayLiteral("Data,Ora,N Status,Linea,Livello,Giri,Temp Motore,Velocita,Tensione,Freno,"
                             "Flusso,Pedale,Km,Litri,Ingresso,Temp Esterna,Sensore,Secondi,");
}

QByteArray DataLine(const LoggerSample& sample)
{
    // The date-time text with a comma in place of the blank: "DD/MM/YYYY,HH:MM:SS".
    QString line = DateTimeText(sample.time);
    line[10] = u',';
    line += u',';
    for (double value : sample.values) {
        line += ValueText(value);
        line += u',';
    }
    return line.toLatin1();
}

std::optional<QStringList> WriteLoggerFiles(const LoggerOptions& options, const LoggerFileOptions& files)
{
    FileSequence out(files);
    LoggerGenerator generator(options);
    while (!generator.AtEnd()) {
        for (const LoggerRecording& recording : generator.NextDay()) {
            const DateTime first = recording.samples.front().time;
            out.Write(RecordingHeaderLine(options.loggerId), first);
            out.Write(ColumnHeaderLine(), first);
            for (const LoggerSample& sample : recording.samples) {
                out.Write(DataLine(sample), sample.time);
                out.AfterDataLine();
            }
        }
        if (files.onePerDay)
            out.Close();
    }
    out.Close();
    if (!out.Ok())
        return std::nullopt;
    return out.Paths();
}
