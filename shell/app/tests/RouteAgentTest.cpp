// The officer's road, end to end: the real program on the offscreen platform over a temporary
// working folder, its forms registered first as main() registers them, every modal form driven by
// a scripted runner, the program closed and started again to see what it kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QThread>
#include <QtTest/QTest>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/disc/gui/uFormSaisieManuelle.h"
#include "acquisition/pcsc/testing/FakePCSC.h"
#include "acquisition/pda/tests/PdaTestDevice.h"
#include "acquisition/pda/uControlePDA.h"
#include "acquisition/pda/uThreadLecturePDA.h"
#include "acquisition/pcsc/uZemSource1BCard.h"
#include "acquisition/sources/VolumeMonitor.h"
#include "acquisition/sources/gui/QtUiDispatcher.h"
#include "acquisition/sources/gui/tray/uFrmSourcesTorva.h"
#include "acquisition/sources/gui/uFicStatus.h"
#include "acquisition/sources/uZemSource1BUsbKey.h"
#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/ZemBtnMenu.h"
#include "display/controls/ZemDateTimePicker.h"
#include "display/controls/zemBoldSortingGrid.h"
#include "display/controls/zemQtSupport.h"
#include "forms/control/uFormControle.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "display/controls/zemBoldComboBox.h"
#include "display/testing/GuiTest.h"
#include "forms/dialogs/uFormCommentSuppression.h"
#include "forms/dialogs/uFormDonneesControle.h"
#include "forms/dialogs/uFormChoixChemin.h"
#include "forms/dialogs/uFormsDialogues.h"
#include "forms/reference/uFormReferenceListe.h"
#include "shell/forms/uDecoupages.h"
#include "forms/reference/uFormsReference.h"
#include "forms/session/uFormSession.h"
#include "forms/settings/uFormChemin.h"
#include "forms/settings/uFormsParametres.h"
#include "forms/storedcontrols/gui/uFormRecherche.h"
#include "forms/utilities/uFormDiversUtilitaires.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/IniFile.h"
#include "platform/InstanceLock.h"
#include "platform/testing/DeviceTree.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestChild.h"
#include "tacho/testing/Tacho1BWriter.h"
#include "shell/core/uClotureControle.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uFormeEmbarquee.h"
#include "shell/main/uCadreMain.h"
#include "shell/main/uFormMain.h"
#include "shell/main/uImportMain.h"
#include "shell/main/uListeControlesMain.h"
#include "shell/main/uSaisieManuelleMain.h"
#include "display/entry/zemActiviteScrollBoxs.h"
#include "shell/forms/uDeuxModeles.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "shell/main/tests/DossiersProgramme.h"
#include "shell/main/uProgrammePrincipal.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/model/zemDates.h"
#include "tacho/sources/zemBase64.h"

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

// The driver form the menu embeds.
class TFormConducteur final : public TFormAncetre, public IFormeEmbarquee {
    Q_OBJECT
public:
    using TFormAncetre::TFormAncetre;
};

// The USB volumes the tray's key source sees.
class TVolumesTest final : public acquisition::VolumeMonitor {
public:
    explicit TVolumesTest(const std::vector<acquisition::TVolume>& branches) : branches_(branches) {}

protected:
    std::vector<acquisition::TVolume> ListVolumes() override { return branches_; }

private:
    const std::vector<acquisition::TVolume>& branches_;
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
        EnregistreForme(kFormUtilitaires, {});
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

    // Clicks the detail dialog's "Valider" or "Annuler".
    static void Clique(TFormAncetre& forme, bool valider) {
        auto& detail = dynamic_cast<TFormAncetreDetail&>(forme);
        QTest::mouseClick(valider ? &detail.BitBtn1() : &detail.BitBtn2(), Qt::LeftButton);
    }

    // The utilities form, embedded by the "Utilitaires" menu button with the settings dialogs
    // registered.
    TFormDiversUtilitaires& Utilitaires() {
        EnregistreFormesParametres();
        EnregistreFormesUtilitaires();
        emit programme->FormMain().BoutonMenu(QString::fromUtf8("Utilitaires"))->Clicked();
        ProcessEvents();
        auto* forme = dynamic_cast<TFormDiversUtilitaires*>(programme->FormMain().Cadre().FormeCourante());
        if (forme == nullptr)
            throw std::logic_error("the utilities form is not embedded");
        return *forme;
    }

