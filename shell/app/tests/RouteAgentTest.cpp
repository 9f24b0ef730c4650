// The officer's road, end to end: the real program on the offscreen platform over a temporary
// working folder, its forms registered first as main() registers them, every modal form driven by
// a scripted runner, the program closed and started again to see what it kept.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/zemBoldComboBox.h"
#include "display/testing/GuiTest.h"
#include "forms/company/uFormEntreprise.h"
#include "forms/dialogs/uFormCommentSuppression.h"
#include "forms/dialogs/uFormDonneesControle.h"
#include "forms/dialogs/uFormsDialogues.h"
#include "forms/driver/uFormConducteur.h"
#include "forms/reference/uFormReferenceListe.h"
#include "forms/register/testing/MessagesRegistreTest.h"
#include "forms/register/testing/ServeurHttpTest.h"
#include "forms/register/uServiceRegistre.h"
#include "forms/reference/uFormsReference.h"
#include "forms/session/uFormSession.h"
#include "forms/storedcontrols/gui/uFormRecherche.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/InstanceLock.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/core/uRegistreEntreprises.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uFormeEmbarquee.h"
#include "shell/main/uCadreMain.h"
#include "shell/main/uFormMain.h"
#include "shell/main/uListeControlesMain.h"
#include "shell/main/tests/DossiersProgramme.h"
#include "shell/main/uProgrammePrincipal.h"

namespace karvelon::test_RouteAgentTest {
namespace {

// Runs each modal form through the next step of the script instead of an event loop; a form the
// script does not expect fails the test.
class TExecuteurScripte final : public IExecuteurModal {
public:
    using TEtape = std::function<void(TFormAncetre&)>;
    TExecuteurScripte() { SetExecuteurModal(this); }
    ~TExecuteurScripte() override { SetExecuteurModal(nullptr); }

    // The next form shown runs this step (a step may push the steps of the forms it opens).
    void Ensuite(TEtape etape) { etapes_.push_back(std::move(etape)); }
    void Avant(TEtape etape) { etapes_.push_front(std::move(etape)); }
    // The classes of the forms shown, in order.
    const std::vector<std::string>& Montrees() const { return montrees_; }
    bool Termine() const { return etapes_.empty(); }

    TResultatModal Execute(TFormAncetre& forme) override {
        montrees_.push_back(forme.NomClasseForme());
        if (etapes_.empty()) {
            ADD_FAILURE() << "unexpected modal form " << forme.NomClasseForme();
            return ResultatModal(forme);
        }
        TEtape etape = std::move(etapes_.front());
        etapes_.pop_front();
        // As a modal loop does, the window and focus of the caller come back afterwards.
        QPointer<QWidget> active = QApplication::activeWindow();
        QPointer<QWidget> focus = QApplication::focusWidget();
        forme.setWindowFlag(Qt::Window);
        QCoreApplication::processEvents();
        forme.show();
        forme.activateWindow();
        QApplication::setActiveWindow(&forme);
        etape(forme);
        forme.close();
        if (active != nullptr)
            QApplication::setActiveWindow(active);
        if (focus != nullptr)
            focus->setFocus();
        return ResultatModal(forme);
    }

private:
    std::deque<TEtape> etapes_;
    std::vector<std::string> montrees_;
};

// A stored control: its file, date, bulletin number and drivers (name, first name).
struct TControleStocke {
    std::string Fichier;
    TDateTime Date;
    std::string NumeroBDC;
    std::vector<std::pair<std::string, std::string>> Conducteurs;
};

class RouteAgentTest : public testing::GuiTest {
protected:
    RouteAgentTest() {
        EnregistreFormesReference();
        EnregistreFormRecherche();
        EnregistreFormesDialogues();
        temp.WriteFile("travail/Karvelon.INI", "[PARAM]\nCountry=FR\n");
    }
    ~RouteAgentTest() override {
        programme.reset();
        EnregistreForme("TFormSession", {});
        EnregistreForme(kFormConducteur, {});
        GestionGlobal().Reinitialise();
    }

