/*
 * Fills the name-to-text maps that the vehicle reports print from. Both report builders start from
 * the same base, the driver reports' common parameters plus the country, VIN and registration,
 * then add their column titles and own labels. Labels come from the caller's lookup and column
 * titles from the caller's item lists, so nothing here reads a widget. The mileage builder sets a
 * different group of keys for its anomaly variant.
 */
#include "forms/vehicle/core/uParametresRapportsVehicule.h"

#include "model/control/uControleFormats.h"

namespace karvelon {

namespace {

// "Col1" to "ColN" from the list's items, " (UTC)" after the first `dates` of them with the shift.
void Colonnes(TParametresRapport& p, const std::vector<std::string>& items, std::size_t nombre, std::size_t dates,
              bool decalage) {
    // Each of the `nombre` keys is set even when the list is shorter, the missing titles being
    // empty; items count from 0 but columns from 1, so Col3 takes items[2].
    for (std::size_t numero = 1; numero <= nombre; ++numero) {
        std::string titre = numero <= items.size() ? items[numero - 1] : std::string();
        if (decalage && numero <= dates)
            titre += " (UTC)";
        p.Set("Col" + std::to_string(numero), titre);
    }
}

// The common parameters and those of the vehicle every vehicle report prints.
TParametresRapport ParametresVehicule(const TSourceRapportVehicule& s, const TLibelles& libelles) {
    TParametresRapport p = ParametresCommunsRapportConducteur(s.Commun, libelles);
    const std::string vin = libelles("LabelSVIN");
    p.Set("Pays", s.Pays);
    // The key is set to an empty text when the option is off, rather than left out.
    p.Set("VinVehic", s.VINDansRapports ? vin + ": " + s.VIN : std::string());
    p.Set("IDVehicule", SansBlancsDebut(s.Immatriculation));
    return p;
}

}  // namespace

std::string SansBlancsDebut(const std::string& texte) {
    const std::size_t debut = texte.find_first_not_of(' ');
    // A text of blanks only has no first non-blank, and substr with npos would throw. Only the
    // space counts as a blank here, not a tab.
    return debut == std::string::npos ? std::string() : texte.substr(debut);
}

TParametresRapport ParametresRapportActiviteVehicule(const TSourceRapportVehicule& source,
                                                     const std::vector<std::string>& colonnesRAV,
                                                     const TLibelles& libelles) {
    TParametresRapport p = ParametresVehicule(source, libelles);
    p.Set("VIN", libelles("LabelSVIN"));
    p.Set("ConduiteSur2Semaines", libelles("LabelSConduiteSur2Semaines"));
    Colonnes(p, colonnesRAV, 7, 1, source.Decalage);
    p.Set("TitreRapportRAV", libelles("LabelRapport_TitreRapportRAV"));
    return p;
}

TParametresRapport ParametresRapportKilometrage(const TSourceRapportVehicule& source, bool anomalies,
                                                const TTotauxKilometrage& totaux,
                                                const std::vector<std::string>& colonnesRKV,
                                                const TLibelles& libelles) {
    TParametresRapport p = ParametresVehicule(source, libelles);
    // This label and the VIN below follow the VIN text itself; VINDansRapports only governs
    // VinVehic.
    p.Set("VIN", source.VIN.empty() ? std::string() : libelles("LabelSVIN") + ":");
    p.Set("VINVehicule", source.VIN);
    p.Set("NombreConduiteSansCarte", libelles("LabelRapport_Nombre"));
    Colonnes(p, colonnesRKV, 5, 2, source.Decalage);
    p.Set("UTC", source.Decalage ? "UTC" : "");
    // Only the anomaly report prints the totals, so `totaux` is not read in the other case.
    if (anomalies) {
        p.Set("NbConduiteSC", std::to_string(totaux.NbConduiteSC));
        p.Set("Total", libelles("LabelSTotal"));
        p.Set("TotalEcartKm", std::to_string(totaux.SommeEcarts));
        p.Set("TotalCsc", DureeText(totaux.ConduiteSC));
        p.Set("TitreEcartKm", libelles("LabelSEcartKilometrage2"));
        p.Set("TitreCsc", libelles("LabelSConduiteSansCarte2"));
        p.Set("TitreRapportRKVA", libelles("LabelRapport_TitreRapportRKVA"));
    } else {
        p.Set("TitreRapportRKV", libelles("LabelRapport_TitreRapportRKV"));
        p.Set("EcartKilometrage", libelles("LabelSEcartKilometrage"));
        p.Set("ConduiteSansCarte", libelles("LabelSConduiteSansCarte"));
    }
    return p;
}

}  // namespace karvelon
