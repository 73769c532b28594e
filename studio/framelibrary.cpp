/*
 * Wraps the frame library's two calls: FrameKinds copies the kind strings into a QStringList, and
 * FrameSetBaseName accepts a template set name only if it is a plain file name, throwing mv::Error
 * otherwise.
 */
#include "studio/framelibrary.h"

#include "core/errors.h"
#include "framelib/mirvanefdll.h"

namespace mv {

QStringList FrameKinds() {
    QStringList kinds;
    const MirvaneStringList* first = MirvaneFrameLst();
    const int n = first ? first->Count : 0;
    for (int i = 0; i < n; ++i) {
        // A new call for each item: the library hands out the same list every time.
        const MirvaneStringList* list = MirvaneFrameLst();
        // The count and the entry are checked again on each fetch, so a shorter list or a null
        // entry skips that item rather than reading past the end.
        if (list && i < list->Count && list->Strings[i])
            kinds << QString::fromUtf8(list->Strings[i]);
    }
    return kinds;
}

bool IsPlainFileName(const QString& name) {
    // Each of these could name more than one folder entry when joined to a path, so each is
    // refused.
    if (name.isEmpty() || name == "." || name == "..") return false;
    return !name.contains('/') && !name.contains('\\') && !name.contains(QChar(0));
}

QString FrameSetBaseName(int kind, int variant) {
    const char* raw = MirvaneData(kind, variant);
    // A null from the library becomes an empty name, which then fails the check and throws.
    const QString name = raw ? QString::fromUtf8(raw) : QString();
    if (!IsPlainFileName(name))
        throw Error("The frame library returned an unusable template set name \"" +
                    name.toStdString() + "\" for kind " + std::to_string(kind) + ", variant " +
                    std::to_string(variant));
    return name;
}

}  // namespace mv
