/*
 * Tests how the usage chart turns mouse work on Grid1 into a period, and how Statistiche hands
 * that period to the consumption window. Each test builds the same May 2013 chart through
 * ChartOfMay. It then presses, moves and releases over cells, where column 0 holds day numbers and
 * columns 1 to 96 the quarter-hours. It checks the two period labels, PeriodStart and PeriodEnd.
 * Handed reads back the consumption window's filled controls, and HandedPeriod compares them as
 * one value, so a failing check prints all eight.
 */
#include "usage/usage_window_fixture.h"

#include "analysis/consumption/pelmora_analisi_consumi.h"

#include "core/store/log_table.h"
#include "core/settings.h"
#include "core/text_file.h"
#include "core/ui/up_down_arrows.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

using namespace Funzioni;

namespace {

// The consumption window's controls that the hand-off fills.
struct HandedPeriod {
    // Fields in the order Handed reads them; hours and minutes are the boxes' texts with their
    // leading blank, so " 10" and "10" compare unequal.
    QString database, plate, startH, startMin, stopH, stopMin;
    QDate startDate, stopDate;
    friend bool operator==(const HandedPeriod&, const HandedPeriod&) = default;
};

// Found by GoogleTest by argument lookup, so a failed EXPECT_EQ on two periods prints every field
// joined by " | ".
void PrintTo(const HandedPeriod& p, std::ostream* os)
{
    *os << qPrintable(QStringList({p.database, p.plate, p.startH, p.startMin, p.startDate.toString(Qt::ISODate),
                                   p.stopH, p.stopMin, p.stopDate.toString(Qt::ISODate)})
                          .join(" | "));
}

// Reads the controls as they stand, not what the window's analysis last used; the plate is read as
// the list's text, which can hold a plate while no entry is chosen.
HandedPeriod Handed()
{
    const PelmoraAnalisiConsumi& c = Form<PelmoraAnalisiConsumi>();
    return {c.Txt_NomeDBAnalizze->text(), c.Cmb_Targa->currentText(), c.Txt_AnalStartH->text(),
            c.Txt_AnalStartMin->text(),   c.Txt_AnalStopH->text(),     c.Txt_AnalStopMin->text(),
            c.DTP_AnalStartDate->date(),  c.DTP_AnalStopDate->date()};
}

class PeriodSelectionTest : public UsageWindowTest {
protected:
    // The chart of May 2013 for a vehicle with a few records that month.
    PelmoraAnalisiUtilizzo2& ChartOfMay()
    {
        // EMPTY and NODB are only registered here; tests that need them give EMPTY an empty
        // database and leave NODB without one.
        RegisterVehicles({"AB123CD", "EMPTY", "NODB"});
        // Two runs of records: 6 May 07:59:58 to 08:00:01, across the hour, and 9 May 18:30:00 to
        // 18:30:04; their first and last seconds make the database span.
        database = WriteVehicleDatabase("AB123CD", Joined({Seconds(At(2013, 5, 6, 7, 59, 58), At(2013, 5, 6, 8, 0, 1)),
                                                           Seconds(At(2013, 5, 9, 18, 30, 0), At(2013, 5, 9, 18, 30, 4))}));
        PelmoraAnalisiUtilizzo2& w = Open();
        Choose(w.Cmb_Targa, "AB123CD");
        // No month is chosen before this: choosing the plate presets month and year from its last
        // record, May 2013.
        Analyse(w);
        EXPECT_TRUE(messages.empty()) << qPrintable(MessageTexts().join('\n'));
        return w;
    }

