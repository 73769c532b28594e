// The CUPS client of a test binary that prints through the fixture's private cupsd.
#pragma once
#include <cups/cups.h>

#include <QFile>
#include <QString>
#include <QtGlobal>

namespace mv::testing {

// Set before anything asks libcups, which reads them once: the client's saved options
// (lpoptions) live in the fixture's folder, never in the user's home or /etc/cups, and the
// scheduler is the fixture's whatever the environment named, as the tests remove its queues.
[[maybe_unused]] inline const bool kClientInFixture = [] {
    qputenv("HOME", CUPS_DIR "/home");
    qputenv("CUPS_SERVERROOT", CUPS_DIR "/client");
    qputenv("CUPS_SERVER", CUPS_DIR "/socket");
    return true;
}();

// Whether libcups, and the tools the tests run, talk to the fixture's scheduler: checked
// before a test changes any queue.
inline bool OnFixtureScheduler() {
    return QFile::decodeName(cupsServer()) == QStringLiteral(CUPS_DIR "/socket") &&
           qgetenv("CUPS_SERVER") == CUPS_DIR "/socket";
}

}  // namespace mv::testing