    // Runs the event loop (the tray's and the window's timers) until done() or 20 s.
    static bool PompeJusque(const std::function<bool()>& fait) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fait() && std::chrono::steady_clock::now() < fin) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return fait();
    }

    karvelon::testing::DossiersProgramme dossiers;
    karvelon::testing::TempFolder& temp = dossiers.temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    TExecuteurScripte executeur;
    std::unique_ptr<TProgramme> programme;

    // ---- the control form ----
    struct TFormeControleEnregistree {
        TFormeControleEnregistree() { EnregistreFormesControle(); }
        ~TFormeControleEnregistree() { EnregistreForme(kFormControle, {}); }
    };
    std::optional<TFormeControleEnregistree> formeControleEnregistree;
    // The control form embedded by the main window's "Contrôle" button.
    TFormControle& BoutonControle() {
        QTest::mouseClick(programme->FormMain().BoutonMenu(QString::fromUtf8("Contrôle")), Qt::LeftButton);
        ProcessEvents();
        auto* forme = dynamic_cast<TFormControle*>(programme->FormMain().Cadre().FormeCourante());
        if (forme == nullptr) throw std::logic_error("no control form");
        return *forme;
    }
    // Starts the program with the control form; the session's place type; the form.
    TFormControle& DemarreControle(int lieuType, const std::vector<std::string>& arguments = {}) {
        if (!formeControleEnregistree) formeControleEnregistree.emplace();
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        options.Arguments = arguments;
        options.Appartenance = [](const std::string&) { return true; };
        programme = std::make_unique<TProgramme>(std::move(options));
        ShowActive(programme->FormMain());
        ProcessEvents();
        GetSession(Reference()).SetLieuType(lieuType);
        GetPoste(Reference()).SetNePasConserverTousLesControles(false);
        return BoutonControle();
    }
    static void Clic(QWidget& forme, const char* bouton) {
        QPushButton& b = Champ<QPushButton>(forme, bouton);
        ASSERT_TRUE(b.isEnabled()) << bouton;
        QTest::mouseClick(&b, Qt::LeftButton);
    }
    // Types into the edit and leaves it by Tab.
    static void Tape(QWidget& forme, const char* edit, const char* texte) {
        auto& champ = Champ<QLineEdit>(forme, edit);
        champ.setFocus();
        champ.selectAll();
        QTest::keyClicks(&champ, QString::fromUtf8(texte));
        QTest::keyClick(&champ, Qt::Key_Tab);
    }
    static void Choisit(QWidget& forme, const char* picker, TDateTime valeur) {
        Champ<TZemDateTimePicker>(forme, picker).setDateTime(ToQDateTime(valeur));
    }
    TControleRef* EntreeCourante() {
        return dynamic_cast<TControleRef*>(programme->FormMain().ListeControles().Liste().CurrentElement());
    }
    bool Ouvert() { return GetFenetrePrincipale()->ControleOuvert(); }
    // "Créer", the control-data form (when the country asks for it) validated as it comes.
    void Cree(TFormControle& forme) {
        if (ConfigPays().CP_SaisieInformationsCreationControle)
            executeur.Ensuite([](TFormAncetre& donnees) {
                QTest::mouseClick(&dynamic_cast<TFormDonneesControle&>(donnees).BitBtn1(), Qt::LeftButton);
            });
        Clic(forme, "BitBtnCreer");
        EXPECT_TRUE(executeur.Termine());
    }
    // Créer, then "&Valider": the new control open (its menu action dropped, to stay on the form).
    void CreeEtValide(TFormControle& forme) {
        Cree(forme);
        Clic(forme, "BitBtnValider");
        programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
    }
    // A control stored before the start with one driver, its regulation, and a generated card.
    void StockeControleCarte(const std::string& fichier, TDateTime debut, const std::string& reglementation) {
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.File("exe/");
        TDataModulePersistance module(config);
        module.DataModuleCreate();
        module.SetControleFile(fichier);
        module.Controle().Activate();
        TControle& controle = module.Controle().Create<TControle>();
        controle.SetControleDate(debut + 28);
        controle.SetDebutPeriodeControle(debut);
        controle.SetLieuType(1);
        TConducteur& conducteur = controle.GetrConducteur().AddNew();
        conducteur.SetNom("C" + reglementation);
        conducteur.SetReglementation(reglementation);
        const std::vector<std::uint8_t> octets =
            karvelon::testing::MakeCardFile(karvelon::testing::TypicalCardContent(karvelon::testing::CardKind::Driver)).Build();
        TLecture& lecture = conducteur.GetrLecture().AddNew();
        lecture.SetSourceType("CC");
        lecture.SetDataBinary(EncodeBase64(std::span<const std::uint8_t>(octets)));
        module.SaveControle();
        module.Controle().Deactivate();
    }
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
    EnregistreForme(kFormConducteur, [](QWidget* owner) -> TFormAncetre* { return new TFormConducteur(owner); });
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

// The settings dialogs.
TEST_F(RouteAgentTest, GeneralSettingsValidatedWithLocalHoursAreTheDateSettingsAfterARestart) {
    EnregistreFormesParametres();
    DateSettingsGuard dates;
    Demarre();
    executeur.Ensuite([&](TFormAncetre& forme) {
        Champ<QRadioButton>(forme, "rbHeuresLocales").click();
        Champ<QSpinBox>(forme, "SpinEditDecalageGMT").setValue(3);
        if (auto& ete = Champ<QCheckBox>(forme, "cbHeureDEte"); ete.isChecked())
            ete.click();
        Champ<QSpinBox>(forme, "SpinEditRepereVitesse").setValue(100);
        Clique(forme, true);
    });
    EXPECT_EQ(MontreModal("TFormParametresGeneraux", &programme->FormMain()), TFormAncetreDetail::Valide);
    GetDateSettings() = {};
    Redemarre();
    EXPECT_TRUE(GetDateSettings().EnableLocalTime);
    EXPECT_FALSE(GetDateSettings().EnableSummerTime);
    EXPECT_EQ(GetDateSettings().OffsetHours, 3);
    executeur.Ensuite([&](TFormAncetre& forme) {
        EXPECT_TRUE(Champ<QRadioButton>(forme, "rbHeuresLocales").isChecked());
        EXPECT_EQ(Champ<QSpinBox>(forme, "SpinEditDecalageGMT").value(), 3);
        EXPECT_FALSE(Champ<QCheckBox>(forme, "cbHeureDEte").isChecked());
        EXPECT_EQ(Champ<QSpinBox>(forme, "SpinEditRepereVitesse").value(), 100);
        Clique(forme, false);
    });
    MontreModal("TFormParametresGeneraux", &programme->FormMain());
    EXPECT_TRUE(executeur.Termine());
    Ferme();
}

TEST_F(RouteAgentTest, AControlFolderChosenInTheFoldersFormHoldsTheNewControlsAfterARestart) {
    EnregistreFormesParametres();
    const std::string neuf = temp.File("ailleurs/Controles/");
    std::filesystem::create_directories(neuf);
    Demarre();
    executeur.Ensuite([&](TFormAncetre& forme) {
        executeur.Avant([&](TFormAncetre& choix) {
            dynamic_cast<TFormChoixChemin&>(choix).SetDossier(neuf);
            QTest::mouseClick(&Champ<QPushButton>(choix, "BitBtnValider"), Qt::LeftButton);
        });
        QTest::mouseClick(&Champ<QToolButton>(forme, "SpeedButton1"), Qt::LeftButton);
        EXPECT_TRUE(dynamic_cast<TFormChemin&>(forme).RepertoireModifie());
        Clique(forme, true);
    });
    MontreModal("TFormChemin", &programme->FormMain());
    EXPECT_EQ(executeur.Montrees(), (std::vector<std::string>{"TFormChemin", "TFormChoixChemin"}));
    EXPECT_EQ(platform::IniFile(temp.File("travail/Karvelon.INI")).ReadString("PARAM", "ControlDirectory", ""), neuf);
    Redemarre();
    ControleStocke();
    EXPECT_TRUE(std::filesystem::exists(neuf + "Pyx1.XML"));
    EXPECT_FALSE(std::filesystem::exists(Controles("Pyx1.XML")));
    Ferme();
}

