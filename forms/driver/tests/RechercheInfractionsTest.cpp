// The infringement page through the real link and infringement source, a rule module scripted
// by the test.
#include <gtest/gtest.h>

#include <QtWidgets/QPushButton>

#include "display/controls/zemBoldGrid.h"
#include "engine/frame/uZemModuleFactory.h"
#include "forms/driver/tests/ConducteurFixture.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/results/uRecapInfraction.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uGestionGlobal.h"

namespace karvelon::test_RechercheInfractions {
namespace {

// The module is built by a factory without arguments, so its script reaches it through this
// pointer. It is valid only while a fixture lives: the constructor sets it and the destructor
// clears it.
std::vector<TDonneesInfraction>* gAEmettre = nullptr;
// Counts the module's runs, which tells a search that was refused from one that ran and found
// nothing. The fixture sets it back to 0 for each test.
int gExecutions = 0;

class ModuleScripte : public TZemModuleInfractionBase {
protected:
    // The arguments are ignored, so nothing here filters by period or driver: each run emits the
    // whole script in its order, and a test must choose sensible dates itself.
    int CalculInfractionModule(int, int, TDateTime, TDateTime, int) override {
        ++gExecutions;
        for (const TDonneesInfraction& i : *gAEmettre)
            OnInfraction(i);
        return 1;
    }
};

class RechercheInfractionsTest : public testing::ConducteurTest {
protected:
    RechercheInfractionsTest() {
        gAEmettre = &aEmettre;
        gExecutions = 0;
        // Registered under key 0, the same key that `garde` was built with. As a member, the guard
        // already exists when this body runs.
        RegisterModuleInfraction(0, [] { return std::make_unique<ModuleScripte>(); });
        lienShell.Espace = &module->Reference();
        SetLienZemBoldShell(&lienShell);
        TModelSpace& reference = module->Reference();
        auto& ue = reference.Create<TInfractionReglementation>();
        ue.SetSystemeID("UE");
        auto& type = reference.Create<TInfractionType>();
        type.SetrInfractionReglementation(&ue);
        // Internal code 7 is the bridge between the two sides: `Constat` emits it and `Stockee`
        // stores it. A finding with another code, such as 33 further down, meets no type here.
        type.SetCodeInfractionInterne(7);
        type.SetNATINF("1001");
        type.SetNomReduit("Repos insuffisant");
        type.SetCodeEuropeen("B10");
        controle->SetDebutPeriodeControle(EncodeDate(2014, 3, 1));
        controle->SetFinPeriodeControle(EncodeDate(2014, 3, 28));
        albert = &Conducteur("ALBERT");
        // The driver's regulation carries the same text as the system identifier of the regulation
        // created above, to which type 7 is attached.
        albert->SetReglementation("UE");
    }
    ~RechercheInfractionsTest() override {
        // The form goes first, while the link and the script it may still use exist. The pointer
        // is cleared last because `aEmettre` dies with the fixture.
        forme.reset();
        SetLienZemBoldShell(nullptr);
        gAEmettre = nullptr;
    }

    // A finding of one hour, 8:00 to 9:00, on the given day of March 2014. `infrac` is "O" for one
    // that gets listed and "N" for one that is information only.
    static TDonneesInfraction Constat(int jour, const char* infrac = "O") {
        TDonneesInfraction i;
        i.CodeInfraction = 7;
        i.CodeInf_EU = "B10";
        i.Infrac = infrac;
        i.DHDebut = EncodeDateTime(2014, 3, jour, 8, 0);
        i.DHFin = EncodeDateTime(2014, 3, jour, 9, 0);
        return i;
    }
    // Stores an infringement with the same codes and hours as `Constat`, so that it can be paired
    // with a finding. `automatique` separates computed from manual ones, and the returned
    // reference lets a test alter a field afterwards.
    TInfraction& Stockee(const std::string& intitule, bool automatique, int jour) {
        TInfraction& i = albert->GetrInfraction().AddNew();
        i.SetIntitule(intitule);
        i.SetAutomatique(automatique);
        i.SetFlagOk(true);
        i.SetInfractionTypeCode(7);
        i.SetCodeInfractionInterne(7);
        i.SetNATINF("1001");
        i.SetDebut(EncodeDateTime(2014, 3, jour, 8, 0));
        i.SetFin(EncodeDateTime(2014, 3, jour, 9, 0));
        return i;
    }
    // The cast is to a reference, so a link of another kind throws at once instead of giving a
    // null pointer.
    TLinkZemBold& Lien() { return dynamic_cast<TLinkZemBold&>(albert->GetLink()); }
    // Computed infringements read as "auto" whatever their title, so expected lists don't depend
    // on the text a search gives them. One stored beforehand as "calcul" also reads "auto".
    std::vector<std::string> Intitules() {
        std::vector<std::string> intitules;
        for (TInfraction* i : albert->GetrInfraction())
            intitules.push_back(i->GetAutomatique() ? "auto" : i->GetIntitule());
        return intitules;
    }
    // Each stored infringement paired with one finding of the source, and no other finding.
    void ExpectListeMoteurEnMiroir() {
        const TEventList& trouvees = Lien().InfractionSource().Infractions();
        // Equal counts make the loop below sufficient: going over the findings alone then covers
        // the stored side too. As a fatal check in a helper, a failure leaves only this helper and
        // the calling test goes on.
        ASSERT_EQ(trouvees.GetCount(), albert->GetrInfraction().Count());
        for (int i = 0; i < trouvees.GetCount(); ++i) {
            const auto* event = static_cast<const TEventInfraction*>(trouvees.GetItem(i));
            const TInfraction* stockee = Lien().LiensInfractions().GetBoldElement(event);
            ASSERT_NE(stockee, nullptr);
            // Looking back from the stored side must return the same finding. If two findings
            // shared one infringement, one of them would fail here.
            EXPECT_EQ(Lien().LiensInfractions().GetObject(stockee), event);
        }
    }

