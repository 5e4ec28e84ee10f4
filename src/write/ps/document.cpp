#include "write/ps/document.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "model/blocks.hpp"
#include "model/frame.hpp"
#include "model/legend.hpp"
#include "settings/settings.hpp"
#include "tree/comparison.hpp"
#include "tree/node.hpp"
#include "write/document.hpp"
#include "write/output.hpp"
#include "write/ps/prolog.hpp"
#include "write/ps/ps_string.hpp"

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

// The code of the ellipsis in the font: \274 in the standard encoding, \200
// in the Latin-1 one (putFont).
struct PageFont {
    std::string_view ellipsis;
};

// The prolog shows the label of a block in a column taller than the font
// size, so the record spells the label as shown, which is empty where the
// chart shows none.
void putLabel(const Block& block, const PageFont& font) {
    const Label& label = block.label;
    const bool prologShows =
        block.depth < settings.ncols && tallerAsWritten(block.height, settings.fontsize);
    if ((prologShows && !label.shown) || label.text == LabelText::none) return;
    if (label.text != LabelText::sizeAlone) {
        putPsString(label.name);
        if (label.text == LabelText::shortened) putBytes(font.ellipsis);
        if (label.twoLines && prologShows) return;
        putChar(' ');
    }
    reserveOutput(widestLabelPart + 4);
    char* p = copy(out.buffer + out.length, "\\(");
    for (char c : label.size)  // a few digits: no call to memcpy
        *p++ = c;
    p = copy(p, "\\)");
    out.length = static_cast<std::size_t>(p - out.buffer);
}

// With -diff, the record's second label line: the size and change below
// the name, or nothing.
void putSecondLine(const Block& block) {
    putBytes(") (");
    const bool prologShows =
        block.depth < settings.ncols && tallerAsWritten(block.height, settings.fontsize);
    if (block.label.twoLines && prologShows) putPsString(block.label.size);
}

// One line: depth (label) height top hue saturation brightness; with -diff
// a second label after the first.
void putRecord(const Block& block, const PageFont& font) {
    reserveOutput(32);
    char* p = copy(formatInt(out.buffer + out.length, block.depth), " (");
    out.length = static_cast<std::size_t>(p - out.buffer);
    putLabel(block, font);
    if (comparingScans()) putSecondLine(block);
    reserveOutput(5 * widestFixed);
    p = copy(out.buffer + out.length, ") ");
    p = formatFixed(p, block.height, 2);
    *p++ = ' ';
    p = formatFixed(p, block.top, 2);
    *p++ = ' ';
    p = copy(formatFill(p, block.fill), "\n");
    out.length = static_cast<std::size_t>(p - out.buffer);
}

void putRecords(BlockWalk walk, const PageFont& font) {
    Block block;
    while (nextBlock(walk, block))
        putRecord(block, font);
}

// A grey as setgray takes it, in the fewest digits: ".9".
void putGrey(const Fill& grey) {
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, grey.brightness).ptr;
    const bool leadingZero = text[0] == '0' && text + 1 < end;
    putBytes({text + leadingZero, static_cast<std::size_t>(end - text - leadingZero)});
}

// Two reals, "%f %f".
void putPair(double x, double y) {
    putFixed(x, 6);
    putChar(' ');
    putFixed(y, 6);
}

// A page asks for its paper, so that viewers and converters do not crop it
// to their default. Where the interpreter has no setpagedevice (a printer
// of the first level), or the device cannot take the size, the request does
// nothing. The paper is portrait for both orientations: a landscape chart
// turns itself.
void putPaperRequest() {
    putBytes("/setpagedevice where { pop mark { << /PageSize [");
    putPair(settings.paperWidth, settings.paperHeight);
    putLine("] >> setpagedevice } stopped cleartomark } if");
}

// The conventions want whole points in the bounding box, rounded outward;
// the exact box follows in its own comment.
void putBoundingBox() {
    const double width = settings.paperWidth, height = settings.paperHeight;
    const double corners[] = {std::floor(std::min(0.0, width)), std::floor(std::min(0.0, height)),
                              std::ceil(std::max(0.0, width)), std::ceil(std::max(0.0, height))};
    putBytes("%%BoundingBox:");
    for (double corner : corners) {
        putChar(' ');
        putFixed(corner, 0);
    }
    putLine("");
    putBytes("%%HiResBoundingBox: 0 0 ");
    putPair(width, height);
    putLine("");
}

// A figure's drawing stands on its legend's band.
void putPageSetup(const Frame& frame) {
    const bool landscape = settings.mode == PageMode::Landscape;
    if (settings.mode == PageMode::Eps) {
        putBoundingBox();
        putLine("");
        putLine("gsave 12 dict begin");
        putPair(0.5 * settings.linewidth, 0.5 * settings.linewidth + frame.legendBand);
    } else {
        putPaperRequest();
        if (landscape) putLine("-90 rotate");
        putLine("");
        putPair(settings.margin - (landscape ? settings.paperHeight : 0), settings.margin);
    }
    putLine(" translate");
}

