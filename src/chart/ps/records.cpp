#include "chart/ps/records.hpp"

#include <charconv>
#include <cstring>
#include <string_view>

#include "chart/blocks.hpp"
#include "chart/output.hpp"
#include "chart/ps/ps_string.hpp"
#include "settings/settings.hpp"

namespace voziv {

namespace {

char* copy(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// "%f": most parts of a fill are 0 or 1.
char* formatPart(char* at, double part) {
    if (part == 0) return copy(at, "0.000000");
    if (part == 1) return copy(at, "1.000000");
    return formatFixed(at, part, 6);
}

char* formatFill(char* at, const Fill& fill) {
    if (fill.saturation == 0 && fill.brightness == 1) return copy(at, "0.000000 0.000000 1.000000");
    at = formatPart(at, fill.hue);
    *at++ = ' ';
    at = formatPart(at, fill.saturation);
    *at++ = ' ';
    return formatPart(at, fill.brightness);
}

// The prolog shows the label of a block in a column taller than the font
// size, so the record spells the label as shown, which is empty where the
// chart shows none. The ellipsis is \274 in the standard fonts' encoding.
void putLabel(const Block& block) {
    const Label& label = block.label;
    const bool prologShows = block.depth < settings.ncols && block.height > settings.fontsize;
    if ((prologShows && !label.shown) || label.text == LabelText::none) return;
    if (label.text != LabelText::sizeAlone) {
        putPsString(label.name);
        if (label.text == LabelText::shortened) putBytes("\\274");
        putChar(' ');
    }
    reserveOutput(widestLabelPart + 4);
    char* p = copy(out.buffer + out.length, "\\(");
    for (char c : label.size)  // a few digits: no call to memcpy
        *p++ = c;
    p = copy(p, "\\)");
    out.length = static_cast<std::size_t>(p - out.buffer);
}

// One line: depth (label) height top hue saturation brightness.
void putRecord(const Block& block) {
    reserveOutput(32);
    char* p = copy(formatInt(out.buffer + out.length, block.depth), " (");
    out.length = static_cast<std::size_t>(p - out.buffer);
    putLabel(block);
    reserveOutput(5 * widestFixed);
    p = copy(out.buffer + out.length, ") ");
    p = formatFixed(p, block.height, 2);
    *p++ = ' ';
    p = formatFixed(p, block.top, 2);
    *p++ = ' ';
    p = copy(formatFill(p, block.fill), "\n");
    out.length = static_cast<std::size_t>(p - out.buffer);
}

}  // namespace

void putRecords(BlockWalk walk) {
    Block block;
    while (nextBlock(walk, block))
        putRecord(block);
}

void putGrey(const Fill& grey) {
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, grey.brightness).ptr;
    const bool leadingZero = text[0] == '0' && text + 1 < end;
    putBytes({text + leadingZero, static_cast<std::size_t>(end - text - leadingZero)});
}

}  // namespace voziv
