#pragma once
// The settings string of a record form's block graph, kept in the session dictionary under the
// form's key with its speed marker, and the speed zoom the "Vitesse" graph opens. The driver and
// vehicle forms share it.
#include <functional>
#include <optional>
#include <string>

#include "display/charts/zemParamsBlockGraph2.h"
#include "tacho/model/zemDates.h"

class QWidget;

namespace karvelon {

class TControle;
class TID1BConducteur;
class TzemEventQuery;
class TzemParamsBlockGraph;

// A graph of the strip, 100 pixels high, drawn by that panel class.
TzemParamsGraph& AjouteGraphe(TzemParamsGraphs& graphes, TzemEventQuery& query, TTypeGraph type, const char* caseACocher,
                              const char* titre, const char* classe = "TzemParamsGraphPanelStandard");

class TReglagesBlockGraph {
public:
    // The graph panel outlives this object; controle gives the control of the speed marker.
    TReglagesBlockGraph(TzemParamsBlockGraph& params, std::string cle, std::function<TControle*()> controle);

    // The stored string with the speed marker inserted: the calibration's authorised speed when
    // there is one (use-speed flag on), else 90 (off); applied and stored back.
    void Applique(std::optional<int> vitesseEtalonnage);
    // The graph's current string stored (closing).
    void Enregistre();
    // An event of type 1 carries a speed: it becomes the control's marker, then the string takes
    // 90 (the control's marker wins), applied and stored.
    void EventFired(int type, int valeur);
    // The marker's speed of the stored string; 90 when it has none readable.
    int Repere() const;
    // The speed zoom over debut..fin of the query, titled with complement, shown modally; whatever
    // happens, the control's marker takes the zoom's and the string is rebuilt as for an event.
    void ZoomVitesse(QWidget* owner, TzemEventQuery* query, const std::string& complement, TDateTime debut, TDateTime fin);
    const std::string& Cle() const { return cle_; }

private:
    void Ecrit(const std::string& texte);
    void MarqueurControle(int valeur);

    TzemParamsBlockGraph& params_;
    std::string cle_;
    std::function<TControle*()> controle_;
};

// The card of a speed zoom's title: the card of the first activity of the query in the period
// whose context holds a driver card, as the form writes it, else the localiser's no-card text.
std::string TexteCarteZoom(TzemEventQuery& query, TDateTime debut, TDateTime fin,
                           const std::function<std::string(const TID1BConducteur&)>& texte);

}  // namespace karvelon
