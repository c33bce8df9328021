/*
 * Drives the consumption analysis window through its widgets with QTest and checks its texts, the
 * messages it raises and the report files it writes. Each test builds a vehicle registry and log
 * databases with the fixture routines, then opens the window through Form<>, which hands back the
 * same object on each call, as the close-and-reopen checks rely on. A database reaches the window
 * either by picking a plate or through the open-file hook, which returns a chosen path instead of
 * showing a dialog. Messages collect in the fixture's messages list, which tests clear between
 * steps so each check sees only its own.
 */
#include "support/app_folder_test.h"
#include "support/list_picking.h"

#include "analysis/consumption/pelmora_analisi_consumi.h"
#include "analysis/consumption/pelmora_analisi_option.h"
#include "core/ui/up_down_arrows.h"
#include "consumption/log_fixture.h"

#include "core/store/plate_names.h"
#include "core/ui/busy_guard.h"
#include "core/ui/open_file_dialog.h"
#include "core/ui/pelmoravin_main.h"
#include "core/settings.h"
#include "core/text_file.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Funzioni;

namespace {

// Text of the message the window shows when another operation already holds the log table,
// compared exactly.
const QString kBusyText = QStringLiteral("Operazione in corso: attendere che finisca.");
// Text of the message the window shows when the chosen period has no records, compared exactly;
// the busy test also keys its hook on it.
const QString kEmptyPeriodText = QStringLiteral("Record non presenti, controllare date selezionate");

class ConsumptionWindowTest : public AppFolderTest {
protected:
    void TearDown() override
    {
        // The hook outlives a test unless it is cleared, so a later test would get this test's
        // path instead of the real dialog.
        SetOpenFileHook(nullptr);
        AppFolderTest::TearDown();
    }

    // Showing the form loads it; the returned reference is the same object that w holds in the
    // tests, even after a close and a fresh Open.
    PelmoraAnalisiConsumi& Open()
    {
        Form<PelmoraAnalisiConsumi>().Show();
        return Form<PelmoraAnalisiConsumi>();
    }

    // Picks the plate the way a user would, so the window's selection handler runs and presets the
    // database and dates.
    static void ChoosePlate(PelmoraAnalisiConsumi& w, const QString& plate) { PickFromList(w.Cmb_Targa, plate); }

    // Clicks the analyse button instead of calling the analysis, so the button's own checks run
    // first.
    static void Analyse(PelmoraAnalisiConsumi& w) { QTest::mouseClick(w.Cmd_Analizza2, Qt::LeftButton); }

    // Builds the dates the tests compare against the pickers.
    static QDate PickerDate(int year, int month, int day) { return QDate(year, month, day); }

    // The design captions of the sixteen result labels, by name.
    static std::vector<std::pair<const char*, const char*>> DesignCaptions()
    {
        // Captions are compared exactly, spaces and missing colons included, so any edit to the
        // design text must be mirrored here.
        return {{"Llb_NumeroAccensioni", "Numero accensioni :"},
                {"Lbl_GasolioConsumatoMarcia", "Litri gasolio  in marcia :"},
                {"Lbl_CamionAcceso", "Tempo motore acceso :"},
                {"Lbl_GasolioConsumato", "Litri gasolio consumati :"},
                {"Lbl_CamionAccesoMarcia", "Tempo in marcia :"},
                {"Lbl_KmPercorsi", "Kilometri percorsi calcolati :"},
                {"Lbl_velocitamedia", "Velocità media marcia :"},
                {"Lbl_VelocitaMax_Periodo", "Velocità massima :"},
                {"Lbl_NVelocitaallerta", "N° Volte sopra velocità allerta :"},
                {"Lbl_ConsumoMedMarcia", "Consumo medio marcia"},
                {"Lbl_KmInitCrusco", "Kilometri iniziali cruscotto:"},
                {"Lbl_KmFinCrusco", "Kilometri finali cruscotto:"},
                {"Lbl_KmPercorsiCrusco", "Kilometri percorsi cruscotto:"},
                {"Lbl_Linizialicrusco", "ContaLitri iniziali cruscotto:"},
                {"Lbl_Lfinalicrusco", "ContaLitri finali cruscotto:"},
                {"Lbl_LitriConsumatiCrusco", "Litri consumati cruscotto:"}};
    }

    // Used after an empty or refused analysis to prove that no result label was rewritten.
    static void ExpectDesignCaptions(const PelmoraAnalisiConsumi& w)
    {
        // The ASSERT_NE below returns from this helper only, so a missing label stops the
        // remaining captions but not the calling test.
        for (const auto& [name, caption] : DesignCaptions()) {
            const auto* label = w.findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->text(), QString::fromUtf8(caption)) << name;
        }
    }

    // Only files named like reports are counted, so other files in the folder do not change the
    // counts.
    static QStringList ReportFiles(const QString& folder) { return QDir(folder).entryList({"Report_*.txt"}, QDir::Files); }
};

