#pragma once
// The hidden "Decoup Debug" command: the day cutting run again over every stored control, and the
// daily and weekly rests it finds written to DECOUPAGE.CSV in the working folder.
#include <filesystem>
#include <functional>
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
// What the day-cutting debug options form answers (it comes through the form registry).
class IFormeOptionsDecoupage {
public:
    virtual ~IFormeOptionsDecoupage() = default;
    virtual TOptionsDecoupage OptionsDecoupage() const = 0;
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
    // Stores the driver's regulation test and runs the day cutting up to 1 January 3000 with the
    // module number: the driver's own, 0 (France) or 1 (Suisse).
    virtual void Decoupe(int index, TModuleDecoupage module) = 0;
    virtual std::vector<TReposDecoupe> Repos(int index) = 0;
    virtual void FermeControle() = 0;
};

// The run: the lines of the file (each control's "name;", each driver's "name;driver;", and with
// Exportation one line per rest: "name;driver;RJ;" or "RH;", start date and time, end date and
// time, then the duration as hours:minutes). progression is told the entries done and the total.
std::vector<std::string> RecalculDecoupages(IControlesDecoupage& controles, const TOptionsDecoupage& options,
                                            const std::function<void(int fait, int total)>& progression = {});

// Writes the lines to DECOUPAGE.CSV in folder (a temporary file renamed into place).
void EcritDecoupages(const std::filesystem::path& dossier, const std::vector<std::string>& lignes);

}  // namespace karvelon
