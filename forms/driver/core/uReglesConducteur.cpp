/*
 * Keeps the driver form's rules as tables and plain functions, so that they can be evaluated
 * without a widget. LignesCreation lists which controls and flags depend on the settings, the
 * edition and the place type, and EtatCreation looks one up for a given context. Shortcuts follow
 * the same pattern, with RaccourcisConducteur as the table and BoutonRaccourci as the search. The
 * remaining functions each settle one question from their arguments and keep no state.
 */
#include "forms/driver/core/uReglesConducteur.h"

#include <algorithm>
#include <cctype>

#include "forms/record/core/uFicheControlable.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"

namespace karvelon {

namespace {

using C = const TContexteCreation&;
using E = TEffetCreation;

// The sizes are compared first because std::equal reads as many characters from b as a holds. The
// casts are needed since toupper is undefined for negative values, which a plain char can hold for
// accented text.
bool EgalSansCasse(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Neither the modification memo nor "Régulier" shows.
bool CasesRemontees(C c) { return !c.Config.CP_CommentDriverModifications && c.Edition != 2; }

}  // namespace

const std::vector<TLigneCreation>& LignesCreation() {
    // Built once, at the first call, and shared afterwards. The conditions capture nothing and
    // read the context they are given, so one table serves every form whatever its settings. A
    // row's names share its effect and condition; Drapeau rows are named by constants instead of
    // control names. The last two rows test the same setting in opposite ways, so one of the image
    // and automatic entry buttons meets its condition, never both.
    static const std::vector<TLigneCreation> lignes = {
        {{kColonneImagesDisque}, E::Drapeau, [](C c) { return c.Config.CP_EtatLectureImagesDisque; }},
        {{"CheckBoxIndependant"}, E::Visible, [](C c) { return c.Config.CP_ConducteurIndependant; }},
        {{"CheckBoxConducteurPrincipal"}, E::Visible,
         [](C c) { return c.Config.CP_ChoixConducteurPrincipal && (c.LieuType == 2 || c.LieuType == 3); }},
        {{"CheckBoxFIMO", "CheckBoxFCOS"}, E::Visible, [](C c) { return c.Config.CP_FIMOFCOSDansConducteur; }},
        {{"CheckBoxCarteFormation", "DateTimePickerCarteFormation"}, E::Visible,
         [](C c) { return c.Config.CP_ConducteurCarteDeFormation; }},
        {{"CheckBoxADR", "LabelNumeroCarteADR", "EditNumeroCarteADR", "LabelFinValiditeADR", "DateTimePickerFinValiditeADR"},
         E::Visible, [](C c) { return c.Config.CP_ADRDansConducteur; }},
        {{"LabelModifications", "MemoModifications", "BitBtnReportModifications"}, E::Visible,
         [](C c) { return c.Config.CP_CommentDriverModifications; }},
        {{"BitBtnRapportGraphique"}, E::Visible, [](C c) { return c.Config.CP_RapportsAvecGraphique; }},
        {{"BitBtnBulletin"}, E::Visible, [](C c) { return !(c.Config.CP_HideRSFOnEntrepriseControl && c.LieuType < 2); }},
        {{"Label21"}, E::Visible, [](C c) { return c.Edition == 0; }},
        {{"LabelLieuNaissance", "EditLieuNaissance"}, E::Visible, [](C c) { return c.Edition == 0; }},
        {{"LabelCategorie", "EditPermisCategorie", "ComboBoxPermisCategorie", "SpeedButtonPermisCategorie"},
         E::VisibleActif, [](C c) { return c.Config.CP_AffichageCategoriePermis; }},
        {{"BitBtnChronoservices"}, E::Visible, [](C c) { return c.Config.CP_AffichageChronoservices && c.Edition != 1; }},
        {{"BitBtnAnnexe"}, E::Visible, [](C c) { return c.Config.CP_AffichageBtnAdresseCond; }},
        {{"LabelRemarques", "MemoRemarques"}, E::Visible, [](C c) { return c.Config.CP_RemarquesConducteur; }},
        {{"LabelCivilite", "ComboBoxCivilite"}, E::Visible, [](C c) { return !c.Config.CP_HideCiviliteOnFormConducteur; }},
        {{"PanelBulgare", "LabelIdentifiant", "EditIdentifiant"}, E::Visible, [](C c) { return c.Edition == 1; }},
        {{kDatesSansMasque}, E::Drapeau, [](C c) { return c.Edition == 1; }},
        {{"LabelNaissancePicker", "DateTimePickerNaissance"}, E::Visible, [](C c) { return c.Edition != 1; }},
        {{"LabelOTR12", "LabelOTR2", "RadioButtonRegulier", "RadioButtonOccasionnel"}, E::Visible,
         [](C c) { return c.Edition == 2; }},
        {{kChronoservicesDecale}, E::Drapeau, [](C c) { return c.Edition == 2; }},
        {{kCasesRemontees}, E::Drapeau, CasesRemontees},
        // The "Activités" tab.
        {{"btnContenuArchiveDriver"}, E::Visible, [](C c) { return c.Config.CP_AfficherArchiveDansVardex; }},
        {{"LabelDernierDechargement", "EditDernierDechargement"}, E::Visible,
         [](C c) { return !c.Config.CP_HideLastCardDownload; }},
        {{"BitBtnImagesDisque"}, E::Visible, [](C c) { return c.Config.CP_ImportImagesDisque; }},
        {{"BitBtnSaisieAuto"}, E::Visible, [](C c) { return !c.Config.CP_ImportImagesDisque; }},
    };
    return lignes;
}

TEtatCreation EtatCreation(const TContexteCreation& contexte, std::string_view controle) {
    return EtatLignes<TEtatCreation>(LignesCreation(), contexte, controle);
}

TPlacementOnglet PlaceBoutonsOnglet(int largeurForme, int largeurPanneau, int largeurLabel, int largeurModifier) {
    TPlacementOnglet placement;
    // The label is placed against the right panel when there is one, otherwise against the modify
    // button's width. With a form of 800, a panel of 92 and a label of 100, Label is 608, Modifier
    // 628 and Glyphe2 668.
    placement.Label = largeurPanneau != 0 ? largeurForme - largeurLabel - largeurPanneau
                                          : largeurForme - largeurLabel - largeurModifier;
    placement.Modifier = largeurForme - largeurPanneau - 80;
    placement.Glyphe2 = largeurForme - largeurPanneau - 40;
    return placement;
}

// Passed on as largeurPanneau, the 0 of the other pages selects the placement without a panel.
int LargeurPanneauDroit(int page) { return page == pgIdentite ? 92 : 0; }

TEtatRepos24H EtatRepos24H(int valeur, bool cocheeParDefaut) {
    switch (valeur) {
        case 0:
            // With 0 the default decides, and the number returned beside the state is the one that
            // reads back the same: 2 gives checked, 1 unchecked. Those two values are already
            // settled, so their cases return no number.
            return {cocheeParDefaut, cocheeParDefaut ? 2 : 1};
        case 1:
            return {false, std::nullopt};
        case 2:
            return {true, std::nullopt};
        default:
            return {};
    }
}

const std::vector<TRaccourci>& RaccourcisConducteur() {
    // Letters must be entered as capitals, because BoutonRaccourci raises the typed letter but not
    // the table's. The empty last field means the shortcut has no condition.
    static const std::vector<TRaccourci> raccourcis = {
        {pgInfractions, 'B', "BitBtnSupprimerInfraction", {}},
        {pgInfractions, 'X', "BitBtnTriGravite", {}},
    };
    return raccourcis;
}

std::string BoutonRaccourci(const std::vector<TRaccourci>& table, int page, char lettre, bool alt, bool ctrl, bool shift,
                            bool avecRaccourcis) {
    // Alt has to be held alone; with Ctrl or Shift as well, the key is left to other uses and the
    // result is empty.
    if (!avecRaccourcis || !alt || ctrl || shift)
        return {};
    const char majuscule = static_cast<char>(std::toupper(static_cast<unsigned char>(lettre)));
    // The first matching row wins, so order matters if two rows share a page and letter. A
    // condition is called after its page and letter have matched.
    for (const TRaccourci& raccourci : table)
        if (raccourci.Page == page && raccourci.Lettre == majuscule && (!raccourci.Condition || raccourci.Condition()))
            return raccourci.Bouton;
    return {};
}

// Fills in a missing country identifier from the text shown beside it. An identifier already
// present is returned unchanged, and a text that matches no country leaves it empty. The list's
// pointers are used without a test and must not be null.
std::string IdentifiantPaysRepare(std::string_view texte, std::string_view identifiant,
                                  const std::vector<const TPays*>& pays, bool parNationalite) {
    if (texte.empty() || !identifiant.empty())
        return std::string(identifiant);
    for (const TPays* p : pays)
        if (EgalSansCasse(parNationalite ? p->GetNationalite() : p->GetCodeAlpha(), texte))
            return p->GetCodeAlpha();
    return std::string(identifiant);
}

int VueGraphiqueActive(int page, int sousPage) {
    if (page != pgGraphiques || sousPage < spMois || sousPage > spJour)
        return -1;
    // The view number is the sub-page's value plus one, so it depends on the numbering of the
    // sub-pages from spMois to spJour; -1 stands for no graph view.
    return sousPage + 1;
}

bool ChangementPageRefuse(bool enEdition, bool changementAutorise) { return enEdition && !changementAutorise; }

}  // namespace karvelon
