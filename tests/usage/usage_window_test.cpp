/*
 * Tests the usage chart window: its layout and texts on load, the presets that choosing a plate
 * brings, and the checks before Analizza. It covers how Analizza paints the month's quarter-hours
 * green in Grid1 and fills ActivityCells, and how actions on the log table are refused while a
 * scan holds it. A record at hour h, quarter q of day d lands in row d, column h * 4 + q + 1.
 * Message checks read the fixture's recorded list, so an empty list means nothing was shown.
 */
#include "usage/usage_window_fixture.h"

#include "analysis/consumption/pelmora_analisi_consumi.h"
#include "analysis/consumption/pelmora_analisi_option.h"
#include "analysis/usage/hour_scale_picture.h"

#include "core/ui/busy_guard.h"
#include "core/ui/controls.h"
#include "core/store/log_table.h"
#include "core/ui/pelmoravin_main.h"
#include "core/settings.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QTimer>

using namespace Funzioni;

namespace {

// Texts the window shows, compared exactly.
const QString kBusyText = QStringLiteral("Operazione in corso: attendere che finisca.");
const QString kEmptyMonthText = QStringLiteral("Non ci sono dati disponibili per il perido selezionato");
const QString kMonthMissingText = QStringLiteral("Selezionare il mese e l'anno da analizzare");
const QString kNoVehicleText = QStringLiteral("Selezionare un mezzo con dati registrati");

// Message for a plate with no database for the year in AnnoCorrente.
QString NoDataText(const QString& plate)
{
    return QStringLiteral("Non esistono dati del mezzo targato ") + plate + QStringLiteral(" per l'anno ") + AnnoCorrente;
}

// ActivityCells is walked as day, hour, quarter; returns at the first set quarter, and false for a
// map with none set.
bool AnyActivity(const ActivityMap& map)
{
    for (const auto& day : map)
        for (const auto& hour : day)
            for (bool quarter : hour)
                if (quarter)
                    return true;
    return false;
}

TEST_F(UsageWindowTest, LoadsWithItsDesignListsAndLanguageTexts)
{
    RegisterVehicles({"AB123CD", "XY000ZZ"});
    // EN makes the labels and button faces English, while the menus and some button texts stay as
    // checked below.
    CodiceLingua = QStringLiteral("EN");
    PelmoraAnalisiUtilizzo2& w = Open();
    EXPECT_EQ(w.windowTitle(), "Pelmoravin - Analisi Utilizzo");
    EXPECT_EQ(w.centralWidget()->palette().color(QPalette::Window), WinColor(kDarkGrey));
    const std::pair<QLabel*, const char*> labels[] = {
        {w.Label6, "Vehicle to analyse :"}, {w.Lbl_DB, "DataBase :"},   {w.Label1, "Data available from:"},
        {w.Label3, "to:"},                  {w.Label8, "Month"},        {w.Label5, "Consumption from : "},
        {w.Label2, "Select a period"},      {w.Label7, "to:"},          {w.Label4, "Select a period"}};
    for (const auto& [label, text] : labels) {
        EXPECT_EQ(label->text(), text) << qPrintable(label->objectName());
        const QColor expected = label == w.Label2 || label == w.Label4 ? QColor(0, 255, 0) : QColor(Qt::white);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), expected) << qPrintable(label->objectName());
    }
    EXPECT_EQ(w.Mnu_File->text(), "File");
    EXPECT_EQ(w.Mnu_opzioni->text(), "Opzioni");
    EXPECT_TRUE(w.Cmd_TrackMese->property("FacePath").toString().endsWith("button3D_gray_analyze_EN.bmp"));
    EXPECT_TRUE(w.Cmd_Close->property("FacePath").toString().endsWith("button3D_gray_Close_EN.bmp"));
    EXPECT_TRUE(w.Cmd_Statistics->property("FacePath").toString().endsWith("button3D_gray_Statistics_EN.bmp"));
    EXPECT_EQ(w.Command1->text(), "Test_Video");
    EXPECT_EQ(w.Cmd_Print->text(), "Stampa");
    EXPECT_EQ(w.Command3->text(), "Command3");
    // These four buttons lie past the central widget's right edge, out of view at the design
    // width.
    for (const QWidget* beyond : {static_cast<QWidget*>(w.Cmd_ApriDati), static_cast<QWidget*>(w.Command1),
                                  static_cast<QWidget*>(w.Cmd_Print), static_cast<QWidget*>(w.Command3)})
        EXPECT_GE(beyond->x(), w.centralWidget()->width()) << qPrintable(beyond->objectName());
    EXPECT_FALSE(w.Txt_NomeDBAnalizze->isEnabled());
    EXPECT_FALSE(w.Txt_DBdal->isEnabled());
    EXPECT_FALSE(w.Txt_DBal->isEnabled());
    EXPECT_EQ(w.Line1->geometry(), TwipsRect(120, 1440, 9795, 45));
    EXPECT_EQ(w.Line2->geometry(), TwipsRect(120, 2160, 9795, 45));

    // Each list starts with the text "- - -" and only its real entries in the list.
    EXPECT_EQ(w.Cmb_Targa->currentText(), "- - -");
    EXPECT_EQ(w.Cmb_Targa->count(), 2);
    EXPECT_EQ(w.Cmb_Targa->itemText(0), "AB123CD");
    EXPECT_EQ(w.Cmb_mese->currentText(), "- - -");
    ASSERT_EQ(w.Cmb_mese->count(), 12);
    EXPECT_EQ(w.Cmb_mese->itemText(0), "January");
    EXPECT_EQ(w.Cmb_mese->itemText(11), "December");
    EXPECT_EQ(w.Cmb_anno->currentText(), "- - -");
    // Years 2010 to 2030, 21 entries.
    ASSERT_EQ(w.Cmb_anno->count(), 21);
    EXPECT_EQ(w.Cmb_anno->itemText(0), "2010");
    EXPECT_EQ(w.Cmb_anno->itemText(20), "2030");

    // The chart: day numbers in column 0, quarter-hours in columns 1 to 96.
    ChartGrid& grid = *w.Grid1;
    EXPECT_EQ(grid.geometry(), TwipsRect(120, 2280, 9075, 6195));
    // Row 0 is the header and rows 1 to 31 the days; 97 columns are the day column plus 96
    // quarters.
    EXPECT_EQ(grid.rowCount(), 32);
    EXPECT_EQ(grid.columnCount(), 97);
    EXPECT_EQ(grid.columnWidth(0), TwipsToPixels(300));
    EXPECT_EQ(grid.columnWidth(1), TwipsToPixels(97));
    EXPECT_EQ(grid.columnWidth(96), TwipsToPixels(97));
    EXPECT_EQ(grid.rowHeight(1), TwipsToPixels(180));
    EXPECT_EQ(grid.rowHeight(31), TwipsToPixels(180));
    for (int row = 1; row <= 31; ++row)
        EXPECT_EQ(grid.item(row, 0)->text(), QString::number(row));
    EXPECT_EQ(grid.item(1, 1) ? grid.item(1, 1)->text() : QString(), "");
    // Every cell of the chart is in view without scrolling.
    EXPECT_LE(grid.columnViewportPosition(96) + grid.columnWidth(96), grid.viewport()->width());
    EXPECT_LE(grid.rowViewportPosition(31) + grid.rowHeight(31), grid.viewport()->height());

    // The hour scale lies over the header row, above the grid.
    EXPECT_EQ(w.Picture1->geometry().topLeft(), grid.geometry().topLeft());
    EXPECT_EQ(w.Picture1->pixmap().size(), QSize(601, 21));
    EXPECT_EQ(w.Picture1->parentWidget()->childAt(w.Picture1->geometry().center()), w.Picture1);
    // The scale reaches down to the top of row 1, so it covers the header row exactly.
    EXPECT_EQ(grid.rowViewportPosition(1) + grid.frameWidth(), w.Picture1->height());
    EXPECT_TRUE(messages.empty()) << qPrintable(MessageTexts().join('\n'));

    // Loading again after a close lists the plates once more, from a fresh list.
    QTest::mouseClick(w.Cmd_Close, Qt::LeftButton);
    EXPECT_FALSE(w.IsLoaded());
    Open();
    // The counts equal those of the first load: the lists are refilled, not appended to.
    EXPECT_EQ(w.Cmb_Targa->count(), 2);
    EXPECT_EQ(w.Cmb_mese->count(), 12);
    EXPECT_EQ(w.Cmb_anno->count(), 21);
}

