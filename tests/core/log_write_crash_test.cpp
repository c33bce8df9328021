#include "db_test_support.h"
#include "support/app_folder_test.h"

#include "core/store/log_table.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <signal.h>

namespace {

using namespace Funzioni;

constexpr int kRowsPerCommit = 20'000;

class LogWriteCrashTest : public AppFolderTest {
protected:
    void TearDown() override
    {
        CloseLogTable();
        AppFolderTest::TearDown();
    }
};

TEST_F(LogWriteCrashTest, AWriterKilledInATransactionLeavesEveryCommittedRowAndNothingElse)
{
    const QString path = CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/AB123CD_ 2013.mdb");
    int64_t reported = 0;
    int hotJournals = 0;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        writer.start(PELMO_LOG_WRITER_CHILD, {path, QString::number(kRowsPerCommit)});
        ASSERT_TRUE(writer.waitForStarted());
        for (int commits = 0; commits < round + 1;) {
            ASSERT_TRUE(writer.canReadLine() || writer.waitForReadyRead(60'000)) << writer.readAllStandardError().data();
            while (writer.canReadLine()) {
                const QByteArray line = writer.readLine().trimmed();
                ASSERT_TRUE(line.startsWith("committed ")) << line.data();
                reported = line.mid(10).toLongLong();
                ++commits;
            }
        }
        QThread::msleep(40); // well into the next transaction
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished());
        EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);
        hotJournals += QFileInfo(path + "-journal").size() > 0;

        // The program's own open after a crash undoes the unfinished transaction.
        ASSERT_TRUE(OpenLogTable(path));
        const int64_t rows = LogsRecordset->RecordCount();
        const DateTime first = LogsRecordset->FieldDate(kTimeDate);
        LogsRecordset->MoveLast();
        const DateTime last = LogsRecordset->FieldDate(kTimeDate);
        const int64_t lastNumber = LogsRecordset->FieldInt(kDato8);
        CloseLogTable();

        EXPECT_GE(rows, reported);
        EXPECT_EQ(rows % kRowsPerCommit, 0); // whole transactions only
        EXPECT_EQ(last.Seconds() - first.Seconds() + 1, rows);
        EXPECT_EQ(lastNumber, rows - 1);
        EXPECT_EQ(QueryText(path, "PRAGMA integrity_check"), "ok");
    }
    EXPECT_GE(hotJournals, 1);
    EXPECT_TRUE(MessageTexts().isEmpty());
}

} // namespace
