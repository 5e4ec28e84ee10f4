/*
 * Reads a PostScript chart document back into a ChartDocument: its layout values, its title and
 * its records. parseChart finds each setting by matching a whole line against a fixed prefix and
 * suffix, reads the title with readPsString, then reads records token by token after the record
 * loop line. The token readers share one byte offset, passed by reference, so each call starts
 * where the previous one stopped. labelFor and splitLabel build and take apart labels of the form
 * "name (size)".
 */
#include "chart_document.hpp"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace voziv::testing {

namespace {

// PostScript white space, which includes the null byte.
bool isPsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\0';
}

// '%' counts as a delimiter, so a comment written straight after a number ends that number.
bool isPsDelimiter(char c) {
    return std::strchr("()<>[]{}/%", c) != nullptr;
}

void skipSpaceAndComments(const std::string& text, std::size_t& at) {
    while (at < text.size()) {
        if (isPsSpace(text[at])) {
            ++at;
        } else if (text[at] == '%') {
            // A comment runs to its line end; the loop then skips that line end as space.
            while (at < text.size() && text[at] != '\n' && text[at] != '\r')
                ++at;
        } else {
            break;
        }
    }
}

// A token that is not a string: a number or a name, up to the next white
// space or delimiter.
std::string readWord(const std::string& text, std::size_t& at) {
    skipSpaceAndComments(text, at);
    std::size_t start = at;
    while (at < text.size() && !isPsSpace(text[at]) && !isPsDelimiter(text[at]))
        ++at;
    if (at == start) throw std::runtime_error("expected a number at byte " + std::to_string(at));
    return text.substr(start, at - start);
}

double readNumber(const std::string& text, std::size_t& at) {
    std::string word = readWord(text, at);
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    // The whole word must be a number: a name such as def leaves end at its first byte and is
    // rejected.
    if (*end != '\0') throw std::runtime_error("not a number: " + word);
    return value;
}

std::string readString(const std::string& text, std::size_t& at) {
    skipSpaceAndComments(text, at);
    // Only literal strings in parentheses are read; a hex string in angle brackets throws here.
    if (at >= text.size() || text[at] != '(')
        throw std::runtime_error("expected a string at byte " + std::to_string(at));
    return readPsString(text, at);
}

// The number that stands before a suffix on the line that ends with it,
// such as "/ncols 7 def".
std::string wordBefore(const std::string& document, const std::string& prefix,
                       const std::string& suffix) {
    // Lines are split at '\n' only, and the first matching line wins; with prefix "/ncols " and
    // suffix " def", the line "/ncols 7 def" yields "7".
    std::size_t line = 0;
    while (line < document.size()) {
        std::size_t end = document.find('\n', line);
        if (end == std::string::npos) end = document.size();
        std::string_view text(document.data() + line, end - line);
        if (text.starts_with(prefix) && text.ends_with(suffix) &&
            text.size() >= prefix.size() + suffix.size()) {
            return std::string(
                text.substr(prefix.size(), text.size() - prefix.size() - suffix.size()));
        }
        line = end + 1;
    }
    throw std::runtime_error("no line \"" + prefix + "..." + suffix + "\"");
}

}  // namespace

// at must point at the opening '(' and ends just past the matching ')'. Unescaped parentheses nest
// and stay in the result, so "(a(b)c)" gives a(b)c.
std::string readPsString(const std::string& text, std::size_t& at) {
    std::string bytes;
    int depth = 1;
    ++at;
    while (at < text.size()) {
        char c = text[at++];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) return bytes;
        } else if (c == '\r') {
            // An end of line inside a string reads as one line feed.
            if (at < text.size() && text[at] == '\n') ++at;
            // Both "\r\n" and a lone '\r' become one '\n'.
            c = '\n';
        } else if (c == '\\' && at < text.size()) {
            char e = text[at++];
            switch (e) {
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'b':
                    c = '\b';
                    break;
                case 'f':
                    c = '\f';
                    break;
                // A backslash before a line end continues the string and adds nothing.
                case '\r':
                    if (at < text.size() && text[at] == '\n') ++at;
                    continue;
                case '\n':
                    continue;
                default:
                    // One to three octal digits: "\306" gives byte 198, and "\0101" reads "\010"
                    // followed by the character '1'. The mask keeps "\777" (511) within one byte.
                    if (e >= '0' && e <= '7') {
                        int value = e - '0';
                        for (int k = 0;
                             k < 2 && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++k)
                            value = value * 8 + (text[at++] - '0');
                        c = static_cast<char>(value & 0xFF);
                    } else {
                        c = e;  // \\, \( and \), and a backslash before anything else is dropped
                    }
            }
        }
        bytes += c;
    }
    throw std::runtime_error("unterminated string");
}

