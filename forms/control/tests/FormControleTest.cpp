// The control form's pages over a started persistence module, without a main window: what shows
// by control type and settings, the read-only fields, the place, the date warnings, the
// observations and the controllers.
#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "display/controls/LocalizerBoldCheckBox.h"
#include "display/controls/LocalizerGroupBox.h"
#include "display/controls/ZemDateTimePicker.h"
#include "display/controls/zemBoldComboBox.h"
#include "display/controls/zemBoldGrid.h"
#include "display/controls/zemQtSupport.h"
#include "forms/control/uFormControle.h"
#include "forms/reference/tests/ReferenceFixture.h"
#include "model/control/uControleServices.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uOutilsControle.h"

namespace karvelon::test_FormControleTest {
namespace {

// A test gives the settings and the control's values first, then calls Forme, and calls Edite only
// when it needs fields that can be changed. What the form wrote is then read back from the same
// control that Controle returned.
class FormControleTest : public karvelon::testing::ReferenceTest {
protected:
    // With a single controller the controllers group stays hidden, so a test that needs it raises
    // the count and refreshes the form.
    FormControleTest() { GestionGlobal().SetNbControleurs(1); }

    // The reference is to the control the form works on, not to a copy, so a test can keep it and
    // check after each gesture what has been written and what has not yet.
    TControle& Controle(int lieuType) {
        TControle& controle = GetControle();
        controle.SetLieuType(lieuType);
        return controle;
    }
    // The size is fixed before the form is shown because several tests compare pixel positions.
    // The caller owns the form, and one made inside a loop is destroyed at the end of each turn.
    std::unique_ptr<TFormControle> Forme() {
        auto forme = std::make_unique<TFormControle>();
        forme->resize(950, 560);
        ShowActive(*forme);
        forme->RefreshAffichage();
        return forme;
    }
    // Searches all levels of children by object name and type. A missing widget, or one of another
    // class than W, throws with its name, so the test fails on a readable message and not on a
    // null reference.
    template <class W = QWidget>
    static W& Champ(QWidget& forme, const char* nom) {
        auto* champ = forme.findChild<W*>(QString::fromUtf8(nom));
        if (champ == nullptr) throw std::logic_error(nom);
        return *champ;
    }
    // Shown on its page, whichever page is current.
    static bool Montre(QWidget& forme, const char* nom) {
        QWidget& champ = Champ(forme, nom);
        QWidget* page = &champ;
        // Climbs to the tab page that holds the widget, or to the form when it is on no page.
        // isVisibleTo then ignores that the page itself may be hidden behind another, but still
        // answers false when a box between the two is hidden.
        while (page->parentWidget() != nullptr && !page->objectName().startsWith("TabSheet") && page != &forme)
            page = page->parentWidget();
        return champ.isVisibleTo(page);
    }
    // A false first argument makes the fields editable; passing true puts them back to read-only.
    // The call also works out again which fields are enabled, so tests repeat it after changing
    // the control.
    static void Edite(TFormControle& forme) { forme.UpdateEtatControles(false, true); }
};

TEST_F(FormControleTest, WhatShowsByControlTypeAndSettings) {
    struct TCas {
        int lieuType;
        bool choixConducteur;
        bool route;
    };
    // Types 3 and 2 are roadside controls, 1 and 0 are at a company. The main driver combo needs
    // both a roadside type and its setting: type 3 has only the first, type 1 only the second, and
    // type 2 alone is expected to show it.
    for (const TCas& c : {TCas{3, false, true}, TCas{2, true, true}, TCas{1, true, false}, TCas{0, false, false}}) {
        SCOPED_TRACE(c.lieuType);
        Pays(std::string("CP_ChoixConducteurPrincipal=") + (c.choixConducteur ? "1" : "0") + "\n");
        Controle(c.lieuType);
        auto forme = Forme();
        EXPECT_EQ(Montre(*forme, "BoldEditImmatriculation"), c.route);
        EXPECT_EQ(Montre(*forme, "DateTimePickerFinPeriode"), !c.route);
        EXPECT_EQ(Montre(*forme, "LabelFinPeriode"), !c.route);
        EXPECT_EQ(Montre(*forme, "BoldComboBoxConducteurPrincipal"), c.route && c.choixConducteur);
        EXPECT_EQ(Champ<QLabel>(*forme, "LabelEntete").text().toStdString(),
                  c.route ? "Contrôle sur route" : "Contrôle en entreprise");
        EXPECT_EQ(forme->TypeLieu(), c.lieuType);
    }
}

TEST_F(FormControleTest, OnlyBureauStaysWithBothPlaceSettings) {
    // Both settings are given in one text because their combined effect is what counts: of the
    // four radio buttons a single one may remain.
    Pays("CP_TypeLieu_0_2=1\nCP_InterdireControleSurRoute=1\n");
    Controle(0);
    auto forme = Forme();
    // Gathering the names before comparing makes a failure print the buttons that did show, where
    // four separate checks would each say only true or false.
    std::vector<std::string> visibles;
    for (const char* nom : {"RadioButtonBureau", "RadioButtonEntreprise", "RadioButtonAire", "RadioButtonAutreLieu"})
        if (Montre(*forme, nom)) visibles.push_back(nom);
    EXPECT_EQ(visibles, std::vector<std::string>{"RadioButtonBureau"});
    // The remaining button has an exact place, counted from the top of its parent, so a change to
    // the spacing in that box has to change this number as well.
    EXPECT_EQ(Champ(*forme, "RadioButtonBureau").y(), 20);
}

TEST_F(FormControleTest, TheControllersGroupShowsForSeveralAndIsReplacedInPlaceAtAnEqualCount) {
    TControle& controle = Controle(3);
    auto forme = Forme();
    EXPECT_FALSE(Montre(*forme, "RadioGroupControleurs"));
    // The count changes while the form is open, so the refresh alone has to bring the group up;
    // the form is not made again.
    GestionGlobal().SetNbControleurs(3);
    forme->RefreshAffichage();
    // Pending events are run before any position is read, since Qt may put off layout work until
    // then.
    ProcessEvents();
    auto* groupe = &Champ<TLocalizerRadioGroup>(*forme, "RadioGroupControleurs");
    EXPECT_TRUE(groupe->isVisibleTo(forme.get()));
    EXPECT_EQ(groupe->Items().size(), 3);
    // At the top of its box, under the box's title, above the controller's fields.
    const auto& boite = Champ<QGroupBox>(*forme, "GroupBoxControleur");
    EXPECT_GT(groupe->y(), boite.fontMetrics().height());
    // Positions are relative to each widget's parent, so this comparison means something only
    // while the group and the label stay in the same box.
    EXPECT_LT(groupe->geometry().bottom(), Champ(*forme, "LabelCivilite").y());
    // The count stays at three and only the second text changes. The refresh must then keep the
    // same widget and replace its items, which the pointer comparison below checks.
    controle.GetrMultiControleurInfo()[1]->SetIntitule("M. DURAND Paul");
    forme->RefreshAffichage();
    ProcessEvents();
    EXPECT_EQ(&Champ<TLocalizerRadioGroup>(*forme, "RadioGroupControleurs"), groupe);  // in place
    EXPECT_EQ(groupe->Items().value(1).toStdString(), "M. DURAND Paul");
    GestionGlobal().SetNbControleurs(2);
    forme->RefreshAffichage();
    ProcessEvents();
    // Going from three to two may replace the widget, so it is looked up again by name; the
    // earlier pointer must not be used from here on.
    auto& rebati = Champ<TLocalizerRadioGroup>(*forme, "RadioGroupControleurs");
    EXPECT_EQ(rebati.Items().size(), 2);
    EXPECT_EQ(rebati.Buttons().size(), 2u);
    EXPECT_LT(rebati.geometry().bottom(), Champ(*forme, "LabelCivilite").y()) << "in the old one's place";
}

TEST_F(FormControleTest, TheSettingsOfTheFormsCreation) {
    struct TCas {
        const char* ligne;
        const char* champ;
        bool visible;
    };
    // Each row gives one setting, the widget it governs and whether that widget then shows. The
    // digit alone does not tell the outcome: CP_HideControllerFirstName=1 hides its field, while
    // CP_PaysSet=1 shows its own.
    const TCas cas[] = {
        {"CP_HideControllerFirstName=1", "BoldEditControleurPrenom", false},
        {"CP_HideControllerFirstName=0", "BoldEditControleurPrenom", true},
        {"CP_PaysSet=1", "BoldEditVersion", true},
        {"CP_PaysSet=0", "BoldEditVersion", false},
        {"CP_FIMO=1", "BoldCheckBoxFIMO", true},
        {"CP_FCOS=0", "BoldCheckBoxFCOS", false},
        {"CP_HideCiviliteOnFormSession=1", "BoldEditControleurCivilite", false},
        {"CP_HideFonctionOnFormControle=1", "BoldEditControleurFonction", false},
        {"CP_HideFonctionOnFormControle=0", "BoldEditControleurFonction", true},
        {"CP_HeureFinControle=0", "DateTimePickerHeureFinControle", false},
        {"CP_TailleNumeroControle=5", "LabelEtoile", true},
        {"CP_TailleNumeroControle=0", "LabelEtoile", false},
        {"CP_FormControle_TableauRecapInfractions=1", "PanelRecapInfractions", true},
        {"CP_FormControle_TableauRecapInfractions=0", "PanelRecapInfractions", false},
        {"CP_MarchandisesDangereusesDansControle=1", "BoldCheckBoxMarchandisesDangereuses", true},
    };
    Controle(1);
    for (const TCas& c : cas) {
        // The guard belongs to one row and is declared before the settings and the form. Locals
        // are destroyed in reverse order, so the form is gone before the guard ends.
        ConfigPaysGuard garde;
        Pays(std::string(c.ligne) + "\n");
        auto forme = Forme();
        // The setting line is added to the message because every row fails at this same place.
        EXPECT_EQ(Montre(*forme, c.champ), c.visible) << c.ligne;
    }
}

TEST_F(FormControleTest, TheNumberAndVersionStandUnderTheCountersOrUnderTheRecapTable) {
    Controle(1);
    for (bool tableau : {false, true}) {
        SCOPED_TRACE(tableau);
        ConfigPaysGuard garde;
        // CP_PaysSet=1 is needed in both turns, as without it the version field is hidden and its
        // position would prove nothing.
        Pays(std::string("CP_FormControle_TableauRecapInfractions=") + (tableau ? "1" : "0") + "\nCP_PaysSet=1\n");
        auto forme = Forme();
        const QRect compteurs = Champ(*forme, "GroupBoxCompteurs").geometry();
        const QRect recap = Champ(*forme, "PanelRecapInfractions").geometry();
        EXPECT_EQ(Montre(*forme, "PanelRecapInfractions"), tableau);
        if (tableau)
            EXPECT_GT(recap.top(), compteurs.bottom());
        // The lower edge to stay under is that of the last block shown: the table when it is
        // there, otherwise the counters. With the table, the check just above has already placed
        // it below the counters, so one value is enough.
        const int dessus = tableau ? recap.bottom() : compteurs.bottom();
        const QRect numero = Champ(*forme, "BoldEditNumeroBDC").geometry();
        EXPECT_GT(Champ(*forme, "LabelNumeroBDC").y(), dessus);
        EXPECT_GT(numero.top(), dessus);
        EXPECT_GT(Champ(*forme, "BoldEditVersion").y(), numero.bottom());
        EXPECT_GT(Champ(*forme, "LabelVersion").y(), numero.bottom());
    }
}

TEST_F(FormControleTest, TheRecapGridAndTheObservationsTakeTheBulletinPagesRoom) {
    Controle(1);
    // The same measures are taken with and without the dangerous goods check box, so the layout
    // has to hold whether or not that box takes up room.
    for (bool dangereuses : {true, false}) {
        SCOPED_TRACE(dangereuses);
        ConfigPaysGuard garde;
        Pays(std::string("CP_MarchandisesDangereusesDansControle=") + (dangereuses ? "1" : "0") + "\n");
        auto forme = Forme();
        // The page is made current before anything is measured, because Qt can leave the layout of
        // a hidden page undone and its sizes would then be out of date.
        forme->findChild<QTabWidget*>("zemPageControl")->setCurrentWidget(&Champ(*forme, "TabSheet1"));
        ProcessEvents();
        QWidget& grille = Champ(*forme, "zemBoldGridRecapInfraction");
        QWidget& memo = Champ(*forme, "MemoObservations");
        // The first turn keeps the size Forme gives, 950 by 560; the second widens the form to
        // 1100 by 700. The grid and the memo must follow the page both times.
        for (const int largeur : {950, 1100}) {
            forme->resize(largeur, largeur == 950 ? 560 : 700);
            ProcessEvents();
            const QSize page = Champ(*forme, "TabSheet1").size();
            // At most 30 pixels of the page's width may be left beside the grid, and further down
            // at most about 20 below the memo.
            EXPECT_GE(grille.width(), page.width() - 30);
            EXPECT_EQ(memo.width(), grille.width());
            EXPECT_GT(grille.y(), Champ(*forme, "RadioGroupTachygraphe").geometry().bottom());
            EXPECT_GT(memo.y(), grille.geometry().bottom());
            EXPECT_GE(memo.geometry().bottom(), page.height() - 20);
            EXPECT_LE(Champ(*forme, "RadioGroupTransportPersonnes").geometry().right(), page.width());
        }
        // Measured at 1100 by 700. The next resize changes only the height, from 700 to 800, so
        // the 100 pixels added must all go to the grid and none to the memo or the gaps.
        const int haute = grille.height();
        forme->resize(1100, 800);
        ProcessEvents();
        EXPECT_EQ(grille.height(), haute + 100) << "the grid takes the height added";
        // This width depends on the form's: 400 at 1100 wide, then 233 once the form is brought
        // down to 900.
        EXPECT_EQ(Champ(*forme, "zemBoldSortingGridControleRef").width(), 400);
        forme->resize(900, 600);
        ProcessEvents();
        EXPECT_EQ(Champ(*forme, "zemBoldSortingGridControleRef").width(), 233);
    }
}

TEST_F(FormControleTest, PassengerTransportNeedsAPassengerCompanyAndRentalTypeFollowsLocation) {
    TControle& controle = Controle(1);
    auto forme = Forme();
    auto& personnes = Champ<TLocalizerRadioGroup>(*forme, "RadioGroupTransportPersonnes");
    auto& location = Champ<TLocalizerRadioGroup>(*forme, "RadioGroupTypeLocation");
    Edite(*forme);
    // Even in an editable form the group stays disabled while the control has no company to tell
    // what it carries.
    EXPECT_FALSE(personnes.isEnabled());  // no company
    TEntreprise& entreprise = module->Controle().Create<TEntreprise>();
    // The company is tied to the control first and its activity set afterwards. Edite is called
    // after each change to work out the state again: activity 0 leaves the group disabled and 1
    // enables it.
    controle.SetrEntreprise(&entreprise);
    entreprise.SetTypeActivite(0);
    Edite(*forme);
    EXPECT_FALSE(personnes.isEnabled());  // goods
    entreprise.SetTypeActivite(1);
    Edite(*forme);
    EXPECT_TRUE(personnes.isEnabled());
    // Read-only wins over the company: the activity is still 1, yet the group is disabled.
    forme->UpdateEtatControles(true, true);
    EXPECT_FALSE(personnes.isEnabled());

    Edite(*forme);
    EXPECT_FALSE(location.isEnabled());
    // The page with the check box is brought to the front so that the click reaches a widget that
    // is shown.
    Champ<QTabWidget>(*forme, "zemPageControl").setCurrentWidget(&Champ(*forme, "TabSheet1"));
    auto& boite = Champ<TLocalizerBoldCheckBox>(*forme, "BoldCheckBoxLocation");
    QTest::mouseClick(&boite, Qt::LeftButton, {}, QPoint(6, boite.height() / 2));  // the box, not its caption
    EXPECT_TRUE(controle.GetLocation());
    // No call to Edite comes between the click and this check, so the click itself must both write
    // the control and enable the rental types.
    EXPECT_TRUE(location.isEnabled());
}

TEST_F(FormControleTest, ChoosingAPlaceCopiesItIntoTheControl) {
    // The reference objects are made before the form so that its combos have them to offer.
    TLieuDepartement& departement = Reference().Create<TLieuDepartement>();
    departement.SetCode("38");
    departement.SetDepartement("Isère");
    TLieuCommune& commune = Reference().Create<TLieuCommune>();
    commune.SetCommune("Voiron");
    commune.SetCodePostal("38500");
    commune.SetrLieuDepartement(&departement);
    TLieuVoie& voie = Reference().Create<TLieuVoie>();
    voie.SetIntitule("RN 85");
    TLieuAire& aire = Reference().Create<TLieuAire>();
    // Each pair holds a setter and its text. The list needs all its pairs to have one type, so the
    // loop compiles only while these six setters share the same signature.
    for (auto [setter, texte] : {std::pair{&TLieuAire::SetIntitule, "Aire du Lac"}, std::pair{&TLieuAire::SetCode, "A7"},
                                 std::pair{&TLieuAire::SetLieuType, "Aire"}, std::pair{&TLieuAire::SetVoie, "A 48"},
                                 std::pair{&TLieuAire::SetVoieType, "Autoroute"}, std::pair{&TLieuAire::SetDescription, "sortie 9"}})
        (aire.*setter)(texte);
    aire.SetrLieuDepartement(&departement);
    aire.SetrLieuCommune(&commune);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand. The ASSERT leaves only this lambda: after a text that is not
    // found, the test goes on to its other checks.
    const auto choisit = [](QComboBox& combo, const char* texte) {
        const int index = combo.findText(QString::fromUtf8(texte));
        ASSERT_GE(index, 0) << texte;
        combo.setCurrentIndex(index);
        emit combo.activated(index);
    };

    TControle& controle = Controle(2);
    auto forme = Forme();
    Edite(*forme);
    choisit(Champ<QComboBox>(*forme, "BoldComboBoxLieuAire"), "Aire du Lac");
    // One choice fills ten values. Some are the chosen place's own texts, the others come through
    // its links: "38" and "Isère" from the department, "Voiron" and "38500" from the commune.
    EXPECT_EQ((std::vector<std::string>{controle.GetLieuAire_Code(), controle.GetLieuAire_Intitule(),
                                        controle.GetLieuAire_TypeLieu(), controle.GetLieuDepartement_Code(),
                                        controle.GetLieuDepartement_Intitule(), controle.GetLieuCommune_Intitule(),
                                        controle.GetLieuCommune_CodePostal(), controle.GetLieuVoie(),
                                        controle.GetLieuTypeVoie(), controle.GetLieuDescription()}),
              (std::vector<std::string>{"A7", "Aire du Lac", "Aire", "38", "Isère", "Voiron", "38500", "A 48", "Autoroute",
                                        "sortie 9"}));

    // A click on "Autre lieu" writes nothing until the page changes.
    Champ<QTabWidget>(*forme, "zemPageControl").setCurrentWidget(&Champ(*forme, "TabSheetLieu"));
    QTest::mouseClick(&Champ<QRadioButton>(*forme, "RadioButtonAutreLieu"), Qt::LeftButton);
    // The form holds the clicked type by itself, so for a while it answers 3 while the control
    // still says 2. The page change below brings the two together.
    EXPECT_EQ(forme->TypeLieu(), 3);
    EXPECT_EQ(controle.GetLieuType(), 2);
    Champ<QTabWidget>(*forme, "zemPageControl").setCurrentWidget(&Champ(*forme, "TabSheet1"));
    EXPECT_EQ(controle.GetLieuType(), 3);
    // Items are found by their exact text: for a department the code, two spaces and the name; for
    // a commune the name and the postal code in brackets.
    choisit(Champ<QComboBox>(*forme, "BoldComboBoxLieuDepartement"), "38  Isère");
    choisit(Champ<QComboBox>(*forme, "BoldComboBoxLieuCommune"), "Voiron (38500)");
    choisit(Champ<QComboBox>(*forme, "BoldComboBoxLieuVoie"), "RN 85");
    EXPECT_EQ(controle.GetLieuDepartement_Intitule(), "Isère");
    EXPECT_EQ(controle.GetLieuCommune_Intitule(), "Voiron");
    EXPECT_EQ(controle.GetLieuVoie(), "RN 85");

    // Shown again, the control selects its items by their texts.
    auto autre = Forme();
    EXPECT_EQ(Champ<QComboBox>(*autre, "BoldComboBoxLieuDepartement").currentText().toStdString(), "38  Isère");
    EXPECT_EQ(Champ<QComboBox>(*autre, "BoldComboBoxLieuCommune").currentText().toStdString(), "Voiron (38500)");
    EXPECT_EQ(Champ<QComboBox>(*autre, "BoldComboBoxLieuVoie").currentText().toStdString(), "RN 85");
}

// "Valider" stores the road type of an "Autre lieu" control with the save: a stop right after it
// loses nothing.
TEST_F(FormControleTest, ValiderStoresTheRoadTypeOfAnOtherPlaceControlInItsSave) {
    TControle& controle = Controle(3);
    auto forme = Forme();
    Edite(*forme);
    QComboBox& typeVoie = Champ<QComboBox>(*forme, "ComboBoxTypeVoie");
    // findText gives -1 for a missing item, which would empty the selection; the ASSERT that
    // follows stops the test there. No activated signal is sent, as the combo is only set from
    // code.
    typeVoie.setCurrentIndex(typeVoie.findText("Nationale"));
    ASSERT_EQ(typeVoie.currentText().toStdString(), "Nationale");
    QTest::mouseClick(&Champ<QPushButton>(*forme, "BitBtnValider"), Qt::LeftButton);
    EXPECT_EQ(controle.GetLieuTypeVoie(), "Nationale");
    // The file is read back from disk while the module is still running, which shows that the
    // click itself saved and that nothing waits for the closing. The search is for the exact tags
    // with no space between them.
    std::ifstream fichier(module->GetControleXMLFileName(), std::ios::binary);
    const std::string stocke{std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>()};
    EXPECT_NE(stocke.find("<lieuTypeVoie><content>Nationale</content></lieuTypeVoie>"), std::string::npos);
}

TEST_F(FormControleTest, AControlStoredWithAnOldDepartmentSpellingFindsItsDepartment) {
    TLieuDepartement& departement = Reference().Create<TLieuDepartement>();
    departement.SetCode("21");
    departement.SetDepartement("Côte d'Or");
    TControle& controle = Controle(3);
    controle.SetLieuDepartement_Code("21");
    // The stored name has two apostrophes where the reference has one, while the code 21 is the
    // same on both sides. The combo must still find the item, and it shows the reference's
    // spelling.
    controle.SetLieuDepartement_Intitule("Côte d''Or");
    auto forme = Forme();
    EXPECT_EQ(Champ<QComboBox>(*forme, "BoldComboBoxLieuDepartement").currentText().toStdString(), "21  Côte d'Or");
}

TEST_F(FormControleTest, LeavingADatePickerWarnsOnceAndKeepsTheValue) {
    struct TCas {
        int lieuType;
        const char* picker;
        TDateTime debut;
        TDateTime fin;
        const char* message;
    };
    const TDateTime date = EncodeDateTime(2024, 5, 14, 9, 0);
    // With a control date of 14 May, the first two rows start the period on 20 May, after the
    // control. The last two are company controls with a start on 2 May and an end on 1 May: both
    // come before the control, so only their own order is wrong. The message depends on which
    // picker is left.
    const TCas cas[] = {
        {3, "DateTimePickerControleDate", EncodeDate(2024, 5, 20), EncodeDate(2024, 5, 20),
         "La date du contrôle doit être supérieure à la date de début de période contrôlée"},
        {3, "DateTimePickerDebutPeriode", EncodeDate(2024, 5, 20), EncodeDate(2024, 5, 1),
         "La date de début de période contrôlée doit être inférieure à la date du contrôle"},
        {1, "DateTimePickerDebutPeriode", EncodeDate(2024, 5, 2), EncodeDate(2024, 5, 1),
         "La date de début de période contrôlée doit être inférieure à la date de fin de période contrôlée"},
        {1, "DateTimePickerFinPeriode", EncodeDate(2024, 5, 2), EncodeDate(2024, 5, 1),
         "La date de fin de période contrôlée doit être supérieure à la date de début de période contrôlée"},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.picker);
        TControle& controle = Controle(c.lieuType);
        controle.SetControleDate(date);
        controle.SetDebutPeriodeControle(c.debut);
        controle.SetFinPeriodeControle(c.fin);
        auto forme = Forme();
        Edite(*forme);
        QWidget& picker = Champ(*forme, c.picker);
        // The check runs when the focus leaves the picker, so it is put there and then moved to
        // another field. No date is typed: the wrong values were already in the control.
        picker.setFocus();
        Champ(*forme, "BoldEditNumeroBDC").setFocus();
        // The whole list is compared, so a second warning for the same exit would fail as well.
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message});
        // The focus must be back in the picker, and the two dates below must be as they were: the
        // form warns but corrects nothing.
        EXPECT_EQ(QApplication::focusWidget(), &picker);
        EXPECT_DOUBLE_EQ(controle.GetDebutPeriodeControle(), c.debut);
        EXPECT_DOUBLE_EQ(controle.GetFinPeriodeControle(), c.fin);
        // The form is made read-only again before it is destroyed, as the focus is still in a
        // picker whose date is wrong.
        forme->UpdateEtatControles(true, true);
    }
}

