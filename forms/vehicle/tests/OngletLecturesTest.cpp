// The "Activités" page over a vehicle holding a generated vehicle-unit download (29 and 30
// November 2006, the co-driver slot from 08:00 to 12:00 on the 30th), through the real link.
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>
#include <cmath>
#include <set>

#include "display/charts/uActiviteSemaine.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventInfraction.h"
#include "display/charts/zemCalquesEventVitesse.h"
#include "display/charts/zemConteneurs.h"
#include "display/controls/zemBoldComboBox.h"
#include "display/controls/zemBoldSortingGrid.h"
#include "display/panels/uZemIdentCaract1B.h"
#include "display/panels/uZemListes1B.h"
#include "display/charts/uActiviteMois.h"
#include "display/charts/zemParamsBlockGraph.h"
#include "display/controls/zemSpeedDateTimes.h"
#include "forms/common/uCouplageGraphiques.h"
#include "forms/common/uFormZoomVitesse.h"
#include "forms/common/uGraphiqueEvenements.h"
#include "forms/common/uReglagesBlockGraph.h"
#include "model/reference/uPosteSession.h"
#include "forms/dialogs/uFormChoixConducteur.h"
#include "forms/infringement/uFormSaisieInfraction.h"
#include "forms/readings/tests/ServicesRapportsFake.h"
#include "forms/vehicle/uEvenementsVehicule.h"
#include "forms/vehicle/uFormVehicule.h"
#include "forms/vehicle/uOngletLectures.h"
#include "display/charts/zemBlockGraph.h"
#include "forms/driver/core/uReglesConducteur.h"
#include "forms/vehicle/uOngletGraphiquesVehicule.h"
#include "forms/vehicle/uOngletVitesses.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uImportControle.h"
#include "shell/core/uOutilsControle.h"
#include "shell/forms/tests/ExecuteurScripte.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/sources/zemSourceSaisieManuelle.h"
#include "tacho/testing/EventScript.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_OngletLectures {
namespace {

namespace kt = karvelon::testing;

// The typical transfer of 1 December 2006 with the co-driver slot from 08:00 to 12:00 on the 30th
// and a calibration at 80 km/h.
kt::VuTransferContent ContenuVu() {
    // TypicalVuContent supplies the ordinary days and this helper edits only the last one, so the
    // list of days must not be empty. Both Telechargement and the raw-data test call it, so a
    // change here alters the stored reading and the expected file bytes together.
    kt::VuTransferContent contenu = kt::TypicalVuContent(EncodeDateTime(2006, 12, 1, 10, 0));
    std::vector<std::uint16_t>& changes = contenu.days.back().changes;
    // The last change is overwritten rather than added to, so the co-driver's entries start at
    // minute 0 and continue at 480 (8 x 60, 08:00) and 720 (12 x 60, 12:00). Keep the minutes
    // rising. This needs a non-empty list of changes, because back() on an empty vector is
    // undefined.
    changes.back() = kt::ActivityChange(1, false, false, 0, 0);
    changes.push_back(kt::ActivityChange(1, false, false, 1, 480));
    changes.push_back(kt::ActivityChange(1, false, false, 0, 720));
    kt::VuCalibration etalonnage;
    etalonnage.newTime = EncodeDateTime(2006, 11, 29, 7, 0);
    // The marker case "Etalonnage" reads this 80 back as "080", so the two values have to change
    // together.
    etalonnage.authorisedSpeed = 80;
    contenu.technical->calibrations.push_back(etalonnage);
    return contenu;
}

const std::string& Telechargement() {
    // A function-local static builds and encodes the transfer once, on first use, and hands out
    // the same string to each test. The text is Base64 because that is the form the fixture gives
    // to SetDataBinary.
    static const std::string donnees = [] {
        const std::vector<std::uint8_t> octets = kt::MakeVuTransfer(ContenuVu()).Build();
        return EncodeBase64(std::span<const std::uint8_t>(octets));
    }();
    return donnees;
}

// The link's shell of the tests: the reference space given.
class TLienShellTest : public ILienZemBoldShell {
public:
    // Not owned. The fixture fills it before publishing the shell, so a link that asks for the
    // reference space gets the module's one and not null.
    TModelSpace* Espace = nullptr;
    TModelSpace* Reference() const override { return Espace; }
};

// Base of the tests in this file. It builds one control, one vehicle and one reading by hand,
// publishes the helpers that the forms reach through global setters, and leaves the form unbuilt,
// so that a test can still change settings, rights or drivers before calling Onglet().
class OngletLecturesTest : public kt::FormesTest {
protected:
    OngletLecturesTest() {
        EnregistreFormesVehicule();
        InstallLinkZemBold();
        // The space is set before the shell is published on the next line, and both precede the
        // creation of the vehicle, whose link may need them.
        lienShell.Espace = &module->Reference();
        SetLienZemBoldShell(&lienShell);
        SetImportControle(&import);
        GetDateSettings().EnableLocalTime = false;
        controle = &module->Controle().Create<TControle>();
        controle->SetLieuType(1);
        // The form is not given the control directly: Onglet() binds the form's list handle to
        // this root and the form's own role path, so the root has to hold the control by then.
        racine.SetValue(controle);
        vehicule = &controle->GetrVehicule().AddNew();
        vehicule->SetImmatriculation("AB-123-CD");
        TLecture& lecture = vehicule->GetrLecture().AddNew();
        // This type and the file name on the next line form the pair that the removal test expects
        // in LecturesRetirees(), so they cannot be changed here alone.
        lecture.SetSourceType("TF");
        lecture.SetFileName("M_VU.DDD");
        lecture.SetDataBinary(Telechargement());
        lecture.SetactivityStartDate(EncodeDate(2006, 11, 29));
        lecture.SetactivityEndDate(EncodeDate(2006, 12, 1));
    }
    ~OngletLecturesTest() override {
        // The form goes first, while the control, the import and the shell it may still use are in
        // place. The setters below then drop the pointers to this fixture's members before those
        // members are destroyed; otherwise the globals would dangle into the next test.
        forme.reset();
        SetImportControle(nullptr);
        SetLienZemBoldShell(nullptr);
        SetControlableLinkFactory({});
    }

