#pragma once

#include <QString>

#include <cstdint>

class QAbstractButton;
class QWidget;

// Texts by number from the language files "IT.lan", "EN.lan", "ES.lan" of
// the application folder, and the button faces of the chosen language.

// The text of the id in the language file: the line's text from its sixth
// character; "??????" when that is empty; the last of several lines with the
// id wins; empty when no line has it. A line whose part before its first blank
// is not a whole number ends the lookup. Every lookup reads the file afresh.
QString GetLanguageText(int32_t id, const QString& langFile);
// Sets the captions of a window's controls from their Tags (and of its menus
// from an Index above 1000).
void ApplyLanguage(QWidget* frm, const QString& langFile);
// Lists the application folder for the pattern; changes nothing.
void ProbeLanguageFiles(const QString& pattern);

// CodiceLingua + ".lan"
QString CurrentLanguageFile();
// The text of the id in the current language file.
QString LanguageText(int32_t id);
// ProbeLanguageFiles("*.lan") and ApplyLanguage with the current language
// file, as every translated window does when it loads.
void ApplyCurrentLanguage(QWidget* frm);

// application folder + "/images/button3D_gray_" + face + "_" + CodiceLingua + ".bmp"
QString ButtonBitmapPath(const QString& face);
// Shows the face's bitmap on the button. A bitmap that cannot be loaded
// leaves the face name as the button's text, so the button stays usable.
void LoadButtonFace(QAbstractButton* button, const QString& face);