// The utilities form.
TEST_F(RouteAgentTest, TheUtilitiesButtonEmbedsTheHubWhoseButtonsOpenTheirForms) {
    Demarre();
    TFormDiversUtilitaires& utilitaires = Utilitaires();
    EXPECT_TRUE(utilitaires.isVisible());
    const std::vector<std::pair<const char*, const char*>> boutons = {
        {"BitBtnGrades", "TFormControleurGrade"}, {"BitBtnFDC", "TFormFDC"}, {"BitBtnFET", "TFormFET"},
        {"BitBtnPermis", "TFormCategoriePermis"}, {"BitBtnMarques", "TFormMarque"},
        {"BitBtnCommunes", "TFormLieuCommune"}, {"BitBtnAires", "TFormLieuAire"}, {"BitBtnVoies", "TFormLieuVoie"},
        {"BitBtnForcesDeControle", "TFormForcesDeControle"}, {"BitBtnReglementation", "TFormInfractionListe"},
        {"BitBtnNatinf", "TFormInfractionType"}, {"BitBtnRepertoires", "TFormChemin"},
        {"BitBtnParametresGeneraux", "TFormParametresGeneraux"}};
    std::vector<std::string> attendues;
    for (const auto& [nom, classe] : boutons) {
        executeur.Ensuite([](TFormAncetre&) {});
        QTest::mouseClick(&Champ<QPushButton>(utilitaires, nom), Qt::LeftButton);
        attendues.push_back(classe);
    }
    EXPECT_EQ(executeur.Montrees(), attendues);
    EXPECT_FALSE(Champ<QPushButton>(utilitaires, "BitBtnStatistiques").isEnabled());  // not registered here
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    Ferme();
}

TEST_F(RouteAgentTest, ExpressModeFromTheUtilitiesChangesTheLabelAndIsKeptInTheSettingsFile) {
    Demarre();
    const QString avant = programme->FormMain().LabelMode()->text();
    QTest::mouseClick(&Champ<QPushButton>(Utilitaires(), "BitBtnModeExpress"), Qt::LeftButton);
    EXPECT_NE(programme->FormMain().LabelMode()->text(), avant);
    Ferme();
    EXPECT_TRUE(platform::IniFile(temp.File("travail/Karvelon.INI")).ReadBool("MODE", "ModeExpress", false));
}

TEST_F(RouteAgentTest, ANewControlFolderFromTheUtilitiesEndsOrRestartsTheProgram) {
    struct Cas {
        const char* nom;
        int reponse;
        bool lanceur;
        bool fenetreOuverte;
        bool erreur;
    };
    const std::vector<std::string> argv = [] {
        std::vector<std::string> arguments;
        for (const QString& argument : QCoreApplication::arguments())
            arguments.push_back(argument.toStdString());
        return arguments;
    }();
    for (const Cas& c : {Cas{"No", mrNo, false, false, false}, Cas{"Yes", mrYes, true, false, false},
                         Cas{"Yes without RunPorter", mrYes, false, true, true}}) {
        SCOPED_TRACE(c.nom);
        const std::string neuf = temp.File(std::string("dossiers/") + c.nom + "/");
        std::filesystem::create_directories(neuf);
        if (c.lanceur)
            std::filesystem::copy_file(karvelon::testing::TestChildProgram(), temp.File("exe/RunPorter"));
        Demarre();
        TFormDiversUtilitaires& utilitaires = Utilitaires();
        executeur.Ensuite([&](TFormAncetre& forme) {
            executeur.Avant([&](TFormAncetre& choix) {
                dynamic_cast<TFormChoixChemin&>(choix).SetDossier(neuf);
                QTest::mouseClick(&Champ<QPushButton>(choix, "BitBtnValider"), Qt::LeftButton);
            });
            QTest::mouseClick(&Champ<QToolButton>(forme, "SpeedButton1"), Qt::LeftButton);
            Clique(forme, true);
        });
        dialogs.Answer(c.reponse);
        QTest::mouseClick(&Champ<QPushButton>(utilitaires, "BitBtnRepertoires"), Qt::LeftButton);
        ProcessEvents();
        std::vector<std::string> messages = {
            "La modification du répertoire contrôle ne sera effective qu'aprés le redémarrage de "
            "l'application\r\nVoulez vous redémarrer l'application ?"};
        if (c.erreur)
            messages.push_back("Le redémarrage a échoué, veuillez redémarrer manuellement.");
        EXPECT_EQ(TakeMessages(), messages);
        EXPECT_EQ(programme->FormMain().isVisible(), c.fenetreOuverte);
        EXPECT_EQ(programme->FormMain().Cadre().FormeCourante(), nullptr);
        EXPECT_EQ(platform::IniFile(temp.File("travail/Karvelon.INI")).ReadString("PARAM", "ControlDirectory", ""), neuf);
        if (c.lanceur) {
            std::optional<std::vector<std::string>> arguments;
            for (int essai = 0; essai < 500 && !arguments; ++essai) {
                if (!karvelon::testing::ChildReport(temp.File("exe")).empty())
                    arguments = karvelon::testing::ChildArguments(temp.File("exe"));
                else
                    QThread::msleep(20);
            }
            EXPECT_EQ(arguments, argv);
            std::filesystem::remove(temp.File("exe/RunPorter"));
        }
        Ferme();
    }
}

