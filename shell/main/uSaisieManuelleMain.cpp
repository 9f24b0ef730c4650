/*
 * Connects the import's manual-entry source to the entry form shown for the main window. The
 * constructor installs the source's handlers; when a run starts, Prepare fills demande_ and may
 * move the entry date, then demande_ executes, and it is released when the run ends. The open
 * control and the current driver are looked up again for each run. The handlers hold a pointer to
 * this object, so the destructor takes them off the source.
 */
#include "shell/main/uSaisieManuelleMain.h"

#include <algorithm>
#include <cmath>

#include "display/controls/zemQtSupport.h"
#include "display/core/zemLocalizer.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/core/uLectureSaisieManuelle.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uFormeEmbarquee.h"
#include "shell/main/uCadreMain.h"
#include "shell/main/uFormMain.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

namespace {

// Both modes get the disc title, but Prepare's date rule leaves out "DI" alone, so this test
// cannot replace the comparison made there.
bool ModeDisque(const std::string& mode) { return mode == "DI" || mode == "DI2"; }

TPays* PaysAlpha(TModelSpace& reference, const std::string& alpha) {
    for (TPays* pays : reference.AllInstances<TPays>())
        if (pays->GetCodeAlpha() == alpha) return pays;
    return nullptr;
}

std::vector<TLecture*> Lectures(TConducteur& conducteur) {
    std::vector<TLecture*> lectures;
    for (TLecture* lecture : conducteur.GetrLecture()) lectures.push_back(lecture);
    return lectures;
}

}  // namespace

// The two lists are parallel: each vehicle adds one entry to both. The country is the reference
// title found by its alpha code, or the vehicle's own country text when there is no module or no
// match. Without a control both lists end up empty.
void ListeVehiculesControle(const TControle* controle, QStringList& immats, QStringList& pays) {
    immats.clear();
    pays.clear();
    if (controle == nullptr) return;
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    for (TVehicule* vehicule : const_cast<TControle*>(controle)->GetrVehicule()) {
        immats << ToQString(vehicule->GetImmatriculation());
        const TPays* p = module != nullptr ? PaysAlpha(module->Reference(), vehicule->GetPays_ID()) : nullptr;
        pays << ToQString(p != nullptr ? p->GetIntitule() : vehicule->GetPays());
    }
}

// The lists are parallel, so a position in intitules finds its code in codes. The stable sort
// keeps countries of equal Tri in the order the model gave them.
void ListePays(TModelSpace& reference, QStringList& codes, QStringList& intitules) {
    std::vector<TPays*> liste = reference.AllInstances<TPays>();
    std::stable_sort(liste.begin(), liste.end(), [](TPays* a, TPays* b) { return a->GetTri() < b->GetTri(); });
    codes.clear();
    intitules.clear();
    for (TPays* pays : liste) {
        codes << QString::number(pays->GetCodeNum());
        intitules << ToQString(pays->GetIntitule());
    }
}

TSaisieManuelleMain::TSaisieManuelleMain(TFormMain& main, TImportControle& import) : main_(main), import_(import) {
    demande_.Owner = &main;
    TzemSourceSaisieManuelle& source = import_.SourceSaisieManuelle();
    // Prepare has to come first: Execute receives the same date variable, already adjusted, and
    // reads a filled demande_.
    source.OnStartExecute = [this](TzemSourceSaisieManuelle& sender, TDateTime& date, TEventList*& evenements,
                                   TDataAnnexeSaisieManuelle& annexe) {
        Prepare(sender, date);
        demande_.Execute(sender, date, evenements, annexe);
    };
    source.OnEndExecute = [this](TzemSourceSaisieManuelle&) { demande_.Libere(); };
    demande_.AvantAffichage = [this](TFormSaisieManuelle& forme) {
        // "DI2" without a disc image: the request leaves the design caption.
        if (ModeDisque(import_.SourceSaisieManuelle().ModeLumo7Str) && !demande_.Titre.empty())
            forme.setWindowTitle(ToQString(demande_.Titre));
        // The outer hook runs last, so it can still change the title set above.
        if (AvantAffichage) AvantAffichage(forme);
    };
    MajTextes();
}

