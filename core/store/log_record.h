#pragma once

#include "core/date_time.h"

#include <cstdint>

// One row of table Logs: one logger sample per second. The fields stand in
// the table's fixed order, on which every reader relies by position.
struct LogRecord {
    DateTime TimeDate;
    DateTime TimeDateLH;
    int16_t DatoPT = 0; // position within its recording; 0 starts a trip
    int16_t Dato0 = 0;
    int16_t Dato1 = 0;
    float Dato2 = 0;    // tank level
    int16_t Dato3 = 0;  // engine speed, rpm
    int16_t Dato4 = 0;
    int16_t Dato5 = 0;  // road speed, km/h
    float Dato6 = 0;
    int16_t Dato7 = 0;
    int32_t Dato8 = 0;  // fuel flow
    int32_t Dato9 = 0;
    double Dato10 = 0;  // dashboard kilometre counter
    double Dato11 = 0;  // dashboard litre counter
    int16_t Dato12 = 0;
    float Dato13 = 0;
    int16_t Dato14 = 0; // fuel-level sensor, litres
    float Dato15 = 0;
    int16_t Dato16 = 0;

    friend bool operator==(const LogRecord&, const LogRecord&) = default;
};

// Positions of the fields in a row of Logs.
enum LogField : int {
    kTimeDate = 0,
    kTimeDateLH,
    kDatoPT,
    kDato0,
    kDato1,
    kDato2,
    kDato3,
    kDato4,
    kDato5,
    kDato6,
    kDato7,
    kDato8,
    kDato9,
    kDato10,
    kDato11,
    kDato12,
    kDato13,
    kDato14,
    kDato15,
    kDato16,
    kLogFieldCount
};