TEST_F(FormControleTest, TheObservationsKeepTheirLinesAndTheMemoRefusesAFifthLine) {
    TControle& controle = Controle(1);
    // The control keeps its lines with "\r\n" while the memo gives "\n", so the text is converted
    // on the way in and, when the memo loses the focus, on the way back.
    controle.SetObservationBulletinControle("un\r\ndeux");
    auto forme = Forme();
    auto& memo = Champ<QPlainTextEdit>(*forme, "MemoObservations");
    EXPECT_EQ(memo.toPlainText().toStdString(), "un\ndeux");
    Edite(*forme);
    Champ<QTabWidget>(*forme, "zemPageControl").setCurrentWidget(&Champ(*forme, "TabSheet1"));
    memo.setFocus();
    memo.moveCursor(QTextCursor::End);
    // The memo starts with two lines. The first two turns add lines three and four, each with an
    // "x". In the last two Enter is refused but the letter is still typed, so the fourth line ends
    // as "xxx".
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&memo, Qt::Key_Return);
        QTest::keyClicks(&memo, "x");
    }
    EXPECT_EQ(memo.toPlainText().toStdString(), "un\ndeux\nx\nxxx");  // Enter refused on the fourth line
    Champ(*forme, "BoldEditNumeroBDC").setFocus();
    EXPECT_EQ(controle.GetObservationBulletinControle(), "un\r\ndeux\r\nx\r\nxxx");
}

