#include "install/used_app_folder.h"

#include "core/db_test_support.h"
#include "tools/appcopy/app_folder_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <utility>
#include <vector>

namespace {

// `rows` log rows from the start of 2026, every field set from the row's number.
void SeedLogDatabase(const QString& app, const QString& database, int rows)
{
    ExecSql(CopyTemplate(app, QStringLiteral("DB/proto97.mdb"), database),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO Logs (TimeDate, TimeDateLH, DatoPT, Dato0, Dato2, Dato8, Dato10) "
                           "SELECT 3976387200 + i, 3976387200 + i, i % 30000, i % 100, i / 10.0, i * 1000, "
                           "123456.789 + i FROM n")
                .arg(rows));
}

} // namespace

void SeedUsedAppFolder(const QString& app, bool programClosed)
{
    ASSERT_TRUE(CopyApplicationData(QStringLiteral(PELMO_SHIPPED_DIR), app));
    std::vector<std::pair<QString, QByteArray>> files = {
        {"DATA/AB123CD_ 2026.txt", "File Output Errori\r\nIMPORTAZIONE ESEGUITA !\r\n"},
        {"DATA/AB123CD_2026-03-06_ 1/LOG_20260306_0800.csv", "06/03/2026 08:00:00;45;800;0\r\n"},
        {"REPORT/Report_AB123CD_2026-03-06 10-00-00.txt", "Report consumi AB123CD\r\n"},
    };
    if (programClosed) {
        files.push_back({"Pelmoravinini.ini", "File ini Pelmoravin\r\nTipoDB:\r\n 1\r\n"});
        files.push_back({"Pelmoravinini.Log", "Start redpen\r\n 1\r\n"});
    }
    for (const auto& [name, bytes] : files) {
        const QString path = app + u'/' + name;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    ASSERT_NO_FATAL_FAILURE(ExecSql(app + QStringLiteral("/DB/Anagrafica97.mdb"),
                                    QStringLiteral("INSERT INTO Anagrafica VALUES "
                                                   "('AB123CD', 'Iveco Stralis', 400, 600, 0.85, 0.78, 'rimorchio'), "
                                                   "('XY987ZW', 'Scania R450', 600, 700, 0.85, 0.8, '')")));
    ASSERT_NO_FATAL_FAILURE(SeedLogDatabase(app, kLogDatabase, kLogRows));
    ASSERT_NO_FATAL_FAILURE(SeedLogDatabase(app, QStringLiteral("DATA/XY987ZW_ 2025.mdb"), 500));
}

FileContents UserData(const QString& appFolder)
{
    static const QRegularExpression database(QStringLiteral("^(DB/Anagrafica97|DATA/[^/]*)\\.mdb$"));
    FileContents data = UserFiles(appFolder);
    for (auto& [name, bytes] : data)
        if (database.match(name).hasMatch())
            bytes = Dump(appFolder + u'/' + name);
    return data;
}

QByteArray Dump(const QString& database)
{
    QProcess shell;
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), database, QStringLiteral(".dump")});
    if (!shell.waitForFinished(60000))
        return "sqlite3 did not end: " + shell.errorString().toUtf8();
    return shell.readAll();
}
