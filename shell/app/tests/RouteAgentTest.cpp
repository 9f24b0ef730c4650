// The officer's road, end to end: the real program on the offscreen platform over a temporary
// working folder, its forms registered first as main() registers them, every modal form driven by
// a scripted runner, the program closed and started again to see what it kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <chrono>
#include <deque>
#include <set>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/pcsc/testing/FakePCSC.h"
#include "acquisition/pcsc/uZemSource1BCard.h"
#include "acquisition/sources/VolumeMonitor.h"
#include "acquisition/sources/gui/QtUiDispatcher.h"
#include "acquisition/sources/gui/tray/uFrmSourcesTorva.h"
#include "acquisition/sources/gui/uFicStatus.h"
#include "acquisition/sources/uZemSource1BUsbKey.h"
#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/ZemBtnMenu.h"
#include "display/controls/zemBoldComboBox.h"
#include "display/testing/GuiTest.h"
#include "forms/dialogs/uFormCommentSuppression.h"
#include "forms/dialogs/uFormDonneesControle.h"
#include "forms/dialogs/uFormsDialogues.h"
#include "forms/driver/uFormConducteur.h"
#include "forms/vehicle/uFormVehicule.h"
#include "forms/reference/uFormReferenceListe.h"
#include "forms/reference/uFormsReference.h"
#include "forms/session/uFormSession.h"
#include "forms/storedcontrols/gui/uFormRecherche.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/InstanceLock.h"
#include "platform/testing/DeviceTree.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "tacho/testing/Tacho1BWriter.h"
#include "shell/core/uConfigPays.h"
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
#include "shell/main/tests/DossiersProgramme.h"
#include "shell/main/uProgrammePrincipal.h"
#include "model/link/uLienZemBold.h"
#include "shell/core/uImportControle.h"
#include "shell/forms/uDialoguesLecture.h"
#include "tacho/download/testing/TestCertificates.h"
#include "tacho/testing/Tacho1BWriter.h"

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

// The USB volumes the tray's key source sees.
class TVolumesTest final : public acquisition::VolumeMonitor {
public:
    explicit TVolumesTest(const std::vector<acquisition::TVolume>& branches) : branches_(branches) {}

protected:
    std::vector<acquisition::TVolume> ListVolumes() override { return branches_; }

private:
    const std::vector<acquisition::TVolume>& branches_;
};

// The card's read result form: it assigns the reading to the driver found, else to a new one.
class TFormLectureCarteDCTest final : public TFormAncetre, public IFormeLectureCarteDC {
    Q_OBJECT
public:
    using TFormAncetre::TFormAncetre;
    void SetLecture(TzemLecture&, TLecture&) override {}
    void SetPlage(TDateTime, TDateTime, TDateTime) override {}
    bool Confirme() const override { return true; }
    void SetConducteurs(TModelListHandle& conducteurs, bool trouve) override {
        conducteurs_ = &conducteurs;
        trouve_ = trouve;
    }
    bool AffecterAuConducteur() const override { return trouve_; }
    TConducteur* ConducteurChoisi() const override {
        return trouve_ ? dynamic_cast<TConducteur*>(conducteurs_->CurrentElement()) : nullptr;
    }

private:
    TModelListHandle* conducteurs_ = nullptr;
    bool trouve_ = false;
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
        EnregistreForme(kFormVehicule, {});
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

