/*
 * Supplies the built-in phrase lists and renders one line of text over a soft shadow into a
 * transparent bitmap. Also builds and drives the landscape, portrait and sticker text tabs of the
 * main form. BuildTextSheets makes the same widgets on each of the three tab pages from
 * kTextSheetNames and binds their signals to the form's handlers. Those handlers route through
 * TextTargetOf, which chooses the canvas, the font, the least picture size, the shadow offset and
 * whether the tab is the sticker. RenderText draws the new picture before touching the layer, and
 * ClearText blanks the same layer in place.
 */
#include "studio/text.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>
#include <cmath>

#include "platform/bitmapimage.h"
#include "platform/guards.h"
#include "studio/basicmainform_action.h"

namespace mv {

// Entry i names the phrases of case i in GetPhraseList, so both must keep the same six categories
// in the same order.
QStringList PhraseCategories() {
    return {QStringLiteral("爱情话语"), QStringLiteral("甜言蜜语"), QStringLiteral("恋爱物语"),
            QStringLiteral("数字秘密"), QStringLiteral("勤奋努力"), QStringLiteral("开心节日")};
}

QStringList GetPhraseList(int category) {
    switch (category) {
        case 0:
            return {QStringLiteral("遇见你是我一生最美的意外。"),
                    QStringLiteral("有你的地方就是家。"),
                    QStringLiteral("愿得一人心，白首不相离。"),
                    QStringLiteral("执子之手，与子偕老。"),
                    QStringLiteral("你是我今生最美的风景。"),
                    QStringLiteral("想你的时候，连风都是甜的。"),
                    QStringLiteral("我的心里只有你。"),
                    QStringLiteral("陪你看遍世间繁华。"),
                    QStringLiteral("只要你在身边，每天都是晴天。"),
                    QStringLiteral("爱你一万年。"),
                    QStringLiteral("你的笑容是我最大的幸福。"),
                    QStringLiteral("我爱你，不需要理由。")};
        case 1:
            return {QStringLiteral("你是我的唯一。"),     QStringLiteral("有你真好。"),
                    QStringLiteral("每天都想见到你。"),   QStringLiteral("你是我的小太阳。"),
                    QStringLiteral("和你在一起最快乐。"), QStringLiteral("我会一直陪着你。"),
                    QStringLiteral("你的眼睛会说话。"),   QStringLiteral("今天也很想你。"),
                    QStringLiteral("你是我最甜的梦。"),   QStringLiteral("抱抱你，我的宝贝。")};
        case 2:
            return {QStringLiteral("第一次见面，心就跳得好快。"),
                    QStringLiteral("那天的阳光，和你一样温暖。"),
                    QStringLiteral("我们的故事从一个微笑开始。"),
                    QStringLiteral("牵着你的手，走过春夏秋冬。"),
                    QStringLiteral("约好了，一起去看海。"),
                    QStringLiteral("下雨天，有你撑伞。"),
                    QStringLiteral("写给你的信，藏在我心里。"),
                    QStringLiteral("手心里的温度，是你给的。"),
                    QStringLiteral("星空下的约定，永远不变。"),
                    QStringLiteral("照片里的我们，笑得最甜。")};
        case 3:
            return {QStringLiteral("1314一生一世。"),
                    QStringLiteral("520我爱你。"),
                    QStringLiteral("5201314我爱你一生一世。"),
                    QStringLiteral("3344生生世世。"),
                    QStringLiteral("530我想你。"),
                    QStringLiteral("7758亲亲我吧。"),
                    QStringLiteral("1920就爱你。"),
                    QStringLiteral("2013爱你一生。"),
                    QStringLiteral("9494就是就是。"),
                    QStringLiteral("88拜拜。")};
        case 4:
            return {QStringLiteral("天道酬勤。"), QStringLiteral("我是最棒的。"),
                    QStringLiteral("付出就有回报。")};
        case 5:
            return {QStringLiteral("新年快乐。"),           QStringLiteral("圣诞快乐。"),
                    QStringLiteral("情人节快乐。"),         QStringLiteral("中秋快乐。"),
                    QStringLiteral("春节快乐，万事如意。"), QStringLiteral("节日快乐。")};
        // Any other index, including -1 from an empty category box, gives an empty list;
        // TextTypeChange handles that case.
        default:
            return {};
    }
}

Bitmap32 RenderTextPicture(const QString& text, const QFont& font, const QColor& color,
                           QSize leastSize, QPoint shadowOffset) {
    QFont face(font.family());
    // Point sizes as the screen shows them (96 dpi), whatever the offscreen device says.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    // For example, 12 pt gives lround(12 * 96 / 72) = 16 px. A font set only in pixels, say 20 px,
    // counts as 15 pt and comes back as 20 px. The size is never below 1 px.
    face.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    face.setStyleStrategy(QFont::PreferAntialias);
    // As high as the line with its shadow, so a large font is not cut at the bottom. The line
    // is laid out as it is drawn: a fallback font for some characters may make it higher.
    QTextLayout layout(text, face);
    QTextOption oneLine;
    oneLine.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(oneLine);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    // With NoWrap the line stays single even when the text is longer than this width, so the
    // measures below can exceed leastSize.
    if (textLine.isValid()) textLine.setLineWidth(leastSize.width());
    layout.endLayout();
    // When no line could be made, the font's own height is used.
    const double lineHeight = textLine.isValid() ? textLine.height() : QFontMetricsF(face).height();
    // For example, a 21.3 px line with shadow offset (1, 2) gives 22 + 2 = 24 rows. A negative
    // offset adds nothing.
    const int line = static_cast<int>(std::ceil(lineHeight)) + std::max(0, shadowOffset.y());
    // As wide as the line too, strokes that reach past their advance included, so a large
    // font is cut only where the canvas ends.
    double lineWidth = textLine.isValid() ? textLine.naturalTextWidth() : 0.0;
    for (const QGlyphRun& run : layout.glyphRuns())
        lineWidth = std::max(lineWidth, run.boundingRect().right());
    const int wide = static_cast<int>(std::ceil(lineWidth)) + std::max(0, shadowOffset.x());
    // The width is never below leastSize and exceeds kTextPictureMaxWidth only if leastSize itself
    // does. For example, leastSize 320 with a 500 px line and shadow x 1 gives 501.
    const int width = std::max(leastSize.width(), std::min(wide, kTextPictureMaxWidth));
    const QSize size(width, std::max(leastSize.height(), line));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // If the image cannot be allocated, a Bitmap32 of the wanted size is returned without any text
    // drawn.
    if (image.isNull()) return Bitmap32(size.width(), size.height());
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(face);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        painter.setPen(QColor(0, 0, 0, 0x7F));
        // The rectangles are four times the picture's width, so only the image edge clips the
        // line. The shadow is drawn first so the text covers it.
        painter.drawText(QRect(shadowOffset, QSize(size.width() * 4, size.height())), flags, text);
        QColor opaque = color;
        // Any alpha in the chosen colour is dropped, so the text itself is always opaque.
        opaque.setAlpha(255);
        painter.setPen(opaque);
        painter.drawText(QRect(QPoint(0, 0), QSize(size.width() * 4, size.height())), flags, text);
    }
    return BitmapFromImage(image);
}

