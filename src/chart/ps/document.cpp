#include "chart/ps/document.hpp"

#include <algorithm>
#include <cmath>

#include "chart/blocks.hpp"
#include "chart/frame.hpp"
#include "chart/output.hpp"
#include "chart/ps/prolog.hpp"
#include "chart/ps/ps_string.hpp"
#include "chart/ps/records.hpp"
#include "settings/settings.hpp"

namespace voziv {

namespace {

// An EPS figure must say so in its first line, or viewers and the programs
// that place figures treat it as a plain page and ignore its bounding box.
constexpr const char* pageHeader[] = {"%!", "%%Creator: voziv", nullptr};
constexpr const char* figureHeader[] = {"%!PS-Adobe-3.0 EPSF-3.0", "%%Creator: voziv", nullptr};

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

void putPageSetup() {
    switch (settings.mode) {
        case PageMode::Portrait:
            putPaperRequest();
            putLine("");
            putPair(settings.margin, settings.margin);
            putLine(" translate");
            break;
        case PageMode::Landscape:
            putPaperRequest();
            putLine("-90 rotate");
            putLine("");
            putPair(settings.margin - settings.paperHeight, settings.margin);
            putLine(" translate");
            break;
        case PageMode::Eps:
            putBoundingBox();
            putLine("");
            putLine("gsave 12 dict begin");
            putPair(0.5 * settings.linewidth, 0.5 * settings.linewidth);
            putLine(" translate");
            break;
    }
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

}  // namespace

void writePage() {
    printText(settings.mode == PageMode::Eps ? figureHeader : pageHeader);
    putPageSetup();
    Frame frame = chartFrame();
    putDefinitions(frame);
    putBytes(prolog);
    putBackground(frame);
    readChart(frame);
    putTitle(frame);
    putLine("{ rectShow } loop");
    putRecords(chartBlocks(frame));
    putLine("-1");
    putLine(settings.mode == PageMode::Eps ? "end grestore" : "showpage");
}

}  // namespace voziv
