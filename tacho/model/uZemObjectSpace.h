#pragma once
// Object space: a graph of objects with space-given IDs, saved to one byte stream and rebuilt
// from it. Each object is written once as a component record (class name and published
// properties); references between objects live in tagged link lists written as lists of IDs.
//
// Ownership: the space owns the objects added to it (AddObject, Create); an object owns its link
// lists (members of the derived class, built with the object as owner); link lists do not own
// the objects they name.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemPublished.h"

namespace karvelon {

class TObjectSerializableSpace;
class TObjectSerializableList;

// Base of the objects a space keeps and streams. Identity objects: not copyable.
// Published: ID (read-write, always streamed) and OwnerSpace (read-only reference).
class TObjectSerializable : public TPublished {
public:
    // Stores the space; the object joins it through TObjectSerializableSpace::AddObject.
    explicit TObjectSerializable(TObjectSerializableSpace* space = nullptr) : ownerSpace_(space) {}
    ~TObjectSerializable() override;

    TObjectSerializable(const TObjectSerializable&) = delete;
    TObjectSerializable& operator=(const TObjectSerializable&) = delete;

    // Class name under which the object is streamed and created again.
    virtual std::string ClassName() const;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    TObjectSerializableSpace* OwnerSpace() const { return ownerSpace_; }
    std::int32_t ID() const { return id_; }
    void SetID(std::int32_t id) { id_ = id; }

    // The link lists built with this object as owner, in creation order.
    const std::vector<TObjectSerializableList*>& LinkLists() const { return linkLists_; }
    // The first link list whose tag equals tag (same length and characters), else nullptr.
    TObjectSerializableList* FindListByTag(std::string_view tag) const;

private:
    friend class TObjectSerializableList;
    friend class TObjectSerializableSpace;

    TObjectSerializableSpace* ownerSpace_ = nullptr;
    std::int32_t id_ = 0;
    std::vector<TObjectSerializableList*> linkLists_;
};

// Non-owning list of objects of a space, named by a tag of at most 4 characters (longer texts are
// cut) within its owner object. Registers itself with its owner and with its space while it
// lives, so that the space streams it. Tags are found again only when exactly 4 characters long.
class TObjectSerializableList {
public:
    TObjectSerializableList(TObjectSerializableSpace* space, TObjectSerializable* owner,
                            std::string_view tag);
    virtual ~TObjectSerializableList();
    TObjectSerializableList(const TObjectSerializableList&) = delete;
    TObjectSerializableList& operator=(const TObjectSerializableList&) = delete;

    TObjectSerializableSpace* Space() const { return space_; }
    TObjectSerializable* OwnerObject() const { return owner_; }
    const std::string& Tag() const { return tag_; }

    int GetCount() const { return static_cast<int>(items_.size()); }
    TObjectSerializable* GetItem(int index) const;  // EListError outside 0 .. count-1
    int Add(TObjectSerializable* object);           // nullptr allowed (a nil item)
    int IndexOf(const TObjectSerializable* object) const;
    void Delete(int index);                         // EListError outside 0 .. count-1
    int Remove(const TObjectSerializable* object);  // index removed, -1 when absent
    void Clear() { items_.clear(); }
    void Truncate(std::size_t count);               // drops the items after the first count
    const std::vector<TObjectSerializable*>& Items() const { return items_; }

    // First item or nullptr.
    TObjectSerializable* GetFirst() const { return items_.empty() ? nullptr : items_.front(); }
    // nullptr empties the list; otherwise replaces the first item, or appends to an empty list.
    void SetFirst(TObjectSerializable* object);

    // Link-list record: owner ID (0 without owner), 4 tag bytes, count, then the IDs (-1: nil).
    virtual void SaveToStream(std::ostream& stream) const;
    // Reads the count and the IDs of a record whose owner and tag were read, appending the
    // object of each ID (nullptr for -1 or an unknown ID). EReadError when the stream ends first.
    virtual void LoadFromStream(std::istream& stream);

private:
    friend class TObjectSerializableSpace;
    friend class TObjectSerializable;

    TObjectSerializableSpace* space_;
    TObjectSerializable* owner_;
    std::string tag_;
    std::vector<TObjectSerializable*> items_;
};

// A list used for a single reference (GetFirst, SetFirst).
class TObjectSerializableLink : public TObjectSerializableList {
public:
    using TObjectSerializableList::TObjectSerializableList;
};

// Load states of a space.
constexpr std::uint8_t kSpaceIdle = 0;
constexpr std::uint8_t kSpaceLoading = 1;
constexpr std::uint8_t kSpaceLoadFailed = 2;
constexpr std::int32_t kFirstObjectID = 1000;

class TObjectSerializableSpace {
public:
    TObjectSerializableSpace() = default;
    virtual ~TObjectSerializableSpace();
    TObjectSerializableSpace(const TObjectSerializableSpace&) = delete;
    TObjectSerializableSpace& operator=(const TObjectSerializableSpace&) = delete;

