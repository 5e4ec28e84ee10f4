#include "model/labels.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/blocks.hpp"
#include "model/font_metrics.hpp"
#include "model/frame.hpp"
#include "model/numbers.hpp"
#include "model/utf8.hpp"
#include "settings/settings.hpp"
#include "tree/comparison.hpp"
#include "tree/node.hpp"
#include "tree/size_form.hpp"

namespace voziv {

namespace {

constexpr std::string_view ellipsis = "\u2026";

char* copy(char* at, std::string_view text) {
    return std::copy(text.begin(), text.end(), at);
}

// With -diff, the change since the earlier scan after the size: signed,
// or "new"; nothing where there is none.
char* formatChange(char* at, const Block& block) {
    if (!block.compared) return at;
    if (!block.known) return copy(at, ", new");
    if (block.change == 0) return at;
    at = copy(at, block.change > 0 ? ", +" : ", ");
    return formatSize(at, block.change);
}

// The width of a name as the document shows it: the page in its fonts'
// Latin-1, the other documents as it is.
double nameUnits(const Frame& frame, std::string_view name) {
    if (frame.options.pageWidths) return pageTextUnits(*frame.font, name);
    return textUnits(*frame.font, name);
}

// The end of the longest start of text (whole characters) at most room
// units wide.
std::size_t fittingStart(std::string_view text, double room, const Frame& frame) {
    std::size_t end = 0;
    double units = 0;
    while (end < text.size()) {
        const std::size_t next = end + decodeUtf8(text.substr(end)).length;
        units += nameUnits(frame, text.substr(end, next - end));
        if (units > room) break;
        end = next;
    }
    return end;
}

// The longest start of the name (whole characters) that fits the cell with
// the ellipsis and the size; "(size)" alone where not even that fits; none
// where nothing does. A gathered block's name, a count and "more", is never
// cut: a part of it would say nothing. Widths in 1/1000 em; the room is the
// cell less a third of an em on either side.
void fitLabel(const Frame& frame, Label& label, bool gathered) {
    const FontMetrics& font = *frame.font;
    const double room = (frame.cellwidth - 2 * frame.em / 3) * 1000 / std::fabs(settings.fontsize);
    const double size = textUnits(font, "()") + textUnits(font, label.size);
    const double tail = textUnits(font, " ") + size;
    if (nameUnits(frame, label.name) + tail <= room) return;
    const double rest = textUnits(font, ellipsis) + tail;
    if (rest <= room && !gathered) {
        label.text = LabelText::shortened;
        label.name = label.name.substr(0, fittingStart(label.name, room - rest, frame));
        return;
    }
    label.text = size <= room ? LabelText::sizeAlone : LabelText::none;
}

// Two lines: the name, whole or shortened, on the first, the size and
// change on the second; one line as fitLabel has it where either does not
// fit.
bool fitTwoLines(const Frame& frame, Label& label) {
    const FontMetrics& font = *frame.font;
    const double room = (frame.cellwidth - 2 * frame.em / 3) * 1000 / std::fabs(settings.fontsize);
    if (textUnits(font, label.size) > room) return false;
    if (nameUnits(frame, label.name) <= room) return true;
    const double rest = textUnits(font, ellipsis);
    if (rest > room) return false;
    label.text = LabelText::shortened;
    label.name = label.name.substr(0, fittingStart(label.name, room - rest, frame));
    return true;
}

// A number as the documents write it, with this many digits after the point.
double asWritten(double value, int precision) {
    char text[widestFixed];
    double written = 0;
    std::from_chars(text, formatFixed(text, value, precision), written);
    return written;
}

}  // namespace

bool tallerAsWritten(double height, double size) {
    if (std::fabs(height - size) >= 0.01) return height > size;
    return asWritten(height, 2) > asWritten(size, 6);
}

void labelBlock(const Frame& frame, Block& block) {
    Label& label = block.label;
    label.shown = block.drawn && tallerAsWritten(block.height, std::fabs(settings.fontsize));
    label.text = LabelText::whole;
    label.name = block.name;
    char* size = label.room + widestLabelPart;
    char* end = formatSize(size, block.size);
    if (block.incomplete) end = copy(end, incompleteMark);
    end = formatChange(end, block);
    label.size = {size, static_cast<std::size_t>(end - size)};
    const double fontsize = std::fabs(settings.fontsize);
    label.twoLines = label.shown && block.compared && block.gathered == 0 &&
                     tallerAsWritten(block.height, twoLineHeight * fontsize);
    if (label.twoLines && frame.options.fitLabels) label.twoLines = fitTwoLines(frame, label);
    if (label.shown && !label.twoLines && frame.options.fitLabels) {
        fitLabel(frame, label, block.gathered != 0);
    }
}

double firstBaselineAbove(double em) {
    return (lineSpacing * std::fabs(settings.fontsize) - em) / 2;
}

double secondBaselineBelow(double em) {
    return (lineSpacing * std::fabs(settings.fontsize) + em) / 2;
}

char* formatSize(char* at, std::int64_t size) {
    return formatDuSize(at, size, usageTree.form);
}

std::string sizeText(std::int64_t size) {
    char text[widestSizeText];
    return {text, formatSize(text, size)};
}

}  // namespace voziv
