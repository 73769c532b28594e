/*
 * Tests the TBaseDataObject tree. Each node holds an ordered list of name=value strings, looked up
 * without regard to ASCII case, and children grouped by each child's own name. A parent owns its
 * children, so adding a node elsewhere detaches it, and removed nodes come back as unique_ptr.
 * AsText writes the tree as CRLF lines, and the builder grows a tree through a stack of open
 * objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dataobject.h"
#include "core/errors.h"
#include "core/table.h"

namespace mv {
namespace {

using Node = TBaseDataObject;
using Strings = std::vector<std::string>;

// Returns the names in list order. A null list, as given for a missing group, yields an empty
// vector, so that case compares like any other.
std::vector<std::string> Names(const Node::ChildList* list) {
    std::vector<std::string> out;
    if (list)
        for (const Node* n : *list) out.push_back(n->Name());
    return out;
}

std::string Dump(const Node& n) {
    std::string text;
    n.AsText(text);
    return text;
}

// The text after the last pair is always pushed, so a dump ending in CRLF yields a final empty
// string; for example, A CRLF CRLF gives A, an empty line and an empty string.
std::vector<std::string> SplitCrlf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2)
        lines.push_back(text.substr(start, p - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Names compare byte for byte with ASCII letters folded, and their lengths must agree, so FNam
// does not match FName.
TEST(SameText, FoldsAsciiLettersButNotTheBytesOfChineseCharacters) {
    EXPECT_TRUE(SameText("FName", "fname"));
    EXPECT_TRUE(SameText("DB-SET", "db-set"));
    EXPECT_FALSE(SameText("FName", "FNam"));
    EXPECT_FALSE(SameText("a", "b"));
    // Two different characters whose trail bytes are 'A' and 'a'.
    EXPECT_FALSE(SameText("\x81\x41", "\x81\x61"));
    // The two-byte pair matches exactly, and the ASCII letter after it still folds.
    EXPECT_TRUE(SameText("\xBB\xD2x", "\xBB\xD2X"));
}

// Blanks and tabs are trimmed from names and values. Setting a name that is already present, in
// any case, drops the old entry and appends one with the new spelling, so Values follows the order
// of last setting.
TEST(DataObjectValues, SetValueTrimsAndMovesARepeatedNameToTheEnd) {
    Node n("N");
    n.SetValue("  Key \t", "  some value  ");
    n.SetValue("B", "2");
    EXPECT_EQ(n.Values(), (Strings{"Key=some value", "B=2"}));
    n.SetValue("KEY", "3");  // same name in another case
    EXPECT_EQ(n.Values(), (Strings{"B=2", "KEY=3"}));
    n.SetValue("E", "");
    EXPECT_EQ(n.Values(), (Strings{"B=2", "KEY=3", "E="}));
}

// Entries split at their first '=', so a value may hold '='. A missing, prefix or empty name
// overwrites the output with an empty string rather than leaving the stale text.
TEST(DataObjectValues, GetValueMatchesNamesInAnyCase) {
    Node n("N");
    n.SetValue("Name", "a=b");
    n.SetValue("Type", "STRING");
    std::string v = "stale";
    struct Case {
        const char* name;
        const char* expected;
    };
    for (const Case& c : {Case{"Name", "a=b"}, Case{"NAME", "a=b"}, Case{"type", "STRING"},
                          Case{"Missing", ""}, Case{"Nam", ""}, Case{"", ""}}) {
        n.GetValue(c.name, v);
        EXPECT_EQ(v, c.expected) << c.name;
    }
    n.GetValueByIndex(1, v);
    EXPECT_EQ(v, "STRING");
    n.DeleteValue("NAME");
    n.DeleteValue("Missing");
    EXPECT_EQ(n.Values(), (Strings{"Type=STRING"}));
}

// Groups keep the order and spelling of their first child, so the group is FIELD and not field.
// FindChildren returns the same list as ChildrenByIndex, or null for a missing group.
// ChildrenByIndex(-1) also gives null, while an index past the end raises.
TEST(DataObjectChildren, ChildrenAreGroupedByTheirOwnNames) {
    Node root("R");
    auto* f1 = new Node("FIELD");
    auto* db = new Node("DB");
    auto* f2 = new Node("field");
    root.AddChild(f1);
    root.AddChild(db);
    root.AddChild(f2);
    ASSERT_EQ(root.ChildGroupCount(), 2);
    std::string g;
    root.GroupName(0, g);
    EXPECT_EQ(g, "FIELD");
    root.GroupName(1, g);
    EXPECT_EQ(g, "DB");
    EXPECT_EQ(root.FindChildren("Field"), root.ChildrenByIndex(0));
    EXPECT_EQ(*root.FindChildren("FIELD"), (Node::ChildList{f1, f2}));
    EXPECT_EQ(root.GetChild("db", 0), db);
    EXPECT_EQ(f2->Parent(), &root);
    EXPECT_EQ(root.FindChildren("NONE"), nullptr);
    EXPECT_EQ(root.GetChild("NONE", 0), nullptr);
    EXPECT_EQ(root.ChildrenByIndex(-1), nullptr);
}

// A child already in the group is removed from its place first, so a appears once, at the end.
TEST(DataObjectChildren, ReAddingMovesTheChildToTheEndOfItsGroup) {
    Node root("R");
    auto* a = new Node("X");
    auto* b = new Node("X");
    auto* c = new Node("X");
    for (Node* n : {a, b, c}) root.AddChild(n);
    root.AddChild(a);
    EXPECT_EQ(*root.FindChildren("X"), (Node::ChildList{b, c, a}));
}

TEST(DataObjectChildren, AddingToAnotherNodeDetachesFromTheOldParent) {
    Node first("P1"), second("P2");
    auto* child = new Node("C");
    auto* sibling = new Node("C");
    first.AddChild(child);
    first.AddChild(sibling);
    second.AddChild(child);
    EXPECT_EQ(*first.FindChildren("C"), (Node::ChildList{sibling}));
    EXPECT_EQ(*second.FindChildren("C"), (Node::ChildList{child}));
    EXPECT_EQ(child->Parent(), &second);
    // Each node is destroyed once, by its one owner (checked under the sanitizers).
}

// Both AddChild and AddChildren raise Error for null, for the target itself and for any of its
// ancestors. The dump taken before the calls shows that refused calls change nothing.
TEST(DataObjectChildren, RefusesNodesThatWouldMakeTheTreeOwnItself) {
    auto root = std::make_unique<Node>("R");
    auto* mid = new Node("M");
    auto* leaf = new Node("L");
    root->AddChild(mid);
    mid->AddChild(leaf);
    const std::string before = Dump(*root);
    struct Case {
        const char* what;
        Node* target;
        Node* child;
    };
    for (const Case& c : {Case{"itself", leaf, leaf}, Case{"parent", leaf, mid},
                          Case{"grandparent", leaf, root.get()}, Case{"nothing", mid, nullptr}}) {
        EXPECT_THROW(c.target->AddChild(c.child), Error) << c.what;
        EXPECT_THROW(c.target->AddChildren("any", {c.child}), Error) << c.what;
    }
    // A refused node in a list stops the whole list: nothing of it was added.
    auto* extra = new Node("E");
    Node other("O");
    other.AddChild(extra);
    // extra alone would be accepted, but mid is leaf's parent, so the whole call raises and extra
    // keeps its old parent.
    EXPECT_THROW(leaf->AddChildren("any", {extra, mid}), Error);
    EXPECT_EQ(extra->Parent(), &other);
    EXPECT_EQ(Dump(*root), before);
    EXPECT_EQ(mid->Parent(), root.get());
}

// Each node goes into the group of its own name, and no SOMETHING group is created.
TEST(DataObjectChildren, AddChildrenIgnoresTheGivenGroupName) {
    Node root("R");
    Node::ChildList list{new Node("A"), new Node("B"), new Node("A")};
    root.AddChildren("SOMETHING", list);
    EXPECT_EQ(root.FindChildren("SOMETHING"), nullptr);
    EXPECT_EQ(*root.FindChildren("A"), (Node::ChildList{list[0], list[2]}));
    EXPECT_EQ(*root.FindChildren("B"), (Node::ChildList{list[1]}));
    // The node's own group as the list: every child moves to the end, in order.
    root.AddChildren("A", *root.FindChildren("A"));
    EXPECT_EQ(*root.FindChildren("A"), (Node::ChildList{list[0], list[2]}));
}

// RemoveChild finds the group in any case and counts the index within it. It returns a parentless
// node that the caller now owns, or null for an unknown group. RemoveChildren returns the whole
// group in order and drops it, so Y becomes group 0.
TEST(DataObjectChildren, RemovedChildrenGoBackToTheCaller) {
    Node root("R");
    auto* a = new Node("X");
    auto* b = new Node("X");
    auto* c = new Node("X");
    for (Node* n : {a, b, c}) root.AddChild(n);
    root.AddChild(new Node("Y"));

    std::unique_ptr<Node> taken = root.RemoveChild("x", 1);
    EXPECT_EQ(taken.get(), b);
    EXPECT_EQ(taken->Parent(), nullptr);
    EXPECT_EQ(*root.FindChildren("X"), (Node::ChildList{a, c}));
    EXPECT_EQ(root.RemoveChild("NONE", 0), nullptr);

    auto all = root.RemoveChildren("X");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].get(), a);
    EXPECT_EQ(all[1].get(), c);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(root.FindChildren("X"), nullptr);
    EXPECT_EQ(Names(root.ChildrenByIndex(0)), (Strings{"Y"}));
    EXPECT_TRUE(root.RemoveChildren("X").empty());
}

// Only old nodes absent from the new list are returned. b, which is in both lists, stays in the
// tree.
TEST(DataObjectChildren, ReplaceChildrenKeepsReAddedNodesInTheTree) {
    Node root("R");
    auto* a = new Node("X");
    auto* b = new Node("X");
    root.AddChild(a);
    root.AddChild(b);
    auto* fresh = new Node("X");
    auto old = root.ReplaceChildren("X", {fresh, b});
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].get(), a);
    EXPECT_EQ(*root.FindChildren("X"), (Node::ChildList{fresh, b}));
    EXPECT_EQ(b->Parent(), &root);
    // b is owned by the tree only; a by the caller only (double frees show under ASan).
}

// Grandchildren are deleted too. A bare node dumps as its name line plus the empty line that ends
// its values.
TEST(DataObjectChildren, FreeChildrenEmptiesTheNode) {
    Node root("R");
    auto* mid = new Node("M");
    root.AddChild(mid);
    mid->AddChild(new Node("L"));
    root.FreeChildren();
    EXPECT_EQ(root.ChildGroupCount(), 0);
    EXPECT_EQ(Dump(root), "R\r\n\r\n");
}

// Each out-of-range index, negative ones included, raises ListIndexError with that index and a
// message built from it. The failed calls leave G in place.
TEST(DataObjectChildren, IndexesOutsideTheirListsRaiseTheListError) {
    Node n("N");
    n.SetValue("K", "V");
    n.AddChild(new Node("G"));
    std::string s;
    struct Case {
        const char* what;
        std::function<void()> call;
        int index;
    };
    const Case cases[] = {
        {"GetValueByIndex", [&] { n.GetValueByIndex(1, s); }, 1},
        {"GetValueByIndex negative", [&] { n.GetValueByIndex(-1, s); }, -1},
        {"ChildrenByIndex", [&] { n.ChildrenByIndex(1); }, 1},
        {"GroupName", [&] { n.GroupName(5, s); }, 5},
        {"GroupName negative", [&] { n.GroupName(-2, s); }, -2},
        {"GetChild", [&] { n.GetChild("g", 2); }, 2},
        {"RemoveChild", [&] { n.RemoveChild("G", 3); }, 3},
        {"RemoveChild negative", [&] { n.RemoveChild("G", -1); }, -1},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << " did not raise";
        } catch (const ListIndexError& e) {
            EXPECT_EQ(e.index(), c.index) << c.what;
            EXPECT_EQ(std::string(e.what()),
                      "List index out of bounds (" + std::to_string(c.index) + ")")
                << c.what;
        }
    }
    EXPECT_EQ(Names(n.FindChildren("G")), (Strings{"G"}));
}

// A node is written as its name, its value lines and an empty line. Each group is then written as
// Children[i] - name with no break of its own. Each child follows as a CRLF, then Child[j] - name,
// its values, an empty line and its own groups. So the two valueless A children end up separated
// by two empty lines.
TEST(DataObjectText, DumpsOfSmallTrees) {
    EXPECT_EQ(Dump(Node("Empty")), "Empty\r\n\r\n");

    Node r("R");
    r.SetValue("K", "V");
    r.AddChild(new Node("A"));
    auto* b = new Node("B");
    b->SetValue("X", "1");
    r.AddChild(b);
    r.AddChild(new Node("A"));
    EXPECT_EQ(Dump(r),
              "R\r\nK=V\r\n\r\n"
              "Children[0] - A\r\nChild[0] - A\r\n\r\n\r\nChild[1] - A\r\n\r\n"
              "Children[1] - B\r\nChild[0] - B\r\nX=1\r\n\r\n");
}

// The ten columns of the template tables: NAME, TYPE, LENGTH, NOTNULL.
const std::vector<Strings> kTemplateColumns = {
    {"Select", "BOOLEAN", "1", "FALSE"}, {"No", "INTEGER", "8", "FALSE"},
    {"Name", "STRING", "20", "TRUE"},    {"Type", "STRING", "1", "TRUE"},
    {"X1", "STRING", "8", "TRUE"},       {"Y1", "STRING", "8", "TRUE"},
    {"X2", "STRING", "8", "TRUE"},       {"Y2", "STRING", "8", "TRUE"},
    {"X3", "STRING", "8", "TRUE"},       {"Y3", "STRING", "8", "TRUE"},
};

// The root DB-SET has one DB child, TableFields, which holds one FIELD per template column. That
// gives two group headers and eleven child lines: one DB and ten fields.
TEST(DataObjectText, DumpOfTheTableScript) {
    const std::string text = Dump(*TableFieldsScript());
    const std::vector<std::string> lines = SplitCrlf(text);
    const Strings first16 = {"DB-SET",
                             "",
                             "Children[0] - DB",
                             "Child[0] - DB",
                             "NAME=TableFields",
                             "",
                             "Children[0] - FIELD",
                             "Child[0] - FIELD",
                             "NAME=Select",
                             "TYPE=BOOLEAN",
                             "LENGTH=1",
                             "NOTNULL=FALSE",
                             "",
                             "",
                             "Child[1] - FIELD",
                             "NAME=No"};
    ASSERT_GE(lines.size(), first16.size());
    EXPECT_EQ(Strings(lines.begin(), lines.begin() + 16), first16);

    int children = 0, child = 0;
    for (const auto& l : lines) {
        // rfind at position 0 tests for a prefix. Children[ lines do not start with Child[, so the
        // two counts never overlap.
        children += l.rfind("Children[", 0) == 0;
        child += l.rfind("Child[", 0) == 0;
    }
    EXPECT_EQ(children, 2);
    EXPECT_EQ(child, 11);

    // The whole dump: every field block in order, closed by the empty line of its values.
    std::string expected =
        "DB-SET\r\n\r\nChildren[0] - DB\r\nChild[0] - DB\r\nNAME=TableFields\r\n\r\n"
        "Children[0] - FIELD";
    for (size_t j = 0; j < kTemplateColumns.size(); ++j) {
        const Strings& c = kTemplateColumns[j];
        expected += "\r\nChild[" + std::to_string(j) + "] - FIELD\r\nNAME=" + c[0] +
                    "\r\nTYPE=" + c[1] + "\r\nLENGTH=" + c[2] + "\r\nNOTNULL=" + c[3] + "\r\n\r\n";
    }
    EXPECT_EQ(text, expected);
}

// BeginObject adds a child to the current object and makes it current. SetValue writes to the
// current object, and EndObject returns to the previous one. The root has no values because K was
// set while B was open, and begun objects are TBaseDataAdaptor nodes.
TEST(DataObjectBuilder, BuildsNestedObjects) {
    auto b = TBaseDataObjectBuilder::CreateNamed("A");
    b.BeginObject("B");
    b.SetValue("K", "V");
    b.EndObject();
    Node* root = b.Root();
    EXPECT_EQ(b.Current(), root);
    EXPECT_EQ(root->Name(), "A");
    EXPECT_TRUE(root->Values().empty());
    ASSERT_EQ(root->ChildGroupCount(), 1);
    ASSERT_EQ(Names(root->FindChildren("B")), (Strings{"B"}));
    EXPECT_EQ(root->GetChild("B", 0)->Values(), (Strings{"K=V"}));
    EXPECT_TRUE(dynamic_cast<TBaseDataAdaptor*>(root->GetChild("B", 0)));

    b.BeginObject("X");
    b.BeginObject("Y");
    b.EndObject();
    EXPECT_EQ(b.Current()->Name(), "X");
    b.SetValue("Z", "1");
    EXPECT_EQ(root->GetChild("X", 0)->Values(), (Strings{"Z=1"}));
}

TEST(DataObjectBuilder, EndingPastTheRootKeepsTheRootThenRaises) {
    auto b = TBaseDataObjectBuilder::CreateNamed("R");
    b.BeginObject("C");
    b.EndObject();
    b.EndObject();  // one more than begun: the root stays current, the stack is empty
    EXPECT_EQ(b.Current(), b.Root());
    // With the stack empty, one more EndObject raises index -1 and leaves the root current.
    try {
        b.EndObject();
        ADD_FAILURE() << "no error on an empty stack";
    } catch (const ListIndexError& e) {
        EXPECT_EQ(std::string(e.what()), "List index out of bounds (-1)");
    }
    EXPECT_EQ(b.Current(), b.Root());
}

// After TakeRoot the builder has no root, and SetValue and BeginObject raise Error. C, which was
// current when the tree was taken, remains in the tree after the builder is gone.
TEST(DataObjectBuilder, TakenTreeOutlivesTheBuilder) {
    std::unique_ptr<Node> tree;
    {
        auto b = TBaseDataObjectBuilder::CreateNamed("R");
        b.BeginObject("C");
        tree = b.TakeRoot();
        EXPECT_EQ(b.Root(), nullptr);
        EXPECT_THROW(b.SetValue("K", "V"), Error);
        EXPECT_THROW(b.BeginObject("D"), Error);
    }
    EXPECT_EQ(Names(tree->FindChildren("C")), (Strings{"C"}));
    EXPECT_TRUE(tree->GetChild("C", 0)->Values().empty());
}

}  // namespace
}  // namespace mv
