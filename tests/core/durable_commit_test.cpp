#include "db_test_support.h"
#include "support/app_folder_test.h"
#include "support/syscall_trace.h"

namespace {

using DurableCommitTest = AppFolderTest;

// A commit is reported only once it would survive a power cut: the rollback
// journal's removal, which is the commit, must reach the disk, so the folder
// that held the journal is synced after its last removal and before the
// writer reports the commit.
TEST_F(DurableCommitTest, EveryCommitSyncsTheJournalsFolderBeforeItIsReported)
{
    const QString path = CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/AB123CD_ 2013.mdb");
    const SyscallTrace trace(PathIn("writer.trace"), PELMO_LOG_WRITER_CHILD, {path, "50", "3"});
    ASSERT_TRUE(trace.Ran());

    const std::vector<qsizetype> reports = trace.Find(SyscallTrace::OutputWrite("committed "));
    ASSERT_EQ(reports.size(), 3u);
    const QRegularExpression journalRemoved(
        QStringLiteral(R"(\bunlink(at)?\(.*")") + QRegularExpression::escape(path + "-journal\""));
    qsizetype previous = -1;
    for (const qsizetype report : reports) {
        // Each commit removes its own journal: the journal stays a plain
        // rollback journal that any SQLite tool reads.
        EXPECT_TRUE(trace.FolderSyncedBefore(report, journalRemoved, PathIn("DATA"), previous));
        previous = report;
    }
}

} // namespace
