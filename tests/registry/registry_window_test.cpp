#include "registry_test_support.h"
#include "support/scoped_locale.h"

#include "core/ui/controls.h"
#include "core/db_test_support.h"
#include "core/store/fleet_list.h"
#include "core/language.h"
#include "core/ui/pelmoravin_main.h"

#include <QLabel>
#include <QPixmap>

#include <functional>
#include <optional>

namespace {

using RegistryWindowTest = RegistryTest;

// Writes and the sensor constant read numbers through the system's format.
class RegistryWindowLocaleTest : public RegistryTest, public ::testing::WithParamInterface<QLocale> {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        locale_.emplace(GetParam());
    }
    void TearDown() override
    {
        locale_.reset();
        RegistryTest::TearDown();
    }

private:
    std::optional<ScopedDefaultLocale> locale_;
};

INSTANTIATE_TEST_SUITE_P(Locales, RegistryWindowLocaleTest,
                         ::testing::Values(DecimalPointLocale(), DecimalCommaLocale()),
                         [](const auto& info) { return info.param.decimalPoint() == "." ? "DecimalPoint" : "DecimalComma"; });

const VehicleBoxTexts kBlankMask{"", "", "0", "0", "0", "0", ""};

} // namespace

TEST_F(RegistryWindowTest, OpensFromTheFleetButtonInTheChosenLanguage)
{
    struct Caption {
        const char *control, *tag, *it, *en;
    };
    const Caption captions[] = {
        {"Lbl_DB", "3000", "Targa:", "Plate:"},
        {"Label3", "3001", "Marca - Modello", "Make - Model"},
        {"Label7", "3002", "Altre info", "Other info"},
        {"Label2", "3003", "Capacità Serbatoio [Litri]", "Tank capacity [Litres]"},
        {"Label4", "3004", "Altezza Serbatoio [mm]", "Tank height [mm]"},
        {"Label5", "3005", "Coefficente Gasolio", "Fuel coefficient"},
        {"Label6", "3006", "K-sensore", "Sensor K"},
        {"Cmd_calcolaK", "3007", "Calcola K sensore", "Compute sensor K"},
        {"Cmd_piuLista", "", "+", "+"},
        {"Cmd_menoLista", "", "-", "-"},
    };
    const std::pair<const char*, const char*> faces[] = {
        {"Cmd_Close", "Close"}, {"Cmd_Aggiorna", "update"}, {"Cmd_Inserisci", "Insert"}};
    const char* const boxes[] = {"Txt_Targa",   "Txt_MarcaModello", "Txt_AltreInfo", "Txt_Capacita",
                                 "Txt_Altezza", "Txt_KGasolio",     "Txt_Ksensore"};

    Form<PelmoravinMain>().Show();
    for (const char* code : {"IT", "EN"}) {
        SCOPED_TRACE(code);
        Funzioni::CodiceLingua = code;
        Click(Form<PelmoravinMain>().Cmd_Anagrafica);
        PelmoraAnagrafica& w = Form<PelmoraAnagrafica>();
        ASSERT_TRUE(w.IsLoaded());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), "Pelmoravin - Anagrafica");
        EXPECT_EQ(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)); // the border can be resized

        for (const Caption& c : captions) {
            SCOPED_TRACE(c.control);
            const QWidget* control = w.findChild<QWidget*>(c.control);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(Tag(control), c.tag);
            const QString text = qobject_cast<const QLabel*>(control) ? static_cast<const QLabel*>(control)->text()
                                                                     : static_cast<const QPushButton*>(control)->text();
            EXPECT_EQ(text, QString(code) == "IT" ? c.it : c.en);
        }
        for (const auto& [name, face] : faces) {
            SCOPED_TRACE(name);
            const auto* button = w.findChild<QPushButton*>(name);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->property("FacePath").toString(), ButtonBitmapPath(face));
            EXPECT_TRUE(ButtonBitmapPath(face).endsWith(QString("_%1_%2.bmp").arg(face, code)));
            EXPECT_FALSE(button->icon().isNull());
        }
        for (const char* name : boxes) {
            const auto* box = w.findChild<QLineEdit*>(name);
            ASSERT_NE(box, nullptr) << name;
            EXPECT_TRUE(box->text().isEmpty()) << name; // an empty registry
        }
        const auto* logo = w.findChild<QLabel*>("Picture2");
        ASSERT_NE(logo, nullptr);
        EXPECT_FALSE(logo->pixmap().isNull());

        Click(w.Cmd_Close);
        EXPECT_FALSE(w.IsLoaded());
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(RegistryWindowTest, ThreeVehiclesStepToTheBlankMaskAndStopAlsoAfterAReopen)
{
    AddVehicles(3);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        PelmoraAnagrafica& w = Open();
        EXPECT_EQ(w.IndiceVeicolo, 0);
        EXPECT_EQ(Shown(w), VehicleTexts(SampleVehicle(0)));
        Click(w.Cmd_menoLista);
        EXPECT_EQ(w.IndiceVeicolo, 0);
        EXPECT_EQ(Shown(w), VehicleTexts(SampleVehicle(0)));

        for (int n = 1; n <= 2; ++n) {
            Click(w.Cmd_piuLista);
            EXPECT_EQ(Shown(w), VehicleTexts(SampleVehicle(n)));
        }
        Click(w.Cmd_piuLista);
        EXPECT_EQ(w.IndiceVeicolo, 3);
        EXPECT_EQ(Shown(w), kBlankMask);
        Click(w.Cmd_piuLista);
        EXPECT_EQ(w.IndiceVeicolo, 3);
        EXPECT_EQ(Shown(w), kBlankMask);

        Click(w.Cmd_menoLista);
        EXPECT_EQ(Shown(w), VehicleTexts(SampleVehicle(2)));
        Click(w.Cmd_piuLista);
        // Closed on the blank mask: the next opening starts again at the first vehicle.
        Click(w.Cmd_Close);
        EXPECT_FALSE(w.IsLoaded());
    }
    EXPECT_EQ(Funzioni::NumeroVeicoli, 3);
    EXPECT_EQ(Funzioni::ElencoTarghe[2], SampleVehicle(2).Targa);
    EXPECT_TRUE(Funzioni::ElencoTarghe[3].isEmpty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(RegistryWindowTest, EmptyRegistryShowsEmptyBoxesAndInsertAddsTheFirstVehicle)
{
    PelmoraAnagrafica& w = Open();
    EXPECT_EQ(Shown(w), VehicleBoxTexts{});
    Click(w.Cmd_piuLista);
    Click(w.Cmd_menoLista);
    EXPECT_EQ(w.IndiceVeicolo, 0);
    EXPECT_EQ(Shown(w), VehicleBoxTexts{});

    Type(w, VehicleTexts(SampleVehicle(7)));
    Click(w.Cmd_Inserisci);
    EXPECT_TRUE(messages.empty()); // no question before an insert
    EXPECT_EQ(Stored(), std::vector<VehicleRecord>{SampleVehicle(7)});
}

TEST_P(RegistryWindowLocaleTest, UpdateAsksThenWritesTheBoxesOverTheShownVehicleOnly)
{
    AddVehicles(3);
    PelmoraAnagrafica& w = Open();
    Click(w.Cmd_piuLista);
    const VehicleRecord before = SampleVehicle(1);
    Type(w, {before.Targa, "", "251.5", "250,5", LocalDecimal("0.85"), LocalDecimal("0.588"), ""});
    Click(w.Cmd_Aggiorna);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, GetLanguageText(3010, "IT.lan"));
    EXPECT_FALSE(messages[0].text.isEmpty());
    EXPECT_EQ(messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(messages[0].title, "Richiesta conferma");
    EXPECT_EQ(w.Txt_MarcaModello->text(), " ");
    EXPECT_EQ(w.Txt_AltreInfo->text(), " ");
    const VehicleRecord after{before.Targa, " ", 252, 250, 0.85, 0.588, " "};
    EXPECT_EQ(Stored(), (std::vector<VehicleRecord>{SampleVehicle(0), after, SampleVehicle(2)}));

    // The window's copy keeps what was loaded until the next load.
    Click(w.Cmd_piuLista);
    Click(w.Cmd_menoLista);
    EXPECT_EQ(Shown(w), VehicleTexts(before));
    Click(w.Cmd_Close);
    Open();
    Click(w.Cmd_piuLista);
    EXPECT_EQ(Shown(w), VehicleTexts(after));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(RegistryWindowTest, CancelledUpdateChangesNothing)
{
    AddVehicles(2);
    PelmoraAnagrafica& w = Open();
    VehicleBoxTexts typed = VehicleTexts(SampleVehicle(0));
    typed.marcaModello.clear();
    typed.capacita = "999";
    Type(w, typed);
    answers.push_back(MsgResult::Cancel);
    Click(w.Cmd_Aggiorna);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(Shown(w), typed);
    EXPECT_EQ(Stored(), (std::vector<VehicleRecord>{SampleVehicle(0), SampleVehicle(1)}));
}

TEST_F(RegistryWindowTest, InsertedVehicleIsReachableOnlyAfterAReload)
{
    AddVehicles(3);
    PelmoraAnagrafica& w = Open();
    for (int step = 0; step < 3; ++step)
        Click(w.Cmd_piuLista);
    VehicleRecord added = SampleVehicle(3);
    added.AltreInfo.clear();
    Type(w, VehicleTexts(added));
    Click(w.Cmd_Inserisci);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(w.Txt_AltreInfo->text(), " ");
    ASSERT_EQ(Stored().size(), 4u);
    EXPECT_EQ(Stored()[3], WithBlankTexts(added));

    Click(w.Cmd_menoLista);
    Click(w.Cmd_piuLista);
    EXPECT_EQ(Shown(w), kBlankMask);
    Click(w.Cmd_piuLista);
    EXPECT_EQ(Shown(w), kBlankMask);
    EXPECT_EQ(Funzioni::NumeroVeicoli, 3);

    Click(w.Cmd_Close);
    Open();
    for (int step = 0; step < 3; ++step)
        Click(w.Cmd_piuLista);
    EXPECT_EQ(Shown(w), VehicleTexts(WithBlankTexts(added)));
    Click(w.Cmd_piuLista);
    EXPECT_EQ(Shown(w), kBlankMask);
}

TEST_F(RegistryWindowTest, RefusedWritesSayWhyOnceAndWriteNothing)
{
    struct Case {
        const char* name;
        int vehicles;
        std::function<void(VehicleBoxTexts&)> edit;
        QPushButton* PelmoraAnagrafica::*button;
        bool asked;
        const char* told;
    };
    auto newPlate = [](VehicleBoxTexts& t) { t.targa = "NEW01"; };
    const Case cases[] = {
        {"a 17th vehicle", 16, newPlate, &PelmoraAnagrafica::Cmd_Inserisci, false,
         "L'anagrafica contiene già 16 mezzi"},
        {"coefficient not a number", 3, [](VehicleBoxTexts& t) { t.kGasolio = "abc"; },
         &PelmoraAnagrafica::Cmd_Aggiorna, false, "Coefficente Gasolio:"},
        {"sensor constant not a number", 3, [&](VehicleBoxTexts& t) { newPlate(t), t.kSensore = ""; },
         &PelmoraAnagrafica::Cmd_Inserisci, false, "K-sensore:"},
        {"capacity beyond 16 bits", 3, [&](VehicleBoxTexts& t) { newPlate(t), t.capacita = "32768"; },
         &PelmoraAnagrafica::Cmd_Inserisci, false, "Capacità Serbatoio [Litri]:"},
        {"height beyond 16 bits", 3, [](VehicleBoxTexts& t) { t.altezza = "-40000"; },
         &PelmoraAnagrafica::Cmd_Aggiorna, false, "Altezza Serbatoio [mm]:"},
        {"a plate the registry does not hold", 3, newPlate, &PelmoraAnagrafica::Cmd_Aggiorna, true,
         "Nessun mezzo con targa NEW01"},
        {"a plate the registry holds", 3, [](VehicleBoxTexts&) {}, &PelmoraAnagrafica::Cmd_Inserisci, false,
         "La targa AB100CD è già presente"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormWindow::DestroyAll();
        ExecSql(Funzioni::PathAnagrafica, "DELETE FROM Anagrafica");
        messages.clear();
        AddVehicles(c.vehicles);
        const std::vector<VehicleRecord> before = Stored();
        PelmoraAnagrafica& w = Open();
        VehicleBoxTexts typed = Shown(w);
        c.edit(typed);
        Type(w, typed);
        Click(w.*c.button);

        ASSERT_EQ(messages.size(), c.asked ? 2u : 1u);
        EXPECT_TRUE(messages.back().text.startsWith(c.told)) << qPrintable(messages.back().text);
        EXPECT_NE(messages.back().icon, MsgIcon::Question);
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(Funzioni::AnagraficaRecordset, nullptr); // closed again
    }
}

TEST_P(RegistryWindowLocaleTest, SensorConstantFillsItsBoxOrSaysWhy)
{
    AddVehicles(1);
    PelmoraAnagrafica& w = Open();
    w.Txt_Capacita->setText("250");
    w.Txt_Altezza->setText("500");
    w.Txt_KGasolio->setText(LocalDecimal("1"));
    Click(w.Cmd_calcolaK);
    EXPECT_EQ(w.Txt_Ksensore->text(), LocalDecimal("0.500"));
    EXPECT_TRUE(messages.empty());

    w.Txt_Altezza->setText("0");
    Click(w.Cmd_calcolaK);
    w.Txt_Altezza->setText("500");
    w.Txt_KGasolio->setText("uno");
    Click(w.Cmd_calcolaK);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.contains("diversi da 0")) << qPrintable(messages[0].text);
    EXPECT_TRUE(messages[1].text.startsWith("Coefficente Gasolio:")) << qPrintable(messages[1].text);
    EXPECT_EQ(w.Txt_Ksensore->text(), LocalDecimal("0.500"));
    EXPECT_EQ(Stored(), std::vector<VehicleRecord>{SampleVehicle(0)}); // nothing is stored
}

TEST_F(RegistryWindowTest, MoreThanSixteenRowsLoadTheFirstSixteenAndSaySoOncePerLoad)
{
    AddVehicles(18);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        PelmoraAnagrafica& w = Open();
        ASSERT_EQ(messages.size(), static_cast<size_t>(opening));
        EXPECT_EQ(messages.back().text, "L'anagrafica contiene 18 mezzi: sono mostrati solo i primi 16.");
        EXPECT_EQ(Funzioni::NumeroVeicoli, 16);
        for (int step = 0; step < 20; ++step)
            Click(w.Cmd_piuLista);
        EXPECT_EQ(w.IndiceVeicolo, 15);
        EXPECT_EQ(Shown(w), VehicleTexts(SampleVehicle(15)));
        Click(w.Cmd_Close);
    }
}

TEST_F(RegistryWindowTest, ReloadAfterTheRegistryShrankLeavesNoOldVehicleInTheBlankMask)
{
    AddVehicles(4);
    Open();
    Form<PelmoraAnagrafica>().Unload();
    ExecSql(Funzioni::PathAnagrafica, "DELETE FROM Anagrafica WHERE Targa = '" + SampleVehicle(3).Targa + "'");
    PelmoraAnagrafica& w = Open();
    for (int step = 0; step < 3; ++step)
        Click(w.Cmd_piuLista);
    EXPECT_EQ(Shown(w), kBlankMask);
}

TEST_F(RegistryWindowTest, AStoredValueBeyondSixteenBitsIsShownAsItIsAndNeverWrittenBack)
{
    AddVehicles(2);
    // As another tool may leave them: one value past each end of 16 bits.
    ExecSql(Funzioni::PathAnagrafica, "UPDATE Anagrafica SET Altezza = 99999 WHERE Targa = 'AB101CD'");
    ExecSql(Funzioni::PathAnagrafica, "UPDATE Anagrafica SET Capacita = -40000 WHERE Targa = 'AB101CD'");
    const std::vector<VehicleRecord> before = Stored();
    PelmoraAnagrafica& w = Open();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Mezzo AB101CD: Capacita -40000 fuori dall'intervallo da -32768 a 32767.\r\n"
                                            "Mezzo AB101CD: Altezza 99999 fuori dall'intervallo"))
        << qPrintable(messages[0].text);
    Click(w.Cmd_piuLista);
    EXPECT_EQ(w.Txt_Capacita->text(), "-40000");
    EXPECT_EQ(w.Txt_Altezza->text(), "99999");

    messages.clear();
    Click(w.Cmd_Aggiorna);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Capacità Serbatoio [Litri]:")) << qPrintable(messages[0].text);
    EXPECT_EQ(Stored(), before);
}

TEST_F(RegistryWindowTest, AVehicleWhosePlateCannotNameItsFilesIsNotAdded)
{
    AddVehicles(1);
    const std::vector<VehicleRecord> before = Stored();
    PelmoraAnagrafica& w = Open();
    VehicleBoxTexts typed = Shown(w);
    typed.targa = QString(238, u'A');
    Type(w, typed);
    messages.clear();
    Click(w.Cmd_Inserisci);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("La targa \"" + typed.targa + "\" è troppo lunga"));
    EXPECT_TRUE(messages[0].text.endsWith("\r\nIl mezzo non è stato aggiunto."));
    EXPECT_EQ(Stored(), before);
}
