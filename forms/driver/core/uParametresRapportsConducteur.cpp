/*
 * Fills the parameters of the driver's reports from source data and translated labels. The common
 * set comes first, and the activity report adds its column headings and service line to that copy.
 * Labels are fetched by key through the function passed in, so no language is fixed here.
 */
#include "forms/driver/core/uParametresRapportsConducteur.h"

#include "model/control/BusinessClassesControle.h"

namespace karvelon {

TParametresRapport ParametresCommunsRapportConducteur(const TSourceRapportConducteur& s, const TLibelles& libelles) {
    TParametresRapport p;
    p.Set("ControleN", libelles("LabelSControleN"));
    p.Set("DateNaissance", libelles("LabelSDateDeNaissance"));
    p.Set("Identification", libelles("LabelRapport_Identification"));
    p.Set("Conducteur", libelles("LabelRapport_Conducteur"));
    p.Set("Carte", libelles("LabelRapport_Carte"));
    p.Set("Nombre", libelles("LabelRapport_Nombre"));
    p.Set("Date", libelles("LabelRapport_Date"));
    p.Set("Page", libelles("LabelRapport_Page"));
    p.Set("Vehicule", libelles("LabelSVehicule"));
    p.Set("TitreApplication", s.PaysSet ? std::string() : s.TitreApplication);
    p.Set("Controleur", libelles("LabelSControleur"));
    p.Set("DateControle", libelles("LabelSDateControle"));
    p.Set("Periode", libelles("LabelSPeriode"));
    p.Set("Ecart", libelles("LabelSEcart"));
    p.Set("Ligne0", libelles("LabelSBulletin"));
    // The department code is joined with a space only when there is one, which avoids a trailing
    // blank after the name.
    p.Set("CorpsControle", s.CodeDepartement.empty() ? s.FDCNom : s.FDCNom + " " + s.CodeDepartement);
    return p;
}

std::string LigneServiceSemaines(const TSourceRapportConducteur& s, const TLibelles& libelles) {
    // DureeInfraction is a callback that may be unset, so it is tested before the call. An unset
    // callback, the option being off or no duration found all give an empty line.
    if (!s.Service26Semaines || !s.DureeInfraction)
        return {};
    const bool ue = s.Reglementation == "UE";
    // Code and label must change together: "UE" pairs 23 with the 17-week label, any other
    // regulation 24 with the 26-week one.
    const std::optional<std::string> duree = s.DureeInfraction(ue ? 23 : 24);
    if (!duree)
        return {};
    return libelles(ue ? "LabelTpsService17Semaines" : "LabelTpsService26Semaines") + *duree;
}

bool MasqueDonneesVehicule(bool reglage, std::int32_t lieuType) { return reglage && EstControleEntreprise(lieuType); }

TParametresRapport ParametresRapportActivite(const TSourceRapportConducteur& source, bool decalage,
                                             const std::vector<std::string>& colonnesRAC, const TLibelles& libelles) {
    TParametresRapport p = ParametresCommunsRapportConducteur(source, libelles);
    // Numbers start at 1, so item(1) reads index 0. A number beyond the list gives an empty text,
    // and a short list leaves the last headings blank instead of reading past its end.
    const auto item = [&](std::size_t numero) {
        return numero >= 1 && numero <= colonnesRAC.size() ? colonnesRAC[numero - 1] : std::string();
    };
    const std::string utc = decalage ? "(UTC)" : "";
    p.Set("ConduiteSur2Semaines", libelles("LabelSConduiteSur2Semaines"));
    // Col2 and Col3 share the first item as a prefix: items "A", "B", "C" with the offset on give
    // "A B(UTC)" and "A C(UTC)". From Col4 on, the column number is the item number.
    p.Set("Col2", item(1) + " " + item(2) + utc);
    p.Set("Col3", item(1) + " " + item(3) + utc);
    for (std::size_t colonne = 4; colonne <= 12; ++colonne)
        p.Set("Col" + std::to_string(colonne), item(colonne));
    p.Set("InfSvce26Sem", LigneServiceSemaines(source, libelles));
    p.Set("ColRJ24", libelles("LabelSRJ24"));
    p.Set("TitreRapportRAC", libelles("LabelRapport_TitreRapportRAC"));
    return p;
}

}  // namespace karvelon
