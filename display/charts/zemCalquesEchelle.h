#pragma once
// Scale layers: the graduated time axis (months down to 15-second steps, chosen from the space
// available) and the distance axis of the speed curve by distance; and the event button, a
// clickable group of events drawn as one icon. The tick walks are pure functions of the window,
// the width and (for distances) a text-width function; the layers only paint what they return.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/charts/zemCalques.h"
#include "tacho/model/zemEventList.h"

namespace karvelon {

enum TGraduationKind : int { gkGrande, gkPetite, gkMini };

struct TGraduation {
    int x = 0;  // chart x
    TGraduationKind kind = gkPetite;
    bool haute = false;  // also the upward mark
    std::string libelle;
};

// 1 (months) to 10 (15 seconds) for a window of amplitude days on rwidth pixels.
int ChoixGraduation(int rwidth, double amplitude);
// The aligned date the walk starts from (not drawn itself), and one step further.
TDateTime PremiereGraduation(TDateTime debut, int type);
TDateTime GraduationSuivante(TDateTime date, int type);
// Ticks of [debut, debut + amplitude] on rwidth pixels; a non-standard scale decides kinds and
// labels on 3 − T (a relative scale running back from the end).
std::vector<TGraduation> GraduationsTemps(TDateTime debut, double amplitude, int rwidth, int type,
                                          bool standard);

using TTextWidth = std::function<int(const std::string& text)>;
// The labels that would be drawn over the one kept before them (each is centred on its tick) are
// dropped, their ticks kept: a scale on a narrow chart shows every other hour, not a smudge.
void RetireLibellesChevauchants(std::vector<TGraduation>& graduations, const TTextWidth& textWidth);

enum TEchelleDistancePrecision : int { epdAuto, epdKm, epdKm10, epdKm100 };

struct TGraduationsDistance {
    double DistanceDebut = 0;
    double DistanceFin = 0;
    double Pas = 0;
    std::vector<TGraduation> Graduations;
};

// Ticks of a distance plage (position 1 is 0 km, position 2 distanceTotale), counted back from
// the end of the total distance.
TGraduationsDistance GraduationsDistance(TDateTime positionAffectee, double amplitude,
                                         double distanceTotale, TEchelleDistancePrecision precision,
                                         int rwidth, const TTextWidth& textWidth);

class TzemCalqueEchelle : public TzemCalqueEvent {
public:
    int GetMargeEchelle() const { return margeEchelle_; }
    void SetMargeEchelle(int value);

    void Axe(QPainter& painter) const;
    void GrandeGraduation(QPainter& painter, int x) const;
    void PetiteGraduation(QPainter& painter, int x) const;
    void MiniGraduation(QPainter& painter, int x) const;
    void GraduationHaute(QPainter& painter, int x) const;
    void LibelleGraduation(QPainter& painter, int x, const std::string& text) const;
    void DessineGraduation(QPainter& painter, const TGraduation& graduation) const;

private:
    int Y() const { return EcranY(margeEchelle_); }
    int margeEchelle_ = -4;
};

class TzemCalqueEchelleTemps : public TzemCalqueEchelle {
public:
    void Paint(QPainter& painter) override;
    int TypeGraduation = 1;  // of the last painting
};

class TzemCalqueEchelleDistance : public TzemCalqueEchelle {
public:
    void Paint(QPainter& painter) override;
    double distanceTotale = 0;
    TEchelleDistancePrecision precision = epdAuto;
    double DistanceDebut = 0;  // of the last painting
    double DistanceFin = 0;
};

// A group of events drawn as one clickable icon at Zone (control coordinates).
class TZemEventButton {
public:
    QRect Zone;
    TEventList& Events() { return events_; }
    const TEventList& Events() const { return events_; }
    // Local start of the first event, 0 without events.
    TDateTime GetDateDebut() const;

private:
    TEventList events_{false};
};

class TZemEventButtonList {
public:
    TZemEventButton& Add();
    int GetCount() const { return static_cast<int>(buttons_.size()); }
    TZemEventButton& GetItem(int index) const { return *buttons_.at(static_cast<size_t>(index)); }
    // Empties every button's events, keeping the buttons.
    void VideEvenements();
    void Clear() { buttons_.clear(); }

private:
    std::vector<std::unique_ptr<TZemEventButton>> buttons_;
};

}  // namespace karvelon