// Records from 12/03/2013 08:05:07 to 14/03/2013 17:40:02, two trips.
std::vector<LogRecord> TwoDaysOfRecords()
{
    // First trip: 08:05:07, 08 and 09, with speeds 50, 70 and 0; every row keeps the default rpm
    // of 900.
    std::vector<LogRecord> records = RecordsFrom(At(2013, 3, 12, 8, 5, 7), {{.pt = 0, .speed = 50}, {.speed = 70}, {.speed = 0}});
    // Second trip: 17:40:00, 01 and 02, with speeds 30, 30 and 0; the last row has rpm 0, which
    // makes 17:40:02 the last record time.
    for (const LogRecord& r : RecordsFrom(At(2013, 3, 14, 17, 40, 0), {{.pt = 0, .speed = 30}, {.speed = 30}, {.rpm = 0}}))
        records.push_back(r);
    return records;
}

// Window texts come partly from the design and partly from the language code, so only some labels
// change with EN.
TEST_F(ConsumptionWindowTest, LoadsWithItsDesignAndTheLanguageTexts)
{
    RegisterVehicles({"AB123CD", "XY000ZZ"});
    CodiceLingua = QStringLiteral("EN");
    PelmoraAnalisiConsumi& w = Open();
    EXPECT_EQ(w.windowTitle(), "Pelmoravin - Analisi Consumi");
    EXPECT_EQ(w.Label6->text(), "Vehicle to analyse :");
    EXPECT_EQ(w.Label1->text(), "Data available from:");
    EXPECT_EQ(w.Label3->text(), "to:");
    EXPECT_EQ(w.Mnu_opzioni->text(), "Options");
    EXPECT_EQ(w.Label4->text(), "Analisi dal:");
    EXPECT_EQ(w.Label5->text(), "Analisi al:");
    EXPECT_EQ(w.Lbl_DB->text(), "DataBase :");
    EXPECT_EQ(w.Label2->text(), "Possibili carichi:");
    EXPECT_EQ(w.Lbl_CarburanteFinale->text(), "Possibili anomalie :");
    EXPECT_EQ(w.Lbl_StartDate->text(), "Data inizio analisi :");
    EXPECT_EQ(w.Lbl_endDate->text(), "Data fine analisi :");
    ExpectDesignCaptions(w);
    // Button faces are picked by the language code, so their file names end in "_EN".
    EXPECT_TRUE(w.Cmd_Analizza2->property("FacePath").toString().endsWith("button3D_gray_analyze_EN.bmp"));
    EXPECT_TRUE(w.Cmd_Close->property("FacePath").toString().endsWith("button3D_gray_Close_EN.bmp"));

    // No plate is chosen on load; the combo shows its placeholder while listing both registered
    // plates.
    EXPECT_EQ(w.Cmb_Targa->currentText(), "- - -");
    ASSERT_EQ(w.Cmb_Targa->count(), 2);
    EXPECT_EQ(w.Cmb_Targa->itemText(0), "AB123CD");
    EXPECT_EQ(w.Cmb_Targa->itemText(1), "XY000ZZ");
    EXPECT_FALSE(w.Txt_NomeDBAnalizze->isEnabled());
    EXPECT_FALSE(w.Txt_DBdal->isEnabled());
    // With no database chosen, both pickers start on today's date.
    EXPECT_EQ(w.DTP_AnalStartDate->date(), QDate::currentDate());
    EXPECT_EQ(w.DTP_AnalStopDate->date(), QDate::currentDate());
    for (const QLineEdit* box : {w.Txt_AnalStartH, w.Txt_AnalStartMin, w.Txt_AnalStopH, w.Txt_AnalStopMin})
        EXPECT_EQ(box->text(), "00");
    EXPECT_TRUE(w.Prb_Analisi->isHidden());
    EXPECT_TRUE(w.Prb_running->isHidden());
    // The open button lies beyond the window's first width.
    EXPECT_GE(w.Cmd_ApriDati->x(), w.centralWidget()->width());
    EXPECT_TRUE(messages.empty());

    // Loading again after a close lists the plates once more, from a fresh list.
    QTest::mouseClick(w.Cmd_Close, Qt::LeftButton);
    // Closing unloads the window, so the next Open loads it again and refills the plate list.
    EXPECT_FALSE(w.IsLoaded());
    Open();
    // Two items, not four: the reload rebuilds the list rather than appending to the old one.
    EXPECT_EQ(w.Cmb_Targa->count(), 2);
}

