/*
 * Tests the MessageBox wrapper, the Guarded and BusyCursor helpers, and ScreenInfo.
 * MessageBox::setHook replaces the dialog with a function that gets the kind and text and returns
 * the answer. HookRecorder installs such a hook for one scope and removes it after, so later tests
 * see the real dialog. Without a hook, AnswerDialog plays the user: a zero-delay timer clicks a
 * button once the modal box is up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "core/errors.h"
#include "platform/guards.h"
#include "platform/messagebox.h"
#include "platform/screeninfo.h"

namespace {

using mv::MessageBox;

// Records every message box asked for and answers each one with the value given at construction.
struct HookRecorder {
    HookRecorder(int answer) {
        MessageBox::setHook([this, answer](MessageBox::Kind k, const QString& t) {
            kinds.push_back(k);
            texts.push_back(t);
            return answer;
        });
    }
    // Clearing the hook on destruction brings back the real dialog for the tests that follow.
    ~HookRecorder() { MessageBox::setHook(nullptr); }
    std::vector<MessageBox::Kind> kinds;
    QStringList texts;
};

TEST(MessageBox, HookAnswersInsteadOfTheDialog) {
    {
        HookRecorder yes(MessageBox::kYes);
        // confirm passes the hook's answer back, and kYes arrives as 6.
        EXPECT_EQ(MessageBox::confirm(nullptr, QStringLiteral("删除吗？")), 6);
        EXPECT_EQ(yes.kinds, std::vector<MessageBox::Kind>{MessageBox::Kind::Confirm});
        EXPECT_EQ(yes.texts, QStringList{QStringLiteral("删除吗？")});
    }
    {
        HookRecorder no(MessageBox::kNo);
        EXPECT_EQ(MessageBox::confirm(nullptr, QStringLiteral("q")), 7);
        // notice and information are recorded as well. Their return values are not checked here.
        MessageBox::notice(nullptr, QStringLiteral("n"));
        MessageBox::information(nullptr, QStringLiteral("i"));
        EXPECT_EQ(no.kinds, (std::vector<MessageBox::Kind>{MessageBox::Kind::Confirm,
                                                           MessageBox::Kind::Notice,
                                                           MessageBox::Kind::Information}));
    }
}

// Without a hook the real dialog shows; a timer plays the user.
int AnswerDialog(std::function<int()> show, const QString& button, QString* caption,
                 QStringList* buttons, QMessageBox::Icon* icon) {
    // A zero-delay timer fires only once show() has entered the modal box's own event loop, so
    // activeModalWidget is then the box.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // If no modal box is active the timer does nothing, and show() would wait for a real
        // click.
        if (!box) return;
        *caption = box->windowTitle();
        *icon = box->icon();
        // All captions are collected before any click, because the click closes the box.
        for (QAbstractButton* b : box->buttons()) buttons->push_back(b->text());
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == button) b->click();
        }
    });
    return show();
}

TEST(MessageBox, DialogShowsChineseButtonsAndMapsTheAnswer) {
    QString caption;
    QStringList buttons;
    QMessageBox::Icon icon{};
    auto confirm = [] { return MessageBox::confirm(nullptr, QStringLiteral("继续？")); };
    // Clicking 否 returns 7, the same value the hook path gives for kNo.
    EXPECT_EQ(AnswerDialog(confirm, QStringLiteral("否"), &caption, &buttons, &icon), 7);
    EXPECT_EQ(caption, QStringLiteral("Mirvane"));
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
    EXPECT_EQ(icon, QMessageBox::Information);
    buttons.clear();
    EXPECT_EQ(AnswerDialog(confirm, QStringLiteral("是"), &caption, &buttons, &icon), 6);

    buttons.clear();
    auto notice = [] { return MessageBox::notice(nullptr, QStringLiteral("完成")); };
    // notice offers a single 确定 button and returns 1.
    EXPECT_EQ(AnswerDialog(notice, QStringLiteral("确定"), &caption, &buttons, &icon), 1);
    EXPECT_EQ(buttons, QStringList{QStringLiteral("确定")});
    EXPECT_EQ(icon, QMessageBox::NoIcon);
}

TEST(Guards, GuardedShowsTheMessageAndBusyCursorIsRestored) {
    // Answers kOk, so the notices that Guarded shows never block.
    HookRecorder hook(MessageBox::kOk);
    bool busyInside = false;
    mv::Guarded(nullptr, [&] {
        mv::BusyCursor busy;
        busyInside = QApplication::overrideCursor() &&
                     QApplication::overrideCursor()->shape() == Qt::BusyCursor;
        throw mv::ListIndexError(3);
    });
    EXPECT_TRUE(busyInside);
    // The override cursor is gone after the exception left the lambda, so BusyCursor gave it back
    // during unwinding.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A thrown int still produces a non-empty message. The lambda that throws nothing shows no
    // box, which leaves exactly two texts.
    mv::Guarded(nullptr, [] { throw 42; });
    mv::Guarded(nullptr, [] {});
    ASSERT_EQ(hook.texts.size(), 2);
    EXPECT_EQ(hook.texts[0], QStringLiteral("List index out of bounds (3)"));
    EXPECT_FALSE(hook.texts[1].isEmpty());
    EXPECT_EQ(hook.kinds[0], MessageBox::Kind::Notice);

    // A failing message box does not let the exception out either.
    MessageBox::setHook(
        [](MessageBox::Kind, const QString&) -> int { throw std::runtime_error("box"); });
    // This hook replaces the recorder's own. The recorder's destructor still clears it when the
    // test ends.
    EXPECT_NO_THROW(mv::Guarded(nullptr, [] { throw std::runtime_error("x"); }));
}

// ScreenInfo::size prefers the override, then MIRVANE_SCREEN written as WIDTHxHEIGHT, then the
// real screen.
TEST(ScreenInfo, OverrideThenEnvironmentThenScreen) {
    const QByteArray saved = qgetenv("MIRVANE_SCREEN");
    // The variable is unset first, so real is the actual screen size and later cases can fall back
    // to it.
    qunsetenv("MIRVANE_SCREEN");
    const QSize real = mv::ScreenInfo::size();
    EXPECT_FALSE(real.isEmpty());

    qputenv("MIRVANE_SCREEN", "1280x1024");
    EXPECT_EQ(mv::ScreenInfo::size(), QSize(1280, 1024));
    mv::ScreenInfo::setOverride(QSize(800, 600));
    EXPECT_EQ(mv::ScreenInfo::size(), QSize(800, 600));
    // An empty QSize clears the override, so the environment value applies again.
    mv::ScreenInfo::setOverride(QSize());
    EXPECT_EQ(mv::ScreenInfo::size(), QSize(1280, 1024));
    // Each malformed value falls back to the real screen: no 'x', a zero width, letters, or three
    // parts.
    for (const char* bad : {"1024", "0x768", "axb", "1024x768x2"}) {
        qputenv("MIRVANE_SCREEN", bad);
        EXPECT_EQ(mv::ScreenInfo::size(), real) << bad;
    }
    // Puts the variable back as it was found, including absent.
    if (saved.isNull()) {
        qunsetenv("MIRVANE_SCREEN");
    } else {
        qputenv("MIRVANE_SCREEN", saved);
    }
}

}  // namespace
