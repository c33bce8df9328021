#include "settings.h"

#include "app_folder.h"
#include "conversions.h"
#include "date_time.h"
#include "file_utils.h"
#include "text_file.h"

namespace Funzioni {

int16_t TipoDB = 0;
int16_t CapacitaSerbatoio = 0;
int16_t Lingua = 0;
QString CodiceLingua;
int16_t LivelloAllertGasolio = 0;
int16_t LivelloAllertVelocita = 0;
int16_t TipoReport = 0;
QString AnnoCorrente;
QString PathAnagrafica;

namespace {

const QString kSettingsFileName = QStringLiteral("Pelmoravinini.ini");
// Lines past these are never looked at, so they are not read either.
constexpr qsizetype kSettingsFileLines = 13;

// Line n (1-based) of the file read as a 16-bit setting; the value in force
// stays when the line is missing or its number does not fit.
void ReadSetting(const QStringList& lines, int n, int16_t& setting)
{
    if (lines.size() < n)
        return;
    if (const auto value = RoundToInt16(ParseNumber(lines[n - 1])))
        setting = *value;
}

} // namespace

// The file under the name the folder stores it by, whatever its letter case,
// so it is read and written back as one file.
QString SettingsFilePath()
{
    const QString stored = FindFileInFolder(ApplicationFolder(), kSettingsFileName);
    return AppPath(stored.isEmpty() ? kSettingsFileName : stored);
}
QString TraceLogPath() { return AppPath(QStringLiteral("Pelmoravinini.Log")); }

void InitDefaults()
{
    PathAnagrafica = AppPath(QStringLiteral("DB/Anagrafica97.mdb"));
    CapacitaSerbatoio = 250;
    LivelloAllertGasolio = 25;
    TipoDB = 0;
    AnnoCorrente = QString::number(DateTime::Now().Year());
}

QString LanguageCode(int16_t lingua)
{
    switch (lingua) {
    case 0:
        return QStringLiteral("IT");
    case 1:
        return QStringLiteral("EN");
    case 2:
        return QStringLiteral("ES");
    default:
        return {};
    }
}

void DeriveLanguageCode()
{
    const QString code = LanguageCode(Lingua);
    if (!code.isEmpty())
        CodiceLingua = code;
}

void ReadSettingsFile()
{
    if (!FindFileInFolder(ApplicationFolder(), kSettingsFileName).isEmpty()) {
        if (const auto lines = ReadTextLines(SettingsFilePath(), kSettingsFileLines)) {
            ReadSetting(*lines, 3, TipoDB);
            ReadSetting(*lines, 5, CapacitaSerbatoio);
            ReadSetting(*lines, 7, LivelloAllertGasolio);
            ReadSetting(*lines, 9, LivelloAllertVelocita);
            ReadSetting(*lines, 13, Lingua);
        }
    }
    DeriveLanguageCode();
}

bool WriteSettingsFile()
{
    return WriteTextFile(SettingsFilePath(), {
                                                 QStringLiteral("File ini Pelmoravin"),
                                                 QStringLiteral("TipoDB:"),
                                                 NumberText(TipoDB),
                                                 QStringLiteral("Capacità serbatoio:"),
                                                 NumberText(CapacitaSerbatoio),
                                                 QStringLiteral("Livello Allert Gasolio:"),
                                                 NumberText(LivelloAllertGasolio),
                                                 QStringLiteral("Livello Allert Velocità"),
                                                 NumberText(LivelloAllertVelocita),
                                                 QStringLiteral("Tipo report"),
                                                 NumberText(TipoReport),
                                                 QStringLiteral("Lingua"),
                                                 NumberText(Lingua),
                                             });
}

void AppendTraceLog(const QString& msg, int16_t code)
{
    TextFileWriter writer(TraceLogPath(), TextFileWriter::Mode::Append);
    writer.WriteLine(msg);
    writer.WriteLine(NumberText(code));
    writer.Close();
}

} // namespace Funzioni
