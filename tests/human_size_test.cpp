// Sizes in labels are written as du writes them; coreutils' numfmt, which
// rounds the same way, says what that is for du -h and du --si.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "read/du_line.hpp"
#include "read/du_size.hpp"
#include "run_program.hpp"

namespace voziv {
namespace {

std::string written(std::int64_t size, const SizeForm& form) {
    char text[widestSizeText];
    return std::string(text, formatDuSize(text, size, form));
}

SizeForm styled(SizeStyle style, std::int64_t unit = 1, std::string suffix = "", char point = '.') {
    return {style, unit, std::move(suffix), point};
}

TEST(HumanSize, AsCoreutilsWritesIt) {
    std::vector<std::int64_t> sizes = {
        0,     1,      999,     1000,    1023,    1024, 1025,    1536,      10239,          10240,
        10241, 999999, 1048575, 1048576, 1572864, 4100, 1100000, INT64_MAX, (1LL << 60) - 1};
    std::mt19937_64 random(9);
    for (int i = 0; i < 500; ++i)
        sizes.push_back(static_cast<std::int64_t>(random() >> (1 + random() % 63)));
    std::string numbers;
    for (std::int64_t size : sizes)
        numbers += std::to_string(size) + "\n";
    const std::pair<const char*, SizeStyle> styles[] = {{"--to=iec", SizeStyle::binary},
                                                        {"--to=si", SizeStyle::decimal}};
    for (const auto& [to, style] : styles) {
        testing::ProgramResult r = testing::runProgram({"numfmt", to, "--round=up"}, numbers);
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream theirs(r.out);
        for (std::int64_t size : sizes) {
            std::string expected;
            std::getline(theirs, expected);
            // du --si writes the "k" of kilo in lower case; numfmt does not.
            if (style == SizeStyle::decimal)
                std::replace(expected.begin(), expected.end(), 'K', 'k');
            EXPECT_EQ(written(size, styled(style)), expected) << to << " " << size;
        }
    }
    // du writes no negative size; one is its magnitude with a sign.
    EXPECT_EQ(written(-2048, styled(SizeStyle::binary)), "-2.0K");
    EXPECT_EQ(written(1572864, styled(SizeStyle::binary, 1, "", ',')), "1,5M");
    EXPECT_EQ(written(2097153, styled(SizeStyle::unit, 1 << 20, "M")), "3M");
    EXPECT_EQ(written(209000, styled(SizeStyle::unit, 1000, "kB")), "209kB");
    EXPECT_EQ(written(-5, styled(SizeStyle::counts)), "-5");
}

// Each text du writes reads into bytes that are written as the same text,
// in the form that the whole input settles on.
TEST(HumanSize, SizesReadComeBackAsDuWroteThem) {
    struct Input {
        std::vector<std::string> sizes;
        SizeStyle style;
        bool decimal = false;  // -si
    };
    const Input inputs[] = {
        {{"4.9G", "9.2G", "9.9K", "1023", "0", "4.0K", "1.3M", "10K", "1.0M"}, SizeStyle::binary},
        {{"4.1k", "308k", "999", "1.0k", "5.1M", "9.9G"}, SizeStyle::decimal},
        {{"1.1M", "12G", "512"}, SizeStyle::decimal, true},
        {{"1,5M", "4,9G", "12K"}, SizeStyle::binary},
        {{"2M", "0M", "15M"}, SizeStyle::unit},
        {{"209kB", "0kB"}, SizeStyle::unit},
        {{"6MB", "1MB"}, SizeStyle::unit},
        {{"300KiB", "4892KiB"}, SizeStyle::unit},
        {{"12", "4096"}, SizeStyle::counts},
    };
    for (const Input& input : inputs) {
        SizeEvidence evidence;
        std::vector<std::int64_t> bytes;
        for (const std::string& text : input.sizes) {
            SizeText size;
            const std::string line = text + " x";  // size.suffix points into it
            ASSERT_GT(readDuSize(line, input.decimal, false, size), 0u) << text;
            noteSize(evidence, size);
            bytes.push_back(size.value);
        }
        const SizeForm form = settleForm(evidence, input.decimal);
        EXPECT_EQ(form.style, input.style) << input.sizes.front();
        const bool again = needsDecimalReading(evidence, input.decimal);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const std::int64_t size = again ? asDecimalReading(bytes[i]) : bytes[i];
            EXPECT_EQ(written(size, form), input.sizes[i]);
        }
    }
}

}  // namespace
}  // namespace voziv
