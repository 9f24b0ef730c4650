#pragma once
// Model objects and their members.
//
// A model object lives in a space (TModelSpace), which owns it. Its members are numbered in model
// order (inherited members first). A member's value holder (TModelAttribute, TModelSingleRole,
// TModelObjectList) is made on first use: it is the subject that observers attach to, the input
// that derived members record, and the IZemModelMember that copies from readings use. Unobserved
// members cost only their value.
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/framework/zemModelClass.h"
#include "tacho/model/Pattern_Observer.h"
#include "tacho/sources/zemCopyLectureProps.h"

namespace karvelon {

class TModelSpace;
class TModelMember;
class TModelAttribute;
class TModelSingleRole;
class TModelObjectList;
struct TModelInternals;

// Sent to an object's observers when the object is deleted (it may come back by an undo).
class TModelObjectDeleted : public TSubjectStatus {};

// A subject whose observers a TGestionObserver keeps (handles, instances of a class).
class TModelSubject : public ISubject {
public:
    TModelSubject() : observers_(this) {}
    TModelSubject(const TModelSubject&) = delete;
    TModelSubject& operator=(const TModelSubject&) = delete;

    void Attach(IObserver* observer) override { observers_.Attach(observer); }
    void Detach(IObserver* observer) override { observers_.Detach(observer); }
    void Notify(std::unique_ptr<TSubjectStatus> status) override { observers_.Notify(std::move(status)); }
    void Notify(TSubjectStatus* status) override { observers_.Notify(status); }
    void BeginUpdate() override { observers_.BeginUpdate(); }
    void EndUpdate(bool notify) override { observers_.EndUpdate(notify); }
    // Tells the observers that what the subject stands for changed.
    void Changed() {
        TSubjectHasChanged status;
        observers_.Notify(&status);
    }

private:
    TGestionObserver observers_;
};

// What a space hands to the constructor of a new object; only a space makes one.
struct TModelObjectInit {
private:
    friend class TModelSpace;
    friend class TModelObject;
    TModelObjectInit(TModelSpace& space, const TModelClassInfo& info, std::int32_t id)
        : Space(&space), Info(&info), Id(id) {}
    TModelSpace* Space;
    const TModelClassInfo* Info;
    std::int32_t Id;
};

class TModelObject : public TPublished, public IZemModelObject {
public:
    explicit TModelObject(const TModelObjectInit& init);
    ~TModelObject() override;
    TModelObject(const TModelObject&) = delete;
    TModelObject& operator=(const TModelObject&) = delete;

    const TModelClassInfo& ClassInfo() const { return *class_; }
    TModelSpace& Space() const { return *space_; }
    std::int32_t Id() const { return id_; }
    // "<model class name>.<id>", as in "Conducteur.12".
    std::string IdString() const;
    // The object's default text, from its class's default text; empty when the class has none.
    std::string AsString() const;
    // Deleted objects are kept by the undo journal until the space is saved or cleared.
    bool IsDeleted() const { return deleted_; }
    void Delete();

    // ---- members by number or name ----
    TModelMember& Member(int index) const;  // EListError
    TModelMember* FindMemberByName(std::string_view name) const;  // model or expression name, any case
    TModelAttribute& AttributeHolder(int index) const;  // EModelError when not an attribute
    TModelSingleRole& SingleRoleHolder(int index) const;
    TModelObjectList& ListHolder(int index) const;

    // Values of attributes and single roles. Reads of a derived member derive it when needed;
    // writes go through the same checks as the typed setters (EModelError for a read-only member).
    TModelValue MemberValue(int index) const;
    void SetMemberValue(int index, TModelValue value);
    bool IsMemberNull(int index) const;
    void SetMemberNull(int index);  // EModelError unless the attribute is nullable
    // By TVariant (see ModelValueFromVariant); a role reads as empty and refuses a value.
    TVariant MemberVariant(int index) const;
    void SetMemberVariant(int index, const TVariant& value);
    // As text: the display text, and values set from text (see zemModelText.h).
    std::string MemberText(int index) const;
    void SetMemberText(int index, std::string_view text);

    const TPublishedInfo& Published() const final;
    // The member of that name (a reading's property name as it stands), any case; nullptr.
    IZemModelMember* FindMember(std::string_view expressionName) final;

    // Observers of the object itself: TModelObjectDeleted when it is deleted, TSubjectIsBeingRemoved
    // when it is destroyed.
    void AttachObjectObserver(IObserver* observer);
    void DetachObjectObserver(IObserver* observer);

