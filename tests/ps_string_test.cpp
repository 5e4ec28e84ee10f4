#include <gtest/gtest.h>

#include "page_text.hpp"
#include "write/output.hpp"
#include "write/ps/ps_string.hpp"

namespace voziv {
namespace {

std::string escaped(std::string_view text) {
    std::string result;
    resetOutput(-1, &result);
    putPsString(text);
    flushOutput();
    return result;
}

// The string as the interpreter reads it back: its bytes.
std::string unescaped(const std::string& literal) {
    std::string bytes;
    for (std::size_t at = 0; at < literal.size(); ++at) {
        if (literal[at] != '\\') {
            bytes += literal[at];
        } else if (literal[at + 1] >= '0' && literal[at + 1] <= '7') {
            bytes += static_cast<char>(std::stoi(literal.substr(at + 1, 3), nullptr, 8));
            at += 3;
        } else {
            bytes += literal[++at];
        }
    }
    return bytes;
}

TEST(PsString, EscapesWhatCouldEndTheStringAndShowsWhatTheFontsHave) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain name", "plain name"},
        {"x) show (y", "x\\) show \\(y"},
        {"a\\", "a\\\\"},
        {"((", "\\(\\("},
        // Control characters have no glyph: one placeholder each.
        {"tab\there", "tab?here"},
        {std::string("\x01\x1f\x7f", 3), "???"},
        // Latin-1 letters as their codes; others, and invalid bytes, one
        // placeholder per character.
        {"M\xc3\xbcller \xc3\x86r\xc3\xb8", "M\\374ller \\306r\\370"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\\351 ?"},
        {"\xe6\x97\xa5\xe6\x9c\xac", "??"},
        {"\xf0\x9f\x98\x80!", "?!"},
        {"\xc2\xa0\xc3\xbf", "\\240\\377"},
        {"\xc2\x80\xc2\x9f", "??"},                  // C1 controls
        {"\xff\x80 \xc0\xaf \xe6\x97", "?? ?? ??"},  // invalid, overlong, cut short
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(escaped(text), expected) << text;
}

// Every byte alone, every two-byte sequence, and text far longer than the
// pieces it is written in, with characters across their ends: what the
// interpreter reads is the name as the page shows it, and the document
// stays printable ASCII.
TEST(PsString, EveryTextReadsBackAsThePageShowsIt) {
    std::vector<std::string> texts;
    for (int a = 1; a < 256; ++a) {
        texts.emplace_back(1, static_cast<char>(a));
        for (int b = 0x80; b < 0xC0; ++b)
            texts.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    std::string longText = "x";
    while (longText.size() < 3 * Output::capacity)
        longText += "\xc3\xbc\xe6\x97\xa5(\x01";
    texts.push_back(longText);
    for (const std::string& text : texts) {
        const std::string literal = escaped(text);
        EXPECT_EQ(unescaped(literal), testing::pageForm(text)) << text;
        for (char c : literal)
            ASSERT_TRUE(c >= ' ' && c <= '~') << text;
    }
}

}  // namespace
}  // namespace voziv
