#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Texts by number from the language files "IT.lan", "EN.lan", "ES.lan" of
// the application folder, and the button faces of the chosen language.

// The text of the id in the language file: the line's text from its sixth
// character; "??????" when that is empty; the last of several lines with the
// id wins; empty when no line has it. A line whose part before its first blank
// is not a whole number ends the lookup. Every lookup reads the file afresh.
QString GetLanguageText(int32_t id, const QString& langFile);
// A text id as the language files and the labels' Tags write it: an optional
// sign and digits only; nothing for any other text.
std::optional<int64_t> ParseTextId(QStringView text);
// Lists the application folder for the pattern; changes nothing.
void ProbeLanguageFiles(const QString& pattern);

// CodiceLingua + ".lan"
QString CurrentLanguageFile();
// The text of the id in the current language file.
QString LanguageText(int32_t id);

// application folder + "/images/button3D_gray_" + face + "_" + CodiceLingua + ".bmp"
QString ButtonBitmapPath(const QString& face);
