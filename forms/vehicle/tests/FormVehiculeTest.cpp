/*
 * Drives the real vehicle form over a small in-memory control and checks what reaches the model,
 * the widgets, the messages and the global state. A test first sets the settings, program name,
 * categories and vehicles it needs, then opens the form with Forme, acts on it, and reads the
 * results. The first fixture prepares data and finds widgets; the one derived from it adds typing,
 * leaving a field and validating. Edit mode and the current vehicle are global, so tests that open
 * several forms cancel the edit and drop the form between passes.
 */
#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtTest/QTest>

#include "display/controls/zemBoldGrid.h"
#include "forms/dialogs/uFormVehiculeAnnexe.h"
#include "forms/vehicle/uFormVehicule.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/persistence/zemArchive.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemUtils.h"
#include "shell/forms/tests/ExecuteurScripte.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon::testing {
namespace {

using Textes = std::vector<std::string>;

// The vehicle form over a control of the test's own, with a few countries in the reference space.
class VehiculeTest : public FormesTest {
protected:
    // Forms are registered and the link installed before any form exists. The control starts with
    // place type 1; the roadside test switches it to 2. The three countries are the ones later
    // tests look up by code or by name.
    VehiculeTest() {
        EnregistreFormesVehicule();
        InstallLinkZemBold();
        controle = &module->Controle().Create<TControle>();
        controle->SetLieuType(1);
        racine.SetValue(controle);
        for (auto [code, intitule] : {std::pair{"NAV", "Non disponible"}, std::pair{"F", "France"}, std::pair{"B", "Belgique"}}) {
            TPays& pays = module->Reference().Create<TPays>();
            pays.SetCodeAlpha(code);
            pays.SetIntitule(intitule);
        }
    }
    // The form goes first, while the program name and the link factory it was built with are still
    // in place. The name is then cleared because tests set it to choose the edition, and it would
    // otherwise reach the next test.
    ~VehiculeTest() override {
        forme.reset();
        SetNomProgramme("");
        SetControlableLinkFactory({});
    }

    // Takes "key=value" lines and rewrites the whole file, so a second call replaces the first
    // call's lines instead of adding to them. Tests call it before Forme.
    void Reglages(const std::string& lignes) {
        temp.WriteFile("params.ini", "[PARAMS]\n" + lignes);
        ChargeFichierParams(temp.File("params.ini"));
    }
    // Edition 1's vehicle categories: "1" Camion and "2" Autocar, and a "2" of another group.
    void CategoriesGeneriques() {
        // The identifier "2" is there twice on purpose: a lookup that ignored the group could land
        // on "Autre groupe" instead of "Autocar".
        for (auto [id, intitule, groupe] : {std::tuple{"1", "Camion", "TV"}, std::tuple{"2", "Autocar", "TV"},
                                            std::tuple{"2", "Autre groupe", "XX"}}) {
            TListeGenerique& item = module->Reference().Create<TListeGenerique>();
            item.SetSystemeID(id);
            item.SetIntitule(intitule);
            item.SetGroupe(groupe);
        }
    }
    // Adds to the control's own list without saving; tests that need a stored state call
    // SaveControle or UpdateDatabase afterwards.
    TVehicule& Vehicule(const std::string& immatriculation) {
        TVehicule& vehicule = controle->GetrVehicule().AddNew();
        vehicule.SetImmatriculation(immatriculation);
        return vehicule;
    }
    // The assignment builds the new form before it destroys the old one. A test that opens a
    // second form therefore resets forme first, so that two forms never live side by side.
    TFormVehicule& Forme() {
        forme = std::make_unique<TFormVehicule>(nullptr);
        // The root is replaced but the handle's own path is kept, so the list runs from the test's
        // control to its vehicles.
        forme->BoldListHandle().SetRoot(&racine, forme->BoldListHandle().RolePath());
        forme->resize(1200, 800);
        ShowActive(*forme);
        // Lets pending events run, so that a test sees the form settled after showing.
        ProcessEvents();
        return *forme;
    }
    // Finds a child by object name and type. A wrong name or type throws with the name in the
    // message, which reads better than a crash on a null pointer.
    template <class Widget = QWidget>
    Widget& Champ(const char* nom) const {
        auto* widget = forme->findChild<Widget*>(QString::fromUtf8(nom));
        if (widget == nullptr)
            throw std::logic_error(nom);
        return *widget;
    }
    bool Coche(int tag) const { return forme->BoutonRadio(tag)->isChecked(); }
    // One value per tab in the order of TPageVehicule, so index 2 is the dangerous-goods page.
    std::vector<bool> OngletsVisibles() const {
        std::vector<bool> visibles;
        for (int i = 0; i < forme->PageControl().count(); ++i)
            visibles.push_back(forme->PageControl().isTabVisible(i));
        return visibles;
    }

