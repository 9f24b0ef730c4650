#pragma once
// The shared time window of the charts: where it starts, how wide it is, how it scrolls (month,
// week, day, hour or automatic), optional bounds and a day offset. Containers and scroll bars
// observe it and are told when it moves. Plain C++: containers are found among the observers
// through IzemPlageConteneur.
#include <functional>
#include <memory>
#include <string>

#include "tacho/model/Pattern_Observer.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class IZemLocalizer;
class TzemPlage;

enum TAmplitudeMove : int { amMois = 0, amSemaine, amJour, amHeure, amAutomatique };

// What the plage needs of a chart container observing it.
class IzemPlageConteneur {
public:
    virtual double GetDecalage() const = 0;
    virtual double GetAmplitude() const = 0;
    virtual void SetAmplitude(double value) = 0;

protected:
    ~IzemPlageConteneur() = default;
};

using TPositionChangeEvent = std::function<void(TzemPlage& sender, TDateTime position)>;
using TCalqueClickEvent = std::function<void(TzemPlage& sender, TDateTime positionClick)>;

class TzemPlage : public ISubject {
public:
    TzemPlage() = default;
    TzemPlage(const TzemPlage&) = delete;
    TzemPlage& operator=(const TzemPlage&) = delete;

    // ---- ISubject, forwarded to the registry ----
    void Attach(IObserver* Observer) override { observers_.Attach(Observer); }
    void Detach(IObserver* Observer) override { observers_.Detach(Observer); }
    void Notify(std::unique_ptr<TSubjectStatus> Status) override { observers_.Notify(std::move(Status)); }
    void Notify(TSubjectStatus* Status) override { observers_.Notify(Status); }
    void BeginUpdate() override { observers_.BeginUpdate(); }
    void EndUpdate(bool Notifier) override { observers_.EndUpdate(Notifier); }
    const TGestionObserver& Observers() const { return observers_; }

    // ---- window ----
    // The one way the window moves: week correction, clamping to the bounds, notification, then
    // OnPositionChange with the requested date.
    void SetPositionAffectee(TDateTime value);
    TDateTime GetPositionAffectee() const { return positionAffectee_; }
    TDateTime GetPositionDemandee() const { return positionDemandee_; }
    TDateTime GetPositionAffecteeCentre() { return positionAffectee_ + GetAmplitude() / 2; }
    void SetPositionAffecteeCentre(TDateTime value) { SetPositionAffectee(value - GetAmplitude() / 2); }
    TDateTime GetDebut() const;
    TDateTime GetFin() { return GetDebut() + GetAmplitude(); }
    // Recomputed from the containers while 0.
    double GetAmplitude();
    void SetAmplitude(double value);
    TAmplitudeMove GetAmplitudeMove() const { return amplitudeMove_; }
    void SetAmplitudeMove(TAmplitudeMove value) { amplitudeMove_ = value; }
    int GetDecalageJour() const { return decalageJour_; }
    void SetDecalageJour(int value);
    bool GetCorrectionPosition() const { return correctionPosition_; }
    void SetCorrectionPosition(bool value) { correctionPosition_ = value; }
    bool GetEchelleStandard() const { return echelleStandard_; }
    void SetEchelleStandard(bool value) { echelleStandard_ = value; }
    bool CorrectionAffectation = false;

    // ---- bounds (both 0: none) ----
    TDateTime GetPositionMin() const { return positionMin_; }
    TDateTime GetPositionMax() const { return positionMax_; }
    bool IsSansLimites() const { return positionMin_ == 0 && positionMax_ == 0; }
    void SetPositionMinMax(int jourMin, int jourMax);
    bool GetFinIncluse() const { return finIncluse_; }
    void SetFinIncluse(bool value) { finIncluse_ = value; }

    // ---- moves ----
    double GetPasLigne();
    double GetPasPage();
    void LignePrecedente();
    void LigneSuivante();
    void PagePrecedente();
    void PageSuivante();
    void PageDebut() { PagePrecedente(); }
    void PageFin() { PageSuivante(); }
    static TDateTime MoisPrecedent(TDateTime date);
    static TDateTime MoisSuivant(TDateTime date);
    // Shows exactly [debut, fin] (sized on the last attached container); one notification.
    void SetPeriode(TDateTime debut, TDateTime fin);

    // Title of the shown period; empty without localizer except in month mode.
    std::string GetLibellePeriode();
    const IZemLocalizer* zemLocalizer = nullptr;  // not owned

    // Amplitude from the attached containers (0 when there is none).
    void UpdateAmplitudeMax();

    // ---- events ----
    void CalqueClick(TDateTime positionClick);
    void CalqueDoubleClick(TDateTime positionClick);
    TPositionChangeEvent OnPositionChange;
    TCalqueClickEvent OnCalqueClick;
    TCalqueClickEvent OnCalqueDoubleClick;

    // Midnight of the Monday of date's week when CorrectionPosition is set, else date.
    TDateTime CorrectionSemaine(TDateTime date) const;

private:
    void Deplace(double pas);
    bool IsDebutSemaine() const;
    std::string LibelleSemaine();
    std::string LibelleJour();

    TGestionObserver observers_{this};
    double amplitude_ = 0;
    TAmplitudeMove amplitudeMove_ = amAutomatique;
    int decalageJour_ = 0;
    bool correctionPosition_ = true;
    bool echelleStandard_ = true;
    TDateTime positionAffectee_ = 0;
    TDateTime positionDemandee_ = 0;
    TDateTime positionMin_ = 0;
    TDateTime positionMax_ = 0;
    bool finIncluse_ = true;
};

// Index of date's month counted from year 0 (year × 12 + month − 1) and back.
int MoisIndex(TDateTime date);
TDateTime DebutMoisIndex(int index);

}  // namespace karvelon
