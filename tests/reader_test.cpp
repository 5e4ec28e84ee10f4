// What the reader makes of inputs that plain du output does not show: blanks,
// NUL records, carriage returns, lines that do not scan, long paths.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/failure.hpp"
#include "read/du_reader.hpp"
#include "read/du_size.hpp"
#include "read/earlier_scan.hpp"
#include "read/input.hpp"
#include "settings/settings.hpp"
#include "temp_dir.hpp"
#include "tree/comparison.hpp"
#include "tree/node.hpp"
#include "tree_dump.hpp"

namespace voziv {
namespace {

using namespace std::string_literals;

std::string readTree(const std::string& input) {
    releaseNodes();
    readFromMemory(input);
    std::string title = readDuOutput();
    return title + " " + testing::dumpTree(usageTree.root);
}

struct ReaderCase {
    std::string input;
    std::string tree;  // the title path, a space, the chart root's tree
};

TEST(Reader, ReadsEveryFormOfDuOutput) {
    installDefaults();
    const ReaderCase cases[] = {
        // Blanks belong to the path.
        {"4\t/home/u/My Documents/x\n9\t/home/u/My Documents\n12\t/home/u\n",
         "./home/u u(12)[My Documents(9)[x(4)]]"},
        // CRLF line ends, and no line end at the very end.
        {"2 ./a\r\n3 .\r\n", ". .(3)[a(2)]"},
        {"2 ./a\n3 .", ". .(3)[a(2)]"},
        // du -0: a newline is part of a name, and cannot forge a line.
        {"2\t./y\0"s
         "4\t./x\n999999 z\0"s
         "6\t.\0"s,
         ". .(6)[x\n999999 z(4)y(2)]"},
        {"4\t./x\n999999 z\0"s + "6\t.\0"s, ". .(6)[x\n999999 z(4)]"},
        // Past the first block of newline input, a NUL ends the line's text.
        {"4 ./a\n" + std::string(1 << 20, ' ') + "\n5 ./b\0junk\n10 .\n"s, ". .(10)[b(5)a(4)]"},
        // A few lines that do not scan change nothing: a blank line, stray
        // text, a count alone, a count beyond 64 bits; a byte order mark.
        {"2 ./a\n3 .\n\n", ". .(3)[a(2)]"},
        {"2 ./a\nnot a count\n42\n99999999999999999999 ./b\n1 ./c\n1 ./d\n3 .\n",
         ". .(3)[a(2)d(1)c(1)]"},
        {"\xef\xbb\xbf"
         "2 ./a\n3 .\n",
         ". .(3)[a(2)]"},
        // Counts beyond 32 bits stay whole.
        {"3000000000000 /big/a\n3000000000001 /big\n",
         "./big big(3000000000001)[a(3000000000000)]"},
        // A count that changes after the directory was listed: equal
        // siblings stay in the order they came, the newest first.
        {"2 ./a/x\n1 ./a/y\n3 ./a\n1 ./a/x\n", "./a a(3)[y(1)x(1)]"},
        // A count may run into its path, as C's "%d %s" reads it.
        {"12abc\n", "abc abc(12)"},
        {"1 ./x10\n0x10\n", " ..(1)[.(1)[x10(1)]x10(0)]"},
        // Equal siblings keep the list's order whatever a name's length.
        {"1 ./d/a\n1 ./d/" + std::string(1228800, 'L') + "\n1 ./d/b\n3 ./d\n1 ./d/a\n5 .\n",
         ". .(5)[d(3)[b(1)" + std::string(1228800, 'L') + "(1)a(1)]]"},
    };
    for (const ReaderCase& c : cases)
        EXPECT_EQ(readTree(c.input), c.tree) << c.input;
}

TEST(Reader, AbsolutePathsUpTo4096BytesAreAccepted) {
    installDefaults();
    std::string longest = "/" + std::string(4095, 'p');
    EXPECT_EQ(readTree("1 " + longest + "\n"),
              "." + longest + " " + std::string(4095, 'p') + "(1)");
    try {
        readTree("1 " + longest + "p\n");
        ADD_FAILURE() << "a 4097-byte path was accepted";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.message, "too long path\n");
        EXPECT_EQ(failure.status, exitPathTooLong);
    }
    // Relative paths have no limit of their own.
    std::string relative(100000, 'r');
    EXPECT_EQ(readTree("1 " + relative + "\n"), relative + " " + relative + "(1)");
}

}  // namespace
}  // namespace voziv