TEST_F(UsageWindowTest, TheHourScaleStandsOverItsQuarterColumns)
{
    PelmoraAnalisiUtilizzo2& w = Open();
    const QImage scale = w.Picture1->pixmap().toImage();
    // Given the x of the first quarter column and the width of four quarter columns, one hour.
    const QImage same = HourScalePicture(w.Grid1->frameWidth() + w.Grid1->columnViewportPosition(1),
                                         4 * w.Grid1->columnWidth(1));
    EXPECT_EQ(scale.convertToFormat(same.format()), same);
    // Each hour's cell ends with a dividing line where its fourth quarter
    // column ends; inside the cells there is none.
    const QColor face = scale.pixelColor(2, 2);
    for (int hour = 0; hour < 24; ++hour) {
        // Last pixel of quarter column 4 * hour + 4: hour 0 ends at column 4, hour 23 at column
        // 96.
        const int end = w.Grid1->frameWidth() + w.Grid1->columnViewportPosition(4 * hour + 4) + w.Grid1->columnWidth(1) - 1;
        EXPECT_NE(scale.pixelColor(end, 1), face) << hour;
        EXPECT_EQ(scale.pixelColor(end - 1, 1), face) << hour;
    }
    // Different hours are written differently.
    const auto hourCell = [&](int hour) {
        const int left = w.Grid1->frameWidth() + w.Grid1->columnViewportPosition(4 * hour + 1);
        // Starts at the hour's first quarter column and stops one pixel short of its dividing
        // line.
        return scale.copy(left, 0, 4 * w.Grid1->columnWidth(1) - 1, 20);
    };
    EXPECT_NE(hourCell(3), hourCell(7));
    EXPECT_NE(hourCell(10), hourCell(23));
}

