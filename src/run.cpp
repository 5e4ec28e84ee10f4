#include "run.hpp"

#include "common/failure.hpp"
#include "model/frame.hpp"
#include "read/du_reader.hpp"
#include "read/earlier_scan.hpp"
#include "read/input_kind.hpp"
#include "settings/settings.hpp"
#include "write/output.hpp"

namespace voziv {

void runChart(const DocumentWriter& writer) {
    // An earlier scan that cannot be read is found before anything is
    // written, and so is a compressed or binary export.
    if (comparingScans()) readEarlierScans(settings.diffFiles);
    ChartOptions options = writer.options();
    options.mayMarkIncomplete = inputKindOf(in) == InputKind::jsonExport;
    Frame frame = chartFrame(options);
    if (writer.begin != nullptr) writer.begin(frame);
    try {
        titleFrame(frame, readDuOutput());
    } catch (const Failure& failure) {
        if (failure.status != exitPathTooLong) resetOutput(out.fd, out.capture);
        throw;
    }
    writer.finish(frame);
}

}  // namespace voziv
