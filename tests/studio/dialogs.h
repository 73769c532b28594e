// Plays the user in the next modal file dialog, from inside its own event loop. The dialog
// is found when it shows, so dialogs built at their first use are reached too.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <memory>

namespace mv {

struct FileDialogAnswer {
    QString path{};       // typed into the name field; empty: Cancel
    QString filter{};     // file type picked first with the arrow keys; empty keeps the shown one
    bool replace = true;  // the answer to an overwrite question; No, then Cancel
};

// Returns the overwrite questions the dialog asks, filled in as they come.
inline std::shared_ptr<QStringList> AnswerFileDialog(FileDialogAnswer answer) {
    auto questions = std::make_shared<QStringList>();
    QTimer::singleShot(0, qApp, [answer, questions] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no file dialog is open";
            return;
        }
        if (answer.path.isEmpty()) {
            dialog->reject();
            return;
        }
        if (!answer.filter.isEmpty()) {
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            const int want = types ? types->findText(answer.filter) : -1;
            if (want < 0) {
                ADD_FAILURE() << "no file type " << answer.filter.toStdString();
                dialog->reject();
                return;
            }
            for (int i = 0; i < types->count() && types->currentIndex() != want; ++i)
                QTest::keyClick(types, types->currentIndex() < want ? Qt::Key_Down : Qt::Key_Up);
        }
        // Typed into the name field, as a user does (selectFile() leaves a focused field). The
        // field has the focus: without it Qt picks a listed file of the typed name and puts
        // that name, without its folder, into the field.
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            edit->setFocus(Qt::OtherFocusReason);
            EXPECT_TRUE(edit->hasFocus());
            edit->setText(answer.path);
        } else
            dialog->selectFile(answer.path);
        // The overwrite question is a modal box of its own, opened inside accept(); the timer
        // dies with this scope, so it never answers a later box.
        QTimer overwrite;
        overwrite.setSingleShot(true);
        QObject::connect(&overwrite, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            questions->append(box->text());
            box->button(answer.replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        overwrite.start(0);
        static_cast<QDialog*>(dialog)->accept();  // as the "Save" button does
        if (dialog->isVisible()) dialog->reject();
    });
    return questions;
}

inline std::shared_ptr<QStringList> AnswerFileDialog(const QString& path) {
    return AnswerFileDialog(FileDialogAnswer{path});
}

}  // namespace mv
