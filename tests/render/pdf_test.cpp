// The PDF document against the PostScript page it spells, through the
// programs that read it: qpdf checks its structure, pdfinfo its page,
// Ghostscript renders both and pdftotext and txtwrite read their texts.
// The input is an ncdu export, whose scan date makes the charts of two
// runs the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "ghostscript.hpp"
#include "run_program.hpp"
#include "temp_dir.hpp"

namespace voziv::testing {
namespace {

namespace fs = std::filesystem;

// Names the page could get wrong: Latin-1 letters, a hyphen on a page
// whose fonts are re-encoded, PostScript's and PDF's string delimiters,
// a character the fonts lack, and one too long for its cell.
const char* const oddNames[] = {
    "café", "Müller", "x86_64-linux-gnu", "a(b)c\\d",
    "日本", "Ærø-ĳ",  "unbalanced)(",     "a-name-that-is-much-too-long-for-the-width-of-its-cell"};

std::string exportOf(const fs::path& dir) {
    ProgramResult r = runProgram({"ncdu", "-0", "-e", "--ignore-config", "-o", "-", dir.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// A tree of the odd names with files of uneven apparent sizes, and a real
// one: the system's documentation.
const std::string& oddTree() {
    static const std::string scan = [] {
        TempDir dir;
        std::uintmax_t size = 40'000;
        for (const char* name : oddNames) {
            fs::create_directories(dir / "top" / name / "sub");
            writeFile(dir / "top" / name / "sub" / "f", std::string(size, 'x'));
            writeFile(dir / "top" / name / "g", std::string(size / 3, 'y'));
            size = size * 3 / 4;
        }
        return exportOf(dir / "top");
    }();
    return scan;
}

const std::string& realTree() {
    static const std::string scan = exportOf("/usr/share/doc");
    return scan;
}

struct Case {
    const char* name;
    const std::string& (*input)();
    std::vector<std::string> args;
    double width, height;  // of the page pdfinfo reports, in points
    int rotation;
    bool likePage = true;  // drawn as the PostScript page draws it
    const char* notice = "";
};

// A landscape page is its portrait paper, turned upright by the viewer.
const Case cases[] = {
    {"OddA4", oddTree, {"-apparent"}, 595.276, 841.89, 0},
    {"OddLatin1Fit", oddTree, {"-apparent", "-fit", "-color", "-fs", "11"}, 595.276, 841.89, 0},
    {"RealA3", realTree, {"-a3", "-color"}, 841.89, 1190.55, 0},
    {"RealB5Fit", realTree, {"-b5", "-min", "1", "-fit"}, 515.906, 728.504, 0},
    {"RealUsLand", realTree, {"-us", "-land", "-color"}, 612, 792, 270},
    {"RealLandAge", realTree, {"-land", "-age", "-fit"}, 595.276, 841.89, 270},
    {"OddEps", oddTree, {"-apparent", "-eps", "400", "300", "-color"}, 400, 300, 0},
    {"RealEpsLand", realTree, {"-land", "-eps", "500", "350.5", "-branch"}, 500, 350.5, 0},
    {"RealHelvetica", realTree, {"-ff", "Helvetica-Bold", "-fs", "9"}, 595.276, 841.89, 0},
    {"FontMapped",
     realTree,
     {"-ff", "DejaVuSans-Oblique"},
     595.276,
     841.89,
     0,
     false,
     "DejaVuSans-Oblique is drawn as Helvetica-Oblique"},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PdfTest : public ::testing::TestWithParam<Case> {};

std::vector<std::string> with(std::vector<std::string> args, const char* word) {
    args.push_back(word);
    return args;
}

ProgramResult runOn(const std::vector<std::string>& argv, const std::string& document) {
    TempDir dir;
    writeFile(dir / "chart.pdf", document);
    std::vector<std::string> command = argv;
    command.push_back((dir / "chart.pdf").string());
    if (command[0] == "pdftotext") command.push_back("-");
    return runProgram(command);
}

// "Page size:       595.276 x 841.89 pts (A4)", and the like.
std::string field(const std::string& info, const std::string& name) {
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(name + ":")) {
            const std::size_t value = line.find_first_not_of(' ', name.size() + 1);
            return line.substr(value);
        }
    }
    return "";
}

// The words of a text, in order of their bytes: the two documents need not
// set their texts in the same runs, only the same words.
std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    std::sort(words.begin(), words.end());
    return words;
}

std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The PostScript page's image turned as a viewer turns its landscape page.
Image upright(const Image& page, int rotation) {
    if (rotation == 0) return page;
    Image turned{page.height, page.width, std::vector<unsigned char>(page.rgb.size())};
    for (int y = 0; y < turned.height; ++y) {
        for (int x = 0; x < turned.width; ++x) {
            const int from = 3 * (x * page.width + (page.width - 1 - y));
            std::copy_n(&page.rgb[from], 3, &turned.rgb[3 * (y * turned.width + x)]);
        }
    }
    return turned;
}

bool near(const Rgb& p, const Rgb& q) {
    return std::abs(p.r - q.r) <= 8 && std::abs(p.g - q.g) <= 8 && std::abs(p.b - q.b) <= 8;
}

// Whether the other image has the pixel's colour within one pixel of it:
// text set turned on the paper is rasterised a pixel apart here and there.
bool foundNear(const Image& other, int x, int y, const Rgb& colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < other.width && v < other.height &&
                near(other.at(u, v), colour)) {
                return true;
            }
        }
    }
    return false;
}