TEST_F(FormControleTest, ChoosingAControllerWritesItsSlotOrItsAttributes) {
    TControleurGrade& grade = Reference().Create<TControleurGrade>();
    grade.SetIntitule("Brigadier");
    TControleur& durand = Reference().Create<TControleur>();
    durand.SetNom("DURAND");
    durand.SetPrenom("Marie");
    durand.SetCivilite("Mme");
    durand.SetCarteNumero("123");
    durand.SetIdentification("M42");
    durand.SetrControleurGrade(&grade);
    const auto choisit = [&](TFormControle& forme) {
        auto& combo = Champ<QComboBox>(forme, "BoldComboBoxControleur");
        const int index = combo.findText(ToQString(durand.AsString()));
        // Item 0 stands for no controller, so a real one is found at 1 or further.
        ASSERT_GE(index, 1);
        combo.setCurrentIndex(index);
        emit combo.activated(index);
    };

    TControle& controle = Controle(1);
    auto forme = Forme();
    Edite(*forme);
    choisit(*forme);
    // With one controller the choice copies its attributes. Mind where two of them go: the card
    // number "123" is also what GetControleur_Identification returns, and the identification "M42"
    // is found in GetControleur_Matricule.
    EXPECT_EQ((std::vector<std::string>{controle.GetControleur_Nom(), controle.GetControleur_Prenom(),
                                        controle.GetControleur_Civilite(), controle.GetControleur_FonctionOuGrade(),
                                        controle.GetControleur_Identification(), controle.GetControleur_CarteNumero(),
                                        controle.GetControleur_Matricule()}),
              (std::vector<std::string>{"DURAND", "Marie", "Mme", "Brigadier", "123", "123", "M42"}));

    GestionGlobal().SetNbControleurs(3);
    forme->RefreshAffichage();
    ProcessEvents();
    auto& groupe = Champ<TLocalizerRadioGroup>(*forme, "RadioGroupControleurs");
    ASSERT_EQ(groupe.Buttons().size(), 3u);
    groupe.Buttons()[1]->click();
    EXPECT_TRUE(Montre(*forme, "BoldComboBoxControleur"));
    choisit(*forme);
    // With several controllers the choice goes to the slot picked in the group, here the second,
    // and the slot holds the controller's full text.
    EXPECT_EQ(controle.GetrMultiControleurInfo()[1]->GetIntitule(), durand.AsString());
    // The third slot has not been filled, so the combo falls back to its first item. Returning to
    // the second slot must show the earlier choice again, which proves that the combo follows the
    // slot.
    groupe.Buttons()[2]->click();
    EXPECT_EQ(Champ<QComboBox>(*forme, "BoldComboBoxControleur").currentIndex(), 0);
    groupe.Buttons()[1]->click();
    EXPECT_EQ(Champ<QComboBox>(*forme, "BoldComboBoxControleur").currentText().toStdString(), durand.AsString());
}

