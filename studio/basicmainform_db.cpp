/*
 * Opens every template set of the main form at start-up and wires nine thumbnail browsers to them.
 * Each set is built as a table from the table script, then filled from entry 0 of its index
 * container; sets with pictures also keep their picture, thumbnail and mask containers open in the
 * form's unique_ptr members. The browsers are made in the constructor, before any set is open, and
 * reach tables and containers only through getter lambdas, so they see whatever LoadTemplates
 * later opens or selects. LoadTemplates fixes the order: open all sets, select the landscape frame
 * set, then show the first pages.
 */
#include "studio/basicmainform_db.h"

#include <QFile>

#include "core/codec.h"
#include "studio/framelibrary.h"
#include "studio/scratchfiles.h"

namespace mv {

namespace {

// Joins folder and name with a single '/'; the callers apply NativePath to the result afterwards.
QString InFolder(const char* folder, const QString& name) {
    return QString::fromLatin1(folder) + QLatin1Char('/') + name;
}

}  // namespace

TfrmBasicMainForm_DB::TfrmBasicMainForm_DB(QWidget* parent) : TfrmBasicMainForm(parent) {
    // Both helpers capture the member by reference and read it at each call, so set(...) returns
    // the container opened later in LoadTemplates, not the null it holds now.
    auto table = [](MemTable& t) { return [&t] { return &t; }; };
    auto set = [](std::unique_ptr<Tmirvane>& c) { return [&c] { return c.get(); }; };
    auto make = [](ThumbKind kind, QWidget* sheet, ThumbData data) {
        return new ThumbBrowser(ThumbRowOf(kind), std::move(data), sheet);
    };
    // The frame browser reads CDS_Frame and FCurFrameThumbs through these lambdas, so it follows
    // whichever set SelectFrameSet last chose.
    FrmBrowser = make(kFrm, TeZorvFrm_Sheet,
                      {[this] { return CDS_Frame; }, [this] { return CDS_Frame; },
                       [this] { return FCurFrameThumbs; }, &FCurrPage, &FFrmHover, &FZorvFrm});
    FrmShuBrowser = make(kFrmShu, TeTabSheet1,
                         {table(CDS_FramePTShu), table(CDS_FramePTShu), set(FFrameShuThumbs),
                          &FCurrPageShu, &FFrmShuHover, &FZorvFrmShu});
    YZhBrowser = make(kYZh, TeYingZhangFrm_Sheet,
                      {table(CDS_YZh), table(CDS_YZh), set(FYZhThumbs), &FYZhPage, &FYZhHover,
                       &FYZhSlot});
    // The portrait stamps show their own table and count and select the landscape one,
    // which holds the same rows.
    YZhShuBrowser = make(kYZhShu, TeTabSheet2,
                         {table(CDS_YZHShu), table(CDS_YZh), set(FYZhThumbs), &FYZhShuPage,
                          &FYZhShuHover, &FYZhShuSlot});
    YZhDTTBrowser = make(kYZhDTT, TeTabSheet5,
                         {table(CDS_YZhDTT), table(CDS_YZhDTT), set(FYZhThumbs), &FYZhDTTPage,
                          &FYZhDTTHover, &FYZhDTTSlot});
    DTTBrowser = make(kDTT, TeTabSheet4,
                      {table(CDS_DTT), table(CDS_DTT), set(FDTTThumbs), &FDTTPage, &FDTTHover,
                       &DTT.FrmSlot});
    // Effect browsers get no thumbnail container, hover or slot; instead they get the page-name
    // list that their Init method sizes.
    TXBrowser = make(kTX, TeTeXiaoFrm_Sheet,
                     {table(CDS_TX), table(CDS_TX), {}, &FTXPage, nullptr, nullptr, &TXPageNames});
    TXShuBrowser = make(kTXShu, TeTabSheet3,
                        {table(CDS_TXShu), table(CDS_TX), {}, &FTXShuPage, nullptr, nullptr,
                         &TXShuPageNames});
    DTTTXBrowser = make(kDTTTX, TeTabSheet6,
                        {table(CDS_DTTTX), table(CDS_DTTTX), {}, &FDTTTXPage, nullptr, nullptr,
                         &DTTTXPageNames});
}

void TfrmBasicMainForm_DB::LoadTemplates() {
    TfrmBasicMainForm::LoadTemplates();
    // Cleared while sets are opened and pages shown, and set again only after every step below has
    // been called.
    FTemplatesLoaded = false;
    OpenAllTemplateSets();
    // Must follow OpenAllTemplateSets because it reads the landscape containers' raw pointers,
    // which stay null until OpenFramePTHengSet has loaded them.
    SelectHengFrameSet();
    InitFrmPage();
    InitFrmShuPage();
    // The stamp tabs are never the ones open at start.
    AfterShown([this] {
        InitYZhPage();
        InitYZhShuPage();
        InitYZhDTTPage();
    });
    InitDTTPage();
    InitTXPage();
    InitTXShuPage();
    InitDTTTXPage();
    FTemplatesLoaded = true;
}

void TfrmBasicMainForm_DB::ShowYZhPage(int) {}
void TfrmBasicMainForm_DB::ShowYZhShuPage(int) {}
void TfrmBasicMainForm_DB::ShowDTTPage(int) {}
void TfrmBasicMainForm_DB::ShowTXPage(int) {}
void TfrmBasicMainForm_DB::ShowTXShuPage(int) {}
void TfrmBasicMainForm_DB::ShowDTTTXPage(int) {}
void TfrmBasicMainForm_DB::ShowYZhDTTPage(int) {}
void TfrmBasicMainForm_DB::ShowFrmPage(int page) { FrmBrowser->ShowPage(page); }
void TfrmBasicMainForm_DB::ShowFrmShuPage(int page) { FrmShuBrowser->ShowPage(page); }

template <class Load>
void TfrmBasicMainForm_DB::OpenTable(MemTable& table, DataSource& source, Load load) {
    TrsDBasicControlHandler handler;
    // The script is freed when this returns. The load step runs only if BuildDataSet reports
    // success, so a failed build leaves the set's containers as they were, which is null at
    // start-up.
    const std::unique_ptr<TBaseDataObject> script = TableFieldsScript();
    if (handler.BuildDataSet(&table, &source, script.get())) load();
}

void TfrmBasicMainForm_DB::OpenAllTemplateSets() {
    CreateFrameSet();
    OpenFramePTHengSet();
    OpenFramePTShuSet();
    OpenYZhSet();
    OpenYZhShuSet();
    OpenDTTSet();
    OpenYZhDTTSet();
    OpenTXSet();
    OpenTXShuSet();
    OpenDTTTXSet();
}

void TfrmBasicMainForm_DB::CreateFrameSet() {
    // The frame table only gets its fields; no index or containers are loaded into it.
    OpenTable(FFrameTable, DS_Frame, [] {});
}
void TfrmBasicMainForm_DB::OpenFramePTHengSet() {
    OpenTable(CDS_FramePTHeng, DS_FramePTHeng, [this] {
        // Variant 1 makes LoadFrameSet pick suffix "H"; the portrait set below uses variant 0 and
        // so gets "S".
        LoadFrameSet(0, 1, CDS_FramePTHeng, FFrameHengPics, FFrameHengThumbs, FFrameHengMasks);
    });
}
void TfrmBasicMainForm_DB::OpenFramePTShuSet() {
    OpenTable(CDS_FramePTShu, DS_FramePTShu, [this] {
        LoadFrameSet(0, 0, CDS_FramePTShu, FFrameShuPics, FFrameShuThumbs, FFrameShuMasks);
    });
}
void TfrmBasicMainForm_DB::OpenYZhSet() {
    OpenTable(CDS_YZh, DS_YZh, [this] { LoadYZhSet(CDS_YZh, FYZhPics, FYZhThumbs, FYZhMasks); });
}
void TfrmBasicMainForm_DB::OpenYZhShuSet() {
    // Reads the same index as the landscape stamps (kind 3, variant 1) but opens no containers, so
    // this table holds the landscape rows.
    OpenTable(CDS_YZHShu, DS_YZHShu, [this] { LoadYZhIndex(CDS_YZHShu); });
}
void TfrmBasicMainForm_DB::OpenDTTSet() {
    OpenTable(CDS_DTT, DS_DTT, [this] { LoadDTTSet(CDS_DTT, FDTTPics, FDTTThumbs, FDTTMasks); });
}
void TfrmBasicMainForm_DB::OpenYZhDTTSet() {
    OpenTable(CDS_YZhDTT, DS_YZhDTT, [this] { LoadYZhIndex(CDS_YZhDTT); });
}
void TfrmBasicMainForm_DB::OpenTXSet() {
    // All three effect tables read the kind-5 index, and none of them opens picture containers.
    OpenTable(CDS_TX, DS_TX, [this] { LoadTXIndex(CDS_TX); });
}
void TfrmBasicMainForm_DB::OpenTXShuSet() {
    OpenTable(CDS_TXShu, DS_TXShu, [this] { LoadTXIndex(CDS_TXShu); });
}
void TfrmBasicMainForm_DB::OpenDTTTXSet() {
    OpenTable(CDS_DTTTX, DS_DTTTX, [this] { LoadTXIndex(CDS_DTTTX); });
}

void TfrmBasicMainForm_DB::LoadIndex(const QString& indexContainer, MemTable& dataSet) {
    // Entry 0 is read in memory: the text is the same as through "Main.txt", and a folder
    // that cannot be written still loads.
    std::vector<uint8_t> text;
    {
        // The container lives only in this block, so it is closed before the text is parsed.
        const Tmirvane index(NativePath(indexContainer));
        text = index.ReadEntry(0);
    }
    // The bytes are viewed in place without a copy; an empty entry gives an empty view.
    LoadIndexText(dataSet, std::string_view(reinterpret_cast<const char*>(text.data()),
                                            text.size()));
}

void TfrmBasicMainForm_DB::LoadSet(int kind, int variant, const QString& suffix,
                                   MemTable& dataSet, std::unique_ptr<Tmirvane>& pics,
                                   std::unique_ptr<Tmirvane>& thumbs,
                                   std::unique_ptr<Tmirvane>& masks) {
    // Every load overwrites FFrameSetName, so after OpenAllTemplateSets it holds the name of the
    // last set that was loaded.
    FFrameSetName = FrameSetBaseName(kind, variant);
    // For the landscape frames, with B = FrameSetBaseName(0, 1), this opens BH.vlix, BH_S.vlix and
    // BH_M.vlix in the data folder and reads BHDll.Dll from the system folder.
    const QString base = FFrameSetName + suffix;
    // Assigning replaces any container the member held before and releases it.
    pics = std::make_unique<Tmirvane>(NativePath(InFolder(files::DataFolder, base + ".vlix")));
    thumbs = std::make_unique<Tmirvane>(NativePath(InFolder(files::DataFolder, base + "_S.vlix")));
    masks = std::make_unique<Tmirvane>(NativePath(InFolder(files::DataFolder, base + "_M.vlix")));
    LoadIndex(InFolder(files::SystemFolder, base + "Dll.Dll"), dataSet);
}

void TfrmBasicMainForm_DB::LoadIndexOnly(int kind, int variant, MemTable& dataSet) {
    FFrameSetName = FrameSetBaseName(kind, variant);
    LoadIndex(InFolder(files::SystemFolder, FFrameSetName + "Dll.Dll"), dataSet);
}

void TfrmBasicMainForm_DB::LoadFrameSet(int kind, int variant, MemTable& dataSet,
                                        std::unique_ptr<Tmirvane>& pics,
                                        std::unique_ptr<Tmirvane>& thumbs,
                                        std::unique_ptr<Tmirvane>& masks) {
    LoadSet(kind, variant, variant == 1 ? QStringLiteral("H") : QStringLiteral("S"), dataSet,
            pics, thumbs, masks);
}

void TfrmBasicMainForm_DB::LoadYZhSet(MemTable& dataSet, std::unique_ptr<Tmirvane>& pics,
                                      std::unique_ptr<Tmirvane>& thumbs,
                                      std::unique_ptr<Tmirvane>& masks) {
    LoadSet(3, 1, QString(), dataSet, pics, thumbs, masks);
}

void TfrmBasicMainForm_DB::LoadDTTSet(MemTable& dataSet, std::unique_ptr<Tmirvane>& pics,
                                      std::unique_ptr<Tmirvane>& thumbs,
                                      std::unique_ptr<Tmirvane>& masks) {
    LoadSet(4, 1, QString(), dataSet, pics, thumbs, masks);
}

void TfrmBasicMainForm_DB::LoadYZhIndex(MemTable& dataSet) { LoadIndexOnly(3, 1, dataSet); }
void TfrmBasicMainForm_DB::LoadTXIndex(MemTable& dataSet) { LoadIndexOnly(5, 1, dataSet); }

void TfrmBasicMainForm_DB::SelectFrameSet(MemTable& dataSet, Tmirvane* pics, Tmirvane* thumbs,
                                          Tmirvane* masks) {
    // Only raw pointers are kept here; the unique_ptr members still own the containers, so these
    // stay valid as long as those sets are not reloaded.
    CDS_Frame = &dataSet;
    FCurFramePics = pics;
    FCurFrameThumbs = thumbs;
    FCurFrameMasks = masks;
}

void TfrmBasicMainForm_DB::SelectHengFrameSet() {
    SelectFrameSet(CDS_FramePTHeng, FFrameHengPics.get(), FFrameHengThumbs.get(),
                   FFrameHengMasks.get());
}

void TfrmBasicMainForm_DB::InitFrmPage() { ShowFrmPage(FCurrPage); }
void TfrmBasicMainForm_DB::InitFrmShuPage() { ShowFrmShuPage(FCurrPage); }
void TfrmBasicMainForm_DB::InitYZhPage() { ShowYZhPage(FYZhPage); }
// The portrait stamp page always starts at page 1 rather than at a stored page.
void TfrmBasicMainForm_DB::InitYZhShuPage() { ShowYZhShuPage(1); }
void TfrmBasicMainForm_DB::InitYZhDTTPage() { ShowYZhDTTPage(FYZhDTTPage); }
void TfrmBasicMainForm_DB::InitDTTPage() { ShowDTTPage(FDTTPage); }
void TfrmBasicMainForm_DB::InitTXPage() {
    // Resets the names to seven empty entries before the page is shown, which clears the names of
    // any earlier page.
    TXPageNames = QStringList(7, QString());
    ShowTXPage(FTXPage);
}
void TfrmBasicMainForm_DB::InitTXShuPage() {
    TXShuPageNames = QStringList(7, QString());
    ShowTXShuPage(1);
}
void TfrmBasicMainForm_DB::InitDTTTXPage() {
    DTTTXPageNames = QStringList(7, QString());
    ShowDTTTXPage(FDTTTXPage);
}

}  // namespace mv
