#include "read/json_stream.hpp"

#include <algorithm>
#include <string_view>

#include "common/blank.hpp"
#include "common/failure.hpp"
#include "common/saturate.hpp"

namespace voziv {

namespace {

constexpr std::size_t pieceSize = std::size_t{1} << 20;

void readEscape(JsonStream& s, std::string& text);

bool isJsonBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// False at the end of input; else at least one byte is in the buffer.
bool fill(JsonStream& s) {
    if (s.at < s.end) return true;
    if (s.atEnd) return false;
    if (!s.buffer) s.buffer.reset(new char[pieceSize]);
    s.before += s.end;
    s.at = s.end = 0;
    s.end = readInput(*s.source, s.buffer.get(), pieceSize);
    s.atEnd = s.end == 0;
    return !s.atEnd;
}

// The next byte, taken; the end of input is a truncated document.
char take(JsonStream& s) {
    if (!fill(s)) badJson(s, "more");
    return s.buffer[s.at++];
}

void appendUtf8(std::string& text, std::uint32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
        return;
    }
    // A lead byte of 110, 1110 or 11110 and the rest of the bits, then six
    // bits to each continuation byte.
    const int extra = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    text += static_cast<char>(((0xf0u << (3 - extra)) & 0xff) | (c >> (6 * extra)));
    for (int shift = 6 * (extra - 1); shift >= 0; shift -= 6)
        text += static_cast<char>(0x80 | ((c >> shift) & 0x3f));
}

std::uint32_t readHex4(JsonStream& s) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = take(s);
        const int digit = isDigit(c)             ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) badJson(s, "four hexadecimal digits");
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// \uXXXX, after the u: a high surrogate followed by \u and a low one is
// one character; a lone surrogate is kept as its own three bytes.
void readEscapedCharacter(JsonStream& s, std::string& text) {
    const std::uint32_t c = readHex4(s);
    if (c < 0xd800 || c > 0xdbff || !fill(s) || s.buffer[s.at] != '\\') {
        appendUtf8(text, c);
        return;
    }
    ++s.at;
    if (take(s) != 'u') {
        appendUtf8(text, c);
        --s.at;  // the byte just taken is still in the buffer
        readEscape(s, text);
        return;
    }
    const std::uint32_t low = readHex4(s);
    if (low < 0xdc00 || low > 0xdfff) badJson(s, "a low surrogate after a high one");
    appendUtf8(text, 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00));
}

void readEscape(JsonStream& s, std::string& text) {
    // The letter after the backslash, and the byte it stands for.
    constexpr std::string_view letters = "\"\\/bfnrt", bytes = "\"\\/\b\f\n\r\t";
    const char c = take(s);
    if (c == 'u') return readEscapedCharacter(s, text);
    const std::size_t at = letters.find(c);
    if (at == std::string_view::npos) badJson(s, "an escape");
    text += bytes[at];
}

void expectWord(JsonStream& s, const char* word) {
    for (const char* p = word; *p != '\0'; ++p) {
        if (take(s) != *p) badJson(s, word);
    }
}

// A number as its digits and a power of ten: the digits beyond those that
// a 64-bit value can hold change nothing that is kept.
struct JsonNumber {
    __int128 digits = 0;
    std::int64_t exponent = 0;

    // Its whole part, the fraction dropped, stopped past the 64-bit range.
    __int128 valueTruncated() const {
        constexpr __int128 beyond = __int128{1} << 64;
        __int128 value = digits;
        for (std::int64_t e = exponent; e > 0 && value != 0 && value < beyond; --e)
            value *= 10;
        for (std::int64_t e = exponent; e < 0 && value != 0; ++e)
            value /= 10;
        return value;
    }
};

// Digits at the stream; each one moves the point by shift (0 for the
// whole part, -1 for the fraction) once the digits kept are full.
void readDigits(JsonStream& s, JsonNumber& number, int shift) {
    constexpr __int128 full = __int128{1} << 100;
    while (fill(s) && isDigit(s.buffer[s.at])) {
        const int digit = s.buffer[s.at++] - '0';
        if (number.digits < full) {
            number.digits = number.digits * 10 + digit;
            number.exponent += shift;
        } else {
            number.exponent += shift + 1;
        }
    }
}

