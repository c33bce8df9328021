/*
 * Checks IsSafeNamePart on plate strings: empty, spaced, dotted and accented names pass, while
 * "..", path separators, wildcards, quotes, controls and NUL fail.
 */
#include "core/safe_names.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeNames, PlatesThatCannotLeaveTheirFolder)
{
    for (const char* good : {"AB123CD", "- - -", "XY 000 ZZ", "", "AB.12", "Camión-1"})
        EXPECT_TRUE(IsSafeNamePart(QString::fromUtf8(good))) << good;
    for (const char* bad : {"../etc", "..", "A/B", "A\\B", "A:B", "A*", "A?", "A|B", "<A>", "\"A\"", "A\tB", "A\nB"})
        EXPECT_FALSE(IsSafeNamePart(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(IsSafeNamePart(QString(QChar(0)) + "A"));
}

} // namespace