namespace voziv {
namespace {

struct FormCase {
    std::string input;
    std::string tree;            // the title path, a space, the chart root's tree
    std::string rootLabel = "";  // the root's size as a label writes it, if checked
};

// Directories no line names, du -c's total, and sizes read in the form of
// the whole input.
TEST(Reader, CompletesTheTreeOfEveryDuForm) {
    installDefaults();
    const FormCase cases[] = {
        // Unnamed directories get their children's sums; the root stays
        // where the lines put it, and one named 0 keeps its 0.
        {"4 /usr/share/doc/bash\n6 /var/log\n",
         ". .(10)[var(6)[log(6)]usr(4)[share(4)[doc(4)[bash(4)]]]]"},
        {"1 ./a/b/c\n2 ./a/d\n0 ./a/e/f\n9 .\n", ". .(9)[a(3)[d(2)b(1)[c(1)]e(0)[f(0)]]]"},
        // du -c: the grand total goes; several arguments chart under their sum.
        {"3 ./d/x\n5 ./d\n5 total\n", "./d d(5)[x(3)]"},
        {"5 a\n7 b\n12 summe\n", " ..(12)[b(7)a(5)]"},
        {"5 a\n7 b\n11 other\n", " ..(23)[other(11)b(7)a(5)]"},
        {"5 a\n7 b/c\n12 total\n", " ..(12)[b(7)[c(7)]a(5)]"},
        {"5 /x\n7 /y\n12 total\n", ". .(12)[y(7)x(5)]"},
        {"4.0K /x/a\n1.5M /x\n1.6M total\n", "./x x(1572864)[a(4096)]", "1.5M"},
        // du -h: the root's text as du wrote it.
        {"4.9G /a\n", "./a a(5261334937)", "4.9G"},
        // du --si: a "k" anywhere makes every size a power of 1000.
        {"1.1M ./a\n4.1k ./b\n2.0M .\n", ". .(2000000)[a(1100000)b(4100)]", "2.0M"},
        {"2M ./a\n3M .\n", ". .(3145728)[a(2097152)]", "3M"},
        {"209kB ./a\n210kB .\n", ". .(210000)[a(209000)]", "210kB"},
        {"1,5M ./a\n2,0M .\n", ". .(2097152)[a(1572864)]", "2,0M"},
        // du --time: the time is no part of the path.
        {"4\t2024-01-15 10:30\t./a\n8\t2024-01-15 10:31\t.\n", ". .(8)[a(4)]"},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(readTree(c.input), c.tree) << c.input;
        if (c.rootLabel.empty()) continue;
        char text[widestSizeText];
        EXPECT_EQ(std::string(text, formatDuSize(text, usageTree.root->size, usageTree.form)),
                  c.rootLabel)
            << c.input;
    }
}

// -unit multiplies plain counts, stopping at the 64-bit limit; sizes du
// wrote with a suffix are bytes, and it leaves them alone.
TEST(Reader, UnitAppliesToPlainCountsAlone) {
    installDefaults();
    settings.unit = 1024;
    EXPECT_EQ(readTree("4 ./a\n9007199254740992 ./b\n3 .\n"),
              ". .(3072)[b(9223372036854775807)a(4096)]");
    EXPECT_EQ(readTree("512 ./a\n4.0K .\n"), ". .(4096)[a(512)]");
    EXPECT_EQ(readTree(R"([1,0,{},[{"name":"/t","dsize":512}]])"), "./t t(512)");
}

TEST(Reader, KeepsTheNewestTimeOfEachNode) {
    installDefaults();
    readTree("4\t2024-01-15\t./a\n5\t2024-01-17\t./a\n8\t2024-01-16\t.\n");
    std::map<std::string, std::int64_t> times;
    for (const auto& [node, time] : usageTree.newest)
        times[nodeName(node)] = time;
    EXPECT_EQ(times, (std::map<std::string, std::int64_t>{{"a", 1705449600}, {".", 1705363200}}));
    readTree("4 ./a\n");
    EXPECT_TRUE(usageTree.newest.empty());
}

struct ExportCase {
    std::string entries;  // the root directory's array
    std::string tree;
    bool files = false, apparent = false;
    std::string program = R"("progname":"ncdu")";
};

TEST(Reader, ReadsExportsOfNcduAndGdu) {
    const std::string gdu537 = R"("progname":"gdu","progver":"5.37.0")";
    const std::string gdu522 = R"("progname":"gdu","progver":"5.22.0-1+b1")";
    const ExportCase cases[] = {
        // Files folded into their directory, which counts its own size too.
        {R"([{"name":"/t","dsize":4},{"name":"f","asize":1,"dsize":8},[{"name":"d","dsize":4},{"name":"g","dsize":16}]])",
         "./t t(32)[d(20)]"},
        {R"([{"name":"/t","asize":1,"dsize":4},{"name":"f","asize":3,"dsize":8}])", "./t t(4)",
         false, true},
        {R"([{"name":"/t","dsize":4},{"name":"f","dsize":8},[{"name":"d","dsize":4},{"name":"g","dsize":16}]])",
         "./t t(32)[d(20)[g(16)]f(8)]", true},
        // A hard-linked inode counts where it is met first, once per device.
        {R"([{"name":"/t","dsize":0,"dev":1},{"name":"a","dsize":8,"ino":5,"hlnkc":true},{"name":"b","dsize":8,"ino":5,"nlink":2},[{"name":"m","dev":2},{"name":"c","dsize":8,"ino":5,"hlnkc":true}]])",
         "./t t(16)[m(8)]"},
        // Values are read for what they say: excluded by true or a reason,
        // not by false or null; a file counts whatever keys it has; numbers
        // with fractions and exponents.
        {R"([{"name":"/t"},{"name":"x","dsize":99,"excluded":"pattern"},[{"name":"y","dsize":7,"excluded":true},{"name":"z","dsize":5}],[{"name":"d","dsize":16,"items":1},{"name":"g","dsize":16}]])",
         "./t t(32)[d(32)]"},
        {R"([{"name":"/t"},{"name":"a","dsize":1,"excluded":false},{"name":"b","dsize":2,"excluded":null},{"name":"c","dsize":4,"items":3}])",
         "./t t(7)[c(4)b(2)a(1)]", true},
        {R"([{"name":"/t"},{"name":"a","dsize":1E6},{"name":"b","dsize":1234.5},{"name":"c","dsize":2.5e1},{"name":"d","dsize":0.5}])",
         "./t t(1001259)[a(1000000)b(1234)c(25)d(0)]", true},
        {R"([{"name":"/t"},{"name":"a","dsize":9e99}])", "./t t(9223372036854775807)"},
        // Names that repeat add up in the child as in the parent.
        {R"([{"name":"/t"},{"name":"f","dsize":8},{"name":"f","dsize":4},[{"name":"d"},{"name":"g","dsize":1}],[{"name":"d"},{"name":"g","dsize":2}]])",
         "./t t(15)[f(12)d(3)[g(3)]]", true},
        // gdu from 5.37 gives directories the totals of all below them:
        // their own share is what their entries leave. Older ones do not.
        {R"([{"name":"/t","dsize":40},[{"name":"d","dsize":24},{"name":"g","dsize":16}],{"name":"f","dsize":8}])",
         "./t t(40)[d(24)]", false, false, gdu537},
        {R"([{"name":"/t"},[{"name":"d"},{"name":"g","dsize":16}],{"name":"f","dsize":8}])",
         "./t t(24)[d(16)]", false, false, gdu537},
        {R"([{"name":"/t","dsize":40},[{"name":"d","dsize":24},{"name":"g","dsize":16}],{"name":"f","dsize":8}])",
         "./t t(88)[d(40)]", false, false, gdu522},
        // Names: escapes and surrogate pairs decoded, other bytes as they are.
        {"[{\"name\":\"rel/"
         "t\"},[{\"name\":\"a\\\"\\\\\\u00fc\\ud83d\\ude00\\u65e5\xff\",\"dsize\":1}]]",
         "rel/t t(1)[a\"\\\xc3\xbc\xf0\x9f\x98\x80\xe6\x97\xa5\xff(1)]"},
        {R"([{"name":"/"},{"name":"f","dsize":2}])", ". .(2)"},
    };
    for (const ExportCase& c : cases) {
        installDefaults();
        settings.files = c.files;
        settings.apparent = c.apparent;
        const std::string header = "[1,2,{" + c.program + ",\"timestamp\":1700000000},\n";
        EXPECT_EQ(readTree(header + c.entries + "]\n"), c.tree) << c.entries;
        EXPECT_EQ(usageTree.scanTime, 1700000000);
        EXPECT_TRUE(usageTree.inBytes);
    }
    installDefaults();
    readTree(
        std::string("[1,2,{},\n") +
        R"([{"name":"/t","mtime":5},[{"name":"d","read_error":true,"mtime":9},{"name":"g","mtime":7}]]])");
    std::map<std::string, std::int64_t> times;
    for (const auto& [node, time] : usageTree.newest)
        times[nodeName(node)] = time;
    EXPECT_EQ(times, (std::map<std::string, std::int64_t>{{"t", 9}, {"d", 9}}));
    // What the scan could not read leaves its ancestors incomplete too.
    std::set<std::string> unreadable;
    for (const Node* node : usageTree.unreadable)
        unreadable.insert(nodeName(node));
    EXPECT_EQ(unreadable, (std::set<std::string>{"t", "d"}));
}

struct Refusal {
    std::string input;
    std::string message;
    int status = exitBadInput;
};

TEST(Reader, RefusesWhatItCannotRead) {
    const std::string good = R"([1,0,{},[{"name":"/t"},{"name":"f","dsize":2}]])";
    const Refusal refusals[] = {
        {"\x28\xb5\x2f\xfd rest", "zstd -dc FILE | voziv"},
        {"\n \xbfncduEX1 rest", "ncdu -f FILE -o - | voziv"},
        {good.substr(0, 30), "the export ends early, at byte 30: is it truncated?\n"},
        {good.substr(0, 6) + "x" + good.substr(7), "at byte 6, expected '\"'\n"},
        {good.substr(0, 8) + "{" + good.substr(9), "at byte 8, expected '['\n"},
        {good + "]", "at byte 47, expected the end of the input\n"},
        {R"([2,0,{},[{"name":"/t"}]])", "format version 2 is not known"},
        {R"([1,0,{},[{"name":"a\u0000b"}]])", "a name without NUL"},
        {R"([1,0,{},[{"name":"/t","dsize":012}]])", "expected a number without leading zeros"},
        {R"([1,0,{},[{"name":"/t","excluded":1}]])", "expected true, false, null or a text"},
        // Compressed input names the command that reads it; a byte order
        // mark is no part of an export.
        {"\x1f\x8b\x08 rest", "(zcat FILE | voziv)"},
        {"BZh91AY", "(bzcat FILE | voziv)"},
        {"\xfd"
         "7zXZ\0 rest"s,
         "(xzcat FILE | voziv)"},
        {"\xef\xbb\xbf" + good + "]", "at byte 47, expected the end of the input\n"},
        // Mostly not du lines: a README, ls -l.
        {"# Title\n\nSome text.\n2 ./a\n", "not du output: line 1 is not a du line: \"# Title\"\n"},
        {"total 8\ndrwxr-xr-x 2 u u 4096 Jan 1 a\n-rw-r--r-- 1 u u 9 Jan 1 b\n",
         "line 1 is not a du line"},
        {"2 ./a\nx\n\ny\n", "line 2 is not a du line: \"x\""},
        // One path limit for du's lines and exports alike.
        {"[1,0,{},[{\"name\":\"/t\"},[{\"name\":\"" + std::string(4094, 'd') + "\"}]]]",
         "too long path\n", exitPathTooLong},
    };
    for (const Refusal& r : refusals) {
        installDefaults();
        try {
            readTree(r.input);
            ADD_FAILURE() << "read: " << r.input;
        } catch (const Failure& failure) {
            EXPECT_NE(failure.message.find(r.message), std::string::npos) << failure.message;
            EXPECT_EQ(failure.status, r.status) << r.input;
        }
    }
}

}  // namespace
}  // namespace voziv