    // The country's parameter file beside the program ("CP_X=1\n" lines), read at the next start.
    void ParametresPays(const std::string& lignes) {
        temp.WriteFile("exe/params.tmp", "[PARAMS]\n" + lignes);
        const std::string check = CalculeCodeControleFichier(temp.File("exe/params.tmp"));
        std::filesystem::rename(temp.File("exe/params.tmp"), temp.File("exe/PARAMS_FR_20240101_" + check + ".ini"));
    }
    // Starts the program and shows its main window as the message loop would (a window the refused
    // session closes at once is not waited for).
    void Demarre(bool resteOuverte = true) {
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        programme = std::make_unique<TProgramme>(std::move(options));
        if (resteOuverte)
            ShowActive(programme->FormMain());
        else
            programme->FormMain().show();
        ProcessEvents();
    }
    void Ferme() {
        programme->FormMain().close();
        ProcessEvents();
        programme.reset();
    }
    void Redemarre() {
        Ferme();
        Demarre();
    }
    TModelSpace& Reference() { return programme->Persistance().Reference(); }
    // A key as the window system delivers it, to the focused widget.
    void Touche(int key) {
        QWidget* cible = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &programme->FormMain();
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(cible, &event);
        ProcessEvents();
    }
    // Types the text into the member's editor and leaves it by Tab, as the officer does.
    static void Saisit(TFormReferenceListe& forme, const char* membre, const char* texte) {
        QWidget* editeur = forme.Editeur(membre);
        ASSERT_NE(editeur, nullptr) << membre;
        editeur->setFocus();
        QTest::keyClicks(editeur, QString::fromUtf8(texte));
        QTest::keyClick(editeur, Qt::Key_Tab);
    }
    // Picks the item of that text in the member's combo box.
    static void Choisit(TFormReferenceListe& forme, const char* membre, const char* texte) {
        auto* combo = qobject_cast<TzemBoldComboBox*>(forme.Editeur(membre));
        ASSERT_NE(combo, nullptr) << membre;
        const int index = combo->findText(QString::fromUtf8(texte));
        ASSERT_GE(index, 0) << texte;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // A control stored in the working folder, open in the control space.
    TControle& ControleStocke() {
        TDataModulePersistance& module = programme->Persistance();
        module.SetControleFile("Pyx1.XML");
        module.Controle().Activate();
        TControle& controle = module.Controle().Create<TControle>();
        controle.SetNumeroBDC("2005000001");
        module.SaveControle();
        return controle;
    }
    template <class Widget>
    static Widget& Champ(QWidget& forme, const char* nom) {
        auto* widget = forme.findChild<Widget*>(nom);
        if (widget == nullptr)
            throw std::logic_error(nom);
        return *widget;
    }
    static TFormReferenceListe& Liste(TFormAncetre& forme) { return dynamic_cast<TFormReferenceListe&>(forme); }
    template <class Controle>
    static Controle* Enfant(QWidget& forme, const char* nom) {
        auto* controle = forme.findChild<Controle*>(QString::fromUtf8(nom));
        EXPECT_NE(controle, nullptr) << nom;
        return controle;
    }
    // Picks the item beginning with that text, as the officer does.
    static void Prend(QComboBox* combo, const char* texte) {
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(QString::fromUtf8(texte), Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << texte;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // In the controllers' list: DURAND Marie, with the grade "Brigadier" made from its field button.
    void CreeControleur(TFormAncetre& forme) {
        TFormReferenceListe& controleurs = Liste(forme);
        QTest::mouseClick(&controleurs.BitBtnCreer(), Qt::LeftButton);
        Saisit(controleurs, "Nom", "DURAND");
        Saisit(controleurs, "Prenom", "Marie");
        Saisit(controleurs, "CarteNumero", "1234567890");  // the French profile asks for it
        executeur.Avant([&](TFormAncetre& grades) {
            TFormReferenceListe& liste = Liste(grades);
            EXPECT_EQ(liste.windowTitle().toStdString(), "Liste des grades ...");
            QTest::mouseClick(&liste.BitBtnCreer(), Qt::LeftButton);
            Saisit(liste, "Intitule", "Brigadier");
            QTest::mouseClick(&liste.BitBtnValider(), Qt::LeftButton);
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
            QTest::mouseClick(&liste.BitBtnFermer(), Qt::LeftButton);
        });
        QTest::mouseClick(controleurs.Bouton("rControleurGrade"), Qt::LeftButton);
        Choisit(controleurs, "rControleurGrade", "Brigadier");
        QTest::mouseClick(&controleurs.BitBtnValider(), Qt::LeftButton);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
        EXPECT_FALSE(GestionGlobal().GetEnEdition());
    }

    // Controls of the working folder's control folder, written through the model before the start.
    void Stocke(const std::vector<TControleStocke>& controles) {
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.File("exe/");
        TDataModulePersistance module(config);
        module.DataModuleCreate();
        for (const TControleStocke& stocke : controles) {
            module.SetControleFile(stocke.Fichier);
            module.Controle().Activate();
            TControle& controle = module.Controle().Create<TControle>();
            controle.SetControleDate(stocke.Date);
            controle.SetNumeroBDC(stocke.NumeroBDC);
            controle.SetLieuType(1);
            for (const auto& [nom, prenom] : stocke.Conducteurs) {
                TConducteur& conducteur = controle.GetrConducteur().AddNew();
                conducteur.SetNom(nom);
                conducteur.SetPrenom(prenom);
            }
            module.SaveControle();
            module.Controle().Deactivate();
        }
    }
    std::string Controles(const std::string& nom = {}) const { return temp.File("travail/Controle/" + nom); }
    TFormRecherche* Recherche() { return dynamic_cast<TFormRecherche*>(programme->FormMain().RechercheForm()); }
    TControle* Charge() { return programme->Persistance().GetControleOuvert(); }
    // The first row of the list with that text in that column; nullptr.
    static QTreeWidgetItem* Ligne(QTreeWidget& liste, int colonne, const std::string& texte) {
        for (int i = 0; i < liste.topLevelItemCount(); ++i)
            if (liste.topLevelItem(i)->text(colonne).toStdString() == texte) return liste.topLevelItem(i);
        return nullptr;
    }
    // Searches the drivers by name through the window.
    void ChercheConducteurs(const char* nom) {
        Recherche()->findChild<QLineEdit*>("EditNom")->setText(QString::fromUtf8(nom));
        Recherche()->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(0);
        Recherche()->BitBtnFindClick();
    }

    // A control stored with its company and the company's pseudo-driver " Entreprise".
    void StockeEntreprise(const std::string& fichier) {
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.File("exe/");
        TDataModulePersistance module(config);
        module.DataModuleCreate();
        module.SetControleFile(fichier);
        module.Controle().Activate();
        TControle& controle = module.Controle().Create<TControle>();
        controle.SetControleDate(EncodeDateTime(2009, 3, 4, 10, 0));
        controle.SetNumeroBDC("B-400");
        controle.SetLieuType(1);
        if (controle.GetrEntreprise() == nullptr)
            controle.SetrEntreprise(&module.Controle().Create<TEntreprise>());
        TConducteur& pseudo = controle.GetrConducteur().AddNew();
        pseudo.SetNom(" Entreprise");
        pseudo.SetisEntreprise(true);
        module.SaveControle();
        module.Controle().Deactivate();
    }

    karvelon::testing::DossiersProgramme dossiers;
    karvelon::testing::TempFolder& temp = dossiers.temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    TExecuteurScripte executeur;
    std::unique_ptr<TProgramme> programme;
};

TEST_F(RouteAgentTest, F10ShowsTheSeededCountriesInConsultation) {
    ParametresPays("CP_CountryByF10=1\n");
    Demarre();
    int pays = -1;
    executeur.Ensuite([&](TFormAncetre& forme) {
        TFormReferenceListe& liste = Liste(forme);
        EXPECT_EQ(liste.windowTitle().toStdString(), "Liste des pays ...");
        pays = liste.BoldListHandle().Count();
        for (QPushButton* bouton : {&liste.BitBtnCreer(), &liste.BitBtnModifier(), &liste.BitBtnSupprimer(),
                                    &liste.BitBtnValider(), &liste.BitBtnAnnuler()})
            EXPECT_FALSE(bouton->isEnabled()) << bouton->text().toStdString();
    });
    Touche(Qt::Key_F10);
    EXPECT_EQ(executeur.Montrees(), std::vector<std::string>{"TFormPays"});
    EXPECT_EQ(pays, 212);
    Ferme();
}

TEST_F(RouteAgentTest, AControllerAndTheGradeMadeFromItsFormOutliveARestart) {
    Demarre();
    executeur.Ensuite([&](TFormAncetre& forme) { CreeControleur(forme); });
    MontreModal("TFormControleur", &programme->FormMain());
    EXPECT_EQ(executeur.Montrees(), (std::vector<std::string>{"TFormControleur", "TFormControleurGrade"}));
    EXPECT_TRUE(executeur.Termine());

    Redemarre();
    const std::vector<TControleur*> controleurs = Reference().AllInstances<TControleur>();
    ASSERT_EQ(controleurs.size(), 1u);
    EXPECT_EQ(controleurs[0]->GetNom(), "DURAND");
    EXPECT_EQ(controleurs[0]->GetPrenom(), "Marie");
    EXPECT_EQ(controleurs[0]->GetCarteNumero(), "1234567890");
    ASSERT_NE(controleurs[0]->GetrControleurGrade(), nullptr);
    EXPECT_EQ(controleurs[0]->GetrControleurGrade()->GetIntitule(), "Brigadier");
    Ferme();
}

TEST_F(RouteAgentTest, TheSessionChosenAtTheFirstShowingOutlivesARestartAndAnnulerEndsTheProgram) {
    EnregistreFormesSession();
    executeur.Ensuite([&](TFormAncetre& forme) {
        auto& session = dynamic_cast<TFormSession&>(forme);
        EXPECT_EQ(session.windowTitle().toStdString(), "T.O.R.V.A. : Ouverture d'une session ...");
        executeur.Avant([&](TFormAncetre& liste) { CreeControleur(liste); });
        QTest::mouseClick(Enfant<QToolButton>(session, "SpeedButtonControleur"), Qt::LeftButton);
        Prend(Enfant<QComboBox>(session, "BoldComboBoxControleurListe"), "DURAND");
        Prend(Enfant<QComboBox>(session, "BoldComboBoxControleurrFETType"), "");
        Enfant<QTabWidget>(session, "zemPageControl")->setCurrentWidget(Enfant<QWidget>(session, "TabSheetLieu"));
        session.RadioButton(3)->click();
        executeur.Avant([&](TFormAncetre& aires) {
            TFormReferenceListe& liste = Liste(aires);
            QTest::mouseClick(&liste.BitBtnCreer(), Qt::LeftButton);
            Saisit(liste, "Code", "A7");
            Saisit(liste, "Intitule", "Aire du Lac");
            Saisit(liste, "LieuType", "Aire");
            QTest::mouseClick(&liste.BitBtnValider(), Qt::LeftButton);
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
        });
        QTest::mouseClick(Enfant<QToolButton>(session, "SpeedButtonLieuAire"), Qt::LeftButton);
        Prend(Enfant<QComboBox>(session, "BoldComboBoxLieuAire"), "Aire du Lac");
        session.move(37, 23);
        session.TimerTimer();
        ASSERT_TRUE(session.BitBtn1().isEnabled()) << session.LabelInfo().text().toStdString();
        QTest::mouseClick(&session.BitBtn1(), Qt::LeftButton);
    });
    Demarre();
    EXPECT_EQ(executeur.Montrees(),
              (std::vector<std::string>{"TFormSession", "TFormControleur", "TFormControleurGrade", "TFormLieuAire"}));
    ASSERT_TRUE(executeur.Termine());
    const std::vector<QLabel*> entete = programme->FormMain().LabelsSession();
    EXPECT_TRUE(entete[0]->text().startsWith("DURAND Marie")) << entete[0]->text().toStdString();
    EXPECT_EQ(entete[2]->text().toStdString(), "Aire du Lac");

    // Opened again with the same choices at the stored place; changed, then cancelled.
    executeur.Ensuite([&](TFormAncetre& forme) {
        auto& session = dynamic_cast<TFormSession&>(forme);
        EXPECT_EQ(session.pos(), QPoint(37, 23));
        auto* controleurs = Enfant<QComboBox>(session, "BoldComboBoxControleurListe");
        EXPECT_TRUE(controleurs->currentText().startsWith("DURAND")) << controleurs->currentText().toStdString();
        EXPECT_TRUE(session.RadioButton(7)->isChecked());
        EXPECT_EQ(Enfant<QComboBox>(session, "BoldComboBoxLieuAire")->currentText().toStdString(), "Aire du Lac");
        Prend(controleurs, "<<Aucun>>");
        session.RadioButton(5)->click();
        EXPECT_EQ(GetSession(Reference()).GetLieuType(), 0);
        QTest::mouseClick(&session.BitBtn2(), Qt::LeftButton);
    });
    Ferme();
    Demarre(false);
    EXPECT_TRUE(executeur.Termine());
    EXPECT_FALSE(programme->FormMain().isVisible());
    Ferme();

    TPersistanceConfig config;
    config.RepertoireExecutable = temp.File("exe/");
    TDataModulePersistance relu(std::move(config));
    relu.DataModuleCreate();
    const TSession& session = GetSession(relu.Reference());
    EXPECT_EQ(session.GetLieuType(), 2);
    ASSERT_NE(session.GetrLieuAire(), nullptr);
    EXPECT_EQ(session.GetrLieuAire()->GetIntitule(), "Aire du Lac");
    ASSERT_EQ(session.GetrSelectControleur().Count(), 1);
    ASSERT_NE(session.GetrSelectControleur()[0]->GetrControleur(), nullptr);
    EXPECT_EQ(session.GetrSelectControleur()[0]->GetrControleur()->GetNom(), "DURAND");
}

TEST_F(RouteAgentTest, UnderActiveDirectoryNoSessionFormIsShown) {
    EnregistreFormesSession();
    ParametresPays("CP_ActiveDirectory=1\n");
    Demarre();
    EXPECT_TRUE(executeur.Montrees().empty());
    EXPECT_EQ(GetSession(Reference()).GetLieuType(), 0);
    Ferme();
}

TEST_F(RouteAgentTest, F3ShowsOneSearchWindowWhichOpensTheFoundDriver) {
    Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {{"DUPONT", "Jean"}}},
            {"B.XML", EncodeDateTime(2009, 3, 5, 10, 0), "B-200", {{"LEROY", "Anne"}, {"DUPONT", "Paul"}}},
            {"C.XML", EncodeDateTime(2009, 3, 6, 10, 0), "B-300", {{"MARTIN", "Eve"}}}});
    EnregistreFormesConducteur();
    Demarre();
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier("C.XML"));
    ASSERT_NE(Charge(), nullptr);
    ASSERT_EQ(Charge()->GetNumeroBDC(), "B-300");
    Touche(Qt::Key_F3);
    ASSERT_NE(Recherche(), nullptr);
    TFormRecherche* premiere = Recherche();
    EXPECT_TRUE(premiere->isVisible());
    EXPECT_EQ(premiere->windowTitle().toStdString(), "Recherche ...");
    premiere->close();
    programme->FormMain().activateWindow();
    QApplication::setActiveWindow(&programme->FormMain());
    Touche(Qt::Key_F3);
    EXPECT_EQ(Recherche(), premiere);
    EXPECT_TRUE(premiere->isVisible());

