// Pieces both programs' web sheets share: the maker's server address, the small buttons of a
// browser sheet's strip and its anti-aliased contact label.
#pragma once
#include <QString>
#include <QStyle>

class QLabel;
class QToolButton;
class QWidget;

namespace mv {

// MIRVANE_WEB_SERVER when set (e.g. "http://127.0.0.1:8123/"), else the maker's server; ends
// in "/".
QString MakerServer();

// A flat button with a standard icon, its hint as tool tip and accessible name.
QToolButton* SpeedButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                         const QString& hint);

// A bold 16-pixel label in a red-to-blue gradient with a soft shadow; plain text only.
QLabel* GradientLabel(QWidget* parent, const char* name, const QString& text);

}  // namespace mv