    ConfigPaysGuard configPays;
    TControle* controle = nullptr;
    // The form's list is given this handle's address, so it must outlive the form; declared before
    // forme, it is destroyed after it.
    TModelReferenceHandle racine;
    std::unique_ptr<TFormVehicule> forme;
};

// The vehicles are added in reverse order, so the result shows sorting by registration and not by
// creation.
TEST_F(VehiculeTest, TheListHoldsTheVehiclesByRegistrationAndTheFirstIsPublished) {
    Vehicule("ZZ-999-ZZ");
    TVehicule& premier = Vehicule("AB-123-CD");
    Forme();
    ASSERT_EQ(forme->BoldListHandle().Count(), 2);
    EXPECT_EQ(forme->GetVehicule(), &premier);
    EXPECT_EQ(GestionGlobal().GetVehiculeCourant(), &premier);
    EXPECT_EQ(forme->Grille().GridModel().CellText(0, 1), "AB-123-CD");
    // The control takes the registration of its first shown vehicle.
    EXPECT_EQ(controle->GetImmatriculation(), "AB-123-CD");
}

// "BB" is made current before the form opens and must win over "AA", which would be first in the
// list. The rest checks the other direction, from the form's selection to the global vehicle.
TEST_F(VehiculeTest, TheGlobalVehicleIsSelectedAndAChangeIsPublished) {
    TVehicule& a = Vehicule("AA");
    TVehicule& b = Vehicule("BB");
    GestionGlobal().SetVehiculeCourant(&b);
    Forme();
    EXPECT_EQ(forme->GetVehicule(), &b);
    forme->BoldListHandle().SetCurrentElement(&a);
    EXPECT_EQ(GestionGlobal().GetVehiculeCourant(), &a);
    forme->SelectionneVehicule(b);
    EXPECT_EQ(forme->GetVehicule(), &b);
}

// Opening a form must not modify the record. The vehicle is therefore prepared so that opening
// finds nothing to complete, then saved, and the list of modified objects must still be empty at
// the end.
TEST_F(VehiculeTest, StoredCodesCheckTheirButtonsAndLoadingWritesNothing) {
    TVehicule& vehicule = Vehicule("AB-123-CD");
    // Text and code are both given, because a country text without its code is repaired on
    // opening, and that would count as a write.
    vehicule.SetPays("France");
    vehicule.SetPays_ID("F");
    vehicule.SetCTFreinage("NCO");
    vehicule.SetCTEchappement("COK");
    vehicule.SetCTFumee("XXX");
    vehicule.SetMDEquipementVol("NAP");
    // The form copies the first vehicle's registration to the control; giving it beforehand makes
    // that copy change nothing.
    controle->SetImmatriculation("AB-123-CD");
    vehicule.Remplissage(nullptr);  // its readings (none) loaded already
    module->Controle().UpdateDatabase();
    ASSERT_TRUE(module->Controle().DirtyObjects().empty());
    Forme();
    // The tags follow from row and column: CTFreinage is row 0 and "NCO" column 2, so 1002;
    // CTEchappement is row 1 and "COK" column 0, so 1004. An unknown code such as "XXX" checks
    // none of the row's three buttons.
    EXPECT_TRUE(Coche(1002));  // CTFreinage "NCO"
    EXPECT_TRUE(Coche(1004));  // CTEchappement "COK"
    for (int tag : {1008, 1009, 1010})  // CTFumee "XXX"
        EXPECT_FALSE(Coche(tag)) << tag;
    EXPECT_TRUE(Coche(4026));  // MDEquipementVol "NAP"
    // A new vehicle's "NCT" on a dangerous-goods row leaves it unchecked.
    for (int tag : {2000, 2001, 2002})
        EXPECT_FALSE(Coche(tag)) << tag;
    // Reports each modified member by class and name, so a failure tells which field the loading
    // wrote.
    for (const TModelDirtyObject& sale : module->Controle().DirtyObjects())
        for (int membre : sale.Members)
            ADD_FAILURE() << sale.Object->ClassInfo().Name() << "." << sale.Object->Member(membre).Info().Name();
}

// "belgique" finds "Belgique" in spite of its case and receives the code "B". "Atlantide" matches
// no country: the code stays empty, and the combo's NAV is display that is not written back.
TEST_F(VehiculeTest, ACountryTextWithoutCodeIsRepairedAndAnEmptyCodeSelectsNAV) {
    TVehicule& vehicule = Vehicule("AB-123-CD");
    vehicule.SetPays("belgique");
    vehicule.SetRemorque1Pays("Atlantide");
    Forme();
    EXPECT_EQ(vehicule.GetPays_ID(), "B");
    EXPECT_EQ(Champ<QComboBox>("BoldComboBoxPays").currentText(), "B - Belgique");
    EXPECT_EQ(vehicule.GetRemorque1Pays_ID(), "");
    EXPECT_EQ(Champ<QComboBox>("BoldComboBoxRemorque1Pays").currentText(), "NAV - Non disponible");
}

TEST_F(VehiculeTest, EditionOneShowsTheGenericCategoryOfTheStoredIdentifier) {
    // The program name decides the edition, so it is set before the form is built.
    SetNomProgramme("TORVA-B");
    CategoriesGeneriques();
    Vehicule("AB-123-CD").SetCategorieVehicule("2");
    Forme();
    EXPECT_TRUE(Champ("BoldComboBoxCategorieGenerique").isVisibleTo(forme.get()));
    EXPECT_FALSE(Champ("BoldComboBoxCategorieVehicule").isVisibleTo(forme.get()));
    EXPECT_EQ(Champ<QComboBox>("BoldComboBoxCategorieGenerique").currentText(), "Autocar");
    // The last layout row hides the PTAC in edition 1, while the ticket fields appear there. For
    // those, isHidden reads the widget's own flag, whatever the state of its parents.
    EXPECT_FALSE(Champ("BoldComboBoxPTAC").isVisibleTo(forme.get()));
    EXPECT_FALSE(Champ("BoldEditTicketTracteur").isHidden());
}

// Runs the same page change under both values of the setting. Refused, it leaves the message and
// the identity page; allowed, it gives no message and the new page stays.
TEST_F(VehiculeTest, APageChangeDuringAnEditIsRefusedUnlessTheSettingAllowsIt) {
    for (const bool autorise : {false, true}) {
        Reglages(autorise ? "CP_AllowTabChangeWhenModification=1\n" : "CP_AllowTabChangeWhenModification=0\n");
        Vehicule("AB-123-CD");
        Forme();
        forme->BitBtnModifierClick();
        ASSERT_TRUE(GestionGlobal().GetEnEdition());
        forme->PageControl().setCurrentIndex(pvActivites);
        if (autorise) {
            EXPECT_EQ(TakeMessages(), Textes{});
            EXPECT_EQ(forme->PageControl().currentIndex(), pvActivites);
        } else {
            EXPECT_EQ(TakeMessages(), Textes{"Impossible de changer de fenetre, Modification en cours...\nCliquez sur Valider ou Annuler."});
            EXPECT_EQ(forme->PageControl().currentIndex(), pvIdentite);
        }
        // Edit mode is global and must be ended before the next pass. The vehicle is deleted too,
        // so each pass starts with a single one.
        forme->BitBtnAnnulerClick();
        forme.reset();
        controle->GetrVehicule().First()->Delete();
    }
}

// Without a vehicle, the identity page alone remains. With one, the others appear except dangerous
// goods, which follows the vehicle's own flag at once in both directions.
TEST_F(VehiculeTest, TheDangerousGoodsPageFollowsItsBoxAndPagesNeedAVehicle) {
    Forme();
    EXPECT_EQ(OngletsVisibles(), (std::vector<bool>{true, false, false, false, false, false}));
    TVehicule& vehicule = Vehicule("AB-123-CD");
    // The vehicle was added after the form opened, so the test selects it explicitly.
    forme->BoldListHandle().SetCurrentElement(&vehicule);
    EXPECT_EQ(OngletsVisibles(), (std::vector<bool>{true, true, false, true, true, true}));
    vehicule.SetMarchandiseDangereuse(true);
    EXPECT_TRUE(forme->PageControl().isTabVisible(pvMarchandise));
    vehicule.SetMarchandiseDangereuse(false);
    EXPECT_FALSE(forme->PageControl().isTabVisible(pvMarchandise));
}

// "AB-123-CD" sorts first, so the form opens on the "TCP" vehicle with the three person entries;
// "CAM" then gives the five weight entries.
TEST_F(VehiculeTest, ThePTACLabelAndListFollowTheCategoryAtShowing) {
    Vehicule("AB-123-CD").SetCategorieVehicule("TCP");
    TVehicule& camion = Vehicule("ZZ-999-ZZ");
    camion.SetCategorieVehicule("CAM");
    Forme();
    EXPECT_EQ(Champ<QLabel>("LabelPTAC").text(), "Nombre de personnes");
    EXPECT_EQ(Champ<QComboBox>("BoldComboBoxPTAC").count(), 3);
    forme->BoldListHandle().SetCurrentElement(&camion);
    // Called directly after the change of selection, so the test does not depend on when the form
    // refreshes the list by itself.
    forme->AppliqueListePTAC();
    EXPECT_EQ(Champ<QLabel>("LabelPTAC").text(), "Categorie poids (PTAC)");
    EXPECT_EQ(Champ<QComboBox>("BoldComboBoxPTAC").count(), 5);
    // This vehicle has no readings, hence neither a company lock nor a calibration, and both texts
    // fall back to "/".
    EXPECT_EQ(Champ<QLabel>("LabelVerrouSociete").text(), "/");
    EXPECT_EQ(Champ<QLabel>("LabelProchainEtalonnage").text(), "/");
}

// The settings that make every check of "Valider" but the registration and the SIREN pass.
constexpr const char* kSansObligations =
    "CP_VehiculePaysNonObligatoire=1\nCP_FormVehicule_CategorieObligatoire=0\n"
    "CP_FormVehicule_CategoriePoidsObligatoire=0\nCP_FormVehicule_SilhouetteObligatoire=0\n"
    "CP_FormVehicule_VINObligatoire=0\nCP_VehiculeTypeActiviteObligatoire=0\nCP_VehiculeTypeTransportObligatoire=0\n"
    "CP_NumeroSirenNonBride=0\nCP_SauvegardeModifsEnDirect=0\n";

// Adds the gestures of a user who edits. Fields are typed into through key events and left by
// moving the focus, because several checks concern what happens on leaving a field, or on
// validating without leaving it.
class EditionVehiculeTest : public VehiculeTest {
protected:
    // Returns an empty name when nothing has the focus, so a comparison fails cleanly instead of
    // dereferencing null.
    static std::string NomFocus() {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName().toStdString() : std::string();
    }
    // The focus comes first and its events are run, then the old text is selected so that the keys
    // replace it. The field keeps the focus afterwards: a test must call Quitte to get the checks
    // made on leaving.
    void Tape(const char* champ, const QString& texte) {
        auto& edit = Champ<QLineEdit>(champ);
        edit.setFocus();
        ProcessEvents();
        edit.selectAll();
        QTest::keyClicks(&edit, texte);
    }
    // Any other field would do as the destination; what counts is that the typed one loses the
    // focus and the resulting events are processed.
    void Quitte() {
        Champ("BoldEditProvenance").setFocus();
        ProcessEvents();
    }
    // A programmatic click does not move the focus, so the last field typed still holds it when
    // the validation starts.
    void Valide() {
        forme->BitBtnValider().click();
        ProcessEvents();
    }
    // Alt+V from the field being typed; the mnemonic's click comes later.
    void AltV(QWidget& champ) {
        // Waits up to two seconds for the edit to end, so this helper suits validations that are
        // expected to succeed.
        QTest::keyClick(&champ, Qt::Key_V, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([] { return !GestionGlobal().GetEnEdition(); }, 2000));
    }
};

// Tag 4002 is row 0, column 2 of base 4000, that is "NAP" on the summary. Outside an edit it must
// change nothing; inside one it fills the six other rows as well.
TEST_F(EditionVehiculeTest, SansObjetOnRowZeroOfTheEquipmentSetsTheWholeGroupOnlyWhileEditing) {
    TVehicule& v = Vehicule("AB-123-CD");
    v.SetMarchandiseDangereuse(true);
    Forme();
    // Reads the members in row order, summary first, so that one comparison covers the whole
    // group.
    const auto equipement = [&v] {
        return Textes{v.GetMDResuEquipement(),      v.GetMDEquipementLampe(),       v.GetMDEquipementCale(),
                      v.GetMDEquipementSignaux(),   v.GetMDEquipementExtincteurs(), v.GetMDEquipementVetement(),
                      v.GetMDEquipementVol()};
    };
    const Textes avant = equipement();
    forme->BoutonRadio(4002)->click();
    // The disabled button swallows the click before it, so the handler is also called directly to
    // show that it checks the edit state itself.
    forme->RadioClique(4002);
    EXPECT_EQ(equipement(), avant);
    EXPECT_FALSE(forme->BoutonRadio(4002)->isEnabled());

    forme->BitBtnModifierClick();
    forme->PageControl().setCurrentIndex(pvMarchandise);
    forme->BoutonRadio(4002)->click();
    EXPECT_EQ(equipement(), Textes(7, "NAP"));
    // The "NAP" buttons are four apart: 4002, 4006 and so on up to 4026.
    for (int ligne = 0; ligne < 7; ++ligne)
        EXPECT_TRUE(Coche(4002 + 4 * ligne)) << ligne;
    // A row other than the summary writes its own member only.
    forme->BoutonRadio(4005)->click();
    // 4005 is row 1, column 1: the lamp becomes "NCO" and the summary keeps "NAP", since details
    // do not flow back up.
    EXPECT_EQ(v.GetMDEquipementLampe(), "NCO");
    EXPECT_EQ(v.GetMDResuEquipement(), "NAP");
    // 1006 is row 1, column 2 of the technical control, so the click belongs to CTEchappement,
    // though another page is open.
    forme->BoutonRadio(1006)->click();
    EXPECT_EQ(v.GetCTEchappement(), "NCO");
    forme->BitBtnAnnulerClick();
    EXPECT_EQ(equipement(), avant);
}

// The last digit makes the number wrong: the SIREN's Luhn sum is 40 for 732829320, a multiple of
// ten, and 41 for 732829321.
TEST_F(EditionVehiculeTest, AWrongOwnerSirenIsReportedOnceOnLeavingAndAgainByValider) {
    Reglages(kSansObligations);
    TVehicule& v = Vehicule("AB-123-CD");
    Forme();
    forme->BitBtnModifierClick();
    Tape("MaskEditNumeroSiren", QStringLiteral("732829321"));
    Quitte();
    // The wrong number is stored all the same; the check warns and brings the focus back, it does
    // not reject the text.
    EXPECT_EQ(v.GetProprietaireSIREN(), "732829321");
    EXPECT_EQ(TakeMessages(), Textes{"SIREN incorrect"});
    EXPECT_EQ(NomFocus(), "MaskEditNumeroSiren");
    // Leaving a second time with the same number stays silent, so the user is not trapped in the
    // field. Validating checks again and refuses to end the edit.
    Quitte();
    EXPECT_EQ(TakeMessages(), Textes{});
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{"SIREN incorrect"});
    EXPECT_TRUE(GestionGlobal().GetEnEdition());
    EXPECT_EQ(NomFocus(), "MaskEditNumeroSiren");
    forme->BitBtnAnnulerClick();
    EXPECT_EQ(v.GetProprietaireSIREN(), "");
}

