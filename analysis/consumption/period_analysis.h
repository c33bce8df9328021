#pragma once

#include "period_captions.h"

#include "core/text_file.h"

#include <QString>

#include <optional>
#include <vector>

class Recordset;

// What a run hands to the window while it goes.
class PeriodAnalysisSink {
public:
    virtual ~PeriodAnalysisSink() = default;
    virtual void AppendAnomaly(const QString& line) = 0;
    virtual void AppendRefuel(const QString& line) = 0;
    // Called about every 20 ms of a run: show the progress (1 to 100, then 0
    // and on again, one step per record) and let the windows repaint.
    virtual void Pause(int progressStep) = 0;
};

enum class PeriodRunStatus {
    Done,
    EmptyPeriod,      // a report with its header line only
    UnsafePlate,      // the plate cannot be part of a file name; nothing read or written
    NoReportFolder,   // nothing read or written
    ReportNotCreated, // nothing read
    ReportNotWritten, // the figures are there, the report file is incomplete
};

struct PeriodRun {
    PeriodRunStatus status = PeriodRunStatus::Done;
    QString reportFile; // set once the file's name is known
    // When the period has records:
    std::optional<PeriodTotals> totals;
    std::optional<PeriodCaptions> captions;
};

// The fields of Logs that AnalysePeriod reads, TimeDate among them: a
// recordset opened on these alone is all a run needs.
std::vector<int> PeriodAnalysisFields();

// The report file of one run, created with its header line before the run
// shows anything, so that a run refused for its report changes nothing.
class PeriodReport {
public:
    // "REPORT/Report_<plate>_<now>.txt". Status() is Done when the file is
    // open; UnsafePlate or NoReportFolder with nothing written; or
    // ReportNotCreated.
    explicit PeriodReport(const QString& plate);

    PeriodRunStatus Status() const { return status_; }
    bool IsOpen() const { return status_ == PeriodRunStatus::Done; }
    // Set once the file's name is known.
    const QString& File() const { return file_; }
    // Only while the report is open.
    TextFileWriter& Writer() { return *writer_; }

private:
    PeriodRunStatus status_ = PeriodRunStatus::Done;
    QString file_;
    std::optional<TextFileWriter> writer_;
};

// One pass over the rows of a log table recordset (ascending by TimeDate),
// from its first row: trips, engine-on and moving time, distance, speeds and
// fuel, the dashboard counters at both ends, over-speed episodes and sudden
// tank-level changes. The thresholds are read from the settings at each use,
// since the options window can change them while the run pauses. Writes the
// run into its report, which must be open, and closes it; leaves the
// recordset past its end.
PeriodRun AnalysePeriod(Recordset& logs, PeriodReport& report, PeriodAnalysisSink& sink);
// The report for the plate, then the pass when the report could be opened.
PeriodRun AnalysePeriod(Recordset& logs, const QString& plate, PeriodAnalysisSink& sink);
