/*
 * Shows one vehicle's recorded activity for a chosen month as coloured quarter-hour cells, and
 * lets the user mark a period on it for the consumption window. Choosing a plate finds its log
 * database, reads its first and last record into the span boxes and the period, and presets the
 * month and year lists. Cmd_TrackMese opens the log table on that month, clears the grid and runs
 * the month scan with the window as its sink, so NewCell paints cells and Pause lets the event
 * loop run. Presses and releases on the grid write the period's start and end into Label2 and
 * Label4 and into PeriodStart and PeriodEnd, which Cmd_Statistics copies into the consumption
 * window. scanning_ lets unloading and printing refuse during a scan, and mapHeading_ keeps
 * printing from pairing the map with lists changed since.
 */
#include "pelmora_analisi_utilizzo2.h"

#include "chart_grid.h"
#include "hour_scale_picture.h"

#include "analysis/consumption/pelmora_analisi_consumi.h"
#include "analysis/consumption/pelmora_analisi_option.h"
#include "analysis/consumption/record_span.h"

#include "core/app_folder.h"
#include "core/ui/busy_guard.h"
#include "core/ui/controls.h"
#include "core/conversions.h"
#include "core/language.h"
#include "core/ui/window_language.h"
#include "core/store/log_table.h"
#include "core/message_box.h"
#include "core/store/plate_names.h"
#include "core/settings.h"
#include "core/store/vehicle_log_database.h"
#include "core/ui/plate_lists.h"
#include "printing/funzioni_stampa.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <vector>

using namespace Funzioni;

namespace {

// Both period labels show this in green until a press or release on the grid writes a date into
// them.
const QString kChooseAPeriod = QStringLiteral("Selezionare periodo");
// The year list holds one entry per year from kFirstYear to kLastYear, so entry i is year
// kFirstYear + i: 2024 is entry 14, and a date outside the range cannot be preset.
constexpr int kFirstYear = 2010;
constexpr int kLastYear = 2030;
// Language texts kFirstMonthText to kFirstMonthText + 11 fill the month list in order, so entry i
// is month i + 1.
constexpr int kFirstMonthText = 4010;
constexpr int kMonthOrYearMissingText = 4004;
constexpr int kNoVehicleText = 4005;
// Pause lets the event loop run at most once per slice: with new cells arriving 5 ms apart,
// processEvents runs on about every fourth cell.
constexpr auto kPauseSlice = std::chrono::milliseconds(20);

// The grid in twips: rows of days and columns of quarter-hours.
constexpr int kGridLeft = 120, kGridTop = 2280;
// Column 0 holds the day numbers, columns 1 to 96 are the 24 × 4 quarter-hours of a day, and rows
// 1 to 31 are the days.
constexpr int kDayRowHeight = 180, kDayColumnWidth = 300, kQuarterColumnWidth = 97;
// Shared by the grid's header row and Picture1, so the hour scale covers exactly that row.
constexpr int kHourScaleHeight = 315;

const QColor kGreen = WinColor(0x0000FF00);
const QColor kYellow = WinColor(0x0000FFFF);
const QColor kMagenta = WinColor(0x00FF00FF);

QLineEdit* AddDisabledBox(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* box = AddControl<QLineEdit>(parent, name, left, top, width, 315);
    // Disabled: they show only what the window writes, and PresetMonthFromLastRecord parses
    // Txt_DBal's text back into a date.
    box->setEnabled(false);
    return box;
}

// A month or year list: a value may be typed, but only one chosen from the list counts.
QComboBox* AddPeriodList(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* list = AddControl<QComboBox>(parent, name, left, top, width, 315);
    list->setEditable(true);
    // NoInsert keeps a typed text out of the entries, so ChosenEntry can match it only against the
    // ones added in Form_Load.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setEditText(kNothingChosen);
    return list;
}

// Adding the first entry to a list shows it as chosen; the list starts with none.
void ShowNothingChosen(QComboBox* list)
{
    // -1 undoes that automatic choice; the edit text is then set so the box shows kNothingChosen
    // rather than a month or year.
    list->setCurrentIndex(-1);
    list->setEditText(kNothingChosen);
}

QFrame* AddWhiteLine(QWidget* parent, const char* name, int top)
{
    auto* line = AddControl<QFrame>(parent, name, kGridLeft, top, 9795, 45);
    SetBackground(line, Qt::white);
    return line;
}

QPushButton* AddTextButton(QWidget* parent, const char* name, int top, const QString& text)
{
    // Every text button sits at left 10740, past the design width of 10035, stacked by its top.
    return AddButton(parent, name, TwipsRect(10740, top, 1215, 375), text);
}

// The entry of a list whose text the box shows, or -1. The chosen entry
// counts first: entries can share a text (no language file leaves every
// month name empty).
int ChosenEntry(const QComboBox* list)
{
    const int current = list->currentIndex();
    if (current >= 0 && list->itemText(current) == list->currentText())
        return current;
    // findText gives the first entry with the shown text, or -1: a typed 2015 finds year entry 5,
    // a typed 1999 finds none.
    return list->findText(list->currentText());
}

} // namespace

