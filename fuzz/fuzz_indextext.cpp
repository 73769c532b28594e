// Index texts loaded into the template table: every record comes from a line, and every
// value stored reads back as the table keeps it.
#include "core/errors.h"
#include "core/table.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const auto script = mv::TableFieldsScript();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    mv::MemTable table;
    mv::DataSource source;
    mv::TrsDBasicControlHandler handler;
    FUZZ_CHECK(handler.BuildDataSet(&table, &source, script.get()));
    const std::size_t lines = mv::SplitIndexLines(text).size();
    try {
        mv::LoadIndexText(table, text);
    } catch (const mv::Error&) {
    }
    FUZZ_CHECK(static_cast<std::size_t>(table.RecordCount()) <= lines);
    for (int r = 1; r <= table.RecordCount(); ++r) {
        table.SetRecNo(r);
        for (const mv::FieldDef& f : table.Fields()) {
            const std::string value = table.AsString(f.name);
            FUZZ_CHECK(value.empty() == table.IsNull(f.name));
            if (f.kind == mv::FieldKind::String) FUZZ_CHECK(value.size() <= static_cast<std::size_t>(f.size));
        }
    }
    return 0;
}
