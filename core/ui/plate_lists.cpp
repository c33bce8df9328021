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

// Runs a window's plate handler when the user picks a plate from the list:
// a click or a keyboard selection in the opened list, or an arrow key on the
// closed box. The box reports those as activated, but it also reports a typed
// text that equals an entry as activated when the typing ends (Enter, or the
// focus leaving the box by Tab, a click elsewhere, a close or the window's
// destruction). Those reports come from the end of editing, which this object
// brackets, and choose nothing.
class PlatePicks : public QObject {
public:
    PlatePicks(QComboBox* combo, std::function<void()> chosen) : QObject(combo), combo_(combo), chosen_(std::move(chosen))
    {
    }

    // The line edit's end of editing is heard first here, then by the box,
    // then here again: slots run in the order they were connected.
    void OpenBracket() { editingEnds_ = true; }
    void CloseBracket() { editingEnds_ = false; }

    void Activated()
    {
        // A box that is not shown cannot be picked from: its window is
        // closing or going.
        if (editingEnds_ || !chosen_ || !combo_->isVisible())
            return;
        chosen_();
    }

protected:
    // Enter would end the typing with the typed text as a choice.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

private:
    QComboBox* combo_;
    std::function<void()> chosen_;
    bool editingEnds_ = false;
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

void SetUpPlateList(QComboBox* combo, const QString& noPlateText, std::function<void()> chosen)
{
    auto* picks = new PlatePicks(combo, std::move(chosen));
    auto* edit = new QLineEdit(combo);
    edit->setPalette(combo->palette());
    QObject::connect(edit, &QLineEdit::editingFinished, picks, &PlatePicks::OpenBracket);
    combo->setLineEdit(edit);
    // The box would complete a typed plate from the entries, ignoring the
    // letter case: "AB123C" would become "AB123CD" and be imported as it.
    combo->setCompleter(nullptr);
    QObject::connect(edit, &QLineEdit::editingFinished, picks, &PlatePicks::CloseBracket);
    QObject::connect(combo, &QComboBox::activated, picks, &PlatePicks::Activated);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setEditText(noPlateText);
    combo->installEventFilter(picks);
    edit->installEventFilter(picks);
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
