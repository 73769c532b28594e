// The installed help page names the window's controls by the captions they show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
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
    auto add = [&](const QString& text) { captions << text.simplified(); };
    for (const QWidget* w : f.findChildren<QWidget*>()) {
        add(w->toolTip());  // icon buttons are named by their hints
        add(w->windowTitle());
    }
    for (const QAbstractButton* b : f.findChildren<QAbstractButton*>()) add(b->text());
    for (const QLabel* l : f.findChildren<QLabel*>()) add(l->text());
    for (const QAction* a : f.findChildren<QAction*>()) add(a->text());
    for (const QTabWidget* t : f.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) add(t->tabText(i));
    for (const QComboBox* c : f.findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i) add(c->itemText(i));
    add(QStringLiteral("没有发现摄像头！！！"));  // the message without a camera

    const QString html = QString::fromUtf8(ReadAll(Path("help/help.html")));
    ASSERT_FALSE(html.isEmpty());
    // Controls are written in bold or in quotes, as their captions read.
    static const QRegularExpression named(QStringLiteral("<b>([^<]+)</b>|“([^”]+)”"));
    QStringList unknown;
    int count = 0;
    for (const QRegularExpressionMatch& m : named.globalMatch(html)) {
        const QString name = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).simplified();
        if (!captions.contains(name)) unknown << name;
        ++count;
    }
    EXPECT_GT(count, 40);
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(", ").toStdString();
}

}  // namespace
}  // namespace mv