TEST_F(FormControleTest, TheControllersComboKeepsTheOrderTheyWereMadeIn) {
    std::vector<TControleur*> faits;
    // These names are in neither rising nor falling alphabetical order, so a combo that sorted its
    // items would fail the comparison.
    for (const char* nom : {"MARTIN", "BERNARD", "DURAND"}) {
        faits.push_back(&Reference().Create<TControleur>());
        faits.back()->SetNom(nom);
    }
    GestionGlobal().SetNbControleurs(3);
    TControle& controle = Controle(1);
    auto forme = Forme();
    Edite(*forme);
    auto& combo = Champ<QComboBox>(*forme, "BoldComboBoxControleur");
    std::vector<std::string> attendus{"<<Aucun>>"};
    for (const TControleur* c : faits) attendus.push_back(c->AsString());
    std::vector<std::string> items;
    for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i).toStdString());
    EXPECT_EQ(items, attendus);

    auto& groupe = Champ<TLocalizerRadioGroup>(*forme, "RadioGroupControleurs");
    ASSERT_EQ(groupe.Buttons().size(), 3u);
    groupe.Buttons()[0]->click();
    // The empty choice takes index 0, so index 2 is the second controller made, faits[1]. A
    // mistake of one here would write another controller's name in the slot.
    combo.setCurrentIndex(2);
    emit combo.activated(2);
    EXPECT_EQ(controle.GetrMultiControleurInfo()[0]->GetIntitule(), faits[1]->AsString());  // BERNARD, made second
}

