// Infringements and their summary lines.
#include <gtest/gtest.h>

#include "model/control/tests/ControleFixture.h"

namespace karvelon::controltest {
namespace {

// Checks the values an infringement derives, such as its deviation, rest length, local times, fine
// and picture, then the summary lines built on infringements. An infringement is created alone in
// the space when its own members suffice, and under a driver of a control when it has to ask that
// control. The retained and dropped summary classes run through the same typed tests, and the EU
// counters are reached both by member and by code.
TEST_F(ControleTest, DeviationFromTheNorm) {
    struct Case {
        std::int32_t TypeData;
        TDateTime Norme;
        TDateTime Valeur;
        const char* Ecart;
    };
    const TDateTime heure = 1.0 / 24;
    // Type 0 is a duration in hours and minutes with the sign at the end: 10:30 against 9:00 gives
    // "1:30+", and hours run past 24. Type 1 is a number cut towards zero: 3.2 - 6 = -2.8 gives
    // "2-", and 0.7 too many still shows "0+". An exact match has no sign, and other types give no
    // text.
    const Case cases[] = {
        {0, 9 * heure, 10.5 * heure, "1:30+"}, {0, 9 * heure, 8 * heure, "1:00-"},
        {0, 9 * heure, 9 * heure, "0:00"},     {0, 0, 30 * heure, "30:00+"},
        {1, 6, 6.7, "0+"},                     {1, 6, 3.2, "2-"},
        {-1, 6, 8, ""},                        {2, 6, 8, ""},
    };
    TInfraction& infraction = space.Create<TInfraction>();
    for (const Case& c : cases) {
        infraction.SetTypeData(c.TypeData);
        infraction.SetNormeVal(c.Norme);
        infraction.SetDureeVal(c.Valeur);
        EXPECT_EQ(infraction.GetEcart(), c.Ecart) << c.TypeData << " " << c.Norme << " " << c.Valeur;
    }
}

TEST_F(ControleTest, LengthOfTheRest) {
    struct Case {
        TDateTime Debut;
        TDateTime Fin;
        const char* Texte;
    };
    const TDateTime soir = EncodeDateTime(2009, 3, 4, 22, 0, 0);
    // Hours take at least two digits and are not wrapped into days, so 30 hours 5 minutes reads
    // "30:05". A rest that ends when it starts, or before, gives an empty text rather than a zero
    // or negative length.
    const Case cases[] = {
        {soir, EncodeDateTime(2009, 3, 5, 7, 15, 0), "09:15"},
        {soir, soir + 30.0 / 24 + 5.0 / 1440, "30:05"},
        {soir, soir + 5.0 / 1440 + 59.0 / 86400, "00:05"},  // seconds dropped
        {soir, soir, ""},
        {soir, soir - 1, ""},
    };
    TInfraction& infraction = space.Create<TInfraction>();
    for (const Case& c : cases) {
        infraction.SetDebutRepos(c.Debut);
        infraction.SetFinRepos(c.Fin);
        EXPECT_EQ(infraction.GetDureeReposStr(), c.Texte);
    }
}

TEST_F(ControleTest, LocalTimesWrittenBackAsUtc) {
    GetDateSettings().EnableLocalTime = true;
    GetDateSettings().EnableSummerTime = true;
    // One hour of offset plus one of summer time on 1 July makes two, so 10:00 local is stored as
    // 08:00 UTC. The settings must be in place before the local setters run, since these convert
    // at once.
    GetDateSettings().OffsetHours = 1;
    TInfraction& infraction = space.Create<TInfraction>();
    const TDateTime local = EncodeDateTime(2009, 7, 1, 10, 0, 0);
    const TDateTime utc = EncodeDateTime(2009, 7, 1, 8, 0, 0);
    infraction.SetDebutLocal(local);
    infraction.SetFinLocal(local + 1);
    infraction.SetDebutReposLocal(local + 2);
    infraction.SetFinReposLocal(local + 3);
    EXPECT_DOUBLE_EQ(infraction.GetDebut(), utc);
    EXPECT_DOUBLE_EQ(infraction.GetFin(), utc + 1);
    EXPECT_DOUBLE_EQ(infraction.GetDebutRepos(), utc + 2);
    EXPECT_DOUBLE_EQ(infraction.GetFinRepos(), utc + 3);
    EXPECT_DOUBLE_EQ(infraction.GetDebutLocal(), local);
    // Only the UTC value is stored: with local time off, the local getter gives it back unshifted.
    GetDateSettings().EnableLocalTime = false;  // the settings are read at each time
    EXPECT_DOUBLE_EQ(infraction.GetDebutLocal(), utc);
}

TEST_F(ControleTest, FineAmountOnlyForARetainedInfringement) {
    TInfraction& infraction = space.Create<TInfraction>();
    infraction.SetMontant(135);
    // A new infringement is not retained, so its fine counts for nothing until FlagOk is set.
    EXPECT_EQ(infraction.GetMontantIfAmendeRetenue(), 0);
    infraction.SetFlagOk(true);
    EXPECT_EQ(infraction.GetMontantIfAmendeRetenue(), 135);
}

TEST_F(ControleTest, InfringementPictureOnlyWhenTheControlAsksForIt) {
    TControle& controle = NouveauControle();
    TInfraction& infraction = controle.GetrConducteur().AddNew().GetrInfraction().AddNew();
    EXPECT_TRUE(infraction.GetImageGraph().Bytes.empty());
    // The control's switch is looked at before the drawing is asked for, so a report without
    // graphics costs no drawing.
    EXPECT_EQ(formes.Demandes, 0);
    controle.SetRapportAvecGraphique(true);
    EXPECT_EQ(infraction.GetImageGraph().Bytes, (std::vector<std::uint8_t>{'B', 'M'}));
    EXPECT_EQ(formes.Demandes, 1);
    // With no driver there is no control to ask, and the picture is empty rather than an error.
    EXPECT_TRUE(space.Create<TInfraction>().GetImageGraph().Bytes.empty());  // no driver
}

// The summary lines of retained and of dropped infringements behave alike.
template <class Recap>
class RecapTest : public ControleTest {};
using RecapClasses = ::testing::Types<TRecapInfraction, TRecapInfractionFlagNotOk>;
// Each TYPED_TEST below runs once per class in RecapClasses, so both must keep the same members.
TYPED_TEST_SUITE(RecapTest, RecapClasses);

TYPED_TEST(RecapTest, ReportOrFixedFineFlags) {
    // The base class depends on the type parameter, so its space needs this-> and the call needs
    // the template keyword to compile.
    TypeParam& recap = this->space.template Create<TypeParam>();
    EXPECT_FALSE(recap.GetProcesVerbal());
    recap.SetPVouAF("PV");
    EXPECT_TRUE(recap.GetProcesVerbal());
    EXPECT_FALSE(recap.GetAmendeForfaitaire());
    // Both flags are views of the one text PVouAF, so setting this one replaces "PV" and clears
    // the other flag.
    recap.SetAmendeForfaitaire(true);
    EXPECT_EQ(recap.GetPVouAF(), "AF");
    EXPECT_FALSE(recap.GetProcesVerbal());
    // Clears the text even though it holds "AF" at this point: turning this flag off removes
    // either choice.
    recap.SetProcesVerbal(false);
    EXPECT_EQ(recap.GetPVouAF(), "");
    recap.SetProcesVerbal(true);
    EXPECT_EQ(recap.GetPVouAF(), "PV");
}

TYPED_TEST(RecapTest, DepositAndCodeTexts) {
    TypeParam& recap = this->space.template Create<TypeParam>();
    EXPECT_TRUE(recap.IsMemberNull(TypeParam::miConsignation));
    EXPECT_EQ(recap.GetEd_Consignation(), "-");
    // Currency units are ten-thousandths: 1350000 / 10000 = 135.00.
    recap.SetConsignation(TCurrency::FromUnits(1350000));
    EXPECT_EQ(recap.GetEd_Consignation(), "135.00€");
    auto virgule = std::make_unique<TZemFormatSettings>();
    virgule->DecimalSeparator = ",";
    // The settings take ownership of the new object, and the next read already uses its comma,
    // with the deposit unchanged.
    SetZemFormatSettings(std::move(virgule));
    EXPECT_EQ(recap.GetEd_Consignation(), "135,00€");
    // A zero deposit is shown like one never given, although it has now been set.
    recap.SetConsignation(TCurrency());
    EXPECT_EQ(recap.GetEd_Consignation(), "-");
    EXPECT_EQ(recap.GetEd_NATINF(), "<<Aucun>>");
    recap.SetNATINF("11223");
    EXPECT_EQ(recap.GetEd_NATINF(), "11223");
}

TEST_F(ControleTest, EuCountersAndTheirTexts) {
    TRecapInfractionEU& recap = space.Create<TRecapInfractionEU>();
    EXPECT_EQ(recap.GetnbB3_TXT(), "");
    recap.SetnbB3(12);
    EXPECT_EQ(recap.GetnbB3_TXT(), "12");
    // Codes are found without regard to case, and the counter is the same value as the member.
    EXPECT_EQ(recap.GetCounter("b3"), 12);
    recap.SetCounter("TOTAL", 5);
    EXPECT_EQ(recap.GetnbTOTAL_TXT(), "5");
    recap.SetCounter("d13", 1);
    EXPECT_EQ(recap.GetnbD13_TXT(), "1");
    // Guards the list of codes: each one it names must lead to a counter.
    for (const std::string& code : TRecapInfractionEU::Codes()) EXPECT_NO_THROW(recap.GetCounter(code)) << code;
    EXPECT_THROW(recap.GetCounter("L3"), EModelError);
    // The text members are not counters: only a bare code is accepted, and anything else throws,
    // the empty code included.
    EXPECT_THROW(recap.SetCounter("B3_TXT", 1), EModelError);
    EXPECT_THROW(recap.GetCounter(""), EModelError);
}

}  // namespace
}  // namespace karvelon::controltest
