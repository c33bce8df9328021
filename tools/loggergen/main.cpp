// pelmo-loggergen: writes realistic logger files to try the import with.

#include "logger_files.h"

#include "core/conversions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <optional>

namespace {

std::optional<int> WholeNumber(const QString& text, int lowest, int highest)
{
    const auto number = ParseLocaleNumber(text);
    if (!number)
        return std::nullopt;
    const auto whole = RoundToInt32(*number);
    if (!whole || *whole != *number || *whole < lowest || *whole > highest)
        return std::nullopt;
    return whole;
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "pelmo-loggergen: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelmo-loggergen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes logger files (*.csv): a recording header at every ignition, then one\n"
        "line per second of the trip.\n"
        "\n"
        "The tank level (per cent) starts at 20 and falls slowly while the engine runs.\n"
        "Each day the tank is filled up to 95 with the engine off, after the day's first\n"
        "trip (before it, on a day of one trip), so the next trip's first line shows the\n"
        "higher level. In the day's last trip the level falls by 40 from one line to the\n"
        "next, in a five-minute stop: a theft, a leak or a sensor fault. Anywhere else\n"
        "the level moves by at most 0.1 between two lines that hold one.\n"
        "\n"
        "After the import, Statistics, the plate and Analizza list the refuels under\n"
        "\"Possibili carichi:\" and the drops under \"Possibili anomalie :\"."));
    parser.addHelpOption();
    const QCommandLineOption out({QStringLiteral("o"), QStringLiteral("out")}, QStringLiteral("Folder to write into."),
                                 QStringLiteral("folder"), QStringLiteral("."));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("First day, DD/MM/YYYY."),
                                  QStringLiteral("date"), DateTimeText(LoggerOptions().firstDay).left(10));
    const QCommandLineOption days(QStringLiteral("days"), QStringLiteral("Number of days."), QStringLiteral("n"),
                                  QStringLiteral("1"));
    const QCommandLineOption trips(QStringLiteral("trips"), QStringLiteral("Trips per day (0 to 1000)."),
                                   QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the random data."),
                                  QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption id(QStringLiteral("id"), QStringLiteral("Logger identifier."), QStringLiteral("text"),
                                LoggerOptions().loggerId);
    const QCommandLineOption single(QStringLiteral("single"), QStringLiteral("All days in one file (by default, one file a day)."));
    const QCommandLineOption maxLines(QStringLiteral("max-lines"),
                                      QStringLiteral("Cut files after this many lines; 0: no limit."),
                                      QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({out, from, days, trips, seed, id, single, maxLines});
    parser.process(app);

    LoggerOptions options;
    LoggerFileOptions files;
    const auto firstDay = ParseDayMonthYear(parser.value(from));
    const auto dayCount = WholeNumber(parser.value(days), 0, 36600);
    const auto tripCount = WholeNumber(parser.value(trips), 0, 1000);
    const auto seedValue = WholeNumber(parser.value(seed), 0, 2147483647);
    const auto lineLimit = WholeNumber(parser.value(maxLines), 0, 2147483647);
    if (!firstDay)
        return Fail(QStringLiteral("--from needs a date DD/MM/YYYY"));
    if (!dayCount || !tripCount || !seedValue || !lineLimit)
        return Fail(QStringLiteral("--days, --trips, --seed and --max-lines need whole numbers in range"));
    options.firstDay = *firstDay;
    options.days = *dayCount;
    options.tripsPerDay = *tripCount;
    options.seed = static_cast<uint32_t>(*seedValue);
    options.loggerId = parser.value(id);
    files.folder = parser.value(out);
    files.onePerDay = !parser.isSet(single);
    files.maxLinesPerFile = *lineLimit;

    if (!QDir().mkpath(files.folder))
        return Fail(QStringLiteral("cannot make the folder ") + files.folder);
    const auto paths = WriteLoggerFiles(options, files);
    if (!paths)
        return Fail(QStringLiteral("cannot write into ") + files.folder);
    for (const QString& path : *paths)
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    return 0;
}
