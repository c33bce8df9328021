#include "support/app_folder_test.h"

#include "app/wiring/window_wiring.h"

#include "core/ui/busy_guard.h"
#include "core/ui/pelmoravin_main.h"
#include "core/settings.h"
#include "core/text_file.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A stand-in for the working windows: counts its loads and notes what the
// disk held when it was closed.
class ProbeWindow : public FormWindow {
public:
    int loads = 0;
    bool settingsWrittenBeforeUnload = false;
    QPushButton* Cmd_Close = nullptr;

protected:
    void CreateControls(QWidget* surface) override
    {
        Cmd_Close = new QPushButton(surface);
        Cmd_Close->setObjectName("Cmd_Close");
    }
    void Form_Load() override { ++loads; }
    void Form_Unload() override { settingsWrittenBeforeUnload = QFile::exists(Funzioni::SettingsFilePath()); }
};

class MainWindowTest : public AppFolderTest {
protected:
    PelmoravinMain& Main()
    {
        Form<PelmoravinMain>().Show();
        return Form<PelmoravinMain>();
    }
};

TEST_F(MainWindowTest, FirstStartShowsItalianTextsAndFaces)
{
    Funzioni::CodiceLingua.clear();
    PelmoravinMain& main = Main();
    EXPECT_EQ(main.windowTitle(), "Pelmoravin  ver 1. 1");
    EXPECT_EQ(main.findChild<QGroupBox*>("Frame1")->title(), "Analisi");
    EXPECT_EQ(main.findChild<QAction*>("Mnu_opzioni")->text(), "Opzioni");
    const std::pair<const char*, const char*> faces[] = {
        {"Cmd_scrivirec", "Import"}, {"Cmd_Anagrafica", "Fleet"}, {"Cmd_Esci", "Close"},
        {"Cmd_Grafici", "Graph"},    {"Cmd_Trips", "Trips"},      {"Cmd_Statistics", "Statistics"}};
    for (const auto& [name, face] : faces) {
        auto* button = main.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->property("FacePath").toString().endsWith(QString("button3D_gray_%1_IT.bmp").arg(face)));
        EXPECT_FALSE(button->icon().isNull()) << name;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, EnglishSettingsGiveEnglishTexts)
{
    ASSERT_TRUE(WriteTextFile(Funzioni::SettingsFilePath(),
                              {"x", "x", " 0", "x", " 250", "x", " 25", "x", " 0", "x", " 0", "x", " 1"}));
    PelmoravinMain& main = Main();
    EXPECT_EQ(main.findChild<QAction*>("Mnu_opzioni")->text(), "Options");
    EXPECT_EQ(main.findChild<QGroupBox*>("Frame1")->title(), "Analysis");
    EXPECT_TRUE(main.Cmd_Esci->property("FacePath").toString().endsWith("button3D_gray_Close_EN.bmp"));
}

TEST_F(MainWindowTest, AboutBoxText)
{
    Main().findChild<QAction*>("Mnu_About_Pelmoravin")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Pelmoravin versione 1. 1\r\n"));
    EXPECT_EQ(messages[0].title, "About");
    EXPECT_EQ(messages[0].icon, MsgIcon::Information);
}

TEST_F(MainWindowTest, LauncherOpensOneWindowAndReloadsAfterClose)
{
    PelmoravinMain::SetLauncher(PelmoravinMain::Launcher::Fleet, [] { Form<ProbeWindow>().Show(); });
    PelmoravinMain& main = Main();
    QTest::mouseClick(main.Cmd_Anagrafica, Qt::LeftButton);
    QTest::mouseClick(main.Cmd_Anagrafica, Qt::LeftButton);
    ProbeWindow& probe = Form<ProbeWindow>();
    EXPECT_EQ(probe.loads, 1);
    EXPECT_EQ(FormWindow::LoadedWindows().size(), 2);
    ASSERT_TRUE(probe.Unload());
    EXPECT_EQ(probe.findChild<QPushButton*>("Cmd_Close"), nullptr);
    ASSERT_TRUE(main.Unload());
    EXPECT_EQ(main.findChild<QAction*>("Mnu_About_Pelmoravin"), nullptr);
    main.Show();
    QTest::mouseClick(main.Cmd_Anagrafica, Qt::LeftButton);
    EXPECT_EQ(&Form<ProbeWindow>(), &probe);
    EXPECT_EQ(probe.loads, 2);
    PelmoravinMain::SetLauncher(PelmoravinMain::Launcher::Fleet, nullptr);
}

TEST_F(MainWindowTest, UnwiredButtonDoesNothing)
{
    PelmoravinMain::SetLauncher(PelmoravinMain::Launcher::Graph, nullptr);
    PelmoravinMain& main = Main();
    QTest::mouseClick(main.Cmd_Grafici, Qt::LeftButton);
    EXPECT_EQ(FormWindow::LoadedWindows().size(), 1);
    WireWindows();
}

TEST_F(MainWindowTest, ShutDownWritesSettingsOnceBeforeClosingTheOthers)
{
    PelmoravinMain& main = Main();
    Form<ProbeWindow>().Show();
    Form<ProbeWindow>().hide(); // hidden windows are closed too
    Funzioni::LivelloAllertVelocita = 80;
    QTest::mouseClick(main.Cmd_Esci, Qt::LeftButton);
    EXPECT_TRUE(FormWindow::LoadedWindows().isEmpty());
    EXPECT_TRUE(Form<ProbeWindow>().settingsWrittenBeforeUnload);
    const auto lines = ReadTextLines(Funzioni::SettingsFilePath());
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 13);
    EXPECT_EQ(lines->at(2), " 0");
    EXPECT_EQ(lines->at(4), " 250");
    EXPECT_EQ(lines->at(6), " 25");
    EXPECT_EQ(lines->at(8), " 80");
    EXPECT_EQ(lines->at(10), " 0");
    EXPECT_EQ(lines->at(12), " 0");
}

TEST_F(MainWindowTest, UnwritableSettingsAreReportedAndTheProgramStillCloses)
{
    PelmoravinMain& main = Main();
    ASSERT_TRUE(QDir().mkdir(Funzioni::SettingsFilePath()));
    ASSERT_TRUE(main.Unload());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("Pelmoravinini.ini"));
}

TEST_F(MainWindowTest, ClosingIsRefusedWhileAnActionRuns)
{
    PelmoravinMain& main = Main();
    {
        BusyScope busy;
        EXPECT_FALSE(main.Unload());
        EXPECT_TRUE(main.IsLoaded());
        EXPECT_EQ(messages.size(), 1u);
    }
    EXPECT_TRUE(main.Unload());
}

} // namespace
