/*
 * Drives the import window end to end through the fixture. Each test prepares files in the key
 * folder and shows the window with Ready or Window. It then clicks, or calls directly, the Import,
 * MD or drive handler. It checks where files were moved, the yearly log database, the report
 * labels and lists, and every message box the window raised. Raised boxes are recorded in messages
 * with their text, icon, title and buttons, and answers sets the replies they get. A test clears
 * messages before a second action so that each check sees only its own boxes.
 */
#include "import_window_fixture.h"

#include "import/file_system_lists.h"
#include "import/window_prints.h"

#include "core/ui/controls.h"
#include "core/conversions.h"
#include "core/file_utils.h"
#include "core/language.h"
#include "core/ui/pelmoravin_main.h"
#include "core/settings.h"
#include "core/store/vehicle_registry.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {

using namespace Funzioni;

// One expected control: the object name to find, its caption and its Tag. Tag is left empty for
// buttons, where it is not checked.
struct ControlCase {
    const char* name;
    const char* text;
    const char* tag;
};

TEST_F(ImportWindowTest, OpensFromTheMainWindowWithItsDesignedControls)
{
    // Opening through the main window's Cmd_scrivirec button checks that this button is what
    // brings up the import form.
    Form<PelmoravinMain>().Show();
    QTest::mouseClick(Form<PelmoravinMain>().Cmd_scrivirec, Qt::LeftButton);
    PelmoravinImport& w = Form<PelmoravinImport>();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Pelmoravin - Import");
    // The designed size is given in twips and converted to pixels the same way the form does.
    EXPECT_EQ(w.centralWidget()->size(), QSize(TwipsToPixels(8910), TwipsToPixels(8595)));

    // Captions are the Italian ones because the language is not switched until the end of this
    // test.
    const ControlCase labels[] = {
        {"Label3", "1 - Selezione chiave", "2000"},       {"Label2", "Lista  File presenti", "2001"},
        {"Label1", "2 - Selezione mezzo", "2002"},        {"Label4", "3 - Avviare Importazione", "2003"},
        {"Lbl_Nfile", "N° File importati", "2007"},       {"Lbl_NViaggi", "N° Viaggi identificato;", "2008"},
        {"Lbl_TempoImportato", "Tempo registrazioni  importato", "2009"},
        {"Lbl_Errstr", "Errori in elaborazione stringhe", "2010"},
    };
    for (const auto& c : labels) {
        auto* label = w.findChild<QLabel*>(c.name);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(Tag(label), c.tag);
    }
    EXPECT_EQ(w.findChild<QGroupBox*>("FrmReport")->title(), "Report");
    const ControlCase buttons[] = {{"cmd_md", "MD", ""}, {"Cmd_importriga", "Import_Riga", ""},
                                   {"Cmd_TryMovement", "Try movement", ""}};
    for (const auto& c : buttons) {
        auto* button = w.findChild<QPushButton*>(c.name);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->text(), c.text);
        // Beyond the window's width until it is widened.
        EXPECT_EQ(button->x(), TwipsToPixels(9060));
        EXPECT_GT(button->x(), w.centralWidget()->width());
    }
    // The button faces carry a language suffix, IT here and EN after the switch below.
    EXPECT_TRUE(w.findChild<QPushButton*>("Cmd_Import")->property("FacePath").toString().endsWith("button3D_gray_Import_IT.bmp"));
    EXPECT_TRUE(w.findChild<QPushButton*>("Cmd_Close")->property("FacePath").toString().endsWith("button3D_gray_Close_IT.bmp"));
    for (const char* name : {"Drive1", "Cmb_Targa"})
        EXPECT_NE(w.findChild<QComboBox*>(name), nullptr) << name;
    for (const char* name : {"Dir", "File", "Lst_File"})
        EXPECT_NE(w.findChild<QListWidget*>(name), nullptr) << name;
    EXPECT_NE(w.findChild<QLabel*>("Picture2"), nullptr);
    // On opening, only the running bar shows and the import bar is hidden; after an import both
    // are hidden.
    EXPECT_TRUE(w.findChild<QProgressBar*>("Prb_running")->isVisible());
    EXPECT_FALSE(w.findChild<QProgressBar*>("Prb_Import")->isVisible());

    // The registry's plates, with no vehicle chosen.
    EXPECT_EQ(w.Cmb_Targa->currentText(), "- - -");
    // The placeholder is edit text, not an item, so the two items are just the registered plates
    // in order.
    ASSERT_EQ(w.Cmb_Targa->count(), 2);
    EXPECT_EQ(w.Cmb_Targa->itemText(1), "XY987ZW");
    // The lists start on the process's own folder and drive.
    const QByteArray current = QFile::encodeName(QDir::currentPath());
    EXPECT_EQ(w.Dir->Path(), current);
    EXPECT_EQ(w.File->Path(), current);
    EXPECT_EQ(w.Drive1->currentData().toString(), DriveOf(current));

    // Closed and opened again in English: built anew.
    ASSERT_TRUE(w.Unload());
    CodiceLingua = "EN";
    PelmoravinImport& english = Window();
    EXPECT_EQ(english.Label3->text(), "1 - Select the key");
    EXPECT_TRUE(english.Cmd_Close->property("FacePath").toString().endsWith("button3D_gray_Close_EN.bmp"));
    EXPECT_EQ(english.Cmb_Targa->count(), 2);
}

