#pragma once

#include <QLocale>

// Makes the locale the system's number format for the scope, then restores
// the one in force before.
class ScopedDefaultLocale {
public:
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(saved_); }
    ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
    ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

private:
    QLocale saved_;
};

inline QLocale DecimalPointLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }
inline QLocale DecimalCommaLocale() { return QLocale(QLocale::Italian, QLocale::Italy); }
