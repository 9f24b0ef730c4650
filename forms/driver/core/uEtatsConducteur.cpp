/*
 * Works out control states for the driver form as data: the functions return lists of control
 * name, property and value, and touch no widget. EtatsEdition derives its list from the editing
 * context, EtatDroits from the user's rights, the settings and the edition. The single-control
 * queries rebuild the same list and search it, so they cannot disagree with it. ControleAge and
 * RefusSaisie are separate checks of what was entered.
 */
#include "forms/driver/core/uEtatsConducteur.h"

#include <algorithm>

#include "shell/core/uConfigPays.h"

namespace karvelon {

namespace {

using P = TPropriete;

// Appends without looking for an earlier entry, so a control can appear twice for the same
// property; the order of the calls then matters.
void Ajoute(std::vector<TEtatControle>& etats, const std::vector<std::string>& controles, P propriete, bool valeur) {
    for (const std::string& controle : controles)
        etats.push_back({controle, propriete, valeur});
}

// The last matching entry wins, the same result as applying the list from start to end.
// BitBtnRapportGraphique relies on it when the rights show it and the edition then hides it.
std::optional<bool> Cherche(const std::vector<TEtatControle>& etats, std::string_view controle, P propriete) {
    std::optional<bool> valeur;
    for (const TEtatControle& etat : etats)
        if (etat.Controle == controle && etat.Propriete == propriete)
            valeur = etat.Valeur;
    return valeur;
}

}  // namespace

// Same names, in the same order, as the first five entries of EtatsEdition, which spells them out
// itself; a change to one list has to be made in the other.
const std::vector<std::string>& PremierGroupeEdition() {
    static const std::vector<std::string> groupe = {"ComboBoxCivilite", "ComboBoxPermisCategorie", "EditPermisCategorie",
                                                    "ComboBoxNationalite", "ComboBoxPermisPays"};
    return groupe;
}

std::vector<TEtatControle> EtatsEdition(const TContexteEdition& c) {
    std::vector<TEtatControle> etats;
    // A driver created from a card keeps the fields under this flag locked even while being
    // edited: EditNom stays read-only although ComboBoxCivilite opens.
    const bool carte = c.Consultation || c.CreationAutomatique;
    Ajoute(etats, {"ComboBoxCivilite", "ComboBoxPermisCategorie", "EditPermisCategorie", "ComboBoxNationalite"},
           P::LectureSeule, c.Consultation);
    Ajoute(etats, {"ComboBoxPermisPays", "EditNom", "EditPrenom", "EditPermisNumero", "EditPermisAutorite", "EditNaissance",
                   "DateTimePickerNaissance", "EditDCNumero", "ComboBoxCartePays"},
           P::LectureSeule, carte);
    // The read-only text of the preferred language stands for the combo.
    Ajoute(etats, {"EditLanguePreferee"}, P::Visible, carte);
    Ajoute(etats, {"ComboBoxLanguePreferee"}, P::Visible, !carte);
    Ajoute(etats, {"MemoRemarques", "EditCertificat", "DateTimePickerExamPsycho", "EditIdentifiant", "EditLieuNaissance",
                   "ComboBoxReglementation", "CheckBoxIndependant", "CheckBoxFIMO", "CheckBoxFCOS", "CheckBoxCarteFormation",
                   "CheckBoxADR"},
           P::LectureSeule, c.Consultation);
    // A detail field opens only during an edit and when its own box is ticked; the ADR fields on
    // the next line follow the same rule.
    Ajoute(etats, {"DateTimePickerCarteFormation"}, P::LectureSeule, c.Consultation || !c.CarteFormation);
    Ajoute(etats, {"EditNumeroCarteADR", "DateTimePickerFinValiditeADR"}, P::LectureSeule, c.Consultation || !c.ADR);
    Ajoute(etats, {"RadioButtonRegulier", "RadioButtonOccasionnel"}, P::LectureSeule, c.Consultation || c.Independant);
    Ajoute(etats, {"CheckBoxConducteurPrincipal", "BitBtnAnnexe"}, P::Actif, !c.Consultation);
    Ajoute(etats, {"MemoModifications"}, P::LectureSeule, true);
    // The reverse of the fields: the grid is enabled in consultation and blocked during an edit.
    Ajoute(etats, {"Grille"}, P::Actif, c.Consultation);
    // The commands of the other pages.
    Ajoute(etats, {"GraphiqueSemaine", "GraphiqueJour", "ModifActiviteSemaine", "ModifActiviteJour", "ModifActiviteInfraction"},
           P::LectureSeule, c.Consultation);
    // Depends on the list alone, so it stays enabled in consultation as long as the list is not
    // empty.
    Ajoute(etats, {"BitBtnSaisieManuelle"}, P::Actif, !c.ListeVide);
    Ajoute(etats, {"BitBtnSupprimerSource"}, P::Actif, !c.Consultation && c.AvecLectures);
    Ajoute(etats, {"BitBtnRedecoupage"}, P::Visible, !c.Consultation && !c.ListeVide);
    Ajoute(etats, {"BitBtnModifierGraphique", "BitBtnValiderGraphique", "BitBtnAnnulerGraphique"}, P::Visible, false);
    return etats;
}

std::optional<bool> EtatEdition(const TContexteEdition& contexte, std::string_view controle, TPropriete propriete) {
    return Cherche(EtatsEdition(contexte), controle, propriete);
}

TEtatDroits EtatDroits(const TContexteDroits& c) {
    TEtatDroits etat;
    // Without this setting the rights are not read at all: no command is listed here and
    // BoutonsOngletPermis keeps its default of true.
    if (c.Config.CP_ActiveDirectory) {
        const bool lecture = c.Droits[5];
        const bool fiches = c.Droits[2];
        const bool impression = c.Droits[4];
        const bool infractions = c.Droits[3];
        Ajoute(etat.Visibles, {"BitBtnLectureFichierCarte"}, P::Visible, lecture);
        Ajoute(etat.Visibles, {"BitBtnCreer", "BitBtnModifier", "BitBtnSupprimer", "BitBtnModifierGraphique"}, P::Visible,
               fiches);
        Ajoute(etat.Visibles, {"BitBtnModifierOnglet"}, P::Visible, fiches && c.Page != 0);
        etat.BoutonsOngletPermis = fiches;
        Ajoute(etat.Visibles, {"BitBtnRapportInfraction", "BitBtnRapportActivites", "BitBtnImprimeEvenements",
                               "BitBtnImprimeListes", "BitBtnImprimeAnomalies"},
               P::Visible, impression);
        Ajoute(etat.Visibles, {"BitBtnRapportGraphique"}, P::Visible, impression && c.Config.CP_RapportsAvecGraphique);
        // With the hiding setting on, the bulletin needs a place type above 1 as well as the
        // printing right: type 1 hides it, type 2 shows it.
        Ajoute(etat.Visibles, {"BitBtnBulletin"}, P::Visible,
               impression && (!c.Config.CP_HideRSFOnEntrepriseControl || c.LieuType > 1));
        Ajoute(etat.Visibles, {"BitBtnRechercheInfractions", "BitBtnSupprimerInfraction", "BitBtnAjouterInfraction"},
               P::Visible, infractions);
    }
    // Has to stay after the rights block, because its false must override a true entered there. It
    // also applies when the rights are not in use.
    if (c.Langue == "BGR" || c.Edition == 2) {
        Ajoute(etat.Visibles, {"BitBtnRapportGraphique"}, P::Visible, false);
        etat.PositionInfraction = 389;
    }
    return etat;
}

std::optional<bool> VisibiliteDroits(const TContexteDroits& contexte, std::string_view controle) {
    return Cherche(EtatDroits(contexte).Visibles, controle, P::Visible);
}

TAvertissementAge ControleAge(double naissance, double aujourdhui, int limiteJours) {
    // Both comparisons are strict, so a day exactly on a limit gives no warning. 6570 is 18 x 365,
    // without leap days: for a birth at day 10000, day 16569 still warns and 16570 does not.
    if (aujourdhui > naissance + limiteJours)
        return TAvertissementAge::PlusDe75;
    if (aujourdhui < naissance + 6570)
        return TAvertissementAge::MoinsDe18;
    return TAvertissementAge::Aucun;
}

TRefusSaisie RefusSaisie(std::string_view nom, std::string_view prenom, std::string_view nationalite, int edition) {
    // The order decides which refusal is reported when several fields are missing: with all three
    // empty the answer is Nom. Only an empty text counts as missing; a single space passes.
    if (nom.empty())
        return TRefusSaisie::Nom;
    if (prenom.empty())
        return TRefusSaisie::Prenom;
    if (edition == 0 && nationalite.empty())
        return TRefusSaisie::Nationalite;
    return TRefusSaisie::Aucun;
}

}  // namespace karvelon
