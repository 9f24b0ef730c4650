#pragma once
// Discarding the changes of a space the way the discard mode of saving needs it: the persistent
// state returns to what was last loaded or saved, while what is never saved stays as it is.
#include "model/framework/zemModelSpace.h"

namespace karvelon {

// Discards every change made to the persistent state since the space was loaded or saved. The
// transient state is kept: objects of transient classes (the index of stored controls, time
// zones, report rows) with their attributes and single-valued roles, transient attributes and
// transient associations of persistent objects. Objects of transient classes are made anew (with
// new identifiers); a link to a persistent object that the discard removed is dropped.
void AbandonneModificationsPersistantes(TModelSpace& space);

}  // namespace karvelon
