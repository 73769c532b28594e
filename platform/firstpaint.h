// Ends the process once a window has painted for the first time, when
// MIRVANE_QUIT_AFTER_FIRST_PAINT is set: start-up measurements time whole processes up to the
// first picture on screen. Nothing is saved on that way out.
#pragma once
#include <dlfcn.h>
#include <unistd.h>

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

namespace mv {

class QuitAfterFirstPaint : public QObject {
  public:
    // Installed only when the variable is set, so ordinary runs carry nothing.
    static void installIfAsked(QWidget* window) {
        if (qEnvironmentVariableIsSet("MIRVANE_QUIT_AFTER_FIRST_PAINT")) new QuitAfterFirstPaint(window);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            // Queued behind the flush of the backing store. The display's connection is
            // flushed so the picture reaches it; work queued after the paint is not timed.
            QTimer::singleShot(0, this, [] {
#if QT_CONFIG(xcb)
                using Flush = int (*)(xcb_connection_t*);
                auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
                if (auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "xcb_flush")); x11 && flush)
                    flush(x11->connection());
#endif
                ::_exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    explicit QuitAfterFirstPaint(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    bool done_ = false;
};

}  // namespace mv
