#include <gtest/gtest.h>

#include "read/du_line.hpp"

namespace voziv {
namespace {

struct ScanCase {
    std::string line;
    bool scans;
    std::int64_t value = 0;  // bytes for a size with a suffix
    std::string path = "";
    std::string suffix = "";
    bool decimal = false;  // single letters as powers of 1000 (-si)
    bool human = false;    // the lines so far were du -h's or --si's
};

TEST(DuLine, ScansTheSizeInEveryFormAndTheWholeRestAsPath) {
    const ScanCase cases[] = {
        {"120\t/home/u/a", true, 120, "/home/u/a"},
        {"8 /home/u/My Documents", true, 8, "/home/u/My Documents"},
        {"  \t5   a  b ", true, 5, "a  b "},
        {"+7 x", true, 7, "x"},
        {"-3 x", true, -3, "x"},
        {"9223372036854775807 big", true, INT64_MAX, "big"},
        {"-9223372036854775808 small", true, INT64_MIN, "small"},
        {"9223372036854775808 beyond", false},
        {"-9223372036854775809 beyond", false},
        {"", false},
        {"   ", false},
        {"stray text", false},
        {"42", false},
        {"42 \t ", false},
        {"- 5 x", false},
        {"+", false},
        // A count may run into its path, as C's "%d %s" reads it; in du -h
        // or --si input a suffix belongs to the size.
        {"12abc", true, 12, "abc"},
        {"0x10 /a", true, 0, "x10 /a"},
        {"1e5K /a", true, 1, "e5K /a"},
        {"12Kb x", true, 12, "Kb x"},
        {"12Kb x", true, 12288, "b x", "K", false, true},
        {"12Kabc", true, 12, "Kabc"},
        {"12Kabc", true, 12288, "abc", "K", false, true},
        {"3KBB x", true, 3000, "B x", "KB", false, true},
        {"4.0Kfoo", false},
        {"4.0Kfoo", true, 4096, "foo", "K", false, true},
        {"1.5 x", false},
        {"3Q x", true, 3, "Q x"},
        // du -h: powers of 1024, whole bytes rounded down so that du's
        // rounding up gives the same text again.
        {"1.5M\t/usr", true, 1572864, "/usr", "M"},
        {"4.0K x", true, 4096, "x", "K"},
        {"12G x", true, 12LL << 30, "x", "G"},
        {"1.1K x", true, 1126, "x", "K"},
        {"4.9G x", true, 5261334937, "x", "G"},
        {"-2K x", true, -2048, "x", "K"},
        {"7.99E x", true, 9211842821808707338, "x", "E"},
        {"8E x", false},
        {"1,5M x", true, 1572864, "x", "M"},  // de_DE's decimal comma
        // du --si; while reading, "k" is a power of 1024 like the rest
        // (the input's form is settled at its end), or of 1000 with -si.
        {"4.1k x", true, 4198, "x", "k"},
        {"4.1k x", true, 4100, "x", "k", true},
        {"1.1M x", true, 1100000, "x", "M", true},
        // du -B with a suffix.
        {"209kB x", true, 209000, "x", "kB"},
        {"104MB x", true, 104000000, "x", "MB"},
        {"300KiB x", true, 307200, "x", "KiB"},
        {"2M x", true, 2097152, "x", "M"},
        {"0M x", true, 0, "x", "M"},
        {"3kiB x", true, 3, "kiB x"},
    };
    for (const ScanCase& c : cases) {
        DuLine line{};
        ASSERT_EQ(scanDuLine(c.line, c.decimal, c.human, TimeColumn::unknown, line), c.scans)
            << c.line;
        if (!c.scans) continue;
        EXPECT_EQ(line.size.value, c.value) << c.line;
        EXPECT_EQ(line.path, c.path) << c.line;
        EXPECT_EQ(line.size.suffix, c.suffix) << c.line;
        EXPECT_FALSE(line.hasTime) << c.line;
    }
}

struct TimeCase {
    std::string line;
    TimeColumn times;
    bool scans;
    bool hasTime = false;
    std::int64_t time = 0;
    std::string path = "";
};

TEST(DuLine, ReadsTheTimeOfEveryStyleOfDuTime) {
    const TimeCase cases[] = {
        {"300\t2026-12-13 03:22\tdx/c", TimeColumn::unknown, true, true, 1797132120, "dx/c"},
        {"300\t2026-12-13\tdx/c", TimeColumn::present, true, true, 1797120000, "dx/c"},
        {"4.8M\t2026-12-13 03:22:12.933581857 +0000\tdx", TimeColumn::unknown, true, true,
         1797132132, "dx"},
        {"1\t2026-12-13 03:22:12.5 +0130\tx", TimeColumn::unknown, true, true, 1797132132 - 5400,
         "x"},
        {"1\t1969-12-31 23:59\tx", TimeColumn::unknown, true, true, -60, "x"},
        // Without a time where the input has them, a line is stray text;
        // where it has none, what looks like one belongs to the path.
        {"300\tdx/c", TimeColumn::present, false},
        {"300\t2026-12-13\tdx/c", TimeColumn::absent, true, false, 0, "2026-12-13\tdx/c"},
        {"300\t2026-13-13\tdx/c", TimeColumn::unknown, true, false, 0, "2026-13-13\tdx/c"},
        {"300 2026-12-13\tdx/c", TimeColumn::unknown, true, false, 0, "2026-12-13\tdx/c"},
        {"300\t2026-12-13 03:22 dx/c", TimeColumn::unknown, true, false, 0,
         "2026-12-13 03:22 dx/c"},
    };
    for (const TimeCase& c : cases) {
        DuLine line{};
        ASSERT_EQ(scanDuLine(c.line, false, false, c.times, line), c.scans) << c.line;
        if (!c.scans) continue;
        EXPECT_EQ(line.hasTime, c.hasTime) << c.line;
        EXPECT_EQ(line.time, c.hasTime ? c.time : line.time) << c.line;
        EXPECT_EQ(line.path, c.path) << c.line;
    }
}

}  // namespace
}  // namespace voziv
