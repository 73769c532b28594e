// Scoped busy cursor, and the guard every event handler runs in so that no exception crosses
// Qt's event loop.
#pragma once
#include <exception>
#include <utility>

class QWidget;

namespace mv {

class BusyCursor {
  public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Shows the exception's message in a notice (what the default handler of the class library
// did); never throws.
void ReportException(QWidget* parent, const std::exception* error) noexcept;

template <class F>
void Guarded(QWidget* parent, F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        ReportException(parent, &e);
    } catch (...) {
        ReportException(parent, nullptr);
    }
}

}  // namespace mv
