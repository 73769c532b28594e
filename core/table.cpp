/*
 * Provides an in-memory table of typed fields whose values are kept as optional strings. It also
 * builds such a table from a "DB-SET" script and fills one from '#'-separated key=value index
 * lines. Fields can be added only while the table is inactive; CreateDataSet then activates it.
 * Each record holds one optional value per field. recNo_ is 1-based, and 0 means there is no
 * current record. StoredValue is where text is checked and normalised for its field, and both
 * SetAsString and LoadIndexText go through it.
 */
#include "core/table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

#include "core/errors.h"
#include "core/textutil.h"

namespace mv {

namespace {

// Upper limit of a String field's size, enforced both by AddField and by BuildDataSet's LENGTH
// check.
constexpr int kMaxStringSize = 8192;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal whole number with an optional sign that fits in 32 bits; nothing else.
bool ParseInt32(std::string_view s, int32_t& out) {
    // from_chars rejects a leading '+', so it is stripped here. Requiring a digit after it refuses
    // "+", "+-5" and "+ 5".
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (s.empty() || !IsDigit(s[0])) return false;
    }
    const auto* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out, 10);
    // The ptr check rejects trailing text such as "12a". A value beyond 32 bits sets ec and is
    // refused.
    return r.ec == std::errc{} && r.ptr == end && !s.empty();
}

// Sign, digits with an optional point, optional exponent; at least one digit before the
// exponent, and the value must be finite.
bool IsFloatText(std::string_view s) {
    size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && IsDigit(s[i])) ++i, ++digits;
    }
    // Digits on either side of the point count, so ".5" and "5." pass while "." and "e3" fail.
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exp = 0;
        while (i < n && IsDigit(s[i])) ++i, ++exp;
        if (exp == 0) return false;
    }
    if (i != n) return false;
    // s is non-empty here because digits > 0; the '+' is dropped because from_chars does not
    // accept it.
    std::string_view body = s[0] == '+' ? s.substr(1) : s;
    double v = 0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v);
    // Only the error code matters. "1e999" reports out of range and is rejected; the parsed value
    // is discarded.
    return r.ec == std::errc{};
}

std::string Quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '\'';
    out += s;
    out += '\'';
    return out;
}

// The value a field stores for a text: null for an empty text, else the text checked and
// brought to the field's form. Throws the field's conversion error.
std::optional<std::string> StoredValue(const FieldDef& f, std::string_view text) {
    // Empty text means null for every kind, so a String field never stores "".
    if (text.empty()) return std::nullopt;
    switch (f.kind) {
        case FieldKind::String:
            // The text is cut by CutGb18030 to the field's size.
            return std::string(CutGb18030(text, static_cast<size_t>(f.size)));
        case FieldKind::Integer: {
            int32_t v = 0;
            if (!ParseInt32(text, v))
                throw Error(Quoted(text) + " is not a valid integer value for field " +
                            Quoted(f.name));
            // The number is stored re-formatted, so "+007" is kept as "7".
            return std::to_string(v);
        }
        case FieldKind::Boolean:
            // The canonical spelling is stored, whatever case SameText lets through.
            if (SameText(text, "True")) return std::string("True");
            if (SameText(text, "False")) return std::string("False");
            throw Error(Quoted(text) + " is not a valid boolean value for field " + Quoted(f.name));
        case FieldKind::Float:
            if (!IsFloatText(text))
                throw Error(Quoted(text) + " is not a valid floating point value for field " +
                            Quoted(f.name));
            // Float text is validated but stored exactly as given, not re-formatted.
            return std::string(text);
        case FieldKind::Date:
        case FieldKind::Time:
        case FieldKind::DateTime:
            // Date and time kinds are stored without any check.
            return std::string(text);
    }
    // Reached only for a value outside the enumerators.
    return std::string(text);
}

}  // namespace

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::String:
            return "TStringField";
        case FieldKind::Float:
            return "TFloatField";
        case FieldKind::Integer:
            return "TIntegerField";
        case FieldKind::Boolean:
            return "TBooleanField";
        case FieldKind::Date:
            return "TDateField";
        case FieldKind::Time:
            return "TTimeField";
        case FieldKind::DateTime:
            return "TDateTimeField";
    }
    return "";
}

// ---------------------------------------------------------------------------------------
// MemTable

void MemTable::AddField(const FieldDef& field) {
    // The field list is fixed once the table is active.
    if (active_) throw Error("Cannot change the fields of an active data set");
    if (field.name.empty()) throw Error("Field name missing");
    // The duplicate check uses the same SameText matching as lookups, so two names that differ
    // only as SameText allows cannot coexist.
    if (FieldIndex(field.name) >= 0) throw Error("Duplicate field name " + Quoted(field.name));
    if (field.kind == FieldKind::String && (field.size < 1 || field.size > kMaxStringSize))
        throw Error("Invalid size " + std::to_string(field.size) + " for field " +
                    Quoted(field.name));
    fields_.push_back(field);
}

