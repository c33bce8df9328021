#include "support/app_folder_test.h"

#include "analysis/consumption/period_analysis.h"
#include "consumption/log_fixture.h"

#include "core/store/log_table.h"
#include "core/store/record_set.h"
#include "core/settings.h"
#include "core/text_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

using namespace Funzioni;

namespace {

struct RecordingSink : PeriodAnalysisSink {
    QStringList anomalies;
    QStringList refuels;
    std::function<void()> onLevelLine;

    void AppendAnomaly(const QString& line) override
    {
        anomalies << line;
        if (onLevelLine)
            onLevelLine();
    }
    void AppendRefuel(const QString& line) override
    {
        refuels << line;
        if (onLevelLine)
            onLevelLine();
    }
    void Pause(int) override {}
};

class PeriodAnalysisTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        database_ = PathIn("DATA/AB123CD_ 2013.mdb");
    }

    PeriodRun Analyse(const std::vector<LogRecord>& records, const QString& plate = QStringLiteral("AB123CD"))
    {
        WriteLogDatabase(database_, records);
        EXPECT_TRUE(OpenLogTable(database_));
        PeriodRun run = AnalysePeriod(*LogsRecordset, plate, sink);
        EXPECT_TRUE(!run.captions || LogsRecordset->Eof());
        CloseLogTable();
        return run;
    }

    // The report after its header line, every line end CR LF.
    static QString ReportBody(const PeriodRun& run)
    {
        QFile file(run.reportFile);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(run.reportFile);
        const QString text = QString::fromUtf8(file.readAll());
        return text.mid(text.indexOf(QStringLiteral("\r\n")) + 2);
    }

    static QString Lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

    QString database_;
    RecordingSink sink;
};

const DateTime kStart = At(2013, 6, 17, 8, 0, 0);

QString TimeAt(int second) { return DateTimeText(kStart.AddSeconds(second)); }

TEST_F(PeriodAnalysisTest, PeriodStartingInsideATripWritesTripZeroThenEveryCompletedTrip)
{
    // Three seconds of a trip begun before the period, then two whole trips.
    const std::vector<LogRow> rows = {
        {.pt = 1, .speed = 60}, {.pt = 2, .speed = 60}, {.pt = 3, .speed = 60},
        {.pt = 0, .speed = 0},  {.pt = 1, .speed = 30}, {.pt = 2, .speed = 30}, {.pt = 3, .speed = 0},
        {.pt = 0, .speed = 10}, {.pt = 1, .speed = 10}, {.pt = 2, .speed = -1}};
    const PeriodRun run = Analyse(RecordsFrom(kStart, rows));
    ASSERT_EQ(run.status, PeriodRunStatus::Done);

    EXPECT_EQ(ReportBody(run),
              Lines({"Viaggio :  0 Dal : 30/12/1899 00:00:00    Al: " + TimeAt(2),
                     "Tempo Motore Acceso    :   0h :  0min :  3sec",
                     "Tempo in marcia        :   0h :  0min :  3sec",
                     "Km percorsi calcolati  :  .05 Km",
                     "Velocità media calcolata:  60Km/h",
                     "Velocita Massima viaggio:  60 Km/h",
                     "N° volte velocità > 0 Km/h : 1",
                     "",
                     "Viaggio :  1 Dal : " + TimeAt(3) + "    Al: " + TimeAt(6),
                     "Tempo Motore Acceso    :   0h :  0min :  4sec",
                     "Tempo in marcia        :   0h :  0min :  2sec",
                     "Km percorsi calcolati  :  .017 Km",
                     "Velocità media calcolata:  30Km/h",
                     "Velocita Massima viaggio:  30 Km/h",
                     "N° volte velocità > 0 Km/h : 1",
                     "",
                     "Viaggio :  2 Dal : " + TimeAt(7) + " Al: " + TimeAt(9),
                     "",
                     "Report totale :",
                     "Tempo Motore Acceso :   0h :  0min :  10sec",
                     "Tempo in marcia     :   0h :  0min :  7sec",
                     "Kilometri percorsi calcolati:  .072 Km",
                     "Velocità media calcolata:  37Km/h",
                     "Velocita Massima periodo:  60 Km/h",
                     "N° volte velocità > 0 Km/h : 3",
                     ""}));
    EXPECT_EQ(run.captions->NumeroAccensioni, "Numero accensioni = Numero Viaggi :  2");
    EXPECT_EQ(run.totals->recordCount, 10);
    EXPECT_EQ(run.totals->period.speedSum, 259); // the -1 of the last second included
}

