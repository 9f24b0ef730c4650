/*
 * Works out three small answers for the readings page from plain values; the only state is a table
 * built on the first call and kept for the whole run.
 */
#include "forms/vehicle/core/uLecturesVehicule.h"

#include <cctype>

#include "shell/core/uCheminsUtils.h"

namespace karvelon {

const std::vector<TRaccourciLecture>& RaccourcisLecturesVehicule() {
    static const std::vector<TRaccourciLecture> raccourcis = {
        {plEvenements, 'H', "BitBtnImprimerEvenements"},
        {plListes, 'O', "BitBtnImprimerListe"},
    };
    return raccourcis;
}

std::string BoutonRaccourciLecture(int page, char lettre, bool ctrl, bool alt, bool shift, bool avecRaccourcis) {
    if (!avecRaccourcis || !ctrl || alt || shift)
        return {};
    // The table holds capitals, so 'h' must match 'H'; the unsigned char cast keeps toupper
    // defined for letters with a negative char value.
    const char majuscule = static_cast<char>(std::toupper(static_cast<unsigned char>(lettre)));
    for (const TRaccourciLecture& raccourci : RaccourcisLecturesVehicule())
        if (raccourci.Page == page && raccourci.Lettre == majuscule)
            return raccourci.Bouton;
    return {};
}

std::string NomFichierSourceVehicule(const std::string& immatriculation, const std::string& nombre) {
    return FormateChampFixe(immatriculation, 16) + nombre + ".V1B";
}

TPeriodeDecoupage PeriodeDecoupageExport(TDateTime debutActivite, TDateTime finActivite) {
    // Dates count in days: an activity from day 100 to day 110 gives the period 70 to 112.
    return {debutActivite - 30, finActivite + 2};
}

}  // namespace karvelon
