// Where the du output comes from: standard input, or for tests and fuzz
// targets a piece of memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace voziv {

// du's lines, or a JSON export of a disk-usage scanner.
enum class InputKind { unknown, duLines, jsonExport };

struct Input {
    int fd = 0;
    bool fromMemory = false;
    std::string_view memory;  // what is still to be read, when fromMemory
    std::string putBack;      // read already, and to be read again first
    bool ended = false;       // a read found the end: a terminal's end of file is not read twice
    InputKind kind = InputKind::unknown;  // once its first bytes have told
};

extern Input in;

void readFromFd(int fd);
void readFromMemory(std::string_view bytes);

// Reads up to room bytes; 0 at the end of input, and after it. A read error is a Failure
// ("read error", status 5), never taken for the end.
std::size_t readInput(Input& from, char* into, std::size_t room);

// Makes bytes, which were read last, the next to be read.
void putBack(Input& from, std::string bytes);

}  // namespace voziv