// textBox may be null; TeButton1Click then only closes the dialog.
TFrm_Date::TFrm_Date(QComboBox* textBox, QWidget* parent) : QDialog(parent), textBox_(textBox) {
    setObjectName(QStringLiteral("Frm_Date"));
    setWindowTitle(QStringLiteral("Frm_Date"));
    auto* layout = new QVBoxLayout(this);
    TeMonthCalendar1 = new QCalendarWidget(this);
    TeMonthCalendar1->setObjectName(QStringLiteral("TeMonthCalendar1"));
    layout->addWidget(TeMonthCalendar1);
    TeButton1 = new QPushButton(QStringLiteral("确定"), this);
    TeButton1->setObjectName(QStringLiteral("TeButton1"));
    layout->addWidget(TeButton1, 0, Qt::AlignRight);
    connect(TeButton1, &QPushButton::clicked, this,
            [this] { Guarded(this, [&] { TeButton1Click(); }); });
    // Sized and centred by the dialog itself when shown: no command shows it, and laying out
    // the calendar at every start costs time for nothing.
}

void TFrm_Date::TeButton1Click() {
    if (textBox_)
        textBox_->setEditText(
            QLocale::system().toString(TeMonthCalendar1->selectedDate(), QLocale::ShortFormat));
    close();
}

// ---- the text tabs of the main window ----

ColorPanel::ColorPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
}

