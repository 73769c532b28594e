// A small tree of named nodes: Name=Value lines and named groups of child nodes.
// A node owns its children (single ownership): adding a child detaches it from its old
// parent; adding the node itself or one of its ancestors is refused.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mv {

// Compares two GB18030 texts ignoring the case of ASCII letters; the bytes of a
// multi-byte character compare exactly (its trail byte may look like a letter).
bool SameText(std::string_view a, std::string_view b);

class TBaseDataObject {
public:
    using ChildList = std::vector<TBaseDataObject*>;

    explicit TBaseDataObject(std::string name);
    virtual ~TBaseDataObject();
    TBaseDataObject(const TBaseDataObject&) = delete;
    TBaseDataObject& operator=(const TBaseDataObject&) = delete;

    virtual void AsText(std::string& text) const;
    virtual void SetValue(const std::string& name, const std::string& value);
    virtual void DeleteValue(const std::string& name);
    virtual void GetValue(const std::string& name, std::string& value) const;
    virtual void GetValueByIndex(int index, std::string& value) const;
    // Takes ownership of a parentless child; moves a child of another node here and a
    // child already in its group to the end. Refuses (mv::Error) nullptr, this node and
    // its ancestors.
    virtual void AddChild(TBaseDataObject* child);
    virtual void AddChildren(const std::string& groupName, const ChildList& list);
    // Returns the detached children, now owned by the caller.
    virtual std::vector<std::unique_ptr<TBaseDataObject>> ReplaceChildren(
        const std::string& group, const ChildList& list);
    virtual const ChildList* FindChildren(const std::string& group) const;
    virtual const ChildList* ChildrenByIndex(int index) const;
    virtual int ChildGroupCount() const;
    virtual std::vector<std::unique_ptr<TBaseDataObject>> RemoveChildren(const std::string& group);
    // nullptr when there is no such group; ListIndexError for a bad index.
    virtual std::unique_ptr<TBaseDataObject> RemoveChild(const std::string& group, int index);
    virtual void NoOp() {}

    const std::vector<std::string>& Values() const { return values_; }
    void GroupName(int index, std::string& name) const;
    TBaseDataObject* GetChild(const std::string& group, int index) const;
    void FreeChildren();
    void GetName(std::string& name) const { name = name_; }
    const std::string& Name() const { return name_; }
    TBaseDataObject* Parent() const { return parent_; }

private:
    int FindGroup(const std::string& group) const;
    int FindValue(const std::string& name) const;
    void Detach(TBaseDataObject* child);

    std::string name_;
    TBaseDataObject* parent_ = nullptr;
    std::vector<std::string> values_;
    std::vector<std::pair<std::string, ChildList>> groups_;
};

class TBaseDataAdaptor : public TBaseDataObject {
public:
    using TBaseDataObject::TBaseDataObject;
};

class TBaseDataObjectBuilder {
public:
    explicit TBaseDataObjectBuilder(std::unique_ptr<TBaseDataObject> root);
    static TBaseDataObjectBuilder CreateNamed(const std::string& name);
    TBaseDataObjectBuilder(TBaseDataObjectBuilder&&) = default;

    void BeginObject(const std::string& name);
    void AddObject(const std::string& name, TBaseDataObject* node);
    void EndObject();  // ListIndexError(-1) on an empty stack
    void SetValue(const std::string& name, const std::string& value);
    TBaseDataObject* Root() const { return root_.get(); }
    TBaseDataObject* Current() const { return current_; }
    // Hands the tree to the caller; the builder keeps no claim on it and builds no more.
    std::unique_ptr<TBaseDataObject> TakeRoot();

private:
    std::unique_ptr<TBaseDataObject> root_;
    TBaseDataObject* current_;
    std::vector<TBaseDataObject*> stack_;
};

}  // namespace mv