    ChercheConducteurs("dup");
    QTreeWidget& liste = Recherche()->ListView(TOngletRecherche::Conducteur);
    ASSERT_EQ(liste.topLevelItemCount(), 2);
    QTreeWidgetItem* ligne = Ligne(liste, 2, "Paul");  // in B's file (renamed when C was loaded)
    ASSERT_NE(ligne, nullptr);
    EXPECT_EQ(ligne->text(1).toStdString(), "DUPONT");
    const std::string fichierB = ligne->text(0).toStdString();

    GetFenetrePrincipale()->SetControleOuvert(true);
    Recherche()->ListViewDblClick(TOngletRecherche::Conducteur);  // no row selected
    EXPECT_TRUE(GetFenetrePrincipale()->ControleOuvert());
    EXPECT_EQ(Charge()->GetNumeroBDC(), "B-300");

    liste.setCurrentItem(ligne);
    Recherche()->ListViewDblClick(TOngletRecherche::Conducteur);
    ASSERT_NE(Charge(), nullptr);
    EXPECT_EQ(Charge()->GetNumeroBDC(), "B-200");
    auto* entree = dynamic_cast<TControleRef*>(programme->FormMain().ListeControles().Liste().CurrentElement());
    ASSERT_NE(entree, nullptr);
    EXPECT_EQ(entree->GetFileName(), fichierB);
    TConducteur* courant = GestionGlobal().GetConducteurCourant();
    ASSERT_NE(courant, nullptr);
    EXPECT_EQ(courant->GetNom(), "DUPONT");
    EXPECT_EQ(courant->GetPrenom(), "Paul");
    EXPECT_TRUE(GetFenetrePrincipale()->ControleOuvert());  // completed as a new control
    programme->FormMain().Cadre().TickMenu();
    ASSERT_NE(programme->FormMain().Cadre().FormeCourante(), nullptr);
    EXPECT_EQ(programme->FormMain().Cadre().FormeCourante()->NomClasseForme(), kFormConducteur);
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

TEST_F(RouteAgentTest, AFoundFileWithoutEntryLeavesTheLoadedControlAndTheDriver) {
    Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {{"DUPONT", "Jean"}}},
            {"C.XML", EncodeDateTime(2009, 3, 6, 10, 0), "B-300", {{"MARTIN", "Eve"}}}});
    Demarre();
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier("C.XML"));
    ASSERT_NE(Charge(), nullptr);
    ASSERT_EQ(Charge()->GetNumeroBDC(), "B-300");
    // A control copied into the folder since the list was built: its driver's identifier is the
    // loaded control's driver's.
    std::filesystem::copy_file(Controles("A.XML"), Controles("Z.XML"));
    Touche(Qt::Key_F3);
    ASSERT_NE(Recherche(), nullptr);
    ChercheConducteurs("DUPONT");
    QTreeWidget& liste = Recherche()->ListView(TOngletRecherche::Conducteur);
    QTreeWidgetItem* ligne = Ligne(liste, 0, "Z.XML");
    ASSERT_NE(ligne, nullptr);
    liste.setCurrentItem(ligne);
    Recherche()->ListViewDblClick(TOngletRecherche::Conducteur);
    ASSERT_NE(Charge(), nullptr);
    EXPECT_EQ(Charge()->GetNumeroBDC(), "B-300");
    EXPECT_EQ(GestionGlobal().GetConducteurCourant(), nullptr);
    EXPECT_EQ(programme->FormMain().Cadre().ActionEnAttente(), TActionMenu::Aucune);
    EXPECT_FALSE(GetFenetrePrincipale()->ControleOuvert());
    Ferme();
}

