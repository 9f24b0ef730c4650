// The control: creation defaults, derived members by place type, counters, searches.
#include <gtest/gtest.h>

#include "model/control/tests/ControleFixture.h"

namespace karvelon::controltest {
namespace {

// Exercises a control through its setters and reads back what it derives from its own members, its
// drivers, vehicles, readings and infringements, and from the fake shell. Most tests start from
// NouveauControle, add children with AddNew and then change one input to see the derived value
// follow. Two kinds of source matter: model members, and the shell or the installed texts, which
// lie outside the model and are read anew. The searches at the end return the child itself, or
// null when nothing matches.
class ControleDerivesTest : public ControleTest {
protected:
    // The driver is added to the control's list before its names are set, so derived texts must
    // follow later changes to a driver already in place.
    TConducteur& Conducteur(TControle& controle, const char* nom, const char* prenom) {
        TConducteur& conducteur = controle.GetrConducteur().AddNew();
        conducteur.SetNom(nom);
        conducteur.SetPrenom(prenom);
        return conducteur;
    }
    // The gravity is not given here: it comes from the shell's Gravites table through the natinf
    // code. The retenue flag decides which of the two groups of counters the infringement falls
    // in.
    TInfraction& Infraction(TConducteur& conducteur, const char* natinf, bool retenue) {
        TInfraction& infraction = conducteur.GetrInfraction().AddNew();
        infraction.SetNATINF(natinf);
        infraction.SetFlagOk(retenue);
        return infraction;
    }
};

TEST_F(ControleDerivesTest, NewControlTakesItsCreationDefaults) {
    // Set before the control is created, because the start of the period is worked out at creation
    // from the session's place type.
    shell.SessionLieuType = 2;
    TControle& controle = space.Create<TControle>();
    EXPECT_EQ(controle.GetControleDate(), shell.Now);
    EXPECT_EQ(controle.GetFinPeriodeControle(), shell.Now);
    EXPECT_EQ(controle.GetDebutPeriodeControle(), shell.DebutPeriode);
    // The fake starts at -99, so finding 2 proves that the period start was asked for with the
    // session's type.
    EXPECT_EQ(shell.LieuTypeDemande, 2);
    EXPECT_EQ(controle.GetVisu_DateAffichage(), 0);
    EXPECT_EQ(controle.GetVisu_OngletActivite(), -1);
    EXPECT_EQ(controle.GetLocationType(), -1);
    EXPECT_EQ(controle.GetServiceType(), -1);
    EXPECT_EQ(controle.GetTransportType(), -1);
    EXPECT_EQ(controle.GetTypeTachygraphe(), 0);
    EXPECT_EQ(controle.GetIDFuseauHoraire(), 105);
    // A creation default counts as a given value: the member is not null, unlike one cleared with
    // SetMemberNull.
    EXPECT_FALSE(controle.IsMemberNull(TControle::miControleDate));
}

TEST_F(ControleDerivesTest, ControlWithoutDriversCountsNothing) {
    TControle& controle = NouveauControle();
    EXPECT_EQ(controle.GetBGCh1(), "");
    EXPECT_EQ(controle.GetBGCh2(), "");
    EXPECT_EQ(controle.GetNbJourActivitesCalc(), 0);
    EXPECT_EQ(controle.GetcalcConducteurNb(), 0);
    // Read by member index rather than by getter, so the generic access to derived members is
    // checked along with the zero they give for a control without drivers.
    for (int index : {TControle::miRecapInf_Retenues_NbTotal, TControle::miRecapInf_Retenues_NbGraviteIM,
                      TControle::miRecapInf_Retenues_NbGraviteIG, TControle::miRecapInf_Retenues_NbGraviteITG,
                      TControle::miRecapInf_NonRetenues_NbGraviteIM, TControle::miRecapInf_NonRetenues_NbGraviteIG,
                      TControle::miRecapInf_NonRetenues_NbGraviteITG, TControle::miRecapInf_NonRetenues_NbTotal})
        EXPECT_EQ(ModelValueAs<std::int32_t>(controle.MemberValue(index)), 0);
    EXPECT_FALSE(controle.GetInfractionCalculOk());
    EXPECT_EQ(controle.GetLieuTXT(), "");
}

TEST_F(ControleDerivesTest, PlaceTypeChoosesKindPeriodEndAndTexts) {
    struct Case {
        std::int32_t LieuType;
        const char* RouE;
        bool Route;
        TDateTime FinCalc;
        TDateTime FinEdition;
        const char* Departement;
        const char* DateToStr;
    };
    const TDateTime date = EncodeDateTime(2009, 3, 5, 14, 7, 9);
    const TDateTime fin = EncodeDateTime(2009, 3, 4, 18, 30, 0);
    // For types 0 and 1 the calculated end is the control date cut to midnight, 5 March 00:00,
    // while the printed end is the stored one, 4 March 18:30. For the other types both are the
    // control date with its time and the stored end is ignored. The department appears for types 2
    // and 3 alone, though it is set throughout.
    const Case cases[] = {
        {-1, "", false, date, date, "", "05/03/2009 14:07:09"},
        {0, "E", false, EncodeDate(2009, 3, 5), fin, "", "05/03/2009"},
        {1, "E", false, EncodeDate(2009, 3, 5), fin, "", "05/03/2009"},
        {2, "R", true, date, date, "13", "05/03/2009 14:07:09"},
        {3, "R", true, date, date, "13", "05/03/2009 14:07:09"},
    };
    TControle& controle = NouveauControle();
    // The letters expected in the RouE column are the ones given here.
    controle.SetLang_E("E");
    controle.SetLang_R("R");
    controle.SetControleDate(date);
    controle.SetFinPeriodeControle(fin);
    controle.SetLieuDepartement_Code("13");
    // One control goes through all the place types, so a derived value left over from the previous
    // type would show up as a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.LieuType);
        controle.SetLieuType(c.LieuType);
        EXPECT_EQ(controle.GetCalc_TypeDeControle_RouE(), c.RouE);
        EXPECT_EQ(controle.GetCalc_TypeDeControle_isRoute(), c.Route);
        EXPECT_EQ(controle.GetFinPeriodeControleCalc(), c.FinCalc);
        EXPECT_EQ(controle.GetFinPeriodeControleCalcEdition(), c.FinEdition);
        EXPECT_EQ(controle.GetLieuDepartementTXT(), c.Departement);
        EXPECT_EQ(controle.GetControleDateToStr(), c.DateToStr);
    }
    // The loop leaves the control at type 3, whose text carried the time so far. Nothing in the
    // control changes between the two reads, only the shell's answer.
    shell.DateWithTime = false;  // read at each time
    EXPECT_EQ(controle.GetControleDateToStr(), "05/03/2009");
}

TEST_F(ControleDerivesTest, TransportAndTachographTexts) {
    struct Case {
        std::int32_t TransportType;
        bool AVide;
        const char* Nature;
    };
    // The prefix for an empty run is put before whatever the type gives: with type -1 nothing
    // follows it, and the text ends after the dash. A type beyond the known ones, such as 7, gives
    // no text instead of failing.
    const Case cases[] = {
        {0, false, "National"},         {1, false, "International"}, {2, false, "Cabotage"},
        {2, true, "A vide - Cabotage"}, {-1, true, "A vide - "},     {7, false, ""},
    };
    TControle& controle = NouveauControle();
    for (const Case& c : cases) {
        controle.SetTransportType(c.TransportType);
        controle.SetAVide(c.AVide);
        EXPECT_EQ(controle.GetNatureDeplacement_String(), c.Nature) << c.TransportType << " " << c.AVide;
    }
    // Indexed by the type itself; the last entry is the empty text expected for 4, a value past
    // the known kinds.
    const char* tachygraphes[] = {"Analogique", "Numérique", "Sans", "Les deux", ""};
    for (int type = 0; type <= 4; ++type) {
        controle.SetTypeTachygraphe(type);
        EXPECT_EQ(controle.GetTypeTachygraphe_String(), tachygraphes[type]);
    }
}

TEST_F(ControleDerivesTest, InstalledTextsAreReadAtEachTime) {
    struct Anglais : IControleTextes {
        std::string GetNational() const override { return "Domestic"; }
        std::string GetAVide() const override { return "Empty"; }
    } anglais;
    TControle& controle = NouveauControle();
    controle.SetTransportType(0);
    controle.SetAVide(true);
    EXPECT_EQ(controle.GetNatureDeplacement_String(), "A vide - National");
    // No member of the control changes here, so a text kept from the first read would still say "A
    // vide - National".
    SetControleTextes(&anglais);
    EXPECT_EQ(controle.GetNatureDeplacement_String(), "Empty - Domestic");
}

TEST_F(ControleDerivesTest, DatesPeriodAndDaysAsText) {
    TControle& controle = NouveauControle();
    controle.SetLieuType(3);
    controle.SetStartTextControlePeriode("Contrôle période");
    EXPECT_EQ(controle.GetEd_DateTxt(), "05/03/2009");
    EXPECT_EQ(controle.GetEd_HeureTxt(), "14:07:09");
    // The period runs from 5 February to 5 March 2009. February has 28 days that year, so the
    // dates are 28 days apart, and counting both end days gives 29.
    EXPECT_EQ(controle.GetNbJourAnalyses(), 29);
    EXPECT_EQ(controle.GetTextControlePeriode(), "Contrôle période: 05/02/2009 - 05/03/2009");
    EXPECT_EQ(controle.GetEd_HeureFinControleTxt(), "");  // never given: blank, not midnight
    controle.SetHeureFinControle(EncodeTime(15, 30, 0));
    EXPECT_EQ(controle.GetEd_HeureFinControleTxt(), "15:30:00");
    // A null control date gives a single blank, not the empty text that a missing end time gives.
    controle.SetMemberNull(TControle::miControleDate);
    EXPECT_EQ(controle.GetEd_DateTxt(), " ");
}

TEST_F(ControleDerivesTest, DriversGiveTheSummaryTextsAndCounts) {
    TControle& controle = NouveauControle();
    Conducteur(controle, "Dupont", "Élise");
    // Name and first name are joined by two blanks. They stay when the first name is empty, hence
    // the trailing blanks expected for the company below.
    EXPECT_EQ(controle.GetBGCh1(), "Dupont  Élise");
    EXPECT_EQ(controle.GetBGCh2(), "");
    TConducteur& entreprise = Conducteur(controle, "Société", "");
    // A company sits in the same list as the drivers. It still fills the second summary text and
    // the full count of 2, and is left out only of the count without companies, which gives 1.
    entreprise.SetisEntreprise(true);
    EXPECT_EQ(controle.GetBGCh2(), "Société  ");
    EXPECT_EQ(controle.GetcalcConducteurNb(), 2);
    EXPECT_EQ(controle.GetcalcConducteurNb_WithoutEntreprise(), 1);
    controle.GetrConducteur()[0]->SetPrenom("Anne");  // the kept text follows
    EXPECT_EQ(controle.GetBGCh1(), "Dupont  Anne");
    controle.GetrVehicule().AddNew();
    EXPECT_EQ(controle.GetcalcVehiculeNb(), 1);
}

TEST_F(ControleDerivesTest, DaysOfActivitiesAreSummedAndStored) {
    TControle& controle = NouveauControle();
    controle.SetLieuType(3);
    controle.SetControleDate(EncodeDateTime(2009, 3, 25, 12, 0, 0));
    // With place type 3 the period ends at the control date, so it runs from 15 to 25 March.
    controle.SetDebutPeriodeControle(EncodeDateTime(2009, 3, 15, 10, 0, 0));
    for (int i = 0; i < 2; ++i) {
        TLecture& lecture = Conducteur(controle, "A", "B").GetrLecture().AddNew();
        // Both readings begin on 10 March, before the period, and only their days from 15 March on
        // count. The first ends on the 20th and gives 6 days (15 to 20), the second on the 19th
        // and gives 5.
        lecture.SetactivityStartDate(EncodeDateTime(2009, 3, 10, 8, 0, 0));
        lecture.SetactivityEndDate(EncodeDateTime(2009, 3, 20 - i, 18, 0, 0));
    }
    // The days are added up per driver, so 15 to 19 March, covered by both, count twice: 6 + 5 =
    // 11.
    EXPECT_EQ(controle.GetNbJourActivitesCalc(), 6 + 5);
    // Read after the calculated count, whose result the stored member must now hold.
    EXPECT_EQ(controle.Getnbjouractivites(), 11);
}

TEST_F(ControleDerivesTest, ReadingsOfDriversAndVehiclesByKind) {
    struct Case {
        const char* Conducteur;
        const char* Vehicule;
        bool Disque;
        bool ArchiveConducteur;
        bool ArchiveVehicule;
    };
    // The code and its owner both matter. CC on a driver and TT on a vehicle raise the two archive
    // flags, while TF on a driver and CF on a vehicle raise none.
    const Case cases[] = {
        {"4A", "", true, false, false},
        {"CC", "TT", false, true, true},
        {"TF", "CF", false, false, false},  // a vehicle-unit file held by a driver counts for neither
        {"", "", false, false, false},
    };
    for (const Case& c : cases) {
        // A new control for each case: readings add up in a control, and a flag raised by an
        // earlier row would stay true.
        TControle& controle = NouveauControle();
        controle.GetrConducteur().AddNew().GetrLecture().AddNew().SetSourceType(c.Conducteur);
        controle.GetrVehicule().AddNew().GetrLecture().AddNew().SetSourceType(c.Vehicule);
        SCOPED_TRACE(std::string(c.Conducteur) + "/" + c.Vehicule);
        EXPECT_EQ(controle.GetAvecLectureDisque(), c.Disque);
        EXPECT_EQ(controle.GetAvecArchiveConducteur(), c.ArchiveConducteur);
        EXPECT_EQ(controle.GetAvecArchiveVehicule(), c.ArchiveVehicule);
    }
}

TEST_F(ControleDerivesTest, InfringementsCountedByRetentionAndGravity) {
    // The codes map to the three gravity counters: 1 to IM, 2 to IG and 3 to ITG. Code 999 is
    // absent on purpose, and the fake shell then answers -1.
    shell.Gravites = {{"100", 1}, {"200", 2}, {"300", 3}};
    TControle& controle = NouveauControle();
    TConducteur& premier = Conducteur(controle, "A", "B");
    TConducteur& second = Conducteur(controle, "C", "D");
    Infraction(premier, "100", true);
    Infraction(premier, "200", true);
    Infraction(second, "300", true);
    Infraction(second, "999", true);  // no gravity
    Infraction(second, "100", false);
    Infraction(second, "300", false);
    Infraction(premier, "300", false);
    // The total is not the sum of the three gravities: the retained ones are 100, 200, 300 and
    // 999, which makes 4, but 999 enters no gravity counter and those add up to 3.
    EXPECT_EQ(controle.GetRecapInf_Retenues_NbTotal(), 4);
    EXPECT_EQ(controle.GetRecapInf_Retenues_NbGraviteIM(), 1);
    EXPECT_EQ(controle.GetRecapInf_Retenues_NbGraviteIG(), 1);
    EXPECT_EQ(controle.GetRecapInf_Retenues_NbGraviteITG(), 1);
    EXPECT_EQ(controle.GetRecapInf_NonRetenues_NbTotal(), 3);
    EXPECT_EQ(controle.GetRecapInf_NonRetenues_NbGraviteIM(), 1);
    EXPECT_EQ(controle.GetRecapInf_NonRetenues_NbGraviteIG(), 0);
    // Both dropped 300 count, one from each driver, so the counters gather the infringements of
    // the whole control.
    EXPECT_EQ(controle.GetRecapInf_NonRetenues_NbGraviteITG(), 2);
    // With a gravity of 2, code 999 joins 200 among the retained IG and the count goes from 1 to
    // 2, though no infringement was touched.
    shell.Gravites["999"] = 2;  // the reference model is read at each time
    EXPECT_EQ(controle.GetRecapInf_Retenues_NbGraviteIG(), 2);
}

TEST_F(ControleDerivesTest, AnnexOfTheFirstVehicleCheck) {
    TControle& controle = NouveauControle();
    EXPECT_FALSE(controle.GetAnnexeCT());
    TVehicule& premier = controle.GetrVehicule().AddNew();
    TVehicule& second = controle.GetrVehicule().AddNew();
    // Having a vehicle is not enough: a check with no item filled in asks for no annex.
    EXPECT_FALSE(controle.GetAnnexeCT());
    premier.SetCTTransparenceFenetres("NC");  // not one of the twelve
    second.SetCTFreinage("NC");               // not the first vehicle
    EXPECT_FALSE(controle.GetAnnexeCT());
    // An "OK" suffices, so the annex does not depend on a failed item, only on one of the twelve
    // being filled in for the first vehicle.
    premier.SetCTSuspension("OK");
    EXPECT_TRUE(controle.GetAnnexeCT());
}

// ---- searches ----

TEST_F(ControleDerivesTest, DriverByCardNumberComparesFourteenCharacters) {
    TControle& controle = NouveauControle();
    Conducteur(controle, "A", "B").SetDCNumero("F1000000123456");
    TConducteur& court = Conducteur(controle, "C", "D");
    court.SetDCNumero("F10000");
    // The number asked for has 16 characters. Its first 14, F1000000123456, equal the stored
    // number, and the last two are ignored.
    EXPECT_EQ(controle.FindConducteur("F", "F100000012345601")->GetNom(), "A");
    // The long number of the first driver also begins with F10000, yet the second driver is found:
    // a short number is not taken as a prefix.
    EXPECT_EQ(controle.FindConducteur("", "F10000"), &court);
    // Differs from the stored number in the fourteenth character, the last one compared.
    EXPECT_EQ(controle.FindConducteur("", "F1000000123457"), nullptr);
    // One character longer than the second driver's F10000, and well within fourteen, so the extra
    // character counts and nothing matches.
    EXPECT_EQ(controle.FindConducteur("", "F100001"), nullptr);
}

TEST_F(ControleDerivesTest, VehicleByRegistrationIgnoresUnderscoresBlanksAndCase) {
    TControle& controle = NouveauControle();
    TVehicule& vehicule = controle.GetrVehicule().AddNew();
    // Compared as AB123CD once the underscore and the blank are dropped and the case is set aside.
    vehicule.SetImmatriculation("AB_123 cd");
    vehicule.SetidOption7(7);
    EXPECT_EQ(controle.FindVehicule("F", "ab123CD"), &vehicule);
    // Blanks go, but a hyphen is kept: AB-123CD is not AB123CD.
    EXPECT_EQ(controle.FindVehiculeByImmatriculation(" A B-123CD"), nullptr);
    EXPECT_EQ(controle.FindVehiculeByImmatriculation("AB 123_CD"), &vehicule);
    EXPECT_EQ(controle.FindVehiculeByIdOption7(7), &vehicule);
    EXPECT_EQ(controle.FindVehiculeByIdOption7(8), nullptr);
}

TEST_F(ControleDerivesTest, DriverByNameFirstNamesAndBirthDate) {
    TControle& controle = NouveauControle();
    const TDateTime naissance = EncodeDate(1970, 5, 17);
    TConducteur& jean = Conducteur(controle, "Martin", "Jean");
    jean.SetNaissance(naissance);
    TConducteur& paul = Conducteur(controle, "MARTIN", "Pierre Élie");
    paul.SetNaissance(naissance);
    paul.SetidOption7(3);
    // One first name in common is enough: "élie" matches the second driver's "Élie" without regard
    // to case, and "Marc" may stay unmatched.
    EXPECT_EQ(controle.FindConducteurByNomPrenomDatenaissance("martin", "Marc élie", naissance), &paul);
    // Both drivers share a first name with this request and the second one is expected, so a
    // change to the order of the search can break this line.
    EXPECT_EQ(controle.FindConducteurByNomPrenomDatenaissance("Martin", "Pierre Jean", naissance), &paul);
    // One day off the birth date is enough to refuse a driver whose names match.
    EXPECT_EQ(controle.FindConducteurByNomPrenomDatenaissance("Martin", "Jean", naissance + 1), nullptr);
    EXPECT_EQ(controle.FindConducteurByNomPrenomDatenaissance("Durand", "Jean", naissance), nullptr);
    // Without a first name there is nothing to share, so the name and birth date alone find
    // nobody.
    EXPECT_EQ(controle.FindConducteurByNomPrenomDatenaissance("Martin", "", naissance), nullptr);
    EXPECT_EQ(controle.FindConducteurByIdOption7(3), &paul);
}

}  // namespace
}  // namespace karvelon::controltest