TEST_F(RouteAgentTest, AnAreaFileImportedFromTheUtilitiesOutlivesARestart) {
    struct TChoixFichier final : IZemFileChooser {
        bool ChooseFile(const TzemOpenDialogRequest&, std::string& fichier) override {
            fichier = reponse;
            return true;
        }
        std::string reponse;
    } choix;
    temp.WriteFile("aires.txt", "0;75;75001;PARIS;Parking;A12;Aire des Halles\r\n");
    choix.reponse = temp.File("aires.txt");
    Demarre();
    SetZemFileChooser(&choix);
    dialogs.Answer(mrNo);
    QTest::mouseClick(&Champ<QPushButton>(Utilitaires(), "BitBtnImportAires"), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Voulez-vous effacer les aires existantes ?"});
    Redemarre();
    const std::vector<TLieuAire*> aires = Reference().AllInstances<TLieuAire>();
    ASSERT_EQ(aires.size(), 1u);
    EXPECT_EQ(aires[0]->GetCode(), "A12");
    EXPECT_EQ(aires[0]->GetIntitule(), "Aire des Halles");
    Ferme();
}

TEST_F(RouteAgentTest, TheDebugKeysShowAndHideTheUtilitiesGeneralLists) {
    SetModeMiseAuPoint(false);
    Demarre();
    QLabel& listes = Champ<QLabel>(Utilitaires(), "LabelListesGenerales");
    EXPECT_FALSE(listes.isVisible());
    Touche(Qt::Key_F5);
    EXPECT_TRUE(IsModeMiseAuPoint());
    EXPECT_TRUE(listes.isVisible());
    Touche(Qt::Key_F6);
    EXPECT_FALSE(listes.isVisible());
    Ferme();
}

// The infringement statistics form
TEST_F(RouteAgentTest, StatisticsOverStoredControlsWithoutInfringementGiveTheMessage) {
    Stocke({{"Stat1.XML", EncodeDate(2024, 3, 5), "2024000001", {{"DUPONT", "Jean"}}}});
    Demarre();
    std::unique_ptr<TFormAncetre> forme(CreeForme("TFormEditionStat", &programme->FormMain()));
    ASSERT_NE(forme, nullptr);
    forme->show();
    ProcessEvents();
    QTest::mouseClick(Enfant<QPushButton>(*forme, "BitBtnEdition"), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Aucune statistiques d'infractions sur cette période !"});
    forme.reset();
    Ferme();
}

// Import of card and vehicle-unit files into the control
TEST_F(RouteAgentTest, ACardFileOnAUsbKeyThroughTheTrayEndsInAStoredControl) {
    ParametresPays("CP_CreationAutoControleSiLectureCarte=1\nCP_AvertirLectureCarteSiControleEntreprise=0\n");
    Demarre();
    // The control data asked at the control's creation, then the card's result form when there is
    // one: each confirmed as it comes.
    const auto valide = [](TFormAncetre& forme) {
        for (auto* bouton : forme.findChildren<QPushButton*>())
            if (bouton->text() == QString::fromUtf8("&Valider")) bouton->click();
    };
    executeur.Ensuite(valide);
    if (FormeEnregistree("TFormLectureCarteDC")) executeur.Ensuite(valide);
    // The tray with its own fakes: no reader, a USB volume holding a driver card's file.
    karvelon::testing::TempFolder volume;
    std::filesystem::create_directories(std::filesystem::path(volume.Path()) / "DOWNLOAD");
    const karvelon::testing::ByteVector octets =
        karvelon::testing::MakeCardFile(karvelon::testing::TypicalCardContent(karvelon::testing::CardKind::Driver)).Build();
    volume.WriteFile("DOWNLOAD/C_20240315_1000_DUPONT.C1B", std::string(octets.begin(), octets.end()));
    acquisition::QtUiDispatcher dispatcher;
    acquisition::SetUiDispatcher(&dispatcher);
    {
        karvelon::testing::DeviceTree arbre;
        karvelon::testing::FakePCSC pcsc;
        std::vector<acquisition::TVolume> branches;
        acquisition::TFichStatus status;
        acquisition::TOptionsSourcesTorva options;
        options.Peripheriques = platform::DeviceList(arbre.SysRoot(), arbre.DevRoot());
        options.AfficheIcone = false;
        options.Fabrique.Carte = [&pcsc](bool seulRux) {
            return std::make_unique<acquisition::TZem_Source1BCard>(seulRux, pcsc.Api());
        };
        options.Fabrique.CleUsb = [&branches] {
            return std::make_unique<acquisition::TZem_Source1BUsbKey>(std::make_unique<TVolumesTest>(branches));
        };
        options.Dialogues.ListeFichiersCle = [](acquisition::TZem_Source1b&, std::uint32_t) { return mrOk; };
        acquisition::TfrmSourcesTorva tray(programme->FormMain().Imports().Sink(), {}, std::move(options), &status);
        branches.push_back({volume.Path(), "/dev/sdz1"});
        ASSERT_TRUE(PompeJusque([&] { return Charge() != nullptr && Charge()->GetTypeTachygraphe() == 1; }));
        branches.clear();
        PompeJusque([&] { return status.NombreLignes() == 0; });
    }
    acquisition::SetUiDispatcher(nullptr);
    TControle* controle = Charge();
    ASSERT_NE(controle, nullptr);
    EXPECT_TRUE(programme->FormMain().ControleOuvert());
    const std::string xml = programme->Persistance().GetControleXMLFileName();
    const std::string zip = programme->Persistance().GetControleZIPFileName();
    EXPECT_TRUE(std::filesystem::exists(xml));
    EXPECT_TRUE(std::filesystem::exists(zip));
    EXPECT_TRUE(executeur.Termine());
    FermeControleCourant();

    Redemarre();
    const std::vector<TControleRef*> entrees = Reference().AllInstances<TControleRef>();
    ASSERT_EQ(entrees.size(), 1u);
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier(entrees[0]->GetFileName()));
    ASSERT_NE(Charge(), nullptr);
    std::vector<TConducteur*> conducteurs;
    for (TConducteur* conducteur : Charge()->GetrConducteur())
        if (!conducteur->GetisEntreprise()) conducteurs.push_back(conducteur);
    ASSERT_EQ(conducteurs.size(), 1u);
    EXPECT_EQ(conducteurs[0]->GetNom(), "DUPONT");
    EXPECT_EQ(conducteurs[0]->GetPrenom(), "JEAN");
    ASSERT_EQ(conducteurs[0]->GetrLecture().Count(), 1);
    // A stream without a name: the legal name of the card (nation, card number, download date).
    EXPECT_THAT(conducteurs[0]->GetrLecture()[0]->GetFileName(), ::testing::MatchesRegex("F__10000001234567[0-9]{10}\\.C1B"));
    EXPECT_EQ(conducteurs[0]->GetrLecture()[0]->GetSourceType(), "CC");
    Ferme();
}

// The control form (TFormControle)
TEST_F(RouteAgentTest, AControlCreatedThroughTheFormIsBackWithItsValuesAfterARestart) {
    TFormControle* forme = &DemarreControle(3);
    Cree(*forme);
    EXPECT_TRUE(GestionGlobal().GetEnEdition());
    const TDateTime date = EncodeDateTime(2024, 5, 14, 9, 40);
    const TDateTime debut = EncodeDate(2024, 4, 15);
    Choisit(*forme, "DateTimePickerControleDate", EncodeDate(2024, 5, 14));
    Choisit(*forme, "DateTimePickerControleHeure", EncodeDateTime(2024, 5, 14, 9, 40));
    Choisit(*forme, "DateTimePickerDebutPeriode", debut + 0.5);  // a period date is a day
    Tape(*forme, "BoldEditNumeroBDC", "b-77");
    Tape(*forme, "BoldEditImmatriculation", "ab123cd");
    Clic(*forme, "BitBtnValider");
    EXPECT_TRUE(Ouvert());
    EXPECT_EQ(programme->FormMain().Cadre().ActionEnAttente(), TActionMenu::Entreprise);
    programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
    Clic(*forme, "BitBtnCloturer");
    EXPECT_FALSE(Ouvert());
    ASSERT_NE(EntreeCourante(), nullptr);
    const std::string fichier = EntreeCourante()->GetFileName();
    ASSERT_NE(Charge(), nullptr);
    EXPECT_EQ(fichier, Charge()->GetCalc_NomFichierControle());
    EXPECT_TRUE(std::filesystem::exists(Controles(fichier))) << fichier;

    const auto verifie = [&](const char* etape) {
        SCOPED_TRACE(etape);
        ASSERT_NE(Charge(), nullptr);
        EXPECT_NEAR(Charge()->GetControleDate(), date, 1e-6);
        EXPECT_DOUBLE_EQ(Charge()->GetDebutPeriodeControle(), debut);
        EXPECT_EQ(Charge()->GetNumeroBDC(), "B-77");
        EXPECT_EQ(Charge()->GetImmatriculation(), "AB123CD");
        EXPECT_EQ(Charge()->GetLieuType(), 3);
        EXPECT_NEAR(Champ<TZemDateTimePicker>(*forme, "DateTimePickerControleDate").Value(), date, 1e-6);
        EXPECT_DOUBLE_EQ(Champ<TZemDateTimePicker>(*forme, "DateTimePickerDebutPeriode").Value(), debut);
        EXPECT_EQ(Champ<QLineEdit>(*forme, "BoldEditNumeroBDC").text().toStdString(), "B-77");
        EXPECT_EQ(Champ<QLineEdit>(*forme, "BoldEditImmatriculation").text().toStdString(), "AB123CD");
    };
    const auto ouvre = [&] {
        auto& grille = Champ<TzemBoldSortingGrid>(*forme, "zemBoldSortingGridControleRef");
        ASSERT_EQ(grille.model()->rowCount(), 1);
        ASSERT_EQ(EntreeCourante()->GetFileName(), fichier);
        EXPECT_EQ(grille.model()->index(0, 1).data().toString().toStdString(), EntreeCourante()->GetResume());
        grille.setCurrentIndex(grille.model()->index(0, 1));
        Clic(*forme, "BitBtnOuvrir");
        EXPECT_TRUE(Ouvert());
        programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
    };
    ouvre();
    verifie("opened");
    Clic(*forme, "BitBtnCloturer");

    Redemarre();
    forme = &BoutonControle();
    ouvre();
    verifie("after a restart");
    Clic(*forme, "BitBtnCloturer");
    Ferme();
}

TEST_F(RouteAgentTest, CreerThenAnnulerLeavesNoFileNoEntryAndTheCounterBack) {
    TFormControle& forme = DemarreControle(3);
    const std::int32_t compteur = GetPoste(Reference()).GetLastNumeroBDC();
    Cree(forme);
    ASSERT_NE(EntreeCourante(), nullptr);
    const std::string fichier = EntreeCourante()->GetFileName();
    ASSERT_FALSE(fichier.empty());
    EXPECT_EQ(GetPoste(Reference()).GetLastNumeroBDC(), compteur + 1);  // the number was given
    Clic(forme, "BitBtnAnnuler");
    EXPECT_FALSE(std::filesystem::exists(Controles(fichier)));
    EXPECT_TRUE(Reference().AllInstances<TControleRef>().empty());
    EXPECT_FALSE(Ouvert());
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
    EXPECT_EQ(GetPoste(Reference()).GetLastNumeroBDC(), compteur);
    EXPECT_TRUE(Champ<QPushButton>(forme, "BitBtnCreer").isEnabled());
    EXPECT_FALSE(Champ<QPushButton>(forme, "BitBtnOuvrir").isEnabled());
    Ferme();
}

TEST_F(RouteAgentTest, ValiderOpensTheNewControlAndQueuesTheMenuActionByPlaceAndExpressMode) {
    ParametresPays("CP_SaisieInformationsCreationControle=1\n");
    struct TCas {
        int lieuType;
        bool express;
        TActionMenu action;
    };
    TFormControle& forme = DemarreControle(3);
    for (const TCas& c : {TCas{3, false, TActionMenu::Entreprise}, TCas{2, true, TActionMenu::ConducteurEdition},
                          TCas{0, false, TActionMenu::Aucune}}) {
        SCOPED_TRACE(c.lieuType);
        GetSession(Reference()).SetLieuType(c.lieuType);
        programme->FormMain().Reglages().ModeExpress = c.express;
        Cree(forme);
        EXPECT_EQ(forme.TypeLieu(), c.lieuType);
        Clic(forme, "BitBtnValider");
        EXPECT_TRUE(Ouvert());
        EXPECT_EQ(programme->FormMain().Cadre().ActionEnAttente(), c.action);
        EXPECT_EQ(forme.findChild<QTabWidget*>("zemPageControl")->currentWidget()->objectName() == "TabSheet7",
                  c.lieuType < 2);
        programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
        Clic(forme, "BitBtnCloturer");
    }
    TakeMessages();
    Ferme();
}

TEST_F(RouteAgentTest, OnlyAChangedDateSetsPeriodeChanged) {
    Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {}}});
    TFormControle& forme = DemarreControle(1);
    Clic(forme, "BitBtnOuvrir");
    ASSERT_TRUE(Ouvert());
    Clic(forme, "BitBtnModifier");
    Clic(forme, "BitBtnValider");
    EXPECT_FALSE(Charge()->GetPeriodeChanged());
    Clic(forme, "BitBtnModifier");
    Choisit(forme, "DateTimePickerControleDate", EncodeDate(2009, 3, 5));
    Clic(forme, "BitBtnValider");
    EXPECT_TRUE(Charge()->GetPeriodeChanged());
    Clic(forme, "BitBtnCloturer");
    Ferme();
}

