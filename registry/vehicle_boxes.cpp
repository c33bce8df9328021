/*
 * Converts between a VehicleRecord and the registry window's box texts. VehicleTexts fills the
 * boxes, and ReadVehicleBoxes reads them back through the per-box readers, each of which gives
 * either a value or an Italian message naming its box. WithBlankTexts prepares the two free texts
 * for storage.
 */
#include "vehicle_boxes.h"

#include "core/conversions.h"

#include <QLocale>

namespace {

// The boxes are named by their Italian captions, as every message is Italian.
BoxReading<int16_t> ReadWholeBox(QStringView text, const QString& boxCaption)
{
    if (const std::optional<int16_t> value = RoundToInt16(ParseNumber(text)))
        return {value, {}};
    // Any empty result from RoundToInt16 ends here with one message, which states the 16-bit
    // range.
    return {std::nullopt, boxCaption + QStringLiteral(": inserire un numero intero da -32768 a 32767.")};
}

BoxReading<double> ReadDecimalBox(QStringView text, const QString& boxCaption)
{
    if (const std::optional<double> value = ParseLocaleNumber(text))
        return {value, {}};
    // The message shows the current locale's decimal point, the one ParseLocaleNumber is given to
    // read.
    return {std::nullopt, boxCaption + QStringLiteral(": inserire un numero, con \"") + QLocale().decimalPoint() +
                              QStringLiteral("\" come separatore decimale.")};
}

// Only an exactly empty text changes; a text of blanks stays as it is.
QString BlankWhenEmpty(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

} // namespace

VehicleBoxTexts VehicleTexts(const VehicleRecord& vehicle)
{
    return {vehicle.Targa,
            vehicle.MarcaModello,
            PlainNumberText(vehicle.Capacita),
            PlainNumberText(vehicle.Altezza),
            PlainNumberText(vehicle.KGasolio),
            PlainNumberText(vehicle.KSensore),
            vehicle.AltreInfo};
}

BoxReading<int16_t> ReadCapacitaBox(QStringView text)
{
    return ReadWholeBox(text, QStringLiteral("Capacità Serbatoio [Litri]"));
}

BoxReading<int16_t> ReadAltezzaBox(QStringView text)
{
    return ReadWholeBox(text, QStringLiteral("Altezza Serbatoio [mm]"));
}

BoxReading<double> ReadKGasolioBox(QStringView text) { return ReadDecimalBox(text, QStringLiteral("Coefficente Gasolio")); }

BoxReading<double> ReadKSensoreBox(QStringView text) { return ReadDecimalBox(text, QStringLiteral("K-sensore")); }

BoxReading<VehicleRecord> ReadVehicleBoxes(const VehicleBoxTexts& texts)
{
    // The boxes are checked in screen order, from capacity to sensor constant, and the first
    // failure is returned. The plate and the two text boxes are never refused.
    const BoxReading<int16_t> capacita = ReadCapacitaBox(texts.capacita);
    if (!capacita.value)
        return {std::nullopt, capacita.problem};
    const BoxReading<int16_t> altezza = ReadAltezzaBox(texts.altezza);
    if (!altezza.value)
        return {std::nullopt, altezza.problem};
    const BoxReading<double> kGasolio = ReadKGasolioBox(texts.kGasolio);
    if (!kGasolio.value)
        return {std::nullopt, kGasolio.problem};
    const BoxReading<double> kSensore = ReadKSensoreBox(texts.kSensore);
    if (!kSensore.value)
        return {std::nullopt, kSensore.problem};
    // The texts are taken as typed, without trimming or blanking.
    return {VehicleRecord{texts.targa, texts.marcaModello, *capacita.value, *altezza.value, *kGasolio.value,
                          *kSensore.value, texts.altreInfo},
            {}};
}

VehicleRecord WithBlankTexts(VehicleRecord vehicle)
{
    vehicle.MarcaModello = BlankWhenEmpty(vehicle.MarcaModello);
    vehicle.AltreInfo = BlankWhenEmpty(vehicle.AltreInfo);
    return vehicle;
}
