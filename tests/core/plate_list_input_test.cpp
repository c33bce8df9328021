#include "support/app_folder_test.h"
#include "support/list_picking.h"

#include "analysis/consumption/pelmora_analisi_consumi.h"
#include "analysis/usage/pelmora_analisi_utilizzo2.h"
#include "core/conversions.h"
#include "core/settings.h"
#include "core/store/log_table.h"
#include "core/store/vehicle_registry.h"
#include "core/ui/plate_lists.h"
#include "graph/pelmora_graph.h"
#include "import/archive_folder.h"
#include "import/pelmoravin_import.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using namespace Funzioni;

// The four windows with a plate list, driven by real input. No vehicle has a
// log database, so a plate handler that runs tells the user so; the import
// window's list has no handler and must stay silent whatever happens.
struct PlateWindow {
    const char* name;
    std::function<FormWindow&()> open;
    const char* otherControl; // a control a person may click or tab to
    bool hasHandler;
};

template <class W>
FormWindow& Shown()
{
    Form<W>().Show();
    return Form<W>();
}

const PlateWindow kWindows[] = {
    {"import", Shown<PelmoravinImport>, "Lst_File", false},
    {"usage", Shown<PelmoraAnalisiUtilizzo2>, "Cmb_mese", true},
    {"consumption", Shown<PelmoraAnalisiConsumi>, "Txt_AnalStartH", true},
    {"graph", Shown<PelmoraGraph>, "Txt_DisplayStartH", true},
};

const QString kPlate = QStringLiteral("AB123CD");

QComboBox* PlateBox(FormWindow& window) { return window.findChild<QComboBox*>("Cmb_Targa"); }

class PlateListInputTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        ASSERT_TRUE(OpenVehicleRegistry(PathAnagrafica));
        for (const QString& plate : {kPlate, QStringLiteral("ZZ999ZZ")})
            ASSERT_TRUE(AddVehicleRecord({plate, "Iveco", 300, 500, 0.85, 0.7, "-"}));
        CloseVehicleRegistry();
    }

    QString MissingDatabaseText() const
    {
        return "Non esistono dati del mezzo targato " + kPlate + " per l'anno " + AnnoCorrente;
    }

    // Starts every case from a new window and no messages.
    void Fresh()
    {
        FormWindow::DestroyAll();
        messages.clear();
    }
};

TEST_F(PlateListInputTest, EveryWayOfPickingFromTheListChoosesOnce)
{
    for (const PlateWindow& w : kWindows) {
        for (PickBy way : {PickBy::PopupClick, PickBy::PopupKeys, PickBy::ArrowKeys}) {
            SCOPED_TRACE(testing::Message() << w.name << " way " << static_cast<int>(way));
            Fresh();
            FormWindow& window = w.open();
            PickFromList(PlateBox(window), kPlate, way);
            QCoreApplication::processEvents();
            EXPECT_EQ(MessageTexts(), w.hasHandler ? QStringList{MissingDatabaseText()} : QStringList{});
        }
    }
}

// How a person ends the typing of a plate without picking it.
struct Ending {
    const char* name;
    std::function<void(FormWindow&, const PlateWindow&)> act;
    bool windowGoes;
};

const Ending kEndings[] = {
    {"Tab", [](FormWindow& window, const PlateWindow&) { QTest::keyClick(PlateBox(window), Qt::Key_Tab); }, false},
    {"Enter", [](FormWindow& window, const PlateWindow&) { QTest::keyClick(PlateBox(window), Qt::Key_Return); },
     false},
    {"click elsewhere",
     [](FormWindow& window, const PlateWindow& w) {
         QWidget* other = window.findChild<QWidget*>(w.otherControl);
         QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(4, other->height() / 2));
     },
     false},
    {"Chiudi",
     [](FormWindow& window, const PlateWindow&) {
         QTest::mouseClick(window.findChild<QPushButton*>("Cmd_Close"), Qt::LeftButton);
     },
     true},
    {"close box", [](FormWindow& window, const PlateWindow&) { window.close(); }, true},
    {"destruction", [](FormWindow& window, const PlateWindow&) { delete &window; }, true},
};

