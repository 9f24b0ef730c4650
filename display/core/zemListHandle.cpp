/*
 * Keeps a vector of objects and a current index in step with one of two sources: a role followed
 * by path, or the instances of a class. A change in either ends in Refresh, which rebuilds the
 * vector, filters it, sorts it, settles the current index, passes the element to currentHandle_
 * and then notifies. A loss goes to Forget instead. SetRoot and SetClass drop the old source first
 * and hold settingUp_ while they rewire the follower, so the list is rebuilt once, at the end.
 */
#include "display/core/zemListHandle.h"

#include <algorithm>
#include <utility>

#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// The elements by their keys, texts folded once each; equal keys keep their order.
void Order(std::vector<TModelObject*>& objects, const TListOrder& order) {
    std::vector<std::pair<TListKey, TModelObject*>> keyed;
    keyed.reserve(objects.size());
    for (TModelObject* object : objects) {
        // The order function runs once per element, not once per comparison.
        TListKey key = order(*object);
        if (auto* text = std::get_if<std::string>(&key)) *text = UpperAscii(*text);
        keyed.emplace_back(std::move(key), object);
    }
    // Only the keys are compared: comparing whole pairs would sort equal keys by address. A
    // variant compares its alternative first, which puts numbers before texts.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) objects[i] = keyed[i].second;
}

}  // namespace

TModelListHandle::TModelListHandle() : source_([this] {
                                           if (!settingUp_) Refresh(false);
                                       }) {
    source_.SetOnLost([this] { Forget(); });
}

TModelListHandle::~TModelListHandle() { DropInstances(); }

void TModelListHandle::DropInstances() {
    // Detached before it is destroyed, so nothing sent during its destruction can reach Update.
    if (instances_) instances_->Detach(this);
    instances_.reset();
}

void TModelListHandle::SetRoot(TModelReferenceHandle* root, std::string path) {
    DropInstances();
    settingUp_ = true;
    // Copied here because path is moved from two lines below.
    rolePath_ = path;
    // The old root leaves before the path changes, so the new path is not tried on the old root's
    // element.
    source_.SetHandle(nullptr);
    source_.SetExpression(std::move(path));
    source_.SetHandle(root);
    settingUp_ = false;
    Refresh(true);
}

void TModelListHandle::SetClass(TModelSpace& space, const TModelClassInfo& info) {
    rolePath_.clear();
    settingUp_ = true;
    source_.SetHandle(nullptr);
    settingUp_ = false;
    DropInstances();
    instances_ = std::make_unique<TModelInstancesHandle>(space, info);
    instances_->Attach(this);
    Refresh(true);
}

TModelObjectList* TModelListHandle::List() const {
    // A member that is not an object list fails the cast and gives nullptr, and AddNew then has
    // nothing to add to.
    return instances_ ? nullptr : dynamic_cast<TModelObjectList*>(source_.Target().Member);
}

TModelObject* TModelListHandle::AddNew() {
    if (TModelObjectList* list = List()) return &list->AddNewObject();
    if (instances_ && instances_->Space() != nullptr) return &instances_->Space()->CreateObject(instances_->ClassInfo());
    return nullptr;
}

void TModelListHandle::SetOrder(TListOrder order) {
    order_ = std::move(order);
    Refresh(false);
}

void TModelListHandle::SetFilter(TListFilter filter) {
    filter_ = std::move(filter);
    Refresh(false);
}

TModelObject* TModelListHandle::At(int index) const {
    CheckListIndex(index, Count());
    return objects_[static_cast<std::size_t>(index)];
}

int TModelListHandle::IndexOf(const TModelObject* object) const {
    const auto it = std::find(objects_.begin(), objects_.end(), object);
    return it == objects_.end() || object == nullptr ? -1 : static_cast<int>(it - objects_.begin());
}

std::string TModelListHandle::DisplayText(const TModelObject& object) const {
    auto& element = const_cast<TModelObject&>(object);
    if (expression_.empty()) return element.AsString();
    const TModelPathResult found = EvaluateModelPath(element, expression_);
    return found.Member != nullptr ? PathResultText(found) : std::string();
}

TModelObject* TModelListHandle::CurrentElement() const {
    // Relies on current_ being -1 or a valid index of objects_, so the two must change together.
    return current_ >= 0 ? objects_[static_cast<std::size_t>(current_)] : nullptr;
}

void TModelListHandle::SetCurrentIndex(int index) {
    if (index < 0 || index >= Count()) index = -1;
    if (index == current_) return;
    current_ = index;
    // Set before Tell, so an observer reading CurrentHandle() already finds the new element.
    currentHandle_.SetValue(CurrentElement());
    Tell(false, true);
}

void TModelListHandle::Refresh(bool newSource) {
    // Taken before objects_ is replaced, and afterwards only compared as a pointer, never read
    // through.
    TModelObject* const previous = CurrentElement();
    const int previousIndex = current_;
    if (instances_) {
        objects_ = instances_->Objects();
    } else {
        const TModelObjectList* list = List();
        objects_ = list != nullptr ? list->Objects() : std::vector<TModelObject*>{};
        // A path ending on a single role lists its object, or nothing when the role is empty.
        if (const auto* role = dynamic_cast<const TModelSingleRole*>(source_.Target().Member); role != nullptr)
            if (TModelObject* object = role->Get(); object != nullptr) objects_ = {object};
    }
    if (filter_) std::erase_if(objects_, [this](const TModelObject* object) { return !filter_(*object); });
    if (order_) Order(objects_, order_);
    // The same element when it is still there, else the same place (the last one at most); a new
    // list starts on its first element.
    int index = newSource ? 0 : IndexOf(previous);
    // With the last of five elements current (index 4) and then removed, min(4, 3) gives 3, the
    // new last one.
    if (index < 0) index = std::min(previousIndex, Count() - 1);
    if (index < 0 && Count() > 0) index = 0;
    current_ = Count() > 0 ? index : -1;
    currentHandle_.SetValue(CurrentElement());
    // The same element at another place, as after a new sort, also counts as a change of the
    // current one.
    Tell(true, CurrentElement() != previous || current_ != previousIndex);
}

void TModelListHandle::Forget() {
    // Called while something is being destroyed: nothing of the model may be read.
    objects_.clear();
    current_ = -1;
    Tell(true, true);
}

void TModelListHandle::Update(ISubject*, TSubjectStatus* status) {
    // Tested first, because Refresh would read the objects of a source that is going away.
    if (dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr) {
        Forget();
        return;
    }
    Refresh(false);
}

void TModelListHandle::Tell(bool listChanged, bool currentChanged) {
    TModelListHandleChanged status(listChanged, currentChanged);
    Notify(&status);
}

}  // namespace karvelon
