/*
 * Opens a RecordSource by preparing two identical row statements and fixing a keyset of the
 * range's keys, which is taken from the shared KeysetCache when the file stamp matches and both
 * ends still agree with the table. Moves change only pos_. Reading a field goes through Source,
 * Row and FetchRow, which steps the live statement forward or seeks with the idle one. ReadForward
 * hands out a RecordRun with its own statement, and that run moves the owner along. Edits wait in
 * edits_ until Update, and AddNew reuses the prepared INSERT while the names stay the same.
 */
#include "record_set.h"

#include "db_keyset_cache.h"

#include <algorithm>

namespace {

// Beyond this many rows ahead, one key seek is cheaper than stepping.
constexpr int kMaxForwardSteps = 16;

DbError NoCurrentRowError() { return {SQLITE_MISUSE, QStringLiteral("nessun record corrente")}; }
DbError NoSuchFieldError() { return {SQLITE_RANGE, QStringLiteral("campo inesistente")}; }

// Without readFields every position is read; otherwise it is a linear search, so with readFields
// {0,3}, position 3 is read and position 2 is not.
bool IsRead(const RecordSource& source, int pos)
{
    return !source.readFields || std::find(source.readFields->begin(), source.readFields->end(), pos)
                                     != source.readFields->end();
}

// A writer passes the same constant names row after row: copies of them share
// their characters, which settles the comparison without reading them.
bool SameName(const QString& a, const QString& b)
{
    // Same characters at the same length settle equality without comparing them; otherwise the
    // full comparison decides.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

Recordset::Recordset(Connection& connection) : connection_(connection) {}

Recordset::~Recordset() { Close(); }

DbResult Recordset::Open(const RecordSource& source)
{
    // Closing first drops the previous statements, keys and connection attachment before anything
    // new is set.
    Close();
    if (!connection_.IsOpen())
        return NotOpenError();
    // The key, then each field read: the key's own field reads the key column.
    QStringList fields = {QuotedName(source.keyColumn)};
    // Example: columns {TimeDate, Speed, Rpm}, key TimeDate, readFields {0,2} give SELECT
    // TimeDate,Rpm and columnOf_ {0, -1, 1}.
    columnOf_.assign(source.columns.size(), kUnread);
    for (int pos = 0; pos < source.columns.size(); ++pos) {
        if (!IsRead(source, pos))
            continue;
        if (source.columns[pos].compare(source.keyColumn, Qt::CaseInsensitive) == 0) {
            columnOf_[pos] = 0;
        } else {
            columnOf_[pos] = static_cast<int>(fields.size());
            fields << QuotedName(source.columns[pos]);
        }
    }
    const QString key = QuotedName(source.keyColumn);
    // The bounds are bound per seek in FetchRow: ?1 is the wanted key and ?2 the keyset's last
    // key, so after a seek the statement can keep stepping forward through the rest.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN ?1 AND ?2 ORDER BY %3")
                            .arg(fields.join(u','), QuotedName(source.table), key);
    // Set before BuildKeyset, which reads the range, table and key column from source_.
    source_ = source;
    DbResult result = rows_[0].Prepare(connection_.Handle(), sql);
    if (result)
        result = rows_[1].Prepare(connection_.Handle(), sql);
    if (result)
        result = BuildKeyset();
    // On any failure nothing of the attempt is kept: open_ stays false and the recordset is not
    // attached.
    if (!result) {
        rows_[0] = {};
        rows_[1] = {};
        keys_ = {};
        keysFromCache_ = false;
        source_ = {};
        columnOf_.clear();
        return result;
    }
    // The count comes from the keyset alone, so rows added later never change it.
    count_ = keys_.Count();
    pos_ = 0;
    // One edit slot per column, whether or not the column is read.
    edits_.assign(source_.columns.size(), std::nullopt);
    open_ = true;
    connection_.Attach(this);
    return {};
}

DbResult Recordset::BuildKeyset()
{
    const KeyRange range = source_.keys.value_or(kAllKeys);
    keysFromCache_ = false;
    // Inside the connection's own transaction the rows may not be committed
    // yet: their keys are listed and shared with no one.
    if (connection_.InTransaction())
        return ListKeys(range, std::nullopt);
    // One read transaction from the stamp to the last key listed, so the keys
    // are those of the state the stamp names.
    if (DbResult began = connection_.BeginRead(); !began)
        return began;
    const DbResult result = ReuseOrListKeys(range);
    // The read transaction only spans the listing; a failed commit is rolled back, and the
    // listing's own result is returned either way.
    if (!connection_.Commit())
        (void)connection_.Rollback();
    return result;
}

DbResult Recordset::ReuseOrListKeys(KeyRange range)
{
    const std::optional<DbFileStamp> stamp = ReadDbFileStamp(connection_.Handle());
    // Without a stamp the keys are listed fresh and kept by no one.
    if (!stamp)
        return ListKeys(range, std::nullopt);
    KeysetCache& cache = SharedKeysetCache();
    if (std::optional<KeysetSlice> cached = cache.Find(*stamp, source_.table, source_.keyColumn, range)) {
        // A cached keyset is used only if its first and last keys match the table's; otherwise
        // every entry under that stamp is forgotten and the keys are listed again.
        if (EndsAgree(*cached, range)) {
            keys_ = std::move(*cached);
            keysFromCache_ = true;
            return {};
        }
        cache.Forget(*stamp);
    }
    return ListKeys(range, stamp);
}

DbResult Recordset::ListKeys(KeyRange range, const std::optional<DbFileStamp>& stamp)
{
    // Held through a shared_ptr so the cache and this slice share one Keyset.
    auto keys = std::make_shared<Keyset>();
    if (DbResult scanned = ScanKeys(range, *keys); !scanned)
        return scanned;
    if (stamp)
        SharedKeysetCache().Store(*stamp, source_.table, source_.keyColumn, range, keys);
    keys_ = KeysetSlice(std::move(keys), range);
    return {};
}

DbResult Recordset::ScanKeys(KeyRange range, Keyset& keys) const
{
    const QString key = QuotedName(source_.keyColumn);
    Statement scan;
    if (DbResult prepared = scan.Prepare(connection_.Handle(),
                                         QStringLiteral("SELECT %1 FROM %2 WHERE %1 BETWEEN ?1 AND ?2 ORDER BY %1")
                                             .arg(key, QuotedName(source_.table)));
        !prepared)
        return prepared;
    sqlite3_bind_int64(scan.get(), 1, range.first);
    sqlite3_bind_int64(scan.get(), 2, range.last);
    int rc;
    while ((rc = sqlite3_step(scan.get())) == SQLITE_ROW) {
        // A key that is not an integer, or one Keyset::Append refuses, fails the whole listing; no
        // partial keyset is kept.
        if (sqlite3_column_type(scan.get(), 0) != SQLITE_INTEGER || !keys.Append(sqlite3_column_int64(scan.get(), 0)))
            return DbError{SQLITE_MISMATCH, QStringLiteral("la chiave %1 non è un intero univoco").arg(source_.keyColumn)};
    }
    // The loop also stops on an error; only SQLITE_DONE means the listing is complete.
    if (rc != SQLITE_DONE)
        return LastDbError(connection_.Handle());
    return {};
}

// Reused keys are checked against the table at both ends, two key seeks: a
// change the stamp missed would almost surely show there.
bool Recordset::EndsAgree(const KeysetSlice& keys, KeyRange range) const
{
    const QString key = QuotedName(source_.keyColumn);
    Statement ends;
    // A statement that cannot be prepared or stepped counts as disagreement, so the keys are
    // listed again.
    if (!ends.Prepare(connection_.Handle(),
                      QStringLiteral("SELECT (SELECT %1 FROM %2 WHERE %1 BETWEEN ?1 AND ?2 ORDER BY %1 LIMIT 1),"
                                     " (SELECT %1 FROM %2 WHERE %1 BETWEEN ?1 AND ?2 ORDER BY %1 DESC LIMIT 1)")
                          .arg(key, QuotedName(source_.table))))
        return false;
    sqlite3_bind_int64(ends.get(), 1, range.first);
    sqlite3_bind_int64(ends.get(), 2, range.last);
    if (sqlite3_step(ends.get()) != SQLITE_ROW)
        return false;
    // An empty cached keyset agrees only when the range holds no rows, which is when both
    // subqueries give NULL.
    if (keys.Count() == 0)
        return sqlite3_column_type(ends.get(), 0) == SQLITE_NULL && sqlite3_column_type(ends.get(), 1) == SQLITE_NULL;
    return sqlite3_column_type(ends.get(), 0) == SQLITE_INTEGER && sqlite3_column_int64(ends.get(), 0) == keys.FirstKey()
           && sqlite3_column_type(ends.get(), 1) == SQLITE_INTEGER && sqlite3_column_int64(ends.get(), 1) == keys.LastKey();
}

void Recordset::Close()
{
    if (!open_)
        return;
    connection_.Detach(this);
    open_ = false;
    rows_[0] = {};
    rows_[1] = {};
    echo_ = {};
    insert_ = {};
    insertNames_.clear();
    keys_ = {};
    keysFromCache_ = false;
    source_ = {};
    columnOf_.clear();
    count_ = 0;
    pos_ = 0;
    edits_.clear();
    edited_ = false;
    rowLive_ = false;
    readyPos_ = kNoPos;
    readyRow_ = nullptr;
    readError_.reset();
}

int64_t Recordset::AbsolutePosition() const
{
    // Checked first because Bof and Eof are both true when there are no rows.
    if (count_ == 0)
        return kPosUnknown;
    if (Bof())
        return kPosBof;
    if (Eof())
        return kPosEof;
    // pos_ is 0-based, so the first row, pos_ 0, reports 1.
    return pos_ + 1;
}

void Recordset::MoveTo(int64_t pos)
{
    // -1 stands for Bof and count_ for Eof; with 10 rows, MoveTo(15) gives 10.
    pos = std::clamp<int64_t>(pos, -1, count_);
    // A pending edit survives only a move to the same position.
    if (pos != pos_)
        CancelUpdate();
    pos_ = pos;
}

void Recordset::Move(int64_t rows)
{
    // Comparing against the distance left avoids overflowing pos_ + rows; with pos_ 3 and count_
    // 10, Move(INT64_MAX) gives 10.
    if (rows > count_ - pos_)
        MoveTo(count_);
    else if (rows < -1 - pos_)
        MoveTo(-1);
    else
        MoveTo(pos_ + rows);
}

void Recordset::Find(int64_t key)
{
    if (Eof())
        return;
    // From Bof the search starts at the first row.
    const int64_t from = std::max<int64_t>(pos_, 0);
    const std::optional<int64_t> at = keys_.PositionOf(key);
    // A key found before the current row counts as not found and leaves Eof.
    MoveTo(at && *at >= from ? *at : count_);
}

sqlite3_stmt* Recordset::FetchRow() const
{
    const int64_t previous = readyPos_;
    // Recorded even for Bof or Eof, so Row() caches null for them.
    readyPos_ = pos_;
    if (Bof() || Eof())
        return nullptr;
    const int64_t want = keys_.KeyAt(pos_);
    // Steps forward only from a live statement, after a known earlier fetch, for a move of 1 to 16
    // rows; for example from 5 to 8 it steps until the key reaches the wanted one, at most 32
    // times.
    if (rowLive_ && previous != kNoPos && pos_ > previous && pos_ - previous <= kMaxForwardSteps) {
        // Rows added since the recordset opened may stand between; a few more steps are allowed for them.
        for (int steps = 0; rowLive_ && rowKey_ < want && steps < 2 * kMaxForwardSteps; ++steps)
            StepRow();
    }
    // After a read error no statement is touched again.
    if ((!rowLive_ || rowKey_ != want) && !readError_) {
        sqlite3_stmt* seek = rows_[1 - current_].get();
        sqlite3_reset(seek);
        sqlite3_bind_int64(seek, 1, want);
        sqlite3_bind_int64(seek, 2, keys_.LastKey());
        sqlite3_stmt* left = rows_[current_].get();
        // StepRow steps rows_[current_], so current_ switches to the seeking statement before
        // stepping, and only then is the other one reset.
        current_ = 1 - current_;
        StepRow();
        sqlite3_reset(left);
    }
    // A key past the one wanted: the row has gone since the recordset opened.
    return rowLive_ && rowKey_ == want ? rows_[current_].get() : nullptr;
}

void Recordset::StepRow() const
{
    sqlite3_stmt* rows = rows_[current_].get();
    const int rc = sqlite3_step(rows);
    // Both the end of the rows and an error leave no live row; only an error is reported.
    rowLive_ = rc == SQLITE_ROW;
    if (rowLive_)
        rowKey_ = sqlite3_column_int64(rows, 0);
    else if (rc != SQLITE_DONE)
        TellReadError();
}

void Recordset::TellReadError() const
{
    // Only the first failure is kept and reported; it keeps Eof true from then on.
    if (readError_)
        return;
    readError_ = LastDbError(connection_.Handle());
    if (onReadError_)
        onReadError_(*readError_);
}

RecordRun Recordset::ReadForward(std::span<const int> fields, int64_t count)
{
    CancelUpdate();
    if (Bof() || Eof())
        return RecordRun(*this, pos_, pos_);
    const int64_t first = pos_;
    // Clamped to the rows left: with count_ 10, first 7 and count 5, end is 10; a negative count
    // gives an empty run.
    const int64_t end = first + std::clamp<int64_t>(count, 0, count_ - first);
    RecordRun run(*this, first, end);
    if (first == end)
        return run;
    // The key, then each field read: the key's own field reads the key column.
    QStringList columns = {QuotedName(source_.keyColumn)};
    for (const int pos : fields) {
        // Positions out of range, and fields the recordset itself does not read, map to -1 and
        // read as 0 in the run.
        const int column = pos >= 0 && pos < FieldCount() ? columnOf_[pos] : kUnread;
        if (column == kUnread) {
            run.columnOf_.push_back(kUnread);
        } else if (column == 0) {
            run.columnOf_.push_back(0);
        } else {
            run.columnOf_.push_back(static_cast<int>(columns.size()));
            columns << QuotedName(source_.columns[pos]);
        }
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN ?1 AND ?2 ORDER BY %3")
                            .arg(columns.join(u','), QuotedName(source_.table), QuotedName(source_.keyColumn));
    // A failed prepare becomes the recordset's read error, and the run, left without a statement,
    // gives false at its first Next.
    if (!run.rows_.Prepare(connection_.Handle(), sql)) {
        TellReadError();
        return run;
    }
    // The bounds are the keys of the first and last rows of the pass; rows added since opening
    // that fall between them come back too, and Next steps over them.
    sqlite3_bind_int64(run.rows_.get(), 1, keys_.KeyAt(first));
    sqlite3_bind_int64(run.rows_.get(), 2, keys_.KeyAt(end - 1));
    // Stands on the first row before any Next; rowHere_ stays false until Next claims it.
    run.Step();
    return run;
}

void RecordRun::Step()
{
    const int rc = sqlite3_step(rows_.get());
    live_ = rc == SQLITE_ROW;
    if (live_)
        rowKey_ = sqlite3_column_int64(rows_.get(), 0);
    else if (rc != SQLITE_DONE)
        owner_.TellReadError();
}

bool RecordRun::Next()
{
    // The row claimed by the previous Next is stepped past; a row left unclaimed stays to be
    // compared with the next wanted key.
    if (rowHere_) {
        rowHere_ = false;
        Step();
    }
    if (next_ >= end_ || owner_.readError_ || !rows_.IsPrepared()) {
        // At the end, the owner stands on next_, which after a full pass is end_, as MoveNext from
        // the last row would leave it.
        owner_.MoveTo(next_);
        next_ = end_;
        return false;
    }
    owner_.MoveTo(next_);
    const int64_t want = owner_.keys_.KeyAt(next_);
    ++next_;
    // Rows added since the recordset opened stand between its own.
    while (live_ && rowKey_ < want)
        Step();
    if (owner_.readError_)
        return false;
    // A row gone since opening leaves a later key here: the call still gives true, but the fields
    // read as 0.
    rowHere_ = live_ && rowKey_ == want;
    return true;
}

void Recordset::ReleaseRow()
{
    // Resetting releases the statement's hold on its row, and kNoPos makes the next read fetch the
    // row again; writers call this before their statement steps.
    if (rowLive_)
        sqlite3_reset(rows_[current_].get());
    rowLive_ = false;
    readyPos_ = kNoPos;
}

sqlite3_stmt* Recordset::EditSource(int pos, int& column) const
{
    // Prepared once, on first use, and kept until Close.
    if (!echo_.IsPrepared() && !echo_.Prepare(connection_.Handle(), QStringLiteral("SELECT ?1")))
        return nullptr;
    sqlite3_reset(echo_.get());
    // The pending value is selected back so the typed readers convert it as they would a stored
    // column.
    BindValue(echo_.get(), 1, *edits_[pos]);
    sqlite3_step(echo_.get());
    column = 0;
    return echo_.get();
}

DbValue Recordset::Field(int pos) const
{
    int column = 0;
    sqlite3_stmt* stmt = Source(pos, column);
    if (!stmt)
        return {};
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt, column);
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_NULL:
        return {};
    // TEXT and BLOB both come back as text.
    default:
        return FieldText(pos);
    }
}

bool Recordset::FieldIsNull(int pos) const
{
    int column = 0;
    sqlite3_stmt* stmt = Source(pos, column);
    // No statement counts as null: an unread field, no current row, or a row gone since opening.
    return !stmt || sqlite3_column_type(stmt, column) == SQLITE_NULL;
}

int64_t Recordset::FieldInt(int pos) const
{
    int column = 0;
    sqlite3_stmt* stmt = Source(pos, column);
    return stmt ? sqlite3_column_int64(stmt, column) : 0;
}

double Recordset::FieldDouble(int pos) const
{
    int column = 0;
    sqlite3_stmt* stmt = Source(pos, column);
    return stmt ? sqlite3_column_double(stmt, column) : 0.0;
}

QString Recordset::FieldText(int pos) const
{
    int column = 0;
    sqlite3_stmt* stmt = Source(pos, column);
    if (!stmt)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // The byte count is read after the text conversion, so it is the length of that UTF-8 text.
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

DbResult Recordset::SetField(int pos, DbValue value)
{
    if (!open_)
        return NotOpenError();
    if (Bof() || Eof())
        return NoCurrentRowError();
    if (pos < 0 || pos >= FieldCount())
        return NoSuchFieldError();
    // Any column may be edited, including those the reader does not read.
    edits_[pos] = std::move(value);
    edited_ = true;
    return {};
}

void Recordset::CancelUpdate()
{
    if (!edited_)
        return;
    std::fill(edits_.begin(), edits_.end(), std::nullopt);
    edited_ = false;
}

DbResult Recordset::Update()
{
    if (!open_)
        return NotOpenError();
    // With nothing edited, nothing is written and the result is success.
    if (!edited_)
        return {};
    if (Bof() || Eof())
        return NoCurrentRowError();
    QStringList assignments;
    for (int pos = 0; pos < FieldCount(); ++pos)
        if (edits_[pos])
            assignments << QuotedName(source_.columns[pos]) + QStringLiteral("=?%1").arg(assignments.size() + 1);
    Statement update;
    if (DbResult prepared = update.Prepare(connection_.Handle(),
                                           QStringLiteral("UPDATE %1 SET %2 WHERE %3=?%4")
                                               .arg(QuotedName(source_.table), assignments.join(u','),
                                                    QuotedName(source_.keyColumn))
                                               .arg(assignments.size() + 1));
        !prepared)
        return prepared;
    int param = 0;
    for (int pos = 0; pos < FieldCount(); ++pos)
        if (edits_[pos])
            BindValue(update.get(), ++param, *edits_[pos]);
    // The key comes from the keyset, so the row is addressed even if it is not fetched.
    sqlite3_bind_int64(update.get(), ++param, keys_.KeyAt(pos_));
    // Releasing the row first means the next read fetches the row as updated.
    ReleaseRow();
    if (sqlite3_step(update.get()) != SQLITE_DONE)
        return LastDbError(connection_.Handle());
    // No row changed means the key's row is gone since opening.
    if (sqlite3_changes(connection_.Handle()) == 0)
        return DbError{SQLITE_NOTFOUND, QStringLiteral("il record non esiste più")};
    // Edits are dropped only on success; after a failure they stay pending.
    CancelUpdate();
    return {};
}

bool Recordset::IsColumn(const QString& name) const
{
    return source_.columns.contains(name, Qt::CaseInsensitive);
}

DbResult Recordset::PrepareInsert(std::span<const QString> names)
{
    QStringList quoted;
    QStringList params;
    for (const QString& name : names) {
        if (!IsColumn(name))
            return DbError{SQLITE_RANGE, QStringLiteral("campo inesistente: %1").arg(name)};
        quoted << QuotedName(name);
        params << QStringLiteral("?%1").arg(params.size() + 1);
    }
    // Cleared before preparing, so after a failed prepare no names match and the next AddNew
    // prepares again.
    insertNames_.clear();
    if (DbResult prepared = insert_.Prepare(connection_.Handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                                      .arg(QuotedName(source_.table),
                                                                           quoted.join(u','), params.join(u',')));
        !prepared)
        return prepared;
    insertNames_.assign(names.begin(), names.end());
    return {};
}

DbResult Recordset::AddNew(std::span<const QString> names, std::span<const DbValue> values)
{
    if (!open_)
        return NotOpenError();
    if (names.empty() || names.size() != values.size())
        return DbError{SQLITE_RANGE, QStringLiteral("elenchi di campi e valori diversi")};
    // Names are compared in order, so the same names in another order prepare a new INSERT.
    if (!std::equal(names.begin(), names.end(), insertNames_.begin(), insertNames_.end(), SameName))
        if (DbResult prepared = PrepareInsert(names); !prepared)
            return prepared;
    sqlite3_stmt* insert = insert_.get();
    for (size_t i = 0; i < values.size(); ++i)
        BindValue(insert, static_cast<int>(i) + 1, values[i]);
    ReleaseRow();
    const int rc = sqlite3_step(insert);
    // The error is read before the reset, which readies the INSERT for the next row.
    const DbResult result = rc == SQLITE_DONE ? DbResult{} : DbResult{LastDbError(connection_.Handle())};
    sqlite3_reset(insert);
    return result;
}
