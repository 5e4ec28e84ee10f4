#include "write/pdf/document.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "common/notice.hpp"
#include "model/font_metrics.hpp"
#include "model/frame.hpp"
#include "model/utf8.hpp"
#include "settings/settings.hpp"
#include "write/output.hpp"
#include "write/pdf/page.hpp"
#include "write/pdf/pdf_number.hpp"

namespace voziv {

namespace {

// The objects of the document, by number; the cross-reference table
// gives each one's byte offset from the document's start.
enum Object { catalog = 1, pages, page, font, content, contentLength, info, objectCount };

struct Objects {
    std::uint64_t start = 0;
    std::array<std::uint64_t, objectCount> offsets{};
};

void beginObject(Objects& objects, Object number) {
    objects.offsets[number] = outputPosition() - objects.start;
    putInt(number);
    putLine(" 0 obj");
}

void endObject() {
    putLine("endobj");
}

// The standard font nearest to the one asked for: a PDF can count only on
// the fourteen standard fonts, of which the text faces are Times,
// Helvetica and Courier in four styles each.
std::string_view pageFont() {
    const std::string_view face = nearestStandardFace(settings.fontname);
    if (face != settings.fontname) {
        notice("voziv: the PDF document names only standard fonts: " + settings.fontname +
               " is drawn as " + std::string(face) + "\n");
    }
    return face;
}

// A viewer shows a landscape page upright: the drawing on the paper is
// turned as the PostScript page turns it, a quarter turn clockwise.
void putPageObjects(Objects& objects, std::string_view face) {
    beginObject(objects, catalog);
    putLine("<< /Type /Catalog /Pages 2 0 R >>");
    endObject();
    beginObject(objects, pages);
    putLine("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    endObject();
    beginObject(objects, page);
    putBytes("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ");
    putPdfNumber(settings.paperWidth, 6);
    putChar(' ');
    putPdfNumber(settings.paperHeight, 6);
    putLine("]");
    if (settings.mode == PageMode::Landscape) putLine("/Rotate 270");
    putBytes("/Resources << /Font << ");
    putBytes(pdfFontResource);
    putLine(" 4 0 R >> /ProcSet [/PDF /Text] >>");
    putLine("/Contents 5 0 R >>");
    endObject();
    beginObject(objects, font);
    putBytes("<< /Type /Font /Subtype /Type1 /BaseFont /");
    putBytes(face);
    putLine(" /Encoding /WinAnsiEncoding >>");
    endObject();
}

// The page's content stream, its length an object of its own that
// follows it, so that the stream is written as it is made. The content's
// last line end is the one before "endstream", which the length leaves out.
void putContent(Objects& objects, const Frame& frame) {
    beginObject(objects, content);
    putLine("<< /Length 6 0 R >>");
    putLine("stream");
    const std::uint64_t begin = outputPosition();
    putPageContent(frame);
    const std::uint64_t length = outputPosition() - begin - 1;
    putLine("endstream");
    endObject();
    beginObject(objects, contentLength);
    putInt(static_cast<std::int64_t>(length));
    putLine("");
    endObject();
}

// A text string in UTF-16 with its byte order mark, in hexadecimal, so that
// the title reads as written in any viewer's document properties; a byte
// that is no UTF-8 becomes the replacement character.
void putTextString(std::string_view utf8) {
    constexpr char hex[] = "0123456789ABCDEF";
    auto unit = [&](unsigned value) {
        const char digits[4] = {hex[value >> 12], hex[(value >> 8) & 15], hex[(value >> 4) & 15],
                                hex[value & 15]};
        putBytes({digits, 4});
    };
    putBytes("<FEFF");
    while (!utf8.empty()) {
        const Utf8Char c = decodeUtf8(utf8);
        utf8.remove_prefix(c.length);
        const char32_t code = c.valid ? c.code : U'\uFFFD';
        if (code < 0x10000) {
            unit(static_cast<unsigned>(code));
        } else {
            unit(static_cast<unsigned>(0xD800 + ((code - 0x10000) >> 10)));
            unit(static_cast<unsigned>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
    }
    putChar('>');
}

// A reproducible build sets SOURCE_DATE_EPOCH to the time it stands for;
// without it the document carries no date of its making, so that the same
// input gives the same bytes.
void putCreationDate() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch == nullptr) return;
    const std::string_view text = epoch;
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), seconds);
    std::tm utc{};
    const auto when = static_cast<std::time_t>(seconds);
    if (error != std::errc() || end != text.end() || seconds < 0 || !gmtime_r(&when, &utc)) return;
    char date[64];
    if (std::strftime(date, sizeof date, "D:%Y%m%d%H%M%SZ", &utc) == 0) return;
    putBytes("/CreationDate (");
    putBytes(date);
    putLine(")");
}

void putInfo(Objects& objects, const Frame& frame) {
    beginObject(objects, info);
    putBytes("<< /Title ");
    putTextString(frame.title);
    putLine("");
    putLine("/Creator (voziv " VOZIV_VERSION ")");
    putCreationDate();
    putLine(">>");
    endObject();
}

// Each entry exactly 20 bytes, as readers expect: offset, generation, kind.
void putCrossReference(const Objects& objects) {
    const std::uint64_t at = outputPosition() - objects.start;
    putLine("xref");
    putBytes("0 ");
    putInt(objectCount);
    putLine("");
    putBytes("0000000000 65535 f\r\n");
    for (int number = 1; number < objectCount; ++number) {
        char entry[21];
        char digits[24];
        const auto offset = static_cast<std::int64_t>(objects.offsets[number]);
        const auto length = static_cast<std::size_t>(formatInt(digits, offset) - digits);
        std::string_view padded = "0000000000";
        padded.remove_suffix(length < 10 ? length : 10);
        std::string_view(padded).copy(entry, padded.size());
        std::string_view(digits, length).copy(entry + padded.size(), length);
        putBytes({entry, padded.size() + length});
        putBytes(" 00000 n\r\n");
    }
    putBytes("trailer\n<< /Size ");
    putInt(objectCount);
    putLine(" /Root 1 0 R /Info 7 0 R >>");
    putLine("startxref");
    putInt(static_cast<std::int64_t>(at));
    putLine("");
    putLine("%%EOF");
}

// The page's blocks and labels, as the PostScript page has them.
ChartOptions pdfOptions() {
    return {settings.minHeight, settings.fit, true, false};
}

// The second line's bytes above 0x7F tell file transfers that the
// document is binary, as the format recommends. The whole document is
// written once the input is read: nothing of it stands before.
void writePdf(const Frame& chart) {
    Objects objects;
    objects.start = outputPosition();
    Frame frame = chart;
    const std::string_view face = pageFont();
    // Labels are fitted, and the em measured, in the face the page names.
    frame.font = &metricsFor(face);
    frame.em = frame.font->capHeight * settings.fontsize / 1000;
    putLine("%PDF-1.4");
    putLine("%\xE2\xE3\xCF\xD3");
    putPageObjects(objects, face);
    putContent(objects, frame);
    putInfo(objects, frame);
    putCrossReference(objects);
}

}  // namespace

const DocumentWriter pdfDocument{pdfOptions, nullptr, writePdf};

}  // namespace voziv
