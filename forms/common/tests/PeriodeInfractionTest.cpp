/*
 * Checks how the display window of an infringement is rounded to whole days, for one fixed start
 * and four different ends. The window opens at midnight of the start day and closes on a midnight
 * that covers the end.
 */
#include <gtest/gtest.h>

#include "forms/common/uPeriodeInfraction.h"

namespace karvelon {
namespace {

TEST(PeriodeInfractionTest, FromTheStartDayToTheNextMidnight) {
    // 8:30 rather than midnight, so the expected Debut of 10 March also proves that the time of
    // day is dropped.
    const TDateTime debut = EncodeDateTime(2014, 3, 10, 8, 30);
    struct Cas {
        const char* Nom;
        TDateTime FinLocal;
        TDateTime Fin;
        TDateTime FinAttendue;
    } const cas[] = {
        {"no end: start plus one day, rounded up", 0, 0, EncodeDate(2014, 3, 12)},
        {"end at midnight stays", EncodeDate(2014, 3, 12), EncodeDate(2014, 3, 11) + 23.0 / 24, EncodeDate(2014, 3, 12)},
        {"end just after midnight goes to the next", EncodeDateTime(2014, 3, 12, 0, 1), 1, EncodeDate(2014, 3, 13)},
        {"end the same day", EncodeDateTime(2014, 3, 10, 17, 0), 1, EncodeDate(2014, 3, 11)},
    };
    // With both ends zero, the start plus one day is 11 March 8:30, which rounds up to 12 March.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const TPeriodeInfraction p = PeriodeAffichageInfraction(debut, c.FinLocal, c.Fin);
        EXPECT_DOUBLE_EQ(p.Debut, EncodeDate(2014, 3, 10));
        EXPECT_DOUBLE_EQ(p.Fin, c.FinAttendue);
    }
}

}  // namespace
}  // namespace karvelon