ChartDocument parseChart(const std::string& document) {
    ChartDocument chart;
    chart.eps = document.starts_with("%!PS-Adobe-3.0 EPSF-3.0\n");
    chart.landscape = document.find("\n-90 rotate\n") != std::string::npos;
    chart.fontsize = std::atof(wordBefore(document, "/fontsize ", " def").c_str());
    chart.fontname = wordBefore(document, "/", " findfont fontsize scalefont setfont");
    chart.ncols = std::atoll(wordBefore(document, "/ncols ", " def").c_str());
    chart.width = std::atof(wordBefore(document, "/cellwidth ", " ncols div def").c_str());
    // The middle of this line holds two numbers, such as "500 700", which strtod reads in turn
    // through rest: the width first, then the height.
    std::string background = wordBefore(document, "newpath ", " 0 0 rect .9 setgray fill");
    char* rest = nullptr;
    chart.backgroundWidth = std::strtod(background.c_str(), &rest);
    chart.height = std::strtod(rest, nullptr);
    // With an empty prefix, the first line that ends with the suffix gives everything before it.
    chart.linewidth = std::atof(wordBefore(document, "", " setlinewidth 0 setgray").c_str());

    chart.latin1 = document.find(" ISOLatin1Encoding ") != std::string::npos;
    // The title says what the counts are: blocks, or bytes.
    for (std::string start :
         {"The number of disk blocks used at ", "The disk usage in bytes at "}) {
        // The title must open a line; ++at moves onto the '(' that readPsString expects. The
        // sentence keeps the fixed opening words, and the title drops them.
        std::size_t at = document.find("\n(" + start);
        if (at == std::string::npos) continue;
        ++at;
        chart.sentence = readPsString(document, at);
        chart.title = chart.sentence.substr(start.size());
        break;
    }
    if (chart.sentence.empty()) throw std::runtime_error("no title");

    const std::string loop = "\n{ rectShow } loop\n";
    std::size_t at = document.find(loop);
    if (at == std::string::npos) throw std::runtime_error("no record loop");
    at += loop.size();
    // With -diff, the prolog reads a second label line from each record.
    const bool twoLines = document.find("/str2 readToken def") != std::string::npos;
    // Each record is a depth, a label, an optional second label, then height, top, hue, saturation
    // and brightness. A negative depth ends the list.
    for (;;) {
        Record r;
        std::string depth = readWord(document, at);
        r.depth = std::atoll(depth.c_str());
        if (r.depth < 0) break;
        r.label = readString(document, at);
        if (twoLines) r.secondLine = readString(document, at);
        r.height = readNumber(document, at);
        r.top = readNumber(document, at);
        r.hue = readNumber(document, at);
        r.saturation = readNumber(document, at);
        r.brightness = readNumber(document, at);
        chart.records.push_back(std::move(r));
    }
    return chart;
}

// labelFor("a", 12) gives "a (12)", which splitLabel turns back into "a" and 12.
std::string labelFor(const std::string& name, long long size) {
    return name + " (" + std::to_string(size) + ")";
}

bool splitLabel(const std::string& label, std::string& name, long long& size) {
    // The last " (" is used, so "a (b) (12)" splits into the name "a (b)" and the size 12. An
    // empty pair of parentheses, as in "x ()", fails because digits is empty.
    std::size_t open = label.rfind(" (");
    if (open == std::string::npos || !label.ends_with(")")) return false;
    std::string digits = label.substr(open + 2, label.size() - open - 3);
    char* end = nullptr;
    size = std::strtoll(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0') return false;
    name = label.substr(0, open);
    return true;
}

}  // namespace voziv::testing
