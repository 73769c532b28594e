// One editor target: a layered view with its picture, frame, stamp and text layers, its
// selection, and what the tabs beside it keep (pages, chosen and hovered cells). The
// landscape and portrait edit views and the photo-sticker canvas are one each.
#pragma once
#include "platform/imageview.h"

namespace mv {

struct EditCanvas {
    ImageView* View = nullptr;
    BitmapLayer* PicLayer = nullptr;
    BitmapLayer* FrmLayer = nullptr;
    BitmapLayer* YZhLayer = nullptr;
    BitmapLayer* TextLayer = nullptr;
    Layer* Selected = nullptr;
    RubberBandLayer* Band = nullptr;  // the selection frame, made at the first selection
    bool TextShown = false;           // the text layer holds text
    bool YZhShown = false;            // the stamp layer holds a stamp

    // Pages of the frame, stamp and effect browsers of this editor (1-based).
    int FrmPage = 1;
    int YZhPage = 1;
    int TXPage = 1;
    // Chosen frame and stamp cells (0-based on the shown page; -1: no stamp).
    int FrmSlot = 0;
    int YZhSlot = -1;
    // Brightened frame and stamp cells (1..N; -1 or 0: none).
    int FrmHover = 0;
    int YZhHover = 0;

    // The view's layers are gone (cleared with the view): forget them and the selection.
    void ForgetLayers() {
        PicLayer = FrmLayer = YZhLayer = TextLayer = nullptr;
        Selected = nullptr;
        Band = nullptr;
    }
};

}  // namespace mv
