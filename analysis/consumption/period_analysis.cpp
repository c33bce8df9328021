/*
 * Runs one forward pass over a period's log rows to build its totals and a text report.
 * PeriodReport opens the report file and writes its header line before any row is read.
 * AnalysePeriod then checks the recordset and lets Pass do the work. Pass first finds the opening
 * dashboard counters, then walks every row, writing a trip's block when the next trip begins. It
 * also sends each sudden tank-level change to the sink as a line. The last trip's block is written
 * after the captions are built, and Pacer, owned by Pass, hands control to the sink between rows.
 */
#include "period_analysis.h"

#include "consumption_report.h"

#include "core/app_folder.h"
#include "core/conversions.h"
#include "core/file_utils.h"
#include "core/store/log_record.h"
#include "core/store/plate_names.h"
#include "core/store/record_set.h"
#include "core/settings.h"
#include "core/text_file.h"

#include <algorithm>
#include <chrono>

namespace {

// Hands control to the sink every 20 ms or so. The clock is looked at only
// every few hundred records, which keeps it off the per-record cost.
class Pacer {
public:
    explicit Pacer(PeriodAnalysisSink& sink) : sink_(sink), last_(Clock::now()) {}

    // The count comes first, so the clock is read only on every 256th call. For example, calls 1
    // to 255 return at once, and call 256 pauses only if 20 ms have passed since the last pause.
    void Tick(int progressStep)
    {
        if (++ticks_ % kTicksPerLook != 0)
            return;
        const Clock::time_point now = Clock::now();
        if (now - last_ < kSlice)
            return;
        sink_.Pause(progressStep);
        // The time is read again after Pause, so the time the sink spends repainting does not
        // count toward the next slice.
        last_ = Clock::now();
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr unsigned kTicksPerLook = 256;
    static constexpr std::chrono::milliseconds kSlice{20};

    PeriodAnalysisSink& sink_;
    Clock::time_point last_;
    unsigned ticks_ = 0;
};

// The first value other than 0 of a field, from the first row; 1 when every
// row holds 0.
double FirstNonZero(Recordset& logs, int field, Pacer& pacer)
{
    // The scan leaves the recordset on the row it found or past its end. Run moves back to the
    // first row before its main loop.
    for (logs.MoveFirst(); !logs.Eof(); logs.MoveNext()) {
        if (const double value = logs.FieldDouble(field); value != 0)
            return value;
        pacer.Tick(0);
    }
    return 1;
}

void WriteBlock(TextFileWriter& report, const QStringList& lines)
{
    for (const QString& line : lines)
        report.WriteLine(line);
    report.WriteLine(QString());
}

// The pass over the records, with the state of the trip being read.
class Pass {
public:
    Pass(Recordset& logs, TextFileWriter& report, PeriodAnalysisSink& sink)
        : logs_(logs), report_(report), sink_(sink), pacer_(sink)
    {
    }

    PeriodTotals Run()
    {
        // The starting counters are looked up before the main loop because they need a row other
        // than 0. A column that is 0 on every row gives 1.
        totals_.kmInit = FirstNonZero(logs_, kDato10, pacer_);
        totals_.litriInit = FirstNonZero(logs_, kDato11, pacer_);
        for (logs_.MoveFirst(); !logs_.Eof(); logs_.MoveNext())
            Record();
        return totals_;
    }

    void WriteFinalBlock()
    {
        WriteBlock(report_, FinalBlockLines(totals_.tripCount, tripStart_, recordTime_, totals_.period,
                                            Funzioni::LivelloAllertVelocita));
    }

private:
    void Record()
    {
        RunningFigures& period = totals_.period;
        // A kDatoPT of 0 marks the first record of a trip.
        const bool tripStarts = logs_.FieldInt(kDatoPT) == 0;
        // A trip starting ends the one before, whose block goes first.
        if (tripStarts && totals_.recordCount > 0)
            WriteBlock(report_, TripBlockLines(totals_.tripCount, tripStart_, recordTime_, trip_,
                                               Funzioni::LivelloAllertVelocita));
        // The time is taken only after the previous trip's block is written, so that block ends at
        // the previous record's time.
        recordTime_ = logs_.FieldDate(kTimeDate);
        if (tripStarts) {
            ++totals_.tripCount;
            tripStart_ = recordTime_;
            trip_ = {};
            overSpeed_ = false;
        }
        ++totals_.recordCount;
        const double level = RoundHalfEven(logs_.FieldFloat(kDato2));
        const int64_t engineSpeed = logs_.FieldInt(kDato3);
        const int64_t speed = logs_.FieldInt(kDato5);
        const double flow = logs_.FieldDouble(kDato8);
        // These are overwritten on every record, so they end as the last row's values.
        totals_.kmFinal = logs_.FieldDouble(kDato10);
        totals_.litriFinal = logs_.FieldDouble(kDato11);

        // The step wraps after 100 to 0. For example, 100 becomes 101, which is over 100, so it is
        // set to 0.
        if (++progressStep_ > 100)
            progressStep_ = 0;
        pacer_.Tick(progressStep_);

        // A flow of -1 is left out of the fuel sum.
        if (flow != -1)
            totals_.fuelSum += flow;
        // Each record stands for one second. It counts as engine-on time when the engine speed is
        // above 0, and as moving time when the speed is also above 0.
        if (engineSpeed > 0) {
            ++period.engineOnSecs;
            ++trip_.engineOnSecs;
            if (speed > 0) {
                ++period.movingSecs;
                ++trip_.movingSecs;
                totals_.fuelMovingSum += flow;
            }
        }
        trip_.maxSpeed = std::max(trip_.maxSpeed, speed);
        period.maxSpeed = std::max(period.maxSpeed, speed);
        // An episode is counted once, on entering it. It ends on a record at or below the
        // threshold, or when a new trip begins. With a threshold of 90, the speeds 95, 100, 80, 97
        // count two episodes.
        if (speed > Funzioni::LivelloAllertVelocita) {
            if (!overSpeed_) {
                ++period.overSpeedCount;
                ++trip_.overSpeedCount;
                overSpeed_ = true;
            }
        } else {
            overSpeed_ = false;
        }
        // Levels of 0 or below are skipped, and they leave previousLevel_ unchanged.
        if (level > 0)
            TankLevel(level);
        period.speedSum += static_cast<double>(speed);
        trip_.speedSum += static_cast<double>(speed);
    }

