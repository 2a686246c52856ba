// The project document reader against arbitrary bytes: it never faults, a failure always
// carries a message and place, and every document it accepts writes a text that reads
// back to the same project (the same text again).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "daw/project_json.h"
#include "host/host_board.h"

using namespace daw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (board::host_console_echo(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ProjectDoc doc;
    std::string error;
    if (!project_parse(text, doc, error)) {
        if (error.find(" at line ") == std::string::npos) abort();
        return 0;
    }
    std::string written = project_to_json(doc);
    ProjectDoc again;
    if (!project_parse(written, again, error)) abort();  // a written document must read
    if (project_to_json(again) != written) abort();
    return 0;
}
