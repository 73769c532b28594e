/*
 * Runs a piece of work once, just after a window's first paint, and can end the process at that
 * point. Run creates an AfterFirstPaint as a child of the window and installs it as the window's
 * event filter. On the first Paint event it removes the filter and queues the work on a zero-delay
 * timer. After the work runs, the object deletes itself. QuitIfAsked uses this to flush the X11
 * connection and exit at once.
 */
#include "platform/firstpaint.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <utility>

namespace mv {

void AfterFirstPaint::Run(QWidget* window, std::function<void()> work) {
    // The object is owned by the window, so it is freed with the window if no paint ever comes;
    // otherwise it deletes itself after the work.
    new AfterFirstPaint(window, std::move(work));
}

void AfterFirstPaint::QuitIfAsked(QWidget* window) {
    if (!qEnvironmentVariableIsSet("MIRVANE_QUIT_AFTER_FIRST_PAINT")) return;
    // _exit skips destructors and atexit handlers, which is why nothing is saved on this way out.
    Run(window, [] {
#if QT_CONFIG(xcb)
        // The display's connection is flushed so the picture reaches it.
        using Flush = int (*)(xcb_connection_t*);
        // The offscreen platform answers as an X11 one without a connection.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        // xcb_flush is looked up at run time rather than linked, and the flush is skipped when
        // either it or the connection is missing.
        if (auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "xcb_flush"));
            connection && flush)
            flush(connection);
#endif
        ::_exit(0);
    });
}

AfterFirstPaint::AfterFirstPaint(QWidget* window, std::function<void()> work)
    : QObject(window), work_(std::move(work)) {
    window->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == parent()) {
        parent()->removeEventFilter(this);
        // The zero timer runs the work after the current paint has finished. Its context is this
        // object, so the work is dropped if the window dies first.
        QTimer::singleShot(0, this, [this] {
            work_();
            deleteLater();
        });
    }
    // The paint itself is passed on untouched.
    return QObject::eventFilter(watched, event);
}

}  // namespace mv
