#include "chart/svg/blocks.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/blocks.hpp"
#include "chart/blocks.hpp"
#include "chart/frame.hpp"
#include "chart/output.hpp"
#include "chart/svg/text.hpp"
#include "settings/settings.hpp"
#include "tree/node.hpp"

namespace voziv {

namespace {

struct SvgWriter {
    const Frame& frame;
    std::string path;                   // of the current block, as shown
    std::vector<std::size_t> pathEnds;  // where the path of each depth above ends
    std::vector<std::int64_t> sizes;    // of the current block and those above it
    std::string element;                // the current block's, reused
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

}  // namespace

void putSvgBlocks(const Frame& frame) {
    SvgWriter writer{frame, {}, {}, {}, {}};
    BlockWalk walk = chartBlocks(frame);
    Block block;
    while (nextBlock(walk, block)) {
        enterPath(writer, block);
        putBlock(writer, block);
    }
}

}  // namespace voziv
