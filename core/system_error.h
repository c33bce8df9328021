#pragma once

#include <QString>

// The system's reason for an error number (errno), in words, as the messages
// give it after the name of the file it concerns.
QString SystemErrorText(int error);
