// The built binary as a user runs it: exit statuses, messages, and what
// stays on standard output when a run fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_program.hpp"
#include "temp_dir.hpp"

namespace voziv::testing {
namespace {

const char* const overviewInput = "120 /home/u/a\n80 /home/u/b\n210 /home/u\n";

TEST(Binary, ChartsTheExampleAndExitsZero) {
    ProgramResult r = runVoziv({}, overviewInput);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(
        r.out.starts_with("%!\n%%Creator: voziv\n/setpagedevice where { pop mark { << /PageSize "
                          "[595.275591 841.889764] >> setpagedevice } stopped cleartomark } if\n\n"
                          "50.000000 50.000000 translate\n"));
    EXPECT_NE(
        r.out.find("\n1 (b \\(80\\)) 282.62 317.95 0.000000 0.000000 1.000000\n-1\nshowpage\n"),
        std::string::npos);
}

TEST(Binary, WriteErrorsAreReportedWithStatusFive) {
    const std::string input = "echo 1 ./a | \"$0\"";
    ProgramResult r = runProgram({"sh", "-c", input + " >/dev/full", vozivBinary()});
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err, "write error\n");
    r = runProgram({"sh", "-c", input + " >&-", vozivBinary()});
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err, "write error\n");
}

// The input's first bytes are read before the document begins.
TEST(Binary, ReadErrorExitsFiveBeforeAnyOutput) {
    ProgramResult r = runProgram({"sh", "-c", "\"$0\" </", vozivBinary()});
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err, "read error\n");
    EXPECT_EQ(r.out, "");
}

TEST(Binary, TooLongPathKeepsTheFrameAndExits63) {
    std::string accepted = "1 /" + std::string(4095, 'x') + "\n";
    ProgramResult r = runVoziv({}, accepted);
    EXPECT_EQ(r.status, 0);
    r = runVoziv({}, "1 /" + std::string(4096, 'x') + "\n");
    EXPECT_EQ(r.status, 63);
    EXPECT_EQ(r.err, "too long path\n");
    EXPECT_TRUE(r.out.ends_with("\n0 741.889764 emheight add moveto\n"));
}

std::string usageText() {
    std::ifstream file(std::string(VOZIV_TEST_DATA) + "/golden/usage.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct ArgumentCase {
    std::vector<std::string> args;
    const char* err;
    bool usage;  // the usage text on standard output, else nothing at all
};

// The page's data parts: each from its element's start to the first end
// tag of a script, which is where the browser ends it.
std::string pagePart(const std::string& page, const std::string& id) {
    const std::size_t at = page.find("id=\"" + id + "\">");
    if (at == std::string::npos) return "<missing>";
    const std::size_t from = page.find('>', at) + 1;
    return page.substr(from, page.find("</script", from) - from);
}

// Names hold markup: an export's file, a gone directory, the chart root.
// The page's parts carry them as data, never as markup that would end
// their element: the names with "<" escaped, the JSON with <, > and &.
TEST(Binary, MarkupInNamesStaysInsideThePagesData) {
    const std::string name = "f<b>&x<!--";
    const std::string exported =
        "[1,2,{\"progname\":\"ncdu\",\"progver\":\"1.19\"},[{\"name\":\"/r\","
        "\"dsize\":10},{\"name\":\"" +
        name +
        "\",\"dsize\":100},"
        "{\"name\":\"g\",\"dsize\":9}]]";
    const ProgramResult files = runVoziv({"-html", "-files"}, exported);
    ASSERT_EQ(files.status, 0) << files.err;
    EXPECT_EQ(pagePart(files.out, "names"), "r\nf\\lb>&x\\l!--\ng\n");
    TempDir dir;
    writeFile(dir / "old.du", "5\t/r<i>&/" + name + "\n9\t/r<i>&\n");
    const ProgramResult diff =
        runVoziv({"-html", "-diff", (dir / "old.du").string()}, "9\t/r<i>&/a\n9\t/r<i>&\n");
    ASSERT_EQ(diff.status, 0) << diff.err;
    for (const char* id : {"figures", "numbers"}) {
        const std::string json = pagePart(diff.out, id);
        EXPECT_EQ(json.find_first_of("<>&"), std::string::npos) << json;
        EXPECT_NE(json.find("\\u003c"), std::string::npos) << json;  // the name is there
        EXPECT_NE(json.find("\\u003e\\u0026"), std::string::npos) << json;
    }
}

TEST(Binary, BadArgumentsEndTheRunBeforeTheDocument) {
    const ArgumentCase cases[] = {
        {{"chart.ps"}, "unknown option chart.ps\n", true},
        {{"-color", ""}, "unknown option \n", true},
        {{"-Land"}, "unknown option -Land\n", true},
        {{"-ncols", "81"}, "too large '-ncols'\n", false},
        {{"-ncols", "0"}, "too small '-ncols'\n", false},
        {{"-fs", "nan"}, "invalid number nan\n", false},
        {{"-eps", "400"}, "missing value for -eps\n", true},
    };
    for (const ArgumentCase& c : cases) {
        ProgramResult r = runVoziv(c.args, "1 ./a\n");
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, c.usage ? usageText() : "") << c.err;
    }
    ProgramResult accepted = runVoziv({"-ncols", "80"}, "");
    EXPECT_EQ(accepted.status, 0);
    EXPECT_NE(accepted.out.find("\n/ncols 80 def\n"), std::string::npos);
}

