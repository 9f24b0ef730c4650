/*
 * Wires the chart views of a record form to each other through their event callbacks. A click is
 * cut down to its day, stored through Positionne in the date button and the current control, then
 * passed on to the finer views: month to week and day, week to day. A move of the week window goes
 * the other way and can pull the month view along. The views are held as plain pointers and have
 * to outlive this object, whose destructor unhooks the callbacks.
 */
#include "forms/common/uCouplageGraphiques.h"

#include <QtWidgets/QTabWidget>

#include <cmath>

#include "display/charts/uActiviteMois.h"
#include "display/controls/zemQtSupport.h"
#include "display/controls/zemSpeedDateTimes.h"
#include "display/core/zemPlages.h"
#include "model/control/BusinessClassesControle.h"

namespace karvelon {

namespace {

// Tab indexes, counted from 0 in the order of the sub-pages; PageFenetre counts the same views
// from 1.
constexpr int kMois = 0;
constexpr int kSemaine = 1;
constexpr int kJour = 2;

// The whole part of a date is its day, the fraction its time: 10 March 17:00 becomes 10 March
// 0:00.
TDateTime JourDe(TDateTime date) { return std::floor(date); }

}  // namespace

// The callbacks capture this, which is why the class can't be copied and the destructor must reset
// them.
TCouplageGraphiques::TCouplageGraphiques(TVues vues, std::function<TControle*()> controle,
                                         std::function<void(TzemPlage&)> borne)
    : vues_(vues), controle_(std::move(controle)), borne_(std::move(borne)) {
    vues_.Mois->OnPositionChange = [this](TActiviteMois& mois, TDateTime) { RenommeOnglet(kMois, mois.Plage()); };
    vues_.Mois->OnCalqueClick = [this](TActiviteMois&, TDateTime date) { ClicMois(date, false); };
    vues_.Mois->OnCalqueDoubleClick = [this](TActiviteMois&, TDateTime date) { ClicMois(date, true); };
    TzemPlage& semaine = *vues_.Semaine;
    semaine.OnPositionChange = [this](TzemPlage&, TDateTime position) { SemaineDeplacee(position); };
    semaine.OnCalqueClick = [this](TzemPlage&, TDateTime date) { ClicSemaine(date, false); };
    semaine.OnCalqueDoubleClick = [this](TzemPlage&, TDateTime date) { ClicSemaine(date, true); };
    TzemPlage& jour = *vues_.Jour;
    jour.OnPositionChange = [this](TzemPlage& p, TDateTime) { RenommeOnglet(kJour, p); };
    jour.OnCalqueClick = [this](TzemPlage&, TDateTime date) { ClicJour(date); };
}

// The views live on after the coupling, and a later click would otherwise call into a destroyed
// object.
TCouplageGraphiques::~TCouplageGraphiques() {
    vues_.Mois->OnPositionChange = nullptr;
    vues_.Mois->OnCalqueClick = nullptr;
    vues_.Mois->OnCalqueDoubleClick = nullptr;
    for (TzemPlage* plage : {vues_.Semaine, vues_.Jour}) {
        plage->OnPositionChange = nullptr;
        plage->OnCalqueClick = nullptr;
        plage->OnCalqueDoubleClick = nullptr;
    }
}

void TCouplageGraphiques::RenommeOnglet(int sousPage, TzemPlage& plage) {
    vues_.Pages->setTabText(sousPage, ToQString(plage.GetLibellePeriode()));
}

// The control is asked for at each call because the current one may change or be absent; without
// one only the date button moves.
void TCouplageGraphiques::Positionne(TDateTime jour) {
    vues_.Navigateur->SetDate(jour);
    if (TControle* controle = controle_())
        controle->SetVisu_DateAffichage(jour);
}

// A double click does the work of a click and also brings the week page to the front. For a click
// on 12 March 15:00, the button, the control, the week and the day all receive 12 March 0:00.
void TCouplageGraphiques::ClicMois(TDateTime date, bool double_) {
    if (double_)
        vues_.Pages->setCurrentIndex(kSemaine);
    const TDateTime jour = JourDe(date);
    Positionne(jour);
    TzemPlage& semaine = *vues_.Semaine;
    semaine.SetCorrectionPosition(true);
    // The week window gets the bounds of the activities before its new position is assigned.
    borne_(semaine);
    semaine.SetPositionAffectee(jour);
    vues_.Jour->SetPositionAffectee(jour);
}

void TCouplageGraphiques::ClicSemaine(TDateTime date, bool double_) {
    if (double_)
        vues_.Pages->setCurrentIndex(kJour);
    const TDateTime jour = JourDe(date);
    Positionne(jour);
    borne_(*vues_.Jour);
    vues_.Jour->SetPositionAffectee(jour);
}

void TCouplageGraphiques::ClicJour(TDateTime date) { Positionne(JourDe(date)); }

// Unlike Positionne, this leaves the date button alone, and the new date reaches the zoom window
// centred on the day.
void TCouplageGraphiques::DateChange(TDateTime date) {
    const TDateTime jour = JourDe(date);
    vues_.Semaine->SetCorrectionPosition(true);
    vues_.Semaine->SetPositionAffectee(jour);
    vues_.Jour->SetPositionAffectee(jour);
    vues_.Zoom->SetPositionAffecteeCentre(jour);
    if (TControle* controle = controle_())
        controle->SetVisu_DateAffichage(jour);
}

void TCouplageGraphiques::SemaineDeplacee(TDateTime position) {
    RenommeOnglet(kSemaine, *vues_.Semaine);
    // The month view is moved only when the week lands on another MoisIndex, so paging through
    // weeks with the same index leaves it still.
    if (MoisIndex(position) != MoisIndex(vues_.Mois->GetPosition()))
        vues_.Mois->SetPosition(position);
}

// Any view number other than 1, 2 or 3 moves nothing and gives false. A sens of 0 counts as
// forward.
bool TCouplageGraphiques::PageFenetre(int vue, int sens) {
    TzemPlage* plage = vue == 1 ? &vues_.Mois->Plage() : vue == 2 ? vues_.Semaine : vue == 3 ? vues_.Jour : nullptr;
    if (plage == nullptr)
        return false;
    if (sens < 0)
        plage->PagePrecedente();
    else
        plage->PageSuivante();
    return true;
}

}  // namespace karvelon
