// The nine thumbnail browsers as rows of data: names, captions, hints and positions on
// their tab sheets.
#include "studio/thumbbrowser.h"

namespace mv {

namespace {

using Points = std::vector<QPoint>;

// Rows of cells: each row's top and the lefts of its cells.
Points Grid(std::initializer_list<std::pair<int, std::vector<int>>> rows) {
    // Points come out row by row and left to right within a row, so point i is cell i + 1. For
    // example, Grid({{56, {96, 182}}, {127, {17, 96, 182}}}) gives (96,56), (182,56), (17,127),
    // (96,127), (182,127).
    Points points;
    for (const auto& [top, lefts] : rows)
        for (int left : lefts) points.emplace_back(left, top);
    return points;
}

constexpr std::array<const char*, 4> kFrameHints = {"第一页画框", "上一页画框", "下一页画框",
                                                    "最后一页画框"};
constexpr std::array<const char*, 4> kStampHints = {"印章第一页", "上一页印章", "下一页印章",
                                                    "最后一页印章"};
constexpr std::array<const char*, 4> kEffectHints = {"到第一页特效", "上一页特效", "下一页特效",
                                                     "最后一页特效"};
constexpr std::array<const char*, 4> kNoHints = {nullptr, nullptr, nullptr, nullptr};
// These are the left edges of First, Prev, Next and Last, in the order of Button(0..3). The
// sticker-frame row is the only one that uses other lefts.
constexpr std::array<int, 4> kButtonLefts = {8, 45, 172, 209};

const char* const kFrameCellHint = "双击添加画框";
const char* const kStampCellHint = "双击添加印章";
const char* const kEffectCellHint = "双击得到相应的特效";

Points HengFrameCells() {
    // There are 2 + 3 + 3 + 3 = 11 points, one for each of the row's 11 cells. The first row has
    // no cell at left 17 because the none cell sits at (17, 56) in front of cell 1.
    return Grid({{56, {96, 182}}, {127, {17, 96, 182}}, {197, {17, 96, 182}}, {268, {17, 96, 182}}});
}
Points HengFrameCaptions() {
    return Grid({{111, {109, 197}}, {181, {31, 109, 197}}, {250, {31, 109, 197}},
                 {323, {31, 109, 197}}});
}
Points ShuFrameCells() {
    // There are 3 + 4 + 4 = 11 points. The slot at (7, 60) is left to the none cell, as in the
    // landscape grid.
    return Grid({{60, {70, 136, 200}}, {149, {7, 70, 136, 200}}, {248, {7, 70, 136, 200}}});
}
Points ShuFrameCaptions() {
    return Grid({{132, {72, 138, 202}}, {225, {9, 72, 138, 202}}, {323, {9, 72, 138, 202}}});
}
// There are 2 + 3 + 3 + 3 = 11 cells. left11 moves only cell 11, which is 199 for landscape and
// sticker stamps and 191 for portrait stamps.
Points StampCells(int left11) {
    return Grid({{64, {104, 196}}, {136, {16, 104, 197}}, {205, {17, 106, 197}},
                 {276, {17, 105, left11}}});
}
Points StampCaptions(int left09) {
    Points p = Grid({{120, {106, 197}}, {191, {21, 106, 197}}, {264, {21, 106, 197}},
                     {333, {left09, 107, 198}}});
    // Index 7 is the third point of the third row, so only that caption is raised from 264 to 262.
    // left09 likewise shifts only caption 9.
    p[7].setY(262);  // cell 08
    return p;
}
Points EffectCells() {
    // There are 1 + 2 + 2 + 2 = 7 cells. The none cell at (21, 51) takes the first row's left
    // place.
    return Grid({{51, {136}}, {127, {21, 136}}, {202, {21, 136}}, {276, {21, 136}}});
}
Points EffectCaptions(int top04, int top07) {
    // Captions are listed by top rather than by grid row, so that caption order follows cell order
    // even when tops differ. With 263 and 336, caption 4 is (40,263), 5 is (149,263), 6 is
    // (40,336) and 7 is (149,336). The sticker effects pass 264 and 335, so captions 4 and 7 sit
    // one pixel off.
    return Grid({{111, {149}}, {189, {40, 149}}, {top04, {40}}, {263, {149}}, {336, {40}},
                 {top07, {149}}});
}
Points ShuEffectCells() {
    // There are 2 + 3 + 2 = 7 cells. The last row's two cells use lefts of their own.
    return Grid({{52, {98, 182}}, {151, {14, 98, 182}}, {252, {54, 143}}});
}
Points ShuEffectCaptions() {
    return Grid({{136, {104, 192}}, {237, {24, 104, 192}}, {335, {65, 159}}});
}

// Values must follow ThumbRow's field order. The text here is NoneHint, NoneCaption is null, so
// the none cell has no caption, and NoneCaptionPos stays empty.
ThumbRow StampRow(const char* sheet, const char* label, const char* buttons, const char* cells,
                  const char* captions, int hover, const char* none, int left11, int left09) {
    return {sheet,        11,           label,       buttons,       cells,
            captions,     kStampCellHint, kStampHints, hover,       none,
            "取消印章",   nullptr,      {55, 55},    StampCells(left11), StampCaptions(left09),
            {18, 64},     {},           {167, 39},   kButtonLefts};
}

// Hover amount 0 turns hover off. Portrait effects are written out in full because their cells are
// 60x80 and their grids differ.
ThumbRow EffectRow(const char* sheet, const char* label, const char* buttons, const char* cells,
                   const char* captions, const char* none, QPoint labelPos, int top04,
                   int top07) {
    return {sheet,        7,            label,         buttons,       cells,
            captions,     kEffectCellHint, kEffectHints, 0,           none,
            "恢复到原图", nullptr,      {80, 60},      EffectCells(), EffectCaptions(top04, top07),
            {21, 51},     {40, 113},    labelPos,      kButtonLefts};
}

// The order must match ThumbKind, since ThumbRowOf indexes by kind. The sticker-frame row has 12
// cells (3 + 3 + 3 + 3), no button hints and no none cell.
std::array<ThumbRow, kThumbKinds> MakeRows() {
    return {{
        {"TeZorvFrm_Sheet", 11, "Lab_FrameLstDet", "TeBtn_Frm", "Img_Frm", "Lab_Frm",
         kFrameCellHint, kFrameHints, 30, "Img_NoFrm", "只显示画框", "空", {68, 51},
         HengFrameCells(), HengFrameCaptions(), {17, 56}, {41, 111}, {155, 34}, kButtonLefts},
        {"TeTabSheet1", 11, "Lab_FrameShuLstDet", "TeBtn_FrmShu", "Img_FrmShu", "Lab_FrmShu",
         kFrameCellHint, kFrameHints, 30, "Img_NoFrmShu", "只显示画框", "空", {51, 68},
         ShuFrameCells(), ShuFrameCaptions(), {7, 60}, {24, 132}, {155, 34}, kButtonLefts},
        StampRow("TeYingZhangFrm_Sheet", "Lab_YZhLstDet", "TeBtn_YZh", "Img_YZh", "Lab_YZh", 30,
                  "Img_YZh_Null", 199, 14),
        StampRow("TeTabSheet2", "Lab_YZhShuLstDet", "TeBtn_YZhShu", "Img_YZhShu", "Lab_YZhShu",
                  30, "Img_NoShuFrm", 191, 14),
        StampRow("TeTabSheet5", "Lab_YZhDTTLstDet", "TeBtn_YZhDTT", "Img_YZhDTT", "Lab_YZhDTT",
                  60, "Img_YZhDTTNull", 199, 21),
        {"TeTabSheet4", 12, "Lab_DTTLstDet", "TeBtn_DTT", "Img_DTT", "Lab_DTT",
         "双击添加大头贴外框", kNoHints, 60, nullptr, nullptr, nullptr, {72, 54},
         Grid({{38, {6, 91, 177}}, {112, {7, 92, 178}}, {183, {7, 94, 180}},
               {256, {7, 92, 180}}}),
         Grid({{95, {16, 96, 184}}, {167, {16, 96, 184}}, {239, {16, 96, 184}},
               {319, {16, 96, 184}}}),
         {}, {}, {80, 9}, {2, 39, 189, 226}},
        EffectRow("TeTeXiaoFrm_Sheet", "Lab_TXLstDet", "TeBtn_TX", "Img_Tx", "Lab_TX",
                   "Img_TxNull", {86, 9}, 263, 336),
        {"TeTabSheet3", 7, "Lab_TXShuLstDet", "TeBtn_TXShu", "Img_TxShu", "Lab_TXShu",
         kEffectCellHint, kEffectHints, 0, "Img_TxShuNull", "恢复到原图", nullptr, {60, 80},
         ShuEffectCells(), ShuEffectCaptions(), {14, 52}, {24, 136}, {86, 9}, kButtonLefts},
        EffectRow("TeTabSheet6", "Lab_DTTTxLstDet", "TeBtn_DTTTx", "Img_DTTTx", "Lab_DTTTX",
                   "Img_DTTTxNull", {84, 9}, 264, 335),
    }};
}

}  // namespace

const ThumbRow& ThumbRowOf(ThumbKind kind) {
    // The table is built once, on the first call. at() throws std::out_of_range for kThumbKinds or
    // any value past it.
    static const std::array<ThumbRow, kThumbKinds> table = MakeRows();
    return table.at(kind);
}

}  // namespace mv
