#include "write/ps/ps_string.hpp"

#include <algorithm>
#include <array>

#include "model/utf8.hpp"
#include "write/output.hpp"

namespace voziv {

namespace {

enum Escape : unsigned char { itself, backslash, placeholder, nonAscii };

// What each byte becomes; a byte of 0x80 or above starts a character that
// is decoded.
constexpr std::array<Escape, 256> escapes = [] {
    std::array<Escape, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = placeholder;
    table[0x7f] = placeholder;
    table['('] = table[')'] = table['\\'] = backslash;
    for (int c = 0x80; c < 0x100; ++c)
        table[c] = nonAscii;
    return table;
}();

char* formatOctal(char* p, char32_t code) {
    *p++ = '\\';
    *p++ = static_cast<char>('0' + (code >> 6));
    *p++ = static_cast<char>('0' + ((code >> 3) & 7));
    *p++ = static_cast<char>('0' + (code & 7));
    return p;
}

// Writes escaped at p the characters of the text up to last that start
// before stop, at most 4 bytes for each, and moves p past them; returns
// where the next character starts. A character that starts before stop is
// decoded whole.
const char* formatPsString(char*& p, const char* s, const char* stop, const char* last) {
    while (s < stop) {
        const char ch = *s;
        const Escape escape = escapes[static_cast<unsigned char>(ch)];
        if (escape == itself) {  // most bytes of most names
            *p++ = ch;
            ++s;
            continue;
        }
        switch (escape) {
            case itself:
                break;
            case backslash:
                *p++ = '\\';
                *p++ = ch;
                break;
            case placeholder:
                *p++ = static_cast<char>(pagePlaceholder);
                break;
            case nonAscii: {
                const Utf8Char c = decodeUtf8({s, static_cast<std::size_t>(last - s)});
                const char32_t shown = pageCharacter(c);
                if (shown == pagePlaceholder) {
                    *p++ = static_cast<char>(shown);
                } else {
                    p = formatOctal(p, shown);
                }
                s += c.length;
                continue;
            }
        }
        ++s;
    }
    return s;
}

}  // namespace

void putPsString(std::string_view text) {
    // In pieces that fit the buffer even when every byte is escaped.
    constexpr std::size_t piece = Output::capacity / 8;
    const char* s = text.data();
    const char* const last = s + text.size();
    while (s < last) {
        const std::size_t part = std::min(piece, static_cast<std::size_t>(last - s));
        reserveOutput(4 * part);
        char* p = out.buffer + out.length;
        s = formatPsString(p, s, s + part, last);
        out.length = static_cast<std::size_t>(p - out.buffer);
    }
}

}  // namespace voziv