    // Each line passed in must bring its own newline, and a test needing two settings passes both
    // in one string. The callers do this before Onglet(), so the form is built with the settings
    // already loaded.
    void Reglages(const std::string& lignes) {
        temp.WriteFile("params.ini", "[PARAMS]\n" + lignes);
        ChargeFichierParams(temp.File("params.ini"));
    }
    // The form on "Activités" with the vehicle's reading selected.
    TOngletLecturesVehicule& Onglet() {
        // The steps run in the order a user would cause them: bind, show, let events run, change
        // page, select the reading, let events run again. Row 0 is the fixture's single reading. A
        // second call would replace the form and invalidate references taken from the first.
        forme = std::make_unique<TFormVehicule>(nullptr);
        forme->BoldListHandle().SetRoot(&racine, forme->BoldListHandle().RolePath());
        forme->resize(1200, 800);
        ShowActive(*forme);
        ProcessEvents();
        forme->PageControl().setCurrentIndex(pvActivites);
        TOngletLecturesVehicule& onglet = forme->OngletLectures();
        onglet.Lectures().SetCurrentIndex(0);
        ProcessEvents();
        return onglet;
    }
    // A cast to a reference throws std::bad_cast when the object has another kind of link, so a
    // wrong setup fails at once instead of passing a null pointer on.
    TLinkZemBold& Lien(TControlable& controlable) { return dynamic_cast<TLinkZemBold&>(controlable.GetLink()); }
    // Drivers are told apart by surname, since the first name is the same for all of them. The
    // regulation is set because the export test compares the one in force with the driver's own;
    // the company flag serves the test of the driver list.
    TConducteur& Conducteur(const std::string& nom, bool entreprise = false) {
        TConducteur& conducteur = controle->GetrConducteur().AddNew();
        conducteur.SetNom(nom);
        conducteur.SetPrenom("Jean");
        conducteur.SetisEntreprise(entreprise);
        conducteur.SetReglementation("UE");
        return conducteur;
    }
    // The canonical text of the vehicle's two slots.
    std::string EvenementsVehicule() {
        // Slot 0 is followed by slot 1 in one string, so a before and after comparison notices a
        // change in either. Text is compared rather than event pointers because a merge may
        // rebuild the events.
        TzemLectureManager& manager = Lien(*vehicule).LectureManager();
        return kt::DumpEvents(manager.GetEventList(0)) + kt::DumpEvents(manager.GetEventList(1));
    }
    // The vehicle's first three activities of slot 0 with some driving (a scratch list), as the
    // chart's selection hands them.
    void TroisActivites(TEventList& selection) {
        TEventList& liste = Lien(*vehicule).LectureManager().GetEventList(0);
        // The loop ends at the third match or at the end of the slot, so a caller must check the
        // count if it needs exactly three. Any TEventActivite whose type is not atInconnu
        // qualifies. The selection receives the manager's own event pointers and should be used
        // before the next merge.
        for (int i = 0; i < liste.GetCount() && selection.GetCount() < 3; ++i)
            if (auto* a = dynamic_cast<TEventActivite*>(liste.GetItem(i)); a != nullptr && a->GetTypeActivite() != atInconnu)
                selection.Add(a);
    }

    // Members are destroyed in reverse order of declaration, so these two guards outlast the form,
    // the root handle and the import declared below them.
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    TLienShellTest lienShell;
    TImportControle import;
    kt::TExecuteurScripte executeur;
    TControle* controle = nullptr;
    TVehicule* vehicule = nullptr;
    TModelReferenceHandle racine;
    std::unique_ptr<TFormVehicule> forme;
};


TEST_F(OngletLecturesTest, TheSelectedReadingFillsThePanelsTheDetailAndTheWeekOfItsSlot) {
    TOngletLecturesVehicule& onglet = Onglet();
    TzemBoldSortingGrid& grille = onglet.Grille();
    ASSERT_EQ(onglet.Lectures().Count(), 1);
    EXPECT_FALSE(grille.GridModel().CellText(0, 2).empty());  // the source's type text
    EXPECT_EQ(grille.GridModel().CellText(0, 3), "1");  // green: a download whose state is known
    EXPECT_TRUE(onglet.Panneau().isVisible());
    ASSERT_NE(onglet.LectureMoteur(), nullptr);
    EXPECT_EQ(forme->Evenements().BaseSource.Getlecture(), onglet.LectureMoteur());
    EXPECT_FALSE(onglet.Identification().Field("Immatriculation").isEmpty());
    // The two row counts are added, so the check holds as soon as one of the two lists has
    // content.
    EXPECT_GT(onglet.Evenements().EventFaultGrid().model()->rowCount() + onglet.Listes().ListGrid().model()->rowCount(), 0);
    const TLecture& lecture = *onglet.LectureCourante();
    EXPECT_FALSE(onglet.EditDebut().text().isEmpty());
    EXPECT_FALSE(onglet.EditFin().text().isEmpty());
    EXPECT_EQ(onglet.EditJours().text().toInt(), lecture.GetactivityDays());
    // The week view on the reading's last day; slot 1 holds the co-driver's morning.
    TzemPlage& plage = forme->Evenements().PlageSource;
    EXPECT_LE(plage.GetPositionAffectee(), onglet.LectureMoteur()->GetactivityEndDateLocal());
    // The query is read through the form each time and limited to 30 November, so the same lambda
    // gives slot 0 before the check box is set and slot 1 after it. It returns text, which stays
    // comparable once the selected slot has changed.
    const auto activites = [this] {
        TEventList liste(false);
        forme->Evenements().QuerySource.SelectEvents(TEventClass::Of<TEventActivite>(), liste, EncodeDate(2006, 11, 30),
                                                     EncodeDate(2006, 12, 1), {});
        return kt::DumpEvents(liste);
    };
    const std::string slot0 = activites();
    onglet.SlotConvoyeur().setChecked(true);
    EXPECT_EQ(forme->Evenements().BaseSource.IndexEventsSelected, 1);
    // Two checks are needed: an empty result would also differ from slot 0, so the first one
    // proves that the co-driver's morning is really there.
    EXPECT_NE(activites(), "");
    EXPECT_NE(activites(), slot0);
}

// The test runs the question twice, first answered no and then yes, and finishes with a cancel.
// The state saved in "avant" is the reference for both the refusal and the restoration.
TEST_F(OngletLecturesTest, SupprimerLaSourceAsksThenRemovesMergesAndKeepsTheFileForValider) {
    TOngletLecturesVehicule& onglet = Onglet();
    forme->BitBtnModifierClick();
    ASSERT_TRUE(forme->findChild<QPushButton*>("BitBtnSupprimerSource")->isEnabled());
    const std::string avant = EvenementsVehicule();
    // The answer is queued before the click, because the question is asked and answered inside
    // click().
    dialogs.Answer(mrNo);
    forme->findChild<QPushButton*>("BitBtnSupprimerSource")->click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Etes-vous sur de vouloir supprimer cette source ?"});
    EXPECT_EQ(vehicule->GetrLecture().Count(), 1u);
    EXPECT_TRUE(forme->LecturesRetirees().empty());
    EXPECT_EQ(EvenementsVehicule(), avant);

    dialogs.Answer(mrYes);
    forme->findChild<QPushButton*>("BitBtnSupprimerSource")->click();
    TakeMessages();
    // Removal has to show at three levels: the model's list of readings, the link's list of
    // reading links, and the merged events. A reading gone from the model but still merged would
    // fail on the third.
    EXPECT_EQ(vehicule->GetrLecture().Count(), 0u);
    EXPECT_EQ(Lien(*vehicule).LiensLectures().Count(), 0);
    EXPECT_EQ(kt::DumpEvents(Lien(*vehicule).LectureManager().GetEventList(0)), "");
    // The reading object has left the vehicle, so what is kept is a plain pair of file name and
    // source type, and cancelling must empty this list again.
    ASSERT_EQ(forme->LecturesRetirees().size(), 1u);
    EXPECT_EQ(forme->LecturesRetirees()[0], (std::pair<std::string, std::string>{"M_VU.DDD", "TF"}));
    EXPECT_EQ(onglet.LectureCourante(), nullptr);
    EXPECT_FALSE(onglet.Panneau().isVisible());

    // "&Annuler" brings the reading back, merged again.
    forme->BitBtnAnnulerClick();
    ASSERT_EQ(vehicule->GetrLecture().Count(), 1u);
    EXPECT_TRUE(forme->LecturesRetirees().empty());
    EXPECT_EQ(EvenementsVehicule(), avant);
}

// Adds what turning an event into an infringement needs: a group for the entry form to select, a
// control period around the downloaded days, and two drivers to choose from.
class InfractionEvenementTest : public OngletLecturesTest {
protected:
    InfractionEvenementTest() {
        auto& groupe = module->Reference().Create<TInfractionGroupe>();
        // The entry form is expected to open on the group with this code, as the refusal test
        // checks through GroupeCourant().
        groupe.SetCode(9999);
        groupe.SetIntitule("Evenements");
        controle->SetDebutPeriodeControle(EncodeDate(2006, 11, 28));
        controle->SetFinPeriodeControle(EncodeDate(2006, 12, 1));
        // ZOE is created before ALBERT on purpose: a list in creation order would begin with ZOE,
        // so finding ALBERT in front proves the ordering by name.
        Conducteur("ZOE");
        albert = &Conducteur("ALBERT");
    }
    // The first row of the events list, double-clicked.
    void DoubleClic(TOngletLecturesVehicule& onglet) {
        onglet.PagesLecture().setCurrentIndex(2);
        TzemReadingGrid& grille = onglet.Evenements().EventFaultGrid();
        // A failed ASSERT only leaves this helper, not the test that called it. The calling tests
        // that expect a form then also fail on executeur.Termine(), as the form was not opened.
        ASSERT_GT(grille.model()->rowCount(), 0);
        // The signal on the next line carries no row, so the current index has to be set first for
        // the handler to know which event is meant.
        grille.setCurrentIndex(grille.model()->index(0, 0));
        emit onglet.Evenements().EventFaultDoubleClicked();
        ProcessEvents();
    }
    // Counts over the whole control space rather than per driver, so an infringement left attached
    // to nobody is seen as well.
    std::size_t Infractions() { return Nombre(module->Controle(), TInfraction::StaticClassInfo()); }
    TConducteur* albert = nullptr;
};

TEST_F(InfractionEvenementTest, RefusedOrWithoutDriverLeavesNoInfringement) {
    TOngletLecturesVehicule& onglet = Onglet();
    // Both passes use the same form. An infringement left over from the refusal would therefore
    // still be counted in the second pass.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "accepted without a driver" : "refused");
        // The step is queued before the double click that opens the form. While the form is open
        // an infringement does exist, already titled with the event's TXT1; the count of zero
        // after closing shows that it was removed again.
        executeur.Ensuite<TFormSaisieInfraction>([&](TFormSaisieInfraction& saisie) {
            const auto& infraction = dynamic_cast<const TInfraction&>(*saisie.BoldReferenceHandle1().Value());
            EXPECT_EQ(infraction.GetIntitule(), onglet.Evenements().EventFaultField("TXT1").toString().toStdString());
            EXPECT_EQ(saisie.GroupeCourant()->GetCode(), 9999);
            ok ? saisie.BitBtnOkClick() : saisie.BitBtnAnnulerClick();
        });
        DoubleClic(onglet);
        EXPECT_TRUE(executeur.Termine());
        EXPECT_EQ(Infractions(), 0u);
    }
}

