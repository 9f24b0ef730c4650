/*
 * Runs the fortnight analysis on the shared rest and recovery lists and returns the short rests as
 * copies, because the local list that holds them ends with the call.
 */
#include "engine/swiss2011/uZemSuisse2011ReposHebdoSuede.h"

#include "engine/frame/uZemReposHebdo.h"

namespace karvelon::suisse2011 {

std::vector<TPGRepos> ReposHebdoParQuatorzaine(TEtatSuisse2011& E) {
    TListePGRepos infractions;
    GereReposHebdoSuede(&E.ReposJournaliers, &infractions, &E.ListeRecup, E.DHDebutDemande,
                        E.DHFinDemande, E.P.REP_HEBDO_45, E.P.REP_HEBDO_24, false,
                        E.P.TYPEREGLEMENTATION, E.P.VerifyPreviousRH);
    std::vector<TPGRepos> courts;
    for (const auto& r : infractions) courts.push_back(*r);
    return courts;
}

}  // namespace karvelon::suisse2011