TEST(Binary, HelpAndVersionGoToStandardOutput) {
    ProgramResult help = runVoziv({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out, usageText());
    ProgramResult version = runVoziv({"-land", "--version", "-bogus"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "voziv " VOZIV_VERSION "\n");
    // After a bad argument, the error decides; -h is no option.
    ProgramResult bad = runVoziv({"-h", "--help"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "unknown option -h\n");
}

// Run at a terminal, voziv says how it is meant to be fed, then reads on:
// here an end of file typed at the terminal.
TEST(Binary, HintsAtPipingWhenInputIsATerminal) {
    int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string device = ::ptsname(terminal);
    ASSERT_EQ(::write(terminal, "\x04", 1), 1);  // the end-of-file character
    ProgramResult r = runProgram({"sh", "-c", "exec \"$0\" <\"$1\"", vozivBinary(), device});
    ::close(terminal);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "voziv: reading du output from the terminal; usage: du -k DIR | voziv > chart.ps\n"
              "voziv: the input is empty: nothing was read\n");
    EXPECT_TRUE(r.out.ends_with("\n-1\nshowpage\n"));
    EXPECT_EQ(runVoziv({}, "1 .\n").err, "");  // not when input is a pipe
}

struct InputCase {
    std::string name;
    std::string input;
    int status;
    std::string err;  // the whole of standard error, or a part of it
};

std::string run(const std::string& command) {
    return runProgram({"sh", "-c", command}).out;
}

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Input that is no scan is refused with one message and no document;
// where a few lines are not du lines, the rest is charted with a note.
TEST(Binary, RefusesInputThatIsNoScan) {
    const std::string du = "4\t./a\n8\t.\n";
    const std::string data = VOZIV_TEST_DATA;
    const std::string scan = "printf '4\\t./a\\n8\\t.\\n' | ";
    const InputCase cases[] = {
        {"README", fileText(data + "/../README.md"), 65, "not du output: line 1 is not a du line"},
        {"ls -l", run("ls -l /"), 65, "not du output: line 1 is not a du line: \"total "},
        {"program", fileText(data + "/e2e_test.cpp"), 65, "is not a du line"},
        {"gzip", run(scan + "gzip"), 65, "compressed with gzip: decompress it first (zcat FILE"},
        {"bzip2", run(scan + "bzip2"), 65, "(bzcat FILE | voziv)\n"},
        {"xz", run(scan + "xz"), 65, "(xzcat FILE | voziv)\n"},
        {"zstd", run(scan + "zstd"), 65, "(zstd -dc FILE | voziv)\n"},
        {"cut export", run("ncdu -o - " + data + " 2>/dev/null").substr(0, 200), 65,
         "the export ends early"},
        {"a few stray lines", "junk\n" + du, 0,
         "voziv: passed over 1 line that is not a du line: line 1\n"},
        {"BOM", "\xef\xbb\xbf" + du, 0, ""},
        {"BOM export", "\xef\xbb\xbf" + run("ncdu -o - " + data + "/golden 2>/dev/null"), 0, ""},
        {"empty", "", 0, "voziv: the input is empty: nothing was read\n"},
    };
    for (const InputCase& c : cases) {
        const ProgramResult r = runVoziv({}, c.input);
        EXPECT_EQ(r.status, c.status) << c.name;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.name;
        }
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
        EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name;  // one message
        EXPECT_EQ(r.out.empty(), c.status != 0) << c.name;
    }
}

// -diff compares bytes: real du output of one tree in every form against
// du -k's (and du -b's against du -k --apparent-size's, with -unit 1)
// shows no change; an earlier scan that is no scan, or of another tree,
// is refused with no document.
TEST(Binary, DiffComparesEveryFormOfOneTreeAsUnchanged) {
    TempDir dir;
    const std::string tree = (dir / "t").string();
    run("mkdir -p '" + tree + "/a/b' '" + tree + "/c' && head -c 1234567 /dev/zero > '" + tree +
        "/a/b/f' && head -c 300000 /dev/zero > '" + tree + "/a/g' && head -c 5000 /dev/zero > '" +
        tree + "/c/h'");
    auto scan = [&](const std::string& options) {
        const std::string file = (dir / ("scan" + options)).string();
        writeFile(file, run("cd '" + dir.path().string() + "' && du " + options + " t"));
        return file;
    };
    const std::string k = fileText(scan("-k")), b = fileText(scan("-b"));
    const std::vector<std::vector<std::string>> runs = {
        {"-diff", scan("-h")},
        {"-diff", scan("--si")},
        {"-diff", scan("-BM")},
        {"-unit", "1", "-diff", scan("-k --apparent-size")},
    };
    for (const auto& args : runs) {
        const ProgramResult r = runVoziv(args, args[0] == "-unit" ? b : k);
        EXPECT_EQ(r.status, 0) << args.back() << r.err;
        EXPECT_EQ(r.out.find(", +"), std::string::npos) << args.back();
        EXPECT_EQ(r.out.find(", -"), std::string::npos) << args.back();
        EXPECT_NE(r.err.find("plain counts are taken as KiB"), std::string::npos) << r.err;
    }
    const InputCase refused[] = {
        {"README", fileText(VOZIV_TEST_DATA "/../README.md"), 65, "is not a du line"},
        {"another tree", "5\t/elsewhere\n", 65,
         "is a scan of another tree (./elsewhere) than today's (t)"},
        {"empty", "", 65, ": no du output in it\n"},
    };
    for (const InputCase& c : refused) {
        writeFile(dir / "old", c.input);
        const ProgramResult r = runVoziv({"-diff", (dir / "old").string()}, k);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.name;
    }
}

}  // namespace
}  // namespace voziv::testing

