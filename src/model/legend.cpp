#include "model/legend.hpp"

#include <cmath>

#include "model/font_metrics.hpp"
#include "model/frame.hpp"
#include "model/labels.hpp"
#include "settings/settings.hpp"
#include "tree/comparison.hpp"
#include "tree/node.hpp"

namespace voziv {

namespace {

// Proportions of the font size.
constexpr double rowSpacing = 1.4, bandGap = 0.6, itemGap = 1.2;
constexpr double swatchWide = 1.6, swatchTall = 0.8, swatchBelow = 0.1, swatchToText = 0.4;

double fontSize() {
    return std::fabs(settings.fontsize);
}

const char* heading() {
    return settings.colours == ColourScheme::diff
               ? "Change since the earlier scan, as a share of the whole:"
               : "Newest modification at or below each directory:";
}

// Puts the items into rows as wide as the drawing, the next row where one
// would pass its right edge; gives the number of rows.
int layOut(std::vector<LegendItem>& items, const FontMetrics& font, double width) {
    const double size = fontSize();
    double x = 0;
    int row = 0;
    for (LegendItem& item : items) {
        const double swatch = item.swatch ? (swatchWide + swatchToText) * size : 0;
        const double wide = swatch + textUnits(font, item.text) * size / 1000;
        if (x > 0 && x + wide > width) {
            x = 0;
            ++row;
        }
        item.x = x;
        item.baseline = (bandGap + rowSpacing * row + 1) * size;
        x += wide + itemGap * size;
    }
    return items.empty() ? 0 : row + 1;
}

// The heading and the scale's steps; none where the fills need no key.
std::vector<LegendItem> scaleItems() {
    if (schemeScale().empty()) return {};
    std::vector<LegendItem> items{{false, white, heading(), 0, 0}};
    for (const ScaleStep& step : schemeScale())
        items.push_back({true, step.fill, step.text, 0, 0});
    return items;
}

std::string sizeText(std::int64_t size) {
    char room[2 * widestLabelPart];
    return {room, formatSize(room, size)};
}

// The baseline of the row below the legend's items.
double nextRow(const Legend& legend) {
    return legend.items.empty() ? (bandGap + 1) * fontSize()
                                : legend.items.back().baseline + rowSpacing * fontSize();
}

// The largest entries gone since the earlier scan, on a row of their own,
// as many as fit it. Under the change's scale "then" needs no more words.
void addGone(Legend& legend, const FontMetrics& font, double width) {
    const char* const since =
        settings.colours == ColourScheme::diff ? "since then" : "since the earlier scan";
    std::string text = largestGone().empty() ? std::string("Nothing is gone ") + since + "."
                                             : std::string("Gone ") + since + ":";
    const char* separator = " ";
    for (const Node* gone : largestGone()) {
        std::string entry = separator;
        entry += nodeName(gone);
        entry += " (" + sizeText(gone->size) + ")";
        if (textUnits(font, text + entry) * fontSize() / 1000 > width) break;
        text += entry;
        separator = ", ";
    }
    legend.items.push_back({false, white, text, 0, nextRow(legend)});
}

bool hasLegend() {
    return !schemeScale().empty() || comparingScans();
}

// The heading and the scale's swatches, and with -diff what is gone.
void addScale(Legend& legend, const Frame& frame) {
    const double size = fontSize();
    legend.swatchWidth = swatchWide * size;
    legend.swatchHeight = swatchTall * size;
    legend.swatchDrop = swatchBelow * size;
    legend.textGap = swatchToText * size;
    legend.items = scaleItems();
    layOut(legend.items, *frame.font, frame.area.width);
    if (comparingScans()) addGone(legend, *frame.font, frame.area.width);
}

// The note on the mark of incomplete directories, on a row of its own.
void addIncompleteNote(Legend& legend) {
    legend.items.push_back({false, white, std::string(incompleteLegend), 0, nextRow(legend)});
}

}  // namespace

double legendBand(double drawingWidth, const ChartOptions& options) {
    int rows = options.mayMarkIncomplete ? 1 : 0;
    if (hasLegend()) {
        std::vector<LegendItem> items = scaleItems();
        rows += layOut(items, metricsFor(settings.fontname), drawingWidth);
        if (comparingScans()) ++rows;
    }
    return rows == 0 ? 0 : (bandGap + rowSpacing * rows) * fontSize();
}

Legend chartLegend(const Frame& frame) {
    Legend legend;
    if (hasLegend()) addScale(legend, frame);
    if (!usageTree.unreadable.empty()) addIncompleteNote(legend);
    return legend;
}

}  // namespace voziv
