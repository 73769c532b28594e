// The frame library's two functions, with the checks the studio applies to what it returns.
#pragma once
#include <QString>
#include <QStringList>

namespace mv {

// The kinds of frames, read by count and index as the library hands them out.
QStringList FrameKinds();
// The base name of a template set; mv::Error unless it is a plain file name.
QString FrameSetBaseName(int kind, int variant);
// True for a plain file name: not empty, no separator, not "." or "..".
bool IsPlainFileName(const QString& name);

}  // namespace mv