TEST_F(ImportWindowTest, TheFileListShowsCsvFilesInAnyLetterCase)
{
    // Only names ending in .csv in any case pass the filter; "csv" without a dot and d.txt do not.
    for (const char* name : {"c.Csv", "a.csv", "B.CSV", "d.txt", "csv"})
        WriteBytes(key + "/" + name, "x");
    // A folder named like a CSV file must not appear in the file list.
    QDir(key).mkdir("e.csv");
    PelmoravinImport& w = Ready("AB123CD");
    // The order a, B, c shows the sort ignores letter case.
    EXPECT_EQ(Lines(w.File), QStringList({"a.csv", "B.CSV", "c.Csv"}));
    // The folder list goes into the chosen folder's subfolders.
    EXPECT_FALSE(w.Dir->findItems("e.csv", Qt::MatchEndsWith).isEmpty());
}

TEST_F(ImportWindowTest, AnImportArchivesTheFilesAndImportsThem)
{
    // Three trips per day with at most 10000 lines per file; at least three files are needed for
    // the checks below.
    const QStringList names = Generate(3, 10000);
    ASSERT_GE(names.size(), 3);
    // Contents are read before the import so the moved files can be compared byte for byte.
    QList<QByteArray> contents;
    for (const QString& name : names)
        contents.append(ReadBytes(key + "/" + name));

    PelmoravinImport& w = Ready("AB123CD");
    QTest::mouseClick(w.Cmd_Import, Qt::LeftButton);

    const QString archive = Archive("AB123CD", 1);
    // The key folder is left empty: the files are moved, not copied.
    EXPECT_TRUE(KeyFiles().isEmpty());
    ASSERT_EQ(QDir(archive).entryList(QDir::Files, QDir::Name), names);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(ReadBytes(archive + "/" + names[i]), contents[i]) << qPrintable(names[i]);
    EXPECT_EQ(w.ImportFolder, archive);
    EXPECT_EQ(w.ImportFolderName, QFileInfo(archive).fileName());
    EXPECT_EQ(w.LogDbPath, DbPath("AB123CD"));

    // The record count is read back from the database and then used to build the expected captions
    // and message.
    const int64_t records = static_cast<int64_t>(ReadLog(DbPath("AB123CD")).size());
    EXPECT_GT(records, 10000);
    ASSERT_EQ(messages.size(), 1u);
    // Counts are formatted with NumberText, so the literal counts in other expectations carry the
    // same leading space.
    EXPECT_EQ(messages[0].text, "Importazione terminata\r\nRecord: " + NumberText(records) + "\r\nError:  3\r\n");
    // The same error count appears in the message, in ErrorLineCount and in Lbl_Errstr.
    EXPECT_EQ(w.ErrorLineCount, 3);
    EXPECT_EQ(w.Lbl_Nfile->text(), "N° File importati : " + NumberText(int(names.size())));
    EXPECT_EQ(w.Lbl_NViaggi->text(), " N° Viaggi rilevati :  3");
    EXPECT_EQ(w.Lbl_TempoImportato->text(), ImportedTimeCaption(records));
    EXPECT_EQ(w.Lbl_Errstr->text(), " Errori in elaborazione stringhe :  3");
    ASSERT_EQ(w.Lst_File->count(), names.size());
    // Lst_File gets one line per imported file, numbered from 1. FileListEntry keeps the last line
    // added.
    EXPECT_TRUE(w.Lst_File->item(0)->text().endsWith(" : file n°  1"));
    EXPECT_EQ(w.FileListEntry, w.Lst_File->item(w.Lst_File->count() - 1)->text());
    // The lists now show the archive folder; the bars are gone.
    EXPECT_EQ(w.Dir->Path(), QFile::encodeName(archive));
    EXPECT_EQ(Lines(w.File), names);
    EXPECT_FALSE(w.Prb_Import->isVisible());
    EXPECT_FALSE(w.Prb_running->isVisible());
    // Each import adds two lines to Prints; after the second run there are four.
    EXPECT_EQ(w.Prints->Lines().size(), 2);

    // A screenshot is saved only when a shot folder is configured.
    if (const QString shots = ShotFolder(); !shots.isEmpty())
        w.grab().save(shots + "/import_after.png");

    // Again at once: the archive's files go into the next folder of the day,
    // and every record comes back refused.
    messages.clear();
    // Dir now points at the archive, so this second import takes its files from there and moves
    // them to folder 2.
    QTest::mouseClick(w.Cmd_Import, Qt::LeftButton);
    EXPECT_TRUE(QDir(archive).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QDir(Archive("AB123CD", 2)).entryList(QDir::Files, QDir::Name), names);
    // Nothing new is stored. The errors are the same 3 as before plus one per record refused as a
    // duplicate, so with 12000 records the count reads 12003.
    EXPECT_EQ(messages.at(0).text, "Importazione terminata\r\nRecord:  0\r\nError: " + NumberText(records + 3) + "\r\n");
    EXPECT_EQ(static_cast<int64_t>(ReadLog(DbPath("AB123CD")).size()), records);
    // The year's report text gets one duplicate line per refused record.
    EXPECT_EQ(ReportLines(PathIn("DATA/AB123CD_" + NumberText(DateTime::Now().Year()) + ".txt"))
                  .filter("Errore record duplicato ")
                  .size(),
              records);
    // Lst_File is not cleared between imports, so its lines accumulate.
    EXPECT_EQ(w.Lst_File->count(), 2 * names.size());
    EXPECT_EQ(w.Prints->Lines().size(), 4);
}

