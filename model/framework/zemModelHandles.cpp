/*
 * Keeps handles in step with the model by observing it. A reference handle observes its current
 * object and empties itself when that object goes; an instances handle observes the space's
 * subject for its class and keeps a cached list, which a notification only marks stale and the
 * next read refills. Both pass changes on to their own observers through Changed.
 */
#include "model/framework/zemModelHandles.h"

namespace karvelon {

namespace {

const TModelClassInfo& ClassNamed(const TModelSpace& space, std::string_view className) {
    const TModelClassInfo* info = space.Model().FindClass(className);
    if (info == nullptr) throw EModelError("classe inconnue du modèle " + space.Model().Name() + " : " + std::string(className));
    return *info;
}

}  // namespace

// ---- reference ----

TModelReferenceHandle::TModelReferenceHandle() = default;

TModelReferenceHandle::~TModelReferenceHandle() {
    if (value_ != nullptr) value_->DetachObjectObserver(this);
}

void TModelReferenceHandle::SetValue(TModelObject* object) {
    // Setting the same object again neither attaches twice nor notifies.
    if (object == value_) return;
    if (value_ != nullptr) value_->DetachObjectObserver(this);
    value_ = object;
    if (value_ != nullptr) value_->AttachObjectObserver(this);
    Changed();
}

TModelPathResult TModelReferenceHandle::Evaluate(std::string_view path) const {
    return value_ == nullptr ? TModelPathResult{} : EvaluateModelPath(*value_, path);
}

void TModelReferenceHandle::Update(ISubject*, TSubjectStatus* status) {
    if (dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr) {
        value_ = nullptr;  // the object is being destroyed: nothing to detach from
        Changed();
    } else if (dynamic_cast<TModelObjectDeleted*>(status) != nullptr) {
        // The object still exists here, so the normal route can detach from it. Undoing the
        // deletion does not put it back in the handle.
        SetValue(nullptr);
    }
}

// ---- instances ----

TModelInstancesHandle::TModelInstancesHandle(TModelSpace& space, const TModelClassInfo& info)
    : space_(&space), info_(&info) {
    space.InstancesSubject(info).Attach(this);
}

TModelInstancesHandle::TModelInstancesHandle(TModelSpace& space, std::string_view className)
    : TModelInstancesHandle(space, ClassNamed(space, className)) {}

TModelInstancesHandle::~TModelInstancesHandle() {
    if (space_ != nullptr) space_->InstancesSubject(*info_).Detach(this);
}

TModelObject* TModelInstancesHandle::At(int index) const {
    const std::vector<TModelObject*>& objects = Objects();
    // Must precede the conversion to size_t, which would turn -1 into a huge index.
    CheckListIndex(index, static_cast<int>(objects.size()));
    return objects[static_cast<std::size_t>(index)];
}

const std::vector<TModelObject*>& TModelInstancesHandle::Objects() const {
    if (stale_) {
        objects_ = space_ != nullptr ? space_->AllInstances(*info_) : std::vector<TModelObject*>{};
        // Cleared only after the query succeeded, so an exception leaves the list due for another
        // attempt.
        stale_ = false;
    }
    return objects_;
}

void TModelInstancesHandle::Update(ISubject*, TSubjectStatus* status) {
    // Cleared before Changed, so observers that read the handle in response get an empty list
    // instead of querying a space that is going away.
    if (dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr) space_ = nullptr;
    stale_ = true;
    objects_.clear();
    Changed();
}

}  // namespace karvelon
