#include "model/frame.hpp"

#include <utility>

#include "common/notice.hpp"
#include "model/font_metrics.hpp"
#include "model/legend.hpp"
#include "settings/settings.hpp"
#include "tree/comparison.hpp"
#include "tree/node.hpp"
#include "tree/series.hpp"

namespace voziv {

namespace {

// The size of the drawing area for the mode and sizes in the settings.
// A figure has no margin: its legend takes a band of the drawing's height.
DrawingArea drawingArea(const ChartOptions& options) {
    const Settings& s = settings;
    switch (s.mode) {
        case PageMode::Landscape:
            return {s.paperHeight - (s.margin + s.margin), s.paperWidth - (s.margin + s.margin)};
        case PageMode::Eps: {
            const double width = s.paperWidth - s.linewidth;
            return {width,
                    (s.paperHeight - 2 * s.fontsize) - s.linewidth - legendBand(width, options)};
        }
        case PageMode::Portrait:
            break;
    }
    return {s.paperWidth - (s.margin + s.margin), s.paperHeight - (s.margin + s.margin)};
}

// The drawing's lower left corner is a margin in from the page's lower
// left corner (half a line width in a figure), on a landscape page too once
// it is turned upright.
PageView pageView(const DrawingArea& area, double legendBand) {
    const Settings& s = settings;
    switch (s.mode) {
        case PageMode::Landscape:
            return {s.paperHeight, s.paperWidth, s.margin, s.paperWidth - s.margin - area.height};
        case PageMode::Eps:
            return {s.paperWidth, s.paperHeight, s.linewidth / 2,
                    s.paperHeight - s.linewidth / 2 - legendBand - area.height};
        case PageMode::Portrait:
            break;
    }
    return {s.paperWidth, s.paperHeight, s.margin, s.paperHeight - s.margin - area.height};
}

}  // namespace

// The em is where the page's prolog measures it in the interpreter: the
// top of M, which the font metrics were measured to give.
Frame chartFrame(const ChartOptions& options) {
    Frame frame{};
    frame.options = options;
    frame.area = drawingArea(options);
    frame.legendBand = legendBand(frame.area.width, options);
    frame.view = pageView(frame.area, frame.legendBand);
    frame.cellwidth = frame.area.width / settings.ncols;
    frame.font = &metricsFor(settings.fontname);
    frame.em = frame.font->capHeight * settings.fontsize / 1000;
    return frame;
}

namespace {

// -diff: today's tree matched with the earlier scan, and the title says
// with what and since when.
void compareWithEarlierScan(Frame& frame) {
    matchEarlierScan(frame.path);
    std::string since = dateText(earlierScan.when);
    if (!since.empty()) since.pop_back();  // the line end
    const std::string over =
        inSeries() ? " over " + std::to_string(series.scans.size()) + " scans" : std::string();
    frame.title += ", and the change" + over + " since " + since + " (" + earlierScan.file + ")";
}

// The chart tells when the tree was measured: an export says when its scan
// was made; du's lines were measured as they came, so the end of the input
// is their date.
std::time_t scanDate() {
    if (usageTree.hasScanTime) return static_cast<std::time_t>(usageTree.scanTime);
    return std::time(nullptr);
}

}  // namespace

void titleFrame(Frame& frame, std::string path) {
    frame.path = std::move(path);
    frame.title = titleSentence(frame.path);
    if (comparingScans()) compareWithEarlierScan(frame);
    frame.date = dateText(scanDate());
}

std::string titleSentence(const std::string& path) {
    if (usageTree.inBytes) return "The disk usage in bytes at " + path;
    return "The number of disk blocks used at " + path;
}

std::string dateText(std::time_t when) {
    char text[64] = "";
    // A clock beyond the year 9999 has no such rendering: no date.
    if (ctime_r(&when, text) == nullptr) text[0] = '\0';
    return text;
}

}  // namespace voziv