TEST_F(ImportWindowTest, NoVehicleChosenMakesNoFolderAndMovesNothing)
{
    WriteBytes(key + "/a.csv", "x");
    // The placeholder text counts as no vehicle chosen.
    PelmoravinImport& w = Ready("- - -");
    const QStringList before = DataEntries();
    QTest::mouseClick(w.Cmd_Import, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    // The text is language entry 2004 of the Italian file. DATA is not touched and the logger file
    // stays where it was.
    EXPECT_EQ(messages[0].text, GetLanguageText(2004, "IT.lan"));
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(messages[0].title, "Avviso");
    EXPECT_EQ(DataEntries(), before);
    EXPECT_EQ(KeyFiles(), QStringList({"a.csv"}));
}

TEST_F(ImportWindowTest, APlateThatCannotNameAFolderOrAMissingDataFolderStopsBeforeAnything)
{
    WriteBytes(key + "/a.csv", "x");
    // A plate of this length is refused as too long for a file name.
    const QString tooLong(238, u'A');
    // The other plates hold a parent reference, a separator or a character that a folder name
    // cannot contain.
    for (const QString& plate : {QStringLiteral("../AB123CD"), QStringLiteral("AB/12"), QStringLiteral("AB?"), tooLong}) {
        messages.clear();
        PelmoravinImport& w = Ready(plate);
        // Calling the click handler directly runs the same path as a mouse click.
        w.Cmd_Import_Click();
        ASSERT_EQ(messages.size(), 1u) << qPrintable(plate);
        const QString why = plate == tooLong ? "\" è troppo lunga per il nome di un file"
                                             : "\" non può far parte del nome di una cartella";
        EXPECT_TRUE(messages[0].text.startsWith("La targa \"" + plate + why)) << qPrintable(messages[0].text);
        EXPECT_TRUE(messages[0].text.endsWith("Nessuna cartella è stata creata e nessun file è stato spostato."));
        EXPECT_TRUE(DataEntries().isEmpty());
        EXPECT_EQ(KeyFiles(), QStringList({"a.csv"}));
        // Nothing is made beside the application folder either, as an escaping "../" plate could
        // do.
        EXPECT_TRUE(QDir(PathIn("")).entryList({"AB123CD*"}, QDir::AllEntries).isEmpty());
    }

    // With DATA gone the import stops instead of creating it, and the logger file stays.
    ASSERT_TRUE(QDir(PathIn("DATA")).removeRecursively());
    messages.clear();
    Ready("AB123CD").Cmd_Import_Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("La cartella dei dati "));
    EXPECT_FALSE(QFileInfo::exists(PathIn("DATA")));
    EXPECT_EQ(KeyFiles(), QStringList({"a.csv"}));
}

