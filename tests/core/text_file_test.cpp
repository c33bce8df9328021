#include "support/app_folder_test.h"

#include "core/text_file.h"

#include <QFile>

namespace {

using TextFileTest = AppFolderTest;

void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The reader takes 64 kB at a time: line ends that fall across two reads
// still end one line each.
TEST_F(TextFileTest, LinesEndAtCrLfCrOrLfWhereverTheReadsSplitThem)
{
    const QString path = PathIn("lines.txt");
    const QByteArray first(64 * 1024 - 1, 'a');
    const QByteArray second(64 * 1024 - 1, 'b');
    WriteRaw(path, first + "\r\n" + second + "\r" + "c\nd");
    EXPECT_EQ(ReadTextLines(path), QStringList({QString(first), QString(second), "c", "d"}));
    EXPECT_EQ(ReadTextLines(path, 2), QStringList({QString(first), QString(second)}));
}

TEST_F(TextFileTest, ALineOverTheBoundEndsTheReadingThere)
{
    const QString path = PathIn("long.txt");
    WriteRaw(path, "one\r\n" + QByteArray(64 * 1024, 'x') + "\r\nthree\r\n");
    EXPECT_EQ(ReadTextLines(path), QStringList({"one", QString(64 * 1024, u'x'), "three"}));
    WriteRaw(path, "one\r\n" + QByteArray(64 * 1024 + 1, 'x') + "\r\nthree\r\n");
    EXPECT_EQ(ReadTextLines(path), QStringList({"one"}));
    EXPECT_EQ(ReadTextLines(PathIn("missing.txt")), std::nullopt);
}

} // namespace
