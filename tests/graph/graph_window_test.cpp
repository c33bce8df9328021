#include "graph/colour_print.h"
#include "graph/graph_fixture.h"
#include "support/app_folder_test.h"
#include "support/list_picking.h"
#include "support/scoped_locale.h"

#include "graph/crt_screen.h"
#include "graph/graph_pictures.h"
#include "graph/pelmora_graph.h"

#include "core/conversions.h"
#include "core/ui/busy_guard.h"
#include "core/store/log_table.h"
#include "core/ui/pelmoravin_main.h"
#include "core/settings.h"
#include "core/text_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Funzioni;

namespace {

const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QString kPlate = QStringLiteral("AB123CD");

class GraphWindowTest : public AppFolderTest {
protected:
    PelmoraGraph& Open()
    {
        Form<PelmoraGraph>().Show();
        return Form<PelmoraGraph>();
    }
    // A registered vehicle with a database of these records, shown in a fresh window.
    PelmoraGraph& OpenWith(const std::vector<LogRecord>& records)
    {
        RegisterVehicles({kPlate});
        dbPath = WriteVehicleDatabase(kPlate, records);
        PelmoraGraph& w = Open();
        ChoosePlate(w, kPlate);
        return w;
    }
    static void ChoosePlate(PelmoraGraph& w, const QString& plate) { PickFromList(w.Cmb_Targa, plate); }
    // Closed with its button and shown again, its old controls gone.
    PelmoraGraph& CloseAndOpen(PelmoraGraph& w)
    {
        Click(w.Cmd_Close);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Open();
    }
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void ClickTimes(QAbstractButton* button, int times)
    {
        for (int i = 0; i < times; ++i)
            Click(button);
    }
    static QStringList Trace() { return ReadTextLines(TraceLogPath()).value_or(QStringList()); }
    // The screen at a pixel of the window's inside.
    static QColor Screen(const PelmoraGraph& w, int x, int y) { return w.Img_CRT->Canvas().pixelColor(x - 22, y); }
    static void Press(PelmoraGraph& w, int px, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(w.Img_CRT, button, Qt::NoModifier, QPoint(px, 200));
    }
    static void Move(PelmoraGraph& w, int px, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const QPointF at(px, 200);
        QMouseEvent event(QEvent::MouseMove, at, w.Img_CRT->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w.Img_CRT, &event);
    }
    static QColor TextColour(const QWidget* widget) { return widget->palette().color(QPalette::WindowText); }
    static DateTime RecordTime(int i) { return kDay.AddSeconds(i); }