TEST_F(InfractionEvenementTest, AcceptedWithADriverJoinsThatDriver) {
    TOngletLecturesVehicule& onglet = Onglet();
    executeur.Ensuite<TFormSaisieInfraction>([&](TFormSaisieInfraction& saisie) {
        // The company box is cleared before the list is read, so that the choice is made among
        // persons.
        saisie.findChild<QCheckBox*>("CheckBoxEntreprise")->setChecked(false);
        TModelListHandle& conducteurs = onglet.Conducteurs();
        ASSERT_EQ(conducteurs.Count(), 2);
        EXPECT_EQ(conducteurs.Objects().front(), albert);  // ordered by name
        // The driver is picked on the page's own list handle and the entry form reports the same
        // choice, so the two share one current element. The accepted infringement follows that
        // element.
        conducteurs.SetCurrentElement(albert);
        ASSERT_EQ(saisie.ConducteurChoisi(), albert);
        saisie.BitBtnOkClick();
    });
    DoubleClic(onglet);
    EXPECT_TRUE(executeur.Termine());
    ASSERT_EQ(albert->GetrInfraction().Count(), 1u);
    EXPECT_FALSE(albert->GetrInfraction().First()->GetAutomatique());
    // Together with the count on albert, this shows that accepting created one infringement in
    // all, with no stray copy elsewhere in the control.
    EXPECT_EQ(Infractions(), 1u);
}

TEST_F(InfractionEvenementTest, WithoutRightThreeUnderActiveDirectoryNothingOpens) {
    Reglages("CP_ActiveDirectory=1\n");
    // Settings and rights are both in place before the form is built. No step is queued in the
    // runner, so an entry form that opened would have nothing to drive it.
    AppliqueDroitsUtilisateur(0);
    TOngletLecturesVehicule& onglet = Onglet();
    DoubleClic(onglet);  // no entry form: the runner would fail
    EXPECT_EQ(Infractions(), 0u);
}

TEST_F(OngletLecturesTest, ThePrintButtonsAndTheirKeysRunTheListReportsOfTheVehicle) {
    Reglages("CP_ShortcutsSET=1\n");
    kt::TServicesRapportsFake services;
    TOngletLecturesVehicule& onglet = Onglet();
    auto* evenements = forme->findChild<QToolButton*>("BitBtnImprimerEvenements");
    auto* liste = forme->findChild<QToolButton*>("BitBtnImprimerListe");
    ASSERT_NE(evenements, nullptr);
    ASSERT_NE(liste, nullptr);
    onglet.PagesLecture().setCurrentIndex(2);
    // The key is passed by reference and works as the handler's answer: it is set to 0 when the
    // shortcut was taken and left at Key_H when it was not. It is therefore loaded again before
    // the second try.
    int touche = Qt::Key_H;
    forme->AncetreKeyDown(forme.get(), touche, Qt::ControlModifier);
    EXPECT_EQ(touche, 0);
    onglet.PagesLecture().setCurrentIndex(3);
    touche = Qt::Key_H;  // not on "Listes"
    forme->AncetreKeyDown(forme.get(), touche, Qt::ControlModifier);
    EXPECT_EQ(touche, Qt::Key_H);
    liste->click();
    // Two requests and not three: one from Ctrl+H on sub-page 2 and one from the click, while the
    // key pressed on sub-page 3 added none. Their order is what the last two checks rely on.
    ASSERT_EQ(services.listes.size(), 2u);
    for (const kt::TListeDemandee& demande : services.listes) {
        EXPECT_EQ(demande.titre, vehicule->AsString());
        EXPECT_TRUE(demande.avecEntete);
        EXPECT_EQ(demande.proprietaire, 2);
    }
    EXPECT_TRUE(services.listes[0].evenements);
    EXPECT_FALSE(services.listes[1].evenements);
}

