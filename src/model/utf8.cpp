/*
 * Decodes one UTF-8 character from the start of a string, turning any malformed sequence into a
 * single invalid byte, and maps a decoded character to what the page can draw.
 */
#include "model/utf8.hpp"

namespace voziv {

Utf8Char decodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1, true};
    // Leads 0x80 to 0xC1 and 0xF5 up get no extra bytes and so are invalid.
    const std::size_t extra = lead < 0xC2   ? 0
                              : lead < 0xE0 ? 1
                              : lead < 0xF0 ? 2
                              : lead < 0xF5 ? 3
                                            : 0;
    constexpr Utf8Char invalid{0, 1, false};
    if (extra == 0 || text.size() <= extra) return invalid;
    // The mask keeps the lead's payload bits, e.g. 0x1F for two bytes.
    char32_t code = lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return invalid;
        code = code << 6 | (next & 0x3F);
    }
    // Rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
    constexpr char32_t least[4] = {0, 0x80, 0x800, 0x10000};
    if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return invalid;
    }
    return {code, extra + 1, true};
}

char32_t pageCharacter(const Utf8Char& c) {
    const bool printable = (c.code >= 0x20 && c.code < 0x7F) || (c.code >= 0xA0 && c.code <= 0xFF);
    return c.valid && printable ? c.code : pagePlaceholder;
}

}  // namespace voziv
