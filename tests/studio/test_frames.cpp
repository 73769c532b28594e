// Frames on the landscape, portrait and sticker canvases, on fixture frame sets whose entry
// i has a colour of its own and a mask whose left half is white.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "core/codec.h"
#include "core/errors.h"
#include "core/picutil.h"
#include "platform/screeninfo.h"
#include "studio/basicmainform_action.h"
#include "studio/scratchfiles.h"
#include "tests/studio/fixture.h"

namespace mv {
namespace {

// Entry i gets red 40 + 8i, green 0x30, blue 0xF0 - 4i, so entries differ; i = 4 gives 0x4830E0.
uint32_t ColourOf(int i) { return ((40 + 8 * i) << 16) | (0x30 << 8) | (0xF0 - 4 * i); }

std::vector<uint8_t> SolidJpeg(int i, int w, int h) {
    Bitmap24 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.setRgb(x, y, ColourOf(i));
    // Quality 100 keeps the decoded colour close, and Near still allows for rounding.
    return EncodeJpeg(bmp, 100);
}

// Left half white (opaque), right half black (transparent).
std::vector<uint8_t> HalfMask(int w, int h) {
    Bitmap24 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) bmp.setRgb(x, y, 0xFFFFFF);
    return EncodeBmp24(bmp);
}

// Every thumbnail is the same small entry-0 picture; only full frames and masks tell entries
// apart.
std::vector<uint8_t> Thumb(int) { return SolidJpeg(0, 8, 6); }

// Compares the three colour bytes of an ARGB pixel with an RGB value, at most 4 apart each, and
// ignores alpha.
bool Near(uint32_t argb, uint32_t rgb) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((argb >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 4) return false;
    return true;
}

class FramesTest : public StudioTest {
protected:
    // The picture list holds one demo photo.
    void ListOnePhoto() {
        // The first .jpg of the pictures folder becomes the only line of SelectFile.txt, ended by
        // CRLF.
        const QStringList photos = QDir(Path("pictures")).entryList({"*.jpg"}, QDir::Files);
        ASSERT_FALSE(photos.isEmpty());
        WriteAll(Path("SelectFile.txt"), (Path("pictures/" + photos[0]) + "\r\n").toUtf8());
    }
    // The screen override must come before Start, since canvas sizes follow it. The same sets are
    // written under all three base names, each with the given number of entries; entry brokenMask
    // gets three bytes that no decoder reads.
    TestForm& StartWithSets(QSize screen, int frames, int brokenMask = -1) {
        ScreenInfo::setOverride(screen);
        // Masks of another size than their pictures: both are stretched to the canvas.
        auto mask = [brokenMask](int i) {
            // Masks are 32x24 against 64x48 pictures, so both are stretched to the canvas.
            return i == brokenMask ? std::vector<uint8_t>{'b', 'a', 'd'} : HalfMask(32, 24);
        };
        auto picture = [](int i) { return SolidJpeg(i, 64, 48); };
        for (const char* base : {"MvFrameH", "MvFrameS", "MvSticker"})
            WriteTemplateSet(work_.path(), base, frames, "f", picture, Thumb, mask);
        TestForm& f = Start();
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        return f;
    }
};

TEST_F(FramesTest, CellsApplyTheirEntryWithTheMaskAsAlphaOnTheWholeCanvas) {
    TestForm& f = StartWithSets({1280, 1024}, 25);
    ASSERT_EQ(f.ImgView_Main_Edit_Img->canvasSize(), QSize(1280, 1024));
    f.Img_Frm05DblClick();
    EXPECT_EQ(f.FZorvFrm, 4);
    EXPECT_EQ(f.FHengFrmLayer->location(), QRectF(0, 0, 1280, 1024));
    Bitmap32 shown = f.ImgView_Main_Edit_Img->renderToBitmap();
    ASSERT_EQ(shown.width(), 1280);
    // At x 50 the mask's white half keeps the frame colour; at 1200 the transparent half shows the
    // white canvas.
    EXPECT_TRUE(Near(shown.at(50, 500), ColourOf(4))) << std::hex << shown.at(50, 500);
    EXPECT_EQ(shown.at(1200, 500), 0xFFFFFFFFu) << "the mask's black half lets the canvas show";
    // Alpha switches exactly at half the 1280 stretched width: columns 0 to 639 opaque, 640 on
    // clear.
    EXPECT_EQ(f.FHengFrmLayer->bitmap().at(639, 10) >> 24, 255u);
    EXPECT_EQ(f.FHengFrmLayer->bitmap().at(640, 10) >> 24, 0u);

    // Page 3 cell 1 is entry 22; the double-click goes through the cell's bound handler.
    f.TeBtn_FrmLastClick();
    EXPECT_EQ(f.FCurrPage, 3);
    QTest::mouseDClick(f.FrmBrowser->Cell(1), Qt::LeftButton);
    // The frame index is the slot on the shown page, cell 1 giving 0; RecNo is 1-based, so entry
    // 22 is record 23.
    EXPECT_EQ(f.FZorvFrm, 0);
    EXPECT_EQ(f.CDS_Frame->RecNo(), 23);
    shown = f.ImgView_Main_Edit_Img->renderToBitmap();
    EXPECT_TRUE(Near(shown.at(50, 500), ColourOf(22)));
    // Paging changes neither the frame nor the chosen cell.
    f.TeBtn_FrmFirstClick();
    EXPECT_EQ(f.FZorvFrm, 0);
    EXPECT_TRUE(Near(f.ImgView_Main_Edit_Img->renderToBitmap().at(50, 500), ColourOf(22)));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    // No scratch file is written on the way.
    EXPECT_FALSE(QFile::exists(Path("temp.jpg")));
    EXPECT_FALSE(QFile::exists(Path("temp_M.jpg")));
}

TEST_F(FramesTest, PortraitAndStickerCanvasesTakeTheirOwnSize) {
    TestForm& f = StartWithSets({1280, 1024}, 14);
    QTest::mouseDClick(f.FrmShuBrowser->Cell(3), Qt::LeftButton);
    EXPECT_EQ(f.FZorvFrmShu, 2);
    // The portrait canvas takes the screen size swapped, 1024 by 1280.
    EXPECT_EQ(f.FShuFrmLayer->location(), QRectF(0, 0, 1024, 1280));
    const Bitmap32 shown = f.ImgView_EditShu->renderToBitmap();
    ASSERT_EQ(QSize(shown.width(), shown.height()), QSize(1024, 1280));
    EXPECT_TRUE(Near(shown.at(40, 1200), ColourOf(2)));
    EXPECT_EQ(shown.at(1000, 1200), 0xFFFFFFFFu);

    // Unticked "大头贴" clears the sticker frame and a double-click only records its cell.
    QTest::mouseClick(f.ChkBox_DTT, Qt::LeftButton);
    ASSERT_FALSE(f.ChkBox_DTT->isChecked());
    const Bitmap32& frame = f.FDTTFrmLayer->bitmap();
    ASSERT_EQ(QSize(frame.width(), frame.height()), QSize(320, 240));
    // A zero pixel is transparent black: no sticker frame is drawn.
    EXPECT_EQ(frame.at(10, 10), 0u);
    QTest::mouseDClick(f.DTTBrowser->Cell(3), Qt::LeftButton);
    EXPECT_EQ(f.FDTTSlot, 2);
    EXPECT_EQ(f.FDTTFrmLayer->bitmap().at(10, 10), 0u);
    // Ticking it shows that cell's frame of the shown page.
    QTest::mouseClick(f.ChkBox_DTT, Qt::LeftButton);
    EXPECT_TRUE(Near(f.FDTTFrmLayer->bitmap().at(10, 10), ColourOf(2)));
    EXPECT_EQ(f.FDTTFrmLayer->bitmap().at(10, 10) >> 24, 255u);
    // x 300 is in the right half of the 320-wide sticker frame, where the mask makes alpha 0.
    EXPECT_EQ(f.FDTTFrmLayer->bitmap().at(300, 10) >> 24, 0u);
    // A remembered cell that the shown page hides is not applied again.
    f.TeBtn_DTTNextClick();
    ASSERT_FALSE(f.DTTBrowser->SlotShown(2));
    QTest::mouseClick(f.ChkBox_DTT, Qt::LeftButton);
    QTest::mouseClick(f.ChkBox_DTT, Qt::LeftButton);
    EXPECT_EQ(f.FDTTFrmLayer->bitmap().at(10, 10), 0u);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(FramesTest, FailedApplyChangesNothingAndIsReportedOnce) {
    // Entry 4's mask is unreadable; cell 5 on page 1 points at it.
    TestForm& f = StartWithSets({1024, 768}, 14, 4);
    const Bitmap32 before = f.FHengFrmLayer->bitmap();
    QTest::mouseDClick(f.FrmBrowser->Cell(5), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("mask")) << messages_[0].toStdString();
    // The frame index stays at its earlier 0 and the layer is unchanged.
    EXPECT_EQ(f.FZorvFrm, 0);
    EXPECT_TRUE(f.FHengFrmLayer->bitmap() == before);
    EXPECT_TRUE(f.FHengFrmLayer->visible());
}

TEST_F(FramesTest, ShowOnlyTheFrameClearsThePictureAndTheListSelection) {
    ListOnePhoto();
    // CurrPic=1 with one listed photo makes start show that photo; on this screen its layer is 804
    // wide.
    WriteAll(Path("ZorvIni.ini"), "[UI]\r\nCurrPic=1\r\n");
    TestForm& f = StartWithSets({1024, 768}, 14);
    ASSERT_EQ(f.FHengPicLayer->bitmap().width(), 804);
    f.SelectHengLayer(f.FHengPicLayer);
    f.Img_NoFrmDblClick();
    EXPECT_TRUE(f.TePic_Main_list->selectedItems().isEmpty());
    const Bitmap32& picture = f.FHengPicLayer->bitmap();
    EXPECT_EQ(QSize(picture.width(), picture.height()), QSize(804, 600));
    // The layer keeps its 804 by 600 size and place but every pixel becomes zero, and the layer
    // selection is dropped.
    EXPECT_TRUE(std::all_of(picture.data(), picture.data() + picture.pixelCount(),
                            [](uint32_t p) { return p == 0; }));
    EXPECT_EQ(f.FSelHengLayer, nullptr);
    EXPECT_EQ(f.FHengPicLayer->location(), QRectF(QPointF(112, 84), QPointF(916, 684)));
}

TEST_F(FramesTest, PortraitStartShowsTheStoredPageOnThePortraitBrowser) {
    ListOnePhoto();
    // A stored page beyond the last is taken as the last.
    WriteAll(Path("ZorvIni.ini"), "[UI]\r\nCurrPic=1\r\nZorvStyle=0\r\nCurrPage=7\r\nZorvFrm=1\r\n");
    TestForm& f = StartWithSets({1024, 768}, 25);
    EXPECT_EQ(f.FCurrPageShu, 3);
    EXPECT_EQ(f.FrmShuBrowser->PageLabel()->text(), "当前第3页/共3页");
    EXPECT_EQ(f.FCurrPage, 1);
    EXPECT_EQ(f.FrmBrowser->PageLabel()->text(), "当前第1页/共3页");
    // Cell 2 of page 3 is entry 23, one past the 22 that cell 1 of page 3 gives.
    f.Img_FrmShu02DblClick();
    EXPECT_TRUE(Near(f.FShuFrmLayer->bitmap().at(5, 5), ColourOf(23)));
}

TEST_F(FramesTest, StickerPictureLoadsMirroredAndAnUnreadableOneKeepsThePicture) {
    TestForm& f = StartWithSets({1024, 768}, 14);
    Bitmap24 picture(320, 240);
    picture.setRgb(0, 0, 0xFF0000);
    WriteBmp24File(NativePath(Path("Temp/DTTtemp.bmp")), picture);
    f.FDTTMirror = true;
    f.LoadDTTPicture(QStringLiteral("Temp/DTTtemp.bmp"));
    // Mirrored, the red pixel of column 0 lands at column 319 and column 0 takes the black of
    // column 319.
    EXPECT_EQ(f.FDTTPicLayer->bitmap().at(319, 0), 0xFFFF0000u);
    EXPECT_EQ(f.FDTTPicLayer->bitmap().at(0, 0), 0xFF000000u);
    EXPECT_EQ(f.FDTTPicLayer->location(), QRectF(0, 0, 320, 240));
    f.FDTTMirror = false;
    f.LoadDTTPicture(QStringLiteral("Temp/DTTtemp.bmp"));
    EXPECT_EQ(f.FDTTPicLayer->bitmap().at(0, 0), 0xFFFF0000u);
    // A file that starts like a bitmap but holds nothing more throws FormatError, and the layer
    // keeps the last good picture.
    WriteAll(Path("Temp/DTTtemp.bmp"), "BMbroken");
    EXPECT_THROW(f.LoadDTTPicture(QStringLiteral("Temp/DTTtemp.bmp")), FormatError);
    EXPECT_EQ(f.FDTTPicLayer->bitmap().at(0, 0), 0xFFFF0000u);
}

}  // namespace
}  // namespace mv
