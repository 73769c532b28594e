// Places on the edit canvases. The studio's places and sizes are laid out for the base canvas
// of the screen's width class, 1024 x 768 from 1024 pixels wide and 800 x 600 below; an edit
// canvas is the screen itself, so they are carried over to it in proportion.
#pragma once
#include "core/bitmap.h"
#include "core/intrect.h"

namespace mv {

// The base canvas of the screen's width class, upright for the landscape view and turned by
// a quarter for the portrait view.
struct BaseCanvas {
    int width = 0, height = 0;
};
BaseCanvas BaseCanvasFor(int screenWidth, bool landscape);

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

// The opening a picture in an edit view is fitted to: (112, 84, 916, 684) on a 1024 x 768
// base, (88, 65, 712, 534) on an 800 x 600 one, turned for the portrait view, carried over to
// the screen's canvas.
IntRect StandardPictureRect(int screenWidth, int screenHeight, bool landscape);

// Where a picture of pictureWidth x pictureHeight goes in an edit view: at its own
// proportions, just large enough to cover the standard rectangle and centred on it; what lies
// beyond the rectangle is under the frame. The rectangle has the canvas's proportions but for
// rounding and the base layout's 804 x 600: a picture that would reach past it by no more than
// 1 % fills it exactly, as does a picture of no size.
struct PicturePlacement {
    // The whole picture. Where it fits in the canvas along an axis it is moved inside (the
    // rectangle is off centre by a pixel or two); where it does not, it reaches past both
    // edges.
    IntRect picture;
    // Its part within the canvas: what the picture layer holds and where the layer sits.
    IntRect layer;
};
PicturePlacement PlacePicture(int pictureWidth, int pictureHeight, int screenWidth,
                              int screenHeight, bool landscape);
// The picture layer's pixels for that placement: the picture stretched to its place and cut
// to the layer. A layer of that size is placed at the same layer again.
Bitmap32 PictureLayerPixels(const Bitmap32& picture, const PicturePlacement& placement);

// What an edit view's scale of the width class's table is multiplied by, so that its whole
// canvas takes no larger a share of the screen than on a 4:3 screen: the landscape canvas is
// the screen and keeps its share everywhere; the portrait canvas, as tall as the screen is
// wide, shrinks by as much as the screen's shape is away from 4:3. 1 on 4:3 screens.
double SheetFit(int screenWidth, int screenHeight, bool landscape);

}  // namespace mv
