/*
 * Cuts a driver's activities into days and weeks under the Swiss settings. This class supplies the
 * keys, the rule values and the report codes; the base class loads the segments and
 * DecoupePeriodes cuts them. CalculDecoupage hands Decoupe a lambda that runs both passes over the
 * same segments, and Rapporte then reads the day and week cuts together.
 */
#include "engine/frame/uZemModuleDecoupageSuisse.h"

#include <string>
#include <vector>

#include "engine/frame/uZemParametresInfraction.h"

namespace karvelon {

namespace {

constexpr TDateTime kReposHebdoSuisse = 45 * kOneHour;

// Static because the base class keeps a reference to this list, not a copy, so it must outlive the
// module.
const std::vector<std::string>& ClesDemandees() {
    static const std::vector<std::string> cles = {
        "RMINI", "RJOUR", "RHEBDO", "RMAX24", "RMAX30", "PASAVANT", "REVIENTSURREPOS",
        "GESTIONAFFICHAGEALERTE", "TXTALERTEAMPLI", "SEUILMINI", "SEUILMAXISEMAINE",
        "SEUILMAXISAMEDIDIMANCHE", "MAXIMUM", "AFFICHAGEACCEPTE", "OPTIONREPOS8H",
        "OPTIONREPOS45H", "REGLEMENTATION", "TYPECONDUCTEURINTER", "TYPECONDUCTEUROCCAS",
        "TYPEACTIVITE", "TYPEREGLEMENTATION", "TYPECONDUCTEURINDEP"};
    return cles;
}

}  // namespace

TZemModuleDecoupageSuisse::TZemModuleDecoupageSuisse()
    : TZemModuleDecoupageCommun(mmCUTCH, ClesDemandees()) {
    // DefautParametre throws for a key the table does not mark mmCUTCH, so a key added to the list
    // needs that mark too.
    for (const std::string& cle : ClesDemandees())
        if (cle != "RHEBDO")  // asked, but given no default on creation
            Parametres().SetValue(cle, DefautParametre(cle, mmCUTCH));
}

bool TZemModuleDecoupageSuisse::FiltreReposHebdo(TActivite TypeActivite, TDateTime Duree) {
    return TypeActivite == aRepos && Duree >= kReposHebdoSuisse;
}

TReglesPasse TZemModuleDecoupageSuisse::Regles(bool Hebdo) const {
    TReglesPasse r = LitReglesPasse(Parametres(), mmCUTCH, Hebdo);
    r.Suisse = true;
    // Values are in days: the week pass gets 7 (168 h), or 693 with the option. A day pass without
    // the option keeps the limits read from the parameters.
    if (Hebdo)
        r.Rmax24 = r.Rmax30 = r.Option ? 693.0 : 7.0;
    else if (r.Option)
        r.Rmax24 = r.Rmax30 = 99.0;
    return r;
}

void TZemModuleDecoupageSuisse::CalculDecoupage(int Identifiant, bool UtiliseActivite,
                                                TDateTime DHDebut, TDateTime DHFin) {
    Decoupe(Identifiant, UtiliseActivite, DHDebut, DHFin, FiltreReposHebdo,
            [&](TListNGSegment& segments) {
                for (auto& s : segments) {
                    s->ActiviteFerryTrain = false;
                    s->HorsChamps = false;
                }
                DecoupePeriodes(segments, Regles(false), DHDebut);
                DecoupePeriodes(segments, Regles(true), DHDebut);
            });
}

void TZemModuleDecoupageSuisse::Rapporte(int Identifiant, const TListNGSegment& Segments) const {
    for (int i = 0; i < Segments.Count(); ++i) {
        const TNGSegment& s = Segments[i];
        std::string code = "X";
        // The day cut decides whether there is a code at all and gives the crew digit; a week cut
        // without a day cut stays "X".
        if (s.Jour.Coupe)
            code = std::string(s.Semaine.Coupe ? "H" : "J") + (s.Jour.Equipage ? "2" : "1");
        OnDecoupage(Identifiant, i, code);
    }
}

}  // namespace karvelon
