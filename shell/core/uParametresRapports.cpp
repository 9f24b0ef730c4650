/*
 * Turns values already read from the control, workstation and settings into ordered lists of
 * report parameters and element visibilities. Setters only append and the readers search from the
 * end, so a later entry overrides an earlier one of the same name. The list report relies on this:
 * it first makes elements visible, then lets the owner kind hide some. Captions come through the
 * libelles callback, which must hold a callable, since calling an empty std::function throws. Only
 * the lookup of the bulletin's second page touches the disk.
 */
#include "shell/core/uParametresRapports.h"

#include <algorithm>
#include <cctype>

#include "platform/FileNames.h"

namespace karvelon {

// Searched backwards because Set never replaces: after "a" then "b" under one name, the result is
// "b". A name set to an empty text gives an empty string, not nullopt.
std::optional<std::string> TParametresRapport::Valeur(std::string_view nom) const {
    const auto it = std::find_if(Valeurs.rbegin(), Valeurs.rend(), [&](const auto& v) { return v.first == nom; });
    return it == Valeurs.rend() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<bool> TParametresRapport::Visibilite(std::string_view element) const {
    const auto it = std::find_if(Visibilites.rbegin(), Visibilites.rend(), [&](const auto& v) { return v.first == element; });
    return it == Visibilites.rend() ? std::nullopt : std::optional<bool>(it->second);
}

TParametresRapport ParametresEnteteRapport(const TSourceEntete& source, const TLibelles& libelles) {
    TParametresRapport p;
    p.Set("Page", libelles("LabelRapport_Page"));
    p.Set("TitreApplication", source.PaysSet ? std::string() : source.TitreApplication);
    p.Set("DataTextLibelleControleNo", libelles("LabelControleNo"));
    p.Set("DataTextLibelleDu", libelles("LabelSDu"));
    p.Set("DataTextLibellePeriode", libelles("LabelSPeriode"));
    p.Set("DataTextLibelleControleur", libelles("LabelSControleur"));
    // The joining blank is added even when both names are empty, which gives " ".
    p.Set("DataTextControleurNomPrenom", source.ActiveDirectory ? source.UtilisateurLigneCommande
                                                                : source.ControleurNom + " " + source.ControleurPrenom);
    p.Set("DataTextLibellePoliceDe", source.FDCNom);
    return p;
}

// The three tables share one order, that of TProprietaireListe, so a new owner kind needs an entry
// in each and a wider range check.
TTitreListe TitreListe(bool evenements, int proprietaire, const TLibelles& libelles) {
    static constexpr std::string_view titresEvenements[] = {
        "LabelSTitreREF_EventFault_Driver", "LabelSTitreREF_EventFault_Vehicle", "LabelSTitreREF_EventFault_Company",
        "LabelSTitreREF_EventFault_Controller"};
    static constexpr std::string_view titresInformations[] = {"LabelSTitreREF_List_Driver", "LabelSTitreREF_List_Vehicle",
                                                              "LabelSTitreREF_List_Company", "LabelSTitreREF_List_Controller"};
    static constexpr std::string_view vehicules[] = {"LabelSConducteur1", "LabelSVehicule", "LabelSEntreprise",
                                                     "LabelSControleur"};
    if (proprietaire < plConducteur || proprietaire > plControleur)
        return {};
    // Owner kinds start at 1 and the tables at 0: plVehicule (2) reads entry 1. The check above
    // keeps the index within 0 to 3.
    const int i = proprietaire - 1;
    return {libelles(evenements ? titresEvenements[i] : titresInformations[i]), libelles(vehicules[i])};
}

TPeriodeListe PeriodeListe(int typeLieu, TDateTime debut, TDateTime finCalc, TDateTime controleDate) {
    return {debut, typeLieu >= 2 ? controleDate : finCalc};
}

// Two closed intervals meet when each starts no later than the other ends. For a period of 10 to
// 20, a row of 5 to 10 is in, 5 to 30 is in and 21 to 25 is out.
bool DansPeriodeListe(TDateTime debut, TDateTime fin, const TPeriodeListe& periode) {
    return debut <= periode.Fin && fin >= periode.Debut;
}

namespace {

// The project keeps its parameters from one run to the next: what a list does not show is set empty.
void Identite(const TSourceListe& s, const TLibelles& libelles, TParametresRapport& p) {
    switch (s.Proprietaire) {
        case plConducteur: {
            // Without a current driver the five driver values are emptied, while the company name
            // is still given.
            const bool a = s.AConducteur;
            p.Set("Identite", a ? s.ConducteurNom + " " + s.ConducteurPrenom : std::string());
            p.Set("Carte", a ? libelles("LabelRapport_Carte") : std::string());
            p.Set("NumeroCarte", a ? s.DCNumero : std::string());
            p.Set("DateNaissance", a ? libelles("LabelSDateDeNaissance") : std::string());
            p.Set("DateNaiss", a ? s.DateNaissance : std::string());
            p.Set("NomCondense", s.NomCondense);
            break;
        }
        case plVehicule:
            p.Set("Identite", s.AVehicule ? s.VehiculePays + " - " + s.Immatriculation : std::string());
            p.Set("NomCondense", s.NomCondense);
            p.Visible("DataText46", false);
            p.Visible("DataText15", false);
            break;
        // Takes the company, the controller and any unknown owner kind; of these only the
        // controller keeps DataText5 visible.
        default:
            p.Set("Identite", s.NomCondense);
            p.Visible("DataText46", false);
            p.Visible("DataText15", false);
            if (s.Proprietaire != plControleur)
                p.Visible("DataText5", false);
            break;
    }
}

// Without the header, every header parameter is emptied.
void Entete(const TSourceListe& s, const TLibelles& libelles, TParametresRapport& p) {
    // The colon is in the table too, so that it disappears together with the captions it follows.
    const std::pair<const char*, std::string> entete[] = {
        {"Ligne0", libelles("LabelSBulletin")},
        {"NumeroBDC", s.NumeroBDC},
        {"DateControle", libelles("LabelSDateControle")},
        {"ControleDate", s.ControleDate},
        {"Periode", libelles("LabelSPeriode")},
        {"PeriodeTXT", s.DebutPeriode + " - " + s.FinPeriode},
        {"Controleur", libelles("LabelSControleur")},
        {"Controleur_Nom_Prenom", s.ControleurNom + " " + s.ControleurPrenom},
        {"LieuCommune_CodePostal", s.LieuCommune_CodePostal},
        {"Resume", s.Resume},
        {"DP", ":"},
    };
    for (const auto& [nom, valeur] : entete)
        p.Set(nom, s.AvecEntete ? valeur : std::string());
}

}  // namespace

TParametresRapport ParametresRapportREF(const TSourceListe& s, const TLibelles& libelles) {
    TParametresRapport p;
    if (s.PaysSet) {
        p.Visible("DataText41", false);
        p.Visible("DataText50", false);
    }
    p.Set("ControleN", libelles("LabelSControleN"));
    p.Set("Page", libelles("LabelRapport_Page"));
    p.Set("Date", libelles("LabelRapport_Date"));
    p.Set("TitreApplication", s.TitreApplication);
    p.Set("IDVehicule", s.IdTexte);
    // Must come before Identite, whose later false entries win. A vehicle list thus ends with
    // DataText46 and DataText15 hidden, DataText12 and DataText5 visible.
    for (const char* element : {"DataText12", "DataText46", "DataText15", "DataText5"})
        p.Visible(element, true);
    Identite(s, libelles, p);
    // The blank is added only with a department code, so the name alone has no trailing blank.
    p.Set("CorpsControle", s.CodeDepartement.empty() ? s.FDCNom : s.FDCNom + " " + s.CodeDepartement);
    Entete(s, libelles, p);
    const std::string utc = s.Decalage ? " (UTC)" : "";
    p.Set("Col1", libelles("LabelSREFStartDate") + utc);
    p.Set("Col2", libelles("LabelSREFEndDate") + utc);
    p.Set("Col3", libelles("LabelSREFType"));
    p.Set("Col4", libelles("LabelSREFDetail"));
    p.Set("Col5", libelles("LabelSDuree"));
    p.Set("TitreRapportREF", s.Titre);
    return p;
}

std::filesystem::path DocumentRSF2(const std::filesystem::path& repertoire, const std::string& code) {
    // The cast is needed because isalpha is undefined for negative char values. The 0x80 limit
    // refuses accented letters that a locale may accept, and also a single two-byte UTF-8 letter,
    // whose size is 2 as well.
    const bool lettres = code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) {
                             return std::isalpha(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80;
                         });
    // A valid code without a matching file falls through to the English document, as an invalid
    // code does.
    if (lettres)
        if (const auto trouve = platform::FindNoCase(repertoire, "RSF2_" + code + ".pdf"))
            return *trouve;
    return repertoire / "RSF2_EN.pdf";
}

}  // namespace karvelon
