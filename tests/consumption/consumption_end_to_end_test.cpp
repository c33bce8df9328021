#include "support/app_folder_test.h"
#include "support/list_picking.h"

#include "analysis/consumption/pelmora_analisi_consumi.h"
#include "analysis/consumption/period_captions.h"
#include "consumption/imported_logs.h"
#include "consumption/log_fixture.h"
#include "tools/loggergen/logger_generator.h"

#include "core/conversions.h"
#include "core/settings.h"
#include "core/text_file.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <string>

using namespace Funzioni;

namespace {

const QString kPlate = QStringLiteral("AB123CD");

// The figures of the generated samples as the logger wrote them, worked out
// here from the samples alone.
struct Expected {
    int64_t trips = 0;
    int64_t records = 0;
    int64_t engineOn = 0;
    int64_t moving = 0;
    int64_t speedSum = 0;
    int64_t fuelSum = 0;
    int64_t maxSpeed = 0;
    int64_t overSpeed = 0;
    double kmInit = 0, kmFinal = 0, litresInit = 0, litresFinal = 0;
    DateTime first, last, lastTripStart;
    QStringList drops, rises;
};

// The logger's no-data markers read as -1.
double OrNoData(double value, double marker) { return value == marker ? -1 : value; }

// A tank level as the analysis reads it back from the database.
double LevelAsStored(double level) { return RoundHalfEven(static_cast<float>(level)); }

Expected Work(const std::vector<LoggerRecording>& recordings, int speedLimit)
{
    Expected e;
    double level = 0;
    for (const LoggerRecording& recording : recordings) {
        ++e.trips;
        e.lastTripStart = recording.samples.front().time;
        bool above = false;
        for (const LoggerSample& sample : recording.samples) {
            const auto& v = sample.values;
            const double speed = OrNoData(v[kRoadSpeed], 40000);
            const double rpm = OrNoData(v[kEngineSpeed], 65535);
            const double flow = OrNoData(v[kFuelFlow], 40000);
            const double tank = v[kTankLevel] == 26214 ? -1 : LevelAsStored(v[kTankLevel]);
            if (e.records++ == 0)
                e.first = sample.time;
            e.last = sample.time;
            e.speedSum += static_cast<int64_t>(speed);
            e.fuelSum += flow == -1 ? 0 : static_cast<int64_t>(flow);
            e.engineOn += rpm > 0;
            e.moving += rpm > 0 && speed > 0;
            e.maxSpeed = std::max<int64_t>(e.maxSpeed, static_cast<int64_t>(speed));
            e.overSpeed += speed > speedLimit && !above;
            above = speed > speedLimit;
            if (e.kmInit == 0)
                e.kmInit = v[kKmCounter];
            if (e.litresInit == 0)
                e.litresInit = v[kLitreCounter];
            e.kmFinal = v[kKmCounter];
            e.litresFinal = v[kLitreCounter];
            if (tank > 0) {
                const QString at = DateTimeText(sample.time);
                if (tank < level)
                    e.drops << at + " Iniziale: " + NumberText(level) + "% Finale: " + NumberText(tank) + "%  El:" +
                                   QString::number(e.records);
                if (tank > level)
                    e.rises << at + " Iniziale:" + NumberText(level) + "% Finale: " + NumberText(tank);
                level = tank;
            }
        }
    }
    return e;
}

class ConsumptionEndToEndTest : public AppFolderTest {
protected:
    // The generated files imported for the plate AB123CD, then the whole of
    // its database analysed in the consumption window.
    PelmoraAnalisiConsumi& ImportThenAnalyse(const LoggerOptions& options)
    {
        EXPECT_TRUE(ImportGeneratedLogs(PathIn("DATA/"), kPlate, options));
        RegisterVehicles({kPlate});
        Form<PelmoraAnalisiConsumi>().Show();
        PelmoraAnalisiConsumi& w = Form<PelmoraAnalisiConsumi>();
        PickFromList(w.Cmb_Targa, kPlate);
        messages.clear();
        QTest::mouseClick(w.Cmd_Analizza2, Qt::LeftButton);
        EXPECT_TRUE(messages.empty()) << qPrintable(MessageTexts().join('\n'));
        return w;
    }
};

TEST_F(ConsumptionEndToEndTest, GeneratedLoggerFilesImportedThenAnalysedGiveTheFiguresOfTheSamples)
{
    LoggerOptions options;
    options.days = 2;
    options.tripsPerDay = 3;
    options.seed = 7;
    LivelloAllertVelocita = 80;
    LivelloAllertGasolio = 0;
    const Expected e = Work(GenerateLoggerRecordings(options), 80);
    ASSERT_GT(e.drops.size(), 10);
    // With no threshold: the first level, then each day's refuel; elsewhere the level only falls.
    ASSERT_EQ(e.rises.size(), 1 + options.days);

    PelmoraAnalisiConsumi& w = ImportThenAnalyse(options);

    const auto time = [](int64_t s) {
        return QStringLiteral("  %1h :  %2min :  %3sec").arg(s / 3600).arg(s % 3600 / 60).arg(s % 60);
    };
    const auto number = [](double x) { return NumberText(x); };
    EXPECT_EQ(w.Lbl_StartDate->text(), "Data inizio analisi :" + DateTimeText(e.first));
    EXPECT_EQ(w.Lbl_endDate->text(), "Data fine analisi :" + DateTimeText(e.last));
    EXPECT_EQ(w.Llb_NumeroAccensioni->text(), "Numero accensioni = Numero Viaggi : " + number(e.trips));
    EXPECT_EQ(w.Lbl_CamionAcceso->text(), "Tempo motore acceso : " + time(e.engineOn));
    EXPECT_EQ(w.Lbl_CamionAccesoMarcia->text(), "Tempo in marcia : " + time(e.moving));
    EXPECT_EQ(w.Lbl_GasolioConsumato->text(),
              "Litri gasolio consumato : " + number(RoundDecimals(e.fuelSum / 20.0 / 3600, 2)));
    EXPECT_EQ(w.Lbl_KmPercorsi->text(),
              "Kilometri percorsi calcolati: " + number(RoundDecimals(e.speedSum / 3600.0, 3)) + " Km");
    EXPECT_EQ(w.Lbl_VelocitaMax_Periodo->text(), "Velocita Massima periodo: " + number(e.maxSpeed) + " Km/h");
    EXPECT_EQ(w.Lbl_NVelocitaallerta->text(), "N° volte velocità > 80 Km/h :" + number(e.overSpeed));
    EXPECT_EQ(w.Lbl_KmInitCrusco->text(), "Kilometri iniziali cruscotto : " + number(e.kmInit));
    EXPECT_EQ(w.Lbl_KmFinCrusco->text(), "Kilometri finali cruscotto : " + number(e.kmFinal));
    EXPECT_EQ(w.Lbl_Linizialicrusco->text(), "ContaLitri iniziali cruscotto : " + number(e.litresInit));
    EXPECT_EQ(w.Lbl_Lfinalicrusco->text(), "ContaLitri finali cruscotto : " + number(e.litresFinal));
    EXPECT_EQ(w.Txt_datesospette->toPlainText(), e.drops.join('\n') + '\n');
    EXPECT_EQ(w.Txt_datecarico->toPlainText(), e.rises.join('\n') + '\n');

    const std::optional<QStringList> report = ReadTextLines(w.ReportFileName);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->constFirst().section(" Identificato da : ", 1), kPlate);
    EXPECT_EQ(report->filter(QRegularExpression("^Viaggio : ")).size(), e.trips);
    EXPECT_EQ(report->filter(QRegularExpression("^Tempo Motore Acceso    : ")).size(), e.trips - 1);
    const QStringList totals = report->mid(report->size() - 10);
    const QStringList expected = {
        "Viaggio : " + number(e.trips) + " Dal : " + DateTimeText(e.lastTripStart) + " Al: " + DateTimeText(e.last),
        "",
        "Report totale :",
        "Tempo Motore Acceso : " + time(e.engineOn),
        "Tempo in marcia     : " + time(e.moving),
        "Kilometri percorsi calcolati: " + number(RoundDecimals(e.speedSum / 3600.0, 3)) + " Km",
        "Velocità media calcolata: " + number(RoundDecimals(static_cast<double>(e.speedSum) / e.moving, 3)) + "Km/h",
        "Velocita Massima periodo: " + number(e.maxSpeed) + " Km/h",
        "N° volte velocità > 80 Km/h :" + number(e.overSpeed),
        ""};
    EXPECT_EQ(totals, expected);

