#include "import/logger_line_parser.h"
#include "tools/loggergen/logger_files.h"

#include "core/conversions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

LoggerOptions TwoDays()
{
    LoggerOptions options;
    options.days = 2;
    options.tripsPerDay = 3;
    options.seed = 7;
    return options;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

QByteArray ReadConcatenated(const QStringList& paths)
{
    QByteArray all;
    for (const QString& path : paths)
        all += ReadAll(path);
    return all;
}

// The lines of a file; every line must end with CR LF.
QList<QByteArray> Lines(const QByteArray& text)
{
    EXPECT_TRUE(text.endsWith("\r\n"));
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();
    for (QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r'));
        line.chop(1);
    }
    return lines;
}

TEST(LoggerGenerator, FilesParseBackToTheSamplesExactly)
{
    QTemporaryDir dir;
    const auto paths = WriteLoggerFiles(TwoDays(), {dir.path()});
    ASSERT_TRUE(paths);
    ASSERT_EQ(paths->size(), 2); // one per day

    const auto recordings = GenerateLoggerRecordings(TwoDays());
    ASSERT_EQ(recordings.size(), 6u);
    auto recording = recordings.begin();
    std::size_t next = 0;
    for (const QByteArray& line : Lines(ReadConcatenated(*paths))) {
        const ParsedLoggerLine parsed = ParseLoggerLine(std::string_view(line.data(), line.size()), float(next));
        switch (parsed.kind) {
        case LoggerLineKind::RecordingHeader:
            if (next > 0)
                ++recording;
            EXPECT_EQ(line, "Data,Ora,ID=0001");
            next = 0;
            break;
        case LoggerLineKind::ColumnHeader:
            EXPECT_EQ(next, 0u);
            break;
        case LoggerLineKind::DataLine: {
            ASSERT_NE(recording, recordings.end());
            ASSERT_LT(next, recording->samples.size());
            const LoggerSample& sample = recording->samples[next++];
            const LogRecord& r = parsed.record;
            EXPECT_EQ(r.TimeDate, sample.time);
            EXPECT_EQ(r.Dato10, sample.values[kKmCounter]);
            EXPECT_EQ(r.Dato11, sample.values[kLitreCounter]);
            EXPECT_EQ(r.Dato2, sample.values[kTankLevel] == 26214 ? -1.0f : float(sample.values[kTankLevel]));
            EXPECT_EQ(r.Dato5, sample.values[kRoadSpeed] == 40000 ? -1 : sample.values[kRoadSpeed]);
            EXPECT_EQ(r.Dato8, sample.values[kFuelFlow] == 40000 ? -1 : sample.values[kFuelFlow]);
            EXPECT_EQ(r.Dato14, sample.values[kFuelSensor]);
            break;
        }
        default:
            ADD_FAILURE() << line.toStdString();
        }
    }
    EXPECT_EQ(recording + 1, recordings.end());
    EXPECT_EQ(next, recording->samples.size());
}

TEST(LoggerGenerator, SameSeedSameFilesAndCutFilesContinueTheRecording)
{
    LoggerOptions options = TwoDays();
    options.days = 1;
    QTemporaryDir a, b, c, cut;
    const auto first = WriteLoggerFiles(options, {a.path()});
    const auto again = WriteLoggerFiles(options, {b.path()});
    LoggerOptions otherSeed = options;
    otherSeed.seed = 8;
    const auto other = WriteLoggerFiles(otherSeed, {c.path()});
    const auto pieces = WriteLoggerFiles(options, {cut.path(), true, 5000});
    ASSERT_TRUE(first && again && other && pieces);
    ASSERT_EQ(first->size(), 1);
    const QByteArray whole = ReadAll(first->front());
    EXPECT_EQ(ReadAll(again->front()), whole);
    EXPECT_NE(ReadAll(other->front()), whole);

    // Cut every 5000 lines: the same lines in order, the later files going
    // on without a header, and the names sorting in time order.
    EXPECT_EQ(ReadConcatenated(*pieces), whole);
    EXPECT_EQ(pieces->size(), (Lines(whole).size() + 4999) / 5000);
    EXPECT_TRUE(std::is_sorted(pieces->begin(), pieces->end()));
    EXPECT_TRUE(ReadAll(pieces->at(1)).startsWith("03/06/2013,"));
}

TEST(LoggerGenerator, DataLooksLikeATrucksDay)
{
    LoggerOptions options = TwoDays();
    options.days = 1;
    const auto recordings = GenerateLoggerRecordings(options);
    double km = 0, litres = 0;
    int markers = 0, moving = 0;
    DateTime lastTime;
    for (const auto& recording : recordings) {
        for (const auto& sample : recording.samples) {
            const auto& v = sample.values;
            EXPECT_GT(sample.time, lastTime);
            lastTime = sample.time;
            EXPECT_GE(v[kKmCounter], km);
            EXPECT_GE(v[kLitreCounter], litres);
            km = v[kKmCounter];
            litres = v[kLitreCounter];
            markers += v[kStatusCount] == 65535 || v[kLineStatus] == 65535 || v[kTankLevel] == 26214 ||
                       v[kEngineSpeed] == 65535 || v[kRoadSpeed] == 40000 || v[kFuelFlow] == 40000;
            moving += v[kRoadSpeed] > 0 && v[kRoadSpeed] < 120;
        }
    }
    EXPECT_GT(markers, 0);
    EXPECT_GT(moving, int(lastTime.Seconds() - recordings.front().samples.front().time.Seconds()) / 3);
}

// Levels are written with one decimal; compared in tenths, exactly.
int64_t Tenths(double level) { return std::llround(level * 10); }

TEST(LoggerGenerator, TheLevelJumpsOnlyAtEachDaysRefuelBetweenTwoTripsAndItsDropWithinOne)
{
    // 1000 trips a day are too short for the drop's whole stop.
    for (const int trips : {1, 2, 3, 1000}) {
        SCOPED_TRACE(trips);
        LoggerOptions options = TwoDays();
        options.days = 3;
        options.tripsPerDay = trips;
        const auto recordings = GenerateLoggerRecordings(options);
        ASSERT_EQ(recordings.size(), std::size_t(options.days * trips));
        const std::size_t refuelTrip = trips > 1 ? 1 : 0; // after the day's first trip
        int refuels = 0, drops = 0;
        double last = 0; // the level of the last record that holds one
        for (std::size_t r = 0; r < recordings.size(); ++r) {
            const std::size_t dayTrip = r % std::size_t(trips);
            const LoggerRecording& recording = recordings[r];
            auto jump = recording.jumps.begin();
            for (std::size_t i = 0; i < recording.samples.size(); ++i) {
                const LoggerSample& sample = recording.samples[i];
                const double level = sample.values[kTankLevel];
                if (jump != recording.jumps.end() && jump->time == sample.time) {
                    EXPECT_EQ(jump->levelBefore, last);
                    EXPECT_EQ(jump->levelAfter, level);
                    if (jump->kind == TankLevelJump::Kind::Refuel) {
                        ++refuels;
                        EXPECT_EQ(i, 0u); // the first record after the engine was off
                        EXPECT_EQ(dayTrip, refuelTrip);
                        EXPECT_GT(level, last + 35);
                    } else {
                        ++drops;
                        EXPECT_GT(i, 0u);
                        EXPECT_EQ(dayTrip, std::size_t(trips - 1));
                        EXPECT_LT(level, last - 35);
                    }
                    ++jump;
                } else if (level != 26214 && last > 0) { // the very first level has nothing to move from
                    // The engine only empties the tank, a tenth at a time at most.
                    EXPECT_LE(Tenths(level), Tenths(last)) << DateTimeText(sample.time).toStdString();
                    EXPECT_GE(Tenths(level), Tenths(last) - 1) << DateTimeText(sample.time).toStdString();
                }
                if (level != 26214)
                    last = level;
            }
            EXPECT_EQ(jump, recording.jumps.end()); // each jump at a record of its recording, in order
        }
        EXPECT_EQ(refuels, options.days);
        EXPECT_EQ(drops, options.days);
    }
}

} // namespace
