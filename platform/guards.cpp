#include "platform/guards.h"

#include <QApplication>

#include "platform/messagebox.h"

namespace mv {

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }

BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

void ReportException(QWidget* parent, const std::exception* error) noexcept {
    try {
        MessageBox::notice(
            parent, error ? QString::fromUtf8(error->what()) : QStringLiteral("Unknown exception"));
    } catch (...) {
        // Nothing sensible is left to do: the message itself failed.
    }
}

}  // namespace mv
