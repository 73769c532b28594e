#include "platform/messagebox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace mv {

namespace {

MessageBox::Hook& CurrentHook() {
    static MessageBox::Hook hook;
    return hook;
}

int Show(QWidget* parent, MessageBox::Kind kind, const QString& text) {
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
        return box.clickedButton() == yes ? MessageBox::kYes : MessageBox::kNo;
    }
    box.setIcon(kind == MessageBox::Kind::Information ? QMessageBox::Information
                                                      : QMessageBox::NoIcon);
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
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

}  // namespace mv
