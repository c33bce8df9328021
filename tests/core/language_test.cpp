#include "support/app_folder_test.h"

#include "core/ui/controls.h"
#include "core/language.h"
#include "core/ui/window_language.h"
#include "core/settings.h"
#include "core/text_file.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

class LanguageTest : public AppFolderTest {
protected:
    void WriteLan(const QStringList& lines) { ASSERT_TRUE(WriteTextFile(PathIn("T.lan"), lines)); }
};

TEST_F(LanguageTest, LookupRules)
{
    WriteLan({"1001 Prima", "", "1002 ", "100 Text", "1001 Seconda", "1003 Testo  con  spazi "});
    EXPECT_EQ(GetLanguageText(1001, "T.lan"), "Seconda");
    EXPECT_EQ(GetLanguageText(1002, "T.lan"), "??????");
    EXPECT_EQ(GetLanguageText(100, "T.lan"), "ext");
    EXPECT_EQ(GetLanguageText(1003, "T.lan"), "Testo  con  spazi ");
    EXPECT_EQ(GetLanguageText(4242, "T.lan"), "");
    EXPECT_TRUE(messages.empty());
}

TEST_F(LanguageTest, ABadIdStopsTheLookupWithoutMessage)
{
    WriteLan({"1001 Prima", "abc rotto", "1002 Dopo"});
    EXPECT_EQ(GetLanguageText(1001, "T.lan"), "Prima");
    EXPECT_EQ(GetLanguageText(1002, "T.lan"), "");
    WriteLan({"1001 Prima", "99999 fuori", "1002 Dopo"});
    EXPECT_EQ(GetLanguageText(1002, "T.lan"), "");
    WriteLan({"1001 Prima", "senzaspazio", "1002 Dopo"});
    EXPECT_EQ(GetLanguageText(1002, "T.lan"), "");
    // A line no language file holds ends the reading as a bad line does.
    WriteLan({"1001 Prima", "1004 " + QString(100 * 1024, 'x'), "1002 Dopo"});
    EXPECT_EQ(GetLanguageText(1001, "T.lan"), "Prima");
    EXPECT_EQ(GetLanguageText(1002, "T.lan"), "");
    EXPECT_TRUE(messages.empty());
}

TEST_F(LanguageTest, MissingFileShowsTheCriticalMessage)
{
    EXPECT_EQ(GetLanguageText(1001, "XX.lan"), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "File Not Found.\r\nMust Have at least one Language File!");
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(messages[0].title, "Errore While Loading");
}

TEST_F(LanguageTest, EveryShippedFileCarriesEveryId)
{
    const int ids[] = {1001, 1003, 2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010,
                       3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3010, 4000, 4001, 4002, 4003,
                       4004, 4005, 4006, 4007, 4010, 4011, 4012, 4013, 4014, 4015, 4016, 4017, 4018,
                       4019, 4020, 4021};
    for (const char* file : {"IT.lan", "EN.lan", "ES.lan"}) {
        for (int id : ids) {
            const QString text = GetLanguageText(id, file);
            EXPECT_FALSE(text.isEmpty() || text == "??????") << file << " " << id;
        }
    }
    EXPECT_EQ(GetLanguageText(2001, "IT.lan"), "Lista  File presenti");
    EXPECT_EQ(GetLanguageText(2008, "IT.lan"), "N° Viaggi identificato;");
    EXPECT_EQ(GetLanguageText(2009, "IT.lan"), "Tempo registrazioni  importato");
    EXPECT_EQ(GetLanguageText(3003, "IT.lan"), "Capacità Serbatoio [Litri]");
    EXPECT_EQ(GetLanguageText(4006, "IT.lan"), "Consumi dal : ");
}

TEST_F(LanguageTest, ApplyLanguageByControlKind)
{
    WriteLan({"1001 Menu", "1003 Cornice", "2000 Etichetta", "1005 Cinque", "10053 Suggerimento", "2001 Mai"});
    QMainWindow window;
    auto* surface = new QWidget(&window);
    window.setCentralWidget(surface);

    auto* tagged = new QLabel("design", surface);
    SetTag(tagged, "2000");
    auto* untagged = new QLabel("keeps", surface);
    auto* badTag = new QLabel("keeps too", surface);
    SetTag(badTag, "x1");
    auto* frame = new QGroupBox("frame", surface);
    SetTag(frame, "1003");
    auto* member = new QPushButton("member", surface);
    SetTag(member, "1005");
    SetIndex(member, 3);
    auto* box = new QLineEdit("typed", surface);
    SetTag(box, "2001");
    QAction* menu1001 = window.menuBar()->addAction("m1");
    SetIndex(menu1001, 1001);
    QAction* menu1000 = window.menuBar()->addAction("m2");
    SetIndex(menu1000, 1000);
    QAction* plain = window.menuBar()->addAction("m3");

    ApplyLanguage(&window, "T.lan");

    EXPECT_EQ(tagged->text(), "Etichetta");
    EXPECT_EQ(untagged->text(), "keeps");
    EXPECT_EQ(badTag->text(), "keeps too");
    EXPECT_EQ(frame->title(), "Cornice");
    EXPECT_EQ(member->text(), "Cinque");
    // Tag and Index joined: 1005 and 3 give 10053, whose text starts at the sixth character.
    EXPECT_EQ(member->toolTip(), " Suggerimento");
    EXPECT_EQ(box->text(), "typed");
    EXPECT_EQ(menu1001->text(), "Menu");
    EXPECT_EQ(menu1000->text(), "m2");
    EXPECT_EQ(plain->text(), "m3");
}

TEST_F(LanguageTest, ButtonFacesFollowTheLanguageCode)
{
    Funzioni::CodiceLingua = "ES";
    QPushButton button;
    LoadButtonFace(&button, "Close");
    EXPECT_EQ(button.property("FacePath").toString(), PathIn("images/button3D_gray_Close_ES.bmp"));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.icon().availableSizes().value(0), QSize(131, 41));
    EXPECT_TRUE(button.text().isEmpty());
}

TEST_F(LanguageTest, MissingFaceShowsItsNameAndNothingStops)
{
    ASSERT_TRUE(QFile::remove(PathIn("images/button3D_gray_Close_IT.bmp")));
    QPushButton button;
    LoadButtonFace(&button, "Close");
    EXPECT_TRUE(button.icon().isNull());
    EXPECT_EQ(button.text(), "Close");
    EXPECT_TRUE(messages.empty());
}

} // namespace
