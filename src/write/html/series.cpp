/*
 * Writes the page's series data when a series is in use. putSeriesData ranks the growers four ways
 * and chooses the carried entries with carriedEntries. It then writes one JSON object of scans,
 * parents and sizes, the page-node map, the change scale and the rankings, followed by the carried
 * names as text. putEntries fills index, which maps entry numbers to positions among the carried
 * entries, so it runs before putPageEntries and putRanking read it. Entry 0 is never carried.
 */
#include "write/html/series.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/colour.hpp"
#include "model/frame.hpp"
#include "model/numbers.hpp"
#include "model/page_palette.hpp"
#include "tree/series.hpp"
#include "write/html/data.hpp"
#include "write/output.hpp"
#include "write/svg/text.hpp"

namespace voziv {

namespace {

// The sizes a page carries at most, a number per directory and scan: a
// long series of a large tree keeps its largest directories.
constexpr std::size_t seriesCellBudget = 1'500'000;

// How many rows each ranking of the growers holds.
constexpr std::size_t growersCarried = 50;

// The entries the page carries, each after its parent: the largest over
// the series within the budget, the ranked growers, and all above them.
std::vector<bool> carriedEntries(const std::vector<Grower>& ranked) {
    // Every entry but 0 is carried when all fit: 10,001 entries over 100 scans make 1,000,000
    // cells, within the budget.
    const std::size_t count = series.nodes.size();
    std::vector<bool> carried(count, true);
    carried[0] = false;
    if ((count - 1) * series.width <= seriesCellBudget) return carried;
    std::vector<std::int64_t> largest(count, 0);
    for (std::uint32_t entry = 1; entry < count; ++entry) {
        for (const std::int64_t size : sizesOverSeries(series.nodes[entry]))
            largest[entry] = std::max(largest[entry], size);
    }
    std::vector<std::int64_t> sorted(largest.begin() + 1, largest.end());
    // With 300 scans keep is 5,000: nth_element puts the 5,000th largest peak at keep - 1, and
    // only peaks above it are carried, so entries tied with it drop out and fewer than keep may
    // remain.
    const std::size_t keep = seriesCellBudget / series.width;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(keep - 1),
                     sorted.end(), std::greater<>());
    const std::int64_t least = sorted[keep - 1];
    for (std::uint32_t entry = 1; entry < count; ++entry)
        carried[entry] = largest[entry] > least;
    // Ranked growers are carried even when below the cut, found by their node's side number.
    for (const Grower& grower : ranked)
        carried[grower.node->side] = true;
    // Parents are numbered before their children, so one downward pass carries each mark up to the
    // top; entry 1's parent is never marked.
    for (std::uint32_t entry = static_cast<std::uint32_t>(count) - 1; entry > 1; --entry) {
        if (carried[entry]) carried[series.parents[entry]] = true;
    }
    return carried;
}

void putNumber(std::int64_t size) {
    // absentSize, where the entry has no size in a scan, is written as null.
    if (size == absentSize) {
        putBytes("null");
    } else {
        putInt(size);
    }
}

void putScans() {
    putBytes("{\"scans\":[");
    std::string out;
    for (std::size_t s = 0; s < series.width; ++s) {
        const SeriesScan& scan = series.scans[s];
        out = s > 0 ? ",{\"file\":" : "{\"file\":";
        std::string file;
        // An empty file name shows as "standard input".
        appendDisplayText(file, scan.file.empty() ? "standard input" : scan.file);
        appendJsonString(out, file);
        out += ",\"date\":";
        // The last scan's date is written empty; the others are cut to 24 characters.
        const std::string date = s + 1 == series.width ? "" : dateText(scan.when);
        appendJsonString(out, date.substr(0, 24));
        out += '}';
        putBytes(out);
    }
    putChar(']');
}

// The entries' parents, as indexes among the carried, and their sizes.
void putEntries(const std::vector<bool>& carried, std::vector<std::int64_t>& index) {
    putBytes(",\"parents\":[");
    std::int64_t next = 0;
    for (std::uint32_t entry = 1; entry < series.nodes.size(); ++entry) {
        if (!carried[entry]) continue;
        if (next > 0) putChar(',');
        // Positions go out in entry order, so a parent's position is set before its children read
        // it.
        index[entry] = next++;
        putInt(entry == 1 ? -1 : index[series.parents[entry]]);
    }
    putBytes("],\"sizes\":[");
    bool first = true;
    for (std::uint32_t entry = 1; entry < series.nodes.size(); ++entry) {
        if (!carried[entry]) continue;
        // series.width sizes per carried entry, flat, in the same order as the parents.
        for (const std::int64_t size : sizesOverSeries(series.nodes[entry])) {
            if (!first) putChar(',');
            first = false;
            putNumber(size);
        }
    }
    putChar(']');
}

// Which carried entry each of the page's nodes is, in the page's order.
void putPageEntries(const PageTree& tree, const std::vector<std::int64_t>& index) {
    putBytes(",\"pageEntries\":[");
    BlockWalk walk = blocksWith(tree.rules, nullptr);
    Block block;
    for (bool first = true; nextBlock(walk, block); first = false) {
        if (!first) putChar(',');
        // A missing node, entry 0, or an entry that is not carried gives -1.
        const std::uint32_t entry = block.node == nullptr ? 0 : block.node->side;
        putInt(entry == 0 || entry >= index.size() ? -1 : index[entry]);
    }
    putChar(']');
}

// The change scale's fills in the order a step counts them: shrunk most to
// grown most, then new; and the shares where a change gets stronger.
void putScale() {
    const Fill fills[] = {
        changeFill(true, 1000, 0, 1000),   changeFill(true, 1000, 950, 1000),
        changeFill(true, 1000, 999, 1000), changeFill(true, 1, 1, 1),
        changeFill(true, 999, 1000, 1000), changeFill(true, 950, 1000, 1000),
        changeFill(true, 0, 1000, 1000),   changeFill(false, 0, 0, 0),
    };
    std::string out = ",\"scale\":{";
    // As the page's own palettes are: legible under their labels in the
    // light scheme and in the dark one.
    for (const PageScheme scheme : {PageScheme::light, PageScheme::dark}) {
        // The first scheme opens "colours" and the second closes it and opens "darkColours"; an
        // element right after '[' takes no comma.
        out += scheme == PageScheme::light ? "\"colours\":[" : "],\"darkColours\":[";
        for (const Fill& fill : fills) {
            out += out.back() == '[' ? "\"" : ",\"";
            appendColour(out, pageFill(fill, scheme));
            out += '"';
        }
    }
    char number[widestFixed];
    // The change shares, to six decimals.
    out += "],\"medium\":";
    out.append(number, formatFixed(number, mediumChange, 6));
    out += ",\"large\":";
    out.append(number, formatFixed(number, largeChange, 6));
    out += '}';
    putBytes(out);
}

void putRanking(const char* name, const std::vector<Grower>& growers,
                const std::vector<std::int64_t>& index) {
    // Indexed by the presence's enum value, so this order must match Growth's.
    constexpr const char* presence[] = {"kept", "new", "gone", "absent"};
    putChar('"');
    putBytes(name);
    putBytes("\":[");
    for (std::size_t k = 0; k < growers.size(); ++k) {
        const Growth& g = growers[k].growth;
        if (k > 0) putChar(',');
        putChar('[');
        putInt(index[growers[k].node->side]);
        putBytes(",\"");
        putBytes(presence[static_cast<int>(g.presence)]);
        putBytes("\",");
        putInt(g.change);
        putChar(',');
        if (g.hasPercent) {
            putFixed(g.percent, 1);
        } else {
            putBytes("null");
        }
        putChar(']');
    }
    putChar(']');
}

std::vector<Grower> rankedGrowers(Stretch stretch, Measure measure) {
    return fastestGrowers(stretch, measure, growersCarried);
}

}  // namespace

