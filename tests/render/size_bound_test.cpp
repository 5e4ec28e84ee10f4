// The bound on sizes through the documents' readers: each size option at
// the ends of what is accepted gives a document that Ghostscript draws,
// ps2pdf converts and rsvg-convert renders, in every mode; just past the
// bound, and far past it, the value is refused before any output.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ghostscript.hpp"
#include "run_program.hpp"
#include "sample_trees.hpp"
#include "temp_dir.hpp"

namespace voziv::testing {
namespace {

using Args = std::vector<std::string>;

// The sizes around the mode's own: an -eps case before a page mode's word
// turns the figure back into a page of that size.
struct Mode {
    const char* name;
    Args before, after;
    bool eps, svg;
};

void PrintTo(const Mode& mode, std::ostream* os) {
    *os << mode.name;
}

const Mode modes[] = {
    {"Page", {}, {"-port"}, false, false},
    {"Landscape", {}, {"-land"}, false, false},
    {"Figure", {"-eps", "400", "300"}, {}, true, false},
    {"Svg", {"-svg"}, {}, false, true},
    {"SvgFigure", {"-svg", "-eps", "400", "300"}, {}, false, true},
};

// The largest and the smallest accepted magnitudes, each size alone and
// all together. Far past the bound, -lw -1e37 crashed rsvg-convert on
// this tree and 1e38 stopped ps2pdf.
const Args acceptedCases[] = {
    {"-fs", "1e4"},
    {"-fs", "-1e4"},
    {"-fs", "0.000001"},
    {"-ms", "1e4"},
    {"-ms", "-1e4"},
    {"-ms", "-1e-6"},
    {"-lw", "1e4"},
    {"-lw", "-1e4"},
    {"-lw", "1e-6"},
    {"-min", "1e4"},
    {"-min", "-1e4"},
    {"-eps", "1e4", "300"},
    {"-eps", "400", "1e4"},
    {"-eps", "1e-6", "300"},
    {"-eps", "400", "1e-6"},
    {"-fs", "-1e4", "-lw", "1e4", "-ms", "1e4", "-min", "-1e4"},
    {"-fs", "1e-6", "-lw", "-1e4", "-ms", "-1e4", "-min", "1e4"},
};

std::string shown(const Args& args) {
    std::string text;
    for (const std::string& arg : args)
        text += " " + arg;
    return text;
}

// ps2pdf as a user runs it, on a figure with its own box.
void expectPs2pdfConverts(const std::string& document, bool eps, const std::string& what) {
    TempDir dir;
    writeFile(dir / "chart.ps", document);
    Args argv{"ps2pdf"};
    if (eps) argv.push_back("-dEPSCrop");
    argv.insert(argv.end(), {(dir / "chart.ps").string(), (dir / "chart.pdf").string()});
    ProgramResult r = runProgram(argv);
    EXPECT_EQ(r.status, 0) << what << "\n" << r.out << r.err;
    EXPECT_EQ(r.out.find("Error"), std::string::npos) << what << "\n" << r.out;
}

void expectRsvgRenders(const std::string& document, const std::string& what) {
    TempDir dir;
    writeFile(dir / "chart.svg", document);
    ProgramResult r = runProgram(
        {"rsvg-convert", "-o", (dir / "chart.png").string(), (dir / "chart.svg").string()});
    EXPECT_EQ(r.signal, 0) << what;
    EXPECT_EQ(r.status, 0) << what << "\n" << r.err;
}

class SizeBound : public ::testing::TestWithParam<Mode> {};

TEST_P(SizeBound, EveryAcceptedSizeGivesADocumentEveryReaderTakes) {
    const Mode& mode = GetParam();
    const std::string tree = wideTree(100);  // labels, gathered blocks and hues
    for (const Args& sizes : acceptedCases) {
        Args args = mode.before;
        args.insert(args.end(), sizes.begin(), sizes.end());
        args.insert(args.end(), mode.after.begin(), mode.after.end());
        const std::string what = mode.name + shown(args);
        ProgramResult r = runVoziv(args, tree);
        ASSERT_EQ(r.status, 0) << what << ": " << r.err;
        if (mode.svg) {
            expectRsvgRenders(r.out, what);
            continue;
        }
        // At a few dots per inch, for pages of up to 10,000 points (and of
        // none, at 0.000001). Any complaint of Ghostscript fails the test.
        SCOPED_TRACE(what);
        renderImage(r.out, {.epsCrop = mode.eps, .ownPage = !mode.eps}, 4);
        expectPs2pdfConverts(r.out, mode.eps, what);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SizeBound, ::testing::ValuesIn(modes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SizeBound, SizesPastTheBoundAreRefusedBeforeAnyOutput) {
    for (const char* option : {"-fs", "-ms", "-lw", "-min", "-eps"}) {
        for (const char* value : {"10000.001", "-10000.001", "1e38", "-1e38", "0.0000005"}) {
            Args args{option, value};
            if (args[0] == "-eps") args.push_back("300");
            ProgramResult r = runVoziv(args, homeTree());
            EXPECT_EQ(r.status, 1) << shown(args);
            EXPECT_EQ(r.err, "invalid number " + std::string(value) + "\n") << shown(args);
            EXPECT_EQ(r.out, "") << shown(args);
        }
    }
}

}  // namespace
}  // namespace voziv::testing
