/*
 * Gives the two print buttons of a list panel one shared action, which a flag turns into the
 * events report or the information report. The reading, the services and the header flag are
 * looked up at the click and not when the panel is wired, so a reading loaded later is the one
 * printed.
 */
#include "forms/readings/uImpressionListesLecture.h"

#include <string>

#include "display/panels/uZemListes1B.h"
#include "shell/forms/uServicesRapports.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace {

std::string TitreLecture(const TzemLecture& lecture) {
    const TsourceSpecificInfo* infos = lecture.GetsourceSpecificInfos();
    return infos != nullptr ? infos->GetLibelle() : std::string();
}

}  // namespace

void BrancheImpressionListes(TzemListes1B& listes, TImpressionListes impression) {
    // impression is copied because the parameter ends with this call, while the panel is
    // referenced so that its rows are read as they stand at the click.
    auto imprime = [&listes, impression](bool evenements) {
        const TzemLecture* lecture = impression.Lecture ? impression.Lecture() : nullptr;
        IServicesRapports* services = GetServicesRapports();
        if (lecture == nullptr || services == nullptr)
            return;
        const bool avecEntete = impression.AvecEntete && impression.AvecEntete();
        const int proprietaire = lecture->GetTypeProprietaire();
        if (evenements) {
            services->EditionListeEvenementsAnomalies(TitreLecture(*lecture), listes.EventFaultGrid().Rows(),
                                                      avecEntete, proprietaire);
            return;
        }
        std::string titre = impression.TitreEnAttente ? services->TitreRapportEnAttente() : std::string();
        // An empty pending title falls back on the reading's own.
        if (titre.empty())
            titre = TitreLecture(*lecture);
        services->EditionListeInformations(titre, listes.ListGrid().Rows(), avecEntete, proprietaire);
        // Cleared after use, so that the title serves one report; an events print returns earlier
        // and leaves it pending.
        if (impression.TitreEnAttente)
            services->SetTitreRapportEnAttente({});
    };
    listes.SetEventPrintEventFault([imprime] { imprime(true); });
    listes.SetEventPrintList([imprime] { imprime(false); });
}

}  // namespace karvelon