TEST_F(FormControleTest, AControllerRenamedWhileTheFormIsOpenShowsItsNewNameInTheCombo) {
    TControleur& martin = Reference().Create<TControleur>();
    martin.SetNom("MARTIN");
    TControleur& bernard = Reference().Create<TControleur>();
    bernard.SetNom("BERNARD");
    Controle(1);
    auto forme = Forme();
    auto& combo = Champ<QComboBox>(*forme, "BoldComboBoxControleur");
    // Items are the empty choice, then the two controllers in the order they were made, so 2 is
    // the one about to be renamed. The refresh must change its text without losing the selection
    // or touching its neighbour.
    combo.setCurrentIndex(2);
    bernard.SetNom("BLANC");
    forme->RefreshAffichage();
    EXPECT_EQ(combo.itemText(2).toStdString(), bernard.AsString());
    EXPECT_EQ(combo.currentIndex(), 2);  // the same controller stays selected
    EXPECT_EQ(combo.itemText(1).toStdString(), martin.AsString());
}

TEST_F(FormControleTest, TheCountersCountTheKeptInfringementsAndTheTableSumsKeptAndNotKept) {
    TControleShellGlobal shell;  // the gravities come from the reference space
    SetControleShell(&shell);
    // Takes the shell away however the test ends, even on an exception. It is declared after the
    // shell and so destroyed before it, which means the global pointer never outlives the object
    // it points to.
    struct TRetire {
        ~TRetire() { SetControleShell(nullptr); }
    } retire;
    TInfractionGravite& grave = Reference().Create<TInfractionGravite>();
    grave.SetCode(2);
    // Only "200" is given a type, and so a gravity. Infringements with "999" have none and can
    // count in the totals alone.
    TInfractionType& type = Reference().Create<TInfractionType>();
    type.SetNATINF("200");
    type.SetrInfractionGravite(&grave);
    TControle& controle = Controle(1);
    TConducteur& conducteur = controle.GetrConducteur().AddNew();
    // Five infringements: "200" once kept and once not, "999" once kept and twice not. That makes
    // 2 kept, 1 of them in the IG column, and 5 in all with 2 in IG and none in IM.
    for (auto [natinf, retenue] : {std::pair{"200", true}, std::pair{"200", false}, std::pair{"999", true},
                                   std::pair{"999", false}, std::pair{"999", false}}) {
        TInfraction& infraction = conducteur.GetrInfraction().AddNew();
        infraction.SetNATINF(natinf);
        infraction.SetFlagOk(retenue);
    }
    auto forme = Forme();
    const auto texte = [&](const char* nom) { return Champ<QLineEdit>(*forme, nom).text().toStdString(); };
    EXPECT_EQ(texte("BoldEditNbInfractions"), "2");
    EXPECT_EQ((std::vector<std::string>{texte("EditRecapRetenuesTotal"), texte("EditRecapRetenuesIG"),
                                        texte("EditRecapToutesTotal"), texte("EditRecapToutesIG"),
                                        texte("EditRecapToutesIM")}),
              (std::vector<std::string>{"2", "1", "5", "2", "0"}));
    // Index 1 is the "200" that was not kept. Keeping it raises the kept total from 2 to 3 and the
    // kept IG from 1 to 2, while the IG count over all infringements stays at 2.
    conducteur.GetrInfraction()[1]->SetFlagOk(true);  // the controller keeps one more
    forme->RefreshAffichage();
    EXPECT_EQ(texte("BoldEditNbInfractions"), "3");
    EXPECT_EQ(texte("EditRecapRetenuesIG"), "2");
    EXPECT_EQ(texte("EditRecapToutesIG"), "2");
}

