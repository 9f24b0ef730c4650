#include "engine/frame/uZemModuleDecoupageSuisse.h"

#include <string>
#include <vector>

#include "engine/frame/uZemParametresInfraction.h"

namespace karvelon {

namespace {

constexpr TDateTime kReposHebdo = 45 * kOneHour;

const std::vector<std::string>& ClesCreation() {
    static const std::vector<std::string> cles = {
        "RMINI", "RJOUR", "RMAX24", "RMAX30", "PASAVANT", "REVIENTSURREPOS",
        "GESTIONAFFICHAGEALERTE", "TXTALERTEAMPLI", "SEUILMINI", "SEUILMAXISEMAINE",
        "SEUILMAXISAMEDIDIMANCHE", "MAXIMUM", "AFFICHAGEACCEPTE", "OPTIONREPOS8H",
        "OPTIONREPOS45H", "REGLEMENTATION", "TYPECONDUCTEURINTER", "TYPECONDUCTEUROCCAS",
        "TYPEACTIVITE", "TYPEREGLEMENTATION", "TYPECONDUCTEURINDEP"};
    return cles;
}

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

TZemModuleDecoupageSuisse::TZemModuleDecoupageSuisse() {
    for (const std::string& cle : ClesCreation())
        Parametres().SetValue(cle, DefautParametre(cle, mmCUTCH));
}

void TZemModuleDecoupageSuisse::StartModuleCalcul() {
    if (OnNeedParametrage)
        DemandeParametres(ClesDemandees(), mmCUTCH, Parametres(), OnNeedParametrage);
    MarqueDemarre(true);
}

void TZemModuleDecoupageSuisse::TerminateModuleCalcul() { MarqueDemarre(false); }

bool TZemModuleDecoupageSuisse::FiltreReposHebdo(TActivite TypeActivite, TDateTime Duree) {
    return TypeActivite == aRepos && Duree >= kReposHebdo;
}

TReglesPasse TZemModuleDecoupageSuisse::Regles(bool Hebdo) const {
    const TZemDictionnaireDonnee& p = Parametres();
    const auto reel = [&p](const char* cle) {
        return p.LitReel(cle, DefautParametre(cle, mmCUTCH).AsFloat());
    };
    TReglesPasse r;
    r.Suisse = true;
    r.Hebdo = Hebdo;
    r.Rmini = reel("RMINI");
    r.Rrepos = reel(Hebdo ? "RHEBDO" : "RJOUR");
    r.Rmax24 = reel("RMAX24");
    r.Rmax30 = reel("RMAX30");
    r.Pasavant = reel("PASAVANT");
    r.Revient = static_cast<int>(p.LitEntier("REVIENTSURREPOS", 0));
    r.Option = p.LitBooleen(Hebdo ? "OPTIONREPOS45H" : "OPTIONREPOS8H", false);
    r.Typeregl = static_cast<int>(p.LitEntier("TYPEREGLEMENTATION", 1));
    if (Hebdo)
        r.Rmax24 = r.Rmax30 = r.Option ? 693.0 : 7.0;
    else if (r.Option)
        r.Rmax24 = r.Rmax30 = 99.0;
    return r;
}

void TZemModuleDecoupageSuisse::CalculDecoupage(int Identifiant, bool UtiliseActivite,
                                                TDateTime DHDebut, TDateTime DHFin) {
    DemarreSiNecessaire();
    TListNGSegment segments;
    if (!ChargeSegments(*this, Identifiant, UtiliseActivite, DHDebut, DHFin, FiltreReposHebdo,
                        segments))
        return;
    for (auto& s : segments) {
        s->ActiviteFerryTrain = false;
        s->HorsChamps = false;
    }
    DecoupePeriodes(segments, Regles(false), DHDebut);
    DecoupePeriodes(segments, Regles(true), DHDebut);
    if (OnDecoupage) Rapporte(Identifiant, segments);
    segments.Clear();
    if (OnEndModuleCalcul) OnEndModuleCalcul(Identifiant);
}

void TZemModuleDecoupageSuisse::Rapporte(int Identifiant, const TListNGSegment& Segments) const {
    for (int i = 0; i < Segments.Count(); ++i) {
        const TNGSegment& s = Segments[i];
        std::string code = "X";
        if (s.Jour.Coupe)
            code = std::string(s.Semaine.Coupe ? "H" : "J") + (s.Jour.Equipage ? "2" : "1");
        OnDecoupage(Identifiant, i, code);
    }
}

}  // namespace karvelon
