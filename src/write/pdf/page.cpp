#include "write/pdf/page.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

#include "model/blocks.hpp"
#include "model/font_metrics.hpp"
#include "model/frame.hpp"
#include "model/legend.hpp"
#include "settings/settings.hpp"
#include "write/output.hpp"
#include "write/pdf/pdf_number.hpp"
#include "write/ps/ps_string.hpp"

namespace voziv {

namespace {

// Digits after the point: the PostScript page writes its block records
// with two, and its other reals with six, which no eye tells from three.
constexpr int recordDigits = 2;
constexpr int digits = 3;
constexpr int fillDigits = 4;

// The ellipsis in WinAnsiEncoding, the fonts' encoding in the document.
constexpr std::string_view ellipsisCode = "\\205";

struct Rgb {
    double red, green, blue;
};

// As PostScript's sethsbcolor turns a fill into the colour it paints.
Rgb rgbOf(const Fill& fill) {
    const double h = fill.hue >= 1 ? 0 : fill.hue * 6, s = fill.saturation, v = fill.brightness;
    const int sector = static_cast<int>(std::floor(h));
    const double f = h - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

// What the content has set for filling, so that a run of blocks of one
// colour sets it once.
struct Ink {
    Rgb colour{-1, -1, -1};
};

void setFill(Ink& ink, const Rgb& colour) {
    if (colour.red == ink.colour.red && colour.green == ink.colour.green &&
        colour.blue == ink.colour.blue) {
        return;
    }
    ink.colour = colour;
    putPdfNumber(colour.red, fillDigits);
    putChar(' ');
    putPdfNumber(colour.green, fillDigits);
    putChar(' ');
    putPdfNumber(colour.blue, fillDigits);
    putLine(" rg");
}

void putPair(double x, double y, int precision) {
    putPdfNumber(x, precision);
    putChar(' ');
    putPdfNumber(y, precision);
}

// One line of text in black with its baseline starting at (x, y); the
// text is written by the caller between the parentheses.
void beginText(Ink& ink, double x, double y) {
    setFill(ink, {0, 0, 0});
    putBytes("BT ");
    putPair(x, y, digits);
    putBytes(" Td (");
}

void endText() {
    putLine(") Tj ET");
}

// The page turned and the drawing's corner moved to the origin, as the
// PostScript page sets them up; a landscape page is drawn turned on its
// portrait paper, and the page tells viewers to show it upright.
void putPlacing(const Frame& frame) {
    const Settings& s = settings;
    double x = s.margin, y = s.margin;
    if (s.mode == PageMode::Eps) {
        x = 0.5 * s.linewidth;
        y = 0.5 * s.linewidth + frame.legendBand;
    } else if (s.mode == PageMode::Landscape) {
        putLine("0 -1 1 0 0 0 cm");
        x = s.margin - s.paperHeight;
    }
    putBytes("1 0 0 1 ");
    putPair(x, y, 6);
    putLine(" cm");
}

// The background, the outline's width and colour, the font, and the title
// above the drawing with the date right-aligned at its right edge.
void putFrame(const Frame& frame, Ink& ink) {
    putPair(0, 0, digits);
    putChar(' ');
    putPair(frame.area.width, frame.area.height, 6);
    putBytes(" re ");
    putPdfNumber(backgroundFill.brightness, fillDigits);
    putLine(" g f");
    putPdfNumber(settings.linewidth, 6);
    putLine(" w 0 G");
    putBytes(pdfFontResource);
    putChar(' ');
    putPdfNumber(settings.fontsize, 6);
    putLine(" Tf");
    const double baseline = frame.area.height + frame.em;
    beginText(ink, 0, baseline);
    putPsString(frame.title);
    endText();
    std::string_view date = frame.date;
    if (date.ends_with('\n')) date.remove_suffix(1);
    const double width = pageTextUnits(*frame.font, date) * settings.fontsize / 1000;
    beginText(ink, frame.area.width - width, baseline);
    putPsString(date);
    endText();
}

// A real as a block record writes it, and the value that text stands for.
struct Written {
    char text[widestFixed];
    std::size_t length;
    double value;
};

Written asRecord(double value) {
    Written w{};
    w.length = static_cast<std::size_t>(formatPdfNumber(w.text, value, recordDigits) - w.text);
    std::from_chars(w.text, w.text + w.length, w.value);
    return w;
}

// The label centred in its block's height, a third of an em in from its
// left edge, where the PostScript page's prolog shows it.
void putLabel(const Frame& frame, const Block& block, double x, const Written& top,
              const Written& height, Ink& ink) {
    const Label& label = block.label;
    if (label.twoLines) {
        const double middle = top.value - height.value / 2;
        beginText(ink, x + frame.em / 3, middle + firstBaselineAbove(frame.em));
        putPsString(label.name);
        if (label.text == LabelText::shortened) putBytes(ellipsisCode);
        endText();
        beginText(ink, x + frame.em / 3, middle - secondBaselineBelow(frame.em));
        putPsString(label.size);
        endText();
        return;
    }
    beginText(ink, x + frame.em / 3, top.value - (height.value + frame.em) / 2);
    if (label.text != LabelText::sizeAlone) {
        putPsString(label.name);
        if (label.text == LabelText::shortened) putBytes(ellipsisCode);
        putChar(' ');
    }
    putBytes("\\(");
    putPsString(label.size);
    putBytes("\\)");
    endText();
}

// A block in its column, filled and outlined, and its label where the
// page shows one; blocks deeper than the columns are not drawn.
void putBlock(const Frame& frame, const Block& block, Ink& ink) {
    if (block.depth >= settings.ncols) return;
    const Written top = asRecord(block.top), height = asRecord(block.height);
    const double x = frame.cellwidth * static_cast<double>(block.depth);
    setFill(ink, rgbOf(block.fill));
    putPdfNumber(x, digits);
    putChar(' ');
    putBytes({top.text, top.length});
    putChar(' ');
    putPdfNumber(frame.cellwidth, digits);
    putBytes(" -");
    putBytes({height.text, height.length});
    putLine(" re B");
    const Label& label = block.label;
    if (!tallerAsWritten(block.height, settings.fontsize) || !label.shown ||
        label.text == LabelText::none) {
        return;
    }
    putLabel(frame, block, x, top, height, ink);
}

// An item's small line, from (x, y) on, stroked in the outlines' black.
void putLegendLine(const LegendItem& item, double x, double y) {
    const char* verb = " m\n";
    for (const LinePoint& point : item.line) {
        putPair(x + point.x, y + point.y, digits);
        putBytes(verb);
        verb = " l\n";
    }
    putLine("S");
}

// The legend below the drawing: each swatch filled and outlined, each
// line and text in black.
void putLegend(const Legend& legend, Ink& ink) {
    for (const LegendItem& item : legend.items) {
        double x = item.x;
        if (item.swatch) {
            setFill(ink, rgbOf(item.fill));
            putPair(x, -item.baseline - legend.swatchDrop, digits);
            putChar(' ');
            putPair(legend.swatchWidth, legend.swatchHeight, digits);
            putLine(" re B");
            x += legend.swatchWidth + legend.textGap;
        }
        if (!item.line.empty()) {
            putLegendLine(item, x, -item.baseline - legend.swatchDrop);
            x += legend.lineWidth + legend.textGap;
        }
        beginText(ink, x, -item.baseline);
        putPsString(item.text);
        endText();
    }
}

}  // namespace

void putPageContent(const Frame& frame) {
    Ink ink;
    putPlacing(frame);
    putFrame(frame, ink);
    BlockWalk walk = chartBlocks(frame);
    Block block;
    while (nextBlock(walk, block))
        putBlock(frame, block, ink);
    putLegend(chartLegend(frame), ink);
}

}  // namespace voziv
