// The cases of chart_cases.txt, shared with the script's tests: the blocks
// each format draws, with their tops, heights and labels as shown, are the
// ones worked out by hand. The SVG document is read as its groups, the page
// as its records, taken as the prolog takes them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "drawn_blocks.hpp"
#include "in_process.hpp"
#include "read/input.hpp"
#include "run.hpp"
#include "settings/command_line.hpp"
#include "settings/settings.hpp"
#include "tree/node.hpp"
#include "write/output.hpp"
#include "write/ps/document.hpp"
#include "write/svg/document.hpp"

namespace voziv {
namespace {

using testing::DrawnBlock;

// One case of chart_cases.txt: its name, the options both runs share, the du lines built from its
// "input" lines, and the blocks expected in the order the document draws them.
struct ChartCase {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::vector<DrawnBlock> blocks;
};

// The first word of each line decides what the line adds to the case begun last. An unopened file
// yields no lines and so no cases, which the test's size check catches.
std::vector<ChartCase> readCases() {
    std::ifstream file(std::string(VOZIV_TEST_DATA) + "/chart_cases.txt");
    std::vector<ChartCase> cases;
    std::string line, word;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        fields >> word;
        // The word is extracted before this check, and on an empty line the extraction fails and
        // leaves the previous line's word in place, so the skip has to come before any word is
        // tested.
        if (line.empty() || line[0] == '#') continue;
        // substr(5) drops "case " so that the name is the rest of the line.
        if (word == "case") cases.push_back({line.substr(5), {}, {}, {}});
        if (word == "args") {
            while (fields >> word)
                cases.back().args.push_back(word);
        }
        std::string count, rest;
        // An "input" line becomes one du line: "input 120 /home/u/a" adds "120\t/home/u/a\n", the
        // path kept whole with its spaces.
        if (word == "input" && fields >> count && std::getline(fields >> std::ws, rest))
            cases.back().input += count + "\t" + rest + "\n";
        DrawnBlock b;
        if (word == "block" && fields >> b.depth >> b.top >> b.height &&
            std::getline(fields >> std::ws, b.label)) {
            cases.back().blocks.push_back(b);
        }
    }
    return cases;
}

// The options are parsed first because the choice of writer reads settings.format. Nodes are
// released before reading so that each call charts only its own input. The flush comes before the
// return so that all output is in the string.
std::string chartFor(const std::vector<std::string>& args, const std::string& input) {
    testing::parseOptions(args);
    std::string document;
    releaseNodes();
    readFromMemory(input);
    resetOutput(-1, &document);
    runChart(settings.format == OutputFormat::svg ? svgDocument : pageDocument);
    flushOutput();
    return document;
}

// ASSERT_EQ on the count leaves only this function, so mismatched blocks are not compared one by
// one. Tops and heights may differ by 0.011 points.
void expectBlocks(const std::vector<DrawnBlock>& drawn, const ChartCase& c, const char* format) {
    SCOPED_TRACE(std::string(format) + " of " + c.name);
    ASSERT_EQ(drawn.size(), c.blocks.size());
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        EXPECT_EQ(drawn[k].depth, c.blocks[k].depth) << "block " << k;
        EXPECT_NEAR(drawn[k].top, c.blocks[k].top, 0.011) << "block " << k;
        EXPECT_NEAR(drawn[k].height, c.blocks[k].height, 0.011) << "block " << k;
        EXPECT_EQ(drawn[k].label, c.blocks[k].label) << "block " << k;
    }
}

// The SVG run appends "-svg" after the case's words, so the format is set by that last word. The
// page run puts "-min 1 -fit" first, so the case's own words can override them. settings is
// global, so ncols and fontsize are read after the page run, when they hold that run's values.
TEST(ChartCases, BothFormatsDrawTheBlocksWorkedOutByHand) {
    const std::vector<ChartCase> cases = readCases();
    // At least four cases must load, so a missing file cannot pass with nothing compared.
    ASSERT_GE(cases.size(), 4u);
    for (const ChartCase& c : cases) {
        std::vector<std::string> svg = c.args, page = {"-min", "1", "-fit"};
        svg.push_back("-svg");
        page.insert(page.end(), c.args.begin(), c.args.end());
        expectBlocks(testing::svgBlocks(chartFor(svg, c.input)), c, "SVG");
        const std::string document = chartFor(page, c.input);
        expectBlocks(testing::pageBlocks(document, settings.ncols, settings.fontsize), c, "page");
    }
}

}  // namespace
}  // namespace voziv
