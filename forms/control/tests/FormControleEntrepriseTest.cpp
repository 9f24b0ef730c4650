// The company-control preparation page of the control form over a started persistence module:
// its place, its trees, the failed analysis, the sources and their shortcuts, the rights.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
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

#include "acquisition/disc/gui/uFormAffichageImageDisque.h"
#include "acquisition/disc/uGestionImagesDisque.h"
#include "forms/control/core/uPreparationEntreprise.h"
#include "forms/control/uFormControle.h"
#include "forms/control/uFormControleEntreprise.h"
#include "forms/control/uModeleArbreEntreprise.h"
#include "forms/reference/tests/ReferenceFixture.h"
#include "model/company-control/testing/DossierEntreprise.h"
#include "model/company-control/uClassesEntreprise.h"
#include "model/framework/zemModelTypes.h"
#include "tacho/model/zemLecture.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uOutilsControle.h"
#include "shell/forms/uDialoguesLecture.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uRegistreFormes.h"
#include "display/controls/zemBoldGrid.h"

namespace karvelon::test_FormControleEntrepriseTest {
namespace {

namespace kt = karvelon::testing;

// The first day of the controlled period and the base of the dates below. A TDateTime counts days,
// so kJour + 0.25 is 06:00 on 4 March 2024 and kJour + 6 is 10 March.
const TDateTime kJour = EncodeDate(2024, 3, 4);

// Finds a widget by its object name and type. A missing one throws with the name as its message,
// so the test fails saying which widget is absent instead of dereferencing null.
template <class T>
T& W(QWidget& page, const char* nom) {
    auto* w = page.findChild<T*>(QString::fromUtf8(nom));
    if (w == nullptr) throw std::logic_error(nom);
    return *w;
}

// The company-control card display: what it was given, shown through the runner.
class TAffichageCarteTest final : public TFormAncetre, public IFormeAffichageCTRLEntreprise {
public:
    explicit TAffichageCarteTest(QWidget* owner) : TFormAncetre(owner) {}
    // Keeps the address of the reading, not a copy, so that a test can check that the display was
    // given the very object its file holds. The pointer is good for as long as that file keeps the
    // reading.
    void SetLecture(TzemLecture& lecture, const IZemLocalizer&, bool archive) override {
        montrees().push_back({&lecture, archive});
    }
    // The list outlives the forms, which the registered factory creates, and also the test, so a
    // test that counts entries empties it first.
    static std::vector<std::pair<TzemLecture*, bool>>& montrees() {
        static std::vector<std::pair<TzemLecture*, bool>> m;
        return m;
    }
};

class TExecuteurTest final : public IExecuteurModal {
public:
    // Returns without a modal loop, after noting which form was to be shown; the form's own result
    // goes back to the caller.
    TResultatModal Execute(TFormAncetre& forme) override {
        formes.push_back(forme.metaObject()->className());
        return ResultatModal(forme);
    }
    std::vector<std::string> formes;
};

class FormControleEntrepriseTest : public kt::ReferenceTest {
protected:
    // Replaces the base fixture's persistence module with one that can create company-control
    // spaces, then sets a control period of seven days, 4 to 10 March 2024, which the generated
    // cards and discs fall into.
    FormControleEntrepriseTest() {
        // A module that makes company-control spaces (while the test lets it).
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.Path() + "exe/";
        // The flag is read each time a space is asked for, not when the module is built, so a test
        // can get one space and have the next refused.
        config.NouveauControleEntreprise = [this]() -> std::unique_ptr<TControleEntrepriseBase> {
            if (refuseEspace) throw EModelError("Persistance : contrôle entreprise non créé");
            return FabriqueControleEntreprise()();
        };
        // The global pointer is cleared first because assigning the new module destroys the old
        // one, and it is set again once the new module is created and its control activated.
        // GetControle() is called after that, so it reaches the new control.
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
    // The caller owns the form, and with it the page: both go at the end of the test, or of the
    // loop's pass.
    std::unique_ptr<TFormControle> Forme() {
        auto forme = std::make_unique<TFormControle>();
        forme->resize(950, 560);
        ShowActive(*forme);
        forme->RefreshAffichage();
        return forme;
    }
    // Tests that analyse call this before making the form; the one about a missing space leaves it
    // out.
    void Espace() { module->LoadControleEntreprise(); }
    // Recursive, because the tests write their files into subfolders such as A/, V/ and D/ of the
    // source folder.
    void Source(const std::string& repertoire) {
        TSourceCTRLEntreprise& source = GetControle().GetrSourceControleEntreprise().AddNew();
        source.SetRepertoire(repertoire);
        source.SetRecursif(true);
    }

    // The first node of the tree (depth first) whose object passes the test; invalid when none.
    template <class Test>
    static QModelIndex Cherche(const TModeleArbreEntreprise& arbre, Test test, const QModelIndex& parent = {}) {
        // A node is tested before its children are visited, and the first match ends the search at
        // every level. Children hang from column 0, so the descent uses that column's index.
        for (int i = 0; i < arbre.rowCount(parent); ++i) {
            const QModelIndex index = arbre.index(i, 0, parent);
            if (test(arbre.ObjectOf(arbre.NodeOf(index)))) return index;
            if (const QModelIndex trouve = Cherche(arbre, test, index); trouve.isValid()) return trouve;
        }
        return {};
    }

    bool refuseEspace = false;
};

TEST_F(FormControleEntrepriseTest, ThePageFillsItsTabAndTheSetProfileHidesTheSupports) {
    // Runs once without and once with the setting. Guard and form live for one pass, and the form,
    // declared later, is destroyed first. The setting is written before the form is made.
    for (bool set : {false, true}) {
        ConfigPaysGuard garde;
        Pays(std::string("CP_PaysSet=") + (set ? "1" : "0") + "\n");
        auto forme = Forme();
        TFormControleEntreprise& page = forme->PageEntreprise();
        EXPECT_EQ(page.parentWidget(), forme->findChild<QWidget*>("TabSheet7"));
        QTabWidget& pages = W<QTabWidget>(page, "PageControlEntreprise");
        // With the setting on, the supports tab is hidden and the drivers tab is the current one;
        // with it off, the supports tab is visible and current.
        EXPECT_EQ(pages.isTabVisible(pages.indexOf(&W<QWidget>(page, "TabSheetSupports"))), !set);
        EXPECT_EQ(pages.currentWidget(), set ? &W<QWidget>(page, "TabSheetConducteurs") : &W<QWidget>(page, "TabSheetSupports"));
        QHeaderView& entete = *W<QTreeView>(page, "VirtualStringTreeConducteur").header();
        EXPECT_EQ((std::vector<int>{entete.sectionSize(0), entete.sectionSize(1), entete.sectionSize(2)}),
                  (std::vector<int>{430, 120, 120}));
    }
}

TEST_F(FormControleEntrepriseTest, AnalysisFillsTheTreesWithTicksImagesAndHints) {
    kt::TempFolder dossier;
    // A card with three days of activity from 4 March and an empty list of vehicle uses. It lies
    // in a subfolder, so the source must be searched recursively to find it.
    dossier.WriteFile("A/dupont.ddd", kt::CarteConducteur({}, kt::JoursTypiques(kJour, 3), {}));
    Espace();
    Source(dossier.Path());
    auto forme = Forme();
    TFormControleEntreprise& page = forme->PageEntreprise();
    // click() runs the button's slot before it returns, so the label, the buttons and the trees
    // can be checked on the next lines without waiting.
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
        // The node's object is a variant of pointers: get_if gives the address of the pointer
        // held, or null when the node stands for something other than a file.
        auto* const* fichier = std::get_if<TFichier1B*>(&objet);
        if (fichier == nullptr) continue;
        // The tick goes through the model into the file object itself: setData reports success and
        // the file's isSelected turns false.
        EXPECT_TRUE(arbre.setData(enfant, Qt::Unchecked, Qt::CheckStateRole));
        EXPECT_FALSE((*fichier)->isSelected);
        // Looks at the second child's second column, whichever child was unticked, so the driver
        // needs at least two children here.
        EXPECT_FALSE(arbre.data(arbre.index(1, 1, dupont), Qt::DisplayRole).isNull());
    }
    // "Cloturer" empties the trees.
    page.Vide();
    EXPECT_EQ(arbre.rowCount(), 0);
}

TEST_F(FormControleEntrepriseTest, APeriodWithoutItsVehicleSaysSoAndChangerLEtatTogglesIt) {
    kt::TempFolder dossier;
    // The card says the vehicle was used from 06:00 on 4 March to 16:48 on 6 March (0.7 of a day),
    // but no vehicle file is in the folder. The period is therefore in the tree without a vehicle
    // to go to.
    dossier.WriteFile("A/dupont.ddd", kt::CarteConducteur({}, kt::JoursTypiques(kJour, 3),
                                                          {{"AB-123-CD", 0x11, kJour + 0.25, kJour + 2.7}}));
    Espace();
    Source(dossier.Path());
    auto forme = Forme();
    TFormControleEntreprise& page = forme->PageEntreprise();
    W<QPushButton>(page, "BitBtnAnalyse").click();
    TModeleArbreEntreprise& arbre = page.Conducteurs();
    QModelIndex periode;
    // A std::function, because the lambda has to call itself by name. Unlike Cherche it doesn't
    // stop at a match, so it ends with the last period of the tree.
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

    // ChangeEtat takes no node as argument: the page showing the tree and the tree's current index
    // are set up for it first.
    W<QTabWidget>(page, "PageControlEntreprise").setCurrentWidget(vue.parentWidget());
    vue.setCurrentIndex(periode);
    const TEtatAutreControlable avant = objet->GetEtatAutreControlable();
    // The toggle can be observed only from another state: starting from eacIgnore, the first
    // comparison would prove nothing. The second call must bring back the exact state noted here.
    ASSERT_NE(avant, eacIgnore);
    page.ChangeEtat();
    EXPECT_EQ(objet->GetEtatAutreControlable(), eacIgnore);
    page.ChangeEtat();
    EXPECT_EQ(objet->GetEtatAutreControlable(), avant);
}

TEST_F(FormControleEntrepriseTest, AFailedAnalysisSaysTermineAndKeepsBothButtonsDisabled) {
    // This first space is made while the factory still agrees. The refusal then has to hit the new
    // space that the changed period calls for during the analysis.
    Espace();
    refuseEspace = true;
    GetControle().SetPeriodeChanged(true);  // a new space, which the module cannot make
    auto forme = Forme();
    TFormControleEntreprise& page = forme->PageEntreprise();
    W<QPushButton>(page, "BitBtnAnalyse").click();
    // The factory's exception doesn't leave the click: it ends as one message, and the label still
    // reads as finished.
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(W<QLabel>(page, "LabelProgression").text().toStdString(), "terminé");
    EXPECT_FALSE(W<QPushButton>(page, "BitBtnAnalyse").isEnabled());
    EXPECT_FALSE(W<QPushButton>(page, "BitBtnImportation").isEnabled());
}

TEST_F(FormControleEntrepriseTest, WithoutASpaceTheButtonsDoNothing) {
    auto forme = Forme();
    TFormControleEntreprise& page = forme->PageEntreprise();
    W<QPushButton>(page, "BitBtnImportation").click();
    // With no space loaded the import isn't marked as done, and the button stays enabled, unlike
    // after a failed analysis.
    EXPECT_FALSE(GetControle().GetExportCTRLEntrepriseDejaFait());
    EXPECT_TRUE(W<QPushButton>(page, "BitBtnImportation").isEnabled());
}

TEST_F(FormControleEntrepriseTest, SourcesAreAddedFromTheEditAndDeletedOnConfirmation) {
    auto forme = Forme();
    TFormControleEntreprise& page = forme->PageEntreprise();
    W<QLineEdit>(page, "EditRepertoire").setText("/data/societe/");
    W<QToolButton>(page, "BitBtnInserer").click();
    // One click adds one source holding the edit's text as it stands, with recursion on from the
    // start.
    ASSERT_EQ(GetControle().GetrSourceControleEntreprise().Count(), 1);
    EXPECT_EQ(GetControle().GetrSourceControleEntreprise()[0]->GetRepertoire(), "/data/societe/");
    EXPECT_TRUE(GetControle().GetrSourceControleEntreprise()[0]->GetRecursif());
    // The answer is put in place before the click because the question is asked within it. A "no"
    // still shows the question but leaves the source where it is.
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
    // The shortcut needs a visible button, so the page's tab is made visible and current, and the
    // grid is given the focus to receive the keys.
    onglets.setTabVisible(onglets.indexOf(page.parentWidget()), true);
    onglets.setCurrentWidget(page.parentWidget());
    auto& grille = W<TzemBoldGrid>(page, "GridSources");
    grille.setCurrentIndex(grille.model()->index(0, 1));
    grille.setFocus();
    // Answered "yes" in advance, so that a shortcut pressing the hidden button would really delete
    // the source; the count still being 1 then shows that nothing was pressed.
    dialogs.Answer(mrYes);
    forme->UpdateRights();  // no right 5: the buttons are hidden
    EXPECT_FALSE(W<QToolButton>(page, "BitBtnSupprimerSource").isVisibleTo(&page));
    QTest::keyClick(&grille, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(GetControle().GetrSourceControleEntreprise().Count(), 1);
    // With the right given, the same key reaches the button, and the source goes.
    page.SetDroitSources(true);
    QTest::keyClick(&grille, Qt::Key_G, Qt::AltModifier);
    TakeMessages();
    EXPECT_EQ(GetControle().GetrSourceControleEntreprise().Count(), 0);
}

TEST_F(FormControleEntrepriseTest, ADoubleClickShowsADiscsFrontPictureOrAFilesReading) {
    kt::TempFolder dossier;
    dossier.WriteFile("A/dupont.ddd", kt::CarteConducteur({}, kt::JoursTypiques(kJour, 3),
                                                          {{"AB-123-CD", 0x11, kJour + 0.25, kJour + 2.7}}));
    // The vehicle's own file, with the same registration as on the card and a use from 06:00 to
    // 17:00 on 4 March. It gives the card's period a vehicle to lead to, where the earlier test
    // without such a file got a message.
    dossier.WriteFile("V/vu.ddd", kt::TransfertVehicule("AB-123-CD", kJour + 5.5, kt::JoursTypiques(kJour, 5),
                                                        {{{}, 0, kJour + 0.25, kJour + 17.0 / 24}}));
    dossier.WriteFile("D/driver_metadata.ini", kt::DriverMetadata({"DURAND", "LUC", "1000000000000C01", 0x11, {1975, 3, 4}}, 5));
    dossier.WriteFile("D/Disk_5_metadata.ini", kt::DiskMetadata("06/03/2024", {{"AB-123-CD", "06:00"}}));
    dossier.WriteFile("D/Disk_5_front.jpg", "JPEG");
    dossier.WriteFile("D/Disk_5_back.jpg", "JPEG");
    dossier.WriteFile("D/Disk_6_metadata.ini", kt::DiskMetadata("07/03/2024", {{"AB-123-CD", "06:00"}}));  // no pictures
    Espace();
    Source(dossier.Path());
    TExecuteurTest executeur;
    // The runner is a local object registered by its address, so it is taken out again at the end
    // of the test.
    SetExecuteurModal(&executeur);
    EnregistreForme(kFormAffichageCTRLEntreprise, [](QWidget* owner) -> TFormAncetre* { return new TAffichageCarteTest(owner); });
    TAffichageCarteTest::montrees().clear();
    auto forme = Forme();
    TFormControleEntreprise& page = forme->PageEntreprise();
    W<QPushButton>(page, "BitBtnAnalyse").click();
    TModeleArbreEntreprise& arbre = page.Conducteurs();
    QTreeView& vue = W<QTreeView>(page, "VirtualStringTreeConducteur");
    const auto fichier = [&](const std::string& nom) {
        // Compares the last part of the path, since the stored name includes the temporary folder.
        // The callers use the returned index directly, so a file not found is reported here by
        // name.
        const QModelIndex index = Cherche(arbre, [&](const TTreeObject& objet) {
            auto* const* f = std::get_if<TFichier1B*>(&objet);
            return f != nullptr && std::filesystem::path((*f)->FileName).filename() == nom;
        });
        EXPECT_TRUE(index.isValid()) << nom;
        return index;
    };

    // The card: read, then shown in the card display in archive mode.
    const QModelIndex carte = fichier("dupont.ddd");
    TFichier1B& fichierCarte = *std::get<TFichier1B*>(arbre.ObjectOf(arbre.NodeOf(carte)));
    // Undoes the reading made during the analysis. The double click must then read the file again,
    // and a non-null Lecture afterwards shows that it did.
    fichierCarte.Lu = false;
    fichierCarte.Lecture.reset();
    page.DoubleClic(vue, carte);
    EXPECT_EQ(executeur.formes.size(), 1u);  // modal, through the runner
    ASSERT_EQ(TAffichageCarteTest::montrees().size(), 1u);
    EXPECT_EQ(TAffichageCarteTest::montrees()[0].first, fichierCarte.Lecture.get());
    EXPECT_NE(fichierCarte.Lecture, nullptr);
    EXPECT_TRUE(TAffichageCarteTest::montrees()[0].second);

    // A disc: its front picture in the disc-image form titled with its date; nothing without it.
    std::vector<std::string> titres;
    QTimer ferme;
    // The picture form doesn't pass through the recording runner, so the test has to close it: the
    // timer fires while the form is open, notes its title and rejects it. Hidden forms are
    // skipped, so one closed earlier isn't noted again.
    QObject::connect(&ferme, &QTimer::timeout, [&] {
        for (auto* images : page.findChildren<TFormAffichageImageDisque*>())
            if (images->isVisible()) {
                titres.push_back(images->windowTitle().toStdString());
                images->reject();
            }
    });
    ferme.start(10);
    const QModelIndex disque = fichier("Disk_5_metadata.ini");
    page.DoubleClic(vue, disque);
    EXPECT_EQ(titres, std::vector<std::string>{TitreImagesDisque(std::get<TFichier1B*>(arbre.ObjectOf(arbre.NodeOf(disque)))->StartPeriode)});
    // rfind with position 0 looks at the start of the string alone, so this is a "begins with"
    // test. It fixes the title's wording, which the comparison above takes from the function
    // itself.
    EXPECT_EQ(titres.at(0).rfind("Diagramblad - ", 0), 0u) << titres.at(0);
    page.DoubleClic(vue, fichier("Disk_6_metadata.ini"));
    EXPECT_EQ(titres.size(), 1u);
    EXPECT_EQ(executeur.formes.size(), 1u);  // a disc never goes to the card display

    // A period of the vehicle: the vehicle selected in its tree, whose page shows.
    const QModelIndex periode =
        Cherche(arbre, [](const TTreeObject& objet) { return std::holds_alternative<TPeriodeAutreControlable*>(objet); });
    ASSERT_TRUE(periode.isValid());
    page.DoubleClic(vue, periode);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    QTreeView& vueVehicules = W<QTreeView>(page, "VirtualStringTreeVehicule");
    EXPECT_EQ(W<QTabWidget>(page, "PageControlEntreprise").currentWidget(), vueVehicules.parentWidget());
    // selectedRows gives one index per fully selected row, so a size of 1 means one vehicle,
    // however many columns the tree has.
    const QModelIndexList choisis = vueVehicules.selectionModel()->selectedRows();
    ASSERT_EQ(choisis.size(), 1);
    EXPECT_EQ(page.Vehicules().data(choisis[0], Qt::DisplayRole).toString().toStdString(), "F___AB-123-CD");
    EnregistreForme(kFormAffichageCTRLEntreprise, {});
    SetExecuteurModal(nullptr);
}

}  // namespace
}  // namespace karvelon::test_FormControleEntrepriseTest