    QString dbPath;
};

TEST_F(GraphWindowTest, LoadShowsTheDefaultViewAndAnEmptyPlot)
{
    const ScopedDefaultLocale comma(DecimalCommaLocale());
    RegisterVehicles({"AA111AA", "BB222BB"});
    PelmoraGraph& w = Open();
    EXPECT_EQ(w.windowTitle(), "Pelmoravin - Grafici");
    EXPECT_EQ(w.Cmb_Targa->count(), 2);
    EXPECT_EQ(w.Cmb_Targa->currentIndex(), -1);
    EXPECT_EQ(w.Cmb_Targa->currentText(), "Selezionare");
    EXPECT_EQ(w.Txt_NomeDBGraph->text(), "Text1");
    EXPECT_EQ(w.Txtscalax->text(), "45 sec");
    const char* scales[] = {"4", "0,125", "4", "0,5"};
    const char* offsets[] = {"0", "400", "0", "0"};
    for (int c = 0; c < kChannelCount; ++c) {
        EXPECT_EQ(w.Channels[c].Txt_ScalaY->text(), QLatin1String(scales[c])) << c;
        EXPECT_EQ(w.Channels[c].Txt_OffsetY->text(), QLatin1String(offsets[c])) << c;
        EXPECT_EQ(w.Channels[c].Txt_punt->text(), "0");
        EXPECT_EQ(w.Channels[c].Chk->isChecked(), c != kC4) << c;
    }
    EXPECT_EQ(w.findChild<QLineEdit*>("Txt_ScalaY_C2"), w.Channels[kC2].Txt_ScalaY);
    EXPECT_EQ(w.findChild<QGroupBox*>("Frm_RPM")->title(), "RPM Giri Motore");
    EXPECT_FALSE(w.Cmd_Play->isHidden());
    EXPECT_TRUE(w.Cmd_Stop->isHidden());
    EXPECT_FALSE(w.Tmr_Play->isActive());
    EXPECT_EQ(w.Tmr_Play->interval(), 250);
    EXPECT_EQ(w.View.ScalaX, 1);
    // Nothing drawn, nothing traced.
    EXPECT_EQ(w.Img_CRT->Canvas(), CrtPicture());
    EXPECT_TRUE(Trace().isEmpty());

    // Before any load every checked curve lies on the baseline and the time
    // labels are empty.
    Click(w.Cmdmeno_x);
    EXPECT_EQ(w.LblXmin->text(), QString());
    EXPECT_EQ(w.LblXmax->text(), QString());
    EXPECT_EQ(Screen(w, 300, 400), kGreen);
    EXPECT_EQ(Trace(), (QStringList{"Start redpen", " 1"}));
}

TEST_F(GraphWindowTest, ScaleAndOffsetButtonsSetTheBoxesAndPutTheAxisInTheirChannel)
{
    const ScopedDefaultLocale comma(DecimalCommaLocale());
    PelmoraGraph& w = Open();
    const char* ladder[] = {"3", "2", "1", "0,5", "0,333", "0,25"};
    for (const char* text : ladder) {
        Click(w.Channels[kC1].Cmdmeno_ScalaY);
        EXPECT_EQ(w.Channels[kC1].Txt_ScalaY->text(), QLatin1String(text));
    }
    EXPECT_EQ(w.LblYMax->text(), "1600");
    EXPECT_EQ(w.LblYmed->text(), "800");
    EXPECT_EQ(w.Lblunit->text(), "%");
    EXPECT_EQ(TextColour(w.LblYmin), kYellow);
    EXPECT_EQ(Trace().size(), 12);

    Click(w.Channels[kC2].Cmdpiu_OffsetY);
    EXPECT_EQ(w.Scales[kC2].OffsetY, -300);
    EXPECT_EQ(w.Channels[kC2].Txt_OffsetY->text(), "300");
    EXPECT_EQ(w.LblYmin->text(), "300");
    EXPECT_EQ(w.LblYMax->text(), "3500");
    EXPECT_EQ(w.Lblunit->text(), "rpm");
    EXPECT_EQ(TextColour(w.LblYMax), kBlue);

    // An unchecked channel's button takes the axis too.
    Click(w.Channels[kC4].Cmdmeno_OffsetY);
    EXPECT_EQ(w.Channels[kC4].Txt_OffsetY->text(), "10");
    EXPECT_EQ(w.LblYmin->text(), "10");
    EXPECT_EQ(w.LblYminmed->text(), "210");
    EXPECT_EQ(w.Lblunit->text(), "Litri");
    EXPECT_EQ(TextColour(w.Lblunit), QColor(255, 128, 0));
}

TEST_F(GraphWindowTest, ZoomButtonsStopAtTheirBoundsAndRedrawAlways)
{
    PelmoraGraph& w = Open();
    Click(w.Cmdpiu_x);
    EXPECT_EQ(w.View.ScalaX, 2);
    EXPECT_EQ(w.Txtscalax->text(), " 3min");
    ClickTimes(w.Cmdpiu_x, 9);
    EXPECT_EQ(w.View.ScalaX, 10);
    EXPECT_EQ(w.Txtscalax->text(), " 15min");
    EXPECT_EQ(Trace().size(), 20);
    ClickTimes(w.Cmdmeno_x, 10);
    EXPECT_EQ(w.View.ScalaX, 1);
    EXPECT_EQ(w.Txtscalax->text(), "45 sec");
    EXPECT_EQ(Trace().size(), 40);
}

TEST_F(GraphWindowTest, AMissingDatabaseIsToldAndChangesNothing)
{
    RegisterVehicles({kPlate});
    PelmoraGraph& w = Open();
    ChoosePlate(w, kPlate);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Non esistono dati del mezzo targato AB123CD per l'anno " + AnnoCorrente);
    EXPECT_EQ(messages[0].icon, MsgIcon::None);
    EXPECT_EQ(messages[0].title, "Pelmoravin");
    EXPECT_EQ(w.Txt_NomeDBGraph->text(), "Text1");
    EXPECT_TRUE(w.CmdOpenDBGraph.isEmpty());
    EXPECT_TRUE(Trace().isEmpty());
}

TEST_F(GraphWindowTest, ChoosingAPlateShowsItsFirstRecordsAndDraws)
{
    auto records = GraphRecords(kDay, 20000, [](int) { return GraphRow{50, 800, 30, 0}; });
    records[100].Dato5 = -1; // sample 100, marked at x 132
    RegisterVehicles({kPlate});
    dbPath = WriteVehicleDatabase(kPlate, records);
    PelmoraGraph& w = Open();
    // Where another vehicle's view stood.
    w.View.WindowStart = 300;
    w.View.BlockIndex = 3;
    w.View.BlockStartRow = 21600;
    ChoosePlate(w, kPlate);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(w.Txt_NomeDBGraph->text(), dbPath);
    EXPECT_EQ(w.CmdOpenDBGraph, dbPath);
    EXPECT_EQ(w.Samples.SampleCount, 14399);
    EXPECT_EQ(w.Samples.SampleTimes[0], DateTimeText(RecordTime(0)));
    EXPECT_EQ(w.View.WindowStart, 0);
    EXPECT_EQ(w.View.BlockIndex, 0);
    EXPECT_EQ(w.View.BlockStartRow, 0);
    EXPECT_EQ(w.LblXmin->text(), DateTimeText(RecordTime(0)));
    EXPECT_EQ(w.LblXmed->text(), DateTimeText(RecordTime(360)));
    EXPECT_EQ(w.LblXmax->text(), DateTimeText(RecordTime(720)));
    EXPECT_EQ(Trace(), (QStringList{"Start redpen", " 1"}));

    // Level 50 * 4, (800 - 400) / 8 and speed 30 * 4 over their heights.
    EXPECT_EQ(Screen(w, 300, 200), kYellow);
    EXPECT_EQ(Screen(w, 300, 350), kBlue);
    EXPECT_EQ(Screen(w, 300, 280), kGreen);
    EXPECT_EQ(Screen(w, 132, 100), kRed);
    EXPECT_EQ(Screen(w, 132, 0), kRed);
    EXPECT_NE(Screen(w, 133, 100), kRed);
    EXPECT_EQ(Screen(w, 300, 120), kBlack);
}

TEST_F(GraphWindowTest, DraggingOnFromAPlateChoiceReachesEveryRecordInOrder)
{
    PelmoraGraph& w = OpenWith(GraphRecords(kDay, 20000, Numbered));
    // Zoom 10: a drag of 72 pixels to the left shows the next 720 samples, so
    // each view starts where the one before it ended, across the block edge.
    ClickTimes(w.Cmdpiu_x, 9);
    Press(w, 700);
    for (int step = 1; step <= 14; ++step) {
        Move(w, 700 - 72 * step);
        ASSERT_EQ(w.LblXmin->text(), DateTimeText(RecordTime(720 * step))) << step;
    }
    EXPECT_EQ(w.View.BlockIndex, 1);

    // Chosen again after the drag, and after a close, the vehicle shows from
    // its first record.
    for (int round = 0; round < 2; ++round) {
        ChoosePlate(w, kPlate);
        EXPECT_EQ(w.View.WindowStart, 0) << round;
        EXPECT_EQ(w.View.BlockIndex, 0) << round;
        EXPECT_EQ(w.LblXmin->text(), DateTimeText(RecordTime(0))) << round;
        Press(w, 300);
        Move(w, 100);
        ASSERT_EQ(w.View.WindowStart, 200 * w.View.ScalaX);
        CloseAndOpen(w);
    }
}

TEST_F(GraphWindowTest, ChannelBoxesShowAndHideCurvesAndLeaveTheAxis)
{
    PelmoraGraph& w = OpenWith(GraphRecords(kDay, 2000, [](int) { return GraphRow{50, 800, 30, 100}; }));
    Click(w.Channels[kC3].Cmdpiu_ScalaY); // the axis shows C3
    ASSERT_EQ(w.Lblunit->text(), "Km/h");
    Click(w.Channels[kC3].Chk);
    EXPECT_EQ(w.Lblunit->text(), "Km/h");
    EXPECT_EQ(w.LblYMax->text(), "80");
    EXPECT_NE(Screen(w, 300, 250), kGreen);
    EXPECT_EQ(Screen(w, 300, 200), kYellow);

    Click(w.Channels[kC4].Chk);
    EXPECT_EQ(w.Lblunit->text(), "Litri");
    EXPECT_EQ(Screen(w, 300, 350), QColor(255, 128, 0)); // 100 litres at 0.5

    for (int c : {kC1, kC2, kC4})
        Click(w.Channels[c].Chk);
    const int before = static_cast<int>(Trace().size());
    Click(w.Cmdpiu_x);
    EXPECT_EQ(Trace().size(), before + 2);
    EXPECT_EQ(w.LblXmin->text(), DateTimeText(RecordTime(0)));
    EXPECT_NE(Screen(w, 300, 200), kYellow);
}

TEST_F(GraphWindowTest, APressReadsTheSampleUnderThePointer)
{
    PelmoraGraph& w = OpenWith(GraphRecords(kDay, 2000, Numbered));
    Press(w, 50); // k 41: sample 41, record 41
    EXPECT_EQ(w.Channels[kC1].Txt_punt->text(), "41");
    EXPECT_EQ(w.Channels[kC2].Txt_punt->text(), "800");
    EXPECT_EQ(w.Channels[kC3].Txt_punt->text(), "30");
    EXPECT_EQ(w.Channels[kC4].Txt_punt->text(), "0"); // unchecked: kept
    EXPECT_EQ(w.Txt_punt_orario->text(), DateTimeText(RecordTime(41)) + "- el 0");
    EXPECT_EQ(w.View.CursorX, 50);
    EXPECT_EQ(Screen(w, 72, 10), kWhite);
    EXPECT_EQ(w.Img_CRT->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseRelease(w.Img_CRT, Qt::LeftButton, Qt::NoModifier, QPoint(50, 200));
    EXPECT_EQ(w.Img_CRT->cursor().shape(), Qt::CrossCursor);

    // Left and right of the plot: no line and no readout, but the redraw
    // takes the old line away.
    for (int px : {9, 729}) {
        Press(w, px, Qt::RightButton);
        EXPECT_EQ(w.Channels[kC1].Txt_punt->text(), "41") << px;
        EXPECT_EQ(Screen(w, 72, 10), kBlack);
        EXPECT_EQ(w.Img_CRT->cursor().shape(), Qt::SizeHorCursor);
    }
    Press(w, 10);
    EXPECT_EQ(w.Channels[kC1].Txt_punt->text(), "1");
    Press(w, 728);
    EXPECT_EQ(w.Channels[kC1].Txt_punt->text(), "19"); // sample 719, record 719
}

TEST_F(GraphWindowTest, DraggingScrollsAndFlipsBetweenBlocks)
{
    PelmoraGraph& w = OpenWith(GraphRecords(kDay, 20000, Numbered));
    Press(w, 300);
    Move(w, 290);
    EXPECT_EQ(w.View.WindowStart, 10);
    EXPECT_EQ(w.View.CursorX, 290);
    EXPECT_EQ(Trace().mid(Trace().size() - 4), (QStringList{"Apertura routin", " 0", "Start redpen", " 1"}));
    Move(w, 400);
    EXPECT_EQ(w.View.WindowStart, 0);
    // Only the left button alone drags.
    Move(w, 100, Qt::LeftButton | Qt::RightButton);
    Move(w, 100, Qt::RightButton);
    EXPECT_EQ(w.View.WindowStart, 0);
    EXPECT_EQ(w.View.CursorX, 400);

    // Zoom 10: a drag of 720 pixels to the left passes sample 7198.
    ClickTimes(w.Cmdpiu_x, 9);
    Press(w, 729);
    Move(w, 9);
    EXPECT_EQ(w.View.BlockIndex, 1);
    EXPECT_EQ(w.View.BlockStartRow, 7200);
    EXPECT_EQ(w.View.WindowStart, 0);
    EXPECT_EQ(w.Samples.SampleTimes[0], DateTimeText(RecordTime(7200)));
    EXPECT_EQ(w.Samples.SampleCount, 12800);
    Press(w, 10);
    EXPECT_EQ(w.Txt_punt_orario->text(), DateTimeText(RecordTime(7210)) + "- el 7200");

    // Back below 0: block 0 from its row 0, shown from sample 7200.
    Move(w, 11);
    EXPECT_EQ(w.View.BlockIndex, 0);
    EXPECT_EQ(w.View.BlockStartRow, 0);
    EXPECT_EQ(w.View.WindowStart, 7200);
    EXPECT_EQ(w.Samples.SampleTimes[0], DateTimeText(RecordTime(0)));
    EXPECT_EQ(w.LblXmin->text(), DateTimeText(RecordTime(7200)));
    EXPECT_EQ(w.LblXmax->text(), QString()); // entry 14400 is never loaded
    // A pixel further to the right shows an earlier sample of the same block.
    Move(w, 12);
    EXPECT_EQ(w.View.BlockIndex, 0);
    EXPECT_EQ(w.View.WindowStart, 7190);
}

TEST_F(GraphWindowTest, ReplayAdvancesOnTheTimerAndFlips)
{
    PelmoraGraph& w = OpenWith(GraphRecords(kDay, 20000, Numbered));
    Click(w.Cmd_Play);
    EXPECT_EQ(w.View.PlayState, 1);
    EXPECT_TRUE(w.Cmd_Play->isHidden());
    EXPECT_FALSE(w.Cmd_Stop->isHidden());
    EXPECT_TRUE(w.Tmr_Play->isActive());
    w.Cmd_Play_Click(); // a second Play does nothing
    EXPECT_EQ(w.View.PlayState, 1);

    EXPECT_TRUE(QTest::qWaitFor([&] { return w.View.WindowStart == 2; }, 5000));
    w.View.WindowStart = 7196;
    w.Tmr_Play_Timer();
    EXPECT_EQ(w.View.WindowStart, 7198);
    w.Tmr_Play_Timer();
    EXPECT_EQ(w.View.BlockIndex, 1);
    EXPECT_EQ(w.View.WindowStart, 0);
    EXPECT_EQ(w.Samples.SampleTimes[0], DateTimeText(RecordTime(7200)));

    Click(w.Cmd_Stop);
    EXPECT_EQ(w.View.PlayState, 0);
    EXPECT_FALSE(w.Cmd_Play->isHidden());
    EXPECT_TRUE(w.Cmd_Stop->isHidden());
    EXPECT_FALSE(w.Tmr_Play->isActive());
    w.Cmd_Stop_Click();
    EXPECT_EQ(w.View.PlayState, 0);

    // Past the last record a flip reads nothing and the view shows the
    // tables again; the block number goes on counting.
    w.View.BlockIndex = 5;
    w.View.WindowStart = 7198;
    w.Tmr_Play_Timer();
    EXPECT_EQ(w.View.BlockIndex, 6);
    EXPECT_EQ(w.Samples.SampleCount, 0);
    EXPECT_EQ(w.Samples.SampleTimes[0], DateTimeText(RecordTime(7200)));
    EXPECT_TRUE(messages.empty());
}

TEST_F(GraphWindowTest, ClosingKeepsTheSamplesAndPositionButNotTheViewSettingsOrDatabase)
{
    PelmoraGraph& w = OpenWith(GraphRecords(kDay, 20000, [](int) { return GraphRow{50, 800, 30, 0}; }));
    ClickTimes(w.Cmdpiu_x, 2);
    Click(w.Channels[kC1].Cmdpiu_ScalaY);
    Press(w, 300);
    Move(w, 200);
    ASSERT_EQ(w.View.WindowStart, 300);
    w.View.BlockIndex = 2;
    Click(w.Cmd_Play);
    Click(w.Cmd_Close);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.IsLoaded());

    PelmoraGraph& again = Open();
    ASSERT_EQ(&again, &w);
    EXPECT_EQ(w.View.WindowStart, 300);
    EXPECT_EQ(w.Samples.SampleCount, 14399);
    EXPECT_EQ(w.View.ScalaX, 1);
    EXPECT_EQ(w.Scales[kC1].ScalaY, 4);
    EXPECT_EQ(w.View.BlockIndex, 0);
    EXPECT_TRUE(w.CmdOpenDBGraph.isEmpty());
    EXPECT_EQ(w.Txt_NomeDBGraph->text(), "Text1");
    EXPECT_EQ(w.Img_CRT->Canvas(), CrtPicture());
    EXPECT_EQ(w.Channels[kC1].Txt_punt->text(), "0");
    // The replay ended with the window.
    EXPECT_EQ(w.View.PlayState, 0);
    Click(w.Cmd_Play);
    EXPECT_TRUE(w.Tmr_Play->isActive());
    Click(w.Cmd_Stop);

    Click(w.Cmdpiu_x);
    EXPECT_EQ(Screen(w, 300, 200), kYellow);
    // Without a database a flip cannot load: the view holds at the block's
    // edge and a replay stops there, saying why.
    w.View.WindowStart = 7196;
    Click(w.Cmd_Play);
    w.Tmr_Play_Timer();
    w.Tmr_Play_Timer();
    EXPECT_EQ(w.View.WindowStart, 7198);
    EXPECT_EQ(w.View.BlockIndex, 0);
    EXPECT_EQ(w.View.PlayState, 0);
    EXPECT_EQ(MessageTexts(), QStringList{"Non hai selezionato il mezzo da analizzare"});
}

TEST_F(GraphWindowTest, AJumpShowsTheTimeAskedForAtTheLeftEdgeWhateverWasDragged)
{
    // Record 7199 stands at 08:00:00, the last second of block 0.
    const DateTime start = At(2013, 6, 17, 8, 0, 0).AddSeconds(-7199);
    PelmoraGraph& w = OpenWith(GraphRecords(start, 20000, Numbered));
    struct Case {
        int dragged; // pixels to the left before the jump
        int zoomClicks;
        const char* hour;
        const char* minute;
        int row;
    };
    const Case cases[] = {
        {400, 0, "9", "0", 10799}, {200, 0, "9", "0", 10799}, {0, 0, "06", "01", 59},
        {300, 2, "8", "00", 7199}, {50, 9, "8", "1", 7259},   {100, 4, "10", "30", 16199},
    };
    for (const Case& c : cases) {
        ChoosePlate(w, kPlate);
        ClickTimes(w.Cmdpiu_x, c.zoomClicks);
        Press(w, 500);
        Move(w, 500 - c.dragged);
        w.Txt_DisplayStartH->setText(c.hour);
        w.Txt_DisplayStartMin->setText(c.minute);
        w.DTP_DisplayStartDate->setDate(QDate(2013, 6, 17));
        Click(w.Cmd_carica);
        EXPECT_TRUE(messages.empty()) << c.row;
        const RowView at = ViewOfRow(c.row);
        const QString asked = DateTimeText(start.AddSeconds(c.row));
        EXPECT_EQ(w.LblXmin->text(), asked) << c.row;
        EXPECT_EQ(w.Samples.SampleTimes[w.View.WindowStart], asked) << c.row;
        EXPECT_EQ(w.View.BlockIndex, at.blockIndex) << c.row;
        EXPECT_EQ(w.View.BlockStartRow, at.startRow) << c.row;
        // The read-out names the block the view shows.
        Press(w, 10);
        EXPECT_EQ(w.Txt_punt_orario->text(),
                  DateTimeText(start.AddSeconds(c.row + w.View.ScalaX)) + "- el " + PlainNumberText(at.startRow))
            << c.row;
        CloseAndOpen(w);
    }

    // From 08:00:00, the last second of block 0, a drag pixel by pixel
    // crosses into block 1 with the seconds running on.
    ChoosePlate(w, kPlate);
    w.Txt_DisplayStartH->setText("8");
    w.Txt_DisplayStartMin->setText("0");
    w.DTP_DisplayStartDate->setDate(QDate(2013, 6, 17));
    Click(w.Cmd_carica);
    ASSERT_EQ(w.View.BlockIndex, 0);
    Press(w, 400);
    QStringList shown;
    for (int px = 399; px >= 390; --px) {
        Move(w, px);
        shown << w.LblXmin->text();
    }
    EXPECT_EQ(w.View.BlockIndex, 1);
    QStringList running;
    for (int second = 1; second <= 10; ++second)
        running << DateTimeText(start.AddSeconds(7199 + second));
    EXPECT_EQ(shown, running);
    messages.clear();

    struct Refusal {
        const char* hour;
        const char* minute;
        QDate date;
        QString message;
    };
    const Refusal refusals[] = {
        {"08", "00", QDate(2013, 6, 18), "Nessun dato registrato il 18/06/2013 08:00:00"},
        {"25", "00", QDate(2013, 6, 17), "Ora o minuto non validi: inserire un'ora da 0 a 23 e un minuto da 0 a 59"},
        {"8", "", QDate(2013, 6, 17), "Ora o minuto non validi: inserire un'ora da 0 a 23 e un minuto da 0 a 59"},
    };
    for (const Refusal& r : refusals) {
        messages.clear();
        w.Txt_DisplayStartH->setText(r.hour);
        w.Txt_DisplayStartMin->setText(r.minute);
        w.DTP_DisplayStartDate->setDate(r.date);
        Click(w.Cmd_carica);
        ASSERT_EQ(messages.size(), 1u) << r.hour;
        EXPECT_EQ(messages[0].text, r.message);
        EXPECT_EQ(w.Samples.SampleTimes[0], "17/06/2013 08:00:01");
        EXPECT_EQ(w.View.BlockIndex, 1);
    }
    EXPECT_EQ(LogsRecordset, nullptr);
}

TEST_F(GraphWindowTest, APlateWithoutRecordsShowsAnEmptyViewUnderItsOwnName)
{
    RegisterVehicles({"EMPTY01", "ONEREC1"});
    const QString emptyPath = WriteVehicleDatabase("EMPTY01", {});
    const QString oneRecordPath = WriteVehicleDatabase("ONEREC1", GraphRecords(kDay, 1, Numbered));
    PelmoraGraph& w = OpenWith(GraphRecords(kDay, 500, Numbered));
    ASSERT_EQ(w.Samples.SampleCount, 500);

    messages.clear();
    ChoosePlate(w, "EMPTY01");
    EXPECT_EQ(w.Samples.SampleCount, 0);
    EXPECT_EQ(w.CmdOpenDBGraph, emptyPath);
    EXPECT_EQ(w.Txt_NomeDBGraph->text(), emptyPath);
    EXPECT_EQ(w.Samples.SampleTimes[0], "");
    EXPECT_EQ(w.Samples.Values[kC2][100], 0);
    EXPECT_EQ(MessageTexts(), QStringList{"Il database del mezzo targato EMPTY01 non contiene dati da visualizzare"});

    // A single record is shown.
    messages.clear();
    ChoosePlate(w, "ONEREC1");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(w.CmdOpenDBGraph, oneRecordPath);
    EXPECT_EQ(w.Samples.SampleCount, 1);
    EXPECT_EQ(w.LblXmin->text(), DateTimeText(kDay));
    EXPECT_EQ(w.Samples.SampleTimes[1], "");
}

TEST_F(GraphWindowTest, NoDatabaseOrABusyLogTableLeavesTheViewAsItWas)
{
    RegisterVehicles({"ONEREC1"});
    WriteVehicleDatabase("ONEREC1", GraphRecords(kDay, 1, Numbered));
    PelmoraGraph& w = OpenWith(GraphRecords(kDay, 500, Numbered));
    ASSERT_EQ(w.Samples.SampleCount, 500);

    messages.clear();
    {
        const BusyScope busy;
        ChoosePlate(w, "ONEREC1");
        Click(w.Cmd_carica);
        // A flip cannot load either: the replay holds at the block's edge and stops.
        w.View.WindowStart = 7198;
        Click(w.Cmd_Play);
        w.Tmr_Play_Timer();
        EXPECT_EQ(w.View.WindowStart, 7198);
        EXPECT_EQ(w.View.BlockIndex, 0);
        EXPECT_EQ(w.View.PlayState, 0);
    }
    EXPECT_EQ(MessageTexts(), QStringList(3, "Operazione in corso: attendere che finisca."));
    EXPECT_EQ(w.CmdOpenDBGraph, dbPath);
    EXPECT_EQ(w.Samples.SampleCount, 500);

    Click(w.Cmd_Close);
    Open();
    messages.clear();
    Click(w.Cmd_carica);
    EXPECT_EQ(MessageTexts(), QStringList{"Non hai selezionato il mezzo da analizzare"});
}

TEST_F(GraphWindowTest, AFlipThatCannotLoadSaysWhyOnceAndTheReplayStops)
{
    const QString noDatabase = QStringLiteral("Non hai selezionato il mezzo da analizzare");
    PelmoraGraph& w = OpenWith(GraphRecords(kDay, 9000, Numbered));
    // Shown again after a close: the samples and the view stay, the database goes.
    Click(w.Cmd_Close);
    Open();
    ASSERT_TRUE(w.CmdOpenDBGraph.isEmpty());
    ASSERT_EQ(w.Samples.SampleCount, 9000);
    messages.clear();

    // The replay reaches the block's edge on the timer.
    w.View.WindowStart = 7194;
    Click(w.Cmd_Play);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.View.PlayState == 0; }, 5000));
    QTest::qWait(600);
    EXPECT_EQ(MessageTexts(), QStringList{noDatabase});
    EXPECT_EQ(w.View.WindowStart, 7198);
    EXPECT_EQ(w.View.BlockIndex, 0);
    EXPECT_FALSE(w.Tmr_Play->isActive());
    EXPECT_TRUE(w.Cmd_Stop->isHidden());
    EXPECT_FALSE(w.Cmd_Play->isHidden());

    // A drag on past the edge tells once, however far it goes; the next drag
    // tells again.
    messages.clear();
    Press(w, 300);
    for (int px : {290, 250, 200})
        Move(w, px);
    QTest::mouseRelease(w.Img_CRT, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    EXPECT_EQ(MessageTexts(), QStringList{noDatabase});
    EXPECT_EQ(w.View.WindowStart, 7198);
    Press(w, 300);
    Move(w, 250);
    EXPECT_EQ(MessageTexts(), QStringList(2, noDatabase));
}

TEST_F(GraphWindowTest, TheMainWindowsGraphButtonShowsTheWindow)
{
    Form<PelmoravinMain>().Show();
    QTest::mouseClick(Form<PelmoravinMain>().Cmd_Grafici, Qt::LeftButton);
    EXPECT_TRUE(Form<PelmoraGraph>().IsLoaded());
    EXPECT_TRUE(Form<PelmoraGraph>().isVisible());
}

} // namespace