// Reaching the window from the main form's statistics button shows that it loads there, and its
// options menu opens the options form.
TEST_F(ConsumptionWindowTest, OpensFromTheStatisticsButtonAndOpensTheOptions)
{
    Form<PelmoravinMain>().Show();
    QTest::mouseClick(Form<PelmoravinMain>().Cmd_Statistics, Qt::LeftButton);
    PelmoraAnalisiConsumi& w = Form<PelmoraAnalisiConsumi>();
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_TRUE(w.isVisible());
    w.Mnu_opzioni->trigger();
    EXPECT_TRUE(Form<PelmoraAnalisiOption>().isVisible());
}

// Picking a plate presets the boxes from the database's first and last record, and an analysis
// over that whole span reads every record.
TEST_F(ConsumptionWindowTest, PresetFromAPlateThenAnalyseTakesEveryRecord)
{
    RegisterVehicles({"AB123CD"});
    const QString path = WriteVehicleDatabase("AB123CD", TwoDaysOfRecords());
    PelmoraAnalisiConsumi& w = Open();
    ChoosePlate(w, "AB123CD");
    EXPECT_EQ(w.Txt_NomeDBAnalizze->text(), path);
    EXPECT_EQ(w.Txt_DBdal->text(), "12/03/2013 08:05:07");
    EXPECT_EQ(w.Txt_DBal->text(), "14/03/2013 17:40:02");
    // Hours and minutes are shown with a leading space, so 8 shows as " 8" and 17 as " 17".
    EXPECT_EQ(w.Txt_AnalStartH->text(), " 8");
    EXPECT_EQ(w.Txt_AnalStartMin->text(), " 5");
    EXPECT_EQ(w.Txt_AnalStopH->text(), " 17");
    EXPECT_EQ(w.Txt_AnalStopMin->text(), " 40");
    EXPECT_EQ(w.DTP_AnalStartDate->date(), PickerDate(2013, 3, 12));
    EXPECT_EQ(w.DTP_AnalStopDate->date(), PickerDate(2013, 3, 14));

    Analyse(w);
    EXPECT_TRUE(messages.empty()) << qPrintable(MessageTexts().join('\n'));
    // The start is rounded down to its minute (08:05:07 becomes 08:05:00) and the stop up to its
    // last second (17:40:02 becomes 17:40:59), so the first and last records fall inside.
    EXPECT_EQ(w.AnalStartDate, At(2013, 3, 12, 8, 5, 0));
    EXPECT_EQ(w.AnalStopDate, At(2013, 3, 14, 17, 40, 59));
    EXPECT_EQ(w.Lbl_StartDate->text(), "Data inizio analisi :12/03/2013 08:05:07");
    EXPECT_EQ(w.Lbl_endDate->text(), "Data fine analisi :14/03/2013 17:40:02");
    // Two rows with DatoPT 0 make two trips.
    EXPECT_EQ(w.Llb_NumeroAccensioni->text(), "Numero accensioni = Numero Viaggi :  2");
    // Five rows keep rpm 900 (three in the first trip, two in the second), giving five seconds of
    // engine time.
    EXPECT_EQ(w.Lbl_CamionAcceso->text(), "Tempo motore acceso :   0h :  0min :  5sec");
    // Four rows have a nonzero speed, giving four seconds in motion.
    EXPECT_EQ(w.Lbl_CamionAccesoMarcia->text(), "Tempo in marcia :   0h :  0min :  4sec");
    // The four moving speeds are 50, 70, 30 and 30: 180 / 4 = 45 Km/h.
    EXPECT_EQ(w.Lbl_velocitamedia->text(), "Velocità media in marcia :  45 Km/h");
    // The highest speed among all rows is 70.
    EXPECT_EQ(w.Lbl_VelocitaMax_Periodo->text(), "Velocita Massima periodo:  70 Km/h");
    EXPECT_EQ(w.Lbl_NVelocitaallerta->text(), "N° volte velocità > 0 Km/h : 2");
    EXPECT_EQ(w.Lbl_ConsumoMedMarcia->text(), "Consumo medio in marcia : Non calcolabile");
    EXPECT_TRUE(w.Prb_Analisi->isHidden());
    EXPECT_TRUE(w.Prb_running->isHidden());
    ASSERT_EQ(ReportFiles(PathIn("REPORT")).size(), 1);
    EXPECT_EQ(QFileInfo(w.ReportFileName).fileName(), ReportFiles(PathIn("REPORT")).constFirst());
    EXPECT_TRUE(w.ReportFileName.contains("Report_AB123CD_"));
}