// The shortcut validates while the focus is still in the field, so the value has to be stored
// without the usual leaving. It is tried once on a date and once on typed text.
TEST_F(EditionVehiculeTest, AltVStoresTheSirenBeingTypedAndTheTextOfAChangedDate) {
    Reglages(kSansObligations);
    TVehicule& v = Vehicule("AB-123-CD");
    Forme();
    forme->BitBtnModifierClick();
    auto& date = Champ<QDateTimeEdit>("DateTimePickerMiseEnCirculation");
    date.setFocus();
    ProcessEvents();
    date.setDate(QDate(2019, 5, 4));
    AltV(date);
    EXPECT_EQ(TakeMessages(), Textes{});
    EXPECT_EQ(v.GetDatePremiereMiseEnCirculation(), DateToStrOuEspace(EncodeDate(2019, 5, 4)));

    forme->BitBtnModifierClick();
    Tape("MaskEditNumeroSiren", QStringLiteral("732829320"));
    AltV(Champ("MaskEditNumeroSiren"));
    EXPECT_EQ(TakeMessages(), Textes{});
    EXPECT_EQ(v.GetProprietaireSIREN(), "732829320");
}

// Creation must fill text and code for the vehicle, its three trailers and the three
// dangerous-goods addresses. The second part checks that choosing a country stores the same code
// in both editions but a different text: "F - France" in edition 0, "France" in edition 1.
TEST_F(EditionVehiculeTest, CreerGivesTheSevenDefaultCountriesAndAChoiceStoresItsTextByEdition) {
    Reglages(kSansObligations);
    controle->SetDefault_Vehicule_MarchandiseDangereuse(true);
    Forme();
    forme->BitBtnCreerClick();
    TVehicule* v = forme->GetVehicule();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->GetMarchandiseDangereuse());
    EXPECT_EQ(NomFocus(), "BoldEditImmatriculation");
    // Both lists name the countries in the same order, so the position of a mismatch tells which
    // pair is wrong.
    const Textes paires = {v->GetPays(), v->GetRemorque1Pays(), v->GetRemorque2Pays(), v->GetRemorque3Pays(),
                           v->GetMDExpediteurPays(), v->GetMDChargementPays(), v->GetmDDestinatairePays()};
    EXPECT_EQ(paires, Textes(7, GetLibellePaysParDefaut()));
    const Textes codes = {v->GetPays_ID(), v->GetRemorque1Pays_ID(), v->GetRemorque2Pays_ID(), v->GetRemorque3Pays_ID(),
                          v->GetMDExpediteurPays_ID(), v->GetMDChargementPays_ID(), v->GetMDDestinatairePays_ID()};
    EXPECT_EQ(codes, Textes(7, GetCodePaysSTRParDefaut()));
    forme->BitBtnAnnulerClick();
    forme.reset();

    for (const int edition : {0, 1}) {
        SetNomProgramme(edition == 1 ? "TORVA-B" : "TORVA");
        TVehicule& vehicule = Vehicule("AB-123-CD");
        Forme();
        forme->BitBtnModifierClick();
        TModelListHandle& liste = forme->ListePays(3);
        // Looks for the country by code, so the test does not depend on how the list is sorted.
        for (int i = 0; i < liste.Count(); ++i)
            if (dynamic_cast<TPays*>(liste.At(i))->GetCodeAlpha() == "F")
                liste.SetCurrentIndex(i);
        // Moving the list's index is not the user's choice itself, so the handler for the third
        // trailer is called explicitly.
        forme->PaysChoisi(3);
        EXPECT_EQ(vehicule.GetRemorque3Pays_ID(), "F") << edition;
        EXPECT_EQ(vehicule.GetRemorque3Pays(), edition == 0 ? "F - France" : "France") << edition;
        forme->BitBtnAnnulerClick();
        forme.reset();
        vehicule.Delete();
    }
}

