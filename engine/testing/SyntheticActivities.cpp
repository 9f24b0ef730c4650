/*
 * Builds a list of activities, each starting where the running end time stands, and serves it to a
 * calculation module through two callbacks. The callbacks read the list at the time of the call,
 * so activities added after Wire are served too.
 */
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::testing {

TDonneesActivite& SyntheticActivities::Add(TActivite activite, TDateTime duree,
                                           const std::string& decoupage) {
    TDonneesActivite a;
    a.DHDebut = next_;
    a.DHFin = next_ + duree;
    a.Activite = activite;
    a.ActiviteOrigine = activite;
    a.Decoupage = decoupage;
    next_ = a.DHFin;
    Activities.push_back(a);
    // The reference holds until the next Add, which may move the vector's elements.
    return Activities.back();
}

void SyntheticActivities::Wire(TZemModuleCalculActivite& module) {
    module.OnNeedInfoActivite = [this](int, TDateTime debut, TDateTime fin, int& count,
                                       const TFiltreRecherche& filtre) {
        ++InfoCalls;
        DemandeDebut = debut;
        DemandeFin = fin;
        DemandeFiltre = filtre;
        count = static_cast<int>(Activities.size());
    };
    module.OnNeedActivite = [this](int, int index, TDonneesActivite& activite) {
        if (index >= 0 && index < static_cast<int>(Activities.size()))
            activite = Activities[static_cast<std::size_t>(index)];
    };
}

}  // namespace karvelon::testing
