// The studio with pictures added through the open dialog's hook and opened from a list.
#pragma once
#include <QListWidget>
#include <string>

#include "core/codec.h"
#include "platform/dialogs.h"
#include "studio/scratchfiles.h"
#include "tests/studio/fixture.h"

namespace mv {

class PictureLists : public StudioTest {
  protected:
    void SetUp() override {
        StudioTest::SetUp();
        MessageBox::setHook([this](MessageBox::Kind, const QString& text) {
            messages_ << text;
            return answer_;
        });
    }
    void TearDown() override {
        OpenDialog::setHook(nullptr);
        StudioTest::TearDown();
    }
    // A picture file of that size, one colour per file (0x204060 + width), or with every
    // pixel its own colour.
    QString Picture(const QString& name, int w, int h, bool varied = false) {
        Bitmap24 bmp(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bmp.setRgb(x, y,
                           varied ? (x * 0x0B0D07u + y * 0x051309u) & 0xFFFFFF : 0x204060u + w);
        const QString path = Path(name);
        WriteBmp24File(NativePath(path), bmp);
        return path;
    }
    // The dialog confirms these files (none: cancelled).
    void Choose(QStringList files) {
        OpenDialog::setHook([files, this](OpenDialog& d) {
            filter_ = d.Filter;
            d.Files = files;
            return !files.isEmpty();
        });
    }
    // Paths as one text, so a failure prints them.
    static std::string Entries(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return J(out);
    }
    static std::string J(const QStringList& paths) { return paths.join('\n').toStdString(); }
    static QList<int> Selected(QListWidget* list) {
        QList<int> rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) rows << i;
        return rows;
    }
    static void Open(QListWidget* list, int row) {  // as a double-click on the entry
        list->clearSelection();
        list->item(row)->setSelected(true);
        emit list->itemDoubleClicked(list->item(row));
    }
    int answer_ = MessageBox::kYes;
    QString filter_;
};

}  // namespace mv