// Place type 2 allows a single vehicle. The button, its shortcut and a direct call of the handler
// are each tried, so the limit must hold in the handler too and not just in the button's state.
TEST_F(EditionVehiculeTest, ARoadsideControlWithOneVehicleTakesNoOther) {
    controle->SetLieuType(2);
    Vehicule("AB-123-CD");
    Forme();
    EXPECT_FALSE(forme->BitBtnCreer().isEnabled());
    QTest::keyClick(forme.get(), Qt::Key_C, Qt::AltModifier);
    ProcessEvents();
    forme->BitBtnCreerClick();
    EXPECT_EQ(controle->GetrVehicule().Count(), 1u);
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
}

// The registration stays locked during the edit while the VIN beside it opens. The grid is
// disabled meanwhile, so the selection cannot move off the vehicle being edited, and it comes back
// on cancelling.
TEST_F(EditionVehiculeTest, AVehicleFromADownloadKeepsItsRegistrationReadOnlyWhileEditing) {
    TVehicule& v = Vehicule("AB-123-CD");
    v.SetCreationAutomatique(true);
    Forme();
    EXPECT_FALSE(Champ("BitBtnSupprimerSource").isEnabled());
    forme->BitBtnModifierClick();
    EXPECT_TRUE(Champ<QLineEdit>("BoldEditImmatriculation").isReadOnly());
    EXPECT_FALSE(Champ<QLineEdit>("BoldEditVIN").isReadOnly());
    // Typed in lower case and expected in capitals once the field is left.
    Tape("BoldEditVIN", QStringLiteral("vf1ab"));
    Quitte();
    EXPECT_EQ(v.GetVIN(), "VF1AB");
    EXPECT_FALSE(forme->Grille().isEnabled());
    forme->BitBtnAnnulerClick();
    EXPECT_TRUE(Champ<QLineEdit>("BoldEditVIN").isReadOnly());
    EXPECT_TRUE(forme->Grille().isEnabled());
}

