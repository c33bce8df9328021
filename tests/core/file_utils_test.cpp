#include "support/app_folder_test.h"

#include "core/file_utils.h"

#include <QDir>
#include <QFile>

namespace {

class FileUtilsTest : public AppFolderTest {
protected:
    void Touch(const QString& relative)
    {
        QFile file(PathIn(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

TEST_F(FileUtilsTest, FindFileReturnsTheStoredNameOfOrdinaryFilesOnly)
{
    Touch("DATA/AB123CD_ 2013.mdb");
    Touch("DATA/.hidden.mdb");
    QDir().mkdir(PathIn("DATA/folder.mdb"));

    EXPECT_EQ(FindFile(PathIn("DATA/AB123CD_ 2013.mdb")), "AB123CD_ 2013.mdb");
    EXPECT_EQ(FindFile(PathIn("DATA/ab123cd_ 2013.MDB")), "AB123CD_ 2013.mdb");
    EXPECT_EQ(FindFile(PathIn("DATA/*.mdb")), "AB123CD_ 2013.mdb");
    EXPECT_EQ(FindFile(PathIn("DATA/AB?23CD*")), "AB123CD_ 2013.mdb");
    EXPECT_EQ(FindFile(PathIn("DATA/.hidden.mdb")), "");
    EXPECT_EQ(FindFile(PathIn("DATA/folder.mdb")), "");
    EXPECT_EQ(FindFile(PathIn("DATA/XX*.mdb")), "");
    EXPECT_EQ(FindFile(PathIn("missing/AB123CD_ 2013.mdb")), "");
    EXPECT_EQ(FindFileInFolder(PathIn("DATA"), "AB123CD_ 2013.mdb"), "AB123CD_ 2013.mdb");
    EXPECT_EQ(FindFileInFolder(PathIn("DATA/"), "AB123CD_ 2013.mdb"), "AB123CD_ 2013.mdb");
}

TEST_F(FileUtilsTest, BracketsInNamesAreNoPattern)
{
    Touch("DATA/[A]_ 2013.mdb");
    EXPECT_EQ(FindFile(PathIn("DATA/[A]_ 2013.mdb")), "[A]_ 2013.mdb");
    EXPECT_EQ(FindFile(PathIn("DATA/A_ 2013.mdb")), "");
}

TEST_F(FileUtilsTest, IsDirectoryOnlyForExistingFolders)
{
    Touch("DATA/file.txt");
    EXPECT_TRUE(IsDirectory(PathIn("DATA")));
    EXPECT_FALSE(IsDirectory(PathIn("DATA/file.txt")));
    EXPECT_FALSE(IsDirectory(PathIn("nothing")));
    EXPECT_FALSE(IsDirectory(""));
}

} // namespace
