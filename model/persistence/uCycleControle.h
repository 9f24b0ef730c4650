#pragma once
// Opening and closing a control file, the steps the main window drives when an entry of the index
// of stored controls is selected: a new control takes a temporary name and its file is bound and
// read; closing saves it, writes the company-control data into its archive and gives both files
// the control's derived name.
#include <functional>
#include <string>

#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

// Opens the control of an index entry. An entry without a file name takes the pending name when
// one is given, else a new temporary name of the control folder ("Pyx", hexadecimal digits,
// ".XML"). The control space is bound to the file and activated; the control is the file's, or
// the one cree makes when the file holds none (empty: a bare control of the space). With ModeZIP
// the company-control data is read from the archive. The previous control must have been closed.
using TCreationControle = std::function<TControle&()>;
TControle& OuvreControle(TDataModulePersistance& module, TControleRef& entree, const std::string& nomEnAttente = "",
                         const TCreationControle& cree = {});

// The name the files of the open control take at its closing: its derived file name (the
// numbered form with the SET profile); empty when they keep their name.
std::string NomFinalControle(const TDataModulePersistance& module, const TControle& controle);

// Closes the open control: the new name is the control's derived file name (the numbered form
// with the SET profile); the control is saved and its space deactivated; with ModeZIP and
// company-control data, that data is written into the archive of the old name; then, unless the
// files keep their first name, both files are renamed, both or neither. The entry takes the name
// the files have. Nothing when no control is open.
void FermeControle(TDataModulePersistance& module, TControleRef& entree);

}  // namespace karvelon
