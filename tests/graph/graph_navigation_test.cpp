#include "graph/graph_navigation.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

GraphView ViewAt(int16_t scalaX, int16_t windowStart, int16_t blockIndex = 0, int16_t cursorX = 300)
{
    GraphView view;
    view.ScalaX = scalaX;
    view.WindowStart = windowStart;
    view.BlockIndex = blockIndex;
    view.CursorX = cursorX;
    return view;
}

TEST(GraphCursorTest, ThePressedSampleAndWhetherItIsRead)
{
    struct Case {
        double px;
        int scalaX;
        int k;
        bool reads;
    };
    const Case cases[] = {
        {10, 1, 1, true},    {9, 1, 0, false},     {728, 1, 719, true}, {729, 1, 720, false},
        {100, 3, 273, true}, {9.5, 1, 0, false},   {10.5, 1, 2, true},  {728.9, 10, 7199, true},
        {3, 2, -12, false},  {738, 10, 7290, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CursorSample(c.px, c.scalaX), c.k) << c.px << " zoom " << c.scalaX;
        EXPECT_EQ(CursorReads(c.k, c.scalaX), c.reads) << c.px;
    }
    EXPECT_EQ(PointerColumn(10.5), 10);
    EXPECT_EQ(PointerColumn(11.5), 12);
    EXPECT_EQ(PointerColumn(-1e9), -30000);
}

TEST(GraphDragTest, TheCurvesFollowThePointer)
{
    const GraphView view = ViewAt(2, 100);
    EXPECT_EQ(DragStep(view, 14399, 310).start, 80);
    EXPECT_EQ(DragStep(view, 14399, 290).start, 120);
    EXPECT_EQ(DragStep(view, 14399, 300).start, 100);
    EXPECT_FALSE(DragStep(view, 14399, 290).flip);
}

TEST(GraphDragTest, TheViewHoldsAtTheLastFullWindowAndAtTheStartOfBlockZero)
{
    // 1000 samples at zoom 1: the last full window starts at 280.
    EXPECT_EQ(DragStep(ViewAt(1, 270), 1000, 280).start, 280);
    EXPECT_EQ(DragStep(ViewAt(1, 270), 1000, 295).start, 275);
    EXPECT_EQ(DragStep(ViewAt(1, 5), 14399, 400).start, 0);
    // Fewer samples than a window: block 0 shows them from the first.
    const ViewStep few = DragStep(ViewAt(1, 0), 100, 250);
    EXPECT_EQ(few.start, 0);
    EXPECT_FALSE(few.flip);
}

TEST(GraphDragTest, CrossingTheBlockEdgesFlips)
{
    const ViewStep forward = DragStep(ViewAt(1, 7190, 0), 14399, 290);
    ASSERT_TRUE(forward.flip);
    EXPECT_TRUE(forward.flip->forward);
    EXPECT_EQ(forward.flip->blockIndex, 1);
    EXPECT_EQ(forward.flip->startRow, 7200);
    EXPECT_EQ(forward.flip->windowStart, 0);
    EXPECT_EQ(StartWithoutFlip(*forward.flip), 7198);

    const ViewStep back = DragStep(ViewAt(1, 5, 2), 14399, 310);
    ASSERT_TRUE(back.flip);
    EXPECT_FALSE(back.flip->forward);
    EXPECT_EQ(back.flip->blockIndex, 1);
    EXPECT_EQ(back.flip->startRow, 7200);
    EXPECT_EQ(back.flip->windowStart, 7200);
    EXPECT_EQ(StartWithoutFlip(*back.flip), 0);

    // Flip rows go past what a 16-bit number holds.
    EXPECT_EQ(DragStep(ViewAt(1, 7190, 9), 14399, 290).flip->startRow, 72000);
}

TEST(GraphDragTest, RightAfterAFlipBackAStepToTheRightStaysInThatBlock)
{
    GraphView view = ViewAt(1, 7200, 1);
    const ViewStep right = DragStep(view, 14399, 301);
    EXPECT_EQ(right.start, 7199);
    EXPECT_FALSE(right.flip);
    EXPECT_FALSE(DragStep(view, 14399, 300).flip);
    const ViewStep left = DragStep(view, 14399, 299);
    ASSERT_TRUE(left.flip);
    EXPECT_TRUE(left.flip->forward);
    EXPECT_EQ(left.flip->blockIndex, 2);
}

TEST(GraphReplayTest, TicksAdvanceTwoColumnsAndFlipPast7198)
{
    GraphView view = ViewAt(1, 7190);
    std::vector<int> starts;
    for (;;) {
        const ViewStep step = ReplayStep(view);
        if (step.flip) {
            EXPECT_EQ(step.start, 7200);
            EXPECT_EQ(step.flip->blockIndex, 1);
            EXPECT_EQ(step.flip->windowStart, 0);
            break;
        }
        starts.push_back(step.start);
        view.WindowStart = static_cast<int16_t>(step.start);
    }
    EXPECT_EQ(starts, (std::vector<int>{7192, 7194, 7196, 7198}));
    // No hold at the end of the loaded samples.
    EXPECT_EQ(ReplayStep(ViewAt(10, 7000)).start, 7020);
    EXPECT_FALSE(ReplayStep(ViewAt(10, 7000)).flip);
}

TEST(GraphReplayTest, TheLastBlockNumberHoldsTheViewAtItsEdgeInsteadOfWrapping)
{
    constexpr int16_t last = std::numeric_limits<int16_t>::max();
    const ViewStep tick = ReplayStep(ViewAt(10, 7190, last));
    EXPECT_EQ(tick.start, 7198);
    EXPECT_FALSE(tick.flip);
    const ViewStep drag = DragStep(ViewAt(1, 7190, last), 14399, 290);
    EXPECT_EQ(drag.start, 7198);
    EXPECT_FALSE(drag.flip);
    EXPECT_EQ(ReplayStep(ViewAt(1, 7198, last - 1)).flip->blockIndex, last);
}

TEST(GraphJumpTest, ARowShowsAtTheLeftEdgeOfTheBlockThatHoldsIt)
{
    struct Case {
        int64_t row;
        int16_t blockIndex;
        int16_t windowStart;
    };
    const Case cases[] = {
        {0, 0, 0},          {4999, 0, 4999},       {7199, 0, 7199},           {7200, 1, 0},
        {10799, 1, 3599},   {14399, 1, 7199},      {31535999, 4379, 7199},
        // Past the last block number the view holds in that block.
        {235929599, 32767, 7199}, {300000000, 32767, 7199}, {-5, 0, 0},
    };
    for (const Case& c : cases) {
        const RowView view = ViewOfRow(c.row);
        EXPECT_EQ(view.blockIndex, c.blockIndex) << c.row;
        EXPECT_EQ(view.startRow, static_cast<double>(c.blockIndex) * kBlockRows) << c.row;
        EXPECT_EQ(view.windowStart, c.windowStart) << c.row;
    }
}

} // namespace
