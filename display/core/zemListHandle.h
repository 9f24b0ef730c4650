#pragma once
// A list handle: the objects a list shows, with a current element. The list is either the
// multi-valued role a path reaches from a reference handle's element, or every instance of a
// class in a space, filtered and ordered at each refresh by typed functions. Observers hear a
// TModelListHandleChanged when the list or the current element changes.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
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

// The key an element is ordered by: a number, or a text compared without case (folded as the
// look-ups fold it: a to z in upper case). Numbers come before texts.
using TListKey = std::variant<double, std::string>;
using TListOrder = std::function<TListKey(const TModelObject& element)>;
// True for an element the list shows.
using TListFilter = std::function<bool(const TModelObject& element)>;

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

    // Elements ordered by their key (equal keys keep the space's or the role's order), and only
    // those the filter keeps; empty: all of them, in that order. Both are applied at each refresh:
    // a change of the list, and each of these calls (a changed key waits for the next one).
    void SetOrder(TListOrder order);
    void SetFilter(TListFilter filter);

    int Count() const { return static_cast<int>(objects_.size()); }
    const std::vector<TModelObject*>& Objects() const { return objects_; }
    TModelObject* At(int index) const;  // EListError
    int IndexOf(const TModelObject* object) const;  // -1
    // The text of an element through the expression; "" when the path reaches nothing.
    std::string DisplayText(const TModelObject& object) const;
    std::string DisplayText(int index) const { return DisplayText(*At(index)); }
    // The role the list is, to add objects to; nullptr for a class's instances or without one.
    TModelObjectList* List() const;
    // A new object: added to the role, or made in the space of a class's instances; nullptr
    // without either.
    TModelObject* AddNew();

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
    TListOrder order_;
    TListFilter filter_;
    std::vector<TModelObject*> objects_;
    int current_ = -1;
    bool settingUp_ = false;
    TModelReferenceHandle currentHandle_;
};

// Typed keys and filters over the elements of class T (other elements: an empty text, or left out).
// OrderByText<TControleur>([](const TControleur& c) { return c.GetNom() + c.GetPrenom(); })
template <class T, class F>
TListOrder OrderByText(F text) {
    return [text](const TModelObject& element) -> TListKey {
        const auto* typed = dynamic_cast<const T*>(&element);
        return typed != nullptr ? TListKey(std::string(text(*typed))) : TListKey(std::string());
    };
}
template <class T, class F>
TListOrder OrderByNumber(F number) {
    return [number](const TModelObject& element) -> TListKey {
        const auto* typed = dynamic_cast<const T*>(&element);
        return typed != nullptr ? TListKey(static_cast<double>(number(*typed))) : TListKey(0.0);
    };
}
template <class T, class F>
TListFilter FilterBy(F keep) {
    return [keep](const TModelObject& element) {
        const auto* typed = dynamic_cast<const T*>(&element);
        return typed != nullptr && keep(*typed);
    };
}

}  // namespace karvelon