TEST_F(FormControleTest, TheMainDriverComboOffersAnEmptyFirstItemThatEmptiesTheRole) {
    Pays("CP_ChoixConducteurPrincipal=1\n");
    TControle& controle = Controle(3);
    TConducteur& martin = controle.GetrConducteur().AddNew();
    martin.SetNom("MARTIN");
    TConducteur& entreprise = controle.GetrConducteur().AddNew();
    entreprise.SetNom("SOCIETE");
    // The company is stored among the drivers, so this flag is what keeps it out of the combo.
    entreprise.SetisEntreprise(true);
    auto forme = Forme();
    Edite(*forme);
    auto& combo = Champ<QComboBox>(*forme, "BoldComboBoxConducteurPrincipal");
    ASSERT_EQ(combo.count(), 2);  // the empty item and the one driver that is not the company
    EXPECT_EQ(combo.itemText(0), QString());
    EXPECT_EQ(combo.currentIndex(), 0);
    // The signal is sent without moving the current index, which is still 0, so the form has to
    // use the index it receives and not the combo's own.
    emit combo.activated(1);
    EXPECT_EQ(controle.GetrConducteurPrincipal(), &martin);
    emit combo.activated(0);
    EXPECT_EQ(controle.GetrConducteurPrincipal(), nullptr);
}