PelmoraAnalisiUtilizzo2::PelmoraAnalisiUtilizzo2() { setWindowTitle(QStringLiteral("Pelmoravin - Analisi Utilizzo")); }

void PelmoraAnalisiUtilizzo2::CreateControls(QWidget* surface)
{
    SetDesignSize(10035, 9255);
    SetBackground(surface, WinColor(kDarkGrey));

    Label6 =
        AddLabel(surface, "Label6", TwipsRect(120, 150, 1935, 255), QStringLiteral("Mezzo da analizzare :"), Qt::white);
    SetTag(Label6, QStringLiteral("4000"));
    Cmb_Targa = AddControl<QComboBox>(surface, "Cmb_Targa", 2160, 120, 2415, 315);
    // Choosing a plate runs Cmb_Targa_Click, which looks up that vehicle's database.
    SetUpPlateList(Cmb_Targa, kNothingChosen, [this] { Cmb_Targa_Click(); });
    Picture2 = AddControl<QLabel>(surface, "Picture2", 6480, 120, 3435, 810);
    Picture2->setPixmap(QPixmap(AppPath(QStringLiteral("images/logo_main.bmp"))));

    Lbl_DB = AddLabel(surface, "Lbl_DB", TwipsRect(120, 570, 1935, 255), QStringLiteral("DataBase :"), Qt::white);
    Txt_NomeDBAnalizze = AddDisabledBox(surface, "Txt_NomeDBAnalizze", 2160, 540, 4215);
    Label1 = AddLabel(surface, "Label1", TwipsRect(120, 1050, 1935, 255), QStringLiteral("Dati disponibili dal:"),
                      Qt::white);
    SetTag(Label1, QStringLiteral("4001"));
    Txt_DBdal = AddDisabledBox(surface, "Txt_DBdal", 2160, 1020, 2295);
    Label3 = AddLabel(surface, "Label3", TwipsRect(4560, 1050, 495, 255), QStringLiteral("al:"), Qt::white);
    SetTag(Label3, QStringLiteral("4002"));
    Txt_DBal = AddDisabledBox(surface, "Txt_DBal", 5100, 1020, 2295);
    Line1 = AddWhiteLine(surface, "Line1", 1440);

    Label8 = AddLabel(surface, "Label8", TwipsRect(120, 1710, 1935, 255), QStringLiteral("Mese"), Qt::white);
    SetTag(Label8, QStringLiteral("4003"));
    Cmb_mese = AddPeriodList(surface, "Cmb_mese", 2160, 1680, 1695);
    Cmb_anno = AddPeriodList(surface, "Cmb_anno", 3960, 1680, 1095);
    Cmd_TrackMese = AddPictureButton(surface, "Cmd_TrackMese", 5400, 1500, 1965, 615);
    Line2 = AddWhiteLine(surface, "Line2", 2160);

    CreateChart(surface);
    CreatePeriodControls(surface);

    // Beyond the designed width: they show when the user widens the window.
    Cmd_ApriDati = AddPictureButton(surface, "Cmd_ApriDati", 10740, 120, 1215, 375);
    Cmd_ApriDati->setFlat(false);
    Command1 = AddTextButton(surface, "Command1", 2280, QStringLiteral("Test_Video"));
    Cmd_Print = AddTextButton(surface, "Cmd_Print", 2760, QStringLiteral("Stampa"));
    Command3 = AddTextButton(surface, "Command3", 3240, QStringLiteral("Command3"));

    Mnu_File = AddMenu(this, "Mnu_File", QStringLiteral("File"));
    Mnu_opzioni = AddMenu(this, "Mnu_opzioni", QStringLiteral("Opzioni"));

    // Last, since every connected control and action must already exist.
    Connect();
}

