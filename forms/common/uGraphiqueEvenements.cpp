/*
 * Draws the events around one list row: one query feeds three read-only layers and one time window
 * positions them along a time scale. AfficheEvenement empties the selection, works out the days to
 * show and repaints, while the constructor and destructor tie and untie the layers, window and
 * container, which refer to each other by plain pointers. SetzemEventBase has to give the query
 * its events before a row can show any.
 */
#include "forms/common/uGraphiqueEvenements.h"

#include "display/charts/zemCalqueEventEvenement.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemCalquesEventInfraction.h"
#include "display/core/zemLocalizer.h"
#include "forms/common/core/uFenetreEvenement.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemSelectionActivite2.h"

namespace karvelon {

namespace {

// The scale's labels fall below a margin of 5 pixels.
constexpr int kMargeBas = 20;

}  // namespace

TGraphiqueEvenements::TGraphiqueEvenements(QWidget* parent)
    : TzemConteneur(parent),
      plage_(std::make_unique<TzemPlage>()),
      query_(std::make_unique<TzemEventQuery>()),
      echelle_(std::make_unique<TzemCalqueEchelleTemps>()),
      activites_(std::make_unique<TzemCalqueEventActivite>()),
      evenements_(std::make_unique<TzemCalqueEventEvenement>()),
      periode_(std::make_unique<TzemCalqueEventInfractionSimple>()) {
    plage_->SetAmplitude(1);
    plage_->SetAmplitudeMove(amJour);
    plage_->zemLocalizer = &GetZemLocalizer();
    SetzemPlage(plage_.get());
    SetMarge(&TMarge::Bas, kMargeBas);
    echelle_->SetParent(this);
    // The casts give the braced list a single element type, without which the range-for could not
    // deduce one.
    for (TzemCalqueEvent* calque : {static_cast<TzemCalqueEvent*>(activites_.get()),
                                    static_cast<TzemCalqueEvent*>(evenements_.get()),
                                    static_cast<TzemCalqueEvent*>(periode_.get())}) {
        calque->SetParent(this);
        calque->SetzemEventQuery(query_.get());
        calque->SetReadOnly(true);
    }
}

// Members are destroyed before the base container, so the layers leave it and it forgets the
// window while they all still exist. The query lets go of the selection and the event base, which
// belong to others.
TGraphiqueEvenements::~TGraphiqueEvenements() {
    for (TzemCalque* calque : {static_cast<TzemCalque*>(echelle_.get()), static_cast<TzemCalque*>(activites_.get()),
                               static_cast<TzemCalque*>(evenements_.get()), static_cast<TzemCalque*>(periode_.get())})
        calque->SetParent(nullptr);
    query_->SetFZemSelectionActivite(nullptr);
    query_->SetzemEventBase(nullptr);
    SetzemPlage(nullptr);
}

void TGraphiqueEvenements::SetzemEventBase(TzemEventBase* base) { query_->SetzemEventBase(base); }

void TGraphiqueEvenements::AfficheEvenement(TDateTime debut, TDateTime fin, TzemSelectionActiviteEvent& selection) {
    selection.Clear();
    query_->SetFZemSelectionActivite(&selection);
    for (TzemCalque* calque : {static_cast<TzemCalque*>(activites_.get()), static_cast<TzemCalque*>(evenements_.get()),
                               static_cast<TzemCalque*>(periode_.get())})
        calque->SetVisible(true);
    const TFenetreEvenement fenetre = FenetreEvenement(debut, fin);
    periode_->PeriodeDebut = debut;
    // The end comes from FenetreEvenement, so a row with fin at 0 is not highlighted up to 0. The
    // refresh waits until period and window are both set.
    periode_->PeriodeFin = fenetre.FinPeriode;
    plage_->SetPeriode(fenetre.Debut, fenetre.Fin);
    RefreshCalques();
    update();
}

}  // namespace karvelon