// The readings are gone from the model by the time of the validation, so archiving has to work
// from the names and source types set aside in LecturesRetirees.
TEST_F(EditionVehiculeTest, ValiderArchivesTheRemovedReadingsAfterTheyWereDeleted) {
    Reglages(kSansObligations);
    controle->SetModeZIP(true);
    TVehicule& v = Vehicule("AB-123-CD");
    for (const char* nom : {"VU1.DDD", "VU2.DDD"}) {
        temp.WriteFile(std::string("vu/") + nom, std::string("octets de ") + nom);
        TLecture& lecture = v.GetrLecture().AddNew();
        lecture.SetFileName(temp.File(std::string("vu/") + nom));
        lecture.SetSourceType("TF");
    }
    // Saved before the edit, so the readings are already part of the stored control when they are
    // removed.
    module->SaveControle();
    Forme();
    forme->BitBtnModifierClick();
    EXPECT_TRUE(Champ("BitBtnSupprimerSource").isEnabled());
    // As the source deletion does: what archiving needs is kept, the readings go, the control is saved.
    while (v.GetrLecture().Count() > 0) {
        // The first reading is fetched anew at each pass, since deleting it changes the list being
        // walked.
        TLecture* lecture = *v.GetrLecture().begin();
        // Name and type are copied before Delete, after which the reading must no longer be used.
        forme->LecturesRetirees().push_back({lecture->GetFileName(), lecture->GetSourceType()});
        lecture->Delete();
        module->SaveControle();
    }
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{});
    EXPECT_TRUE(forme->LecturesRetirees().empty());
    const TZemArchive archive(module->GetControleZIPFileName(), false);
    // The readings carry full paths, but the archive's entries go by the bare file name.
    EXPECT_EQ(archive.Extract("VU1.DDD"), std::optional<std::string>("octets de VU1.DDD"));
    EXPECT_EQ(archive.Extract("VU2.DDD"), std::optional<std::string>("octets de VU2.DDD"));
}