void putSeriesData(const PageTree& tree) {
    if (!inSeries()) return;
    // The whole series and the last step, each by size and by percent, in the order the rankings
    // are written below.
    const std::vector<Grower> rankings[] = {
        rankedGrowers(Stretch::whole, Measure::size),
        rankedGrowers(Stretch::whole, Measure::percent),
        rankedGrowers(Stretch::lastStep, Measure::size),
        rankedGrowers(Stretch::lastStep, Measure::percent),
    };
    std::vector<Grower> all;
    for (const auto& ranking : rankings)
        all.insert(all.end(), ranking.begin(), ranking.end());
    const std::vector<bool> carried = carriedEntries(all);
    std::vector<std::int64_t> index(series.nodes.size(), -1);
    putBytes("<script type=\"application/json\" id=\"series\">");
    putScans();
    putEntries(carried, index);
    putPageEntries(tree, index);
    putScale();
    putBytes(",\"growers\":{");
    putRanking("wholeSize", rankings[0], index);
    putChar(',');
    putRanking("wholePercent", rankings[1], index);
    putChar(',');
    putRanking("lastSize", rankings[2], index);
    putChar(',');
    putRanking("lastPercent", rankings[3], index);
    // Closes the growers and the outer object.
    putLine("}}</script>");
    putBytes("<script type=\"text/plain\" id=\"seriesNames\">");
    std::string line;
    // The same carried order as putEntries, so line k names carried entry k.
    for (std::uint32_t entry = 1; entry < series.nodes.size(); ++entry) {
        if (!carried[entry]) continue;
        line.clear();
        appendPageName(line, nodeName(series.nodes[entry]));
        line += '\n';
        putBytes(line);
    }
    putLine("</script>");
}

}  // namespace voziv
