#pragma once
// The event layer: icons for the tachograph's events and faults (faults a few pixels apart make
// one button), for the places where work periods begin and end, and for workshop time
// adjustments, with a detailed hint and a magnified icon under the mouse.
#include <string>

#include "display/charts/zemCalques.h"
#include "display/charts/zemCalquesEchelle.h"
#include "tacho/model/zemEventList.h"

namespace karvelon {

class IZemLocalizer;

class TzemCalqueEventEvenement : public TzemCalqueEvent {
public:
    TzemCalqueEventEvenement();

    void RefreshCalque() override;
    void Paint(QPainter& painter) override;
    bool CanCalqueMouseMove(TShiftState, int, int) override { return true; }
    void DoCalqueMouseMove(TShiftState shift, int x, int y) override;

    const TZemEventButtonList& BoutonsEvenements() const { return boutonsEvenements_; }
    const TZemEventButtonList& BoutonsDebutLieu() const { return boutonsDebutLieu_; }
    const TZemEventButtonList& BoutonsFinLieu() const { return boutonsFinLieu_; }
    const TZemEventButtonList& BoutonsAjustements() const { return boutonsAjustements_; }
    // The button under control (x, y), edges included, or nullptr.
    const TZemEventButton* BoutonAt(int x, int y) const;

    // Image name of an event or fault type ("35_CAPT_DEFECT"...), empty when it has none.
    static std::string NomIcone(std::int32_t type);
    // Three lines per event (when, category, detail), events apart by an empty line; empty
    // without localizer.
    static std::string TexteEvenements(const TEventList& events, const IZemLocalizer* localizer);

private:
    // Reloads the events of the window and rebuilds the buttons (no repaint asked).
    void ChargeBoutons();
    void PlaceBoutons();
    void GroupeEvenements();
    void DessineEvenement(QPainter& painter, TZemEventButton& bouton) const;
    void DessineLoupe(QPainter& painter, const TZemEventButton& bouton) const;
    const IZemLocalizer* Localizer() const;

    TEventList evenements_{false};
    TEventList lieux_{false};
    TEventList ajustements_{false};
    TZemEventButtonList boutonsEvenements_;
    TZemEventButtonList boutonsDebutLieu_;
    TZemEventButtonList boutonsFinLieu_;
    TZemEventButtonList boutonsAjustements_;
};

}  // namespace karvelon