TEST_F(OngletLecturesTest, WithoutRightFourUnderActiveDirectoryThePrintButtonsHideAndCtrlHPrintsNothing) {
    Reglages("CP_ActiveDirectory=1\nCP_ShortcutsSET=1\n");
    AppliqueDroitsUtilisateur(-1);
    // Checks the precondition: if the mask passed above ever gave the printing right, the hidden
    // buttons below would be tested for the wrong reason.
    ASSERT_FALSE(DroitsUtilisateur()[DroitImpression]);
    kt::TServicesRapportsFake services;
    TOngletLecturesVehicule& onglet = Onglet();
    forme->UpdateRights();
    // The events page has to be current here, because isVisible() is false for a button on a page
    // that is not shown, whatever the rights are.
    onglet.PagesLecture().setCurrentIndex(2);
    EXPECT_FALSE(forme->findChild<QToolButton*>("BitBtnImprimerEvenements")->isVisible());
    EXPECT_FALSE(forme->findChild<QToolButton*>("BitBtnImprimerListe")->isVisibleTo(forme.get()));
    int touche = Qt::Key_H;
    forme->AncetreKeyDown(forme.get(), touche, Qt::ControlModifier);
    EXPECT_TRUE(services.listes.empty());
}

class ExportActivitesTest : public OngletLecturesTest {
protected:
    // Only the driver is added; the form is still unbuilt, so a test calls Onglet() before
    // Exporte(), which dereferences it.
    ExportActivitesTest() { albert = &Conducteur("ALBERT"); }
    // The export as the day chart's menu fires it, with three driving activities.
    void Exporte() {
        TEventList selection(false);
        TroisActivites(selection);
        ASSERT_EQ(selection.GetCount(), 3);
        TzemEventQuery& query = forme->Evenements().Query;
        // The form installs this callback; an empty one would throw on the call. The selection is
        // a local list that ends with this method, so nothing may keep a pointer to it afterwards,
        // which the tests check through EventListExterne.
        ASSERT_TRUE(query.OnActiviteExport);
        query.OnActiviteExport(query, selection);
    }
    void ChoisitAlbert() {
        // Queued before Exporte(), since the choice form opens inside the export. The timer's tick
        // is run by hand so the form takes the new selection into account before the button is
        // clicked, without waiting for real time to pass.
        executeur.Ensuite<TFormChoixConducteur>([this](TFormChoixConducteur& choix) {
            choix.Conducteurs().SetCurrentElement(albert);
            choix.TimerTimer();
            choix.BitBtn1().click();
        });
    }
    TConducteur* albert = nullptr;
};

TEST_F(ExportActivitesTest, TheChosenDriverGetsAManualReadingOfThoseActivitiesAndItsDayCutting) {
    Onglet();
    const std::string avant = EvenementsVehicule();
    TEventList selection(false);
    TroisActivites(selection);
    // The expected activities are put in a list of their own before the export runs, so the later
    // comparison does not read anything the export may have touched.
    TEventList attendues(true);
    attendues.AddEventsFrom(selection, true, false);
    ChoisitAlbert();
    Exporte();
    EXPECT_TRUE(executeur.Termine());
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(EvenementsVehicule(), avant);
    // The manual-entry source borrows the selection during the analysis. By now that list has been
    // destroyed with Exporte(), so a pointer still set here would dangle.
    EXPECT_EQ(import.SourceSaisieManuelle().EventListExterne, nullptr);
    ASSERT_EQ(albert->GetrLecture().Count(), 1u);
    const TLecture& lecture = *albert->GetrLecture().First();
    EXPECT_EQ(lecture.GetSourceType(), "IR");
    EXPECT_FALSE(lecture.GetDataBinary().empty());
    EXPECT_EQ(GestionGlobal().GetConducteurCourant(), albert);
    // The driver's activities are the three exported ones.
    TEventList activites(false);
    TEventList& liste = Lien(*albert).LectureManager().GetEventList(0);
    for (int i = 0; i < liste.GetCount(); ++i)
        if (auto* a = dynamic_cast<TEventActivite*>(liste.GetItem(i)); a != nullptr && a->GetTypeActivite() != atInconnu)
            activites.Add(a);
    // Dates are fractions of a day, so multiplying by 86400 and rounding gives whole seconds:
    // 08:00 is 8 / 24 of a day and adds 28800. Rounding absorbs the small differences left by
    // storing and reading a period again, and the set makes the order irrelevant.
    const auto periodes = [](const TEventList& liste) {
        std::set<std::pair<long long, long long>> resultat;
        for (int i = 0; i < liste.GetCount(); ++i)
            resultat.insert({std::llround(liste.GetItem(i)->GetstartDateGMT() * 86400),
                             std::llround(liste.GetItem(i)->GetendDateGMT() * 86400)});
        return resultat;
    };
    const auto exportees = periodes(attendues);
    const auto recues = periodes(activites);
    // Asks that each exported period be found, not that the two sets be equal, so further
    // activities on the driver's side are allowed. std::includes needs sorted ranges, which
    // std::set provides.
    EXPECT_TRUE(std::includes(recues.begin(), recues.end(), exportees.begin(), exportees.end()))
        << kt::DumpEvents(activites) << "\n" << kt::DumpEvents(attendues);
    // The export also made albert the current driver, so the regulation in force has to be the one
    // that applies to him.
    EXPECT_EQ(GetReglementationEnVigueur(), ReglementationApplicable(albert->GetReglementation()));
}

TEST_F(ExportActivitesTest, ADriverNamedInTheChoiceJoinsTheControlWithTheReading) {
    Onglet();
    executeur.Ensuite<TFormChoixConducteur>([](TFormChoixConducteur& choix) {
        // The choice is switched to a new driver before the names are typed. Focus and key clicks
        // are used instead of setText() because they go through the edit's normal key handling and
        // emit textEdited, as a user's typing would.
        choix.SetChoix(TFormChoixConducteur::NouveauConducteur);
        for (auto [edit, texte] : {std::pair{"EditNom", "MARTIN"}, std::pair{"EditPrenom", "Paul"}}) {
            auto* champ = choix.findChild<QLineEdit*>(edit);
            champ->setFocus();
            QTest::keyClicks(champ, texte);
        }
        choix.TimerTimer();
        choix.BitBtn1().click();
    });
    Exporte();
    EXPECT_TRUE(executeur.Termine());
    EXPECT_TRUE(TakeMessages().empty());
    TConducteur* martin = nullptr;
    // The driver did not exist before the export, so there is no pointer to hold on to and he is
    // looked up by surname among the control's drivers.
    for (TConducteur* conducteur : controle->GetrConducteur())
        if (conducteur->GetNom() == "MARTIN")
            martin = conducteur;
    ASSERT_NE(martin, nullptr);
    EXPECT_EQ(martin->GetPrenom(), "Paul");
    ASSERT_EQ(martin->GetrLecture().Count(), 1u);
    EXPECT_EQ(martin->GetrLecture().First()->GetSourceType(), "IR");
    EXPECT_EQ(GestionGlobal().GetConducteurCourant(), martin);
}