TEST_F(FormControleTest, TheHiddenPlaceGroupFollowsThePlaceType) {
    Controle(1);
    auto forme = Forme();
    auto& groupe = Champ<TLocalizerRadioGroup>(*forme, "RadioGroupTypeLieu");
    EXPECT_FALSE(groupe.isVisibleTo(forme.get()));
    EXPECT_EQ(groupe.ItemIndex(), 1);
    // The group starts at 1 and each type differs from the one before, so an index left unchanged
    // would be caught at every turn.
    for (int type : {3, 0, 2}) {
        forme->RadioTypeLieuClick(type);
        EXPECT_EQ(groupe.ItemIndex(), type);
    }
}

// A place type changed, carried into the control by a page change, then cancelled: the form
// goes back to the control's type, so a later page change writes nothing.
TEST_F(FormControleTest, AnnulerTakesBackAPlaceTypeAPageChangeHadWritten) {
    TControle& controle = Controle(2);
    auto forme = Forme();
    auto& pages = Champ<QTabWidget>(*forme, "zemPageControl");
    // The change is opened with the form's own command and not with Edite, so that the cancel
    // below has a modification to take back.
    forme->BitBtnModifierClick();
    pages.setCurrentWidget(&Champ(*forme, "TabSheetLieu"));
    QTest::mouseClick(&Champ<QRadioButton>(*forme, "RadioButtonAutreLieu"), Qt::LeftButton);
    pages.setCurrentWidget(&Champ(*forme, "TabSheetDetail"));
    // If the page change had written nothing, the cancel would have nothing to undo and the checks
    // after it would pass for no reason, hence the ASSERT.
    ASSERT_EQ(controle.GetLieuType(), 3);
    forme->BitBtnAnnulerClick();
    EXPECT_EQ(controle.GetLieuType(), 2);
    EXPECT_EQ(forme->TypeLieu(), 2);
    EXPECT_TRUE(Champ<QRadioButton>(*forme, "RadioButtonAire").isChecked());
    // Had the form kept type 3 after the cancel, this second page change would write it into the
    // control again.
    pages.setCurrentWidget(&Champ(*forme, "TabSheet1"));
    EXPECT_EQ(controle.GetLieuType(), 2);
}

