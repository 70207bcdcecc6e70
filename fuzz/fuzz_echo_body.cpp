// fuzz_echo_body.cpp -- hostile bodies from the address-echo service on their way into the log.
//
// The "External IP: " line must stay one line of printable ASCII, short
// whatever the body's length, and show a plain printable address unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/Networking.h"

namespace {

bool Printable(const std::string &text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7f) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string body(reinterpret_cast<const char *>(data), size);
    const std::string shown = LoggableBody(body);
    if (!Printable(shown)) std::abort();
    if (shown.size() > 64 * 4 + 40) std::abort();  // 64 escaped bytes and "... (N bytes)"
    if (size <= 64 && Printable(body) && shown != body) std::abort();
    return 0;
}
