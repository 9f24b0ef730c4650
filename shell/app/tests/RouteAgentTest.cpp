// The officer's road, end to end: the real program on the offscreen platform over a temporary
// working folder, its forms registered first as main() registers them, every modal form driven by
// a scripted runner, the program closed and started again to see what it kept.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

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
#include "forms/dialogs/uFormCommentSuppression.h"
#include "forms/dialogs/uFormDonneesControle.h"
#include "forms/dialogs/uFormsDialogues.h"
#include "forms/reference/uFormReferenceListe.h"
#include "forms/reference/uFormsReference.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/InstanceLock.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uOutilsControle.h"
#include "shell/forms/uExecuteurModal.h"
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

class RouteAgentTest : public testing::GuiTest {
protected:
    RouteAgentTest() {
        EnregistreFormesReference();
        EnregistreFormesDialogues();
        temp.WriteFile("travail/Karvelon.INI", "[PARAM]\nCountry=FR\n");
    }
    ~RouteAgentTest() override { programme.reset(); }

    // The country's parameter file beside the program ("CP_X=1\n" lines), read at the next start.
    void ParametresPays(const std::string& lignes) {
        temp.WriteFile("exe/params.tmp", "[PARAMS]\n" + lignes);
        const std::string check = CalculeCodeControleFichier(temp.File("exe/params.tmp"));
        std::filesystem::rename(temp.File("exe/params.tmp"), temp.File("exe/PARAMS_FR_20240101_" + check + ".ini"));
    }
    // Starts the program and shows its main window as the message loop would.
    void Demarre() {
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        programme = std::make_unique<TProgramme>(std::move(options));
        ShowActive(programme->FormMain());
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
    executeur.Ensuite([&](TFormAncetre& forme) {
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
    });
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

}  // namespace
}  // namespace karvelon::test_RouteAgentTest
