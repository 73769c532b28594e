// The small window that shows one saved photo sticker.
#pragma once
#include <QWidget>

class QLabel;
class QPushButton;

namespace mv {

class TFrm_ShowDTT : public QWidget {
    Q_OBJECT
public:
    explicit TFrm_ShowDTT(QWidget* parent = nullptr);
    void TeButton1Click();

    QLabel* Img_ShowDTT = nullptr;
    QPushButton* TeButton1 = nullptr;
};

}  // namespace mv
