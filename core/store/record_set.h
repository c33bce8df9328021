#pragma once

#include "core/date_time.h"
#include "db_connection.h"
#include "db_error.h"
#include "db_file_stamp.h"
#include "db_keyset.h"
#include "db_statement.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// What a recordset shows: the columns of one table, in this order, for the
// rows whose key lies in the range (all rows without one), ascending by key.
// The key column holds unique integers ("rowid" for a table's own order).
// Table and column names are the program's own constants.
struct RecordSource {
    QString table;
    QString keyColumn;
    QStringList columns;
    std::optional<KeyRange> keys;
    // Set by a reader that uses only some columns: their positions. The others
    // keep their positions but read as null, and a long pass does not pay for
    // fetching them. Writes reach every column either way.
    std::optional<std::vector<int>> readFields;
};

class Recordset;

// A forward pass over consecutive rows of a recordset that reads only some
// of their fields, through one statement of its own over the rows' key
// range: a long pass pays for those fields alone, and for no seek or check
// per row. The rows are the recordset's (a row added since it opened is
// passed over; one gone since reads as null), and its current row moves
// along: after the pass it stands on the row after the last one read, as
// MoveNext would leave it. Read the recordset by no other means during the
// pass.
class RecordRun {
public:
    RecordRun(RecordRun&&) = default;
    RecordRun& operator=(RecordRun&&) = delete;

    // To the next row of the pass, which is then the recordset's current
    // row; false past the pass's last row or once a row could not be read.
    bool Next();
    // Field i of the fields the pass was asked for, typed as the recordset's
    // own readers type it.
    int64_t FieldInt(int i) const
    {
        int column = 0;
        sqlite3_stmt* stmt = Source(i, column);
        return stmt ? sqlite3_column_int64(stmt, column) : 0;
    }
    double FieldDouble(int i) const
    {
        int column = 0;
        sqlite3_stmt* stmt = Source(i, column);
        return stmt ? sqlite3_column_double(stmt, column) : 0.0;
    }
    DateTime FieldDate(int i) const { return DateTime::FromSeconds(FieldInt(i)); }

private:
    friend class Recordset;
    RecordRun(Recordset& owner, int64_t first, int64_t end) : owner_(owner), next_(first), end_(end) {}
    void Step();
    // The statement standing on the current row's field i, or null.
    sqlite3_stmt* Source(int i, int& column) const
    {
        if (!rowHere_ || i < 0 || i >= static_cast<int>(columnOf_.size()))
            return nullptr;
        column = columnOf_[i];
        return column < 0 ? nullptr : rows_.get();
    }

    Recordset& owner_;
    Statement rows_;
    std::vector<int> columnOf_; // of each field asked for; -1 for one not read
    int64_t next_;              // the position Next takes the recordset to
    int64_t end_;               // past the pass's last position
    bool live_ = false;         // rows_ stands on a row not yet passed
    int64_t rowKey_ = 0;        // the key of that row
    bool rowHere_ = false;      // that row is the current one
};

// AbsolutePosition without a current row.
inline constexpr int64_t kPosUnknown = -1; // no rows at all
inline constexpr int64_t kPosBof = -2;
inline constexpr int64_t kPosEof = -3;

// The rows of a RecordSource, fixed when it opens (keyset semantics: rows
// added afterwards, through AddNew or any other statement, are not part of
// it), with a current row that moves over them.
//
// Opening lists the keys of the rows, unless the file has not changed since
// they were listed last (see KeysetCache).
//
// Moving only changes the position; the row is fetched when a field is read,
// by stepping one statement forward through the table, or by one key seek
// after a jump, so a forward pass reads the table sequentially and a move by
// any count costs one key lookup.
class Recordset {
public:
    explicit Recordset(Connection& connection);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // The current row is then the first one, if any.
    DbResult Open(const RecordSource& source);
    void Close();
    bool IsOpen() const { return open_; }
    // The keys were those of an earlier opening, the file unchanged since.
    bool KeysFromCache() const { return keysFromCache_; }

    // Both true when there are no rows. Eof is also true once a row could
    // not be read (see ReadError).
    bool Bof() const { return count_ == 0 || pos_ < 0; }
    bool Eof() const { return count_ == 0 || pos_ >= count_ || readError_.has_value(); }
    int64_t RecordCount() const { return count_; }
    // 1-based; kPosBof, kPosEof or kPosUnknown without a current row.
    int64_t AbsolutePosition() const;

