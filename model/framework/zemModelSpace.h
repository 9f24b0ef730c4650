#pragma once
// The object space: the objects of one model, their identifiers, the undo journal and the
// binding to a persistence.
//
// Identifiers are per space, from 1; loaded objects keep theirs and a new object takes one more
// than the highest given so far. The journal records every change (member values, links,
// creations, deletions with their links) from the saved state on: named undo points, UndoTo and
// DiscardChanges go back through it; saving clears it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/framework/zemModelObject.h"

namespace karvelon {

class TModelJournal;

// An object changed since the space was last loaded or saved, with the numbers of its members
// whose value or links changed, in the order of their first change.
struct TModelDirtyObject {
    TModelObject* Object = nullptr;
    std::vector<int> Members;
};

// Where a space is kept.
class IModelPersistence {
public:
    virtual ~IModelPersistence();
    // Replaces the space's objects by the stored ones (none when nothing is stored yet).
    virtual void Load(TModelSpace& space) = 0;
    virtual void Save(const TModelSpace& space) = 0;
};

class TModelSpace {
public:
    explicit TModelSpace(const TModel& model);
    ~TModelSpace();
    TModelSpace(const TModelSpace&) = delete;
    TModelSpace& operator=(const TModelSpace&) = delete;

    const TModel& Model() const { return *model_; }

    // ---- persistence and lifecycle ----
    // EModelError while the space is active.
    void SetPersistence(std::unique_ptr<IModelPersistence> persistence);
    IModelPersistence* Persistence() const { return persistence_.get(); }
    // Loads from the persistence (an empty space without one). A load that fails leaves the space
    // inactive and empty, and the error reaches the caller.
    void Activate();
    // Frees every object and the journal.
    void Deactivate();
    bool IsActive() const { return active_; }
    // Saves through the persistence, when there is one; the state saved becomes the state that
    // DiscardChanges returns to. EModelError when the space is not active.
    void UpdateDatabase();

    // ---- objects ----
    // A new object; its creation defaults run. EModelError when the space is not active or the
    // class is not of the space's model.
    TModelObject& CreateObject(const TModelClassInfo& info);
    // By model class name (any case); EModelError for a name the model lacks.
    TModelObject& CreateObject(std::string_view className);
    template <class T>
    T& Create() {
        return *KarvelonModelDowncast(&CreateObject(T::StaticClassInfo()), static_cast<T*>(nullptr));
    }
    // Deletes the object: PrepareDelete, then the parts of its cascade roles, then every link.
    void Delete(TModelObject& object);

    int Count() const { return static_cast<int>(objects_.size()); }
    // Every object, by increasing identifier.
    std::vector<TModelObject*> Objects() const;
    // The objects of the class and its subclasses, by increasing identifier. A derivation that
    // asks is derived again when an object of the class is created or deleted.
    std::vector<TModelObject*> AllInstances(const TModelClassInfo& info) const;
    // By model class name (any case); a name the model lacks gives none.
    std::vector<TModelObject*> AllInstances(std::string_view className) const;
    template <class T>
    std::vector<T*> AllInstances() const {
        std::vector<T*> typed;
        for (TModelObject* object : AllInstances(T::StaticClassInfo()))
            typed.push_back(KarvelonModelDowncast(object, static_cast<T*>(nullptr)));
        return typed;
    }
    // Notified (TSubjectHasChanged) when an object of the class or of a subclass comes or goes.
    ISubject& InstancesSubject(const TModelClassInfo& info) const;

    TModelObject* FindById(std::int32_t id) const;
    // The object of an identity text "Conducteur.12"; nullptr when the text names no object of
    // this space or names it under another class.
    TModelObject* FindByIdString(std::string_view idString) const;
    std::int32_t NextId() const { return nextId_; }

    // ---- undo ----
    void SetUndoPoint(std::string name);
    bool HasUndoPoint(std::string_view name) const;
    // Undoes every change made since the latest undo point of that name and removes that point;
    // false (nothing undone) when there is none.
    bool UndoTo(std::string_view name);
    // UndoTo the latest undo point, whatever its name; false when there is none.
    bool UndoLatest();
    // Back to the state last loaded or saved.
    void DiscardChanges();
    bool HasChanges() const;
    // The objects changed, created or deleted since the last load or save, in the order of their
    // first change (a deleted one is kept until the save and reads IsDeleted()); an object both
    // created and deleted since is not listed.
    std::vector<TModelDirtyObject> DirtyObjects() const;

private:
    friend struct TModelInternals;
    class TInstancesSubject;

    void CheckActive() const;
    // notify: the instances subject hears of it now (else the caller tells it).
    void Insert(std::unique_ptr<TModelObject> object, bool notify = true);
    std::unique_ptr<TModelObject> Remove(TModelObject& object);
    void InstancesChanged(const TModelClassInfo& info) const;
    void Clear();
    void Adopt(TModelSpace& loaded);
    TModelObject& NewObject(const TModelClassInfo& info, std::int32_t id, bool keepOrder, bool notify = true);
    void SortObjects();

    const TModel* model_;
    std::unique_ptr<IModelPersistence> persistence_;
    bool active_ = false;
    std::vector<std::unique_ptr<TModelObject>> objects_;  // by increasing identifier
    std::unordered_map<std::int32_t, TModelObject*> byId_;
    std::int32_t nextId_ = 1;
    std::unique_ptr<TModelJournal> journal_;
    mutable std::unordered_map<const TModelClassInfo*, std::unique_ptr<TInstancesSubject>> subjects_;
};

}  // namespace karvelon