TEST_F(ExportActivitesTest, CancelAddsNothingAndLeavesNoDriver) {
    Onglet();
    // Counted over the whole space before the form opens, so a provisional driver made for the
    // form and not removed on cancel would raise the number.
    const auto conducteurs = Nombre(module->Controle(), TConducteur::StaticClassInfo());
    executeur.Ensuite<TFormChoixConducteur>([](TFormChoixConducteur& choix) { choix.BitBtn2().click(); });
    Exporte();
    EXPECT_TRUE(executeur.Termine());
    EXPECT_EQ(Nombre(module->Controle(), TConducteur::StaticClassInfo()), conducteurs);
    EXPECT_EQ(albert->GetrLecture().Count(), 0u);
    EXPECT_EQ(import.SourceSaisieManuelle().EventListExterne, nullptr);
}

TEST_F(ExportActivitesTest, AFailingAnalysisShowsErreurAndAddsNothing) {
    Onglet();
    import.SourceSaisieManuelle().Horloge = []() -> TDateTime { throw std::runtime_error("no clock"); };
    // The driver is still chosen normally; the replaced clock makes the analysis fail after that
    // choice. It is restored right after the export so that the checks run on an ordinary source.
    ChoisitAlbert();
    Exporte();
    import.SourceSaisieManuelle().Horloge = nullptr;
    // An exact list: one message, and the exception's own text "no clock" does not reach the user.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Erreur"});
    EXPECT_EQ(albert->GetrLecture().Count(), 0u);
    // The borrowed list has to be released on the failing path too, because the selection is gone
    // once the export returns.
    EXPECT_EQ(import.SourceSaisieManuelle().EventListExterne, nullptr);
}

// Message 1199: the current row of each list shows its period in the chart under that list, each
// chart over its own selection.
TEST_F(OngletLecturesTest, ARowTouchedInAListShowsItsPeriodInThatListsChart) {
    TOngletLecturesVehicule& onglet = Onglet();
    // One row per list, so that both go through the same steps. The grid is held by reference and
    // the field reader is a function, because each panel reads its current row through a method of
    // its own.
    struct Cas {
        int Liste;
        TzemReadingGrid& Grille;
        std::function<QVariant(const char*)> Champ;
    };
    const Cas cas[] = {
        {1, onglet.Evenements().EventFaultGrid(), [&](const char* c) { return onglet.Evenements().EventFaultField(c); }},
        {2, onglet.Listes().ListGrid(), [&](const char* c) { return onglet.Listes().ListField(c); }},
    };
    std::set<const void*> selections;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Liste);
        // List 1 is on sub-page 2 and list 2 on sub-page 3. The page is made current before its
        // grid is used.
        onglet.PagesLecture().setCurrentIndex(c.Liste == 1 ? 2 : 3);
        ASSERT_GT(c.Grille.model()->rowCount(), 0);
        c.Grille.setCurrentIndex(c.Grille.model()->index(0, 1));
        emit (c.Liste == 1 ? onglet.Evenements() : onglet.Listes()).GridRowTouched(c.Liste);
        ProcessEvents();
        TGraphiqueEvenements& graphique = onglet.GraphiqueListe(c.Liste);
        const TDateTime debut = c.Champ("DHBegin").toDouble();
        // The chart's window starts at midnight of the row's day while the marked period keeps the
        // exact time: for a start of day d + 0.25 (06:00), the window begins at d and the period
        // at d + 0.25.
        EXPECT_DOUBLE_EQ(graphique.Plage().GetDebut(), std::floor(debut));
        EXPECT_DOUBLE_EQ(graphique.CalquePeriode().PeriodeDebut, debut);
        ASSERT_NE(graphique.Query().GetSelectionActivite(), nullptr);
        selections.insert(graphique.Query().GetSelectionActivite());
    }
    // The set holds the selection's address for each chart, so a size of 2 proves that they are
    // different objects. With a shared one, touching a row in one list would move the other list's
    // chart.
    EXPECT_EQ(selections.size(), 2u);
}

// The main window of the raw-data tests: the executable's folder and the files to delete.
class FenetreTest final : public IFenetrePrincipale {
public:
    std::string Repertoire;
    std::vector<std::string> Fichiers;
    std::string RepertoireExecutable() const override { return Repertoire; }
    void AjouteFichierVisionneuse(const std::string& fichier) override { Fichiers.push_back(fichier); }
};

