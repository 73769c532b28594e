/*
 * Tests the in-memory table, how it is built from a field script and how it is filled from index
 * text. BuildDataSet reads a root object whose first group holds FIELD nodes, each with NAME, TYPE
 * and LENGTH. It checks them, adds the fields, activates the table and attaches the data source;
 * after a failure the table has no fields, is inactive and is not attached. MemTable checks and
 * normalises each value by field kind. LoadIndexText turns each line of #-separated key=value
 * pieces into one record of the template columns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/table.h"

namespace mv {
namespace {

using Strings = std::vector<std::string>;
using Value = std::optional<std::string>;

// GB18030 bytes: 灰 BB D2, 度 B6 C8; U+0080 is the four bytes 81 30 81 30.
const std::string kHui = "\xBB\xD2";
const std::string kDu = "\xB6\xC8";
const std::string kFourByte = "\x81\x30\x81\x30";

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Returns the message of an Error thrown by f, or "(no error)" when f returns, so expectations
// compare exact wording; other exception types pass through.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

// A script with the standard shape whose FIELD nodes carry the given values; a pair with
// an empty name is left out.
std::unique_ptr<TBaseDataObject> Script(
    const std::vector<std::vector<std::pair<std::string, std::string>>>& fields,
    const std::string& root = "DB-SET", const std::string& db = "DB") {
    // The root name and the first group's name are parameters so that tests can break either
    // check; the group's own NAME is always TableFields.
    auto b = TBaseDataObjectBuilder::CreateNamed(root);
    b.BeginObject(db);
    b.SetValue("NAME", "TableFields");
    for (const auto& f : fields) {
        b.BeginObject("FIELD");
        for (const auto& [k, v] : f)
            if (!k.empty()) b.SetValue(k, v);
        b.EndObject();
    }
    return b.TakeRoot();
}

using Fields = std::vector<std::vector<std::pair<std::string, std::string>>>;

// Three valid fields: A integer, B string of 4 bytes and C string of 8. Tests alter C to introduce
// one fault.
Fields ThreeFields() {
    return {{{"NAME", "A"}, {"TYPE", "INTEGER"}, {"LENGTH", "8"}},
            {{"NAME", "B"}, {"TYPE", "STRING"}, {"LENGTH", "4"}},
            {{"NAME", "C"}, {"TYPE", "STRING"}, {"LENGTH", "8"}}};
}

// A table built from the standard script, so it is active with the ten template columns; a false
// build result becomes an Error.
MemTable TemplateTable() {
    MemTable t;
    DataSource ds;
    TrsDBasicControlHandler h;
    if (!h.BuildDataSet(&t, &ds, TableFieldsScript().get())) throw Error(h.LastError());
    return t;
}

// ---------------------------------------------------------------------------------------

TEST(FieldMap, TypeWordsInAnyCase) {
    TrsFieldMap map;
    struct Case {
        const char* word;
        FieldKind kind;
        const char* className;
    };
    for (const Case& c :
         {Case{"STRING", FieldKind::String, "TStringField"},
          Case{"string", FieldKind::String, "TStringField"},
          Case{"StRiNg", FieldKind::String, "TStringField"},
          Case{"FLOAT", FieldKind::Float, "TFloatField"},
          Case{"Integer", FieldKind::Integer, "TIntegerField"},
          Case{"boolean", FieldKind::Boolean, "TBooleanField"},
          Case{"DATE", FieldKind::Date, "TDateField"}, Case{"time", FieldKind::Time, "TTimeField"},
          Case{"DateTime", FieldKind::DateTime, "TDateTimeField"}}) {
        const auto kind = map.FieldClassOf(c.word);
        ASSERT_TRUE(kind) << c.word;
        EXPECT_EQ(*kind, c.kind) << c.word;
        EXPECT_STREQ(FieldKindName(*kind), c.className) << c.word;
    }
    // An empty word gives no kind rather than an error. Unknown words, including ones with a
    // leading space or an extra letter, raise an error naming the word as given.
    EXPECT_EQ(map.FieldClassOf(""), std::nullopt);
    for (const char* word : {"MEMO", "memo", "STRINGS", " STRING"})
        EXPECT_EQ(ErrorOf([&] { map.FieldClassOf(word); }),
                  std::string("Field type ") + word + " not found");
}

TEST(BuildDataSet, StandardScriptGivesTheTenTemplateColumns) {
    MemTable t;
    DataSource ds;
    TrsDBasicControlHandler h;
    ASSERT_TRUE(h.BuildDataSet(&t, &ds, TableFieldsScript().get())) << h.LastError();
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(ds.DataSet, &t);
    struct Col {
        const char* name;
        FieldKind kind;
        int size;
    };
    const Col expected[] = {
        {"Select", FieldKind::Boolean, 0}, {"No", FieldKind::Integer, 0},
        {"Name", FieldKind::String, 20},   {"Type", FieldKind::String, 1},
        {"X1", FieldKind::String, 8},      {"Y1", FieldKind::String, 8},
        {"X2", FieldKind::String, 8},      {"Y2", FieldKind::String, 8},
        {"X3", FieldKind::String, 8},      {"Y3", FieldKind::String, 8},
    };
    ASSERT_EQ(t.Fields().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const FieldDef& f = t.Fields()[i];
        EXPECT_EQ(f.name, expected[i].name);
        EXPECT_EQ(f.kind, expected[i].kind) << f.name;
        if (f.kind == FieldKind::String) {
            EXPECT_EQ(f.size, expected[i].size) << f.name;
        }
        EXPECT_FALSE(f.required) << f.name;
    }
    EXPECT_TRUE(h.LastError().empty());
}

TEST(BuildDataSet, RootNameCheckIgnoresCase) {
    MemTable t;
    DataSource ds;
    TrsDBasicControlHandler h;
    // The root is named in lower case and is still accepted, so the root check ignores case.
    EXPECT_TRUE(h.BuildDataSet(&t, &ds, Script(ThreeFields(), "db-set").get()));
    EXPECT_EQ(t.Fields().size(), 3u);
}

TEST(BuildDataSet, CheckFailuresRaise) {
    MemTable t;
    DataSource ds;
    TrsDBasicControlHandler h;
    auto good = TableFieldsScript();
    // A null table, a null data source or a wrong root name raises an Error instead of returning
    // false.
    EXPECT_EQ(ErrorOf([&] { h.BuildDataSet(nullptr, &ds, good.get()); }),
              "ClientDataSet not be Create.");
    EXPECT_EQ(ErrorOf([&] { h.BuildDataSet(&t, nullptr, good.get()); }),
              "DataSource not be Create.");
    auto other = Script(ThreeFields(), "Db-Sets");
    EXPECT_EQ(ErrorOf([&] { h.BuildDataSet(&t, &ds, other.get()); }),
              "Db-Sets is not a Table Script.");

    // Missing groups: the lookups fail with the list error, index 0.
    TBaseDataObject bare("DB-SET");
    // A root with no groups, or a group with no FIELD nodes, fails on the first list lookup with
    // index 0.
    EXPECT_EQ(ErrorOf([&] { h.BuildDataSet(&t, &ds, &bare); }), "List index out of bounds (0)");
    auto noFields = Script({});
    EXPECT_EQ(ErrorOf([&] { h.BuildDataSet(&t, &ds, noFields.get()); }),
              "List index out of bounds (0)");
    EXPECT_TRUE(t.Fields().empty());
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(ds.DataSet, nullptr);
}

TEST(BuildDataSet, FirstGroupOtherThanDbChangesNothing) {
    MemTable t;
    DataSource ds;
    TrsDBasicControlHandler h;
    // The group named "db" is refused with a false result and a message, not raised. Because the
    // root check accepted lower case, this shows the group name is compared with case.
    EXPECT_FALSE(h.BuildDataSet(&t, &ds, Script(ThreeFields(), "DB-SET", "db").get()));
    EXPECT_FALSE(h.LastError().empty());
    EXPECT_TRUE(t.Fields().empty());
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(ds.DataSet, nullptr);
}

TEST(BuildDataSet, AFaultyFieldLeavesNoFieldsAndSaysWhy) {
    struct Case {
        const char* what;
        std::pair<std::string, std::string> change;  // applied to the third field
        const char* error;
    };
    // Field faults come back through LastError with a false result, even an unknown type, which
    // FieldClassOf alone raises for. The duplicate check ignores case, so "b" clashes with "B".
    const Case cases[] = {
        {"unknown type", {"TYPE", "MEMO"}, "Field type MEMO not found"},
        {"no type", {"TYPE", ""}, "Field type missing for field 'C'"},
        {"length 0", {"LENGTH", "0"}, "Invalid LENGTH '0' for field 'C'"},
        {"length 9000", {"LENGTH", "9000"}, "Invalid LENGTH '9000' for field 'C'"},
        {"length abc", {"LENGTH", "abc"}, "Invalid LENGTH 'abc' for field 'C'"},
        {"no length", {"LENGTH", ""}, "Invalid LENGTH '' for field 'C'"},
        {"same name", {"NAME", "b"}, "Duplicate field name 'b'"},
        {"no name", {"NAME", ""}, "Field name missing"},
    };
    for (const Case& c : cases) {
        Fields fields = ThreeFields();
        // An empty value is still written into the script, so "no type" gives TYPE as an empty
        // string rather than leaving it out.
        for (auto& kv : fields[2])
            if (kv.first == c.change.first) kv.second = c.change.second;
        MemTable t;
        DataSource ds;
        TrsDBasicControlHandler h;
        EXPECT_FALSE(h.BuildDataSet(&t, &ds, Script(fields).get())) << c.what;
        EXPECT_EQ(h.LastError(), c.error) << c.what;
        // Only the third field is faulty, yet no fields from the first two remain.
        EXPECT_TRUE(t.Fields().empty()) << c.what;
        EXPECT_FALSE(t.Active()) << c.what;
        EXPECT_EQ(ds.DataSet, nullptr) << c.what;
    }
}

TEST(BuildDataSet, LengthCountsForStringFieldsOnlyAndLimitsAreInclusive) {
    // LENGTH is checked only for STRING fields, so "abc" on an integer passes. 1 and 8192 are
    // accepted while 0 and 9000 fail above, so both bounds are inclusive.
    Fields fields = {{{"NAME", "N"}, {"TYPE", "INTEGER"}, {"LENGTH", "abc"}},
                     {{"NAME", "S1"}, {"TYPE", "STRING"}, {"LENGTH", "1"}},
                     {{"NAME", "S2"}, {"TYPE", "STRING"}, {"LENGTH", "8192"}}};
    MemTable t;
    DataSource ds;
    TrsDBasicControlHandler h;
    ASSERT_TRUE(h.BuildDataSet(&t, &ds, Script(fields).get())) << h.LastError();
    EXPECT_EQ(t.Fields()[1].size, 1);
    EXPECT_EQ(t.Fields()[2].size, 8192);
}

TEST(BuildDataSet, AnActiveTableIsNotRebuilt) {
    MemTable t = TemplateTable();
    t.Append();
    t.SetAsString("Name", "kept");
    DataSource ds;
    TrsDBasicControlHandler h;
    // The table is already active with one record. The build returns false and keeps its ten
    // fields, the record and its value, and leaves the data source unattached.
    EXPECT_FALSE(h.BuildDataSet(&t, &ds, Script(ThreeFields()).get()));
    EXPECT_EQ(t.Fields().size(), 10u);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.AsString("Name"), "kept");
    EXPECT_EQ(ds.DataSet, nullptr);
}

// ---------------------------------------------------------------------------------------

TEST(MemTable, ValuesAreCheckedAndStoredByFieldKind) {
    MemTable t;
    t.AddField({"I", FieldKind::Integer});
    t.AddField({"B", FieldKind::Boolean});
    t.AddField({"F", FieldKind::Float});
    t.AddField({"S", FieldKind::String, 4});
    t.AddField({"D", FieldKind::Date});
    t.CreateDataSet();
    t.Append();
    struct Case {
        const char* field;
        std::string text;
        Value stored;  // nullopt: null
    };
    // Integers are stored normalised ("+7" and "007" become "7"), booleans as True or False,
    // floats as typed, and empty text as null. A size-4 string keeps at most 4 bytes without
    // splitting a GB18030 character: "a" plus two 2-byte characters is 5 bytes, so it keeps "a"
    // plus the first character (3 bytes).
    const Case good[] = {
        {"I", "3", "3"},
        {"I", "+7", "7"},
        {"I", "-12", "-12"},
        {"I", "007", "7"},
        {"I", "2147483647", "2147483647"},
        {"I", "-2147483648", "-2147483648"},
        {"I", "", std::nullopt},
        {"B", "true", "True"},
        {"B", "FALSE", "False"},
        {"B", "", std::nullopt},
        {"F", "1.5", "1.5"},
        {"F", "-2e3", "-2e3"},
        {"F", ".5", ".5"},
        {"S", "abcdef", "abcd"},
        {"S", "a" + kHui + kDu, "a" + kHui},  // the second character would not fit
        {"S", "abc" + kFourByte, "abc"},
        {"S", kHui + kDu, kHui + kDu},
        {"S", "", std::nullopt},
        {"D", "2004-05-06", "2004-05-06"},
    };
    for (const Case& c : good) {
        // Something else first: the value under test must replace it.
        t.SetAsString(c.field, std::string(c.field) == "B" ? "True" : "0");
        t.SetAsString(c.field, c.text);
        EXPECT_EQ(t.IsNull(c.field), !c.stored) << c.field << " " << c.text;
        // AsString of a null field gives an empty string, so the expected text is the stored value
        // or empty.
        EXPECT_EQ(t.AsString(c.field), c.stored.value_or("")) << c.field << " " << c.text;
    }
    // Rejected inputs: integers outside 32-bit range, surrounding spaces, bare or doubled signs,
    // hex and fractions. Booleans other than true or false, and floats with an incomplete
    // exponent, non-finite, overflowing or a lone dot, are rejected too.
    const Case bad[] = {
        {"I", "2147483648", {}}, {"I", "3.0", {}}, {"I", " 3", {}},  {"I", "3 ", {}},
        {"I", "abc", {}},        {"I", "+", {}},   {"I", "-", {}},   {"I", "+-3", {}},
        {"I", "0x10", {}},       {"B", "yes", {}}, {"B", "1", {}},   {"F", "1e", {}},
        {"F", "abc", {}},        {"F", "inf", {}}, {"F", "nan", {}}, {"F", "1e999", {}},
        {"F", ".", {}},
    };
    for (const Case& c : bad) {
        // The field is null before each rejected text and must still be null after it, so a failed
        // set keeps the old value.
        t.SetAsString(c.field, "");
        EXPECT_THROW(t.SetAsString(c.field, c.text), Error) << c.field << " " << c.text;
        EXPECT_TRUE(t.IsNull(c.field)) << c.field << " " << c.text;
    }
    // The lookup ignores case, but the message names the field as defined, 'I'.
    EXPECT_EQ(ErrorOf([&] { t.SetAsString("i", "abc"); }),
              "'abc' is not a valid integer value for field 'I'");
}

TEST(MemTable, CursorAndFieldLookup) {
    MemTable t;
    t.AddField({"Name", FieldKind::String, 8});
    EXPECT_EQ(ErrorOf([&] {
                  t.AddField({"NAME", FieldKind::String, 8});
              }),
              "Duplicate field name 'NAME'");
    // Records cannot be added before CreateDataSet and fields cannot be added after it. With no
    // record, RecNo is 0, the field reads as null and setting a value raises.
    EXPECT_THROW(t.Append(), Error);  // not active yet
    t.CreateDataSet();
    EXPECT_THROW(t.AddField({"Other", FieldKind::String, 8}), Error);
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_TRUE(t.IsNull("Name"));
    EXPECT_THROW(t.SetAsString("Name", "x"), Error);  // no current record

    for (const char* v : {"a", "b", "c"}) {
        t.Append();
        t.SetAsString("name", v);
    }
    EXPECT_EQ(t.RecNo(), 3);
    struct Case {
        int set, recNo;
        const char* name;
    };
    // SetRecNo clamps to 1..RecordCount: 0 and -5 go to record 1, and 99 goes to record 3.
    for (const Case& c : {Case{2, 2, "b"}, Case{0, 1, "a"}, Case{-5, 1, "a"}, Case{99, 3, "c"}}) {
        t.SetRecNo(c.set);
        EXPECT_EQ(t.RecNo(), c.recNo) << c.set;
        EXPECT_EQ(t.AsString("NAME"), c.name) << c.set;
    }
    // FieldIndex compares whole names ignoring case and gives -1 when nothing matches; AsString
    // raises instead.
    EXPECT_EQ(t.FieldIndex("nAmE"), 0);
    EXPECT_EQ(t.FieldIndex("Nam"), -1);
    EXPECT_EQ(ErrorOf([&] { t.AsString("Nope"); }), "Field 'Nope' not found");

    t.EmptyDataSet();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.RecNo(), 0);
    // On an empty table SetRecNo leaves the cursor at 0, and a table with no fields cannot be
    // created.
    t.SetRecNo(1);
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_THROW(MemTable().CreateDataSet(), Error);
}

// ---------------------------------------------------------------------------------------

TEST(IndexText, LineSplitting) {
    struct Case {
        std::string text;
        Strings lines;
    };
    // CR, LF and CRLF each end a line. A final terminator adds no empty line, but an extra one
    // does, so "a\n\n" gives "a" and "". "a\n\r\nb" is LF then CRLF, giving one empty line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\n\r\nb\r", {"a", "", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitIndexLines(c.text), c.lines) << c.text;
}

// The template columns other than Select, in the order Row and Expect use.
const char* const kColumns[] = {"No", "Name", "Type", "X1", "Y1", "X2", "Y2", "X3", "Y3"};

// Reads the current record; a null column becomes nullopt, so null and empty text stay distinct.
std::vector<Value> Row(const MemTable& t) {
    std::vector<Value> row;
    for (const char* c : kColumns) row.push_back(t.IsNull(c) ? Value() : Value(t.AsString(c)));
    return row;
}

// Builds No, Name, Type and then the six coordinates, padding missing ones with nulls.
std::vector<Value> Expect(Value no, Value name, Value type = {}, std::vector<Value> xy = {}) {
    std::vector<Value> row{no, name, type};
    xy.resize(6);
    row.insert(row.end(), xy.begin(), xy.end());
    return row;
}

TEST(IndexText, PiecesOfOneLine) {
    const auto huiName = Expect("3", kHui + "3", "1");
    struct Case {
        std::string line;
        std::vector<Value> row;
    };
    // Keys ignore case, and FName and FType fill Name and Type. Empty pieces, pieces without '=',
    // empty keys and unknown keys such as Name are skipped. The value is everything after the
    // first '=', an empty value leaves null, and the first of repeated keys wins.
    const Case cases[] = {
        {"No=3#FName=" + kHui + "3#FType=1", huiName},
        {"No=3#fname=" + kHui + "3#FType=1", huiName},
        {"no=3#FNAME=" + kHui + "3#ftype=1", huiName},
        {"#No=3##FName=" + kHui + "3#FType=1#", huiName},
        {"FName=a=b", Expect({}, "a=b")},
        {"FName=first#FName=second#No=1#No=2", Expect("1", "first")},
        {"FName#No", Expect({}, {})},
        {"=x#FName=y#Name=z", Expect({}, "y")},
        {"FName=#No=", Expect({}, {})},
        {"No=+5#FType=XY", Expect("5", {}, "X")},
        {"X1=1#Y1=2#X2=3#Y2=4#X3=5#Y3=123456789",
         Expect({}, {}, {}, {"1", "2", "3", "4", "5", "12345678"})},
        {"FName=ABCDEFGHIJKLMNOPQRSTUVWXYZ", Expect({}, "ABCDEFGHIJKLMNOPQRST")},
        {"FName=" + Repeat(kHui, 11), Expect({}, Repeat(kHui, 10))},
        {"FName=a" + Repeat(kHui, 10), Expect({}, "a" + Repeat(kHui, 9))},
        {"FName=" + Repeat("x", 17) + kFourByte, Expect({}, Repeat("x", 17))},
        {"FName=" + Repeat("x", 16) + kFourByte, Expect({}, Repeat("x", 16) + kFourByte)},
    };
    // Values are cut to the column size without splitting a character. Name holds 20 bytes, so
    // eleven 2-byte characters keep ten, and "a" plus ten keeps nine (19 bytes). Seventeen x plus
    // a 4-byte character keeps only the x's; Type keeps "X" of "XY", and Y3 keeps eight digits.
    MemTable t = TemplateTable();
    for (const Case& c : cases) {
        // Each load replaces the table's records, so every case leaves exactly one record.
        LoadIndexText(t, c.line);
        ASSERT_EQ(t.RecordCount(), 1) << c.line;
        EXPECT_EQ(Row(t), c.row) << c.line;
        EXPECT_TRUE(t.IsNull("Select"));
    }
}

TEST(IndexText, EveryLineIsOneRecordInOrder) {
    std::string text;
    for (int k = 1; k <= 12; ++k)
        text += "No=" + std::to_string(k) + "#FName=P" + std::to_string(k) + "\r\n";
    MemTable t = TemplateTable();
    // Twelve CRLF-ended lines give twelve records in line order; the last CRLF adds no record.
    LoadIndexText(t, text);
    ASSERT_EQ(t.RecordCount(), 12);
    for (int k = 1; k <= 12; ++k) {
        t.SetRecNo(k);
        EXPECT_EQ(t.AsString("No"), std::to_string(k));
        EXPECT_EQ(t.AsString("Name"), std::string("P").append(std::to_string(k)));
    }

    // An empty middle line is a record of empty columns; the lines after it keep their
    // places. The load replaces what the table held.
    LoadIndexText(t, "No=1#FName=a\n\nNo=3#FName=c\n");
    ASSERT_EQ(t.RecordCount(), 3);
    t.SetRecNo(2);
    EXPECT_EQ(Row(t), Expect({}, {}));
    t.SetRecNo(3);
    EXPECT_EQ(Row(t), Expect("3", "c"));

    // Empty text clears the table to no records.
    LoadIndexText(t, "");
    EXPECT_EQ(t.RecordCount(), 0);
}

TEST(IndexText, BadNumberStopsTheLoadWithoutAHalfRecord) {
    MemTable t = TemplateTable();
    // The second line fails on No=x after its FName piece. The first record stays, no record is
    // left for line two, and line three is not loaded.
    EXPECT_EQ(ErrorOf([&] { LoadIndexText(t, "No=1#FName=a\r\nFName=b#No=x\r\nNo=3"); }),
              "'x' is not a valid integer value for field 'No'");
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.AsString("Name"), "a");
}

TEST(IndexText, TableWithoutTheTemplateColumnsIsLeftAlone) {
    MemTable t;
    t.AddField({"Name", FieldKind::String, 20});
    t.CreateDataSet();
    t.Append();
    t.SetAsString("Name", "kept");
    // The missing No column is reported while the existing record is still there, so the table is
    // not emptied.
    EXPECT_EQ(ErrorOf([&] { LoadIndexText(t, "FName=x"); }), "Field 'No' not found");
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.AsString("Name"), "kept");
}

}  // namespace
}  // namespace mv
