#pragma once

#include <QString>

// A plate becomes part of folder and file names (archive folders, databases,
// reports). True when it cannot leave its folder or break the name: no path
// separator, no "..", no control character and none of < > : " | ? *.
bool IsSafeNamePart(const QString& text);
