#pragma once

#include <QString>

// The pictures of the application folder: button faces in every language and
// the two logo sizes. False when a file cannot be written.
bool WriteButtonFaces(const QString& imagesFolder);
bool WriteLogos(const QString& imagesFolder);