TEST_F(UsageWindowTest, OpensFromTheTripsButtonAndOpensTheAnalysisOptions)
{
    Form<PelmoravinMain>().Show();
    QTest::mouseClick(Form<PelmoravinMain>().Cmd_Trips, Qt::LeftButton);
    PelmoraAnalisiUtilizzo2& w = Form<PelmoraAnalisiUtilizzo2>();
    EXPECT_TRUE(w.isVisible());
    // The options menu opens the analysis option window; File triggers without any message.
    w.Mnu_opzioni->trigger();
    EXPECT_TRUE(Form<PelmoraAnalisiOption>().isVisible());
    w.Mnu_File->trigger();
    EXPECT_TRUE(messages.empty());
}

TEST_F(UsageWindowTest, APlateShowsItsSpanAndPresetsTheMonthOfItsLastRecord)
{
    RegisterVehicles({"AB123CD", "EMPTY", "NODB"});
    // The last record is 5 March 2013 15:20:00, so March 2013 is what the lists are preset to.
    const QString path =
        WriteVehicleDatabase("AB123CD", Joined({Seconds(At(2013, 2, 27, 8, 5, 7), At(2013, 2, 27, 8, 5, 9)),
                                                Seconds(At(2013, 3, 5, 15, 20, 0), At(2013, 3, 5, 15, 20, 0))}));
    WriteVehicleDatabase("EMPTY", {});
    PelmoraAnalisiUtilizzo2& w = Open();

    // An empty database chosen first: the message, and no date to preset from.
    Choose(w.Cmb_Targa, "EMPTY");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Database vuoto - Errore 1");
    EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages[0].title, "Pelmoravin");
    EXPECT_EQ(w.Txt_DBal->text(), "");
    EXPECT_EQ(w.Cmb_mese->currentText(), "- - -");
    EXPECT_EQ(w.Cmb_anno->currentText(), "- - -");
    EXPECT_EQ(w.PeriodStart, DateTime());

    messages.clear();
    Choose(w.Cmb_Targa, "AB123CD");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(w.Txt_NomeDBAnalizze->text(), path);
    EXPECT_EQ(w.DbPath, path);
    EXPECT_EQ(w.Txt_DBdal->text(), "27/02/2013 08:05:07");
    EXPECT_EQ(w.Txt_DBal->text(), "05/03/2013 15:20:00");
    EXPECT_EQ(w.PeriodStart, At(2013, 2, 27, 8, 5, 7));
    EXPECT_EQ(w.PeriodEnd, At(2013, 3, 5, 15, 20, 0));
    // Index 2 is the third month.
    EXPECT_EQ(w.Cmb_mese->currentIndex(), 2);
    EXPECT_EQ(w.Cmb_mese->currentText(), "Marzo");
    EXPECT_EQ(w.Cmb_anno->currentText(), "2013");

    // A plate without a database: the message; the boxes keep their texts.
    Choose(w.Cmb_Targa, "NODB");
    EXPECT_EQ(MessageTexts(), QStringList({NoDataText("NODB")}));
    EXPECT_EQ(messages[0].icon, MsgIcon::None);
    // DbPath follows the chosen plate even when its file is missing, while the boxes keep the
    // earlier plate's texts.
    EXPECT_EQ(w.DbPath, LogDatabasePath("NODB", AnnoCorrente));
    EXPECT_EQ(w.Txt_NomeDBAnalizze->text(), path);
    EXPECT_EQ(w.Txt_DBal->text(), "05/03/2013 15:20:00");

    // An empty database after one with records: the span and the presets of
    // the earlier one stay.
    messages.clear();
    // Moved to the first entry, so the check below shows that choosing EMPTY brings back Marzo.
    w.Cmb_mese->setCurrentIndex(0);
    Choose(w.Cmb_Targa, "EMPTY");
    EXPECT_EQ(MessageTexts(), QStringList({"Database vuoto - Errore 1"}));
    EXPECT_EQ(w.Txt_DBdal->text(), "27/02/2013 08:05:07");
    EXPECT_EQ(w.Cmb_mese->currentText(), "Marzo");
    EXPECT_EQ(w.PeriodEnd, At(2013, 3, 5, 15, 20, 0));
}

