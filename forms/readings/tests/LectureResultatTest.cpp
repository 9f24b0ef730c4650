// The card and vehicle-unit read results: the choice they start on, their captions, the detected
// anomalies page, the week window and the slots, what they answer and what their lists print.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include "display/charts/uActiviteSemaine.h"
#include "display/controls/zemBoldComboBox.h"
#include "display/controls/zemBoldMaskEdits.h"
#include "display/panels/uZemListes1B.h"
#include "forms/readings/tests/LecturesFixture.h"
#include "forms/readings/tests/ServicesRapportsFake.h"
#include "forms/readings/uFormsLectures.h"
#include "model/control/BusinessClassesControle.h"
#include "shell/core/uEdition.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uDialoguesLecture.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uRegistreFormes.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::test_LectureResultat {
namespace {

// The main window's alarm setting.
struct FenetreAlarme : IFenetrePrincipale {
    std::string Alarme() const override { return alarme; }
    TAlarmes Alarmes() const override { return alarmes; }
    // Empty until a test fills it. The form reads the settings through the interface, so they have
    // to be set before the form is opened.
    std::string alarme;
    TAlarmes alarmes;
};

// One of the two forms as its opener sees it: its interface, its holders and its control names.
struct Genre {
    // The name under which the form is created from the registry.
    const char* classe;
    // The control's association that holds the possible holders; the list is rooted on it.
    const char* role;
    // This and the fields below are object names, by which the widgets are found in the form.
    const char* nouveau;
    const char* affecter;
    const char* combo;
    const char* pages;
};
const Genre kCarte{kFormLectureCarteDC, "rConducteur", "RadioButtonNouveauConducteur",
                   "RadioButtonAffecterAuConducteur", "BoldComboBoxConducteur", "PageControlCarte"};
const Genre kVu{kFormLectureVU, "rVehicule", "RadioButtonNouveauVehicule", "RadioButtonAffecterAuVehicule",
                "BoldComboBoxVehicule", "PageControlVU"};

// Opens either read result through the form registry and its interfaces, as an opener would. A
// test adds the holders it needs to the control, calls Ouvre, then Montre when the form has to be
// visible. Ouvre can be called again and replaces the form and the reading, while the control and
// its holders stay.
class LectureResultatTest : public testing::FormesTest {
protected:
    LectureResultatTest() {
        // Has to come before the first CreeForme, which finds the forms by their registered names.
        EnregistreFormesLectures();
        SetFenetrePrincipale(&fenetre);
        controle = &module->Controle().Create<TControle>();
        handleControle.SetValue(controle);
        lectureBold = &module->Controle().Create<TLecture>();
    }
    // The form is destroyed first, while the reading, the list and the main window it was given
    // still exist. The global pointer is cleared next, because the window it points to is a member
    // and goes with the fixture.
    ~LectureResultatTest() override {
        forme.reset();
        SetFenetrePrincipale(nullptr);
    }

