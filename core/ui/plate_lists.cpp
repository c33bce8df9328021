#include "plate_lists.h"

#include "core/settings.h"
#include "core/store/vehicle_registry.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <map>
#include <optional>

using namespace Funzioni;

namespace {

std::map<PlateList, std::function<QComboBox*()>>& Lists()
{
    static std::map<PlateList, std::function<QComboBox*()>> lists;
    return lists;
}

// Enter in the box would run the plate handler for a typed text that equals
// an entry; a typed text must choose nothing.
class TypedTextChoosesNothing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

QStringList RegistryPlates()
{
    QStringList plates;
    if (!OpenVehicleRegistry(PathAnagrafica))
        return plates;
    Recordset& rows = *AnagraficaRecordset;
    if (!rows.Bof() && !rows.Eof())
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext())
            plates << rows.FieldText(kTarga);
    CloseVehicleRegistry();
    return plates;
}

// The plates are read and the registry closed before the window is reached,
// so a window whose load handler fills its own list meanwhile cannot disturb
// the walk over the shared registry table.
void FillPlateList(std::optional<PlateList> list)
{
    const QStringList plates = RegistryPlates();
    if (!list || plates.isEmpty())
        return;
    const auto found = Lists().find(*list);
    if (found == Lists().end() || !found->second)
        return;
    QComboBox* combo = found->second();
    if (!combo)
        return;
    // Adding the first plate would show it as chosen; the list keeps what it
    // showed, the no-plate text of its window.
    const bool noneChosen = combo->currentIndex() < 0;
    const QString shown = combo->currentText();
    combo->addItems(plates);
    if (noneChosen) {
        combo->setCurrentIndex(-1);
        combo->setEditText(shown);
    }
}

} // namespace

void RegisterPlateList(PlateList list, std::function<QComboBox*()> combo) { Lists()[list] = std::move(combo); }

void SetUpPlateList(QComboBox* combo, const QString& noPlateText)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setEditText(noPlateText);
    auto* filter = new TypedTextChoosesNothing(combo);
    combo->installEventFilter(filter);
    combo->lineEdit()->installEventFilter(filter);
}

namespace Funzioni {

void LoadImportVehicleList() { FillPlateList(PlateList::Import); }

void FillVehicleCombo(int16_t mode)
{
    switch (mode) {
    case 1:
        FillPlateList(PlateList::Usage);
        break;
    case 2:
        FillPlateList(PlateList::Consumption);
        break;
    case 3:
        FillPlateList(PlateList::Graph);
        break;
    default:
        FillPlateList(std::nullopt);
    }
}

} // namespace Funzioni
