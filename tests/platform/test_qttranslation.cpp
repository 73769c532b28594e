// Qt's own dialogs in Chinese: the test main loads Qt's translation as the programs' mains do
// (the programs' start-up tests check that their mains do).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/dialogs.h"
#include "platform/qttranslation.h"
#include "tests/platform/englishtexts.h"

namespace mv {
namespace {

// Runs look on the modal window that show opens, then closes it unaccepted unless look did.
void LookAtModal(const std::function<void()>& show, const std::function<void(QWidget&)>& look) {
    bool seen = false;
    QTimer::singleShot(0, qApp, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        seen = true;
        look(*modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
    show();
    EXPECT_TRUE(seen) << "no modal window opened";
}

QString LabelText(const QWidget& w, const char* name) {
    const auto* label = w.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("(no label %1)").arg(QLatin1String(name));
}

QString ButtonText(const QWidget& w, QDialogButtonBox::StandardButton which) {
    for (const QDialogButtonBox* box : w.findChildren<QDialogButtonBox*>())
        if (const QPushButton* b = box->button(which)) return b->text();
    return QStringLiteral("(no button)");
}

// Our open, font and colour dialogs as the user meets them: nothing in them reads as English.
TEST(QtTranslation, OurFileFontAndColourDialogsSpeakChinese) {
    LookAtModal(
        [] {
            OpenDialog open;
            open.Filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp");
            open.Execute(nullptr);
        },
        [](QWidget& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("打开"));
            EXPECT_EQ(LabelText(d, "lookInLabel"), QStringLiteral("查找范围："));
            EXPECT_EQ(LabelText(d, "fileNameLabel"), QStringLiteral("文件名称(&N)："));
            EXPECT_EQ(LabelText(d, "fileTypeLabel"), QStringLiteral("文件类型："));
            EXPECT_EQ(ButtonText(d, QDialogButtonBox::Open), QStringLiteral("打开(&O)"));
            EXPECT_EQ(ButtonText(d, QDialogButtonBox::Cancel), QStringLiteral("取消"));
            EXPECT_EQ(EnglishTexts(&d).join(" | ").toStdString(), "");
        });
    LookAtModal([] { FontDialog().Execute(nullptr); },
                [](QWidget& d) {
                    EXPECT_EQ(d.windowTitle(), QStringLiteral("选择字体"));
                    EXPECT_EQ(ButtonText(d, QDialogButtonBox::Ok), QStringLiteral("确定"));
                    EXPECT_EQ(EnglishTexts(&d).join(" | ").toStdString(), "");
                });
    LookAtModal([] { ColorDialog().Execute(nullptr); },
                [](QWidget& d) {
                    EXPECT_EQ(d.windowTitle(), QStringLiteral("选择颜色"));
                    EXPECT_EQ(ButtonText(d, QDialogButtonBox::Cancel), QStringLiteral("取消"));
                    EXPECT_EQ(EnglishTexts(&d).join(" | ").toStdString(), "");
                });
}

// Qt's save dialog, as the studio builds it, and its question before replacing a file.
TEST(QtTranslation, TheSaveDialogAsksInChineseBeforeReplacing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile existing(dir.filePath("x.jpg"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog(nullptr, QString(), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(ButtonText(dialog, QDialogButtonBox::Save), QStringLiteral("保存(&S)"));
    EXPECT_EQ(EnglishTexts(&dialog).join(" | ").toStdString(), "");
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("x.jpg"));
    QString question;
    QStringList buttons;
    LookAtModal([&] { static_cast<QDialog&>(dialog).accept(); },  // as its Save button does
                [&](QWidget& w) {
                    auto* box = qobject_cast<QMessageBox*>(&w);
                    ASSERT_NE(box, nullptr);
                    question = box->text();
                    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No})
                        buttons << (box->button(b) ? box->button(b)->text() : QString());
                    if (box->button(QMessageBox::No)) box->button(QMessageBox::No)->click();
                });
    EXPECT_EQ(question, QStringLiteral("x.jpg 已存在。\n您想要替换它吗？"));
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}));
    EXPECT_TRUE(dialog.selectedFiles().size() == 1 && dialog.result() != QDialog::Accepted);
}

// Without the translation, or with a damaged one, nothing is installed and the program goes
// on; a translation already in place stays.
TEST(QtTranslation, AMissingOrDamagedTranslationFailsAndChangesNothing) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(LoadQtTranslation(empty.path()));
    EXPECT_FALSE(LoadQtTranslation(empty.filePath("gone")));
    {
        QFile damaged(empty.filePath("qtbase_zh_CN.qm"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a translation");
    }
    EXPECT_FALSE(LoadQtTranslation(empty.path()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));
    EXPECT_TRUE(LoadQtTranslation(QtTranslationFolder()));
}

}  // namespace
}  // namespace mv
