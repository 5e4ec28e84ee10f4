/*
 * Runs voziv inside the test process. parseOptions hands a command line to getopt, documentFor
 * charts in-memory input into a string, and linesOf and recordsOf split that document for checks.
 */
#include "in_process.hpp"

#include <algorithm>

#include "read/input.hpp"
#include "run.hpp"
#include "settings/command_line.hpp"
#include "tree/node.hpp"
#include "write/output.hpp"
#include "write/ps/document.hpp"

namespace voziv::testing {

void parseOptions(std::vector<std::string> args) {
    // argv[0] holds the program name, as on a real command line.
    args.insert(args.begin(), "voziv");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // argv ends with a null pointer, as a real one does.
    argv.push_back(nullptr);
    getopt(static_cast<int>(args.size()), argv.data());
}

std::string documentFor(std::string_view input) {
    std::string document;
    releaseNodes();
    readFromMemory(input);
    resetOutput(-1, &document);
    runChart(pageDocument);
    flushOutput();
    return document;
}

std::vector<std::string> linesOf(const std::string& document) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final newline adds no empty line: "a\nb\n" gives {"a", "b"}.
    while (start < document.size()) {
        std::size_t end = document.find('\n', start);
        if (end == std::string::npos) end = document.size();
        lines.push_back(document.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> recordsOf(const std::string& document) {
    std::vector<std::string> lines = linesOf(document);
    auto first = std::find(lines.begin(), lines.end(), "{ rectShow } loop");
    // Records lie strictly between the "{ rectShow } loop" line and the next "-1" line; without
    // the first marker the result is empty.
    auto last = std::find(first, lines.end(), "-1");
    if (first == lines.end()) return {};
    return {first + 1, last};
}

}  // namespace voziv::testing