void readExponent(JsonStream& s, JsonNumber& number) {
    ++s.at;
    const bool negative = fill(s) && s.buffer[s.at] == '-';
    if (fill(s) && (s.buffer[s.at] == '-' || s.buffer[s.at] == '+')) ++s.at;
    if (!fill(s) || !isDigit(s.buffer[s.at])) badJson(s, "the exponent's digits");
    std::int64_t exponent = 0;
    while (fill(s) && isDigit(s.buffer[s.at])) {
        exponent = std::min<std::int64_t>(exponent * 10 + (s.buffer[s.at++] - '0'), 100000);
    }
    number.exponent += negative ? -exponent : exponent;
}

}  // namespace

void badJson(JsonStream& s, const char* expected) {
    const std::string offset = std::to_string(s.before + s.at);
    if (s.at == s.end && s.atEnd) {
        fail("the export ends early, at byte " + offset + ": is it truncated?\n", exitBadInput);
    }
    fail("not a readable export: at byte " + offset + ", expected " + expected + "\n",
         exitBadInput);
}

char peekJson(JsonStream& s) {
    for (;;) {
        if (!fill(s)) return 0;
        const char c = s.buffer[s.at];
        if (!isJsonBlank(c)) return c;
        ++s.at;
    }
}

void expectJson(JsonStream& s, char c) {
    if (peekJson(s) != c) {
        const char wanted[] = {'\'', c, '\'', '\0'};
        badJson(s, wanted);
    }
    ++s.at;
}

void readJsonString(JsonStream& s, std::string& text) {
    expectJson(s, '"');
    text.clear();
    for (;;) {
        if (!fill(s)) take(s);
        // The plain bytes up to a quote, backslash or control byte at once.
        const char* data = s.buffer.get();
        std::size_t stop = s.at;
        while (stop < s.end && data[stop] != '"' && data[stop] != '\\' &&
               static_cast<unsigned char>(data[stop]) >= 0x20)
            ++stop;
        text.append(data + s.at, stop - s.at);
        s.at = stop;
        if (stop == s.end) continue;
        const char c = take(s);
        if (c == '"') return;
        if (c != '\\') badJson(s, "no control byte in a string");
        readEscape(s, text);
    }
}

std::int64_t readJsonInteger(JsonStream& s) {
    const bool negative = peekJson(s) == '-';
    if (negative) ++s.at;
    JsonNumber number;
    if (!fill(s) || !isDigit(s.buffer[s.at])) badJson(s, "a number");
    if (s.buffer[s.at] == '0') {
        ++s.at;
        if (fill(s) && isDigit(s.buffer[s.at])) badJson(s, "a number without leading zeros");
    }
    readDigits(s, number, 0);
    if (fill(s) && s.buffer[s.at] == '.') {
        ++s.at;
        if (!fill(s) || !isDigit(s.buffer[s.at])) badJson(s, "a digit after the point");
        readDigits(s, number, -1);
    }
    if (fill(s) && (s.buffer[s.at] == 'e' || s.buffer[s.at] == 'E')) readExponent(s, number);
    const __int128 value = number.valueTruncated();
    return clampToInt64(negative ? -value : value);
}

bool readJsonBoolean(JsonStream& s) {
    const char c = peekJson(s);
    expectWord(s, c == 't' ? "true" : c == 'n' ? "null" : "false");
    return c == 't';
}

void skipJsonValue(JsonStream& s) {
    const char c = peekJson(s);
    if (c == '[' || c == '{') {
        ++s.at;
        skipJsonRest(s);
    } else if (c == '"') {
        std::string ignored;
        readJsonString(s, ignored);
    } else if (c == 't' || c == 'f' || c == 'n') {
        readJsonBoolean(s);
    } else {
        readJsonInteger(s);
    }
}

void skipJsonRest(JsonStream& s) {
    // Brackets are counted, not matched: what is skipped is not looked at.
    std::string ignored;
    for (std::size_t depth = 1; depth > 0;) {
        const char c = peekJson(s);
        if (c == '"') {
            readJsonString(s, ignored);
            continue;
        }
        take(s);
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') --depth;
    }
}

}  // namespace voziv