void putDefinitions(const Frame& frame) {
    putBytes("/fontsize ");
    putFixed(settings.fontsize, 6);
    putLine(" def");
    putBytes("/");
    putBytes(settings.fontname);
    putLine(" findfont fontsize scalefont setfont");
    putBytes("/ncols ");
    putInt(settings.ncols);
    putLine(" def");
    putBytes("/cellwidth ");
    putFixed(frame.area.width, 6);
    putLine(" ncols div def");
}

// The background in its grey, the drawing state, and the move to the title.
void putBackground(const Frame& frame) {
    putBytes("newpath ");
    putPair(frame.area.width, frame.area.height);
    putBytes(" 0 0 rect ");
    putGrey(backgroundFill);
    putLine(" setgray fill");
    putFixed(settings.linewidth, 6);
    putLine(" setlinewidth 0 setgray");
    putBytes("0 ");
    putFixed(frame.area.height, 6);
    putLine(" emheight add moveto");
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// Whether anything the page shows is more than ASCII: a name of the tree,
// the title (its path, and the earlier scan's file), or the legend's text
// (the names of entries gone since the earlier scan).
bool showsNonAscii(const Frame& frame, const Legend& legend) {
    if (usageTree.nonAscii || !isAscii(frame.title)) return true;
    return std::any_of(legend.items.begin(), legend.items.end(),
                       [](const LegendItem& item) { return !isAscii(item.text); });
}

// Text that is not plain ASCII is shown in the font re-encoded as Latin-1,
// which has glyphs for the characters of most European names; the ellipsis
// goes to \200, which Latin-1 leaves unused. The glyphs keep their shapes,
// so the em measured by the prolog holds. A page of ASCII keeps the
// standard encoding.
PageFont putFont(bool latin1) {
    if (!latin1) return {"\\274"};
    putBytes("/");
    putBytes(settings.fontname);
    putLine(" findfont dup length dict begin");
    putLine("{ 1 index /FID ne { def } { pop pop } ifelse } forall");
    putLine(
        "/Encoding ISOLatin1Encoding 256 array copy dup 128 /ellipsis put dup 45 /hyphen put def");
    putLine("/VozivLatin1 currentdict end definefont fontsize scalefont setfont");
    return {"\\200"};
}

// The title, and the date right-aligned at the drawing's right edge: the
// date's line end stays inside its string.
void putTitle(const Frame& frame) {
    putChar('(');
    putPsString(frame.title);
    putLine(") show");
    putPair(frame.area.width, frame.area.height);
    putLine(" emheight add moveto");
    putChar('(');
    putBytes(frame.date);
    putLine(") dup stringwidth pop neg 0 rmoveto show");
}

// An item's small line, from (x, y) on.
void putLegendLine(const LegendItem& item, double x, double y) {
    const char* verb = " moveto\n";
    for (const LinePoint& point : item.line) {
        putPair(x + point.x, y + point.y);
        putBytes(verb);
        verb = " lineto\n";
    }
    putLine("stroke");
}

// The legend below the drawing, where y runs up from its bottom edge: each
// swatch filled and outlined, each line and text in black.
void putLegend(const Legend& legend) {
    for (const LegendItem& item : legend.items) {
        double x = item.x;
        if (item.swatch) {
            putPair(legend.swatchWidth, legend.swatchHeight);
            putChar(' ');
            putPair(x, -item.baseline - legend.swatchDrop);
            putBytes(" rect gsave ");
            char fill[3 * widestFixed];
            putBytes({fill, static_cast<std::size_t>(formatFill(fill, item.fill) - fill)});
            putLine(" sethsbcolor fill grestore stroke");
            x += legend.swatchWidth + legend.textGap;
        }
        if (!item.line.empty()) {
            putLegendLine(item, x, -item.baseline - legend.swatchDrop);
            x += legend.lineWidth + legend.textGap;
        }
        putPair(x, -item.baseline);
        putBytes(" moveto (");
        putPsString(item.text);
        putLine(") show");
    }
}

ChartOptions pageOptions() {
    return {settings.minHeight, settings.fit, true, false};
}

// An EPS figure must say so in its first line, or viewers and the programs
// that place figures treat it as a plain page and ignore its bounding box.
void beginPage(const Frame& frame) {
    putLine(settings.mode == PageMode::Eps ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!");
    putLine("%%Creator: voziv");
    putPageSetup(frame);
    putDefinitions(frame);
    putBytes(prolog);
    if (comparingScans()) putBytes(twoLineProlog);
    putBackground(frame);
}

void finishPage(const Frame& frame) {
    const Legend legend = chartLegend(frame);
    const PageFont font = putFont(showsNonAscii(frame, legend));
    putTitle(frame);
    putLine("{ rectShow } loop");
    putRecords(chartBlocks(frame), font);
    putLine("-1");
    putLegend(legend);
    putLine(settings.mode == PageMode::Eps ? "end grestore" : "showpage");
}

}  // namespace

const DocumentWriter pageDocument{pageOptions, beginPage, finishPage};

}  // namespace voziv
