// The chart's frame: where the drawing lies and how large it is, its
// columns, the font's measures, and the title and date above it. Computed
// once, whatever the document is written as.
#pragma once

#include <ctime>
#include <string>

namespace voziv {

struct FontMetrics;

struct DrawingArea {
    double width;   // W
    double height;  // H
};

// The page as it is viewed, a landscape page turned upright, and the top
// left corner of the drawing, in points from the page's top left corner.
struct PageView {
    double width, height;
    double left, top;
};

struct Frame {
    DrawingArea area;
    PageView view;
    double cellwidth;  // of one depth column
    const FontMetrics* font;
    double em;          // the top of the letter M in the font at its size
    double legendBand;  // below the drawing: in a page's margin, inside a figure
    std::string path;   // of the chart root, as the title shows it
    std::string title;  // the sentence above the drawing
    std::string date;   // of the scan, as ctime renders it, line end included; or nothing
};

// The frame as the settings give it, before the input is read: no title
// and no date yet.
Frame chartFrame();

// Reads all of the input into the usage tree, and gives the frame the
// title it names and the date of the scan: an export's own, or the time
// the input ended.
void readChart(Frame& frame);

// The sentence above the drawing: what the counts are, and the path of the
// chart root. Counts that voziv knows to be bytes are not disk blocks.
std::string titleSentence(const std::string& path);

// The time as ctime renders it: 24 characters and a line end, or nothing.
std::string dateText(std::time_t when);

}  // namespace voziv
