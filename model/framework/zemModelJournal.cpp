/*
 * Keeps an ordered log of model changes and plays it backwards to undo them. The Record calls
 * append entries, named points mark places to return to, and UndoFrom pops from the newest end
 * until the log is back to a given length. Changes are undone through TModelInternals, the same
 * layer that records them, so recording is suspended meanwhile. A deleted object is owned by its
 * entry until it goes back into its space or is freed by Clear.
 */
#include "model/framework/zemModelInternal.h"

#include <algorithm>

namespace karvelon {

// Lets the object clean up before it is destroyed. A throw must not get out, since the journal's
// destructor reaches this through Clear.
void FreeModelObject(std::unique_ptr<TModelObject> object) {
    if (!object) return;
    try {
        object->FreePlainAttributes();
    } catch (...) {
        // The object goes anyway; nobody is left to report to.
    }
    object.reset();
}

TModelJournal::~TModelJournal() { Clear(); }

void TModelJournal::RecordValue(TModelObject& object, int index, TModelValue old) {
    entries_.emplace_back(TValue{&object, index, std::move(old)});
}

void TModelJournal::RecordListInsert(TModelObject& object, int index, int position) {
    entries_.emplace_back(TListInsert{&object, index, position});
}

void TModelJournal::RecordListErase(TModelObject& object, int index, int position, TModelObject* item) {
    entries_.emplace_back(TListErase{&object, index, position, item});
}

void TModelJournal::RecordListOrder(TModelObject& object, int index, std::vector<TModelObject*> old) {
    entries_.emplace_back(TListOrder{&object, index, std::move(old)});
}

void TModelJournal::RecordCreate(TModelObject& object) { entries_.emplace_back(TCreate{&object}); }

// Takes ownership either way. When not recording, the object is destroyed before this returns;
// when recording, it lives on at the same address, so bare pointers in older entries stay good.
void TModelJournal::RecordDelete(std::unique_ptr<TModelObject> object) {
    if (!IsRecording()) {
        FreeModelObject(std::move(object));
        return;
    }
    entries_.emplace_back(TDelete{std::move(object)});
}

void TModelJournal::AddPoint(std::string name) {
    if (enabled_) entries_.emplace_back(TPoint{std::move(name)});
}

// Searches from the newest entry back, so of two points with the same name the later is found; an
// empty name takes the latest point whatever it is called. The result is an index into entries_,
// or -1.
long TModelJournal::FindPoint(std::string_view name) const {
    for (std::size_t i = entries_.size(); i-- > 0;) {
        const auto* point = std::get_if<TPoint>(&entries_[i]);
        if (point != nullptr && (name.empty() || point->Name == name)) return static_cast<long>(i);
    }
    return -1;
}

bool TModelJournal::HasChanges() const {
    for (const TEntry& entry : entries_)
        if (!std::holds_alternative<TPoint>(entry)) return true;
    return false;
}

// Lists touched objects in order of first appearance, each member index once. For the entries
// create A, value A.2, value B.1, value B.1, delete A, the result is B with {1}: A came and went
// within the journal and is dropped at the end.
std::vector<TModelDirtyObject> TModelJournal::DirtyObjects() const {
    std::vector<TModelDirtyObject> dirty;
    std::vector<const TModelObject*> created;
    std::vector<const TModelObject*> deleted;
    // The reference points into dirty and holds until the next new object is added.
    const auto entry = [&dirty](TModelObject* object) -> TModelDirtyObject& {
        for (TModelDirtyObject& d : dirty)
            if (d.Object == object) return d;
        return dirty.emplace_back(TModelDirtyObject{object, {}});
    };
    const auto member = [&entry](TModelObject* object, int index) {
        std::vector<int>& members = entry(object).Members;
        if (std::find(members.begin(), members.end(), index) == members.end()) members.push_back(index);
    };
    for (const TEntry& e : entries_) {
        if (const auto* value = std::get_if<TValue>(&e)) member(value->Object, value->Index);
        else if (const auto* insert = std::get_if<TListInsert>(&e)) member(insert->Object, insert->Index);
        else if (const auto* erase = std::get_if<TListErase>(&e)) member(erase->Object, erase->Index);
        else if (const auto* order = std::get_if<TListOrder>(&e)) member(order->Object, order->Index);
        else if (const auto* create = std::get_if<TCreate>(&e)) {
            entry(create->Object);
            created.push_back(create->Object);
        } else if (const auto* del = std::get_if<TDelete>(&e)) {
            entry(del->Object.get());
            deleted.push_back(del->Object.get());
        }
    }
    const auto createdThenDeleted = [&](const TModelDirtyObject& d) {
        return std::find(created.begin(), created.end(), d.Object) != created.end() &&
               std::find(deleted.begin(), deleted.end(), d.Object) != deleted.end();
    };
    dirty.erase(std::remove_if(dirty.begin(), dirty.end(), createdThenDeleted), dirty.end());
    return dirty;
}

void TModelJournal::UndoFrom(std::size_t position) {
    // Undo calls StoreValue and the list operations, which ask the journal whether to record; new
    // entries would keep the loop from shrinking entries_.
    ++suspended_;
    try {
        while (entries_.size() > position) {
            TEntry entry = std::move(entries_.back());
            entries_.pop_back();
            Undo(entry);
        }
    } catch (...) {
        --suspended_;
        throw;
    }
    --suspended_;
}

void TModelJournal::Undo(TEntry& entry) {
    if (auto* value = std::get_if<TValue>(&entry)) {
        TModelInternals::StoreValue(*value->Object, value->Index, std::move(value->Old));
    } else if (auto* insert = std::get_if<TListInsert>(&entry)) {
        // The position still fits because later changes were undone first: c inserted at 1 into
        // [a, b] gave [a, c, b], and erasing at 1 restores [a, b].
        TModelInternals::ListErase(*insert->Object, insert->Index, insert->Position);
    } else if (auto* erase = std::get_if<TListErase>(&entry)) {
        TModelInternals::ListInsert(*erase->Object, erase->Index, erase->Position, erase->Item);
    } else if (auto* order = std::get_if<TListOrder>(&entry)) {
        TModelInternals::ListReorder(*order->Object, order->Index, std::move(order->Old));
    } else if (auto* create = std::get_if<TCreate>(&entry)) {
        TModelObject& object = *create->Object;
        FreeModelObject(TModelInternals::Remove(TModelInternals::SpaceOf(object), object));
    } else if (auto* deleted = std::get_if<TDelete>(&entry)) {
        TModelInternals::SetDeleted(*deleted->Object, false);
        TModelSpace& space = TModelInternals::SpaceOf(*deleted->Object);
        TModelInternals::Insert(space, std::move(deleted->Object));
    }
}

void TModelJournal::Clear() {
    // Moved out first, so code that runs while objects are freed finds an empty journal.
    std::vector<TEntry> entries = std::move(entries_);
    entries_.clear();
    for (TEntry& entry : entries)
        if (auto* deleted = std::get_if<TDelete>(&entry)) FreeModelObject(std::move(deleted->Object));
}

}  // namespace karvelon
