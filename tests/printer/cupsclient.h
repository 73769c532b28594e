// The CUPS client of a test binary that prints through the fixture's private cupsd.
#pragma once
#include <QtGlobal>

namespace mv::testing {

// Set before anything asks libcups, which reads them once: the client's saved options
// (lpoptions) live in the fixture's folder, never in the user's home or /etc/cups.
[[maybe_unused]] inline const bool kClientInFixture = [] {
    qputenv("HOME", CUPS_DIR "/home");
    qputenv("CUPS_SERVERROOT", CUPS_DIR "/client");
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) qputenv("CUPS_SERVER", CUPS_DIR "/socket");
    return true;
}();

}  // namespace mv::testing