TEST_F(ImportWindowTest, WithNoLoggerFileTheEmptyArchiveIsMadeAndZeroCountsReported)
{
    PelmoravinImport& w = Ready("XY987ZW");
    w.Cmd_Import_Click();
    ASSERT_EQ(messages.size(), 2u);
    // No logger file gives the information text 2005 first, then a completion with zero counts.
    EXPECT_EQ(messages[0].text, GetLanguageText(2005, "IT.lan"));
    EXPECT_EQ(messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(messages[0].title, "Avviso");
    EXPECT_EQ(messages[1].text, "Importazione terminata\r\nRecord:  0\r\nError:  0\r\n");
    // The empty archive folder of the day is still created.
    EXPECT_TRUE(IsDirectory(Archive("XY987ZW", 1)));
    EXPECT_TRUE(QDir(Archive("XY987ZW", 1)).isEmpty());
    EXPECT_EQ(w.Lst_File->count(), 0);
    EXPECT_EQ(w.Dir->Path(), QFile::encodeName(key)); // not moved to the archive
    EXPECT_EQ(w.Lbl_Nfile->text(), "N° File importati :  0");
}

TEST_F(ImportWindowTest, AFileThatCannotBeMovedIsToldAtTheEndAndTheOthersAreImported)
{
    // The 10 and 5 data lines give the 15 records expected below.
    WriteBytes(key + "/a.csv", "Data,Ora,ID=1\r\n" + DataLines(*DateTime::FromParts(2013, 6, 17, 6), 10));
    WriteBytes(key + "/c.csv", DataLines(*DateTime::FromParts(2013, 6, 17, 7), 5));
    PelmoravinImport& w = Ready("AB123CD");
    // Listed, then taken off the drive before the import.
    WriteBytes(key + "/b.csv", "x");
    w.File->SetPath(QFile::encodeName(key));
    QFile::remove(key + "/b.csv");
    w.Cmd_Import_Click();

    ASSERT_EQ(messages.size(), 2u);
    // The files that could not be moved are named in a warning raised before the completion
    // message, each with its reason.
    EXPECT_TRUE(messages[0].text.startsWith("Alcuni file non sono stati spostati da " + key));
    EXPECT_TRUE(messages[0].text.endsWith(":\r\n- non più presente nella cartella del logger: b.csv\r\n"));
    EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages[1].text, "Importazione terminata\r\nRecord:  15\r\nError:  1\r\n");
    // Only the two files that were moved are counted.
    EXPECT_EQ(w.Lbl_Nfile->text(), "N° File importati :  2");
    EXPECT_EQ(w.Lst_File->count(), 2);
}

TEST_F(ImportWindowTest, OnlyRegularFilesAreListedAndMovedAndTheOtherEntriesAreNamedAtTheEnd)
{
    const QByteArray lines = "Data,Ora,ID=1\r\n" + DataLines(*DateTime::FromParts(2013, 6, 17, 6), 10);
    WriteBytes(key + "/a.csv", lines);
    // The entries are a plain file, a link to a plain file elsewhere, a link to a device, a link
    // to a folder, a broken link and a FIFO.
    WriteBytes(PathIn("elsewhere/b.txt"), DataLines(*DateTime::FromParts(2013, 6, 17, 7), 5));
    ASSERT_TRUE(QFile::link(PathIn("elsewhere/b.txt"), key + "/b.csv"));
    ASSERT_TRUE(QFile::link("/dev/zero", key + "/zero.csv"));
    ASSERT_TRUE(QFile::link(PathIn("elsewhere"), key + "/folder.csv"));
    ASSERT_TRUE(QFile::link(PathIn("nowhere"), key + "/broken.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(key + "/fifo.csv").constData(), 0600), 0);
    const QStringList entriesBefore = QDir(key).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    PelmoravinImport& w = Ready("AB123CD");
    // Only the plain file and the link to a plain file are listed.
    EXPECT_EQ(Lines(w.File), QStringList({"a.csv", "b.csv"}));
    w.Cmd_Import_Click();

    // The four entries that cannot be imported stay in the logger folder.
    EXPECT_EQ(QDir(key).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"broken.csv", "fifo.csv", "folder.csv", "zero.csv"}));
    EXPECT_EQ(entriesBefore.size(), 6);
    EXPECT_EQ(ReadBytes(Archive("AB123CD", 1) + "/a.csv"), lines);
    // The moved link ends up holding its target's contents.
    EXPECT_EQ(ReadBytes(Archive("AB123CD", 1) + "/b.csv"), ReadBytes(PathIn("elsewhere/b.txt")));
    EXPECT_EQ(ReadLog(DbPath("AB123CD")).size(), 15u);
    ASSERT_EQ(messages.size(), 1u);
    // Entries left behind are appended to the completion message in name order, each with its
    // kind.
    EXPECT_EQ(messages[0].text, "Importazione terminata\r\nRecord:  15\r\nError:  1\r\n"
                                "Lasciati nella cartella del logger, perché non sono file da importare:\r\n"
                                "- broken.csv (collegamento interrotto)\r\n"
                                "- fifo.csv (FIFO)\r\n"
                                "- folder.csv (collegamento a una cartella)\r\n"
                                "- zero.csv (dispositivo)\r\n\r\n");
}

