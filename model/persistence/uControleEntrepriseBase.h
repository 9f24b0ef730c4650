#pragma once
// The company-control space as the persistence keeps it: an object space written as one entry of
// the control archive, with its data object and the period under control. The company control
// derives its space from this class and gives the persistence a factory for it.
#include <functional>
#include <memory>

#include "tacho/model/uZemObjectSpace.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TControleEntrepriseBase : public TObjectSerializableSpace {
public:
    // After a successful read: the object with the first identifier (kFirstObjectID) becomes the
    // space's data object; when there is none, a new data object is made in the space.
    virtual void AdopteDonneesControle() = 0;
    // The period under control, from the control.
    virtual void SetPeriodeControle(TDateTime debut, TDateTime fin) = 0;
};

// Makes an empty company-control space.
using TFabriqueControleEntreprise = std::function<std::unique_ptr<TControleEntrepriseBase>()>;

}  // namespace karvelon
