#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QComboBox;

namespace Funzioni {

// Append every plate of the registry (PathAnagrafica), in the table's order,
// to the plate list of the import window, or of the window that the mode
// names: 1 usage chart, 2 consumption, 3 graph. Any other mode reads the
// registry and adds nothing. Lists are not cleared first.
void LoadImportVehicleList();
void FillVehicleCombo(int16_t mode);

} // namespace Funzioni

// The plate lists (Cmb_Targa) of the windows that choose a vehicle.
enum class PlateList { Import, Usage, Consumption, Graph };
// Window code tells how to reach a list: the getter loads its window first
// when it is not loaded, and is called only when there are plates to add.
void RegisterPlateList(PlateList list, std::function<QComboBox*()> combo);
// Makes a combo box a plate list showing its window's no-plate text, and
// runs `chosen` (when given) each time the user picks a plate from the list:
// a click or a keyboard selection in the opened list, or an arrow key on the
// closed box. A plate may be typed into the box, and stays as typed, letter
// case included (nothing completes it from the entries); but nothing else
// chooses: not the typing, Enter, the focus leaving the box, nor the window
// closing or going.
void SetUpPlateList(QComboBox* combo, const QString& noPlateText, std::function<void()> chosen = {});
