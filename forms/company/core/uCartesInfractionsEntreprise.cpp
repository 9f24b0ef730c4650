/*
 * Builds the texts, column table, shortcuts and report parameters that the company form shows, and
 * keeps a copy of an object's values so that a refused edit can be undone. The free functions hold
 * no state between calls: they receive formats, captions and settings as arguments and return
 * values, or references to tables built on first use. The report parameters combine the caption
 * table defined here with choices worked out from the form's state. TValeursObjet alone carries
 * data, and it has to be constructed before the edit it may need to revert.
 */
#include "forms/company/core/uCartesInfractionsEntreprise.h"

#include <algorithm>

#include "model/framework/zemModelClass.h"
#include "model/framework/zemModelObject.h"

namespace karvelon {

// ---- company cards ----

std::string TexteCarteEntreprise(TDateTime dateArchivage, const std::string& nom, const TZemFormatSettings& format) {
    return FormatDateTimeZem(format.ShortDateFormat, dateArchivage, format) + " - " + nom;
}

// Stops at the first empty field, so a card with both fields empty reports only the name; the
// number's message appears once the name is filled. The result carries both the message and the
// field to focus, and nullopt means the card passed.
std::optional<TErreurCarte> VerifieCarte(std::string_view nom, std::string_view numero) {
    if (nom.empty())
        return TErreurCarte{"LabelSRaisonSocialeOblig", "BoldEditNomCarte"};
    if (numero.empty())
        return TErreurCarte{"LabelSNumeroCarteObligatoire", "BoldEditNumeroCarte"};
    return std::nullopt;
}

std::string QuestionSuppressionCarte(const std::string& supprimer, const std::string& carte) {
    return supprimer + " " + carte + " \" ?";
}

// ---- company infringements ----

std::string DescriptionInfraction(TDateTime debutLocal, TDateTime finLocal, const std::string& intitule,
                                  const TZemFormatSettings& format) {
    // One pattern serves both ends, so the end keeps its date even when it falls on the same day
    // as the start, and an infringement running past midnight stays readable.
    const std::string motif = format.ShortDateFormat + " " + format.ShortTimeFormat;
    return FormatDateTimeZem(motif, debutLocal, format) + " -> " + FormatDateTimeZem(motif, finLocal, format) + " - " +
           intitule;
}

// The table is written with "natinf" in the Code column and then adjusted. With codeNatinf true
// the search is for "codeinf_eu", which no row holds, so the table comes back as written; with
// false the fourth row is found and its expression becomes "codeinf_eu". Titles and widths stay
// the same in both cases.
std::vector<TColonneInfractionEntreprise> ColonnesInfractionsEntreprise(bool codeNatinf) {
    std::vector<TColonneInfractionEntreprise> colonnes = {{"Description", "intitule", 330},
                                                          {"Durée", "duree", 50},
                                                          {"Gravité", "gravite", 70},
                                                          {"Code", "natinf", 60},
                                                          {"Ok", "flagOk", 30}};
    const std::string cherchee = codeNatinf ? "codeinf_eu" : "natinf";
    const auto colonne = std::find_if(colonnes.begin(), colonnes.end(),
                                      [&](const TColonneInfractionEntreprise& c) { return c.Expression == cherchee; });
    // Finding nothing is a normal outcome here, and the end iterator must not be dereferenced.
    if (colonne != colonnes.end())
        colonne->Expression = codeNatinf ? "natinf" : "codeinf_eu";
    return colonnes;
}

// The infringement right counts only when activeDirectory is true: without it a pseudo-driver is
// enough, and without a pseudo-driver the answer is false whatever the rights.
bool InfractionsModifiables(bool pseudoConducteur, bool activeDirectory, bool droitInfractions) {
    return pseudoConducteur && (!activeDirectory || droitInfractions);
}

const std::vector<TRaccourci>& RaccourcisEntreprise() {
    static const std::vector<TRaccourci> raccourcis = {{peInfractions, 'B', "SpeedButtonSupprimerInfraction", {}}};
    return raccourcis;
}

// Takes the copy by walking the class's member list. Members of kinds other than Stored and
// Transient are skipped, so Restaure will leave those untouched.
TValeursObjet::TValeursObjet(const TModelObject& objet) {
    for (const TModelMemberInfo* membre : objet.ClassInfo().Members()) {
        if (membre->Kind() != TMemberKind::Stored && membre->Kind() != TMemberKind::Transient)
            continue;
        const int index = membre->Index();
        // The null test comes first so that a value is read only from a member that has one; a
        // null member is remembered as an empty optional, distinct from an empty or zero value.
        valeurs_.emplace_back(index, objet.IsMemberNull(index) ? std::nullopt : std::optional(objet.MemberValue(index)));
    }
}

// Writes back only what differs from the copy, so members the edit did not touch see no setter
// call. The values are addressed by member index, so the object must be of the class the copy was
// taken from. The copy is not consumed and can be restored again.
void TValeursObjet::Restaure(TModelObject& objet) const {
    for (const auto& [index, valeur] : valeurs_) {
        if (!valeur) {
            if (!objet.IsMemberNull(index))
                objet.SetMemberNull(index);
        } else if (objet.IsMemberNull(index) || objet.MemberValue(index) != *valeur) {
            // Reached when the member has become null since the copy or holds another value; the
            // null test guards the comparison against reading a value that is absent.
            objet.SetMemberValue(index, *valeur);
        }
    }
}

// ---- the company sheet ----

const std::vector<TLibelleFiche>& LibellesFicheEntreprise() {
    // Each row pairs a report parameter with the form object whose caption it prints. The second
    // name is handed as is to the source's Libelle callback, so renaming an object on the form
    // requires changing it here too.
    static const std::vector<TLibelleFiche> libelles = {
        {"DataTextLibelleTitreIdentite", "TabSheetDetail"},
        {"DataTextLibelleRaisonSociale", "LabelRaisonSociale"},
        {"DataTextLibelleNomCondense", "LabelNomCondense"},
        {"DataTextLibelleNumeroSIREN", "LabelNumeroSIREN"},
        {"DataTextLibellePays", "LabelPays"},
        {"DataTextLibelleAdresse", "LabelAdresse"},
        {"DataTextLibelleCP", "LabelCP"},
        {"DataTextLibelleTransport", "LabelTransport"},
        {"DataTextTypeActivite", "RadioGroupTypeActivite"},
        {"DataTextModefonctionnement", "RadioGroupModeFonctionnement"},
        {"DataTextLibelleTVAIntra", "LabelTVAIntra"},
        {"DataTextLibelleLicenceInterieure", "GroupBoxLicenceInt"},
        {"DataTextLibelleLInt_No", "LabelLInt_No"},
        {"DataTextLibelleLInt_NoCopie", "LabelLInt_NoCopie"},
        {"DataTextLibelleLicenceCommunautaire", "GroupBoxLicenceCom"},
        {"DataTextLibelleLCo_No", "LabelLCo_No"},
        {"DataTextLibelleLCo_NoCopie", "LabelLCo_NoCopie"},
        {"DataMemoLicenceLicenceDocument", "GroupBoxDocuments"},
        {"DataTextLibelleTitreContacts", "TabSheetContacts"},
        {"DataTextLibelleRespLegal", "GroupBoxResponsable"},
        {"DataTextLibelleRLPrenom", "LabelRLPrenom"},
        {"DataTextLibelleRLNom", "LabelRLNom"},
        {"DataTextLibelleFonctionRL", "LabelFonctionRL"},
        {"DataTextLibelleTel1", "LabelTel1"},
        {"DataTextLibelleEmail1", "LabelEmail1"},
        {"DataTextLibelleAttestataire", "GroupBoxAttestataire"},
        {"DataTextLibelleATPrenom", "LabelATPrenom"},
        {"DataTextLibelleATNom", "LabelATNom"},
        {"DataTextLibelleFonctionAT", "LabelFonctionAT"},
        {"DataTextLibelleTel2", "LabelTel2"},
        {"DataTextLibelleEmail2", "LabelEmail2"},
    };
    return libelles;
}

TParametresRapport ParametresFicheEntreprise(const TSourceFicheEntreprise& s, const TLibelles& libelles) {
    TParametresRapport p;
    p.Set("ControleN", libelles("LabelSControleN"));
    p.Set("DateControle", libelles("LabelSDateControle"));
    p.Set("CorpsControle", s.CorpsControle);
    p.Set("Controleur", libelles("LabelSControleur"));
    p.Set("Periode", libelles("LabelSPeriode"));
    p.Set("Resume", s.Resume);
    p.Set("Date", libelles("LabelRapport_Date"));
    p.Set("TitreApplication", s.TitreApplication);
    p.Set("Page", libelles("LabelRapport_Page"));
    p.Set("TitreRapportREntreprise", libelles("LabelRapport_FEntreprise"));
    for (const TLibelleFiche& l : LibellesFicheEntreprise())
        p.Set(l.Parametre, s.Libelle(l.Objet));
    // A hidden caption still sets its parameter, to an empty string, so the report receives the
    // same set of parameters whatever the settings are.
    const auto siVisible = [&](const char* objet, bool visible) { return visible ? s.Libelle(objet) : std::string(); };
    p.Set("DataTextLibelleNIC", siVisible("LabelNIC", s.Creation.Nic));
    // The copy-validation labels are never shown.
    p.Set("DataTextLibelleLInt_ValidCopie", siVisible("LabelLInt_ValidCopie", false));
    p.Set("DataTextLibelleLCo_ValidCopie", siVisible("LabelLCo_ValidCopie", false));
    p.Set("DataTextLibelleRLCivilite", siVisible("LabelRLCivilite", s.Creation.Civilite));
    p.Set("DataTextLibelleATCivilite", siVisible("LabelATCivilite", s.Creation.Civilite));
    // Maps a radio group's choice to its item's caption: 0 gives the first, 1 the second, and
    // anything else, such as the -1 of a group without a choice, an empty text.
    const auto choix = [&](int valeur, const char* premier, const char* second) {
        return valeur == 0 ? s.Libelle(premier) : valeur == 1 ? s.Libelle(second) : std::string();
    };
    p.Set("DataTextValTypeActivite", choix(s.TypeActivite, "RadioButtonMarchandises", "RadioButtonVoyageurs"));
    p.Set("DataTextValModeFonctionnement",
          choix(s.ModeFonctionnement, "RadioButtonCompteAutrui", "RadioButtonComptePropre"));
    p.Set("DataTextLibelleRegion", siVisible("GroupBoxRegion", s.Creation.GroupeRegion));
    // Follows the same switch as the region's caption above, so the report cannot print a region
    // value without its heading.
    p.Set("DataTextRegion", s.Creation.GroupeRegion ? s.Region : std::string());
    return p;
}

const std::vector<std::string>& TextesActiviteFiche() {
    static const std::vector<std::string> textes = {"DataTextTypeActivite", "DataTextValTypeActivite",
                                                    "DataTextModeFonctionnement", "DataTextValModeFonctionnement"};
    return textes;
}

}  // namespace karvelon
