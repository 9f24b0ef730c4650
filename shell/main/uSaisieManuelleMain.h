#pragma once
// The main window's side of a manual entry: the entry form as the handler of the manual-entry
// source, filled with the control's vehicles, the countries, the entry date, the caption and the
// driver's last manual reading; and the manual entry of a driver.
#include <functional>
#include <string>

#include "acquisition/disc/gui/uDemandeSaisieManuelle.h"
#include "acquisition/disc/gui/uSaisieManuelleOutils.h"
#include "model/control/BusinessClassesControle.h"

namespace karvelon {

class TFormMain;
class TImportControle;
class TzemDemandeImageDisque;

class TSaisieManuelleMain {
public:
    // Installs itself as the handlers of the import's manual-entry source.
    TSaisieManuelleMain(TFormMain& main, TImportControle& import);
    ~TSaisieManuelleMain();
    TSaisieManuelleMain(const TSaisieManuelleMain&) = delete;
    TSaisieManuelleMain& operator=(const TSaisieManuelleMain&) = delete;

    TDemandeSaisieManuelle& Demande() { return demande_; }
    // Called on the filled entry form just before it shows (tests drive the form here).
    std::function<void(TFormSaisieManuelle&)> AvantAffichage;
    // The events the driver form gives to edit (not owned; nullptr: none).
    void SetEvenementsAEditer(const TEventList* evenements) { evenementsAEditer_ = evenements; }
    // The form's scanner option of the last driver entry.
    bool OptionScanner() const { return optionScanner_; }
    // The texts follow the language.
    void MajTextes();

    // The driver form's manual entry: keeps the scanner option, then creates the reading.
    TLecture* SaisieManuelleConducteur(TConducteur*& conducteur, const std::string& mode,
                                       TzemDemandeImageDisque* imageDisque, bool optionScanner,
                                       TDateTime dateSaisie, TLecture* existante);

private:
    void Prepare(TzemSourceSaisieManuelle& source, TDateTime& dateSaisie);

    TFormMain& main_;
    TImportControle& import_;
    TDemandeSaisieManuelle demande_;
    TInfosLastLectureW6OuM infos_;
    const TEventList* evenementsAEditer_ = nullptr;
    bool optionScanner_ = false;
};

// The registrations and the countries of the control's vehicles.
void ListeVehiculesControle(const TControle* controle, QStringList& immats, QStringList& pays);
// The numeric codes and the names of every country, in the countries' sort order.
void ListePays(TModelSpace& reference, QStringList& codes, QStringList& intitules);

}  // namespace karvelon