TEST_F(PeriodAnalysisTest, OneTripHasNoTripBlockAndAHeaderNamingThePlateAndTheClock)
{
    const PeriodRun run = Analyse(RecordsFrom(kStart, {{.pt = 0, .rpm = 0}, {.pt = 1, .rpm = 0}}));
    ASSERT_EQ(run.status, PeriodRunStatus::Done);
    EXPECT_EQ(ReportBody(run), Lines({"Viaggio :  1 Dal : " + TimeAt(0) + " Al: " + TimeAt(1), "", "Report totale :",
                                      "Tempo Motore Acceso :   0h :  0min :  0sec",
                                      "Tempo in marcia     :   0h :  0min :  0sec",
                                      "Kilometri percorsi calcolati:  0 Km",
                                      "Velocità media calcolata: Non calcolabile",
                                      "Velocita Massima periodo:  0 Km/h", "N° volte velocità > 0 Km/h : 0", ""}));
    EXPECT_EQ(run.captions->NumeroAccensioni, "Numero accensioni = Numero Viaggi :  1");
    EXPECT_EQ(run.captions->velocitamedia, "Velocità media in marcia : Non calcolabile");
    EXPECT_EQ(run.captions->ConsumoMedMarcia, "Consumo medio in marcia : Non calcolabile");

    const QString name = QFileInfo(run.reportFile).fileName();
    const QRegularExpression stamp(R"(^Report_AB123CD_(\d{4})-(\d\d)-(\d\d) (\d\d)-(\d\d)-(\d\d)\.txt$)");
    const QRegularExpressionMatch m = stamp.match(name);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(name);
    EXPECT_EQ(QFileInfo(run.reportFile).absolutePath(), QDir(PathIn("REPORT")).absolutePath());
    const QString header = ReadTextLines(run.reportFile)->constFirst();
    const QRegularExpression headerForm(R"(^File Output Report \d{4}-\d\d-\d\d \d\d:\d\d:\d\d Identificato da : AB123CD$)");
    EXPECT_TRUE(headerForm.match(header).hasMatch()) << qPrintable(header);
}

TEST_F(PeriodAnalysisTest, DashboardStartValuesAreTheFirstNonZeroCounters)
{
    struct Case {
        std::vector<double> counter;
        const char* init;
        const char* final;
    };
    const Case cases[] = {{{0, 0, 0}, " 1", " 0"},
                          {{0, 0, 0, 0, 12345.6, 12346.1}, " 12345.6", " 12346.1"},
                          {{-3.5, 0, 7}, "-3.5", " 7"}};
    for (const Case& c : cases) {
        std::vector<LogRow> rows;
        for (double value : c.counter)
            rows.push_back({.km = value, .litres = value});
        const PeriodRun run = Analyse(RecordsFrom(kStart, rows));
        ASSERT_TRUE(run.captions);
        EXPECT_EQ(run.captions->KmInitCrusco, QStringLiteral("Kilometri iniziali cruscotto : ") + c.init);
        EXPECT_EQ(run.captions->Linizialicrusco, QStringLiteral("ContaLitri iniziali cruscotto : ") + c.init);
        EXPECT_EQ(run.captions->KmFinCrusco, QStringLiteral("Kilometri finali cruscotto : ") + c.final);
        EXPECT_EQ(run.captions->Lfinalicrusco, QStringLiteral("ContaLitri finali cruscotto : ") + c.final);
    }
}

TEST_F(PeriodAnalysisTest, TankLevelsSkipEmptyReadingsAndCompareWithTheLastLevelAboveZero)
{
    // 34.5 is read as 34 (halves to even), more than 25 below 60.
    const std::vector<LogRow> rows = {{.level = 60}, {.level = -1}, {.level = 0}, {.level = 34.5f},
                                      {.level = 10}, {.level = 35.5f}, {.level = 60}};
    const PeriodRun run = Analyse(RecordsFrom(kStart, rows));
    ASSERT_EQ(run.status, PeriodRunStatus::Done);
    EXPECT_EQ(sink.anomalies, QStringList({TimeAt(3) + " Iniziale:  60% Finale:  34%  El:4"}));
    // 10 is not more than 25 below 34; 36 is more than 25 above 10; 60 is not more than 25 above 36.
    EXPECT_EQ(sink.refuels, QStringList({TimeAt(0) + " Iniziale: 0% Finale:  60", TimeAt(5) + " Iniziale: 10% Finale:  36"}));
}

