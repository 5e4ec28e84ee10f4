// -diff given a series of scans: read by the real readers from files, in
// the order of their own times whatever their names, every directory any
// scan had with its size in each, and the ranking of what grew.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "common/failure.hpp"
#include "read/du_reader.hpp"
#include "read/earlier_scan.hpp"
#include "read/input.hpp"
#include "settings/settings.hpp"
#include "temp_dir.hpp"
#include "tree/comparison.hpp"
#include "tree/node.hpp"
#include "tree/series.hpp"

namespace voziv {
namespace {

struct Scan {
    std::string text;
    std::time_t modified;
};

struct SeriesCase {
    std::vector<Scan> earlier;  // each written to a file named against its time's order
    std::string today;
    std::string sizes;    // every entry: path=size,size,... ("-" where a scan lacks it)
    std::string whole;    // fastestGrowers over the whole series, by size
    std::string last;     // over the last step, by size
    std::string byShare;  // over the whole series, by per cent
};

std::string sizeText(std::int64_t size) {
    return size == absentSize ? "-" : std::to_string(size);
}

// path=sizes for every entry, by path.
std::string entries() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::size_t entry = 1; entry < series.nodes.size(); ++entry) {
        std::string sizes;
        for (const std::int64_t size : sizesOverSeries(series.nodes[entry]))
            sizes += (sizes.empty() ? "" : ",") + sizeText(size);
        rows.emplace_back(pathInSeries(series.nodes[entry]), sizes);
    }
    std::sort(rows.begin(), rows.end());
    std::string text;
    for (const auto& [path, sizes] : rows)
        text += (text.empty() ? "" : " ") + path + "=" + sizes;
    return text;
}

std::string ranking(Stretch stretch, Measure measure) {
    const char* marks[] = {"", " new", " gone", " absent"};
    std::string text;
    for (const Grower& g : fastestGrowers(stretch, measure, 3)) {
        text += (text.empty() ? "" : ", ") + pathInSeries(g.node) + " " +
                (g.growth.change > 0 ? "+" : "") + std::to_string(g.growth.change) +
                marks[static_cast<int>(g.growth.presence)];
        if (measure == Measure::percent && g.growth.hasPercent)
            text += " " + std::to_string(static_cast<int>(g.growth.percent)) + "%";
    }
    return text;
}

// The scans are written to files whose names run against their times: the
// oldest is named last. given: the directory, or the files one by one in
// the order of their names.
std::string seriesOf(const SeriesCase& c, bool directory) {
    testing::TempDir dir;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < c.earlier.size(); ++i) {
        const std::string file = (dir / ("scan-" + std::string(1, char('z' - i)))).string();
        testing::writeFile(file, c.earlier[i].text);
        const timespec times[2] = {{c.earlier[i].modified, 0}, {c.earlier[i].modified, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        files.push_back(file);
    }
    std::sort(files.begin(), files.end());
    releaseNodes();
    readEarlierScans(directory ? std::vector<std::string>{dir.path().string()} : files);
    readFromMemory(c.today);
    matchEarlierScan(readDuOutput());
    return entries() + " | " + ranking(Stretch::whole, Measure::size) + " | " +
           ranking(Stretch::lastStep, Measure::size) + " | " +
           ranking(Stretch::whole, Measure::percent);
}

TEST(Series, SizesOverTheSeriesAndWhatGrewFastest) {
    installDefaults();
    const std::string export2 =
        R"([1,0,{"timestamp":150},[{"name":"/t","dsize":1024},[{"name":"f","dsize":9216}]]])";
    const SeriesCase cases[] = {
        // Ordered by time, not by name; the root's growth lies in a.
        {{{"1 ./a\n1 ./b\n2 .\n", 100}, {"2 ./a\n1 ./b\n3 .\n", 200}},
         "4 ./a\n1 ./b\n5 .\n",
         "=2,3,5 a=1,2,4 b=1,1,1",
         "a +3",
         "a +2",
         "a +3 300%"},
        // New and gone, also between two earlier scans: each is zero where it
        // is absent; growth ranks first, and shrinking after it.
        {{{"5 ./old\n1 ./x\n6 .\n", 100}, {"5 ./old\n1 ./x\n2 ./mid\n8 .\n", 200}},
         "1 ./x\n3 ./new\n4 .\n",
         "=6,8,4 mid=-,2,- new=-,-,3 old=5,5,- x=1,1,1",
         "new +3 new, old -5 gone",
         "new +3 new, mid -2 gone, old -5 gone",
         "new +3 new, old -5 gone -100%"},
        // A directory added or gone with its parent is its parent's change;
        // one whose change lies half or more in a subdirectory gives way
        // to it; a change spread over several stays where it is.
        {{{"1 ./a/b\n2 ./a\n1 ./s/1\n1 ./s/2\n1 ./s/3\n4 ./s\n1 ./g/h\n2 ./g\n9 .\n", 100},
          {"1 ./a/b\n2 ./a\n1 ./s/1\n1 ./s/2\n1 ./s/3\n4 ./s\n9 .\n", 200}},
         "11 ./a/b\n12 ./a\n2 ./s/1\n2 ./s/2\n2 ./s/3\n7 ./s\n4 ./n/m\n5 ./n\n25 .\n",
         "=9,9,25 a=2,2,12 a/b=1,1,11 g=2,-,- g/h=1,-,- n=-,-,5 n/m=-,-,4 s=4,4,7 s/1=1,1,2 "
         "s/2=1,1,2 s/3=1,1,2",
         "a/b +10, n +5 new, s +3",
         "a/b +10, n +5 new, s +3",
         "n +5 new, a/b +10 1000%, s/1 +1 100%"},
        // An export's own time orders it, not its file's; its bytes and du
        // -h's come to today's numbers (KiB) as -diff brings them.
        {{{"3 /t\n", 100}, {export2, 300}, {"1.0K /t/f\n12K /t\n", 50}},
         "16 /t/f\n20 /t\n",
         "=12,3,10,20 f=1,-,9,16",
         "f +15",
         "f +7",
         "f +15 1500%"},
    };
    for (const SeriesCase& c : cases) {
        const std::string listed = seriesOf(c, false);
        EXPECT_EQ(listed, c.sizes + " | " + c.whole + " | " + c.last + " | " + c.byShare)
            << c.today;
        EXPECT_EQ(seriesOf(c, true), listed) << "a directory of the same scans: " << c.today;
    }
}

TEST(Series, RefusesScansOfAnotherTreeAndFilesThatAreNoScan) {
    installDefaults();
    const std::pair<SeriesCase, std::string> refusals[] = {
        {{{{"1 ./a\n", 100}, {"1 ./b\n", 200}}, "1 ./a\n", "", "", "", ""},
         "scan-z is a scan of another tree (./a) than "},
        {{{{"1 ./a\n", 100}, {"1 ./a\n", 200}}, "1 ./c\n", "", "", "", ""},
         "is a scan of another tree (./a) than today's (./c)"},
        {{{{"1 ./a\n", 100}, {"# notes\nnothing to see\n", 200}}, "1 ./a\n", "", "", "", ""},
         "scan-y: not du output: line 1"},
    };
    for (const auto& [c, message] : refusals) {
        try {
            seriesOf(c, true);
            ADD_FAILURE() << "charted: " << message;
        } catch (const Failure& failure) {
            EXPECT_NE(failure.message.find(message), std::string::npos) << failure.message;
            EXPECT_EQ(failure.status, exitBadInput);
        }
    }
}

}  // namespace
}  // namespace voziv
