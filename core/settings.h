#pragma once

#include <QString>

#include <cstdint>

// The process-wide settings, kept in memory from start-up to shut-down and
// stored in "Pelmoravinini.ini" in the application folder.
namespace Funzioni {

extern int16_t TipoDB;                // format of a new log database: 0, 1 or 2
extern int16_t CapacitaSerbatoio;     // tank capacity in litres
extern int16_t Lingua;                // 0 Italian, 1 English, 2 Spanish
extern QString CodiceLingua;          // "IT", "EN" or "ES"
extern int16_t LivelloAllertGasolio;  // tank-level change threshold
extern int16_t LivelloAllertVelocita; // speed threshold in km/h
extern int16_t TipoReport;            // stored only
extern QString AnnoCorrente;          // the year at start-up, four digits
extern QString PathAnagrafica;        // the registry database

void InitDefaults();
// Reads the settings file when there is one, then derives CodiceLingua. A file
// that ends early or holds a value that does not fit keeps the values in force
// for what it cannot give.
void ReadSettingsFile();
// Writes the thirteen lines; false when the file cannot be written.
bool WriteSettingsFile();
// Appends the message and the code as two lines to the trace log. The trace
// is diagnostic only: a log that cannot be written is skipped silently.
void AppendTraceLog(const QString& msg, int16_t code);

// "IT", "EN" or "ES" for 0, 1, 2; empty for any other index.
QString LanguageCode(int16_t lingua);
// Sets CodiceLingua from Lingua; any other index leaves it as it is.
void DeriveLanguageCode();

QString SettingsFilePath();
QString TraceLogPath();

} // namespace Funzioni
