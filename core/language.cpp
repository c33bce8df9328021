#include "language.h"

#include "app_folder.h"
#include "message_box.h"
#include "settings.h"
#include "text_file.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace {

const QString kTextMissing = QStringLiteral("??????");
// Every 16-bit text id once; a file longer than that is no language file.
constexpr qsizetype kMaxLanguageFileLines = 65536;

} // namespace

std::optional<int64_t> ParseTextId(QStringView text)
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
        const auto lineId = ParseTextId(QStringView(line).left(blank));
        if (!lineId || *lineId < std::numeric_limits<int16_t>::min() || *lineId > std::numeric_limits<int16_t>::max())
            break;
        if (*lineId == id) {
            const QString text = line.mid(5);
            result = text.isEmpty() ? kTextMissing : text;
        }
    }
    return result;
}

void ProbeLanguageFiles(const QString& pattern)
{
    QDir(ApplicationFolder()).entryList({pattern}, QDir::Files);
}

QString CurrentLanguageFile() { return Funzioni::CodiceLingua + QStringLiteral(".lan"); }

QString LanguageText(int32_t id) { return GetLanguageText(id, CurrentLanguageFile()); }

QString ButtonBitmapPath(const QString& face)
{
    return AppPath(QStringLiteral("images/button3D_gray_") + face + u'_' + Funzioni::CodiceLingua +
                   QStringLiteral(".bmp"));
}
