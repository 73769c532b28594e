// Second process for the platform tests.
//   platform_probe listen <class>            listen; print "listening", then "message N";
//                                            ends when its input is closed
//   platform_probe signal <class> <message>  exit 0 when a running instance took it, else 1
//   platform_probe ini-write <file> <section> <key> <value>
//       write one value as an unprivileged user; exit 0, or print the error and exit 3
#include <grp.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>

#include "core/errors.h"
#include "platform/inifile.h"
#include "platform/singleinstance.h"

namespace {

void Out(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Root ignores file permissions; become "nobody" so a read-only folder means read-only.
bool DropRoot() {
    if (geteuid() != 0) return true;
    const gid_t nobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "listen") {
        mv::SingleInstance instance;
        if (!instance.listen(args[2])) {
            Out("busy");
            return 2;
        }
        QObject::connect(&instance, &mv::SingleInstance::messageReceived,
                         [](int message) { Out("message " + QByteArray::number(message)); });
        Out("listening");
        // Ends cleanly (removing its socket) when the test closes our input.
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, [&] {
            char buf[256];
            if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) app.quit();
        });
        QTimer::singleShot(60000, &app, &QCoreApplication::quit);  // never outlive the test
        return app.exec();
    }
    if (args.size() == 4 && args[1] == "signal") {
        return mv::SingleInstance::signalRunning(args[2], args[3].toInt(nullptr, 0)) ? 0 : 1;
    }
    if (args.size() == 6 && args[1] == "ini-write") {
        if (!DropRoot()) {
            Out("cannot drop privileges");
            return 4;
        }
        try {
            mv::IniFile ini(args[2]);
            ini.writeString(args[3], args[4], args[5]);
            ini.updateFile();
        } catch (const mv::Error& e) {
            Out(e.what());
            return 3;
        }
        return 0;
    }
    Out("usage: platform_probe listen|signal|ini-write ...");
    return 64;
}