    void TankLevel(double level)
    {
        if (level < previousLevel_ - Funzioni::LivelloAllertGasolio)
            sink_.AppendAnomaly(AnomalyLine(recordTime_, previousLevel_, level, totals_.recordCount));
        // The comparison starts from 0, so with a threshold of 20 the first level of 70 gives a
        // refuel line from 0 to 70.
        if (level > previousLevel_ + Funzioni::LivelloAllertGasolio)
            sink_.AppendRefuel(RefuelLine(recordTime_, previousLevel_, level));
        previousLevel_ = level;
    }

    Recordset& logs_;
    TextFileWriter& report_;
    PeriodAnalysisSink& sink_;
    Pacer pacer_;
    PeriodTotals totals_;
    RunningFigures trip_;
    DateTime tripStart_;
    DateTime recordTime_;
    bool overSpeed_ = false;
    double previousLevel_ = 0; // the last level above 0
    int progressStep_ = 0;
};

} // namespace

// These are the fields the pass reads: the time, the trip marker, level, engine speed, speed, flow
// and the two counters.
std::vector<int> PeriodAnalysisFields()
{
    return {kTimeDate, kDatoPT, kDato2, kDato3, kDato5, kDato8, kDato10, kDato11};
}

// The checks run in order: plate, folder, file. The first two failures return before file_ is set,
// so File() stays empty.
PeriodReport::PeriodReport(const QString& plate)
{
    if (!PlateNameProblem(plate).isEmpty()) {
        status_ = PeriodRunStatus::UnsafePlate;
        return;
    }
    if (!IsDirectory(AppPath(QStringLiteral("REPORT")))) {
        status_ = PeriodRunStatus::NoReportFolder;
        return;
    }
    file_ = ReportFilePath(plate, DateTime::Now());
    // Mode::Replace is used, so a file already at that path is overwritten.
    writer_.emplace(file_, TextFileWriter::Mode::Replace);
    if (!writer_->Ok()) {
        status_ = PeriodRunStatus::ReportNotCreated;
        // The writer is dropped on failure, so Writer() may only be used while IsOpen() holds.
        writer_.reset();
        return;
    }
    writer_->WriteLine(ReportHeaderLine(DateTime::Now(), plate));
}

PeriodRun AnalysePeriod(Recordset& logs, PeriodReport& report, PeriodAnalysisSink& sink)
{
    PeriodRun run;
    run.status = report.Status();
    run.reportFile = report.File();
    // No row is read unless the report is open. The run then carries the report's status and file
    // name.
    if (!report.IsOpen())
        return run;
    TextFileWriter& writer = report.Writer();
    // With no rows, the report keeps only its header line.
    if (logs.Bof() || logs.Eof()) {
        run.status = writer.Close() ? PeriodRunStatus::EmptyPeriod : PeriodRunStatus::ReportNotWritten;
        return run;
    }
    Pass pass(logs, writer, sink);
    run.totals = pass.Run();
    run.captions = CaptionsFor(*run.totals, Funzioni::LivelloAllertVelocita);
    pass.WriteFinalBlock();
    // A failed close still returns the totals and captions, marked ReportNotWritten.
    run.status = writer.Close() ? PeriodRunStatus::Done : PeriodRunStatus::ReportNotWritten;
    return run;
}

PeriodRun AnalysePeriod(Recordset& logs, const QString& plate, PeriodAnalysisSink& sink)
{
    PeriodReport report(plate);
    return AnalysePeriod(logs, report, sink);
}
