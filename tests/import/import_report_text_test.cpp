#include "import_test_support.h"
#include "support/app_folder_test.h"

#include "import/import_run.h"

#include <QStringDecoder>

namespace {

class ImportReportTextTest : public AppFolderTest {};

// The bytes that no plain text line holds, with their positions: C0 controls
// but a tab and CR LF line ends, and DEL. The first few and their number.
QString ControlBytes(const QByteArray& bytes)
{
    QStringList found;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool lineEnd = bytes.mid(i, 2) == "\r\n" || (byte == '\n' && i > 0 && bytes[i - 1] == '\r');
        if ((byte < 0x20 && byte != '\t' && !lineEnd) || byte == 0x7F)
            found.append(QString::number(byte) + " at " + QString::number(i));
    }
    return found.mid(0, 5).join(", ") + (found.isEmpty() ? "" : ", " + QString::number(found.size()) + " in all");
}

// The characters that would not show as themselves, would hide in the line or
// would reorder it: C1 controls, line and paragraph separators, and the format
// characters, the bidirectional controls among them.
QString HiddenCharacters(const QString& text)
{
    QStringList found;
    for (const char32_t u : text.toUcs4()) {
        if ((u >= 0x80 && u <= 0x9F) || u == 0x2028 || u == 0x2029 || QChar::category(u) == QChar::Other_Format)
            found.append("U+" + QString::number(u, 16).toUpper());
    }
    return found.join(", ");
}

// Whatever bytes a logger file holds, its report stays a plain text file:
// `cat` shows it as it is, `grep` reads it as text, and a power cut's tail of
// NULs on the memory card does not make it a binary file.
TEST_F(ImportReportTextTest, ControlBytesOfALoggerFileShowEscapedAndItsNulTailShortened)
{
    const DateTime start = *DateTime::FromParts(2013, 6, 17, 6, 0, 0);
    ImportJob job;
    job.dataFolder = PathIn("DATA/");
    job.logDbName = "AB123CD_ 2013";
    job.importFolder = PathIn("DATA/AB123CD_2013-06-17_ 1");
    job.files = FileNames({"LOG_1.csv"});
    job.importTime = *DateTime::FromParts(2013, 6, 17, 10, 30, 0);
    const QString path = job.importFolder + "/LOG_1.csv";
    // Saved by an editor, with a byte-order mark before the recording's header.
    WriteBytes(path, "\xEF\xBB\xBF" "Data,Ora,ID=0001\r\nData,Ora,N Status,Linea,Livello,\r\n" + DataLines(start, 5) +
                         "\x1B[2J clear\r\n"
                         "a\xE2\x80\xAEvsc.exe\r\n"       // U+202E
                         "del\x7F\r\n"
                         "nel\xC2\x85\r\n"                // U+0085
                         "stray\x85 byte\r\n"             // 0x85 alone, read as Latin-1
                         "zwsp\xE2\x80\x8B" "here\r\n"    // U+200B
                         "mid\xEF\xBB\xBF" "file\r\n"     // U+FEFF
                         "soft\xC2\xAD" "hyphen\r\n"      // U+00AD
                         "tag\xF3\xA0\x81\x81\r\n" +      // U+E0041
                         QByteArray(10'000'000, '\0') + "\r\n" + DataLines(start.AddSeconds(5), 5) +
                         QByteArray(3000, '\0'));

    ImportProgress progress;
    const ImportResult result = RunImport(job, progress);
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(result.fileListEntry, QString::fromUtf8(" -> \\x00×17… : file n°  1"));

    const QString reportPath = job.dataFolder + job.logDbName + ".txt";
    const QByteArray bytes = ReadBytes(reportPath);
    EXPECT_LT(bytes.size(), 3000);
    EXPECT_EQ(ControlBytes(bytes), "");
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    EXPECT_FALSE(decode.hasError());
    EXPECT_EQ(HiddenCharacters(text), "");

    EXPECT_EQ(ReportLines(reportPath).mid(1),
              QStringList({"Prima riga " + path, "\\x1B[2J clear " + path, "a\\xE2\\x80\\xAEvsc.exe " + path,
                           "del\\x7F " + path, "nel\\xC2\\x85 " + path, "stray\\x85 byte " + path,
                           "zwsp\\xE2\\x80\\x8Bhere " + path, "mid\\xEF\\xBB\\xBFfile " + path,
                           "soft\\xC2\\xADhyphen " + path, "tag\\xF3\\xA0\\x81\\x81 " + path,
                           QString::fromUtf8("Riga troppo lunga: \\x00×80… ") + path,
                           QString::fromUtf8("\\x00×3000 ") + path, "IMPORTAZIONE ESEGUITA !",
                           "Righe importate:  10", "Errori:  12", "", QString::fromUtf8("N° File importati :  1"),
                           " N° Viaggi rilevati :  1", " Tempo importato :  0h,  0min,  10sec"}));
}

} // namespace
