#pragma once
// The texts of the identification panel, built without widgets: dates that were never set or
// are not defined, the odometer check, the last control, the signature grid and its summary,
// and the masks of the date and time boxes.
#include <cstdint>
#include <string>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

class IZemLocalizer;
class TEventList;
class TZemFormatSettings;

// The day of 0, of 1970-01-01, or of either in local time.
bool EstDateInvalide(TDateTime date);
// The day of 2106-02-07 (end of the 32-bit seconds) or of its local time.
bool EstDateNonDefinie(TDateTime date);
// Ten blanks when invalid, nonDefini when not defined, else the short date.
std::string DateOuBlanc(TDateTime date, const std::string& nonDefini);
// Five blanks when invalid, else the short time.
std::string HeureOuBlanc(TDateTime date);
// Five blanks when invalid, else the short date, a blank and the long time.
std::string DateHeureOuBlanc(TDateTime date);

// The odometer lines of a vehicle-unit reading ("date - value", enCours for $FFFFFF).
struct TOdometres {
    std::vector<std::string> Lignes;
    bool Erreur = false;   // a value follows a line without one
    std::int32_t Index = 0;  // the last value that is not $FFFFFF
};
TOdometres LireOdometres(const TEventList& events, const std::string& enCours);

// The words of the set bits of a last control ('cvpd' in bits 7 to 4), each followed by a blank.
std::string TexteTypeControle(std::int32_t controlType, const IZemLocalizer& localizer);
// "0204" gives "02.04".
std::string TexteVersionLogiciel(const std::string& version);

struct TSignatureLigne {
    std::string Libelle;
    std::string Etat;
    bool Erreur = false;
};
std::vector<TSignatureLigne> LignesSignature(const std::string& report, const IZemLocalizer& localizer);
// The summary of the report; previous when its state is unknown.
std::string ResumeSignature(const std::string& report, const IZemLocalizer& localizer,
                            const std::string& previous);

// The mask a date or time box takes for its designed mask under the settings; "" for none.
std::string MasqueEffectif(const std::string& designed, const TZemFormatSettings& settings);

}  // namespace karvelon
