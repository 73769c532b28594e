#include "platform/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace mv {

namespace {

template <class Dialog>
typename Dialog::Hook& HookOf() {
    static typename Dialog::Hook hook;
    return hook;
}

// The hook plays the user on a copy: like the real dialog, a cancel changes nothing.
template <class Dialog>
bool RunHook(Dialog& dialog, const typename Dialog::Hook& hook) {
    Dialog shown = dialog;
    if (!hook(shown)) return false;
    dialog = shown;
    return true;
}

}  // namespace

QStringList QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i].trimmed();
        // A caption that lists its patterns itself loses that list: Qt reads the patterns
        // from the parentheses, separated by blanks.
        if (caption.endsWith(QLatin1Char(')')) && caption.contains(QLatin1Char('(')))
            caption = caption.left(caption.lastIndexOf(QLatin1Char('('))).trimmed();
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        out << caption + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

bool OpenDialog::Execute(QWidget* parent) {
    if (const Hook& hook = HookOf<OpenDialog>()) return RunHook(*this, hook);
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TeOpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog everywhere, so the skin and the letter-case rule hold.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setNameFilters(QtNameFilters(Filter));
    if (dialog.exec() != QDialog::Accepted) return false;
    Files = dialog.selectedFiles();
    return true;
}

void OpenDialog::setHook(Hook hook) { HookOf<OpenDialog>() = std::move(hook); }

bool FontDialog::Execute(QWidget* parent) {
    if (const Hook& hook = HookOf<FontDialog>()) return RunHook(*this, hook);
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, Font, parent, QString(), QFontDialog::DontUseNativeDialog);
    if (ok) Font = chosen;
    return ok;
}

void FontDialog::setHook(Hook hook) { HookOf<FontDialog>() = std::move(hook); }

bool ColorDialog::Execute(QWidget* parent) {
    if (const Hook& hook = HookOf<ColorDialog>()) return RunHook(*this, hook);
    const QColor chosen =
        QColorDialog::getColor(Color, parent, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid()) return false;
    Color = chosen;
    return true;
}

void ColorDialog::setHook(Hook hook) { HookOf<ColorDialog>() = std::move(hook); }

}  // namespace mv
