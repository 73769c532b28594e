// The print layout program's entry: no single-instance check and no splash; each start opens
// one more window.
#include <QApplication>
#include <QScreen>

#include "platform/printer.h"
#include "platform/qttranslation.h"
#include "printer/printermain.h"

namespace {

int ProgramMain(QApplication& app) {
    const QStringList args = app.arguments().mid(1);
    const std::unique_ptr<mv::PrinterDevice> printer = mv::CreateSystemPrinter();
    mv::TFrmPrinterMain form(printer.get(), args);
    if (QScreen* screen = form.screen()) {
        form.move(screen->availableGeometry().center() - form.rect().center());
    }
    // Shown first, so that the page view has its final size when pictures are centred on it.
    form.show();
    form.FormCreate();
    return app.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    mv::LoadQtTranslation();
    // No display name: Qt would append it to every dialog's title under a window manager.
    return ProgramMain(app);
}
