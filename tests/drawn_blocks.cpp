/*
 * Turns either output document back into the list of blocks a reader sees, so that one set of
 * hand-worked blocks can check both formats. SVG groups are found by pattern, and the column, top
 * and height of each block come from its rectangle, scaled by the first clip rectangle's width and
 * height. Page records are read after the prolog's drawing loop up to the "-1" that ends them,
 * keeping only visible columns and labels tall enough to show. Labels are brought to one form: XML
 * entities undone, the SVG name isolates removed, PostScript escapes decoded, "-" for none.
 */
#include "drawn_blocks.hpp"

#include <cmath>
#include <regex>
#include <sstream>

namespace voziv::testing {

namespace {

// "&amp;" is replaced last, so a name containing "&lt;", written as "&amp;lt;", comes back as
// "&lt;" and not "<".
std::string unescapeXml(std::string text) {
    const std::pair<std::string, std::string> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, c] : entities) {
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, entity.size(), c);
    }
    return text;
}

// An SVG label's name is isolated ("\u2068name\u2069 (size)"); read as the
// page's label, without them. Isolates anywhere else stay, and differ.
std::string withoutIsolates(std::string label) {
    const std::size_t pop = label.rfind("\u2069 (");
    if (!label.starts_with("\u2068") || pop == std::string::npos) return label;
    return label.substr(3, pop - 3) + label.substr(pop + 3);
}

// A string as the interpreter reads it; \274 is the ellipsis.
std::string readPsString(const std::string& text, std::size_t& at) {
    // at starts on the opening '(' and ends just past the closing one. An escaped digit starts a
    // three-digit octal code. Any other escaped character, such as \( or \\, is taken as it
    // stands.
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

}  // namespace

// A group's tooltip spans lines: the groups are found in the whole text.
// A block's column is its rectangle's left edge in cell widths.
std::vector<DrawnBlock> svgBlocks(const std::string& document) {
    // Clip rectangle c0 is one cell wide and as tall as the drawing, so a block's column is
    // round(x / width). Its top is the height minus y, because SVG's y runs down.
    std::smatch m;
    std::regex_search(document, m,
                      std::regex("<clipPath id=\"c0\"><rect x=\"0.000000\" y=\"0\" "
                                 "width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    const double cellwidth = std::stod(m[1]), height = std::stod(m[2]);
    const std::regex group(
        "<g><title>[^<]*</title>"
        "<rect x=\"([^\"]+)\" y=\"([^\"]+)\" width=\"[^\"]+\" height=\"([^\"]+)\"[^>]*/>"
        "(?:<text[^>]*>([^<]*)</text>)?</g>");
    std::vector<DrawnBlock> blocks;
    for (std::sregex_iterator g(document.begin(), document.end(), group), end; g != end; ++g) {
        m = *g;
        blocks.push_back({std::llround(std::stod(m[1]) / cellwidth), height - std::stod(m[2]),
                          std::stod(m[3]),
                          m[4].matched ? withoutIsolates(unescapeXml(m[4])) : "-"});
    }
    return blocks;
}

std::vector<DrawnBlock> pageBlocks(const std::string& document, long long ncols, double fontsize) {
    std::vector<DrawnBlock> blocks;
    // 18 is the length of "{ rectShow } loop\n", so reading starts at the first record.
    std::istringstream lines(document.substr(document.find("{ rectShow } loop\n") + 18));
    for (std::string record; std::getline(lines, record) && record != "-1";) {
        std::size_t at = record.find('(');
        // A record leads with its depth, then its label string, then height and top: "0 (.. \(0\))
        // 741.89 741.89 ..." gives depth 0, label ".. (0)", height 741.89 and top 741.89.
        DrawnBlock b{std::stoll(record), 0, 0, readPsString(record, at)};
        std::istringstream(record.substr(at)) >> b.height >> b.top;
        if (b.depth >= ncols) continue;
        // !(height > fontsize) also treats a NaN height as too short to show a label.
        if (b.label.empty() || !(b.height > fontsize)) b.label = "-";
        blocks.push_back(b);
    }
    return blocks;
}

}  // namespace voziv::testing