    // Runs the event loop (the tray's and the window's timers) until done() or 20 s.
    static bool PompeJusque(const std::function<bool()>& fait) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fait() && std::chrono::steady_clock::now() < fin) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return fait();
    }

    // A driver card of that holder signed by the test chain, in the working folder; its content.
    karvelon::testing::CardFileContent CarteConducteur(const std::string& fichier, const std::string& nom,
                                                       const std::string& prenom, const std::string& numero) {
        const auto& chaine = karvelon::testing::TTestCertificateChain::Get();
        chaine.InstallAsTestRoot();
        karvelon::testing::CardFileContent contenu =
            karvelon::testing::TypicalCardContent(karvelon::testing::CardKind::Driver);
        contenu.surname = nom;
        contenu.firstNames = prenom;
        contenu.cardNumber = numero;
        contenu.caCertificate = chaine.CACertificate();
        contenu.cardCertificate = chaine.CardCertificate();
        contenu.signer = chaine.CardSigner();
        const std::vector<std::uint8_t> octets = karvelon::testing::MakeCardFile(contenu).Build();
        temp.WriteFile("travail/" + fichier, std::string(octets.begin(), octets.end()));
        return contenu;
    }
    // Imports the card file through the main window's import; its read result form confirms.
    bool ImporteCarte(const std::string& fichier) {
        EnregistreForme(kFormLectureCarteDC, [](QWidget* owner) -> TFormAncetre* { return new TFormLectureCarteDCTest(owner); });
        executeur.Ensuite([](TFormAncetre&) {});
        TArgumentsImport arguments;
        arguments.Path = temp.File("travail/" + fichier);
        arguments.SourceType = "CF";
        arguments.Automatique = true;
        const bool importe = GetImportControle() != nullptr && GetImportControle()->ImportLectureCarte(arguments);
        ProcessEvents();
        EnregistreForme(kFormLectureCarteDC, {});
        return importe;
    }
    // The main window's menu button of that caption.
    TZemBtnMenu& BoutonMenu(const char* caption) {
        for (TZemBtnMenu* bouton : programme->FormMain().findChildren<TZemBtnMenu*>())
            if (bouton->Caption() == QString::fromUtf8(caption))
                return *bouton;
        throw std::logic_error(caption);
    }
    TFormConducteur* FormeConducteur() {
        return dynamic_cast<TFormConducteur*>(programme->FormMain().Cadre().FormeCourante());
    }
    static std::vector<std::string> NomsConducteurs(TFormConducteur& forme) {
        std::vector<std::string> noms;
        for (TModelObject* objet : forme.BoldListHandle().Objects())
            noms.push_back(dynamic_cast<TConducteur&>(*objet).GetNom());
        return noms;
    }
    // The UTC days of the driver's merged activities, without the rests that fill the gaps
    // between readings (longer than a day).
    static std::set<int> JoursActivites(TConducteur& conducteur) {
        std::set<int> jours;
        TEventList& liste = conducteur.GetrLinkZemBold().LectureManager().GetEventList(0);
        for (int i = 0; i < liste.GetCount(); ++i)
            if (auto* activite = dynamic_cast<TEventActivite*>(liste.GetItem(i));
                activite != nullptr && activite->GetendDateGMT() - activite->GetstartDateGMT() < 1)
                jours.insert(static_cast<int>(activite->GetstartDateGMT()));
        return jours;
    }
    // A vehicle-unit download with a company lock and a calibration, in the working folder.
    void VUGenere(const std::string& fichier) {
        karvelon::testing::VuTransferContent contenu = karvelon::testing::TypicalVuContent(EncodeDateTime(2024, 3, 12, 16, 0));
        karvelon::testing::VuCompanyLock verrou;
        verrou.lockIn = EncodeDateTime(2024, 3, 11, 8, 0);
        verrou.companyName = "TRANSPORTS MARTIN";
        verrou.companyAddress = "1 RUE DU PORT";
        contenu.overview.companyLocks.push_back(verrou);
        karvelon::testing::VuCalibration etalonnage;
        etalonnage.newTime = EncodeDateTime(2024, 3, 11, 9, 0);
        etalonnage.nextCalibration = EncodeDateTime(2025, 6, 1, 0, 0);
        contenu.technical->calibrations.push_back(etalonnage);
        const std::vector<std::uint8_t> octets = karvelon::testing::MakeVuTransfer(contenu).Build();
        temp.WriteFile("travail/" + fichier, std::string(octets.begin(), octets.end()));
    }
    bool ImporteVU(const std::string& fichier) {
        TArgumentsImport arguments;
        arguments.Path = temp.File("travail/" + fichier);
        arguments.SourceType = "TF";
        arguments.Automatique = true;
        const bool importe = GetImportControle() != nullptr && GetImportControle()->ImportLectureVU(arguments);
        ProcessEvents();
        return importe;
    }
    TFormVehicule* FormeVehicule() { return dynamic_cast<TFormVehicule*>(programme->FormMain().Cadre().FormeCourante()); }

    karvelon::testing::DossiersProgramme dossiers;
    karvelon::testing::CertificateStateGuard certificats;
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
    EnregistreFormesConducteur();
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