TEST_F(UsageWindowTest, ALastRecordOutsideTheYearListLeavesTheListsAlone)
{
    RegisterVehicles({"OLD"});
    // The last record is in 2009, before the first year in the list.
    WriteVehicleDatabase("OLD", Seconds(At(2009, 12, 31, 23, 0, 0), At(2009, 12, 31, 23, 0, 1)));
    PelmoraAnalisiUtilizzo2& w = Open();
    Choose(w.Cmb_Targa, "OLD");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(w.Txt_DBal->text(), "31/12/2009 23:00:01");
    EXPECT_EQ(w.Cmb_mese->currentText(), "- - -");
    EXPECT_EQ(w.Cmb_anno->currentText(), "- - -");
}

TEST_F(UsageWindowTest, AnalyseNeedsAMonthAYearAndAVehicle)
{
    RegisterVehicles({"AB123CD"});
    PelmoraAnalisiUtilizzo2& w = Open();
    // Four tries: nothing chosen, year only, month with the year text "- - -", and a typed year
    // missing from the list.
    Analyse(w);
    Choose(w.Cmb_anno, "2013");
    Analyse(w);
    Choose(w.Cmb_mese, "Maggio");
    w.Cmb_anno->setEditText("- - -");
    Analyse(w);
    // Typed text that is no entry of the list is no choice either.
    w.Cmb_anno->setEditText("1999");
    Analyse(w);
    ASSERT_EQ(messages.size(), 4u);
    for (const MessageRequest& m : messages) {
        EXPECT_EQ(m.text, kMonthMissingText);
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        EXPECT_EQ(m.title, "Avviso");
    }

    messages.clear();
    Choose(w.Cmb_anno, "2013");
    Analyse(w);
    // Month and year are valid now, so MonthStart and MonthEnd are set even though the vehicle
    // check fails.
    ASSERT_EQ(MessageTexts(), QStringList({kNoVehicleText}));
    EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages[0].title, "Pelmoravin");
    EXPECT_EQ(w.MonthStart, At(2013, 5, 1));
    // The month ends at its last second, 31 May 23:59:59.
    EXPECT_EQ(w.MonthEnd, At(2013, 5, 31, 23, 59, 59));

    // The database of a plate chosen without one is reported, not opened.
    messages.clear();
    Choose(w.Cmb_Targa, "AB123CD");
    // No database was written for AB123CD; the second message comes from the data store and names
    // the path.
    Analyse(w);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, NoDataText("AB123CD"));
    EXPECT_TRUE(messages[1].text.contains(LogDatabasePath("AB123CD", AnnoCorrente))) << qPrintable(messages[1].text);
    EXPECT_FALSE(IsBusy());

    // Months whose entries share a text (no language file) count by place.
    for (int i = 0; i < w.Cmb_mese->count(); ++i)
        w.Cmb_mese->setItemText(i, "");
    // With every month text blank, index 6 gives July: months are taken by position.
    w.Cmb_mese->setCurrentIndex(6);
    Analyse(w);
    EXPECT_EQ(w.MonthStart, At(2013, 7, 1));
}

