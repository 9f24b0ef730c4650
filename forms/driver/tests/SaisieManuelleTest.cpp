// Adding and editing a driver's infringements by hand through the entry form, from the
// "Infractions" page and from a reading's events list; the entry form run by a scripted runner.
#include <gtest/gtest.h>

#include <sstream>

#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

#include "display/controls/zemBoldGrid.h"
#include "display/panels/uZemListes1B.h"
#include "forms/driver/tests/ConducteurFixture.h"
#include "forms/infringement/uFormSaisieInfraction.h"
#include "model/link/uLienZemBoldServices.h"
#include "shell/core/uCheminsUtils.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/forms/tests/ExecuteurScripte.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_SaisieManuelle {
namespace {

// The categories of the events list, the row's title; each event family's text names a NATINF
// between braces.
class TVocabulaire final : public IZemLocalizer {
public:
    const TZemStringList& Lang_CategoryString() const override { return categories_; }
    const TZemStringList& Lang_EventFaultTypeString() const override { return familles_; }

private:
    TZemStringList categories_{"0=Evenement", "1=Anomalie"};
    // The code is taken from between the braces: "Evenement {E100}" gives E100. Entries are
    // written as key=text.
    TZemStringList familles_{"100=Evenement {E100}", "101=Evenement {E101}", "102=Anomalie {E102}", "103=Anomalie {E103}",
                             "104=Anomalie {E104}"};
};

class SaisieManuelleTest : public testing::ConducteurTest {
protected:
    SaisieManuelleTest() {
        lienShell.Espace = &module->Reference();
        SetLienZemBoldShell(&lienShell);
        auto& groupe = module->Reference().Create<TInfractionGroupe>();
        groupe.SetCode(1);
        groupe.SetIntitule("Conduite");
        // A type leads to its subgroup and that to its group. This chain is what lets a search for
        // 1001 in the entry form end on group 1.
        auto& sousGroupe = module->Reference().Create<TInfractionSousGroupe>();
        sousGroupe.SetIntitule("Repos");
        sousGroupe.SetrInfractionGroupe(&groupe);
        auto& type = module->Reference().Create<TInfractionType>();
        type.SetNATINF("1001");
        type.SetNomReduit("Repos insuffisant");
        type.SetMontant(120);
        type.SetrInfractionSousGroupe(&sousGroupe);
        auto& evenements = module->Reference().Create<TInfractionGroupe>();
        // No subgroup or type hangs below this group; the entry opened from a reading's event is
        // expected to select it by its code.
        evenements.SetCode(9999);
        evenements.SetIntitule("Evenements");
        controle->SetDebutPeriodeControle(EncodeDate(2014, 3, 1));
        controle->SetFinPeriodeControle(EncodeDate(2014, 3, 28));
        albert = &Conducteur("ALBERT");
        albert->SetReglementation("UE");
    }
    ~SaisieManuelleTest() override {
        // The form is destroyed before the link is withdrawn and before this fixture's own
        // members, `lienShell` among them, go away.
        forme.reset();
        SetLienZemBoldShell(nullptr);
    }

    // A computed infringement of type 7 (it has a finding) from 8:00 to 9:00 that day.
    TInfraction& Calculee(int jour) {
        TInfraction& i = albert->GetrInfraction().AddNew();
        i.SetIntitule("calcul");
        i.SetAutomatique(true);
        i.SetFlagOk(true);
        i.SetInfractionTypeCode(7);
        i.SetNATINF("1001");
        // Only the local dates are filled in here; the editing test compares the finding with the
        // start that the infringement then returns.
        i.SetDebutLocal(EncodeDateTime(2014, 3, jour, 8, 0));
        i.SetFinLocal(EncodeDateTime(2014, 3, jour, 9, 0));
        return i;
    }
    const TEventInfraction* Constat(const TInfraction& infraction) {
        // Gives null when no finding is paired with the infringement, so callers check the result
        // before using it.
        return dynamic_cast<TLinkZemBold&>(albert->GetLink()).LiensInfractions().GetObject(&infraction);
    }
    // Types into the entry form's edit and leaves it by Tab.
    static void Tape(TFormSaisieInfraction& saisie, const char* edit, const char* texte) {
        auto& champ = *saisie.findChild<QLineEdit*>(edit);
        champ.setFocus();
        // Selecting the present text first makes the typed text replace it instead of being added
        // to it.
        champ.selectAll();
        QTest::keyClicks(&champ, QString::fromUtf8(texte));
        // A Qt line edit reports the end of editing when it loses the focus or on Return, so
        // typing alone would not be enough for the form to take the value.
        QTest::keyClick(&champ, Qt::Key_Tab);
    }
    void DoubleClicInfraction() {
        auto& grille = Champ<TzemBoldGrid>("zemBoldGrid1");
        // The signal is emitted directly for the current row, so the grid needs no real mouse
        // position. An infringement must be current for the index to be valid.
        emit grille.doubleClicked(grille.model()->index(forme->BoldListHandleInfraction().CurrentIndex(), 1));
    }

