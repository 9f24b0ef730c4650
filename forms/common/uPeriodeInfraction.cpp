/*
 * Widens an infringement's period to whole days: 5 March 08:00 to 6 March 09:30 becomes 5 March to
 * 7 March at midnight.
 */
#include "forms/common/uPeriodeInfraction.h"

namespace karvelon {

TPeriodeInfraction PeriodeAffichageInfraction(TDateTime debutLocal, TDateTime finLocal, TDateTime fin) {
    const TDateTime finBrute = fin != 0 ? finLocal : debutLocal + 1;
    TDateTime finJour = DateOf(finBrute);
    if (finJour != finBrute)
        finJour += 1;
    return {DateOf(debutLocal), finJour};
}

}  // namespace karvelon