    // Path returned for AB123CD's database, which the hand-off must put in Txt_NomeDBAnalizze.
    QString database;
};

TEST_F(PeriodSelectionTest, AClickMarksOneQuarterHourAndTheHandOffFillsTheConsumptionWindow)
{
    PelmoraAnalisiUtilizzo2& w = ChartOfMay();
    // Column 42 is quarter 41 from midnight: hour 41 / 4 = 10, minute (41 % 4) * 15 = 15, so the
    // start is 10:15 and the end one quarter later, 10:30.
    Click(*w.Grid1, 7, 42);
    EXPECT_EQ(w.Label2->text(), " 2013/05/07 10:15");
    EXPECT_EQ(w.Label4->text(), " 2013/05/07 10:30:00");
    EXPECT_EQ(w.PeriodStart, At(2013, 5, 7, 10, 15));
    EXPECT_EQ(w.PeriodEnd, At(2013, 5, 7, 10, 30));

    // The consumption window's own span and arrows stay as they were.
    PelmoraAnalisiConsumi& c = Form<PelmoraAnalisiConsumi>();
    c.Show();
    // Marker text showing that the hand-off leaves the consumption window's own span box alone.
    c.Txt_DBdal->setText("kept");
    w.Cmd_Statistics->click();
    EXPECT_TRUE(messages.empty()) << qPrintable(MessageTexts().join('\n'));
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(Handed(), (HandedPeriod{database, "AB123CD", " 10", " 15", " 10", " 30", QDate(2013, 5, 7), QDate(2013, 5, 7)}));
    EXPECT_EQ(c.Txt_DBdal->text(), "kept");
    // The plate reaches Handed as text while the list index stays -1: it is written in, not picked
    // from the list.
    EXPECT_EQ(c.Cmb_Targa->currentIndex(), -1);
    EXPECT_EQ(w.DbPath, database);

    // Analyse there takes exactly the handed minutes; the arrows step from
    // what they held before.
    c.Cmd_Analizza2->click();
    EXPECT_EQ(c.AnalStartDate, At(2013, 5, 7, 10, 15));
    // The stop minute is taken with its 59 seconds, so 10:30 becomes 10:30:59.
    EXPECT_EQ(c.AnalStopDate, At(2013, 5, 7, 10, 30, 59));
    emit c.UpD_AnalStartH->UpClick();
    // The box now reads " 1", not " 11": the handed " 10" is not what the arrow steps from.
    EXPECT_EQ(c.Txt_AnalStartH->text(), " 1");
}

// As a person does it: the period marked with the mouse, Statistiche, then
// clicks and focus moves in the consumption window before Analizza.
TEST_F(PeriodSelectionTest, TheHandedPeriodOutlivesClicksInTheConsumptionWindowAndIsWhatItAnalyses)
{
    RegisterVehicles({"AB123CD"});
    // A second on each side of both ends of the period, and records on
    // other days that the whole database would take in.
    const auto around = [](DateTime t) { return Seconds(t.AddSeconds(-2), t.AddSeconds(1)); };
    // Worked count: the period runs 9 March 10:00:00 to 10 March 11:00:59, so it takes 10:00:00
    // and 10:00:01 from the second run and 11:00:58 and 11:00:59 from the third, four records; the
    // first and last runs lie wholly outside.
    WriteVehicleDatabase("AB123CD", Joined({around(At(2013, 3, 8, 12)), around(At(2013, 3, 9, 10)),
                                            around(At(2013, 3, 10, 11, 1)), around(At(2013, 3, 11, 8))}));
    PelmoraAnalisiUtilizzo2& w = Open();
    Choose(w.Cmb_Targa, "AB123CD");
    // Column 41 is quarter 40, 10:00 on the 9th; the release on column 44, quarter 43 (10:45),
    // ends the period one quarter later, 11:00 on the 10th.
    Press(*w.Grid1, 9, 41);
    MoveTo(*w.Grid1, 10, 43);
    MoveTo(*w.Grid1, 10, 44);
    Release(*w.Grid1, 10, 44);
    ASSERT_EQ(w.Label2->text(), " 2013/03/09 10:00");
    ASSERT_EQ(w.Label4->text(), " 2013/03/10 11:00:00");
    QTest::mouseClick(w.Cmd_Statistics, Qt::LeftButton);

    PelmoraAnalisiConsumi& c = Form<PelmoraAnalisiConsumi>();
    ASSERT_TRUE(c.isVisible());
    // Focus goes back to the plate list before each step, so each way of leaving it, by Tab or by
    // a click, is tried against the handed period.
    FocusInto(c.Cmb_Targa);
    QTest::keyClick(c.Cmb_Targa, Qt::Key_Tab);
    FocusInto(c.Cmb_Targa);
    QTest::mouseClick(c.Txt_AnalStopMin, Qt::LeftButton);
    FocusInto(c.Cmb_Targa);
    QTest::mouseClick(c.Cmd_Analizza2, Qt::LeftButton);

    EXPECT_TRUE(messages.empty()) << qPrintable(MessageTexts().join('\n'));
    // Both span boxes stay empty, so the analysed dates below come from the handed period alone.
    EXPECT_EQ(c.Txt_DBdal->text(), "");
    EXPECT_EQ(c.Txt_DBal->text(), "");
    EXPECT_EQ(c.AnalStartDate, At(2013, 3, 9, 10));
    EXPECT_EQ(c.AnalStopDate, At(2013, 3, 10, 11, 0, 59));
    EXPECT_EQ(c.Lbl_StartDate->text(), "Data inizio analisi :09/03/2013 10:00:00");
    EXPECT_EQ(c.Lbl_endDate->text(), "Data fine analisi :10/03/2013 11:00:59");
    const std::optional<QStringList> report = ReadTextLines(c.ReportFileName);
    ASSERT_TRUE(report);
    // Every record starts a trip here: one trip per record of the period.
    const QStringList trips = report->filter(QRegularExpression("^Viaggio :"));
    ASSERT_EQ(trips.size(), 4) << qPrintable(report->join('\n'));
    EXPECT_TRUE(trips.constFirst().contains("Dal : 09/03/2013 10:00:00")) << qPrintable(trips.constFirst());
    EXPECT_TRUE(trips.constLast().endsWith("Al: 10/03/2013 11:00:59")) << qPrintable(trips.constLast());
}

TEST_F(PeriodSelectionTest, AClickOnTheCurrentCellEndsThePeriodThereWhateverCameBefore)
{
    PelmoraAnalisiUtilizzo2& w = ChartOfMay();
    Press(*w.Grid1, 7, 42);
    // The drag leaves the current cell on the pressed (7, 42) and ends the period at 8 May 11:00.
    MoveTo(*w.Grid1, 8, 44);
    Release(*w.Grid1, 8, 44);
    ASSERT_EQ(w.PeriodEnd, At(2013, 5, 8, 11, 0));
    // A click on that current cell still sets the end, pulling it back before the earlier one.
    Click(*w.Grid1, 7, 42);
    EXPECT_EQ(w.Label4->text(), " 2013/05/07 10:30:00");
    EXPECT_EQ(w.PeriodEnd, At(2013, 5, 7, 10, 30));

    // The day-number click selects the whole of row 12; the click on column 1 of the same row
    // narrows the selection to one cell, ending at 00:15.
    Click(*w.Grid1, 12, 0);
    Click(*w.Grid1, 12, 1);
    EXPECT_EQ(w.Label4->text(), " 2013/05/12 00:15:00");
    EXPECT_EQ(w.Grid1->selectionModel()->selectedIndexes().size(), 1);
}

TEST_F(PeriodSelectionTest, TheLastQuarterOfAnHourHasABlankBeforeItsMinutes)
{
    PelmoraAnalisiUtilizzo2& w = ChartOfMay();
    // Column 44 is quarter 43: 10:45, so the end falls on the hour, 11:00.
    Click(*w.Grid1, 7, 44);
    EXPECT_EQ(w.Label2->text(), " 2013/05/07 10: 45");
    EXPECT_EQ(w.PeriodStart, At(2013, 5, 7, 10, 45));
    EXPECT_EQ(w.Label4->text(), " 2013/05/07 11:00:00");
    EXPECT_EQ(w.PeriodEnd, At(2013, 5, 7, 11, 0));
}

TEST_F(PeriodSelectionTest, ADragShowsTheEndAsItMovesAndTheReleaseSetsIt)
{
    PelmoraAnalisiUtilizzo2& w = ChartOfMay();
    Press(*w.Grid1, 3, 1);
    EXPECT_EQ(w.Label2->text(), " 2013/05/03 00:00");
    EXPECT_EQ(w.Label4->text(), "Selezionare periodo");
    // While dragging only Label4 moves, in its own format: the month is unpadded and the end of
    // column 96 shows as 24:00.
    MoveTo(*w.Grid1, 8, 40);
    EXPECT_EQ(w.Label4->text(), " 2013/5/08 10:00");
    MoveTo(*w.Grid1, 5, 96);
    EXPECT_EQ(w.Label4->text(), " 2013/5/05 24:00");
    // PeriodEnd still holds the database end set when the plate was chosen; only the release sets
    // it.
    EXPECT_EQ(w.PeriodEnd, At(2013, 5, 9, 18, 30, 4));
    // The selection runs from the pressed cell to the one under the pointer.
    EXPECT_EQ(w.Grid1->currentRow(), 3);
    EXPECT_EQ(w.Grid1->currentColumn(), 1);
    // Rows 3 to 5 times columns 1 to 96.
    EXPECT_EQ(w.Grid1->selectionModel()->selectedIndexes().size(), 3 * 96);
    Release(*w.Grid1, 5, 96);
    // On release the end of column 96 becomes 23:59:59 of that day instead of 24:00.
    EXPECT_EQ(w.Label4->text(), " 2013/05/05 23:59:59");
    EXPECT_EQ(w.PeriodStart, At(2013, 5, 3));
    EXPECT_EQ(w.PeriodEnd, At(2013, 5, 5, 23, 59, 59));

    w.Cmd_Statistics->click();
    // Seconds are dropped in the hand-off: 23:59:59 is handed as " 23" and " 59".
    EXPECT_EQ(Handed(), (HandedPeriod{database, "AB123CD", " 0", " 0", " 23", " 59", QDate(2013, 5, 3), QDate(2013, 5, 5)}));
}

TEST_F(PeriodSelectionTest, ADragBackwardsHandsAnEndBeforeTheStart)
{
    PelmoraAnalisiUtilizzo2& w = ChartOfMay();
    // Press on column 50, quarter 49: 12:15 on the 9th; release on column 3, quarter 2: 00:30,
    // ending 00:45 on the 2nd. The two are not swapped, so the end precedes the start.
    Press(*w.Grid1, 9, 50);
    MoveTo(*w.Grid1, 9, 45);
    MoveTo(*w.Grid1, 2, 3);
    Release(*w.Grid1, 2, 3);
    EXPECT_EQ(w.PeriodStart, At(2013, 5, 9, 12, 15));
    EXPECT_EQ(w.PeriodEnd, At(2013, 5, 2, 0, 45));
    w.Cmd_Statistics->click();
    EXPECT_EQ(Handed(), (HandedPeriod{database, "AB123CD", " 12", " 15", " 0", " 45", QDate(2013, 5, 9), QDate(2013, 5, 2)}));
}

TEST_F(PeriodSelectionTest, OnlyTheLeftButtonMovesTheCellOrEndsAPeriod)
{
    PelmoraAnalisiUtilizzo2& w = ChartOfMay();
    // Column 5 is quarter 4: 01:00, ending 01:15.
    Click(*w.Grid1, 10, 5);
    const QString end = w.Label4->text();
    // The right button leaves the current cell where it was and reads it.
    Press(*w.Grid1, 20, 60, Qt::RightButton);
    EXPECT_EQ(w.Label2->text(), " 2013/05/10 01:00");
    Release(*w.Grid1, 20, 60, Qt::RightButton);
    EXPECT_EQ(w.Label4->text(), end);
    EXPECT_EQ(w.PeriodEnd, At(2013, 5, 10, 1, 15));
}

TEST_F(PeriodSelectionTest, AClickOnADayNumberMarksTheWholeDay)
{
    PelmoraAnalisiUtilizzo2& w = ChartOfMay();
    // Column 0 marks the day from 00:00 to 23:59:59 and selects all 96 quarter cells of the row.
    Click(*w.Grid1, 12, 0);
    EXPECT_EQ(w.Label2->text(), " 2013/05/12 00:00");
    EXPECT_EQ(w.Label4->text(), " 2013/05/12 23:59:59");
    EXPECT_EQ(w.PeriodStart, At(2013, 5, 12));
    EXPECT_EQ(w.PeriodEnd, At(2013, 5, 12, 23, 59, 59));
    EXPECT_EQ(w.Grid1->selectionModel()->selectedIndexes().size(), 96);

    // Dragged on from there, the end follows the pointer as from any cell.
    Press(*w.Grid1, 20, 0);
    // Pressed on a day number, the start is that day's midnight; column 8 (quarter 7, 01:45) ends
    // the period at 02:00.
    MoveTo(*w.Grid1, 21, 8);
    Release(*w.Grid1, 21, 8);
    EXPECT_EQ(w.PeriodStart, At(2013, 5, 20));
    EXPECT_EQ(w.PeriodEnd, At(2013, 5, 21, 2));
}

TEST_F(PeriodSelectionTest, TheChosenMonthNotTheOneOnDisplayNamesTheCells)
{
    PelmoraAnalisiUtilizzo2& w = ChartOfMay();
    // Only the lists change, with no Analyse: the grid still shows May 2013, yet the cells take
    // their dates from the lists.
    Choose(w.Cmb_mese, "Novembre");
    Choose(w.Cmb_anno, "2014");
    Click(*w.Grid1, 7, 42);
    EXPECT_EQ(w.Label2->text(), " 2014/11/07 10:15");
    EXPECT_EQ(w.PeriodEnd, At(2014, 11, 7, 10, 30));
}

TEST_F(PeriodSelectionTest, APressOrReleaseOnADayTheMonthLacksChangesNothingAndSaysSo)
{
    PelmoraAnalisiUtilizzo2& w = ChartOfMay();
    // Column 4 is quarter 3: 00:45 to 01:00 on 4 May; these are the values the refused steps below
    // must leave.
    Click(*w.Grid1, 4, 4);
    const DateTime end = w.PeriodEnd;
    const QString endText = w.Label4->text();
    const auto lacks = [](int day) {
        return QStringLiteral("Il mese scelto non ha il giorno %1: il periodo resta quello di prima").arg(day);
    };

    // The 31st of a 30-day month: a click tells once.
    Choose(w.Cmb_mese, "Giugno");
    // The 31st of June is refused, so the start label keeps 4 May.
    Click(*w.Grid1, 31, 10);
    EXPECT_EQ(w.Label2->text(), " 2013/05/04 00: 45");
    EXPECT_EQ(MessageTexts(), QStringList({lacks(31)}));
    EXPECT_EQ(messages.back().icon, MsgIcon::Exclamation);
    // A drag over the 30th shows an end there; released on the 31st, the
    // label goes back to the end that the hand-off would pass.
    messages.clear();
    // The press on the 30th is valid and moves the start to 30 June 02:15 (column 10, quarter 9),
    // even though the release below is refused.
    Press(*w.Grid1, 30, 10);
    MoveTo(*w.Grid1, 30, 11);
    EXPECT_EQ(w.Label4->text(), " 2013/6/30 02:45");
    MoveTo(*w.Grid1, 31, 12);
    // The refused release keeps the start that its press set but not an end.
    Release(*w.Grid1, 31, 12);
    EXPECT_EQ(MessageTexts(), QStringList({lacks(31)}));
    EXPECT_EQ(w.PeriodStart, At(2013, 6, 30, 2, 15));
    EXPECT_EQ(w.PeriodEnd, end);
    EXPECT_EQ(w.Label4->text(), endText);

    // The 29th of February 2013.
    messages.clear();
    Choose(w.Cmb_mese, "Febbraio");
    // 2013 is no leap year, so February has no 29th.
    Click(*w.Grid1, 29, 1);
    EXPECT_EQ(w.PeriodStart, At(2013, 6, 30, 2, 15));
    EXPECT_EQ(MessageTexts(), QStringList({lacks(29)}));

    // No month or year chosen: nothing happens, silently.
    messages.clear();
    Choose(w.Cmb_mese, "Maggio");
    // Text that is no list entry counts as no year chosen.
    w.Cmb_anno->setEditText("- - -");
    Click(*w.Grid1, 2, 2);
    EXPECT_EQ(w.PeriodStart, At(2013, 6, 30, 2, 15));
    EXPECT_EQ(w.PeriodEnd, end);
    EXPECT_TRUE(messages.empty()) << qPrintable(MessageTexts().join('\n'));
}

TEST_F(PeriodSelectionTest, WithoutAPressTheHandOffPassesTheDatabaseSpanOrTheZeroDate)
{
    PelmoraAnalisiUtilizzo2& w = ChartOfMay();
    // Without a press the span from the plate's choice is handed, 6 May 07:59:58 to 9 May
    // 18:30:04, cut to hours and minutes.
    w.Cmd_Statistics->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Handed(), (HandedPeriod{database, "AB123CD", " 7", " 59", " 18", " 30", QDate(2013, 5, 6), QDate(2013, 5, 9)}));

