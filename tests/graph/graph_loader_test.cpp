#include "graph/graph_fixture.h"
#include "support/app_folder_test.h"

#include "graph/graph_loader.h"
#include "graph/sensor_average.h"

#include "core/conversions.h"
#include "core/store/log_table.h"

using namespace Funzioni;

namespace {

class GraphLoaderTest : public AppFolderTest {
protected:
    // Writes the records to a fresh database and loads from the start row.
    int16_t Load(const std::vector<LogRecord>& records, double startRow)
    {
        const QString path = PathIn(QStringLiteral("DATA/load.mdb"));
        WriteLogDatabase(path, records);
        return LoadFrom(path, startRow);
    }
    int16_t LoadFrom(const QString& path, double startRow)
    {
        EXPECT_TRUE(OpenLogTable(path));
        const int16_t read = LoadGraphSamples(*LogsRecordset, startRow, *samples);
        CloseLogTable();
        EXPECT_EQ(read, samples->SampleCount);
        return read;
    }
    // The C4 samples of records one second apart with these sensor readings.
    std::vector<int16_t> SensorSamples(const std::vector<int16_t>& readings)
    {
        const auto records = GraphRecords(kDay, static_cast<int>(readings.size()),
                                          [&](int i) { return GraphRow{50, 800, 30, readings[i]}; });
        Load(records, 0);
        return {samples->Values[kC4].begin(), samples->Values[kC4].begin() + readings.size()};
    }

