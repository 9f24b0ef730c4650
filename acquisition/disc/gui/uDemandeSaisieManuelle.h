#pragma once
// The main window's answer to a manual-entry request of the manual-entry source: it creates,
// fills and shows the entry form, hands the entered events back, and keeps the form (whose
// reading holds those events) until the source has written its document.
#include <functional>
#include <memory>
#include <string>

#include <QtCore/QStringList>

#include "acquisition/disc/gui/uFormSaisieManuelle.h"
#include "tacho/sources/zemSourceSaisieManuelle.h"

namespace karvelon {

class TDemandeSaisieManuelle {
public:
    // The form's owner (not owned).
    QWidget* Owner = nullptr;
    QStringList Immats, PaysVehicules, CodesPays, IntitulesPays;
    // The events to edit (not owned; nullptr: none) and the driver's last manual reading.
    const TEventList* EvenementsAEditer = nullptr;
    const TInfosLastLectureW6OuM* Infos = nullptr;
    // Caption of the form in disc-scanner mode and for disc images (empty: the design caption).
    std::string Titre;
    // Called on the filled form just before it is shown (the main window's last touches; tests
    // install the form's Montre here).
    std::function<void(TFormSaisieManuelle&)> AvantAffichage;

    // The handler of TzemSourceSaisieManuelle::OnStartExecute.
    void Execute(TzemSourceSaisieManuelle& sender, TDateTime& dateSaisie, TEventList*& eventList,
                 TDataAnnexeSaisieManuelle& annexe);
    // Frees the form of the last request (after the source's OnEndExecute).
    void Libere() { form_.reset(); }
    TFormSaisieManuelle* Form() const { return form_.get(); }

private:
    std::unique_ptr<TFormSaisieManuelle> form_;
};

}  // namespace karvelon