    ModuleInfractionRegistrationGuard garde{0};
    testing::TLienShellTest lienShell;
    std::vector<TDonneesInfraction> aEmettre;
    TConducteur* albert = nullptr;
};

TEST_F(RechercheInfractionsTest, NoThenYesKeepsTheManualOnesAndReplacesTheComputedOnes) {
    Stockee("saisie 1", false, 3);
    Stockee("saisie 2", false, 4);
    for (int jour : {5, 6, 7})
        Stockee("calcul", true, jour);
    aEmettre = {Constat(10), Constat(11)};
    Forme();
    ExpectListeMoteurEnMiroir();  // restored at the driver change
    // Answers are used in the order of the questions: the first is for the manual infringements,
    // the second for the computed ones.
    dialogs.Answer(mrNo);
    dialogs.Answer(mrYes);
    forme->BitBtnInfractionClick();
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Voulez-vous supprimer les infractions saisies actuelles ?",
                                                        "Voulez-vous supprimer les infractions calculées actuelles ?"}));
    EXPECT_EQ(gExecutions, 1);
    // Both manual ones stay, and the three computed ones give way to the two scripted findings,
    // which also explains the total of 4 in the summary.
    EXPECT_EQ(Intitules(), (std::vector<std::string>{"saisie 1", "saisie 2", "auto", "auto"}));
    EXPECT_TRUE(albert->GetInfractionCalculOk());
    EXPECT_EQ(Recap("1001"), 4);
    ExpectListeMoteurEnMiroir();
    EXPECT_NE(forme->GetInfractionCourante(), nullptr);
}

TEST_F(RechercheInfractionsTest, YesThenNoDeletesTheManualOnesAndRunsNothing) {
    Stockee("saisie", false, 3);
    Stockee("calcul", true, 5);
    // A finding is scripted although no run is expected, so that an unwanted search would leave
    // traces.
    aEmettre = {Constat(10)};
    Forme();
    // The summary is built by hand first, so the fall from 2 to 1 further down can only come from
    // the click.
    UpdateRecapInfraction(controle, albert, module->Reference());
    ASSERT_EQ(Recap("1001"), 2);
    dialogs.Answer(mrYes);
    dialogs.Answer(mrNo);
    forme->BitBtnInfractionClick();
    EXPECT_EQ(TakeMessages().size(), 2u);
    EXPECT_EQ(gExecutions, 0);
    // This "auto" is the stored computed one, kept by the second answer; the run count of 0 rules
    // out that it came from the script.
    EXPECT_EQ(Intitules(), (std::vector<std::string>{"auto"}));
    EXPECT_EQ(Recap("1001"), 1);  // the deleted manual one no longer counted
    ExpectListeMoteurEnMiroir();
}

TEST_F(RechercheInfractionsTest, InformationFindingsAreNotListedInAnyMode) {
    aEmettre = {Constat(10, "O"), Constat(11, "N")};
    Forme();
    for (const bool miseAuPoint : {false, true}) {
        SCOPED_TRACE(miseAuPoint ? "debug mode" : "normal mode");
        lienShell.MiseAuPoint = miseAuPoint;
        // The first turn starts with an empty list and gets no question. The second finds the one
        // computed infringement of the first, so exactly one answer is prepared for its deletion.
        if (albert->GetrInfraction().Count() > 0)
            dialogs.Answer(mrYes);
        forme->BitBtnInfractionClick();
        TakeMessages();
        EXPECT_EQ(albert->GetrInfraction().Count(), 1);
        EXPECT_EQ(Recap("1001"), 1);
        ExpectListeMoteurEnMiroir();
    }
}

