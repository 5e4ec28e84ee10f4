// The label of a block: its name, or "N more" for gathered siblings, and
// its size, as the count stands or, when counts are bytes, as du -h writes
// sizes. Which blocks carry one, and how it is shortened to fit its cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace voziv {

struct Block;
struct Frame;

// Room for any name of a gathered block and any size text, a change
// and the incomplete mark included.
constexpr std::size_t widestLabelPart = 48;

// A directory that the scan could not read all of (an export's read_error)
// says so after its size, "name (size !)": its true size may be larger.
// What the mark means, below the chart and in the block's own tooltip.
constexpr std::string_view incompleteMark = " !";
constexpr std::string_view incompleteLegend =
    "(size !): the scan could not read all of the directory";
constexpr std::string_view incompleteTooltip =
    "the scan could not read all of this directory: it may hold more";

// How much of "name (size)" is shown.
enum class LabelText {
    whole,
    shortened,  // "name… (size)": the name is cut, an ellipsis follows
    sizeAlone,  // "(size)"
    none,       // not even the size fits
};

// With -diff, a block this many font sizes tall shows its label on two
// lines, the name above and "size, change" below, so that the change
// does not cut the name; the lines' baselines are lineSpacing font sizes
// apart.
constexpr double twoLineHeight = 2.6;
constexpr double lineSpacing = 1.2;

struct Label {
    bool shown;             // the block is tall enough for a label
    bool twoLines;          // the name alone, then the size on a line of its own
    LabelText text;         // whole unless fitted
    std::string_view name;  // the name part, cut when shortened: the node's own bytes
    std::string_view size;  // without parentheses; then any mark and, with -diff, the change
    char room[2 * widestLabelPart];  // a gathered block's name, then the size text
};

// Where the two lines of a label stand: their baselines' offsets from the
// block's middle, up, for a font whose capitals are em high.
double firstBaselineAbove(double em);
double secondBaselineBelow(double em);

// Gives the block its label: shown on a drawn block taller than the text,
// and fitted to its cell when the chart fits labels.
void labelBlock(const Frame& frame, Block& block);

// Whether a block of this height is taller than a text of this size, as
// the documents compare them: the height written with two decimals, the
// size with six. A label needs the text's height, |font size|, whichever
// way up a negative size sets it.
bool tallerAsWritten(double height, double size);

// A size as every document writes it: in the form the input wrote its
// sizes (du's own numbers, du -h's or --si's text with its decimal point),
// or as -unit's bytes. At most widestSizeText bytes.
char* formatSize(char* at, std::int64_t size);
std::string sizeText(std::int64_t size);

}  // namespace voziv
