/*
 * Fills a block grey when gathered, white at the root or with no colour step, and otherwise with a
 * full hue set by its ordinal.
 */
#include "chart/colour.hpp"

#include "chart/blocks.hpp"
#include "settings/settings.hpp"

namespace voziv {

Fill fillOf(const Block& block) {
    if (block.gathered != 0) return gatheredFill;
    if (block.depth == 0 || settings.colorStep == 0) return white;
    // The hues wrap round the circle.
    const std::int64_t hue = (block.ordinal * settings.colorStep) & (hueSteps - 1);
    // With ordinal 3 and step 12000, 36000 & 32767 gives 3232, a hue of about 0.099.
    return {static_cast<double>(hue) / hueSteps, 1, 1};
}

}  // namespace voziv
