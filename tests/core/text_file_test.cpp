#include "support/app_folder_test.h"
#include "support/fault_child.h"

#include "core/text_file.h"

#include <QFile>

#include <sys/stat.h>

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

// A replacement takes the file's name only at a close that succeeded: after a
// failure the name holds the file before, or none; once the replacement has
// it, only the sync of the folder can still fail.
TEST_F(TextFileTest, TheWriterSaysWhatTheFilesNameHoldsAfterItsClose)
{
    using AtName = TextFileWriter::AtName;
    const QString path = PathIn("out.txt");
    const QByteArray folder = QFile::encodeName(Folder());
    ASSERT_TRUE(GiveToUnprivilegedUser(Folder().toStdString()));
    struct Case {
        const char* name;
        QByteArray before; // empty: no file before
        ChildFault fault;
        mode_t folderMode;
        bool closed;
        AtName held;
    };
    // Qt holds the lines until the close, which meets the full disk.
    const ChildFault fullDisk{.fileSizeLimit = 40};
    const ChildFault unprivileged{.fileSizeLimit = std::nullopt, .unprivileged = true};
    const Case cases[] = {
        {"written", "old\r\n", {}, 0700, true, AtName::NewFile},
        {"a full disk, a file before", "old\r\n", fullDisk, 0700, false, AtName::PreviousFile},
        {"a full disk, no file before", "", fullDisk, 0700, false, AtName::NoFile},
        {"a folder that cannot be read to be synced", "", unprivileged, 0300, false, AtName::NewFileNotSynced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (!c.before.isEmpty())
            WriteRaw(path, c.before);
        ASSERT_EQ(::chmod(folder.constData(), c.folderMode), 0);
        const int exit = RunInChild(c.fault, [&] {
            TextFileWriter writer(path, TextFileWriter::Mode::Replace);
            for (int i = 0; i < 10; ++i)
                writer.WriteLine(QStringLiteral("new line"));
            return (writer.Close() ? 10 : 0) + static_cast<int>(writer.WhatNameHolds());
        });
        ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
        EXPECT_EQ(exit, (c.closed ? 10 : 0) + static_cast<int>(c.held));
        const bool replaced = c.held == AtName::NewFile || c.held == AtName::NewFileNotSynced;
        const std::optional<QStringList> lines = ReadTextLines(path);
        if (replaced)
            EXPECT_EQ(lines, QStringList(10, QStringLiteral("new line")));
        else if (!c.before.isEmpty())
            EXPECT_EQ(lines, QStringList({"old"}));
        else
            EXPECT_EQ(lines, std::nullopt);
    }
}

} // namespace
