// The print layout program's entry: no single-instance check and no splash; each start opens
// one more window.
#include <QApplication>
#include <QScreen>

#include "platform/firstpaint.h"
#include "platform/printer.h"
#include "platform/programfolder.h"
#include "platform/qttranslation.h"
#include "printer/printermain.h"

namespace {

int ProgramMain(QApplication& app) {
    const QStringList args = app.arguments().mid(1);
    // Skin, samples and help are found beside the program wherever it was started; the list
    // path and the list's lines are the caller's, read against the folder it was started in.
    const QString started = mv::EnterProgramFolder(QCoreApplication::applicationDirPath());
    const std::unique_ptr<mv::PrinterDevice> printer = mv::CreateSystemPrinter();
    mv::TFrmPrinterMain form(printer.get(), args, started);
    if (QScreen* screen = form.screen()) {
        form.move(screen->availableGeometry().center() - form.rect().center());
    }
    // Shown first, so that the page view has its final size when pictures are centred on it.
    form.show();
    form.FormCreate();
    // After the start-up: a box it shows holds the process.
    mv::AfterFirstPaint::QuitIfAsked(&form);
    return app.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    mv::LoadQtTranslation();
    // No display name: Qt would append it to every dialog's title under a window manager.
    return ProgramMain(app);
}
