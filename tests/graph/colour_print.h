#pragma once

#include <QColor>

#include <ostream>

// Failures show colours as #rrggbb.
inline void PrintTo(const QColor& colour, std::ostream* os) { *os << colour.name().toStdString(); }