// Pixels of either image that the other lacks, but for the date: the page
// right-aligns it with the width of its line end too, which the document
// leaves out. Its words are compared as text.
long differingPixels(const Image& a, const Image& b, int titleRows) {
    long count = 0;
    for (int y = 0; y < a.height; ++y) {
        const int columns = y < titleRows ? a.width / 2 : a.width;
        for (int x = 0; x < columns; ++x) {
            count += !foundNear(b, x, y, a.at(x, y)) || !foundNear(a, x, y, b.at(x, y));
        }
    }
    return count;
}

void comparePictures(const std::string& page, const std::string& pdf, const Case& c) {
    const bool figure = std::find(c.args.begin(), c.args.end(), "-eps") != c.args.end();
    constexpr double dpi = 144;
    const Image ps = upright(renderImage(page, {figure, 0, 0, !figure}, dpi), c.rotation);
    const Image drawn = renderImage(pdf, {false, 0, 0, true}, dpi);
    ASSERT_EQ(drawn.width, ps.width);
    ASSERT_EQ(drawn.height, ps.height);
    // Above the drawing: the margin of a page, a figure's band for its title.
    const double band = figure ? 20 : 50;
    const long differing = differingPixels(ps, drawn, static_cast<int>(band * dpi / 72));
    // Text set turned on the paper is rasterised otherwise here and there.
    const long pixels = static_cast<long>(ps.rgb.size() / 3);
    EXPECT_LE(differing, c.rotation == 0 ? pixels / 10000 : pixels / 2000)
        << differing << " pixels differ from the PostScript page's";
}

void compareTexts(const std::string& page, const std::string& pdf) {
    std::string shown;
    for (const TextSpan& span : extractText(page, {false, 0, 0, true}))
        shown += utf8(span.text) + "\n";
    const ProgramResult text = runOn({"pdftotext", "-raw", "-enc", "UTF-8"}, pdf);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(wordsOf(text.out), wordsOf(shown));
}

TEST_P(PdfTest, ReadersFindThePageThePostScriptDocumentDraws) {
    const Case& c = GetParam();
    const std::string& input = c.input();
    const ProgramResult pdf = runVoziv(with(c.args, "-pdf"), input);
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(runVoziv(with(c.args, "-pdf"), input).out, pdf.out) << "two runs differ";
    EXPECT_NE(pdf.err.find(c.notice), std::string::npos) << pdf.err;
    if (*c.notice == '\0') {
        EXPECT_EQ(pdf.err, "");
    }

    const ProgramResult check = runOn({"qpdf", "--check"}, pdf.out);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const ProgramResult info = runOn({"pdfinfo"}, pdf.out);
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(field(info.out, "Pages"), "1");
    double width = 0, height = 0;
    std::istringstream size(field(info.out, "Page size"));
    std::string by;
    size >> width >> by >> height;
    EXPECT_NEAR(width, c.width, 0.01);
    EXPECT_NEAR(height, c.height, 0.01);
    EXPECT_EQ(field(info.out, "Page rot"), std::to_string(c.rotation));
    EXPECT_TRUE(field(info.out, "Title").starts_with("The ")) << info.out;
    EXPECT_EQ(field(info.out, "Creator"), "voziv " VOZIV_VERSION);
    EXPECT_EQ(field(info.out, "CreationDate"), "");
    if (!c.likePage) return;

    const ProgramResult page = runVoziv(c.args, input);
    ASSERT_EQ(page.status, 0) << page.err;
    comparePictures(page.out, pdf.out, c);
    compareTexts(page.out, pdf.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every Latin-1 name reads as written, the others with the placeholder;
// the hyphen is a hyphen, not the wider minus sign.
TEST(PdfText, NamesReadAsWritten) {
    const ProgramResult pdf = runVoziv({"-apparent", "-pdf"}, oddTree());
    const ProgramResult text = runOn({"pdftotext", "-raw", "-enc", "UTF-8"}, pdf.out);
    for (const char* name :
         {"café", "Müller", "x86_64-linux-gnu", "a(b)c\\d", "unbalanced)(", "??", "Ærø-?"}) {
        EXPECT_NE(text.out.find(std::string(name) + " ("), std::string::npos) << name;
    }
}

// A reproducible build says when it was made; the same bytes otherwise.
TEST(PdfText, CreationDateOnlyFromSourceDateEpoch) {
    const ProgramResult pdf =
        runProgram({"env", "SOURCE_DATE_EPOCH=1700000000", vozivBinary(), "-pdf"}, "4\t/tmp\n");
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    const ProgramResult info = runOn({"pdfinfo", "-isodates"}, pdf.out);
    EXPECT_EQ(field(info.out, "CreationDate"), "2023-11-14T22:13:20Z") << info.out;
}

// What the page refuses the document refuses alike.
TEST(PdfText, RefusesWhatThePageRefuses) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-fs", "0"}, {"-eps", "0", "10"}, {"-ncols", "81"}}) {
        const ProgramResult page = runVoziv(args, "4\t/tmp\n");
        const ProgramResult pdf = runVoziv(with(args, "-pdf"), "4\t/tmp\n");
        EXPECT_NE(page.status, 0);
        EXPECT_EQ(pdf.status, page.status);
        EXPECT_EQ(pdf.err, page.err);
        EXPECT_EQ(pdf.out, page.out);
    }
}

}  // namespace
}  // namespace voziv::testing
