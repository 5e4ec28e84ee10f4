// Every producer of voziv's input measures one tree made here: GNU du in
// each form it writes sizes and times in, ncdu's and gdu's exports. Each
// chart has the blocks of du's own, at du's heights within the rounding
// of the form, and human sizes labelled as du wrote them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

#include "chart_document.hpp"
#include "ghostscript.hpp"
#include "run_program.hpp"
#include "temp_dir.hpp"

namespace voziv::testing {
namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program) {
    std::istringstream dirs(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// Sparse files of tens of megabytes, apparent sizes that no form's
// rounding hides, names unique in the tree; with hard links, one file
// has a second name in another directory.
void makeTree(const fs::path& top, bool hardLinks) {
    const std::pair<const char*, std::uintmax_t> files[] = {
        {"a/f1", 60'000'000},   {"a/b/f2", 90'000'000},   {"c/f3", 45'000'000},
        {"c/d/f4", 70'000'000}, {"c/d/e/f5", 55'500'000}, {"g/f6", 1'500'000'000},
        {"g/h/f7", 80'123'456}};
    for (const auto& [path, size] : files) {
        fs::create_directories((top / path).parent_path());
        writeFile(top / path, "");
        fs::resize_file(top / path, size);
    }
    if (hardLinks) fs::create_hard_link(top / "a/f1", top / "c/d/link");
}

struct Chart {
    std::map<std::string, double> heights;      // by block name
    std::map<std::string, std::string> labels;  // the size each block's label shows
};

Chart chartOf(const std::string& document) {
    Chart chart;
    for (const Record& r : parseChart(document).records) {
        const std::size_t open = r.label.rfind(" (");
        const std::string name = r.label.substr(0, open);
        chart.heights[name] = r.height;
        chart.labels[name] = r.label.substr(open + 2, r.label.size() - open - 3);
    }
    return chart;
}

// The size text du wrote for each directory, by its name.
std::map<std::string, std::string> duTexts(const std::string& output) {
    std::map<std::string, std::string> texts;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        texts[line.substr(line.rfind('/') + 1)] = line.substr(0, tab);
    }
    return texts;
}

struct ProducerCase {
    const char* name;
    std::vector<std::string> command;  // the tree's path follows
    std::vector<std::string> vozivArgs;
    double tolerance;  // of a height, relative, beyond 0.01 points
    bool labelsAsDu = false;
    bool hardLinks = true;
};

void PrintTo(const ProducerCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<std::string> apparentDu = {"du", "--apparent-size"};

std::vector<std::string> du(std::initializer_list<std::string> flags) {
    std::vector<std::string> command = apparentDu;
    command.insert(command.end(), flags);
    return command;
}

const ProducerCase producerCases[] = {
    {"Kilobytes", du({"-k"}), {}, 1e-4},
    // The root's size has one decimal: 1.8G and 2.0G are up to 6 % high.
    {"Human", du({"-h"}), {}, 0.06, true},
    // Without a "k" in it, du --si's output reads as du -h's: -si says which.
    {"Si", du({"--si"}), {"-si"}, 0.06, true},
    {"Mebibytes", du({"-BM"}), {}, 0.02, true},
    {"Kilobytes1000", du({"-BkB"}), {}, 1e-4, true},
    {"Megabytes", du({"-BMB"}), {}, 0.02, true},
    {"Bytes", du({"-B1"}), {}, 0},
    {"GrandTotal", du({"-bc"}), {}, 0},
    {"TimeDefault", du({"-b", "--time"}), {}, 0},
    {"TimeIso", du({"-b", "--time", "--time-style=iso"}), {}, 0},
    {"TimeLongIso", du({"-b", "--time", "--time-style=long-iso"}), {}, 0},
    {"TimeFullIso", du({"-b", "--time", "--time-style=full-iso"}), {}, 0},
    {"Ncdu", {"ncdu", "-0", "-o", "-"}, {"-apparent"}, 1e-4},
    {"NcduExtended", {"ncdu", "-0", "-e", "-o", "-"}, {"-apparent"}, 1e-4},
    // gdu gives directories no size of their own, and marks only some
    // names of a hard-linked file: its tree has none.
    {"Gdu", {"gdu", "-n", "-p", "-o", "-"}, {"-apparent"}, 1e-3, false, false},
};

void requireTool(const std::string& tool) {
    if (onPath(tool)) return;
    if (std::getenv("CI") != nullptr) FAIL() << tool << " is not installed";
    GTEST_SKIP() << tool << " is not installed";
}

class Producer : public ::testing::TestWithParam<ProducerCase> {};

TEST_P(Producer, ChartsDuBlocksAtDuHeights) {
    const ProducerCase& c = GetParam();
    requireTool(c.command.front());
    TempDir dir;
    const fs::path top = dir / "tree";
    makeTree(top, c.hardLinks);
    std::vector<std::string> command = c.command;
    command.push_back(top.string());
    ProgramResult produced = runProgram(command);
    ASSERT_EQ(produced.status, 0) << produced.err;
    ProgramResult exact = runProgram(du({"-b", top.string()}));
    ASSERT_EQ(exact.status, 0) << exact.err;

    ProgramResult chart = runVoziv(c.vozivArgs, produced.out);
    ASSERT_EQ(chart.status, 0) << chart.err;
    const Chart got = chartOf(chart.out), expected = chartOf(runVoziv({}, exact.out).out);
    ASSERT_EQ(got.heights.size(), expected.heights.size());
    for (const auto& [name, height] : expected.heights) {
        ASSERT_TRUE(got.heights.count(name)) << name;
        EXPECT_NEAR(got.heights.at(name), height, 0.011 + c.tolerance * height) << name;
    }
    if (!c.labelsAsDu) return;
    const std::map<std::string, std::string> texts = duTexts(produced.out);
    for (const auto& [name, label] : got.labels)
        EXPECT_EQ(label, texts.at(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Forms, Producer, ::testing::ValuesIn(producerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A compressed or a cut export is refused aloud, never charted blank, and
// leaves no document: the input is read whole before the chart is written.
TEST(Producer, RefusesCompressedAndTruncatedExports) {
    requireTool("ncdu");
    requireTool("zstd");
    TempDir dir;
    makeTree(dir / "tree", true);
    ProgramResult exported = runProgram({"ncdu", "-0", "-o", "-", (dir / "tree").string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    ProgramResult compressed = runProgram({"zstd", "-q", "-c"}, exported.out);
    ASSERT_EQ(compressed.status, 0) << compressed.err;
    using args = std::vector<std::string>;
    const struct {
        std::string input, message;
    } refusals[] = {{compressed.out, "zstd -dc FILE | voziv"},
                    {exported.out.substr(0, exported.out.size() / 2), "truncated"}};
    // Neither leaves a document behind, however far it was read.
    for (const auto& [input, message] : refusals) {
        for (const args& format : {args{}, args{"-svg"}, args{"-html"}}) {
            ProgramResult r = runVoziv(format, input);
            EXPECT_EQ(r.status, 65) << message;
            EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "") << message;
        }
    }
}

// The tooltip of the block of this name in the SVG document.
// The tooltip begins with the block's path.
std::string tooltipOf(const std::string& svg, const std::string& name) {
    const std::size_t end = svg.find("/" + name + "\n");
    if (end == std::string::npos) return "";
    const std::size_t at = svg.rfind("<title>", end);
    return svg.substr(at, svg.find("</title>", at) - at);
}

// An export tells what du's lines cannot: when its scan ran, and which
// directories it could not read. A directory is scanned by another user
// than root, who may read everything; the chart marks it and the
// directories above it, explains the mark, and carries the scan's date.
TEST(Producer, ExportMarksWhatItCouldNotReadAndDatesTheChart) {
    requireTool("ncdu");
    TempDir dir;
    const fs::path top = dir / "tree";
    makeTree(top, true);
    std::vector<std::string> scan = {"ncdu", "--ignore-config", "-0", "-o", "-", top.string()};
    if (::geteuid() == 0) {
        requireTool("setpriv");
        fs::permissions(dir.path(),
                        fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
        scan.insert(scan.begin(),
                    {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    }
    fs::permissions(top / "c/d/e", fs::perms::none);
    ProgramResult exported = runProgram(scan);
    fs::permissions(top / "c/d/e", fs::perms::owner_all);
    ASSERT_EQ(exported.status, 0) << exported.err;
    ASSERT_NE(exported.out.find("\"read_error\":true"), std::string::npos) << exported.out;
    const std::string input = std::regex_replace(exported.out, std::regex("\"timestamp\":[0-9]+"),
                                                 "\"timestamp\":1700000000");
    ::setenv("TZ", "UTC", 1);
    const std::string date = "Tue Nov 14 22:13:20 2023";

    ProgramResult page = runVoziv({"-apparent"}, input);
    ASSERT_EQ(page.status, 0) << page.err;
    std::map<std::string, std::string> shown;  // each text the page shows, by its start
    for (const TextSpan& span : extractText(page.out, {.ownPage = true})) {
        const std::string text = printable(span.text);
        shown[text.substr(0, text.find(' '))] = text;
    }
    for (const char* marked : {"tree", "c", "d"})
        EXPECT_TRUE(shown[marked].ends_with(" !)")) << shown[marked];
    for (const char* whole : {"a", "g", "h"})
        EXPECT_TRUE(shown[whole].ends_with(")") && !shown[whole].ends_with(" !)")) << shown[whole];
    EXPECT_TRUE(shown["(size"].starts_with("(size !): the scan could not read")) << shown["(size"];
    EXPECT_TRUE(shown["Tue"].starts_with(date)) << shown["Tue"];

    ProgramResult svg = runVoziv({"-svg", "-apparent"}, input);
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_NE(tooltipOf(svg.out, "d").find("could not read"), std::string::npos);
    EXPECT_NE(tooltipOf(svg.out, "d").find(" !"), std::string::npos);
    EXPECT_EQ(tooltipOf(svg.out, "g").find("could not read"), std::string::npos);
    EXPECT_NE(svg.out.find(">" + date + "</text>"), std::string::npos);
}

}  // namespace
}  // namespace voziv::testing