// Linear search; the first matching field wins.
int MemTable::FieldIndex(std::string_view name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (SameText(fields_[i].name, name)) return static_cast<int>(i);
    return -1;
}

const FieldDef& MemTable::Field(std::string_view name, int* index) const {
    const int i = FieldIndex(name);
    if (i < 0) throw Error("Field " + Quoted(name) + " not found");
    if (index) *index = i;
    return fields_[static_cast<size_t>(i)];
}

void MemTable::CreateDataSet() {
    if (fields_.empty()) throw Error("Cannot create a data set without fields");
    records_.clear();
    recNo_ = 0;
    active_ = true;
}

void MemTable::EmptyDataSet() {
    if (!active_) throw Error("Cannot perform this operation on a closed data set");
    records_.clear();
    recNo_ = 0;
}

void MemTable::Append() {
    if (!active_) throw Error("Cannot perform this operation on a closed data set");
    // The new record has one null per field and becomes the current one (recNo_ = count).
    records_.emplace_back(fields_.size());
    recNo_ = RecordCount();
}

void MemTable::SetRecNo(int recNo) {
    const int count = RecordCount();
    // Clamps into 1..count; with 5 records, 9 gives 5 and 0 gives 1. An empty table always stays
    // at 0.
    recNo_ = count == 0 ? 0 : std::clamp(recNo, 1, count);
}

bool MemTable::IsNull(std::string_view field) const {
    int i = 0;
    // Called first so that an unknown field throws even when there is no current record.
    Field(field, &i);
    if (recNo_ == 0) return true;
    return !records_[static_cast<size_t>(recNo_ - 1)][static_cast<size_t>(i)].has_value();
}

std::string MemTable::AsString(std::string_view field) const {
    int i = 0;
    Field(field, &i);
    if (recNo_ == 0) return {};
    const auto& v = records_[static_cast<size_t>(recNo_ - 1)][static_cast<size_t>(i)];
    return v ? *v : std::string();
}

void MemTable::SetAsString(std::string_view field, std::string_view value) {
    int i = 0;
    const FieldDef& f = Field(field, &i);
    // The order of checks decides which error appears: unknown field, then closed table, then no
    // record.
    if (!active_) throw Error("Cannot perform this operation on a closed data set");
    if (recNo_ == 0) throw Error("No current record");
    // If StoredValue throws, the stored value stays unchanged.
    records_[static_cast<size_t>(recNo_ - 1)][static_cast<size_t>(i)] = StoredValue(f, value);
}

// ---------------------------------------------------------------------------------------
// Table script and field map

std::unique_ptr<TBaseDataObject> TableFieldsScript() {
    // Builds the script shape BuildDataSet reads: a "DB-SET" root, a "DB" group and one FIELD
    // object per column.
    struct Column {
        const char* name;
        const char* type;
        const char* length;
        const char* notNull;
    };
    static const Column kColumns[] = {
        {"Select", "BOOLEAN", "1", "FALSE"}, {"No", "INTEGER", "8", "FALSE"},
        {"Name", "STRING", "20", "TRUE"},    {"Type", "STRING", "1", "TRUE"},
        {"X1", "STRING", "8", "TRUE"},       {"Y1", "STRING", "8", "TRUE"},
        {"X2", "STRING", "8", "TRUE"},       {"Y2", "STRING", "8", "TRUE"},
        {"X3", "STRING", "8", "TRUE"},       {"Y3", "STRING", "8", "TRUE"},
    };
    auto b = TBaseDataObjectBuilder::CreateNamed("DB-SET");
    b.BeginObject("DB");
    b.SetValue("NAME", "TableFields");
    for (const Column& c : kColumns) {
        b.BeginObject("FIELD");
        b.SetValue("NAME", c.name);
        b.SetValue("TYPE", c.type);
        b.SetValue("LENGTH", c.length);
        b.SetValue("NOTNULL", c.notNull);
        b.EndObject();
    }
    return b.TakeRoot();
}

void TrsFieldMap::InitMap() {
    map_ = {
        {"STRING", FieldKind::String},     {"FLOAT", FieldKind::Float},
        {"INTEGER", FieldKind::Integer},   {"BOOLEAN", FieldKind::Boolean},
        {"DATE", FieldKind::Date},         {"TIME", FieldKind::Time},
        {"DATETIME", FieldKind::DateTime},
    };
}

std::optional<FieldKind> TrsFieldMap::FieldClassOf(const std::string& typeName) const {
    // An empty type gives nullopt, which BuildDataSet reports as a missing type. A non-empty
    // unknown type throws instead.
    if (typeName.empty()) return std::nullopt;
    for (const auto& [word, kind] : map_)
        if (SameText(word, typeName)) return kind;
    throw Error("Field type " + typeName + " not found");
}

