// Work that waits for a window's first paint: what the user does not see at start comes
// after the window is on screen. With MIRVANE_QUIT_AFTER_FIRST_PAINT set the process ends
// there instead: start-up measurements time whole processes up to the first picture on screen.
#pragma once
#include <dlfcn.h>
#include <unistd.h>

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <functional>
#include <utility>

namespace mv {

class AfterFirstPaint : public QObject {
  public:
    // work runs once, queued behind the first paint of window (and the flush of its backing
    // store); of two for one window, the one installed last runs first.
    static void Run(QWidget* window, std::function<void()> work) {
        new AfterFirstPaint(window, std::move(work));
    }

    // Ends the process after the first paint when MIRVANE_QUIT_AFTER_FIRST_PAINT is set;
    // nothing is saved on that way out. Ordinary runs carry nothing.
    static void QuitIfAsked(QWidget* window) {
        if (!qEnvironmentVariableIsSet("MIRVANE_QUIT_AFTER_FIRST_PAINT")) return;
        Run(window, [] {
#if QT_CONFIG(xcb)
            // The display's connection is flushed so the picture reaches it.
            using Flush = int (*)(xcb_connection_t*);
            auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            if (auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "xcb_flush")); x11 && flush)
                flush(x11->connection());
#endif
            ::_exit(0);
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == parent()) {
            parent()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                work_();
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    AfterFirstPaint(QWidget* window, std::function<void()> work)
        : QObject(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }
    std::function<void()> work_;
};

}  // namespace mv
