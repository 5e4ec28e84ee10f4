#include "settings/command_line.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "common/blank.hpp"
#include "common/failure.hpp"
#include "settings/settings.hpp"

namespace voziv {

const char* const usageText[] = {
    "",
    "voziv - filter for converting output of du to PostScript file",
    "Version 2.3",
    "",
    "",
    "",
    "",
    "",
    "voziv [options] < infile > outfile",
    "OPTIONS:",
    "  -land       ... landscape",
    "  -port       ... portrait (default)",
    "  -a3         ... A3",
    "  -a4         ... A4 (default)",
    "  -b4         ... B4",
    "  -b5         ... B5",
    "  -us         ... US letter",
    "  -sa         ... sort by alphabetically",
    "  -ss         ... sort by volume (default)",
    "  -bw         ... monochrome (default)",
    "  -color      ... color mode (8 colors)",
    "  -ncolor num ... number of color",
    "  -ff name    ... font family name",
    "  -fs size    ... font size",
    "  -ms size    ... margin size",
    "  -lw size    ... line width",
    "  -ncols num  ... number of columns",
    "  -eps w h    ... output an epsfile contained in BoundingBox:0 0 w h",
    "  -svg        ... output an SVG document for a web browser",
    "  -html       ... output an HTML page: the whole tree, to zoom and search",
    "  -pdf        ... output the page as a PDF document, for any viewer",
    "  -ps         ... output the page as PostScript (default)",
    "  -min size   ... gather the blocks lower than size points",
    "  -fit        ... shorten names so that labels stay in their cells",
    "  -unit num   ... bytes per count: sizes in labels as du -h writes them",
    "  -si         ... read du's sizes as du --si writes them (powers of 1000)",
    "  -apparent   ... chart an export's apparent sizes, not its disk usage",
    "  -files      ... draw an export's files as blocks of their own",
    "  -diff file  ... colour the change since the earlier du output in file",
    "                  (again, or a directory of scans: the change over the series)",
    "  -age        ... colour by the newest modification time (du --time)",
    "  -branch     ... colour each branch of the chart root in a hue of its own",
    nullptr,
};

const char* const versionText = "voziv " VOZIV_VERSION;

namespace {

void setPaper(PaperSize paper) {
    settings.paperWidth = paper.width;
    settings.paperHeight = paper.height;
}

void setColumns(const char* const* values) {
    std::int32_t columns = readInteger(values[0]);
    settings.ncols = columns;
    if (columns > maxColumns) fail("too large '-ncols'\n", exitBadArgument);
    // No column at all would make the document divide by zero.
    if (columns < 1) fail("too small '-ncols'\n", exitBadArgument);
}

// The colour words are one choice: the sibling hues' step means nothing
// to the other schemes.
void setColours(ColourScheme colours, std::int32_t colorStep) {
    settings.colours =
        colorStep == 0 && colours == ColourScheme::siblingHues ? ColourScheme::white : colours;
    settings.colorStep = colorStep;
}

void setHueCount(const char* const* values) {
    std::int32_t hues = readInteger(values[0]);
    setColours(ColourScheme::siblingHues, hues >= 2 ? 32768 / hues : 0);
}

// -diff is a colour word and more: the comparison stays when a later
// colour word replaces its fills. Each -diff adds a scan, or a directory
// of them, to the series compared. No file name is no comparison, so an
// empty one fails as opening it would.
void setDiffFile(const char* const* values) {
    if (*values[0] == '\0')
        fail(std::string("-diff : ") + std::strerror(ENOENT) + "\n", exitBadArgument);
    setColours(ColourScheme::diff, 0);
    settings.diffFiles.emplace_back(values[0]);
}

[[noreturn]] void failInvalidNumber(const char* text, bool showUsage = false) {
    fail(std::string("invalid number ") + text + "\n", exitBadArgument, showUsage);
}

// The options that came after the original ones read their values whole:
// a typing error is refused rather than read as 0, and is a usage error,
// shown with the usage text.
double readWholeReal(const char* text) {
    char* end = nullptr;
    std::strtod(text, &end);
    if (*text == '\0' || isBlank(*text) || *end != '\0') failInvalidNumber(text, true);
    return readReal(text);
}

// The unit letters of du -B, each a power of 1024 by its place; du takes
// the first six in lower case as well ("1k" is 1024, as "1K").
int unitPower(char letter) {
    constexpr std::string_view upper = "KMGTPEZY", lower = "kmgtpe";
    std::size_t place = upper.find(letter);
    if (place == std::string_view::npos) place = lower.find(letter);
    return place == std::string_view::npos ? 0 : static_cast<int>(place) + 1;
}

// count times base to the power; false past the 64-bit signed limit.
bool scaleUp(std::uint64_t& count, std::uint64_t base, int power) {
    constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < power; ++i) {
        if (count > largest / base) return false;
        count *= base;
    }
    return count <= largest;
}

// A size as du -B takes it: a number, a unit, or both ("512", "K", "4K").
// A unit letter alone or with "iB" (K, KiB) is a power of 1024, with "B"
// (KB, kB) a power of 1000. Anything else, 0, or more than 63 bits fails.
std::int64_t readBlockSize(const char* text) {
    const char* end = text + std::strlen(text);
    std::uint64_t count = 1;  // a unit alone is one of it
    const auto [at, error] = std::from_chars(text, end, count);
    const std::string_view unit(at, static_cast<std::size_t>(end - at));
    const int power = unit.empty() ? 0 : unitPower(unit[0]);
    const std::string_view base = power == 0 ? unit : unit.substr(1);
    const bool wellFormed = (at != text || power > 0) && (power > 0 || unit.empty()) &&
                            (base.empty() || base == "B" || base == "iB");
    if (!wellFormed || error == std::errc::result_out_of_range || count == 0 ||
        !scaleUp(count, base == "B" ? 1000 : 1024, power)) {
        failInvalidNumber(text, true);
    }
    return static_cast<std::int64_t>(count);
}

// The document measures its font by the letter M, which a font of size 0
// does not have.
void setFontSize(const char* const* values) {
    double size = readReal(values[0]);
    if (size == 0) failInvalidNumber(values[0]);
    settings.fontsize = size;
}

// An empty or inverted box is no picture: Ghostscript refuses such an EPS
// figure, and an SVG viewer shows nothing.
double readExtent(const char* text) {
    double extent = readReal(text);
    if (!(extent > 0)) failInvalidNumber(text);
    return extent;
}

void setMinHeight(const char* const* values) {
    settings.minHeight = readWholeReal(values[0]);
    settings.minHeightGiven = true;
}

// A count is at least one byte: a unit below 1 would make every size 0.
void setUnit(const char* const* values) {
    settings.unit = readBlockSize(values[0]);
}

struct OptionWord {
    const char* word;
    int values;  // arguments that follow the word
    void (*apply)(const char* const* values);
};

// Tried in this order; the first word equal to the argument applies.
constexpr OptionWord optionWords[] = {
    {"-land", 0,
     [](const char* const*) {
         settings.mode = PageMode::Landscape;
         settings.ncols = landscapeColumns;
     }},
    {"-port", 0,
     [](const char* const*) {
         settings.mode = PageMode::Portrait;
         settings.ncols = portraitColumns;
     }},
    {"-ss", 0, [](const char* const*) { settings.order = SiblingOrder::bySize; }},
    {"-sa", 0, [](const char* const*) { settings.order = SiblingOrder::byName; }},
    {"-bw", 0, [](const char* const*) { setColours(ColourScheme::white, 0); }},
    {"-color", 0, [](const char* const*) { setColours(ColourScheme::siblingHues, 4096); }},
    {"-ncolor", 1, setHueCount},
    {"-a3", 0, [](const char* const*) { setPaper(paperA3); }},
    {"-a4", 0, [](const char* const*) { setPaper(paperA4); }},
    {"-b4", 0, [](const char* const*) { setPaper(paperB4); }},
    {"-b5", 0, [](const char* const*) { setPaper(paperB5); }},
    {"-us", 0, [](const char* const*) { setPaper(paperUsLetter); }},
    {"-ff", 1, [](const char* const* v) { settings.fontname = v[0]; }},
    {"-fs", 1, setFontSize},
    {"-ms", 1, [](const char* const* v) { settings.margin = readReal(v[0]); }},
    {"-lw", 1, [](const char* const* v) { settings.linewidth = readReal(v[0]); }},
    {"-ncols", 1, setColumns},
    {"-eps", 2,
     [](const char* const* v) {
         settings.paperWidth = readExtent(v[0]);
         settings.paperHeight = readExtent(v[1]);
         settings.mode = PageMode::Eps;
     }},
    {"-svg", 0, [](const char* const*) { settings.format = OutputFormat::svg; }},
    {"-html", 0, [](const char* const*) { settings.format = OutputFormat::html; }},
    {"-pdf", 0, [](const char* const*) { settings.format = OutputFormat::pdf; }},
    {"-ps", 0, [](const char* const*) { settings.format = OutputFormat::postscript; }},
    {"-min", 1, setMinHeight},
    {"-fit", 0, [](const char* const*) { settings.fit = true; }},
    {"-unit", 1, setUnit},
    {"-si", 0, [](const char* const*) { settings.decimalSizes = true; }},
    {"-apparent", 0, [](const char* const*) { settings.apparent = true; }},
    {"-files", 0, [](const char* const*) { settings.files = true; }},
    {"-diff", 1, setDiffFile},
    {"-age", 0, [](const char* const*) { setColours(ColourScheme::age, 0); }},
    {"-branch", 0, [](const char* const*) { setColours(ColourScheme::branch, 0); }},
};

const OptionWord* findOption(const char* argument) {
    for (const OptionWord& option : optionWords) {
        if (std::strcmp(option.word, argument) == 0) return &option;
    }
    return nullptr;
}

}  // namespace

