/*
 * Defines the process-wide settings record and the call that resets it.
 */
#include "settings/settings.hpp"

namespace voziv {

Settings settings;

void installDefaults() {
    // A value-initialized Settings carries each field's default.
    settings = Settings{};
}

}  // namespace voziv