// The memo holds 400 characters whatever way the text comes: a paste is cut to what fits.
TEST_F(FormControleTest, APasteIntoTheObservationsIsCutToFourHundredCharacters) {
    const std::string ligne(97, 'a');
    TControle& controle = Controle(1);
    // Four lines of 97 characters and three line breaks make 391, which leaves room for 9 more.
    controle.SetObservationBulletinControle(ligne + "\r\n" + ligne + "\r\n" + ligne + "\r\n" + ligne);  // 391 in the memo
    auto forme = Forme();
    auto& memo = Champ<QPlainTextEdit>(*forme, "MemoObservations");
    Edite(*forme);
    Champ<QTabWidget>(*forme, "zemPageControl").setCurrentWidget(&Champ(*forme, "TabSheet1"));
    memo.setFocus();
    // With the cursor at the start, the cut must fall on the pasted text: 9 of the 30 letters go
    // in and the end of the old text stays whole.
    memo.moveCursor(QTextCursor::Start);
    QApplication::clipboard()->setText(QString(30, 'b'));
    memo.paste();  // as from the context menu
    EXPECT_EQ(memo.toPlainText().size(), 400);
    EXPECT_EQ(memo.toPlainText().left(10).toStdString(), "bbbbbbbbba");
    Champ(*forme, "BoldEditNumeroBDC").setFocus();
    // The limit applies to the memo's text. Stored with "\r\n", its 400 characters become 403, and
    // none may be lost in the conversion.
    EXPECT_EQ(controle.GetObservationBulletinControle(), std::string(9, 'b') + ligne + "\r\n" + ligne + "\r\n" + ligne + "\r\n" + ligne);
}

}  // namespace
}  // namespace karvelon::test_FormControleTest
