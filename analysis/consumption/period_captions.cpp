/*
 * Turns a period's totals into the window's caption texts and formats the tank-level lines. Every
 * record stands for one second, so the computed distance is the sum of speeds in km/h divided by
 * 3600. Fuel litres come from the flow sums through FlowLitres. A division with nothing to divide
 * by shows kNotComputable.
 */
#include "period_captions.h"

#include "core/conversions.h"

PeriodCaptions CaptionsFor(const PeriodTotals& t, int64_t speedThreshold)
{
    const RunningFigures& p = t.period;
    const double movingLitres = FlowLitres(t.fuelMovingSum);
    // For example, 3600 records at 50 km/h sum to 180000, which gives 50 km.
    const double calcKm = p.speedSum / 3600;

    PeriodCaptions c;
    c.NumeroAccensioni = QStringLiteral("Numero accensioni = Numero Viaggi : ") + NumberText(t.tripCount);
    c.GasolioConsumato =
        QStringLiteral("Litri gasolio consumato : ") + NumberText(RoundDecimals(FlowLitres(t.fuelSum), 2));
    c.GasolioConsumatoMarcia = QStringLiteral("Litri gasolio in marcia : ") + NumberText(RoundDecimals(movingLitres, 2));
    c.CamionAcceso = QStringLiteral("Tempo motore acceso : ") + SecondiToTime(p.engineOnSecs);
    c.CamionAccesoMarcia = QStringLiteral("Tempo in marcia : ") + SecondiToTime(p.movingSecs);
    c.KmPercorsi =
        QStringLiteral("Kilometri percorsi calcolati: ") + NumberText(RoundDecimals(calcKm, 3)) + QStringLiteral(" Km");
    // With 50 km over 3600 moving seconds, 50 / 3600 * 3600 gives 50 km/h. Zero moving seconds
    // show kNotComputable instead.
    c.velocitamedia = QStringLiteral("Velocità media in marcia : ") +
                      (p.movingSecs > 0
                           ? NumberText(RoundDecimals(calcKm / p.movingSecs * 3600, 2)) + QStringLiteral(" Km/h")
                           : kNotComputable);
    c.VelocitaMax_Periodo =
        QStringLiteral("Velocita Massima periodo: ") + NumberText(p.maxSpeed) + QStringLiteral(" Km/h");
    c.NVelocitaallerta = QStringLiteral("N° volte velocità >") + NumberText(speedThreshold) + QStringLiteral(" Km/h :") +
                         NumberText(p.overSpeedCount);
    // Kilometres per litre use the moving litres only. Moving flows summing to 7200000 give 100
    // litres, so 50 km gives 0.5 Km/L.
    c.ConsumoMedMarcia =
        QStringLiteral("Consumo medio in marcia : ") +
        (movingLitres > 0 ? NumberText(RoundDecimals(calcKm / movingLitres, 3)) + QStringLiteral(" Km/L")
                          : kNotComputable);
    c.KmInitCrusco = QStringLiteral("Kilometri iniziali cruscotto : ") + NumberText(t.kmInit);
    c.KmFinCrusco = QStringLiteral("Kilometri finali cruscotto : ") + NumberText(t.kmFinal);
    c.KmPercorsiCrusco =
        QStringLiteral("Kilometri percorsi cruscotto : ") + NumberText(RoundDecimals(t.kmFinal - t.kmInit, 2));
    // The litre difference is shown unrounded, while the kilometre difference above is rounded to
    // two places.
    c.LitriConsumatiCrusco = QStringLiteral("Litri consumati cruscotto : ") + NumberText(t.litriFinal - t.litriInit);
    c.Lfinalicrusco = QStringLiteral("ContaLitri finali cruscotto : ") + NumberText(t.litriFinal);
    c.Linizialicrusco = QStringLiteral("ContaLitri iniziali cruscotto : ") + NumberText(t.litriInit);
    return c;
}

// recordCount is the number of records read so far, shown after "El:" as a whole number.
QString AnomalyLine(DateTime time, double previousLevel, double level, double recordCount)
{
    return DateTimeText(time) + QStringLiteral(" Iniziale: ") + NumberText(previousLevel) + QStringLiteral("% Finale: ") +
           NumberText(level) + QStringLiteral("% ") + QStringLiteral(" El:") +
           PlainNumberText(static_cast<int64_t>(recordCount));
}

QString RefuelLine(DateTime time, double previousLevel, double level)
{
    return DateTimeText(time) + QStringLiteral(" Iniziale:") + NumberText(previousLevel) + QStringLiteral("% Finale: ") +
           NumberText(level);
}
