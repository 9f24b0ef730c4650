#pragma once
// The infringement tab's rules without widgets: the "no infringement" and "left out" messages, the
// list's sort orders and columns.
#include <string>
#include <vector>

#include "display/core/zemListHandle.h"
#include "model/link/uConstatsEcartes.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

struct TConfigPays;

// "Aucune infraction sur la période du" + start day + "au" + end date and time. The period's end
// is the control's computed end; with fin23h59 the date is one day back and the time one minute
// back. Dates in the short format (a blank for 0), the time in the long format.
std::string MessageAucuneInfraction(const std::string& aucune, const std::string& au, TDateTime debutPeriode,
                                    TDateTime finPeriodeCalc, bool fin23h59, const TZemFormatSettings& format);

// Told once after a search that left findings out (no infringement type with a national code for
// their internal code): the text, then one line per code, "code - what it is : count"; empty when
// nothing was left out.
std::string MessageInfractionsNonRetenues(const std::string& texte, const std::vector<TConstatEcarte>& constats);

// Sort modes: 0 newest first, 1 oldest first, 2 gravity text then day, both descending; any other
// mode as 0.
inline constexpr const char* kCleTriInfractions = "uFormConducteur_EtatInfractionTriGravite_Int";
TListOrder OrdreInfractions(int mode);
int ModeTriSuivant(int mode);

struct TColonneInfraction {
    std::string Titre;
    std::string Expression;
    int Largeur = 0;
};
// The list's columns as the settings leave them (graviteEU: the EU gravity applies).
std::vector<TColonneInfraction> ColonnesInfractions(const TConfigPays& config, bool graviteEU);
// Removes the columns at these positions counted from the end, in order, adding their widths to
// the first column.
void RetireColonnesDepuisFin(std::vector<TColonneInfraction>& colonnes, const std::vector<int>& positions);

}  // namespace karvelon
