#pragma once
// A driver's reading typed by hand, read by the disc scanner or entered over a disc image,
// through the main window's manual-entry source.
#include <string>

#include "model/control/BusinessClassesControle.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TImportControle;
class TzemDemandeImageDisque;
class TzemLecture;

// The new reading gets its manual-entry information (made when missing; nothing more when it has
// information of another kind); existante becomes the driver's current reading and lends its two
// comments; the disc image is kept in the information.
void InitInfosSaisieManuelle(TzemLecture& lecture, TLecture* existante, TConducteur* conducteur,
                             TzemDemandeImageDisque* imageDisque);
// The two comments of the information back into the driver's current reading.
void CopieInfosSaisieManuelle(const TzemLecture& lecture, TConducteur& conducteur);

// Mode: "MV" (by hand), "4A" or "4S" (disc scanner, any case), "DI" (over a disc image) or "DI2"
// (a disc-image reading edited again). existante: the stored reading replaced (may be nullptr);
// imageDisque: the disc image whose file name the reading keeps (may be nullptr); dateSaisie: the
// entry day the source starts from. Without a driver, the "inconnu" driver is made once the entry
// is done and becomes conducteur. The new reading, or nullptr when the entry was cancelled (the
// models unchanged).
TLecture* CreeLectureSaisieManuelle(TImportControle& import, TConducteur*& conducteur, const std::string& mode,
                                    TLecture* existante, TzemDemandeImageDisque* imageDisque,
                                    TDateTime dateSaisie = 0);

// The source type of a manual reading: "DI" for "DI" and "DI2"; else "4A"/"4S" in scanner mode and
// "MR"/"MV" outside it, for a summary or a real entry.
std::string TypeSourceSaisieManuelle(const std::string& mode, bool scanner, bool resume);

}  // namespace karvelon
