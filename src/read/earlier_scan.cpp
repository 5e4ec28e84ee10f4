#include "read/earlier_scan.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/failure.hpp"
#include "read/du_reader.hpp"
#include "read/input.hpp"
#include "tree/comparison.hpp"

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

void readEarlierScan(const std::string& file) {
    EarlierScan& scan = earlierScan;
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

}  // namespace voziv
