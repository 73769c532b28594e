// Print hand-off: the picture list "OpenList.txt" and the start of the print program.
#include <QDir>
#include <QListWidget>

#include "core/errors.h"
#include "core/handofflist.h"
#include "platform/guards.h"
#include "platform/messagebox.h"
#include "platform/processrunner.h"
#include "studio/basicmainform_action.h"
#include "studio/scratchfiles.h"

namespace mv {

void TfrmBasicMainForm_Action::TeButton7Click() { PrintView(ImgView_Main_Edit_Img); }

void TfrmBasicMainForm_Action::TeButton40Click() { PrintView(ImgView_EditShu); }

void TfrmBasicMainForm_Action::PrintView(ImageView* view) {
    // The view is cleared to white whether flattening succeeds or fails; a failure is rethrown, so
    // no program is started.
    try {
        FlattenViewToFile(view);
    } catch (...) {
        ClearToWhite(view);
        throw;
    }
    ClearToWhite(view);
    HandOff(QString::fromLatin1(files::LayoutProgram), {files::TempBmp.name});
}

void TfrmBasicMainForm_Action::TeBtn_DTTPrintClick() {
    // Only ticked entries are sent, in list order; with none ticked an empty list is still written
    // and the program still starts.
    std::vector<std::string> pictures;
    for (int i = 0; i < TeListBox_DTT->count(); ++i) {
        const QListWidgetItem* item = TeListBox_DTT->item(i);
        if (item->checkState() == Qt::Checked) pictures.push_back(item->text().toStdString());
    }
    HandOff(QString::fromLatin1(files::StickerPrintProgram), pictures);
}

void TfrmBasicMainForm_Action::HandOff(const QString& program,
                                       const std::vector<std::string>& pictures) {
    const QString list = Scratch(files::HandOffList);
    // A HandOffPathError is shown with its path, simplified() folding its whitespace onto one
    // line, and nothing starts; other errors leave this method.
    try {
        WritingFile(list, [&] {
            WriteHandOffList(NativePath(list), FCurrSkin, FSkinTemp, pictures);
        });
    } catch (const HandOffPathError& e) {
        MessageBox::notice(this, QStringLiteral("图片路径中有换行符，无法打印：") +
                                     QString::fromStdString(e.path()).simplified());
        return;
    }
    // The print program starts in the folder of the list: "OpenList.txt" and "temp.bmp"
    // resolve there.
    const QString folder = QDir(FKept.scratch).absolutePath();
    // The program is resolved against the current directory before the working folder is switched
    // to the scratch folder, and a failed start is reported instead of thrown.
    const QString path = QDir::current().absoluteFilePath(program);
    if (!Runner()->startDetached(path, {QString::fromLatin1(files::HandOffList.name)}, folder))
        MessageBox::notice(this, QStringLiteral("无法启动打印程序：") + path);
}

}  // namespace mv