// Cancelling has to undo both halves: the reading returns to the vehicle, and the list set aside
// is emptied so that a later validation does not archive a file still in use.
TEST_F(EditionVehiculeTest, AnnulerForgetsTheRemovedReadingsAndTheUndoBringsThemBack) {
    TVehicule& v = Vehicule("AB-123-CD");
    v.GetrLecture().AddNew().SetFileName("VU1.DDD");
    module->SaveControle();
    Forme();
    forme->BitBtnModifierClick();
    TLecture* lecture = *v.GetrLecture().begin();
    forme->LecturesRetirees().push_back({lecture->GetFileName(), lecture->GetSourceType()});
    lecture->Delete();
    ASSERT_EQ(v.GetrLecture().Count(), 0u);
    forme->BitBtnAnnulerClick();
    EXPECT_TRUE(forme->LecturesRetirees().empty());
    ASSERT_EQ(v.GetrLecture().Count(), 1u);
    EXPECT_EQ((*v.GetrLecture().begin())->GetFileName(), "VU1.DDD");
}

// A refused validation keeps the edit open and puts the focus on the missing field. Cancelling
// then removes the vehicle that the creation added, so the count returns to its earlier value.
TEST_F(EditionVehiculeTest, ANewVehicleWithoutRegistrationIsRefusedAndAnnulerLeavesTheControl) {
    Reglages(kSansObligations);
    Vehicule("AB-123-CD");
    module->SaveControle();
    const std::size_t avant = controle->GetrVehicule().Count();
    Forme();
    forme->BitBtnCreerClick();
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{"Immatriculation obligatoire"});
    EXPECT_EQ(forme->PageControl().currentIndex(), pvIdentite);
    EXPECT_EQ(NomFocus(), "BoldEditImmatriculation");
    EXPECT_TRUE(GestionGlobal().GetEnEdition());
    forme->BitBtnAnnulerClick();
    EXPECT_EQ(controle->GetrVehicule().Count(), avant);
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
}