    if (const QString shot = qEnvironmentVariable("PELMO_SCREENSHOT"); !shot.isEmpty())
        w.grab().save(shot);
}

struct JumpCase {
    int days;
    int tripsPerDay;
    uint32_t seed;
};

class GeneratedTankJumpsTest : public ConsumptionEndToEndTest, public ::testing::WithParamInterface<JumpCase> {};

// At the default threshold the two boxes hold each day's refuel and drop, at
// the second the generator put them, with the levels around them, and nothing
// else. The first level of the period, a fifth of a tank, is compared with 0
// and stays below the threshold; on days of one trip, the first day's refuel
// comes before the first record, whose level the generator too gives against 0.
TEST_P(GeneratedTankJumpsTest, EachDaysRefuelAndSuddenDropAreListedWithTheLevelsAroundThem)
{
    LoggerOptions options;
    options.days = GetParam().days;
    options.tripsPerDay = GetParam().tripsPerDay;
    options.seed = GetParam().seed;
    ASSERT_EQ(LivelloAllertGasolio, 25);

    QStringList refuels, drops;
    int64_t records = 0; // before the recording
    for (const LoggerRecording& recording : GenerateLoggerRecordings(options)) {
        for (const TankLevelJump& jump : recording.jumps) {
            const double before = LevelAsStored(jump.levelBefore);
            const double after = LevelAsStored(jump.levelAfter);
            if (jump.kind == TankLevelJump::Kind::Refuel) {
                refuels << RefuelLine(jump.time, before, after);
            } else {
                const auto at = std::find_if(recording.samples.begin(), recording.samples.end(),
                                             [&](const LoggerSample& s) { return s.time == jump.time; });
                drops << AnomalyLine(jump.time, before, after, double(records + (at - recording.samples.begin()) + 1));
            }
        }
        records += static_cast<int64_t>(recording.samples.size());
    }
    ASSERT_EQ(refuels.size(), options.days);
    ASSERT_EQ(drops.size(), options.days);

    PelmoraAnalisiConsumi& w = ImportThenAnalyse(options);
    EXPECT_EQ(w.Txt_datecarico->toPlainText(), refuels.join('\n') + '\n');
    EXPECT_EQ(w.Txt_datesospette->toPlainText(), drops.join('\n') + '\n');
}

// The walk-through's files; one trip a day; the generator's defaults.
INSTANTIATE_TEST_SUITE_P(Generated, GeneratedTankJumpsTest,
                         ::testing::Values(JumpCase{3, 2, 7}, JumpCase{2, 1, 5}, JumpCase{2, 3, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.days) + "Days" + std::to_string(info.param.tripsPerDay) +
                                    "TripsSeed" + std::to_string(info.param.seed);
                         });

} // namespace
