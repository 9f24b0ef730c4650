#pragma once
// The one-day chart beside an event list panel: time scale, activities, event marks and the
// period of the list's current row highlighted, over its own query and window.
#include <memory>

#include "display/charts/zemConteneurs.h"

namespace karvelon {

class TzemCalqueEchelleTemps;
class TzemCalqueEventActivite;
class TzemCalqueEventEvenement;
class TzemCalqueEventInfractionSimple;
class TzemEventBase;
class TzemEventQuery;
class TzemSelectionActiviteEvent;

class TGraphiqueEvenements final : public TzemConteneur {
public:
    explicit TGraphiqueEvenements(QWidget* parent = nullptr);
    ~TGraphiqueEvenements() override;

    // The events shown (not owned; nullptr: none).
    void SetzemEventBase(TzemEventBase* base);
    // A list row from debut to fin (0: debut + 1 day): the query takes the selection (not owned)
    // emptied, the layers are shown, the window runs from the row's day to the day after its end
    // and the row's period is highlighted.
    void AfficheEvenement(TDateTime debut, TDateTime fin, TzemSelectionActiviteEvent& selection);

    TzemPlage& Plage() const { return *plage_; }
    TzemEventQuery& Query() const { return *query_; }
    TzemCalqueEventActivite& CalqueActivites() const { return *activites_; }
    TzemCalqueEventEvenement& CalqueEvenements() const { return *evenements_; }
    TzemCalqueEventInfractionSimple& CalquePeriode() const { return *periode_; }

private:
    std::unique_ptr<TzemPlage> plage_;
    std::unique_ptr<TzemEventQuery> query_;
    std::unique_ptr<TzemCalqueEchelleTemps> echelle_;
    std::unique_ptr<TzemCalqueEventActivite> activites_;
    std::unique_ptr<TzemCalqueEventEvenement> evenements_;
    std::unique_ptr<TzemCalqueEventInfractionSimple> periode_;
};

}  // namespace karvelon
