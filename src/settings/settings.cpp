#include "settings/settings.hpp"

namespace voziv {

Settings settings;

void installDefaults() {
    settings.mode = PageMode::Portrait;
    settings.paperWidth = paperA4.width;
    settings.paperHeight = paperA4.height;
    settings.margin = 50.0;
    settings.fontname = "Times-Roman";
    settings.fontsize = 8.0;
    settings.linewidth = 0.5;
    settings.ncols = portraitColumns;
    settings.colorStep = 0;
    settings.order = SiblingOrder::bySize;
    settings.colours = ColourScheme::white;
    settings.diffFiles.clear();
    settings.format = OutputFormat::postscript;
    settings.minHeight = 0;
    settings.minHeightGiven = false;
    settings.fit = false;
    settings.unit = 0;
    settings.decimalSizes = false;
    settings.apparent = false;
    settings.files = false;
}

}  // namespace voziv