// Start and stop at 10:00 on the same day cover 10:00:00 to 10:00:59, sixty seconds of records.
TEST_F(ConsumptionWindowTest, StartAndStopInTheSameMinuteTakeItsSixtySeconds)
{
    // 122 rows from 09:59:59 run to 10:02:00, so records exist on both sides of the analysed
    // minute.
    std::vector<LogRow> rows(122, LogRow{});
    const QString path = PathIn("DATA/minute.mdb");
    WriteLogDatabase(path, RecordsFrom(At(2013, 6, 3, 9, 59, 59), rows));
    PelmoraAnalisiConsumi& w = Open();
    SetOpenFileHook([&](const OpenFileRequest&) { return path; });
    QTest::mouseClick(w.Cmd_ApriDati, Qt::LeftButton);
    w.DTP_AnalStopDate->setDate(PickerDate(2013, 6, 3));
    // The padded " 10 " and the bare "0" are both accepted as valid times.
    for (QLineEdit* box : {w.Txt_AnalStartH, w.Txt_AnalStopH})
        box->setText(" 10 ");
    for (QLineEdit* box : {w.Txt_AnalStartMin, w.Txt_AnalStopMin})
        box->setText("0");
    Analyse(w);
    EXPECT_EQ(w.Lbl_StartDate->text(), "Data inizio analisi :03/06/2013 10:00:00");
    EXPECT_EQ(w.Lbl_endDate->text(), "Data fine analisi :03/06/2013 10:00:59");
    // Sixty records with rpm 900, one per second, make one minute of engine time.
    EXPECT_EQ(w.Lbl_CamionAcceso->text(), "Tempo motore acceso :   0h :  1min :  0sec");
}

// The arrows step the values the window keeps, wrapping 23 to 0 for hours and 59 to 0 for minutes,
// and rewrite the box from that value.
TEST_F(ConsumptionWindowTest, ArrowsStepTheKeptValuesWithWrapAroundAndIgnoreTypedText)
{
    PelmoraAnalisiConsumi& w = Open();
    const auto press = [](UpDownArrows* arrows, bool up) {
        QTest::mouseClick(up ? arrows->UpButton() : arrows->DownButton(), Qt::LeftButton);
    };
    w.AnalStartH = 0;
    // From a kept 0, one step down wraps to 23 and one step up wraps back to 0.
    press(w.UpD_AnalStartH, false);
    EXPECT_EQ(w.Txt_AnalStartH->text(), " 23");
    press(w.UpD_AnalStartH, true);
    EXPECT_EQ(w.Txt_AnalStartH->text(), " 0");
    w.AnalStartMin = 59;
    press(w.UpD_AnalStartMin, true);
    EXPECT_EQ(w.Txt_AnalStartMin->text(), " 0");
    press(w.UpD_AnalStartMin, false);
    EXPECT_EQ(w.Txt_AnalStartMin->text(), " 59");
    w.AnalStopH = 23;
    press(w.UpD_AnalStopH, true);
    EXPECT_EQ(w.Txt_AnalStopH->text(), " 0");
    // The press updates the kept value as well as the text.
    EXPECT_EQ(w.AnalStopH, 0);
    w.AnalStopMin = 0;
    press(w.UpD_AnalStopMin, false);
    EXPECT_EQ(w.Txt_AnalStopMin->text(), " 59");

    // Kept 5, typed 10: the press shows 6.
    w.AnalStartH = 5;
    w.Txt_AnalStartH->setText("10");
    press(w.UpD_AnalStartH, true);
    EXPECT_EQ(w.Txt_AnalStartH->text(), " 6");
    // The kept value is 59 from the previous down press, so the typed 30 is ignored and one step
    // up wraps to 0.
    w.Txt_AnalStopMin->setText("30");
    press(w.UpD_AnalStopMin, true);
    EXPECT_EQ(w.Txt_AnalStopMin->text(), " 0");
}