// Level 0 is expected to lack the record right and level 4 to have it; the reading and mileage
// buttons are compared with the rights table itself, whatever it holds for the level.
TEST_F(EditionVehiculeTest, UnderActiveDirectoryTheRecordCommandsFollowRightTwoAndTheReadingOneRightFive) {
    Reglages("CP_ActiveDirectory=1\n");
    DroitsUtilisateurGuard garde;
    Vehicule("AB-123-CD");
    for (const int niveau : {0, 4}) {
        AppliqueDroitsUtilisateur(niveau);
        Forme();
        forme->UpdateRights();
        const bool fiches = DroitsUtilisateur()[DroitFiches];
        EXPECT_EQ(fiches, niveau == 4);
        EXPECT_EQ(forme->BitBtnModifier().isVisibleTo(forme.get()), fiches) << niveau;
        EXPECT_EQ(forme->BitBtnCreer().isVisibleTo(forme.get()), fiches) << niveau;
        EXPECT_EQ(Champ("BitBtnLireVU").isHidden(), !DroitsUtilisateur()[DroitLecture]) << niveau;
        EXPECT_EQ(Champ("BitBtnKilometrages").isHidden(), !DroitsUtilisateur()[DroitImpression]) << niveau;
        // On this page BoutonsOngletVisibles gives true, so what remains to decide the tab buttons
        // is the user's right.
        forme->PageControl().setCurrentIndex(pvActivites);
        EXPECT_EQ(forme->AvecBoutonsOnglet(), fiches) << niveau;
        forme.reset();
    }
}

// The first vehicle is alone, so its registration replaces "ZZ-000-ZZ" on the control. The second
// is not, and the control must keep "AB-123-CD" in both passes.
TEST_F(EditionVehiculeTest, ANewVehicleAloneInTheListGivesItsRegistrationToTheControl) {
    Reglages(kSansObligations);
    controle->SetImmatriculation("ZZ-000-ZZ");
    Forme();
    for (const char* immatriculation : {"AB-123-CD", "EF-456-GH"}) {
        forme->BitBtnCreerClick();
        Tape("BoldEditImmatriculation", QString::fromUtf8(immatriculation));
        Valide();
        EXPECT_EQ(TakeMessages(), Textes{});
        ASSERT_FALSE(GestionGlobal().GetEnEdition()) << immatriculation;
        // The second vehicle is not the only one: the control keeps the first's.
        EXPECT_EQ(controle->GetImmatriculation(), "AB-123-CD") << immatriculation;
    }
}

TEST_F(EditionVehiculeTest, ACategoryChosenWhileEditingSwitchesThePTACListAndAnnulerSwitchesItBack) {
    Vehicule("AB-123-CD").SetCategorieVehicule("CAM");
    Forme();
    forme->BitBtnModifierClick();
    auto& categorie = Champ<QComboBox>("BoldComboBoxCategorieVehicule");
    const int tcp = categorie.findText(QStringLiteral("TCP"));
    ASSERT_GE(tcp, 0);
    categorie.setCurrentIndex(tcp);
    // Setting the index from code does not emit activated, which Qt reserves for a user's choice,
    // so the test emits it itself.
    emit categorie.activated(tcp);
    ProcessEvents();
    EXPECT_EQ(forme->GetVehicule()->GetCategorieVehicule(), "TCP");
    EXPECT_EQ(Champ<QLabel>("LabelPTAC").text(), "Nombre de personnes");
    EXPECT_EQ(Champ<QComboBox>("BoldComboBoxPTAC").count(), 3);
    // Cancelling restores "CAM" in the vehicle, and the label and list must follow it back to the
    // weights.
    forme->BitBtnAnnulerClick();
    EXPECT_EQ(Champ<QLabel>("LabelPTAC").text(), "Categorie poids (PTAC)");
    EXPECT_EQ(Champ<QComboBox>("BoldComboBoxPTAC").count(), 5);
}

