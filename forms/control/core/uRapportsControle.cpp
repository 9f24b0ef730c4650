/*
 * Derives what the control form's reports need from plain input structs: the project code to run,
 * the buttons to show, the parameter set of each run and the path of a bulletin page. Each
 * function works from its arguments alone. Labels come through the caller's lookup and are stored
 * under the parameter names the report reads. The control force text is built first by
 * CorpsControleRapport, then handed to the parameter builders in their source struct or as an
 * argument. A summary table run takes one entry of TableauxResume and passes it to
 * ParametresTableauResume with the column titles.
 */
#include "forms/control/core/uRapportsControle.h"

#include <cstdio>


namespace karvelon {

namespace {

// Strips blanks only, so tabs and line ends stay. A text of blanks alone gives an empty string.
std::string Trim(const std::string& texte) {
    const std::size_t debut = texte.find_first_not_of(' ');
    if (debut == std::string::npos)
        return {};
    // A non-blank character exists here, so the second search cannot fail: " FR " has its first at
    // 1 and its last at 2, which gives a length of 2.
    return texte.substr(debut, texte.find_last_not_of(' ') - debut + 1);
}

// Parameters that take a label of the texts.
void Libelles(TParametresRapport& p, const TLibelles& libelles,
              std::initializer_list<std::pair<const char*, const char*>> noms) {
    for (const auto& [parametre, libelle] : noms)
        p.Set(parametre, libelles(libelle));
}

// Marks the label only; no time is converted here.
std::string Decale(const std::string& texte, bool decalage) { return decalage ? texte + " (UTC)" : texte; }

}  // namespace

// The order of the tests is the precedence: EU gravity first, then Bulgarian, then edition 2. The
// last two return before the images and amounts suffixes are added, so those flags have no effect
// there.
std::string ProjetResumeInfractions(const TEntreeProjetResume& e) {
    const std::string montants = e.MontantsBelges ? "_MONTANTS" : "";
    if (e.GraviteEU) {
        if (e.LangueBGR)
            return "RIE_ALL_CYR_GRAVITE";
        if (e.Edition2)
            return "RIE_SWI_EUR_GRAVITE";
        // With both flags set this gives "RIE_ALL_EUR_GRAVITE_IMAGES_MONTANTS". Without EU gravity
        // AvecImages is not read, and the same input gives "RIE_ALL_EUR_MONTANTS".
        return std::string("RIE_ALL_EUR_GRAVITE") + (e.AvecImages ? "_IMAGES" : "") + montants;
    }
    if (e.LangueBGR)
        return "RIE_ALL_CYR";
    if (e.Edition2)
        return "RIE_SWI_EUR";
    return "RIE_ALL_EUR" + montants;
}

TBoutonsRapports BoutonsRapports(const TEntreeBoutonsRapports& e) {
    TBoutonsRapports b;
    // The early return leaves every button hidden and the width at 90. DroitImpression counts only
    // while ModeDroits is on.
    if (!e.PageBulletin || (e.ModeDroits && !e.DroitImpression))
        return b;
    b.Resume = true;
    // Must agree with ProjetResumeInfractions, which has no images variant for Bulgarian or
    // edition 2.
    b.Images = e.RapportsAvecGraphique && !e.LangueBGR && !e.Edition2;
    b.LargeurResume = b.Images ? 64 : 90;
    b.MDCT = !e.HideADRCT;
    // The company rule hides the bulletin for place types 0 and 1 only: with
    // HideRSFOnEntrepriseControl set, type 1 hides it and type 2 keeps it.
    b.Bulletin = !e.BulletinSurConducteurCourant && !(e.HideRSFOnEntrepriseControl && e.LieuType < 2);
    b.TableauResume = e.RapportTableauResume;
    return b;
}

// A code that is present but empty still adds the blank; only an absent one leaves the name
// unchanged.
std::string CorpsControleRapport(const std::string& fdcNom, const std::optional<std::string>& codeDepartement) {
    return codeDepartement ? fdcNom + " " + *codeDepartement : fdcNom;
}

TParametresRapport ParametresResumeInfractions(const TSourceRapportsControle& s, const TLibelles& libelles) {
    TParametresRapport p;
    // The parameter works as a flag whose value is its own name; it is set to empty when only the
    // retained infringements are wanted.
    p.Set("RecapComplet", s.SeulementRetenues ? std::string() : std::string("RecapComplet"));
    Libelles(p, libelles,
             {{"Total", "LabelSTotal"}, {"Gravite", "LabelSGravite"}, {"Montant", "LabelSMontant"},
              {"ControleN", "LabelSControleN"}, {"DateNaissance", "LabelSDateDeNaissance"},
              {"Intitule", "LabelRapport_Intitule"}, {"Intitule2", "LabelRapport_Intitule2"},
              {"NonRetenues", "LabelRapport_NonRetenues"}, {"IntituleNonRetenues", "LabelRapport_ToutesLesInfractions"}});
    p.Set("DebutLocal", Decale(libelles("LabelRapport_DebutLocal"), s.Decalage));
    p.Set("FinLocal", Decale(libelles("LabelRapport_FinLocal"), s.Decalage));
    Libelles(p, libelles,
             {{"Norme", "LabelRapport_Norme"}, {"Valide", "LabelRapport_Valide"}, {"Duree", "LabelRapport_Duree"},
              {"Identification", "LabelRapport_Identification"}, {"Conducteur", "LabelRapport_Conducteur"},
              {"Carte", "LabelRapport_Carte"}, {"Nombre", "LabelRapport_Nombre"},
              {"TitreRapportRIE", "LabelRapport_TitreRapportRIE"},
              {"NombresDeConducteurs", "LabelRapport_NombreDeConducteurs"},
              {"NombresDeVehicules", "LabelRapport_NombreDeVehicules"}, {"Page", "LabelRapport_Page"},
              {"Date", "LabelRapport_Date"}});
    p.Set("TitreApplication", s.TitreApplication);
    Libelles(p, libelles,
             {{"Controleur", "LabelSControleur"}, {"DateControle", "LabelSDateControle"}, {"Periode", "LabelSPeriode"},
              {"Ecart", "LabelSEcart"}, {"Ligne0", "LabelSBulletin"}, {"Entreprise", "LabelSEntreprise"}});
    p.Set("CorpsControle", s.CorpsControle);
    return p;
}

const std::vector<TTableauResume>& TableauxResume() {
    // Built once, on the first call, so the returned reference stays valid for later callers. The
    // indexes point into the caller's titles: 0 to 11 for the first table, 13 to 23 for the
    // second, 24 to 26 for the third. Title 12, the total, goes to the third table, while the
    // first sets its total to empty.
    static const std::vector<TTableauResume> tableaux = {
        {"RInfracEntreprise", " - A",
         {{"DataTextAutre", 0}, {"DataTextCJ9", 1}, {"DataTextCJ10", 2}, {"DataTextCHebdo", 3},
          {"DataTextCond2Sem", 4}, {"DataTextCC", 5}, {"DataTextRJInf11", 6}, {"DataTextRJInf9", 7},
          {"DataTextRJ9P3", 8}, {"DataTextRJInf9Equip", 9}, {"DataTextRH24", 10}, {"DataTextRH45", 11},
          {"DataTextTotal", -1}}},
        {"RInfracEntreprise_D19aH19", " - B",
         {{"DataTextD19_21", 13}, {"DataTextD22_24", 14}, {"DataTextE1_E3", 15}, {"DataTextF1", 16},
          {"DataTextH1_H3", 17}, {"DataTextH4", 18}, {"DataTextH5_H7", 19}, {"DataTextH8_H10", 20},
          {"DataTextH11_H17", 21}, {"DataTextH18", 22}, {"DataTextH19", 23}}},
        {"RInfEntreprise_I1aL8", " - C",
         {{"DataTextI1_I9", 24}, {"DataTextJ1_K4", 25}, {"DataTextL1_L8", 26}, {"DataTextTotal", 12}}},
    };
    return tableaux;
}

TParametresRapport ParametresTableauResume(const TTableauResume& tableau, const TSourceRapportsControle& s,
                                           const std::string& resume, const std::vector<std::string>& titres,
                                           const TLibelles& libelles) {
    TParametresRapport p;
    Libelles(p, libelles,
             {{"ControleN", "LabelSControleN"}, {"DateControle", "LabelSDateControle"}});
    p.Set("CorpsControle", s.CorpsControle);
    Libelles(p, libelles, {{"Controleur", "LabelSControleur"}, {"Periode", "LabelSPeriode"}});
    p.Set("Resume", resume);
    p.Set("Date", libelles("LabelRapport_Date"));
    p.Set("TitreApplication", s.TitreApplication);
    p.Set("Page", libelles("LabelRapport_Page"));
    p.Set("TitreRapportREntreprise", libelles("LabelSEditionInfractionResume"));
    p.Set("DataTextConducteur", libelles("LabelRapport_Conducteur"));
    // An index of -1 or one beyond the titles sets the parameter to empty instead of skipping it.
    // With 13 titles the second table gets only empty columns and the third only its total.
    for (const auto& [parametre, index] : tableau.Colonnes)
        p.Set(parametre, index >= 0 && static_cast<std::size_t>(index) < titres.size()
                             ? titres[static_cast<std::size_t>(index)]
                             : std::string());
    return p;
}

TParametresRapport ParametresMDBGR(const std::optional<std::string>& corpsControle, const TLibelles& libelles) {
    TParametresRapport p;
    // Parameter and label share the same number text, so the padding must suit both names:
    // "BGR_CTRL" runs from 01 to 22, "Titre" from 1 to 3.
    const auto serie = [&](const char* parametre, const char* libelle, int n, bool deuxChiffres) {
        for (int i = 1; i <= n; ++i) {
            char numero[8];
            std::snprintf(numero, sizeof numero, deuxChiffres ? "%02d" : "%d", i);
            p.Set(parametre + std::string(numero), libelles(libelle + std::string(numero)));
        }
    };
    serie("Titre", "LabelRapport_MD_BGR_Titre", 3, false);
    serie("BGR_CTRL", "LabelRapport_MD_BGR_CTRL", 22, true);
    serie("BGR_MD", "LabelRapport_MD", 28, false);
    serie("BGR_MOT", "LabelRapport_MD_MOT", 8, false);
    serie("BGR_COL", "LabelRapport_MD_COL", 3, false);
    serie("BGR_GRP", "LabelRapport_MD_GRP", 3, false);
    // Without a control force the parameter is not set at all, which differs from setting it to
    // empty.
    if (corpsControle)
        p.Set("CorpsControle", *corpsControle);
    return p;
}

TParametresRapport ParametresMDCT(const TSourceMDCT& s) {
    TParametresRapport p;
    p.Set("UTC", s.Decalage ? "UTC" : "");
    // Numbering starts at Ligne0 and stops with the list, so a shorter list sets fewer parameters.
    for (std::size_t i = 0; i < s.Lignes.size(); ++i)
        p.Set("Ligne" + std::to_string(i), s.Lignes[i]);
    p.Set("NS1", s.FDCNom);
    p.Set("NS2", s.FDCVille);
    p.Set("NP", s.ControleurPrenom + " " + s.ControleurNom);
    return p;
}

std::filesystem::path DocumentDeuxiemePage(const std::filesystem::path& repertoire, const std::string& langue) {
    // An empty language is accepted, since substr at position 0 does not throw; "fr-FR" gives "fr"
    // and "F " gives "F".
    return DocumentRSF2(repertoire, Trim(langue.substr(0, 2)));
}

}  // namespace karvelon
