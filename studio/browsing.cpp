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

    FrmBrowser->Bind({{MV_EACH_CELL_11(MV_BIND_MOVE, Img_Frm)},
                      {MV_EACH_CELL_11(MV_BIND_DBLCLICK, Img_Frm)},
                      [this] { TeZorvFrm_SheetMouseMove(); },
                      MV_BIND_BUTTONS(TeBtn_Frm),
                      [this] { Img_NoFrmDblClick(); }});
    FrmShuBrowser->Bind({{MV_EACH_CELL_11(MV_BIND_MOVE, Img_FrmShu)},
                         {MV_EACH_CELL_11(MV_BIND_DBLCLICK, Img_FrmShu)},
                         [this] { TeTabSheet1MouseMove(); },
                         MV_BIND_BUTTONS(TeBtn_FrmShu),
                         [this] { Img_NoFrmShuDblClick(); }});
    DTTBrowser->Bind({{MV_EACH_CELL_12(MV_BIND_MOVE, Img_DTT)},
                      {MV_EACH_CELL_12(MV_BIND_DBLCLICK, Img_DTT)},
                      [this] { TeTabSheet4MouseMove(); },
                      MV_BIND_BUTTONS(TeBtn_DTT),
                      {}});
    YZhBrowser->Bind({{MV_EACH_CELL_11(MV_BIND_MOVE, Img_YZh)},
                      {MV_EACH_CELL_11(MV_BIND_DBLCLICK, Img_YZh)},
                      [this] { TeYingZhangFrm_SheetMouseMove(); },
                      MV_BIND_BUTTONS(TeBtn_YZh),
                      [this] { Img_YZh_NullDblClick(); }});
    YZhShuBrowser->Bind({{MV_EACH_CELL_11(MV_BIND_MOVE, Img_YZhShu)},
                         {MV_EACH_CELL_11(MV_BIND_DBLCLICK, Img_YZhShu)},
                         [this] { TeTabSheet2MouseMove(); },
                         MV_BIND_BUTTONS(TeBtn_YZhShu),
                         [this] { Img_NoShuFrmDblClick(); }});
    YZhDTTBrowser->Bind({{MV_EACH_CELL_11(MV_BIND_MOVE, Img_YZhDTT)},
                         {MV_EACH_CELL_11(MV_BIND_DBLCLICK, Img_YZhDTT)},
                         [this] { TeTabSheet5MouseMove(); },
                         MV_BIND_BUTTONS(TeBtn_YZhDTT),
                         [this] { Img_YZhDTTNullDblClick(); }});
    auto hook = [](std::function<void()>& f) {
        return [&f] {
            if (f) f();
        };
    };
    TXBrowser->Bind({{},
                     {MV_EACH_CELL_7(MV_BIND_DBLCLICK, Img_Tx)},
                     {},
                     MV_BIND_BUTTONS(TeBtn_TX),
                     hook(Img_TxNullDblClickHook)});
    TXShuBrowser->Bind({{},
                        {MV_EACH_CELL_7(MV_BIND_DBLCLICK, Img_TxShu)},
                        {},
                        MV_BIND_BUTTONS(TeBtn_TXShu),
                        hook(Img_TxShuNullDblClickHook)});
    DTTTXBrowser->Bind({{},
                        {MV_EACH_CELL_7(MV_BIND_DBLCLICK, Img_DTTTx)},
                        {},
                        MV_BIND_BUTTONS(TeBtn_DTTTx),
                        hook(Img_DTTTxNullDblClickHook)});
}

void TfrmBasicMainForm_Action::ApplyByIndex(ThumbBrowser& browser, int slot) {
    // A remembered cell that the shown page leaves hidden has nothing to apply.
    if (!browser.SlotShown(slot)) return;
    const auto& handlers = browser.Bound().DblClick;
    if (slot < static_cast<int>(handlers.size()) && handlers[slot]) handlers[slot]();
}

}  // namespace mv
