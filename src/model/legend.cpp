#include "model/legend.hpp"

#include <cmath>

#include "model/font_metrics.hpp"
#include "model/frame.hpp"
#include "model/labels.hpp"
#include "settings/settings.hpp"
#include "tree/earlier_scan.hpp"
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

// The heading and the scale's steps.
std::vector<LegendItem> scaleItems() {
    std::vector<LegendItem> items{{false, white, heading(), 0, 0}};
    for (const ScaleStep& step : schemeScale())
        items.push_back({true, step.fill, step.text, 0, 0});
    return items;
}

// The largest entries gone since the earlier scan, on the row below the
// scale, as many as fit it.
void addGone(Legend& legend, const FontMetrics& font, double width, double baseline) {
    std::string text = largestGone().empty() ? "Nothing is gone since then." : "Gone since then:";
    const char* separator = " ";
    for (const Node* gone : largestGone()) {
        std::string entry = separator;
        entry += nodeName(gone);
        entry += " (" + sizeText(gone->size) + ")";
        if (textUnits(font, text + entry) * fontSize() / 1000 > width) break;
        text += entry;
        separator = ", ";
    }
    legend.items.push_back({false, white, text, 0, baseline + rowSpacing * fontSize()});
}

bool hasLegend() {
    return !schemeScale().empty();
}

// The heading and the scale's swatches and, for -diff, what is gone.
void addScale(Legend& legend, const Frame& frame) {
    const double size = fontSize();
    legend.swatchWidth = swatchWide * size;
    legend.swatchHeight = swatchTall * size;
    legend.swatchDrop = swatchBelow * size;
    legend.textGap = swatchToText * size;
    legend.items = scaleItems();
    layOut(legend.items, *frame.font, frame.area.width);
    if (settings.colours == ColourScheme::diff) {
        addGone(legend, *frame.font, frame.area.width, legend.items.back().baseline);
    }
}

// The note on the mark of incomplete directories, on a row of its own.
void addIncompleteNote(Legend& legend) {
    const double baseline = legend.items.empty()
                                ? (bandGap + 1) * fontSize()
                                : legend.items.back().baseline + rowSpacing * fontSize();
    legend.items.push_back({false, white, std::string(incompleteLegend), 0, baseline});
}

}  // namespace

double legendBand(double drawingWidth, const ChartOptions& options) {
    int rows = options.mayMarkIncomplete ? 1 : 0;
    if (hasLegend()) {
        std::vector<LegendItem> items = scaleItems();
        rows += layOut(items, metricsFor(settings.fontname), drawingWidth);
        if (settings.colours == ColourScheme::diff) ++rows;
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
