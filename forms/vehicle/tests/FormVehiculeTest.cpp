#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

#include "display/controls/zemBoldGrid.h"
#include "forms/vehicle/uFormVehicule.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon::testing {
namespace {

using Textes = std::vector<std::string>;

// The vehicle form over a control of the test's own, with a few countries in the reference space.
class VehiculeTest : public FormesTest {
protected:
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
    ~VehiculeTest() override {
        forme.reset();
        SetNomProgramme("");
        SetControlableLinkFactory({});
    }

    void Reglages(const std::string& lignes) {
        temp.WriteFile("params.ini", "[PARAMS]\n" + lignes);
        ChargeFichierParams(temp.File("params.ini"));
    }
    TVehicule& Vehicule(const std::string& immatriculation) {
        TVehicule& vehicule = controle->GetrVehicule().AddNew();
        vehicule.SetImmatriculation(immatriculation);
        return vehicule;
    }
    TFormVehicule& Forme() {
        forme = std::make_unique<TFormVehicule>(nullptr);
        forme->BoldListHandle().SetRoot(&racine, forme->BoldListHandle().RolePath());
        forme->resize(1200, 800);
        ShowActive(*forme);
        ProcessEvents();
        return *forme;
    }
    template <class Widget = QWidget>
    Widget& Champ(const char* nom) const {
        auto* widget = forme->findChild<Widget*>(QString::fromUtf8(nom));
        if (widget == nullptr)
            throw std::logic_error(nom);
        return *widget;
    }
    bool Coche(int tag) const { return forme->BoutonRadio(tag)->isChecked(); }
    std::vector<bool> OngletsVisibles() const {
        std::vector<bool> visibles;
        for (int i = 0; i < forme->PageControl().count(); ++i)
            visibles.push_back(forme->PageControl().isTabVisible(i));
        return visibles;
    }

    ConfigPaysGuard configPays;
    TControle* controle = nullptr;
    TModelReferenceHandle racine;
    std::unique_ptr<TFormVehicule> forme;
};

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

TEST_F(VehiculeTest, StoredCodesCheckTheirButtonsAndLoadingWritesNothing) {
    TVehicule& vehicule = Vehicule("AB-123-CD");
    vehicule.SetPays("France");
    vehicule.SetPays_ID("F");
    vehicule.SetCTFreinage("NCO");
    vehicule.SetCTEchappement("COK");
    vehicule.SetCTFumee("XXX");
    vehicule.SetMDEquipementVol("NAP");
    controle->SetImmatriculation("AB-123-CD");
    vehicule.Remplissage(nullptr);  // its readings (none) loaded already
    module->Controle().UpdateDatabase();
    ASSERT_TRUE(module->Controle().DirtyObjects().empty());
    Forme();
    EXPECT_TRUE(Coche(1002));  // CTFreinage "NCO"
    EXPECT_TRUE(Coche(1004));  // CTEchappement "COK"
    for (int tag : {1008, 1009, 1010})  // CTFumee "XXX"
        EXPECT_FALSE(Coche(tag)) << tag;
    EXPECT_TRUE(Coche(4026));  // MDEquipementVol "NAP"
    // A new vehicle's "NCT" on a dangerous-goods row leaves it unchecked.
    for (int tag : {2000, 2001, 2002})
        EXPECT_FALSE(Coche(tag)) << tag;
    for (const TModelDirtyObject& sale : module->Controle().DirtyObjects())
        for (int membre : sale.Members)
            ADD_FAILURE() << sale.Object->ClassInfo().Name() << "." << sale.Object->Member(membre).Info().Name();
}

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
    SetNomProgramme("TORVA-B");
    for (auto [id, intitule, groupe] : {std::tuple{"1", "Camion", "TV"}, std::tuple{"2", "Autocar", "TV"},
                                        std::tuple{"2", "Autre groupe", "XX"}}) {
        TListeGenerique& item = module->Reference().Create<TListeGenerique>();
        item.SetSystemeID(id);
        item.SetIntitule(intitule);
        item.SetGroupe(groupe);
    }
    Vehicule("AB-123-CD").SetCategorieVehicule("2");
    Forme();
    EXPECT_TRUE(Champ("BoldComboBoxCategorieGenerique").isVisibleTo(forme.get()));
    EXPECT_FALSE(Champ("BoldComboBoxCategorieVehicule").isVisibleTo(forme.get()));
    EXPECT_EQ(Champ<QComboBox>("BoldComboBoxCategorieGenerique").currentText(), "Autocar");
    EXPECT_FALSE(Champ("BoldComboBoxPTAC").isVisibleTo(forme.get()));
    EXPECT_FALSE(Champ("BoldEditTicketTracteur").isHidden());
}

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
        forme->BitBtnAnnulerClick();
        forme.reset();
        controle->GetrVehicule().First()->Delete();
    }
}

TEST_F(VehiculeTest, TheDangerousGoodsPageFollowsItsBoxAndPagesNeedAVehicle) {
    Forme();
    EXPECT_EQ(OngletsVisibles(), (std::vector<bool>{true, false, false, false, false, false}));
    TVehicule& vehicule = Vehicule("AB-123-CD");
    forme->BoldListHandle().SetCurrentElement(&vehicule);
    EXPECT_EQ(OngletsVisibles(), (std::vector<bool>{true, true, false, true, true, true}));
    vehicule.SetMarchandiseDangereuse(true);
    EXPECT_TRUE(forme->PageControl().isTabVisible(pvMarchandise));
    vehicule.SetMarchandiseDangereuse(false);
    EXPECT_FALSE(forme->PageControl().isTabVisible(pvMarchandise));
}

TEST_F(VehiculeTest, ThePTACLabelAndListFollowTheCategoryAtShowing) {
    Vehicule("AB-123-CD").SetCategorieVehicule("TCP");
    TVehicule& camion = Vehicule("ZZ-999-ZZ");
    camion.SetCategorieVehicule("CAM");
    Forme();
    EXPECT_EQ(Champ<QLabel>("LabelPTAC").text(), "Nombre de personnes");
    EXPECT_EQ(Champ<QComboBox>("BoldComboBoxPTAC").count(), 3);
    forme->BoldListHandle().SetCurrentElement(&camion);
    forme->AppliqueListePTAC();
    EXPECT_EQ(Champ<QLabel>("LabelPTAC").text(), "Categorie poids (PTAC)");
    EXPECT_EQ(Champ<QComboBox>("BoldComboBoxPTAC").count(), 5);
    EXPECT_EQ(Champ<QLabel>("LabelVerrouSociete").text(), "/");
    EXPECT_EQ(Champ<QLabel>("LabelProchainEtalonnage").text(), "/");
}

TEST_F(VehiculeTest, TheRegisteredFormIsTheVehicleForm) {
    std::unique_ptr<TFormAncetre> cree(CreeForme(kFormVehicule, nullptr));
    EXPECT_NE(dynamic_cast<TFormVehicule*>(cree.get()), nullptr);
}

}  // namespace
}  // namespace karvelon::testing
