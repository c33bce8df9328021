#include "support/app_folder_test.h"
#include "support/scoped_locale.h"

#include "core/ui/pelmoravin_main.h"
#include "core/ui/pelmoravin_option.h"
#include "core/settings.h"
#include "core/text_file.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <optional>

namespace {

const char* const kFaceButtons[] = {"Cmd_scrivirec", "Cmd_Anagrafica", "Cmd_Esci",
                                    "Cmd_Grafici",   "Cmd_Trips",      "Cmd_Statistics"};

struct Settings {
    int16_t tipoDB, lingua, capacita;
    QString codice;
    friend bool operator==(const Settings&, const Settings&) = default;
};

Settings CurrentSettings()
{
    return {Funzioni::TipoDB, Funzioni::Lingua, Funzioni::CapacitaSerbatoio, Funzioni::CodiceLingua};
}

// What the options dialog may change on the main window.
QStringList MainWindowTexts(PelmoravinMain& main)
{
    QStringList texts = {main.windowTitle(), main.Mnu_opzioni->text(), main.Frame1->title()};
    for (const char* name : kFaceButtons)
        texts << main.findChild<QPushButton*>(name)->property("FacePath").toString();
    return texts;
}

QString CheckedButton(const QGroupBox* frame)
{
    for (const QRadioButton* button : frame->findChildren<QRadioButton*>()) {
        if (button->isChecked())
            return button->objectName();
    }
    return {};
}

class OptionsDialogTest : public AppFolderTest {
protected:
    PelmoravinMain& Main()
    {
        Form<PelmoravinMain>().Show();
        return Form<PelmoravinMain>();
    }
    PelmoravinOption& OpenFromMenu()
    {
        Main().Mnu_opzioni->trigger();
        PelmoravinOption& dialog = Form<PelmoravinOption>();
        EXPECT_TRUE(dialog.IsLoaded());
        return dialog;
    }
    PelmoravinOption& Open()
    {
        Form<PelmoravinOption>().Show();
        return Form<PelmoravinOption>();
    }
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void ExpectNotANumberMessage()
    {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Inserire un valore numerico");
        EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
        EXPECT_EQ(messages[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(messages[0].title, "Pelmoravin");
    }
};

// The capacity box reads numbers through the system's number format.
class OptionsDialogLocaleTest : public OptionsDialogTest, public ::testing::WithParamInterface<QLocale> {
protected:
    void SetUp() override
    {
        OptionsDialogTest::SetUp();
        locale_.emplace(GetParam());
    }
    void TearDown() override
    {
        locale_.reset();
        OptionsDialogTest::TearDown();
    }

private:
    std::optional<ScopedDefaultLocale> locale_;
};

INSTANTIATE_TEST_SUITE_P(Locales, OptionsDialogLocaleTest,
                         ::testing::Values(DecimalPointLocale(), DecimalCommaLocale()),
                         [](const auto& info) { return info.param.decimalPoint() == "." ? "DecimalPoint" : "DecimalComma"; });

TEST_P(OptionsDialogLocaleTest, OpeningAndClosingChangesNothing)
{
    struct Case {
        const char *tipoDB, *lingua, *capacita;
        const char *formatButton, *languageButton, *shown;
    };
    const Case cases[] = {
        {" 0", " 0", " 250", "Opt_Access97", "Opt_ITA", "250"},
        {" 2", " 1", "-5", "Opt_Access2k2", "Opt_ENG", "-5"},
        {" 1", " 2", " 32767", "Opt_Access2000", "Opt_ESP", "32767"},
        {" 7", "-1", " 0", "", "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_TRUE(WriteTextFile(Funzioni::SettingsFilePath(),
                                  {"x", "x", c.tipoDB, "x", c.capacita, "x", " 25", "x", " 0", "x", " 0", "x", c.lingua}));
        PelmoravinMain& main = Main();
        const Settings before = CurrentSettings();
        const QStringList textsBefore = MainWindowTexts(main);

        PelmoravinOption& dialog = OpenFromMenu();
        EXPECT_EQ(CheckedButton(dialog.Frm_TipoDB), c.formatButton);
        EXPECT_EQ(CheckedButton(dialog.Frm_language), c.languageButton);
        EXPECT_EQ(dialog.Txt_Capacita->text(), c.shown);
        Click(dialog.Cmd_Close);

        EXPECT_FALSE(dialog.IsLoaded());
        EXPECT_EQ(CurrentSettings(), before);
        EXPECT_EQ(MainWindowTexts(main), textsBefore);
        ASSERT_TRUE(main.Unload());
    }
    EXPECT_TRUE(messages.empty());
}

TEST_P(OptionsDialogLocaleTest, TypingStoresOnEveryKeyAndClearingKeepsTheLastNumber)
{
    PelmoravinOption& dialog = Open();
    QLineEdit* box = dialog.Txt_Capacita;
    ASSERT_EQ(box->text(), "250");
    std::vector<int16_t> stored;
    QObject::connect(box, &QLineEdit::textChanged, box, [&] { stored.push_back(Funzioni::CapacitaSerbatoio); });

    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "");
    ExpectNotANumberMessage();
    QTest::keyClicks(box, "300");

