#pragma once

#include "period_figures.h"

#include "core/date_time.h"

#include <QString>

#include <cstdint>

// What the consumption window's result labels show after an analysis, one
// member per label.
struct PeriodCaptions {
    QString NumeroAccensioni;
    QString GasolioConsumato;
    QString GasolioConsumatoMarcia;
    QString CamionAcceso;
    QString CamionAccesoMarcia;
    QString KmPercorsi;
    QString velocitamedia;
    QString VelocitaMax_Periodo;
    QString NVelocitaallerta;
    QString ConsumoMedMarcia;
    QString KmInitCrusco;
    QString KmFinCrusco;
    QString KmPercorsiCrusco;
    QString LitriConsumatiCrusco;
    QString Lfinalicrusco;
    QString Linizialicrusco;
};

PeriodCaptions CaptionsFor(const PeriodTotals& totals, int64_t speedThreshold);

// A sudden drop of the tank level, for the list of possible anomalies:
// "<time> Iniziale:  80% Finale:  40%  El:1234".
QString AnomalyLine(DateTime time, double previousLevel, double level, double recordCount);
// A sudden rise, for the list of possible refuels:
// "<time> Iniziale: 0% Finale:  70".
QString RefuelLine(DateTime time, double previousLevel, double level);
