#include "db_test_support.h"
#include "support/app_folder_test.h"

#include "core/settings.h"
#include "core/store/vehicle_registry.h"
#include "core/ui/plate_lists.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <map>

namespace {

using namespace Funzioni;

VehicleRecord Vehicle(const QString& plate, int n)
{
    return {plate, "Iveco Stralis " + QString::number(n), static_cast<int16_t>(300 + n), static_cast<int16_t>(500 + n),
            0.85 + n / 100.0, 300.0 / 500.0 / 0.85, "info " + QString::number(n)};
}

// Plain combo boxes stand in for the windows' plate lists.
class VehicleRegistryTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        for (PlateList list : {PlateList::Import, PlateList::Usage, PlateList::Consumption, PlateList::Graph})
            RegisterPlateList(list, [this, list] {
                ++reached[list];
                return &combos[list];
            });
    }
    void TearDown() override
    {
        for (PlateList list : {PlateList::Import, PlateList::Usage, PlateList::Consumption, PlateList::Graph})
            RegisterPlateList(list, nullptr);
        CloseVehicleRegistry();
        AppFolderTest::TearDown();
    }

    void AddVehicles(const QStringList& plates)
    {
        ASSERT_TRUE(OpenVehicleRegistry(PathAnagrafica));
        for (int i = 0; i < plates.size(); ++i)
            ASSERT_TRUE(AddVehicleRecord(Vehicle(plates[i], i)));
        CloseVehicleRegistry();
    }

    std::vector<VehicleRecord> Rows()
    {
        std::vector<VehicleRecord> rows;
        EXPECT_TRUE(OpenVehicleRegistry(PathAnagrafica));
        for (; AnagraficaRecordset && !AnagraficaRecordset->Eof(); AnagraficaRecordset->MoveNext())
            rows.push_back(ReadVehicleRecord(*AnagraficaRecordset));
        CloseVehicleRegistry();
        return rows;
    }

    QStringList Items(PlateList list)
    {
        QStringList items;
        for (int i = 0; i < combos[list].count(); ++i)
            items << combos[list].itemText(i);
        return items;
    }

    std::map<PlateList, QComboBox> combos;
    std::map<PlateList, int> reached;
};