    testing::TExecuteurScripte executeur;
    testing::TLienShellTest lienShell;
    DroitsUtilisateurGuard droits;
    TConducteur* albert = nullptr;
};

TEST_F(SaisieManuelleTest, AddingKeepsTheInfringementOnlyOnOk) {
    Reglages("CP_MontantInfractionsBelges=1\n");
    Forme();
    forme->PageControl().setCurrentIndex(pgInfractions);
    // Cancel comes first: the single infringement counted at the end is then the one accepted with
    // OK, and a leftover from Cancel would make it two.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // The script has to be queued before the click, because the entry form is run and closed
        // within that click.
        executeur.Ensuite<TFormSaisieInfraction>([&](TFormSaisieInfraction& saisie) {
            // The new infringement already exists and is current while the entry form is open, so
            // Cancel has to remove it again.
            EXPECT_EQ(forme->GetInfractionCourante(), saisie.BoldReferenceHandle1().Value());
            saisie.findChild<QLineEdit*>("EditRecherche")->setText("1001");
            saisie.RechercheParNatinf();
            EXPECT_EQ(saisie.GroupeCourant()->GetCode(), 1);
            (ok ? saisie.BitBtnOkClick() : saisie.BitBtnAnnulerClick());
        });
        Champ<QPushButton>("BitBtnAjouterInfraction").click();
        // Confirms that the script was used; otherwise a click that opened no form would go
        // unnoticed.
        EXPECT_TRUE(executeur.Termine());
    }
    ASSERT_EQ(albert->GetrInfraction().Count(), 1);
    const TInfraction& ajoutee = *albert->GetrInfraction().First();
    EXPECT_FALSE(ajoutee.GetAutomatique());
    EXPECT_TRUE(ajoutee.GetFlagOk());
    // The title and the amount of 120 were never typed: they come from the type found by its
    // national code.
    EXPECT_EQ(ajoutee.GetIntitule(), "Repos insuffisant");
    EXPECT_EQ(ajoutee.GetMontant(), 120);
    EXPECT_EQ(Recap("1001"), 1);
    EXPECT_EQ(forme->GetInfractionCourante(), &ajoutee);
}

TEST_F(SaisieManuelleTest, EditingByDoubleClickKeepsOnlyWhatOkAccepts) {
    TInfraction& calculee = Calculee(10);
    Forme();
    forme->PageControl().setCurrentIndex(pgInfractions);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        executeur.Ensuite<TFormSaisieInfraction>([&](TFormSaisieInfraction& saisie) {
            EXPECT_EQ(saisie.BoldReferenceHandle1().Value(), &calculee);
            // The end is moved before the start. The other way round, a start on the 11th would
            // for a moment lie after the end, still on the 10th.
            Tape(saisie, "EditDateFin", "11/03/2014");
            Tape(saisie, "EditDateDebut", "11/03/2014");
            (ok ? saisie.BitBtnOkClick() : saisie.BitBtnAnnulerClick());
        });
        DoubleClicInfraction();
        EXPECT_TRUE(executeur.Termine());
        // After Cancel the day must still be the 10th, although both dates had been typed over; OK
        // then moves it to the 11th.
        const TDateTime jour = ok ? EncodeDate(2014, 3, 11) : EncodeDate(2014, 3, 10);
        EXPECT_DOUBLE_EQ(DateOf(calculee.GetDebutLocal()), jour);
        // The engine list follows: the chart draws the finding at the kept dates.
        ASSERT_NE(Constat(calculee), nullptr);
        // Checked after Cancel too, so the finding must neither keep the abandoned dates nor lose
        // its pairing.
        EXPECT_DOUBLE_EQ(Constat(calculee)->GetstartDateGMT(), calculee.GetDebut());
    }
    EXPECT_EQ(Recap("1001"), 1);
}