TEST_F(RechercheInfractionsTest, NoFindingTellsThePeriod) {
    Reglages("CP_AucuneInfraction23h59=1\n");
    Forme();
    // Nothing is stored, so no deletion question precedes the message, and the empty script makes
    // the module run without emitting.
    forme->BitBtnInfractionClick();
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Aucune infraction sur la période du 01/03/2014 au 28/03/2014 23:59"});  // the tests' hh:nn
}

// Findings that no type with a national code took are told once, with their internal code, and
// never as a period without infringement.
TEST_F(RechercheInfractionsTest, FindingsLeftOutAreToldOnceAndNeverAsNoInfringement) {
    TDonneesInfraction sansType = Constat(12);
    sansType.CodeInfraction = 33;
    sansType.CodeInf_EU = "";
    Forme();
    // The last line reads internal code, then number of findings: the two findings with code 33
    // are grouped into "33 : 2" rather than told twice.
    const std::string message = "Infractions trouvées mais non retenues, faute de type d'infraction avec un code NATINF "
                                "pour leur code interne :\n33 : 2";
    aEmettre = {sansType, sansType};
    forme->BitBtnInfractionClick();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{message});
    EXPECT_EQ(albert->GetrInfraction().Count(), 0);

    // The usable finding sits between the two others, so leaving one out must neither stop the
    // search nor split the count. The first search stored nothing, hence still no deletion
    // question.
    aEmettre = {sansType, Constat(10), sansType};
    forme->BitBtnInfractionClick();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{message});
    EXPECT_EQ(Intitules(), std::vector<std::string>{"auto"});
    EXPECT_NE(forme->GetInfractionCourante(), nullptr);
}

// The marker of a search not done goes with the search; the direct save validates the control
// after it; a user without the infringements right never sees the marker.
TEST_F(RechercheInfractionsTest, TheSearchClearsTheMarkerAndSavesTheControlOnlyWithTheDirectSave) {
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "direct save" : "no direct save");
        Reglages(direct ? "CP_SauvegardeModifsEnDirect=1\n" : "");
        // The search of the previous turn set this flag, so it is lowered again before the new
        // form is built.
        albert->SetInfractionCalculOk(false);
        Forme();
        // Qt reports a widget on a page that isn't current as not visible even relative to the
        // form, so the page must be in front before the marker is looked at.
        forme->PageControl().setCurrentIndex(pgInfractions);
        ProcessEvents();
        auto& marque = Champ<QWidget>("ShapeInfractionCalculOk");
        EXPECT_TRUE(marque.isVisibleTo(forme.get()));
        // Emptied after the form is up, so that the list holds only what the search itself causes
        // to be saved.
        validations.ordre.clear();
        forme->BitBtnInfractionClick();
        TakeMessages();
        EXPECT_TRUE(albert->GetInfractionCalculOk());
        EXPECT_FALSE(marque.isVisibleTo(forme.get()));
        EXPECT_EQ(validations.ordre, direct ? std::vector<std::string>{"controle"} : std::vector<std::string>{});
    }
    DroitsUtilisateurGuard droits;
    Reglages("CP_ActiveDirectory=1\n");
    AppliqueDroitsUtilisateur(0);
    // With the flag lowered and the page in front, the marker would show as it did in the loop;
    // only the missing right can hide it now.
    albert->SetInfractionCalculOk(false);
    Forme();
    forme->PageControl().setCurrentIndex(pgInfractions);
    ProcessEvents();
    EXPECT_FALSE(Champ<QWidget>("ShapeInfractionCalculOk").isVisibleTo(forme.get()));
}

TEST_F(RechercheInfractionsTest, TheDriversRegulationSetsTheFlagBeforeSearchAndCutting) {
    GetDictionnaire().SetValueString("DATEAETR", "01012015");
    albert->SetReglementation("AETR");
    Forme();
    for (const bool decoupage : {false, true}) {
        // Set to the opposite of the expected value before each action, so that a call which
        // leaves the flag alone fails, on the second turn as well.
        SetReglementationEnVigueur(true);
        if (decoupage)
            forme->RecalculeDecoupage();
        else
            forme->BitBtnInfractionClick();
        TakeMessages();
        EXPECT_FALSE(GetReglementationEnVigueur()) << decoupage;
    }
    albert->SetReglementation("UE");
    forme->RecalculeDecoupage();
    // The loop left the flag false, so this shows that it is raised as well as lowered, according
    // to the driver's regulation.
    EXPECT_TRUE(GetReglementationEnVigueur());
}

