#pragma once
// The editing discipline of the record forms over the two spaces of the persistence module (the
// reference space and the control space): an undo point in both before an edit, the control then
// the reference saved on validation, both undone on cancellation.
#include <string>

namespace karvelon {

// How the two spaces are validated: the main window installs its own (which undoes instead of
// saving in the discard mode); until then the persistence module saves them.
class IValidationModeles {
public:
    virtual ~IValidationModeles();
    virtual void ValideControle();
    virtual void ValideReferentiel();
};
// Not owned; nullptr restores the persistence module's saves.
void SetValidationModeles(IValidationModeles* validation);

// An undo point in each active space of the installed persistence module.
void PoseAnnulationModeles();
// Both spaces back to their latest undo point.
void AnnuleModeles();
// The control space saved, then the reference space.
void ValideModeles();
// The control space alone saved, through the installed validation.
void ValideControleSeul();
// The reference space alone saved, through the installed validation (the workstation's dialogs).
void ValideReferentielSeul();

}  // namespace karvelon