TEST_F(SaisieManuelleTest, EditingIsRefusedWithoutTheInfringementsRight) {
    Reglages("CP_ActiveDirectory=1\n");
    Calculee(10);
    AppliqueDroitsUtilisateur(0);  // no right 3
    Forme();
    DoubleClicInfraction();  // no entry form: the runner would fail
}

// Message 1198: a double click on an event of a generated card's reading opens the entry on the
// row; cancelling leaves nothing.
TEST_F(SaisieManuelleTest, AnEventOfTheReadingOpensTheEntryOnItsRow) {
    const karvelon::testing::ByteVector octets =
        karvelon::testing::MakeCardFile(karvelon::testing::TypicalCardContent(karvelon::testing::CardKind::Driver)).Build();
    // Built from a pair of iterators, so the length comes from the byte vector and zero bytes
    // inside the card don't cut it short.
    std::istringstream flux(std::string(octets.begin(), octets.end()));
    TzemSource1bFile source;
    source.TypeSourceBinaire = tsbStream;
    source.BinaryStream = &flux;
    // No file of this name is written by the test; the bytes come from the stream.
    source.binaryFileName = "C_CARTE.C1B";
    TzemAnalyse analyse;
    TzemLecture lecture;
    TDateTime date = 0;
    ASSERT_TRUE(analyse.FillLecture(source, lecture, date, 0, false));
    Forme();
    TzemListes1B panneau;
    TVocabulaire vocabulaire;
    panneau.SetZemLocalizer(&vocabulaire);
    panneau.SetLecture(&lecture);
    // The form is given as context object, so Qt drops the connection when the form is destroyed.
    QObject::connect(&panneau, &TzemListes1B::EventFaultDoubleClicked, forme.get(),
                     [&] { forme->AjouteInfractionDepuisEvenement(panneau); });
    TzemReadingGrid& grille = panneau.EventFaultGrid();
    ASSERT_GT(grille.model()->rowCount(), 0);
    grille.setCurrentIndex(grille.model()->index(0, 0));
    // The expected texts are read from the selected row before the double click, so the entry is
    // compared with what the panel showed and not with fixed strings.
    const std::string titre = panneau.EventFaultField("TXT1").toString().toStdString();
    const std::string constat = panneau.EventFaultField("TXT2").toString().toStdString();
    executeur.Ensuite<TFormSaisieInfraction>([&](TFormSaisieInfraction& saisie) {
        const auto& infraction = dynamic_cast<const TInfraction&>(*saisie.BoldReferenceHandle1().Value());
        EXPECT_EQ(saisie.GroupeCourant()->GetCode(), 9999);
        EXPECT_EQ(infraction.GetIntitule(), titre);
        EXPECT_EQ(infraction.GetObjet(), constat);
        EXPECT_EQ(infraction.GetNATINF(), ExtraitEntreAccolades(constat));
        // The comparison above would also hold if both sides were empty; this makes sure that a
        // code was really found between the braces.
        EXPECT_FALSE(infraction.GetNATINF().empty());
        EXPECT_DOUBLE_EQ(infraction.GetDebutLocal(), panneau.EventFaultField("DHBegin").toDouble());
        EXPECT_DOUBLE_EQ(infraction.GetFinLocal(), panneau.EventFaultField("DHEnd").toDouble());
        saisie.BitBtnAnnulerClick();
    });
    // The panel is shown so that the row has a real place on screen for the click, which goes
    // through the grid's own mouse handling and not through an emitted signal.
    panneau.show();
    QTest::mouseDClick(grille.viewport(), Qt::LeftButton, {}, grille.visualRect(grille.currentIndex()).center());
    EXPECT_TRUE(executeur.Termine());
    EXPECT_EQ(albert->GetrInfraction().Count(), 0);
}

}  // namespace
}  // namespace karvelon::test_SaisieManuelle
