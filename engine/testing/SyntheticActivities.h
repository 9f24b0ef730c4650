#pragma once
// A driver's activities built in a few lines, handed to a module through its callbacks.
#include <string>
#include <vector>

#include "engine/frame/uZemModuleCalcul.h"
#include "tacho/model/zemDates.h"

namespace karvelon::testing {

// Span of h hours and m minutes.
constexpr TDateTime Hours(int h, int m = 0) { return (h * 60 + m) / 1440.0; }

class SyntheticActivities {
public:
    // Activities follow one another from start on.
    explicit SyntheticActivities(TDateTime start) : next_(start) {}

    // Appends an activity (Activite and ActiviteOrigine alike) lasting duree after the previous
    // one; the returned description may be completed (crew, cut code, marks ...).
    TDonneesActivite& Add(TActivite activite, TDateTime duree, const std::string& decoupage = "X");
    TDonneesActivite& Conduite(TDateTime duree) { return Add(aConduite, duree); }
    TDonneesActivite& Travail(TDateTime duree) { return Add(aTravail, duree); }
    TDonneesActivite& Dispo(TDateTime duree) { return Add(aDispo, duree); }
    TDonneesActivite& Repos(TDateTime duree, const std::string& decoupage = "X") {
        return Add(aRepos, duree, decoupage);
    }
    // Leaves a gap before the next activity.
    void Skip(TDateTime duree) { next_ += duree; }
    TDateTime Next() const { return next_; }

    // Answers OnNeedInfoActivite with every activity (whatever the period asked) and
    // OnNeedActivite with the activity of the index (the builder must outlive the module).
    void Wire(TZemModuleCalculActivite& module);

    std::vector<TDonneesActivite> Activities;
    int InfoCalls = 0;
    // The last request of OnNeedInfoActivite: its window and its filter.
    TDateTime DemandeDebut = 0;
    TDateTime DemandeFin = 0;
    TFiltreRecherche DemandeFiltre;

private:
    TDateTime next_;
};

}  // namespace karvelon::testing
