#pragma once
// Handles: what forms and lists hold on to. A reference handle holds the current element, a list
// handle the instances of a class; both are subjects that tell their observers when what they
// hold changes, and both let go of objects that are deleted.
#include <string_view>
#include <vector>

#include "model/framework/zemModelSpace.h"

namespace karvelon {

// The current element: one object or none.
class TModelReferenceHandle final : public TModelSubject, private IObserver {
public:
    TModelReferenceHandle();
    ~TModelReferenceHandle() override;
    TModelReferenceHandle(const TModelReferenceHandle&) = delete;
    TModelReferenceHandle& operator=(const TModelReferenceHandle&) = delete;

    TModelObject* Value() const { return value_; }
    // Observers hear of a change; the handle becomes empty when its object is deleted.
    void SetValue(TModelObject* object);
    // The member at the end of the path from the current element; empty without one.
    TModelPathResult Evaluate(std::string_view path) const;

private:
    void Update(ISubject* subject, TSubjectStatus* status) override;

    TModelObject* value_ = nullptr;
};

// The instances of a class (with its subclasses) in a space, by increasing identifier.
class TModelInstancesHandle final : public TModelSubject, private IObserver {
public:
    TModelInstancesHandle(TModelSpace& space, const TModelClassInfo& info);
    // By model class name; EModelError for a name the space's model lacks.
    TModelInstancesHandle(TModelSpace& space, std::string_view className);
    ~TModelInstancesHandle() override;
    TModelInstancesHandle(const TModelInstancesHandle&) = delete;
    TModelInstancesHandle& operator=(const TModelInstancesHandle&) = delete;

    const TModelClassInfo& ClassInfo() const { return *info_; }
    // nullptr once the space is gone.
    TModelSpace* Space() const { return space_; }
    int Count() const { return static_cast<int>(Objects().size()); }
    TModelObject* At(int index) const;  // EListError
    const std::vector<TModelObject*>& Objects() const;

private:
    void Update(ISubject* subject, TSubjectStatus* status) override;

    TModelSpace* space_;  // nullptr once the space is gone
    const TModelClassInfo* info_;
    mutable std::vector<TModelObject*> objects_;
    mutable bool stale_ = true;
};

}  // namespace karvelon
