// The skinned file, font and colour dialogs: each keeps its value between runs, as a dialog
// component placed on a form does. Tests replace a dialog by a hook that plays the user.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace mv {

// Opens one or several existing files.
class OpenDialog {
  public:
    // Filter in the class library's form: "caption|patterns|caption|patterns", patterns
    // separated by ";". Patterns match any letter case.
    QString Filter;
    QStringList Files;  // the chosen files, in the dialog's order
    bool Execute(QWidget* parent);

    using Hook = std::function<bool(OpenDialog&)>;
    static void setHook(Hook hook);
};

// The filter's caption/pattern pairs as Qt's name filters ("All (*.jpg *.jpeg *.bmp)").
QStringList QtNameFilters(const QString& filter);

class FontDialog {
  public:
    QFont Font;
    bool Execute(QWidget* parent);

    using Hook = std::function<bool(FontDialog&)>;
    static void setHook(Hook hook);
};

class ColorDialog {
  public:
    QColor Color = Qt::black;
    bool Execute(QWidget* parent);

    using Hook = std::function<bool(ColorDialog&)>;
    static void setHook(Hook hook);
};

}  // namespace mv