std::int32_t readInteger(const char* text) {
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t smallest = std::numeric_limits<std::int32_t>::min();
    while (isBlank(*text))
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    std::int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (value <= largest + 1) value = value * 10 + (*text - '0');  // stays far below overflow
    }
    if (negative) value = -value;
    return static_cast<std::int32_t>(value > largest    ? largest
                                     : value < smallest ? smallest
                                                        : value);
}

// A size must give a document that its readers take, whatever the other
// sizes are. Tried on Ghostscript, ps2pdf and rsvg-convert: Ghostscript
// takes no EPS figure of 1e6 points, rsvg-convert draws no picture wider
// than 32767 pixels (24575 points), a font of 1e7 points or lines of 1e37
// crash rsvg-convert, and sizes near 1e38 stop ps2pdf. One bound for every
// size, far beyond any paper, keeps them all clear. Sizes are written with
// six digits after the point: one below 0.000001 would be written as 0,
// which is not what was asked for.
double readReal(const char* text) {
    constexpr double largestSize = 1e4;
    constexpr double smallestSize = 1e-6;
    double value = std::strtod(text, nullptr);
    double magnitude = std::fabs(value);
    if (!(magnitude <= largestSize) || (magnitude > 0 && magnitude < smallestSize)) {
        failInvalidNumber(text);
    }
    return value;
}

Request getopt(int argc, char** argv) {
    installDefaults();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return Request::help;
        if (std::strcmp(argv[i], "--version") == 0) return Request::version;
        const OptionWord* option = findOption(argv[i]);
        if (option == nullptr)
            fail(std::string("unknown option ") + argv[i] + "\n", exitBadArgument, true);
        if (argc - 1 - i < option->values) {
            fail(std::string("missing value for ") + argv[i] + "\n", exitBadArgument, true);
        }
        option->apply(argv + i + 1);
        i += option->values;
    }
    return Request::chart;
}

}  // namespace voziv
