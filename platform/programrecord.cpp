/*
 * Writes this program's key with its "Ver" and "Path" values into the HKEY_LOCAL_MACHINE store,
 * and swallows any mv::Error so a store failure never reaches the caller.
 */
#include "platform/programrecord.h"

#include "core/errors.h"
#include "platform/registry.h"

namespace mv {

void WriteProgramRecord(const QString& keyPath, const QString& programDir) {
    try {
        RegistryStore reg(QStringLiteral("HKEY_LOCAL_MACHINE"));
        // canCreate is true, so a missing key section is added and the file is written before the
        // values go in.
        if (reg.openKey(keyPath, true)) {
            reg.writeString(QStringLiteral("Ver"), QStringLiteral("2.000"));
            reg.writeString(QStringLiteral("Path"), programDir);
            reg.closeKey();
        }
    } catch (const Error&) {
    }
}

}  // namespace mv
