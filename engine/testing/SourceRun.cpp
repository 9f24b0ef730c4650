/*
 * Runs a scripted schedule through an infringement source and sets the cuts it reports against
 * those the script names. The first Run copies the schedule into the reading; each Run then cuts
 * the whole schedule before it checks the asked period. Handlers set in the constructor collect
 * the cuts and the infringements on the way.
 */
#include "engine/testing/SourceRun.h"

#include <algorithm>

namespace karvelon::testing {

namespace {

TActiviteType Type(TActivite activite) {
    switch (activite) {
        case aConduite: return atConduite;
        case aTravail: return atTravail;
        case aDispo: return atDispo;
        case aRepos: return atRepos;
        default: return atInconnu;
    }
}

std::string Cut(TDateTime start, TDateTime end, const std::string& code) {
    // A cut 11 hours after the start with code "J" reads "660J".
    return std::to_string(DelphiRound((end - start) * 1440)) + code;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    // The order is that of text, so "1440J" comes before "660J"; both lists are sorted alike,
    // which is all the comparison needs.
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

std::map<std::string, TVariant> OfficerSettingsEU() {
    return {{"MODE_SUISSE", TVariant(true)},
            {"TYPEREGLEMENTATION", TVariant(2)},
            {"INF_ReposHebdoPresence45Dans14j", TVariant(true)},
            {"REGLEMENTATION", TVariant(std::string("UE"))}};
}

SourceRun::SourceRun(TDateTime Start) : Schedule(Start), start_(Start) {
    Holder.StoreCuts();
    Holder.source.OnInfractionParametrage = Answers.Handler();
    Holder.source.OnInfraction = [this](TzemInfractionSource&, TEventInfraction& e) {
        found_.push_back(&e);
    };
}

void SourceRun::Fill() {
    for (const TDonneesActivite& a : Schedule.Activities) {
        TEventActivite* e =
            Holder.Add(Type(a.Activite), a.DHDebut, a.DHFin - a.DHDebut, !a.Equipier.empty());
        if (a.HorsChamps) e->SetTypeHorsChamps(kHorsChampsHC);
        if (a.ActiviteFerryTrain) e->SetTypeHorsChamps(kHorsChampsAFT);
    }
    Holder.Ready();
    filled_ = true;
}

const std::vector<const TEventInfraction*>& SourceRun::Run(int Mode, TDateTime Debut,
                                                           TDateTime Fin) {
    if (!filled_) Fill();
    Holder.cuts.clear();
    // The cutting comes first because its handler stores the rest types on the activities. The
    // window runs one day past the schedule's end.
    Holder.source.CalculDecoupage(start_, Schedule.Next() + 1);
    found_.clear();
    Holder.source.CalculInfraction(Mode, 0, Debut, Fin);
    // The reference is to the member, so the next Run replaces its content.
    return found_;
}

std::vector<const TEventInfraction*> SourceRun::OfCode(int Code) const {
    std::vector<const TEventInfraction*> out;
    for (const TEventInfraction* e : found_)
        if (e->CodeInfractionInterne == Code) out.push_back(e);
    return out;
}

std::vector<std::string> SourceRun::CutsFound() const {
    std::vector<std::string> cuts;
    for (const auto& [activite, code] : Holder.cuts)
        if (code != "X") cuts.push_back(Cut(start_, activite->GetendDateGMT(), code));
    return Sorted(cuts);
}

std::vector<std::string> SourceRun::CutsMeant() const {
    std::vector<std::string> cuts;
    for (const TDonneesActivite& a : Schedule.Activities)
        if (a.Decoupage != "X") cuts.push_back(Cut(start_, a.DHFin, a.Decoupage));
    return Sorted(cuts);
}

}  // namespace karvelon::testing
