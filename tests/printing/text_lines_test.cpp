#include "printing/text_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LinesCase {
    const char* text;
    std::vector<const char*> lines;
};

TEST(TextLines, SplitAtCrWithAnLfBelongingToTheBreak)
{
    const std::vector<LinesCase> cases = {
        {"A\r\nB", {"A", "B"}},
        {"A\rB", {"A", "B"}},
        {"A \r\n  B", {"A", "B"}},
        {"A\r\rB", {"A", "", "B"}},
        {"A\r", {"A", ""}},
        {"\t A \r B\t", {"\t A", "B\t"}},
        {"A\nB\rC", {"A\nB", "C"}},
        {"A\r\n\nB", {"A", "\nB"}},
    };
    for (const LinesCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        ASSERT_EQ(CountLineBreaks(text) + 1, static_cast<int32_t>(c.lines.size())) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(GetTextLine(text, static_cast<int32_t>(i)), QString::fromUtf8(c.lines[i])) << c.text << " " << i;
        EXPECT_EQ(GetTextLine(text, static_cast<int32_t>(c.lines.size())), QString()) << c.text;
    }
    EXPECT_EQ(CountLineBreaks(QString()), 0);
}

// One millimetre a character keeps the widths easy to follow.
float OneMillimetreEach(const QString& text) { return static_cast<float>(text.size()); }

TEST(TextLines, FittingDropsOneCharacterAtATimeFromTheChosenEnd)
{
    QString text = QStringLiteral("ABCDEFGHIJ");
    EXPECT_EQ(FitTextToWidth(text, 4, true, OneMillimetreEach), "ABCD");
    EXPECT_EQ(text, "ABCD");
    text = QStringLiteral("ABCDEFGHIJ");
    EXPECT_EQ(FitTextToWidth(text, 4, false, OneMillimetreEach), "GHIJ");
    text = QStringLiteral("ABC");
    EXPECT_EQ(FitTextToWidth(text, 3, true, OneMillimetreEach), "ABC");

    // Wider characters than the width: nothing is left, and no mark is added.
    const auto wide = [](const QString& t) { return 2.5f * static_cast<float>(t.size()); };
    text = QStringLiteral("WWW");
    EXPECT_EQ(FitTextToWidth(text, 2, true, wide), QString());

    // A character outside the basic plane goes whole.
    text = QStringLiteral("A") + QString::fromUcs4(U"\U0001F69A");
    EXPECT_EQ(FitTextToWidth(text, 2, true, OneMillimetreEach), "A");
}

TEST(TextLines, AlignedLinesGoWhereTheirEdgeOrMiddleIs)
{
    const float offsetX = -4.0f;
    // Left: the indent moves the first line only, to the right.
    EXPECT_FLOAT_EQ(LineLeftX(TextAlign::Left, 20, 5, 0, 30, offsetX), 25 + offsetX);
    EXPECT_FLOAT_EQ(LineLeftX(TextAlign::Left, 20, 5, 1, 30, offsetX), 20 + offsetX);
    // Right: the line ends at the edge, the first one the indent further left.
    EXPECT_FLOAT_EQ(LineLeftX(TextAlign::Right, 190, 0, 0, 30, offsetX), 160 + offsetX);
    EXPECT_FLOAT_EQ(LineLeftX(TextAlign::Right, 190, 5, 0, 30, offsetX), 155 + offsetX);
    EXPECT_FLOAT_EQ(LineLeftX(TextAlign::Right, 190, 5, 1, 30, offsetX), 160 + offsetX);
    // Centre: the middle of every line on X.
    EXPECT_FLOAT_EQ(LineLeftX(TextAlign::Centre, 105, 0, 0, 30, offsetX), 90 + offsetX);
    EXPECT_FLOAT_EQ(LineLeftX(TextAlign::Centre, 105, 0, 1, 50, offsetX), 80 + offsetX);

    // Line i lies i line heights and i spacings below Y.
    EXPECT_FLOAT_EQ(LineTopY(30, 0, 4, 1, 0), 30);
    EXPECT_FLOAT_EQ(LineTopY(30, 1, 4, 1, 0), 35);
    EXPECT_FLOAT_EQ(LineTopY(30, 3, 4, 1, -5), 40);
}

} // namespace
