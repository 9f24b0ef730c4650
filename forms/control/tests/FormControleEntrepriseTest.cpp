// The company-control preparation page of the control form over a started persistence module:
// its place, its trees, the failed analysis, the sources and their shortcuts, the rights.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <functional>
#include <memory>
#include <string>

#include "forms/control/core/uPreparationEntreprise.h"
#include "forms/control/uFormControle.h"
#include "forms/control/uFormControleEntreprise.h"
#include "forms/control/uModeleArbreEntreprise.h"
#include "forms/reference/tests/ReferenceFixture.h"
#include "model/company-control/testing/DossierEntreprise.h"
#include "model/company-control/uClassesEntreprise.h"
#include "model/framework/zemModelTypes.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uOutilsControle.h"
#include "display/controls/zemBoldGrid.h"

namespace karvelon::test_FormControleEntrepriseTest {
namespace {

namespace kt = karvelon::testing;

const TDateTime kJour = EncodeDate(2024, 3, 4);

template <class T>
T& W(QWidget& page, const char* nom) {
    auto* w = page.findChild<T*>(QString::fromUtf8(nom));
    if (w == nullptr) throw std::logic_error(nom);
    return *w;
}

class FormControleEntrepriseTest : public kt::ReferenceTest {
protected:
    FormControleEntrepriseTest() {
        // A module that makes company-control spaces (while the test lets it).
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.Path() + "exe/";
        config.NouveauControleEntreprise = [this]() -> std::unique_ptr<TControleEntrepriseBase> {
            if (refuseEspace) throw EModelError("Persistance : contrôle entreprise non créé");
            return FabriqueControleEntreprise()();
        };
        SetDataModulePersistanceGlobal(nullptr);
        module = std::make_unique<TDataModulePersistance>(std::move(config));
        module->DataModuleCreate();
        module->SetControleFile("C_1.XML");
        module->Controle().Activate();
        SetDataModulePersistanceGlobal(module.get());
        GestionGlobal().SetNbControleurs(1);
        TControle& controle = GetControle();
        controle.SetLieuType(0);
        controle.SetDebutPeriodeControle(kJour);
        controle.SetFinPeriodeControle(kJour + 6);
    }
    std::unique_ptr<TFormControle> Forme() {
        auto forme = std::make_unique<TFormControle>();
        forme->resize(950, 560);
        ShowActive(*forme);
        forme->RefreshAffichage();
        return forme;
    }
    void Espace() { module->LoadControleEntreprise(); }
    void Source(const std::string& repertoire) {
        TSourceCTRLEntreprise& source = GetControle().GetrSourceControleEntreprise().AddNew();
        source.SetRepertoire(repertoire);
        source.SetRecursif(true);
    }