    // The form of the genre over the reading, with the control's holders of that genre.
    void Ouvre(const Genre& g, std::unique_ptr<TzemLecture> l, bool trouve = false) {
        genre = &g;
        lecture = std::move(l);
        forme.reset(CreeForme(g.classe, nullptr));
        ASSERT_NE(forme, nullptr);
        // A cast across to the interface the form also implements. The pointer does not own
        // anything and is only good until the next Ouvre.
        resultat = dynamic_cast<IFormeLectureResultat*>(forme.get());
        ASSERT_NE(resultat, nullptr);
        liste.SetRoot(&handleControle, g.role);
        // The last holder plays the match: with MARTIN and DUPONT added in that order, index 1,
        // DUPONT, becomes current. This must be done before the list is handed to the form.
        if (trouve)
            liste.SetCurrentIndex(liste.Count() - 1);
        resultat->SetLecture(*lecture, *lectureBold);
        // The pointer cast tells a card form from a vehicle one. The other branch casts a
        // reference, so a form with neither interface throws instead of passing unnoticed.
        if (auto* carte = dynamic_cast<IFormeLectureCarteDC*>(resultat))
            carte->SetConducteurs(liste, trouve);
        else
            dynamic_cast<IFormeLectureVU&>(*resultat).SetVehicules(liste, trouve);
    }
    void Montre() {
        ShowActive(*forme);
        KeepImageOnFailure(*forme, "failure");
    }
    void AjouteConducteur(const std::string& nom) {
        auto& conducteur = module->Controle().Create<TConducteur>();
        conducteur.SetNom(nom);
        controle->GetrConducteur().Add(&conducteur);
    }
    void AjouteVehicule(const std::string& immatriculation) {
        auto& vehicule = module->Controle().Create<TVehicule>();
        vehicule.SetImmatriculation(immatriculation);
        controle->GetrVehicule().Add(&vehicule);
    }
    // Returns a reference, so a missing widget throws with its name; that ends the test at once
    // with a readable message.
    template <class T = QWidget>
    T& Enfant(const char* nom) {
        T* enfant = forme->findChild<T*>(nom);
        if (enfant == nullptr)
            throw std::runtime_error(std::string("no control ") + nom);
        return *enfant;
    }
    QTabWidget& Pages() { return Enfant<QTabWidget>(genre->pages); }
    bool AnomaliesVisibles() { return Pages().isTabVisible(Pages().indexOf(&Enfant("TabSheetAnomalies"))); }
    // The week chart's own time window, which SetPlage and the double clicks on the dates move.
    TzemPlage& Plage() { return *Enfant<TActiviteSemaine>("ActiviteSemaineSource").GetzemPlage(); }

