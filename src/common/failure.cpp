#include "common/failure.hpp"

#include <unistd.h>

#include <utility>

namespace voziv {

void fail(std::string message, int status, bool showUsage) {
    throw Failure{std::move(message), status, showUsage};
}

void note(const std::string& message) {
    ssize_t ignored = ::write(STDERR_FILENO, message.data(), message.size());
    (void)ignored;
}

}  // namespace voziv
