#pragma once
// What the hidden "Decoup Debug" command asks of the forms: the options of its debug form and the
// walk over the stored controls that the control form provides.
#include <string>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

// The choices of the day-cutting debug options form.
enum class TModuleDecoupage { Automatique, France, Suisse };
struct TOptionsDecoupage {
    bool Exportation = false;  // "Exportation des découpages"
    bool Recalcul = false;     // "Recalcul des découpages"
    TModuleDecoupage Module = TModuleDecoupage::Automatique;
};
// What the day-cutting debug options form answers (it comes through the form registry and is run
// modally; its options count once the run's result is Valide, after Accepte).
class IFormeOptionsDecoupage {
public:
    virtual ~IFormeOptionsDecoupage() = default;
    virtual TOptionsDecoupage OptionsDecoupage() const = 0;
    // Called once the dialog was accepted, before the options are read: the form keeps its
    // choices there.
    virtual void Accepte() {}
};

// A daily or weekly rest of a driver's slot 0 after the cutting.
struct TReposDecoupe {
    bool Hebdomadaire = false;
    TDateTime Debut = 0;  // the end minus the block's duration
    TDateTime Fin = 0;
};

// The stored controls and their drivers as the run walks them.
class IControlesDecoupage {
public:
    virtual ~IControlesDecoupage() = default;
    virtual int NombreControles() = 0;
    // Makes the entry current and opens it; its file name.
    virtual std::string OuvreControle(int index) = 0;
    virtual int NombreConducteurs() = 0;
    // The driver's text, once its readings are loaded.
    virtual std::string ChargeConducteur(int index) = 0;
    // Stores the driver's regulation test and runs the day cutting up to 1 January 3000. The
    // cutting takes no module number: the module chosen ("France", "Suisse" or automatic) changes
    // nothing.
    virtual void Decoupe(int index, TModuleDecoupage module) = 0;
    virtual std::vector<TReposDecoupe> Repos(int index) = 0;
    virtual void FermeControle() = 0;
};

}  // namespace karvelon
