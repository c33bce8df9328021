#include "consumption/imported_logs.h"
#include "graph/graph_fixture.h"
#include "support/app_folder_test.h"
#include "support/list_picking.h"

#include "graph/crt_screen.h"
#include "graph/pelmora_graph.h"
#include "tools/loggergen/logger_generator.h"

#include "core/conversions.h"
#include "core/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Funzioni;

namespace {

using GraphEndToEndTest = AppFolderTest;

TEST_F(GraphEndToEndTest, GeneratedLoggerFilesImportedThenShownGiveTheirSamples)
{
    const QString plate = QStringLiteral("AB123CD");
    LoggerOptions options;
    options.days = 1;
    options.tripsPerDay = 3;
    options.seed = 11;
    ASSERT_TRUE(ImportGeneratedLogs(PathIn("DATA/"), plate, options));
    messages.clear(); // the import's summary

    std::vector<LoggerSample> samples;
    for (const LoggerRecording& recording : GenerateLoggerRecordings(options))
        samples.insert(samples.end(), recording.samples.begin(), recording.samples.end());
    ASSERT_GT(samples.size(), 2000u);

    RegisterVehicles({plate});
    Form<PelmoraGraph>().Show();
    PelmoraGraph& w = Form<PelmoraGraph>();
    PickFromList(w.Cmb_Targa, plate);
    ASSERT_TRUE(messages.empty()) << qPrintable(MessageTexts().join('\n'));

    // The plate loads from the first record.
    const int count = std::min<int>(static_cast<int>(samples.size()), kBlockSampleLimit);
    ASSERT_EQ(w.Samples.SampleCount, count);
    int noSpeed = 0;
    for (int k = 0; k < count; ++k) {
        const LoggerSample& s = samples[k];
        ASSERT_EQ(w.Samples.SampleTimes[k], DateTimeText(s.time)) << k;
        const double tank = s.values[kTankLevel];
        ASSERT_EQ(w.Samples.Values[kC1][k], tank == 26214 ? -1 : RoundHalfEven(static_cast<float>(tank))) << k;
        const double speed = s.values[kRoadSpeed];
        ASSERT_EQ(w.Samples.Values[kC3][k], speed == 40000 ? -1 : speed) << k;
        noSpeed += speed == 40000;
    }
    EXPECT_GT(noSpeed, 0);

    // A look at a busy stretch: all four channels and the cursor's readout.
    QTest::mouseClick(w.Channels[kC4].Chk, Qt::LeftButton);
    w.View.WindowStart = 1500;
    QTest::mouseClick(w.Cmdpiu_x, Qt::LeftButton);
    QTest::mousePress(w.Img_CRT, Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
    const int cursor = 1500 + (400 - 9) * 2;
    EXPECT_EQ(w.Channels[kC3].Txt_punt->text(), PlainNumberText(w.Samples.Values[kC3][cursor]));
    EXPECT_EQ(w.Txt_punt_orario->text(), DateTimeText(samples[cursor].time) + "- el 0");
    if (const QString shot = qEnvironmentVariable("PELMO_SCREENSHOT"); !shot.isEmpty())
        w.grab().save(shot);
}

} // namespace