TEST_F(RouteAgentTest, ASearchErrorIsShownAndTheListKeepsItsRows) {
    Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {}}});
    Demarre();
    Touche(Qt::Key_F3);
    ASSERT_NE(Recherche(), nullptr);
    Recherche()->findChild<QLineEdit*>("EditNumeroBulletin")->setText("B-");
    Recherche()->BitBtnFindClick();
    QTreeWidget& liste = Recherche()->ListView(TOngletRecherche::Controle);
    ASSERT_EQ(liste.topLevelItemCount(), 1);
    temp.WriteFile("travail/Controle/Y.XML",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<modelspace model=\"ModelControle\">\r\n"
                   "<object class=\"Controle\" id=\"1\">\r\n<controleDate><content>abc</content></controleDate>\r\n"
                   "<numeroBDC><content>B-999</content></numeroBDC>\r\n</object>\r\n</modelspace>\r\n");
    Recherche()->BitBtnFindClick();
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(liste.topLevelItemCount(), 1);
    std::filesystem::remove(Controles("Y.XML"));
    Ferme();
}

TEST_F(RouteAgentTest, TheSearchWindowComesBackWhereItWasClosed) {
    Demarre();
    Touche(Qt::Key_F3);
    ASSERT_NE(Recherche(), nullptr);
    Recherche()->move(40, 60);
    Recherche()->close();
    TDictionnaire& dictionnaire = GetDictionnaire();
    EXPECT_EQ(dictionnaire.GetValueInteger("PositionFormRechercheX", -1), Recherche()->x());
    EXPECT_EQ(dictionnaire.GetValueInteger("PositionFormRechercheY", -1), Recherche()->y());
    EXPECT_EQ(dictionnaire.GetValueInteger("LargeurFormRecherche", -1), 774);
    EXPECT_EQ(dictionnaire.GetValueInteger("HauteurFormRecherche", -1), 294);
    dictionnaire.SetValueInteger("PositionFormRechercheX", 120);
    dictionnaire.SetValueInteger("PositionFormRechercheY", 80);
    Recherche()->show();
    EXPECT_EQ(Recherche()->pos(), QPoint(120, 80));
    Ferme();
}