    // ---- lifecycle hooks ----
    // Once, when a new object is created (never when loaded): the class's creation defaults.
    virtual void CompleteCreate() {}
    // Before the object is deleted: release what it owns outside the model.
    virtual void PrepareDelete() {}
    // When the object's plain fields must be released (object freed, space cleared).
    virtual void FreePlainAttributes() {}

    // Member numbering of the declaration macros: a class's members follow its base's.
    enum : int { kvEnd_ = 0 };

protected:
    template <class C>
    C ReadAttr(int index) const {
        return ModelValueAs<C>(ReadValue(index));
    }
    void WriteAttr(int index, TModelValue value) { SetMemberValue(index, std::move(value)); }
    TModelObject* ReadSingleRole(int index) const;
    void WriteSingleRole(int index, TModelObject* object);
    // Called by a derivation that reads state outside the model: its value is not kept and is
    // derived again at each read (so is the value of any derivation that reads it).
    static void ReadsOutsideState();

private:
    friend class TModelSpace;
    friend class TModelMember;
    friend class TModelAttribute;
    friend class TModelObjectList;
    friend struct TModelInternals;

    struct TSlot {
        TModelValue Value;
        std::unique_ptr<TModelMember> Holder;
    };

    const TModelValue& ReadValue(int index) const;
    void EnsureDerived(TModelAttribute& holder) const;
    void Derive(TModelAttribute& holder) const;
    void CheckChangeable() const;
    TModelMember& Holder(int index) const;

    TModelSpace* space_;
    const TModelClassInfo* class_;
    std::int32_t id_;
    bool deleted_ = false;
    bool deleting_ = false;
    mutable std::vector<TSlot> slots_;
    std::unique_ptr<TGestionObserver> objectObservers_;
};

// The value holder of one member: an observable subject (observers are kept once and the last
// attached is notified first; BeginUpdate/EndUpdate hold notifications and merge them).
class TModelMember : public ISubject, public IObserver, public IZemModelMember {
public:
    TModelMember(TModelObject& owner, int index);
    ~TModelMember() override;
    TModelMember(const TModelMember&) = delete;
    TModelMember& operator=(const TModelMember&) = delete;

    TModelObject& Owner() const { return *owner_; }
    int Index() const { return index_; }
    const TModelMemberInfo& Info() const;

    void Attach(IObserver* observer) override;
    void Detach(IObserver* observer) override;
    void Notify(std::unique_ptr<TSubjectStatus> status) override;
    void Notify(TSubjectStatus* status) override;
    void BeginUpdate() override;
    void EndUpdate(bool notify) override;
    std::int32_t ObserverCount() const;

    // Notifications from the inputs of a derived member.
    void Update(ISubject* subject, TSubjectStatus* status) override;

    bool IsDerived() const override;
    // EPropertyError for a value the member refuses, a value TVariant cannot convert included.
    void SetAsVariant(const TVariant& value) override;
    TVariant GetAsVariant() const;
    std::string GetAsText() const;
    void SetAsText(std::string_view text);
    // Not writable through this member (derived without a reverse, or a list).
    bool IsReadOnly() const;

protected:
    // Tells the observers the value changed.
    void Changed();

private:
    friend struct TModelInternals;
    TModelObject* owner_;
    int index_;
    std::unique_ptr<TGestionObserver> observers_;
};

class TModelAttribute final : public TModelMember {
public:
    using TModelMember::TModelMember;
    ~TModelAttribute() override;

    TModelValue Value() const { return Owner().MemberValue(Index()); }
    void SetValue(TModelValue value) { Owner().SetMemberValue(Index(), std::move(value)); }
    bool IsNull() const { return Owner().IsMemberNull(Index()); }
    void SetToNull() { Owner().SetMemberNull(Index()); }
    // The declared length of a String, -1 when none: the edit limit.
    int MaxLength() const;

    void Update(ISubject* subject, TSubjectStatus* status) override;

private:
    friend class TModelObject;
    void Invalidate();
    void ReplaceInputs(std::vector<ISubject*> inputs);