// An empty database leaves the boxes with whatever span was read last: nothing on a fresh window,
// the other vehicle's span once it has been read.
TEST_F(ConsumptionWindowTest, EmptyDatabasePresetsFromTheLastSpanRead)
{
    RegisterVehicles({"EMPTY01", "AB123CD"});
    const QString emptyPath = WriteVehicleDatabase("EMPTY01", {});
    WriteVehicleDatabase("AB123CD", TwoDaysOfRecords());
    PelmoraAnalisiConsumi& w = Open();

    ChoosePlate(w, "EMPTY01");
    // An empty database raises this warning once per pick, shown with the exclamation icon.
    EXPECT_EQ(MessageTexts(), QStringList({"Database vuoto - Errore 1"}));
    EXPECT_EQ(messages.back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(w.Txt_NomeDBAnalizze->text(), emptyPath);
    EXPECT_EQ(w.Txt_DBdal->text(), "");
    // Before any span is read, both pickers show 30/12/1899 and the hour and minute boxes show 0.
    EXPECT_EQ(w.DTP_AnalStartDate->date(), PickerDate(1899, 12, 30));
    EXPECT_EQ(w.DTP_AnalStopDate->date(), PickerDate(1899, 12, 30));
    EXPECT_EQ(w.Txt_AnalStartH->text(), " 0");
    EXPECT_EQ(w.Txt_AnalStopMin->text(), " 0");

    ChoosePlate(w, "AB123CD");
    // Edits typed after reading AB123CD are overwritten when the empty database is picked again.
    w.Txt_AnalStartH->setText("3");
    w.DTP_AnalStartDate->setDate(PickerDate(2013, 1, 1));
    ChoosePlate(w, "EMPTY01");
    // The second pick of the empty database adds one more warning, making two in all.
    EXPECT_EQ(messages.size(), 2u);
    // The boxes show AB123CD's span again, read on the previous pick, not the values typed in
    // between.
    EXPECT_EQ(w.Txt_DBdal->text(), "12/03/2013 08:05:07");
    EXPECT_EQ(w.Txt_DBal->text(), "14/03/2013 17:40:02");
    EXPECT_EQ(w.Txt_AnalStartH->text(), " 8");
    EXPECT_EQ(w.DTP_AnalStartDate->date(), PickerDate(2013, 3, 12));
}

// Records at 23:59:58 and 23:59:59 on 31 July and 00:00:00 on 1 August must preset the pickers to
// exactly those two days, starting from 15 June and 30 September.
TEST_F(ConsumptionWindowTest, PresetToTheThirtyFirstLandsOnIt)
{
    const QString path = PathIn("DATA/july.mdb");
    WriteLogDatabase(path, RecordsFrom(At(2013, 7, 31, 23, 59, 58), {{}, {}, {}}));
    PelmoraAnalisiConsumi& w = Open();
    w.DTP_AnalStartDate->setDate(PickerDate(2013, 6, 15));
    w.DTP_AnalStopDate->setDate(PickerDate(2013, 9, 30));
    SetOpenFileHook([&](const OpenFileRequest&) { return path; });
    QTest::mouseClick(w.Cmd_ApriDati, Qt::LeftButton);
    EXPECT_EQ(w.DTP_AnalStartDate->date(), PickerDate(2013, 7, 31));
    EXPECT_EQ(w.DTP_AnalStopDate->date(), PickerDate(2013, 8, 1));
    // The last record is at 00:00, so the stop hour shows 0.
    EXPECT_EQ(w.Txt_AnalStopH->text(), " 0");
}

// The trips are on the 12th and 14th, so the 13th alone holds no records.
TEST_F(ConsumptionWindowTest, EmptyPeriodKeepsTheLabelsAndWritesAHeaderOnlyReport)
{
    RegisterVehicles({"AB123CD"});
    WriteVehicleDatabase("AB123CD", TwoDaysOfRecords());
    PelmoraAnalisiConsumi& w = Open();
    ChoosePlate(w, "AB123CD");
    w.DTP_AnalStartDate->setDate(PickerDate(2013, 3, 13));
    w.DTP_AnalStopDate->setDate(PickerDate(2013, 3, 13));
    Analyse(w);
    EXPECT_EQ(MessageTexts(), QStringList({kEmptyPeriodText}));
    EXPECT_EQ(messages.back().icon, MsgIcon::Exclamation);
    // The date labels keep only their captions, and no result label is written.
    EXPECT_EQ(w.Lbl_StartDate->text(), "Data inizio analisi :");
    EXPECT_EQ(w.Lbl_endDate->text(), "Data fine analisi :");
    ExpectDesignCaptions(w);
    // The progress bars shown at the start of the run stay visible after the empty-period message.
    EXPECT_FALSE(w.Prb_Analisi->isHidden());
    EXPECT_FALSE(w.Prb_running->isHidden());
    const std::optional<QStringList> report = ReadTextLines(w.ReportFileName);
    ASSERT_TRUE(report);
    // The report holds just its header line, naming the plate.
    ASSERT_EQ(report->size(), 1);
    EXPECT_TRUE(report->constFirst().endsWith(" Identificato da : AB123CD"));
}

// Analysing is refused, with one message and no report, when no database is chosen or any of the
// four time boxes is out of range or not a whole number.
TEST_F(ConsumptionWindowTest, AnalyseRefusesWithoutADatabaseOrAValidTime)
{
    PelmoraAnalisiConsumi& w = Open();
    Analyse(w);
    EXPECT_EQ(MessageTexts(), QStringList({"Non hai selezionato il mezzo da analizzare"}));

    const QString path = PathIn("DATA/any.mdb");
    WriteLogDatabase(path, RecordsFrom(At(2013, 6, 3, 8), {{}}));
    SetOpenFileHook([&](const OpenFileRequest&) { return path; });
    QTest::mouseClick(w.Cmd_ApriDati, Qt::LeftButton);
    // Each entry spoils one box at a time; the loop restores it afterwards, so every other box
    // stays valid.
    const std::pair<QLineEdit*, const char*> bad[] = {{w.Txt_AnalStartH, "24"},  {w.Txt_AnalStartMin, "60"},
                                                      {w.Txt_AnalStopH, "abc"},  {w.Txt_AnalStopMin, ""},
                                                      {w.Txt_AnalStartH, "-1"},  {w.Txt_AnalStopMin, "5.5"}};
    for (const auto& [box, text] : bad) {
        messages.clear();
        const QString kept = box->text();
        box->setText(text);
        Analyse(w);
        ASSERT_EQ(messages.size(), 1u) << text;
        // Hour boxes, whose names contain "H", report the 0-23 range; minute boxes report 0-59.
        EXPECT_TRUE(messages[0].text.contains(box->objectName().contains("H") ? "da 0 a 23" : "da 0 a 59")) << text;
        box->setText(kept);
    }
    // No refusal wrote a report.
    EXPECT_TRUE(ReportFiles(PathIn("REPORT")).isEmpty());
}

// Everything the window shows: texts of labels and boxes, dates, and which
// progress bars are shown.
QStringList Shown(const PelmoraAnalisiConsumi& w)
{
    // Snapshot of every text, date and progress bar state, so two snapshots match only if the
    // window changed nothing visible.
    QStringList shown;
    for (const QLabel* label : w.findChildren<QLabel*>())
        shown << label->objectName() + '=' + label->text();
    for (const QLineEdit* box : w.findChildren<QLineEdit*>())
        shown << box->objectName() + '=' + box->text();
    for (const QPlainTextEdit* box : w.findChildren<QPlainTextEdit*>())
        shown << box->objectName() + '=' + box->toPlainText();
    for (const QDateEdit* picker : w.findChildren<QDateEdit*>())
        shown << picker->objectName() + '=' + picker->date().toString(Qt::ISODate);
    for (const QProgressBar* bar : w.findChildren<QProgressBar*>())
        shown << bar->objectName() + (bar->isHidden() ? "=hidden" : "=shown");
    return shown;
}

// Refusals that come after the time checks must still leave the window exactly as the earlier
// successful analysis left it.
TEST_F(ConsumptionWindowTest, ARefusedAnalyseLeavesEveryLabelAndBoxAsItWas)
{
    RegisterVehicles({"AB123CD"});
    WriteVehicleDatabase("AB123CD", TwoDaysOfRecords());
    PelmoraAnalisiConsumi& w = Open();
    ChoosePlate(w, "AB123CD");
    Analyse(w);
    ASSERT_TRUE(messages.empty()) << qPrintable(MessageTexts().join('\n'));
    // A new period typed in: only its first day has records.
    FocusInto(w.Txt_AnalStopH);
    w.Txt_AnalStopH->selectAll();
    QTest::keyClicks(w.Txt_AnalStopH, "23");
    w.DTP_AnalStopDate->setDate(QDate(2013, 3, 12));

    struct Refusal {
        QString plate;
        bool withReportFolder;
        QString message;
    };
    // The second refusal deletes the report folder, so the first one runs with the folder present
    // and fails only on its plate.
    const Refusal refusals[] = {
        {"AB/123", true, PlateNameProblem("AB/123") + "\r\nAnalisi non eseguita."},
        {"AB123CD", false, "Manca la cartella dei report " + PathIn("REPORT") + ": analisi non eseguita"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.message.toStdString());
        if (!r.withReportFolder) {
            ASSERT_TRUE(QDir(PathIn("REPORT")).removeRecursively());
        }
        // The plate is typed into the combo's edit box rather than picked, so no database is
        // preset.
        TypeInto(w.Cmb_Targa, r.plate);
        messages.clear();
        const QString before = Shown(w).join('\n');
        QTest::mouseClick(w.Cmd_Analizza2, Qt::LeftButton);
        EXPECT_EQ(MessageTexts(), QStringList({r.message}));
        EXPECT_EQ(Shown(w).join('\n'), before);
        // The end label still shows the first run's last record, so no part of the refused run
        // reached the labels.
        EXPECT_EQ(w.Lbl_endDate->text(), "Data fine analisi :14/03/2013 17:40:02");
        // A refusal must release the busy state, or every later action would be refused with the
        // busy message.
        EXPECT_FALSE(IsBusy());
    }
}

// Each dialog request is recorded and answered with the next queued choice, so the tests can check
// the folder and file name the window passes to the dialog.
TEST_F(ConsumptionWindowTest, OpenFileDialogChoosesAnyLogDatabaseAndRefusesOtherFiles)
{
    std::vector<OpenFileRequest> requests;
    std::deque<QString> choices;
    SetOpenFileHook([&](const OpenFileRequest& request) {
        requests.push_back(request);
        // Every click must have a queued choice; the test queues exactly one before each click.
        const QString choice = choices.front();
        choices.pop_front();
        return choice;
    });
    PelmoraAnalisiConsumi& w = Open();

    // Cancelled before any file was chosen; no "Log" folder yet.
    choices = {QString()};
    QTest::mouseClick(w.Cmd_ApriDati, Qt::LeftButton);
    EXPECT_EQ(MessageTexts(), QStringList({"Non hai dato un nome al file"}));
    EXPECT_EQ(messages.back().icon, MsgIcon::Exclamation);
    // With no Log folder, the dialog starts in the DATA folder.
    EXPECT_EQ(QDir(requests.back().startFolder).canonicalPath(), QDir(PathIn("DATA")).canonicalPath());

    ASSERT_TRUE(QDir(Folder()).mkdir("Log"));
    const QString notADatabase = PathIn("Log/notes.txt");
    ASSERT_TRUE(WriteTextFile(notADatabase, {"not a database"}));
    messages.clear();
    choices = {notADatabase};
    QTest::mouseClick(w.Cmd_ApriDati, Qt::LeftButton);
    // Once a Log folder exists, the dialog starts there.
    EXPECT_EQ(QDir(requests.back().startFolder).canonicalPath(), QDir(PathIn("Log")).canonicalPath());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(notADatabase)) << qPrintable(messages[0].text);
    // A file that is not a log database leaves both boxes empty after its one message.
    EXPECT_EQ(w.Txt_NomeDBAnalizze->text(), "");
    EXPECT_EQ(w.Txt_DBdal->text(), "");

    const QString database = PathIn("Log/copy.mdb");
    WriteLogDatabase(database, RecordsFrom(At(2013, 6, 3, 8, 0, 0), {{.pt = 0}, {}}));
    messages.clear();
    choices = {database};
    QTest::mouseClick(w.Cmd_ApriDati, Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(w.Txt_NomeDBAnalizze->text(), database);
    EXPECT_EQ(w.Txt_DBdal->text(), "03/06/2013 08:00:00");
    // Opening a file directly leaves the plate unchosen.
    EXPECT_EQ(w.Cmb_Targa->currentText(), "- - -");

    // Cancelling now keeps the name chosen before, which the dialog shows.
    choices = {QString()};
    QTest::mouseClick(w.Cmd_ApriDati, Qt::LeftButton);
    // The dialog is offered the previously chosen name, and cancelling keeps it without a message.
    EXPECT_EQ(requests.back().fileName, database);
    EXPECT_TRUE(messages.empty());

    Analyse(w);
    // With no plate chosen, the report name and header use the placeholder text.
    EXPECT_TRUE(QFileInfo(w.ReportFileName).fileName().startsWith("Report_- - -_"));
    EXPECT_TRUE(ReadTextLines(w.ReportFileName)->constFirst().endsWith(" Identificato da : - - -"));

    // A plate too long to name its report is refused before anything is written.
    const QStringList reports = QDir(PathIn("REPORT")).entryList(QDir::Files);
    // A plate this long is refused as too long to name the report file.
    const QString tooLong(238, u'A');
    w.Cmb_Targa->setEditText(tooLong);
    messages.clear();
    Analyse(w);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, PlateNameProblem(tooLong) + "\r\nAnalisi non eseguita.");
    EXPECT_TRUE(messages[0].text.startsWith("La targa \"" + tooLong + "\" è troppo lunga"));
    // The refused run added no file to the report folder.
    EXPECT_EQ(QDir(PathIn("REPORT")).entryList(QDir::Files), reports);
}

