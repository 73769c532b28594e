// The record each program leaves at every start: "Ver" and "Path" under its key of the record
// store (HKEY_LOCAL_MACHINE). Nothing reads it back.
#pragma once
#include <QString>

namespace mv {

// A store that cannot be opened or written is not reported.
void WriteProgramRecord(const QString& keyPath, const QString& programDir);

}  // namespace mv
