#include "chart/labels.hpp"

#include <charconv>
#include <cmath>

#include "chart/blocks.hpp"
#include "chart/font_metrics.hpp"
#include "chart/frame.hpp"
#include "chart/output.hpp"
#include "chart/utf8.hpp"
#include "settings/settings.hpp"
#include "tree/node.hpp"

namespace voziv {

namespace {

constexpr std::string_view ellipsis = "\u2026";

char* formatSize(char* at, std::int64_t size) {
    if (usageTree.inBytes) return formatHumanSize(at, size);
    return std::to_chars(at, at + 24, size).ptr;
}

// The width of a name as the document shows it: the page in its fonts'
// Latin-1, the SVG document as it is.
double nameUnits(const FontMetrics& font, std::string_view name) {
    if (settings.format == OutputFormat::postscript) return pageTextUnits(font, name);
    return textUnits(font, name);
}

// The end of the longest start of text (whole characters) at most room
// units wide.
std::size_t fittingStart(std::string_view text, double room, const FontMetrics& font) {
    std::size_t end = 0;
    double units = 0;
    while (end < text.size()) {
        const std::size_t next = end + decodeUtf8(text.substr(end)).length;
        units += nameUnits(font, text.substr(end, next - end));
        if (units > room) break;
        end = next;
    }
    return end;
}

// Labels are fitted with -fit, and always in the zooming SVG document.
bool fitsLabels() {
    return settings.fit || settings.format == OutputFormat::svg;
}

// The longest start of the name (whole characters) that fits the cell with
// the ellipsis and the size; "(size)" alone where not even that fits; none
// where nothing does. Widths in 1/1000 em; the room is the cell less a
// third of an em on either side.
void fitLabel(const Frame& frame, Label& label) {
    const FontMetrics& font = *frame.font;
    const double room = (frame.cellwidth - 2 * frame.em / 3) * 1000 / std::fabs(settings.fontsize);
    const double size = textUnits(font, "()") + textUnits(font, label.size);
    const double tail = textUnits(font, " ") + size;
    if (nameUnits(font, label.name) + tail <= room) return;
    const double rest = textUnits(font, ellipsis) + tail;
    if (rest <= room) {
        label.text = LabelText::shortened;
        label.name = label.name.substr(0, fittingStart(label.name, room - rest, font));
        return;
    }
    label.text = size <= room ? LabelText::sizeAlone : LabelText::none;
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
    label.size = {size, static_cast<std::size_t>(formatSize(size, block.size) - size)};
    if (label.shown && fitsLabels()) fitLabel(frame, label);
}

char* formatHumanSize(char* at, std::int64_t bytes) {
    if (bytes < 0) *at++ = '-';
    const auto magnitude = static_cast<unsigned __int128>(bytes < 0 ? -__int128{bytes} : bytes);
    if (magnitude < 1024) return std::to_chars(at, at + 24, static_cast<unsigned>(magnitude)).ptr;
    int power = 1;
    while (power < 6 && magnitude >= (static_cast<unsigned __int128>(1) << (10 * (power + 1))))
        ++power;
    auto unitOf = [](int p) { return static_cast<unsigned __int128>(1) << (10 * p); };
    unsigned __int128 tenths = (magnitude * 10 + unitOf(power) - 1) / unitOf(power);
    unsigned __int128 whole = (magnitude + unitOf(power) - 1) / unitOf(power);
    if (whole >= 1024 && power < 6) {  // rounded up into the next unit
        ++power;
        tenths = 10;
    }
    const char suffix = "BKMGTPE"[power];
    if (tenths < 100) {
        at = std::to_chars(at, at + 24, static_cast<unsigned>(tenths / 10)).ptr;
        *at++ = '.';
        *at++ = static_cast<char>('0' + static_cast<unsigned>(tenths % 10));
    } else {
        at = std::to_chars(at, at + 24, static_cast<std::uint64_t>(whole)).ptr;
    }
    *at++ = suffix;
    return at;
}

}  // namespace voziv