    FenetreAlarme fenetre;
    TControle* controle = nullptr;
    TModelReferenceHandle handleControle;
    TModelListHandle liste;
    TLecture* lectureBold = nullptr;
    const Genre* genre = nullptr;
    std::unique_ptr<TzemLecture> lecture;
    std::unique_ptr<TFormAncetre> forme;
    // Points into the form above.
    IFormeLectureResultat* resultat = nullptr;
};

TEST_F(LectureResultatTest, TheChoiceStartsOnTheMatchOrOnANewHolderAndOffersTheListWhenItHasOne) {
    // Two controls, one with holders and one without; the handle is switched between them to give
    // the form a filled or an empty list.
    TControle* plein = controle;
    TControle* vide = &module->Controle().Create<TControle>();
    AjouteConducteur("MARTIN");
    AjouteConducteur("DUPONT");
    AjouteVehicule("AB-123-CD");
    struct Cas {
        const Genre& genre;
        bool liste;
        bool trouve;
    };
    // A match without a list is left out, since a match is an entry of the list.
    for (const Cas& c : {Cas{kCarte, false, false}, Cas{kCarte, true, false}, Cas{kCarte, true, true},
                         Cas{kVu, false, false}, Cas{kVu, true, false}, Cas{kVu, true, true}}) {
        SCOPED_TRACE(std::string(c.genre.classe) + (c.liste ? " liste" : " liste vide") +
                     (c.trouve ? " trouve" : " sans correspondance"));
        // Has to precede Ouvre, which roots the list on the handle's current control.
        handleControle.SetValue(c.liste ? plein : vide);
        // Compares addresses, not text. This works because the case refers to the genre constant
        // itself and so holds the same pointer.
        Ouvre(c.genre, c.genre.classe == kCarte.classe ? testing::LitCarte(testing::CardKind::Driver) : testing::LitVu(),
              c.trouve);
        // The two buttons exclude each other: a match checks the assignment to a listed holder, no
        // match checks the new holder.
        EXPECT_EQ(Enfant<QRadioButton>(c.genre.nouveau).isChecked(), !c.trouve);
        EXPECT_EQ(Enfant<QRadioButton>(c.genre.affecter).isChecked(), c.trouve);
        // A holder entered by hand can take the reading although nothing matched it.
        EXPECT_EQ(Enfant<QRadioButton>(c.genre.affecter).isEnabled(), c.liste);
        EXPECT_EQ(Enfant<QComboBox>(c.genre.combo).isEnabled(), c.liste);
        // The combo shows the list's current holder: the match when there is one.
        if (c.liste) {
            EXPECT_EQ(Enfant<QComboBox>(c.genre.combo).currentText().toStdString(),
                      liste.DisplayText(liste.CurrentIndex()));
        }
    }
}

TEST_F(LectureResultatTest, ValiderAnswersTheChoiceAnnulerAnswersNothing) {
    AjouteConducteur("MARTIN");
    AjouteConducteur("DUPONT");
    Ouvre(kCarte, testing::LitCarte(testing::CardKind::Driver), true);
    auto& carte = dynamic_cast<IFormeLectureCarteDC&>(*resultat);
    Montre();
    Enfant<QPushButton>("BitBtnValider").click();
    EXPECT_TRUE(resultat->Confirme());
    EXPECT_FALSE(forme->isVisible());
    EXPECT_TRUE(carte.AffecterAuConducteur());
    // Index 1, the second driver added, because Ouvre made the last one the match.
    EXPECT_EQ(carte.ConducteurChoisi(), controle->GetrConducteur()[1]);

    Ouvre(kCarte, testing::LitCarte(testing::CardKind::Driver), true);
    Montre();
    // Moves the choice away from the match first, so that Cancel is tested on a form the user has
    // changed.
    Enfant<QRadioButton>("RadioButtonNouveauConducteur").click();
    Enfant<QPushButton>("BitBtnAnnuler").click();
    EXPECT_FALSE(resultat->Confirme());
    EXPECT_FALSE(dynamic_cast<IFormeLectureCarteDC&>(*resultat).AffecterAuConducteur());

    // Without a match the listed driver is still a choice.
    Ouvre(kCarte, testing::LitCarte(testing::CardKind::Driver), false);
    Montre();
    Enfant<QRadioButton>("RadioButtonAffecterAuConducteur").click();
    Enfant<QPushButton>("BitBtnValider").click();
    auto& sansCorrespondance = dynamic_cast<IFormeLectureCarteDC&>(*resultat);
    EXPECT_TRUE(sansCorrespondance.AffecterAuConducteur());
    // Nobody moved the list, so the choice falls on its first driver.
    EXPECT_EQ(sansCorrespondance.ConducteurChoisi(), controle->GetrConducteur()[0]);
}

TEST_F(LectureResultatTest, TheCardCaptionNamesTheCardKind) {
    for (const auto& [kind, titre] : {std::pair{testing::CardKind::Driver, "Lecture des donnees d'une carte conducteur"},
                                      std::pair{testing::CardKind::Workshop, "Lecture des donnees d'une carte atelier"}}) {
        Ouvre(kCarte, testing::LitCarte(kind));
        Montre();
        EXPECT_EQ(forme->windowTitle().toStdString(), titre);
        // The form opens on the identification page when there is nothing to report.
        EXPECT_EQ(Pages().currentWidget(), &Enfant("TabSheetIdentification"));
    }
    Ouvre(kVu, testing::LitVu());
    Montre();
    EXPECT_EQ(forme->windowTitle(), QString::fromUtf8("Lecture des données d'un VU"));
}

TEST_F(LectureResultatTest, TheResultStaysOnTopCentredOnTheScreen) {
    Ouvre(kVu, testing::LitVu());
    // Made smaller than the screen before it is shown, so that centring is done with the final
    // size.
    forme->resize(600, 400);
    Montre();
    EXPECT_TRUE(forme->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The frame counts in the window's centre, and the available area leaves out what the desktop
    // reserves, such as a task bar.
    EXPECT_EQ(forme->frameGeometry().center(), forme->screen()->availableGeometry().center());
}

// Three openings separate the two conditions: a finding without the setting hides the page, the
// setting without a finding shows it but stays on the identification, and both together bring it
// forward.
TEST_F(LectureResultatTest, TheAnomaliesPageNeedsTheAlarmSettingAndComesForwardOnAFinding) {
    // A power supply interruption in the vehicle unit's events.
    testing::VuTransferContent contenu = testing::ContenuVu();
    testing::VuFaultEvent coupure;
    coupure.type = 8;
    coupure.begin = EncodeDateTime(2006, 11, 30, 9, 0);
    coupure.end = EncodeDateTime(2006, 11, 30, 9, 30);
    contenu.eventsFaults->events.push_back(coupure);
    // Reads the file anew for each opening, because Ouvre takes the reading over.
    auto avecCoupure = [&] { return testing::LitFichier1B(testing::MakeVuTransfer(contenu).Build(), "M_VU.V1B"); };

    Ouvre(kVu, avecCoupure());
    Montre();
    EXPECT_FALSE(AnomaliesVisibles());

    fenetre.alarme = "C";
    // The setting has two parts, the alarm text and the flag for this kind of event; the test
    // fills both.
    fenetre.alarmes.AvecCoupuresCourant = true;
    Ouvre(kVu, testing::LitVu());
    Montre();
    EXPECT_TRUE(AnomaliesVisibles());
    EXPECT_EQ(Pages().currentWidget(), &Enfant("TabSheetIdentification"));

    Ouvre(kVu, avecCoupure());
    Montre();
    EXPECT_EQ(Pages().currentWidget(), &Enfant("TabSheetAnomalies"));
}

TEST_F(LectureResultatTest, TheWeekWindowStandsBeforeTheLastActivityOnACardAndOnItOnAVehicleUnit) {
    struct Cas {
        const Genre& genre;
        std::function<std::unique_ptr<TzemLecture>()> lit;
        TDateTime premier, dernier;
        int recul;  // days before the last activity
    };
    // On the card the last activity is on 30 November and the window starts 6 days earlier, on the
    // 24th, so its 7 days end with that activity. On the vehicle unit it starts on the last day
    // itself, 1 December.
    for (const Cas& c : {Cas{kCarte, [] { return testing::LitCarteOnzeJours(); }, EncodeDate(2006, 11, 20),
                             EncodeDate(2006, 11, 30), 6},
                         Cas{kVu, [] { return testing::LitVu(); }, EncodeDate(2006, 11, 29), EncodeDate(2006, 12, 1), 0}}) {
        SCOPED_TRACE(c.genre.classe);
        Ouvre(c.genre, c.lit());
        // Checks the test file first: the dates expected below are all counted from this day.
        ASSERT_EQ(std::floor(lecture->GetactivityEndDateLocal()), c.dernier);
        // Copied after Ouvre, as only then does the fixture hold this case's reading.
        lectureBold->SetactivityStartDate(lecture->GetactivityStartDate());
        lectureBold->SetactivityEndDate(lecture->GetactivityEndDate());
        // As the import places it: the card's range ends the day after the last activity.
        resultat->SetPlage(c.premier, c.dernier + (c.recul > 0 ? 1 : 0), c.dernier - c.recul);
        Montre();
        EXPECT_EQ(Plage().GetDebut(), c.dernier - c.recul);
        EXPECT_EQ(Plage().GetAmplitude(), 7);
        // A double click on the start date goes to the first day, on the end date back again.
        QTest::mouseDClick(&Enfant("BoldEditDebut"), Qt::LeftButton);
        // For the card this goes from 24 to 20 November and then back to the 24th; for the vehicle
        // unit from 1 December to 29 November and back.
        EXPECT_EQ(Plage().GetDebut(), c.premier);
        QTest::mouseDClick(&Enfant("BoldEditFin"), Qt::LeftButton);
        EXPECT_EQ(Plage().GetDebut(), c.dernier - c.recul);
        // The period shows the stored reading's dates, read-only.
        EXPECT_TRUE(Enfant<TBoldMaskEditDateTime>("BoldEditDebut").ReadOnly());
        // The expected texts are built with the current settings, so the test does not depend on
        // one date format.
        const TZemFormatSettings format = CurrentZemFormatSettings();
        EXPECT_EQ(Enfant<QLineEdit>("BoldEditDebut").displayText().toStdString(),
                  FormatDateTimeZem(format.ShortDateFormat, c.premier, format));
        EXPECT_EQ(Enfant<QLineEdit>("BoldEditFin").displayText().toStdString(),
                  FormatDateTimeZem(format.ShortDateFormat, c.dernier, format));
    }
}

TEST_F(LectureResultatTest, TheCoDriverSlotShowsItsOwnActivities) {
    Ouvre(kVu, testing::LitVu());
    // The week starts on 29 November, which makes the 30th row 1, as rows count from 0.
    resultat->SetPlage(EncodeDate(2006, 11, 29), EncodeDate(2006, 12, 1), EncodeDate(2006, 11, 29));
    Montre();
    Pages().setCurrentWidget(&Enfant("TabSheetDetail"));
    TActiviteSemaine& semaine = Enfant<TActiviteSemaine>("ActiviteSemaineSource");
    // 30 November is the week's second row.
    auto dispo = [&] {
        // The chart's contents are rebuilt before they are read, so the lambda sees the slot
        // chosen just before.
        semaine.RefreshConteneurs();
        const TEventList& activites = semaine.CalqueActivite(1).Activites();
        for (int i = 0; i < activites.GetCount(); ++i)
            if (static_cast<const TEventActivite*>(activites.GetItem(i))->GetTypeActivite() == atDispo)
                return true;
        return false;
    };
    // Availability tells the slots apart: on that day only the co-driver has any. Going back to
    // the driver must make it disappear again.
    EXPECT_FALSE(dispo());
    Enfant<QRadioButton>("RadioButtonSlotConvoyeur").click();
    EXPECT_TRUE(dispo());
    KeepImage(*forme, "slot-convoyeur");
    Enfant<QRadioButton>("RadioButtonSlotConducteur").click();
    EXPECT_FALSE(dispo());
}

TEST_F(LectureResultatTest, TheVehicleChoiceIsEnabledOnActivationOnlyWithAList) {
    Ouvre(kVu, testing::LitVu());
    Montre();
    EXPECT_FALSE(Enfant<QRadioButton>("RadioButtonAffecterAuVehicule").isEnabled());
    // Hiding and showing the form activates it again, which is when the list is looked at anew;
    // the vehicle is added in between.
    forme->hide();
    AjouteVehicule("AB-123-CD");
    Montre();
    EXPECT_TRUE(Enfant<QRadioButton>("RadioButtonAffecterAuVehicule").isEnabled());
    // The list becoming available enables the choice but does not make it: a new vehicle stays
    // selected.
    EXPECT_TRUE(Enfant<QRadioButton>("RadioButtonNouveauVehicule").isChecked());
}

TEST_F(LectureResultatTest, InTheBulgarianEditionTheComboIsOwnerDrawnAndTheDatesLoseTheirMask) {
    for (const auto& [programme, bulgare] : {std::pair{"TORVA", false}, std::pair{"TORVA-B", true}}) {
        // The program name decides the edition and is read while the form is built, so it is set
        // before Ouvre.
        SetNomProgramme(programme);
        Ouvre(kCarte, testing::LitCarte(testing::CardKind::Driver));
        // The cast succeeds only when the combo has the program's own item delegate, which is how
        // owner drawing shows from outside.
        EXPECT_EQ(dynamic_cast<TComboItemDelegate*>(Enfant<QComboBox>(kCarte.combo).itemDelegate()) != nullptr, bulgare);
        for (const char* date : {"BoldEditDebut", "BoldEditFin"})
            EXPECT_EQ(Enfant<TBoldMaskEditDateTime>(date).NoMask(), bulgare) << date;
    }
    // The name outlives this test, so it is reset for those that follow.
    SetNomProgramme("");
}

TEST_F(LectureResultatTest, ListsPrintWithoutHeaderUnderTheHolderKind) {
    testing::TServicesRapportsFake services;
    Ouvre(kVu, testing::LitVu());
    Montre();
    // Events and lists stand in two separate panels here, so each print button is taken from the
    // panel that shows its rows.
    Enfant<TzemListes1B>("zemListes1BEventFault").UpperPart().PrintButton().click();
    Enfant<TzemListes1B>("zemListes1BList").LowerPart().PrintButton().click();
    ASSERT_EQ(services.listes.size(), 2u);
    for (const testing::TListeDemandee& demande : services.listes) {
        // Both requests are titled with the vehicle's registration and go out without a header,
        // the events first.
        EXPECT_EQ(demande.titre, "AB-123-CD");
        EXPECT_FALSE(demande.avecEntete);
        EXPECT_EQ(demande.proprietaire, tpVehicule);
        EXPECT_GT(demande.lignes, 0u);
    }
    EXPECT_TRUE(services.listes[0].evenements);
    EXPECT_FALSE(services.listes[1].evenements);
}

}  // namespace
}  // namespace karvelon::test_LectureResultat
