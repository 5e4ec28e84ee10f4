#include "model/page_palette.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace voziv {

namespace {

// What a fill's contrast with its label must reach: 4.5:1, and a margin for
// the rounding of each channel to a byte.
constexpr double legible = 4.6;
constexpr double step = 0.01;

// As sethsbcolor makes RGB of a fill: the hue at full strength, washed out
// towards white by the saturation, darkened by the brightness; each
// channel rounded to a byte as the page writes it.
std::array<double, 3> channelsOf(const Fill& fill) {
    const double h = 6.0 * (fill.hue - std::floor(fill.hue));
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double hues[6][3] = {{1, f, 0},     {1 - f, 1, 0}, {0, 1, f},
                               {0, 1 - f, 1}, {f, 0, 1},     {1, 0, 1 - f}};
    std::array<double, 3> rgb{};
    for (int k = 0; k < 3; ++k) {
        const double value = fill.brightness * (1 - fill.saturation * (1 - hues[sector][k]));
        rgb[k] = std::round(std::clamp(value, 0.0, 1.0) * 255) / 255;
    }
    return rgb;
}

double luminanceOf(const Fill& fill) {
    const std::array<double, 3> rgb = channelsOf(fill);
    constexpr double weights[3] = {0.2126, 0.7152, 0.0722};
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        const double c = rgb[k];
        sum += weights[k] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// Dark fills start from this brightness (a white block is a mid grey),
// so that lighter fills stay lighter.
constexpr double darkBrightness = 0.5;

}  // namespace

double contrastOf(const Fill& a, const Fill& b) {
    const double la = luminanceOf(a), lb = luminanceOf(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Fill pageFill(const Fill& fill, PageScheme scheme) {
    Fill shown = fill;
    if (scheme == PageScheme::light) {
        while (contrastOf(shown, lightText) < legible && shown.brightness < 1) {
            if (shown.saturation > 0) {
                shown.saturation = std::max(0.0, shown.saturation - step);
            } else {
                shown.brightness = std::min(1.0, shown.brightness + step);
            }
        }
        while (contrastOf(shown, lightText) < legible && shown.saturation > 0)
            shown.saturation = std::max(0.0, shown.saturation - step);
        return shown;
    }
    shown.brightness = darkBrightness * fill.brightness;
    while (shown.brightness > 0 && contrastOf(shown, darkText) < legible)
        shown.brightness = std::max(0.0, shown.brightness - step);
    return shown;
}

Fill pageBackground(PageScheme scheme) {
    return scheme == PageScheme::light ? backgroundFill : Fill{0, 0, 0.12};
}

Fill pageGathered(PageScheme scheme) {
    return scheme == PageScheme::light ? gatheredFill : Fill{0, 0, 0.3};
}

Fill pageDimmed(PageScheme scheme) {
    return scheme == PageScheme::light ? Fill{0, 0, 0.96} : Fill{0, 0, 0.17};
}

}  // namespace voziv
