#pragma once
// The print buttons of a list panel: the report services' list reports over the panel's rows,
// titled with the reading's holder text, with the header flag and the reading's owner kind.
#include <functional>

namespace karvelon {

class TzemLecture;
class TzemListes1B;

struct TImpressionListes {
    // The reading shown (nullptr: nothing is printed).
    std::function<const TzemLecture*()> Lecture;
    std::function<bool()> AvecEntete;
    // The information list takes the services' pending title in place of its own, once.
    bool TitreEnAttente = false;
};

// Sets both print actions of the panel.
void BrancheImpressionListes(TzemListes1B& listes, TImpressionListes impression);

}  // namespace karvelon
