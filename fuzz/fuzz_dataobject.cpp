// The data-object builder and the table builder. Each input line is one step:
//   "B name" begins a child object, "E" ends it, "V name=value" sets a value, "D name"
//   deletes one, "M n" adds the n-th object made so far under the current one (a move;
//   refused for the node itself and its ancestors), "R group n" and "X group" remove
//   children from the root once the tree is taken.
// The tree is then written as text and handed to the table builder: on failure the table
// has no fields, on success it is active and takes a record.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dataobject.h"
#include "core/errors.h"
#include "core/table.h"
#include "fuzz/fuzz_check.h"

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::size_t Number(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        n = n * 10 + static_cast<std::size_t>(c - '0');
        if (n > 1'000'000) break;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> lines =
        Lines(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string rootName = lines.empty() ? "" : std::string(lines[0]);
    auto builder = mv::TBaseDataObjectBuilder::CreateNamed(rootName);
    std::vector<mv::TBaseDataObject*> made{builder.Root()};
    std::vector<std::string_view> late;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        const std::string arg(line.size() > 2 ? line.substr(2) : std::string_view());
        try {
            switch (line[0]) {
                case 'B':
                    builder.BeginObject(arg);
                    made.push_back(builder.Current());
                    break;
                case 'E':
                    builder.EndObject();
                    break;
                case 'V': {
                    const std::size_t eq = arg.find('=');
                    builder.SetValue(arg.substr(0, eq),
                                     eq == std::string::npos ? "" : arg.substr(eq + 1));
                    break;
                }
                case 'D':
                    builder.Current()->DeleteValue(arg);
                    break;
                case 'M': {
                    const std::size_t n = Number(arg) % made.size();
                    mv::TBaseDataObject* parent = made[n]->Parent();
                    try {
                        builder.Current()->AddChild(made[n]);
                    } catch (const mv::Error&) {
                        FUZZ_CHECK(made[n]->Parent() == parent);  // a refusal moves nothing
                    }
                    break;
                }
                case 'R':
                case 'X':
                    late.push_back(line);
                    break;
                default:
                    break;
            }
        } catch (const mv::Error&) {
        }
    }
    std::unique_ptr<mv::TBaseDataObject> root = builder.TakeRoot();
    for (std::string_view line : late) {
        const std::string arg(line.size() > 2 ? line.substr(2) : std::string_view());
        try {
            if (line[0] == 'X') {
                (void)root->RemoveChildren(arg);
            } else {
                const std::size_t space = arg.rfind(' ');
                const std::string group = arg.substr(0, space);
                const int n = static_cast<int>(
                    space == std::string::npos ? 0 : Number(std::string_view(arg).substr(space + 1)));
                (void)root->RemoveChild(group, n);
            }
        } catch (const mv::Error&) {
        }
    }
    std::string text;
    root->AsText(text);
    FUZZ_CHECK(text.size() >= root->Name().size());

    mv::MemTable table;
    mv::DataSource source;
    mv::TrsDBasicControlHandler handler;
    bool built = false;
    try {
        built = handler.BuildDataSet(&table, &source, root.get());
    } catch (const mv::Error&) {
    }
    if (!built) {
        FUZZ_CHECK(table.Fields().empty() && !table.Active() && source.DataSet == nullptr);
        return 0;
    }
    FUZZ_CHECK(table.Active() && !table.Fields().empty() && source.DataSet == &table);
    table.Append();
    for (const mv::FieldDef& f : table.Fields()) {
        try {
            table.SetAsString(f.name, rootName);
        } catch (const mv::Error&) {
        }
        if (f.kind == mv::FieldKind::String)
            FUZZ_CHECK(table.AsString(f.name).size() <= static_cast<std::size_t>(f.size));
    }
    return 0;
}
