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

// What a document asks of the chart beyond the settings, decided by the
// one that chooses the document: the model never asks which it is.
struct ChartOptions {
    // Blocks lower than this (points) are gathered: -min's, or a default
    // of the document's.
    double minHeight = 0;
    bool fitLabels = false;  // labels are cut to fit their cells
    // Labels are measured as the page's fonts set them in Latin-1 (the
    // PostScript page), else as the text is.
    bool pageWidths = false;
    // The input may tell of directories it could not read: a figure, whose
    // legend band is laid out before the input is read, keeps a row for
    // the note on their mark.
    bool mayMarkIncomplete = false;
};

struct Frame {
    ChartOptions options;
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

// The frame as the settings and the document's options give it, before the
// input is read: no title and no date yet.
Frame chartFrame(const ChartOptions& options);

// Once the input is read: the frame's title for the path of the chart
// root, with -diff's comparison, and the date of the scan (an export's own,
// or the time the input ended).
void titleFrame(Frame& frame, std::string path);

// The sentence above the drawing: what the counts are, and the path of the
// chart root. Counts that voziv knows to be bytes are not disk blocks.
std::string titleSentence(const std::string& path);

// The time as ctime renders it: 24 characters and a line end, or nothing.
std::string dateText(std::time_t when);

}  // namespace voziv
