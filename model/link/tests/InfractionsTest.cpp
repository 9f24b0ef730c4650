// The engine's findings for a driver become infringements with their reference type.
#include <gtest/gtest.h>

#include "engine/frame/uZemModuleFactory.h"
#include "model/link/tests/LinkFixture.h"
#include "model/reference/uDataModuleGestionSystemeID.h"

namespace karvelon::controltest {
namespace {

// Feeds hand-made engine events to a driver's link and checks which infringements it creates,
// drops or fills in. The constructor builds a small reference space of regulations, types and
// lists, and each test then sets the shell options and the link's regulation before calling
// HandleInfraction. Two tests run the whole infraction source instead, with a scripted rule module
// in slot 0, so that pairs and information rows are checked across runs. Results are read in two
// places that must agree: the infringements in the space and the event-infringement pairs kept by
// the link.
class InfractionsTest : public LinkTest {
protected:
    // The control starts on 1 March 2014, after the OTR1 date, so OTR1 codes are shifted by 50
    // unless a test moves the start. The codes are picked so that each lookup has its own answer:
    // OTR1 has a type under 12 and a list under 62, while UE has a list under 3 only.
    InfractionsTest() {
        controle.SetDebutPeriodeControle(EncodeDate(2014, 3, 1));
        TInfractionReglementation& ue = Reglementation("UE");
        TInfractionReglementation& otr1 = Reglementation("OTR1");
        TInfractionGravite& grave = Gravite(1, "Grave");
        TInfractionGravite& cinquieme = Gravite(2, "5e classe");
        Type(ue, 1207, "1001", "Repos insuffisant", "B10", &grave).SetConstat("Repos du &DDEBUT& (&NBCOND&)");
        Type(ue, 3, "1002", "Conduite continue", "C1", nullptr);
        Type(otr1, 12, "2012", "OTR1 douze", "", nullptr);
        TInfractionListe& liste = Liste(otr1, 62);
        // The order of these two additions matters: when the fifth class isn't looked at, the
        // first type of the list is taken, so 3062 must come before 4062.
        liste.GetrInfractionType().Add(&Type(otr1, 62, "3062", "OTR1 normale", "", &grave));
        liste.GetrInfractionType().Add(&Type(otr1, 62, "4062", "OTR1 5e classe", "", &cinquieme));
        // An entry with an empty NATINF: the list for code 3 is found, yet the old filtering still
        // keeps no infringement.
        Liste(ue, 3).GetrInfractionType().Add(&Type(ue, 3, "", "Sans NATINF", "", nullptr));
        conducteur.SetReglementation("UE");
        lienShell.Pays.CodePaysMontant = "BE";
    }

    // Makes a new object at each call, even for an identifier already used, so keep the returned
    // reference to attach types and lists to the same regulation.
    TInfractionReglementation& Reglementation(const char* id) {
        auto& r = reference.Create<TInfractionReglementation>();
        r.SetSystemeID(id);
        return r;
    }
    TInfractionGravite& Gravite(int code, const char* intitule) {
        auto& g = reference.Create<TInfractionGravite>();
        g.SetCode(code);
        g.SetIntitule(intitule);
        return g;
    }
    // The gravity may be null. The reference is returned so that the caller can set more, such as
    // the Constat text, or add the type to a list.
    TInfractionType& Type(TInfractionReglementation& r, int code, const char* natinf, const char* nom, const char* eu,
                          TInfractionGravite* gravite) {
        auto& t = reference.Create<TInfractionType>();
        t.SetrInfractionReglementation(&r);
        t.SetCodeInfractionInterne(code);
        t.SetNATINF(natinf);
        t.SetNomReduit(nom);
        t.SetCodeEuropeen(eu);
        t.SetrInfractionGravite(gravite);
        return t;
    }
    // The list comes back empty; the caller adds its types in the order in which they are to be
    // tried.
    TInfractionListe& Liste(TInfractionReglementation& r, int code) {
        auto& l = reference.Create<TInfractionListe>();
        l.SetrInfractionReglementation(&r);
        l.SetCodeInfractionInterne(code);
        return l;
    }