TEST_F(RechercheInfractionsTest, DeletionFollowsTheSettingAndLeavesNoFinding) {
    Stockee("saisie", false, 3);
    TInfraction& calcul = Stockee("calcul", true, 5);
    for (const bool autorise : {false, true}) {
        SCOPED_TRACE(autorise ? "computed ones may go" : "manual ones only");
        Reglages(autorise ? "CP_AutoriserSuppressionInfractionsNonManuelles=1\n" : "");
        Forme();
        auto& supprimer = Champ<QPushButton>("BitBtnSupprimerInfraction");
        forme->BoldListHandleInfraction().SetCurrentElement(&calcul);
        EXPECT_EQ(supprimer.isEnabled(), autorise);
        // The manual infringement is first in storage but not necessarily in the displayed list,
        // so its position is looked up. It may be deleted under either setting.
        forme->BoldListHandleInfraction().SetCurrentIndex(forme->BoldListHandleInfraction().IndexOf(albert->GetrInfraction().At(0)));
        EXPECT_TRUE(supprimer.isEnabled());
    }
    dialogs.Answer(mrYes);
    // The last loop turn left the manual infringement selected, so that is the one deleted, and
    // the computed one remains with its finding.
    forme->SupprimeInfractionCourante();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Etes-vous sur de vouloir supprimer cette infraction ?"});
    EXPECT_EQ(Intitules(), (std::vector<std::string>{"auto"}));
    EXPECT_EQ(Recap("1001"), 1);
    ExpectListeMoteurEnMiroir();
}

TEST_F(RechercheInfractionsTest, ATypeZeroInfringementIsListedWithoutFinding) {
    // The helper stores type 7; the returned reference is used to turn it into 0 before the form
    // is created.
    Stockee("sans type", false, 3).SetInfractionTypeCode(0);
    Forme();
    EXPECT_EQ(forme->BoldListHandleInfraction().Count(), 1);
    EXPECT_EQ(Lien().InfractionSource().Infractions().GetCount(), 0);
    // The infringement is still registered in the link, with a null finding. Code that goes from a
    // stored infringement to its finding must therefore expect null.
    EXPECT_EQ(Lien().LiensInfractions().Count(), 1);
    EXPECT_EQ(Lien().LiensInfractions().GetObject(dynamic_cast<TInfraction*>(albert->GetrInfraction().At(0))), nullptr);
}

TEST_F(RechercheInfractionsTest, TheSortModeOrdersTheListAndANewFormRestoresIt) {
    GetDictionnaire().SetValueString("DATEGRAVITEEU", "01012000");
    // The helper fills only the start and end, so the local start is given here as well.
    Stockee("a", false, 3).SetDebutLocal(EncodeDateTime(2014, 3, 3, 8, 0));
    Stockee("b", false, 5).SetDebutLocal(EncodeDateTime(2014, 3, 5, 8, 0));
    Forme();
    // Reads the first row through the current form at each call, so it stays valid after the form
    // is replaced.
    const auto premier = [&] {
        return dynamic_cast<TInfraction&>(*forme->BoldListHandleInfraction().At(0)).GetIntitule();
    };
    // Newest first by default: b on the 5th comes before a on the 3rd. After the click, mode 1
    // puts a in front.
    EXPECT_EQ(premier(), "b");
    Champ<QPushButton>("BitBtnTriGravite").click();
    EXPECT_EQ(forme->GetTriInfractions(), 1);
    EXPECT_EQ(premier(), "a");
    Forme();
    EXPECT_EQ(forme->GetTriInfractions(), 1);
    EXPECT_EQ(premier(), "a");
}

// Unticking "Ok" in the list takes the infringement out of the kept summary; ticking it back
// counts it again.
TEST_F(RechercheInfractionsTest, TheOkBoxRebuildsTheSummaries) {
    Stockee("a", false, 3);
    Stockee("b", false, 4);
    Forme();
    auto& grille = Champ<TzemBoldGrid>("zemBoldGrid1");
    // The column is found by its expression, not by position. If none matches, -1 remains and the
    // fatal check below stops the test before it is used as an index.
    int ok = -1;
    for (int c = 0; c < grille.model()->columnCount(); ++c)
        if (grille.Column(c).Expression == "flagOk")
            ok = c;
    ASSERT_GE(ok, 0);
    UpdateRecapInfraction(controle, albert, module->Reference());
    ASSERT_EQ(Recap("1001"), 2);
    // The cell is written through the model in the edit role, as a grid editor does. It doesn't
    // matter which infringement is in row 0: both count under 1001, so the total goes 2, 1, 2.
    for (const auto& [texte, attendu] : {std::pair{"False", 1}, std::pair{"True", 2}}) {
        ASSERT_TRUE(grille.model()->setData(grille.model()->index(0, ok), QString::fromUtf8(texte), Qt::EditRole));
        EXPECT_EQ(Recap("1001"), attendu) << texte;
    }
}

}  // namespace
}  // namespace karvelon::test_RechercheInfractions