TEST_F(UsageWindowTest, AnalyseMarksTheMonthsQuarterHoursGreen)
{
    RegisterVehicles({"AB123CD"});
    // Worked mapping: 1 Feb 00:00:00 to 00:00:30 lands in (1, 1); 3 Feb 10:00 to 10:29:59 fills
    // quarters 0 and 1 of hour 10, columns 41 and 42; 28 Feb 18:00 gives 18 * 4 + 1 = 73; the 31
    // January and 31 March records lie outside February.
    WriteVehicleDatabase("AB123CD",
                         Joined({Seconds(At(2013, 1, 31, 23, 59, 0), At(2013, 2, 1, 0, 0, 30)),
                                 Seconds(At(2013, 2, 3, 10, 0, 0), At(2013, 2, 3, 10, 29, 59)),
                                 Seconds(At(2013, 2, 28, 18, 0, 0), At(2013, 2, 28, 18, 0, 0)),
                                 Seconds(At(2013, 3, 31, 23, 45, 0), At(2013, 3, 31, 23, 45, 0))}));
    PelmoraAnalisiUtilizzo2& w = Open();
    Choose(w.Cmb_Targa, "AB123CD");
    ChooseMonth(w, 2, 2013);
    Analyse(w);
    EXPECT_TRUE(messages.empty()) << qPrintable(MessageTexts().join('\n'));
    EXPECT_EQ(w.MonthStart, At(2013, 2, 1));
    EXPECT_EQ(w.MonthEnd, At(2013, 2, 28, 23, 59, 59));
    const std::set<Cell> february = {{1, 1}, {3, 41}, {3, 42}, {28, 73}};
    EXPECT_EQ(CellsColoured(*w.Grid1, kGreen), february);
    EXPECT_TRUE(w.ActivityCells[1][0][0]);
    EXPECT_TRUE(w.ActivityCells[3][10][0]);
    EXPECT_TRUE(w.ActivityCells[3][10][1]);
    EXPECT_TRUE(w.ActivityCells[28][18][0]);
    // ActivityCells is indexed [day][hour][quarter]; 31 March 23:45 is not marked for February.
    EXPECT_FALSE(w.ActivityCells[31][23][3]);
    // The current cell is the last quarter-hour painted.
    EXPECT_EQ(w.Grid1->currentRow(), 28);
    EXPECT_EQ(w.Grid1->currentColumn(), 73);
    // Rows beyond the month's end keep their numbers and stay white.
    for (int row = 29; row <= 31; ++row) {
        EXPECT_EQ(w.Grid1->item(row, 0)->text(), QString::number(row));
        for (int column = 1; column <= 96; ++column)
            EXPECT_FALSE(w.Grid1->CellColour(row, column).isValid()) << row << ',' << column;
    }

    // Another month clears the green of the first before it marks its own.
    Choose(w.Cmb_mese, "Marzo");
    Analyse(w);
    // March holds only the 31 March 23:45 record: 23 * 4 + 3 + 1 = 96.
    EXPECT_EQ(CellsColoured(*w.Grid1, kGreen), std::set<Cell>({{31, 96}}));
    EXPECT_FALSE(w.ActivityCells[3][10][0]);
    EXPECT_TRUE(w.ActivityCells[31][23][3]);

    // A month without records, also one of another year than the database's:
    // the message, a cleared grid and an empty map.
    for (int year : {2013, 2012}) {
        messages.clear();
        Choose(w.Cmb_anno, QString::number(year));
        Choose(w.Cmb_mese, "Aprile");
        Analyse(w);
        ASSERT_EQ(MessageTexts(), QStringList({kEmptyMonthText}));
        EXPECT_EQ(messages[0].icon, MsgIcon::None);
        EXPECT_EQ(messages[0].title, "Avviso");
        EXPECT_TRUE(CellsColoured(*w.Grid1, kGreen).empty());
        EXPECT_FALSE(AnyActivity(w.ActivityCells));
        // Clearing the grid keeps the day numbers.
        EXPECT_EQ(w.Grid1->item(31, 0)->text(), "31");
    }
}

