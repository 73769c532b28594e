// Answers the next modal file dialog from inside its own event loop.
#pragma once
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace mv {

// path empty: Cancel.
inline void AnswerFileDialog(QFileDialog* dialog, const QString& path) {
    QTimer::singleShot(0, dialog, [dialog, path] {
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            // Typed into the name field, as a user does (selectFile() leaves a focused field).
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            else
                dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();  // as the "Save" button does
        }
    });
}

}  // namespace mv
