#pragma once
// What the seeding and the infringement reference files need of the persistence module: its
// reference space, the index rebuild, bulk deletion and saving.
#include <string>

#include "model/framework/zemModel.h"

namespace karvelon {

class IPersistanceReference {
public:
    virtual ~IPersistanceReference() = default;
    // The reference space, active.
    virtual TModelSpace& Reference() = 0;
    // Adds one index entry per stored control file.
    virtual void RebuildControleRefList() = 0;
    // Deletes every object of the class (model name); those whose deletion fails stay.
    virtual void DeleteAllInstances(const std::string& className) = 0;
    virtual void SaveReference() = 0;
};

// The interface over any module offering those four operations by name (the persistence module:
// TPersistanceReferenceDe<TDataModulePersistance>), which outlives it.
template <class Module>
class TPersistanceReferenceDe final : public IPersistanceReference {
public:
    explicit TPersistanceReferenceDe(Module& module) : module_(&module) {}
    TModelSpace& Reference() override { return module_->Reference(); }
    void RebuildControleRefList() override { module_->RebuildControleRefList(); }
    void DeleteAllInstances(const std::string& className) override { module_->DeleteAllInstances(className); }
    void SaveReference() override { module_->SaveReference(); }

private:
    Module* module_;
};

}  // namespace karvelon
