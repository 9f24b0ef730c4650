/*
 * Keeps the objects of one model in a vector sorted by identifier, which owns them, with a map
 * beside it for lookup by identifier. Creation and deletion pass through here to the journal,
 * which takes over a deleted object and so makes undo possible. Each change of population is also
 * announced through per-class subjects, which derivations record as inputs when they list
 * instances. Activate must come before CreateObject or UpdateDatabase, and both Activate and
 * Deactivate start by emptying the space.
 */
#include "model/framework/zemModelSpace.h"

#include <algorithm>
#include <charconv>

#include "model/framework/zemModelInternal.h"

namespace karvelon {

IModelPersistence::~IModelPersistence() = default;

// Observers of the instances of one class.
class TModelSpace::TInstancesSubject final : public TModelSubject {};

namespace {

bool ById(const std::unique_ptr<TModelObject>& a, const std::unique_ptr<TModelObject>& b) {
    return a->Id() < b->Id();
}

}  // namespace

TModelSpace::TModelSpace(const TModel& model) : model_(&model), journal_(std::make_unique<TModelJournal>()) {}

// Clear runs here, while every field is still alive, so that objects get FreePlainAttributes and
// lose their links before the fields are destroyed.
TModelSpace::~TModelSpace() { Clear(); }

// ---- lifecycle ----

void TModelSpace::SetPersistence(std::unique_ptr<IModelPersistence> persistence) {
    if (active_) throw EModelError("espace actif : persistance non modifiable");
    persistence_ = std::move(persistence);
}

void TModelSpace::Activate() {
    if (active_) return;
    // Drops anything left in the space before loading. During Load the space still counts as
    // inactive, so CreateObject would throw there.
    Clear();
    if (persistence_) {
        try {
            persistence_->Load(*this);
        } catch (...) {
            Clear();
            throw;
        }
    }
    active_ = true;
}

void TModelSpace::Deactivate() {
    Clear();
    active_ = false;
    // Clear tells the instance subjects nothing, so they are told here, once the space is already
    // empty and inactive.
    for (auto& [info, subject] : subjects_) subject->Changed();
}

void TModelSpace::UpdateDatabase() {
    CheckActive();
    if (persistence_) persistence_->Save(*this);
    // Cleared only after Save returns: if Save throws, the journal still holds the changes and
    // they can be undone or saved again.
    journal_->Clear();
}

void TModelSpace::CheckActive() const {
    if (!active_) throw EModelError("espace d'objets inactif (" + model_->Name() + ")");
}

void TModelSpace::Clear() {
    // The journal goes first because it owns the deleted objects. Then come three full passes:
    // plain fields are released while all objects and links still exist, links are dropped, and
    // only then is the first object destroyed.
    journal_->Clear();
    for (auto& object : objects_) {
        try {
            object->FreePlainAttributes();
        } catch (...) {
            // Every object goes; a failure to release one must not keep the others.
        }
    }
    for (auto& object : objects_) TModelInternals::DropLinks(*object);
    objects_.clear();
    byId_.clear();
    nextId_ = 1;
}

// Takes over the content of another space. The subjects of this space stay, so observers attached
// to them remain attached and are told of the new population.
void TModelSpace::Adopt(TModelSpace& loaded) {
    Clear();
    objects_ = std::move(loaded.objects_);
    byId_ = std::move(loaded.byId_);
    nextId_ = loaded.nextId_;
    // A moved-from container has no guaranteed content; clearing both leaves the other space
    // owning nothing when it is destroyed.
    loaded.objects_.clear();
    loaded.byId_.clear();
    // Each object holds a plain pointer to its space, which would otherwise still name the one it
    // was loaded into.
    for (auto& object : objects_) TModelInternals::SetSpace(*object, *this);
    for (auto& [info, subject] : subjects_) subject->Changed();
}

// ---- objects ----

TModelObject& TModelSpace::NewObject(const TModelClassInfo& info, std::int32_t id, bool keepOrder, bool notify) {
    std::unique_ptr<TModelObject> owned = info.NewObject(TModelObjectInit(*this, info, id));
    TModelObject& object = *owned;
    if (keepOrder) {
        Insert(std::move(owned), notify);
    } else {
        // Without keepOrder the object is appended wherever its identifier falls and nobody is
        // notified, whatever notify says. SortObjects must follow before Insert or Remove, whose
        // binary searches rely on the order.
        byId_[id] = &object;
        nextId_ = std::max(nextId_, id + 1);
        objects_.push_back(std::move(owned));
    }
    return object;
}

void TModelSpace::SortObjects() {
    if (!std::is_sorted(objects_.begin(), objects_.end(), ById)) std::sort(objects_.begin(), objects_.end(), ById);
}

void TModelSpace::Insert(std::unique_ptr<TModelObject> object, bool notify) {
    // The reference is taken before the move, since the pointer is empty afterwards while the
    // object itself stays where it is.
    TModelObject& inserted = *object;
    const auto at = std::upper_bound(objects_.begin(), objects_.end(), object, ById);
    objects_.insert(at, std::move(object));
    byId_[inserted.Id()] = &inserted;
    nextId_ = std::max(nextId_, inserted.Id() + 1);
    if (notify) InstancesChanged(inserted.ClassInfo());
}

std::unique_ptr<TModelObject> TModelSpace::Remove(TModelObject& object) {
    const auto at = std::lower_bound(objects_.begin(), objects_.end(), object.Id(),
                                     [](const std::unique_ptr<TModelObject>& o, std::int32_t id) { return o->Id() < id; });
    // Finding the identifier is not enough: the entry must be this very object.
    if (at == objects_.end() || at->get() != &object) throw EModelError("objet absent de l'espace : " + object.IdString());
    std::unique_ptr<TModelObject> owned = std::move(*at);
    objects_.erase(at);
    byId_.erase(object.Id());
    // Listeners run when the object is out of both containers but still alive through the local
    // owner.
    InstancesChanged(object.ClassInfo());
    return owned;
}

TModelObject& TModelSpace::CreateObject(const TModelClassInfo& info) {
    CheckActive();
    if (!model_->Contains(info))
        throw EModelError("la classe " + info.Name() + " n'est pas dans le modèle " + model_->Name());
    // The creation is journalled before anyone hears of the object: what a listener writes into
    // it is undone before the creation is.
    TModelObject& object = NewObject(info, nextId_, true, false);
    if (journal_->IsRecording()) journal_->RecordCreate(object);
    InstancesChanged(info);
    try {
        object.CompleteCreate();
    } catch (...) {
        // A failed creation is undone as an ordinary deletion. The identifier stays used: if the
        // object took 5, the next one gets 6.
        Delete(object);
        throw;
    }
    return object;
}

TModelObject& TModelSpace::CreateObject(std::string_view className) {
    const TModelClassInfo* info = model_->FindClass(className);
    if (info == nullptr) throw EModelError("classe inconnue du modèle " + model_->Name() + " : " + std::string(className));
    return CreateObject(*info);
}

void TModelSpace::Delete(TModelObject& object) {
    if (&object.Space() != this) throw EModelError("objet d'un autre espace : " + object.IdString());
    // The second test stops re-entry, for instance when PrepareDelete calls Delete on the same
    // object.
    if (object.IsDeleted() || TModelInternals::IsDeleting(object)) return;
    TModelInternals::SetDeleting(object, true);
    try {
        object.PrepareDelete();
        TModelLinks::ReleaseForDelete(object);
    } catch (...) {
        // Lowering the flag on failure lets a later call try the deletion again.
        TModelInternals::SetDeleting(object, false);
        throw;
    }
    TModelInternals::SetDeleting(object, false);
    TModelObjectDeleted status;
    // At this point the object is still in the space and IsDeleted() is still false; both change
    // just after.
    TModelInternals::NotifyObjectObservers(object, status);
    std::unique_ptr<TModelObject> owned = Remove(object);
    TModelInternals::SetDeleted(object, true);
    journal_->RecordDelete(std::move(owned));
}

std::vector<TModelObject*> TModelSpace::Objects() const {
    std::vector<TModelObject*> objects;
    objects.reserve(objects_.size());
    for (const auto& object : objects_) objects.push_back(object.get());
    return objects;
}

std::vector<TModelObject*> TModelSpace::AllInstances(const TModelClassInfo& info) const {
    // Recorded even if no object matches, so a derivation that found none is still derived again
    // when the first one appears.
    if (TModelInternals::Deriving()) TModelInternals::NoteRead(InstancesSubject(info));
    std::vector<TModelObject*> objects;
    for (const auto& object : objects_)
        if (object->ClassInfo().InheritsFrom(info)) objects.push_back(object.get());
    return objects;
}

std::vector<TModelObject*> TModelSpace::AllInstances(std::string_view className) const {
    const TModelClassInfo* info = model_->FindClass(className);
    return info == nullptr ? std::vector<TModelObject*>{} : AllInstances(*info);
}

ISubject& TModelSpace::InstancesSubject(const TModelClassInfo& info) const {
    // Made on first request and held by pointer, so the returned reference stays valid when the
    // map grows.
    std::unique_ptr<TInstancesSubject>& subject = subjects_[&info];
    if (!subject) subject = std::make_unique<TInstancesSubject>();
    return *subject;
}

void TModelSpace::InstancesChanged(const TModelClassInfo& info) const {
    if (subjects_.empty()) return;
    // Climbs to the base classes because AllInstances of a base includes its subclasses: a new
    // object of a derived class changes both lists.
    for (const TModelClassInfo* c = &info; c != nullptr; c = c->Base()) {
        const auto found = subjects_.find(c);
        if (found != subjects_.end()) found->second->Changed();
    }
}

TModelObject* TModelSpace::FindById(std::int32_t id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

TModelObject* TModelSpace::FindByIdString(std::string_view idString) const {
    const std::size_t dot = idString.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return nullptr;
    const std::string_view digits = idString.substr(dot + 1);
    std::int32_t id = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // For "Conducteur.12" the digits are "12". "Conducteur." has none, "Conducteur.12x" stops
    // before the end, and a number too large for 32 bits sets ec; all three give nullptr.
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) return nullptr;
    TModelObject* object = FindById(id);
    // The class name must match exactly, case included, and be the object's own class, not a base.
    if (object == nullptr || object->ClassInfo().Name() != idString.substr(0, dot)) return nullptr;
    return object;
}

// ---- undo ----

void TModelSpace::SetUndoPoint(std::string name) { journal_->AddPoint(std::move(name)); }

bool TModelSpace::HasUndoPoint(std::string_view name) const { return journal_->FindPoint(name) >= 0; }

bool TModelSpace::UndoTo(std::string_view name) {
    const long position = journal_->FindPoint(name);
    if (position < 0) return false;
    journal_->UndoFrom(static_cast<std::size_t>(position));
    return true;
}

bool TModelSpace::UndoLatest() { return UndoTo(std::string_view()); }

// Position 0 is the start of the journal, so named undo points do not stop it.
void TModelSpace::DiscardChanges() { journal_->UndoFrom(0); }

bool TModelSpace::HasChanges() const { return journal_->HasChanges(); }

std::vector<TModelDirtyObject> TModelSpace::DirtyObjects() const { return journal_->DirtyObjects(); }

}  // namespace karvelon
