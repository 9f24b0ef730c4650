#pragma once
// The list of stored controls of the main window, as the forms reach it: its list handle (whose
// current entry is the control loaded), the entry to select by file name and the rebuild.
#include <string>

namespace karvelon {

class TModelListHandle;

class IListeControles {
public:
    virtual ~IListeControles();
    // The index entries, ordered by control date and time; changing the current entry loads its
    // control after saving the one loaded.
    virtual TModelListHandle& Liste() = 0;
    // Makes the entry of that file name (any case) current and loads its control; false when
    // there is none.
    virtual bool SelectionneFichier(const std::string& nom) = 0;
    // Rebuilds the entries from the files of the control folder.
    virtual void RechargeListeControles() = 0;
    // A rebuild was asked while a control was open (the control's closing runs it).
    virtual bool RechargementEnAttente() const = 0;
};

}  // namespace karvelon