    bool refuseEspace = false;
};

TEST_F(FormControleEntrepriseTest, ThePageFillsItsTabAndTheSetProfileHidesTheSupports) {
    for (bool set : {false, true}) {
        ConfigPaysGuard garde;
        Pays(std::string("CP_PaysSet=") + (set ? "1" : "0") + "\n");
        auto forme = Forme();
        TFormControleEntreprise& page = forme->PageEntreprise();
        EXPECT_EQ(page.parentWidget(), forme->findChild<QWidget*>("TabSheet7"));
        QTabWidget& pages = W<QTabWidget>(page, "PageControlEntreprise");
        EXPECT_EQ(pages.isTabVisible(pages.indexOf(&W<QWidget>(page, "TabSheetSupports"))), !set);
        EXPECT_EQ(pages.currentWidget(), set ? &W<QWidget>(page, "TabSheetConducteurs") : &W<QWidget>(page, "TabSheetSupports"));
        QHeaderView& entete = *W<QTreeView>(page, "VirtualStringTreeConducteur").header();
        EXPECT_EQ((std::vector<int>{entete.sectionSize(0), entete.sectionSize(1), entete.sectionSize(2)}),
                  (std::vector<int>{430, 120, 120}));
    }
}

TEST_F(FormControleEntrepriseTest, AnalysisFillsTheTreesWithTicksImagesAndHints) {
    kt::TempFolder dossier;
    dossier.WriteFile("A/dupont.ddd", kt::CarteConducteur({}, kt::JoursTypiques(kJour, 3), {}));
    Espace();
    Source(dossier.Path());
    auto forme = Forme();
    TFormControleEntreprise& page = forme->PageEntreprise();
    W<QPushButton>(page, "BitBtnAnalyse").click();
    EXPECT_EQ(W<QLabel>(page, "LabelProgression").text().toStdString(), "terminé");
    EXPECT_TRUE(W<QPushButton>(page, "BitBtnAnalyse").isEnabled());
    EXPECT_TRUE(W<QPushButton>(page, "BitBtnImportation").isEnabled());
    TModeleArbreEntreprise& arbre = page.Conducteurs();
    ASSERT_EQ(arbre.rowCount(), 1);
    const QModelIndex dupont = arbre.index(0, 0);
    EXPECT_EQ(arbre.data(dupont, Qt::DisplayRole).toString().toStdString(), "DUPONT JEAN");
    EXPECT_FALSE(arbre.data(dupont, Qt::ToolTipRole).toString().isEmpty());
    EXPECT_EQ(arbre.data(dupont, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(arbre.data(dupont, Qt::DecorationRole).isNull());
    // The file's node, ticked off by the user, unticks its file.
    for (int i = 0; i < arbre.rowCount(dupont); ++i) {
        const QModelIndex enfant = arbre.index(i, 0, dupont);
        const TTreeObject objet = arbre.ObjectOf(arbre.NodeOf(enfant));
        auto* const* fichier = std::get_if<TFichier1B*>(&objet);
        if (fichier == nullptr) continue;
        EXPECT_TRUE(arbre.setData(enfant, Qt::Unchecked, Qt::CheckStateRole));
        EXPECT_FALSE((*fichier)->isSelected);
        EXPECT_FALSE(arbre.data(arbre.index(1, 1, dupont), Qt::DisplayRole).isNull());
    }
    // "Cloturer" empties the trees.
    page.Vide();
    EXPECT_EQ(arbre.rowCount(), 0);
}

TEST_F(FormControleEntrepriseTest, APeriodWithoutItsVehicleSaysSoAndChangerLEtatTogglesIt) {
    kt::TempFolder dossier;
    dossier.WriteFile("A/dupont.ddd", kt::CarteConducteur({}, kt::JoursTypiques(kJour, 3),
                                                          {{"AB-123-CD", 0x11, kJour + 0.25, kJour + 2.7}}));
    Espace();
    Source(dossier.Path());
    auto forme = Forme();
    TFormControleEntreprise& page = forme->PageEntreprise();
    W<QPushButton>(page, "BitBtnAnalyse").click();
    TModeleArbreEntreprise& arbre = page.Conducteurs();
    QModelIndex periode;
    const std::function<void(const QModelIndex&)> cherche = [&](const QModelIndex& parent) {
        for (int i = 0; i < arbre.rowCount(parent); ++i) {
            const QModelIndex index = arbre.index(i, 0, parent);
            if (std::holds_alternative<TPeriodeAutreControlable*>(arbre.ObjectOf(arbre.NodeOf(index)))) periode = index;
            cherche(index);
        }
    };
    cherche(QModelIndex());
    ASSERT_TRUE(periode.isValid());
    auto* objet = std::get<TPeriodeAutreControlable*>(arbre.ObjectOf(arbre.NodeOf(periode)));
    QTreeView& vue = W<QTreeView>(page, "VirtualStringTreeConducteur");
    page.DoubleClic(vue, periode);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Véhicule inexistant"});

    W<QTabWidget>(page, "PageControlEntreprise").setCurrentWidget(vue.parentWidget());
    vue.setCurrentIndex(periode);
    const TEtatAutreControlable avant = objet->GetEtatAutreControlable();
    ASSERT_NE(avant, eacIgnore);
    page.ChangeEtat();
    EXPECT_EQ(objet->GetEtatAutreControlable(), eacIgnore);
    page.ChangeEtat();
    EXPECT_EQ(objet->GetEtatAutreControlable(), avant);
}

TEST_F(FormControleEntrepriseTest, AFailedAnalysisSaysTermineAndKeepsBothButtonsDisabled) {
    Espace();
    refuseEspace = true;
    GetControle().SetPeriodeChanged(true);  // a new space, which the module cannot make
    auto forme = Forme();
    TFormControleEntreprise& page = forme->PageEntreprise();
    W<QPushButton>(page, "BitBtnAnalyse").click();
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(W<QLabel>(page, "LabelProgression").text().toStdString(), "terminé");
    EXPECT_FALSE(W<QPushButton>(page, "BitBtnAnalyse").isEnabled());
    EXPECT_FALSE(W<QPushButton>(page, "BitBtnImportation").isEnabled());
}

TEST_F(FormControleEntrepriseTest, WithoutASpaceTheButtonsDoNothing) {
    auto forme = Forme();
    TFormControleEntreprise& page = forme->PageEntreprise();
    W<QPushButton>(page, "BitBtnImportation").click();
    EXPECT_FALSE(GetControle().GetExportCTRLEntrepriseDejaFait());
    EXPECT_TRUE(W<QPushButton>(page, "BitBtnImportation").isEnabled());
}

TEST_F(FormControleEntrepriseTest, SourcesAreAddedFromTheEditAndDeletedOnConfirmation) {
    auto forme = Forme();
    TFormControleEntreprise& page = forme->PageEntreprise();
    W<QLineEdit>(page, "EditRepertoire").setText("/data/societe/");
    W<QToolButton>(page, "BitBtnInserer").click();
    ASSERT_EQ(GetControle().GetrSourceControleEntreprise().Count(), 1);
    EXPECT_EQ(GetControle().GetrSourceControleEntreprise()[0]->GetRepertoire(), "/data/societe/");
    EXPECT_TRUE(GetControle().GetrSourceControleEntreprise()[0]->GetRecursif());
    dialogs.Answer(mrNo);
    W<QToolButton>(page, "BitBtnSupprimerSource").click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Etes-vous sur de vouloir supprimer cette source ?"});
    EXPECT_EQ(GetControle().GetrSourceControleEntreprise().Count(), 1);
    dialogs.Answer(mrYes);
    W<QToolButton>(page, "BitBtnSupprimerSource").click();
    TakeMessages();
    EXPECT_EQ(GetControle().GetrSourceControleEntreprise().Count(), 0);
}

TEST_F(FormControleEntrepriseTest, TheShortcutsPressOnlyAVisibleAndEnabledButton) {
    Pays("CP_ShortcutsSET=1\nCP_ActiveDirectory=1\n");
    Source("/data/societe/");
    auto forme = Forme();
    TFormControleEntreprise& page = forme->PageEntreprise();
    auto& onglets = W<QTabWidget>(*forme, "zemPageControl");
    onglets.setTabVisible(onglets.indexOf(page.parentWidget()), true);
    onglets.setCurrentWidget(page.parentWidget());
    auto& grille = W<TzemBoldGrid>(page, "GridSources");
    grille.setCurrentIndex(grille.model()->index(0, 1));
    grille.setFocus();
    dialogs.Answer(mrYes);
    forme->UpdateRights();  // no right 5: the buttons are hidden
    EXPECT_FALSE(W<QToolButton>(page, "BitBtnSupprimerSource").isVisibleTo(&page));
    QTest::keyClick(&grille, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(GetControle().GetrSourceControleEntreprise().Count(), 1);
    page.SetDroitSources(true);
    QTest::keyClick(&grille, Qt::Key_G, Qt::AltModifier);
    TakeMessages();
    EXPECT_EQ(GetControle().GetrSourceControleEntreprise().Count(), 0);
}

}  // namespace
}  // namespace karvelon::test_FormControleEntrepriseTest
