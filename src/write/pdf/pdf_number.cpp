#include "write/pdf/pdf_number.hpp"

#include "write/output.hpp"

namespace voziv {

char* formatPdfNumber(char* at, double value, int precision) {
    char* const start = at;
    char* end = formatFixed(at, value, precision);
    char* point = start;
    while (point < end && *point != '.')
        ++point;
    if (point < end) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.') --end;
    }
    // "-0.001" rounded to two digits is "-0": a reader takes it, but it is
    // the same number as "0".
    if (end - start == 2 && start[0] == '-' && start[1] == '0') {
        start[0] = '0';
        end = start + 1;
    }
    return end;
}

void putPdfNumber(double value, int precision) {
    reserveOutput(widestFixed);
    out.length = static_cast<std::size_t>(
        formatPdfNumber(out.buffer + out.length, value, precision) - out.buffer);
}

}  // namespace voziv