TEST_F(ImportWindowTest, ADriveThatCannotBeReadAsksAgainUntilCancelled)
{
    PelmoravinImport& w = Window();
    const QByteArray before = w.Dir->Path();
    // An added drive whose path does not exist. Ok asks again and Cancel gives up, so the replies
    // Ok and then Cancel produce exactly two boxes.
    w.Drive1->addItem("X:", "/no/such/drive");
    w.Drive1->setCurrentIndex(w.Drive1->count() - 1);
    answers = {MsgResult::Ok, MsgResult::Cancel};
    w.Drive1_Change();
    ASSERT_EQ(messages.size(), 2u);
    for (const MessageRequest& m : messages) {
        EXPECT_EQ(m.text, "Error: 2: No such file or directory");
        EXPECT_EQ(m.title, "No Data");
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        EXPECT_EQ(m.buttons, MsgButtons::OkCancel);
    }
    // After Cancel, both the folder list and the drive selection go back to where they were.
    EXPECT_EQ(w.Dir->Path(), before);
    EXPECT_EQ(w.Drive1->currentData().toString(), DriveOf(before));

    // A readable drive: the folder list goes to its root.
    const QString drive = DriveOf(QFile::encodeName(key));
    w.Drive1->setCurrentIndex(w.Drive1->findData(drive));
    w.Drive1_Change();
    EXPECT_EQ(w.Dir->Path(), QFile::encodeName(drive));
}

TEST_F(ImportWindowTest, TheMdButtonMakesTheVehiclesFolderOfTheYear)
{
    PelmoravinImport& w = Window();
    // The window is widened so cmd_md, placed past the original width, lies inside it and can take
    // the click.
    w.Cmd_Import->parentWidget()->window()->resize(800, 600);
    QTest::mouseClick(w.cmd_md, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Attenzione, selezionare un mezzo");
    EXPECT_EQ(messages[0].icon, MsgIcon::None);
    EXPECT_EQ(messages[0].title, "Avviso");
    EXPECT_TRUE(DataEntries().isEmpty());

    w.Cmb_Targa->setEditText("AB123CD");
    // The second call finds the folder already there and adds no folder and no message.
    w.cmd_md_Click();
    w.cmd_md_Click();
    EXPECT_EQ(DataEntries(), QStringList({"AB123CD_" + NumberText(DateTime::Now().Year())}));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ImportWindowTest, WhileAnImportRunsAnotherImportAChangeOfFolderAndClosingAreRefused)
{
    WriteBytes(key + "/a.csv", DataLines(*DateTime::FromParts(2013, 6, 17, 6), 3));
    PelmoravinImport& w = Ready("AB123CD");
    const QByteArray other = QFile::encodeName(PathIn("REPORT"));
    bool tried = false;
    // This hook replaces the default capture but still records each box. Inside the completion box
    // of the running import it tries closing, a second import, a folder choice and a drive change
    // once. Each of the four attempts must be refused with the "Operazione in corso" text.
    SetMessageHook([&](const MessageRequest& request) {
        messages.push_back(request);
        if (request.text.startsWith("Importazione terminata") && !tried) {
            tried = true;
            EXPECT_FALSE(w.Unload());
            w.Cmd_Import_Click();
            // Emitting FolderChosen stands for the user picking a folder in the list.
            emit w.Dir->FolderChosen(other);
            w.Drive1_Change();
        }
        return MsgResult::Ok;
    });
    w.Cmd_Import_Click();
    ASSERT_TRUE(tried);
    EXPECT_EQ(MessageTexts().filter("Operazione in corso").size(), 4);
    // After the refusals the window is still loaded, Dir stays on the first archive and no second
    // archive was made.
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Dir->Path(), QFile::encodeName(Archive("AB123CD", 1)));
    EXPECT_FALSE(IsDirectory(Archive("AB123CD", 2)));

    // Afterwards all of it works again.
    emit w.Dir->FolderChosen(other);
    EXPECT_EQ(w.Dir->Path(), other);
    EXPECT_TRUE(w.Unload());
}

} // namespace