TEST_F(PeriodAnalysisTest, SpeedAtTheThresholdEndsAnEpisodeAndCountsAsNone)
{
    LivelloAllertVelocita = 50;
    std::vector<LogRow> rows;
    for (int16_t speed : {60, 60, 50, 60, -1, 70, 51, 50})
        rows.push_back({.speed = speed});
    const PeriodRun run = Analyse(RecordsFrom(kStart, rows));
    ASSERT_TRUE(run.captions);
    EXPECT_EQ(run.captions->NVelocitaallerta, "N° volte velocità > 50 Km/h : 3");
    EXPECT_EQ(run.captions->VelocitaMax_Periodo, "Velocita Massima periodo:  70 Km/h");
}

TEST_F(PeriodAnalysisTest, NoDataFlowLowersOnlyTheMovingSum)
{
    const std::vector<LogRow> rows = {{.speed = 36, .flow = 1},   {.speed = 36, .flow = -1},
                                      {.speed = 36, .flow = 1},   {.rpm = 900, .speed = 0, .flow = -1},
                                      {.rpm = 0, .speed = 0, .flow = 72000}, {.rpm = 0, .speed = 20, .flow = 5}};
    const PeriodRun run = Analyse(RecordsFrom(kStart, rows));
    ASSERT_TRUE(run.totals);
    EXPECT_EQ(run.totals->fuelSum, 72007);
    EXPECT_EQ(run.totals->fuelMovingSum, 1);
    EXPECT_EQ(run.totals->period.engineOnSecs, 4);
    EXPECT_EQ(run.totals->period.movingSecs, 3);
    EXPECT_EQ(run.captions->GasolioConsumato, "Litri gasolio consumato :  1");
    // 0.0355... km over 1 unit of flow
    EXPECT_EQ(run.captions->ConsumoMedMarcia, "Consumo medio in marcia :  2560 Km/L");
}

TEST_F(PeriodAnalysisTest, ThresholdsChangedDuringARunApplyFromTheirNextUse)
{
    sink.onLevelLine = [] {
        LivelloAllertVelocita = 100;
        LivelloAllertGasolio = 5;
    };
    const std::vector<LogRow> rows = {{.pt = 0, .level = 60, .speed = 80}, {.level = 60, .speed = 80},
                                      {.level = 54, .speed = 120}, {.pt = 0, .level = 54, .speed = 0}};
    const PeriodRun run = Analyse(RecordsFrom(kStart, rows));
    ASSERT_TRUE(run.captions);
    // The first second counted against 0, the third against 100.
    EXPECT_EQ(run.captions->NVelocitaallerta, "N° volte velocità > 100 Km/h : 2");
    EXPECT_EQ(sink.anomalies, QStringList({TimeAt(2) + " Iniziale:  60% Finale:  54%  El:3"}));
    EXPECT_TRUE(ReportBody(run).contains("N° volte velocità > 100 Km/h : 2\r\n\r\nViaggio :  2"));
}

TEST_F(PeriodAnalysisTest, EmptyPeriodWritesTheHeaderLineOnly)
{
    WriteLogDatabase(database_, RecordsFrom(kStart, {{}, {}}));
    ASSERT_TRUE(OpenLogTableRange(database_, kStart.AddSeconds(10), kStart.AddSeconds(70)));
    const PeriodRun run = AnalysePeriod(*LogsRecordset, QStringLiteral("AB123CD"), sink);
    CloseLogTable();
    EXPECT_EQ(run.status, PeriodRunStatus::EmptyPeriod);
    EXPECT_FALSE(run.captions);
    QFile file(run.reportFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("File Output Report "));
    EXPECT_TRUE(bytes.endsWith(" Identificato da : AB123CD\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 1);
}

TEST_F(PeriodAnalysisTest, NoReportWithoutItsFolderOrWithAPlateThatCannotNameAFile)
{
    for (const char* plate : {"../AB123CD", "AB/12", "AB:12"}) {
        const PeriodRun run = Analyse(RecordsFrom(kStart, {{}}), QString::fromUtf8(plate));
        EXPECT_EQ(run.status, PeriodRunStatus::UnsafePlate) << plate;
        EXPECT_FALSE(run.captions);
    }
    EXPECT_TRUE(QDir(PathIn("REPORT")).isEmpty());
    EXPECT_TRUE(QDir(Folder()).entryList({"Report_*"}).isEmpty());

    ASSERT_TRUE(QDir(PathIn("REPORT")).removeRecursively());
    const PeriodRun run = Analyse(RecordsFrom(kStart, {{}}));
    EXPECT_EQ(run.status, PeriodRunStatus::NoReportFolder);
    EXPECT_FALSE(run.captions);
    EXPECT_FALSE(QFileInfo::exists(PathIn("REPORT")));
}

} // namespace
