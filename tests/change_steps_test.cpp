// -diff's fill of a block held to tests/change_steps.txt, the cases the
// page's own rule (series.js, tests/browser/change_steps_test.js) answers
// too: the step is the fill's place in the scale the legend and the page
// list.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "model/colour.hpp"
#include "settings/settings.hpp"

namespace voziv {
namespace {

int stepOf(const Fill& fill, std::span<const ScaleStep> scale) {
    int found = -1;
    for (std::size_t k = 0; k < scale.size(); ++k) {
        const Fill& step = scale[k].fill;
        if (step.hue == fill.hue && step.saturation == fill.saturation &&
            step.brightness == fill.brightness) {
            EXPECT_EQ(found, -1) << "two steps with one fill";
            found = static_cast<int>(k);
        }
    }
    return found;
}

TEST(ChangeSteps, FillsAsTheCasesSay) {
    const Settings saved = settings;
    settings.colours = ColourScheme::diff;
    const std::span<const ScaleStep> scale = schemeScale();
    settings = saved;
    ASSERT_EQ(scale.size(), 8u);
    std::ifstream file(std::string(VOZIV_TEST_DATA) + "/change_steps.txt");
    ASSERT_TRUE(file) << "no change_steps.txt";
    std::string line;
    int lineNumber = 0, cases = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int known = 0, step = 0;
        std::int64_t before = 0, after = 0, whole = 0;
        ASSERT_TRUE(fields >> known >> before >> after >> whole >> step)
            << "line " << lineNumber << ": " << line;
        EXPECT_EQ(stepOf(changeFill(known != 0, before, after, whole), scale), step)
            << "line " << lineNumber << ": " << line;
        ++cases;
    }
    EXPECT_GT(cases, 40);
}

}  // namespace
}  // namespace voziv
