/*
 * Shows the dialogs of a card or vehicle unit import and hands the user's choices back to the
 * caller. Both read results share one template, which creates the form, fills it, shows it and
 * reads the choice; the callers supply only the steps that differ, drivers for a card and vehicles
 * for a vehicle unit. Errors, questions and notices go through one message box helper.
 */
#include "shell/forms/uDialoguesLecture.h"

#include <memory>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemLocalizer.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/forms/uDialoguesSaisie.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

namespace {

// Fills a read result form, shows it and reads the choice back.
template <class Interface, class Remplit, class Lit>
std::optional<TChoixLecture> LectureResultat(const char* classe, QWidget* owner, const TDemandeLecture& demande,
                                             Remplit remplit, Lit lit) {
    Interface* resultat = nullptr;
    const std::unique_ptr<TFormAncetre> forme = CreeFormeInterface(classe, owner, resultat);
    // The form is already created here, but the unique_ptr destroys it unshown when the request
    // lacks the reading, its model object or the list.
    if (!forme || demande.Lecture == nullptr || demande.LectureBold == nullptr || demande.Liste == nullptr)
        return std::nullopt;
    resultat->SetLecture(*demande.Lecture, *demande.LectureBold);
    resultat->SetPlage(demande.PlageDebut, demande.PlageFin, demande.PlagePosition);
    remplit(*resultat, *demande.Liste, demande.Trouve);
    MontreModal(*forme);
    TChoixLecture choix;
    // The form itself says whether the choice was confirmed; the modal result is not used. Without
    // confirmation, lit is not called and the choice carries no assignment.
    choix.Confirme = resultat->Confirme();
    if (choix.Confirme) lit(*resultat, choix);
    return choix;
}

int Boite(const std::string& texte, TMsgDlgType type, TMsgDlgButtons boutons) {
    TZemMessage message{ToQString(texte), type, boutons};
    message.Caption = ToQString(GetTitreApplication(ConfigPays().CP_NumeroModuleInf_Titre_OTR));
    // A box that offers No makes it the default, so Enter can't confirm by accident; boxes with
    // only OK are left alone.
    if (boutons.Contains(mbNo)) message.DefaultButton = mbNo;
    return ZemMessageDlg(message);
}

}  // namespace

IFormeLectureResultat::~IFormeLectureResultat() = default;
IFormeAffichageCTRLEntreprise::~IFormeAffichageCTRLEntreprise() = default;

std::optional<TChoixLecture> TDialoguesImportFormes::LectureCarte(const TDemandeLecture& demande) {
    return LectureResultat<IFormeLectureCarteDC>(
        kFormLectureCarteDC, owner_, demande,
        [](IFormeLectureCarteDC& f, TModelListHandle& liste, bool trouve) { f.SetConducteurs(liste, trouve); },
        [](const IFormeLectureCarteDC& f, TChoixLecture& choix) {
            choix.Affecter = f.AffecterAuConducteur();
            choix.Element = f.ConducteurChoisi();
        });
}

std::optional<TChoixLecture> TDialoguesImportFormes::LectureVU(const TDemandeLecture& demande) {
    return LectureResultat<IFormeLectureVU>(
        kFormLectureVU, owner_, demande,
        [](IFormeLectureVU& f, TModelListHandle& liste, bool trouve) { f.SetVehicules(liste, trouve); },
        [](const IFormeLectureVU& f, TChoixLecture& choix) {
            choix.Affecter = f.AffecterAuVehicule();
            choix.Element = f.VehiculeChoisi();
        });
}

std::optional<bool> TDialoguesImportFormes::DonneesCarteEntreprise(TDonneesCarteImport& donnees) {
    IFormeDonneesCarteEntreprise* saisie = nullptr;
    const std::unique_ptr<TFormAncetre> forme = CreeFormeInterface(kFormDonneesCarteEntreprise, owner_, saisie);
    if (!forme) return std::nullopt;
    // The serial number is given to the form but not copied back below: only the company name and
    // card number can change, and only after Valide.
    saisie->SetDonneesCarte({donnees.RaisonSociale, donnees.NumeroCarte, donnees.NumeroSerie});
    if (MontreModal(*forme) != TFormAncetreDetail::Valide) return false;
    const TDonneesCarteEntreprise lues = saisie->DonneesCarte();
    donnees.RaisonSociale = lues.RaisonSociale;
    donnees.NumeroCarte = lues.NumeroCarte;
    return true;
}

bool TDialoguesImportFormes::AffichageCarteEntreprise(TzemLecture& lecture, bool archive) {
    IFormeAffichageCTRLEntreprise* affichage = nullptr;
    const std::unique_ptr<TFormAncetre> forme = CreeFormeInterface(kFormAffichageCTRLEntreprise, owner_, affichage);
    // False means that no form could be created. Once shown, the answer is true however the user
    // closes it.
    if (!forme) return false;
    affichage->SetLecture(lecture, GetZemLocalizer(), archive);
    MontreModal(*forme);
    return true;
}

void TDialoguesImportFormes::Erreur(const std::string& texte) { Boite(texte, TMsgDlgType::mtError, TMsgDlgButtons{mbOK}); }

bool TDialoguesImportFormes::Question(const std::string& texte) {
    // Closing the box in any way other than Yes counts as a no.
    return Boite(texte, TMsgDlgType::mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) == mrYes;
}

void TDialoguesImportFormes::Message(const std::string& texte) {
    Boite(texte, TMsgDlgType::mtInformation, TMsgDlgButtons{mbOK});
}

}  // namespace karvelon
