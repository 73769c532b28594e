// The studio's process entry: one running instance per user, a splash while the main
// window builds, then the message loop.
#include <QApplication>
#include <QScreen>
#include <memory>

#include "platform/firstpaint.h"
#include "platform/programfolder.h"
#include "platform/qttranslation.h"
#include "platform/singleinstance.h"
#include "platform/theme.h"
#include "studio/basicmainform_action.h"
#include "studio/flash.h"
#include "studio/text.h"

namespace {

int ProgramMain(QApplication& app) {
    using mv::TfrmBasicMainForm_Action;
    // Its files are found and kept beside the program wherever it was started; it takes no
    // paths from its command line.
    mv::EnterProgramFolder(QCoreApplication::applicationDirPath());
    const QString windowClass = QString::fromLatin1(TfrmBasicMainForm_Action::kWindowClass);
    if (mv::SingleInstance::signalRunning(windowClass, TfrmBasicMainForm_Action::kActivateMessage))
        return 0;

    // The stored skin is in place before the first widget exists: ApplySkin then finds it
    // shown and no widget is restyled.
    mv::ThemeEngine early;
    TfrmBasicMainForm_Action::ShowStoredSkin(early, QCoreApplication::applicationDirPath() + u'/');

    mv::TfrmFlash splash;
    splash.show();
    app.processEvents();

    TfrmBasicMainForm_Action form;
    form.FormCreate();
    mv::TfrmFlash about;
    form.frmflash = &about;
    // Created as shipped, though no command opens it: after the window is on screen, as
    // building its calendar is a start-up cost nobody sees.
    std::unique_ptr<mv::TFrm_Date> date;
    // Found by a second start only once the window exists.
    mv::SingleInstance instance;
    QObject::connect(&instance, &mv::SingleInstance::messageReceived, &form,
                     [&form](int message) { form.WMActivateInstance(message); });
    instance.listen(windowClass);

    splash.close();
    // Without a window manager a maximised state is not applied; take the screen ourselves.
    if (QScreen* screen = form.screen()) form.setGeometry(screen->availableGeometry());
    form.AfterShown([&] { date = std::make_unique<mv::TFrm_Date>(form.TeEd_Text); });
    mv::AfterFirstPaint::QuitIfAsked(&form);  // installed last, so it runs first
    form.showMaximized();
    return app.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    mv::LoadQtTranslation();
    // No display name: Qt would append it to the window title under a window manager.
    return ProgramMain(app);
}
