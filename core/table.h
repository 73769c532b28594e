// The in-memory table with run-time fields, the table script that defines the template
// tables' ten columns, and the builder that turns a script into fields.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dataobject.h"

namespace mv {

enum class FieldKind { String, Float, Integer, Boolean, Date, Time, DateTime };
const char* FieldKindName(FieldKind kind);  // "TStringField", ...

struct FieldDef {
    std::string name;
    FieldKind kind;
    int size = 0;          // string fields: width in bytes
    bool required = false;
};

// An in-memory client data set. Fields are added while inactive; CreateDataSet makes the
// table active and empty. The cursor is 1-based (RecNo); 0 when the table is empty.
class MemTable {
public:
    // Only while inactive; names unique (case-insensitive), strings 1..8192 bytes wide.
    void AddField(const FieldDef& field);
    const std::vector<FieldDef>& Fields() const { return fields_; }
    int FieldIndex(std::string_view name) const;  // case-insensitive; -1 when missing
    void CreateDataSet();                         // error when there are no fields
    bool Active() const { return active_; }

    void EmptyDataSet();
    void Append();  // new empty record at the end, made current
    int RecordCount() const { return static_cast<int>(records_.size()); }
    int RecNo() const { return recNo_; }
    void SetRecNo(int recNo);  // clamped to 1..RecordCount
    bool IsNull(std::string_view field) const;
    std::string AsString(std::string_view field) const;  // of the current record
    // An empty text makes the field null. Strings are cut to the field width at a
    // GB18030 character boundary; an integer field takes a decimal whole number that fits
    // in 32 bits, else "'%s' is not a valid integer value for field '%s'"; a boolean
    // field "True" or "False" in any case; a float field a decimal number.
    void SetAsString(std::string_view field, std::string_view value);

private:
    const FieldDef& Field(std::string_view name, int* index) const;
    std::vector<FieldDef> fields_;
    std::vector<std::vector<std::optional<std::string>>> records_;
    bool active_ = false;
    int recNo_ = 0;
};

struct DataSource {
    MemTable* DataSet = nullptr;
};

std::unique_ptr<TBaseDataObject> TableFieldsScript();

class TrsFieldMap {
public:
    TrsFieldMap() { InitMap(); }
    virtual ~TrsFieldMap() = default;
    virtual void InitMap();
    // nullopt for an empty name; "Field type %s not found" for an unknown one.
    std::optional<FieldKind> FieldClassOf(const std::string& typeName) const;

private:
    std::vector<std::pair<std::string, FieldKind>> map_;
};

class TrsDBasicControlHandler {
public:
    TrsDBasicControlHandler() = default;
    virtual ~TrsDBasicControlHandler() = default;
    // True when every field was made and the table created; on False, why is in
    // LastError() and the table is left without fields.
    bool BuildDataSet(MemTable* dataSet, DataSource* source, const TBaseDataObject* script);
    const std::string& LastError() const { return lastError_; }

private:
    TrsFieldMap map_;
    std::string lastError_;
};

// Index texts of the template sets: one record per line (CR LF, LF or CR; a final line
// break adds none), "#"-separated key=value pieces filling No, Name, Type, X1..Y3.
std::vector<std::string> SplitIndexLines(std::string_view text);
// Empties the table and loads the text; a line with a bad No adds no record and stops
// the load with the integer error.
void LoadIndexText(MemTable& table, std::string_view text);

}  // namespace mv