    // The caller owns the event and must keep it while it looks up the link's pairs, which are
    // searched by its address. DureeVal counts days, so 4 means 96 hours, whatever the Value text
    // says.
    std::unique_ptr<TEventInfraction> Event(int code, const char* eu, bool cinquieme = false) {
        auto e = std::make_unique<TEventInfraction>(itReposReduit, EncodeDateTime(2014, 3, 10, 8, 0),
                                                    EncodeDateTime(2014, 3, 10, 20, 0));
        e->CodeInfractionInterne = code;
        e->CodeInf_EU = eu;
        e->CinquiemeClasse = cinquieme;
        e->NbPoint = 3;
        e->Value = "12:00";
        e->Norme = "11:00";
        e->DureeVal = 4;
        e->Objet = "objet du moteur";
        e->Commentaire = "commentaire";
        return e;
    }
    std::vector<TInfraction*> Infractions() { return conducteur.GetrInfraction().ToVector(); }
    // Counts over the whole space, so an infringement left without a driver is seen too, which
    // Infractions() would miss.
    int Total() { return static_cast<int>(space.AllInstances<TInfraction>().size()); }
};

// One row of the table: the shell options and regulation, then the event's codes, then the
// expected infringement. When Intitule is null the fields after it are not read.
struct Cas {
    const char* Name;
    const char* Reglementation;
    bool GraviteEU;
    bool MiseAuPoint;
    int Edition;
    int Code;
    const char* CodeEU;
    bool Cinquieme;
    const char* Intitule;  // nullptr: no infringement stays
    const char* NATINF;
    const char* CodeInf_EU;
    const char* Gravite;
};

// Lets a failing case print its name instead of the raw bytes of the structure.
std::ostream& operator<<(std::ostream& out, const Cas& c) { return out << c.Name; }

class HandleInfractionTest : public InfractionsTest, public ::testing::WithParamInterface<Cas> {};

TEST_P(HandleInfractionTest, TypeFoundOrInfringementDropped) {
    const Cas& c = GetParam();
    lienShell.GraviteEU = c.GraviteEU;
    lienShell.MiseAuPoint = c.MiseAuPoint;
    lienShell.Edition = c.Edition;
    // Set by hand because no source run takes it from the driver here. The driver stays under UE
    // in the OTR1 and AETR rows, so it is the link's value that decides.
    Link().Reglementation = c.Reglementation;
    auto event = Event(c.Code, c.CodeEU, c.Cinquieme);
    Link().HandleInfraction(Link().InfractionSource(), *event);
    // A dropped finding must leave neither an infringement in the space nor a pair in the link.
    if (c.Intitule == nullptr) {
        EXPECT_EQ(Total(), 0);
        EXPECT_EQ(Link().LiensInfractions().Count(), 0);
        return;
    }
    ASSERT_EQ(Infractions().size(), 1u);
    const TInfraction& i = *Infractions()[0];
    EXPECT_EQ(i.GetIntitule(), c.Intitule);
    EXPECT_EQ(i.GetNATINF(), c.NATINF);
    EXPECT_EQ(i.GetCodeInf_EU(), c.CodeInf_EU);
    // Empty in the OTR1 list rows although both listed types have a gravity: there GraviteEU is
    // off.
    EXPECT_EQ(i.GetGravite(), c.Gravite);
    // The pair must be found from both ends, by event and by infringement.
    EXPECT_EQ(Link().LiensInfractions().GetBoldElement(event.get()), &i);
    EXPECT_EQ(Link().LiensInfractions().GetObject(&i), event.get());
}

// Worked rows: under OTR1, 12 + 50 = 62 finds the list. With the new method, 12 finds type 1207,
// whose digits split into 12 and 07, while 55 with ZZ matches neither way. The last argument names
// the tests after the rows, so each Name must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cas, HandleInfractionTest,
    ::testing::Values(
        // OTR1 in force: code 12 is looked up as 62 in the lists; fifth class picks its type.
        Cas{"Otr1ListByCodePlus50", "OTR1", false, false, 0, 12, "", false, "OTR1 normale", "3062", "", ""},
        Cas{"Otr1FifthClass", "OTR1", false, false, 0, 12, "", true, "OTR1 5e classe", "4062", "", ""},
        Cas{"Otr1OtherEditionTakesFirstType", "OTR1", false, false, 1, 12, "", true, "OTR1 normale", "3062", "", ""},
        // The type scan of the debug mode keeps the engine's code.
        Cas{"DebugScanKeepsCode", "OTR1", false, true, 0, 12, "", false, "CodInterne=12=>62 // OTR1 douze", "2012", "",
            ""},
        Cas{"DebugWithoutTypeStays", "UE", true, true, 0, 99, "", false, "CodInterne=99=>99 // ", "", "", ""},
        // New method: by EU code (any case), else by a two-digit group of the internal code.
        Cas{"NewMethodByEUCode", "UE", true, false, 0, 55, "b10", false, "Repos insuffisant", "1001", "B10", "Grave"},
        Cas{"NewMethodAetrWithoutTypes", "AETR", true, false, 0, 7, "", false, nullptr, "", "", ""},
        Cas{"NewMethodByInternalCodeKeepsEmptyEUCode", "UE", true, false, 0, 12, "", false, "Repos insuffisant", "1001", "",
            "Grave"},
        Cas{"NewMethodNoType", "UE", true, false, 0, 55, "ZZ", false, nullptr, "", "", ""},
        // Old filtering for UE before the gravity date: a list entry is needed.
        Cas{"OldFilteringNoListEntry", "UE", false, false, 0, 12, "", false, nullptr, "", "", ""},
        Cas{"OldFilteringTypeWithoutNATINF", "UE", false, false, 0, 3, "", false, nullptr, "", "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// OTR1 codes are shifted by 50 only for a control period starting on or after the date OTR1
// applies (1 January 2008): before it code 12 is looked up as itself, and has no list.
TEST_F(InfractionsTest, Otr1CodesShiftFromTheDateOtr1Applies) {
    Link().Reglementation = "OTR1";
    // The earlier date must come first: Total() isn't reset between passes, so it reads 0 after
    // 2007 and 1 after 2008.
    for (const TDateTime debut : {EncodeDate(2007, 12, 31), EncodeDate(2008, 1, 1)}) {
        controle.SetDebutPeriodeControle(debut);
        auto event = Event(12, "");
        Link().HandleInfraction(Link().InfractionSource(), *event);
        EXPECT_EQ(Total(), debut < EncodeDate(2008, 1, 1) ? 0 : 1) << debut;
    }
    ASSERT_EQ(Infractions().size(), 1u);
    EXPECT_EQ(Infractions()[0]->GetNATINF(), "3062");
}

// Code 55 matches no internal code, so the type is found by B10 alone. Objet comes from the type's
// Constat and not from the event's own text: &DDEBUT& gives 10/03/2014 and &NBCOND& gives the
// event's NbPoint, 3.
TEST_F(InfractionsTest, FilledFromTheEventWithObjetAndBelgianAmount) {
    lienShell.GraviteEU = true;
    Link().Reglementation = "UE";
    auto event = Event(55, "B10");
    Link().HandleInfraction(Link().InfractionSource(), *event);
    ASSERT_EQ(Infractions().size(), 1u);
    const TInfraction& i = *Infractions()[0];
    EXPECT_EQ(i.GetDebut(), event->GetstartDateGMT());
    EXPECT_EQ(i.GetFin(), event->GetendDateGMT());
    EXPECT_EQ(i.GetDuree(), "12:00");
    EXPECT_EQ(i.GetNorme(), "11:00");
    EXPECT_EQ(i.GetNombreConduite(), 3);
    EXPECT_EQ(i.GetInfractionTypeCode(), event->GetCodeInfraction());
    EXPECT_EQ(i.GetCommentaire(), "commentaire");
    EXPECT_TRUE(i.GetFlagOk());
    EXPECT_TRUE(i.GetAutomatique());
    EXPECT_EQ(i.GetObjet(), "Repos du 10/03/2014 (3)");
    EXPECT_EQ(i.GetMontant(), 50);  // B10 over 90 h
    EXPECT_EQ(i.GetrConducteur(), &conducteur);
}

// A continuous driving 30 minutes over 4 h 30: its Belgian amount is the column of the rest taken
// inside it (under 15 minutes, 15 to 29, 30 and more).
TEST_F(InfractionsTest, TheBelgianAmountOfAContinuousDrivingIsThatOfTheRestTaken) {
    lienShell.GraviteEU = true;
    Link().Reglementation = "UE";
    const TDateTime repos = EncodeDateTime(2014, 3, 10, 10, 0);
    // The pairs sit on both sides of each limit: 14 and 15, 29 and 30. At 0 the rest ends as it
    // starts and still falls in the first column.
    const std::pair<int, int> cas[] = {{0, 80}, {14, 80}, {15, 60}, {20, 60}, {29, 60}, {30, 40}};
    for (const auto& [minutes, montant] : cas) {
        auto event = Event(3, "C1");
        // 300 minutes as a fraction of a day, that is 4 h 30 plus 30 minutes.
        event->DureeVal = 300.0 / 1440;
        event->DateDebutRepos = repos;
        event->DateFinRepos = repos + minutes / 1440.0;
        // Infringements pile up from pass to pass, so each pass checks for one more and reads the
        // last.
        const std::size_t avant = Infractions().size();
        Link().HandleInfraction(Link().InfractionSource(), *event);
        ASSERT_EQ(Infractions().size(), avant + 1) << minutes;
        EXPECT_EQ(Infractions().back()->GetMontant(), montant) << minutes;
    }
}

TEST_F(InfractionsTest, ExcludedNATINFDeletesTheInfringement) {
    lienShell.GraviteEU = true;
    Link().Reglementation = "UE";
    // Switches off NATINF 1001, the one that B10 leads to; the same event is kept when it is left
    // on.
    UpdateInfractionADetecter(reference, "1001", false);
    auto event = Event(55, "B10");
    Link().HandleInfraction(Link().InfractionSource(), *event);
    EXPECT_EQ(Total(), 0);
    EXPECT_EQ(Link().LiensInfractions().Count(), 0);
}

// A rule module that reports the findings it is given, as the real source runs it.
std::vector<TDonneesInfraction>* gAEmettre = nullptr;

// Reports the same findings whatever period it is asked for. It reads gAEmettre without a null
// check, so a test must point it at a living vector before running the source.
class ModuleScripte : public TZemModuleInfractionBase {
protected:
    int CalculInfractionModule(int, int, TDateTime, TDateTime, int) override {
        for (const TDonneesInfraction& i : *gAEmettre) OnInfraction(i);
        return 1;
    }
};

// The two findings are identical, yet each gets its own infringement and pair. The second run
// reports one finding, so a count of 1 shows that the first run's pairs are gone, and the lookup
// shows that the pair left belongs to the new event.
TEST_F(InfractionsTest, NoPairOutlivesItsEventAfterASecondRun) {
    ModuleInfractionRegistrationGuard guard(0);
    std::vector<TDonneesInfraction> aEmettre(2);
    for (TDonneesInfraction& i : aEmettre) {
        i.CodeInfraction = 7;
        i.CodeInf_EU = "B10";
        i.DHDebut = EncodeDateTime(2014, 3, 10, 8, 0);
        i.DHFin = EncodeDateTime(2014, 3, 10, 9, 0);
    }
    gAEmettre = &aEmettre;
    RegisterModuleInfraction(0, [] { return std::make_unique<ModuleScripte>(); });
    lienShell.GraviteEU = true;
    TzemInfractionSource& source = Link().InfractionSource();
    source.CalculInfraction(0, 0, EncodeDate(2014, 3, 1), EncodeDate(2014, 3, 15));
    EXPECT_EQ(Link().Reglementation, "UE");  // copied when the engine asked its regulation
    EXPECT_EQ(Link().LiensInfractions().Count(), 2);
    EXPECT_EQ(Infractions().size(), 2u);
    // The module reads this same vector through gAEmettre, so the next run reports one finding
    // less.
    aEmettre.pop_back();
    source.CalculInfraction(0, 0, EncodeDate(2014, 3, 1), EncodeDate(2014, 3, 15));
    ASSERT_EQ(Link().LiensInfractions().Count(), 1);
    const TEventList& trouvees = source.Infractions();
    ASSERT_EQ(trouvees.GetCount(), 1);
    EXPECT_NE(Link().LiensInfractions().GetBoldElement(static_cast<TEventInfraction*>(trouvees.GetItem(0))), nullptr);
    gAEmettre = nullptr;
}

// A row marked "N" is information: no infringement in any mode, while the "O" row is kept.
TEST_F(InfractionsTest, InformationRowsMakeNoInfringement) {
    ModuleInfractionRegistrationGuard guard(0);
    std::vector<TDonneesInfraction> aEmettre(2);
    for (TDonneesInfraction& i : aEmettre) {
        i.CodeInfraction = 7;
        i.CodeInf_EU = "B10";
        i.DHDebut = EncodeDateTime(2014, 3, 10, 8, 0);
        i.DHFin = EncodeDateTime(2014, 3, 10, 9, 0);
    }
    aEmettre[0].Infrac = "O";
    aEmettre[1].Infrac = "N";
    gAEmettre = &aEmettre;
    RegisterModuleInfraction(0, [] { return std::make_unique<ModuleScripte>(); });
    lienShell.GraviteEU = true;
    // Debug mode is tried too because it keeps even a finding without a type, so the mark must be
    // what drops the row.
    for (bool miseAuPoint : {false, true}) {
        SCOPED_TRACE(miseAuPoint ? "debug mode" : "normal mode");
        lienShell.MiseAuPoint = miseAuPoint;
        // Clears what the previous mode left, so that one infringement is expected in each pass.
        // The loop walks a separate vector, which Delete doesn't disturb.
        for (TInfraction* i : Infractions()) i->Delete();
        TzemInfractionSource& source = Link().InfractionSource();
        source.CalculInfraction(0, 0, EncodeDate(2014, 3, 1), EncodeDate(2014, 3, 15));
        ASSERT_EQ(Infractions().size(), 1u);
        EXPECT_EQ(Link().LiensInfractions().Count(), 1);
        // The source keeps both rows; it is the link that leaves out the information one.
        ASSERT_EQ(source.Infractions().GetCount(), 2);
        const auto& information = static_cast<const TEventInfraction&>(*source.Infractions().GetItem(1));
        EXPECT_TRUE(information.Information);
        // The mark must survive a copy of the event.
        EXPECT_TRUE(static_cast<const TEventInfraction&>(*information.Clone()).Information);
    }
    gAEmettre = nullptr;
}

// Debug mode keeps the infringement in both of its rows in the table, which use the driver's link;
// here the link belongs to a vehicle and nothing may stay, neither object nor pair.
TEST_F(InfractionsTest, VehicleLinkKeepsNoInfringement) {
    TVehicule& vehicule = space.Create<TVehicule>();
    auto& link = vehicule.GetrLinkZemBold();
    lienShell.MiseAuPoint = true;
    auto event = Event(12, "");
    link.HandleInfraction(link.InfractionSource(), *event);
    EXPECT_EQ(Total(), 0);
    EXPECT_EQ(link.LiensInfractions().Count(), 0);
}

}  // namespace
}  // namespace karvelon::controltest
