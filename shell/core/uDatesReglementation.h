#pragma once
// The dates from which the regulations apply, the start of the period a new control checks, and
// the clock they read.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/control/uControleServices.h"
#include "shell/core/uConfigPaysServices.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// The current local date and time; tests install their own clock (an empty one restores the
// system's).
using THorloge = std::function<TDateTime()>;
void SetHorlogeGlobale(THorloge horloge);
TDateTime MaintenantGlobal();

// A dictionary date of eight digits ddmmyyyy; nothing for any other text or an impossible date.
std::optional<TDateTime> LitDateDictionnaire(std::string_view texte);

// True in the debug mode, or when the current control's period starts on or after the date of
// the regulation: "UE" 2007-04-11, "AETR" the dictionary's "DATEAETR", "OTR1" and "OTR2" its
// "DATEOTR" (default "01012008"; an unreadable text gives 2008-01-01), any other code 3000-01-01.
// False without a current control.
bool ReglementationApplicable(std::string_view code);
// The same for a period starting at debutPeriodeControle.
bool ReglementationApplicable(std::string_view code, TDateTime debutPeriodeControle);
// True when the current control's period starts on or after the dictionary's "DATEGRAVITEEU"
// (default and fallback 3000-01-01). The debug mode does not change it; false without a control.
bool GraviteEUApplicable();

// The start of the period checked by a new control, keeping the time of day of now. For place
// types 2 and above, "ControlDuration" days back when the settings file's [PARAM] gives more than
// 0; otherwise by the workstation's regulation: "UE" 28 days back from 2008 on (before: back to a
// Monday, then 15 days); "AETR" back to a Monday, then 3 days (15 from 2008 on); "OTR1" and "OTR2"
// back to a Monday, then 15 days (28 from 2008 on); any other code now.
TDateTime CalculeDebutPeriodeControle(std::int32_t lieuType);
// The regulation part alone, for a given moment and regulation.
TDateTime DebutPeriodeReglementation(std::string_view reglementation, TDateTime maintenant);

// What the control model asks of the shell, answered from the global state, the reference space
// and the country settings.
class TControleShellGlobal : public TControleShellPays {
public:
    TDateTime Maintenant() const override;
    std::string GetCodePaysPoste() const override;
    std::string GetReglementationPoste() const override;
    std::int32_t GetSessionLieuType() const override;
    TDateTime CalculeDebutPeriodeControle(std::int32_t lieuType) const override;
    std::string GetNomFichierControle() const override;
    bool ReglementationApplicable(std::string_view code, TDateTime debutPeriodeControle) const override;
    std::optional<std::string> ExtractEntreeArchive(const std::string& nom) const override;
    // Through the reference lookup of the control helpers.
    std::int32_t GetCodeGraviteNatinf(std::string_view natinf) const override;
};

}  // namespace karvelon
