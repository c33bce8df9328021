#include "import_test_support.h"
#include "install/bash_lines.h"
#include "support/app_folder_test.h"

#include <QFileInfo>

#include <iterator>

// The import window's drive box on volumes mounted in a mount namespace of the
// test's own: tmpfs mounts whose devices udev's links in a /dev of the
// namespace's own name by label, as a USB stick's are named.

namespace {

class DriveBoxTest : public AppFolderTest {};

// The bytes as one word of bash: $'\x41\x0a'.
QString BashWord(const QByteArray& bytes)
{
    QString word = QStringLiteral("$'");
    for (const char byte : bytes)
        word += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0'));
    return word + u'\'';
}

// A label holds whatever bytes its maker wrote. It shows as a file name does:
// on one line, its controls, format characters, stray bytes and backslashes
// escaped, so that no label reorders or hides part of the box's line.
TEST_F(DriveBoxTest, AVolumeLabelShowsAsANameDoesWhateverBytesItHolds)
{
    struct Case {
        QByteArray linkName; // as udev names the link: an unsafe byte as "\xNN"
        QString shown;
    };
    const Case cases[] = {
        {"KEY\\x201", "KEY 1"},
        {"USB\\x0aKEY", "USB\\x0AKEY"},
        {"a\xE2\x80\xAE" "bc", "a\\xE2\\x80\\xAEbc"}, // U+202E, valid UTF-8, which udev keeps
        {"zw\xE2\x80\x8B" "sp", "zw\\xE2\\x80\\x8Bsp"}, // U+200B
        {"caf\\xe9", "caf\\xE9"},                      // a Latin-1 byte
        {"back\\x5cslash", "back\\\\slash"},
        {"caff\xC3\xA8", QString::fromUtf8("caffè")},
    };
    // The child shows the window with the namespace's /dev, which holds what
    // it needs of the real one and the links; one volume more has no label.
    QString script = QStringLiteral("set -e\nmkdir -p dev/disk/by-label\n"
                                    "for n in null zero full random urandom tty; do\n"
                                    "  : > dev/$n && mount --bind /dev/$n dev/$n\n"
                                    "done\n");
    for (size_t i = 0; i <= std::size(cases); ++i) {
        const QString n = QString::number(i);
        script += ": > disk" + n + " && mkdir stick" + n + " && mount -t tmpfs \"$PWD/disk" + n + "\" stick" + n + '\n';
        if (i < std::size(cases))
            script += "ln -s \"$PWD/disk" + n + "\" dev/disk/by-label/" + BashWord(cases[i].linkName) + '\n';
    }
    script += "mount --rbind dev /dev\nexec \"" PELMO_IMPORT_CHILD "\" \"$1\" --drives\n";
    const QString volumes = PathIn("volumes");
    WriteBytes(volumes + "/mount.sh", script.toUtf8());

    const BashResult result = RunBash("unshare -rm bash mount.sh \"" + Folder() + '"', {.folder = volumes});
    ASSERT_EQ(result.status, 0) << result.output.constData();
    const QString root = QFileInfo(volumes).canonicalFilePath() + "/stick";
    QStringList expected;
    for (size_t i = 0; i < std::size(cases); ++i)
        expected.append(PathText(root + QString::number(i)) + " [" + cases[i].shown + ']');
    expected.append(PathText(root + QString::number(std::size(cases))));
    EXPECT_EQ(QString::fromUtf8(result.output).split(u'\n').filter(PathText(root)), expected)
        << result.output.constData();
}

} // namespace
