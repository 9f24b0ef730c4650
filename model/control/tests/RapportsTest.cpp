// The rows of the activity and mileage reports.
#include <gtest/gtest.h>

#include "model/control/tests/ControleFixture.h"

namespace karvelon::controltest {
namespace {

// TDateTime counts in days, so one hour is 1/24.
constexpr TDateTime kHeure = 1.0 / 24;

class RapportTest : public ControleTest {
protected:
    // Adds the day through the week's own role, which is what makes it count in the week's sums.
    TRapportActiviteJour& Jour(TRapportActiviteSemaine& semaine, TDateTime dd) {
        TRapportActiviteJour& jour = semaine.GetrJour().AddNew();
        jour.SetDD(dd);
        return jour;
    }
};

TEST_F(RapportTest, DurationsInHoursAndMinutes) {
    struct Case {
        TDateTime Duree;
        const char* Texte;
    };
    // 0.0625 day x 24 = 1.5 hours, hence 1:30. Seconds are rounded to the nearest minute: 40 s
    // gives 0:01 and 20 s gives 0:00. The dash is kept for zero itself, and 0.4 ms still counts as
    // zero.
    const Case cases[] = {
        {0.0625, "1:30"}, {0, "-"}, {40.0 / 86400, "0:01"}, {20.0 / 86400, "0:00"}, {10 * kHeure, "10:00"},
        {0.0004 / 86400, "-"},  // zero to the millisecond
    };
    TRapportActiviteJour& jour = space.Create<TRapportActiviteJour>();
    for (const Case& c : cases) {
        jour.SetTravail(c.Duree);
        EXPECT_EQ(jour.GetTXT_Travail(), c.Texte) << c.Duree;
    }
}

// The amplitude is the end minus the start, and 0 while there is no end.
TEST_F(RapportTest, DayBoundsAndAmplitude) {
    TRapportActiviteJour& jour = space.Create<TRapportActiviteJour>();
    const TDateTime dd = EncodeDateTime(2009, 3, 2, 6, 30, 0);
    jour.SetDD(dd);
    EXPECT_EQ(jour.GetAmplitude(), 0);  // no end yet
    // An end equal to the start is shown as a day without activity: both times and the end date
    // become dashes, but the start date stays.
    jour.SetDF(dd);
    EXPECT_EQ(jour.GetTXT_HeureDebut(), "-");
    EXPECT_EQ(jour.GetTXT_HeureFin(), "-");
    EXPECT_EQ(jour.GetTXT_DateFin(), "-");
    EXPECT_EQ(jour.GetTXT_DateDebut(), "02/03/2009");
    jour.SetDF(dd + 12.25 * kHeure);
    EXPECT_EQ(jour.GetTXT_HeureDebut(), "06:30:00");
    EXPECT_EQ(jour.GetTXT_HeureFin(), "18:45:00");
    EXPECT_EQ(jour.GetTXT_DateFin(), "02/03/2009");
    EXPECT_EQ(jour.GetTXT_Amplitude(), "12:15");
    // A missing start date gives one blank, not the dash used for the other texts.
    jour.SetDD(0);
    EXPECT_EQ(jour.GetTXT_DateDebut(), " ");
}

// Second availability alone does not make a service. Once there are 2 hours of driving, its hour
// is counted too: 2 + 1 = 3:00.
TEST_F(RapportTest, ServiceLeftOutWhenOnlySecondAvailability) {
    TRapportActiviteJour& jour = space.Create<TRapportActiviteJour>();
    jour.SetDispo2(kHeure);
    EXPECT_EQ(jour.GetTXT_Dispo2(), "1:00");
    EXPECT_EQ(jour.GetTXT_Service(), "-");
    jour.SetConduite(2 * kHeure);
    EXPECT_EQ(jour.GetTXT_Service(), "3:00");
    EXPECT_EQ(jour.GetTXT_Kms(), "-");
    jour.SetKms(412);
    EXPECT_EQ(jour.GetTXT_Kms(), "412");
}

TEST_F(RapportTest, WeekKeyFromMondayToSunday) {
    TRapportActiviteJour& jour = space.Create<TRapportActiviteJour>();
    TRapportActiviteVehiculeJour& jourVehicule = space.Create<TRapportActiviteVehiculeJour>();
    // Sets the same date on a driver's day and a vehicle's day and checks that both give the same
    // key, so each date below tests the two classes.
    auto cle = [&](TDateTime date) {
        jour.SetDD(date);
        jourVehicule.SetDateJour(date);
        EXPECT_EQ(jourVehicule.GetNumeroSemaine(), jour.GetNumeroSemaine());
        return jour.GetNumeroSemaine();
    };
    // 2 March 2009 is a Monday. Sunday 8 March at 23:59 still has its key, the next midnight has
    // one more, and Sunday 1 March one less.
    const std::int32_t lundi = cle(EncodeDateTime(2009, 3, 2, 0, 0, 0));
    EXPECT_EQ(cle(EncodeDateTime(2009, 3, 8, 23, 59, 0)), lundi);
    EXPECT_EQ(cle(EncodeDateTime(2009, 3, 9, 0, 0, 0)), lundi + 1);
    EXPECT_EQ(cle(EncodeDateTime(2009, 3, 1, 12, 0, 0)), lundi - 1);
    // Monday 25 December and Sunday 31 December 1899 are days -5 and 1. Counted from Monday 1
    // January 1900 (day 2) they are -7 and -1, which a division rounding towards zero would put in
    // different weeks.
    EXPECT_EQ(cle(EncodeDate(1899, 12, 25)), cle(EncodeDate(1899, 12, 31)));  // before day 0
}

TEST_F(RapportTest, WeekSumsOverItsDays) {
    TRapportActiviteSemaine& semaine = space.Create<TRapportActiviteSemaine>();
    EXPECT_EQ(semaine.GetTXT_Conduite(), "-");
    EXPECT_EQ(semaine.GetTXT_Kms(), "-");
    TRapportActiviteJour& lundi = Jour(semaine, EncodeDateTime(2009, 3, 2, 6, 0, 0));
    lundi.SetConduite(4.5 * kHeure);
    lundi.SetTravail(kHeure);
    lundi.SetDispo2(0.5 * kHeure);
    lundi.SetKms(300);
    lundi.SetDF(lundi.GetDD() + 10 * kHeure);
    TRapportActiviteJour& mardi = Jour(semaine, EncodeDateTime(2009, 3, 3, 6, 0, 0));
    mardi.SetConduite(kHeure);
    mardi.SetDispo(0.25 * kHeure);
    mardi.SetHeuresNuit(2 * kHeure);
    EXPECT_EQ(semaine.GetConduite(), 5.5 * kHeure);
    EXPECT_EQ(semaine.GetTXT_Conduite(), "5:30");
    EXPECT_EQ(semaine.GetTXT_Travail(), "1:00");
    EXPECT_EQ(semaine.GetTXT_Dispo(), "0:15");
    EXPECT_EQ(semaine.GetTXT_Dispo2(), "0:30");
    EXPECT_EQ(semaine.GetTXT_Service(), "7:15");
    EXPECT_EQ(semaine.GetTXT_Amplitude(), "10:00");
    EXPECT_EQ(semaine.GetTXT_HeuresNuit(), "2:00");
    EXPECT_EQ(semaine.GetTXT_Kms(), "300");
    mardi.SetConduite(2 * kHeure);  // a day's change reaches the week
    EXPECT_EQ(semaine.GetTXT_Conduite(), "6:30");
    // This value is set on the week itself and is not summed: the days hold only 6.5 hours of
    // driving.
    semaine.SetConduiteSur2Semaines(20 * kHeure);
    EXPECT_EQ(semaine.GetTXT_ConduiteSur2Semaines(), "20:00");
}

// The crew member's times have their own columns: one hour of DispoEquipier leaves Dispo at a
// dash. The second day carries only a distance, so the week shows 120 + 30 = 150 km with the
// driving of the first day.
TEST_F(RapportTest, VehicleDayAndWeek) {
    TRapportActiviteVehiculeSemaine& semaine = space.Create<TRapportActiviteVehiculeSemaine>();
    TRapportActiviteVehiculeJour& jour = semaine.GetrJour().AddNew();
    jour.SetDateJour(EncodeDate(2009, 3, 2));
    jour.SetConduite(3 * kHeure);
    jour.SetDispoEquipier(kHeure);
    jour.SetTravailEquipier(0.5 * kHeure);
    jour.SetKms(120);
    semaine.GetrJour().AddNew().SetKms(30);
    EXPECT_EQ(jour.GetTXT_DateJour(), "02/03/2009");
    EXPECT_EQ(jour.GetTXT_Conduite(), "3:00");
    EXPECT_EQ(jour.GetTXT_Travail(), "-");
    EXPECT_EQ(jour.GetTXT_DispoEquipier(), "1:00");
    EXPECT_EQ(semaine.GetTXT_Conduite(), "3:00");
    EXPECT_EQ(semaine.GetTXT_TravailEquipier(), "0:30");
    EXPECT_EQ(semaine.GetTXT_DispoEquipier(), "1:00");
    EXPECT_EQ(semaine.GetTXT_Dispo(), "-");
    EXPECT_EQ(semaine.GetTXT_Kms(), "150");
}

TEST_F(RapportTest, MileageLinesInLocalTime) {
    // The settings are reached through a function and not through the report line, so they must be
    // in place before the texts are read. With 2 hours added, 22:30 on 2 March becomes 00:30 on 3
    // March.
    GetDateSettings().EnableLocalTime = true;
    GetDateSettings().OffsetHours = 2;
    TRapportKilometrageVehicule& ligne = space.Create<TRapportKilometrageVehicule>();
    ligne.SetStartDateGMT(EncodeDateTime(2009, 3, 2, 22, 30, 0));
    ligne.SetEndDateGMT(EncodeDateTime(2009, 3, 3, 6, 0, 0));
    EXPECT_EQ(ligne.GetStartDateTXT(), "03/03/2009 00:30:00");
    EXPECT_EQ(ligne.GetEndDateTXT(), "03/03/2009 08:00:00");
    TRapportKilometrageVehiculeEcart& ecart = space.Create<TRapportKilometrageVehiculeEcart>();
    // Adding the line at this end must also set rEcart at the other end.
    ecart.GetrKilometrage().Add(&ligne);
    EXPECT_EQ(ligne.GetrEcart(), &ecart);
    ecart.SetStartDateGMT(EncodeDateTime(2009, 3, 2, 10, 0, 0));
    // A duration is not shifted to local time: 0.75 hour stays 0:45.
    ecart.SetConduiteSC(0.75 * kHeure);
    EXPECT_EQ(ecart.GetStartDateTXT(), "02/03/2009 12:00:00");
    EXPECT_EQ(ecart.GetConduiteSC_TXT(), "0:45");
}

}  // namespace
}  // namespace karvelon::controltest
