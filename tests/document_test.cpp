// The whole document, byte for byte, for each page mode; the date is the one
// part that changes from run to run and is checked by its pattern.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "in_process.hpp"
#include "model/frame.hpp"
#include "read/input.hpp"
#include "run.hpp"
#include "settings/settings.hpp"
#include "tree/node.hpp"
#include "write/output.hpp"
#include "write/svg/document.hpp"

namespace voziv {
namespace {

const char* const overviewInput = "120 /home/u/a\n80 /home/u/b\n210 /home/u\n";

std::string golden(const std::string& name) {
    std::ifstream file(std::string(VOZIV_TEST_DATA) + "/golden/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces the first line of the date statement by a marker, after checking
// that both of its lines have ctime's form.
std::string withoutDate(const std::string& document) {
    static const std::regex date(
        "\\((Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
        "[ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\n\\) dup stringwidth pop neg 0 "
        "rmoveto show\n");
    std::smatch found;
    if (!std::regex_search(document, found, date)) return "no date statement in:\n" + document;
    return found.prefix().str() + "(@DATE@\n) dup stringwidth pop neg 0 rmoveto show\n" +
           found.suffix().str();
}

struct FrameCase {
    const char* golden;
    void (*configure)();
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.golden;
}

class Frame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(Frame, MatchesTheGoldenDocument) {
    installDefaults();
    GetParam().configure();
    EXPECT_EQ(withoutDate(testing::documentFor(overviewInput)), golden(GetParam().golden));
}

INSTANTIATE_TEST_SUITE_P(Modes, Frame,
                         ::testing::Values(FrameCase{"portrait.ps", [] {}},
                                           FrameCase{"landscape.ps",
                                                     [] {
                                                         settings.mode = PageMode::Landscape;
                                                         settings.ncols = landscapeColumns;
                                                     }},
                                           FrameCase{"eps.ps",
                                                     [] {
                                                         settings.mode = PageMode::Eps;
                                                         settings.paperWidth = 400;
                                                         settings.paperHeight = 300;
                                                     }}),
                         [](const auto& info) {
                             return std::string(info.param.golden).substr(0, 3);
                         });

TEST(Frame, EmptyInputGivesTheTopNodeAloneAndAnEmptyTitlePath) {
    installDefaults();
    std::string document = testing::documentFor("");
    EXPECT_NE(document.find("\n(The number of disk blocks used at ) show\n"), std::string::npos);
    EXPECT_EQ(testing::recordsOf(document),
              std::vector<std::string>{"0 (.. \\(0\\)) 741.89 741.89 0.000000 0.000000 1.000000"});
    EXPECT_TRUE(document.ends_with("\n-1\nshowpage\n"));
}

// The title says what the counts are where voziv knows it: sizes with a
// suffix and -unit are bytes, plain counts are du's blocks. Both formats
// show the same sentence.
TEST(Frame, TitleSaysWhatTheCountsAre) {
    struct {
        const char* input;
        std::int64_t unit;
        const char* title;
    } const cases[] = {
        {"120 /home/u\n", 0, "The number of disk blocks used at ./home/u"},
        {"1.5M /home/u/a\n2.0M /home/u\n", 0, "The disk usage in bytes at ./home/u"},
        {"512 /home/u/a\n4.0K /home/u\n", 0, "The disk usage in bytes at ./home/u"},
        {"120 /home/u\n", 1024, "The disk usage in bytes at ./home/u"},
    };
    for (const auto& c : cases) {
        installDefaults();
        settings.unit = c.unit;
        const std::string page = testing::documentFor(c.input);
        EXPECT_NE(page.find("\n(" + std::string(c.title) + ") show\n"), std::string::npos)
            << c.input;
        std::string svg;
        releaseNodes();
        readFromMemory(c.input);
        resetOutput(-1, &svg);
        runChart(svgDocument);
        flushOutput();
        // The SVG isolates the path, so that its direction marks stay in it.
        std::string title = c.title;
        title.insert(title.find("./"), "\u2068");
        EXPECT_NE(svg.find("<title>" + title + "\u2069</title>"), std::string::npos) << c.input;
    }
}

// Whole points in the bounding box, rounded outward, and the exact box
// after it.
TEST(Frame, FigureBoundingBoxIsInWholePoints) {
    installDefaults();
    settings.mode = PageMode::Eps;
    settings.paperWidth = 300.5;
    settings.paperHeight = 200.01;
    EXPECT_NE(testing::documentFor("").find("\n%%BoundingBox: 0 0 301 201\n"
                                            "%%HiResBoundingBox: 0 0 300.500000 200.010000\n"),
              std::string::npos);
}

TEST(Frame, DrawingAreaFollowsTheModeAndItsSizes) {
    installDefaults();
    readFromMemory("");  // du's lines: a figure keeps no row for an export's note
    settings.paperWidth = 100;
    settings.paperHeight = 200;
    settings.margin = 10;
    settings.fontsize = 5;
    settings.linewidth = 1;
    settings.mode = PageMode::Portrait;
    EXPECT_DOUBLE_EQ(chartFrame({}).area.width, 80);
    EXPECT_DOUBLE_EQ(chartFrame({}).area.height, 180);
    settings.mode = PageMode::Landscape;
    EXPECT_DOUBLE_EQ(chartFrame({}).area.width, 180);
    EXPECT_DOUBLE_EQ(chartFrame({}).area.height, 80);
    settings.mode = PageMode::Eps;
    EXPECT_DOUBLE_EQ(chartFrame({}).area.width, 99);
    EXPECT_DOUBLE_EQ(chartFrame({}).area.height, 189);
}

TEST(Frame, DateIsCtimeWithItsLineEnd) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(dateText(0), "Thu Jan  1 00:00:00 1970\n");
    EXPECT_EQ(dateText(1700000000), "Tue Nov 14 22:13:20 2023\n");
}

// The SVG document names each block once: a long path above the chart root
// adds a few copies of itself, never one per block.
TEST(SvgDocument, StaysSmallUnderALongPathPrefix) {
    auto treeUnder = [](const std::string& prefix) {
        std::string input;
        for (int dir = 0; dir < 40; ++dir) {
            const std::string path = prefix + "tree/dir" + std::to_string(dir);
            for (int file = 0; file < 25; ++file)
                input +=
                    std::to_string(10 + file) + "\t" + path + "/f" + std::to_string(file) + "\n";
            input += "1000\t" + path + "\n";
        }
        return input + "40000\t" + prefix + "tree\n";
    };
    installDefaults();
    settings.format = OutputFormat::svg;
    std::string prefix;  // 4,000 bytes, in names of 199
    while (prefix.size() < 4000)
        prefix += std::string(199, 'p') + "/";
    const std::size_t shortPrefix = testing::documentFor(treeUnder("a/")).size();
    const std::size_t longPrefix = testing::documentFor(treeUnder(prefix)).size();
    EXPECT_LE(longPrefix, shortPrefix * 1.1) << "from " << shortPrefix << " bytes";
}

}  // namespace
}  // namespace voziv