void PelmoraAnalisiUtilizzo2::CreateChart(QWidget* surface)
{
    Grid1 = AddControl<ChartGrid>(surface, "Grid1", kGridLeft, kGridTop, 9075, 6195);
    // Over the grid's header row, so the hours stand above their quarter columns.
    Picture1 = AddControl<QLabel>(surface, "Picture1", kGridLeft, kGridTop, 9015, kHourScaleHeight);
    // raise keeps Picture1 above the grid in the stacking order, so the grid does not paint over
    // the scale.
    Picture1->raise();
}

void PelmoraAnalisiUtilizzo2::CreatePeriodControls(QWidget* surface)
{
    constexpr int kTop = 8640;
    Label5 = AddLabel(surface, "Label5", TwipsRect(120, kTop, 1215, 255), QStringLiteral("Consumi dal : "), Qt::white);
    SetTag(Label5, QStringLiteral("4006"));
    // Label2 holds the period's start and Label4 its end; the mouse handlers write dates into
    // them.
    Label2 = AddLabel(surface, "Label2", TwipsRect(1380, kTop, 1815, 255), kChooseAPeriod, kGreen);
    SetTag(Label2, QStringLiteral("4007"));
    Label7 = AddLabel(surface, "Label7", TwipsRect(3240, kTop, 435, 255), QStringLiteral("al : "), Qt::white);
    SetTag(Label7, QStringLiteral("4002"));
    Label4 = AddLabel(surface, "Label4", TwipsRect(3720, kTop, 1815, 255), kChooseAPeriod, kGreen);
    SetTag(Label4, QStringLiteral("4007"));
    Cmd_Statistics = AddPictureButton(surface, "Cmd_Statistics", 5940, 8580, 1965, 615);
    Cmd_Close = AddPictureButton(surface, "Cmd_Close", 7950, 8580, 1965, 615);
}

