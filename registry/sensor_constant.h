#pragma once

#include "vehicle_boxes.h"

#include <QString>
#include <QStringView>

// The sensor constant of a vehicle: tank capacity / tank height / fuel
// coefficient, the boxes read as for a write, shown with three decimals and
// the locale's separator ("0,500" under an Italian locale). Refused, in words
// for the user, when a box does not convert or the height or the coefficient
// is 0.
BoxReading<QString> SensorConstantText(QStringView capacita, QStringView altezza, QStringView kGasolio);
