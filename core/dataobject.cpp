/*
 * Keeps a tree of named nodes, each holding "name=value" lines and groups of child nodes, a group
 * being keyed by its children's own name. Names are compared by SameText: ASCII letters ignore
 * case, GB18030 multibyte characters must match byte for byte. A parent owns its children through
 * raw pointers in the group lists and deletes them from its destructor; the Remove functions hand
 * ownership back as unique_ptr. The builder holds the root, the current node and a stack of
 * parents: BeginObject and AddObject descend, EndObject climbs back, TakeRoot hands the tree over.
 */
#include "core/dataobject.h"

#include <algorithm>
#include <cstring>

#include "core/errors.h"

namespace mv {

namespace {

// Only 'A'..'Z' change; bytes from 0x80 up stay as they are.
unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Blanks and control characters at both ends go; bytes of Chinese text are never blanks.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// The text before the first '=', e.g. "Width=640" gives "Width"; a line without '=' is all name.
std::string_view NameOfLine(std::string_view line) {
    size_t eq = line.find('=');
    return eq == std::string_view::npos ? line : line.substr(0, eq);
}

}  // namespace

// E.g. "Width" matches "WIDTH". GB18030 characters are compared exactly, because their trail bytes
// can fall in 'A'..'Z' and must not be folded.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const size_t n = a.size();
    size_t i = 0;
    while (i < n) {
        const auto ca = static_cast<unsigned char>(a[i]);
        if (ca >= 0x81 && ca <= 0xFE) {
            const auto next = i + 1 < n ? static_cast<unsigned char>(a[i + 1]) : 0;
            // A lead byte followed by a digit starts a four-byte character, e.g. 81 30 81 30; any
            // other follower makes two bytes. The length is clipped at the string's end, and a's
            // layout serves for b since the bytes must be equal.
            size_t len = (next >= 0x30 && next <= 0x39) ? 4 : 2;
            len = std::min(len, n - i);
            if (std::memcmp(a.data() + i, b.data() + i, len) != 0) return false;
            i += len;
            continue;
        }
        if (FoldAscii(ca) != FoldAscii(static_cast<unsigned char>(b[i]))) return false;
        ++i;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// TBaseDataObject

TBaseDataObject::TBaseDataObject(std::string name) : name_(std::move(name)) {}

TBaseDataObject::~TBaseDataObject() { FreeChildren(); }

// Linear search; the first group whose name matches wins.
int TBaseDataObject::FindGroup(const std::string& group) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (SameText(groups_[i].first, group)) return static_cast<int>(i);
    return -1;
}

int TBaseDataObject::FindValue(const std::string& name) const {
    for (size_t i = 0; i < values_.size(); ++i)
        if (SameText(NameOfLine(values_[i]), name)) return static_cast<int>(i);
    return -1;
}

// Produces the name, each value line, a blank line, then per group "Children[i] - name" followed
// by each child as "\r\nChild[j] - " and the child's own text, recursively.
void TBaseDataObject::AsText(std::string& text) const {
    text = name_;
    text += "\r\n";
    for (const auto& line : values_) {
        text += line;
        text += "\r\n";
    }
    text += "\r\n";
    std::string child;
    for (size_t i = 0; i < groups_.size(); ++i) {
        text += "Children[" + std::to_string(i) + "] - " + groups_[i].first;
        const ChildList& list = groups_[i].second;
        for (size_t j = 0; j < list.size(); ++j) {
            // AsText overwrites its argument, so one buffer serves every child.
            list[j]->AsText(child);
            text += "\r\nChild[" + std::to_string(j) + "] - ";
            text += child;
        }
    }
}

// An existing value of the same name, compared with SameText, is dropped, so a changed value moves
// to the end of the list and each name stays unique.
void TBaseDataObject::SetValue(const std::string& name, const std::string& value) {
    const std::string n = Trim(name);
    const std::string v = Trim(value);
    DeleteValue(n);
    values_.push_back(n + "=" + v);
}

void TBaseDataObject::DeleteValue(const std::string& name) {
    const int i = FindValue(name);
    if (i >= 0) values_.erase(values_.begin() + i);
}

// A missing name and an empty value both yield an empty string; the value is everything after the
// first '=', so it may itself contain '='.
void TBaseDataObject::GetValue(const std::string& name, std::string& value) const {
    const int i = FindValue(name);
    if (i < 0) {
        value.clear();
        return;
    }
    const std::string& line = values_[static_cast<size_t>(i)];
    const size_t eq = line.find('=');
    value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

void TBaseDataObject::GetValueByIndex(int index, std::string& value) const {
    if (index < 0 || index >= static_cast<int>(values_.size())) throw ListIndexError(index);
    GetValue(std::string(NameOfLine(values_[static_cast<size_t>(index)])), value);
}

// Removes Child from the group list of its parent; the parent link is cleared.
void TBaseDataObject::Detach(TBaseDataObject* child) {
    TBaseDataObject* parent = child->parent_;
    if (!parent) return;
    // AddChild files a child under its own name, so the same name finds its group again; an
    // emptied group stays in place.
    const int g = parent->FindGroup(child->name_);
    if (g >= 0) {
        auto& list = parent->groups_[static_cast<size_t>(g)].second;
        auto it = std::find(list.begin(), list.end(), child);
        if (it != list.end()) list.erase(it);
    }
    child->parent_ = nullptr;
}

namespace {

// A child must be a real node and must not be this node or one above it: either would
// make the tree own itself.
void CheckChild(const TBaseDataObject* self, const TBaseDataObject* child) {
    if (!child) throw Error("Cannot add a nil child to '" + self->Name() + "'");
    // Walks from this node up to the root.
    for (const TBaseDataObject* n = self; n; n = n->Parent())
        if (n == child)
            throw Error("Cannot add '" + child->Name() + "' to itself or to one of its children");
}

}  // namespace

// A child is taken from its former parent first; added to the same parent again it moves to the
// end of its group.
void TBaseDataObject::AddChild(TBaseDataObject* child) {
    CheckChild(this, child);
    Detach(child);
    int g = FindGroup(child->name_);
    // A new group is appended behind the existing ones.
    if (g < 0) {
        groups_.emplace_back(child->name_, ChildList{});
        g = static_cast<int>(groups_.size()) - 1;
    }
    groups_[static_cast<size_t>(g)].second.push_back(child);
    child->parent_ = this;
}

// groupName is not used: each node lands in the group named after the node itself.
void TBaseDataObject::AddChildren(const std::string& /*groupName*/, const ChildList& list) {
    // The list may be one of our own groups, which AddChild changes: work on a copy, and
    // check every node first so that a refused one leaves nothing half done.
    const ChildList nodes = list;
    for (const TBaseDataObject* n : nodes) CheckChild(this, n);
    for (TBaseDataObject* n : nodes) AddChild(n);
}

// E.g. group "Item" holding A and B replaced by {B, C}: A and B are removed, B and C added; B has
// a parent again and is released, and only A is returned. Checking all nodes first leaves the
// group intact on refusal.
std::vector<std::unique_ptr<TBaseDataObject>> TBaseDataObject::ReplaceChildren(
    const std::string& group, const ChildList& list) {
    const ChildList nodes = list;
    for (const TBaseDataObject* n : nodes) CheckChild(this, n);
    auto removed = RemoveChildren(group);
    AddChildren(group, nodes);
    // Nodes put back into the tree are owned by it again, not by the caller.
    std::vector<std::unique_ptr<TBaseDataObject>> result;
    for (auto& n : removed) {
        if (n->parent_)
            (void)n.release();
        else
            result.push_back(std::move(n));
    }
    return result;
}

const TBaseDataObject::ChildList* TBaseDataObject::FindChildren(const std::string& group) const {
    const int g = FindGroup(group);
    return g < 0 ? nullptr : &groups_[static_cast<size_t>(g)].second;
}

// A negative index gives null, one past the end throws.
const TBaseDataObject::ChildList* TBaseDataObject::ChildrenByIndex(int index) const {
    if (index < 0) return nullptr;
    if (index >= static_cast<int>(groups_.size())) throw ListIndexError(index);
    return &groups_[static_cast<size_t>(index)].second;
}

int TBaseDataObject::ChildGroupCount() const { return static_cast<int>(groups_.size()); }

// The group itself goes away; the returned pointers own the nodes, each with its parent link
// cleared.
std::vector<std::unique_ptr<TBaseDataObject>> TBaseDataObject::RemoveChildren(
    const std::string& group) {
    std::vector<std::unique_ptr<TBaseDataObject>> result;
    const int g = FindGroup(group);
    if (g < 0) return result;
    ChildList& list = groups_[static_cast<size_t>(g)].second;
    result.reserve(list.size());
    for (TBaseDataObject* child : list) {
        child->parent_ = nullptr;
        result.emplace_back(child);
    }
    groups_.erase(groups_.begin() + g);
    return result;
}

// An unknown group gives null; the group stays even when this empties it.
std::unique_ptr<TBaseDataObject> TBaseDataObject::RemoveChild(const std::string& group, int index) {
    const int g = FindGroup(group);
    if (g < 0) return nullptr;
    ChildList& list = groups_[static_cast<size_t>(g)].second;
    if (index < 0 || index >= static_cast<int>(list.size())) throw ListIndexError(index);
    TBaseDataObject* child = list[static_cast<size_t>(index)];
    list.erase(list.begin() + index);
    child->parent_ = nullptr;
    return std::unique_ptr<TBaseDataObject>(child);
}

void TBaseDataObject::GroupName(int index, std::string& name) const {
    if (index < 0 || index >= static_cast<int>(groups_.size())) throw ListIndexError(index);
    name = groups_[static_cast<size_t>(index)].first;
}

TBaseDataObject* TBaseDataObject::GetChild(const std::string& group, int index) const {
    const int g = FindGroup(group);
    if (g < 0) return nullptr;
    const ChildList& list = groups_[static_cast<size_t>(g)].second;
    if (index < 0 || index >= static_cast<int>(list.size())) throw ListIndexError(index);
    return list[static_cast<size_t>(index)];
}

void TBaseDataObject::FreeChildren() {
    // Take the groups out first so that no list points at a destroyed node meanwhile.
    auto groups = std::move(groups_);
    groups_.clear();
    for (auto& group : groups)
        for (TBaseDataObject* child : group.second) {
            child->parent_ = nullptr;
            // The child's destructor frees its own subtree in turn.
            delete child;
        }
}

// ---------------------------------------------------------------------------------------
// TBaseDataObjectBuilder

TBaseDataObjectBuilder::TBaseDataObjectBuilder(std::unique_ptr<TBaseDataObject> root)
    : root_(std::move(root)), current_(root_.get()) {
    // current_ is set from root_ before this check, so a null root never reaches any use.
    if (!root_) throw Error("A builder needs a root node");
    // The root sits at the bottom of the stack, so one EndObject more than BeginObject leaves
    // current_ on the root; the next one throws.
    stack_.push_back(root_.get());
}

TBaseDataObjectBuilder TBaseDataObjectBuilder::CreateNamed(const std::string& name) {
    return TBaseDataObjectBuilder(std::make_unique<TBaseDataAdaptor>(name));
}

// If AddObject throws, node still owns the new node and deletes it.
void TBaseDataObjectBuilder::BeginObject(const std::string& name) {
    auto node = std::make_unique<TBaseDataAdaptor>(name);
    AddObject(name, node.get());
    (void)node.release();  // owned by the tree now
}

// The name is not used; AddChild groups the node by its own name. The parent is pushed, then the
// node becomes current.
void TBaseDataObjectBuilder::AddObject(const std::string& /*name*/, TBaseDataObject* node) {
    if (!current_) throw Error("The builder has handed its tree over");
    stack_.reserve(stack_.size() + 1);  // nothing may fail once the tree owns the node
    current_->AddChild(node);
    stack_.push_back(current_);
    current_ = node;
}

void TBaseDataObjectBuilder::EndObject() {
    if (stack_.empty()) throw ListIndexError(-1);
    current_ = stack_.back();
    stack_.pop_back();
}

void TBaseDataObjectBuilder::SetValue(const std::string& name, const std::string& value) {
    if (!current_) throw Error("The builder has handed its tree over");
    current_->SetValue(name, value);
}

// Afterwards AddObject and SetValue throw and EndObject finds an empty stack; a second call
// returns null.
std::unique_ptr<TBaseDataObject> TBaseDataObjectBuilder::TakeRoot() {
    // The nodes on the stack belong to the tree that leaves with the root.
    current_ = nullptr;
    stack_.clear();
    return std::move(root_);
}

}  // namespace mv
