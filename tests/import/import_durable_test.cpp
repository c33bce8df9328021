#include "core/db_test_support.h"
#include "import_test_support.h"
#include "support/app_folder_test.h"
#include "support/syscall_trace.h"

namespace {

using ImportDurableTest = AppFolderTest;

// What the summary reports as done is on the disk when it shows: the rows,
// whose commits end with the journal's removal, and the report under its
// name, whose lines could not be made again. The first import makes the
// database and the report; the second adds to the database and replaces the
// report.
TEST_F(ImportDurableTest, TheRowsAndTheReportAreOnTheDiskBeforeTheSummary)
{
    const QString plateYear = LogDatabaseName(QStringLiteral("AB123CD"), DateTime::Now().Year());
    const QRegularExpression journalRemoved(QStringLiteral(R"(\bunlink(at)?\(.*/)") +
                                            QRegularExpression::escape(plateYear + ".mdb-journal\""));
    const QRegularExpression reportNamed(QStringLiteral(R"(\b(link|rename)(at2?)?\(.*, "[^"]*/)") +
                                         QRegularExpression::escape(plateYear + ".txt\""));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        WriteBytes(PathIn(QStringLiteral("key/LOG_%1.csv").arg(round)),
                   DataLines(*DateTime::FromParts(2013, 6, round, 8, 0, 0), 100));
        const SyscallTrace trace(PathIn("import.trace"), PELMO_IMPORT_CHILD, {Folder(), PathIn("key"), "AB123CD"});
        ASSERT_TRUE(trace.Ran());

        const std::vector<qsizetype> summary = trace.Find(SyscallTrace::OutputWrite("Importazione terminata"));
        ASSERT_EQ(summary.size(), 1u);
        EXPECT_TRUE(trace.FolderSyncedBefore(summary[0], journalRemoved, PathIn("DATA")));
        EXPECT_TRUE(trace.FolderSyncedBefore(summary[0], reportNamed, PathIn("DATA")));
    }
    EXPECT_EQ(RowCount(PathIn("DATA/" + plateYear + ".mdb")), 200);
}

} // namespace