void ColorPanel::setColor(const QColor& color) {
    color_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    // The skin's style sheet would paint over the palette.
    setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()));
}

void ColorPanel::mousePressEvent(QMouseEvent* event) {
    // The press is still passed on to QFrame after the signal, so normal frame handling continues.
    if (event->button() == Qt::LeftButton) emit clicked();
    QFrame::mousePressEvent(event);
}

namespace {

using Form = TfrmBasicMainForm_Action;

// One entry per text tab: the object names of its widgets and the form handlers its signals call.
// x and y are null for a tab that has no position row.
struct TextSheetNames {
    const char *type, *text, *font, *fontName, *fontSize, *color, *ok, *clear, *x, *y;
    void (Form::*fontClick)();
    void (Form::*colorClick)();
    void (Form::*okClick)();
    void (Form::*clearClick)();
    void (Form::*typeChange)();
};

// Entry t fills sheets[t] and TextSheets[t], and TextSheets is indexed by TextTab values. The
// order landscape, portrait, sticker must therefore follow kTextHeng, kTextShu, kTextDTT;
// TeEd_Text, named in entry 0, is read back as TextSheets[kTextHeng].
const TextSheetNames kTextSheetNames[3] = {
    {"ComBox_TextType", "TeEd_Text", "TeBtn_Text_Font", "TeLab_Text_FontName",
     "TeLab_Text_FontSize", "TeLab_Text_FontColor", "TeBtn_Text_OK", "TeButton2", "TeLab_Text_X",
     "TeLab_Text_Y", &Form::TeBtn_Text_FontClick, &Form::TeLab_Text_FontColorClick,
     &Form::TeBtn_Text_OKClick, &Form::TeButton2Click, &Form::ComBox_TextTypeChange},
    {"ComBox_TextTypeShu", "TeEd_TextShu", "TeButton24", "TeLab_Text_FontNameShu",
     "TeLab_Text_FontSizeShu", "TeLab_Text_FontColorShu", "TeBtn_Text_OKShu", "TeButton27", nullptr,
     nullptr, &Form::TeButton24Click, &Form::TeLab_Text_FontColorShuClick,
     &Form::TeBtn_Text_OKShuClick, &Form::TeButton27Click, &Form::ComBox_TextTypeShuChange},
    {"ComBox_DTTTextType", "TeEd_DTTText", "TeBtn_DTT_Font", "TeLab_DTTText_FontName",
     "TeLab_DTTText_FontSize", "TeLab_DTTText_FontColor", "TeBtn_DTTText_OK", "TeButton19",
     "TeLab_DTTText_X", "TeLab_DTTText_Y", &Form::TeBtn_DTT_FontClick,
     &Form::TeLab_DTTText_FontColorClick, &Form::TeBtn_DTTText_OKClick, &Form::TeButton19Click,
     &Form::ComBox_DTTTextTypeChange},
};

template <class W>
W* Named(W* w, const char* name) {
    // Names are read as Latin-1, and every name in kTextSheetNames is plain ASCII.
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

void Form::BuildTextSheets() {
    QWidget* const sheets[3] = {Te_TextFrm_Sheet, TeTabSheet9, TeTabSheet7};
    for (int t = 0; t < 3; ++t) {
        const TextSheetNames& n = kTextSheetNames[t];
        QWidget* sheet = sheets[t];
        TextSheet& c = TextSheets[t];
        auto* grid = new QGridLayout(sheet);
        grid->setColumnStretch(1, 1);
        int row = 0;
        // Each line puts a caption in column 0 and the widget across columns 1 and 2, then moves
        // to the next row.
        auto line = [&](const QString& caption, QWidget* w) {
            grid->addWidget(new QLabel(caption, sheet), row, 0);
            grid->addWidget(w, row++, 1, 1, 2);
        };
        c.Type = Named(new QComboBox(sheet), n.type);
        c.Type->addItems(PhraseCategories());
        c.Type->setCurrentIndex(0);
        line(QStringLiteral("类型："), c.Type);
        c.Text = Named(new QComboBox(sheet), n.text);
        c.Text->setEditable(true);
        // Typed text is never added to the list, so the drop-down keeps only the category's
        // phrases.
        c.Text->setInsertPolicy(QComboBox::NoInsert);
        // Category 0 is selected just above, so the phrases of category 0 fill the box to match.
        // The edit text then shows a prompt instead of the first phrase.
        c.Text->addItems(GetPhraseList(0));
        c.Text->setEditText(QStringLiteral("请在这里输入文字。"));
        line(QStringLiteral("文字："), c.Text);
        c.FontName = Named(new QLabel(sheet), n.fontName);
        line(QStringLiteral("字体名称："), c.FontName);
        c.FontSize = Named(new QLabel(sheet), n.fontSize);
        line(QStringLiteral("字体大小："), c.FontSize);
        c.Color = Named(new ColorPanel(sheet), n.color);
        c.Color->setToolTip(QStringLiteral("设置字体颜色"));
        c.Color->setAccessibleName(c.Color->toolTip());  // a panel has no text of its own
        c.Color->setFixedSize(48, 18);
        grid->addWidget(new QLabel(QStringLiteral("字体颜色："), sheet), row, 0);
        grid->addWidget(c.Color, row++, 1, Qt::AlignLeft);

        auto* buttons = new QHBoxLayout;
        c.FontButton = Named(new QPushButton(QStringLiteral("字体设置"), sheet), n.font);
        c.FontButton->setToolTip(QStringLiteral("设置字体"));
        c.OK = Named(new QPushButton(QStringLiteral("确定"), sheet), n.ok);
        c.OK->setToolTip(QStringLiteral("输出文字"));
        c.Clear = Named(new QPushButton(QStringLiteral("清除"), sheet), n.clear);
        c.Clear->setToolTip(QStringLiteral("清除文字"));
        for (QPushButton* b : {c.FontButton, c.OK, c.Clear}) buttons->addWidget(b);
        grid->addLayout(buttons, row++, 0, 1, 3);
        // Only tabs with position names get the X and Y row; the portrait entry has none.
        if (n.x) {
            auto* pos = new QHBoxLayout;
            pos->addWidget(Named(new QLabel(QStringLiteral("X"), sheet), n.x));
            pos->addWidget(Named(new QLabel(QStringLiteral("Y"), sheet), n.y));
            pos->addStretch(1);
            grid->addLayout(pos, row++, 0, 1, 3);
        }
        for (const char* hint : {"第一次加载文字可能会很慢，", "之后再加载就会快很多了。",
                                 "你可以下拉选择文字。", "也可以清空了自己编辑。"})
            grid->addWidget(new QLabel(QString::fromUtf8(hint), sheet), row++, 0, 1, 3);
        // The stretch below the last row keeps the widgets packed at the top of the sheet.
        grid->setRowStretch(row, 1);

        // A generic lambda, so one helper serves both buttons and the colour panel. Each call runs
        // the member handler through Guarded with this form.
        auto bind = [this](auto* sender, auto signal, void (Form::*handler)()) {
            connect(sender, signal, this,
                    [this, handler] { Guarded(this, [&] { (this->*handler)(); }); });
        };
        bind(c.FontButton, &QPushButton::clicked, n.fontClick);
        bind(c.Color, &ColorPanel::clicked, n.colorClick);
        bind(c.OK, &QPushButton::clicked, n.okClick);
        bind(c.Clear, &QPushButton::clicked, n.clearClick);
        // A choice by the user, as the category box's change event; setting the index in
        // code does not fire it.
        bind(c.Type, &QComboBox::activated, n.typeChange);
    }
    // TeEd_Text is the same combo box as the landscape tab's text box, not a second widget.
    TeEd_Text = TextSheets[kTextHeng].Text;
}

void Form::ShowFont(TextTab tab) {
    // The sticker tab has its own font, while landscape and portrait share FTextFont.
    const TextFont& font = tab == kTextDTT ? FDTTTextFont : FTextFont;
    TextSheets[tab].FontName->setText(font.Font.family());
    // The size is shown rounded; for example, 10.5 pt shows as 11.
    TextSheets[tab].FontSize->setText(QString::number(std::lround(font.Font.pointSizeF())));
}

void Form::ShowTextFonts() {
    for (TextTab tab : {kTextHeng, kTextShu, kTextDTT}) {
        ShowFont(tab);
        TextSheets[tab].Color->setColor(tab == kTextDTT ? FDTTTextFont.Color : FTextFont.Color);
    }
}

Form::TextTarget Form::TextTargetOf(TextTab tab) {
    switch (tab) {
        case kTextHeng: {
            // Landscape is as wide as the scaled canvas width and 60 scaled units high, with
            // shadow (1, 2).
            const CanvasScale scale = EditScale(true);
            return {Heng, FTextFont, QSize(scale.X(FCanvasWidth), scale.Y(60)), QPoint(1, 2),
                    false};
        }
        case kTextShu:
            return {Shu, FTextFont, QSize(FScreenHeight, EditScale(false).Y(60)), QPoint(1, 2),
                    false};
        case kTextDTT:
            break;
    }
    // Sticker text is at least 320 x 40 with shadow (1, 1). Any tab value not handled above also
    // reaches this target.
    return {DTT, FDTTTextFont, QSize(320, 40), QPoint(1, 1), true};
}

void Form::RenderText(TextTab tab) {
    const TextTarget t = TextTargetOf(tab);
    BitmapLayer* layer = t.Canvas.TextLayer;
    // Before the canvas has built the layer, nothing is drawn.
    if (!layer) return;
    BusyCursor busy;
    // Drawn before anything changes, so a failure leaves the layer as it was.
    Bitmap32 picture = RenderTextPicture(TextSheets[tab].Text->currentText(), t.Font.Font,
                                         TextSheets[tab].Color->color(), t.Size, t.Shadow);
    // The layer is deselected while its bitmap and size change, then selected again at the end.
    SelectLayer(t.Canvas, nullptr);
    t.Canvas.TextShown = true;
    // Only the sticker's text layer is hidden by ClearText, so only it needs to be made visible
    // again.
    if (t.Sticker) layer->setVisible(true);
    // The top-left corner stays where the layer was placed, and the size follows the new picture.
    const QPointF topLeft = layer->location().topLeft();
    const QSizeF size(picture.width(), picture.height());
    layer->setBitmap(std::move(picture));
    layer->setScaled(true);
    layer->setLocation(QRectF(topLeft, size));
    SelectLayer(t.Canvas, layer);
}

void Form::ClearText(TextTab tab) {
    const TextTarget t = TextTargetOf(tab);
    BitmapLayer* layer = t.Canvas.TextLayer;
    if (!layer) return;
    SelectLayer(t.Canvas, nullptr);
    Bitmap32& bitmap = layer->bitmap();
    // Every pixel is set to zero, which makes the layer transparent while keeping its size and
    // place. changed() is called because writing through bitmap() bypasses setBitmap.
    std::fill(bitmap.data(), bitmap.data() + bitmap.pixelCount(), 0u);
    layer->changed();
    if (t.Sticker) layer->setVisible(false);
    t.Canvas.TextShown = false;
}

void Form::ChooseTextFont(TextTab tab) {
    const TextTarget t = TextTargetOf(tab);
    // The dialog opens on the tab's current font.
    TeFontDlg_Text.Font = t.Font.Font;
    if (!TeFontDlg_Text.Execute(this)) return;
    // t.Font refers to the form's own font, so this assigns FTextFont or FDTTTextFont directly.
    t.Font.Font = TeFontDlg_Text.Font;
    // Landscape and portrait share one font, so both pairs of labels show it.
    if (t.Sticker) {
        ShowFont(kTextDTT);
    } else {
        ShowFont(kTextHeng);
        ShowFont(kTextShu);
    }
    // Landscape and portrait redraw at once. The sticker redraws only while its text is shown, so
    // cleared sticker text does not come back on its own.
    if (!t.Sticker || t.Canvas.TextShown) RenderText(tab);
}

void Form::ChooseTextColor(TextTab tab) {
    const TextTarget t = TextTargetOf(tab);
    if (!TeColorDlg_Text.Execute(this)) return;
    TextSheets[tab].Color->setColor(TeColorDlg_Text.Color);
    // The same rule as for the font: a cleared sticker text is only recoloured, not redrawn.
    if (!t.Sticker || t.Canvas.TextShown) RenderText(tab);
}

void Form::TextTypeChange(TextTab tab) {
    const TextSheet& c = TextSheets[tab];
    // The category is the box's current index; an index outside 0..5 leaves the text box empty.
    const QStringList phrases = GetPhraseList(c.Type->currentIndex());
    c.Text->clear();
    c.Text->addItems(phrases);
    // With no phrases the index is set to -1, so no item is selected.
    c.Text->setCurrentIndex(phrases.isEmpty() ? -1 : 0);
    c.Text->setEditText(phrases.isEmpty() ? QString() : phrases.first());
}

}  // namespace mv