    // A new window object whose plate has an empty database.
    WriteVehicleDatabase("EMPTY", {});
    // Destroys every form, so Open builds a window that holds no period from the earlier plate.
    FormWindow::DestroyAll();
    PelmoraAnalisiUtilizzo2& fresh = Open();
    Choose(fresh.Cmb_Targa, "EMPTY");
    fresh.Cmd_Statistics->click();
    EXPECT_EQ(MessageTexts(), QStringList({"Database vuoto - Errore 1"}));
    // With no records there is no span: both dates are the zero date and every hour and minute is
    // " 0", while the path is the current year's for EMPTY.
    EXPECT_EQ(Handed(), (HandedPeriod{LogDatabasePath("EMPTY", AnnoCorrente), "EMPTY", " 0", " 0", " 0", " 0",
                                      QDate(1899, 12, 30), QDate(1899, 12, 30)}));
}

TEST_F(PeriodSelectionTest, APlateWithoutADatabaseIsToldAndTheConsumptionWindowKeepsItsControls)
{
    PelmoraAnalisiUtilizzo2& w = ChartOfMay();
    Form<PelmoraAnalisiConsumi>().Show();
    // Taken after Show and before any failing hand-off; each failure below must leave it
    // unchanged.
    const HandedPeriod before = Handed();
    // A plate that cannot name a file leaves no path for Analyse to open.
    const std::pair<QString, QString> plates[] = {
        {"NODB", LogDatabasePath("NODB", AnnoCorrente)}, {"A*", ""}, {"../DATA/AB123CD", ""}};
    for (const auto& [plate, path] : plates) {
        messages.clear();
        w.Cmb_Targa->setEditText(plate);
        w.Cmd_Statistics->click();
        EXPECT_EQ(MessageTexts(), QStringList({QStringLiteral("Non esistono dati del mezzo targato ") + plate +
                                               QStringLiteral(" per l'anno ") + AnnoCorrente}));
        // The missing-data message has no icon, unlike the empty-database one.
        EXPECT_EQ(messages[0].icon, MsgIcon::None);
        // NODB names a file that is absent, so DbPath still holds its current-year path.
        EXPECT_EQ(w.DbPath, path);
        EXPECT_EQ(Handed(), before);
        EXPECT_TRUE(Form<PelmoraAnalisiConsumi>().isVisible());
    }

    // A file under the vehicle's name that is no log database: the data
    // store tells why it cannot be opened, and nothing is handed over.
    messages.clear();
    // A file at the path the plate "BAD" maps to; BAD is not registered, so it is typed into the
    // list below.
    QFile bad(LogDatabasePath("BAD", AnnoCorrente));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a database");
    bad.close();
    w.Cmb_Targa->setEditText("BAD");
    w.Cmd_Statistics->click();
    ASSERT_EQ(messages.size(), 1u);
    // The single message names the file that the data store could not open.
    EXPECT_TRUE(messages[0].text.contains(bad.fileName())) << qPrintable(messages[0].text);
    EXPECT_EQ(Handed(), before);
}

} // namespace
