// The page and the SVG document show one chart: over inputs of every shape
// and the option sets that differ most, the page drawn with -min 1 -fit
// and the SVG document draw the same blocks at the same heights, and where
// the names are printable ASCII or Latin-1 letters the same labels, as
// Ghostscript reads the page's text and the SVG document's text elements
// read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "drawn_blocks.hpp"
#include "ghostscript.hpp"
#include "page_text.hpp"
#include "run_program.hpp"
#include "sample_trees.hpp"

namespace voziv::testing {
namespace {

struct Corpus {
    const char* name;
    std::string input;
};

std::string line(const std::string& count, const std::string& path) {
    return count + "\t" + path + "\n";
}

std::string oddTree() {
    std::string out;
    long long total = 0;
    for (const std::string& name : oddNames()) {
        out += line(std::to_string(total % 7 + 3), "./" + name);
        total += total % 7 + 3;
    }
    return out + line(std::to_string(total), ".");
}

// Names of Latin-1 letters, which both documents show as they are; the long
// ones are shortened to fit their cells.
std::string latin1Tree() {
    return line("40", "./M\xc3\xbcller") + line("30", "./\xc3\x86r\xc3\xb8") +
           line("20", "./S\xc3\xb8ren Kierkegaards samlede v\xc3\xa6rker") +
           line("12",
                "./na\xc3\xafvet\xc3\xa9 \xc3\xa0 l\xc3\xa9t\xc3\xa9 \xc2\xbf\xc3\xbf\xc3\x9f") +
           line("110", ".");
}

std::string hugeCounts() {
    return line("9223372036854775807", "./a") + line("4611686018427387904", "./b/c") +
           line("4611686018427387904", "./b") + line("9223372036854775807", ".");
}

// du -k of a directory of this machine, names in printable ASCII.
std::string realDu() {
    ProgramResult du = runProgram({"du", "-k", "/usr/include/linux"});
    EXPECT_EQ(du.status, 0) << du.err;
    return du.out;
}

const std::vector<Corpus>& corpus() {
    static const std::vector<Corpus> all = {
        {"odd names", oddTree()}, {"latin-1 names", latin1Tree()}, {"huge counts", hugeCounts()},
        {"mixed", mixedTree()},   {"wide", wideTree(60)},          {"deep", deepTree(40)},
        {"real du", realDu()},
    };
    return all;
}

// Whether the page shows the input's names as they are written: printable
// ASCII and Latin-1 letters in UTF-8.
bool shownAsWritten(std::string input) {
    std::erase_if(input, [](char c) { return c == '\t' || c == '\n'; });
    return pageFormUtf8(input) == input;
}

std::u32string widened(const std::string& utf8) {
    std::u32string text;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80) {
            text += lead;
        } else if (utf8.compare(at, 3, "\u2026") == 0) {
            text += U'\u2026';
            at += 2;
        } else {  // two bytes, Latin-1
            text += static_cast<char32_t>((lead & 0x1F) << 6 | (utf8[++at] & 0x3F));
        }
    }
    return text;
}

// The labels Ghostscript draws on the page: every text but the title and
// the date.
std::vector<std::u32string> pageLabels(const std::string& page, bool eps) {
    std::vector<std::u32string> labels;
    for (const TextSpan& span : extractText(page, {eps, 595.275591, 841.889764})) {
        const std::u32string& t = span.text;
        const bool date = t.size() >= 24 && t[3] == ' ' && t[13] == ':' && t[16] == ':';
        if (t.starts_with(U"The number of disk blocks") || date) continue;
        labels.push_back(span.text);
    }
    std::sort(labels.begin(), labels.end());
    return labels;
}

std::vector<std::u32string> svgLabels(const std::vector<DrawnBlock>& blocks) {
    std::vector<std::u32string> labels;
    for (const DrawnBlock& block : blocks) {
        if (block.label != "-") labels.push_back(widened(block.label));
    }
    std::sort(labels.begin(), labels.end());
    return labels;
}

double numberAfter(const std::string& document, const std::string& word) {
    return std::stod(document.substr(document.find(word) + word.size()));
}

void compareFormats(const std::vector<std::string>& options, const Corpus& c) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> svgArgs = options, pageArgs = {"-min", "1", "-fit"};
    svgArgs.push_back("-svg");
    pageArgs.insert(pageArgs.end(), options.begin(), options.end());
    const ProgramResult svg = runVoziv(svgArgs, c.input), page = runVoziv(pageArgs, c.input);
    ASSERT_EQ(svg.status + page.status, 0) << svg.err << page.err;
    const auto ncols = static_cast<long long>(numberAfter(page.out, "/ncols "));
    const std::vector<DrawnBlock> fromSvg = svgBlocks(svg.out),
                                  fromPage = pageBlocks(page.out, ncols,
                                                        numberAfter(page.out, "/fontsize "));
    ASSERT_EQ(fromSvg.size(), fromPage.size());
    for (std::size_t k = 0; k < fromSvg.size(); ++k) {
        EXPECT_EQ(fromSvg[k].depth, fromPage[k].depth) << "block " << k;
        EXPECT_NEAR(fromSvg[k].top, fromPage[k].top, 0.011) << "block " << k;
        EXPECT_NEAR(fromSvg[k].height, fromPage[k].height, 0.011) << "block " << k;
    }
    if (!shownAsWritten(c.input)) return;
    const bool eps = std::find(options.begin(), options.end(), "-eps") != options.end();
    EXPECT_EQ(svgLabels(fromSvg), pageLabels(page.out, eps));
}

TEST(Agreement, PageAndSvgShowTheSameBlocksAndLabels) {
    const std::vector<std::vector<std::string>> optionSets = {
        {"-fs", "-8"}, {"-ncols", "5", "-fs", "9", "-sa"}, {"-ncols", "12", "-fs", "11"},
        {"-land"},     {"-eps", "300", "200", "-fs", "6"}, {"-min", "3", "-color"},
    };
    for (const auto& options : optionSets) {
        SCOPED_TRACE(options.front() + " " + options.back());
        for (const Corpus& c : corpus())
            compareFormats(options, c);
    }
}

}  // namespace
}  // namespace voziv::testing
