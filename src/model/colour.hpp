// What every block is filled with, decided here alone: a colour scheme is a
// function from a block, in its context, to a fill. The schemes that tell
// something (-diff, -age, -branch) use light fills only, so that black
// labels stay readable on every one of them, and scales that readers with
// a red-green deficiency can tell apart.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <unordered_map>

namespace voziv {

struct Block;
struct Node;

// As PostScript's sethsbcolor takes it: each part from 0 to 1.
struct Fill {
    double hue;
    double saturation;
    double brightness;
};

constexpr std::int32_t hueSteps = 32768;  // a hue is counted in steps of 1/32768

constexpr Fill white{0, 0, 1};
// Behind the blocks: a directory's own files, where no child covers it.
constexpr Fill backgroundFill{0, 0, 0.9};
// Gathered siblings, darker than the background.
constexpr Fill gatheredFill{0, 0, 0.7};

// What the schemes need to know of the chart beyond the block itself. The
// blocks come depth first, so the branch a block lies in is the last child
// of the root that came before it.
struct ColourContext {
    std::unordered_map<const Node*, int> branchSlots;  // of the chart root's children
    int branch = 0;                                    // the slot of the branch the walk is in
    std::int64_t whole = 0;  // the chart root's larger count, before or now
    std::time_t now = 0;     // ages are counted back from here
};

// The context of the chart in the usage tree, once it is read.
ColourContext colourContext();

// The chart root is white, gathered blocks grey; the others as the scheme
// in the settings says.
Fill fillOf(ColourContext& context, const Block& block);

// -branch: the hues of the root's children, one slot each, and lighter
// tints of them deeper down.
constexpr int branchHues = 12;
Fill branchFill(int slot, std::int64_t depth);

// The slot a name's hue comes from, the same from run to run.
int branchSlotOf(const char* name);

// -diff: how a block changed, on a diverging scale: blue shrunk, orange
// grown, stronger for a larger share of the whole; white unchanged; purple
// new since the earlier scan.
Fill changeFill(bool known, std::int64_t before, std::int64_t after, std::int64_t whole);

// -age: how long ago the newest modification below a block was, on a
// sequential scale from pale yellow (this week) to blue (years ago).
Fill ageFill(bool known, std::int64_t seconds);

// One step of a scale, as a legend explains it.
struct ScaleStep {
    Fill fill;
    const char* text;
};

// The steps of -diff's scale and of -age's, in the order a legend lists
// them; empty for the other schemes.
std::span<const ScaleStep> schemeScale();

// Shares of the whole at which a change gets a stronger fill.
constexpr double mediumChange = 0.01, largeChange = 0.1;

}  // namespace voziv
