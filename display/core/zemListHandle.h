#pragma once
// A list handle: the objects a list shows, with a current element. The list is either the
// multi-valued role a path reaches from a reference handle's element, or every instance of a
// class in a space. Observers hear a TModelListHandleChanged when the list or the current
// element changes.
#include <memory>
#include <string>
#include <vector>

#include "display/core/zemModelWatch.h"

namespace karvelon {

class TModelListHandleChanged : public TSubjectHasChanged {
public:
    TModelListHandleChanged(bool listChanged, bool currentChanged)
        : ListChanged(listChanged), CurrentChanged(currentChanged) {}
    bool ListChanged;
    bool CurrentChanged;
};

class TModelListHandle final : public TModelSubject, private IObserver {
public:
    TModelListHandle();
    ~TModelListHandle() override;
    TModelListHandle(const TModelListHandle&) = delete;
    TModelListHandle& operator=(const TModelListHandle&) = delete;

    // The list of the multi-valued role at the end of path from root's element (root not owned:
    // forgotten when it is destroyed). A path that does not end on a list gives no objects.
    void SetRoot(TModelReferenceHandle* root, std::string path);
    // The root and role path last given (a root that was destroyed reads nullptr; a class's
    // instances have no path); the path outlives its root, so another root can take the same role.
    TModelReferenceHandle* Root() const { return source_.Handle(); }
    const std::string& RolePath() const { return rolePath_; }
    // Every instance of the class (and its subclasses) in the space.
    void SetClass(TModelSpace& space, const TModelClassInfo& info);
    // The text each element shows: a member path from the element; empty: its default text.
    void SetExpression(std::string expression) { expression_ = std::move(expression); }
    const std::string& Expression() const { return expression_; }

    int Count() const { return static_cast<int>(objects_.size()); }
    const std::vector<TModelObject*>& Objects() const { return objects_; }
    TModelObject* At(int index) const;  // EListError
    int IndexOf(const TModelObject* object) const;  // -1
    // The text of an element through the expression; "" when the path reaches nothing.
    std::string DisplayText(const TModelObject& object) const;
    std::string DisplayText(int index) const { return DisplayText(*At(index)); }
    // The role the list is, to add objects to; nullptr for a class's instances or without one.
    TModelObjectList* List() const;

    // -1 when there is none; setting an index outside the list gives -1.
    int CurrentIndex() const { return current_; }
    void SetCurrentIndex(int index);
    TModelObject* CurrentElement() const;
    void SetCurrentElement(TModelObject* object) { SetCurrentIndex(IndexOf(object)); }
    // A reference handle that always holds the current element (edits of the current row bind
    // to it); only the list handle sets it.
    TModelReferenceHandle& CurrentHandle() { return currentHandle_; }

private:
    void Update(ISubject* subject, TSubjectStatus* status) override;
    void Refresh(bool newSource);
    void Forget();
    void DropInstances();
    void Tell(bool listChanged, bool currentChanged);

    TModelMemberFollower source_;  // root handle and path, when the list is a role
    std::unique_ptr<TModelInstancesHandle> instances_;
    std::string expression_;
    std::string rolePath_;
    std::vector<TModelObject*> objects_;
    int current_ = -1;
    bool settingUp_ = false;
    TModelReferenceHandle currentHandle_;
};

}  // namespace karvelon
