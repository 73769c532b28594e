// Text tabs: the built-in phrases and the text picture with its soft shadow.
#pragma once
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QPoint>
#include <QSize>
#include <QStringList>

#include "core/bitmap.h"

class QCalendarWidget;
class QComboBox;
class QPushButton;

namespace mv {

// Items of the category boxes, by index.
QStringList PhraseCategories();
// The phrases of a category in their order; empty for any index outside 0..5.
QStringList GetPhraseList(int category);

// The widest text picture; a line longer than that is cut at its right edge.
inline constexpr int kTextPictureMaxWidth = 32767;

// A transparent picture with text drawn as one line from (0, 0) in colour (made opaque) over
// its shadow of black at half opacity at shadowOffset. It is leastSize, or as wide and as
// high as the line with the shadow's offset when that is more, so the whole line shows. Only
// the font's family and point size count; points are taken at 96 dots per inch as on the
// screen.
Bitmap32 RenderTextPicture(const QString& text, const QFont& font, const QColor& color,
                           QSize leastSize, QPoint shadowOffset);

// A plain panel whose colour is the text colour; a click asks for another.
class ColorPanel : public QFrame {
    Q_OBJECT
  public:
    explicit ColorPanel(QWidget* parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QColor color_;
};

// The date dialog: created at start, opened by no command. OK writes the chosen date in the
// system's short date format into the landscape text box and closes.
class TFrm_Date : public QDialog {
    Q_OBJECT
  public:
    explicit TFrm_Date(QComboBox* textBox, QWidget* parent = nullptr);
    void TeButton1Click();

    QCalendarWidget* TeMonthCalendar1 = nullptr;
    QPushButton* TeButton1 = nullptr;

  private:
    QComboBox* textBox_;
};

}  // namespace mv
