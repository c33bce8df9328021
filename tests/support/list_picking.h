#pragma once

#include <QString>

class QComboBox;
class QWidget;

// The ways a person picks an entry of a combo box's list.
enum class PickBy {
    PopupClick, // open the list with F4, click the entry
    PopupKeys,  // open the list with F4, arrow keys to the entry, Enter
    ArrowKeys,  // arrow keys on the closed box, one entry per key
};

// Makes the box's window the active one and gives the box the keyboard
// focus, as a click into it does.
void FocusInto(QWidget* widget);

// Picks the entry that shows the text, on a shown window, by real input. With
// ArrowKeys every entry passed on the way is picked in turn, as it is for a
// person.
void PickFromList(QComboBox* box, const QString& text, PickBy way = PickBy::PopupClick);

// Types the text into the box's edit field in place of what it showed.
void TypeInto(QComboBox* box, const QString& text);