// The chosen item's identifier is what "Valider" keeps, and what the mandatory category checks.
TEST_F(EditionVehiculeTest, EditionOneStoresTheIdentifierOfTheGenericCategoryChosen) {
    std::string reglages = kSansObligations;
    // Turns one setting of the shared text back on. The 22 characters replaced are exactly
    // "CategorieObligatoire=0"; the weight category's key has "Poids" in the middle and does not
    // match.
    reglages.replace(reglages.find("CategorieObligatoire=0"), 22, "CategorieObligatoire=1");
    Reglages(reglages);
    SetNomProgramme("TORVA-B");
    CategoriesGeneriques();
    Forme();
    auto& categorie = Champ<QComboBox>("BoldComboBoxCategorieGenerique");
    // A failed ASSERT leaves just this lambda, not the test, so the checks after each call still
    // run.
    const auto choisit = [&categorie](const char* intitule) {
        const int index = categorie.findText(QString::fromUtf8(intitule));
        ASSERT_GE(index, 0) << intitule;
        categorie.setCurrentIndex(index);
        emit categorie.activated(index);
        ProcessEvents();
    };
    forme->BitBtnCreerClick();
    Tape("BoldEditImmatriculation", QStringLiteral("AB-123-CD"));
    choisit("Autocar");
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{});
    ASSERT_FALSE(GestionGlobal().GetEnEdition());
    TVehicule& vehicule = *forme->GetVehicule();
    EXPECT_EQ(vehicule.GetCategorieVehicule(), "2");

    // A choice that is cancelled must leave the stored "2" and bring the combo back to "Autocar";
    // the same choice validated stores "1".
    forme->BitBtnModifierClick();
    choisit("Camion");
    forme->BitBtnAnnulerClick();
    EXPECT_EQ(vehicule.GetCategorieVehicule(), "2");
    EXPECT_EQ(categorie.currentText(), "Autocar");
    forme->BitBtnModifierClick();
    choisit("Camion");
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{});
    EXPECT_EQ(vehicule.GetCategorieVehicule(), "1");
}

TEST_F(EditionVehiculeTest, TheAnnexOpensOnTheSelectedVehicleAtTheRightEdgeOfItsButton) {
    Reglages("CP_AffichageBtnAdresseVehi=1\n");
    TVehicule& v = Vehicule("AB-123-CD");
    Forme();
    TExecuteurScripte executeur;
    auto& bouton = Champ<QAbstractButton>("SpeedButton1");
    EXPECT_FALSE(bouton.isEnabled());
    forme->BitBtnModifierClick();
    ASSERT_TRUE(bouton.isEnabled());
    // The corner is computed before the click, in screen coordinates: x at the button's full
    // width, y at its top.
    const QPoint coin = bouton.mapToGlobal(QPoint(bouton.width(), 0));
    // Queued before the click, so the script is ready when the annex opens.
    executeur.Ensuite<TFormVehiculeAnnexe>([&](TFormVehiculeAnnexe& annexe) {
        EXPECT_EQ(annexe.BoldReferenceHandle1().Value(), &v);
        EXPECT_EQ(annexe.pos(), coin);
    });
    bouton.click();
    // Confirms that the script ran; otherwise the two checks inside it could be skipped without a
    // failure.
    EXPECT_TRUE(executeur.Termine());
    forme->BitBtnAnnulerClick();
}

// The labels are shortened keys, so a mistyped one shows up here as a wrong text. The wording is
// compared exactly, accents and capitals included.
TEST_F(EditionVehiculeTest, TheCheckMessagesReadAsWritten) {
    const std::pair<const char*, const char*> textes[] = {
        {"LabelSImmatriculationObli", "Immatriculation obligatoire"},
        {"LabelSCategorieVehiculeO", "Categorie Vehicule obligatoire"},
        {"LabelSPTACOuNombreDePe", "PTAC ou Nombre de personnes obligatoire"},
        {"LabelSSilhouetteVehicule", "Silhouette véhicule obligatoire"},
        {"LabelSVinObligatoire", "VIN obligatoire"},
    };
    for (const auto& [label, texte] : textes)
        EXPECT_EQ(GetTextesFormes().Texte(label), texte) << label;
}

// The fixture's constructor did the registration. The cast gives null for a form of another class
// as well as for no form, and the pointer takes ownership of what was created.
TEST_F(VehiculeTest, TheRegisteredFormIsTheVehicleForm) {
    std::unique_ptr<TFormAncetre> cree(CreeForme(kFormVehicule, nullptr));
    EXPECT_NE(dynamic_cast<TFormVehicule*>(cree.get()), nullptr);
}

}  // namespace
}  // namespace karvelon::testing