TEST_F(ConsumptionWindowTest, PlateWithoutADatabaseKeepsTheDatabaseShownBefore)
{
    // A plate with no database this year leaves the previous database in place, and the analysis
    // still reads it.
    RegisterVehicles({"AB123CD", "ZZ999ZZ", "AB1*"});
    const QString path = WriteVehicleDatabase("AB123CD", TwoDaysOfRecords());
    PelmoraAnalisiConsumi& w = Open();
    ChoosePlate(w, "AB123CD");
    ChoosePlate(w, "ZZ999ZZ");
    EXPECT_EQ(MessageTexts(), QStringList({"Non esistono dati del mezzo targato ZZ999ZZ per l'anno " + AnnoCorrente}));
    // This message carries no icon, unlike the empty-database warning.
    EXPECT_EQ(messages.back().icon, MsgIcon::None);
    EXPECT_EQ(w.Txt_NomeDBAnalizze->text(), path);
    EXPECT_EQ(w.Txt_DBdal->text(), "12/03/2013 08:05:07");

    // Analyse reads the database shown; the report takes the plate in the list.
    Analyse(w);
    EXPECT_EQ(w.Llb_NumeroAccensioni->text(), "Numero accensioni = Numero Viaggi :  2");
    // The report is named after the plate in the combo, even though the data came from AB123CD's
    // database.
    EXPECT_TRUE(w.ReportFileName.contains("Report_ZZ999ZZ_"));

    // A wildcard in the plate would match another vehicle's file: it names none.
    messages.clear();
    ChoosePlate(w, "AB1*");
    // The pattern "AB1*" would match AB123CD's file, yet the window finds no data for it and keeps
    // the earlier database.
    EXPECT_EQ(MessageTexts(), QStringList({"Non esistono dati del mezzo targato AB1* per l'anno " + AnnoCorrente}));
    EXPECT_EQ(w.Txt_NomeDBAnalizze->text(), path);
}

