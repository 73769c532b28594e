// Put into a real program with LD_PRELOAD by the tests: when the program's first window that
// holds a line edit is shown, the entries of that line edit's standard context menu (Qt's own
// texts, as the user meets them in that process) are written to the file named by
// MIRVANE_QT_TEXT_PROBE, one a line. The program itself knows nothing of it.
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>
#include <memory>

namespace {

class QtTextProbe : public QObject {
  public:
    explicit QtTextProbe(QObject* parent) : QObject(parent) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        QLineEdit* edit = window->isWindow() ? window->findChild<QLineEdit*>() : nullptr;
        if (!edit) return false;
        qApp->removeEventFilter(this);
        const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) texts << action->text();
        QFile out(qEnvironmentVariable("MIRVANE_QT_TEXT_PROBE"));
        if (out.open(QIODevice::WriteOnly)) out.write(texts.join(QLatin1Char('\n')).toUtf8());
        return false;
    }
};

void InstallProbe() {
    if (qEnvironmentVariableIsEmpty("MIRVANE_QT_TEXT_PROBE")) return;
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new QtTextProbe(app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
