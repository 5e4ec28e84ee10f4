// The cases of chart_cases.txt, shared with the script's tests: the blocks
// each format draws, with their tops, heights and labels as shown, are the
// ones worked out by hand. The SVG document is read as its groups, the page
// as its records, taken as the prolog takes them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "chart/output.hpp"
#include "chart/ps/document.hpp"
#include "chart/svg/document.hpp"
#include "in_process.hpp"
#include "settings/command_line.hpp"
#include "settings/settings.hpp"
#include "tree/input.hpp"
#include "tree/node.hpp"

namespace voziv {
namespace {

struct DrawnBlock {
    long long depth;
    double top, height;
    std::string label;  // as shown; "-" for none
};

struct ChartCase {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::vector<DrawnBlock> blocks;
};

std::vector<ChartCase> readCases() {
    std::ifstream file(std::string(VOZIV_TEST_DATA) + "/chart_cases.txt");
    std::vector<ChartCase> cases;
    std::string line, word;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        fields >> word;
        if (line.empty() || line[0] == '#') continue;
        if (word == "case") cases.push_back({line.substr(5), {}, {}, {}});
        if (word == "args") {
            while (fields >> word)
                cases.back().args.push_back(word);
        }
        std::string count, rest;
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

std::string chartFor(std::vector<std::string> args, const std::string& input) {
    args.insert(args.begin(), "voziv");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    getopt(static_cast<int>(args.size()), argv.data());
    std::string document;
    releaseNodes();
    readFromMemory(input);
    resetOutput(-1, &document);
    settings.format == OutputFormat::svg ? writeSvg() : writePage();
    flushOutput();
    return document;
}

std::string unescapeXml(std::string text) {
    const std::pair<std::string, std::string> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, c] : entities) {
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, entity.size(), c);
    }
    return text;
}

// The groups that are not hidden: their rectangles and texts. A group's
// tooltip spans lines.
std::vector<DrawnBlock> svgBlocks(const std::string& document) {
    std::smatch m;
    std::regex_search(document, m, std::regex("data-height=\"([0-9.]+)\""));
    const double height = std::stod(m[1]);
    const std::regex group(
        "<g data-d=\"(\\d+)\" data-s=\"-?\\d+\"(?: class=\"([^\"]*)\")?><title>[^<]*</title>"
        "<rect x=\"[^\"]+\" "
        "y=\"([^\"]+)\" width=\"[^\"]+\" "
        "height=\"([^\"]+)\"[^>]*/>(?:<text[^>]*>(.*)</text>)?</g>");
    std::vector<DrawnBlock> blocks;
    for (std::sregex_iterator g(document.begin(), document.end(), group), end; g != end; ++g) {
        m = *g;
        if (m[2].str().find('h') != std::string::npos) continue;
        blocks.push_back({std::stoll(m[1]), height - std::stod(m[3]), std::stod(m[4]),
                          m[5].matched ? unescapeXml(m[5]) : "-"});
    }
    return blocks;
}

// A string as the interpreter reads it; \274 is the ellipsis.
std::string readPsString(const std::string& text, std::size_t& at) {
    std::string bytes;
    for (++at; text[at] != ')'; ++at) {
        if (text[at] != '\\') {
            bytes += text[at];
        } else if (std::isdigit(static_cast<unsigned char>(text[++at]))) {
            const int code = std::stoi(text.substr(at, 3), nullptr, 8);
            bytes += code == 0274 ? "\u2026" : std::string(1, static_cast<char>(code));
            at += 2;
        } else {
            bytes += text[at];
        }
    }
    ++at;
    return bytes;
}

// The records the prolog draws: those in a column, labelled when taller
// than the font size.
std::vector<DrawnBlock> pageBlocks(const std::string& document) {
    std::vector<DrawnBlock> blocks;
    for (const std::string& record : testing::recordsOf(document)) {
        std::size_t at = record.find('(');
        DrawnBlock b{std::stoll(record), 0, 0, readPsString(record, at)};
        std::istringstream(record.substr(at)) >> b.height >> b.top;
        if (b.depth >= settings.ncols) continue;
        if (b.label.empty() || !(b.height > settings.fontsize)) b.label = "-";
        blocks.push_back(b);
    }
    return blocks;
}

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

TEST(ChartCases, BothFormatsDrawTheBlocksWorkedOutByHand) {
    const std::vector<ChartCase> cases = readCases();
    ASSERT_GE(cases.size(), 4u);
    for (const ChartCase& c : cases) {
        std::vector<std::string> svg = c.args, page = {"-min", "1", "-fit"};
        svg.push_back("-svg");
        page.insert(page.end(), c.args.begin(), c.args.end());
        expectBlocks(svgBlocks(chartFor(svg, c.input)), c, "SVG");
        expectBlocks(pageBlocks(chartFor(page, c.input)), c, "page");
    }
}

}  // namespace
}  // namespace voziv