// Replaces the external viewer by a small shell script that records its arguments, and the main
// window by one that points to the script's folder and remembers the files it is told about.
class DonneesBrutesTest : public OngletLecturesTest {
protected:
    DonneesBrutesTest() {
        fenetre.Repertoire = temp.Path() + "exe/";
        SetFenetrePrincipale(&fenetre);
        // The arguments are first written to "arguments.part" and then renamed. Arguments() waits
        // for the final name, so it cannot read a file that is only half written.
        const std::string script = temp.WriteFile(
            "exe/DumpLens", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + temp.File("arguments.part") + "\"\nmv \"" +
                                temp.File("arguments.part") + "\" \"" + temp.File("arguments") + "\"\n");
        // A file written as text is not executable by default, and without this the viewer could
        // not be started.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    ~DonneesBrutesTest() override { SetFenetrePrincipale(nullptr); }
    // The viewer's arguments, waited for (empty when it never ran).
    std::string Arguments(bool attendu = true) {
        // The viewer is a separate process, so its result is polled for every 20 ms: up to 20
        // seconds when it is expected and 1 second when it is not. A test for nothing happening
        // thus always costs that full second. The steady clock is immune to changes of the system
        // time.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(attendu ? 20 : 1);
        while (!std::filesystem::exists(temp.File("arguments")) && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return temp.ReadFile("arguments");
    }
    FenetreTest fenetre;
};

TEST_F(DonneesBrutesTest, AReadingWithoutNameGoesToTheViewerUnderTheRegistrationsName) {
    Reglages("CP_AfficherArchiveDansVardex=1\n");
    (*vehicule->GetrLecture().begin())->SetFileName("");
    TOngletLecturesVehicule& onglet = Onglet();
    emit onglet.Identification().RawDataRequested();
    ProcessEvents();
    const std::string arguments = Arguments();
    std::smatch nom;
    // The script prints one argument per line, so the pattern is anchored on the final newline and
    // checks the last argument: the registration, seven underscores, one to eight digits and the
    // extension. The digits vary, hence the capture, which gives the name to open below.
    ASSERT_TRUE(std::regex_search(arguments, nom, std::regex(R"(/Temp/(AB-123-CD_______[0-9]{1,8}\.V1B)\n$)"))) << arguments;
    ASSERT_EQ(fenetre.Fichiers.size(), 1u);
    // The transfer is built again from the same content, so the file must hold the decoded bytes
    // and not the Base64 text stored in the reading.
    const std::vector<std::uint8_t> octets = kt::MakeVuTransfer(ContenuVu()).Build();
    EXPECT_EQ(temp.ReadFile("travail/Temp/" + nom[1].str()), std::string(octets.begin(), octets.end()));
}

TEST_F(DonneesBrutesTest, WithTheSettingOffNothingStarts) {
    TOngletLecturesVehicule& onglet = Onglet();
    onglet.ActionDonneesBrutes().trigger();
    // No setting is loaded in this test, so this checks the default. The call waits its short
    // limit before returning empty.
    EXPECT_EQ(Arguments(false), "");
    EXPECT_TRUE(fenetre.Fichiers.empty());
}

class DiagrammeVitessesTest : public OngletLecturesTest {
protected:
    TOngletVitesses& Vitesses() {
        Onglet();
        forme->PageControl().setCurrentIndex(pvDiagramme);
        ProcessEvents();
        return forme->OngletVitesses();
    }
    // Packs minimum and maximum of layer 0, then of layer 1, so one comparison shows both that the
    // values are right and that the two layers agree.
    static std::vector<int> Plages(TOngletVitesses& onglet) {
        return {onglet.Calque(0).speedmin, onglet.Calque(0).speedmax, onglet.Calque(1).speedmin, onglet.Calque(1).speedmax};
    }
};

TEST_F(DiagrammeVitessesTest, TheRangeIsTakenByBothLayersOnlyWhenBothTextsAreIntegersInOrder) {
    TOngletVitesses& onglet = Vitesses();
    EXPECT_EQ(onglet.EditMin().text().trimmed(), "0");
    EXPECT_EQ(onglet.EditMax().text(), "110");
    // The edits start at 0 and 110 while the layers still use 0 to 140: the initial texts are not
    // a range that has been applied.
    EXPECT_EQ(Plages(onglet), (std::vector<int>{0, 140, 0, 140}));
    // After this line the pair reads 120 / 110 and after the next one 120 / 100. Both are
    // reversed, so the layers must keep 0 to 140 instead of taking one of the bounds.
    onglet.EditMin().setText("120");
    onglet.EditMax().setText("100");
    EXPECT_EQ(Plages(onglet), (std::vector<int>{0, 140, 0, 140}));
    onglet.EditMin().setText("0");
    onglet.EditMax().setText("90");
    EXPECT_EQ(Plages(onglet), (std::vector<int>{0, 90, 0, 90}));
    // The curves' buttons, all pressed at first, switch both layers.
    onglet.BoutonCourbe(1).click();
    for (int graphique : {0, 1}) {
        EXPECT_TRUE(onglet.Calque(graphique).showVMax);
        // Button 1 governs the minimum curve: one click releases it on both layers, and the other
        // two curves stay on.
        EXPECT_FALSE(onglet.Calque(graphique).showVMin);
        EXPECT_TRUE(onglet.Calque(graphique).showVAvg);
    }
}

TEST_F(DiagrammeVitessesTest, EnteringThePageAppliesTheReferenceLineAndTheDistanceRange) {
    TOngletVitesses& onglet = Vitesses();
    for (int graphique : {0, 1}) {
        EXPECT_EQ(onglet.Calque(graphique).ligneRepere, 90);
        EXPECT_TRUE(onglet.Calque(graphique).AvecReticule);
        EXPECT_FALSE(onglet.Calque(graphique).ShowActiviteIncertaine);
    }
    EXPECT_EQ(onglet.Calque(1).mode, calqueEventVitesseModeDistance);
    // The distance axis and the distance layer must share one total, or the curve would not line
    // up with the scale drawn beside it.
    EXPECT_DOUBLE_EQ(onglet.EchelleDistance().distanceTotale, onglet.Calque(1).DistanceMax);
    EXPECT_FALSE(forme->Evenements().PlageVitesseTemps.GetEchelleStandard());
    onglet.SpinRepere().setValue(75);
    EXPECT_EQ(onglet.Calque(0).ligneRepere, 75);
    EXPECT_EQ(onglet.Calque(1).ligneRepere, 75);
}

TEST_F(DiagrammeVitessesTest, EightHalvingsReachAFifthOfAQuarterHourAndDoublingBackADay) {
    TOngletVitesses& onglet = Vitesses();
    for (int graphique : {0, 1}) {
        SCOPED_TRACE(graphique);
        // Sets a known start of one whole day, so the number of clicks does not depend on how the
        // page opened.
        onglet.Conteneur(graphique).SetAmplitude(1);
        for (int i = 0; i < 8; ++i) {
            // click() does nothing on a disabled button, so each step is asserted; otherwise a
            // limit reached too early would only show as a wrong amplitude at the end.
            ASSERT_TRUE(onglet.BoutonZoom(graphique, true).isEnabled()) << i;
            onglet.BoutonZoom(graphique, true).click();
        }
        // Eight halvings give 1/256 of a day, 86400 / 256 = 337.5 seconds. A ninth would give
        // 168.75, below the 180 seconds that make a fifth of a quarter hour, so the button is
        // disabled. These are powers of two, exact in a double, so doubling back returns to
        // exactly 1.
        EXPECT_DOUBLE_EQ(onglet.Conteneur(graphique).GetAmplitude(), 1.0 / 256);
        EXPECT_FALSE(onglet.BoutonZoom(graphique, true).isEnabled());
        for (int i = 0; i < 8; ++i)
            onglet.BoutonZoom(graphique, false).click();
        EXPECT_DOUBLE_EQ(onglet.Conteneur(graphique).GetAmplitude(), 1);
        EXPECT_FALSE(onglet.BoutonZoom(graphique, false).isEnabled());
        EXPECT_TRUE(onglet.BoutonZoom(graphique, true).isEnabled());
    }
}

class GraphiquesVehiculeTest : public OngletLecturesTest {
protected:
    TOngletGraphiquesVehicule& Graphiques(int sousPage) {
        Onglet();
        forme->PageControl().setCurrentIndex(pvGraphiques);
        TOngletGraphiquesVehicule& graphiques = forme->OngletGraphiques();
        graphiques.SousPages().setCurrentIndex(sousPage);
        ProcessEvents();
        return graphiques;
    }
    // Read again from the dictionary on each call, so a test sees what the form has stored and not
    // a copy it keeps in memory.
    static std::string Cle() { return GetDictionnaire().GetValueString(kCleBlockGraphVehicule, ""); }
};

struct CasMarqueur {
    // Also used as the suffix of the generated test's name, so it must be unique and made of
    // letters, digits or underscores.
    const char* Nom;
    int MarqueurControle;
    bool VitesseAutorisee;
    int DefautModifie;  // 0: not changed
    // Three digits with leading zeros: compared as text with the end of the stored key, and turned
    // into a number for the speed page's reference.
    const char* Attendu;
};

class MarqueurBlockGraphTest : public GraphiquesVehiculeTest, public ::testing::WithParamInterface<CasMarqueur> {};

TEST_P(MarqueurBlockGraphTest, ShowingWritesTheMarkerOfTheCalibrationTheControlOrTheWorkstation) {
    const CasMarqueur& cas = GetParam();
    // The key is seeded before the form exists. Its first nine characters have to survive
    // unchanged, and only the last three digits may be rewritten.
    GetDictionnaire().SetValueString(kCleBlockGraphVehicule, "@1O@5ONNO090");
    controle->SetMarqueurVitesseControle(cas.MarqueurControle);
    TPoste& poste = GetPoste(module->Reference());
    poste.SetMarqueurVitesseEnableVitesseAutorisee(cas.VitesseAutorisee);
    poste.SetMarqueurVitesseVitesseModifiee(cas.DefautModifie != 0);
    poste.SetMarqueurVitesseValeurDefaut(cas.DefautModifie);
    Onglet();
    EXPECT_EQ(Cle(), std::string("@1O@5ONNO") + cas.Attendu);
    // The stored key and the speed page must agree on one marker. std::stoi reads base 10 by
    // default, so "080" gives 80.
    EXPECT_EQ(forme->OngletVitesses().Repere(), std::stoi(cas.Attendu));
}

// The cases show the precedence. A control marker of 75 wins although the authorised speed is
// enabled; with a control marker of 0 the calibration's 80 is used; with that option off, the
// workstation's modified default of 100; and with none of them the key keeps its 090.
INSTANTIATE_TEST_SUITE_P(Marqueurs, MarqueurBlockGraphTest,
                         ::testing::Values(CasMarqueur{"Etalonnage", 0, true, 0, "080"},
                                           CasMarqueur{"MarqueurControle", 75, true, 0, "075"},
                                           CasMarqueur{"DefautPoste", 0, false, 100, "100"},
                                           CasMarqueur{"Aucun", 0, false, 0, "090"}),
                         [](const ::testing::TestParamInfo<CasMarqueur>& info) { return info.param.Nom; });

TEST_F(GraphiquesVehiculeTest, TheVehicleChangePlacesTheChartsOnTheLastActivityAndTheDayViewShowsBothSlots) {
    TOngletGraphiquesVehicule& graphiques = Graphiques(spJour);
    // 30 November 2006 ends the download's activities: the display date, stored.
    EXPECT_DOUBLE_EQ(std::floor(controle->GetVisu_DateAffichage()), EncodeDate(2006, 12, 1));
    EXPECT_DOUBLE_EQ(forme->Evenements().PlageJour.GetPositionAffectee(), EncodeDate(2006, 12, 1));
    EXPECT_LE(forme->Evenements().PlageSemaine.GetPositionMin(), EncodeDate(2006, 11, 29));
    // The day view reads the two slots through two queries at the same time, whereas the readings
    // page switches one query from slot to slot, so each query is counted separately here.
    const auto activites = [this](TzemEventQuery& query) {
        TEventList liste(false);
        query.SelectEvents(TEventClass::Of<TEventActivite>(), liste, EncodeDate(2006, 11, 30), EncodeDate(2006, 12, 1), {});
        return liste.GetCount();
    };
    EXPECT_GT(activites(forme->Evenements().Query), 0);
    EXPECT_GT(activites(forme->Evenements().QueryConvoyeur), 0);
    EXPECT_EQ(controle->GetVisu_OngletActivite(), spJour);
    EXPECT_TRUE(graphiques.BlockGraph().GetReadOnly());
}

TEST_F(GraphiquesVehiculeTest, ClicksAndTheDateButtonMoveTheOtherWindowsAndStoreTheDate) {
    TOngletGraphiquesVehicule& graphiques = Graphiques(spMois);
    TEvenementsVehicule& sources = forme->Evenements();
    const TDateTime jour = EncodeDate(2006, 11, 29);
    // A click at 0.4 of a day (09:36) is stored as the day alone: the fraction must not reach the
    // display date or the day window.
    graphiques.Couplage().ClicMois(jour + 0.4, false);
    EXPECT_DOUBLE_EQ(controle->GetVisu_DateAffichage(), jour);
    EXPECT_DOUBLE_EQ(sources.PlageJour.GetPositionAffectee(), jour);
    // These two checks together say that the week window contains the day: its start is not after
    // the 29th, and its start plus 7 is. The test does not depend on which weekday a week starts
    // on.
    EXPECT_LE(sources.PlageSemaine.GetPositionAffectee(), jour);
    EXPECT_GT(sources.PlageSemaine.GetPositionAffectee() + 7, jour);
    EXPECT_EQ(graphiques.SousPages().currentIndex(), spMois);
    // The second argument is what opens the week page; the same call with false, above, moved the
    // windows and stayed on the month.
    graphiques.Couplage().ClicMois(jour, true);
    EXPECT_EQ(graphiques.SousPages().currentIndex(), spSemaine);

    emit graphiques.Navigateur().DateChange(EncodeDate(2006, 11, 30));
    EXPECT_DOUBLE_EQ(sources.PlageJour.GetPositionAffectee(), EncodeDate(2006, 11, 30));
    // The zoom window is placed by its centre, unlike the day window, which is placed by its
    // start.
    EXPECT_DOUBLE_EQ(sources.PlageZoom.GetPositionAffecteeCentre(), EncodeDate(2006, 11, 30));
    EXPECT_DOUBLE_EQ(controle->GetVisu_DateAffichage(), EncodeDate(2006, 11, 30));
}

TEST_F(GraphiquesVehiculeTest, PageDownMovesTheWeekWindowOnlyOnTheChartsPage) {
    Graphiques(spSemaine);
    TzemPlage& semaine = forme->Evenements().PlageSemaine;
    // The limits are widened first. The download covers only a few days, so with its own limits a
    // step of a week could be cut short and would not measure 7.
    semaine.SetPositionMinMax(static_cast<int>(EncodeDate(2006, 11, 1)), static_cast<int>(EncodeDate(2006, 12, 31)));
    semaine.SetPositionAffectee(EncodeDate(2006, 11, 13));
    // Read back instead of assuming 13 November, so the check holds even if the window adjusts the
    // position it is given.
    const TDateTime avant = semaine.GetPositionAffectee();
    EXPECT_TRUE(forme->PageFenetreGraphique(1));
    EXPECT_DOUBLE_EQ(semaine.GetPositionAffectee(), avant + 7);
    forme->PageControl().setCurrentIndex(pvIdentite);
    // The return value tells the caller whether the key was used; on another page it must be false
    // and the window must stay where it was.
    EXPECT_FALSE(forme->PageFenetreGraphique(1));
    EXPECT_DOUBLE_EQ(semaine.GetPositionAffectee(), avant + 7);
}

TEST_F(GraphiquesVehiculeTest, TheDriverGraphListsTheDriversThatAreNoCompanyAndAttachesTheChosenOne) {
    // The company is created first so that indexes in the control and in the list differ: index 0
    // of the list is BRUNO, the control's second driver. BRUNO before ALBERT also shows that this
    // list keeps creation order.
    Conducteur("ENTREPRISE", true);
    TConducteur& bruno = Conducteur("BRUNO");
    Conducteur("ALBERT");
    TOngletGraphiquesVehicule& graphiques = Graphiques(spJour);
    EXPECT_EQ(graphiques.ListeConducteurs(), (std::vector<std::string>{"BRUNO Jean", "ALBERT Jean"}));
    // Without this precondition the next check would prove nothing: the driver's readings have to
    // be loaded by the choice itself.
    ASSERT_FALSE(bruno.GetisLoaded());
    graphiques.ListCond(0);
    EXPECT_TRUE(bruno.GetisLoaded());
    EXPECT_EQ(forme->Evenements().BaseConducteur.GetlectureManager(), &Lien(bruno).LectureManager());
    // A negative index detaches the driver. Index 5 lies past the two listed drivers and has to
    // leave nothing attached either, without reading outside the list.
    graphiques.ListCond(-1);
    EXPECT_EQ(forme->Evenements().BaseConducteur.GetlectureManager(), nullptr);
    graphiques.ListCond(5);  // none: nothing attached
    EXPECT_EQ(forme->Evenements().BaseConducteur.GetlectureManager(), nullptr);
}

// "&Annuler" of a removed source, on the month chart: the month and both speed layers (their page
// not shown) hold the reading brought back, and draw it.
TEST_F(GraphiquesVehiculeTest, AnnulerRedrawsTheMonthAndBothSpeedLayersOverTheReadingBroughtBack) {
    // The test moves between pages while the form is being modified, and this setting is what
    // allows that.
    Reglages("CP_AllowTabChangeWhenModification=1\n");
    TOngletGraphiquesVehicule& graphiques = Graphiques(spMois);
    TOngletVitesses& vitesses = forme->OngletVitesses();
    // Sums the activities over all day cells of the month, so the total drops to 0 only when every
    // cell has let go of the removed reading's events.
    const auto mois = [&graphiques] {
        int activites = 0;
        for (int i = 0; i < TActiviteMois::kCases; ++i)
            activites += graphiques.ActiviteMois().CalqueJour(i).Activites().GetCount();
        return activites;
    };
    const auto visite = [this](int page) {
        forme->PageControl().setCurrentIndex(page);
        ProcessEvents();
    };
    const auto courbes = [&vitesses] {
        return std::vector<int>{vitesses.Calque(0).Vitesses().GetCount(), vitesses.Calque(1).Vitesses().GetCount()};
    };
    visite(pvDiagramme);
    const std::vector<int> avant = courbes();
    visite(pvGraphiques);
    const int activites = mois();
    // Both reference counts must be positive, otherwise the comparisons after the cancel would
    // hold with empty charts. They are taken after visiting each page, so that its layers are
    // filled.
    ASSERT_GT(activites, 0);
    ASSERT_GT(avant[0], 0);

    forme->BitBtnModifierClick();
    visite(pvActivites);
    dialogs.Answer(mrYes);
    forme->findChild<QPushButton*>("BitBtnSupprimerSource")->click();
    TakeMessages();
    visite(pvDiagramme);
    // The removal is checked on each chart as it is visited, which makes the later counts proof of
    // a refill and not of values left over.
    EXPECT_EQ(courbes(), (std::vector<int>{0, 0}));
    visite(pvGraphiques);
    EXPECT_EQ(mois(), 0);

    forme->BitBtnAnnulerClick();
    ASSERT_EQ(vehicule->GetrLecture().Count(), 1u);
    EXPECT_EQ(mois(), activites);
    // The speed page is not visited again after the cancel, so its hidden layers must have been
    // refilled by the cancel itself. The grabs below then force a paint, which would touch any
    // event pointer left from the removed reading.
    EXPECT_EQ(courbes(), avant);
    // Drawn from the reading's new events.
    for (QWidget* vue : {static_cast<QWidget*>(&graphiques.ActiviteMois()), static_cast<QWidget*>(&vitesses.Conteneur(0)),
                         static_cast<QWidget*>(&vitesses.Conteneur(1))})
        EXPECT_FALSE(vue->grab().isNull());
}

TEST_F(GraphiquesVehiculeTest, TheSpeedZoomsReferenceBecomesTheControlsMarkerAlsoWhenItRaises) {
    GetDictionnaire().SetValueString(kCleBlockGraphVehicule, "@1O@5ONNO090");
    TOngletGraphiquesVehicule& graphiques = Graphiques(spJour);
    const TDateTime debut = EncodeDateTime(2006, 11, 30, 6, 0);
    const TDateTime fin = EncodeDateTime(2006, 11, 30, 10, 0);
    const std::string complement = graphiques.ComplementZoom(forme->Evenements().Query, debut, fin);
    // rfind with position 0 can only match at the very start, so this is a prefix test; what
    // follows the identifier is left open.
    EXPECT_EQ(complement.rfind(" - " + vehicule->GetIdentifiantTXT() + " - ", 0), 0u) << complement;
    executeur.Ensuite<TFormZoomVitesse>([](TFormZoomVitesse& zoom) {
        EXPECT_EQ(zoom.Repere(), 90);  // the marker of "BlockGraph_FV"
        zoom.SetRepere(75);
    });
    // The zoom form runs inside this call, so the step queued above has finished on return. The
    // marker of 75 is then expected both on the control and as the last three digits of the key.
    graphiques.ZoomVitesse(&forme->Evenements().Query, debut, fin);
    EXPECT_EQ(controle->GetMarqueurVitesseControle(), 75);
    EXPECT_EQ(Cle(), "@1O@5ONNO075");
    executeur.Ensuite<TFormZoomVitesse>([](TFormZoomVitesse& zoom) {
        zoom.SetRepere(70);
        throw std::runtime_error("panne");
    });
    // The reference of 70 is set before the step throws, and the exception must still reach the
    // caller. The marker therefore has to be stored on the way out of the form whether it ends
    // normally or not, which the last two checks confirm.
    EXPECT_THROW(graphiques.ZoomVitesse(&forme->Evenements().Query, debut, fin), std::runtime_error);
    EXPECT_EQ(controle->GetMarqueurVitesseControle(), 70);
    EXPECT_EQ(Cle(), "@1O@5ONNO070");
}

}  // namespace
}  // namespace karvelon::test_OngletLectures
