// The fills of the schemes that tell something: black labels readable on
// every one (WCAG contrast 4.5:1 or better), and the steps of each scale
// apart from each other.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "model/colour.hpp"

namespace voziv {
namespace {

// sRGB of a fill as sethsbcolor makes it, then WCAG's relative luminance.
double luminance(const Fill& fill) {
    const double h = 6 * (fill.hue - std::floor(fill.hue)), s = fill.saturation;
    const double v = fill.brightness, f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const double* c = rgb[static_cast<int>(h) % 6];
    auto linear = [](double u) {
        u = std::round(u * 255) / 255;  // as an 8-bit device shows it
        return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
}

void expectReadable(const Fill& fill, const std::string& what) {
    const double contrast = (luminance(fill) + 0.05) / 0.05;
    EXPECT_GE(contrast, 4.5) << what << ": " << fill.hue << " " << fill.saturation << " "
                             << fill.brightness;
}

using Key = std::tuple<double, double, double>;
Key keyOf(const Fill& f) {
    return {f.hue, f.saturation, f.brightness};
}

TEST(Colours, BlackLabelsAreReadableOnEveryFillOfTheSchemes) {
    for (int slot = 0; slot < branchHues; ++slot) {
        for (std::int64_t depth = 1; depth <= 80; ++depth)
            expectReadable(branchFill(slot, depth), "branch " + std::to_string(slot));
    }
    const std::int64_t whole = 1000000;
    std::set<Key> changes;
    for (std::int64_t before = 0; before <= 2 * whole; before += whole / 50) {
        for (std::int64_t after = 0; after <= 2 * whole; after += whole / 300) {
            const Fill fill = changeFill(true, before, after, whole);
            expectReadable(fill, "change " + std::to_string(after - before));
            changes.insert(keyOf(fill));
        }
    }
    changes.insert(keyOf(changeFill(false, 0, 5, whole)));
    EXPECT_EQ(changes.size(), 8u);  // three each way, unchanged, new
    std::set<Key> ages;
    for (double days = 0; days < 40 * 366; days = days * 1.1 + 0.5) {
        const Fill fill = ageFill(true, static_cast<std::int64_t>(days * 86400));
        expectReadable(fill, "age " + std::to_string(days));
        ages.insert(keyOf(fill));
    }
    ages.insert(keyOf(ageFill(false, 0)));
    EXPECT_EQ(ages.size(), 6u);
}

// The scales go one way: each step of -age's darker than the one before
// (old and new apart in lightness, not in hue alone), -diff's lighter
// towards unchanged from either side.
TEST(Colours, ScalesRunInLightness) {
    const std::int64_t day = 86400;
    double previous = 2;
    for (std::int64_t age : {day, 20 * day, 200 * day, 800 * day, 2000 * day}) {
        EXPECT_LT(luminance(ageFill(true, age)), previous) << age / day << " days";
        previous = luminance(ageFill(true, age));
    }
    EXPECT_EQ(keyOf(ageFill(false, 0)), keyOf(white));
    for (int sign : {-1, 1}) {
        previous = luminance(changeFill(true, 1000, 1000, 1000));
        for (std::int64_t change : {1, 50, 500}) {
            const double now = luminance(changeFill(true, 1000, 1000 + sign * change, 1000));
            EXPECT_LT(now, previous) << sign * change;
            previous = now;
        }
    }
}

}  // namespace
}  // namespace voziv
