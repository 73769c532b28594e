// The skinned message box: notices with OK, confirmations with "是" / "否".
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace mv {

class MessageBox {
  public:
    enum class Kind { Notice, Confirm, Information };
    // Results as the callers compare them.
    static constexpr int kOk = 1;
    static constexpr int kYes = 6;
    static constexpr int kNo = 7;

    static int notice(QWidget* parent, const QString& text);       // OK -> 1
    static int confirm(QWidget* parent, const QString& text);      // Yes -> 6, No -> 7
    static int information(QWidget* parent, const QString& text);  // OK -> 1

    // For tests: while set, no dialog is shown and the hook's result is returned.
    using Hook = std::function<int(Kind kind, const QString& text)>;
    static void setHook(Hook hook);
};

// Files a box names at most; the rest are counted.
inline constexpr int kListedFiles = 10;

// A file a box names, and why it is named.
struct ListedFile {
    QString path;
    QString reason;
};

// The text of a box that lists files: the lead, then at most kListedFiles entries, then how
// many more there are. An entry shows the file's name and its reason whole; only the folder
// before the name is cut in the middle, so that the entry fits one line of the box where it
// can. Lead lines are cut to three lines each, so the box fits on the screen.
QString FileListMessage(const QString& lead, const QList<ListedFile>& entries);

}  // namespace mv
