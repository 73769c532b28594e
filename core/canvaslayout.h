// Places on the edit canvases. The studio's places and sizes are laid out for the base canvas
// of the screen's width class, 1024 x 768 from 1024 pixels wide and 800 x 600 below; an edit
// canvas is the screen itself, so they are carried over to it in proportion.
#pragma once
#include "core/intrect.h"

namespace mv {

class CanvasScale {
  public:
    // The landscape view's canvas is the screen, the portrait view's the screen turned by a
    // quarter; the base canvas turns with it.
    CanvasScale(int screenWidth, int screenHeight, bool landscape);

    // A length or position along the base canvas's width (X) or height (Y), carried over to
    // the canvas and rounded to the nearest pixel.
    int X(int baseX) const;
    int Y(int baseY) const;
    // Each edge carried over on its own, so neighbouring rectangles stay neighbours.
    IntRect Rect(const IntRect& base) const;

    int canvasWidth() const { return canvasWidth_; }
    int canvasHeight() const { return canvasHeight_; }

  private:
    int canvasWidth_, canvasHeight_, baseWidth_, baseHeight_;
};

// Where a picture opened into an edit view goes: (112, 84, 916, 684) on a 1024 x 768 base,
// (88, 65, 712, 534) on an 800 x 600 one, turned for the portrait view, carried over to the
// screen's canvas. The layer's picture is stretched to its size.
IntRect StandardPictureRect(int screenWidth, int screenHeight, bool landscape);

}  // namespace mv