    EXPECT_EQ(stored, (std::vector<int16_t>{250, 3, 30, 300}));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_P(OptionsDialogLocaleTest, CapacityTextsAndTheValuesTheyStore)
{
    // The whole text must be a number in the system's format; the value is
    // then read with "." as decimal point and rounded halves to even.
    const std::pair<const char*, int16_t> numbers[] = {
        {"12.6", 13}, {"12.5", 12}, {"13.5", 14},   {" 40 ", 40},         {"-7", -7},
        {"0", 0},     {"12,6", 12}, {"32767", 32767}, {"-32768", -32768},
    };
    PelmoravinOption& dialog = Open();
    for (const auto& [text, value] : numbers) {
        SCOPED_TRACE(text);
        Funzioni::CapacitaSerbatoio = 111;
        dialog.Txt_Capacita->setText(text);
        EXPECT_EQ(Funzioni::CapacitaSerbatoio, value);
    }
    EXPECT_TRUE(messages.empty());

    for (const char* text : {"", "abc", "12a", "1 2", "32768", "-32769", "99999999"}) {
        SCOPED_TRACE(text);
        messages.clear();
        Funzioni::CapacitaSerbatoio = 111;
        dialog.Txt_Capacita->setText(text);
        ExpectNotANumberMessage();
        EXPECT_EQ(Funzioni::CapacitaSerbatoio, 111);
    }
}

TEST_F(OptionsDialogTest, ChoosingEnglishReachesTheMainWindowWhenTheDialogCloses)
{
    PelmoravinMain& main = Main();
    const QString caption = main.windowTitle();
    PelmoravinOption& dialog = OpenFromMenu();
    Click(dialog.Opt_ENG);
    EXPECT_EQ(Funzioni::Lingua, 1);
    EXPECT_EQ(main.Mnu_opzioni->text(), "Opzioni");

    Click(dialog.Cmd_Close);
    EXPECT_EQ(Funzioni::CodiceLingua, "EN");
    EXPECT_EQ(main.Mnu_opzioni->text(), "Options");
    EXPECT_EQ(main.Frame1->title(), "Analysis");
    EXPECT_EQ(main.windowTitle(), caption);
    const std::pair<const char*, const char*> faces[] = {
        {"Cmd_scrivirec", "Import"}, {"Cmd_Anagrafica", "Fleet"}, {"Cmd_Esci", "Close"},
        {"Cmd_Grafici", "Graph"},    {"Cmd_Trips", "Trips"},      {"Cmd_Statistics", "Statistics"}};
    for (const auto& [name, face] : faces) {
        auto* button = main.findChild<QPushButton*>(name);
        EXPECT_TRUE(button->property("FacePath").toString().endsWith(QString("button3D_gray_%1_EN.bmp").arg(face)));
        EXPECT_FALSE(button->icon().isNull()) << name;
    }

    // The dialog keeps its own texts in every language.
    PelmoravinOption& reopened = OpenFromMenu();
    EXPECT_EQ(CheckedButton(reopened.Frm_language), "Opt_ENG");
    EXPECT_EQ(reopened.Frm_language->title(), "Lingua");
    EXPECT_EQ(reopened.Cmd_Close->text(), "Chiudi");
    EXPECT_TRUE(messages.empty());
}

TEST_F(OptionsDialogTest, ClosingWithoutTheMainWindowLeavesItUnloaded)
{
    PelmoravinOption& dialog = Open();
    Click(dialog.Opt_ESP);
    Click(dialog.Opt_Access2000);
    Click(dialog.Cmd_Close);
    EXPECT_EQ(CurrentSettings(), (Settings{1, 2, 250, "ES"}));
    EXPECT_FALSE(Form<PelmoravinMain>().IsLoaded());
}

TEST_F(OptionsDialogTest, SettingsFileWrittenAtExitHoldsTheChoices)
{
    PelmoravinMain& main = Main();
    PelmoravinOption& dialog = OpenFromMenu();
    Click(dialog.Opt_Access2k2);
    Click(dialog.Opt_ESP);
    dialog.Txt_Capacita->selectAll();
    QTest::keyClicks(dialog.Txt_Capacita, "400");

    Click(main.Cmd_Esci);
    EXPECT_TRUE(FormWindow::LoadedWindows().isEmpty());
    const auto lines = ReadTextLines(Funzioni::SettingsFilePath());
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 13);
    EXPECT_EQ(lines->at(2), " 2");
    EXPECT_EQ(lines->at(4), " 400");
    EXPECT_EQ(lines->at(12), " 2");
    EXPECT_TRUE(messages.empty());
}

} // namespace
