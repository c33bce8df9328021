#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// The language texts and button faces put on a window's controls.

// Sets the captions of a window's controls from their Tags (and of its menus
// from an Index above 1000).
void ApplyLanguage(QWidget* frm, const QString& langFile);
// ProbeLanguageFiles("*.lan") and ApplyLanguage with the current language
// file, as every translated window does when it loads.
void ApplyCurrentLanguage(QWidget* frm);
// Shows the face's bitmap on the button. A bitmap that cannot be loaded
// leaves the face name as the button's text, so the button stays usable.
void LoadButtonFace(QAbstractButton* button, const QString& face);
