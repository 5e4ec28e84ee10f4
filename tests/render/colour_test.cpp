// Colour that tells something, through the built binary and Ghostscript:
// -diff against an earlier du output, -branch across two scans.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <tuple>

#include "chart_document.hpp"
#include "ghostscript.hpp"
#include "run_program.hpp"
#include "temp_dir.hpp"

namespace voziv::testing {
namespace {

using Fills = std::map<std::string, std::tuple<double, double, double>>;

// Each record's fill by the name its label begins with.
Fills fillsOf(const ChartDocument& chart) {
    Fills fills;
    for (const Record& r : chart.records)
        fills[r.label.substr(0, r.label.find(" ("))] = {r.hue, r.saturation, r.brightness};
    return fills;
}

// A label of two lines as "name / size, change".
std::map<std::string, std::string> labelsOf(const ChartDocument& chart) {
    std::map<std::string, std::string> labels;
    for (const Record& r : chart.records) {
        labels[r.label.substr(0, r.label.find(" ("))] =
            r.secondLine.empty() ? r.label : r.label + " / " + r.secondLine;
    }
    return labels;
}

// a grows by 300 (all of it in a/x), b shrinks by 200, a/y stays, c is new
// and gone is gone.
const std::string earlier = "100\t./a/x\n50\t./a/y\n200\t./a\n300\t./b\n30\t./gone\n600\t.\n";
const std::string today = "400\t./a/x\n50\t./a/y\n500\t./a\n100\t./b\n20\t./c\n700\t.\n";

struct Scans {
    TempDir dir;
    std::string file(const std::string& name, const std::string& text) {
        writeFile(dir / name, text);
        return (dir / name).string();
    }
};

TEST(Diff, FillsLabelsAndLegendTellTheChangeInEveryFormat) {
    Scans scans;
    const std::string old = scans.file("old.du", earlier);
    // Blocks 2.6 font sizes tall or more have two lines: y and c on the page,
    // c not in landscape, neither on the lower figure.
    struct Format {
        std::vector<std::string> args;
        const char* y;
        const char* c;
    };
    const Format formats[] = {{{}, "y / 50", "c / 20, new"},
                              {{"-land"}, "y / 50", "c (20, new)"},
                              {{"-eps", "400", "300"}, "y (50)", "c (20, new)"}};
    for (const auto& [format, y, c] : formats) {
        std::vector<std::string> args = format;
        args.insert(args.end(), {"-diff", old});
        const ProgramResult run = runVoziv(args, today);
        ASSERT_EQ(run.status, 0) << run.err;
        const ChartDocument chart = parseChart(run.out);
        const Fills fills = fillsOf(chart);
        const std::map<std::string, std::string> labels = labelsOf(chart);
        EXPECT_EQ(labels.at("a"), "a / 500, +300");
        EXPECT_EQ(labels.at("b"), "b / 100, -200");
        EXPECT_EQ(labels.at("y"), y);
        EXPECT_EQ(labels.at("c"), c);
        EXPECT_NE(fills.at("a"), fills.at("b"));
        EXPECT_NE(fills.at("a"), fills.at("y"));
        EXPECT_NE(fills.at("b"), fills.at("y"));
        EXPECT_NE(fills.at("c"), fills.at("a"));
        EXPECT_NE(fills.at("c"), fills.at("y"));
        EXPECT_NE(chart.title.find(", and the change since "), std::string::npos);
        EXPECT_NE(chart.title.find("old.du"), std::string::npos);
        // Ghostscript draws it without a word, and the legend is on the page.
        const bool eps = format.size() == 3;
        const Medium medium{eps, eps ? 0 : 595.275591, eps ? 0 : 841.889764};
        renderImage(run.out, medium, 36);
        std::string text;
        for (const TextSpan& span : extractText(run.out, medium))
            text += printable(span.text) + "\n";
        for (const char* shown : {"Gone since then: gone (30)", "grown 10% or more", "new"})
            EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    }
}

// A colour word after -diff takes the fills and nothing else: the fills
// are the word's alone, the labels, title and legend the comparison's.
TEST(Diff, ALaterColourWordKeepsTheComparison) {
    Scans scans;
    const std::string old = scans.file("old.du", earlier);
    for (const char* word : {"-color", "-bw", "-branch", "-age"}) {
        const ProgramResult run = runVoziv({"-diff", old, word}, today);
        const ProgramResult alone = runVoziv({word}, today);
        ASSERT_EQ(run.status, 0) << word << run.err;
        const ChartDocument chart = parseChart(run.out);
        EXPECT_EQ(fillsOf(chart), fillsOf(parseChart(alone.out))) << word;
        EXPECT_EQ(labelsOf(chart).at("a"), "a / 500, +300") << word;
        EXPECT_NE(chart.title.find(", and the change since "), std::string::npos) << word;
        const Medium medium{false, 595.275591, 841.889764};
        std::string text;
        for (const TextSpan& span : extractText(run.out, medium))
            text += printable(span.text) + "\n";
        EXPECT_NE(text.find("Gone since the earlier scan: gone (30)"), std::string::npos)
            << word << " in\n"
            << text;
    }
}

// What the page shows beyond today's names is encoded as it is: a gone
// name and the earlier scan's file as written, where today's are ASCII.
TEST(Diff, GoneNamesAndTheFileNameShowAsWritten) {
    Scans scans;
    const std::string old = scans.file("ancien_\u00e9t\u00e9.du", "30\t./caf\u00e9\n230\t.\n");
    const ProgramResult run = runVoziv({"-diff", old}, today);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string text;
    for (const TextSpan& span : extractText(run.out, {false, 595.275591, 841.889764}))
        text += printable(span.text) + "\n";
    for (const char* shown : {"Gone since then: caf\\u{e9} (30)", "/ancien_\\u{e9}t\\u{e9}.du)"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
}

// Where "name (size, change)" would cut the name, a tall block shows it
// whole above its size and change, on the page, in the PDF document and in
// the SVG document; a low block keeps one line.
TEST(Diff, TallBlocksGiveTheNameALineOfItsOwn) {
    Scans scans;
    const std::string old =
        scans.file("old.du", "100\t./tall-directory-name\n300\t./low-directory-name\n9000\t.\n");
    const std::string now = "400\t./tall-directory-name\n150\t./low-directory-name\n9000\t.\n";
    const ProgramResult page = runVoziv({"-diff", old, "-fit"}, now);
    ASSERT_EQ(page.status, 0) << page.err;
    const std::map<std::string, std::string> labels = labelsOf(parseChart(page.out));
    EXPECT_EQ(labels.at("tall-directory-name"), "tall-directory-name / 400, +300");
    EXPECT_EQ(labels.at("low-di\274"), "low-di\274 (150, -150)");
    const Medium medium{false, 595.275591, 841.889764};
    std::string text;
    for (const TextSpan& span : extractText(page.out, medium))
        text += printable(span.text) + "\n";
    EXPECT_NE(text.find("tall-directory-name\n400, +300\n"), std::string::npos) << text;
    const ProgramResult pdf = runVoziv({"-pdf", "-diff", old, "-fit"}, now);
    EXPECT_NE(pdf.out.find("(tall-directory-name) Tj ET"), std::string::npos);
    EXPECT_NE(pdf.out.find("(400, +300) Tj ET"), std::string::npos);
    const ProgramResult svg = runVoziv({"-svg", "-diff", old, "-fit"}, now);
    EXPECT_NE(svg.out.find(">tall-directory-name</text>"), std::string::npos);
}

TEST(Diff, AScanComparedWithItselfIsOneFill) {
    Scans scans;
    const ProgramResult run = runVoziv({"-diff", scans.file("same.du", today)}, today);
    ASSERT_EQ(run.status, 0) << run.err;
    const Fills fills = fillsOf(parseChart(run.out));
    for (const auto& [name, fill] : fills)
        EXPECT_EQ(fill, fills.begin()->second) << name;
    EXPECT_EQ(run.err, "");
}

// A file that cannot be read is an argument error; one that is no scan, or
// a scan of another tree, is refused as standard input would be. A
// directory is its files: here the one that is no scan is refused.
TEST(Diff, AnEarlierScanThatCannotBeReadOrIsNoScanLeavesNoDocument) {
    Scans scans;
    const std::pair<std::string, int> files[] = {
        {(scans.dir / "missing.du").string(), 1},
        {scans.dir.path().string(), 65},
        {scans.file("prose.du", "no du line here\n"), 65},
        {scans.file("other.du", "5\t/elsewhere/x\n9\t/elsewhere\n"), 65},
    };
    for (const auto& [file, status] : files) {
        for (const auto& format : std::vector<std::vector<std::string>>{{}, {"-svg"}}) {
            std::vector<std::string> args = format;
            args.insert(args.end(), {"-diff", file});
            const ProgramResult run = runVoziv(args, today);
            EXPECT_EQ(run.status, status) << file;
            EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "") << file;
        }
    }
}

TEST(Diff, SvgTooltipsGiveBothSizesAndWhatIsGone) {
    Scans scans;
    const ProgramResult run = runVoziv({"-svg", "-diff", scans.file("old.du", earlier)}, today);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* tip : {"<title>./a\n500, +300\n", "before: 200\nafter: 500\nchange: +300",
                            "before: 300\nafter: 100\nchange: -200, -200.0% of the whole change",
                            "<title>./c\n20, new\n", "new since the earlier scan",
                            "gone since then: gone (30)</title>", ">Gone since then: gone (30)<"}) {
        EXPECT_NE(run.out.find(tip), std::string::npos) << tip;
    }
}

TEST(Branch, ADirectoryKeepsItsFillFromScanToScanAndSiblingsDiffer) {
    const std::string monday = "40\t./src/lib\n90\t./src\n30\t./doc\n20\t./tmp\n150\t.\n";
    const std::string friday =
        "70\t./src/lib\n300\t./src\n5\t./doc\n80\t./build\n90\t./tmp\n500\t.\n";
    const ProgramResult first = runVoziv({"-branch"}, monday);
    const ProgramResult second = runVoziv({"-branch"}, friday);
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    renderImage(second.out, {false, 595.275591, 841.889764}, 36);
    const Fills a = fillsOf(parseChart(first.out)), b = fillsOf(parseChart(second.out));
    for (const char* name : {"src", "lib", "doc", "tmp"})
        EXPECT_EQ(a.at(name), b.at(name)) << name;
    for (const auto& [x, y] : {std::pair{"src", "doc"},
                               {"src", "tmp"},
                               {"doc", "tmp"},
                               {"build", "src"},
                               {"build", "doc"},
                               {"build", "tmp"}}) {
        EXPECT_NE(b.at(x), b.at(y)) << x << " " << y;
    }
    // Lighter below its branch: the same hue, less saturated.
    EXPECT_EQ(std::get<0>(b.at("lib")), std::get<0>(b.at("src")));
    EXPECT_LT(std::get<1>(b.at("lib")), std::get<1>(b.at("src")));
}

// du --time input: each directory's newest time sets its fill, an old
// directory's unlike a new one's, and the legend says what the scale is.
TEST(Age, OldAndNewDirectoriesDifferAndTheLegendSaysSo) {
    const auto at = [](std::time_t when) {
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&when));
        return std::string(text);
    };
    const std::time_t now = std::time(nullptr);
    const std::string lines = "8\t" + at(now - 86400) + "\t./new\n" + "8\t" +
                              at(now - 400 * 86400) + "\t./mid\n" + "8\t" + at(now - 3000 * 86400) +
                              "\t./old\n" + "24\t" + at(now - 86400) + "\t.\n";
    const ProgramResult run = runVoziv({"-age"}, lines);
    ASSERT_EQ(run.status, 0) << run.err;
    const Fills fills = fillsOf(parseChart(run.out));
    EXPECT_NE(fills.at("new"), fills.at("mid"));
    EXPECT_NE(fills.at("mid"), fills.at("old"));
    EXPECT_NE(fills.at("new"), fills.at("old"));
    const Medium a4{false, 595.275591, 841.889764};
    std::string text;
    for (const TextSpan& span : extractText(run.out, a4))
        text += printable(span.text) + "\n";
    EXPECT_NE(text.find("Newest modification"), std::string::npos) << text;
}

}  // namespace
}  // namespace voziv::testing