TEST_F(UsageWindowTest, TheMapAndTheChartOutliveAPlateOrMonthChoiceAndAClose)
{
    RegisterVehicles({"AB123CD"});
    // 10:14:59 falls in quarter 0 of hour 10, column 41.
    WriteVehicleDatabase("AB123CD", Seconds(At(2013, 5, 7, 10, 14, 59), At(2013, 5, 7, 10, 14, 59)));
    PelmoraAnalisiUtilizzo2& w = Open();
    Choose(w.Cmb_Targa, "AB123CD");
    Analyse(w);
    EXPECT_EQ(CellsColoured(*w.Grid1, kGreen), std::set<Cell>({{7, 41}}));
    // Neither a new month nor choosing the plate again repaints the grid.
    Choose(w.Cmb_mese, "Giugno");
    Choose(w.Cmb_Targa, "AB123CD");
    EXPECT_EQ(CellsColoured(*w.Grid1, kGreen), std::set<Cell>({{7, 41}}));
    QTest::mouseClick(w.Cmd_Close, Qt::LeftButton);
    Open();
    EXPECT_TRUE(w.ActivityCells[7][10][0]);
    EXPECT_FALSE(w.DbPath.isEmpty());
    // After the reopen the grid is blank while ActivityCells and DbPath keep their values.
    EXPECT_TRUE(CellsColoured(*w.Grid1, kGreen).empty());
}

