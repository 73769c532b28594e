// Text tabs: the built-in phrases and the text picture with its soft shadow.
#pragma once
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QStringList>

#include "core/bitmap.h"

namespace mv {

// Items of the category boxes, by index.
QStringList PhraseCategories();
// The phrases of a category in their order; empty for any index outside 0..5.
QStringList GetPhraseList(int category);

// A size x height picture, transparent, with text drawn as one line from (0, 0) in colour
// (made opaque) over its shadow of black at half opacity at shadowOffset. Only the font's
// family and point size count; points are taken at 96 dots per inch as on the screen. Text
// wider than the picture is cut at the right edge.
Bitmap32 RenderTextPicture(const QString& text, const QFont& font, const QColor& color, QSize size,
                           QPoint shadowOffset);

}  // namespace mv
