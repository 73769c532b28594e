// The camera effect settings record and its dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "core/codec.h"
#include "core/picutil.h"
#include "studio/basicmainform_action.h"
#include "studio/dttsetup.h"
#include "studio/scratchfiles.h"
#include "tests/studio/fixture.h"

namespace mv {
namespace {

TEST_F(StudioTest, CameraSettingsModesAndTheirPictures) {
    TestForm& f = Start();
    // Start-up defaults: mirror on, colour mode with its offsets.
    EXPECT_TRUE(f.FDTTMirror);
    EXPECT_TRUE(f.FDTTColor);
    EXPECT_FALSE(f.FDTTOriginal);
    EXPECT_EQ(std::vector<int>({f.FDTTBright, f.FDTTContrast, f.FDTTRed, f.FDTTGreen, f.FDTTBlue}),
              std::vector<int>({20, 50, 18, 4, 4}));

    // A two-pixel picture: dark red on the left, light blue on the right.
    Bitmap24 pic(2, 1);
    pic.setRgb(0, 0, 0x402010);
    pic.setRgb(1, 0, 0x1020C0);
    WriteBmp24File("probe.bmp", pic);

    f.SetDTTOriginal();
    EXPECT_TRUE(f.FDTTOriginal);
    EXPECT_FALSE(f.FDTTColor);
    EXPECT_EQ(f.FDTTBright, 0);
    EXPECT_TRUE(f.FDTTMirror);
    Bitmap32 out = f.ApplyDTTSetUp("probe.bmp");
    EXPECT_EQ(out.at(0, 0), 0xFF1020C0u);  // mirrored, colours as they are
    EXPECT_EQ(out.at(1, 0), 0xFF402010u);

    f.FDTTBright = 10;
    f.SetDTTBlackWhite();
    EXPECT_EQ(f.FDTTBright, 10);  // brightness stays
    EXPECT_FALSE(f.FDTTOriginal);
    EXPECT_FALSE(f.FDTTColor);
    f.FDTTMirror = false;
    out = f.ApplyDTTSetUp("probe.bmp");
    // Grey of (64 + 32 + 16) / 3 = 37, plus 10.
    EXPECT_EQ(out.at(0, 0), 0xFF2F2F2Fu);
}

TEST_F(StudioTest, CameraSettingsDialogPreviewsAndCancelPutsTheRecordBack) {
    TestForm& f = Start();
    TFrmDTTSetUp* d = f.FrmDTTSetUp;
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isVisible());  // nothing opens it at start
    d->show();
    EXPECT_TRUE(d->ChkBox_Mirror->isChecked());
    EXPECT_TRUE(d->RadBtn_Color->isChecked());
    EXPECT_EQ(d->TrkBar_Contrast->value(), 50);

    d->RadBtn_Original->click();
    EXPECT_TRUE(f.FDTTOriginal);
    EXPECT_FALSE(d->Pnl_Bright->isVisible());
    // Previewed on the camera picture, mirrored with the colours as they are.
    Bitmap32 camera = ReadPictureFile(files::DTTTempBmp.name);
    MirrorHorizontal(camera);
    EXPECT_EQ(f.FDTTPicLayer->bitmap(), camera);

    d->findChild<QPushButton*>("Btn_Cancel")->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(f.FDTTOriginal);
    EXPECT_TRUE(f.FDTTColor);
    EXPECT_EQ(f.FDTTContrast, 50);

    d->show();
    d->findChild<QPushButton*>("Btn_Default")->click();
    d->findChild<QPushButton*>("Btn_OK")->click();
    EXPECT_EQ(std::vector<int>({f.FDTTBright, f.FDTTContrast, f.FDTTRed, f.FDTTGreen, f.FDTTBlue}),
              std::vector<int>({10, 3, 18, 0, 0}));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

}  // namespace
}  // namespace mv
