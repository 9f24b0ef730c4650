#pragma once
// Inside the framework: raw access to objects for the space, the links, the journal and the
// loader. Not for model classes or their users.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "model/framework/zemModelSpace.h"

namespace karvelon {

struct TModelInternals {
    // ---- raw storage: no checks; the journal records (when it runs) and observers are told ----
    static void StoreValue(TModelObject& object, int index, TModelValue value);
    static void ListInsert(TModelObject& object, int index, int position, TModelObject* item);
    static void ListErase(TModelObject& object, int index, int position);
    static void ListReorder(TModelObject& object, int index, std::vector<TModelObject*> order);

    // ---- reads without derivation bookkeeping ----
    static TModelObject* SingleTarget(const TModelObject& object, int index);
    // The items of a list role (empty when its holder was never made).
    static const std::vector<TModelObject*>& Items(const TModelObject& object, int index);

    // ---- loading: values and links set as they stand, nothing recorded or told ----
    static void LoadValue(TModelObject& object, int index, TModelValue value);

    // ---- object state ----
    static bool IsDeleting(const TModelObject& object) { return object.deleting_; }
    static void SetDeleting(TModelObject& object, bool deleting) { object.deleting_ = deleting; }
    static void SetDeleted(TModelObject& object, bool deleted) { object.deleted_ = deleted; }
    static void SetSpace(TModelObject& object, TModelSpace& space) { object.space_ = &space; }
    static void NotifyObjectObservers(TModelObject& object, TSubjectStatus& status);
    // Forgets every link without telling anyone (the whole space goes).
    static void DropLinks(TModelObject& object);

    // ---- space ----
    static TModelJournal& Journal(TModelSpace& space) { return *space.journal_; }
    static TModelSpace& SpaceOf(TModelObject& object) { return *object.space_; }
    static void Insert(TModelSpace& space, std::unique_ptr<TModelObject> object) {
        space.Insert(std::move(object));
    }
    static std::unique_ptr<TModelObject> Remove(TModelSpace& space, TModelObject& object) {
        return space.Remove(object);
    }
    static void Adopt(TModelSpace& space, TModelSpace& loaded) { space.Adopt(loaded); }
    static const std::vector<std::unique_ptr<TModelObject>>& Objects(const TModelSpace& space) {
        return space.objects_;
    }
    // Loading: objects come in any order and are put in order once all are there.
    // nullptr when the identifier is taken.
    static TModelObject* NewLoadedObject(TModelSpace& space, const TModelClassInfo& info, std::int32_t id) {
        if (!space.byId_.try_emplace(id, nullptr).second) return nullptr;
        return &space.NewObject(info, id, false);
    }
    static void SortObjects(TModelSpace& space) { space.SortObjects(); }
    static void Reserve(TModelSpace& space, std::size_t count) {
        space.objects_.reserve(count);
        space.byId_.reserve(count);
    }

    // ---- derivation bookkeeping: the current derivation, if any, records the subject ----
    static void NoteRead(ISubject& subject);
    static bool Deriving();
};

// The undo journal of a space.
class TModelJournal {
public:
    TModelJournal() = default;
    ~TModelJournal();
    TModelJournal(const TModelJournal&) = delete;
    TModelJournal& operator=(const TModelJournal&) = delete;

    bool IsRecording() const { return enabled_ && suspended_ == 0; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    void RecordValue(TModelObject& object, int index, TModelValue old);
    void RecordListInsert(TModelObject& object, int index, int position);
    void RecordListErase(TModelObject& object, int index, int position, TModelObject* item);
    void RecordListOrder(TModelObject& object, int index, std::vector<TModelObject*> old);
    void RecordCreate(TModelObject& object);
    // Keeps the deleted object; without recording it is freed at once.
    void RecordDelete(std::unique_ptr<TModelObject> object);
    void AddPoint(std::string name);

    // Position of the latest point of that name (any name when empty); -1 when none.
    long FindPoint(std::string_view name) const;
    bool HasChanges() const;
    std::vector<TModelDirtyObject> DirtyObjects() const;
    std::size_t Size() const { return entries_.size(); }
    // Undoes the entries from position on, newest first, and drops them.
    void UndoFrom(std::size_t position);
    // Drops every entry; deleted objects are freed.
    void Clear();

private:
    struct TValue {
        TModelObject* Object;
        int Index;
        TModelValue Old;
    };
    struct TListInsert {
        TModelObject* Object;
        int Index;
        int Position;
    };
    struct TListErase {
        TModelObject* Object;
        int Index;
        int Position;
        TModelObject* Item;
    };
    struct TListOrder {
        TModelObject* Object;
        int Index;
        std::vector<TModelObject*> Old;
    };
    struct TCreate {
        TModelObject* Object;
    };
    struct TDelete {
        std::unique_ptr<TModelObject> Object;
    };
    struct TPoint {
        std::string Name;
    };
    using TEntry = std::variant<TValue, TListInsert, TListErase, TListOrder, TCreate, TDelete, TPoint>;

    void Undo(TEntry& entry);

    std::vector<TEntry> entries_;
    bool enabled_ = true;
    int suspended_ = 0;
};

// Frees an object the space no longer holds: its plain fields first.
void FreeModelObject(std::unique_ptr<TModelObject> object);

// Associations: both ends kept in step.
struct TModelLinks {
    // Sets a single-valued role (nullptr unlinks).
    static void SetSingle(TModelObject& owner, const TModelMemberInfo& role, TModelObject* target);
    // Adds to a list role at position (-1: at the end); an object already held stays where it is.
    static void AddToList(TModelObject& owner, const TModelMemberInfo& role, TModelObject* target,
                          int position);
    // Removes the link between owner (through role) and target, on both ends.
    static void Unlink(TModelObject& owner, const TModelMemberInfo& role, TModelObject& target);
    // Deletes the objects of the cascade roles, then removes every link of the object.
    static void ReleaseForDelete(TModelObject& object);
    // The link object of a many-to-many pair; nullptr.
    static TModelObject* FindLinkObject(TModelObject& owner, const TModelMemberInfo& role,
                                        TModelObject& target);
    // A link object's pair, entered at the end of both lists (loading); false when the link
    // object lacks an end or repeats a pair already entered.
    static bool EnterLinkPair(TModelObject& link);
    // The many-to-many end whose link objects are of the class (or of a base); nullptr.
    static const TModelMemberInfo* LinkedEndOf(const TModelClassInfo& info);
    // Checks that target may be linked through the role of owner; EModelError.
    static void CheckTarget(const TModelObject& owner, const TModelMemberInfo& role,
                            const TModelObject& target);
};

}  // namespace karvelon
