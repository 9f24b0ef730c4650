/*
 * Loads the readings of drivers and vehicles on demand and works out driving distances over a
 * whole control. RemplitLectures has to come first: ManagerLectures gives nullptr for a
 * controllable not yet loaded, and CalculeDistancesControle passes over it. The list follower
 * stands apart, relaying list changes to a callback from its construction until Detache.
 */
#include "forms/record/core/uFicheControlable.h"

#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "shell/core/uImportControle.h"
#include "tacho/model/zemInfosVehicule.h"

namespace karvelon {

TSuiviListeCourante::TSuiviListeCourante(TModelListHandle& liste, std::function<void(bool)> change)
    : liste_(liste), change_(std::move(change)) {
    liste_.Attach(this);
}

TSuiviListeCourante::~TSuiviListeCourante() { Detache(); }

void TSuiviListeCourante::Detache() {
    // The flag lets the destructor call Detache again after an explicit call without detaching
    // twice.
    if (attache_)
        liste_.Detach(this);
    attache_ = false;
}

void TSuiviListeCourante::Update(ISubject*, TSubjectStatus* status) {
    // A status of another kind, or a null one, gives a null cast and is ignored.
    const auto* change = dynamic_cast<TModelListHandleChanged*>(status);
    if (change != nullptr)
        change_(change->CurrentChanged);
}

void RemplitLectures(TControlable& controlable) {
    if (controlable.GetisLoaded())
        return;
    TImportControle* import = GetImportControle();
    controlable.Remplissage(import != nullptr ? &import->Analyse() : nullptr);
}

TzemLectureManager* ManagerLectures(TControlable& controlable) {
    if (!controlable.GetisLoaded())
        return nullptr;
    auto* lien = dynamic_cast<TLinkZemBold*>(&controlable.GetLink());
    return lien != nullptr ? &lien->LectureManager() : nullptr;
}

void CalculeDistancesControle(TControle* controle) {
    // Distances need both sides, so a control without drivers or without vehicles is left as it
    // is.
    if (controle == nullptr || controle->GetrConducteur().Count() == 0 || controle->GetrVehicule().Count() == 0)
        return;
    std::vector<TConducteurInfos> conducteurs;
    for (TConducteur* c : controle->GetrConducteur())
        if (TzemLectureManager* manager = ManagerLectures(*c))
            conducteurs.push_back({c->GetDCNumero(), manager});
    std::vector<TzemLectureManager*> vehicules;
    for (TVehicule* v : controle->GetrVehicule())
        if (TzemLectureManager* manager = ManagerLectures(*v))
            vehicules.push_back(manager);
    CalcDistanceFromSpeed(conducteurs, vehicules);
}

}  // namespace karvelon
