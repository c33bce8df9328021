#include "plate_names.h"

#include "core/app_folder.h"
#include "core/conversions.h"
#include "core/safe_names.h"
#include "core/store/log_table.h"

#include <QFile>

#include <climits>
#include <limits>
#include <unistd.h>

namespace {

// Names that live beside a file for a while: the journal SQLite keeps beside
// a database, the part file of a durable copy, the temporary name under which
// a file replaced whole is written.
const QString kJournalSuffix = QStringLiteral("-journal");
const QString kPartFileSuffix = QStringLiteral(".part");
const QString kReplacedFileTempSuffix = QStringLiteral(".XXXXXX");

// No archive number or PDF copy number the program reaches is longer.
constexpr int kLongestNumber = std::numeric_limits<int>::max();
// A year of four digits and a stamp of fixed width: any value will do.
DateTime LongestDay() { return *DateTime::FromParts(2099, 12, 31, 23, 59, 59); }

struct DerivedName {
    QString folder; // relative to the application folder
    QString name;
};

// The file system's limit on a name in the folder, in bytes.
qsizetype NameLimit(const QString& folder)
{
    const long limit = ::pathconf(QFile::encodeName(AppPath(folder)).constData(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<qsizetype>(limit) : NAME_MAX;
}

} // namespace

QString ArchiveFolderName(const QString& plate, DateTime day, int number)
{
    return plate + u'_' + FormatIsoDate(day) + u'_' + NumberText(number);
}

QString ConsumptionReportFileName(const QString& plate, DateTime runTime)
{
    return QStringLiteral("Report_") + plate + u'_' + FormatFileStamp(runTime) + QStringLiteral(".txt");
}

QString ReportPdfFileName(const QString& namePart, DateTime stamp, int copy)
{
    QString name = QStringLiteral("Stampa_");
    if (!namePart.isEmpty())
        name += namePart + u'_';
    name += FormatFileStamp(stamp);
    if (copy > 1)
        name += QStringLiteral(" (") + PlainNumberText(copy) + u')';
    return name + QStringLiteral(".pdf");
}

QString PlateNameProblem(const QString& plate)
{
    if (!IsSafeNamePart(plate)) {
        return QStringLiteral("La targa \"") + plate +
               QStringLiteral("\" non può far parte del nome di una cartella: contiene \"/\", \"\\\", \"..\", un "
                              "carattere di controllo o uno dei caratteri < > : \" | ? *.");
    }
    const DateTime day = LongestDay();
    const QString database = LogDatabaseName(plate, day.Year());
    const QString data = QStringLiteral("DATA");
    const QString report = QStringLiteral("REPORT");
    const DerivedName names[] = {
        {data, ArchiveFolderName(plate, day, kLongestNumber)},
        {data, database + QStringLiteral(".mdb") + kJournalSuffix},
        {data, database + QStringLiteral(".mdb") + kPartFileSuffix},
        {data, database + QStringLiteral(".txt") + kReplacedFileTempSuffix},
        {report, ConsumptionReportFileName(plate, day) + kReplacedFileTempSuffix},
        {report, ReportPdfFileName(plate, day, kLongestNumber)},
    };
    // The name that passes its limit by the most is the one named.
    const DerivedName* longest = nullptr;
    qsizetype longestExcess = 0;
    qsizetype longestLimit = 0;
    for (const DerivedName& derived : names) {
        const qsizetype limit = NameLimit(derived.folder);
        const qsizetype excess = QFile::encodeName(derived.name).size() - limit;
        if (excess > longestExcess) {
            longest = &derived;
            longestExcess = excess;
            longestLimit = limit;
        }
    }
    if (!longest)
        return {};
    return QStringLiteral("La targa \"") + plate + QStringLiteral("\" è troppo lunga per il nome di un file: ") +
           longest->name + QStringLiteral(" supererebbe il limite di") + NumberText(int64_t{longestLimit}) +
           QStringLiteral(" byte del file system.");
}
