// The session form over a started persistence module in a temporary folder: the table of its
// cases (slots, places, the incoherent-place setting, the position, the road type, Annuler), and
// LabelInfo written only when its text changes.
#include <gtest/gtest.h>

#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "forms/reference/tests/ReferenceFixture.h"
#include "forms/session/uFormSession.h"
#include "forms/session/uSessionRegles.h"
#include "model/reference/uPosteSession.h"
#include "shell/core/uGestionGlobal.h"

namespace karvelon::test_FormSessionTest {
namespace {

// Fixture that builds model objects straight in the Reference() space, where the form's
// class-based lists look for them. Objects must exist before Ouvre() when a case depends on what
// the form does while it opens.
class SessionTest : public testing::ReferenceTest {
public:
    // Ouvre() asks the registry for "TFormSession" by name, so the factory has to be registered
    // before any test body runs.
    SessionTest() { EnregistreFormesSession(); }

    // Makes a force and hangs it on the workstation. Call it before Ouvre(): UpdateControleurs
    // reads the workstation's force to decide how many slots the session gets.
    TFDCType& Force(const std::string& systemeID, bool entreprise = false) {
        TFDCType& type = Reference().Create<TFDCType>();
        type.SetSystemeID(systemeID);
        type.SetCEntreprise(entreprise);
        GetPoste().SetrFDCType(&type);
        return type;
    }
    TControleur& Controleur(const std::string& nom) {
        TControleur& controleur = Reference().Create<TControleur>();
        controleur.SetNom(nom);
        return controleur;
    }
    TLieuAire& Aire(const std::string& intitule) {
        TLieuAire& aire = Reference().Create<TLieuAire>();
        aire.SetIntitule(intitule);
        return aire;
    }
    // As the main window opens it: made through the registry, slots made, session bound, shown.
    std::unique_ptr<TFormSession> Ouvre() {
        // No owner is passed, so the unique_ptr alone deletes the form.
        std::unique_ptr<TFormSession> forme(dynamic_cast<TFormSession*>(CreeForme("TFormSession", nullptr)));
        forme->UpdateControleurs();
        // The session is bound before the form is shown, because showing runs FormActivate, which
        // skips the area and the stored place when no session is bound.
        forme->LieSession(GetSession());
        ShowActive(*forme);
        return forme;
    }
    // The label is only refreshed inside PeutValider, so that is called first and its answer
    // dropped; reading the label alone could give the text of an earlier state.
    static std::string Info(TFormSession& forme) {
        forme.PeutValider();
        return forme.LabelInfo().text().toStdString();
    }
    // Changing the current page emits currentChanged, and the form then takes the place as
    // checked. When the page is already current, Qt emits nothing.
    static void MontreLieu(TFormSession& forme) {
        auto* pages = forme.findChild<QTabWidget*>("zemPageControl");
        pages->setCurrentWidget(forme.findChild<QWidget*>("TabSheetLieu"));
    }
    // The identification the form shows for a controller with a matricule and a card number.
    std::string IdentificationMontree(const std::string& pays) {
        // The profile is set before the form is made, since the constructor picks the
        // identification field's expression from it once.
        Pays(pays);
        TControleur& controleur = Controleur("DURAND");
        controleur.SetIdentification("M12");
        controleur.SetCarteNumero("1234567890");
        // The controller is set on the session, not on a slot: UpdateControleurs moves it into the
        // first slot it makes and, with a single slot, binds that slot to the fields.
        GetSession().SetrControleur(&controleur);
        auto forme = Ouvre();
        return forme->findChild<QLineEdit*>("BoldEditControleurIdentification")->text().toStdString();
    }
    // Gives nullptr both for a slot that does not exist and for one that is empty, so a case that
    // cares about the difference also checks Count().
    static TControleur* Place(int index) {
        const TSelectControleurList& places = GetSession().GetrSelectControleur();
        return index < places.Count() ? places[index]->GetrControleur() : nullptr;
    }
};

// One row of the table: prepare runs before the form exists, verifie once it is shown.
struct TCas {
    const char* nom;
    std::function<void(SessionTest&)> prepare;
    std::function<void(SessionTest&, TFormSession&)> verifie;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure;
// without it the parameter would appear as raw bytes.
void PrintTo(const TCas& cas, std::ostream* os) { *os << cas.nom; }

// The using lines make these names public here, as the table's lambdas are not members and reach
// them from outside. The lambdas receive a SessionTest& and cast it down, which holds because Edge
// passes its own SessionCas.
class SessionCas : public SessionTest, public ::testing::WithParamInterface<TCas> {
public:
    using SessionTest::Aire;
    using SessionTest::Controleur;
    using SessionTest::Force;
    using SessionTest::Info;
    using SessionTest::MontreLieu;
    using SessionTest::Pays;
    using SessionTest::Place;
    using SessionTest::TakeMessages;
    using SessionTest::dialogs;
};

TEST_P(SessionCas, Edge) {
    GetParam().prepare(*this);
    auto forme = Ouvre();
    GetParam().verifie(*this, *forme);
}

// The lambdas only touch the application's objects when a test calls them, so building this table
// at program start needs no started module.
const TCas kCas[] = {
    {"CustomsGivesThreeSlotsAndA72PixelGroup",
     [](SessionTest& t) { static_cast<SessionCas&>(t).Force("Douane"); },
     [](SessionTest&, TFormSession& f) {
         EXPECT_EQ(GetSession().GetrSelectControleur().Count(), 3);
         EXPECT_EQ(GestionGlobal().GetNbControleurs(), 3);
         EXPECT_EQ(GetPoste().GetrFDCType()->GetNbControleur(), 3);
         auto* groupe = f.findChild<QGroupBox*>("RadioGroupMC");
         EXPECT_TRUE(groupe->isVisible());
         // Three slots at 24 pixels each: 3 * 24 = 72.
         EXPECT_EQ(groupe->height(), 72);
         EXPECT_EQ(groupe->findChildren<QRadioButton*>().size(), 3);
     }},
    {"AnotherForceGivesOneSlotAndNoGroup",
     [](SessionTest& t) { static_cast<SessionCas&>(t).Force("douane"); },
     [](SessionTest&, TFormSession& f) {
         // The system name is compared with its case: "douane" does not get the three slots of
         // "Douane".
         EXPECT_EQ(GetSession().GetrSelectControleur().Count(), 1);
         EXPECT_EQ(GestionGlobal().GetNbControleurs(), 1);
         EXPECT_FALSE(f.findChild<QGroupBox*>("RadioGroupMC")->isVisible());
         // With one slot there is no button to pick it, so UpdateControleurs binds slot 0 itself
         // and the list is usable at once.
         EXPECT_TRUE(f.findChild<QComboBox*>("BoldComboBoxControleurListe")->isEnabled());
     }},
    {"ThreeSlotsWithOnlyTheSecondFilledValidate",
     [](SessionTest& t) {
         auto& c = static_cast<SessionCas&>(t);
         c.Force("Douane");
         c.Controleur("MARTIN");
     },
     [](SessionTest& t, TFormSession& f) {
         auto* combo = f.findChild<QComboBox*>("BoldComboBoxControleurListe");
         // With several slots none is bound at opening, and the list stays disabled until a slot's
         // button is clicked.
         EXPECT_FALSE(combo->isEnabled());
         EXPECT_EQ(static_cast<SessionCas&>(t).Info(f), "Completer la selection des controleurs");
         // Button 1 is the second slot, as buttons and slots share zero-based indexes.
         f.findChild<QGroupBox*>("RadioGroupMC")->findChildren<QRadioButton*>()[1]->click();
         ASSERT_TRUE(combo->isEnabled());
         EXPECT_EQ(combo->itemText(0).toStdString(), "<<Aucun>>");
         combo->setCurrentIndex(1);
         // setCurrentIndex does not emit activated, the only signal of this list the form listens
         // to, so the user's choice is imitated by hand. Entry 1 is the first controller, because
         // entry 0 is "<<Aucun>>".
         emit combo->activated(1);
         EXPECT_EQ(SessionTest::Place(0), nullptr);
         ASSERT_NE(SessionTest::Place(1), nullptr);
         EXPECT_EQ(SessionTest::Place(1)->GetNom(), "MARTIN");
         // One filled slot out of three is enough to validate, whichever slot it is.
         EXPECT_EQ(static_cast<SessionCas&>(t).Info(f), "");
         EXPECT_TRUE(f.PeutValider());
     }},
    {"AnEarlierSingleControllerGoesIntoTheFirstSlot",
     [](SessionTest& t) {
         auto& c = static_cast<SessionCas&>(t);
         c.Force("Douane");
         // The session holds a controller but no slot yet; only the slot made first from an empty
         // list takes it over, so slots 1 and 2 stay empty.
         GetSession().SetrControleur(&c.Controleur("DUPONT"));
     },
     [](SessionTest&, TFormSession&) {
         ASSERT_NE(SessionTest::Place(0), nullptr);
         EXPECT_EQ(SessionTest::Place(0)->GetNom(), "DUPONT");
         EXPECT_EQ(SessionTest::Place(1), nullptr);
         EXPECT_EQ(SessionTest::Place(2), nullptr);
     }},
    {"AreaOnTheControllerPageWaitsForThePlacePage",
     [](SessionTest& t) {
         auto& c = static_cast<SessionCas&>(t);
         c.Force("Police");
         c.Aire("A1");
         // The slot is filled beforehand so that a missing controller cannot be the reason for
         // refusal and the message is about the place alone.
         GetSession().GetrSelectControleur().AddNew().SetrControleur(&c.Controleur("DUPONT"));
     },
     [](SessionTest& t, TFormSession& f) {
         auto& c = static_cast<SessionCas&>(t);
         // Button 7 is the third of the controller page: (7 - 1) % 4 = 2, the area. Its twin on
         // the place page is button 3, which must follow.
         f.RadioButton(7)->click();
         EXPECT_TRUE(f.RadioButton(3)->isChecked());
         EXPECT_EQ(c.Info(f), "Vérifier le lieu ...");
         c.MontreLieu(f);
         // Visiting the place page lifts the demand. No other problem remains, because opening the
         // form already gave the session its first area, "A1".
         EXPECT_EQ(c.Info(f), "");
     }},
    {"AreaWithoutAreasOrOtherPlaceWithoutDepartmentIsAPlaceProblem",
     [](SessionTest& t) {
         auto& c = static_cast<SessionCas&>(t);
         c.Force("Police");
         GetSession().GetrSelectControleur().AddNew().SetrControleur(&c.Controleur("DUPONT"));
     },
     [](SessionTest& t, TFormSession& f) {
         auto& c = static_cast<SessionCas&>(t);
         // The place page is opened first; a choice made there does not raise "Vérifier le lieu
         // ...", which leaves the message about the place itself to be seen.
         c.MontreLieu(f);
         for (int numero : {3, 4}) {
             SCOPED_TRACE(numero);
             f.RadioButton(numero)->click();
             EXPECT_EQ(c.Info(f), "Probleme de lieu ...");
             EXPECT_FALSE(f.PeutValider());
         }
     }},
    {"ForbiddenIncoherentPlaceOpensAStoredOfficeOnArea",
     [](SessionTest& t) {
         auto& c = static_cast<SessionCas&>(t);
         c.Force("Police", false);
         // Value 2 forbids the office and the company (indexes 0 and 1) to this force; the stored
         // 0 must therefore become 2 while the form opens.
         GetPoste().SetControleIncoherent(2);
         GetSession().SetLieuType(0);
         c.Aire("A1");
     },
     [](SessionTest&, TFormSession& f) {
         EXPECT_EQ(GetSession().GetLieuType(), 2);
         EXPECT_TRUE(f.RadioButton(3)->isChecked());
         EXPECT_TRUE(f.RadioButton(7)->isChecked());
         // The two forbidden places on both pages: indexes 0 and 1 are buttons 1 and 2, and 5 and
         // 6.
         for (int numero : {1, 2, 5, 6})
             EXPECT_FALSE(f.RadioButton(numero)->isEnabled()) << numero;
     }},
    {"WarnedIncoherentPlaceWarnsOncePerClickAndKeepsOffice",
     [](SessionTest& t) {
         auto& c = static_cast<SessionCas&>(t);
         c.Force("Police", false);
         // Value 1 only warns. The session starts on the area, so the click on button 5 is a real
         // change to the office.
         GetPoste().SetControleIncoherent(1);
         GetSession().SetLieuType(2);
     },
     [](SessionTest& t, TFormSession& f) {
         auto& c = static_cast<SessionCas&>(t);
         // The answer is prepared before the click, since the dialog opens inside the click's
         // handler.
         c.dialogs.Answer(mrOk);
         f.RadioButton(5)->click();
         EXPECT_EQ(c.TakeMessages(), std::vector<std::string>{
                                         "Attention : Vous avez choisi un lieu de contrôle non prévu pour cette force de contrôle ! "});
         EXPECT_TRUE(f.RadioButton(1)->isChecked());
         EXPECT_TRUE(f.RadioButton(5)->isChecked());
         // The warning does not hold back the choice: the office, index 0, is stored all the same.
         EXPECT_EQ(GetSession().GetLieuType(), 0);
         c.dialogs.Answer(mrOk);
         f.RadioButton(2)->click();
         EXPECT_EQ(c.TakeMessages().size(), 1u);  // the next click warns again
     }},
    {"TwoPlaceSettingOpensAStoredOtherPlaceAsAreaAndACompanyAsOffice",
     [](SessionTest& t) {
         static_cast<SessionCas&>(t).Pays("CP_TypeLieu_0_2=1\n");
         GetSession().SetLieuType(3);
     },
     [](SessionTest&, TFormSession& f) {
         EXPECT_EQ(GetSession().GetLieuType(), 2);
         EXPECT_TRUE(f.RadioButton(3)->isChecked());
         // isHidden is true only for a widget hidden explicitly, so a button that is merely on the
         // page not in front would not pass as hidden.
         for (int numero : {2, 4, 6, 8})
             EXPECT_TRUE(f.RadioButton(numero)->isHidden()) << numero;
         // Under this setting a stored 1 falls back to 0, as the stored 3 fell back to 2 above,
         // and the new value is written into the session.
         GetSession().SetLieuType(1);
         f.FormActivate();  // as at the next activation
         EXPECT_EQ(GetSession().GetLieuType(), 0);
         EXPECT_TRUE(f.RadioButton(5)->isChecked());
     }},
    {"AStoredPositionBeyondTheScreenComesBackInside",
     [](SessionTest&) {
         GetDictionnaire().SetValueInteger("PositionFormSessionX", 100000);
         GetDictionnaire().SetValueInteger("PositionFormSessionY", 100000);
     },
     [](SessionTest&, TFormSession& f) {
         const QRect zone = f.screen()->availableGeometry();
         EXPECT_GE(f.x(), 0);
         EXPECT_GE(f.y(), 0);
         EXPECT_LT(f.x(), zone.x() + zone.width());
         EXPECT_LT(f.y(), zone.y() + zone.height());
     }},
    {"TheRoadTypeGoesToTheFirstAreaWhenNoneWasChosen",
     [](SessionTest& t) {
         auto& c = static_cast<SessionCas&>(t);
         // Made in reverse order, so that "AA" comes first only through the list's sorting by
         // title and not by order of creation.
         c.Aire("ZZ");
         c.Aire("AA");
         GetSession().SetLieuType(3);
     },
     [](SessionTest&, TFormSession& f) {
         // Chosen after opening, as the form itself sets this list from the area when the page or
         // the area changes. Entry 1 is "Nationale".
         f.findChild<QComboBox*>("ComboBoxTypeVoie")->setCurrentIndex(1);
         f.BitBtn1Click();
         ASSERT_NE(GetSession().GetrLieuAire(), nullptr);
         EXPECT_EQ(GetSession().GetrLieuAire()->GetIntitule(), "AA");
         EXPECT_EQ(GetSession().GetrLieuAire()->GetVoieType(), "Nationale");
     }},
    {"TheRoadTypeGoesNowhereWithoutAreas",
     [](SessionTest&) { GetSession().SetLieuType(3); },
     [](SessionTest&, TFormSession& f) {
         // With no area to take as default the session keeps none; storing the road type is
         // skipped, and the form still ends as validated.
         f.BitBtn1Click();
         EXPECT_EQ(GetSession().GetrLieuAire(), nullptr);
         EXPECT_EQ(f.Resultat(), TFormAncetreDetail::Valide);
     }},
    {"AnnulerUndoesTheNewSlotsAndTheControllerCount",
     [](SessionTest& t) {
         static_cast<SessionCas&>(t).Force("Douane").SetNbControleur(1);
         // One slot and a count of 1 exist before the form is made. UpdateControleurs raises both
         // to 3, and Annuler must bring back exactly this earlier state, not an empty list.
         GetSession().GetrSelectControleur().AddNew();
     },
     [](SessionTest&, TFormSession& f) {
         EXPECT_EQ(GetSession().GetrSelectControleur().Count(), 3);
         f.BitBtn2Click();
         EXPECT_EQ(GetSession().GetrSelectControleur().Count(), 1);
         EXPECT_EQ(GetPoste().GetrFDCType()->GetNbControleur(), 1);
     }},
};

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, SessionCas, ::testing::ValuesIn(kCas),
                         [](const ::testing::TestParamInfo<TCas>& info) { return std::string(info.param.nom); });

// Plain function, tested without fixture or window. In the third row 1024 - 300 gives 724; in the
// fourth 1024 - 1500 gives -476, which is raised to 0.
TEST(DansEcran, AStoredCoordinateIsPulledBackInsideAndNeverBelowZero) {
    struct {
        int position, taille, debut, ecran, attendu;
    } const cas[] = {
        {100, 300, 0, 1024, 100},   // inside
        {1024, 300, 0, 1024, 1024}, // on the edge: kept
        {2000, 300, 0, 1024, 724},  // beyond: far edge - size
        {2000, 1500, 0, 1024, 0},   // larger than the screen: 0
        {-50, 300, 0, 1024, 0},     // never negative
    };
    for (const auto& c : cas)
        EXPECT_EQ(DansEcran(c.position, c.taille, c.debut, c.ecran), c.attendu) << c.position << " " << c.taille;
}

// Where the profile asks controllers for their card number, a control records that number as the
// controller's identification: the form shows it; elsewhere the matricule.
TEST_F(SessionTest, TheIdentificationShownIsTheCardNumberWhereTheProfileAsksForIt) {
    EXPECT_EQ(IdentificationMontree("CP_AfficherNumeroCarteControleur=1\n"), "1234567890");
}

TEST_F(SessionTest, TheIdentificationShownIsTheMatriculeElsewhere) {
    EXPECT_EQ(IdentificationMontree("CP_AfficherNumeroCarteControleur=0\n"), "M12");
}

TEST_F(SessionTest, ValiderByItsAltKeyStoresTheUnitBeingTypedAndSavesIt) {
    Force("ControleurTT");
    GetSession().GetrSelectControleur().AddNew().SetrControleur(&Controleur("DUPONT"));
    auto forme = Ouvre();
    // Called by hand instead of waiting for the timer; the next line relies on it having brought
    // the button's state up to date.
    forme->TimerTimer();
    ASSERT_TRUE(forme->BitBtn1().isEnabled()) << forme->LabelInfo().text().toStdString();
    QWidget* unite = forme->findChild<QWidget*>("BoldEditControleurFETNom");
    unite->setFocus();
    QTest::keyClicks(unite, "BRIGADE 7");
    // Keystrokes alone do not reach the session. Validating therefore has to commit the field that
    // still has the focus, which the key below puts to the test.
    EXPECT_EQ(GetSession().GetFETNom(), "");  // still being typed
    QTest::keyClick(unite, Qt::Key_V, Qt::AltModifier);
    // A button triggered by its shortcut finishes its click later, through the event loop, so the
    // result is awaited for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return forme->Resultat() == TFormAncetreDetail::Valide; }, 2000));
    EXPECT_EQ(GetSession().GetFETNom(), "BRIGADE 7");
    // Read from another Reference() space obtained through Relit(), so this checks what was saved
    // and not the object in memory.
    EXPECT_EQ(GetSession(Relit()->Reference()).GetFETNom(), "BRIGADE 7");
}

// Counts the writes of LabelInfo.
class TFormSessionCompte final : public TFormSession {
public:
    using TFormSession::TFormSession;
    int ecritures = 0;

protected:
    // The base call is needed: PeutValider compares with the text on the label, and if that never
    // changed every call would count as a write.
    void AfficheInfo(const QString& texte) override {
        ++ecritures;
        TFormSession::AfficheInfo(texte);
    }
};

TEST_F(SessionTest, LabelInfoIsWrittenOnlyWhenItsTextChanges) {
    TFormSessionCompte forme;
    forme.UpdateControleurs();
    forme.LieSession(GetSession());
    // The first call puts the refusal on the label; the two others find the same text there and
    // write nothing.
    for (int i = 0; i < 3; ++i)
        forme.PeutValider();
    EXPECT_EQ(forme.ecritures, 1);
    // Filling the first slot removes the reason for refusal, so the text turns empty: one more
    // write for the next three calls, two in total.
    GetSession().GetrSelectControleur()[0]->SetrControleur(&Controleur("DUPONT"));
    for (int i = 0; i < 3; ++i)
        forme.PeutValider();
    EXPECT_EQ(forme.ecritures, 2);
    EXPECT_EQ(forme.LabelInfo().text().toStdString(), "");
}

}  // namespace
}  // namespace karvelon::test_FormSessionTest
