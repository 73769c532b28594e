// The texts of a window that a Chinese user would read as English.
#pragma once
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace mv {

// A word of Latin letters (a mnemonic "&O" is one letter) and nothing Chinese, not even a
// full-width colon: "Look in:" is English, "HTML(&H)：" and "..." are not.
inline bool ReadsAsEnglish(const QString& text) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (const QChar c : text)
        if (c.unicode() >= 0x2E80) return false;
    return text.contains(word);
}

// Labels, buttons, group titles and tab captions of window and its children.
inline QStringList EnglishTexts(const QWidget* window) {
    QStringList texts;
    for (const QLabel* l : window->findChildren<QLabel*>()) texts << l->text();
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) texts << b->text();
    for (const QGroupBox* g : window->findChildren<QGroupBox*>()) texts << g->title();
    for (const QTabWidget* t : window->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    QStringList english;
    for (const QString& text : texts)
        if (ReadsAsEnglish(text)) english << text;
    return english;
}

}  // namespace mv