TEST_F(PlateListInputTest, ATypedPlateIsChosenByNoMoveOfTheFocus)
{
    for (const PlateWindow& w : kWindows) {
        for (const Ending& ending : kEndings) {
            SCOPED_TRACE(testing::Message() << w.name << " then " << ending.name);
            Fresh();
            FormWindow& window = w.open();
            QPointer<FormWindow> alive(&window);
            TypeInto(PlateBox(window), kPlate);
            ending.act(window, w);
            QCoreApplication::processEvents();
            EXPECT_EQ(MessageTexts(), QStringList{});
            if (ending.windowGoes)
                EXPECT_TRUE(!alive || !alive->IsLoaded());
            else
                EXPECT_EQ(PlateBox(window)->currentText(), kPlate);
        }
    }
}

TEST_F(PlateListInputTest, TheListStillChoosesAfterATypedPlateLostTheFocus)
{
    for (const PlateWindow& w : kWindows) {
        if (!w.hasHandler)
            continue;
        SCOPED_TRACE(w.name);
        Fresh();
        FormWindow& window = w.open();
        TypeInto(PlateBox(window), kPlate);
        QTest::keyClick(PlateBox(window), Qt::Key_Tab);
        PickFromList(PlateBox(window), kPlate);
        EXPECT_EQ(MessageTexts(), QStringList{MissingDatabaseText()});
    }
}

// Texts a person may type that an entry begins with, or equals but for the
// letter case: each is the plate typed, never the entry.
const char* const kTypedPlates[] = {"AB123C", "ab123cd", "zz9"};

TEST_F(PlateListInputTest, ATypedPlateStaysAsTypedInEveryList)
{
    for (const PlateWindow& w : kWindows) {
        for (const char* typed : kTypedPlates) {
            for (Qt::Key end : {Qt::Key_Tab, Qt::Key_Return}) {
                SCOPED_TRACE(testing::Message() << w.name << " " << typed << " key " << end);
                Fresh();
                QComboBox* box = PlateBox(w.open());
                TypeInto(box, QString::fromLatin1(typed));
                EXPECT_EQ(box->lineEdit()->text(), typed) << "while typing";
                QTest::keyClick(box, end);
                QCoreApplication::processEvents();
                EXPECT_EQ(box->currentText(), typed);
                EXPECT_EQ(box->currentIndex(), -1);
            }
        }
    }
}

TEST_F(PlateListInputTest, TheImportFilesUnderThePlateTyped)
{
    const QString logger = PathIn("logger");
    ASSERT_TRUE(QDir().mkpath(logger));
    const int year = DateTime::Now().Year();
    for (const char* typed : kTypedPlates) {
        SCOPED_TRACE(typed);
        const QString plate = QString::fromLatin1(typed);
        QFile csv(logger + "/LOG_1.csv");
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write("17/06/2013 10:00:00,1,2,3,\r\n");
        csv.close();
        Fresh();
        auto& window = static_cast<PelmoravinImport&>(Shown<PelmoravinImport>());
        window.Dir->SetPath(logger);
        TypeInto(window.Cmb_Targa, plate);
        QTest::mouseClick(window.Cmd_Import, Qt::LeftButton);

        EXPECT_TRUE(QFile::exists(PathIn("DATA/" + LogDatabaseName(plate, year) + ".mdb")));
        EXPECT_TRUE(QDir(PathIn("DATA/" + ArchiveFolderName(plate, DateTime::Now(), 1))).exists());
        for (const QString& registered : {kPlate, QStringLiteral("ZZ999ZZ")})
            EXPECT_FALSE(QFile::exists(PathIn("DATA/" + LogDatabaseName(registered, year) + ".mdb")));
        EXPECT_FALSE(QFile::exists(logger + "/LOG_1.csv"));
    }
}

} // namespace
