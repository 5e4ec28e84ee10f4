/*
 * Keeps one global input and reads from it in order: put-back bytes first, then either the memory
 * piece or the descriptor.
 */
#include "read/input.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/failure.hpp"

namespace voziv {

Input in;

// Assigning a fresh Input also clears putBack, ended and kind from any earlier input.
void readFromFd(int fd) {
    in = Input{};
    in.fd = fd;
}

void readFromMemory(std::string_view bytes) {
    in = Input{};
    in.fd = -1;
    in.fromMemory = true;
    in.memory = bytes;
}

std::size_t readInput(Input& from, char* into, std::size_t room) {
    if (!from.putBack.empty()) {
        const std::size_t n = std::min(room, from.putBack.size());
        std::memcpy(into, from.putBack.data(), n);
        from.putBack.erase(0, n);
        return n;
    }
    if (from.fromMemory) {
        const std::size_t n = std::min(room, from.memory.size());
        std::memcpy(into, from.memory.data(), n);
        from.memory.remove_prefix(n);
        return n;
    }
    // Once a read has returned 0, the descriptor is not read again.
    if (from.ended) return 0;
    for (;;) {
        ssize_t n = ::read(from.fd, into, room);
        from.ended = n == 0;
        if (n >= 0) return static_cast<std::size_t>(n);
        // A read interrupted by a signal is retried, and any other error fails.
        if (errno != EINTR) fail("read error\n", exitIoError);
    }
}

void putBack(Input& from, std::string bytes) {
    // Prepending makes these bytes come before what was put back earlier.
    from.putBack = std::move(bytes) + from.putBack;
}

}  // namespace voziv
