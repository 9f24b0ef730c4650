/*
 * Keeps a block graph's settings string in step between its panel and the session dictionary.
 * Applique loads the string with a marker speed, Enregistre saves what the panel holds, and
 * EventFired and ZoomVitesse both end in MarqueurControle, which gives the speed to the control
 * and resets the string's marker. Applique has to run before Enregistre, which would otherwise
 * overwrite the stored string with whatever the panel holds.
 */
#include "forms/common/uReglagesBlockGraph.h"

#include <QtCore/QScopeGuard>

#include "display/charts/zemCalques.h"
#include "display/charts/zemParamsBlockGraph.h"
#include "display/core/zemLocalizer.h"
#include "forms/common/uFormZoomVitesse.h"
#include "model/control/BusinessClassesControle.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uMarqueurVitesse.h"
#include "shell/forms/uExecuteurModal.h"
#include "tacho/model/zemEventContext.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"

namespace karvelon {

namespace {

// Speed written with the use flag off, and the fallback when the stored marker can't be read.
constexpr int kVitesseSansMarqueur = 90;

}  // namespace

TzemParamsGraph& AjouteGraphe(TzemParamsGraphs& graphes, TzemEventQuery& query, TTypeGraph type, const char* caseACocher,
                              const char* titre, const char* classe) {
    TzemParamsGraph& graphe = graphes.Add();
    graphe.zemEventQuery = &query;
    graphe.TypeGraph = type;
    graphe.ClassParams = classe;
    graphe.Hauteur = 100;
    graphe.SetCaptionCheckbox(caseACocher);
    graphe.SetCaptionGraph(titre);
    return graphe;
}

TReglagesBlockGraph::TReglagesBlockGraph(TzemParamsBlockGraph& params, std::string cle, std::function<TControle*()> controle)
    : params_(params), cle_(std::move(cle)), controle_(std::move(controle)) {}

void TReglagesBlockGraph::Ecrit(const std::string& texte) {
    params_.SetParams(texte);
    GetDictionnaire().SetValueString(cle_, texte);
}

void TReglagesBlockGraph::Applique(std::optional<int> vitesseEtalonnage) {
    // A calibration of 80 gives marker 80 with the flag on; none gives 90 with the flag off.
    Ecrit(InsereVitesseCode(GetDictionnaire().GetValueString(cle_, ""), vitesseEtalonnage.value_or(kVitesseSansMarqueur),
                            vitesseEtalonnage.has_value()));
}

void TReglagesBlockGraph::Enregistre() { GetDictionnaire().SetValueString(cle_, params_.GetParams()); }

void TReglagesBlockGraph::MarqueurControle(int valeur) {
    // The control is asked for at each call rather than kept; with none, only the string is
    // rewritten.
    if (TControle* controle = controle_())
        controle->SetMarqueurVitesseControle(valeur);
    Ecrit(InsereVitesseCode(GetDictionnaire().GetValueString(cle_, ""), kVitesseSansMarqueur, false));
}

void TReglagesBlockGraph::EventFired(int type, int valeur) {
    if (type == 1)
        MarqueurControle(valeur);
}

int TReglagesBlockGraph::Repere() const {
    try {
        return GetVitesseCode(GetDictionnaire().GetValueString(cle_, ""));
    } catch (const EConvertError&) {
        // A damaged marker leaves the default line.
        return kVitesseSansMarqueur;
    }
}

void TReglagesBlockGraph::ZoomVitesse(QWidget* owner, TzemEventQuery* query, const std::string& complement, TDateTime debut,
                                      TDateTime fin) {
    TFormZoomVitesse zoom(owner);
    // Declared after the form, the guard runs before the form is destroyed and still reads its
    // marker, on an exception from InitZoom or MontreModal too.
    const auto apres = qScopeGuard([this, &zoom] { MarqueurControle(zoom.Repere()); });
    zoom.SetRepere(Repere());
    if (query != nullptr)
        zoom.InitZoom(query, complement, debut, fin);
    MontreModal(zoom);
}

std::string TexteCarteZoom(TzemEventQuery& query, TDateTime debut, TDateTime fin,
                           const std::function<std::string(const TID1BConducteur&)>& texte) {
    TEventList activites(false);
    SelectEvenements<TEventActivite>(query, activites, debut, fin);
    for (int i = 0; i < activites.GetCount(); ++i) {
        // An activity with no context, no driver sub-context or another kind of identity is passed
        // over, and the search goes on to the next one.
        const auto* activite = dynamic_cast<const TEventActivite*>(activites.GetItem(i));
        const TSubContext* sub = activite != nullptr && activite->GetContext() != nullptr
                                     ? activite->GetContext()->FindSubContext(TID1BClass::Of<TID1BConducteur>(), {})
                                     : nullptr;
        if (const auto* identite = sub != nullptr ? dynamic_cast<const TID1BConducteur*>(sub->GetIdentity()) : nullptr)
            return texte(*identite);
    }
    return GetZemLocalizer().Lang_PasDeCarte();
}

}  // namespace karvelon