    // Takes the object and gives it the next ID; while loading it keeps the object's own ID. An
    // object made without space joins this one; one of another space raises EZEMException.
    // Returns the object; nullptr for nullptr.
    TObjectSerializable* AddObject(std::unique_ptr<TObjectSerializable> object);
    // Creates an object of class T with this space as first constructor argument and adds it.
    template <class T, class... Args>
    T* Create(Args&&... args) {
        auto object = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* result = object.get();
        AddObject(std::move(object));
        return result;
    }

    // The next ID, then increments it; EZEMException once every 32-bit ID has been given.
    std::int32_t NextID();
    std::int64_t PeekNextID() const { return nextID_; }
    // Next ID := id + 1 when id is at least the next ID.
    void UpdateNextID(std::int32_t id);

    // The object with that ID in the ID-ordered master list, else nullptr.
    TObjectSerializable* FindByID(std::int32_t id) const;
    int GetCount() const { return static_cast<int>(objects_.size()); }
    TObjectSerializable* GetItem(int index) const;  // EListError outside 0 .. count-1
    // Every link list of the space, in creation order.
    const std::vector<TObjectSerializableList*>& Lists() const { return lists_; }
    std::uint8_t LoadState() const { return loadState_; }
    // Destroys the objects that root does not reach through the link lists of the objects it
    // reaches (the items of lists without owner are kept too). Returns how many went.
    int RemoveUnreachable(const TObjectSerializable& root);

    // Master record (owner 0, four zero tag bytes, count, component records), then one record
    // per link list of the space. Lists of objects that are not in the space are left out.
    virtual void SaveToStream(std::ostream& stream) const;
    // Rebuilds the objects and links of a stream (see uZemObjectSpace.cpp). True when loaded
    // (an empty stream is an empty space). False, load state 2, when a link-list record names
    // an owner or a tag the objects do not have. An unknown class raises EClassNotFound, a
    // broken record EReadError (load state 2), also an object record whose ID is 0 or -1 (the
    // no-owner and nil marks of the link records). On every failure the space is left as it was
    // before the load: the objects read are destroyed and the lists lose the items appended.
    virtual bool LoadFromStream(std::istream& stream);

private:
    friend class TObjectSerializableList;
    class TLoad;

    void RegisterList(TObjectSerializableList* list) { lists_.push_back(list); }
    void UnregisterList(TObjectSerializableList* list);
    void SortObjects();
    bool IsInSpace(const TObjectSerializable* object) const;

    std::vector<std::unique_ptr<TObjectSerializable>> objects_;  // the master list
    std::vector<TObjectSerializableList*> lists_;
    std::int64_t nextID_ = kFirstObjectID;  // one past INT32_MAX once exhausted
    std::uint8_t loadState_ = kSpaceIdle;
};

// ---- Factory of the classes a stream may name ----

using TObjectSerializableCreator =
    std::function<std::unique_ptr<TObjectSerializable>(TObjectSerializableSpace*)>;

// Registers (or replaces) a class under its stream name; names are compared without ASCII case.
// The holder identities TID1BConducteur and TID1BVehicule are registered from the start.
void RegisterSerializableClass(const std::string& name, TObjectSerializableCreator creator);
template <class T>
void RegisterSerializableClass(const std::string& name) {
    RegisterSerializableClass(name, [](TObjectSerializableSpace* space) {
        return std::unique_ptr<TObjectSerializable>(std::make_unique<T>(space));
    });
}
void UnregisterSerializableClass(const std::string& name);
bool IsSerializableClassRegistered(std::string_view name);
// A new object of the registered class, not yet in the space; EClassNotFound when unknown.
std::unique_ptr<TObjectSerializable> CreateSerializableObject(std::string_view name,
                                                              TObjectSerializableSpace* space);

// 10-byte extended-precision numbers of the stream (little-endian), converted by hand.
void DoubleToExtended(double value, std::uint8_t (&bytes)[10]);
// The nearest double; false for an infinity, a NaN or a value beyond the double range.
bool ExtendedToDouble(const std::uint8_t (&bytes)[10], double& value);

}  // namespace karvelon
