#pragma once

#include <QString>

#include <cstdint>

// A failure of the printer or of a printer setting, with the number of the
// error catalogue below and, where there is more to say, a description for
// the user.
struct PrintError {
    int16_t number;
    QString description;
};

namespace PrintErrorNumber {
inline constexpr int16_t kInvalidArgument = 5;
inline constexpr int16_t kOverflow = 6;
inline constexpr int16_t kOutOfMemory = 7;
inline constexpr int16_t kFileAccess = 75;
inline constexpr int16_t kObjectNotSet = 91;
inline constexpr int16_t kInvalidPropertyValue = 380;
inline constexpr int16_t kNoSuchProperty = 438;
inline constexpr int16_t kInvalidPicture = 481;
inline constexpr int16_t kPrinterError = 482;
} // namespace PrintErrorNumber

// The standard text of an error number; numbers outside the catalogue get the
// text of an error that the program itself defined.
QString ErrorText(int number);

// Throws PrintError with the catalogue text as its description.
[[noreturn]] void RaisePrintError(int16_t number);

// The three lines of the page model's print-error box: what failed, the
// number, and the number's standard text.
QString PrintErrorMessage(int16_t number);