TEST_F(VehicleRegistryTest, AnEmptyRegistryFillsNoList)
{
    LoadImportVehicleList();
    for (int16_t mode : {1, 2, 3})
        FillVehicleCombo(mode);
    for (auto& [list, combo] : combos)
        EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(reached.empty());
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(VehicleRegistryTest, PlatesAreListedInTheTablesOrderAndAppendedAtEachFill)
{
    AddVehicles({"ZZ999ZZ", "AA111AA", "MM555MM"});
    const QStringList inOrder = {"ZZ999ZZ", "AA111AA", "MM555MM"};

    LoadImportVehicleList();
    EXPECT_EQ(Items(PlateList::Import), inOrder);
    struct Case {
        int16_t mode;
        PlateList list;
    };
    for (const Case& c : {Case{1, PlateList::Usage}, Case{2, PlateList::Consumption}, Case{3, PlateList::Graph}}) {
        SCOPED_TRACE(c.mode);
        FillVehicleCombo(c.mode);
        EXPECT_EQ(Items(c.list), inOrder);
        FillVehicleCombo(c.mode);
        EXPECT_EQ(Items(c.list), inOrder + inOrder);
    }
    EXPECT_EQ(Items(PlateList::Import), inOrder);
    EXPECT_FALSE(AnagraficaRecordset);
}

TEST_F(VehicleRegistryTest, ATypedPlateChoosesNothingEvenWithEnter)
{
    QComboBox list;
    int chosen = 0;
    SetUpPlateList(&list, "- - -", [&chosen] { ++chosen; });
    EXPECT_EQ(list.currentText(), "- - -");
    list.addItems({"AB123CD", "ZZ999ZZ"});
    list.setCurrentIndex(-1);
    list.lineEdit()->clear();
    QTest::keyClicks(&list, "ZZ999ZZ");
    for (QWidget* target : {static_cast<QWidget*>(&list), static_cast<QWidget*>(list.lineEdit())}) {
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
    }
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(list.currentText(), "ZZ999ZZ");
    EXPECT_EQ(list.count(), 2);
}

TEST_F(VehicleRegistryTest, AnyOtherModeReadsTheRegistryAndAddsNothing)
{
    AddVehicles({"AB123CD"});
    for (int16_t mode : {0, 4, -1, 32767})
        FillVehicleCombo(mode);
    for (auto& [list, combo] : combos)
        EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(reached.empty());
    EXPECT_FALSE(AnagraficaRecordset);

    // And a list nobody registered is left alone.
    RegisterPlateList(PlateList::Usage, nullptr);
    FillVehicleCombo(1);
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(VehicleRegistryTest, VehiclesComeBackAsAdded)
{
    VehicleRecord odd = {"XY000XY", " ", -32768, 32767, 1e-9, 123456.789012345, " "};
    AddVehicles({"AB123CD"});
    ASSERT_TRUE(OpenVehicleRegistry(PathAnagrafica));
    // 3 is EXTRA: a vehicle added survives a power cut right after.
    EXPECT_EQ(QueryText(AnagraficaConnection->Handle(), "PRAGMA synchronous").toInt(), 3);
    ASSERT_TRUE(AddVehicleRecord(odd));
    CloseVehicleRegistry();
    EXPECT_EQ(Rows(), (std::vector<VehicleRecord>{Vehicle("AB123CD", 0), odd}));
}

TEST_F(VehicleRegistryTest, AnUpdateChangesOnlyTheRowOfItsPlate)
{
    AddVehicles({"AA111AA", "BB222BB", "CC333CC", "DD444DD"});
    const std::vector<VehicleRecord> before = Rows();

    VehicleRecord third = Vehicle("CC333CC", 9);
    ASSERT_TRUE(OpenVehicleRegistry(PathAnagrafica));
    ASSERT_TRUE(UpdateVehicleRecord(third));
    CloseVehicleRegistry();

    std::vector<VehicleRecord> expected = before;
    expected[2] = third;
    EXPECT_EQ(Rows(), expected);
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(VehicleRegistryTest, AnUnknownPlateOrAPlateTakenChangesNothing)
{
    AddVehicles({"AA111AA", "BB222BB"});
    const std::vector<VehicleRecord> before = Rows();

    ASSERT_TRUE(OpenVehicleRegistry(PathAnagrafica));
    EXPECT_FALSE(UpdateVehicleRecord(Vehicle("ZZ999ZZ", 5)));
    EXPECT_FALSE(UpdateVehicleRecord(Vehicle("aa111aa", 5))); // plates compare exactly
    EXPECT_FALSE(UpdateVehicleRecord(Vehicle("AA111AA ", 5)));
    EXPECT_FALSE(AddVehicleRecord(Vehicle("BB222BB", 5)));
    CloseVehicleRegistry();

    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(MessageTexts(),
              QStringList({"Nessun mezzo con targa ZZ999ZZ in anagrafica: nulla è stato modificato.",
                           "Nessun mezzo con targa aa111aa in anagrafica: nulla è stato modificato.",
                           "Nessun mezzo con targa AA111AA  in anagrafica: nulla è stato modificato.",
                           "La targa BB222BB è già presente in anagrafica: il mezzo non è stato aggiunto."}));
    for (const MessageRequest& m : messages)
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
}

TEST_F(VehicleRegistryTest, AMissingRegistryIsToldAndFillsNothing)
{
    PathAnagrafica = PathIn("DB/none.mdb");
    EXPECT_FALSE(OpenVehicleRegistry(PathAnagrafica));
    FillVehicleCombo(2);
    LoadImportVehicleList();
    EXPECT_EQ(combos[PlateList::Consumption].count(), 0);
    EXPECT_EQ(MessageTexts(), QStringList(3, "Impossibile aprire il database " + PathAnagrafica + ": il file non esiste"));
    EXPECT_FALSE(QFileInfo::exists(PathAnagrafica));

    // A registry database without its table.
    messages.clear();
    EXPECT_FALSE(OpenVehicleRegistry(PathIn("DB/proto97.mdb")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Impossibile aprire il database " + PathIn("DB/proto97.mdb") + ": no such table: Anagrafica");

    // Writing with no registry open.
    messages.clear();
    EXPECT_FALSE(AddVehicleRecord(Vehicle("AA111AA", 1)));
    EXPECT_FALSE(UpdateVehicleRecord(Vehicle("AA111AA", 1)));
    EXPECT_EQ(MessageTexts(), QStringList(2, "Errore Database, comunicare Err: database non aperto"));
}

} // namespace
