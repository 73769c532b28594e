/*
 * Shows modal QMessageBox dialogs for the three MessageBox kinds, and builds the text of boxes
 * that list files. Every public call goes through Show, which hands the kind and text to the hook
 * instead when one is set. FileListMessage measures text with the QLabel font and elides it to a
 * line width taken from the primary screen.
 */
#include "platform/messagebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace mv {

namespace {

MessageBox::Hook& CurrentHook() {
    // A function-local static, made on first use; while it holds no callable, real dialogs are
    // shown.
    static MessageBox::Hook hook;
    return hook;
}

int Show(QWidget* parent, MessageBox::Kind kind, const QString& text) {
    // An empty std::function tests false, so setHook({}) brings the dialogs back.
    if (const MessageBox::Hook& hook = CurrentHook()) return hook(kind, text);
    QMessageBox box(parent);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setText(text);
    box.setObjectName(QStringLiteral("TeMsgBox"));
    if (kind == MessageBox::Kind::Confirm) {
        box.setIcon(QMessageBox::Information);
        QPushButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        // Anything other than the Yes button, Escape included, gives kNo.
        return box.clickedButton() == yes ? MessageBox::kYes : MessageBox::kNo;
    }
    box.setIcon(kind == MessageBox::Kind::Information ? QMessageBox::Information
                                                      : QMessageBox::NoIcon);
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // OK is both the default and the escape button.
    box.exec();
    return MessageBox::kOk;
}

}  // namespace

int MessageBox::notice(QWidget* parent, const QString& text) {
    return Show(parent, Kind::Notice, text);
}

int MessageBox::confirm(QWidget* parent, const QString& text) {
    return Show(parent, Kind::Confirm, text);
}

int MessageBox::information(QWidget* parent, const QString& text) {
    return Show(parent, Kind::Information, text);
}

void MessageBox::setHook(Hook hook) { CurrentHook() = std::move(hook); }

QString FileListMessage(const QString& lead, const QList<ListedFile>& entries) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 800;
    // The box wraps its text at half the screen, 500 pixels at most; less its margins.
    const int lineWidth = std::max(100, std::min(screenWidth / 2, 500) - 40);
    const QFontMetrics metrics(QApplication::font("QLabel"));
    auto cut = [&](const QString& text, int lines) {
        return metrics.elidedText(text.simplified(), Qt::ElideMiddle, lineWidth * lines);
    };
    QStringList out;
    if (!lead.isEmpty())
        for (const QString& line : lead.split(QLatin1Char('\n'))) out << cut(line, 3);
    // The name and the reason tell the user what to do: only the folder gives way.
    auto entry = [&](const ListedFile& file) {
        // A line break in a name would split the entry; other blanks are the name's own.
        QString path = file.path;
        for (QChar& c : path)
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
        const QString tail = QStringLiteral("：") + file.reason.simplified();
        // slash is 0 for a path with no "/", so the whole path is the name and the folder is
        // empty.
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/')) + 1;
        QString folder = path.left(slash);
        const QString name = path.mid(slash);
        // Half a line at least, so that a long reason still leaves the folder's ends.
        const int room =
            std::max(lineWidth - metrics.horizontalAdvance(name + tail), lineWidth / 2);
        // A folder of only "/" is kept whole. The folder is elided without its final slash, which
        // is added back, so the "/" before the name always shows.
        if (slash > 1 && metrics.horizontalAdvance(folder) > room) {
            folder = metrics.elidedText(folder.chopped(1), Qt::ElideMiddle,
                                        room - metrics.horizontalAdvance(QStringLiteral("/"))) +
                     QLatin1Char('/');
        }
        return folder + name + tail;
    };
    const int shown = std::min<int>(static_cast<int>(entries.size()), kListedFiles);
    for (int i = 0; i < shown; ++i) out << entry(entries[i]);
    // Entries past kListedFiles are not shown, only counted in one last line.
    if (entries.size() > shown)
        out << QStringLiteral("……另有 %1 个文件无法读取").arg(entries.size() - shown);
    return out.join(QLatin1Char('\n'));
}

}  // namespace mv
