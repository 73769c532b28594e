// Work that waits for a window's first paint: what the user does not see at start comes
// after the window is on screen. With MIRVANE_QUIT_AFTER_FIRST_PAINT set the process ends
// there instead: start-up measurements time whole processes up to the first picture on screen,
// and tests run whole programs.
#pragma once
#include <QObject>
#include <functional>

class QEvent;
class QWidget;

namespace mv {

class AfterFirstPaint : public QObject {
  public:
    // work runs once, queued behind the first paint of window (and the flush of its backing
    // store); of two for one window, the one installed last runs first.
    static void Run(QWidget* window, std::function<void()> work);

    // Ends the process after the first paint when MIRVANE_QUIT_AFTER_FIRST_PAINT is set;
    // nothing is saved on that way out. Ordinary runs carry nothing.
    static void QuitIfAsked(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    AfterFirstPaint(QWidget* window, std::function<void()> work);
    std::function<void()> work_;
};

}  // namespace mv
