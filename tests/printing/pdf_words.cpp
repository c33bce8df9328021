/*
 * Reads a PDF back for tests by running the poppler command-line tools as child processes and
 * parsing what they print. ReadPdfWords turns the bounding-box output of pdftotext into PdfWord
 * values, converting points to millimetres. PdfText, LineOf and FindWord then query that vector
 * without opening the file again. PdfPageCount parses the summary from pdfinfo, and RenderPdfPage
 * drives pdftoppm. Any tool failure collapses into an empty result (no words, zero pages, false),
 * so asserting HavePdfTools first tells a missing tool apart from a bad PDF.
 */
#include "pdf_words.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so 72 pt becomes 25.4 mm and one point is about
// 0.3528 mm.
constexpr double kMillimetresPerPoint = 25.4 / 72.0;

// Returns the program's standard output as UTF-8. A failed start, a run longer than 60 seconds or
// a non-zero exit all give an empty string, just like a tool that printed nothing.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Undoes the five XML entities pdftotext writes into word text. &amp; is replaced last so that
// "&amp;lt;" becomes the literal "&lt;" and not "<".
QString Unescape(QString text)
{
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

} // namespace

testing::AssertionResult HavePdfTools()
{
    QStringList missing;
    for (const QString tool : {QStringLiteral("pdftotext"), QStringLiteral("pdftoppm"), QStringLiteral("pdfinfo")}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing.append(tool);
    }
    if (missing.isEmpty())
        return testing::AssertionSuccess();
    // Names every missing tool in one message, joined by commas, so a single run shows everything
    // that needs installing.
    return testing::AssertionFailure() << qPrintable(missing.join(QStringLiteral(", ")))
                                       << " not found on the PATH (scripts/install-deps installs poppler-utils)";
}

std::vector<PdfWord> ReadPdfWords(const QString& pdfPath)
{
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // The attributes must come in exactly this order with unsigned decimal values, and the text
    // may hold no '<', which the entity escaping keeps out. The pattern is static, so it is
    // compiled once per process.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Captures 1 to 4 are xMin, yMin, xMax and yMax in points from the top-left corner; they
        // become left, top, right and bottom in millimetres. Capture 5 is the text.
        words.push_back(PdfWord{Unescape(m.captured(5)), m.captured(1).toDouble() * kMillimetresPerPoint,
                                m.captured(2).toDouble() * kMillimetresPerPoint,
                                m.captured(3).toDouble() * kMillimetresPerPoint,
                                m.captured(4).toDouble() * kMillimetresPerPoint});
    }
    return words;
}

QString PdfText(const std::vector<PdfWord>& words)
{
    QStringList texts;
    for (const PdfWord& w : words)
        texts.append(w.text);
    // Words are joined by single blanks in pdftotext's reading order, not sorted by position, so
    // phrases such as "Riga4 : 4.5" can be searched with contains().
    return texts.join(u' ');
}

std::vector<PdfWord> LineOf(const std::vector<PdfWord>& words, const PdfWord& word)
{
    std::vector<PdfWord> line;
    // The line is every word whose top lies within kPdfTolerance mm of the given word's top, the
    // word itself included. For example, tops of 23.00, 23.03 and 22.98 all join a word at 23.00.
    std::copy_if(words.begin(), words.end(), std::back_inserter(line),
                 [&word](const PdfWord& w) { return std::abs(w.top - word.top) <= kPdfTolerance; });
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
    return line;
}

PdfWord FindWord(const std::vector<PdfWord>& words, const QString& text)
{
    for (const PdfWord& w : words) {
        if (w.text == text)
            return w;
    }
    // The default word has empty text and all coordinates at 0, so a position check on a missing
    // word fails near zero.
    return PdfWord{};
}

int PdfPageCount(const QString& pdfPath)
{
    // No "Pages:" line, which includes a failed pdfinfo run, gives 0.
    static const QRegularExpression pages(QStringLiteral(R"(Pages:\s+(\d+))"));
    const QRegularExpressionMatch m = pages.match(Run(QStringLiteral("pdfinfo"), {pdfPath}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool RenderPdfPage(const QString& pdfPath, const QString& pngPath, int dotsPerInch)
{
    // With -singlefile, pdftoppm writes <stem>.png. The stem drops the last four characters, so
    // pngPath must end in ".png" for the existence check to find the file.
    QString stem = pngPath;
    stem.chop(4); // ".png": pdftoppm adds it
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                QStringLiteral("-r"), QString::number(dotsPerInch), pdfPath, stem});
    // Success needs a normal exit within 60 seconds and the expected PNG on disk.
    return process.waitForFinished(60000) && process.exitCode() == 0 && QFile::exists(pngPath);
}