    void MoveFirst() { MoveTo(0); }
    void MoveLast() { MoveTo(count_ - 1); }
    void MoveNext() { MoveTo(pos_ + 1); }
    // Backwards for a negative count; past either end leaves Bof or Eof.
    void Move(int64_t rows);
    // From the current row on (no row skipped), to the row whose key equals
    // the value; Eof when no such row follows.
    void Find(int64_t key);

    int FieldCount() const { return static_cast<int>(source_.columns.size()); }
    // The field at a 0-based position of the current row, typed as stored;
    // null without a current row. The typed readers give 0 or an empty text
    // for null.
    DbValue Field(int pos) const;
    bool FieldIsNull(int pos) const;
    int64_t FieldInt(int pos) const;
    double FieldDouble(int pos) const;
    float FieldFloat(int pos) const { return static_cast<float>(FieldDouble(pos)); }
    QString FieldText(int pos) const;
    DateTime FieldDate(int pos) const { return DateTime::FromSeconds(FieldInt(pos)); }

    // Writes a field of the current row; it is stored by Update and dropped by
    // CancelUpdate or a move.
    DbResult SetField(int pos, DbValue value);
    DbResult Update();
    void CancelUpdate();
    // Appends one row with these fields (names of the source's columns) and
    // stores it at once. A duplicate key fails with kMultipleStepError.
    DbResult AddNew(std::span<const QString> names, std::span<const DbValue> values);

    // A pass over up to count rows from the current one, reading the fields
    // at these positions (see RecordRun); without a current row it has none.
    // A pending edit is dropped, as a move drops it.
    RecordRun ReadForward(std::span<const int> fields, int64_t count);

    // The failure that stopped reading rows, if one did; the handler hears of
    // it once, when it happens.
    const std::optional<DbError>& ReadError() const { return readError_; }
    void SetReadErrorHandler(std::function<void(const DbError&)> handler) { onReadError_ = std::move(handler); }

private:
    friend class RecordRun;
    void MoveTo(int64_t pos);
    void TellReadError() const;
    // The statement standing on the current row; null when there is none or
    // the row has gone since the recordset opened.
    sqlite3_stmt* Row() const { return readyPos_ == pos_ ? readyRow_ : (readyRow_ = FetchRow()); }
    sqlite3_stmt* FetchRow() const;
    void StepRow() const;
    void ReleaseRow();
    // The statement and column that give field pos: the current row, or the
    // written value while an edit is pending.
    sqlite3_stmt* Source(int pos, int& column) const
    {
        if (pos < 0 || pos >= static_cast<int>(columnOf_.size()))
            return nullptr;
        if (edited_ && edits_[pos])
            return EditSource(pos, column);
        column = columnOf_[pos];
        return column == kUnread ? nullptr : Row();
    }
    sqlite3_stmt* EditSource(int pos, int& column) const;
    DbResult PrepareInsert(std::span<const QString> names);
    bool IsColumn(const QString& name) const;
    DbResult BuildKeyset();
    DbResult ReuseOrListKeys(KeyRange range);
    // Lists the keys, and keeps them for reuse under the stamp, if any.
    DbResult ListKeys(KeyRange range, const std::optional<DbFileStamp>& stamp);
    DbResult ScanKeys(KeyRange range, Keyset& keys) const;
    bool EndsAgree(const KeysetSlice& keys, KeyRange range) const;

    Connection& connection_;
    RecordSource source_;
    // The column of the row statement that gives each field.
    static constexpr int kUnread = -1;
    std::vector<int> columnOf_;
    bool open_ = false;
    KeysetSlice keys_;
    bool keysFromCache_ = false;
    int64_t count_ = 0;
    int64_t pos_ = 0;
    std::vector<std::optional<DbValue>> edits_;
    bool edited_ = false;

    // Two of SELECT key, fields read... WHERE key BETWEEN ?1 AND ?2 ORDER BY key:
    // a seek steps the idle one before the other lets go of its row, so the
    // read transaction lasts from one row to the next instead of being taken
    // again (file locks and checks) at every jump.
    Statement rows_[2];
    mutable int current_ = 0;        // the one that stands on the row
    mutable bool rowLive_ = false;   // rows_[current_] stands on a row
    mutable int64_t rowKey_ = 0;     // the key of that row
    static constexpr int64_t kNoPos = INT64_MIN;
    mutable int64_t readyPos_ = kNoPos; // the position whose row Row() gives
    mutable sqlite3_stmt* readyRow_ = nullptr;
    mutable std::optional<DbError> readError_;
    std::function<void(const DbError&)> onReadError_;

    // SELECT ?1: gives a pending edit the conversions of a stored value.
    mutable Statement echo_;

    Statement insert_;
    std::vector<QString> insertNames_;
};
