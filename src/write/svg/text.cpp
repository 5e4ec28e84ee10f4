#include "write/svg/text.hpp"

#include <algorithm>
#include <cmath>

#include "model/colour.hpp"
#include "model/utf8.hpp"

namespace voziv {

namespace {

// A name is isolated from the size after it; an isolate's own marks
// (U+2066 to U+2069) in it could end that isolation early.
bool shownAsItIs(char32_t code) {
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return false;
    return code != 0xFFFE && code != 0xFFFF && (code < 0x2066 || code > 0x2069);
}

void appendEscapedByte(std::string& out, unsigned char byte) {
    constexpr char hex[] = "0123456789abcdef";
    out += "\\x";
    out += hex[byte >> 4];
    out += hex[byte & 15];
}

}  // namespace

void appendDisplayText(std::string& out, std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Char c = decodeUtf8(bytes.substr(at));
        if (c.valid && shownAsItIs(c.code)) {
            out.append(bytes, at, c.length);
        } else {
            for (std::size_t k = 0; k < c.length; ++k)
                appendEscapedByte(out, static_cast<unsigned char>(bytes[at + k]));
        }
        at += c.length;
    }
}

void appendXml(std::string& out, std::string_view text) {
    for (char c : text) {
        const char* entity = c == '&'    ? "&amp;"
                             : c == '<'  ? "&lt;"
                             : c == '>'  ? "&gt;"
                             : c == '"'  ? "&quot;"
                             : c == '\'' ? "&apos;"
                                         : nullptr;
        if (entity != nullptr) {
            out += entity;
        } else {
            out += c;
        }
    }
}

// As sethsbcolor makes RGB of it: the hue's colour at full strength,
// washed out towards white by the saturation, darkened by the brightness.
void appendColour(std::string& out, const Fill& fill) {
    const double h = 6.0 * (fill.hue - std::floor(fill.hue));
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double hues[6][3] = {{1, f, 0},     {1 - f, 1, 0}, {0, 1, f},
                               {0, 1 - f, 1}, {f, 0, 1},     {1, 0, 1 - f}};
    constexpr char hex[] = "0123456789abcdef";
    out += '#';
    for (double channel : hues[sector]) {
        const double value = fill.brightness * (1 - fill.saturation * (1 - channel));
        const int byte = static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
}

}  // namespace voziv
