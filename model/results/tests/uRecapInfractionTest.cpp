// Infringement summaries of a control: the lines of kept and of all infringements, a driver's
// lines, the EU counters of the drivers and of the control.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/results/tests/RecapFixture.h"
#include "tacho/model/zemLocalisation.h"

namespace karvelon::recaptest {
namespace {

// A line's code, count and name, in list order.
struct Ligne {
    std::string natinf;
    std::int32_t nombre;
    // Holds the Nature of a control's line or the Intitule of a driver's line, so both kinds
    // compare as the same type.
    std::string nom;
    bool operator==(const Ligne&) const = default;
};

// Found by the test library through the argument's namespace, so a failed comparison shows "11111
// x2 Conduite UE" instead of raw bytes.
void PrintTo(const Ligne& l, std::ostream* os) { *os << l.natinf << " x" << l.nombre << " " << l.nom; }

// A template so that the same code reads the list of kept infringements and the list of all of
// them.
template <class List>
std::vector<Ligne> LignesControle(const List& lignes) {
    std::vector<Ligne> vues;
    for (const auto* l : lignes) vues.push_back({l->GetNATINF(), l->GetNombre(), l->GetNature()});
    return vues;
}

// Driver lines carry their name in another member than control lines, hence a separate reader.
std::vector<Ligne> LignesConducteur(const TConducteur& conducteur) {
    std::vector<Ligne> vues;
    for (const auto* l : conducteur.GetrRecapInfractionConducteur())
        vues.push_back({l->GetNATINF(), l->GetNombre(), l->GetIntitule()});
    return vues;
}

// The counters that are not 0, the total included.
std::map<std::string, std::int32_t> Compteurs(const TRecapInfractionEU* recap) {
    // A map sorts by code, so expected values need not follow the order of Codes(). A null summary
    // gives the same empty map as one full of zeros; tests that care about the difference check
    // the pointer themselves.
    std::map<std::string, std::int32_t> compteurs;
    if (recap == nullptr) return compteurs;
    for (const std::string& code : TRecapInfractionEU::Codes())
        if (recap->GetCounter(code) != 0) compteurs[code] = recap->GetCounter(code);
    return compteurs;
}

// Adds the types whose choice is tested: one code under two regulations, one code twice without
// regulation, one under a regulation with an empty identifier, and one known to a single
// regulation.
class RecapControleTest : public RecapTest {
protected:
    RecapControleTest() {
        TInfractionReglementation& regUE = Reglementation("UE");
        TInfractionReglementation& regAETR = Reglementation("AETR");
        Type("11111", "Conduite UE", &regUE);
        // Shares its code with the UE type, so only the driver's regulation can tell the two
        // apart.
        Type("11111", "Conduite AETR", &regAETR);
        Type("22222", "Repos", nullptr);
        Type("22222", "Repos journalier", nullptr);  // the last type that fits names the line
        // An empty identifier restricts nothing: this type also fits the AETR driver.
        Type("33333", "Pause", &Reglementation(""));
        Type("44444", "Hebdo AETR", &regAETR);
    }
};

TEST_F(RecapControleTest, OneLinePerCodeAcrossDrivers) {
    Infraction(*ue, "11111", true);
    // The second driver follows another regulation, yet joins the same line, which keeps the name
    // found for the first driver.
    TInfraction& second = Infraction(*aetr, "11111", true);
    UpdateRecapInfraction(controle, nullptr, reference);
    ASSERT_EQ(controle->GetrRecapInfraction().Count(), 1);
    // This reference is read again after later updates, so the test relies on an update changing
    // the existing line rather than replacing it.
    TRecapInfraction& ligne = *controle->GetrRecapInfraction()[0];
    EXPECT_EQ(LignesControle(controle->GetrRecapInfraction()),
              (std::vector<Ligne>{{"11111", 2, "Conduite UE"}}));
    EXPECT_TRUE(ligne.GetAVerifier());

    // Checked by the user: an unchanged count leaves it checked, a changed one asks again.
    ligne.SetAVerifier(false);
    // The count is still 2, so the user's check stands. Deleting one infringement then brings it
    // to 1, which sets the flag again.
    UpdateRecapInfraction(controle, nullptr, reference);
    EXPECT_FALSE(ligne.GetAVerifier());
    second.Delete();
    UpdateRecapInfraction(controle, nullptr, reference);
    EXPECT_EQ(ligne.GetNombre(), 1);
    EXPECT_TRUE(ligne.GetAVerifier());
}

TEST_F(RecapControleTest, LinesNamedByTheTypeOfTheDriversRegulation) {
    // Read from the vocabulary rather than written out, so the cases hold whatever its default
    // text is.
    const std::string divers = GetZemVocabulaire().GetSDivers();
    struct Cas {
        const char* nom;
        TConducteur* conducteur;
        std::string natinf;
        std::string nature;
        std::string natureEx;
    };
    // Each case is one driver, one code and the expected names. Where no type fits, the short name
    // falls back to the miscellaneous text and the extended one stays empty: 44444 exists, but
    // only for AETR, so the UE driver gets the same result as for the unknown 99999.
    const std::vector<Cas> cas = {
        {"own regulation", ue, "11111", "Conduite UE", "Libellé Conduite UE"},
        {"other regulation's type", aetr, "11111", "Conduite AETR", "Libellé Conduite AETR"},
        {"type without regulation, last wins", ue, "22222", "Repos journalier", "Libellé Repos journalier"},
        {"regulation without identifier", aetr, "33333", "Pause", "Libellé Pause"},
        {"only another regulation's type", ue, "44444", divers, ""},
        {"no type", ue, "99999", divers, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case starts without lines or infringements, because two cases share the code 11111
        // and the line count must be exactly 1.
        for (TRecapInfraction* ligne : controle->GetrRecapInfraction().ToVector()) ligne->Delete();
        for (TConducteur* conducteur : {ue, aetr})
            for (TInfraction* infraction : conducteur->GetrInfraction().ToVector()) infraction->Delete();
        Infraction(*c.conducteur, c.natinf, true);
        UpdateRecapInfraction(controle, nullptr, reference);
        ASSERT_EQ(controle->GetrRecapInfraction().Count(), 1);
        EXPECT_EQ(controle->GetrRecapInfraction()[0]->GetNature(), c.nature);
        EXPECT_EQ(controle->GetrRecapInfraction()[0]->GetNatureEx(), c.natureEx);
    }
}

TEST_F(RecapControleTest, MiscellaneousIsTheInstalledText) {
    // Overrides just the miscellaneous text and inherits the rest of the vocabulary.
    struct Vocabulaire : IZemVocabulaire {
        std::string GetSDivers() const override { return "Sonstiges"; }
    } vocabulaire;
    SetZemVocabulaire(&vocabulaire);
    Infraction(*ue, "99999", true);
    UpdateRecapInfraction(controle, nullptr, reference);
    UpdateRecapInfractionConducteur(ue, false, reference);
    // Uninstalled before the checks, as the object is local to this test. The lines still read
    // "Sonstiges" afterwards, which shows that the text is stored at the update and not fetched
    // when the line is read.
    SetZemVocabulaire(nullptr);
    EXPECT_EQ(controle->GetrRecapInfraction()[0]->GetNature(), "Sonstiges");
    EXPECT_EQ(ue->GetrRecapInfractionConducteur()[0]->GetIntitule(), "Sonstiges");
}

TEST_F(RecapControleTest, KeptAndAllInfringements) {
    Infraction(*ue, "11111", true);
    // Not kept, so the first list counts 22222 once, for the other driver, and the second list
    // counts it twice.
    TInfraction& laissee = Infraction(*ue, "22222", false);
    Infraction(*aetr, "22222", true);
    TInfraction& abandonnee = Infraction(*aetr, "33333", false);
    UpdateRecapInfraction(controle, nullptr, reference);
    UpdateRecapInfractionFlagNotOk(controle, reference);
    EXPECT_EQ(LignesControle(controle->GetrRecapInfraction()),
              (std::vector<Ligne>{{"11111", 1, "Conduite UE"}, {"22222", 1, "Repos journalier"}}));
    EXPECT_EQ(LignesControle(controle->GetrRecapInfractionFlagNotOk()),
              (std::vector<Ligne>{{"11111", 1, "Conduite UE"}, {"22222", 2, "Repos journalier"},
                                  {"33333", 1, "Pause"}}));

    // Kept again: counted; the one of 33333 dropped: its line goes.
    laissee.SetFlagOk(true);
    // With 22222 kept for both drivers and 33333 gone, the two lists become equal. The line of
    // 33333 must be removed, not left with a count of 0.
    abandonnee.Delete();
    UpdateRecapInfraction(controle, nullptr, reference);
    UpdateRecapInfractionFlagNotOk(controle, reference);
    EXPECT_EQ(LignesControle(controle->GetrRecapInfraction()),
              (std::vector<Ligne>{{"11111", 1, "Conduite UE"}, {"22222", 2, "Repos journalier"}}));
    EXPECT_EQ(LignesControle(controle->GetrRecapInfractionFlagNotOk()),
              (std::vector<Ligne>{{"11111", 1, "Conduite UE"}, {"22222", 2, "Repos journalier"}}));
}

TEST_F(RecapControleTest, LineKeepsGravityAndAmountOfItsFirstInfringement) {
    // The first driver's infringement is met first and gives the line TGI and 120; the second adds
    // to the count but its GI and 300 are ignored.
    TInfraction& premiere = Infraction(*ue, "11111", true, "B1", "TGI", 120);
    Infraction(*aetr, "11111", true, "B2", "GI", 300);
    UpdateRecapInfraction(controle, nullptr, reference);
    const TRecapInfraction& ligne = *controle->GetrRecapInfraction()[0];
    EXPECT_EQ(ligne.GetGravite(), "TGI");
    EXPECT_EQ(ligne.GetMontant(), 120);

    premiere.SetGravite("MI");
    premiere.SetMontant(40);
    // Changing the source infringement does not reach a line that already exists: its gravity and
    // amount are set at creation only.
    UpdateRecapInfraction(controle, nullptr, reference);
    EXPECT_EQ(ligne.GetGravite(), "TGI");
    EXPECT_EQ(ligne.GetMontant(), 120);
}

TEST_F(RecapControleTest, NothingForNoControlOrDriver) {
    Infraction(*ue, "11111", true);
    // A driver is given here without a control; the call must still do nothing, and must not
    // create an EU summary for that driver either.
    UpdateRecapInfraction(nullptr, ue, reference);
    UpdateRecapInfractionFlagNotOk(nullptr, reference);
    UpdateRecapInfractionConducteur(nullptr, true, reference);
    EXPECT_EQ(controle->GetrRecapInfraction().Count(), 0);
    EXPECT_EQ(controle->GetrRecapInfractionEU(), nullptr);
    EXPECT_EQ(ue->GetrRecapInfractionEU(), nullptr);
}

TEST_F(RecapControleTest, DriverLines) {
    Infraction(*aetr, "11111", true, "C1", "TGI", 60);
    Infraction(*aetr, "11111", false, "C1");
    Infraction(*aetr, "44444", false, "D16", "GI", 200);
    Infraction(*ue, "22222", true);  // another driver's

    // With true, infringements that are not kept count as well: 11111 twice and 44444 once. With
    // false, further down, only the kept 11111 remains.
    UpdateRecapInfractionConducteur(aetr, true, reference);
    EXPECT_EQ(LignesConducteur(*aetr),
              (std::vector<Ligne>{{"11111", 2, "Conduite AETR"}, {"44444", 1, "Hebdo AETR"}}));
    // Read before the next update, which drops this line because its only infringement is not
    // kept.
    const TRecapInfractionConducteur& hebdo = *aetr->GetrRecapInfractionConducteur()[1];
    EXPECT_EQ(hebdo.GetCodeInf_EU(), "D16");
    EXPECT_EQ(hebdo.GetGravite(), "GI");
    EXPECT_EQ(hebdo.GetMontant(), 200);
    EXPECT_EQ(hebdo.GetIntituleEx(), "Libellé Hebdo AETR");

    // The same call also refreshes the driver's EU counters. D16 and the second C1 belong to
    // infringements that are not kept, so C1 and the total are both 1.
    UpdateRecapInfractionConducteur(aetr, false, reference);
    EXPECT_EQ(LignesConducteur(*aetr), (std::vector<Ligne>{{"11111", 1, "Conduite AETR"}}));
    // The driver's EU counters follow, from its kept infringements only.
    EXPECT_EQ(Compteurs(aetr->GetrRecapInfractionEU()),
              (std::map<std::string, std::int32_t>{{"C1", 1}, {"TOTAL", 1}}));
    // Updating one driver leaves the other's lines untouched, here still none although it has a
    // kept infringement.
    EXPECT_TRUE(LignesConducteur(*ue).empty());
}

TEST_F(RecapTest, EUCountersOfADriver) {
    Infraction(*ue, "1", true, "C1");
    Infraction(*ue, "2", true, "c1");      // any case
    Infraction(*ue, "3", true, "L8");
    Infraction(*ue, "4", true, "B12");
    Infraction(*ue, "5", false, "B12");    // not kept
    Infraction(*ue, "6", true, "L3");      // no such counter
    Infraction(*ue, "7", true, "TOTAL");   // the total is not a code
    Infraction(*ue, "8", true, "");
    // The trailing space is not trimmed, so this matches no counter.
    Infraction(*ue, "9", true, "C1 ");
    UpdateRecapInfractionEUConducteur(*ue);
    TRecapInfractionEU* recap = ue->GetrRecapInfractionEU();
    ASSERT_NE(recap, nullptr);
    // Four of the nine count: "C1" and "c1" together, L8, and the kept B12. An infringement whose
    // code has no counter does not enter the total either.
    EXPECT_EQ(Compteurs(recap),
              (std::map<std::string, std::int32_t>{{"C1", 2}, {"L8", 1}, {"B12", 1}, {"TOTAL", 4}}));

    // Recounted from scratch on the same summary.
    for (TInfraction* infraction : ue->GetrInfraction().ToVector()) infraction->Delete();
    Infraction(*ue, "1", true, "D24");
    UpdateRecapInfractionEUConducteur(*ue);
    // The summary object is reused, so pointers to it stay valid, and the counters of the deleted
    // infringements must be back at 0.
    EXPECT_EQ(ue->GetrRecapInfractionEU(), recap);
    EXPECT_EQ(Compteurs(recap), (std::map<std::string, std::int32_t>{{"D24", 1}, {"TOTAL", 1}}));
}

TEST_F(RecapTest, SetProfileCountsByNatinf) {
    // Under this profile the national code chooses the counter and the EU code is ignored: "B5"
    // counts as B5, "d3" as D3 in spite of its EU code B5, and "12345" matches nothing, for a
    // total of 2.
    Infraction(*ue, "B5", true, "C1");
    Infraction(*ue, "d3", true, "B5");
    Infraction(*ue, "12345", true, "C2");
    profil.PaysSet = true;
    UpdateRecapInfractionEUConducteur(*ue);
    EXPECT_EQ(Compteurs(ue->GetrRecapInfractionEU()),
              (std::map<std::string, std::int32_t>{{"B5", 1}, {"D3", 1}, {"TOTAL", 2}}));
    // The same three infringements recounted by EU code give C1, B5 and C2, so the profile is read
    // at each update.
    profil.PaysSet = false;
    UpdateRecapInfractionEUConducteur(*ue);
    EXPECT_EQ(Compteurs(ue->GetrRecapInfractionEU()),
              (std::map<std::string, std::int32_t>{{"C1", 1}, {"B5", 1}, {"C2", 1}, {"TOTAL", 3}}));
}

TEST_F(RecapTest, EUCountersOfTheControl) {
    Infraction(*ue, "1", true, "C1");
    Infraction(*ue, "2", true, "D1");
    Infraction(*aetr, "3", true, "C1");
    Infraction(*aetr, "4", true, "H19");
    // The control's counters are added up from the drivers' summaries, so these have to be updated
    // first.
    UpdateRecapInfractionEUConducteur(*ue);
    UpdateRecapInfractionEUConducteur(*aetr);
    TConducteur& sansRecap = controle->GetrConducteur().AddNew();
    // This driver never gets a summary, so its C1 is missing from the control's counters: C1 is 2,
    // not 3, and the total 4.
    Infraction(sansRecap, "5", true, "C1");

    UpdateRecapInfraction(controle, nullptr, reference);
    EXPECT_EQ(Compteurs(controle->GetrRecapInfractionEU()),
              (std::map<std::string, std::int32_t>{{"C1", 2}, {"D1", 1}, {"H19", 1}, {"TOTAL", 4}}));

    // For one driver: that driver's counters alone.
    UpdateRecapInfraction(controle, aetr, reference);
    // Only C1 and H19 remain, with a total of 2; the sums of the previous update must not linger.
    EXPECT_EQ(Compteurs(controle->GetrRecapInfractionEU()), Compteurs(aetr->GetrRecapInfractionEU()));
    // A driver without a summary empties the control's counters instead of leaving the previous
    // driver's values in place.
    UpdateRecapInfractionEUControle(*controle, &sansRecap);
    EXPECT_TRUE(Compteurs(controle->GetrRecapInfractionEU()).empty());
}

TEST_F(RecapTest, ResetClearsEveryCounter) {
    TRecapInfractionEU& recap = space.Create<TRecapInfractionEU>();
    // Any value but 0 would do; it makes a counter that the reset forgets show up in the map.
    for (const std::string& code : TRecapInfractionEU::Codes()) recap.SetCounter(code, 7);
    ResetRecapInfractionEU(recap);
    EXPECT_TRUE(Compteurs(&recap).empty());
    // The 84 include "TOTAL", which Codes() lists along with the codes.
    EXPECT_EQ(TRecapInfractionEU::Codes().size(), 84u);
}

TEST_F(RecapTest, SameInfringementType) {
    TInfractionReglementation& regUE = Reglementation("UE");
    TInfractionReglementation& sansID = Reglementation("");
    struct Cas {
        std::string a, b;
        TInfractionReglementation* reglementation;
        std::string conducteur;
        bool meme;
    };
    // Two conditions must hold. The codes are equal to the letter, so "b5" and "B5" differ while
    // two empty codes match. The regulation is null, has an empty identifier, or has exactly the
    // driver's one: "ue" and an empty text both fail against "UE".
    const std::vector<Cas> cas = {
        {"11111", "11111", nullptr, "AETR", true},
        {"11111", "11111", &sansID, "AETR", true},
        {"11111", "11111", &regUE, "UE", true},
        {"11111", "11111", &regUE, "AETR", false},
        {"11111", "11111", &regUE, "ue", false},
        {"11111", "11111", &regUE, "", false},
        {"11111", "11112", nullptr, "UE", false},
        {"b5", "B5", nullptr, "UE", false},
        {"", "", nullptr, "", true},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(IsMemeInfractionType(c.a, c.b, c.reglementation, c.conducteur), c.meme)
            << c.a << "/" << c.b << " " << c.conducteur;
}

}  // namespace
}  // namespace karvelon::recaptest
