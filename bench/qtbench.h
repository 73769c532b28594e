// What the studio benchmarks share: one offscreen QApplication for the whole program, made
// by whichever benchmark runs first.
#pragma once
#include <QApplication>

namespace mv::bench {

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "mirvane_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

}  // namespace mv::bench