    std::unique_ptr<GraphSamples> samples = NewSamples();
};

TEST_F(GraphLoaderTest, ABlockIsAtMost14399RecordsFromTheStartRow)
{
    const auto records = GraphRecords(kDay, 20000, Numbered);
    const QString path = PathIn(QStringLiteral("DATA/big.mdb"));
    WriteLogDatabase(path, records);
    struct Case {
        double startRow;
        int16_t count;
    };
    for (const Case c : {Case{1, 14399}, Case{0, 14399}, Case{7200, 12800}, Case{19999, 1}, Case{2.5, 14399}}) {
        SCOPED_TRACE(c.startRow);
        ASSERT_EQ(LoadFrom(path, c.startRow), c.count);
        const int first = static_cast<int>(RoundHalfEven(c.startRow));
        EXPECT_EQ(samples->SampleTimes[0], DateTimeText(kDay.AddSeconds(first)));
        EXPECT_EQ(samples->Values[kC1][0], first % 100);
        EXPECT_EQ(samples->SampleTimes[c.count - 1], DateTimeText(kDay.AddSeconds(first + c.count - 1)));
        EXPECT_EQ(samples->Values[kC2][c.count - 1], 800);
        EXPECT_EQ(samples->Values[kC3][c.count - 1], 30);
    }
    // Entries 14399 and 14400 are never written.
    EXPECT_EQ(samples->SampleTimes[14399], QString());
    EXPECT_EQ(samples->Values[kC2][14400], 0);
}

TEST_F(GraphLoaderTest, AStartAtOrPastTheEndReadsNothingAndKeepsTheTables)
{
    const auto records = GraphRecords(kDay, 300, Numbered);
    const QString path = PathIn(QStringLiteral("DATA/small.mdb"));
    WriteLogDatabase(path, records);
    ASSERT_EQ(LoadFrom(path, 0), 300);
    for (double startRow : {300.0, 7200.0}) {
        EXPECT_EQ(LoadFrom(path, startRow), 0);
        EXPECT_EQ(samples->SampleTimes[299], DateTimeText(kDay.AddSeconds(299)));
        EXPECT_EQ(samples->Values[kC1][299], 99);
    }
    // A database with one record: the plate's start row 1 skips it.
    EXPECT_EQ(Load(GraphRecords(kDay, 1, Numbered), 1), 0);
    EXPECT_EQ(Load({}, 0), 0);
    EXPECT_EQ(samples->Values[kC1][299], 99);
}

TEST_F(GraphLoaderTest, AShortBlockLeavesNothingOfAnEarlierOneAfterItsLastSample)
{
    ASSERT_EQ(Load(GraphRecords(kDay, 1000, [](int) { return GraphRow{70, 1500, -1, 300}; }), 0), 1000);
    ASSERT_EQ(Load(GraphRecords(kDay, 10, Numbered), 0), 10);
    EXPECT_EQ(samples->Values[kC1][9], 9);
    for (int k : {10, 999, 14400}) {
        EXPECT_EQ(samples->SampleTimes[k], QString()) << k;
        for (int c = 0; c < kChannelCount; ++c)
            EXPECT_EQ(samples->Values[c][k], 0) << k;
    }
}

TEST_F(GraphLoaderTest, ChannelsAreRoundedHalvesToEven)
{
    const std::vector<GraphRow> rows = {
        {57.5f, 800, 30, 0}, {56.5f, 800, -1, 0}, {57.4f, 800, 0, 0}, {-1, -1, 120, 0}, {40000, 32767, 30, 0}};
    Load(GraphRecords(kDay, 5, [&](int i) { return rows[i]; }), 0);
    const std::vector<int16_t> levels(samples->Values[kC1].begin(), samples->Values[kC1].begin() + 5);
    const std::vector<int16_t> speeds(samples->Values[kC3].begin(), samples->Values[kC3].begin() + 5);
    // A level beyond the 16-bit range keeps to its end.
    EXPECT_EQ(levels, (std::vector<int16_t>{58, 56, 57, -1, 32767}));
    EXPECT_EQ(speeds, (std::vector<int16_t>{30, -1, 0, 120, 30}));
    EXPECT_EQ(samples->Values[kC2][3], -1);
    EXPECT_EQ(samples->Values[kC2][4], 32767);
}

TEST_F(GraphLoaderTest, TheSensorLevelIsAMovingAverageOfThePositiveReadings)
{
    // 506 / 5 = 101.2
    EXPECT_EQ(SensorSamples({100, 100, 100, 100, 106}), (std::vector<int16_t>{100, 100, 100, 100, 101}));
    // A reading of 0 or -1 adds nothing; its sample shows the average as it
    // stands (0 before the first reading).
    EXPECT_EQ(SensorSamples({-1, 100, -1, 103, 0, 104}), (std::vector<int16_t>{0, 100, 100, 101, 101, 102}));
}

TEST_F(GraphLoaderTest, AGapOfThreeSecondsOrMoreRestartsTheAverage)
{
    for (const int gap : {2, 3, 60}) {
        SCOPED_TRACE(gap);
        auto records = GraphRecords(kDay, 4, [](int i) { return GraphRow{50, 800, 30, int16_t(i < 2 ? 100 : 200)}; });
        records[2].TimeDate = records[1].TimeDate.AddSeconds(gap);
        records[3].TimeDate = records[2].TimeDate.AddSeconds(1);
        Load(records, 0);
        const std::vector<int16_t> sensor(samples->Values[kC4].begin(), samples->Values[kC4].begin() + 4);
        if (gap < 3)
            EXPECT_EQ(sensor, (std::vector<int16_t>{100, 100, 133, 150}));
        else
            EXPECT_EQ(sensor, (std::vector<int16_t>{100, 100, 200, 200}));
    }
}

TEST(SensorAverageTest, The122ndReadingReplacesTheFirst)
{
    SensorAverage average;
    for (int i = 0; i < 121; ++i)
        EXPECT_EQ(average.Add(100), 100);
    EXPECT_EQ(average.Count(), 121);
    EXPECT_EQ(average.NextSlot(), 0);
    // (120 * 100 + 342) / 121 = 102
    EXPECT_EQ(average.Add(342), 102);
    EXPECT_EQ(average.Count(), 121);
    EXPECT_EQ(average.NextSlot(), 1);
    // The largest reading in every slot cannot overflow the sum.
    for (int i = 0; i < 121; ++i)
        average.Add(32767);
    EXPECT_EQ(average.Current(), 32767);
    average.Restart();
    EXPECT_EQ(average.Count(), 0);
    EXPECT_EQ(average.Current(), 0);
    EXPECT_EQ(average.Add(7), 7);
}

} // namespace
