#include "chart/svg/document.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/blocks.hpp"
#include "chart/colour.hpp"
#include "chart/font_metrics.hpp"
#include "chart/frame.hpp"
#include "chart/labels.hpp"
#include "chart/legend.hpp"
#include "chart/output.hpp"
#include "chart/svg/script.hpp"
#include "chart/svg/text.hpp"
#include "settings/settings.hpp"
#include "tree/earlier_scan.hpp"
#include "tree/node.hpp"

namespace voziv {

namespace {

struct SvgWriter {
    const Frame& frame;
    std::string path;                   // of the current block, as shown
    std::vector<std::size_t> pathEnds;  // where the path of each depth above ends
    std::vector<std::int64_t> sizes;    // of the current block and those above it
    std::string element;                // the current block's, reused
    std::int64_t wholeChange = 0;       // -diff: the chart root's change
};

void appendNumber(std::string& out, double value, int precision) {
    char text[widestFixed];
    out.append(text, formatFixed(text, value, precision));
}

void appendInt(std::string& out, std::int64_t value) {
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The path of the block, from the chart root's as the title shows it.
void enterPath(SvgWriter& w, const Block& block) {
    const auto depth = static_cast<std::size_t>(block.depth);
    w.pathEnds.resize(depth);  // a block comes right after its parent's line of ancestors
    w.sizes.resize(depth);
    w.path.resize(depth == 0 ? 0 : w.pathEnds.back());
    if (depth == 0) {
        appendDisplayText(w.path, w.frame.path.empty() ? block.name : w.frame.path);
    } else {
        w.path += '/';
        appendDisplayText(w.path, block.name);
    }
    w.pathEnds.push_back(w.path.size());
    w.sizes.push_back(block.size);
}

void appendShare(std::string& out, std::int64_t part, std::int64_t whole, const char* of) {
    if (whole == 0) return;
    appendNumber(out, 100.0 * static_cast<double>(part) / static_cast<double>(whole), 1);
    out += of;
}

void appendSize(std::string& out, std::int64_t size) {
    char text[2 * widestLabelPart];
    out.append(text, formatSize(text, size));
}

// The sizes a -diff compares, the change, its share of the chart's whole
// change, and the largest entries that are gone from the directory.
void appendChange(SvgWriter& w, const Block& block) {
    std::string& out = w.element;
    std::int64_t before = 0;
    if (!earlierSizeOf(block.node, before)) {
        out += "\nnew since the earlier scan";
    } else {
        const std::int64_t change = changeSince(before, block.size);
        out += "\nbefore: ";
        appendSize(out, before);
        out += "\nafter: ";
        appendSize(out, block.size);
        out += "\nchange: ";
        if (change > 0) out += '+';
        appendSize(out, change);
        if (change != 0) out += ", ";
        if (change != 0) appendShare(out, change, w.wholeChange, "% of the whole change");
    }
    const char* separator = "\ngone since then: ";
    for (const Node* gone : goneBelow(block.node)) {
        out += separator;
        std::string name;
        appendDisplayText(name, nodeName(gone));
        appendXml(out, name);
        out += " (";
        appendSize(out, gone->size);
        out += ')';
        separator = ", ";
    }
}

// The tooltip: the block's path, its size, and its share of its parent and
// of the chart root; and what of it is too small to draw.
void appendTooltip(SvgWriter& w, const Block& block) {
    std::string& out = w.element;
    out += "<title>";
    appendXml(out, w.path);
    out += '\n';
    out += block.label.size;
    if (usageTree.inBytes && std::abs(block.size) >= 1024) {
        out += " (";
        appendInt(out, block.size);
        out += " bytes)";
    }
    if (block.depth > 0) {
        out += '\n';
        appendShare(out, block.size, w.sizes[w.sizes.size() - 2], "% of its parent, ");
        appendShare(out, block.size, w.sizes.front(), "% of the chart root");
    }
    if (block.gathered != 0) out += "\nentries too small to draw, together";
    if (block.leftOut != 0) {
        out += '\n';
        appendInt(out, block.leftOut);
        out += " entries in it too small to draw";
    }
    if (settings.colours == ColourScheme::diff && block.node != nullptr) appendChange(w, block);
    out += "</title>";
}

// The rectangle: from the top edge down by the height (up, for a negative
// one), in the block's column. The chart's own fill is white.
void appendRect(SvgWriter& w, const Block& block) {
    std::string& out = w.element;
    const double top = w.frame.area.height - block.top;
    out += "<rect x=\"";
    appendNumber(out, w.frame.cellwidth * static_cast<double>(block.depth), 2);
    out += "\" y=\"";
    appendNumber(out, block.height < 0 ? top + block.height : top, 2);
    out += "\" width=\"";
    appendNumber(out, w.frame.cellwidth, 2);
    out += "\" height=\"";
    appendNumber(out, std::fabs(block.height), 2);
    const Fill& fill = block.fill;
    if (fill.saturation != 0 || fill.brightness != 1) {
        out += "\" fill=\"";
        appendColour(out, fill);
    }
    out += "\"/>";
}

// The label as the chart shows it, where the prolog puts it; the cell
// clips it as a guard.
void appendLabel(SvgWriter& w, const Block& block) {
    const Label& label = block.label;
    if (!label.shown || label.text == LabelText::none) return;
    std::string text;
    if (label.text != LabelText::sizeAlone) {
        appendDisplayText(text, label.name);
        if (label.text == LabelText::shortened) text += "\u2026";
        text += ' ';
    }
    text.append("(").append(label.size).append(")");
    std::string& out = w.element;
    out += "<text x=\"";
    appendNumber(out, w.frame.cellwidth * static_cast<double>(block.depth) + w.frame.em / 3, 2);
    out += "\" y=\"";
    appendNumber(out, w.frame.area.height - block.top + (block.height + w.frame.em) / 2, 2);
    out += "\" clip-path=\"url(#c";
    appendInt(out, block.depth);
    out += ")\">";
    appendXml(out, text);
    out += "</text>";
}

// One block's group. Blocks that are not drawn until zoomed into (thin or
// beyond the columns) are hidden; the script shows them.
void putBlock(SvgWriter& w, const Block& block) {
    const bool hidden = !block.drawn;
    w.element = "<g data-d=\"";
    appendInt(w.element, block.depth);
    w.element += "\" data-s=\"";
    appendInt(w.element, block.size);
    if (hidden || block.gathered != 0) {
        w.element += "\" class=\"";
        w.element += hidden ? (block.thin ? "h t" : "h") : "";
        if (block.gathered != 0) w.element += hidden ? " m" : "m";
    }
    w.element += "\">";
    appendTooltip(w, block);
    appendRect(w, block);
    appendLabel(w, block);
    w.element += "</g>\n";
    putBytes(w.element);
}

// Every block of the chart, each a group of its own.
void putSvgBlocks(const Frame& frame) {
    SvgWriter writer{frame, {}, {}, {}, {}, 0};
    std::int64_t before = 0;
    if (earlierSizeOf(usageTree.root, before)) {
        writer.wholeChange = changeSince(before, usageTree.root->size);
    }
    BlockWalk walk = chartBlocks(frame);
    Block block;
    while (nextBlock(walk, block)) {
        enterPath(writer, block);
        putBlock(writer, block);
    }
}

void putNumber(double value) {
    putFixed(value, 6);
}

// A name="value" pair with a number, and a space before it.
void putAttribute(const char* name, double value) {
    putChar(' ');
    putBytes(name);
    putBytes("=\"");
    putNumber(value);
    putChar('"');
}

// The figures the script needs to zoom: the drawing's size, the columns,
// the font and the minimum height, as the document's own data.
void putScriptData(const Frame& frame) {
    putAttribute("data-width", frame.area.width);
    putAttribute("data-height", frame.area.height);
    putAttribute("data-columns", settings.ncols);
    putAttribute("data-fontsize", std::fabs(settings.fontsize));
    putAttribute("data-em", frame.em);
    putAttribute("data-min", minHeight());
}

void putSvgStart(const Frame& frame) {
    const PageView& page = frame.view;
    putLine("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    putBytes("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" id=\"voziv\" width=\"");
    putNumber(page.width);
    putBytes("pt\" height=\"");
    putNumber(page.height);
    putBytes("pt\" viewBox=\"0 0 ");
    putNumber(page.width);
    putChar(' ');
    putNumber(page.height);
    putChar('"');
    putScriptData(frame);
    putLine(">");
    // The script's views are styled here too: a zoom marks the chart z and
    // the blocks it shows v, a search marks the chart q and the matches s.
    // Added by the script, the rules would make the browser style the
    // whole document once more as it opens.
    putLine(
        "<style>.h{display:none}text{stroke:none;fill:#000}"
        "#chart.z>g:not(.v){display:none}#chart.z>g.v{display:inline}"
        "#chart>g{cursor:pointer}#chart>g.s>rect{fill:#ffd700}"
        "#chart.q>g:not(.s)>rect{fill-opacity:.35}</style>");
    putLine("<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>");
}

// Each column clips the labels in it, a guard where a font's metrics do not
// match the one the viewer has.
void putColumnClips(const Frame& frame) {
    putLine("<defs>");
    for (int column = 0; column < settings.ncols; ++column) {
        putBytes("<clipPath id=\"c");
        putInt(column);
        putBytes("\"><rect");
        putAttribute("x", frame.cellwidth * column);
        putBytes(" y=\"0\"");
        putAttribute("width", frame.cellwidth);
        putAttribute("height", frame.area.height);
        putLine("/></clipPath>");
    }
    putLine("</defs>");
}

// The group that holds all text and the drawing, at the drawing's top left.
void putDrawingGroup(const Frame& frame) {
    const PageView& page = frame.view;
    const FontMetrics& font = *frame.font;
    putBytes("<g transform=\"translate(");
    putNumber(page.left);
    putChar(' ');
    putNumber(page.top);
    putBytes(")\" font-family=\"");
    putBytes(font.cssFamily);
    putBytes("\" font-weight=\"");
    putBytes(font.cssWeight);
    putBytes("\" font-style=\"");
    putBytes(font.cssStyle);
    putChar('"');
    putAttribute("font-size", std::fabs(settings.fontsize));
    putLine(">");
}

// The title and, right-aligned, the date, an em above the drawing.
void putTitle(const Frame& frame) {
    std::string title;
    appendDisplayText(title, frame.title);
    std::string escaped;
    appendXml(escaped, title);
    putBytes("<title>");
    putBytes(escaped);
    putLine("</title>");
    putBytes("<text x=\"0\"");
    putAttribute("y", -frame.em);
    putBytes(">");
    putBytes(escaped);
    putLine("</text>");
    putBytes("<text text-anchor=\"end\"");
    putAttribute("x", frame.area.width);
    putAttribute("y", -frame.em);
    putBytes(">");
    putBytes(std::string_view(frame.date).substr(0, 24));  // without the line end
    putLine("</text>");
}

// The chart: the background, then the blocks, filled white and outlined in
// black unless they say otherwise.
void putChart(const Frame& frame) {
    putBytes("<g id=\"chart\" fill=\"#fff\" stroke=\"#000\"");
    putAttribute("stroke-width", std::fabs(settings.linewidth));
    putBytes(">\n<rect id=\"background\" fill=\"");
    std::string colour;
    appendColour(colour, backgroundFill);
    putBytes(colour);
    putBytes("\" stroke=\"none\"");
    putAttribute("width", frame.area.width);
    putAttribute("height", frame.area.height);
    putLine("/>");
    putSvgBlocks(frame);
    putLine("</g>");
}

// The legend below the drawing, where y runs down from the drawing's top.
void putLegend(const Frame& frame) {
    const Legend legend = chartLegend(frame);
    std::string out;
    for (const LegendItem& item : legend.items) {
        double x = item.x;
        const double baseline = frame.area.height + item.baseline;
        if (item.swatch) {
            out += "<rect stroke=\"#000\" stroke-width=\"";
            appendNumber(out, std::fabs(settings.linewidth), 6);
            out += "\" x=\"";
            appendNumber(out, x, 2);
            out += "\" y=\"";
            appendNumber(out, baseline + legend.swatchDrop - legend.swatchHeight, 2);
            out += "\" width=\"";
            appendNumber(out, legend.swatchWidth, 2);
            out += "\" height=\"";
            appendNumber(out, legend.swatchHeight, 2);
            out += "\" fill=\"";
            appendColour(out, item.fill);
            out += "\"/>\n";
            x += legend.swatchWidth + legend.textGap;
        }
        out += "<text x=\"";
        appendNumber(out, x, 2);
        out += "\" y=\"";
        appendNumber(out, baseline, 2);
        out += "\">";
        std::string text;
        appendDisplayText(text, item.text);
        appendXml(out, text);
        out += "</text>\n";
    }
    if (out.empty()) return;
    putLine("<g id=\"legend\">");
    putBytes(out);
    putLine("</g>");
}

}  // namespace

void writeSvg() {
    Frame frame = chartFrame();
    putSvgStart(frame);
    putColumnClips(frame);
    putDrawingGroup(frame);
    readChart(frame);
    putTitle(frame);
    putChart(frame);
    putLegend(frame);
    putLine("</g>");
    putBytes("<script><![CDATA[");
    putBytes(svgScript);
    putLine("]]></script>");
    putLine("</svg>");
}

}  // namespace voziv