    bool valid_ = false;     // the derived value is current
    bool deriving_ = false;  // the derivation runs (re-entry guard)
    bool stale_ = false;     // an input changed while deriving
    bool volatile_ = false;  // the derivation read state outside the model
    std::vector<ISubject*> inputs_;
};

class TModelSingleRole final : public TModelMember {
public:
    using TModelMember::TModelMember;
    TModelObject* Get() const;
    // Links the object (the reverse end follows); nullptr unlinks.
    void Set(TModelObject* object);
};

// The list of a multi-valued role, in insertion order. Adding or removing keeps the reverse ends
// in step; an object is held once.
class TModelObjectList : public TModelMember {
public:
    TModelObjectList(TModelObject& owner, int index);

    int Count() const;
    TModelObject* At(int index) const;  // EListError
    int IndexOf(const TModelObject* object) const;  // -1
    bool Includes(const TModelObject* object) const { return IndexOf(object) >= 0; }
    const std::vector<TModelObject*>& Objects() const;
    std::vector<TModelObject*> ToVector() const { return Objects(); }
    const TModelClassInfo& ElementClass() const { return Info().Target(); }

    // Appends an object; none (nullptr) or one already held does nothing. EModelError for an
    // object of another class, another space or a deleted one.
    void Add(TModelObject* object);
    void Insert(int index, TModelObject* object);
    // Creates an object of the element class (its creation defaults run) and appends it.
    TModelObject& AddNewObject();
    void Remove(TModelObject* object);
    void Clear();
    // Stable sort; compare gives a negative, zero or positive number.
    void Sort(const std::function<int(const TModelObject&, const TModelObject&)>& compare);

private:
    friend struct TModelInternals;
    std::vector<TModelObject*> items_;
};

// The typed list of a role (TConducteurList is TModelList<TConducteur>). The element class is
// reached through the cast functions that KARVELON_MODEL_FORWARD declares beside it.
template <class T>
class TModelList final : public TModelObjectList {
public:
    using TModelObjectList::TModelObjectList;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T**;
        using reference = T*;
        explicit iterator(std::vector<TModelObject*>::const_iterator it) : it_(it) {}
        T* operator*() const { return KarvelonModelDowncast(*it_, static_cast<T*>(nullptr)); }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++it_;
            return old;
        }
        bool operator==(const iterator&) const = default;

    private:
        std::vector<TModelObject*>::const_iterator it_;
    };

    T* GetBoldObject(int index) const { return Cast(At(index)); }
    T* operator[](int index) const { return Cast(At(index)); }
    T* First() const { return Count() > 0 ? Cast(At(0)) : nullptr; }
    void Add(T* object) { TModelObjectList::Add(Up(object)); }
    void Insert(int index, T* object) { TModelObjectList::Insert(index, Up(object)); }
    T& AddNew() { return *Cast(&AddNewObject()); }
    void Remove(T* object) { TModelObjectList::Remove(Up(object)); }
    int IndexOf(const T* object) const { return TModelObjectList::IndexOf(Up(const_cast<T*>(object))); }
    bool Includes(const T* object) const { return IndexOf(object) >= 0; }
    void Sort(const std::function<int(const T&, const T&)>& compare) {
        TModelObjectList::Sort([&compare](const TModelObject& a, const TModelObject& b) {
            return compare(*Cast(const_cast<TModelObject*>(&a)), *Cast(const_cast<TModelObject*>(&b)));
        });
    }
    std::vector<T*> ToVector() const {
        std::vector<T*> typed;
        for (T* object : *this) typed.push_back(object);
        return typed;
    }
    iterator begin() const { return iterator(Objects().begin()); }
    iterator end() const { return iterator(Objects().end()); }

private:
    static T* Cast(TModelObject* object) { return KarvelonModelDowncast(object, static_cast<T*>(nullptr)); }
    static TModelObject* Up(T* object) { return object == nullptr ? nullptr : KarvelonModelUpcast(object); }
};

template <class T>
std::unique_ptr<TModelObjectList> MakeModelList(TModelObject& owner, int index) {
    return std::make_unique<TModelList<T>>(owner, index);
}

// The result of walking a member path.
struct TModelPathResult {
    TModelObject* Object = nullptr;   // the owner of Member, or the root for an empty path
    TModelMember* Member = nullptr;   // the last member of the path
};
// Walks "a.b.c" from root by member names (any case): every step but the last is a single-valued
// role, the last names any member. A role on the way that holds no object gives an empty result.
// EModelError for an unknown name or a step through an attribute or a list.
TModelPathResult EvaluateModelPath(TModelObject& root, std::string_view path);

}  // namespace karvelon
