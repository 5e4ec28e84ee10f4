// JSON read as a stream of values, piece by piece from the input, without
// building a document: what is held grows with one string, not the input.
// Anything that is not JSON raises a Failure that gives its byte offset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "read/input.hpp"

namespace voziv {

struct JsonStream {
    Input* source = &in;
    std::unique_ptr<char[]> buffer;
    std::size_t at = 0;        // next byte in the buffer
    std::size_t end = 0;       // bytes in the buffer
    std::uint64_t before = 0;  // bytes of the input before the buffer's first
    bool atEnd = false;
};

// The next byte that is not white space, not taken; 0 at the end of input.
char peekJson(JsonStream& s);

// Takes that byte, which must be c.
void expectJson(JsonStream& s, char c);

// A string, its escapes decoded (surrogate pairs as one character, in
// UTF-8); other bytes, UTF-8 or not, as they stand.
void readJsonString(JsonStream& s, std::string& text);

// A number as JSON writes it (no leading zeros), its exponent applied and
// its fraction then dropped; it stops at the 64-bit limits.
std::int64_t readJsonInteger(JsonStream& s);

// true or false; null reads as false.
bool readJsonBoolean(JsonStream& s);

// Passes over one value of any kind, nesting included (without recursion).
void skipJsonValue(JsonStream& s);

// Passes over the rest of the array or object the stream is in, up to and
// including its closing bracket.
void skipJsonRest(JsonStream& s);

// Reads an object from its '{' to its '}': each member's key into key,
// then its value by readValue(), which must read the value whole.
template <typename ReadValue>
void readJsonObject(JsonStream& s, std::string& key, ReadValue readValue) {
    expectJson(s, '{');
    for (bool first = true; peekJson(s) != '}'; first = false) {
        if (!first) expectJson(s, ',');
        readJsonString(s, key);
        expectJson(s, ':');
        readValue();
    }
    ++s.at;
}

// Raises the Failure for input that is not what was expected here.
[[noreturn]] void badJson(JsonStream& s, const char* expected);

}  // namespace voziv
