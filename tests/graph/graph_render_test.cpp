#include "graph/graph_channel.h"
#include "graph/graph_render.h"

#include "support/scoped_locale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> Ladder(ChannelScale scale, void (*step)(ChannelScale&), int clicks)
{
    std::vector<double> scales;
    for (int i = 0; i < clicks; ++i) {
        step(scale);
        scales.push_back(scale.ScalaY);
    }
    return scales;
}

TEST(GraphScaleTest, TheScaleLadderRunsThroughWholeNumbersAndTheirInverses)
{
    const ChannelScale c1 = DefaultScale(Design(kC1));
    EXPECT_EQ(Ladder(c1, ScaleDown, 6), (std::vector<double>{3, 2, 1, 1.0 / 2, 1.0 / 3, 1.0 / 4}));
    const ChannelScale quarter{1.0 / 4, 4, 0};
    EXPECT_EQ(Ladder(quarter, ScaleUp, 4), (std::vector<double>{1.0 / 3, 1.0 / 2, 1, 2}));

    const ChannelScale c2 = DefaultScale(Design(kC2));
    EXPECT_EQ(c2.ScalaY, 0.125);
    EXPECT_EQ(c2.ScalaYDiv, 8);
    const std::vector<double> up = Ladder(c2, ScaleUp, 8);
    EXPECT_EQ(up.front(), 1.0 / 7);
    EXPECT_EQ(up[6], 1);
    EXPECT_EQ(up[7], 2);
}

TEST(GraphScaleTest, ScaleAndOffsetTexts)
{
    const ScopedDefaultLocale comma(DecimalCommaLocale());
    struct Case {
        double scale;
        const char* text;
    };
    for (const Case c : {Case{4, "4"}, Case{0.125, "0,125"}, Case{0.5, "0,5"}, Case{1.0 / 3, "0,333"},
                         Case{1.0 / 7, "0,142"}, Case{12, "12"}})
        EXPECT_EQ(ScaleText(c.scale).left(kScaleBoxLength), QLatin1String(c.text)) << c.scale;
    EXPECT_EQ(OffsetText(-400), "400");
    EXPECT_EQ(OffsetText(-10), "10");
    EXPECT_EQ(OffsetText(0), "0");
    EXPECT_EQ(OffsetText(300), "-300");
    EXPECT_EQ(OffsetText(-32768), "32768");
}

TEST(GraphScaleTest, AnOffsetStepThatWouldLeaveTheRangeIsNotTaken)
{
    ChannelScale scale = DefaultScale(Design(kC2));
    StepOffset(scale, 100);
    EXPECT_EQ(scale.OffsetY, -300);
    scale.OffsetY = 32700;
    StepOffset(scale, 100);
    EXPECT_EQ(scale.OffsetY, 32700);
    scale.OffsetY = -32760;
    StepOffset(scale, -10);
    EXPECT_EQ(scale.OffsetY, -32760);
}

TEST(GraphAxisTest, ValueLabelsOfTheDefaultScalesAndOfAnOffset)
{
    using Texts = std::array<QString, kValueLabelCount>;
    EXPECT_EQ(ValueAxisTexts(DefaultScale(Design(kC1))), (Texts{"0", "25", "50", "75", "100"}));
    EXPECT_EQ(ValueAxisTexts(DefaultScale(Design(kC2))), (Texts{"400", "1200", "2000", "2800", "3600"}));
    EXPECT_EQ(ValueAxisTexts(DefaultScale(Design(kC3))), (Texts{"0", "25", "50", "75", "100"}));
    EXPECT_EQ(ValueAxisTexts(DefaultScale(Design(kC4))), (Texts{"0", "200", "400", "600", "800"}));
    // Int takes -16.67 down to -17.
    EXPECT_EQ(ValueAxisTexts(ChannelScale{3, 1, 50}), (Texts{"-50", "-17", "16", "50", "83"}));
    const ScopedDefaultLocale comma(DecimalCommaLocale());
    EXPECT_EQ(ValueAxisTexts(ChannelScale{1.0 / 3, 3, 0}), (Texts{"0", "300", "600", "900", "1200"}));
}