TEST_F(RouteAgentTest, AMandatoryNumberLeftEmptyIsRefusedAndNothingIsSaved) {
    ParametresPays("CP_TailleNumeroControle=10\nCP_GenerationAutomatiqueNoControle=0\n"
                   "CP_SaisieInformationsCreationControle=0\n");
    TFormControle& forme = DemarreControle(3);
    Cree(forme);
    const std::string fichier = EntreeCourante()->GetFileName();
    Clic(forme, "BitBtnValider");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Le numéro de contrôle est obligatoire !"});
    EXPECT_EQ(QApplication::focusWidget(), forme.findChild<QWidget*>("BoldEditNumeroBDC"));
    EXPECT_TRUE(GestionGlobal().GetEnEdition());
    EXPECT_FALSE(Ouvert());
    EXPECT_FALSE(std::filesystem::exists(Controles(fichier)));
    EXPECT_TRUE(programme->Persistance().Controle().HasChanges());
    Clic(forme, "BitBtnAnnuler");
    Ferme();
}

TEST_F(RouteAgentTest, ClosingAControlWithoutKeptInfringementDeletesItUnlessEveryControlIsKept) {
    struct TCas {
        bool parLeBouton;
        bool conserveTous;
    };
    TFormControle& forme = DemarreControle(3);
    for (const TCas& c : {TCas{true, false}, TCas{true, true}, TCas{false, false}, TCas{false, true}}) {
        SCOPED_TRACE(std::to_string(c.parLeBouton) + std::to_string(c.conserveTous));
        GetPoste(Reference()).SetNePasConserverTousLesControles(!c.conserveTous);
        const std::size_t avant = Reference().AllInstances<TControleRef>().size();
        CreeEtValide(forme);
        const std::string xml = programme->Persistance().GetControleXMLFileName();
        if (!c.conserveTous) dialogs.Answer(mrYes);
        if (c.parLeBouton)
            Clic(forme, "BitBtnCloturer");
        else {
            ClotureControle();  // as the PDA import runs it, which then sets the form's buttons
            forme.UpdateEtatControles(true, false);
        }
        EXPECT_EQ(TakeMessages().size(), c.conserveTous ? 0u : 1u);
        EXPECT_FALSE(Ouvert());
        EXPECT_EQ(Reference().AllInstances<TControleRef>().size(), avant + (c.conserveTous ? 1 : 0));
        const auto fichiers = std::distance(std::filesystem::directory_iterator(Controles()), {});
        EXPECT_EQ(fichiers, static_cast<long>(Reference().AllInstances<TControleRef>().size())) << xml;
    }
    Ferme();
}

