/*
 * Frames the chart from the writer's options, allowing incomplete marks only for a JSON export
 * input; begin runs before readChart, finish after it.
 */
#include "write/document.hpp"

#include "common/failure.hpp"
#include "read/input_kind.hpp"
#include "write/output.hpp"

namespace voziv {

void writeDocument(const DocumentWriter& writer) {
    ChartOptions options = writer.options();
    options.mayMarkIncomplete = inputKindOf(in) == InputKind::jsonExport;
    Frame frame = chartFrame(options);
    if (writer.begin != nullptr) writer.begin(frame);
    try {
        readChart(frame);
    } catch (const Failure& failure) {
        // Failures other than exitPathTooLong reset the output before passing on.
        if (failure.status != exitPathTooLong) resetOutput(out.fd, out.capture);
        throw;
    }
    writer.finish(frame);
}

}  // namespace voziv