TEST_F(RouteAgentTest, F3DoesNothingInTheRightsControlledCountry) {
    Demarre();
    temp.WriteFile("set.ini", "[PARAMS]\nCP_PaysSet=1\n");
    ChargeFichierParams(temp.File("set.ini"));
    Touche(Qt::Key_F3);
    EXPECT_EQ(Recherche(), nullptr);
    Ferme();
}

TEST_F(RouteAgentTest, DeletingAControlAsksWhoAndWhyThenLogsIt) {
    ParametresPays("CP_LogSuppressionControles=1\n");
    Demarre();
    ControleStocke();
    const std::string xml = programme->Persistance().GetControleXMLFileName();
    ASSERT_TRUE(std::filesystem::exists(xml));
    TControleRef& entree = Reference().Create<TControleRef>();
    entree.SetFileName("Pyx1.XML");
    executeur.Ensuite([&](TFormAncetre& forme) {
        auto& comment = dynamic_cast<TFormCommentSuppression&>(forme);
        comment.BitBtn1().click();
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Nom - Prénom obligatoires"});
        Champ<QLineEdit>(comment, "EditNom").setText("DUPONT Jean");
        Champ<QPlainTextEdit>(comment, "MemoCommentaires").setPlainText("doublon");
        comment.BitBtn1().click();
    });
    SupprimeControle(entree, ConfigPays().CP_LogSuppressionControles);
    EXPECT_EQ(executeur.Montrees(), std::vector<std::string>{"TFormCommentSuppression"});
    EXPECT_FALSE(std::filesystem::exists(xml));
    EXPECT_TRUE(Reference().AllInstances<TControleRef>().empty());
    std::ifstream log(NomFichierLogSuppression());
    const std::string contenu((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(contenu.find(";DUPONT Jean;Suppression;doublon;"), std::string::npos) << contenu;
    Ferme();
}

TEST_F(RouteAgentTest, ControlDataTypedAtCreationAreKeptInTheControlFile) {
    ParametresPays("CP_SaisieInformationsCreationControle=1\nCP_NumeroSirenNonBride=0\n");
    Demarre();
    TControle& controle = ControleStocke();
    std::string code;
    executeur.Ensuite([&](TFormAncetre& forme) {
        auto& donnees = dynamic_cast<TFormDonneesControle&>(forme);
        auto& combo = Champ<QComboBox>(donnees, "ComboBoxReglementation");
        ASSERT_GT(combo.count(), 0);
        const int index = combo.count() - 1;
        code = combo.itemData(index).toString().toStdString();
        combo.setCurrentIndex(index);
        emit combo.activated(index);
        Champ<QRadioButton>(donnees, "RadioButtonVoyageurs").click();
        for (auto [edit, texte] : {std::pair{"EditSiren", "732829320"}, std::pair{"EditNic", "00009"}}) {
            Champ<QLineEdit>(donnees, edit).setFocus();
            Champ<QLineEdit>(donnees, edit).setCursorPosition(0);
            QTest::keyClicks(&Champ<QLineEdit>(donnees, edit), texte);
        }
        QTest::mouseClick(&donnees.BitBtn1(), Qt::LeftButton);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    });
    EXPECT_TRUE(SaisieDonneesControle(controle));
    EXPECT_EQ(executeur.Montrees(), std::vector<std::string>{"TFormDonneesControle"});
    const auto verifie = [&](TControle& lu) {
        ASSERT_NE(lu.GetrEntreprise(), nullptr);
        EXPECT_EQ(lu.GetDefault_Conducteur_Reglementation(), code);
        EXPECT_EQ(lu.GetrEntreprise()->GetNumeroSIREN(), "732829320");
        EXPECT_EQ(lu.GetrEntreprise()->GetnumeroNic(), "00009");
        EXPECT_EQ(lu.GetrEntreprise()->GetTypeActivite(), 1);
    };
    verifie(controle);
    programme->Persistance().SaveControle();
    Redemarre();
    TDataModulePersistance& module = programme->Persistance();
    module.SetControleFile("Pyx1.XML");
    module.Controle().Activate();
    ASSERT_NE(module.GetControleOuvert(), nullptr);
    verifie(*module.GetControleOuvert());
    Ferme();
}

// Company form
TEST_F(RouteAgentTest, TheCompanyTypedAndLookedUpInTheRegisterIsKeptInTheControlFile) {
    ParametresPays("CP_UseGrecoChronoservices=1\n");
    StockeEntreprise("E.XML");
    EnregistreFormesEntreprise();
    TDonneesEntrepriseGreco greco;
    greco.siren = "732829320";
    greco.raisonSociale = "TRANSPORTS MARTIN";
    greco.adresse1 = "1 RUE DU PORT";
    greco.codePostal = "69001";
    greco.commune = "LYON";
    greco.pays = "France";
    greco.info = "Entreprise active";
    testing::TReponseHttp reponse;
    reponse.Corps = testing::ReponseDonneesEntreprise(greco);
    testing::TServeurHttpTest serveur({reponse});
    TServiceGrecoSoap client;
    Demarre();
    SetUrlGreco(serveur.Adresse());
    SetServiceGreco(&client);
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier("E.XML"));
    ASSERT_NE(Charge(), nullptr);
    programme->FormMain().Cadre().Execute(TActionMenu::Entreprise);
    ProcessEvents();
    auto* forme = dynamic_cast<TFormEntreprise*>(programme->FormMain().Cadre().FormeCourante());
    ASSERT_NE(forme, nullptr);
    ASSERT_EQ(forme->BoldListHandle().Count(), 1);
    QTest::mouseClick(&forme->BitBtnModifier(), Qt::LeftButton);
    const auto tape = [&](const char* champ, const char* texte) {
        auto& edit = Champ<QLineEdit>(*forme, champ);
        edit.setFocus();
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, QString::fromUtf8(texte));
        QTest::keyClick(&edit, Qt::Key_Tab);
        ProcessEvents();
    };
    tape("BoldEditRaisonSociale", "Ancien nom");
    tape("MaskEditNumeroSiren", "732829320");
    tape("BoldEditAdresse2", "zi nord");
    Champ<QRadioButton>(*forme, "RadioButtonMarchandises").click();
    Champ<QRadioButton>(*forme, "RadioButtonComptePropre").click();
    forme->PageControl().setCurrentIndex(peLicence);
    tape("MaskEditLicenceComNumero", "2020-11-1234567");
    forme->PageControl().setCurrentIndex(peContacts);
    tape("BoldEditDirigeantNom", "Martin");
    tape("BoldEditContactTelephone", "0472000000");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    forme->PageControl().setCurrentIndex(peIdentite);
    dialogs.Answer(mrYes);
    QTest::mouseClick(&Champ<QPushButton>(*forme, "BitBtnChronoServices"), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                  "Des données ont été trouvées dans Greco, voulez vous écraser les données existantes ?"});
    QTest::mouseClick(&forme->BitBtnValider(), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
    SetServiceGreco(nullptr);
    Redemarre();
    TDataModulePersistance& module = programme->Persistance();
    module.SetControleFile("E.XML");
    module.Controle().Activate();
    ASSERT_NE(module.GetControleOuvert(), nullptr);
    const TEntreprise& e = *module.GetControleOuvert()->GetrEntreprise();
    EXPECT_EQ(e.GetRaisonSociale(), "TRANSPORTS MARTIN");
    EXPECT_EQ(e.GetNumeroSIREN(), "732829320");
    EXPECT_EQ(e.GetAdresseLigne1(), "1 RUE DU PORT");
    EXPECT_EQ(e.GetAdresseVille(), "LYON");
    EXPECT_EQ(e.GetLicenceComNumero(), "2020-11-1234567");
    EXPECT_EQ(e.GetDirigeantNom(), "MARTIN");
    EXPECT_EQ(e.GetContactTelephone(), "0472000000");
    EXPECT_EQ(e.GetModeFonctionnement(), 1);
    EXPECT_EQ(e.GetInfoGreco(), "Entreprise active");
    EXPECT_GT(e.GetDateMAJGreco(), 0);
    std::vector<std::string> pseudos;
    for (TModelObject* objet : module.GetControleOuvert()->GetrConducteur().Objects())
        if (const auto* c = dynamic_cast<const TConducteur*>(objet); c != nullptr && c->GetisEntreprise())
            pseudos.push_back(c->GetNom());
    EXPECT_EQ(pseudos, std::vector<std::string>{" TRANSPORTS MARTIN"});
    Ferme();
}

}  // namespace
}  // namespace karvelon::test_RouteAgentTest
