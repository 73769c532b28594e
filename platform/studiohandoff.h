// Which list the print program was given: the studio's own hand-off "OpenList.txt", done
// with once read, or a file of the user's that only looks like it and stays.
#pragma once
#include <QString>

#include "core/handofflist.h"

namespace mv {

// The name the studio writes its hand-off list under.
inline constexpr const char* kHandOffListName = "OpenList.txt";

// True only for the studio's hand-off: a list of kind Studio named kHandOffListName in a
// folder the studio writes it into for the print program in printerFolder. Folders are
// compared by their canonical paths, so symbolic links, ".." and trailing slashes in either
// path do not matter.
bool IsStudioHandOff(const QString& listPath, const QString& printerFolder, HandOffKind kind);

}  // namespace mv
