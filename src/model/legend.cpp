#include "model/legend.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "model/font_metrics.hpp"
#include "model/frame.hpp"
#include "model/labels.hpp"
#include "settings/settings.hpp"
#include "tree/comparison.hpp"
#include "tree/node.hpp"
#include "tree/series.hpp"

namespace voziv {

namespace {

// Proportions of the font size.
constexpr double rowSpacing = 1.4, bandGap = 0.6, itemGap = 1.2;
constexpr double swatchWide = 1.6, swatchTall = 0.8, swatchBelow = 0.1, swatchToText = 0.4;
constexpr double lineWide = 3;

// How many of a series' fastest growers the legend may name.
constexpr std::size_t growersListed = 5;

double fontSize() {
    return std::fabs(settings.fontsize);
}

const char* heading() {
    if (settings.colours != ColourScheme::diff) {
        return "Newest modification at or below each directory:";
    }
    return inSeries() ? "Change since the first scan, as a share of the whole:"
                      : "Change since the earlier scan, as a share of the whole:";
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

// A directory's sizes over the series as a line lineWidth wide and the
// swatch's height high at its largest; a scan that lacks it is zero.
std::vector<LinePoint> seriesLine(const Legend& legend, std::span<const std::int64_t> sizes) {
    std::int64_t largest = 0;
    for (const std::int64_t size : sizes)
        largest = std::max(largest, size);
    std::vector<LinePoint> line;
    const double step =
        legend.lineWidth / static_cast<double>(std::max<std::size_t>(sizes.size() - 1, 1));
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        const double share = sizes[s] <= 0 || largest == 0
                                 ? 0
                                 : static_cast<double>(sizes[s]) / static_cast<double>(largest);
        line.push_back({step * static_cast<double>(s), share * legend.swatchHeight});
    }
    return line;
}

// "path (size, +change)", or "(size, new)" where the first scan lacked it.
std::string growerText(const Grower& grower) {
    std::string text = pathInSeries(grower.node);
    if (text.empty()) text = nodeName(grower.node);
    text += " (" + sizeText(grower.growth.after);
    if (grower.growth.presence == Presence::added) return text + ", new)";
    return text + ", +" + sizeText(grower.growth.change) + ")";
}

// A series: the directories that grew most from its first scan to today's,
// each with its sizes over the series as a small line, on a row of their
// own, as many as fit it.
void addGrowers(Legend& legend, const FontMetrics& font, double width) {
    const double size = fontSize();
    const double baseline = nextRow(legend);
    std::vector<Grower> growers = fastestGrowers(Stretch::whole, Measure::size, growersListed);
    std::erase_if(growers, [](const Grower& g) { return g.growth.change <= 0; });
    std::string heading = growers.empty() ? "Nothing grew over the series." : "Grew most:";
    legend.items.push_back({false, white, heading, 0, baseline});
    double x = (textUnits(font, heading) / 1000 + itemGap) * size;
    for (const Grower& grower : growers) {
        LegendItem item{false, white,    growerText(grower),
                        x,     baseline, seriesLine(legend, sizesOverSeries(grower.node))};
        const double wide =
            legend.lineWidth + legend.textGap + textUnits(font, item.text) * size / 1000;
        if (x + wide > width) break;
        legend.items.push_back(std::move(item));
        x += wide + itemGap * size;
    }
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
    legend.lineWidth = lineWide * size;
    legend.items = scaleItems();
    layOut(legend.items, *frame.font, frame.area.width);
    if (comparingScans()) addGone(legend, *frame.font, frame.area.width);
    if (inSeries()) addGrowers(legend, *frame.font, frame.area.width);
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
        if (inSeries()) ++rows;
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
