#pragma once
// The speed layer: the recorded speeds of a vehicle unit as step curves of each record's
// minimum, maximum and mean speed, against time or distance, with a reference speed line. In
// per-second mode it also draws every second's speed; reticles read the speed, distance and
// differences at a date, or the statistics of a dragged range. With a zoom handler a dragged
// rectangle or a double click asks for a detailed view of a period. Driving with an uncertain
// card state may be marked by small buttons with a hint.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/charts/zemCalques.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemTraceurMarches.h"
#include "tacho/model/zemEventList.h"

namespace karvelon {

class IZemLocalizer;

enum TzemCalqueEventVitesseMode : int { calqueEventVitesseModeTemps, calqueEventVitesseModeDistance };

using TOnZoomSpeed =
    std::function<void(TzemEventQuery* query, TzemPlage* plage, TDateTime dd, TDateTime df)>;

// A pinned reticle.
struct TzemEventReticuleUnique {
    TDateTime Date = 0;
    bool ZoomSeconde = false;
    TzemCalqueEventVitesseMode Mode = calqueEventVitesseModeTemps;
};

// One text of a reticle box: its y offset from the top margin and its x offset in the box.
struct TTexteReticule {
    int dy = 0;
    std::string texte;
    int dx = 1;
};

class TzemCalqueEventVitesse : public TzemCalqueEvent {
public:
    bool showVMin = true;
    bool showVMax = true;
    bool showVAvg = true;
    int speedmin = 0;
    int speedmax = 0;
    int ligneRepere = 130;
    TzemCalqueEventVitesseMode mode = calqueEventVitesseModeTemps;
    TzemCalqueEchelleDistance* echelle = nullptr;  // kept for the forms, not used for drawing
    double DistanceMax = 0;                        // km
    bool AvecReticule = false;
    TOnZoomSpeed OnZoomSpeed;
    int UniteAcceleration = 0;  // 0 km/h per second, 1 m/s²
    bool ShowActiviteIncertaine = false;
    bool ZoomSeconde = false;

    void RefreshCalque() override;
    // Ends the range measurement and repaints.
    void ClearSelection();
    // One line per recorded second: "date time;speed;metres" (see the .cpp).
    void ExportVitesses(std::vector<std::string>& list, TDateTime dd, TDateTime df);

    // ---- conversions (0 where the span is zero) ----
    int HauteurVitesse(int v) const;
    int DateToXVitesse(TDateTime date) const;
    int DistanceToX(double distance) const;
    TDateTime XToDateSeconde(int x) const;

    // ---- mouse ----
    bool CanCalqueDblClick() override { return true; }
    bool CanCalqueMouseDown(TMouseButton, TShiftState, int, int) override { return true; }
    bool CanCalqueMouseMove(TShiftState, int, int) override { return true; }
    bool CanCalqueMouseUp(TMouseButton, TShiftState, int, int) override { return true; }
    void DoCalqueDblClick() override;
    void DoCalqueMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoCalqueMouseMove(TShiftState shift, int x, int y) override;
    void DoCalqueMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    void Paint(QPainter& painter) override;

    // ---- state read by the forms and the tests ----
    const TEventList& Vitesses() const { return vitesses_; }
    const TZemEventButtonList& Boutons() const { return boutons_; }
    const std::vector<TzemEventReticuleUnique>& Reticules() const { return reticules_; }
    int ModeReticule() const { return modeReticule_; }
    TDateTime ReticuleMin() const { return std::min(reticuleDebut_, reticuleFin_); }
    TDateTime ReticuleMax() const { return std::max(reticuleDebut_, reticuleFin_); }
    // The box of a reticle at control x (the box moves left near the right edge).
    QRect BoiteReticule(int x, int number) const;
    // Texts of a reticle box and of the range box.
    std::vector<TTexteReticule> TextesReticule(int number, TDateTime dref, TDateTime date) const;
    std::vector<TTexteReticule> TextesPlage() const;
    // The hint of an uncertain-driving button.
    std::string TexteHintBouton(const TZemEventButton& bouton) const;

private:
    const IZemLocalizer* Localizer() const;
    std::string Mot(std::string (IZemLocalizer::*mot)() const, const char* defaut) const;
    bool IsPlageStandard() const;
    int XDate(TDateTime date) const { return DateToXVitesse(date) + GetMargeGauche(); }
    int Base() const { return EcranY(0); }
    int YVitesse(int v) const { return EcranY(HauteurVitesse(v)); }
    void ChargeBoutons();
    // The last second drawn in per-second mode, its record, the latest instant the records
    // before that one may hold, and its control x.
    struct TSecondeTracee {
        TDateTime Date = -1;
        int Index = -1;
        TDateTime PorteeAvant = 0;
        int X = 0;
    };

