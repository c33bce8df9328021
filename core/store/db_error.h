#pragma once

#include <QString>

#include <cstdint>
#include <utility>

// The number a refused row (a duplicate key) carries: the provider's
// multiple-step error, the one failure a caller tells apart.
inline constexpr int32_t kMultipleStepError = static_cast<int32_t>(0x80040E21u);

// A database failure: kMultipleStepError for a refused row, otherwise SQLite's
// extended result code, and a description for the user.
struct DbError {
    int32_t number = 0;
    QString description;
};

// Success, or the failure with its error.
class [[nodiscard]] DbResult {
public:
    DbResult() = default;
    DbResult(DbError error) : error_(std::move(error)), failed_(true) {}

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const DbError& Error() const { return error_; }

private:
    DbError error_;
    bool failed_ = false;
};
