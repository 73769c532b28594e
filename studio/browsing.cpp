// The nine thumbnail browsers of the action layer: layout and the binding of every cell,
// sheet, page button and none cell to its named handler.
#include "studio/basicmainform_action.h"

namespace mv {

void TfrmBasicMainForm_Action::ArrangeHengThumbs() {
    TfrmBasicMainForm_DB::ArrangeHengThumbs();
    FrmBrowser->Arrange();
    TXBrowser->Arrange();
}

void TfrmBasicMainForm_Action::ArrangeShuThumbs() {
    TfrmBasicMainForm_DB::ArrangeShuThumbs();
    FrmShuBrowser->Arrange();
    TXShuBrowser->Arrange();
}

void TfrmBasicMainForm_Action::BindBrowsers() {
    FrmBrowser->Apply = [this](int slot) { ApplyFrm(slot); };
    FrmShuBrowser->Apply = [this](int slot) { ApplyFrmShu(slot); };
    DTTBrowser->Apply = [this](int slot) { ApplyDTTFrame(slot); };
    YZhBrowser->Apply = [this](int slot) { ApplyYZh(slot); };
    YZhShuBrowser->Apply = [this](int slot) { ApplyYZhShu(slot); };
    YZhDTTBrowser->Apply = [this](int slot) {
        ApplyYZhDTT(slot);
        if (AfterYZhDTTApply) AfterYZhDTTApply();
    };

    // One list per tab: cells 1..N, the bare sheet, the four page buttons, the none cell.
#define MV_BIND_TAB(Browser, EACH, Cell, SheetMove, Prefix, None) \
    MV_BIND_CELLS(Browser, EACH, MV_BIND_MOVE, Cell, SheetMove, Prefix, None)
#define MV_BIND_CELLS(Browser, EACH, MOVE, Cell, SheetMove, Prefix, None)              \
    Browser->Bind({{EACH(MOVE, Cell)}, {EACH(MV_BIND_DBLCLICK, Cell)}, SheetMove,      \
                   MV_BIND_BUTTONS(Prefix), None})
    MV_BIND_TAB(FrmBrowser, MV_EACH_CELL_11, Img_Frm, [this] { TeZorvFrm_SheetMouseMove(); },
                TeBtn_Frm, [this] { Img_NoFrmDblClick(); });
    MV_BIND_TAB(FrmShuBrowser, MV_EACH_CELL_11, Img_FrmShu, [this] { TeTabSheet1MouseMove(); },
                TeBtn_FrmShu, [this] { Img_NoFrmShuDblClick(); });
    MV_BIND_TAB(DTTBrowser, MV_EACH_CELL_12, Img_DTT, [this] { TeTabSheet4MouseMove(); },
                TeBtn_DTT, {});
    MV_BIND_TAB(YZhBrowser, MV_EACH_CELL_11, Img_YZh,
                [this] { TeYingZhangFrm_SheetMouseMove(); }, TeBtn_YZh,
                [this] { Img_YZh_NullDblClick(); });
    MV_BIND_TAB(YZhShuBrowser, MV_EACH_CELL_11, Img_YZhShu, [this] { TeTabSheet2MouseMove(); },
                TeBtn_YZhShu, [this] { Img_NoShuFrmDblClick(); });
    MV_BIND_TAB(YZhDTTBrowser, MV_EACH_CELL_11, Img_YZhDTT, [this] { TeTabSheet5MouseMove(); },
                TeBtn_YZhDTT, [this] { Img_YZhDTTNullDblClick(); });
    // The effect cells have no hover; their restore cells run the hooks effects.cpp fills.
    auto hook = [](std::function<void()>& f) {
        return [&f] {
            if (f) f();
        };
    };
#define MV_NO_MOVE(NN, Cell, ...)
    MV_BIND_CELLS(TXBrowser, MV_EACH_CELL_7, MV_NO_MOVE, Img_Tx, {}, TeBtn_TX,
                  hook(Img_TxNullDblClickHook));
    MV_BIND_CELLS(TXShuBrowser, MV_EACH_CELL_7, MV_NO_MOVE, Img_TxShu, {}, TeBtn_TXShu,
                  hook(Img_TxShuNullDblClickHook));
    MV_BIND_CELLS(DTTTXBrowser, MV_EACH_CELL_7, MV_NO_MOVE, Img_DTTTx, {}, TeBtn_DTTTx,
                  hook(Img_DTTTxNullDblClickHook));
#undef MV_NO_MOVE
#undef MV_BIND_CELLS
#undef MV_BIND_TAB
}

void TfrmBasicMainForm_Action::ApplyByIndex(ThumbBrowser& browser, int slot) {
    // A remembered cell that the shown page leaves hidden has nothing to apply.
    if (!browser.SlotShown(slot)) return;
    const auto& handlers = browser.Bound().DblClick;
    if (slot < static_cast<int>(handlers.size()) && handlers[slot]) handlers[slot]();
}

}  // namespace mv