TEST_F(RouteAgentTest, ANewControlDateKeepsTheTimeOfDayAndANewTimeKeepsTheDay) {
    TFormControle& forme = DemarreControle(3);
    Cree(forme);
    TControle& controle = *Charge();
    controle.SetControleDate(EncodeDateTime(2024, 5, 14, 9, 40));
    Choisit(forme, "DateTimePickerControleDate", EncodeDate(2024, 6, 2));
    EXPECT_NEAR(controle.GetControleDate(), EncodeDateTime(2024, 6, 2, 9, 40), 1e-6);
    Choisit(forme, "DateTimePickerControleHeure", EncodeDateTime(2024, 6, 2, 17, 5));
    EXPECT_NEAR(controle.GetControleDate(), EncodeDateTime(2024, 6, 2, 17, 5), 1e-6);
    EXPECT_NEAR(Champ<TZemDateTimePicker>(forme, "DateTimePickerControleDate").Value(), EncodeDateTime(2024, 6, 2, 17, 5), 1e-6);
    Clic(forme, "BitBtnAnnuler");
    Ferme();
}

TEST_F(RouteAgentTest, UnderTheRightsControlledModeANewControlTakesTheLoggedUserAsController) {
    temp.WriteFile("travail/Karvelon.INI", "[PARAM]\nCountry=SET\n");
    TFormControle& forme = DemarreControle(0, {"SET", "4", "DUPONT"});
    Cree(forme);
    ASSERT_NE(Charge(), nullptr);
    EXPECT_EQ(Charge()->GetControleur_Nom(), "DUPONT");
    EXPECT_EQ(Charge()->GetControleur_Prenom(), "");
    EXPECT_EQ(Charge()->GetControleur_Civilite(), "");
    Clic(forme, "BitBtnAnnuler");
    TakeMessages();
    Ferme();
}

// A control form whose opening fails.
class TFormControleEnPanne final : public TFormControle {
public:
    using TFormControle::TFormControle;
    void OpenControle() override { throw std::runtime_error("panne"); }
};

TEST_F(RouteAgentTest, AFailureWhileOpeningShowsItsContextAndRestoresTheCursor) {
    Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {}}});
    formeControleEnregistree.emplace();
    EnregistreForme(kFormControle, [](QWidget* owner) -> TFormAncetre* { return new TFormControleEnPanne(owner); });
    Demarre();
    TFormControle& forme = BoutonControle();
    Clic(forme, "BitBtnOuvrir");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"panne (Context: 0)"});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// Counts the paintings of a widget.
class TPeintures final : public QObject {
public:
    int nombre = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++nombre;
        return false;
    }
};

