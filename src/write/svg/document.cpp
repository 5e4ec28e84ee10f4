#include "write/svg/document.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "model/block_path.hpp"
#include "model/blocks.hpp"
#include "model/colour.hpp"
#include "model/font_metrics.hpp"
#include "model/frame.hpp"
#include "model/labels.hpp"
#include "model/legend.hpp"
#include "settings/settings.hpp"
#include "tree/comparison.hpp"
#include "tree/node.hpp"
#include "write/document.hpp"
#include "write/output.hpp"
#include "write/svg/text.hpp"

namespace voziv {

namespace {

struct SvgWriter {
    const Frame& frame;
    std::vector<std::int64_t> sizes;  // of the current block and those above it
    BlockPath path;                   // of the current block
    std::string element;              // the current block's, reused
    std::int64_t wholeChange = 0;     // -diff: the chart root's change
};

// Around a name in a label or the title: the name's own direction marks (a
// right-to-left override, say) end with it and never reorder the size or
// the text after it. Browsers and librsvg honour these as they do CSS
// isolation.
constexpr std::string_view firstStrongIsolate = "\u2068";
constexpr std::string_view popDirectionalIsolate = "\u2069";

void appendNumber(std::string& out, double value, int digits) {
    char text[widestFixed];
    out.append(text, formatFixed(text, value, digits));
}

// Appends the parts in order: text and characters as they stand, integers,
// and reals with this many digits after the point.
template <typename... Parts>
void append(std::string& out, int digits, const Parts&... parts) {
    auto one = [&out, digits](const auto& part) {
        using Part = std::decay_t<decltype(part)>;
        if constexpr (std::is_floating_point_v<Part>) {
            appendNumber(out, part, digits);
        } else if constexpr (std::is_integral_v<Part> && !std::is_same_v<Part, char>) {
            char text[24];
            out.append(text, std::to_chars(text, text + sizeof text, part).ptr);
        } else {
            out += part;
        }
    };
    (one(parts), ...);
}

// Writes the parts, reals with six digits.
template <typename... Parts>
void put(const Parts&... parts) {
    std::string text;
    append(text, 6, parts...);
    putBytes(text);
}

// The block's path, and the sizes above it, which give its shares.
void enterBlock(SvgWriter& w, const Block& block) {
    const auto depth = static_cast<std::size_t>(block.depth);
    w.sizes.resize(depth);
    w.sizes.push_back(block.size);
    followPath(w.path, w.frame, block);
}

void appendShare(std::string& out, std::int64_t part, std::int64_t whole, const char* of) {
    if (whole == 0) return;
    appendNumber(out, 100.0 * static_cast<double>(part) / static_cast<double>(whole), 1);
    out += of;
}

void appendSize(std::string& out, std::int64_t size) {
    out += sizeText(size);
}

// The sizes a -diff compares, the change, its share of the chart's whole
// change, and the largest entries that are gone from the directory.
void appendChange(SvgWriter& w, const Block& block) {
    std::string& out = w.element;
    const std::int64_t change = block.change;
    if (!block.known) {
        out += "\nnew since the earlier scan";
    } else {
        out += "\nbefore: ";
        appendSize(out, block.before);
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
// of the chart root; whether the scan read all of it, its entries and what
// of them is too small to draw.
void appendTooltip(SvgWriter& w, const Block& block) {
    std::string& out = w.element;
    out += "<title>";
    std::string shown;
    appendDisplayText(shown, w.path.text);
    appendXml(out, shown);
    append(out, 0, '\n', block.label.size);
    if (usageTree.inBytes && std::abs(block.size) >= 1024) {
        append(out, 0, " (", block.size, " bytes)");
    }
    if (block.depth > 0) {
        out += '\n';
        appendShare(out, block.size, w.sizes[w.sizes.size() - 2], "% of its parent, ");
        appendShare(out, block.size, w.sizes.front(), "% of the chart root");
    }
    if (block.incomplete) out.append("\n").append(incompleteTooltip);
    const auto entries = [](std::int64_t n) { return n == 1 ? " entry" : " entries"; };
    if (block.gathered != 0) {
        append(out, 0, '\n', block.gathered, entries(block.gathered), " too small to draw");
    }
    if (block.node != nullptr && block.node->nchild != 0) {
        append(out, 0, '\n', block.node->nchild, entries(block.node->nchild), " in it");
        if (block.leftOut != 0) append(out, 0, ", ", block.leftOut, " too small to draw");
    }
    if (block.compared) appendChange(w, block);
    out += "</title>";
}

// The rectangle: from the top edge down by the height (up, for a negative
// one), in the block's column. The chart's own fill is white.
void appendRect(SvgWriter& w, const Block& block) {
    const double top = w.frame.area.height - block.top;
    append(w.element, 2, "<rect x=\"", w.frame.cellwidth * static_cast<double>(block.depth),
           "\" y=\"", block.height < 0 ? top + block.height : top, "\" width=\"", w.frame.cellwidth,
           "\" height=\"", std::fabs(block.height));
    const Fill& fill = block.fill;
    if (fill.saturation != 0 || fill.brightness != 1) {
        w.element += "\" fill=\"";
        appendColour(w.element, fill);
    }
    w.element += "\"/>";
}

// With -diff, a tall block's label: the name above, the size and change below.
void appendTwoLines(SvgWriter& w, const Block& block) {
    const Label& label = block.label;
    const Frame& frame = w.frame;
    const double middle = frame.area.height - block.top + block.height / 2;
    std::string name;
    appendDisplayText(name, label.name);
    if (label.text == LabelText::shortened) name += "\u2026";
    const std::string_view lines[] = {name, label.size};
    const double baselines[] = {middle - firstBaselineAbove(frame.em),
                                middle + secondBaselineBelow(frame.em)};
    for (int k = 0; k < 2; ++k) {
        append(w.element, 2, "<text x=\"",
               frame.cellwidth * static_cast<double>(block.depth) + frame.em / 3, "\" y=\"",
               baselines[k], "\" clip-path=\"url(#c", block.depth, ")\">");
        appendXml(w.element, lines[k]);
        w.element += "</text>";
    }
}

// The label as the chart shows it, where the prolog puts it; the cell
// clips it as a guard.
void appendLabel(SvgWriter& w, const Block& block) {
    const Label& label = block.label;
    if (!label.shown || label.text == LabelText::none) return;
    if (label.twoLines) return appendTwoLines(w, block);
    std::string text;
    if (label.text != LabelText::sizeAlone) {
        text += firstStrongIsolate;
        appendDisplayText(text, label.name);
        if (label.text == LabelText::shortened) text += "\u2026";
        text += popDirectionalIsolate;
        text += ' ';
    }
    append(text, 0, '(', label.size, ')');
    const Frame& frame = w.frame;
    append(w.element, 2, "<text x=\"",
           frame.cellwidth * static_cast<double>(block.depth) + frame.em / 3, "\" y=\"",
           frame.area.height - block.top + (block.height + frame.em) / 2, "\" clip-path=\"url(#c",
           block.depth, ")\">");
    appendXml(w.element, text);
    w.element += "</text>";
}

// One block's group: its tooltip, rectangle and label.
void putBlock(SvgWriter& w, const Block& block) {
    w.element = "<g>";
    appendTooltip(w, block);
    appendRect(w, block);
    appendLabel(w, block);
    w.element += "</g>\n";
    putBytes(w.element);
}

// Every block of the chart, each a group of its own.
void putSvgBlocks(const Frame& frame) {
    SvgWriter writer{frame, {}, {}, {}, 0};
    std::int64_t before = 0;
    if (earlierSizeOf(usageTree.root, before)) {
        writer.wholeChange = changeSince(before, usageTree.root->size);
    }
    BlockWalk walk = chartBlocks(frame);
    Block block;
    while (nextBlock(walk, block)) {
        enterBlock(writer, block);
        if (block.drawn) putBlock(writer, block);
    }
}

// The root element: a figure whose name is the chart's title.
void putSvgStart(const Frame& frame) {
    const PageView& page = frame.view;
    std::string title, name;
    appendDisplayText(title, frame.title);
    appendXml(name, title);
    putLine("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    put("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"", page.width,
        "pt\" height=\"", page.height, "pt\" viewBox=\"0 0 ", page.width, ' ', page.height,
        "\" role=\"img\" aria-label=\"", name, "\">\n");
    putLine("<style>text{stroke:none;fill:#000}</style>");
    putLine("<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>");
}

// Each column clips the labels in it, a guard where a font's metrics do not
// match the one the viewer has.
void putColumnClips(const Frame& frame) {
    putLine("<defs>");
    for (int column = 0; column < settings.ncols; ++column) {
        put("<clipPath id=\"c", column, "\"><rect x=\"", frame.cellwidth * column,
            "\" y=\"0\" width=\"", frame.cellwidth, "\" height=\"", frame.area.height,
            "\"/></clipPath>\n");
    }
    putLine("</defs>");
}

// The group that holds all text and the drawing, at the drawing's top left.
void putDrawingGroup(const Frame& frame) {
    const FontMetrics& font = *frame.font;
    put("<g transform=\"translate(", frame.view.left, ' ', frame.view.top, ")\" font-family=\"",
        font.cssFamily, "\" font-weight=\"", font.cssWeight, "\" font-style=\"", font.cssStyle,
        "\" font-size=\"", std::fabs(settings.fontsize), "\">\n");
}

// The title and, right-aligned, the date, an em above the drawing. The
// path in the title is isolated as names in labels are.
void putTitle(const Frame& frame) {
    std::string title, escaped;
    const std::string_view sentence = frame.title;
    const std::size_t found = sentence.rfind(frame.path);
    const std::string_view path = found == sentence.npos ? std::string_view() : frame.path;
    const std::size_t pathAt = found == sentence.npos ? sentence.size() : found;
    appendDisplayText(title, sentence.substr(0, pathAt));
    title += firstStrongIsolate;
    appendDisplayText(title, path);
    title += popDirectionalIsolate;
    appendDisplayText(title, sentence.substr(pathAt + path.size()));
    appendXml(escaped, title);
    put("<title>", escaped, "</title>\n<text x=\"0\" y=\"", -frame.em, "\">", escaped,
        "</text>\n<text text-anchor=\"end\" x=\"", frame.area.width, "\" y=\"", -frame.em, "\">",
        std::string_view(frame.date).substr(0, 24), "</text>\n");  // without the line end
}

// The chart: the background, then the blocks, filled white and outlined in
// black unless they say otherwise.
void putChart(const Frame& frame) {
    std::string colour;
    appendColour(colour, backgroundFill);
    put("<g id=\"chart\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"",
        std::fabs(settings.linewidth), "\">\n<rect id=\"background\" fill=\"", colour,
        "\" stroke=\"none\" width=\"", frame.area.width, "\" height=\"", frame.area.height,
        "\"/>\n");
    putSvgBlocks(frame);
    putLine("</g>");
}

// An item's small line, from (x, y) on, y running down.
void appendLegendLine(std::string& out, const LegendItem& item, double x, double y) {
    out += "<polyline fill=\"none\" stroke=\"#000\" stroke-width=\"";
    appendNumber(out, std::fabs(settings.linewidth), 6);
    out += "\" points=\"";
    for (const LinePoint& point : item.line) {
        appendNumber(out, x + point.x, 2);
        out += ',';
        appendNumber(out, y - point.y, 2);
        out += ' ';
    }
    out.back() = '"';
    out += "/>\n";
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
        if (!item.line.empty()) {
            appendLegendLine(out, item, x, baseline + legend.swatchDrop);
            x += legend.lineWidth + legend.textGap;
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

ChartOptions svgOptions() {
    return {settings.minHeightGiven ? settings.minHeight : 1.0, true, false, false};
}

void finishSvg(const Frame& frame) {
    putSvgStart(frame);
    putColumnClips(frame);
    putDrawingGroup(frame);
    putTitle(frame);
    putChart(frame);
    putLegend(frame);
    putLine("</g>");
    putLine("</svg>");
}

}  // namespace

const DocumentWriter svgDocument{svgOptions, nullptr, finishSvg};

}  // namespace voziv
