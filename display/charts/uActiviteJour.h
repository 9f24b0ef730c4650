#pragma once
// The day view: one day chart for a driver, or for a vehicle the driver slot over the co-driver
// slot (whose bars all have full height), on the shared plage, with zoom buttons at the top
// right that zoom the charts and the block graph together between 3 hours and 8 days.
#include <functional>
#include <memory>

#include <QtCore/QPointer>

#include "display/charts/uActiviteJourInterne.h"
#include "display/charts/zemParamsBlockGraph.h"
#include "display/charts/zemSpeedButton.h"
#include "display/panels/VisualContainers.h"
#include "tacho/model/zemActivites.h"

namespace karvelon {

class TActiviteJour : public TCustomVisualContainer {
public:
    static constexpr double kAmplitudeMin = 0.125;  // 3 hours
    static constexpr double kAmplitudeMax = 8;      // days

    explicit TActiviteJour(QWidget* parent = nullptr);
    ~TActiviteJour() override;

    TTypeProprietaire GetTypeProprietaire() const { return typeProprietaire_; }
    // A new kind rebuilds the inner charts.
    void SetTypeProprietaire(TTypeProprietaire value);
    // The driver slot's query (the vehicle's first slot), also that of both slots' event icons.
    TzemEventQuery* GetzemEventQuery() const { return query_; }
    void SetzemEventQuery(TzemEventQuery* value);
    // The vehicle's co-driver slot.
    TzemEventQuery* GetzemEventQueryConvoyeur() const { return queryConvoyeur_; }
    void SetzemEventQueryConvoyeur(TzemEventQuery* value);
    bool GetReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // The plage of the charts built from now on.
    TzemPlage* GetzemPlage() const { return plage_; }
    void SetzemPlage(TzemPlage* value) { plage_ = value; }
    // The block graph zoomed, refreshed and locked with the view (not owned; forgotten when it
    // goes; may be none).
    TzemParamsBlockGraph* GetzemParamsBlockGraph() const { return paramsBlockGraph_; }
    void SetzemParamsBlockGraph(TzemParamsBlockGraph* value) { paramsBlockGraph_ = value; }
    void RefreshConteneurs();

    // The mouse moved over an inner chart's layer; the date under it.
    std::function<void(TzemCalqueEvent& sender, TDateTime position)> OnMouseMove;

    // The inner charts: 1 the driver (slot), 2 the co-driver slot; nullptr when there is none.
    TActiviteJourInterne* ActiviteJourInterne1() const { return interne1_.get(); }
    TActiviteJourInterne* ActiviteJourInterne2() const { return interne2_.get(); }
    TzemSpeedButton& BitBtnZoomPlus() const { return *zoomPlus_; }
    TzemSpeedButton& BitBtnZoomMoins() const { return *zoomMoins_; }
    void ZoomPlusClick();
    void ZoomMoinsClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreeJoursInternes();
    std::unique_ptr<TActiviteJourInterne> CreeJourInterne(const char* name);
    // The chart's activity and day-code layers take the query.
    static void LieRequete(TActiviteJourInterne* interne, TzemEventQuery* query);
    void Zoom(bool plus);
    void EtatBoutons();
    void Place();

    std::unique_ptr<TActiviteJourInterne> interne1_;
    std::unique_ptr<TActiviteJourInterne> interne2_;
    TzemSpeedButton* zoomPlus_ = nullptr;
    TzemSpeedButton* zoomMoins_ = nullptr;
    QPointer<TzemParamsBlockGraph> paramsBlockGraph_;
    TzemPlage* plage_ = nullptr;                // not owned
    TzemEventQuery* query_ = nullptr;           // not owned
    TzemEventQuery* queryConvoyeur_ = nullptr;  // not owned
    bool readOnly_ = false;
    TTypeProprietaire typeProprietaire_ = tpInconnu;
};

}  // namespace karvelon
