#include "chart/frame.hpp"

#include "chart/font_metrics.hpp"
#include "settings/settings.hpp"
#include "tree/node.hpp"
#include "tree/reader.hpp"

namespace voziv {

namespace {

// The size of the drawing area for the mode and sizes in the settings.
DrawingArea drawingArea() {
    const Settings& s = settings;
    switch (s.mode) {
        case PageMode::Landscape:
            return {s.paperHeight - (s.margin + s.margin), s.paperWidth - (s.margin + s.margin)};
        case PageMode::Eps:
            return {s.paperWidth - s.linewidth, (s.paperHeight - 2 * s.fontsize) - s.linewidth};
        case PageMode::Portrait:
            break;
    }
    return {s.paperWidth - (s.margin + s.margin), s.paperHeight - (s.margin + s.margin)};
}

// The drawing's lower left corner is a margin in from the page's lower
// left corner (half a line width in a figure), on a landscape page too once
// it is turned upright.
PageView pageView(const DrawingArea& area) {
    const Settings& s = settings;
    switch (s.mode) {
        case PageMode::Landscape:
            return {s.paperHeight, s.paperWidth, s.margin, s.paperWidth - s.margin - area.height};
        case PageMode::Eps:
            return {s.paperWidth, s.paperHeight, s.linewidth / 2,
                    s.paperHeight - s.linewidth / 2 - area.height};
        case PageMode::Portrait:
            break;
    }
    return {s.paperWidth, s.paperHeight, s.margin, s.paperHeight - s.margin - area.height};
}

}  // namespace

// The em is where the page's prolog measures it in the interpreter: the
// top of M, which the font metrics were measured to give.
Frame chartFrame() {
    Frame frame{};
    frame.area = drawingArea();
    frame.view = pageView(frame.area);
    frame.cellwidth = frame.area.width / settings.ncols;
    frame.font = &metricsFor(settings.fontname);
    frame.em = frame.font->capHeight * settings.fontsize / 1000;
    return frame;
}

void readChart(Frame& frame) {
    frame.path = readDuOutput();
    frame.title = titleSentence(frame.path);
    frame.date = dateText(std::time(nullptr));  // after the whole input has been read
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
