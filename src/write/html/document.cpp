#include "write/html/document.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "model/blocks.hpp"
#include "model/colour.hpp"
#include "model/font_metrics.hpp"
#include "model/frame.hpp"
#include "model/labels.hpp"
#include "model/legend.hpp"
#include "model/page_palette.hpp"
#include "settings/settings.hpp"
#include "tree/comparison.hpp"
#include "tree/node.hpp"
#include "write/document.hpp"
#include "write/html/data.hpp"
#include "write/html/series.hpp"
#include "write/output.hpp"
#include "write/svg/text.hpp"

namespace voziv {

// page.css, and layout.js with viewer.js, and the hashes that the page's
// Content-Security-Policy allows them by.
extern const std::string_view pageStyle;
extern const std::string_view pageStyleHash;
extern const std::string_view pageScript;
extern const std::string_view pageScriptHash;

namespace {

std::string htmlText(std::string_view bytes) {
    std::string shown;
    appendDisplayText(shown, bytes);
    std::string escaped;
    appendXml(escaped, shown);
    return escaped;
}

// Nothing runs or loads but the page's own script and style.
void putHead(const Frame& frame) {
    putLine("<!DOCTYPE html>");
    putLine("<html lang=\"en\">");
    putLine("<head>");
    putLine("<meta charset=\"utf-8\">");
    putLine("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    putBytes(
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "script-src '");
    putBytes(pageScriptHash);
    putBytes("'; style-src '");
    putBytes(pageStyleHash);
    putLine("'; base-uri 'none'; form-action 'none'\">");
    putLine("<meta name=\"color-scheme\" content=\"light dark\">");
    putBytes("<title>");
    putBytes(htmlText(frame.title));
    putLine("</title>");
    putBytes("<style>");
    putBytes(pageStyle);
    putLine("</style>");
    putLine("</head>");
}

std::string emText(double points) {
    std::string text;
    char number[widestFixed];
    text.append(number, formatFixed(number, points / std::fabs(settings.fontsize), 2));
    return text + "em";
}

void appendFixed(std::string& out, double value) {
    char number[widestFixed];
    out.append(number, formatFixed(number, value, 2));
}

// A small figure of the legend, width by height points, sized in ems so
// that it grows with the page's text; its contents follow.
void openFigure(std::string& out, const char* kind, double width, double height) {
    out += std::string("<svg class=\"") + kind + "\" aria-hidden=\"true\" width=\"" +
           emText(width) + "\" height=\"" + emText(height) + "\" viewBox=\"0 0 ";
    appendFixed(out, width);
    out += ' ';
    appendFixed(out, height);
    out += "\">";
}

void appendSwatch(std::string& out, const Legend& legend, const Fill& fill) {
    const double line = std::fabs(settings.linewidth);
    openFigure(out, "swatch", legend.swatchWidth, legend.swatchHeight);
    // One rect for each of the page's schemes; the style shows one.
    for (const PageScheme scheme : {PageScheme::light, PageScheme::dark}) {
        out += scheme == PageScheme::light ? "<rect class=\"light\"" : "<rect class=\"dark\"";
        out += " x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" stroke-width=\"";
        appendFixed(out, 2 * line);  // half of it inside the box
        out += "\" fill=\"";
        appendColour(out, pageFill(fill, scheme));
        out += "\"/>";
    }
    out += "</svg>";
}

// An item's small line, as high as a swatch.
void appendLine(std::string& out, const Legend& legend, const LegendItem& item) {
    openFigure(out, "spark", legend.lineWidth, legend.swatchHeight);
    out += "<polyline fill=\"none\" stroke=\"currentColor\" points=\"";
    for (const LinePoint& point : item.line) {
        appendFixed(out, point.x);
        out += ',';
        appendFixed(out, legend.swatchHeight - point.y);
        out += ' ';
    }
    out.back() = '"';
    out += "/></svg>";
}

// The legend of the scheme, where it has one, as the page's text: the
// first line names the scale, the swatches are a list, and what follows
// it (the largest entries gone) a line of its own. The style lays it out.
void putLegend(const Frame& frame) {
    const Legend legend = chartLegend(frame);
    if (legend.items.empty()) return;
    std::string out = "<section id=\"legend\" aria-labelledby=\"legendTitle\">";
    bool inList = false;
    const char* id = " id=\"legendTitle\"";
    for (const LegendItem& item : legend.items) {
        const bool listed = item.swatch || !item.line.empty();
        if (listed != inList) out += listed ? "<ul>" : "</ul>";
        inList = listed;
        out += listed ? "<li>" : std::string("<p") + id + ">";
        if (item.swatch) appendSwatch(out, legend, item.fill);
        if (!item.line.empty()) appendLine(out, legend, item);
        out += htmlText(item.text);
        out += listed ? "</li>" : "</p>";
        if (!listed) id = "";
    }
    if (inList) out += "</ul>";
    out += "</section>";
    putLine(out);
}

// The table of the view, its rows filled by the script: what is in the
// directory, the search's matches, or with -diff what changed.
void putList() {
    putLine("<section id=\"list\" aria-labelledby=\"listTitle\">");
    putLine(
        "<div id=\"listBar\"><h2 id=\"listTitle\">Entries</h2>"
        "<div id=\"listTabs\" role=\"group\" aria-label=\"List\">"
        "<button type=\"button\" data-list=\"contents\" aria-pressed=\"true\">Entries</button>"
        "<button type=\"button\" data-list=\"matches\" id=\"matchTab\" aria-pressed=\"false\">"
        "Matches</button>"
        "<button type=\"button\" data-list=\"changes\" aria-pressed=\"false\">Changes</button>"
        "</div></div>");
    putLine(
        "<div id=\"listScroll\"><table id=\"table\"><caption id=\"tableCaption\" "
        "class=\"unseen\"></caption><thead id=\"tableHead\"></thead><tbody id=\"tableBody\">"
        "</tbody></table></div>");
    putLine("</section>");
}

// The page's parts, filled by its script: the heading and the trail of the
// view, the search, the chart, and the details of the block in hand.
void putBody(const Frame& frame) {
    putLine("<body>");
    putLine("<header id=\"top\">");
    putBytes("<div id=\"titles\"><h1 id=\"heading\">");
    putBytes(htmlText(frame.title));
    putBytes("</h1><p id=\"date\">");
    putBytes(std::string_view(frame.date).substr(0, 24));
    putLine("</p></div>");
    putLine("<nav id=\"crumbs\" aria-label=\"Zoomed into\"><ol id=\"trail\"></ol></nav>");
    putLine(
        "<div id=\"find\" role=\"search\"><label for=\"query\">Search names</label> "
        "<input id=\"query\" type=\"search\" aria-keyshortcuts=\"/\" "
        "autocomplete=\"off\" spellcheck=\"false\" aria-controls=\"matches\"> "
        "<output id=\"found\" for=\"query\"></output></div>");
    putLine("<p id=\"note\" hidden></p>");
    putLine("</header>");
    putLine("<main id=\"main\">");
    putLine("<div id=\"chart\" role=\"tree\" aria-describedby=\"about\"></div>");
    putLine("<div id=\"leaf\" hidden></div>");
    putList();
    putLine(
        "<section id=\"matches\" aria-label=\"Matches\" hidden><ol id=\"matchList\"></ol>"
        "</section>");
    putLine("<p id=\"about\" class=\"unseen\"></p>");
    putLine("<p id=\"live\" class=\"unseen\" aria-live=\"polite\"></p>");
    putLine(
        "<noscript><p>The chart is drawn by the page's own script: allow scripts to see "
        "it.</p></noscript>");
    putLine("</main>");
    putLegend(frame);
    putLine("<footer id=\"details\" aria-label=\"Details\"></footer>");
}

void putField(std::string& out, const char* name, double value) {
    out += ",\"";
    out += name;
    out += "\":";
    char text[widestFixed];
    out.append(text, formatFixed(text, value, 6));
}

void putTextField(std::string& out, const char* name, std::string_view text) {
    out += ",\"";
    out += name;
    out += "\":";
    appendJsonString(out, text);
}

// How the page spells a sum of its own: as the input's sizes are written.
void putSizeForm(std::string& out) {
    const SizeForm& form = usageTree.form;
    constexpr const char* styles[] = {"counts", "binary", "decimal", "unit"};
    out += ",\"form\":{\"style\":\"";
    out += styles[static_cast<int>(form.style)];
    out += "\"";
    putField(out, "unit", static_cast<double>(form.unit));
    putTextField(out, "suffix", form.suffix);
    putTextField(out, "point", std::string_view(&form.decimalPoint, 1));
    out += '}';
}

// What the details of a block need beyond the block: the chart root's
// change, which each change is a share of, and what an incomplete
// directory says.
void putFactFigures(std::string& out) {
    std::int64_t before = 0;
    if (comparingScans() && earlierSizeOf(usageTree.root, before)) {
        putField(out, "wholeChange",
                 static_cast<double>(changeSince(before, usageTree.root->size)));
    }
    if (!usageTree.unreadable.empty()) {
        putTextField(out, "incomplete", incompleteTooltip);
        putTextField(out, "incompleteMark", incompleteMark);
    }
}

// The fills of a scheme that are no node's, and its labels' colour.
void putSchemeFills(std::string& out, const char* name, PageScheme scheme) {
    out += ",\"";
    out += name;
    out += "\":{\"text\":\"";
    appendColour(out, scheme == PageScheme::light ? lightText : darkText);
    out += "\",\"background\":\"";
    appendColour(out, pageBackground(scheme));
    out += "\",\"gathered\":\"";
    appendColour(out, pageGathered(scheme));
    out += "\",\"dimmed\":\"";
    appendColour(out, pageDimmed(scheme));
    out += "\"}";
}

// What the script needs beyond the tree: the chart's figures in points,
// the font, the fills that are no node's, and what the budget left out.
void putFigures(const Frame& frame, const PageTree& tree) {
    std::string out = "{\"version\":1";
    std::string path;
    appendDisplayText(path, frame.path.empty() ? nodeName(usageTree.root) : frame.path);
    putTextField(out, "path", path);
    putField(out, "width", frame.area.width);
    putField(out, "height", frame.area.height);
    putField(out, "columns", settings.ncols);
    putField(out, "fontsize", std::fabs(settings.fontsize));
    putField(out, "capHeight", frame.font->capHeight);
    putTextField(out, "fontFamily", frame.font->cssFamily);
    putTextField(out, "fontWeight", frame.font->cssWeight);
    putTextField(out, "fontStyle", frame.font->cssStyle);
    putField(out, "min", frame.options.minHeight);
    out += ",\"inBytes\":";
    out += usageTree.inBytes ? "true" : "false";
    putSizeForm(out);
    putSchemeFills(out, "light", PageScheme::light);
    putSchemeFills(out, "dark", PageScheme::dark);
    putField(out, "nodes", static_cast<double>(tree.nodes));
    putField(out, "leftOut", static_cast<double>(tree.leftOut));
    putField(out, "leftOutShare", tree.leftOutShare);
    putFactFigures(out);
    out += '}';
    putBytes("<script type=\"application/json\" id=\"figures\">");
    putBytes(out);
    putLine("</script>");
}

void putData(const Frame& frame, const PageTree& tree) {
    putFigures(frame, tree);
    putBytes("<script type=\"text/plain\" id=\"names\">");
    putPageNames(tree);
    putLine("</script>");
    putBytes("<script type=\"text/plain\" id=\"sizes\">");
    putPageSizes(tree);
    putLine("</script>");
    putBytes("<script type=\"application/json\" id=\"numbers\">");
    putPageNumbers(frame, tree);
    putLine("</script>");
    putSeriesData(tree);
}

ChartOptions htmlOptions() {
    return {settings.minHeightGiven ? settings.minHeight : 1.0, settings.fit, false, false};
}

void finishHtml(const Frame& frame) {
    const PageTree tree = planPageTree(frame);
    putHead(frame);
    putBody(frame);
    putData(frame, tree);
    putBytes("<script>");
    putBytes(pageScript);
    putLine("</script>");
    putLine("</body>");
    putLine("</html>");
}

}  // namespace

const DocumentWriter htmlDocument{htmlOptions, nullptr, finishHtml};

}  // namespace voziv
