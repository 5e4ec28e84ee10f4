#include "chart/svg/document.hpp"

#include <cmath>
#include <string>

#include "chart/blocks.hpp"
#include "chart/colour.hpp"
#include "chart/font_metrics.hpp"
#include "chart/frame.hpp"
#include "chart/output.hpp"
#include "chart/svg/blocks.hpp"
#include "chart/svg/script.hpp"
#include "chart/svg/text.hpp"
#include "settings/settings.hpp"

namespace voziv {

namespace {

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

}  // namespace

void writeSvg() {
    Frame frame = chartFrame();
    putSvgStart(frame);
    putColumnClips(frame);
    putDrawingGroup(frame);
    readChart(frame);
    putTitle(frame);
    putChart(frame);
    putLine("</g>");
    putBytes("<script><![CDATA[");
    putBytes(svgScript);
    putLine("]]></script>");
    putLine("</svg>");
}

}  // namespace voziv
