/*
 * Turns the choices and counts of the statistics form into what its report needs, without touching
 * a widget. One part writes the report lines into the reference space, the other gathers labels,
 * workstation data, the period's text and the totals into named parameters. The form writes the
 * lines first and goes on to the parameters only if there was at least one. Labels are fetched
 * through the function the caller passes in, so this code does not depend on where the texts are
 * kept.
 */
#include "forms/storedcontrols/gui/uEditionStatLogic.h"

#include "model/reference/BusinessClassesPyx.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

std::string PeriodeTXTStat(const TPeriodeStat& periode, const TLibelles& libelles) {
    if (periode.Tous)
        return libelles("LabelTousLesControles");
    return DateToStrOuEspace(periode.Debut) + "-" + DateToStrOuEspace(periode.Fin);
}

TParametresRapport ParametresRapportRIS(const TSourceStat& s, const TLibelles& libelles) {
    TParametresRapport p;
    // Set to an empty text rather than left out, so the parameter exists in both cases.
    p.Set("UTC", s.EnableDecalage == 1 ? "UTC" : "");
    // Report parameter on the left, label on the right. The names do not follow from each other:
    // Ligne0 takes LabelSBulletin, for instance, so each pair has to be spelled out.
    const std::pair<const char*, const char*> textes[] = {
        {"Intitule", "LabelRapport_Intitule"},
        {"DebutLocal", "LabelRapport_DebutLocal"},
        {"FinLocal", "LabelRapport_FinLocal"},
        {"Norme", "LabelRapport_Norme"},
        {"Valide", "LabelRapport_Valide"},
        {"Duree", "LabelRapport_Duree"},
        {"Identification", "LabelRapport_Identification"},
        {"Conducteur", "LabelRapport_Conducteur"},
        {"Carte", "LabelRapport_Carte"},
        {"Nombre", "LabelRapport_Nombre"},
        {"TitreRapportRIS", "LabelRapport_TitreRapportRIS"},
        {"NombresDeConducteurs", "LabelRapport_NombreDeConducteurs"},
        {"NombresDeVehicules", "LabelRapport_NombreDeVehicules"},
        {"Page", "LabelRapport_Page"},
        {"Date", "LabelRapport_Date"},
        {"NATINF", "LabelSNATINF"},
        {"Controleur", "LabelSControleur"},
        {"DateControle", "LabelSDateControle"},
        {"Periode", "LabelSPeriode"},
        {"Ecart", "LabelSEcart"},
        {"Ligne0", "LabelSBulletin"},
        {"Entreprise", "LabelSEntreprise"},
        {"NombreCE", "LabelSNombreCE"},
        {"NombreCR", "LabelSNombreCR"},
        {"NombreTotal", "LabelSNombreTotal"},
    };
    for (const auto& [parametre, label] : textes)
        p.Set(parametre, libelles(label));
    p.Set("TitreApplication", s.PaysSet ? std::string() : s.TitreApplication);
    p.Set("PeriodeTXT", PeriodeTXTStat(s.Periode, libelles));
    // The space is added only with a code, so a workstation without a department gets no trailing
    // blank.
    p.Set("CorpsControle", s.CodeDepartement.empty() ? s.FDCNom : s.FDCNom + " " + s.CodeDepartement);
    p.Set("ValeurNombreCE", std::to_string(s.NombreCE));
    p.Set("ValeurNombreCR", std::to_string(s.NombreCR));
    // The total is worked out here and not carried in the source: 3 and 4 give "7".
    p.Set("ValeurNombreTotal", std::to_string(s.NombreCE + s.NombreCR));
    return p;
}

bool RemplitLignesStat(TModelSpace& reference, const TDataStatInfracList& liste) {
    // Done even when the new list is empty, so that no line of an earlier count stays behind.
    for (TRapportDataStatInfrac* ligne : reference.AllInstances<TRapportDataStatInfrac>())
        ligne->Delete();
    for (const TDataStatInfrac& compteur : liste) {
        TRapportDataStatInfrac& ligne = reference.Create<TRapportDataStatInfrac>();
        ligne.SetNATINF(compteur.NATINF);
        ligne.SetNature(compteur.Nature);
        ligne.SetNatureEx(compteur.NatureEx);
        ligne.SetNombre(static_cast<std::int32_t>(compteur.Nombre));
    }
    return liste.Count() > 0;
}

}  // namespace karvelon
