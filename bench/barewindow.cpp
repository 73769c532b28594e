// The floor of the start-up benchmark: a bare main window, shown the way the studio shows
// its own, that quits after its first paint when MIRVANE_QUIT_AFTER_FIRST_PAINT is set.
#include <QApplication>
#include <QMainWindow>
#include <QScreen>

#include "platform/firstpaint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Mirvane V2.0 Lumoset"));
    mv::AfterFirstPaint::QuitIfAsked(&window);
    if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}
