// The installed help page names the window's controls by the captions they show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>

#include "tests/studio/fixture.h"

namespace mv {
namespace {

TEST_F(StudioTest, HelpPageNamesOnlyControlsTheWindowShows) {
    TestForm& f = Start();
    QSet<QString> captions;
    for (const QAbstractButton* b : f.findChildren<QAbstractButton*>()) captions << b->text().trimmed();
    for (const QLabel* l : f.findChildren<QLabel*>()) captions << l->text().trimmed();
    for (const QAction* a : f.findChildren<QAction*>()) captions << a->text().trimmed();
    for (const QTabWidget* t : f.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) captions << t->tabText(i);

    const QString html = QString::fromUtf8(ReadAll(Path("help/help.html")));
    ASSERT_FALSE(html.isEmpty());
    // Controls are written in bold, as their captions read.
    const QRegularExpression bold(QStringLiteral("<b>([^<]+)</b>"));
    int named = 0;
    for (const QRegularExpressionMatch& m : bold.globalMatch(html)) {
        EXPECT_TRUE(captions.contains(m.captured(1).trimmed())) << m.captured(1).toStdString();
        ++named;
    }
    EXPECT_GT(named, 0);
    // Names of controls the window never had.
    for (const char* gone : {"打开图片", "输出文字", "打印选中的大头贴", "打印当前图片"})
        EXPECT_FALSE(html.contains(QString::fromUtf8(gone))) << gone;
}

}  // namespace
}  // namespace mv