TEST_F(UsageWindowTest, TheTestButtonsPaintYellowAndLeaveTheMapAlone)
{
    PelmoraAnalisiUtilizzo2& w = Open();
    // Set by hand, to show that the test buttons do not write the map.
    w.ActivityCells[9][9][2] = true;
    w.Command1->click();
    std::set<Cell> pattern = {{1, 1}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 9}};
    // Days 3 to 24 get every fourth column (day 3 gives 9, day 24 gives 93), and days 25 to 30
    // every eighth (25 gives 1, 30 gives 41).
    for (int day = 3; day <= 24; ++day)
        pattern.insert({day, (day - 1) * 4 + 1});
    for (int day = 25; day <= 30; ++day)
        pattern.insert({day, (day - 25) * 8 + 1});
    pattern.insert({31, 96});
    EXPECT_EQ(CellsColoured(*w.Grid1, kYellow), pattern);
    EXPECT_EQ(w.Grid1->currentRow(), 31);
    EXPECT_EQ(w.Grid1->currentColumn(), 96);
    EXPECT_TRUE(w.ActivityCells[9][9][2]);

    // Cleared first, so the one cell Command3 paints is the only yellow one.
    w.Grid1->clearContents();
    w.Command3->click();
    EXPECT_EQ(CellsColoured(*w.Grid1, kYellow), std::set<Cell>({{1, 1}}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(UsageWindowTest, ThePainterColoursByStateAndAlwaysMovesTheCurrentCell)
{
    PelmoraAnalisiUtilizzo2& w = Open();
    // Arguments are state, day, hour, quarter; state 0 paints yellow.
    w.Disegna_Attività_5m(0, 1, 0, 0);
    EXPECT_EQ(w.Grid1->CellColour(1, 1), kYellow);
    // Column 12 * 4 + 3 + 1 = 52; state 2 paints magenta, then state 1 paints green over it.
    w.Disegna_Attività_5m(2, 4, 12, 3);
    EXPECT_EQ(w.Grid1->CellColour(4, 52), QColor(255, 0, 255));
    w.Disegna_Attività_5m(1, 4, 12, 3);
    EXPECT_EQ(w.Grid1->CellColour(4, 52), kGreen);
    // State 5 leaves no colour, yet the current cell still moves to (2, 13).
    w.Disegna_Attività_5m(5, 2, 3, 0);
    EXPECT_FALSE(w.Grid1->CellColour(2, 13).isValid());
    EXPECT_EQ(w.Grid1->currentRow(), 2);
    EXPECT_EQ(w.Grid1->currentColumn(), 13);
}

TEST_F(UsageWindowTest, ActionsOnTheLogTableAreRefusedWhileAScanRuns)
{
    RegisterVehicles({"AB123CD"});
    WriteVehicleDatabase("AB123CD", Seconds(At(2013, 5, 7, 10, 0, 0), At(2013, 5, 7, 10, 0, 5)));
    PelmoraAnalisiUtilizzo2& w = Open();
    Choose(w.Cmb_Targa, "AB123CD");
    {
        // Holds the busy state for this block, as another scan would.
        const BusyScope importRunning;
        Analyse(w);
        Choose(w.Cmb_Targa, "AB123CD");
        w.Cmd_Statistics->click();
        // One refusal each for Analizza, the plate choice and Statistiche; the consumption window
        // never loads.
        EXPECT_EQ(MessageTexts(), QStringList({kBusyText, kBusyText, kBusyText}));
        EXPECT_FALSE(Form<PelmoraAnalisiConsumi>().IsLoaded());
    }

    // The scan lets the event loop run at its first new cell, with the table open.
    messages.clear();
    bool ranDuringTheScan = false;
    // A zero-delay timer fires only when the scan lets the event loop run, so IsBusy inside it
    // shows that the scan is under way.
    QTimer::singleShot(0, &w, [&] {
        ranDuringTheScan = IsBusy();
        EXPECT_FALSE(w.Unload());
        w.Cmd_Statistics->click();
    });
    Analyse(w);
    EXPECT_TRUE(ranDuringTheScan);
    // One refusal for Unload and one for Statistiche; the scan still finishes and paints 10:00:00
    // in column 41.
    EXPECT_EQ(MessageTexts(), QStringList({kBusyText, kBusyText}));
    EXPECT_EQ(CellsColoured(*w.Grid1, kGreen), std::set<Cell>({{7, 41}}));

    // The empty-month message comes while the scan holds the table.
    messages.clear();
    Choose(w.Cmb_mese, "Giugno");
    bool closed = true;
    // The hook stores each request itself, so MessageTexts still lists it. It acts while the
    // empty-month message is up, when the scan still holds the table.
    SetMessageHook([&](const MessageRequest& request) {
        messages.push_back(request);
        if (request.text == kEmptyMonthText) {
            closed = w.Unload();
            Analyse(w);
            Choose(w.Cmb_Targa, "AB123CD");
            w.Cmd_Statistics->click();
        }
        return MsgResult::Ok;
    });
    Analyse(w);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w.IsLoaded());
    // Unload, Analyse, the plate choice and Statistiche each add kBusyText; once Analyse returns,
    // the busy state is over and Unload succeeds.
    EXPECT_EQ(MessageTexts(), QStringList({kEmptyMonthText, kBusyText, kBusyText, kBusyText, kBusyText}));
    EXPECT_FALSE(IsBusy());
    EXPECT_TRUE(w.Unload());
}

TEST_F(UsageWindowTest, StampaIsRefusedWhileAScanRunsAndPrintsTheScannedMonthAfter)
{
    RegisterVehicles({"AB123CD", "ZZ999ZZ"});
    WriteVehicleDatabase("AB123CD", Seconds(At(2013, 5, 7, 10, 0, 0), At(2013, 5, 7, 10, 0, 5)));
    WriteVehicleDatabase("ZZ999ZZ", Seconds(At(2013, 6, 3, 8, 0, 0), At(2013, 6, 3, 8, 0, 5)));
    PelmoraAnalisiUtilizzo2& w = Open();
    // Widened, as a person does to reach the buttons beyond the design width.
    w.resize(w.width() + TwipsToPixels(1500), w.height());
    Choose(w.Cmb_Targa, "AB123CD");
    Analyse(w);
    // Choosing ZZ999ZZ presets June, its last record's month, without repainting the grid.
    Choose(w.Cmb_Targa, "ZZ999ZZ");
    ASSERT_EQ(w.Cmb_mese->currentText(), "Giugno");
    messages.clear();

    const QDir reports(PathIn("REPORT"));
    QStringList pdfsDuringTheScan;
    QTimer::singleShot(0, &w, [&] {
        // Runs while Analyse is scanning June.
        ASSERT_TRUE(IsBusy());
        QTest::mouseClick(w.Cmd_Print, Qt::LeftButton);
        pdfsDuringTheScan = reports.entryList({"*.pdf"}, QDir::Files);
    });
    Analyse(w);
    EXPECT_EQ(MessageTexts(), QStringList({kBusyText}));
    EXPECT_TRUE(pdfsDuringTheScan.isEmpty()) << qPrintable(pdfsDuringTheScan.join(' '));
    // 3 June 08:00 gives 8 * 4 + 1 = 33; AB123CD's May cell is gone from both the grid and the
    // map.
    EXPECT_EQ(CellsColoured(*w.Grid1, kGreen), std::set<Cell>({{3, 33}}));
    EXPECT_TRUE(w.ActivityCells[3][8][0]);
    EXPECT_FALSE(w.ActivityCells[7][10][0]);

    // Once the scan is done, the page is printed.
    messages.clear();
    QTest::mouseClick(w.Cmd_Print, Qt::LeftButton);
    // The file is named after the plate of the scanned map.
    EXPECT_EQ(reports.entryList({"Stampa_ZZ999ZZ_*.pdf"}, QDir::Files).size(), 1);

    // Another month chosen without a scan: the map is not that month's.
    messages.clear();
    Choose(w.Cmb_mese, "Luglio");
    QTest::mouseClick(w.Cmd_Print, Qt::LeftButton);
    // With Luglio chosen and no new scan, the map is still June's, so Stampa refuses and writes no
    // file.
    EXPECT_EQ(MessageTexts(),
              QStringList({"La mappa mostrata non è del mezzo e del mese scelti: premere Analizza, poi Stampa"}));
    EXPECT_EQ(reports.entryList({"*.pdf"}, QDir::Files).size(), 1);
    Choose(w.Cmb_mese, "Giugno");
    QTest::mouseClick(w.Cmd_Print, Qt::LeftButton);
    // Back on Giugno the map matches again, and a second PDF is written.
    EXPECT_EQ(reports.entryList({"*.pdf"}, QDir::Files).size(), 2);
}

} // namespace
