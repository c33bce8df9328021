#include "core/conversions.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct ParseCase {
    const char* text;
    double expected;
};

TEST(ParseNumber, ReadsTheLeadingNumberWhateverTheLocale)
{
    const ParseCase cases[] = {
        {"", 0},           {"abc", 0},        {" 25", 25},         {" 2.5", 2.5},         {" 12abc", 12},
        {"1 2 3", 123},    {"\t-4\n2", -42},  {"12.5", 12.5},      {"1,5", 1},            {"1.2.3", 1.2},
        {"+7", 7},         {"-.5", -0.5},     {".", 0},            {"1E3", 1000},         {"1e-2", 0.01},
        {"2D2", 200},      {"2d+1", 20},      {"3E", 3},           {"3E+", 3},            {"4 E 1", 40},
        {"65534.6,", 65534.6}, {"- 8", -8},  {"--1", 0},          {"1.5e1x", 15},
        {"1E000000000001", 10}, {"5E-0000000000000002", 0.05}, {"7E000", 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ParseNumber, HugeExponentGivesInfinityNotACrash)
{
    EXPECT_TRUE(std::isinf(ParseNumber(u"1E99999999999999999")));
    EXPECT_EQ(ParseNumber(u"1E-99999999999"), 0.0);
}

struct TextCase {
    double value;
    const char* expected;
};

TEST(NumberText, LeadingBlankFifteenDigitsAndNoZeroBeforeThePoint)
{
    const TextCase cases[] = {
        {0, " 0"},         {0.5, " .5"},          {-0.5, "-.5"},           {250, " 250"},
        {-1, "-1"},        {12345.6, " 12345.6"}, {41.667, " 41.667"},     {1.0 / 3, " .333333333333333"},
        {1e15, " 1E+15"},  {123456789012345.0, " 123456789012345"},         {0.0001, " .0001"},
        {0.00001, " 1E-05"}, {-0.0, " 0"},        {2.5e-7, " 2.5E-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText(c.value), QString::fromLatin1(c.expected)) << c.value;
}

TEST(NumberText, SinglesKeepSevenDigitsAndIntegersHaveNoPoint)
{
    EXPECT_EQ(NumberText(0.1f), QStringLiteral(" .1"));
    EXPECT_EQ(NumberText(26213.9f), QStringLiteral(" 26213.9"));
    EXPECT_EQ(NumberText(1.0f / 3.0f), QStringLiteral(" .3333333"));
    EXPECT_EQ(NumberText(int64_t{3725}), QStringLiteral(" 3725"));
    EXPECT_EQ(NumberText(int16_t{-32768}), QStringLiteral("-32768"));
}

TEST(PlainNumberText, UsesTheLocaleSeparatorWithoutBlank)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(PlainNumberText(1.25), QStringLiteral("1,25"));
    EXPECT_EQ(PlainNumberText(0.85), QStringLiteral("0,85"));
    EXPECT_EQ(PlainNumberText(-0.5), QStringLiteral("-0,5"));
    EXPECT_EQ(PlainNumberText(int64_t{2013}), QStringLiteral("2013"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(PlainNumberText(1.25), QStringLiteral("1.25"));
    EXPECT_EQ(PlainNumberText(1234567.5), QStringLiteral("1234567.5"));
    QLocale::setDefault(saved);
}

TEST(ZeroPaddedText, PadsToTheWidthAndKeepsLongerNumbers)
{
    EXPECT_EQ(ZeroPaddedText(7, 2), QStringLiteral("07"));
    EXPECT_EQ(ZeroPaddedText(0, 2), QStringLiteral("00"));
    EXPECT_EQ(ZeroPaddedText(45, 2), QStringLiteral("45"));
    EXPECT_EQ(ZeroPaddedText(2013, 2), QStringLiteral("2013"));
    EXPECT_EQ(ZeroPaddedText(-7, 2), QStringLiteral("-07"));
}

TEST(Rounding, HalvesToEvenWithOverflowReported)
{
    const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {12.6, 13}, {12.5, 12},
                                            {251.5, 252}, {250.5, 250}, {-0.5, 0}, {32767.4, 32767}};
    for (const auto& [value, expected] : cases) {
        ASSERT_TRUE(RoundToInt16(value).has_value()) << value;
        EXPECT_EQ(*RoundToInt16(value), expected) << value;
    }
    EXPECT_FALSE(RoundToInt16(32767.5).has_value());
    EXPECT_FALSE(RoundToInt16(-32768.6).has_value());
    EXPECT_EQ(*RoundToInt16(-32768.5), -32768);
    EXPECT_EQ(*RoundToInt32(65534.6), 65535);
    EXPECT_FALSE(RoundToInt32(2147483647.5).has_value());
    EXPECT_FALSE(RoundToInt32(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(RoundToInt32(std::nan("")).has_value());
}

TEST(Rounding, IntIsTheFloor)
{
    EXPECT_EQ(Int(1.9), 1);
    EXPECT_EQ(Int(-1.1), -2);
    EXPECT_EQ(Int(3), 3);
}

TEST(RoundDecimals, HalvesGoUpAndBinaryFractionsShow)
{
    struct {
        double value;
        int16_t digits;
        double expected;
    } const cases[] = {
        {0.125, 2, 0.13}, {2.5, 0, 3},       {-2.5, 0, -2},     {-1.25, 1, -1.2},
        {-1.26, 1, -1.3}, {12.3456, 3, 12.346}, {1.005, 2, 1.00}, {41.6666666, 3, 41.667},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundDecimals(c.value, c.digits), c.expected) << c.value << " " << c.digits;
}

TEST(LocaleNumbers, TestAndParseFollowTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_TRUE(IsLocaleNumber(u"12,6"));
    EXPECT_TRUE(IsLocaleNumber(u"12.6"));
    EXPECT_TRUE(IsLocaleNumber(u" 300 "));
    EXPECT_FALSE(IsLocaleNumber(u""));
    EXPECT_FALSE(IsLocaleNumber(u"abc"));
    EXPECT_FALSE(IsLocaleNumber(u"inf"));
    EXPECT_DOUBLE_EQ(*ParseLocaleNumber(u"0,5"), 0.5);
    EXPECT_FALSE(ParseLocaleNumber(u"0.875").has_value());
    EXPECT_FALSE(ParseLocaleNumber(u"1.500,5").has_value());
    EXPECT_EQ(LocaleFixedText(0.5, 3), QStringLiteral("0,500"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_DOUBLE_EQ(*ParseLocaleNumber(u"0.5"), 0.5);
    EXPECT_FALSE(ParseLocaleNumber(u"x1").has_value());
    EXPECT_FALSE(ParseLocaleNumber(u"0,875").has_value());
    EXPECT_EQ(LocaleFixedText(1234.5, 3), QStringLiteral("1234.500"));
    QLocale::setDefault(saved);
}

} // namespace
