#pragma once
// The control open in the application, as the shell gives it, and the rule that tells whether a
// scanned disc image has already been read into a reading of a control.
#include <cstdint>
#include <functional>
#include <string>

namespace karvelon {

class TControle;

// The shell installs the getter of its current control; without one there is none.
using TGetControleCourant = std::function<TControle*()>;
void SetControleCourant(TGetControleCourant getter);
TControle* GetControleCourant();

// True when a reading of the control carries the file part of metadata as its file name (exact
// case): a reading of the driver whose idOption7 is idOption7, else of the vehicle with that
// number, when idOption7 is above 0 (false when no holder has it); a reading of any driver or
// vehicle otherwise. False without control.
bool IsImageDisqueLiee(const TControle* controle, const std::string& metadata, std::int32_t idOption7);
// The same for the current control.
bool IsImageDisqueLiee(const std::string& metadata, std::int32_t idOption7);

}  // namespace karvelon
