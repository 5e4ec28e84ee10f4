/*
 * Turns a name into what the page shows of it. sequenceAt decodes one valid UTF-8 sequence at a
 * position; pageForm walks the name with it, keeping characters the Latin-1 fonts can draw and
 * writing a question mark otherwise; pageFormUtf8 encodes that Latin-1 result back as UTF-8.
 */
#include "page_text.hpp"

namespace voziv::testing {

namespace {

// The length of the valid UTF-8 sequence at text[at] and its code point, or
// 0 when the byte there starts none.
std::size_t sequenceAt(std::string_view text, std::size_t at, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    // Leads 0x80 to 0xC1 and above 0xF4 start no sequence, so two-byte overlongs like C0 AF fail
    // here.
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || at + length > text.size()) return 0;
    // The mask keeps the lead's payload bits: for three bytes, 0xFF >> 4 is 0x0F.
    code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(k) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string pageForm(std::string_view utf8) {
    std::string shown;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = sequenceAt(utf8, at, code);
        const bool hasGlyph = (code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xFF);
        // A failed decode may leave code partly built, so length is checked first.
        shown += length > 0 && hasGlyph ? static_cast<char>(code) : '?';
        // An invalid byte advances one, so the cut-short E6 97 gives two question marks.
        at += length > 0 ? length : 1;
    }
    return shown;
}

std::string pageFormUtf8(std::string_view utf8) {
    std::string text;
    for (char c : pageForm(utf8)) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            text += c;
        } else {
            // Bytes 0x80 to 0xFF take two bytes: 0xFC becomes C3 BC.
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

}  // namespace voziv::testing