namespace voziv {
namespace {

struct DiffCase {
    std::string earlier, today;
    std::string compared;  // each of today's nodes, name(size:before or new); then the gone
};

// Today's tree with the earlier sizes the comparison gave it, and the
// largest gone entries.
std::string compared(const std::string& earlier, const std::string& today) {
    testing::TempDir dir;
    testing::writeFile(dir / "old", earlier);
    releaseNodes();
    readEarlierScan((dir / "old").string());
    readFromMemory(today);  // into the same nodes' arena as the earlier scan
    matchEarlierScan(readDuOutput());
    std::string text;
    std::vector<const Node*> pending{usageTree.root};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        std::int64_t before = 0;
        text += nodeName(node) + ("(" + std::to_string(node->size) + ":") +
                (earlierSizeOf(node, before) ? std::to_string(before) : "new") + ")";
        for (const Node* child = node->child; child != nullptr; child = child->next)
            pending.push_back(child);
    }
    text += " gone";
    for (const Node* gone : largestGone())
        text += " " + (nodeName(gone) + ("(" + std::to_string(gone->size) + ")"));
    return text;
}

// Directories pair by path, whatever order either scan lists them in; the
// gone list keeps the largest; each scan's numbers come to bytes by its own
// form, and what either scan writes alike is no change.
TEST(Reader, ComparesAnEarlierScanPathByPath) {
    installDefaults();
    const DiffCase cases[] = {
        {"1 ./b\n2 ./a\n3 ./c\n6 .\n", "3 ./c\n2 ./a\n1 ./b\n6 .\n",
         ".(6:6)b(1:1)a(2:2)c(3:3) gone"},
        {"1 ./a\n2 ./b\n3 .\n", "1 ./0\n2 ./b\n5 ./a\n8 .\n", ".(8:3)0(1:new)b(2:2)a(5:1) gone"},
        {"1 ./g1\n5 ./g5\n2 ./g2\n4 ./g4\n3 ./g3\n1 ./k\n16 .\n", "1 ./k\n1 .\n",
         ".(1:16)k(1:1) gone g5(5) g4(4) g3(3)"},
        // du -h against du -k: 1234K is 1.3M as du -h writes it; 2 KiB
        // more is a change, in today's numbers.
        {"1.3M ./a\n8.0K ./b\n1.3M .\n", "1234 ./a\n10 ./b\n1244 .\n",
         ".(1244:1244)b(10:8)a(1234:1234) gone"},
        {"1234 ./a\n1300 .\n", "1.3M ./a\n1.3M .\n", ".(1363148:1363148)a(1363148:1363148) gone"},
        // An export's bytes against du -k.
        {R"([1,0,{},[{"name":"/t","dsize":4096},{"name":"f","dsize":8192}]])", "12 /t\n",
         "t(12:12) gone"},
    };
    for (const DiffCase& c : cases)
        EXPECT_EQ(compared(c.earlier, c.today), c.compared) << c.earlier << "\n" << c.today;
    try {
        compared("5 /elsewhere\n", "5 /here\n");
        ADD_FAILURE() << "a scan of another tree was compared";
    } catch (const Failure& failure) {
        EXPECT_NE(failure.message.find("(./elsewhere) than today's (./here)"), std::string::npos);
        EXPECT_EQ(failure.status, exitBadInput);
    }
}

}  // namespace
}  // namespace voziv
