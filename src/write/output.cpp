/*
 * Collects the document's bytes in the one global Output and hands them on when the buffer fills,
 * either to the file descriptor through write(2) or appended to a capture string. Each put
 * function reserves room first, flushing if needed, then copies or formats straight into the
 * buffer. The sent count advances with every flush, so sent plus length stays the document's byte
 * offset. After a failed write the output is marked failed, and every later flush raises again at
 * once.
 */
#include "write/output.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/failure.hpp"

namespace voziv {

Output out;

namespace {

// False when the system refuses the bytes.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        // An interrupted call is retried; a zero-byte write counts as failure, so the loop cannot
        // spin forever.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

void flushOutput() {
    if (out.failed) fail("write error\n", exitIoError);
    std::size_t size = out.length;
    // The buffer is emptied and sent advanced before sending, so position stays consistent even if
    // the write fails.
    out.length = 0;
    out.sent += size;
    if (out.capture != nullptr) {
        out.capture->append(out.buffer, size);
    } else if (!writeAll(out.fd, out.buffer, size)) {
        out.failed = true;
        fail("write error\n", exitIoError);
    }
}

void flushOutputQuietly() noexcept {
    // The result is ignored, since nothing may be raised here.
    if (!out.failed && out.capture == nullptr) writeAll(out.fd, out.buffer, out.length);
    out.length = 0;
}

void resetOutput(int fd, std::string* capture) {
    out.fd = fd;
    out.capture = capture;
    out.failed = false;
    out.length = 0;
    out.sent = 0;
}

void putBytes(std::string_view text) {
    while (!text.empty()) {
        reserveOutput(1);
        // Copies as much as fits, e.g. 300 bytes with 100 free: 100 now, the rest after the next
        // loop's flush.
        const std::size_t n = std::min(text.size(), Output::capacity - out.length);
        std::memcpy(out.buffer + out.length, text.data(), n);
        out.length += n;
        text.remove_prefix(n);
    }
}

void printText(const char* const* lines) {
    for (; *lines != nullptr; ++lines)
        putLine(*lines);
}

void putInt(std::int64_t value) {
    // A signed 64-bit integer takes at most 20 characters, so 24 bytes always hold it.
    reserveOutput(24);
    out.length = static_cast<std::size_t>(formatInt(out.buffer + out.length, value) - out.buffer);
}

void putFixed(double value, int precision) {
    reserveOutput(widestFixed);
    out.length = static_cast<std::size_t>(formatFixed(out.buffer + out.length, value, precision) -
                                          out.buffer);
}

}  // namespace voziv