// The driver form.
TEST_F(RouteAgentTest, TheDriverFormListsTheImportedDriversAndLoadsTheOneMadeCurrent) {
    Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {}}});
    EnregistreFormesConducteur();
    Demarre();
    ASSERT_NE(Charge(), nullptr);
    GetFenetrePrincipale()->SetControleOuvert(true);
    CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700");
    const auto carte = CarteConducteur("arnaud.C1B", "ARNAUD", "PAUL", "1000000999999900");
    ASSERT_TRUE(ImporteCarte("dupont.C1B"));
    ASSERT_TRUE(ImporteCarte("arnaud.C1B"));
    for (TConducteur* conducteur : Charge()->GetrConducteur())
        conducteur->SetNationalite("Francaise");  // a card has none
    TConducteur& societe = Charge()->GetrConducteur().AddNew();
    societe.SetNom("SOCIETE");
    societe.SetisEntreprise(true);
    emit BoutonMenu("Conducteurs").Clicked();
    ProcessEvents();
    TFormConducteur* forme = FormeConducteur();
    ASSERT_NE(forme, nullptr);
    EXPECT_EQ(NomsConducteurs(*forme), (std::vector<std::string>{"ARNAUD", "DUPONT"}));

    auto* arnaud = dynamic_cast<TConducteur*>(forme->BoldListHandle().At(0));
    forme->BoldListHandle().SetCurrentElement(forme->BoldListHandle().At(1));
    forme->BoldListHandle().SetCurrentElement(arnaud);
    ProcessEvents();
    EXPECT_TRUE(arnaud->GetisLoaded());
    std::set<int> jours;
    for (const karvelon::testing::CardDailyRecord& jour : carte.activity.days)
        jours.insert(static_cast<int>(jour.date));
    EXPECT_EQ(JoursActivites(*arnaud), jours);
    for (int page : {pgActivites, pgGraphiques, pgInfractions})
        EXPECT_TRUE(forme->PageControl().isTabVisible(page)) << page;
    EXPECT_EQ(GestionGlobal().GetConducteurCourant(), arnaud);

    // Embedded again, it opens on the global driver.
    GestionGlobal().SetConducteurCourant(dynamic_cast<TConducteur*>(forme->BoldListHandle().At(1)));
    TConducteur* global = GestionGlobal().GetConducteurCourant();
    GetFenetrePrincipale()->Execute(TActionMenu::Utilitaires);
    emit BoutonMenu("Conducteurs").Clicked();
    ProcessEvents();
    ASSERT_NE(FormeConducteur(), nullptr);
    EXPECT_EQ(FormeConducteur()->GetConducteur(), global);
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

TEST_F(RouteAgentTest, InExpressModeTheDriverFormOfAnImportOpensOnTheWeekChart) {
    ParametresPays("CP_ModeExpressAlwaysOn=1\n");
    Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {}}});
    EnregistreFormesConducteur();
    Demarre();
    GetFenetrePrincipale()->SetControleOuvert(true);
    CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700");
    ASSERT_TRUE(ImporteCarte("dupont.C1B"));
    GetFenetrePrincipale()->Execute(TActionMenu::ConducteurImport);
    ProcessEvents();
    ASSERT_NE(FormeConducteur(), nullptr);
    EXPECT_EQ(FormeConducteur()->PageControl().currentIndex(), pgGraphiques);
    EXPECT_EQ(FormeConducteur()->GetVueGraphiqueActive(), 2);
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

