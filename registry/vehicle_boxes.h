#pragma once

#include "core/store/vehicle_registry.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The seven boxes of the registry window: how a vehicle is shown in them and
// how their texts are read back for a write.

// The box texts, in the order of the fields.
struct VehicleBoxTexts {
    QString targa;
    QString marcaModello;
    QString capacita;
    QString altezza;
    QString kGasolio;
    QString kSensore;
    QString altreInfo;

    friend bool operator==(const VehicleBoxTexts&, const VehicleBoxTexts&) = default;
};

// A value read from boxes, or, in words for the user, why there is none.
template <class T>
struct BoxReading {
    std::optional<T> value;
    QString problem;
};

// Whole numbers as plain digits, the coefficients in the locale's format.
VehicleBoxTexts VehicleTexts(const VehicleRecord& vehicle);

// Capacity and height: the numeric parse ("." as point, reading stops at the
// first other character), rounded halves to even; refused outside 16 bits.
BoxReading<int16_t> ReadCapacitaBox(QStringView text);
BoxReading<int16_t> ReadAltezzaBox(QStringView text);
// The coefficients: the whole text in the locale's number format.
BoxReading<double> ReadKGasolioBox(QStringView text);
BoxReading<double> ReadKSensoreBox(QStringView text);

// The vehicle the boxes describe; the texts stand as they are.
BoxReading<VehicleRecord> ReadVehicleBoxes(const VehicleBoxTexts& texts);

// An empty make or an empty note is kept as one blank.
VehicleRecord WithBlankTexts(VehicleRecord vehicle);
