// The frame designs: landscape and portrait picture frames and photo-sticker frames, each a
// picture with a grey mask (white = frame, black = the open window).
#pragma once
#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

#include "tools/mkdemo/raster.h"

namespace demo {

enum class FrameKind { Landscape, Portrait, Sticker };

// Canvas size of a kind: 1024 x 768, 768 x 1024, 320 x 240.
QSize FrameSize(FrameKind kind);
// What the picture under a frame of the kind covers: where the studio puts a photo on the
// 1024 x 768 canvas (turned for portrait), and the whole sticker for the camera picture.
QRectF PictureRect(FrameKind kind);

struct FrameItem {
    QString name;
    PictureAndMask art;
};

// The 14 frames of a kind. Throws std::logic_error when a design's window reaches the
// picture's edge or beyond.
std::vector<FrameItem> MakeFrames(FrameKind kind);

}  // namespace demo
