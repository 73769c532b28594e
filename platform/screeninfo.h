// The screen size the programs lay themselves out for; tests and screenshots override it.
#pragma once
#include <QSize>

namespace mv {

class ScreenInfo {
  public:
    // The override, else MIRVANE_SCREEN=WxH, else the primary screen's size.
    static QSize size();
    // An invalid size clears the override.
    static void setOverride(QSize size);
};

}  // namespace mv
