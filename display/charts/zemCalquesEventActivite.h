#pragma once
// The activity layer: a driver's or vehicle's activities as bars over the container's time axis
// (height and colour by type, hatching for an uncertain card state, marks for crew driving,
// specific conditions, card insertion and withdrawal, rest kinds and places, a label with the
// length of each rest block), the hit test of the bars and the frame and handles of the selected
// activity. The one-day variant draws the cells of the month grid.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "display/charts/zemCalques.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"

class QAction;
class QMenu;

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
    // Text written next to a start mark: the vehicle of a's context, else its driver, else empty.
    static std::string TexteContexte(const TEventActivite& a);
    // Point size of that text: TailleTexteContexte, or 0.6 x the top margin when it is -1.
    int TailleContexte() const;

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
    void IconeContexte(QPainter& painter, int x, const std::string& text, bool insertion) const;
    void LigneCoupure(QPainter& painter, int x, int h) const;

private:
    bool IsDonneesBrutes() const;
    std::optional<TBarreActivite> BarreDe(int index, bool etendre) const;

    TEventList activites_{false};
    TZoneMouseList zones_;
    bool noHeightChange_ = false;
};

// The full layer, where activities are also selected and corrected by hand: a click selects,
// the handles of the selected bar are dragged to move its start or end or to change its type by
// height, and a context menu sets the type, crew driving, the rest kind and place, crew rest and
// specific conditions, or exports the selection. Every change goes through the query's
// modification operations; the views are refreshed after each.
class TzemCalqueEventActivite : public TzemCalqueEventActiviteAncetre {
public:
    // The menu's items, in menu order (separators apart).
    enum TMenuItem : int {
        miConduite, miTravail, miDispo, miRepos, miEquipage, miSeparateurRepos, miReposJ,
        miReposHDomicile, miReposHDeplacement, miReposEquipage, miTransfoDispo, miTransfoTravail,
        miExport, miCardUsed, miHcInconnu, miHcHorsChamps, miHcFerryTrain, miHcActiviteFerryTrain,
        miHcTrajetPrive, miCount
    };

    TzemCalqueEventActivite();
    ~TzemCalqueEventActivite() override;

    bool VisibleLine_Conduite = true;
    bool VisibleLine_Travail = false;
    bool VisibleLine_Dispo = false;
    bool VisibleLine_Repos = false;
    bool ModeLectureSeule = false;

    void Paint(QPainter& painter) override;
    bool IsClickIgnore() const override { return ModeLectureSeule; }

    bool CanCalqueClick() override { return ActiviteSousCurseur() != nullptr; }
    bool CanCalqueMouseDown(TMouseButton, TShiftState, int, int) override { return true; }
    bool CanCalqueMouseMove(TShiftState, int, int) override { return true; }
    bool CanCalqueMouseUp(TMouseButton, TShiftState, int, int) override { return true; }
    bool CanCalqueContextPopup(QPoint) override { return ActiviteSousCurseur() != nullptr; }
    void DoCalqueClick() override;
    void DoCalqueMouseDown(TMouseButton, TShiftState, int x, int y) override { DebutGlisser(x, y); }
    void DoCalqueMouseMove(TShiftState, int x, int y) override { Glisser(x, y); }
    void DoCalqueMouseUp(TMouseButton, TShiftState, int, int) override { FinGlisser(); }
    void DoCalqueContextPopup(QPoint pos, bool& handled) override;

    // Selects a through the query's selection (range, toggle and right-click rules), then
    // refreshes every view of the query.
    void SelectionClick(TEventActivite* a, TMouseButton button, TShiftState shift);
    void DebutGlisser(int x, int y);
    void Glisser(int x, int y);
    void FinGlisser();

    // Builds the menu once (nothing without plage or localizer); PrepareMenu sets its items for
    // the activity a (enabled, checked, visible).
    void CreeMenu();
    void PrepareMenu(TEventActivite* a);
    QMenu* MenuActivite() const { return menu_.get(); }
    // The item of the built menu, or nullptr when the menu or the item is not there.
    QAction* MenuItem(TMenuItem item) const;
    TEventActivite* ActiviteMenu() const { return activiteMenu_; }
    // Shows the prepared menu at a screen point; the default pops it up (tests replace it).
    std::function<void(QMenu& menu, QPoint global)> OnPopupMenu;

private:
    void LigneType(QPainter& painter, TActiviteType type) const;
    QAction* AjouteItem(TMenuItem item, const std::string& caption);
    void AjouteSeparateur(TMenuItem item = miCount);
    void Execute(TMenuItem item, bool etaitCoche);
    void ModifType(TActiviteType type);
    void ModifEquipage();
    void ModifReposJ();
    void ModifReposH(std::int32_t lieu, bool coche);
    void ModifReposEquipage();
    void TransfoHorsChamps(const std::string& lettre);
    void Export();
    bool IsModifiable() const;

    std::unique_ptr<QMenu> menu_;
    QAction* items_[miCount] = {};
    TEventActivite* activiteMenu_ = nullptr;  // valid until the next popup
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
