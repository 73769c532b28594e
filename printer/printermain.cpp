// Start-up of the print layout program: view scale, printer, the first page with its
// pictures, skin and the program's record.
#include "printer/printermain.h"

#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include "core/errors.h"
#include "core/handofflist.h"
#include "platform/guards.h"
#include "platform/httpget.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/programfolder.h"
#include "printer/printmap.h"
#include "printer/printmapsize.h"
#include "platform/programrecord.h"
#include "platform/screeninfo.h"
#include "platform/skin.h"
#include "platform/studiohandoff.h"
#include "platform/theme.h"

namespace mv {

TFrmPrinterMain::TFrmPrinterMain(PrinterDevice* printer, QStringList arguments,
                                 QString startFolder, QWidget* parent)
    : QMainWindow(parent),
      printer_(printer),
      arguments_(std::move(arguments)),
      startFolder_(startFolder.isEmpty() ? QDir::currentPath() : std::move(startFolder)) {
    TeEng_Main = new ThemeEngine(this);
    TeEng_Main->setObjectName(QStringLiteral("TeEng_Main"));
    BuildUi();
    BuildWebSheets();
    FrmPrintMapSize = new TFrmPrintMapSize(this);
    FrmPrintMap = new TFrmPrintMap(this);
}

TFrmPrinterMain::~TFrmPrinterMain() { FormDestroy(); }

QString TFrmPrinterMain::ProgramFolder() const {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void TFrmPrinterMain::FormCreate() { InitLayoutWindow(); }

void TFrmPrinterMain::FormDestroy() {
    if (!ImgView) return;
    SelectLayer(nullptr);
    FSelectionFrame = nullptr;
}

void TFrmPrinterMain::InitLayoutWindow() {
    // Each step runs even when one before it failed; its error is shown.
    Guarded(this, [this] { CreateLayoutLists(); });
    Guarded(this, [this] { ChooseViewScale(); });
    Guarded(this, [this] { DetectPrinter(); });
    Guarded(this, [this] { LoadStartPictures(); });
    Guarded(this, [this] { RegisterPrinterPath(); });
}

void TFrmPrinterMain::CreateLayoutLists() {
    FPictures.clear();
    FLayoutPageWidth = 0;
    FLayoutPageHeight = 0;
    FSkinIndex = -1;
    FSkinHue = -1;
    FProgramDir = ProgramFolder();
}

void TFrmPrinterMain::ChooseViewScale() {
    FViewScale = ScreenInfo::size().width() >= 1024 ? 0.15 : 0.13;
}

void TFrmPrinterMain::DetectPrinter() {
    // Asked first: listing the printers waits on a scheduler that does not answer.
    FPrintSystemReachable = !printer_ || printer_->printSystemReachable();
    const QString name = printer_ && FPrintSystemReachable ? ChoosePrinter(*printer_) : QString();
    FHasPrinter = !name.isEmpty();
    if (!FHasPrinter) {
        FPrinterName = QString::fromUtf8(FPrintSystemReachable ? kNoPrinter : kNoPrintSystem);
        FPrinterDpiX = 0;
    } else {
        printer_->setCurrentPrinter(name);
    }
    ShowPrinterStatus();
}

void TFrmPrinterMain::ShowPrinterStatus() {
    if (FHasPrinter) {
        FPrinterName = printer_->currentPrinter();
        FPrinterDpiX = printer_->resolution();
        TeSatBar_Panel1->setText(QStringLiteral("当前打印机为：") + FPrinterName);
        TeSatBar_Panel2->setText(QStringLiteral("打印分辨率为：%1dpi").arg(FPrinterDpiX));
    } else {
        TeSatBar_Panel1->setText(FPrinterName);
        TeSatBar_Panel2->clear();
    }
    TeSatBar_Panel1->setStyleSheet(QStringLiteral("color: red;"));
    TeSatBar_Panel2->setStyleSheet(QStringLiteral("color: red;"));
}

namespace {

QString RefusalReason(HandOffListRefused::Reason reason) {
    switch (reason) {
        case HandOffListRefused::Reason::ZeroByte: return QStringLiteral("其中有零字节，是二进制文件");
        case HandOffListRefused::Reason::NotText: return QStringLiteral("它不是 UTF-8 文本");
        case HandOffListRefused::Reason::TooLarge: break;
    }
    return QStringLiteral("它大于 %1 MB，打印列表不会这么大").arg(kMaxHandOffListBytes >> 20);
}

// Why the file fileName could not be read: the common causes in the user's words, the
// system's own after them.
QString FailureReason(const std::exception& e, const std::string& fileName) {
    QString said;
    QString system = QString::fromUtf8(e.what());
    if (const auto* file = dynamic_cast<const FileError*>(&e)) {
        if (file->code()) system = QString::fromLocal8Bit(std::strerror(file->code()));
        switch (file->code()) {
            case ENOENT:
            case ENOTDIR: said = QStringLiteral("文件不存在"); break;
            case EACCES:
            case EPERM: said = QStringLiteral("没有读取权限"); break;
            default: break;
        }
    } else if (dynamic_cast<const FormatError*>(&e)) {
        said = QStringLiteral("不是图片，或文件不完整");
        // The reader puts the file's name first; the entry names it already.
        const QString named = QFile::decodeName(fileName.c_str()) + QStringLiteral(": ");
        if (system.startsWith(named)) system.remove(0, named.size());
    }
    return said.isEmpty() ? system : QStringLiteral("%1（%2）").arg(said, system);
}

// Why a Skin or Temp line gives no skin values.
QString HeaderFaultText(const HandOffList& list) {
    const QString line = QString::fromUtf8(list.headerLine);
    QString text;
    if (list.headerFault == HeaderFault::StandsAlone)
        text = QStringLiteral("只有“%1”一行，需要 Skin= 和 Temp= 两行").arg(line);
    else if (list.headerValue.empty())
        text = QStringLiteral("“%1”的“=”后面没有整数").arg(line);
    else
        text = QStringLiteral("“%1”中的“%2”不是整数").arg(line, QString::fromUtf8(list.headerValue));
    if (!list.strayLine.empty())
        text += QStringLiteral("；“%1”不是 Skin= 或 Temp= 行").arg(QString::fromUtf8(list.strayLine));
    return text;
}

}  // namespace

void TFrmPrinterMain::LoadStartPictures() {
    FLayoutPageWidth = 3990;
    FLayoutPageHeight = 2892;
    const QString list = arguments_.isEmpty() ? QString() : arguments_.first();
    // The skin step runs whatever became of the list: without a readable header the window
    // still gets the default skin.
    Guarded(this, [&] {
        // The handed-over list is read with or without a printer: the pictures are not lost.
        if (!list.isEmpty()) {
            LoadOpenList(3975, 2887, list);
            return;
        }
        LoadOpenList(3975, 2887, QString());
        QList<ListedFile> errors;
        for (const char* sample : {"sample/sample01.jpg", "sample/sample02.jpg"}) {
            try {
                AddSamplePicture(QString::fromLatin1(sample));
            } catch (const std::exception& e) {
                errors.push_back({QString::fromLatin1(sample), FailureReason(e, sample)});
            }
        }
        ShowPictureErrors(QString(), errors);
    });
    ApplyPrinterSkin();
}

void TFrmPrinterMain::ShowPictureErrors(const QString& lead, const QList<ListedFile>& errors) {
    if (lead.isEmpty() && errors.isEmpty()) return;
    QString text = lead;
    if (!errors.isEmpty()) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += QStringLiteral("以下图片无法打开：");
    }
    MessageBox::notice(this, FileListMessage(text, errors));
}

void TFrmPrinterMain::LoadOpenList(int width, int height, const QString& fileName) {
    StartPage(width, height);
    if (fileName.isEmpty()) return;
    // Named as the caller gave it, read where the caller meant it.
    const QString path = FromStartFolder(startFolder_, fileName);
    const std::string native = QFile::encodeName(path).toStdString();
    HandOffList list;
    try {
        list = ReadHandOffList(native);
    } catch (const FileError& e) {
        MessageBox::notice(this, FileListMessage(QStringLiteral("打印列表文件无法打开："),
                                                 {{path, FailureReason(e, native)}}));
        return;
    } catch (const HandOffListRefused& e) {
        // A picture or binary file given as the list: nothing of it is read and it stays.
        ShowPictureErrors(QStringLiteral("“%1”不是打印列表文件：%2。文件没有读取，也没有删除。")
                              .arg(fileName, RefusalReason(e.reason())),
                          {});
        return;
    }
    if (list.kind == HandOffKind::Settings) {
        // Another program's settings: none of its lines is a picture, its numbers no skin.
        ShowPictureErrors(
            QStringLiteral("“%1”不是打印列表文件：第 %2 行“%3”是一项设置，不是图片"
                           "（第 1、2 行应为 Skin= 和 Temp=）。文件没有读取，也没有删除。")
                .arg(fileName, QString::number(list.settingLine),
                     QString::fromStdString(list.setting)),
            {});
        return;
    }
    FSkinIndex = list.skinIndex;
    FSkinHue = list.skinHue;
    // Only the studio's own hand-off has done its work once read; any other list is the
    // user's file, however it starts, and stays where it is. A list of pictures without a
    // header is read whole, with the default skin.
    const bool handOff = IsStudioHandOff(path, ProgramFolder(), list.kind);
    if (handOff) QFile::remove(path);
    QString lead;
    switch (list.kind) {
        case HandOffKind::BadHeader:
            lead = QStringLiteral("打印列表文件“%1”的皮肤设置无法读取：%2。文件没有删除。")
                       .arg(fileName, HeaderFaultText(list));
            break;
        case HandOffKind::OtherHeader:
            lead = QStringLiteral("“%1”不是打印列表文件（第 1、2 行应为 Skin= 和 Temp=），文件没有删除。")
                       .arg(fileName);
            break;
        case HandOffKind::Studio:
        case HandOffKind::Pictures:
        case HandOffKind::Settings: break;
    }
    // The studio names its pictures from its own folder; a list written by hand often lies
    // beside its pictures.
    const std::string listFolder =
        handOff ? std::string() : QFile::encodeName(QFileInfo(path).absolutePath()).toStdString();
    const std::string startFolder = QFile::encodeName(startFolder_).toStdString();
    QList<ListedFile> errors;
    for (const std::string& line : list.pictures) {
        const std::string picture = LocateListedPicture(line, startFolder, listFolder);
        const QString name = QFile::decodeName(picture.c_str());
        try {
            AddListedPicture(name);
        } catch (const std::exception& e) {
            errors.push_back({name, FailureReason(e, picture)});
        }
    }
    ShowPictureErrors(lead, errors);
}

void TFrmPrinterMain::ApplyPrinterSkin() {
    int index = FSkinIndex, hue = FSkinHue;
    if (index == -1 && hue == -1) {
        index = 0;
        hue = 120;
    }
    // A style the container does not hold shows entry 0; the hue is taken modulo 360.
    ApplySkinStyle(*TeEng_Main, QStringLiteral("Skin/Skin.vlix"), index, hue);
    // The skin makes the list's rows taller and the list itself shorter after it scrolled to
    // its current entry, which would slide out of sight: the layout settles first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QListWidgetItem* current = TeList_Map->currentItem()) TeList_Map->scrollToItem(current);
}

void TFrmPrinterMain::RegisterPrinterPath() {
    WriteProgramRecord(QStringLiteral("SOFTWARE\\Mirvane\\2.0\\Printer"), FProgramDir);
}

void TFrmPrinterMain::TeSpeedButton3Click() {
    // The print window shows a busy cursor only while it works, never over the open dialog.
    FrmPrintMap->exec();
}

}  // namespace mv