// The plate is registered in lower case while the database was written under the upper-case plate,
// and picking it still finds that database without a message.
TEST_F(ConsumptionWindowTest, APlateInOtherLettersOpensTheDatabaseTheImportWrote)
{
    RegisterVehicles({"ab123cd"});
    const QString path = WriteVehicleDatabase("AB123CD", TwoDaysOfRecords());
    PelmoraAnalisiConsumi& w = Open();
    ChoosePlate(w, "ab123cd");
    EXPECT_TRUE(messages.empty()) << qPrintable(MessageTexts().join('\n'));
    EXPECT_EQ(w.Txt_NomeDBAnalizze->text(), path);
    EXPECT_EQ(w.Txt_DBdal->text(), "12/03/2013 08:05:07");
}

// The refuel and anomaly boxes are appended to on every run and are cleared only when the window
// loads again.
TEST_F(ConsumptionWindowTest, LevelLinesAccumulateOverRunsWhileTheWindowStaysLoaded)
{
    const QString path = PathIn("DATA/levels.mdb");
    // Level 70, then 60, then 30: the run reports a refuel at the first record and an anomaly from
    // 60 to 30.
    WriteLogDatabase(path, RecordsFrom(At(2013, 6, 3, 8, 0, 0), {{.level = 70}, {.level = 60}, {.level = 30}}));
    PelmoraAnalisiConsumi& w = Open();
    SetOpenFileHook([&](const OpenFileRequest&) { return path; });
    QTest::mouseClick(w.Cmd_ApriDati, Qt::LeftButton);
    Analyse(w);
    Analyse(w);
    // Expected lines, repeated once per run in the checks below.
    const QString refuel = QStringLiteral("03/06/2013 08:00:00 Iniziale: 0% Finale:  70");
    const QString anomaly = QStringLiteral("03/06/2013 08:00:02 Iniziale:  60% Finale:  30%  El:3");
    EXPECT_EQ(w.Txt_datecarico->toPlainText(), refuel + '\n' + refuel + '\n');
    EXPECT_EQ(w.Txt_datesospette->toPlainText(), anomaly + '\n' + anomaly + '\n');

    QTest::mouseClick(w.Cmd_Close, Qt::LeftButton);
    Open();
    // After a close and reopen, the accumulated lines are gone.
    EXPECT_EQ(w.Txt_datecarico->toPlainText(), "");
}

