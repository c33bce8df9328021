#pragma once

#include "core/activity_map.h"
#include "chart_period.h"
#include "month_scan.h"

#include "core/date_time.h"
#include "core/ui/form_window.h"

#include <chrono>
#include <cstdint>
#include <optional>

class ChartGrid;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The monthly usage chart of one vehicle: one row per day, one cell per
// quarter-hour, green where the vehicle recorded. A period marked on the chart
// with the mouse goes to the consumption window.
class PelmoraAnalisiUtilizzo2 : public FormWindow, private MonthScanSink {
    Q_OBJECT
public:
    PelmoraAnalisiUtilizzo2();

    void Cmb_Targa_Click();
    void Cmd_TrackMese_Click();
    void Cmd_Statistics_Click();
    void Cmd_Print_Click();
    void Mnu_opzioni_Click();
    void Command1_Click();
    void Command3_Click();
    void Grid1_MouseDown(Qt::MouseButton button);
    void Grid1_MouseMove(Qt::MouseButtons buttons);
    void Grid1_MouseUp(Qt::MouseButton button);

    // With the log table open on a whole database: its first and last record
    // into the span boxes and the period.
    void EstraiDateDB();
    // With the log table open on one month: the activity map and the green cells.
    void AnalisiTrackmese2();
    // Makes the quarter-hour's cell the grid's current cell and colours it by
    // state: 1 green, 0 yellow, 2 magenta, any other state no colour.
    void Disegna_Attività_5m(int16_t CellState, int16_t DayOfMonth, int16_t HourOfDay, int16_t QuarterOfHour);

    QLabel* Label6 = nullptr;
    QComboBox* Cmb_Targa = nullptr;
    QLabel* Picture2 = nullptr;
    QLabel* Lbl_DB = nullptr;
    QLineEdit* Txt_NomeDBAnalizze = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Txt_DBdal = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Txt_DBal = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* Cmb_mese = nullptr;
    QComboBox* Cmb_anno = nullptr;
    QPushButton* Cmd_TrackMese = nullptr;
    QFrame* Line2 = nullptr;
    QLabel* Picture1 = nullptr;
    ChartGrid* Grid1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Cmd_Statistics = nullptr;
    QPushButton* Cmd_Close = nullptr;
    QPushButton* Cmd_ApriDati = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Cmd_Print = nullptr;
    QPushButton* Command3 = nullptr;
    QAction* Mnu_File = nullptr;
    QAction* Mnu_opzioni = nullptr;

    // The window's own variables: they outlive a close until the next load.
    QString DbPath;
    DateTime MonthStart;
    DateTime MonthEnd;
    DateTime PeriodStart;
    DateTime PeriodEnd;
    ActivityMap ActivityCells{};

protected:
    void CreateControls(QWidget* surface) override;
    void Form_Load() override;
    bool CanUnload() override;

private:
    void CreateChart(QWidget* surface);
    void CreatePeriodControls(QWidget* surface);
    void Connect();
    void SetUpGrid();
    void WriteDayNumbers();
    // The month (1 to 12) and the year chosen in the lists; false when either
    // list shows no entry of its own.
    bool ChosenMonth(int& month, int& year) const;
    // The cell as a quarter-hour of the chosen month; none when no month is
    // chosen or the cell stands for no quarter-hour of it.
    std::optional<ChartCell> QuarterOfChosenMonth(int row, int column) const;
    // Whether the cell lies on a day that the chosen month lacks.
    bool OnDayTheMonthLacks(int row, int column) const;
    // Tells the user that the day does not exist and the period stays.
    void TellDayTheMonthLacks(int row) const;
    // The month and year lists from the date in Txt_DBal.
    void PresetMonthFromLastRecord();
    // The plate's database for AnnoCorrente into DbPath; false, after telling
    // the user, when there is none.
    bool FindVehicleDatabase(const QString& plate);

    void NewCell(int day, int hour, int quarter) override;
    void Pause() override;

    // The plate, month and year texts that the lists show.
    QStringList ShownHeading() const;
    // The lists' texts when the scan that made ActivityCells started; empty
    // before the first scan.
    QStringList mapHeading_;
    bool scanning_ = false;
    // What Label4 showed when the mouse went down, before a drag wrote into
    // it, and whether that press already fell on a day the month lacks.
    QString endTextBeforeDrag_;
    bool pressOnLackingDay_ = false;
    std::chrono::steady_clock::time_point lastPause_;
};
