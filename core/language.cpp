#include "language.h"

#include "app_folder.h"
#include "core/ui/controls.h"
#include "conversions.h"
#include "message_box.h"
#include "settings.h"
#include "text_file.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <limits>

namespace {

const QString kTextMissing = QStringLiteral("??????");
// Every 16-bit text id once; a file longer than that is no language file.
constexpr qsizetype kMaxLanguageFileLines = 65536;

// A whole number: an optional sign and digits only.
std::optional<int64_t> WholeNumber(QStringView text)
{
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    for (QChar c : text) {
        if (!(c.isDigit() || c == u'+' || c == u'-'))
            return std::nullopt;
    }
    return value;
}

bool IsTextBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// Sets the caption of a control that has one; false for controls without.
bool SetCaption(QWidget* w, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
        return true;
    }
    if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        frame->setTitle(text);
        return true;
    }
    return false;
}

// The numeric parse of a Tag taken as a whole number; 0 when it does not fit.
int32_t TagNumber(const QString& tag) { return RoundToInt32(ParseNumber(tag)).value_or(0); }

void ApplyToWidget(QWidget* w, const QString& langFile)
{
    const QString tag = Tag(w);
    if (qobject_cast<QLabel*>(w)) {
        const auto id = WholeNumber(tag);
        if (id && *id >= std::numeric_limits<int32_t>::min() && *id <= std::numeric_limits<int32_t>::max())
            static_cast<QLabel*>(w)->setText(GetLanguageText(static_cast<int32_t>(*id), langFile));
        return;
    }
    if (IsTextBox(w))
        return;
    const int32_t id = TagNumber(tag);
    if (id > 0)
        SetCaption(w, GetLanguageText(id, langFile));
    const QVariant index = Index(w);
    if (index.isValid()) {
        const int32_t tipId = TagNumber(tag + index.toString());
        if (tipId > 0)
            w->setToolTip(GetLanguageText(tipId, langFile));
    }
}

} // namespace

QString GetLanguageText(int32_t id, const QString& langFile)
{
    const QString path = AppPath(langFile);
    TextLineReader reader(path);
    if (!QFile::exists(path) || !reader.IsOpen()) {
        ShowMessage(QStringLiteral("File Not Found.\r\nMust Have at least one Language File!"), MsgIcon::Critical,
                    MsgButtons::Ok, QStringLiteral("Errore While Loading"));
        return {};
    }
    QString result;
    for (qsizetype n = 0; n < kMaxLanguageFileLines; ++n) {
        const std::optional<QString> next = reader.NextLine();
        if (!next)
            break;
        const QString& line = *next;
        if (line.isEmpty())
            continue;
        const qsizetype blank = line.indexOf(u' ');
        if (blank < 0)
            break;
        const auto lineId = WholeNumber(QStringView(line).left(blank));
        if (!lineId || *lineId < std::numeric_limits<int16_t>::min() || *lineId > std::numeric_limits<int16_t>::max())
            break;
        if (*lineId == id) {
            const QString text = line.mid(5);
            result = text.isEmpty() ? kTextMissing : text;
        }
    }
    return result;
}

void ApplyLanguage(QWidget* frm, const QString& langFile)
{
    for (QWidget* w : frm->findChildren<QWidget*>())
        ApplyToWidget(w, langFile);
    for (QAction* menu : frm->findChildren<QAction*>()) {
        bool ok = false;
        const int index = Index(menu).toInt(&ok);
        if (ok && index > 1000)
            menu->setText(GetLanguageText(index, langFile));
    }
}

void ProbeLanguageFiles(const QString& pattern)
{
    QDir(ApplicationFolder()).entryList({pattern}, QDir::Files);
}

QString CurrentLanguageFile() { return Funzioni::CodiceLingua + QStringLiteral(".lan"); }

QString LanguageText(int32_t id) { return GetLanguageText(id, CurrentLanguageFile()); }

void ApplyCurrentLanguage(QWidget* frm)
{
    ProbeLanguageFiles(QStringLiteral("*.lan"));
    ApplyLanguage(frm, CurrentLanguageFile());
}

QString ButtonBitmapPath(const QString& face)
{
    return AppPath(QStringLiteral("images/button3D_gray_") + face + u'_' + Funzioni::CodiceLingua +
                   QStringLiteral(".bmp"));
}

void LoadButtonFace(QAbstractButton* button, const QString& face)
{
    const QString path = ButtonBitmapPath(face);
    const QPixmap picture(path);
    button->setProperty("FacePath", path);
    if (picture.isNull()) {
        button->setIcon({});
        button->setText(face);
        return;
    }
    button->setText({});
    button->setIcon(picture);
    button->setIconSize(picture.size());
}