bool TrsDBasicControlHandler::BuildDataSet(MemTable* dataSet, DataSource* source,
                                           const TBaseDataObject* script) {
    // Missing arguments or a wrong root throw, while script content errors return false with
    // lastError_ set.
    lastError_.clear();
    if (!dataSet) throw Error("ClientDataSet not be Create.");
    if (!source) throw Error("DataSource not be Create.");
    if (!script) throw Error("Script not be Create.");
    if (!SameText(script->Name(), "DB-SET"))
        throw Error(script->Name() + " is not a Table Script.");

    std::string first;
    script->GroupName(0, first);  // no group: list error
    if (first != "DB") {
        lastError_ = "The first group of the script is " + Quoted(first) + ", not 'DB'";
        return false;
    }
    const TBaseDataObject* db = script->GetChild(first, 0);
    // Only the DB object's first child list is read as the field nodes.
    const TBaseDataObject::ChildList& fieldNodes = *db->ChildrenByIndex(0);

    // Fields go onto a copy so that a failure leaves the table exactly as it was.
    try {
        // The copy keeps the table's existing fields, so new ones are added after them. If the
        // table is already active, AddField throws and false is returned.
        MemTable trial = *dataSet;
        std::string name, type, length;
        for (const TBaseDataObject* node : fieldNodes) {
            node->GetValue("NAME", name);
            node->GetValue("TYPE", type);
            const auto kind = map_.FieldClassOf(type);
            if (!kind) throw Error("Field type missing for field " + Quoted(name));
            FieldDef def{name, *kind, 0, false};
            if (*kind == FieldKind::String) {
                node->GetValue("LENGTH", length);
                int32_t size = 0;
                // Uses the same 1..kMaxStringSize range that AddField enforces.
                if (!ParseInt32(length, size) || size < 1 || size > kMaxStringSize)
                    throw Error("Invalid LENGTH " + Quoted(length) + " for field " + Quoted(name));
                def.size = size;
            }
            trial.AddField(def);
        }
        // CreateDataSet empties the records. The original is replaced only after every step has
        // succeeded.
        trial.CreateDataSet();
        *dataSet = std::move(trial);
    } catch (const std::exception& e) {
        lastError_ = e.what();
        return false;
    }
    // The source is linked only on success.
    source->DataSet = dataSet;
    return true;
}

// ---------------------------------------------------------------------------------------
// Index texts

std::vector<std::string> SplitIndexLines(std::string_view text) {
    // Splits at CR, LF or CRLF. "a\r\n\nb" gives "a", "", "b", a final terminator adds no empty
    // line, and empty text gives no lines.
    std::vector<std::string> lines;
    size_t start = 0, i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        // CRLF is consumed as one break; a lone CR or LF counts as one break each.
        i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < n) lines.emplace_back(text.substr(start));
    return lines;
}

void LoadIndexText(MemTable& table, std::string_view text) {
    static constexpr const char* kKeys[] = {"No", "FName", "FType", "X1", "Y1",
                                            "X2", "Y2",    "X3",    "Y3"};
    static constexpr const char* kColumns[] = {"No", "Name", "Type", "X1", "Y1",
                                               "X2", "Y2",   "X3",   "Y3"};
    constexpr size_t kCount = std::size(kKeys);

    // A table without the template columns is refused before it is touched.
    int index[kCount];
    // Every required column is looked up before EmptyDataSet, so a missing one leaves the records
    // intact.
    for (size_t k = 0; k < kCount; ++k) {
        index[k] = table.FieldIndex(kColumns[k]);
        if (index[k] < 0) throw Error("Field " + Quoted(kColumns[k]) + " not found");
    }
    // Throws if the table is not active.
    table.EmptyDataSet();

    for (const std::string& line : SplitIndexLines(text)) {
        std::optional<std::string> values[kCount];
        bool found[kCount] = {};
        for (const std::string& piece : SplitString(line, "#")) {
            const size_t eq = piece.find('=');
            // Pieces without '=' are ignored, as are keys that match none of kKeys.
            if (eq == std::string::npos) continue;
            const std::string_view key(piece.data(), eq);
            for (size_t k = 0; k < kCount; ++k) {
                // Only the first occurrence of each key counts; later repeats on the same line are
                // skipped.
                if (found[k] || !SameText(key, kKeys[k])) continue;
                found[k] = true;
                // Checked before the record is appended: a bad line adds no record.
                values[k] = StoredValue(table.Fields()[static_cast<size_t>(index[k])],
                                        std::string_view(piece).substr(eq + 1));
                break;
            }
        }
        // Every line adds a record, even an empty line or one with no known keys; such a record
        // stays all null.
        table.Append();
        for (size_t k = 0; k < kCount; ++k)
            if (values[k]) table.SetAsString(kColumns[k], *values[k]);
    }
}

}  // namespace mv
