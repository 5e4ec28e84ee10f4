// Numbers as a PDF content stream or object takes them: plain decimals,
// no exponent, without the zeros a fixed format would pad them with.
#pragma once

#include <cstddef>

namespace voziv {

// A real rounded to this many digits after the point, trailing zeros and
// a lone point dropped ("0.5", "12", "-3.25"); within the range a reader
// takes. Written at a place that has room for widestFixed bytes.
char* formatPdfNumber(char* at, double value, int precision);

// The same, into the document.
void putPdfNumber(double value, int precision);

}  // namespace voziv
