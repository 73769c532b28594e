// The studio's process entry: one running instance per user, a splash while the main
// window builds, then the message loop.
#include <QApplication>
#include <QScreen>

#include "basicmainform_action.h"
#include "flash.h"
#include "singleinstance.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Mirvane"));
    using mv::TfrmBasicMainForm_Action;
    if (mv::SingleInstance::signalRunning(QString::fromLatin1(TfrmBasicMainForm_Action::kWindowClass),
                                          TfrmBasicMainForm_Action::kActivateMessage))
        return 0;

    mv::TfrmFlash splash;
    splash.show();
    app.processEvents();

    TfrmBasicMainForm_Action form;
    mv::SingleInstance instance;
    QObject::connect(&instance, &mv::SingleInstance::messageReceived, &form,
                     [&form](int message) { form.WMActivateInstance(message); });
    instance.listen(QString::fromLatin1(TfrmBasicMainForm_Action::kWindowClass));
    form.FormCreate();
    mv::TfrmFlash about;
    form.frmflash = &about;

    splash.close();
    // Without a window manager a maximised state is not applied; take the screen ourselves.
    if (QScreen* screen = form.screen()) form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    return app.exec();
}
