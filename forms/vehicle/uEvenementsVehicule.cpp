/*
 * Binds the vehicle form's event queries and time windows to one vehicle at a time. The
 * constructor attaches each query to its base and sizes the windows; Lie then points the bases at
 * the reading manager of the vehicle's link, and Delie undoes it. The link's activity selection is
 * shared: the main query borrows it while bound, and the link's own query is given it again on
 * release.
 */
#include "forms/vehicle/uEvenementsVehicule.h"

#include "display/core/zemLocalizer.h"
#include "forms/record/core/uFicheControlable.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"

namespace karvelon {

namespace {

// HasLink is asked before GetLink, and a link of another class gives nullptr as well, so callers
// need a single test.
TLinkZemBold* LienDe(TVehicule* vehicule) {
    return vehicule != nullptr && vehicule->HasLink() ? dynamic_cast<TLinkZemBold*>(&vehicule->GetLink()) : nullptr;
}

}  // namespace

TEvenementsVehicule::TEvenementsVehicule() {
    BaseConvoyeur.IndexEventsSelected = 1;
    BaseConducteur.FiltrageSlot = false;
    Query.SetzemEventBase(&Base);
    QueryConvoyeur.SetzemEventBase(&BaseConvoyeur);
    QueryConducteur.SetzemEventBase(&BaseConducteur);
    QuerySource.SetzemEventBase(&BaseSource);
    // Amplitudes are in days. PlageZoom gets neither amplitude nor step here, only the localizer
    // further down.
    for (TzemPlage* plage : {&PlageSemaine, &PlageSource}) {
        plage->SetAmplitude(7);
        plage->SetAmplitudeMove(amSemaine);
    }
    for (TzemPlage* plage : {&PlageJour, &PlageVitesseTemps, &PlageVitesseDistance}) {
        plage->SetAmplitude(1);
        plage->SetAmplitudeMove(amJour);
    }
    const IZemLocalizer& vocabulaire = GetZemLocalizer();
    for (TzemPlage* plage : {&PlageSemaine, &PlageJour, &PlageZoom, &PlageSource, &PlageVitesseTemps, &PlageVitesseDistance})
        plage->zemLocalizer = &vocabulaire;
}

// Releases the vehicle first, while the bases and queries still exist, then detaches the queries
// from their bases.
TEvenementsVehicule::~TEvenementsVehicule() {
    Delie();
    for (TzemEventQuery* query : {&Query, &QueryConvoyeur, &QueryConducteur, &QuerySource})
        query->SetzemEventBase(nullptr);
}

// Releases the previous vehicle even when the new one has no usable link, in which case nothing
// stays bound. The vehicle is kept by address, so Delie must come before that address goes stale.
void TEvenementsVehicule::Lie(TVehicule& vehicule) {
    Delie();
    TLinkZemBold* lien = LienDe(&vehicule);
    if (lien == nullptr)
        return;
    Base.SetlectureManager(&lien->LectureManager());
    BaseConvoyeur.SetlectureManager(&lien->LectureManager());
    Query.SetFZemSelectionActivite(&lien->SelectionActivite());
    vehicule_ = &vehicule;
    // The speed charts lay the records on relative spans: day 1 to day 2.
    for (TzemPlage* plage : {&PlageVitesseTemps, &PlageVitesseDistance}) {
        plage->SetPositionMinMax(1, 2);
        plage->SetPositionAffectee(1);
    }
}

// Can be called when nothing is bound: LienDe then gives nullptr and the rest merely clears.
void TEvenementsVehicule::Delie() {
    // The link of a vehicle being deleted is gone already: only a living link takes its selection
    // back.
    if (TLinkZemBold* lien = LienDe(vehicule_))
        lien->EventQuery().SetFZemSelectionActivite(&lien->SelectionActivite());
    vehicule_ = nullptr;
    Query.ClearSelectionActivite();
    Base.SetlectureManager(nullptr);
    BaseConvoyeur.SetlectureManager(nullptr);
    // This base holds a single reading, not a manager. Lie does not set it, but it must not keep a
    // reading of the vehicle being left.
    BaseSource.Setlecture(nullptr);
}

}  // namespace karvelon