TSaisieManuelleMain::~TSaisieManuelleMain() {
    TzemSourceSaisieManuelle& source = import_.SourceSaisieManuelle();
    source.OnStartExecute = nullptr;
    source.OnEndExecute = nullptr;
}

void TSaisieManuelleMain::MajTextes() {
    // Without a texts catalogue the message already in place stays.
    if (const TFormLocalisationConst* textes = main_.Config().Textes)
        ServicesSaisieManuelle().TexteMaximum255car = textes->GetSMaximum255car();
}

// Without a module the vehicle lists are emptied, while the country lists keep what an earlier run
// left in them.
void TSaisieManuelleMain::Prepare(TzemSourceSaisieManuelle& source, TDateTime& dateSaisie) {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    TControle* controle = module != nullptr ? module->GetControleOuvert() : nullptr;
    ListeVehiculesControle(controle, demande_.Immats, demande_.PaysVehicules);
    if (module != nullptr) ListePays(module->Reference(), demande_.CodesPays, demande_.IntitulesPays);

    // The current driver counts only while the driver form is the one showing; from another form
    // the date stays as given and no last-reading details are passed.
    const TFormAncetre* forme = main_.Cadre().FormeCourante();
    TConducteur* conducteur = forme != nullptr && forme->NomClasseForme() == kFormConducteur
                                  ? GestionGlobal().GetConducteurCourant()
                                  : nullptr;
    if (conducteur != nullptr && source.ModeLumo7Str != "DI") {
        if (conducteur->GetrLecture().Count() > 0) {
            // A date after 1 January 1980 counts as given and moves on one day. Otherwise entry
            // starts on the day after the end of the list's last reading: floor drops the time, so
            // 45000.75 becomes 45001. The last reading is the last in list order; dates are not
            // compared.
            if (dateSaisie > EncodeDate(1980, 1, 1))
                dateSaisie += 1;
            else
                dateSaisie = std::floor(conducteur->GetrLecture()[conducteur->GetrLecture().Count() - 1]->GetactivityEndDate()) + 1;
        } else if (controle != nullptr) {
            // A driver without readings starts on the first day of the control period, at
            // midnight, whatever date came in.
            dateSaisie = std::floor(controle->GetDebutPeriodeControle());
        }
    }

    const TFormLocalisationConst* textes = main_.Config().Textes;
    // Cleared first so that a title from an earlier run cannot remain. The disc title is set last
    // and wins over the LUMO7 one.
    demande_.Titre.clear();
    if (source.ModeLumo7 && textes != nullptr) demande_.Titre = textes->Texte("LabelSLectureLUMO7");
    if (ModeDisque(source.ModeLumo7Str)) demande_.Titre = GetZemLocalizer().Lang_SourceType_DI();

    // Reset to null so that a driver without readings does not get the previous driver's details.
    // Otherwise it points at the member infos_, which must outlive the run.
    demande_.Infos = nullptr;
    if (conducteur != nullptr && conducteur->GetrLecture().Count() > 0) {
        GetInfosLastLectureW6OuM(infos_, Lectures(*conducteur), *conducteur);
        demande_.Infos = &infos_;
    }
    demande_.EvenementsAEditer = evenementsAEditer_;
}

TLecture* TSaisieManuelleMain::SaisieManuelleConducteur(TConducteur*& conducteur, const std::string& mode,
                                                        TzemDemandeImageDisque* imageDisque, bool optionScanner,
                                                        TDateTime dateSaisie, TLecture* existante) {
    // Stored before the call, so the option is already current while the entry runs. conducteur is
    // passed by reference and may be another driver on return.
    optionScanner_ = optionScanner;
    return CreeLectureSaisieManuelle(import_, conducteur, mode, existante, imageDisque, dateSaisie);
}

}  // namespace karvelon