TEST_F(RouteAgentTest, ArchiverWaitsForTheBackupToolWhileTheWindowIsPaintedAndClicksAreKeptOut) {
    Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {}}});
    SetNomProgramme("Karvelon");
    TFormControle& forme = DemarreControle(1);
    const std::string xml = programme->Persistance().GetControleXMLFileName();

    // The tool missing: back at once, nothing shown.
    auto debut = std::chrono::steady_clock::now();
    Clic(forme, "BitBtnArchiver");
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(500));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});

    const std::string outil = temp.WriteFile(
        "exe/KarvelonBACKUP", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\nsleep 1\n");
    std::filesystem::permissions(outil, std::filesystem::perms::owner_all);
    TPeintures peintures;
    QPushButton& creer = Champ<QPushButton>(forme, "BitBtnCreer");
    bool pendant = false;
    QTimer::singleShot(200, &forme, [&] {
        pendant = true;
        forme.installEventFilter(&peintures);
        forme.update();
        const QPointF centre = QRectF(creer.rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(&creer, new QMouseEvent(type, centre, creer.mapToGlobal(centre), Qt::LeftButton,
                                                                Qt::LeftButton, Qt::NoModifier));
    });
    debut = std::chrono::steady_clock::now();
    Clic(forme, "BitBtnArchiver");
    EXPECT_GE(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(900));
    EXPECT_TRUE(pendant);
    EXPECT_GT(peintures.nombre, 0);
    forme.removeEventFilter(&peintures);
    ProcessEvents();
    EXPECT_FALSE(GestionGlobal().GetEnEdition());  // the click on "Créer" did nothing
    EXPECT_EQ(Reference().AllInstances<TControleRef>().size(), 1u);
    EXPECT_EQ(temp.ReadFile("exe/args.txt"), "1\n" + std::filesystem::path(xml).filename().string() + "\n");
    SetNomProgramme("");
    Ferme();
}

// The day-cutting debug options form: export and recalculation.
class TFormDebugDecoupInfrac final : public TFormAncetreDetail, public IFormeOptionsDecoupage {
    Q_OBJECT
public:
    using TFormAncetreDetail::TFormAncetreDetail;
    TOptionsDecoupage OptionsDecoupage() const override { return {true, true, TModuleDecoupage::Suisse}; }
};

// The walk of the control form, with the regulation flag seen after each driver's cutting.
class TDecoupagesVus final : public IControlesDecoupage {
public:
    explicit TDecoupagesVus(IControlesDecoupage& forme) : forme_(forme) {}
    int NombreControles() override { return forme_.NombreControles(); }
    std::string OuvreControle(int index) override { return forme_.OuvreControle(index); }
    int NombreConducteurs() override { return forme_.NombreConducteurs(); }
    std::string ChargeConducteur(int index) override { return forme_.ChargeConducteur(index); }
    void Decoupe(int index, TModuleDecoupage module) override {
        forme_.Decoupe(index, module);
        drapeaux.push_back(GetReglementationEnVigueur());
    }
    std::vector<TReposDecoupe> Repos(int index) override { return forme_.Repos(index); }
    void FermeControle() override { forme_.FermeControle(); }
    std::vector<bool> drapeaux;

private:
    IControlesDecoupage& forme_;
};

TEST_F(RouteAgentTest, DecoupDebugCutsEachStoredDriverUnderItsOwnRegulation) {
    // "UE" applies from 2007, an unknown code never: the two drivers' tests differ.
    StockeControleCarte("A.XML", EncodeDate(2009, 3, 1), "UE");
    StockeControleCarte("B.XML", EncodeDate(2009, 4, 1), "ZZ");
    EnregistreForme("TFormDebugDecoupInfrac", [](QWidget* owner) -> TFormAncetre* { return new TFormDebugDecoupInfrac(owner); });
    const bool debug = IsModeMiseAuPoint();
    SetModeMiseAuPoint(true);
    TFormControle& forme = DemarreControle(1);
    TDecoupagesVus vus(forme);
    GetFenetrePrincipale()->SetControlesDecoupage(&vus);
    Touche(Qt::Key_F9);
    QPushButton& bouton = *programme->FormMain().BoutonDecoupDebug();
    ASSERT_TRUE(bouton.isVisible());
    SetModeMiseAuPoint(false);  // the debug mode would make every regulation apply
    executeur.Ensuite([](TFormAncetre& options) {
        QTest::mouseClick(&dynamic_cast<TFormAncetreDetail&>(options).BitBtn1(), Qt::LeftButton);
    });
    QTest::mouseClick(&bouton, Qt::LeftButton);
    GetFenetrePrincipale()->SetControlesDecoupage(&forme);
    EXPECT_EQ(executeur.Montrees(), std::vector<std::string>{"TFormDebugDecoupInfrac"});
    EXPECT_EQ(bouton.text().toStdString(), "2 - 2");
    EXPECT_EQ(vus.drapeaux, (std::vector<bool>{true, false}));
    const TControle* charge = Charge();
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(GetReglementationEnVigueur(), ReglementationApplicable(GetReglementationPoste(), charge->GetDebutPeriodeControle()));

    // Each entry under the name it had when walked: B, loaded at the start, took its final name
    // when A was opened.
    const std::string csv = temp.ReadFile("travail/DECOUPAGE.CSV");
    const std::vector<TControleRef*> entrees = Reference().AllInstances<TControleRef>();
    ASSERT_EQ(entrees.size(), 2u);
    const TControleRef* b = entrees[0]->GetDateHeureControle() > entrees[1]->GetDateHeureControle() ? entrees[0] : entrees[1];
    EXPECT_NE(b->GetFileName(), "B.XML");
    for (const auto& [nom, reglementation] : {std::pair{std::string("A.XML"), "UE"}, std::pair{b->GetFileName(), "ZZ"}}) {
        const std::string conducteur = nom + ";C" + reglementation;
        EXPECT_NE(csv.find(nom + ";\r\n"), std::string::npos) << nom << "\n" << csv;
        EXPECT_NE(csv.find(conducteur), std::string::npos) << conducteur << "\n" << csv;
        EXPECT_NE(csv.find(conducteur + "  ;RJ;"), std::string::npos) << csv;
    }
    EXPECT_EQ(Reference().AllInstances<TControleRef>().size(), 2u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Controles()), {}), 2);
    EXPECT_EQ(programme->FormMain().Cadre().ActionEnAttente(), TActionMenu::Aucune);
    EXPECT_FALSE(Ouvert());
    EnregistreForme("TFormDebugDecoupInfrac", {});
    SetModeMiseAuPoint(debug);
    Ferme();
}

