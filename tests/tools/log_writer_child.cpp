// A log writer for the crash and durability tests: appends one-second rows to
// a log database in batches and prints "committed <rows in the table>" after
// each commit, until it is killed or has made the commits asked for.
// Usage: pelmo_log_writer_child <database> <rows per commit> [commits]
#include "core/store/log_table.h"
#include "core/message_box.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return 2;
    SetMessageHook([](const MessageRequest& request) {
        std::fprintf(stderr, "%s\n", qPrintable(request.text));
        std::exit(1);
        return MsgResult::Ok;
    });
    if (!Funzioni::OpenLogTable(QString::fromLocal8Bit(argv[1])))
        return 1;
    // A small page cache makes the writer spill uncommitted pages into the
    // file, so a kill leaves work for the recovery to undo.
    sqlite3_exec(Funzioni::LogsConnection->Handle(), "PRAGMA cache_size = 20", nullptr, nullptr, nullptr);
    const int rowsPerCommit = std::atoi(argv[2]);
    int commitsLeft = argc == 4 ? std::atoi(argv[3]) : -1;
    Recordset& logs = *Funzioni::LogsRecordset;
    int64_t rows = logs.RecordCount();
    logs.MoveLast();
    DateTime next = logs.Eof() ? *DateTime::FromParts(2013, 1, 1) : logs.FieldDate(kTimeDate).AddSeconds(1);

    // Only the explicit commits below end a transaction.
    LogWriteBatch batch(std::chrono::hours(24));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (commitsLeft-- != 0 && std::chrono::steady_clock::now() < deadline) {
        for (int i = 0; i < rowsPerCommit; ++i, next = next.AddSeconds(1)) {
            LogRecord record;
            record.TimeDate = next;
            record.TimeDateLH = next;
            record.Dato8 = static_cast<int32_t>(rows + i);
            if (Funzioni::AddLogRecord(record) != 0)
                return 1;
        }
        if (!batch.Commit())
            return 1;
        rows += rowsPerCommit;
        std::printf("committed %lld\n", static_cast<long long>(rows));
        std::fflush(stdout);
    }
    return 0;
}
