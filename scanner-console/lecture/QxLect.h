#pragma once
// The disc-reading program: reads the disc lying in the scanner in one turn through the scanner
// library, splits the returned grey values into the disc's traces, calibrates the activity
// sensors, turns the traces into activity periods with their distances and writes them to
// QXMEM.DBF. The exit code is the number of the last error reported, 0 when none.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scanner-console/common/CardLinkPorts.h"
#include "scanner-console/common/Console.h"
#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/common/Periodes.h"
#include "scanner-console/common/RapportErreur.h"
#include "scanner-console/lecture/Affichage.h"
#include "scanner-console/lecture/Calibration.h"
#include "scanner-console/lecture/LiaisonScanner.h"
#include "scanner-console/lecture/PlanPixels.h"
#include "scanner-console/lecture/Reglages.h"
#include "scanner-console/lecture/TablesLecture.h"

namespace karvelon::lecture {

// Exit codes: the errors reported.
inline constexpr int kSortieNormale = 0;
inline constexpr int kErreurLecture = 2;         // too little contrast: the disc may be misread
inline constexpr int kErreurTropDePeriodes = 4;  // more periods than the table takes
inline constexpr int kErreurDisque = 5;          // QXMEM.DBF or an image can't be written: the run ends
inline constexpr int kErreurImage = 7;           // a stored disc image is incorrect: the run ends

inline constexpr std::string_view kTexteMalLu = "Le disque n'a peut-être pas été lu correctement.";
inline constexpr std::string_view kTexteVerifiez =
    "Vérifiez la cohérence des informations.               Appuyez sur une touche.";
inline constexpr std::string_view kTexteImageIncorrecte = "Image de disque incorrecte.";

// What the program runs on.
struct TContexte {
    console::IConsole& Console;
    console::CardLinkPorts& Ports;
    bool Affichage = true;        // false: the build without display
    std::string CheminProgramme;  // the data folder rule; its folder holds QXLECT.INI
    std::string VariableOS;       // the environment's "OS"
    IAffichageTraces* Traces = nullptr;  // none: nothing shown
    IImagesDisque* Images = nullptr;     // none: no stored image
};

class TQxLect {
public:
    explicit TQxLect(const TContexte& contexte);

    // Runs the program with the command-line items; the exit code.
    int Execute(const std::vector<console::TItem>& items);

    const TReglagesLecture& Reglages() const { return reglages_; }
    const TPlanPixels& Plan() const { return plan_; }
    // Null before the start-up.
    const TTablesLecture* Tables() const { return tables_.get(); }
    // Set by the calibration.
    const std::optional<TSeuilCommun>& Seuil() const { return seuil_; }
    // The periods the analysis found, before their merging (empty with F).
    const std::vector<console::TPeriodeActivite>& Periodes() const { return periodes_; }

private:
    void Demarre(const std::vector<console::TItem>& items);
    void Bandeau();
    void LitDisque();
    void Montre(int etapes, TEtapeAffichage etape);
    // The disc from the scanner (stored when asked) or from the stored image chosen; false when
    // the run ends there.
    bool ObtientDisque(bool image);
    void CalibreCapteurs();
    // False when the one-bit image could not be written: the run ends.
    bool Analyse();
    // Merges the periods and writes QXMEM.DBF; false when the table can't be written.
    bool EcritResultat();
    // The stages after the start; false when an error ended the run.
    bool Traite(bool image);

    TContexte contexte_;
    console::TRapportErreur rapport_;
    TAffichageNul affichageNul_;
    TImagesNulles imagesNulles_;
    IAffichageTraces* traces_;
    IImagesDisque* images_;

    TReglagesLecture reglages_;
    std::optional<TLiaisonScanner> liaison_;
    TEcarts ecarts_;
    TDisposition disposition_;
    TPlanPixels plan_;
    std::unique_ptr<TTablesLecture> tables_;
    std::vector<std::uint8_t> tampon_;  // the library's lines of one turn
    std::optional<TSeuilCommun> seuil_;
    std::vector<console::TPeriodeActivite> periodes_;
};

}  // namespace karvelon::lecture