void PelmoraAnalisiUtilizzo2::Connect()
{
    connect(Cmd_TrackMese, &QPushButton::clicked, this, [this] { Cmd_TrackMese_Click(); });
    connect(Cmd_Statistics, &QPushButton::clicked, this, [this] { Cmd_Statistics_Click(); });
    connect(Cmd_Close, &QPushButton::clicked, this, [this] { Cmd_Close_Click(); });
    connect(Cmd_Print, &QPushButton::clicked, this, [this] { Cmd_Print_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Mnu_opzioni, &QAction::triggered, this, [this] { Mnu_opzioni_Click(); });
    // MouseMove carries the buttons held, so Grid1_MouseMove can tell a left-button drag from a
    // plain move.
    connect(Grid1, &ChartGrid::MouseDown, this, [this](Qt::MouseButton b) { Grid1_MouseDown(b); });
    connect(Grid1, &ChartGrid::MouseMove, this, [this](Qt::MouseButtons b) { Grid1_MouseMove(b); });
    connect(Grid1, &ChartGrid::MouseUp, this, [this](Qt::MouseButton b) { Grid1_MouseUp(b); });
}

void PelmoraAnalisiUtilizzo2::Form_Load()
{
    ApplyCurrentLanguage(this);
    LoadButtonFace(Cmd_TrackMese, QStringLiteral("analyze"));
    LoadButtonFace(Cmd_Close, QStringLiteral("Close"));
    LoadButtonFace(Cmd_Statistics, QStringLiteral("Statistics"));
    FillVehicleCombo(1);
    for (int id = kFirstMonthText; id < kFirstMonthText + 12; ++id)
        Cmb_mese->addItem(LanguageText(id));
    ShowNothingChosen(Cmb_mese);
    for (int year = kFirstYear; year <= kLastYear; ++year)
        Cmb_anno->addItem(PlainNumberText(year));
    ShowNothingChosen(Cmb_anno);
    SetUpGrid();
}

void PelmoraAnalisiUtilizzo2::SetUpGrid()
{
    // 97 columns and 32 rows: one day-number column plus 96 quarters, one header row plus 31 days.
    Grid1->setColumnCount(97);
    Grid1->setRowCount(32);
    // Less the frame width, so the frame plus row 0 fill the 315 twips of Picture1, which is laid
    // at the grid's top.
    Grid1->setRowHeight(0, TwipsToPixels(kHourScaleHeight) - Grid1->frameWidth());
    for (int row = 1; row <= 31; ++row)
        Grid1->setRowHeight(row, TwipsToPixels(kDayRowHeight));
    Grid1->setColumnWidth(0, TwipsToPixels(kDayColumnWidth));
    for (int column = 1; column <= 96; ++column)
        Grid1->setColumnWidth(column, TwipsToPixels(kQuarterColumnWidth));
    WriteDayNumbers();
    Grid1->setCurrentCell(1, 1);
    // Left edge of quarter column 1 inside the grid, frame included; HourScalePicture draws hour 0
    // there and each following hour 4 column widths further, e.g. with 6-pixel columns hour 2
    // starts 48 pixels right of it.
    const int firstHourLeft = Grid1->frameWidth() + Grid1->columnViewportPosition(1);
    Picture1->setPixmap(QPixmap::fromImage(HourScalePicture(firstHourLeft, 4 * Grid1->columnWidth(1))));
}

void PelmoraAnalisiUtilizzo2::WriteDayNumbers()
{
    // Rows 1 to 31 of column 0 get 1 to 31, whatever the month has; Cmd_TrackMese_Click writes
    // them again after clearContents.
    for (int row = 1; row <= 31; ++row)
        Grid1->SetFixedText(row, 0, PlainNumberText(row));
}

// The scan holds the log table across its pauses.
bool PelmoraAnalisiUtilizzo2::CanUnload() { return !(scanning_ && RefuseWhileBusy()); }

bool PelmoraAnalisiUtilizzo2::FindVehicleDatabase(const QString& plate)
{
    // A plate that cannot name a file leaves no path for Analyse to open.
    DbPath = PlateNameProblem(plate).isEmpty() ? LogDatabasePath(plate, AnnoCorrente) : QString();
    const std::optional<QString> found = FindVehicleLogDatabase(plate);
    if (found)
        DbPath = *found;
    return found.has_value();
}

void PelmoraAnalisiUtilizzo2::Cmb_Targa_Click()
{
    // Nothing changes while RefuseWhileBusy reports work running, or when the plate has no
    // database.
    if (RefuseWhileBusy() || !FindVehicleDatabase(Cmb_Targa->currentText()))
        return;
    Txt_NomeDBAnalizze->setText(DbPath);
    // The table stays open only while EstraiDateDB reads; PresetMonthFromLastRecord needs nothing
    // but Txt_DBal.
    if (!OpenLogTable(DbPath))
        return;
    EstraiDateDB();
    CloseLogTable();
    PresetMonthFromLastRecord();
}

void PelmoraAnalisiUtilizzo2::EstraiDateDB()
{
    // None for a database without records: the boxes and the period then keep the values of the
    // vehicle chosen before.
    const std::optional<RecordSpan> span = ReadRecordSpan(*LogsRecordset);
    if (!span) {
        ShowMessage(QStringLiteral("Database vuoto - Errore 1"), MsgIcon::Exclamation);
        return;
    }
    Txt_DBdal->setText(DateTimeText(span->first));
    // The period starts as the whole database span, so Cmd_Statistics_Click has one to hand on
    // before any cell is pressed.
    PeriodStart = span->first;
    Txt_DBal->setText(DateTimeText(span->last));
    PeriodEnd = span->last;
}

void PelmoraAnalisiUtilizzo2::PresetMonthFromLastRecord()
{
    // No date shown (an empty database chosen first) or a year without an
    // entry: the lists stay as they are.
    const std::optional<DateTime> last = ParseDateTimeText(Txt_DBal->text());
    if (!last || last->Year() < kFirstYear || last->Year() > kLastYear)
        return;
    // A last record in March 2024 chooses month entry 2 and year entry 14; setCurrentIndex also
    // sets the edit text, so ChosenEntry finds them.
    Cmb_mese->setCurrentIndex(last->Month() - 1);
    Cmb_anno->setCurrentIndex(last->Year() - kFirstYear);
}

bool PelmoraAnalisiUtilizzo2::ChosenMonth(int& month, int& year) const
{
    const int monthEntry = ChosenEntry(Cmb_mese);
    const int yearEntry = ChosenEntry(Cmb_anno);
    if (monthEntry < 0 || yearEntry < 0)
        return false;
    // Entries count from 0: month entry 0 is month 1, year entry 0 is kFirstYear.
    month = monthEntry + 1;
    year = kFirstYear + yearEntry;
    return true;
}

void PelmoraAnalisiUtilizzo2::Cmd_TrackMese_Click()
{
    if (RefuseWhileBusy())
        return;
    // A text typed into a list that is none of its entries counts as no choice.
    int month = 0, year = 0;
    if (!ChosenMonth(month, year)) {
        ShowMessage(LanguageText(kMonthOrYearMissingText), MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Avviso"));
        return;
    }
    // Stored even when the database check below fails.
    const MonthSpan span = MonthBounds(year, month);
    MonthStart = span.start;
    MonthEnd = span.end;
    // Empty before any plate lookup, or when the plate could not name a file and no database was
    // found.
    if (DbPath.isEmpty()) {
        ShowMessage(LanguageText(kNoVehicleText), MsgIcon::Exclamation);
        return;
    }
    // Lasts to the end of the function, through every return after it.
    const BusyScope busy;
    // Only the chosen month's records and only the fields the scan reads; on failure the grid
    // keeps what it showed.
    if (!OpenLogTableRange(DbPath, MonthStart, MonthEnd, MonthScanFields()))
        return;
    // Set before the scan's first pause, so CanUnload and Cmd_Print_Click see a scan running while
    // the event loop runs inside it.
    scanning_ = true;
    // Taken before the scan: the user may change the lists during its pauses, and the heading must
    // name what this scan reads.
    const QStringList heading = ShownHeading();
    // clearContents wipes the day numbers as well, hence WriteDayNumbers right after.
    Grid1->clearContents();
    WriteDayNumbers();
    AnalisiTrackmese2();
    CloseLogTable();
    scanning_ = false;
    // Only a finished scan names the map.
    mapHeading_ = heading;
}

QStringList PelmoraAnalisiUtilizzo2::ShownHeading() const
{
    return {Cmb_Targa->currentText(), Cmb_mese->currentText(), Cmb_anno->currentText()};
}

void PelmoraAnalisiUtilizzo2::AnalisiTrackmese2()
{
    // The first new cell lets the cleared chart show at once.
    lastPause_ = {};
    // The global scan, with this window as its sink: each NewCell paints a cell and each Pause may
    // run the event loop.
    const MonthScan scan = ::AnalisiTrackmese2(*LogsRecordset, *this);
    // Replaced even when the scan found nothing, so printing then shows no marks.
    ActivityCells = scan.cells;
    if (scan.empty)
        ShowMessage(QStringLiteral("Non ci sono dati disponibili per il perido selezionato"), MsgIcon::None,
                    MsgButtons::Ok, QStringLiteral("Avviso"));
}

void PelmoraAnalisiUtilizzo2::NewCell(int day, int hour, int quarter)
{
    Disegna_Attività_5m(1, static_cast<int16_t>(day), static_cast<int16_t>(hour), static_cast<int16_t>(quarter));
}

void PelmoraAnalisiUtilizzo2::Pause()
{
    if (std::chrono::steady_clock::now() - lastPause_ < kPauseSlice)
        return;
    QCoreApplication::processEvents();
    // Measured after processEvents, so the slice counts from the end of the handled events.
    lastPause_ = std::chrono::steady_clock::now();
}

void PelmoraAnalisiUtilizzo2::Disegna_Attività_5m(int16_t CellState, int16_t DayOfMonth, int16_t HourOfDay,
                                                   int16_t QuarterOfHour)
{
    const int column = QuarterColumn(HourOfDay, QuarterOfHour);
    // The current cell moves with each painted cell; Grid1_MouseDown reads the current row and
    // column.
    Grid1->setCurrentCell(DayOfMonth, column);
    switch (CellState) {
    case 1:
        Grid1->SetCellColour(DayOfMonth, column, kGreen);
        break;
    case 0:
        Grid1->SetCellColour(DayOfMonth, column, kYellow);
        break;
    case 2:
        Grid1->SetCellColour(DayOfMonth, column, kMagenta);
        break;
    default:
        // Any other state moves the current cell but leaves its colour.
        break;
    }
}

void PelmoraAnalisiUtilizzo2::Mnu_opzioni_Click() { Form<PelmoraAnalisiOption>().Show(); }

void PelmoraAnalisiUtilizzo2::Cmd_Print_Click()
{
    // The map of a running scan is not there yet: the page would show the
    // lists' new plate and month over the marks of the scan before.
    if (scanning_ && RefuseWhileBusy())
        return;
    // Nor may the page pair the lists, changed since, with the map of
    // another vehicle or month.
    if (!mapHeading_.isEmpty() && mapHeading_ != ShownHeading()) {
        ShowMessage(QStringLiteral("La mappa mostrata non è del mezzo e del mese scelti: premere Analizza, poi Stampa"),
                    MsgIcon::Exclamation);
        return;
    }
    using namespace Funzioni_Stampa;
    // Read once, so the report's title and its chart name the same plate.
    const QString plate = Cmb_Targa->currentText();
    PrintReport(plate, [&] {
        SetupReportPage();
        PrintReportHeader();
        PrintUsageChart(ActivityCells, plate, Cmb_mese->currentText(), Cmb_anno->currentText());
    });
}

void PelmoraAnalisiUtilizzo2::Command1_Click()
{
    struct Mark {
        int16_t day, hour, minute;
    };
    // A fixed yellow test pattern: day 1 at 0:00, days 2 to 5 at 1:00, 1:15, 1:30 and 1:45, day 6
    // at 2:00.
    std::vector<Mark> pattern = {{1, 0, 0}, {2, 1, 0}, {3, 1, 15}, {4, 1, 30}, {5, 1, 45}, {6, 2, 0}};
    // A diagonal: day d at hour d - 1, e.g. day 10 at 9:00; days 3 to 6 thus get a second mark.
    for (int16_t day = 3; day <= 24; ++day)
        pattern.push_back({day, static_cast<int16_t>(day - 1), 0});
    // Days 25 to 30 at hours 0, 2, 4, 6, 8 and 10.
    for (int16_t day = 25; day <= 30; ++day)
        pattern.push_back({day, static_cast<int16_t>((day - 25) * 2), 0});
    // Day 31 at 23:45, the last quarter of the day.
    pattern.push_back({31, 23, 45});
    for (const Mark& mark : pattern)
        Disegna_Attività_5m(0, mark.day, mark.hour, static_cast<int16_t>(QuarterOfMinute(mark.minute)));
}

// One yellow cell: day 1, first quarter of hour 0.
void PelmoraAnalisiUtilizzo2::Command3_Click() { Disegna_Attività_5m(0, 1, 0, 0); }

std::optional<ChartCell> PelmoraAnalisiUtilizzo2::QuarterOfChosenMonth(int row, int column) const
{
    int month = 0, year = 0;
    if (!ChosenMonth(month, year))
        return std::nullopt;
    // Header cells and days the chosen month lacks mark nothing.
    const ChartCell cell{year, month, row, column};
    // IsQuarterOfMonth turns down header cells and days past the month's end, such as row 30 in
    // February.
    return IsQuarterOfMonth(cell) ? std::optional(cell) : std::nullopt;
}

bool PelmoraAnalisiUtilizzo2::OnDayTheMonthLacks(int row, int column) const
{
    int month = 0, year = 0;
    // No chosen month means no lacking day; with April chosen, row 31 is one.
    return ChosenMonth(month, year) && IsDayTheMonthLacks({year, month, row, column});
}

void PelmoraAnalisiUtilizzo2::TellDayTheMonthLacks(int row) const
{
    ShowMessage(QStringLiteral("Il mese scelto non ha il giorno ") + PlainNumberText(row) +
                    QStringLiteral(": il periodo resta quello di prima"),
                MsgIcon::Exclamation);
}

void PelmoraAnalisiUtilizzo2::Grid1_MouseDown(Qt::MouseButton)
{
    // Saved before a drag writes Label4, so a release on a lacking day can put it back.
    endTextBeforeDrag_ = Label4->text();
    // Remembered so that a release on the same lacking day does not tell the user twice.
    pressOnLackingDay_ = OnDayTheMonthLacks(Grid1->currentRow(), Grid1->currentColumn());
    if (pressOnLackingDay_)
        TellDayTheMonthLacks(Grid1->currentRow());
    const std::optional<ChartCell> cell = QuarterOfChosenMonth(Grid1->currentRow(), Grid1->currentColumn());
    if (!cell)
        return;
    Label2->setText(PeriodStartText(*cell));
    // Label2's text is parsed back into PeriodStart; if it does not parse, PeriodStart keeps its
    // value while Label2 shows the new start.
    if (const std::optional<DateTime> start = ParseYearFirstDateTime(Label2->text()))
        PeriodStart = *start;
}

void PelmoraAnalisiUtilizzo2::Grid1_MouseMove(Qt::MouseButtons buttons)
{
    if (!(buttons & Qt::LeftButton))
        return;
    // The drag only shows its end in Label4; PeriodEnd changes on release.
    if (const std::optional<ChartCell> cell = QuarterOfChosenMonth(Grid1->SelectionEndRow(), Grid1->SelectionEndColumn()))
        Label4->setText(PeriodDragText(*cell));
}

void PelmoraAnalisiUtilizzo2::Grid1_MouseUp(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    const int row = Grid1->SelectionEndRow();
    const int column = Grid1->SelectionEndColumn();
    const std::optional<ChartCell> cell = QuarterOfChosenMonth(row, column);
    if (!cell) {
        // The drag showed ends on its way; the label goes back to the end
        // that the period keeps.
        if (OnDayTheMonthLacks(row, column)) {
            Label4->setText(endTextBeforeDrag_);
            if (!pressOnLackingDay_)
                TellDayTheMonthLacks(row);
        }
        return;
    }
    // As on a press: the label's text, parsed, becomes PeriodEnd.
    Label4->setText(PeriodEndText(*cell));
    if (const std::optional<DateTime> end = ParseYearFirstDateTime(Label4->text()))
        PeriodEnd = *end;
}

void PelmoraAnalisiUtilizzo2::Cmd_Statistics_Click()
{
    if (RefuseWhileBusy())
        return;
    PelmoraAnalisiConsumi& consumi = Form<PelmoraAnalisiConsumi>();
    // Shown before the lookup, so it opens even for a plate without a database.
    consumi.Show();
    const QString plate = Cmb_Targa->currentText();
    // Overwrites this window's DbPath too: the next Cmd_TrackMese reads this plate's database.
    if (!FindVehicleDatabase(plate))
        return;
    // The consumption window names the database only once it has opened as
    // a log database; nothing is read from it here.
    if (!OpenLogTable(DbPath))
        return;
    consumi.Txt_NomeDBAnalizze->setText(DbPath);
    CloseLogTable();
    // Set by code, so the consumption window's plate handler does not run.
    consumi.Cmb_Targa->setEditText(plate);
    // PeriodStart and PeriodEnd, from the database span or the last mouse marks, go over as hour,
    // minute and picker date.
    consumi.Txt_AnalStartH->setText(NumberText(PeriodStart.Hour()));
    consumi.Txt_AnalStartMin->setText(NumberText(PeriodStart.Minute()));
    SetPickerDate(consumi.DTP_AnalStartDate, PeriodStart);
    consumi.Txt_AnalStopH->setText(NumberText(PeriodEnd.Hour()));
    consumi.Txt_AnalStopMin->setText(NumberText(PeriodEnd.Minute()));
    SetPickerDate(consumi.DTP_AnalStopDate, PeriodEnd);
}
