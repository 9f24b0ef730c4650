/*
 * Works out the data behind the charts page from model objects, keeping no state between calls.
 * Comment texts go through one decoding fallback, so successive validations can stack their blocks
 * on what is already stored. The driver, day-range and speed queries each walk one list once and
 * answer with an empty vector or nullopt when nothing fits.
 */
#include "forms/driver/core/uReglesGraphiques.h"

#include <algorithm>
#include <cmath>

#include "model/control/BusinessClassesControle.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/sources/zemSourceDocument.h"

namespace karvelon {

std::string DecodeCommentaires(const std::string& base64) {
    try {
        const std::vector<std::uint8_t> octets = DecodeBase64(base64);
        return std::string(octets.begin(), octets.end());
    } catch (const EConvertError&) {
        // Malformed base64 comes back unchanged, so AjouteCommentaireModifications keeps it below
        // the new block and encodes both together.
        return base64;
    }
}

std::string AjouteCommentaireModifications(const std::string& precedentBase64, TDateTime maintenant,
                                           const std::string& utilisateur, const std::string& commentaire,
                                           const TZemFormatSettings& format) {
    std::string texte = DateTimeToStrZem(maintenant, format) + " - " + utilisateur + " :\r\n" + commentaire + "\r\n\r\n" +
                        DecodeCommentaires(precedentBase64);
    return EncodeBase64(texte);
}

std::vector<TConducteur*> ConvoyeursPossibles(const TControle& controle, const TConducteur* courant) {
    std::vector<TConducteur*> conducteurs;
    for (TConducteur* conducteur : const_cast<TControle&>(controle).GetrConducteur())
        if (conducteur != courant && !conducteur->GetisEntreprise())
            conducteurs.push_back(conducteur);
    return conducteurs;
}

int TBornesActivites::JourMin() const { return static_cast<int>(std::floor(Premier)); }
// Counts whole days: an end at 30.25 gives 31, and so does one exactly at midnight, 30.0.
int TBornesActivites::JourMax() const { return static_cast<int>(std::floor(Dernier)) + 1; }

std::optional<TBornesActivites> BornesActivites(const TConducteur& conducteur) {
    TBornesActivites bornes;
    for (TLecture* lecture : const_cast<TConducteur&>(conducteur).GetrLecture()) {
        // Zero means that no start was seen yet, hence the first reading's start is taken whatever
        // its value.
        if (bornes.Premier == 0 || lecture->GetactivityStartDate() < bornes.Premier)
            bornes.Premier = lecture->GetactivityStartDate();
        bornes.Dernier = std::max(bornes.Dernier, lecture->GetactivityEndDate());
    }
    if (bornes.Premier == 0)
        return std::nullopt;
    return bornes;
}

std::optional<int> VitesseDernierEtalonnage(const TEventList& events) {
    // Walks backwards, so the first match is the last calibration in list order; dates are not
    // compared.
    for (int i = events.GetCount() - 1; i >= 0; --i)
        if (const auto* etalonnage = dynamic_cast<const TEventVuCalibration*>(events.GetItem(i)))
            return etalonnage->authorisedSpeed;
    return std::nullopt;
}

}  // namespace karvelon