    // The scales of a paint, read once: control x of a date, control y of a speed, the chart's
    // left and right edges.
    struct TAxes {
        TDateTime debut = 0;
        double amplitude = 0;
        int largeur = 0;
        int hauteur = 0;
        int ecart = 0;  // speedmax - speedmin
        int gauche = 0;
        int droite = 0;
        int base = 0;  // control y of 0 km/h
        std::array<int, 256> y{};  // YVitesse of the speeds a record holds, once Complete
        int DateToX(TDateTime date) const;
        int Hauteur(int v) const;
        int XDate(TDateTime date) const { return DateToX(date) + gauche; }
        int YVitesse(int v) const { return v >= 0 && v < 256 ? y[static_cast<std::size_t>(v)] : base - Hauteur(v); }
        TAxes& Complete();
    };

    TAxes AxesSimples() const;  // without the speeds' y
    TAxes Axes() const;
    QRect Zone() const;
    void TraceMarche(TTraceurMarches& traceur, const TAxes& axes, int x1, int y1, int x2, int y2,
                     std::uint16_t couleur, bool clip) const;
    void PaintLigneRepere(QPainter& painter) const;
    void PaintTemps(QPainter& painter);
    void PaintDistance(QPainter& painter);
    // xDebut: the x of the record's start.
    void PaintSecondes(TTraceurMarches& traceur, const TAxes& axes, int index, int xDebut, std::uint16_t rouge,
                       TDateTime porteeAvant, TSecondeTracee& derniere) const;
    std::int32_t VitesseAvant(const TSecondeTracee& derniere) const;
    void PaintSelection(QPainter& painter) const;
    void PaintReticules(QPainter& painter) const;
    void DessineReticule(QPainter& painter, int number, TDateTime dref, TDateTime date) const;
    void DessineBoite(QPainter& painter, const QRect& boite, const std::vector<TTexteReticule>& textes) const;
    // On a standard scale, the x of the start of the record after the last one placed.
    struct TDebutConnu {
        bool Standard = false;
        int Index = -1;
        int X = 0;
    };
    std::pair<int, int> XRecordTemps(const TAxes& axes, int index, TDebutConnu& suivant) const;
    int IndexTemps(TDateTime date) const;
    int IndexDistance(TDateTime date, double& metres) const;
    std::string TexteDistance(double metres) const;

    TTraceurMarches traceur_;  // of the curves, its memory kept between paints
    TEventList vitesses_{false};
    TEventList activitesIncertaines_{false};
    TZemEventButtonList boutons_;
    std::vector<TzemEventReticuleUnique> reticules_;
    int modeReticule_ = 0;
    TDateTime reticuleDebut_ = 0;
    TDateTime reticuleFin_ = 0;
    bool selectionEnCours_ = false;
    bool selectionFaite_ = false;
    TDateTime debutSelection_ = 0;
    TDateTime finSelection_ = 0;
    int yDebutSelection_ = 0;
    int yFinSelection_ = 0;
    bool boutonEnfonce_ = false;
    bool ignorerSouris_ = false;
    TMouseButton dernierBouton_ = mbLeft;
    int derniereX_ = 0;
    int derniereY_ = 0;
};

}  // namespace karvelon
