#pragma once
// The rest-mark layer: the end of each rest's reference period (24 hours, 30 for a crew rest)
// with the rest icons and the amount of rest found inside the period. Its query is only stored:
// the layer is refreshed through its container, never by the query.
#include <vector>

#include "display/charts/zemCalques.h"
#include "tacho/model/zemEventList.h"

namespace karvelon {

class TzemCalqueEventReposJ : public TzemCalqueEvent {
public:
    TzemEventQuery* GetzemEventQuery() const { return requete_; }
    void SetzemEventQuery(TzemEventQuery* value) { requete_ = value; }

    void RefreshCalque() override;
    void ChargeRepos();
    void Paint(QPainter& painter) override;

    struct TMarque {
        int x = 0;            // chart x of the reference end
        TDateTime repos = 0;  // rest found inside the period
        bool equipage = false;
    };
    // The marks of the loaded rests: only those lasting to their reference end.
    std::vector<TMarque> Marques() const;

private:
    TzemEventQuery* requete_ = nullptr;  // not owned
    TEventList activites_{false};
};

}  // namespace karvelon
