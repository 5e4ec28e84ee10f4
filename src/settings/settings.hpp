// The process-wide record of every choice the command line can make. It is
// filled once, before any output, and only read afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace voziv {

enum class PageMode : int { Eps = 0, Portrait = 1, Landscape = 2 };

// What the chart is written as; the last format word on the command line wins.
enum class OutputFormat { postscript, svg, html, pdf };

// How each list of siblings is ordered.
enum class SiblingOrder { bySize, byName };

// What a block's fill tells; the last colour word on the command line wins.
// -diff is one of them, and also asks for the comparison, which a later
// colour word leaves in place: only the fills change.
enum class ColourScheme {
    white,        // every block white
    siblingHues,  // the siblings of a list colorStep apart on the colour circle
    diff,         // the change since the scans in diffFiles
    age,          // the newest modification time below each directory
    branch,       // a hue for each child of the chart root, tints of it below
};

struct PaperSize {
    double width;
    double height;
};

// Stored as they stand, not computed from millimetres.
constexpr PaperSize paperA3{841.889764, 1190.55118};
constexpr PaperSize paperA4{595.275591, 841.889764};
constexpr PaperSize paperB4{728.503937, 1031.811024};
constexpr PaperSize paperB5{515.905512, 728.503937};
constexpr PaperSize paperUsLetter{612, 792};

constexpr std::int32_t portraitColumns = 7;
constexpr std::int32_t landscapeColumns = 10;
constexpr std::int32_t maxColumns = 80;

struct Settings {
    PageMode mode = PageMode::Portrait;
    double paperWidth = paperA4.width;    // points; in Eps mode the width of the bounding box
    double paperHeight = paperA4.height;  // points; in Eps mode the height of the bounding box
    double margin = 50.0;                 // points; not used in Eps mode
    std::string fontname = "Times-Roman";
    double fontsize = 8.0;   // also the height a block must exceed to be labelled
    double linewidth = 0.5;  // of every block's outline
    // Depth columns; records at depth ncols or more are not drawn.
    std::int32_t ncols = portraitColumns;
    std::int32_t colorStep = 0;  // hue step between siblings in 1/32768 of the circle; 0 = white
    SiblingOrder order = SiblingOrder::bySize;
    ColourScheme colours = ColourScheme::white;
    // The earlier scans that -diff compares with, files or directories of
    // them, as given; empty: none.
    std::vector<std::string> diffFiles;
    // Beyond the plain chart:
    OutputFormat format = OutputFormat::postscript;
    double minHeight = 0;         // blocks lower than this are gathered; 0: every block is drawn
    bool minHeightGiven = false;  // -min was given (the SVG document has a default of its own)
    bool fit = false;             // names are shortened so that labels stay in their cells
    std::int64_t unit = 0;        // bytes per count, for human sizes in the labels; 0: plain counts
    // How the input is read:
    bool decimalSizes = false;  // du's sizes are du --si's, in powers of 1000, whatever their "k"
    bool apparent = false;      // an export's apparent sizes (asize), not its disk usage (dsize)
    bool files = false;  // an export's files are blocks of their own, not part of their directory
};

inline Settings settings;

// Every setting back to its default, as before the command line is read.
inline void installDefaults() {
    settings = Settings{};
}

// -diff was given: labels, legend and details tell the change since the
// earlier scan, whichever colour word chose the fills.
inline bool comparingScans() {
    return !settings.diffFiles.empty();
}

}  // namespace voziv
