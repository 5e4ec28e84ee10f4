#include "common/notice.hpp"

#include <unistd.h>

namespace voziv {

void notice(std::string_view text) {
    // Standard error that cannot be written to has no one to tell.
    ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    (void)ignored;
}

}  // namespace voziv
