#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/dialogs.h"

namespace mv {
namespace {

const QString kPictureFilter = QStringLiteral(
    "All (*.jpg;*.jpeg;*.bmp;)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");

TEST(Dialogs, FilterPairsBecomeQtNameFilters) {
    EXPECT_EQ(QtNameFilters(kPictureFilter),
              (QStringList{"All (*.jpg *.jpeg *.bmp)", "JPEG Image File (*.jpg)",
                           "JPEG Image File (*.jpeg)", "Bitmaps (*.bmp)"}));
    EXPECT_EQ(QtNameFilters(QStringLiteral("Text|*.txt|odd")), QStringList{"Text (*.txt)"});
    EXPECT_TRUE(QtNameFilters(QString()).isEmpty());
}

// The real dialog: the first filter is preselected and matches any letter case; several
// files come back in the order chosen.
TEST(Dialogs, OpenDialogListsPicturesOfAnyLetterCaseAndReturnsSeveral) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The dialog writes its state where Qt keeps the user's settings: not the user's own.
    ASSERT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                    .startsWith(QDir::tempPath() + QLatin1Char('/')))
        << QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    for (const char* name : {"a.jpg", "B.JPG", "c.Jpeg", "d.bmp", "e.png", "f.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList shown;
    QTimer::singleShot(100, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(dir.path());
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (view) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return view->model()->rowCount(view->rootIndex()) >= 4; }, 5000));
            QTest::qWait(200);  // let late entries arrive
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                shown << view->model()->index(r, 0, view->rootIndex()).data().toString();
        }
        // Typed as a user types several names.
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(QStringLiteral("\"d.bmp\" \"B.JPG\""));
        static_cast<QDialog*>(dialog)->accept();
        if (dialog->isVisible()) dialog->reject();  // never leave the test waiting
    });
    OpenDialog open;
    open.Filter = kPictureFilter;
    ASSERT_TRUE(open.Execute(nullptr));
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"B.JPG", "a.jpg", "c.Jpeg", "d.bmp"}));
    EXPECT_EQ(open.Files, (QStringList{dir.filePath("d.bmp"), dir.filePath("B.JPG")}));
}

TEST(Dialogs, HooksPlayTheUserAndDialogsKeepTheirValue) {
    ColorDialog color;
    EXPECT_EQ(color.Color, QColor(Qt::black));  // a new colour dialog starts at black
    ColorDialog::setHook([](ColorDialog& d) {
        d.Color = Qt::blue;
        return true;
    });
    EXPECT_TRUE(color.Execute(nullptr));
    QColor opened;  // the next run opens with the colour chosen last; cancel keeps it
    ColorDialog::setHook([&](ColorDialog& d) {
        opened = d.Color;
        d.Color = Qt::green;  // what a cancelled dialog had on screen
        return false;
    });
    EXPECT_FALSE(color.Execute(nullptr));
    EXPECT_EQ(opened, QColor(Qt::blue));
    EXPECT_EQ(color.Color, QColor(Qt::blue));
    ColorDialog::setHook(nullptr);

    FontDialog font;
    font.Font = QFont(QStringLiteral("Arial"), 30);
    QString seen;
    FontDialog::setHook([&](FontDialog& d) {
        seen = d.Font.family();
        return false;
    });
    EXPECT_FALSE(font.Execute(nullptr));
    EXPECT_EQ(seen, QStringLiteral("Arial"));
    FontDialog::setHook(nullptr);
}

}  // namespace
}  // namespace mv
