#pragma once
// The rules of the driver form's "Graphiques" page that need no widget: the comment block added
// at the validation of activity modifications, the drivers offered as co-driver, the days the
// charts may show and the speed of the driver's last calibration.
#include <optional>
#include <string>
#include <vector>

#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TConducteur;
class TControle;
class TEventList;

// The earlier comments (base64) with a new block first: now (DateTimeToStr) + " - " + user + " :",
// a line break, the comment, two line breaks and the earlier text, line breaks as CR LF; the whole
// encoded again. An earlier text that is no base64 is kept as it stands.
std::string AjouteCommentaireModifications(const std::string& precedentBase64, TDateTime maintenant,
                                           const std::string& utilisateur, const std::string& commentaire,
                                           const TZemFormatSettings& format);
// The decoded comments; a text that is no base64 as it stands.
std::string DecodeCommentaires(const std::string& base64);

// The drivers the co-driver graph offers, in control order: neither the current one nor a
// company driver.
std::vector<TConducteur*> ConvoyeursPossibles(const TControle& controle, const TConducteur* courant);

// The days of the driver's activities: the day of the first reading's start to the day after the
// last one's end; none without a reading.
struct TBornesActivites {
    TDateTime Premier = 0;
    TDateTime Dernier = 0;  // the end of the last activity
    int JourMin() const;
    int JourMax() const;
};
std::optional<TBornesActivites> BornesActivites(const TConducteur& conducteur);

// The authorised speed of the last vehicle-unit calibration of the events; none without one.
std::optional<int> VitesseDernierEtalonnage(const TEventList& events);

}  // namespace karvelon