namespace voziv::testing {
namespace {

// -diff given again, or a directory of scans: a file in it that is no
// scan, or a scan of another tree, is refused by its name with no
// document; a directory of one scan is that scan's -diff.
TEST(Binary, DiffSeriesRefusesByNameAndLeavesNoDocument) {
    TempDir dir;
    const std::string scans = (dir / "scans").string();
    std::filesystem::create_directory(scans);
    writeFile(dir / "scans" / "monday", "5\t/srv/a\n9\t/srv\n");
    const std::string today = "7\t/srv/a\n11\t/srv\n";
    const ProgramResult one = runVoziv({"-diff", scans}, today);
    EXPECT_EQ(one.out, runVoziv({"-diff", scans + "/monday"}, today).out);
    writeFile(dir / "scans" / "notes.txt", "Scans of /srv, one a night.\nKeep a month.\n");
    writeFile(dir / "elsewhere", "5\t/var\n");
    const InputCase refused[] = {
        {"not a scan", scans, 65, "-diff " + scans + "/notes.txt: not du output: line 1"},
        {"another tree", dir / "elsewhere", 65,
         "-diff " + (dir / "elsewhere").string() + " is a scan of another tree (./var) than"},
        {"no file", dir / "missing", 1, "-diff " + (dir / "missing").string() + ": No such file"},
    };
    for (const InputCase& c : refused) {
        const ProgramResult r =
            runVoziv({"-html", "-diff", scans + "/monday", "-diff", c.input}, today);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.name;
    }
}

}  // namespace
}  // namespace voziv::testing