TEST_F(RouteAgentTest, ACardDriverEditedInTheDriverFormKeepsItsValuesAndANewDriverNeedsAName) {
    ParametresPays("CP_RemarquesConducteur=1\n");
    Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {}}});
    EnregistreFormesConducteur();
    Demarre();
    GetFenetrePrincipale()->SetControleOuvert(true);
    CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700");
    ASSERT_TRUE(ImporteCarte("dupont.C1B"));
    emit BoutonMenu("Conducteurs").Clicked();
    ProcessEvents();
    TFormConducteur* forme = FormeConducteur();
    ASSERT_NE(forme, nullptr);
    ASSERT_NE(forme->GetConducteur(), nullptr);
    QTest::mouseClick(&forme->BitBtnModifier(), Qt::LeftButton);
    EXPECT_TRUE(Champ<QLineEdit>(*forme, "EditNom").isReadOnly());
    Prend(&Champ<QComboBox>(*forme, "ComboBoxCivilite"), "M.");
    Prend(&Champ<QComboBox>(*forme, "ComboBoxNationalite"), "Fran");  // a card has none
    auto& remarques = Champ<QPlainTextEdit>(*forme, "MemoRemarques");
    remarques.setFocus();
    QTest::keyClicks(&remarques, "vu au poste");
    forme->BitBtnValider().click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_FALSE(GestionGlobal().GetEnEdition());

    GetFenetrePrincipale()->SetControleOuvert(false);
    Redemarre();
    ASSERT_NE(Charge(), nullptr);
    ASSERT_EQ(Charge()->GetrConducteur().Count(), 1);
    TConducteur& relu = *Charge()->GetrConducteur().First();
    EXPECT_EQ(relu.GetNom(), "DUPONT");
    EXPECT_EQ(relu.GetCivilite(), "M.");
    EXPECT_EQ(relu.GetRemarques(), "vu au poste");

    GetFenetrePrincipale()->SetControleOuvert(true);
    emit BoutonMenu("Conducteurs").Clicked();
    ProcessEvents();
    forme = FormeConducteur();
    ASSERT_NE(forme, nullptr);
    QTest::mouseClick(&forme->BitBtnCreer(), Qt::LeftButton);
    TConducteur* nouveau = forme->GetConducteur();
    ASSERT_NE(nouveau, nullptr);
    EXPECT_EQ(nouveau->GetNationalite_ID(), GetCodeNationaliteParDefaut());
    EXPECT_EQ(nouveau->GetPermisPays_ID(), GetCodePaysSTRParDefaut());
    EXPECT_EQ(nouveau->GetdcPays_ID(), GetCodePaysSTRParDefaut());
    forme->BitBtnValider().click();  // born now, by the settings
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Attention ce conducteur a moins de 18 ans",
                                                        "Veuillez saisir un nom et un prénom !"}));
    EXPECT_TRUE(GestionGlobal().GetEnEdition());
    forme->BitBtnAnnulerClick();
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The vehicle form.
TEST_F(RouteAgentTest, TheVehicleFormShowsTheImportedVehicleWithItsLockAndCalibration) {
    Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {}}});
    EnregistreFormesVehicule();
    Demarre();
    ASSERT_NE(Charge(), nullptr);
    GetFenetrePrincipale()->SetControleOuvert(true);
    VUGenere("camion.DDD");
    ASSERT_TRUE(ImporteVU("camion.DDD"));
    emit BoutonMenu("Véhicules").Clicked();
    ProcessEvents();
    TFormVehicule* forme = FormeVehicule();
    ASSERT_NE(forme, nullptr);
    ASSERT_EQ(forme->BoldListHandle().Count(), 1);
    TVehicule* vehicule = forme->GetVehicule();
    ASSERT_NE(vehicule, nullptr);
    EXPECT_EQ(vehicule->GetImmatriculation(), "AB-123-CD");
    EXPECT_EQ(vehicule->GetVIN(), "VF1ABCDEF12345678");
    EXPECT_EQ(vehicule->GetPays_ID(), "F");
    EXPECT_TRUE(vehicule->GetisLoaded());
    EXPECT_EQ(GestionGlobal().GetVehiculeCourant(), vehicule);
    EXPECT_EQ(Champ<QLineEdit>(*forme, "BoldEditImmatriculation").text(), "AB-123-CD");
    EXPECT_EQ(Champ<QLabel>(*forme, "LabelVerrouSociete").text(), "TRANSPORTS MARTIN(F__C000000123456700)");
    EXPECT_EQ(Champ<QLabel>(*forme, "LabelVerrouAdresse").text(), "1 RUE DU PORT");
    EXPECT_TRUE(Champ<QLabel>(*forme, "LabelProchainEtalonnage").text().startsWith("01/06/2025"));

    // Embedded again, it opens on the global vehicle.
    GetFenetrePrincipale()->Execute(TActionMenu::Utilitaires);
    emit BoutonMenu("Véhicules").Clicked();
    ProcessEvents();
    ASSERT_NE(FormeVehicule(), nullptr);
    EXPECT_EQ(FormeVehicule()->GetVehicule(), GestionGlobal().GetVehiculeCourant());

    // Closed and opened again from its file: listed again, its reading loads.
    GetFenetrePrincipale()->Execute(TActionMenu::Utilitaires);
    FermeControleCourant();
    GestionGlobal().Reinitialise();
    const std::vector<TControleRef*> entrees = Reference().AllInstances<TControleRef>();
    ASSERT_EQ(entrees.size(), 1u);
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier(entrees[0]->GetFileName()));
    ASSERT_NE(Charge(), nullptr);
    GetFenetrePrincipale()->SetControleOuvert(true);
    emit BoutonMenu("Véhicules").Clicked();
    ProcessEvents();
    ASSERT_NE(FormeVehicule(), nullptr);
    ASSERT_EQ(FormeVehicule()->BoldListHandle().Count(), 1);
    ASSERT_NE(FormeVehicule()->GetVehicule(), nullptr);
    EXPECT_TRUE(FormeVehicule()->GetVehicule()->GetisLoaded());
    EXPECT_EQ(FormeVehicule()->GetVehicule()->GetrLecture().Count(), 1);
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

}  // namespace
}  // namespace karvelon::test_RouteAgentTest

#include "RouteAgentTest.moc"
