// The splash window, which also serves as the About box.
#pragma once
#include <QDialog>

class QLabel;

namespace mv {

class TfrmFlash : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFlash(QWidget* parent = nullptr);
    void ShowModal() { exec(); }
    void Image1Click() { close(); }
    QLabel* Image1 = nullptr;

    // The 403 x 302 splash picture, drawn once.
    static QImage SplashPicture();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QImage DrawSplashPicture();
};

}  // namespace mv
