// The content of the PDF document's one page: the chart spelled in the
// operators of a page description, in the order the PostScript page draws
// it, so that both look the same to the pixel.
#pragma once

namespace voziv {

struct Frame;

// The page's font resource, as the content names it.
constexpr const char* pdfFontResource = "/F1";

// Writes the drawing operators of the whole page: the turn and placing of
// the drawing, the background, the title and date, every block of the
// chart with its label, and the legend. The input has been read.
void putPageContent(const Frame& frame);

}  // namespace voziv
