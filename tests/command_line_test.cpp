// Every option's effect on the settings, the order rules, and the failures.
#include <gtest/gtest.h>

#include "common/failure.hpp"
#include "in_process.hpp"
#include "settings/command_line.hpp"
#include "settings/settings.hpp"

namespace voziv {
namespace {

using testing::parseOptions;

// Each case names only what its args change; expect edits a copy of the defaults into the settings
// the parse must produce.
struct SettingsCase {
    std::vector<std::string> args;
    void (*expect)(Settings&);  // turns the defaults into what the args must give
};

// Only these 16 fields are compared, and the doubles must match exactly, so a value such as -a3's
// 841.889764 has to be the exact double the parser stores.
bool sameSettings(const Settings& a, const Settings& b) {
    return a.mode == b.mode && a.paperWidth == b.paperWidth && a.paperHeight == b.paperHeight &&
           a.margin == b.margin && a.fontname == b.fontname && a.fontsize == b.fontsize &&
           a.linewidth == b.linewidth && a.ncols == b.ncols && a.colorStep == b.colorStep &&
           a.order == b.order && a.format == b.format && a.colours == b.colours &&
           a.diffFiles == b.diffFiles && a.minHeight == b.minHeight &&
           a.minHeightGiven == b.minHeightGiven && a.unit == b.unit;
}

TEST(CommandLine, OptionsSetTheirFieldsAndTheLastWordWins) {
    using M = PageMode;
    // The words are read left to right, and a later word overrides an earlier one. -land also sets
    // ncols to 10, so an -ncols before it is lost and one after it is kept. -ncolor n sets
    // colorStep to 32768 / n rounded down (3 gives 10922), and it reads its count as atoi does ("
    // +16x" gives 16, step 2048). Counts of 1, 0, -4, 32769 and an overflowing count leave the
    // defaults. -diff takes the next word as a file even when it looks like an option, as with
    // "-bw".
    const SettingsCase cases[] = {
        {{}, [](Settings&) {}},
        {{"-land"}, [](Settings& s) { s.mode = M::Landscape, s.ncols = 10; }},
        {{"-land", "-port"}, [](Settings&) {}},
        {{"-svg", "-sa"},
         [](Settings& s) { s.format = OutputFormat::svg, s.order = SiblingOrder::byName; }},
        {{"-svg", "-html"}, [](Settings& s) { s.format = OutputFormat::html; }},
        {{"-html", "-svg"}, [](Settings& s) { s.format = OutputFormat::svg; }},
        {{"-svg", "-pdf"}, [](Settings& s) { s.format = OutputFormat::pdf; }},
        {{"-pdf", "-html"}, [](Settings& s) { s.format = OutputFormat::html; }},
        {{"-pdf", "-ps"}, [](Settings& s) { s.format = OutputFormat::postscript; }},
        {{"-ncols", "5", "-land"}, [](Settings& s) { s.mode = M::Landscape, s.ncols = 10; }},
        {{"-land", "-ncols", "5"}, [](Settings& s) { s.mode = M::Landscape, s.ncols = 5; }},
        {{"-a3"}, [](Settings& s) { s.paperWidth = 841.889764, s.paperHeight = 1190.55118; }},
        {{"-b4"}, [](Settings& s) { s.paperWidth = 728.503937, s.paperHeight = 1031.811024; }},
        {{"-b5"}, [](Settings& s) { s.paperWidth = 515.905512, s.paperHeight = 728.503937; }},
        {{"-us"}, [](Settings& s) { s.paperWidth = 612, s.paperHeight = 792; }},
        {{"-us", "-a4"}, [](Settings&) {}},
        {{"-sa"}, [](Settings& s) { s.order = SiblingOrder::byName; }},
        {{"-sa", "-ss"}, [](Settings&) {}},
        {{"-color"},
         [](Settings& s) { s.colorStep = 4096, s.colours = ColourScheme::siblingHues; }},
        {{"-color", "-branch"}, [](Settings& s) { s.colours = ColourScheme::branch; }},
        {{"-diff", "old.du", "-age"},
         [](Settings& s) { s.colours = ColourScheme::age, s.diffFiles = {"old.du"}; }},
        {{"-branch", "-diff", "-bw"},
         [](Settings& s) { s.colours = ColourScheme::diff, s.diffFiles = {"-bw"}; }},
        {{"-diff", "old.du", "-bw"}, [](Settings& s) { s.diffFiles = {"old.du"}; }},
        // A later colour word takes the fills; the comparison stays.
        {{"-diff", "old.du", "-color"},
         [](Settings& s) {
             // -color after -diff replaces the diff fills with sibling hues, and the file to
             // compare stays in diffFiles.
             s.colorStep = 4096, s.colours = ColourScheme::siblingHues, s.diffFiles = {"old.du"};
         }},
        {{"-color", "-diff", "old.du"},
         [](Settings& s) { s.colours = ColourScheme::diff, s.diffFiles = {"old.du"}; }},
        {{"-diff", "a.du", "-diff", "b.du"},
         [](Settings& s) {
             // Each -diff adds its file in order, and the colours stay on the diff scheme.
             s.colours = ColourScheme::diff, s.diffFiles = {"a.du", "b.du"};
         }},
        {{"-age", "-ncolor", "3"},
         [](Settings& s) { s.colorStep = 10922, s.colours = ColourScheme::siblingHues; }},
        {{"-color", "-bw"}, [](Settings&) {}},
        {{"-ncolor", "2"},
         [](Settings& s) { s.colorStep = 16384, s.colours = ColourScheme::siblingHues; }},
        {{"-ncolor", "3"},
         [](Settings& s) { s.colorStep = 10922, s.colours = ColourScheme::siblingHues; }},
        {{"-ncolor", "8"},
         [](Settings& s) { s.colorStep = 4096, s.colours = ColourScheme::siblingHues; }},
        {{"-ncolor", "1"}, [](Settings&) {}},
        {{"-ncolor", "0"}, [](Settings&) {}},
        {{"-ncolor", "-4"}, [](Settings&) {}},
        {{"-ncolor", "32769"}, [](Settings&) {}},
        {{"-ncolor", "99999999999"}, [](Settings&) {}},
        {{"-ncolor", " +16x"},
         [](Settings& s) { s.colorStep = 2048, s.colours = ColourScheme::siblingHues; }},
        {{"-ff", "Helvetica", "-fs", "10"},
         [](Settings& s) { s.fontname = "Helvetica", s.fontsize = 10; }},
        {{"-ff", "-land"}, [](Settings& s) { s.fontname = "-land"; }},
        {{"-ff", ""}, [](Settings& s) { s.fontname = ""; }},
        {{"-fs", "-1e4"}, [](Settings& s) { s.fontsize = -1e4; }},
        {{"-fs", "0.000001"}, [](Settings& s) { s.fontsize = 0.000001; }},
        {{"-fs", "0x1p3"}, [](Settings& s) { s.fontsize = 8; }},
        {{"-ms", "-3.5", "-lw", "1e-999"}, [](Settings& s) { s.margin = -3.5, s.linewidth = 0; }},
        {{"-lw", "  2.25pt"}, [](Settings& s) { s.linewidth = 2.25; }},
        {{"-ncols", "80"}, [](Settings& s) { s.ncols = 80; }},
        {{"-ncols", "1"}, [](Settings& s) { s.ncols = 1; }},
        {{"-eps", "400", "300"},
         [](Settings& s) { s.mode = M::Eps, s.paperWidth = 400, s.paperHeight = 300; }},
        {{"-land", "-eps", "400", "300"},
         [](Settings& s) {
             // -eps keeps the ncols that -land set, while -port after -eps returns the mode but
             // keeps the sizes -eps gave, and -us after -eps keeps Eps with the US page.
             s.mode = M::Eps, s.paperWidth = 400, s.paperHeight = 300, s.ncols = 10;
         }},
        {{"-eps", "400", "300", "-port"},
         [](Settings& s) { s.paperWidth = 400, s.paperHeight = 300; }},
        {{"-eps", "400", "300", "-us"},
         [](Settings& s) { s.mode = M::Eps, s.paperWidth = 612, s.paperHeight = 792; }},
        {{"-min", "0"}, [](Settings& s) { s.minHeightGiven = true; }},
        {{"-min", "2.5"}, [](Settings& s) { s.minHeight = 2.5, s.minHeightGiven = true; }},
        {{"-min", "-1e4"}, [](Settings& s) { s.minHeight = -1e4, s.minHeightGiven = true; }},
        // -unit reads du -B's sizes: K..Y and KiB.. in 1024s, KB.. in 1000s,
        // du's lower-case k m g t p e too.
        {{"-unit", "512"}, [](Settings& s) { s.unit = 512; }},
        {{"-unit", "K"}, [](Settings& s) { s.unit = 1024; }},
        {{"-unit", "1k"}, [](Settings& s) { s.unit = 1024; }},
        {{"-unit", "4KiB"}, [](Settings& s) { s.unit = 4096; }},
        {{"-unit", "1kB"}, [](Settings& s) { s.unit = 1000; }},
        {{"-unit", "2MB"}, [](Settings& s) { s.unit = 2000000; }},
        {{"-unit", "3m"}, [](Settings& s) { s.unit = 3 << 20; }},
        {{"-unit", "GiB"}, [](Settings& s) { s.unit = 1 << 30; }},
        {{"-unit", "EB"}, [](Settings& s) { s.unit = 1000000000000000000; }},
        {{"-unit", "7E"}, [](Settings& s) { s.unit = std::int64_t{7} << 60; }},
        {{"-unit", "9223372036854775807"}, [](Settings& s) { s.unit = INT64_MAX; }},
    };
    // settings is global and parseOptions changes it in place, so every case restores the defaults
    // and copies them before parsing. Each argument is quoted in the message, so an empty one
    // shows as ''.
    for (const SettingsCase& c : cases) {
        installDefaults();
        Settings expected = settings;
        c.expect(expected);
        parseOptions(c.args);
        std::string shown;
        for (const std::string& a : c.args)
            shown += "'" + a + "' ";
        EXPECT_TRUE(sameSettings(settings, expected)) << shown;
    }
}

// The exact message with its newline, and whether the usage text should be printed with it.
struct FailureCase {
    std::vector<std::string> args;
    const char* message;
    bool showUsage;
};

// Every failure has the status exitBadArgument. Options match only whole and with their case, so
// "-lan", "-landx" and "-LAND" are unknown.
TEST(CommandLine, TheFirstFaultyArgumentFails) {
    // -ncols accepts 1 to 80, and "x" reads as 0 and is too small. Reals must be finite and within
    // a magnitude bound, and a font size must stay non-zero at six digits, so 4e-7 fails. A bad
    // value shows no usage text, except where -min or -unit cannot read the word as a number at
    // all. -min nan is read and then refused, so it shows none. A missing value always shows
    // usage.
    const FailureCase cases[] = {
        {{"file.txt"}, "unknown option file.txt\n", true},
        {{""}, "unknown option \n", true},
        {{"-h"}, "unknown option -h\n", true},
        {{"-LAND"}, "unknown option -LAND\n", true},
        {{"-lan"}, "unknown option -lan\n", true},
        {{"-landx"}, "unknown option -landx\n", true},
        {{"-ncols", "81"}, "too large '-ncols'\n", false},
        {{"-ncols", "99999999999"}, "too large '-ncols'\n", false},
        {{"-ncols", "0"}, "too small '-ncols'\n", false},
        {{"-ncols", "-3"}, "too small '-ncols'\n", false},
        {{"-ncols", "x"}, "too small '-ncols'\n", false},
        {{"-fs", "inf"}, "invalid number inf\n", false},
        // A font of size 0 has no letter M for the document to measure.
        {{"-fs", "0"}, "invalid number 0\n", false},
        {{"-fs", "-port"}, "invalid number -port\n", false},
        {{"-fs", ""}, "invalid number \n", false},
        {{"-fs", "4e-7"}, "invalid number 4e-7\n", false},
        // Written with six digits after the point, it would be 0.000000.
        {{"-fs", "0.0000005"}, "invalid number 0.0000005\n", false},
        {{"-ms", "-9e-7"}, "invalid number -9e-7\n", false},
        {{"-ms", "nan"}, "invalid number nan\n", false},
        {{"-eps", "400", "1e999"}, "invalid number 1e999\n", false},
        {{"-lw", "-infinity"}, "invalid number -infinity\n", false},
        // Finite, but past what the documents' readers take.
        {{"-eps", "400", "0x1p1023"}, "invalid number 0x1p1023\n", false},
        {{"-ms", "-1.1e38"}, "invalid number -1.1e38\n", false},
        {{"-lw", "10000.001"}, "invalid number 10000.001\n", false},
        {{"-min", "-1e5"}, "invalid number -1e5\n", false},
        // -min and -unit read their values whole, as the original options do
        // not: a value that is no number is a usage error.
        {{"-min", "abc"}, "invalid number abc\n", true},
        {{"-min", ""}, "invalid number \n", true},
        {{"-min", "1pt"}, "invalid number 1pt\n", true},
        {{"-min", " 1"}, "invalid number  1\n", true},
        {{"-min", "nan"}, "invalid number nan\n", false},
        {{"-unit", ""}, "invalid number \n", true},
        {{"-unit", "0"}, "invalid number 0\n", true},
        {{"-unit", "0K"}, "invalid number 0K\n", true},
        {{"-unit", "-1"}, "invalid number -1\n", true},
        {{"-unit", "+1"}, "invalid number +1\n", true},
        {{"-unit", "1.5K"}, "invalid number 1.5K\n", true},
        {{"-unit", "1 K"}, "invalid number 1 K\n", true},
        {{"-unit", "1kb"}, "invalid number 1kb\n", true},
        {{"-unit", "1Ki"}, "invalid number 1Ki\n", true},
        {{"-unit", "1KK"}, "invalid number 1KK\n", true},
        {{"-unit", "B"}, "invalid number B\n", true},
        {{"-unit", "1z"}, "invalid number 1z\n", true},
        {{"-unit", "8E"}, "invalid number 8E\n", true},
        {{"-unit", "1Y"}, "invalid number 1Y\n", true},
        {{"-unit", "9223372036854775808"}, "invalid number 9223372036854775808\n", true},
        {{"-unit", "99999999999999999999K"}, "invalid number 99999999999999999999K\n", true},
        {{"-diff", ""}, "-diff : No such file or directory\n", false},
        // An EPS figure's box cannot be empty.
        {{"-eps", "0", "300"}, "invalid number 0\n", false},
        {{"-eps", "400", "-300"}, "invalid number -300\n", false},
        {{"-ff"}, "missing value for -ff\n", true},
        {{"-land", "-ncolor"}, "missing value for -ncolor\n", true},
        {{"-eps", "400"}, "missing value for -eps\n", true},
        {{"-diff"}, "missing value for -diff\n", true},
        {{"-ncols"}, "missing value for -ncols\n", true},
        // Left to right: the first fault decides, nothing after it is looked at.
        {{"-ncols", "81", "bogus"}, "too large '-ncols'\n", false},
        {{"bogus", "-ncols", "81"}, "unknown option bogus\n", true},
        {{"-land", "-fs", "nan", "-ff"}, "invalid number nan\n", false},
    };
    // parseOptions must throw for every case; if it returns, the case is reported under its
    // expected message, so it can be found.
    for (const FailureCase& c : cases) {
        try {
            parseOptions(c.args);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.message, c.message);
            EXPECT_EQ(failure.status, exitBadArgument);
            EXPECT_EQ(failure.showUsage, c.showUsage) << c.message;
        }
    }
}

// readInteger skips leading whitespace, takes a sign and digits, stops at the first other
// character and gives 0 when no digit comes. Unlike atoi, it clamps an out-of-range value:
// "2147483648" gives INT32_MAX, and a longer negative run gives INT32_MIN.
TEST(CommandLine, IntegersReadAsAtoiButClamped) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"42", 42},
        {"  -17abc", -17},
        {"+5", 5},
        {"abc", 0},
        {"", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
        {"\t\n 7", 7},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(readInteger(text), value) << text;
}

// readReal reads the leading number as atof does: "12.5pt" gives 12.5, hex "0x10" gives 16, no
// number gives 0, and "1e-999" underflows to 0. "-0" passes because -0.0 compares equal to 0.0.
TEST(CommandLine, RealsReadAsAtofWithinTheSizeBound) {
    const std::pair<const char*, double> cases[] = {
        {"12.5pt", 12.5}, {"0x10", 16.0},   {"words", 0.0},         {"-3e2", -300.0},
        {"1e4", 1e4},     {"-10000", -1e4}, {"0.000001", 0.000001}, {"-1e-6", -1e-6},
        {"-0", 0.0},      {"1e-999", 0.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(readReal(text), value) << text;
}

}  // namespace
}  // namespace voziv