// While another operation holds the log table, analysing, opening a file and picking a plate are
// each refused with the busy message.
TEST_F(ConsumptionWindowTest, ActionsOnTheLogTableAreRefusedWhileOneRuns)
{
    RegisterVehicles({"AB123CD"});
    WriteVehicleDatabase("AB123CD", TwoDaysOfRecords());
    PelmoraAnalisiConsumi& w = Open();
    ChoosePlate(w, "AB123CD");
    SetOpenFileHook([](const OpenFileRequest&) { return QStringLiteral("/nonexistent.mdb"); });

    {
        // Marks the table busy for this block only, standing for an import in progress.
        const BusyScope importRunning;
        Analyse(w);
        QTest::mouseClick(w.Cmd_ApriDati, Qt::LeftButton);
        ChoosePlate(w, "AB123CD");
        // Three actions, three busy messages; none of them wrote a report.
        EXPECT_EQ(MessageTexts(), QStringList({kBusyText, kBusyText, kBusyText}));
        EXPECT_TRUE(ReportFiles(PathIn("REPORT")).isEmpty());
    }

    // The empty-period message comes while the analysis holds the table.
    messages.clear();
    w.DTP_AnalStartDate->setDate(PickerDate(2013, 3, 13));
    w.DTP_AnalStopDate->setDate(PickerDate(2013, 3, 13));
    // Starts true so that the check below proves Unload returned false while the analysis was
    // running.
    bool closed = true;
    SetMessageHook([&](const MessageRequest& request) {
        messages.push_back(request);
        if (request.text == kEmptyPeriodText) {
            // The hook runs while the analysis holds the table, so closing is refused and both
            // nested actions get the busy message.
            closed = w.Unload();
            Analyse(w);
            QTest::mouseClick(w.Cmd_ApriDati, Qt::LeftButton);
        }
        return MsgResult::Ok;
    });
    Analyse(w);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(MessageTexts(), QStringList({kEmptyPeriodText, kBusyText, kBusyText, kBusyText}));
    // Only the outer analysis wrote a report; the nested one was refused.
    EXPECT_EQ(ReportFiles(PathIn("REPORT")).size(), 1);
    // With the analysis finished, the window can unload.
    EXPECT_TRUE(w.Unload());
}

} // namespace
