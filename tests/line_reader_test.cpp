#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "read/input.hpp"
#include "read/line_reader.hpp"

namespace voziv {
namespace {

struct Split {
    std::vector<std::string> lines;
    char terminator;
    std::size_t bytesSearched;
};

Split splitAll() {
    LineReader reader;
    Split result;
    std::string_view line;
    while (nextLine(reader, line))
        result.lines.emplace_back(line);
    result.terminator = reader.terminator;
    result.bytesSearched = reader.bytesSearched;
    return result;
}

Split split(const std::string& input) {
    readFromMemory(input);
    return splitAll();
}

// As from du through a pipe: the reads return pieces of the writer's size.
Split splitFromPipe(const std::string& input, std::size_t piece) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    std::thread writer([&] {
        for (std::size_t at = 0; at < input.size(); at += piece) {
            std::size_t n = std::min(piece, input.size() - at);
            EXPECT_EQ(::write(fds[1], input.data() + at, n), static_cast<ssize_t>(n));
        }
        ::close(fds[1]);
    });
    readFromFd(fds[0]);
    Split result = splitAll();
    writer.join();
    ::close(fds[0]);
    readFromFd(0);
    return result;
}

using Lines = std::vector<std::string>;
using namespace std::string_literals;

TEST(LineReader, SplitsAtTheTerminatorThatComesFirst) {
    EXPECT_EQ(split("1 a\n2 b\n").lines, (Lines{"1 a", "2 b"}));
    EXPECT_EQ(split("1 a\n2 b").lines, (Lines{"1 a", "2 b"}));
    EXPECT_EQ(split("").lines, Lines{});
    EXPECT_EQ(split("\n\n").lines, (Lines{"", ""}));
    Split nul = split(
        "1 a\0"s
        "2 b\nc\0"s
        "3 d"s);
    EXPECT_EQ(nul.terminator, '\0');
    EXPECT_EQ(nul.lines, (Lines{"1 a", "2 b\nc", "3 d"}));
    // du -0 output whose first path holds a newline.
    Split forged = split(
        "4\t./x\n999999 y\0"s
        "6\t.\0"s);
    EXPECT_EQ(forged.terminator, '\0');
    EXPECT_EQ(forged.lines, (Lines{"4\t./x\n999999 y", "6\t."}));
    // Past the first block a NUL is only a byte of a newline-terminated line.
    std::string filler(1u << 20, 'f');
    Split newline = split("1 a\n" + filler + "\n2 x\0y\n"s);
    EXPECT_EQ(newline.terminator, '\n');
    EXPECT_EQ(newline.lines, (Lines{"1 a", filler, "2 x"}));
}

TEST(LineReader, NewlineTextEndsAtANulOrLosesItsCarriageReturn) {
    std::string filler(1u << 20, 'f');  // past the first block, NULs are bytes of lines
    EXPECT_EQ(split(filler + "\n4 ./a\r\n4 ./b\r\r\n4 ./c\0junk\r\n4 ./d\r\0x\n\0\n5 e\r"s).lines,
              (Lines{filler, "4 ./a", "4 ./b\r", "4 ./c", "4 ./d\r", "", "5 e"}));
    // In NUL records a carriage return may end a name.
    EXPECT_EQ(split("4 ./a\r\0"s
                    "5 ./b\0"s)
                  .lines,
              (Lines{"4 ./a\r", "5 ./b"}));
}

TEST(LineReader, LinesOfAnyLengthAcrossBlocks) {
    // Lines that straddle the reader's block boundaries, and one of 10 MB.
    std::string input;
    Lines expected;
    for (std::size_t length : {1u << 20, (1u << 20) - 1, 4175u, 4176u, 10u << 20, 3u}) {
        std::string line = std::to_string(length) + " ";
        line.resize(length, 'x');
        expected.push_back(line);
        input += line + "\n";
    }
    EXPECT_EQ(split(input).lines, expected);
}

TEST(LineReader, ModeIsFoundFarIntoALongFirstLine) {
    std::string first(3u << 20, 'y');
    Split result = split("1 " + first + "\0"s + "2 z\n"s);
    EXPECT_EQ(result.terminator, '\0');
    EXPECT_EQ(result.lines, (Lines{"1 " + first, "2 z\n"}));
}

// However the reads cut the input, the same lines, and each byte searched
// a bounded number of times: a long line in small pieces is not searched
// again from its start at every piece.
TEST(LineReader, PiecesFromAPipeGiveTheSameLinesForLinearWork) {
    const std::string line(16u << 20, 'a');
    const std::string inputs[] = {
        line,
        "1 " + line + "\n2 b\n",
        "1 " + line + "\0"s + "2 z\n"s,
        "4\t./x\n999999 y\0"s + "6\t.\0"s,
        "1 a\n" + line + "\n2 x\0y\n"s,
        "1 ./a\0junk\r\n2 b\r\n" + line + "\r\n3 \0\n"s,
    };
    for (const std::string& input : inputs) {
        Split whole = split(input);
        EXPECT_LE(whole.bytesSearched, 3 * input.size());
        for (std::size_t piece : {4096u, 65536u}) {
            Split pieces = splitFromPipe(input, piece);
            EXPECT_EQ(pieces.terminator, whole.terminator);
            EXPECT_EQ(pieces.lines, whole.lines);
            EXPECT_LE(pieces.bytesSearched, 3 * input.size()) << input.substr(0, 10);
        }
    }
}

}  // namespace
}  // namespace voziv
