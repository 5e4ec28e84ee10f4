#include "read/earlier_scan.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/failure.hpp"
#include "read/du_reader.hpp"
#include "read/input.hpp"
#include "tree/comparison.hpp"
#include "tree/series.hpp"

namespace voziv {

namespace {

// Reads the scan from fd; a failure names the file. Nothing says what
// unit the earlier scan's plain counts are in: -unit is today's.
void readFrom(int fd, EarlierScan& scan) {
    Input input;
    input.fd = fd;
    try {
        scan.path = readScan(input, scan.tree, 0);
    } catch (const Failure& failure) {
        const bool readError = failure.status == exitIoError;
        fail("-diff " + scan.file + ": " + failure.message,
             readError ? exitBadArgument : failure.status);
    }
}

}  // namespace

namespace {

// Reads file into scan; every failure names the file.
void readScanFile(const std::string& file, EarlierScan& scan) {
    scan = EarlierScan{file, {}, {}, 0};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("-diff " + file + ": " + std::strerror(errno) + "\n", exitBadArgument);
    struct stat status {};
    if (::fstat(fd, &status) == 0) scan.when = status.st_mtime;
    try {
        readFrom(fd, scan);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    if (scan.tree.hasScanTime) scan.when = scan.tree.scanTime;  // an export's own date
    const Node* root = scan.tree.root;
    if (scan.path.empty() && root->child == nullptr && root->size == 0) {
        fail("-diff " + file + ": no du output in it\n", exitBadInput);
    }
}

// The files a -diff names: itself, or a directory's regular files in the
// order of their names (the series orders them by time in the end).
void addScanFiles(const std::string& given, std::vector<std::string>& files) {
    std::error_code error;
    if (!std::filesystem::is_directory(given, error)) {
        files.push_back(given);
        return;
    }
    std::vector<std::string> found;
    std::filesystem::directory_iterator entry(given, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        std::error_code ignored;  // a dangling link is no regular file
        if (entry->is_regular_file(ignored)) found.push_back(entry->path().string());
    }
    if (error) fail("-diff " + given + ": " + error.message() + "\n", exitBadArgument);
    if (found.empty()) fail("-diff " + given + ": no file in the directory\n", exitBadInput);
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

// One earlier scan of a series, read into an arena of its own and released
// once matched in.
void addScanToSeries(const std::string& file) {
    NodeArena arena;
    EarlierScan scan;
    useArena(&arena);
    try {
        readScanFile(file, scan);
    } catch (...) {
        useArena(nullptr);
        releaseArena(arena);
        throw;
    }
    useArena(nullptr);  // the series' own names outlive the scan
    try {
        addToSeries(scan);
    } catch (...) {
        releaseArena(arena);
        throw;
    }
    scan = EarlierScan{};
    releaseArena(arena);
}

}  // namespace

void readEarlierScan(const std::string& file) {
    series = Series{};
    readScanFile(file, earlierScan);
}

void readEarlierScans(const std::vector<std::string>& given) {
    std::vector<std::string> files;
    for (const std::string& name : given)
        addScanFiles(name, files);
    if (files.size() == 1) return readEarlierScan(files.front());
    earlierScan = EarlierScan{};
    startSeries(files.size());
    for (const std::string& file : files)
        addScanToSeries(file);
}

}  // namespace voziv