TEST(GraphAxisTest, ChannelDesigns)
{
    EXPECT_STREQ(Design(kC1).axisUnit, "%");
    EXPECT_STREQ(Design(kC2).axisUnit, "rpm");
    EXPECT_STREQ(Design(kC3).axisUnit, "Km/h");
    EXPECT_STREQ(Design(kC4).axisUnit, "Litri");
    EXPECT_EQ(Design(kC4).colour, 0x000080FFu);
    EXPECT_FALSE(Design(kC4).shownAtLoad);
    EXPECT_EQ(Design(kC2).offsetStep, 100);
}

TEST(GraphAxisTest, ZoomTexts)
{
    const ScopedDefaultLocale comma(DecimalCommaLocale());
    const char* texts[] = {"45 sec", " 3min", " 4.5min", " 6min", " 7.5min", " 9min",
                           " 10.5min", " 12min", " 13.5min", " 15min"};
    for (int zoom = 1; zoom <= 10; ++zoom)
        EXPECT_EQ(ZoomText(zoom), QLatin1String(texts[zoom - 1])) << zoom;
}

TEST(GraphGeometryTest, PointColumnsRoundHalvesToEven)
{
    EXPECT_EQ(PointX(0, 1), 32);
    EXPECT_EQ(PointX(2, 1), 34);
    EXPECT_EQ(PointX(719, 1), 751);
    const int zoom2[] = {32, 33, 34, 34, 34};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(PointX(i, 2), zoom2[i - 1]) << i;
    EXPECT_EQ(PointX(7190, 10), 751);
}

TEST(GraphGeometryTest, HeightsAndTheirRows)
{
    const ChannelScale c3 = DefaultScale(Design(kC3));
    EXPECT_EQ(Height(-1, c3), -4);
    EXPECT_EQ(PlotY(Height(-1, c3)), 400);
    EXPECT_EQ(Height(100, c3), 400);
    EXPECT_EQ(PlotY(400), 0);
    EXPECT_EQ(PlotY(401), -1);
    // (0 - 400) * 0.125 lies under the baseline.
    EXPECT_EQ(PlotY(Height(0, DefaultScale(Design(kC2)))), 400);
    EXPECT_EQ(Height(3, ChannelScale{0.5, 2, 0}), 2); // 1.5 to the even 2
    EXPECT_EQ(Height(5, ChannelScale{0.5, 2, 0}), 2); // 2.5 to the even 2
    // Beyond the 16-bit range a height keeps to its end.
    EXPECT_EQ(Height(32767, ChannelScale{10, 1, 0}), 32767);
    EXPECT_EQ(Height(-32768, ChannelScale{10, 1, 0}), -32768);
}

TEST(GraphGeometryTest, PixelTablesAndRedMarksCoverTheVisibleWindow)
{
    auto samples = std::make_unique<SampleTable>();
    samples->fill(0);
    (*samples)[100] = -1;
    (*samples)[100 + 720] = -1;
    (*samples)[101 + 720] = 25;
    auto pixels = std::make_unique<PixelTable>();
    pixels->fill(7);
    auto marks = std::make_unique<PixelTable>();
    marks->fill(7);

    ComputeRedMarks(*samples, 100, 1, *marks);
    EXPECT_EQ((*marks)[0], -1);
    EXPECT_EQ((*marks)[1], 0);
    EXPECT_EQ((*marks)[720], -1);
    EXPECT_EQ((*marks)[721], 7); // past the window: untouched

    ComputePixels(*samples, 101, 1, DefaultScale(Design(kC3)), *pixels);
    EXPECT_EQ((*pixels)[720], 100);
    EXPECT_EQ((*pixels)[719], -4);
    EXPECT_EQ((*pixels)[721], 7);

    // The largest view reads the tables' last entry and writes the pixel tables' last.
    (*samples)[14400] = 3;
    ComputePixels(*samples, 7200, 10, DefaultScale(Design(kC3)), *pixels);
    EXPECT_EQ((*pixels)[7200], 12);
    EXPECT_EQ(TimeLabelSample(7200, 10, 4), 14400);
    EXPECT_EQ(TimeLabelSample(100, 2, 1), 460);
}

} // namespace
