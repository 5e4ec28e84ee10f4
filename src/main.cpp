// voziv: charts du's output as a PostScript page or EPS figure, a PDF
// document, or an SVG document or an HTML page for a web browser.
//
//     du -k /usr/share | voziv > usage.ps

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <new>

#include "common/failure.hpp"
#include "common/notice.hpp"
#include "run.hpp"
#include "settings/command_line.hpp"
#include "settings/settings.hpp"
#include "write/html/document.hpp"
#include "write/output.hpp"
#include "write/pdf/document.hpp"
#include "write/ps/document.hpp"
#include "write/svg/document.hpp"

namespace {

// Typed at a terminal, voziv would seem to hang while it waits for input.
void hintAtTerminal() {
    if (::isatty(STDIN_FILENO) == 0) return;
    voziv::notice(
        "voziv: reading du output from the terminal; usage: du -k DIR | voziv > chart.ps\n");
}

const voziv::DocumentWriter& writerFor(voziv::OutputFormat format) {
    switch (format) {
        case voziv::OutputFormat::svg:
            return voziv::svgDocument;
        case voziv::OutputFormat::html:
            return voziv::htmlDocument;
        case voziv::OutputFormat::pdf:
            return voziv::pdfDocument;
        case voziv::OutputFormat::postscript:
            break;
    }
    return voziv::pageDocument;
}

// The whole run: options, the input read whole, the chart in the format
// asked for, the final flush.
void run(int argc, char** argv) {
    using namespace voziv;
    const Request request = getopt(argc, argv);
    if (request == Request::help) printText(usageText);
    if (request == Request::version) putLine(versionText);
    if (request == Request::chart) {
        hintAtTerminal();
        runChart(writerFor(settings.format));
    }
    flushOutput();
}

// What the document has written so far stays on standard output, unless
// the input was refused: input that is no scan gets no document at all.
// Then the one message, and after a bad argument the usage text.
int reportFailure(const char* message, int status, bool showUsage) {
    try {
        if (status != voziv::exitBadInput) voziv::flushOutput();
    } catch (const voziv::Failure&) {
        // The run already failed; its own message is the one to report.
    }
    voziv::notice(message);
    if (showUsage) {
        try {
            voziv::printText(voziv::usageText);
            voziv::flushOutput();
        } catch (const voziv::Failure&) {
        }
    }
    return status;
}

// The runtime ends the run here when it cannot allocate an exception
// object: memory ran out, and its emergency reserve for exceptions could not
// be set aside either, because the process started with almost no address
// space. A bad_alloc that escapes where nothing catches it is memory too.
// Anything else is a fault of the program and aborts as it would have.
[[noreturn]] void onTerminate() {
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
        } catch (...) {
            std::abort();
        }
    }
    voziv::flushOutputQuietly();
    voziv::notice(voziv::noMemoryMessage);
    std::_Exit(voziv::exitNoMemory);
}

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(onTerminate);
    try {
        run(argc, argv);
        return 0;
    } catch (const voziv::Failure& failure) {
        return reportFailure(failure.message.c_str(), failure.status, failure.showUsage);
    } catch (const std::bad_alloc&) {
        return reportFailure(voziv::noMemoryMessage, voziv::exitNoMemory, false);
    }
}