// The PDA import.
TEST_F(RouteAgentTest, ThePdaWatchHandsOverAChosenControlStoredAndClosedAndDeletesTheOther) {
    namespace kt = karvelon::testing;
    ParametresPays("CP_CreationAutoControleSiLectureCarte=1\n");
    formeControleEnregistree.emplace();
    acquisition::test::PdaTestDevice pda;
    pda.WriteRegistry();
    const auto texte = [](const kt::ByteVector& octets) { return std::string(octets.begin(), octets.end()); };
    const std::string dossier = acquisition::test::kControlFolder;
    pda.WriteControl("2403131045", R"(PeriodeStart="12623040" PeriodeEnd="12635000" DejaLu="False")", "C_DUPONT.DDD",
                     texte(kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build()));
    pda.base.WriteFile(dossier + "2403131045/M_AB123CD.DDD",
                       texte(kt::MakeVuTransfer(kt::TypicalVuContent(EncodeDateTime(2024, 3, 12, 16, 0))).Build()));
    pda.WriteControl("2403121000", R"(DejaLu="False")", "C_MARTIN.DDD",
                     texte(kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build()));
    {
        platform::SettingsStore reglages(platform::SettingsScope::User);
        reglages.OpenKey(acquisition::kPdaSettingsKey, true);
        reglages.WriteString(acquisition::kPdaDeviceRootValue, pda.Root());
    }
    Demarre();
    GetPoste(Reference()).SetNePasConserverTousLesControles(false);
    int choix = 0;
    programme->FormMain().Imports().ChoixPDA = [&](acquisition::TControlePDAList& controles) {
        ++choix;
        for (int i = 0; i < controles.GetCount(); ++i) {
            auto& controle = controles.GetItem(i);
            controle.Selected = controle.FolderName() == "2403131045";
            controle.DeleteAfterImport = !controle.Selected;
        }
        return 1;
    };
    executeur.Ensuite([](TFormAncetre& forme) {  // the control data asked at its creation
        for (auto* bouton : forme.findChildren<QPushButton*>())
            if (bouton->text() == QString::fromUtf8("&Valider")) bouton->click();
    });
    acquisition::QtUiDispatcher dispatcher;
    acquisition::SetUiDispatcher(&dispatcher);
    GetPoste(Reference()).SetEnablePda(true);
    programme->FormMain().hide();  // the watch starts at the next showing
    ShowActive(programme->FormMain());
    ASSERT_NE(programme->FormMain().ThreadPDA(), nullptr);
    const auto lu = [&] {
        return pda.ControlExists("2403131045") &&
               pda.ReadControlFile("2403131045", "CONTROLE.XML").find(R"(DejaLu="True")") != std::string::npos;
    };
    ASSERT_TRUE(PompeJusque([&] { return lu() && !pda.ControlExists("2403121000"); }));
    programme->FormMain().ThreadPDA()->Terminate();
    programme->FormMain().ThreadPDA()->WaitFor();
    acquisition::SetUiDispatcher(nullptr);
    EXPECT_EQ(choix, 1);
    EXPECT_FALSE(programme->FormMain().ControleOuvert());  // closed
    ASSERT_NE(programme->FormMain().Cadre().FormeCourante(), nullptr);
    EXPECT_EQ(programme->FormMain().Cadre().FormeCourante()->NomClasseForme(), kFormControle);
    GetPoste(Reference()).SetEnablePda(false);

    const std::vector<TControleRef*> entrees = Reference().AllInstances<TControleRef>();
    ASSERT_EQ(entrees.size(), 1u);
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier(entrees[0]->GetFileName()));
    ASSERT_NE(Charge(), nullptr);
    EXPECT_DOUBLE_EQ(Charge()->GetControleDate(), EncodeDateTime(2024, 3, 13, 10, 45));
    EXPECT_DOUBLE_EQ(Charge()->GetDebutPeriodeControle(), EncodeDate(2024, 1, 1));
    std::vector<TConducteur*> conducteurs;
    for (TConducteur* conducteur : Charge()->GetrConducteur())
        if (!conducteur->GetisEntreprise()) conducteurs.push_back(conducteur);
    ASSERT_EQ(conducteurs.size(), 1u);
    EXPECT_EQ(conducteurs[0]->GetNom(), "DUPONT");
    EXPECT_EQ(conducteurs[0]->GetrLecture()[0]->GetSourceType(), "CC");
    ASSERT_EQ(Charge()->GetrVehicule().Count(), 1);
    EXPECT_EQ(Charge()->GetrVehicule()[0]->GetrLecture()[0]->GetSourceType(), "TT");
    Ferme();
}

// The manual entry of a driver.
TEST_F(RouteAgentTest, AManualEntryTypedInTheRealFormIsAReadingOfTheStoredControl) {
    TFormControle& forme = DemarreControle(3);
    CreeEtValide(forme);
    TConducteur& conducteur = programme->Persistance().Controle().Create<TConducteur>();
    conducteur.SetNom("DUPONT");
    Charge()->GetrConducteur().Add(&conducteur);
    TSaisieManuelleMain& saisie = programme->FormMain().Imports().SaisieManuelle();
    bool montree = false;
    saisie.AvantAffichage = [&](TFormSaisieManuelle& entree) {
        entree.Montre = [&](TFormSaisieManuelle& f) {
            montree = true;
            TzemActiviteScrollBox& grille = *f.zemActiviteScrollBox;
            grille.BeginLoad();
            grille.Model().Clear();
            grille.Model().Ajoute();
            grille.Model().SetTexte(0, TChampLigne::Debut, "08:00");
            grille.Model().SetTexte(0, TChampLigne::Fin, "09:30");
            grille.Model().SetType(0, atConduite);
            grille.EndLoad();
            f.BitBtnValider->click();
            return f.ModalResult();
        };
    };
    TConducteur* pour = &conducteur;
    TLecture* lecture = saisie.SaisieManuelleConducteur(pour, "MV", nullptr, false, EncodeDate(2024, 3, 4), nullptr);
    saisie.AvantAffichage = nullptr;
    EXPECT_TRUE(montree);
    ASSERT_NE(lecture, nullptr);
    EXPECT_EQ(pour, &conducteur);
    EXPECT_EQ(lecture->GetSourceType(), "MV");
    const TEventList& evenements = conducteur.GetrLinkZemBold().LectureManager().GetEventList(0);
    bool conduite = false;
    for (int i = 0; i < evenements.GetCount(); ++i)
        if (auto* a = dynamic_cast<const TEventActivite*>(evenements.GetItem(i)))
            conduite = conduite || (a->GetTypeActivite() == atConduite &&
                                    std::abs(a->GetendDateGMT() - a->GetstartDateGMT() - 1.5 / 24) < 1e-6);
    EXPECT_TRUE(conduite);
    ValideModeles();
    Clic(forme, "BitBtnCloturer");

    Redemarre();
    TFormControle& liste = BoutonControle();
    auto& grille = Champ<TzemBoldSortingGrid>(liste, "zemBoldSortingGridControleRef");
    ASSERT_EQ(grille.model()->rowCount(), 1);
    grille.setCurrentIndex(grille.model()->index(0, 1));
    Clic(liste, "BitBtnOuvrir");
    ASSERT_NE(Charge(), nullptr);
    bool trouve = false;
    for (TConducteur* c : Charge()->GetrConducteur())
        for (TLecture* l : c->GetrLecture()) trouve = trouve || (c->GetNom() == "DUPONT" && l->GetSourceType() == "MV");
    EXPECT_TRUE(trouve);
    Clic(liste, "BitBtnCloturer");
    Ferme();
}

}  // namespace
}  // namespace karvelon::test_RouteAgentTest

#include "RouteAgentTest.moc"
