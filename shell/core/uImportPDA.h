#pragma once
// The import of the controls brought on a handheld device: each chosen control's files go to the
// card and vehicle-unit imports, the control gets the device control's dates and is closed; the
// control is then marked read on the device, or deleted from it when the user asked.
#include <functional>
#include <string>
#include <vector>

#include "acquisition/pda/uControlePDA.h"

namespace karvelon {

class TImportControle;

// What the PDA import asks of the main window.
struct TServicesImportPDA {
    // The choice of the controls (sets their selected and delete flags); 1 goes on.
    std::function<int(acquisition::TControlePDAList& controles)> Choix;
    // Whether the control form is the embedded record form.
    std::function<bool()> FormeControleEmbarquee;
    // The "Contrôle" menu action.
    std::function<void()> MenuControle;
    // The embedded control form's state refresh after the closing.
    std::function<void()> UpdateEtatControles;
};

// The kind of a tachograph file from its bytes: 'C' card, 'T' vehicle unit, 0 for anything else.
char GenreFichierPDA(const std::vector<std::uint8_t>& octets);

// The callback of the PDA watch: the choice, then the import of the chosen controls; the
// device's entries that the connection refused to read are then named in one message.
void ImportePDA(TImportControle& import, acquisition::TControlePDAList& controles,
                const TServicesImportPDA& services);
// The import of the chosen controls, each control's files read from the device one at a time.
void ImporteChoisis(TImportControle& import, acquisition::TControlePDAList& controles,
                    const TServicesImportPDA& services);

}  // namespace karvelon
