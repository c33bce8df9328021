#pragma once

#include "graph_tables.h"

#include <cstdint>
#include <optional>

// Where the graph's view stands in the vehicle's recording. Between events
// WindowStart is 0 to 7199 (7199 only where a jump put a record there), or
// 7200 right after a flip back, so the view (720 * ScalaX samples from it)
// stays within the sample tables.
struct GraphView {
    int16_t ScalaX = 0;        // samples per pixel column, 1 to 10
    int16_t WindowStart = 0;   // first visible sample of the loaded block
    int16_t BlockIndex = 0;    // block number, in steps of 7200 records
    double BlockStartRow = 0;  // start row of the last load made by a flip
    int16_t CursorX = 0;       // last pointer column over the screen picture
    int16_t PlayState = 0;     // 0 stopped, 1 replaying
};

// The last first-sample a view keeps within its block without a flip.
inline constexpr int kLastStartInBlock = 7198;

// The sample under a pointer at px pixels from the screen picture's left edge
// (the plot starts at px 10): (px - 9) * scalaX, halves to even.
int CursorSample(double px, int scalaX);
// Whether a press on that sample reads the curves: 1 to 720 * scalaX - 1.
bool CursorReads(int k, int scalaX);
// px as a whole pixel column, halves to even.
int16_t PointerColumn(double px);

// The page flip that a first visible sample beyond the loaded block asks
// for: past 7198 the next block from its first sample; below 0, out of block
// 0, the previous block from its sample 7200.
struct BlockFlip {
    bool forward;
    int16_t blockIndex;
    double startRow; // blockIndex * 7200
    int16_t windowStart;
};

// Where one step takes the view: its new first sample, or the flip to make.
struct ViewStep {
    int start;
    std::optional<BlockFlip> flip;
};

// A drag step to pointer column p: the curves follow the pointer, held at the
// last full window of the loaded samples and, in block 0, at the first
// sample. Dragging to the right shows earlier samples, so it never loads the
// next block: right after a flip back the view stands at sample 7200, and a
// step of one pixel must not take it forward again.
ViewStep DragStep(const GraphView& view, int16_t sampleCount, int p);
// A replay tick: 2 * ScalaX samples further on, with no hold at the end of
// the loaded samples.
ViewStep ReplayStep(const GraphView& view);
// Where the view stays when the flip cannot load: at the edge of its block.
int16_t StartWithoutFlip(const BlockFlip& flip);

// Where the view stands to show a record at its left edge: the block that
// holds the record's 0-based row, loaded from the block's first row, and the
// record's place in it. Flips on from there then cross the block edges as
// anywhere else in the recording, and the block is the one the view shows.
struct RowView {
    int16_t blockIndex;
    double startRow; // blockIndex * 7200
    int16_t windowStart;
};
RowView ViewOfRow(int64_t row);
