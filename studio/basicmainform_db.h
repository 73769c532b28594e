// Template-page layer: opens every template set once at start-up and keeps the picture,
// thumbnail and mask containers open for the run.
#pragma once
#include <QStringList>

#include "studio/basicmainform.h"
#include "studio/thumbbrowser.h"

namespace mv {

class TfrmBasicMainForm_DB : public TfrmBasicMainForm {
    Q_OBJECT
public:
    explicit TfrmBasicMainForm_DB(QWidget* parent = nullptr);

    // The nine thumbnail browsers (owned by their tab sheets).
    ThumbBrowser* FrmBrowser = nullptr;
    ThumbBrowser* FrmShuBrowser = nullptr;
    ThumbBrowser* YZhBrowser = nullptr;
    ThumbBrowser* YZhShuBrowser = nullptr;
    ThumbBrowser* YZhDTTBrowser = nullptr;
    ThumbBrowser* DTTBrowser = nullptr;
    ThumbBrowser* TXBrowser = nullptr;
    ThumbBrowser* TXShuBrowser = nullptr;
    ThumbBrowser* DTTTXBrowser = nullptr;

    void LoadTemplates() override;

    // Page operations, empty at this layer.
    virtual void ShowYZhPage(int page);
    virtual void ShowYZhShuPage(int page);
    virtual void ShowDTTPage(int page);
    virtual void ShowTXPage(int page);
    virtual void ShowTXShuPage(int page);
    virtual void ShowDTTTXPage(int page);
    virtual void ShowYZhDTTPage(int page);
    void ShowFrmPage(int page);
    void ShowFrmShuPage(int page);

    void OpenAllTemplateSets();
    void CreateFrameSet();
    void OpenFramePTHengSet();
    void OpenFramePTShuSet();
    void OpenYZhSet();
    void OpenYZhShuSet();
    void OpenDTTSet();
    void OpenYZhDTTSet();
    void OpenTXSet();
    void OpenTXShuSet();
    void OpenDTTTXSet();

    void LoadFrameSet(int kind, int variant, MemTable& dataSet, std::unique_ptr<Tmirvane>& pics,
                      std::unique_ptr<Tmirvane>& thumbs, std::unique_ptr<Tmirvane>& masks);
    void LoadYZhSet(MemTable& dataSet, std::unique_ptr<Tmirvane>& pics,
                    std::unique_ptr<Tmirvane>& thumbs, std::unique_ptr<Tmirvane>& masks);
    void LoadDTTSet(MemTable& dataSet, std::unique_ptr<Tmirvane>& pics,
                    std::unique_ptr<Tmirvane>& thumbs, std::unique_ptr<Tmirvane>& masks);
    void LoadYZhIndex(MemTable& dataSet);
    void LoadTXIndex(MemTable& dataSet);
    void SelectFrameSet(MemTable& dataSet, Tmirvane* pics, Tmirvane* thumbs, Tmirvane* masks);
    void SelectHengFrameSet();

    void InitFrmPage();
    void InitFrmShuPage();
    void InitYZhPage();
    void InitYZhShuPage();
    void InitYZhDTTPage();
    void InitDTTPage();
    void InitTXPage();
    void InitTXShuPage();
    void InitDTTTXPage();

    // Effect names of the shown effect page by cell.
    QStringList TXPageNames, TXShuPageNames, DTTTXPageNames;

protected:
    // Opens a table from the table script; runs load only when the table was built.
    template <class Load>
    void OpenTable(MemTable& table, DataSource& source, Load load);
    // Reads the index text of a set (entry 0 of its index container) into its table.
    void LoadIndex(const QString& indexContainer, MemTable& dataSet);
    void LoadSet(int kind, int variant, const QString& suffix, MemTable& dataSet,
                 std::unique_ptr<Tmirvane>& pics, std::unique_ptr<Tmirvane>& thumbs,
                 std::unique_ptr<Tmirvane>& masks);
    void LoadIndexOnly(int kind, int variant, MemTable& dataSet);
};

}  // namespace mv
