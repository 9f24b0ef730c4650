#pragma once
// The activity layer: a driver's or vehicle's activities as bars over the container's time axis
// (height and colour by type, hatching for an uncertain card state, marks for crew driving,
// specific conditions, card insertion and withdrawal, rest kinds and places, a label with the
// length of each rest block), the hit test of the bars and the frame and handles of the selected
// activity. The one-day variant draws the cells of the month grid.
#include <cstdint>
#include <optional>

#include "display/charts/zemCalques.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {

enum TzemCalqueEventActiviteModeAffichage : int { ceamaDebutSuivant, ceamaDuree };

// Where one activity's bar lies (chart coordinates).
struct TBarreActivite {
    TDateTime S = 0;
    TDateTime E = 0;
    int x1 = 0;
    int x2 = 0;
    int h = 0;
    bool coupeGauche = false;
    bool coupeDroite = false;
};

class TzemCalqueEventActiviteAncetre : public TzemCalqueEvent {
public:
    void RefreshCalque() override;
    // Refills Activites from the query over [Debut, Fin].
    void ChargeActivites();
    const TEventList& Activites() const { return activites_; }
    const TZoneMouseList& Zones() const { return zones_; }

    bool GetNoHeightChange() const { return noHeightChange_; }
    void SetNoHeightChange(bool value);
    std::uint8_t ModeGlisser = 0;
    int TailleTexteContexte = -1;
    TzemCalqueEventActiviteModeAffichage ModeAffichage = ceamaDebutSuivant;
    TzemSelectionActiviteEvent* zemSelectionActivite() const;

    // The activity under chart (x, h), or nullptr.
    TEventActivite* ActiviteAt(int x, int h) const;
    TEventActivite* ActiviteSousCurseur() const;
    // The bar of activity index i of Activites; nothing when it lies outside the window.
    std::optional<TBarreActivite> Barre(int index) const;
    // Label of the rest block a ends (its bar b), or nothing when none is written.
    std::optional<std::string> TexteRepos(const TEventActivite& a, const TBarreActivite& b) const;
    // Height in pixels of a bar of that type for that duration.
    int HauteurBarre(TActiviteType type, TDateTime duree) const;

    void Paint(QPainter& painter) override;

protected:
    TEventActivite* Activite(int index) const;
    void PaintActivites(QPainter& painter);
    void DessineActivite(QPainter& painter, int index);
    void DessineSelection(QPainter& painter, int index, bool poignees);
    void DessineBarre(QPainter& painter, const TEventActivite& a, const TBarreActivite& b);
    void DessineEncoches(QPainter& painter, int index, const TBarreActivite& b) const;
    void TraitSousBarre(QPainter& painter, const TEventActivite& a, const TBarreActivite& b) const;
    void LibelleRepos(QPainter& painter, const TEventActivite& a, const TBarreActivite& b) const;
    void TexteDuree(QPainter& painter, int h, int x1, int x2, const std::string& text) const;
    void IconesRepos(QPainter& painter, const TEventActivite& a, int x) const;
    void Marques(QPainter& painter, const TEventActivite& a, const TBarreActivite& b) const;
    void LigneCoupure(QPainter& painter, int x, int h) const;

private:
    bool IsDonneesBrutes() const;
    std::optional<TBarreActivite> BarreDe(int index, bool etendre) const;

    TEventList activites_{false};
    TZoneMouseList zones_;
    bool noHeightChange_ = false;
};

class TzemCalqueEventActivite : public TzemCalqueEventActiviteAncetre {
public:
    bool VisibleLine_Conduite = true;
    bool VisibleLine_Travail = false;
    bool VisibleLine_Dispo = false;
    bool VisibleLine_Repos = false;
    bool ModeLectureSeule = false;

    void Paint(QPainter& painter) override;
    bool IsClickIgnore() const override { return ModeLectureSeule; }
    // A press on a bar selects its activity through the query's selection.
    bool CanCalqueMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoCalqueMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void LigneType(QPainter& painter, TActiviteType type) const;
};

class TzemCalqueEventActiviteUnJour : public TzemCalqueEventActiviteAncetre {
public:
    void Paint(QPainter& painter) override;
    // Which edges of the cell get the month outline (left, right, top, bottom).
    struct TLimites {
        bool gauche = false, droite = false, haut = false, bas = false;
    };
    static TLimites LimitesMois(TDateTime debut);

private:
    void DessineJour(QPainter& painter) const;
};

}  // namespace karvelon
