// The officer's road, end to end: the real program on the offscreen platform over a temporary
// working folder, its forms registered first as main() registers them, every modal form driven by
// a scripted runner, the program closed and started again to see what it kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QThread>
#include <QtTest/QTest>
#include <QtCore/QTimer>
#include <QtGui/QDesktopServices>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <set>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "acquisition/disc/gui/uDemandeImageDisque.h"
#include "acquisition/disc/gui/uFormGestionImagesDisque.h"
#include "acquisition/disc/gui/uFormSaisieManuelle.h"
#include "acquisition/disc/uImagesDisque.h"
#include "acquisition/pda/tests/PdaTestDevice.h"
#include "acquisition/pda/uControlePDA.h"
#include "acquisition/pda/uThreadLecturePDA.h"
#include "shell/main/uSaisieManuelleMain.h"
#include "display/entry/zemActiviteScrollBoxs.h"
#include "shell/forms/uDeuxModeles.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "acquisition/pcsc/testing/FakePCSC.h"
#include "acquisition/pcsc/uZemSource1BCard.h"
#include "acquisition/sources/VolumeMonitor.h"
#include "acquisition/sources/gui/QtUiDispatcher.h"
#include "acquisition/sources/gui/tray/uFrmSourcesTorva.h"
#include "acquisition/sources/gui/uFicStatus.h"
#include "acquisition/sources/uZemSource1BUsbKey.h"
#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/ZemBtnMenu.h"
#include "display/controls/LocalizerGroupBox.h"
#include "display/controls/ZemDateTimePicker.h"
#include "display/controls/zemBoldSortingGrid.h"
#include "display/controls/zemQtSupport.h"
#include "forms/control/uFormControle.h"
#include "forms/control/uFormControleEntreprise.h"
#include "forms/control/uModeleArbreEntreprise.h"
#include "model/company-control/uClassesEntreprise.h"
#include "model/company-control/testing/DossierEntreprise.h"
#include "model/persistence/zemArchive.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "display/controls/zemBoldComboBox.h"
#include "display/testing/GuiTest.h"
#include "forms/company/uFormEntreprise.h"
#include "forms/dialogs/uFormCommentSuppression.h"
#include "forms/dialogs/uFormDonneesControle.h"
#include "forms/dialogs/uFormChoixChemin.h"
#include "forms/dialogs/uFormsDialogues.h"
#include "forms/driver/uFormConducteur.h"
#include "forms/driver/uOngletActivites.h"
#include "display/panels/uZemIdentCaract1B.h"
#include "display/panels/uZemListes1B.h"
#include "display/core/zemPlages.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"
#include "engine/eu/uZemModuleInfraction.h"
#include "engine/frame/uZemModuleFactory.h"
#include "infringement-tools/FichierReference.h"
#include "forms/driver/core/uReglesGraphiques.h"
#include "forms/driver/uFormModifActiviteList.h"
#include "forms/driver/uOngletGraphiques.h"
#include "forms/common/uFormesCommunes.h"
#include "display/panels/uZemModifActivite.h"
#include "display/panels/zemActivitePanels.h"
#include "display/charts/uActiviteJour.h"
#include "display/charts/zemConteneurs.h"
#include "display/charts/zemCalquesEventInfraction.h"
#include "display/charts/zemParamsBlockGraph.h"
#include "display/controls/zemSpeedDateTimes.h"
#include "forms/driver/core/uReglesConducteur.h"
#include "shell/core/uMarqueurVitesse.h"
#include "forms/Editions/uEditions.h"
#include "forms/report/gui/uFormChoixNomFichierRapport.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/testing/PdfOutils.h"
#include "shell/report/uFormPrevisualisation.h"
#include "shell/texts/uLangues.h"
#include "forms/readings/uFormsLectures.h"
#include "forms/vehicle/uFormRapportKilometrageVehicule.h"
#include "display/panels/uZemIdentCaract1B.h"
#include "forms/dialogs/uFormChoixConducteur.h"
#include "forms/vehicle/uEvenementsVehicule.h"
#include "forms/vehicle/uFormVehicule.h"
#include "forms/vehicle/uOngletGraphiquesVehicule.h"
#include "forms/vehicle/uOngletLectures.h"
#include "forms/vehicle/uOngletVitesses.h"
#include "forms/reference/uFormReferenceListe.h"
#include "shell/forms/uDecoupages.h"
#include "forms/register/testing/MessagesRegistreTest.h"
#include "forms/register/testing/ServeurHttpTest.h"
#include "forms/register/uServiceRegistre.h"
#include "forms/reference/uFormsReference.h"
#include "forms/session/uFormSession.h"
#include "forms/settings/uFormChemin.h"
#include "forms/settings/uFormsParametres.h"
#include "forms/storedcontrols/gui/uFormRecherche.h"
#include "forms/utilities/uFormDiversUtilitaires.h"
#include "model/control/BusinessClassesControle.h"
#include "model/control/uControleFormats.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/IniFile.h"
#include "platform/InstanceLock.h"
#include "platform/testing/DeviceTree.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestChild.h"
#include "tacho/testing/Tacho1BWriter.h"
#include "tacho/model/uZemFormatSettings.h"
#include "shell/core/uClotureControle.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/forms/uDialoguesLecture.h"
#include "shell/core/uRegistreEntreprises.h"
#include "shell/core/uRegistreTorva.h"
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
#include "tacho/download/zemUnzip1B.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/TachoZipWriter.h"
#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemUtils.h"
#include "shell/core/uImportControle.h"
#include "tacho/download/testing/TestCertificates.h"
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
    // The forms every start has, as main() registers them before the window exists.
    RouteAgentTest() {
        EnregistreFormesReference();
        EnregistreFormRecherche();
        EnregistreFormesDialogues();
        EnregistreFormesParametres();
        EnregistreFormesUtilitaires();
        temp.WriteFile("travail/Karvelon.INI", "[PARAM]\nCountry=FR\n");
        // The rule text file the build puts beside the program.
        std::filesystem::copy_file(std::filesystem::path(KARVELON_PROGRAM).parent_path() / "DSFRENCH.INI",
                                   temp.File("exe/DSFRENCH.INI"));
    }
    ~RouteAgentTest() override {
        programme.reset();
        EnregistreForme(kFormUtilitaires, {});
        EnregistreForme("TFormSession", {});
        EnregistreForme(kFormConducteur, {});
        EnregistreForme(kFormVehicule, {});
        GestionGlobal().Reinitialise();
    }

    // The country's parameter file beside the program ("CP_X=1\n" lines), read at the next start.
    void ParametresPays(const std::string& lignes, const std::string& profil = "FR") {
        temp.WriteFile("exe/params.tmp", "[PARAMS]\n" + lignes);
        const std::string check = CalculeCodeControleFichier(temp.File("exe/params.tmp"));
        std::filesystem::rename(temp.File("exe/params.tmp"), temp.File("exe/PARAMS_" + profil + "_20240101_" + check + ".ini"));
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
        CliqueVisible(controleurs.BitBtnCreer());
        Saisit(controleurs, "Nom", "DURAND");
        Saisit(controleurs, "Prenom", "Marie");
        Saisit(controleurs, "CarteNumero", "1234567890");  // the French profile asks for it
        executeur.Avant([&](TFormAncetre& grades) {
            TFormReferenceListe& liste = Liste(grades);
            EXPECT_EQ(liste.windowTitle().toStdString(), "Liste des grades ...");
            CliqueVisible(liste.BitBtnCreer());
            Saisit(liste, "Intitule", "Brigadier");
            CliqueVisible(liste.BitBtnValider());
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
            CliqueVisible(liste.BitBtnFermer());
        });
        CliqueVisible(*controleurs.Bouton("rControleurGrade"));
        Choisit(controleurs, "rControleurGrade", "Brigadier");
        CliqueVisible(controleurs.BitBtnValider());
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
    // The stored control "A.XML" loaded at the start and opened, with the forms `formes` registers;
    // nullptr when no control was loaded.
    TControle* OuvreControleStocke(void (*formes)()) {
        Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {}}});
        formes();
        Demarre();
        if (Charge() != nullptr) GetFenetrePrincipale()->SetControleOuvert(true);
        return Charge();
    }
    // The first row of the list with that text in that column; nullptr.
    static QTreeWidgetItem* Ligne(QTreeWidget& liste, int colonne, const std::string& texte) {
        for (int i = 0; i < liste.topLevelItemCount(); ++i)
            if (liste.topLevelItem(i)->text(colonne).toStdString() == texte) return liste.topLevelItem(i);
        return nullptr;
    }
    // A double click on the row of the search window's list (nullptr: below the rows), where the
    // officer sees it.
    static void DoubleClique(QTreeWidget& liste, QTreeWidgetItem* ligne) {
        ASSERT_TRUE(liste.isVisible());
        QWidget& vue = *liste.viewport();
        const QTreeWidgetItem* derniere = liste.topLevelItem(liste.topLevelItemCount() - 1);
        const QPoint point = ligne != nullptr ? liste.visualItemRect(ligne).center()
                                              : QPoint(vue.width() / 2, liste.visualItemRect(derniere).bottom() + 4);
        ASSERT_TRUE(vue.rect().contains(point));
        // As the window system sends it: press, release, double click, release.
        QTest::mouseClick(&vue, Qt::LeftButton, {}, point);
        QTest::mouseDClick(&vue, Qt::LeftButton, {}, point);
        QTest::mouseRelease(&vue, Qt::LeftButton, {}, point);
        ProcessEvents();
    }
    // Searches the drivers by name through the window.
    void ChercheConducteurs(const char* nom) {
        Recherche()->findChild<QLineEdit*>("EditNom")->setText(QString::fromUtf8(nom));
        Recherche()->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(0);
        CliqueVisible(Champ<QPushButton>(*Recherche(), "BitBtnFind"));
    }

    // Clicks the detail dialog's "Valider" or "Annuler".
    static void Clique(TFormAncetre& forme, bool valider) {
        auto& detail = dynamic_cast<TFormAncetreDetail&>(forme);
        CliqueVisible(valider ? detail.BitBtn1() : detail.BitBtn2());
    }

    // The utilities form, embedded by the "Utilitaires" menu button.
    TFormDiversUtilitaires& Utilitaires() {
        CliqueMenu("Utilitaires");
        auto* forme = dynamic_cast<TFormDiversUtilitaires*>(programme->FormMain().Cadre().FormeCourante());
        if (forme == nullptr)
            throw std::logic_error("the utilities form is not embedded");
        return *forme;
    }

    // A button of the utilities form clicked (the form embedded by its menu button first).
    void CliqueUtilitaire(const char* bouton) {
        CliqueVisible(Champ<QPushButton>(Utilitaires(), bouton));
        ProcessEvents();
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
    // Days given replace the typical ones.
    karvelon::testing::CardFileContent CarteConducteur(const std::string& fichier, const std::string& nom,
                                                       const std::string& prenom, const std::string& numero,
                                                       const std::vector<karvelon::testing::CardDailyRecord>& jours = {}) {
        const auto& chaine = karvelon::testing::TTestCertificateChain::Get();
        chaine.InstallAsTestRoot();
        karvelon::testing::CardFileContent contenu =
            karvelon::testing::TypicalCardContent(karvelon::testing::CardKind::Driver);
        if (!jours.empty())
            contenu.activity.days = jours;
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
    // Imports the card file through the main window's import; its read result form confirms. Not
    // automatic, the import queues the menu action the officer then sees.
    bool ImporteCarte(const std::string& fichier, bool automatique = true) {
        EnregistreForme(kFormLectureCarteDC, [](QWidget* owner) -> TFormAncetre* { return new TFormLectureCarteDCTest(owner); });
        executeur.Ensuite([](TFormAncetre&) {});
        TArgumentsImport arguments;
        arguments.Path = temp.File("travail/" + fichier);
        arguments.SourceType = "CF";
        arguments.Automatique = automatique;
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
    // Clicks the widget at its centre as the officer does. The test fails when nobody could click
    // it: hidden, disabled, without size, not wholly inside its shown window, or under another widget.
    static void CliqueVisible(QWidget& widget) {
        const std::string nom = widget.objectName().isEmpty() ? widget.metaObject()->className()
                                                               : widget.objectName().toStdString();
        ASSERT_TRUE(widget.isVisible()) << nom << " is hidden";
        ASSERT_TRUE(widget.isEnabled()) << nom << " is disabled";
        ASSERT_FALSE(widget.geometry().isEmpty()) << nom << " has no size";
        QWidget& fenetre = *widget.window();
        ASSERT_TRUE(fenetre.isVisible()) << nom << ": its window is not shown";
        const QRect dansFenetre(widget.mapTo(&fenetre, QPoint(0, 0)), widget.size());
        const auto texte = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                   std::to_string(r.height());
        };
        ASSERT_TRUE(fenetre.rect().contains(dansFenetre))
            << nom << " at " << texte(dansFenetre) << " lies outside its window of " << texte(fenetre.rect());
        QWidget* dessous = fenetre.childAt(dansFenetre.center());
        ASSERT_TRUE(dessous == &widget || widget.isAncestorOf(dessous))
            << nom << " is covered by " << (dessous != nullptr ? dessous->metaObject()->className() : "nothing");
        QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
    }
    // The one visible button of that text (without its Alt mark) clicked: a record form shows
    // Modifier, Valider and Annuler at its right or on its tab strip, by page.
    static void CliqueBouton(QWidget& forme, const char* texte) {
        std::vector<QPushButton*> vus;
        for (QPushButton* bouton : forme.findChildren<QPushButton*>())
            if (bouton->text().remove(QLatin1Char('&')) == QString::fromUtf8(texte) && bouton->isVisible() &&
                !bouton->geometry().isEmpty())
                vus.push_back(bouton);
        ASSERT_EQ(vus.size(), 1u) << texte;
        CliqueVisible(*vus[0]);
    }
    // The manual entry form shown as its modal loop would, closed by its "Valider" or "Annuler";
    // its modal result.
    static int FermeSaisie(TFormSaisieManuelle& f, bool valider = true) {
        f.setWindowFlag(Qt::Window);
        f.show();
        ProcessEvents();
        CliqueVisible(valider ? *f.BitBtnValider : *f.BitBtnAnnuler);
        f.hide();
        return f.ModalResult();
    }
    // The main window's menu button clicked, and what it starts run.
    void CliqueMenu(const char* caption) {
        CliqueVisible(BoutonMenu(caption));
        ProcessEvents();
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

    // The read result forms and the card display, registered for one test.
    struct FormesLectures {
        FormesLectures() { EnregistreFormesLectures(); }
        ~FormesLectures() {
            for (const char* classe : {kFormLectureCarteDC, kFormLectureVU, kFormAffichageCTRLEntreprise})
                EnregistreForme(classe, {});
        }
    };
    // A card file or a vehicle-unit transfer imported as the file buttons do, without a dialog.
    bool ImporteLecture(bool carte, const karvelon::testing::ByteVector& octets, const std::string& nom) {
        std::stringstream flux(std::string(octets.begin(), octets.end()));
        TArgumentsImport arguments;
        arguments.Path = nom;
        arguments.Stream = &flux;
        arguments.SourceType = carte ? "CF" : "TF";
        TImportControle& import = programme->FormMain().Imports().Import();
        return carte ? import.ImportLectureCarte(arguments) : import.ImportLectureVU(arguments);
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
    karvelon::testing::CertificateStateGuard certificats;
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
        CliqueMenu("Contrôle");
        auto* forme = dynamic_cast<TFormControle*>(programme->FormMain().Cadre().FormeCourante());
        if (forme == nullptr) throw std::logic_error("no control form");
        return *forme;
    }
    // The first stored control opened as the officer does: "Contrôle", a click on its row,
    // "Ouvrir" (the menu action it queues dropped, to stay on the form).
    TFormControle& OuvreParFormeControle() {
        TFormControle& forme = BoutonControle();
        auto& grille = Champ<TzemBoldSortingGrid>(forme, "zemBoldSortingGridControleRef");
        const QRect ligne = grille.visualRect(grille.model()->index(0, 1));
        EXPECT_TRUE(grille.isVisible() && grille.viewport()->rect().contains(ligne.center()));
        QTest::mouseClick(grille.viewport(), Qt::LeftButton, {}, ligne.center());
        Clic(forme, "BitBtnOuvrir");
        programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
        return forme;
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
    static void Clic(QWidget& forme, const char* bouton) { CliqueVisible(Champ<QPushButton>(forme, bouton)); }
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
                CliqueVisible(dynamic_cast<TFormDonneesControle&>(donnees).BitBtn1());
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

    // ---- the driver form's infringements ----
    // An infringement type of the "UE" regulation, in the one sub-group of the reference file.
    struct TTypeUE {
        std::string CodeEU;
        std::string Natinf;
        int Interne = 0;
        int Montant = 0;
    };
    // The types in the reference file beside the program, the EU gravity applying from 2000 on.
    void TypesInfractionUE(const std::vector<TTypeUE>& types) {
        TEcrivainReference ecrivain;
        ecrivain.Enregistrement('D', "DATEGRAVITEEU;01012000");
        ecrivain.Enregistrement('R', "1;Temps de conduite et de repos");
        ecrivain.Enregistrement('S', "10;Conduite;1");
        for (const TTypeUE& type : types) {
            ecrivain.Attribut(type.Natinf, "codereglementation", "UE");
            ecrivain.Attribut(type.Natinf, "sousgroupe", "10");
            ecrivain.Attribut(type.Natinf, "codeeurope", type.CodeEU);
            ecrivain.Attribut(type.Natinf, "codeinfractioninterne", std::to_string(type.Interne));
            ecrivain.Attribut(type.Natinf, "nomreduit", "Type " + type.Natinf);
            ecrivain.Attribut(type.Natinf, "constat", "Constat " + type.Natinf);
            if (type.Montant > 0)
                ecrivain.Attribut(type.Natinf, "montant", std::to_string(type.Montant));
        }
        temp.WriteFile("exe/Infraction.REF", ecrivain.Texte());
    }
    // The EU module registered, the clock on 1 December 2006, and the program started in the BE
    // profile with the reference types and an open control of November 2006 into which a card of
    // DUPONT (JourneeLongue) is imported.
    struct TRegleUE {
        TRegleUE() { RegisterModuleInfractionEU(); }
        ~TRegleUE() { SetHorlogeGlobale({}); }
        ModuleInfractionRegistrationGuard garde{0};
    };
    std::optional<TRegleUE> regleUE;
    void DemarreAvecCarteImportee(const std::vector<TTypeUE>& types) {
        ParametresPays("CP_AutoriserSuppressionInfractionsNonManuelles=1\nCP_SauvegardeModifsEnDirect=1\n", "BE");
        TypesInfractionUE(types);
        DemarreAvecCarteBelge(JourneeLongue());
    }
    // The same without reference types, DUPONT's card of these days.
    void DemarreAvecCarteBelge(const std::vector<karvelon::testing::CardDailyRecord>& jours) {
        temp.WriteFile("travail/Karvelon.INI", "[PARAM]\nCountry=BE\n");
        Stocke({{"A.XML", EncodeDateTime(2006, 12, 1, 10, 0), "B-100", {}}});
        regleUE.emplace();
        SetHorlogeGlobale([] { return EncodeDateTime(2006, 12, 1, 10, 0); });
        EnregistreFormesConducteur();
        Demarre();
        ASSERT_NE(Charge(), nullptr);
        Charge()->SetDebutPeriodeControle(EncodeDate(2006, 11, 1));
        Charge()->SetFinPeriodeControle(EncodeDate(2006, 11, 30));
        GetFenetrePrincipale()->SetControleOuvert(true);
        CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700", jours);
        ASSERT_TRUE(ImporteCarte("dupont.C1B"));
    }
    // Closed and started again, the driver form embedded on its "Infractions" page.
    TFormConducteur& RedemarreSurInfractions() {
        GetFenetrePrincipale()->SetControleOuvert(false);
        Redemarre();
        if (Charge() == nullptr)
            throw std::logic_error("no control after the restart");
        GetFenetrePrincipale()->SetControleOuvert(true);
        return OngletInfractions();
    }
    // Days of November 2006: the 28th drives 06:00-11:30 without a break, 12:15-16:15 and
    // 17:00-18:30 (11 h in the day); the others are rest.
    static std::vector<karvelon::testing::CardDailyRecord> JourneeLongue() {
        using karvelon::testing::ActivityChange;
        std::vector<karvelon::testing::CardDailyRecord> jours;
        for (int d = 27; d <= 30; ++d) {
            karvelon::testing::CardDailyRecord& jour = jours.emplace_back();
            jour.date = EncodeDate(2006, 11, d);
            jour.presenceCounter = static_cast<std::uint16_t>(d);
            jour.changes = {ActivityChange(0, false, false, 0, 0)};
            if (d == 28)
                for (const auto& [activite, minute] : {std::pair{3, 360}, std::pair{0, 690}, std::pair{3, 735}, std::pair{0, 975},
                                                       std::pair{3, 1020}, std::pair{0, 1110}})
                    jour.changes.push_back(ActivityChange(0, false, false, activite, minute));
        }
        return jours;
    }
    // The stored infringements the driver form lists: EU code, NATINF, amount and "Ok".
    static std::vector<std::string> LignesInfractions(TFormConducteur& forme) {
        std::vector<std::string> lignes;
        for (TModelObject* objet : forme.BoldListHandleInfraction().Objects()) {
            const auto& i = dynamic_cast<const TInfraction&>(*objet);
            lignes.push_back(i.GetCodeInf_EU() + " " + i.GetNATINF() + " " + std::to_string(i.GetMontant()) +
                             (i.GetFlagOk() ? " ok" : " -"));
        }
        return lignes;
    }
    // The driver form embedded by the "Conducteurs" button, on its "Infractions" page.
    TFormConducteur& OngletInfractions() {
        CliqueMenu("Conducteurs");
        TFormConducteur* forme = FormeConducteur();
        if (forme == nullptr)
            throw std::logic_error("no driver form");
        forme->PageControl().setCurrentIndex(pgInfractions);
        ProcessEvents();
        return *forme;
    }
    // The current infringement has its finding in the driver link's engine list.
    static bool ConstatCourant(TFormConducteur& forme) {
        TInfraction* courante = forme.GetInfractionCourante();
        return courante != nullptr && forme.GetConducteur()->GetrLinkZemBold().LiensInfractions().GetObject(courante) != nullptr;
    }

    // ---- the control bulletin ----
    // The reports' preview shows nothing; the saved PDF goes to one file.
    struct TApercuMuet final : IPrevisualisation {
        void Montre(const TRendu&, const TOptionsPrevisualisation&) override {}
    };
    struct TChoixPdf final : IChoixNomFichierRapport {
        std::optional<TChoixFichierRapport> Choisit(const std::string&, const std::string&, const std::string&) override {
            return TChoixFichierRapport{chemin, chemin + ".xml", false};
        }
        std::string chemin;
    };
    // The bulletin of the open control printed to a PDF (destination 2, saved on Yes) from the
    // control form (registered before the start); its text.
    std::string ImprimeBulletin() {
        return ImprimePdf([this] {
            TFormControle& forme = BoutonControle();
            Champ<QTabWidget>(forme, "zemPageControl").setCurrentWidget(&Champ<QWidget>(forme, "TabSheet1"));
            ProcessEvents();
            Clic(forme, "BitBtnBulletin");
        });
    }
    // What a report action printed to a PDF (destination 2, saved on Yes); its text. The messages
    // it showed are kept in messagesRapport.
    std::vector<std::string> messagesRapport;
    std::string ImprimePdf(const std::function<void()>& action) {
        TApercuMuet apercu;
        TChoixPdf choix;
        choix.chemin = temp.File("travail/bulletin.pdf");
        SetChoixNomFichierRapport(&choix);
        SetEcrivainMetadonneesRapport(nullptr);
        programme->FormMain().Rapports().SetPrevisualisation(&apercu);
        dialogs.Answer(mrYes);
        action();
        messagesRapport = TakeMessages();
        programme->FormMain().Rapports().SetPrevisualisation(nullptr);
        SetChoixNomFichierRapport(nullptr);
        EXPECT_TRUE(std::filesystem::exists(choix.chemin));
        return karvelon::testing::PdfTexte(choix.chemin);
    }
    // A control created through the control form (reports printed to PDF) into which DUPONT's and
    // ARNAUD's cards, each with a long day, and a vehicle unit were imported; its period from
    // 27/11/2006. nullptr when a step failed.
    TControle* ControleDeuxConducteurs() {
        ParametresPays("CP_RaveReportMode=2\n");
        EnregistreEditions();
        EnregistreFormesRapport();
        EnregistreFormesConducteur();
        TypesInfractionUE(TypesConduiteUE());
        regleUE.emplace();
        SetHorlogeGlobale([] { return EncodeDateTime(2006, 12, 1, 10, 0); });
        CreeEtValide(DemarreControle(3));
        if (!Ouvert())
            return nullptr;
        CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700", JourneeLongue());
        CarteConducteur("arnaud.C1B", "ARNAUD", "PAUL", "1000000999999900", JourneeLongue());
        VUGenere("camion.DDD");
        if (!ImporteCarte("dupont.C1B") || !ImporteCarte("arnaud.C1B") || !ImporteVU("camion.DDD"))
            return nullptr;
        Charge()->SetDebutPeriodeControle(EncodeDate(2006, 11, 27));
        return Charge();
    }
    // A stored control into which a generated download was imported; the vehicle form embedded.
    TFormVehicule* VehiculeImporte() {
        if (OuvreControleStocke(EnregistreFormesVehicule) == nullptr)
            return nullptr;
        VUGenere("camion.DDD");
        if (!ImporteVU("camion.DDD"))
            return nullptr;
        CliqueMenu("Véhicules");
        return FormeVehicule();
    }
    // The control closed and opened again from its file; the vehicle form embedded again.
    TFormVehicule* RouvreVehicules() {
        Utilitaires();
        FermeControleCourant();
        GestionGlobal().Reinitialise();
        const std::vector<TControleRef*> entrees = Reference().AllInstances<TControleRef>();
        if (entrees.size() != 1 || !programme->FormMain().ListeControles().SelectionneFichier(entrees[0]->GetFileName()) ||
            Charge() == nullptr)
            return nullptr;
        GetFenetrePrincipale()->SetControleOuvert(true);
        CliqueMenu("Véhicules");
        return FormeVehicule();
    }
    // Starts the program under a rights-controlled command line whose fourth item names the user.
    void DemarreUtilisateurSET() {
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        options.Arguments = {"SET", "4", "DURAND", "Brigade 12"};
        options.Appartenance = [](const std::string&) { return true; };
        programme = std::make_unique<TProgramme>(std::move(options));
        ShowActive(programme->FormMain());
        ProcessEvents();
    }
    // The shown activities of the form's driver that overlap debut..fin (UTC).
    static std::vector<TEventActivite*> Activites(TFormConducteur& forme, TDateTime debut, TDateTime fin) {
        TEventList liste(false);
        forme.EventQuery().SelectEvents(TEventClass::Of<TEventActivite>(), liste, DateGMTToLocal(debut), DateGMTToLocal(fin), nullptr);
        std::vector<TEventActivite*> activites;
        for (int i = 0; i < liste.GetCount(); ++i)
            if (auto* a = dynamic_cast<TEventActivite*>(liste.GetItem(i));
                a != nullptr && a->GetstartDateGMT() < fin && a->GetendDateGMT() > debut)
                activites.push_back(a);
        return activites;
    }

    // ---- the driver form's reports ----
    // The previews shown, without a window.
    class TApercuRapports final : public IPrevisualisation {
    public:
        void Montre(const TRendu& rendu, const TOptionsPrevisualisation& options) override {
            pages.push_back(static_cast<int>(rendu.Pages.size()));
            maximisees.push_back(options.Maximisee);
        }
        std::vector<int> pages;
        std::vector<bool> maximisees;
    };
    class TChoixPdfRapport final : public IChoixNomFichierRapport {
    public:
        std::optional<TChoixFichierRapport> Choisit(const std::string&, const std::string&, const std::string&) override {
            return TChoixFichierRapport{chemin, chemin + ".xml", false};
        }
        std::string chemin;
    };
    // Reports saved as PDF files of "export" (the setting CP_RaveReportMode=2 read at the start).
    struct TRapportsPdf {
        TRapportsPdf() {
            EnregistreEditions();
            EnregistreFormesRapport();
        }
        ~TRapportsPdf() {
            SetChoixNomFichierRapport(nullptr);
            SetEcrivainMetadonneesRapport(nullptr);
        }
        // After the start: the previews and the file name taken over.
        void Installe(TProgramme& programme, const std::string& pdf) {
            choix.chemin = pdf;
            SetChoixNomFichierRapport(&choix);
            SetEcrivainMetadonneesRapport(nullptr);
            programme.FormMain().Rapports().SetPrevisualisation(&apercu);
        }
        TApercuRapports apercu;
        TChoixPdfRapport choix;
    };
    // The company control's folder: two cards of one driver, one of another, a vehicle-unit
    // transfer, and a disc of a third driver with its metadata and pictures.
    void DossierEntreprise(const std::string& dossier, TDateTime jour) {
        namespace kt = karvelon::testing;
        const auto carte = [&](const std::string& nom, const kt::TitulaireCarte& titulaire, TDateTime debut) {
            temp.WriteFile(dossier + nom, kt::CarteConducteur(titulaire, kt::JoursTypiques(debut, 3),
                                                              {{"AB-123-CD", 0x11, debut + 0.25, debut + 2 + 17.0 / 24}}));
        };
        const kt::TitulaireCarte dupont;
        const kt::TitulaireCarte martin{"MARTIN", "PAUL", "1000000000000B01", 0x11, {1980, 1, 2}};
        carte("A/dupont.ddd", dupont, jour);
        carte("A/dupont_2.ddd", dupont, jour + 3);
        carte("B/martin.ddd", martin, jour + 1);
        temp.WriteFile(dossier + "V/vu.ddd",
                       kt::TransfertVehicule("AB-123-CD", jour + 5.5, kt::JoursTypiques(jour, 5),
                                             {{dupont, 0, jour + 0.25, jour + 17.0 / 24}}));
        const kt::TitulaireCarte durand{"DURAND", "LUC", "1000000000000C01", 0x11, {1975, 3, 4}};
        temp.WriteFile(dossier + "D/driver_metadata.ini", kt::DriverMetadata(durand, 5));
        temp.WriteFile(dossier + "D/Disk_5_metadata.ini", kt::DiskMetadata("06/03/2024", {{"AB-123-CD", "06:00"}}));
        temp.WriteFile(dossier + "D/Disk_5_front.jpg", "JPEG");
        temp.WriteFile(dossier + "D/Disk_5_back.jpg", "JPEG");
    }

    // ---- the driver form's infringement pictures and modifications ----
    // The EU types of continuous driving (internal 1) and daily driving (internal 2).
    static std::vector<TTypeUE> TypesConduiteUE() {
        return {{"C1", "25001", 1}, {"C2", "25002", 1}, {"C3", "25003", 1}, {"B1", "25011", 2}, {"B2", "25012", 2},
                {"B3", "25013", 2}, {"B4", "25014", 2}, {"B5", "25015", 2}, {"B6", "25016", 2}};
    }
    // The current driver's infringement search from the "Infractions" page (those found before
    // replaced); each finding's EU code, start and duration, the form back on its page.
    std::vector<std::string> RechercheInfractions(TFormConducteur& forme) {
        const int page = forme.PageControl().currentIndex();
        forme.PageControl().setCurrentIndex(pgInfractions);
        ProcessEvents();
        if (forme.GetConducteur()->GetrInfraction().Count() > 0)
            dialogs.Answer(mrYes);
        Clic(forme, "BitBtnRechercheInfractions");
        TakeMessages();
        std::vector<std::string> lignes;
        for (TModelObject* objet : forme.BoldListHandleInfraction().Objects()) {
            const auto& i = dynamic_cast<const TInfraction&>(*objet);
            lignes.push_back(i.GetCodeInf_EU() + " " + FormatDateTimeZem("dd/mm/yyyy hh:nn", i.GetDebut(), CurrentZemFormatSettings()) +
                             " " + i.GetDuree());
        }
        forme.PageControl().setCurrentIndex(page);
        ProcessEvents();
        return lignes;
    }
    // On "Graphiques", "Jour": "Modifier" (tab strip), the one activity over debut..fin (UTC) made
    // driving with the day editor's button, "Valider"; the modification's line.
    std::string ModifieEnConduite(TFormConducteur& forme, TDateTime debut, TDateTime fin) {
        forme.PageControl().setCurrentIndex(pgGraphiques);
        forme.PageControlGraphiques().setCurrentIndex(spJour);
        TOngletGraphiques& graphiques = forme.Graphiques();
        emit graphiques.Navigateur().DateChange(DateOf(debut));
        CliqueBouton(forme, "Modifier");
        const std::vector<TEventActivite*> activites = Activites(forme, debut, fin);
        if (activites.size() != 1)
            throw std::logic_error("not one activity to modify");
        TLinkZemBold& lien = forme.GetConducteur()->GetrLinkZemBold();
        CliqueBarreJour(graphiques, debut + (fin - debut) / 2);
        if (!lien.SelectionActivite().IsSelected(activites[0]))
            throw std::logic_error("the click selected another activity");
        QToolButton& conduite = graphiques.ModifActiviteJour().Types().Bouton(atConduite);
        if (!conduite.isEnabled())
            throw std::logic_error("driving button disabled");
        CliqueVisible(conduite);
        if (lien.LignesModif().empty())
            throw std::logic_error("no modification line");
        const std::string ligne = lien.LignesModif().back();
        CliqueBouton(forme, "Valider");
        return ligne;
    }
    // The rows of the list the "Modifications" button shows (the next modal form, whatever the
    // script holds after it).
    std::vector<std::vector<std::string>> ListeModifications(TFormConducteur& forme) {
        std::vector<std::vector<std::string>> lignes;
        executeur.Avant([&](TFormAncetre& liste) { lignes = dynamic_cast<TFormModifActiviteList&>(liste).Lignes(); });
        CliqueVisible(forme.Graphiques().BoutonModifications());
        return lignes;
    }
    // The control closed, the program started again under the SET command line, the stored
    // control opened and the driver form embedded by "Conducteurs" (none without a control).
    TFormConducteur* RouvreConducteursSET() {
        GetFenetrePrincipale()->SetControleOuvert(false);
        Ferme();
        DemarreUtilisateurSET();
        if (Charge() == nullptr)
            return nullptr;
        GetFenetrePrincipale()->SetControleOuvert(true);
        CliqueMenu("Conducteurs");
        return FormeConducteur();
    }
    // The infringement pictures drawn by the common forms while it lives.
    struct TFormesCommunes {
        TFormesCommunes() { EnregistreFormesCommunes(); }
        ~TFormesCommunes() { RetireFormesCommunes(); }
    };

    // ---- the company form's cards, infringements and sheet ----
    // The file chooser of the imports: that file, and the folders asked.
    struct TChoixFichier final : IZemFileChooser {
        bool ChooseFile(const TzemOpenDialogRequest& request, std::string& fileName) override {
            dossiers.push_back(request.InitialDir);
            fileName = fichier;
            return !fichier.empty();
        }
        std::string fichier;
        std::vector<std::string> dossiers;
    };
    // The company form embedded by the main window's menu action.
    TFormEntreprise* FormeEntreprise() {
        CliqueMenu("Entreprise");
        return dynamic_cast<TFormEntreprise*>(programme->FormMain().Cadre().FormeCourante());
    }

    // ---- the vehicle form's reports ----
    // A signed download of the 10th and 11th of March 2024 (both slots, detailed speed): on the
    // 10th DUPONT from 06:00 to 11:00 (100000 to 100200 km), a driving without card from 11:15 to
    // 11:40, MARTIN from 12:00 to 17:00 (100250 to 100400 km); on the 11th DURAND from 06:00 to
    // 17:00 (100400 to 100750 km), his co-driver's work and availability without card; 40 km of
    // detailed speed on the 10th, 20 km on the 11th.
    void VUTroisSessions(const std::string& fichier) {
        namespace kt = karvelon::testing;
        const auto& chaine = kt::TTestCertificateChain::Get();
        chaine.InstallAsTestRoot();
        kt::VuTransferContent contenu = kt::TypicalVuContent(EncodeDateTime(2024, 3, 12, 16, 0));
        contenu.overview.memberStateCertificate = chaine.CACertificate();
        contenu.overview.vuCertificate = chaine.VUCertificate();
        contenu.signer = chaine.VUSigner();
        const auto session = [](const char* nom, const char* prenom, const char* carte, TDateTime debut, TDateTime fin,
                                std::uint32_t kmsDebut, std::uint32_t kmsFin) {
            kt::VuCardIWRecord r;
            r.surname = nom;
            r.firstNames = prenom;
            r.card.number = carte;
            r.insertion = debut;
            r.withdrawal = fin;
            r.odometerAtInsertion = kmsDebut;
            r.odometerAtWithdrawal = kmsFin;
            return r;
        };
        const auto change = [](int slot, bool sansCarte, int activite, int heure, int minute = 0) {
            return kt::ActivityChange(slot, false, sansCarte, activite, heure * 60 + minute);
        };
        const TDateTime dix = EncodeDate(2024, 3, 10);
        kt::VuActivityDay& premier = contenu.days[0];
        premier.odometerAtMidnight = 100000;
        premier.cardRecords = {session("DUPONT", "JEAN", "1000000000000A01", dix + 6.0 / 24, dix + 11.0 / 24, 100000, 100200),
                               session("MARTIN", "PAUL", "1000000000000B01", dix + 0.5, dix + 17.0 / 24, 100250, 100400)};
        premier.changes = {change(0, false, 0, 0),  change(0, false, 3, 6),      change(0, false, 2, 9),
                           change(0, false, 0, 10), change(0, true, 3, 11, 15), change(0, true, 0, 11, 40),
                           change(0, false, 3, 12), change(0, false, 0, 15),     change(1, true, 0, 0)};
        premier.places.clear();
        kt::VuActivityDay& second = contenu.days[1];
        second.odometerAtMidnight = 100400;
        second.cardRecords = {session("DURAND", "LUC", "1000000000000C01", dix + 1 + 6.0 / 24, dix + 1 + 17.0 / 24, 100400, 100750)};
        second.changes = {change(0, false, 0, 0), change(0, false, 3, 6), change(0, false, 2, 10), change(0, false, 0, 17),
                          change(1, true, 0, 0),  change(1, true, 2, 7),  change(1, true, 1, 8),   change(1, true, 0, 9)};
        second.places.clear();
        // Detailed speed at 80 km/h from 06:00 for 30 minutes on the 10th and 15 minutes on the 11th.
        contenu.speed->clear();
        for (auto [debut, minutes] : {std::pair{dix + 6.0 / 24, 30}, std::pair{dix + 1 + 6.0 / 24, 15}})
            for (int m = 0; m < minutes; ++m) {
                kt::VuSpeedBlock bloc;
                bloc.begin = debut + m / 1440.0;
                bloc.speeds.fill(80);
                contenu.speed->push_back(bloc);
            }
        const std::vector<std::uint8_t> octets = kt::MakeVuTransfer(contenu).Build();
        temp.WriteFile("travail/" + fichier, std::string(octets.begin(), octets.end()));
    }
    // A manual entry of the driver (without readings, the form opens on the first day of the
    // period): driving from 08:00 to 09:30 in the vehicle AB123CD from 1000 to 1120 km.
    void SaisieManuelleVehicule(TConducteur& conducteur) {
        TSaisieManuelleMain& saisie = programme->FormMain().Imports().SaisieManuelle();
        saisie.AvantAffichage = [](TFormSaisieManuelle& entree) {
            entree.Montre = [](TFormSaisieManuelle& f) {
                auto& ligne = f.zemActiviteScrollBox->GetLigne(0);
                QTest::keyClicks(&ligne.Champ(TChampLigne::Debut), "0800");
                QTest::keyClicks(&ligne.Champ(TChampLigne::Fin), "0930");
                QTest::keyClick(&ligne.Champ(TChampLigne::Fin), 'c');
                TContexteVehicule& contexte = f.zemActiviteScrollBox->Model().GetLigne(0).Contexte;
                contexte.SetAucuneInfo(false);
                contexte.SetImmatriculation("AB123CD");
                contexte.SetPays(17);
                contexte.SetKmDebut(1000);
                contexte.SetKmFin(1120);
                f.MajLecture();
                return FermeSaisie(f);
            };
        };
        const int lectures = conducteur.GetrLecture().Count();
        CliqueSaisieManuelle();
        EXPECT_EQ(conducteur.GetrLecture().Count(), lectures + 1);
        saisie.AvantAffichage = nullptr;
    }
    // The driver form embedded by "Conducteurs" (registered before the start), on "Activités", its
    // "Saisie manuelle" clicked.
    void CliqueSaisieManuelle() {
        CliqueMenu("Conducteurs");
        TFormConducteur* forme = FormeConducteur();
        ASSERT_NE(forme, nullptr);
        forme->PageControl().setCurrentIndex(pgActivites);
        ProcessEvents();
        CliqueVisible(Champ<QPushButton>(*forme, "BitBtnSaisieManuelle"));
        ProcessEvents();
    }
    // What the vehicle form's reports print, saved to PDF files: "&Activités", then in the
    // "&Kilométrages" dialog "&Edition" and "Edition Anomalies" of the current vehicle, and
    // "&Edition" of the first vehicle entered by hand (the manual vehicles listed first).
    struct TRapportsVehicule {
        std::string Activites;
        std::string Kilometrages;
        std::string Anomalies;
        std::string Manuels;
        std::vector<std::string> VehiculesManuels;
    };
    TRapportsVehicule ImprimeRapportsVehicule(TFormVehicule& forme, TRapportsPdf& rapports) {
        TRapportsVehicule textes;
        const auto imprime = [&](const std::string& nom, const std::function<void()>& action) {
            rapports.choix.chemin = temp.File("export/" + nom + ".pdf");
            dialogs.Answer(mrYes);  // the report saved
            action();
            EXPECT_EQ(TakeMessages().size(), 1u) << nom;
            return std::filesystem::exists(rapports.choix.chemin) ? karvelon::testing::PdfTexte(rapports.choix.chemin)
                                                                   : std::string();
        };
        forme.PageControl().setCurrentIndex(pvActivites);
        ProcessEvents();
        textes.Activites = imprime("activites", [&] { Clic(forme, "BitBtnActivites"); });
        executeur.Ensuite([&](TFormAncetre& dialogue) {
            textes.Kilometrages = imprime("kilometrages", [&] { Clic(dialogue, "BitBtnEdition"); });
            textes.Anomalies = imprime("anomalies", [&] { Clic(dialogue, "BitBtnEditionAnomalies"); });
            auto& kilometrage = dynamic_cast<TFormRapportKilometrageVehicule&>(dialogue);
            kilometrage.SetSource(TFormRapportKilometrageVehicule::SaisieManuelle);
            kilometrage.SetSource(TFormRapportKilometrageVehicule::SaisieManuelle);
            textes.VehiculesManuels = kilometrage.VehiculesManuels();
            auto& liste = Champ<QListWidget>(dialogue, "ListBoxVehicules");
            if (liste.count() == 0)
                return;
            liste.setCurrentRow(0);
            textes.Manuels = imprime("manuels", [&] { Clic(dialogue, "BitBtnEdition"); });
        });
        Clic(forme, "BitBtnKilometrages");
        EXPECT_TRUE(executeur.Termine());
        return textes;
    }
    // The line of a text that holds every word, in this order; empty when none does.
    static std::string LigneAvec(const std::string& texte, const std::vector<std::string>& mots) {
        std::istringstream flux(texte);
        for (std::string ligne; std::getline(flux, ligne);) {
            std::size_t position = 0;
            bool toutes = true;
            for (const std::string& mot : mots) {
                position = ligne.find(mot, position);
                if (position == std::string::npos) {
                    toutes = false;
                    break;
                }
                position += mot.size();
            }
            if (toutes)
                return ligne;
        }
        return {};
    }

    // ---- the driver form's infringement reports, modification list and bulletin ----
    // What a report action printed to a PDF (as ImprimePdf): its text, pages and the number of its
    // pictures at least 600 pixels wide (the infringement charts); the file removed afterwards.
    struct TPdfRapport {
        std::string Texte;
        int Pages = 0;
        int Graphiques = 0;
    };
    TPdfRapport ImprimePdfRapport(const std::function<void()>& action) {
        TPdfRapport pdf;
        pdf.Texte = ImprimePdf(action);
        const std::string chemin = temp.File("travail/bulletin.pdf");
        pdf.Pages = karvelon::testing::PdfPages(chemin);
        std::istringstream lignes(karvelon::testing::PdfImages(chemin));
        for (std::string ligne; std::getline(lignes, ligne);) {
            std::istringstream colonnes(ligne);
            std::string page, numero, type;
            int largeur = 0;
            if (colonnes >> page >> numero >> type >> largeur && type == "image" && largeur >= 600)
                ++pdf.Graphiques;
        }
        std::filesystem::remove(chemin);
        return pdf;
    }

    // The driver form's readings tab: a stored control in ZIP mode into which DUPONT's card is
    // imported, the driver form embedded on "Activités"; nullptr when a step failed.
    TFormConducteur* ActivitesCarteImportee() {
        Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {}}});
        EnregistreFormesConducteur();
        Demarre();
        if (Charge() == nullptr)
            return nullptr;
        Charge()->SetModeZIP(true);
        GetFenetrePrincipale()->SetControleOuvert(true);
        CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700");
        if (!ImporteCarte("dupont.C1B"))
            return nullptr;
        CliqueMenu("Conducteurs");
        TFormConducteur* forme = FormeConducteur();
        if (forme == nullptr)
            return nullptr;
        forme->PageControl().setCurrentIndex(pgActivites);
        ProcessEvents();
        return forme;
    }

    // The stub viewer in the executable's folder: its arguments, one per line, in "arguments".
    void VisionneuseStub() {
        const std::string script = temp.WriteFile(
            "exe/DumpLens", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + temp.File("arguments.part") + "\"\nmv \"" +
                                temp.File("arguments.part") + "\" \"" + temp.File("arguments") + "\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // The stub viewer's arguments, waited for.
    std::string ArgumentsVisionneuse() {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(temp.File("arguments")) && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return temp.ReadFile("arguments");
    }
    // The vehicle form on "Activités" with its first reading selected.
    static TOngletLecturesVehicule& LecturesVehicule(TFormVehicule& forme) {
        forme.PageControl().setCurrentIndex(pvActivites);
        forme.OngletLectures().Lectures().SetCurrentIndex(0);
        ProcessEvents();
        return forme.OngletLectures();
    }
    // The driver form's infringement layer shows the current infringement's finding, paired in
    // the driver link's engine list, inside the chart's window.
    static bool ConstatDessine(TFormConducteur& forme) {
        const TInfraction* courante = forme.GetInfractionCourante();
        const TEventInfraction* constat =
            courante != nullptr ? forme.GetConducteur()->GetrLinkZemBold().LiensInfractions().GetObject(courante) : nullptr;
        const TzemCalqueEventInfractionSimple& calque = forme.CalqueInfraction();
        return constat != nullptr && calque.GetVisible() && calque.Infraction == constat && calque.HasFenetre() &&
               constat->GetstartDateLocal() < calque.Fin() && constat->GetendDateLocal() > calque.Debut();
    }
    // A left click on the day chart's activity bar at that time (UTC), at the bar's foot.
    static void CliqueBarreJour(TOngletGraphiques& graphiques, TDateTime quand) {
        TzemCalqueEventActivite& calque = graphiques.ActiviteJour().ActiviteJourInterne1()->CalqueActivite();
        const QPoint point(calque.EcranX(calque.DateToX(DateGMTToLocal(quand))), calque.EcranY(2));
        QTest::mouseClick(calque.zemConteneur(), Qt::LeftButton, {}, point);
        ProcessEvents();
    }
    // The pixels of an infringement picture in the zigzag's colour.
    static int PixelsZigzag(const QImage& image) {
        return testing::CountPixels(image, image.rect(), ToQColor(GetInfractionColor()));
    }
    // A stored control holding the driver DUPONT, opened from the list with its period from that
    // date, then the driver form embedded with "Conducteurs" (prepare runs on the driver before).
    TFormConducteur* OuvreConducteurStocke(TDateTime debutPeriode, const std::function<void(TConducteur&)>& prepare = {}) {
        Stocke({{"A.XML", EncodeDateTime(2024, 3, 8, 10, 0), "B-100", {{"DUPONT", "Jean"}}}});
        EnregistreFormesConducteur();
        Demarre();
        if (!programme->FormMain().ListeControles().SelectionneFichier("A.XML") || Charge() == nullptr)
            return nullptr;
        GetFenetrePrincipale()->SetControleOuvert(true);
        Charge()->SetDebutPeriodeControle(debutPeriode);
        if (prepare)
            prepare(*Charge()->GetrConducteur()[0]);
        CliqueMenu("Conducteurs");
        return FormeConducteur();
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
    // The header's "Contrôleur" opens the session form, whose "..." opens the controllers' list.
    EnregistreFormesSession();
    executeur.Ensuite([&](TFormAncetre& forme) {
        auto& session = dynamic_cast<TFormSession&>(forme);
        executeur.Avant([&](TFormAncetre& liste) { CreeControleur(liste); });
        CliqueVisible(*Enfant<QToolButton>(session, "SpeedButtonControleur"));
        Prend(Enfant<QComboBox>(session, "BoldComboBoxControleurListe"), "DURAND");
        session.TimerTimer();
        CliqueVisible(session.BitBtn1());
    });
    CliqueVisible(*programme->FormMain().BoutonControleur());
    EXPECT_EQ(executeur.Montrees(), (std::vector<std::string>{"TFormSession", "TFormControleur", "TFormControleurGrade"}));
    EXPECT_TRUE(executeur.Termine());

    EnregistreForme("TFormSession", {});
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
        CliqueVisible(*Enfant<QToolButton>(session, "SpeedButtonControleur"));
        Prend(Enfant<QComboBox>(session, "BoldComboBoxControleurListe"), "DURAND");
        // The French profile asks for the card number: it is the identification shown.
        EXPECT_EQ(Enfant<QLineEdit>(session, "BoldEditControleurIdentification")->text().toStdString(), "1234567890");
        Prend(Enfant<QComboBox>(session, "BoldComboBoxControleurrFETType"), "");
        Enfant<QTabWidget>(session, "zemPageControl")->setCurrentWidget(Enfant<QWidget>(session, "TabSheetLieu"));
        session.RadioButton(3)->click();
        executeur.Avant([&](TFormAncetre& aires) {
            TFormReferenceListe& liste = Liste(aires);
            CliqueVisible(liste.BitBtnCreer());
            Saisit(liste, "Code", "A7");
            Saisit(liste, "Intitule", "Aire du Lac");
            Saisit(liste, "LieuType", "Aire");
            CliqueVisible(liste.BitBtnValider());
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
        });
        CliqueVisible(*Enfant<QToolButton>(session, "SpeedButtonLieuAire"));
        Prend(Enfant<QComboBox>(session, "BoldComboBoxLieuAire"), "Aire du Lac");
        session.move(37, 23);
        session.TimerTimer();
        ASSERT_TRUE(session.BitBtn1().isEnabled()) << session.LabelInfo().text().toStdString();
        CliqueVisible(session.BitBtn1());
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
        CliqueVisible(session.BitBtn2());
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
    DoubleClique(liste, nullptr);  // below the rows
    EXPECT_TRUE(GetFenetrePrincipale()->ControleOuvert());
    EXPECT_EQ(Charge()->GetNumeroBDC(), "B-300");

    DoubleClique(liste, ligne);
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
    DoubleClique(liste, ligne);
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
    CliqueVisible(Champ<QPushButton>(*Recherche(), "BitBtnFind"));
    QTreeWidget& liste = Recherche()->ListView(TOngletRecherche::Controle);
    ASSERT_EQ(liste.topLevelItemCount(), 1);
    temp.WriteFile("travail/Controle/Y.XML",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<modelspace model=\"ModelControle\">\r\n"
                   "<object class=\"Controle\" id=\"1\">\r\n<controleDate><content>abc</content></controleDate>\r\n"
                   "<numeroBDC><content>B-999</content></numeroBDC>\r\n</object>\r\n</modelspace>\r\n");
    CliqueVisible(Champ<QPushButton>(*Recherche(), "BitBtnFind"));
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
    programme->FormMain().activateWindow();
    QApplication::setActiveWindow(&programme->FormMain());
    Touche(Qt::Key_F3);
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
        CliqueVisible(comment.BitBtn1());
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Nom - Prénom obligatoires"});
        Champ<QLineEdit>(comment, "EditNom").setText("DUPONT Jean");
        Champ<QPlainTextEdit>(comment, "MemoCommentaires").setPlainText("doublon");
        CliqueVisible(comment.BitBtn1());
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
        CliqueVisible(donnees.BitBtn1());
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
    CliqueUtilitaire("BitBtnParametresGeneraux");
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
    CliqueUtilitaire("BitBtnParametresGeneraux");
    EXPECT_TRUE(executeur.Termine());
    Ferme();
}

TEST_F(RouteAgentTest, AControlFolderChosenInTheFoldersFormHoldsTheNewControlsAfterARestart) {
    const std::string neuf = temp.File("ailleurs/Controles/");
    std::filesystem::create_directories(neuf);
    Demarre();
    executeur.Ensuite([&](TFormAncetre& forme) {
        executeur.Avant([&](TFormAncetre& choix) {
            dynamic_cast<TFormChoixChemin&>(choix).SetDossier(neuf);
            CliqueVisible(Champ<QPushButton>(choix, "BitBtnValider"));
        });
        CliqueVisible(Champ<QToolButton>(forme, "SpeedButton1"));
        EXPECT_TRUE(dynamic_cast<TFormChemin&>(forme).RepertoireModifie());
        Clique(forme, true);
    });
    dialogs.Answer(mrNo);  // the utilities form offers the restart: later
    CliqueUtilitaire("BitBtnRepertoires");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"La modification du répertoire contrôle ne sera effective qu'aprés le "
                                                       "redémarrage de l'application\r\nVoulez vous redémarrer l'application ?"});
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
        {"BitBtnParametresGeneraux", "TFormParametresGeneraux"}, {"BitBtnStatistiques", "TFormEditionStat"}};
    std::vector<std::string> attendues;
    for (const auto& [nom, classe] : boutons) {
        executeur.Ensuite([](TFormAncetre&) {});
        CliqueVisible(Champ<QPushButton>(utilitaires, nom));
        attendues.push_back(classe);
    }
    EXPECT_EQ(executeur.Montrees(), attendues);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    Ferme();
}

TEST_F(RouteAgentTest, ExpressModeFromTheUtilitiesChangesTheLabelAndIsKeptInTheSettingsFile) {
    Demarre();
    const QString avant = programme->FormMain().LabelMode()->text();
    CliqueVisible(Champ<QPushButton>(Utilitaires(), "BitBtnModeExpress"));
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
                CliqueVisible(Champ<QPushButton>(choix, "BitBtnValider"));
            });
            CliqueVisible(Champ<QToolButton>(forme, "SpeedButton1"));
            Clique(forme, true);
        });
        dialogs.Answer(c.reponse);
        CliqueVisible(Champ<QPushButton>(utilitaires, "BitBtnRepertoires"));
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
    CliqueVisible(Champ<QPushButton>(Utilitaires(), "BitBtnImportAires"));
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
    executeur.Ensuite([&](TFormAncetre& forme) {
        CliqueVisible(*Enfant<QPushButton>(forme, "BitBtnEdition"));
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Aucune statistiques d'infractions sur cette période !"});
    });
    CliqueUtilitaire("BitBtnStatistiques");
    EXPECT_EQ(executeur.Montrees(), std::vector<std::string>{"TFormEditionStat"});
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
            if (bouton->text() == QString::fromUtf8("&Valider") && bouton->isVisible()) CliqueVisible(*bouton);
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
    ASSERT_NE(OuvreControleStocke(EnregistreFormesConducteur), nullptr);
    CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700");
    const auto carte = CarteConducteur("arnaud.C1B", "ARNAUD", "PAUL", "1000000999999900");
    ASSERT_TRUE(ImporteCarte("dupont.C1B"));
    ASSERT_TRUE(ImporteCarte("arnaud.C1B"));
    for (TConducteur* conducteur : Charge()->GetrConducteur())
        conducteur->SetNationalite("Francaise");  // a card has none
    TConducteur& societe = Charge()->GetrConducteur().AddNew();
    societe.SetNom("SOCIETE");
    societe.SetisEntreprise(true);
    CliqueMenu("Conducteurs");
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
    Utilitaires();
    CliqueMenu("Conducteurs");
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
    ASSERT_TRUE(ImporteCarte("dupont.C1B", false));
    ASSERT_TRUE(PompeJusque([&] { return FormeConducteur() != nullptr; }));  // the queued import view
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
    CliqueMenu("Conducteurs");
    TFormConducteur* forme = FormeConducteur();
    ASSERT_NE(forme, nullptr);
    ASSERT_NE(forme->GetConducteur(), nullptr);
    CliqueVisible(forme->BitBtnModifier());
    EXPECT_TRUE(Champ<QLineEdit>(*forme, "EditNom").isReadOnly());
    Prend(&Champ<QComboBox>(*forme, "ComboBoxCivilite"), "M.");
    Prend(&Champ<QComboBox>(*forme, "ComboBoxNationalite"), "Fran");  // a card has none
    auto& remarques = Champ<QPlainTextEdit>(*forme, "MemoRemarques");
    remarques.setFocus();
    QTest::keyClicks(&remarques, "vu au poste");
    CliqueBouton(*forme, "Valider");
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
    CliqueMenu("Conducteurs");
    forme = FormeConducteur();
    ASSERT_NE(forme, nullptr);
    CliqueVisible(forme->BitBtnCreer());
    TConducteur* nouveau = forme->GetConducteur();
    ASSERT_NE(nouveau, nullptr);
    EXPECT_EQ(nouveau->GetNationalite_ID(), GetCodeNationaliteParDefaut());
    EXPECT_EQ(nouveau->GetPermisPays_ID(), GetCodePaysSTRParDefaut());
    EXPECT_EQ(nouveau->GetdcPays_ID(), GetCodePaysSTRParDefaut());
    CliqueBouton(*forme, "Valider");  // born now, by the settings
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Attention ce conducteur a moins de 18 ans",
                                                        "Veuillez saisir un nom et un prénom !"}));
    EXPECT_TRUE(GestionGlobal().GetEnEdition());
    CliqueBouton(*forme, "Annuler");
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// Read result forms and the company-card display
TEST_F(RouteAgentTest, ADriverCardAndAVehicleUnitImportedInteractivelyMakeANewDriverAndVehicle) {
    const FormesLectures formes;
    Demarre();
    ControleStocke();
    GetFenetrePrincipale()->SetControleOuvert(true);
    for (const char* classe : {kFormLectureCarteDC, kFormLectureVU})
        executeur.Ensuite([&, classe](TFormAncetre& forme) {
            ASSERT_EQ(forme.NomClasseForme(), classe);
            const bool carte = forme.NomClasseForme() == kFormLectureCarteDC;
            EXPECT_TRUE(Champ<QRadioButton>(forme, carte ? "RadioButtonNouveauConducteur" : "RadioButtonNouveauVehicule").isChecked());
            CliqueVisible(Champ<QPushButton>(forme, "BitBtnValider"));
        });
    namespace kt = karvelon::testing;
    EXPECT_TRUE(ImporteLecture(true, kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build(), "C_DUPONT.C1B"));
    EXPECT_TRUE(ImporteLecture(false, kt::MakeVuTransfer(kt::TypicalVuContent(EncodeDateTime(2006, 12, 1, 10, 0))).Build(),
                               "M_VU.V1B"));
    EXPECT_EQ(executeur.Montrees(), (std::vector<std::string>{kFormLectureCarteDC, kFormLectureVU}));
    EXPECT_TRUE(executeur.Termine());
    GetFenetrePrincipale()->SetControleOuvert(false);

    Redemarre();
    ASSERT_NE(Charge(), nullptr);
    ASSERT_EQ(Charge()->GetrConducteur().Count(), 1);
    EXPECT_EQ(Charge()->GetrConducteur()[0]->GetNom(), "DUPONT");
    EXPECT_EQ(Charge()->GetrConducteur()[0]->GetrLecture().Count(), 1);
    ASSERT_EQ(Charge()->GetrVehicule().Count(), 1);
    EXPECT_EQ(Charge()->GetrVehicule()[0]->GetImmatriculation(), "AB-123-CD");
    EXPECT_EQ(Charge()->GetrVehicule()[0]->GetrLecture().Count(), 1);
    Ferme();
}

TEST_F(RouteAgentTest, ACompanyCardFromTheTrayIsShownWithoutActivityPagesAndNotStored) {
    const FormesLectures formes;
    Demarre();
    TControle& controle = ControleStocke();
    bool vue = false;
    executeur.Ensuite([&](TFormAncetre& forme) {
        vue = true;
        ASSERT_EQ(forme.NomClasseForme(), kFormAffichageCTRLEntreprise);
        auto& pages = Champ<QTabWidget>(forme, "PageControl1");
        for (const char* page : {"TabSheetMois", "TabSheetSemaine", "TabSheetJour"})
            EXPECT_FALSE(pages.isTabVisible(pages.indexOf(&Champ<QWidget>(forme, page)))) << page;
        EXPECT_TRUE(pages.isTabVisible(pages.indexOf(&Champ<QWidget>(forme, "TabSheetListes"))));
    });
    namespace kt = karvelon::testing;
    programme->FormMain().Imports().Sink().ImportLectureCarteEntreprise(
        kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Company)).Build(), "EC");
    ASSERT_TRUE(PompeJusque([&] { return vue; }));
    EXPECT_TRUE(vue);
    EXPECT_TRUE(executeur.Termine());
    EXPECT_EQ(controle.GetrConducteur().Count(), 0);
    EXPECT_TRUE(programme->Persistance().Controle().AllInstances<TLecture>().empty());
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
        CliqueVisible(dynamic_cast<TFormAncetreDetail&>(options).BitBtn1());
    });
    CliqueVisible(bouton);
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

TEST_F(RouteAgentTest, EveryPageOfTheControlFormIsKeptThroughClosingOpeningAndARestart) {
    TFormControle* forme = &DemarreControle(3);
    TLieuDepartement& departement = Reference().Create<TLieuDepartement>();
    departement.SetCode("9Z");  // not a seeded department
    departement.SetDepartement("Atlantide");
    TLieuCommune& commune = Reference().Create<TLieuCommune>();
    commune.SetCommune("Voiron");
    commune.SetCodePostal("38500");
    commune.SetrLieuDepartement(&departement);
    Reference().Create<TLieuVoie>().SetIntitule("RN 85");
    Reference().Create<TLieuAire>().SetIntitule("Aire du Lac");
    TControleur& nouveau = Reference().Create<TControleur>();
    nouveau.SetNom("DURAND");
    nouveau.SetPrenom("Marie");
    Redemarre();  // the lists as the officer finds them
    forme = &BoutonControle();
    GetSession(Reference()).SetLieuType(3);
    const std::string durand = Reference().AllInstances<TControleur>().at(0)->AsString();
    GestionGlobal().SetNbControleurs(3);
    const auto choisit = [](QComboBox& combo, const char* texte) {
        const int index = combo.findText(QString::fromUtf8(texte));
        ASSERT_GE(index, 0) << texte;
        combo.setCurrentIndex(index);
        emit combo.activated(index);
    };
    const auto page = [&](const char* nom) {
        Champ<QTabWidget>(*forme, "zemPageControl").setCurrentWidget(&Champ<QWidget>(*forme, nom));
    };
    const auto tape = [&](QWidget& champ, const char* texte) {
        QApplication::setActiveWindow(&programme->FormMain());  // as after the control-data form
        champ.setFocus();
        QTest::keyClicks(&champ, QString::fromUtf8(texte));
    };
    const char* const cases[] = {"BoldCheckBoxLocation", "BoldCheckBoxCT3Mois", "BoldCheckBoxPesee", "BoldCheckBoxAVide",
                                 "BoldCheckBoxTransportExceptionnel"};
    // "Transport de personnes" stays read-only: the company carries no passengers.
    const std::pair<const char*, int> groupes[] = {
        {"RadioGroupTypeLocation", 1}, {"RadioGroupTypeTransport", 2}, {"RadioGroupTachygraphe", 3}};

    Cree(*forme);
    Choisit(*forme, "DateTimePickerControleDate", EncodeDate(2024, 5, 14));
    Choisit(*forme, "DateTimePickerDebutPeriode", EncodeDate(2024, 4, 15));
    Tape(*forme, "BoldEditNumeroBDC", "b-78");
    Tape(*forme, "BoldEditImmatriculation", "cd456ef");
    ProcessEvents();
    auto& groupe = Champ<TLocalizerRadioGroup>(*forme, "RadioGroupControleurs");
    ASSERT_EQ(groupe.Buttons().size(), 3u);
    groupe.Buttons()[1]->click();
    choisit(Champ<QComboBox>(*forme, "BoldComboBoxControleur"), durand.c_str());

    page("TabSheetLieu");
    choisit(Champ<QComboBox>(*forme, "BoldComboBoxLieuDepartement"), "9Z  Atlantide");
    choisit(Champ<QComboBox>(*forme, "BoldComboBoxLieuCommune"), "Voiron (38500)");
    choisit(Champ<QComboBox>(*forme, "BoldComboBoxLieuVoie"), "RN 85");
    Champ<QComboBox>(*forme, "ComboBoxTypeVoie").setCurrentText("Nationale");
    tape(Champ<QWidget>(*forme, "BoldMemoLieuDescription"), "au rond-point");

    page("TabSheet1");
    for (const char* nom : cases) {
        auto& boite = Champ<QCheckBox>(*forme, nom);
        QTest::mouseClick(&boite, Qt::LeftButton, {}, QPoint(6, boite.height() / 2));
    }
    for (const auto& [nom, index] : groupes)
        Champ<TLocalizerRadioGroup>(*forme, nom).Buttons()[static_cast<std::size_t>(index)]->click();
    auto& memo = Champ<QPlainTextEdit>(*forme, "MemoObservations");
    tape(memo, "ligne un");
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "ligne deux");

    page("TabSheet2");
    tape(Champ<QWidget>(*forme, "BoldMemoNotes"), "a revoir");
    Clic(*forme, "BitBtnValider");
    EXPECT_EQ(Charge()->GetNotes(), "a revoir");
    EXPECT_EQ(Charge()->GetLieuDescription(), "au rond-point");
    programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
    Clic(*forme, "BitBtnCloturer");
    const std::string fichier = EntreeCourante()->GetFileName();

    const auto verifie = [&](const char* etape) {
        SCOPED_TRACE(etape);
        TControle* c = Charge();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetNumeroBDC(), "B-78");
        EXPECT_EQ(c->GetImmatriculation(), "CD456EF");
        EXPECT_DOUBLE_EQ(c->GetDebutPeriodeControle(), EncodeDate(2024, 4, 15));
        EXPECT_EQ(c->GetrMultiControleurInfo()[1]->GetIntitule(), durand);
        EXPECT_EQ((std::vector<std::string>{c->GetLieuDepartement_Intitule(), c->GetLieuCommune_Intitule(), c->GetLieuVoie(),
                                            c->GetLieuTypeVoie(), c->GetLieuDescription()}),
                  (std::vector<std::string>{"Atlantide", "Voiron", "RN 85", "Nationale", "au rond-point"}));
        EXPECT_TRUE(c->GetLocation() && c->GetCT3Mois() && c->GetPesee() && c->GetAVide() && c->GetTransportExceptionnel());
        EXPECT_EQ((std::vector<int>{c->GetLocationType(), c->GetTransportType(), c->GetTypeTachygraphe()}),
                  (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(c->GetObservationBulletinControle(), "ligne un\r\nligne deux");
        EXPECT_EQ(c->GetNotes(), "a revoir");
        EXPECT_EQ(Champ<QComboBox>(*forme, "BoldComboBoxLieuCommune").currentText().toStdString(), "Voiron (38500)");
        EXPECT_EQ(Champ<QLineEdit>(*forme, "EditTypeVoie").text().toStdString(), "Nationale");
        for (const char* nom : cases) EXPECT_TRUE(Champ<QCheckBox>(*forme, nom).isChecked()) << nom;
        for (const auto& [nom, index] : groupes) EXPECT_EQ(Champ<TLocalizerRadioGroup>(*forme, nom).ItemIndex(), index) << nom;
        EXPECT_EQ(Champ<QPlainTextEdit>(*forme, "MemoObservations").toPlainText().toStdString(), "ligne un\nligne deux");
        EXPECT_EQ(Champ<QPlainTextEdit>(*forme, "BoldMemoNotes").toPlainText().toStdString(), "a revoir");
    };
    const auto ouvre = [&] {
        ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier(fichier));
        Clic(*forme, "BitBtnOuvrir");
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
    GetFenetrePrincipale()->SetControleOuvert(true);
    CliqueMenu("Entreprise");
    auto* forme = dynamic_cast<TFormEntreprise*>(programme->FormMain().Cadre().FormeCourante());
    ASSERT_NE(forme, nullptr);
    ASSERT_EQ(forme->BoldListHandle().Count(), 1);
    CliqueVisible(forme->BitBtnModifier());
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
    CliqueVisible(Champ<QPushButton>(*forme, "BitBtnChronoServices"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                  "Des données ont été trouvées dans Greco, voulez vous écraser les données existantes ?"});
    CliqueVisible(forme->BitBtnValider());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
    SetServiceGreco(nullptr);
    GetFenetrePrincipale()->SetControleOuvert(false);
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

// The vehicle form.
TEST_F(RouteAgentTest, TheVehicleFormShowsTheImportedVehicleWithItsLockAndCalibration) {
    TFormVehicule* forme = VehiculeImporte();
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
    Utilitaires();
    CliqueMenu("Véhicules");
    ASSERT_NE(FormeVehicule(), nullptr);
    EXPECT_EQ(FormeVehicule()->GetVehicule(), GestionGlobal().GetVehiculeCourant());

    // Closed and opened again from its file: listed again, its reading loads.
    ASSERT_NE(RouvreVehicules(), nullptr);
    ASSERT_EQ(FormeVehicule()->BoldListHandle().Count(), 1);
    ASSERT_NE(FormeVehicule()->GetVehicule(), nullptr);
    EXPECT_TRUE(FormeVehicule()->GetVehicule()->GetisLoaded());
    EXPECT_EQ(FormeVehicule()->GetVehicule()->GetrLecture().Count(), 1);
    GetFenetrePrincipale()->SetControleOuvert(false);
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
            if (bouton->text() == QString::fromUtf8("&Valider") && bouton->isVisible()) CliqueVisible(*bouton);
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
    EnregistreFormesConducteur();
    CreeEtValide(DemarreControle(3));
    TConducteur& conducteur = programme->Persistance().Controle().Create<TConducteur>();
    conducteur.SetNom("DUPONT");
    conducteur.SetPrenom("Jean");  // the driver form lets no driver go without them
    conducteur.SetNationalite("Francaise");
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
            return FermeSaisie(f);
        };
    };
    CliqueSaisieManuelle();
    saisie.AvantAffichage = nullptr;
    EXPECT_TRUE(montree);
    ASSERT_EQ(conducteur.GetrLecture().Count(), 1);
    EXPECT_EQ(conducteur.GetrLecture()[0]->GetSourceType(), "MV");
    const TEventList& evenements = conducteur.GetrLinkZemBold().LectureManager().GetEventList(0);
    bool conduite = false;
    for (int i = 0; i < evenements.GetCount(); ++i)
        if (auto* a = dynamic_cast<const TEventActivite*>(evenements.GetItem(i)))
            conduite = conduite || (a->GetTypeActivite() == atConduite &&
                                    std::abs(a->GetendDateGMT() - a->GetstartDateGMT() - 1.5 / 24) < 1e-6);
    EXPECT_TRUE(conduite);
    ValideModeles();
    Clic(BoutonControle(), "BitBtnCloturer");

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

// The vehicle form: editing.
TEST_F(RouteAgentTest, TheVehicleEditedInTheFormIsKeptInTheControlFileAndANewOneNeedsARegistration) {
    ParametresPays("CP_VehiculePaysNonObligatoire=1\nCP_FormVehicule_CategorieObligatoire=0\n"
                   "CP_FormVehicule_CategoriePoidsObligatoire=0\nCP_FormVehicule_SilhouetteObligatoire=0\n"
                   "CP_FormVehicule_VINObligatoire=0\nCP_VehiculeTypeActiviteObligatoire=0\n"
                   "CP_VehiculeTypeTransportObligatoire=0\nCP_NumeroSirenNonBride=0\nCP_AllowTabChangeWhenModification=1\n");
    TFormVehicule* forme = VehiculeImporte();
    ASSERT_NE(forme, nullptr);
    ASSERT_NE(forme->GetVehicule(), nullptr);
    CliqueVisible(forme->BitBtnModifier());
    ProcessEvents();
    EXPECT_TRUE(Champ<QLineEdit>(*forme, "BoldEditImmatriculation").isReadOnly());
    forme->BoutonRadio(1002)->click();  // "Non conforme" on "Dispositif de freinage"
    Champ<QCheckBox>(*forme, "BoldCheckBoxMarchandiseDangereuse").click();
    ASSERT_TRUE(forme->PageControl().isTabVisible(pvMarchandise));
    forme->BoutonRadio(2000)->click();  // "Contrôlé" on row 0 of "Documents de bord"
    Tape(*forme, "MaskEditNumeroSiren", "732829320");
    Tape(*forme, "BoldEditRemorque1Immatriculation", "xy-987-zt");
    TModelListHandle& pays = forme->ListePays(1);
    int belgique = -1;
    for (int i = 0; i < pays.Count(); ++i)
        if (dynamic_cast<TPays*>(pays.At(i))->GetCodeAlpha() == "B")
            belgique = i;
    ASSERT_GE(belgique, 0);
    auto& combo = Champ<QComboBox>(*forme, "BoldComboBoxRemorque1Pays");
    combo.setCurrentIndex(belgique);
    emit combo.activated(belgique);
    ProcessEvents();
    CliqueVisible(forme->BitBtnValider());
    ProcessEvents();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_FALSE(GestionGlobal().GetEnEdition());

    // Closed and opened again from its file.
    forme = RouvreVehicules();
    ASSERT_NE(forme, nullptr);
    ASSERT_EQ(forme->BoldListHandle().Count(), 1);
    TVehicule* v = forme->GetVehicule();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetCTFreinage(), "NCO");
    EXPECT_TRUE(v->GetMarchandiseDangereuse());
    EXPECT_EQ(v->GetMDResuDocuments(), "COK");
    EXPECT_EQ(v->GetMDDocumentsCertificatConducteur(), "COK");
    EXPECT_EQ(v->GetProprietaireSIREN(), "732829320");
    EXPECT_EQ(v->GetRemorque1Immatriculation(), "XY-987-ZT");
    EXPECT_EQ(v->GetRemorque1Pays_ID(), "B");
    EXPECT_EQ(v->GetRemorque1Pays(), "B - Belgique");
    EXPECT_TRUE(v->GetisLoaded());
    EXPECT_EQ(v->GetrLecture().Count(), 1);

    // An office control: a new vehicle without a registration is refused, "Annuler" leaves the file.
    ASSERT_LT(Charge()->GetLieuType(), 2);
    const auto lit = [](const std::string& fichier) {
        std::ifstream in(fichier, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string fichier = programme->Persistance().GetControleXMLFileName();
    const std::string avant = lit(fichier);
    CliqueVisible(forme->BitBtnCreer());
    ProcessEvents();
    CliqueVisible(forme->BitBtnValider());
    ProcessEvents();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Immatriculation obligatoire"});
    EXPECT_EQ(forme->PageControl().currentIndex(), pvIdentite);
    EXPECT_TRUE(GestionGlobal().GetEnEdition());
    CliqueVisible(forme->BitBtnAnnuler());
    ProcessEvents();
    EXPECT_EQ(Charge()->GetrVehicule().Count(), 1);
    EXPECT_EQ(lit(fichier), avant);
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The driver form's infringements.
TEST_F(RouteAgentTest, InfringementsFoundOnAnImportedCardAreListedAndADeletionOutlivesARestart) {
    DemarreAvecCarteImportee(TypesConduiteUE());
    TFormConducteur* forme = &OngletInfractions();
    ASSERT_NE(forme->GetConducteur(), nullptr);
    Clic(*forme, "BitBtnRechercheInfractions");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    // 5 h 30 without a break: 1 h over 4 h 30, no rest in it; 11 h in the day: 1 h over 10 h.
    EXPECT_EQ(LignesInfractions(*forme), (std::vector<std::string>{"C2 25002 120 ok", "B4 25014 120 ok"}));
    EXPECT_TRUE(ConstatCourant(*forme));

    // The current one deleted after the question, and the control validated.
    forme->BoldListHandleInfraction().SetCurrentIndex(0);
    dialogs.Answer(mrYes);
    Clic(*forme, "BitBtnSupprimerInfraction");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Etes-vous sur de vouloir supprimer cette infraction ?"});
    const std::vector<std::string> restantes = LignesInfractions(*forme);
    EXPECT_EQ(restantes, std::vector<std::string>{"B4 25014 120 ok"});
    ValideModeles();

    forme = &RedemarreSurInfractions();
    EXPECT_EQ(LignesInfractions(*forme), restantes);
    EXPECT_TRUE(ConstatCourant(*forme));
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// A manual infringement typed in the entry form, kept with its type's amount through a restart
// and a search that keeps the manual ones.
TEST_F(RouteAgentTest, AManualInfringementTypedInTheEntryFormOutlivesARestartAndASearch) {
    DemarreAvecCarteImportee({{"C2", "25002", 1}, {"B4", "25014", 2}, {"", "30001", 0, 150}});
    TFormConducteur* forme = &OngletInfractions();
    // First in line: the automatic import showed no read result form.
    executeur.Avant([](TFormAncetre& saisie) {
        Champ<QLineEdit>(saisie, "EditRecherche").setText("30001");
        Clic(saisie, "BitBtnRechercher");
        Tape(saisie, "EditDateDebut", "28/11/2006");
        Tape(saisie, "EditHeureDebut", "09:00");
        Tape(saisie, "EditDateFin", "28/11/2006");
        Tape(saisie, "EditHeureFin", "10:30");
        Clic(saisie, "BitBtnOk");
    });
    Clic(*forme, "BitBtnAjouterInfraction");
    EXPECT_EQ(executeur.Montrees().back(), "TFormSaisieInfraction");
    EXPECT_EQ(LignesInfractions(*forme), std::vector<std::string>{" 30001 150 ok"});
    TInfraction* saisie = forme->GetInfractionCourante();
    ASSERT_NE(saisie, nullptr);
    EXPECT_EQ(saisie->GetDuree(), "01:30");
    EXPECT_EQ(saisie->GetObjet(), "Constat 30001");

    forme = &RedemarreSurInfractions();
    ASSERT_EQ(LignesInfractions(*forme), std::vector<std::string>{" 30001 150 ok"});
    EXPECT_FALSE(forme->GetInfractionCourante()->GetAutomatique());
    EXPECT_DOUBLE_EQ(forme->GetInfractionCourante()->GetDebutLocal(), EncodeDateTime(2006, 11, 28, 9, 0));
    dialogs.Answer(mrNo);
    Clic(*forme, "BitBtnRechercheInfractions");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Voulez-vous supprimer les infractions saisies actuelles ?"});
    EXPECT_EQ(LignesInfractions(*forme), (std::vector<std::string>{" 30001 150 ok", "C2 25002 120 ok", "B4 25014 120 ok"}));
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The control bulletin
TEST_F(RouteAgentTest, TheRoadsideCheckFormOfAnImportedCardPrintsTheOdometerAndTheLastDownloads) {
    ParametresPays("CP_RaveReportMode=2\nCP_BDC_SUI2=1\n");
    Stocke({{"A.XML", EncodeDateTime(2006, 11, 30, 12, 0), "B-100", {}}});
    EnregistreEditions();
    EnregistreFormesRapport();
    formeControleEnregistree.emplace();
    Demarre();
    ASSERT_NE(Charge(), nullptr);
    OuvreParFormeControle();
    const auto carte = CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700");
    ASSERT_TRUE(ImporteCarte("dupont.C1B"));
    VUGenere("camion.DDD");
    ASSERT_TRUE(ImporteVU("camion.DDD"));
    Charge()->SetDebutPeriodeControle(EncodeDate(2006, 11, 28));
    {
        platform::SettingsStore store(platform::SettingsScope::User);
        store.OpenKey("Software\\Zem\\TORVA\\LANG", true);
        store.WriteInteger("ModeApplication", 2);
    }
    const std::string texte = ImprimeBulletin();
    const auto date = [](TDateTime d) { return FormatDateTimeZem("ddddd tt", d, CurrentZemFormatSettings()); };
    // The card's first vehicle use starts at 100000 km.
    for (const std::string& attendu : {std::string("Roadside Check Form"), std::string("DUPONT"), std::string("100000"),
                                       date(carte.lastCardDownload), date(EncodeDateTime(2024, 3, 12, 16, 0))})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The control form's reports
TEST_F(RouteAgentTest, TheCompanyReportOfTheControlFormListsBothImportedDriversKeptInfringements) {
    ASSERT_NE(ControleDeuxConducteurs(), nullptr);
    TControle& controle = *Charge();
    // Each driver's search in the driver form: continuous driving (C2) and daily driving (B4) on
    // the 28th; DUPONT's daily driving then not kept.
    TFormConducteur* conducteurs = &OngletInfractions();
    for (TConducteur* conducteur : controle.GetrConducteur()) {
        conducteurs->BoldListHandle().SetCurrentElement(conducteur);
        ProcessEvents();
        EXPECT_EQ(RechercheInfractions(*conducteurs).size(), 2u) << conducteur->GetNom();
    }
    std::map<std::string, std::string> intitules;  // by EU code
    for (TConducteur* conducteur : controle.GetrConducteur()) {
        conducteur->SetNationalite("Francaise");  // asked by the driver form before another form opens
        for (TInfraction* infraction : conducteur->GetrInfraction()) {
            ASSERT_TRUE(infraction->GetFlagOk());
            intitules[infraction->GetCodeInf_EU()] = infraction->GetIntitule();
            if (conducteur->GetNom() == "DUPONT" && infraction->GetCodeInf_EU() == "B4")
                infraction->SetFlagOk(false);
        }
    }
    ASSERT_EQ(intitules.size(), 2u);
    ASSERT_NE(intitules["C2"], intitules["B4"]);

    // Back to the control form by its menu button.
    CliqueMenu("Contrôle");
    TFormControle* forme = dynamic_cast<TFormControle*>(programme->FormMain().Cadre().FormeCourante());
    ASSERT_NE(forme, nullptr);
    auto& pages = Champ<QTabWidget>(*forme, "zemPageControl");
    pages.setCurrentWidget(forme->findChild<QWidget*>("TabSheet1"));
    ProcessEvents();
    ASSERT_TRUE(Champ<QPushButton>(*forme, "BitBtnResume").isVisible());
    const std::string texte = ImprimePdf([&] { Clic(*forme, "BitBtnResume"); });
    for (const char* attendu : {"Rapport d'infractions entreprise", "DUPONT", "ARNAUD"})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
    // Both drivers' C2, only ARNAUD's B4, each once more in the control's totals.
    const auto occurrences = [&](const std::string& mot) {
        int n = 0;
        for (std::size_t ici = texte.find(mot); ici != std::string::npos; ici = texte.find(mot, ici + mot.size())) ++n;
        return n;
    };
    EXPECT_EQ(occurrences(intitules["C2"]), 3) << texte;
    EXPECT_EQ(occurrences(intitules["B4"]), 2) << texte;
    const std::size_t arnaud = texte.find("ARNAUD");
    const std::size_t dupont = texte.find("DUPONT");
    const std::size_t b4 = texte.find(intitules["B4"]);
    EXPECT_TRUE(arnaud < dupont ? b4 > arnaud && b4 < dupont : b4 > arnaud) << texte;
    Clic(*forme, "BitBtnCloturer");
    Ferme();
}

// The driver form's charts (TFormConducteur, "Graphiques").
TEST_F(RouteAgentTest, AnActivityCorrectedOnTheDayChartIsReplayedWithItsCommentAfterTheControlIsOpenedAgain) {
    // The rights-controlled country asks for the comment and shows the list of modifications.
    temp.WriteFile("travail/Karvelon.INI", "[PARAM]\nCountry=SET\n");
    StockeControleCarte("A.XML", EncodeDate(2006, 11, 1), "UE");
    EnregistreFormesConducteur();
    SetDemandeCommentaireModifications([](QWidget*, const std::string&) -> std::optional<std::string> { return "Pause oubliee"; });
    const TDateTime dix = EncodeDateTime(2006, 11, 29, 10, 0);
    TypesInfractionUE(TypesConduiteUE());
    regleUE.emplace();
    DemarreUtilisateurSET();
    ASSERT_NE(Charge(), nullptr);
    GetFenetrePrincipale()->SetControleOuvert(true);
    CliqueMenu("Conducteurs");
    TFormConducteur* forme = FormeConducteur();
    ASSERT_NE(forme, nullptr);
    TConducteur& conducteur = *forme->GetConducteur();
    conducteur.SetPrenom("JEAN");
    conducteur.SetNationalite("Francaise");
    const std::vector<std::string> brutes = RechercheInfractions(*forme);
    forme->PageControl().setCurrentIndex(pgGraphiques);
    forme->PageControlGraphiques().setCurrentIndex(spJour);
    TOngletGraphiques& graphiques = forme->Graphiques();
    emit graphiques.Navigateur().DateChange(EncodeDate(2006, 11, 29));
    CliqueBouton(*forme, "Modifier");  // the tab-strip "Modifier"
    const std::vector<TEventActivite*> travail = Activites(*forme, dix, dix + 1.0 / 24);
    ASSERT_EQ(travail.size(), 1u);
    ASSERT_EQ(travail[0]->GetTypeActivite(), atTravail);
    CliqueBarreJour(graphiques, dix + 0.5 / 24);  // the work bar 10:00-11:00
    ASSERT_TRUE(conducteur.GetrLinkZemBold().SelectionActivite().IsSelected(travail[0]));
    ASSERT_TRUE(graphiques.ModifActiviteJour().Types().Bouton(atConduite).isEnabled());
        ProcessEvents();
    CliqueVisible(graphiques.ModifActiviteJour().Types().Bouton(atConduite));
    ASSERT_EQ(conducteur.GetrLinkZemBold().LignesModif().size(), 1u);
    const std::string ligne = conducteur.GetrLinkZemBold().LignesModif()[0];
    EXPECT_EQ(conducteur.GetrModifActiviteNew().Count(), 1);
    CliqueBouton(*forme, "Valider");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_TRUE(forme->EstEnConsultation());

    // "Modifications" lists it with the command line's user.
    std::vector<std::vector<std::string>> lignes;
    executeur.Ensuite([&](TFormAncetre& liste) { lignes = dynamic_cast<TFormModifActiviteList&>(liste).Lignes(); });
    CliqueVisible(graphiques.BoutonModifications());
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_NE(lignes[1][0].find("(Brigade 12)"), std::string::npos) << lignes[1][0];
    // The findings of the card with the modification made directly.
    const std::vector<std::string> directes = RechercheInfractions(*forme);

    ASSERT_NE(RouvreConducteursSET(), nullptr);
    TConducteur& relu = *FormeConducteur()->GetConducteur();
    ASSERT_TRUE(relu.GetisLoaded());
    ASSERT_EQ(relu.GetrLinkZemBold().LignesModif().size(), 1u);
    EXPECT_EQ(relu.GetrLinkZemBold().LignesModif()[0], ligne);
    EXPECT_NE(relu.GetrLinkZemBold().LectureManager().GetEventList(0).FindActiviteByID(std::stoi(ligne.substr(0, 10))), nullptr);
    EXPECT_EQ(relu.GetrLinkZemBold().NbModifsAppliquees, 1);
    // Driving without a break from 06:00 to 17:00.
    const TDateTime six = EncodeDateTime(2006, 11, 29, 6, 0);
    const std::vector<TEventActivite*> journee = Activites(*FormeConducteur(), six, six + 11.0 / 24);
    ASSERT_FALSE(journee.empty());
    for (const TEventActivite* a : journee)
        EXPECT_EQ(a->GetTypeActivite(), atConduite) << a->GetstartDateGMT();
    const std::string commentaires = DecodeCommentaires(relu.GetCommentModifications());
    EXPECT_NE(commentaires.find(" - Brigade 12 :\r\nPause oubliee\r\n\r\n"), std::string::npos) << commentaires;
    EXPECT_EQ(relu.GetrModifActiviteNew().Count(), 1);
    // The replayed modification gives the same findings, not those of the card as read.
    const std::vector<std::string> rejouees = RechercheInfractions(*FormeConducteur());
    EXPECT_FALSE(rejouees.empty());
    EXPECT_FALSE(brutes.empty());
    EXPECT_EQ(rejouees, directes);
    EXPECT_NE(rejouees, brutes);
    SetDemandeCommentaireModifications({});
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The manual entry of a driver from the driver form.
TEST_F(RouteAgentTest, ADriversEntriesFromTheDriverFormAreKeptAndTheLastOnesVehicleComesBackInTheForm) {
    ASSERT_NE(OuvreConducteurStocke(EncodeDateTime(2024, 3, 4, 6, 0)), nullptr);
    TConducteur* conducteur = GestionGlobal().GetConducteurCourant();
    ASSERT_NE(conducteur, nullptr);

    struct Vu {
        TDateTime date;
        std::string immatriculation;
        std::int32_t km;
    };
    std::vector<Vu> vus;
    TSaisieManuelleMain& saisie = programme->FormMain().Imports().SaisieManuelle();
    saisie.AvantAffichage = [&](TFormSaisieManuelle& entree) {
        entree.Montre = [&](TFormSaisieManuelle& f) {
            ShowActive(f);
            ProcessEvents();
            vus.push_back({f.GetDateSaisie(), f.ContexteVehicule().GetImmatriculation(), f.ContexteVehicule().GetKmDebut()});
            auto& ligne = f.zemActiviteScrollBox->GetLigne(0);
            QTest::keyClicks(&ligne.Champ(TChampLigne::Debut), "0800");
            QTest::keyClicks(&ligne.Champ(TChampLigne::Fin), "0930");
            QTest::keyClick(&ligne.Champ(TChampLigne::Fin), 'c');
            TContexteVehicule& contexte = f.zemActiviteScrollBox->Model().GetLigne(0).Contexte;
            if (vus.size() == 1) {
                contexte.SetAucuneInfo(false);
                contexte.SetImmatriculation("AB123CD");
                contexte.SetPays(17);
                contexte.SetKmDebut(1000);
                contexte.SetKmFin(1120);
                f.MajLecture();
            }
            ProcessEvents();
            EXPECT_TRUE(f.BitBtnValider->isEnabled());
            return FermeSaisie(f);
        };
    };
    // Twice the driver form's "Saisie manuelle".
    for (int i = 0; i < 2; ++i) {
        const int lectures = conducteur->GetrLecture().Count();
        CliqueSaisieManuelle();
        ASSERT_EQ(conducteur->GetrLecture().Count(), lectures + 1);
        EXPECT_EQ(conducteur->GetrLecture()[lectures]->GetSourceType(), "MV");
    }
    saisie.AvantAffichage = nullptr;
    ASSERT_EQ(vus.size(), 2u);
    // Without readings the entry starts on the control period's day; then one day after the date given.
    EXPECT_DOUBLE_EQ(vus[0].date, EncodeDate(2024, 3, 4));
    EXPECT_EQ(vus[0].immatriculation, "");
    EXPECT_DOUBLE_EQ(vus[1].date, EncodeDate(2024, 3, 5));
    EXPECT_EQ(vus[1].immatriculation, "AB123CD");  // the last manual reading's vehicle
    EXPECT_EQ(vus[1].km, 1120);
    EXPECT_EQ(JoursActivites(*conducteur).size(), 2u);
    ValideModeles();
    GetFenetrePrincipale()->SetControleOuvert(false);

    Redemarre();
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier("A.XML"));
    ASSERT_NE(Charge(), nullptr);
    ASSERT_EQ(Charge()->GetrConducteur().Count(), 1);
    TConducteur& relu = *Charge()->GetrConducteur()[0];
    ASSERT_EQ(relu.GetrLecture().Count(), 2);
    for (TLecture* lecture : relu.GetrLecture()) EXPECT_EQ(lecture->GetSourceType(), "MV");
    TzemAnalyse analyse;
    relu.Remplissage(&analyse);  // the stored entries read back
    EXPECT_EQ(JoursActivites(relu).size(), 2u);
    Ferme();
}

// The control form's export of the control's files.
TEST_F(RouteAgentTest, TheFilesExportedFromTheControlFormAreTheImportedFilesUnpacked) {
    namespace fs = std::filesystem;
    const std::string phrase = GetZip1BPassPhrase();
    SetZip1BPassPhrase("phrase");
    CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700");
    CarteConducteur("arnaud.C1B", "ARNAUD", "PAUL", "1000000999999900");
    const std::string arnaud = temp.ReadFile("travail/arnaud.C1B");
    temp.WriteFile("travail/arnaud.C1Z",
                   std::span<const std::uint8_t>(karvelon::testing::PackTacho1B(
                       std::vector<std::uint8_t>(arnaud.begin(), arnaud.end()), "phrase")));
    VUGenere("M_AB123.DDD");
    const std::multiset<std::string> attendus = {temp.ReadFile("travail/dupont.C1B"), arnaud,
                                                 temp.ReadFile("travail/M_AB123.DDD")};
    const auto importe = [&](const std::string& fichier, bool carte) {
        TArgumentsImport arguments;
        arguments.Path = temp.File("travail/" + fichier);
        arguments.SourceType = carte ? "CF" : "TF";
        arguments.Automatique = true;
        arguments.NoWarning = true;
        return carte ? GetImportControle()->ImportLectureCarte(arguments) : GetImportControle()->ImportLectureVU(arguments);
    };
    const auto utilitaires = [&](TFormControle& forme) -> QPushButton& {
        Champ<QTabWidget>(forme, "zemPageControl").setCurrentWidget(&Champ<QWidget>(forme, "TabSheet2"));
        return Champ<QPushButton>(forme, "BitBtnExporterFichiers");
    };

    for (const int lieuType : {1, 3}) {  // an office control is kept in ZIP mode, a road one is not
        SCOPED_TRACE(lieuType);
        const std::string dossier = temp.File("export" + std::to_string(lieuType) + "/");
        fs::create_directories(dossier);
        TFormControle* forme = &DemarreControle(lieuType);
        EXPECT_FALSE(utilitaires(*forme).isEnabled());
        CreeEtValide(*forme);
        EXPECT_TRUE(utilitaires(*forme).isEnabled());
        ASSERT_TRUE(importe("dupont.C1B", true));
        ASSERT_TRUE(importe("arnaud.C1Z", true));
        ASSERT_TRUE(importe("M_AB123.DDD", false));
        TakeMessages();
        ASSERT_NE(Charge(), nullptr);
        EXPECT_EQ(Charge()->GetModeZIP(), lieuType < 2);

        forme = &BoutonControle();
        executeur.Ensuite([&](TFormAncetre& choix) {
            dynamic_cast<TFormChoixChemin&>(choix).SetDossier(dossier);
            CliqueVisible(Champ<QPushButton>(choix, "BitBtnValider"));
        });
        CliqueVisible(utilitaires(*forme));
        EXPECT_TRUE(executeur.Termine());
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"3 fichier(s) exportés avec succés"});
        std::multiset<std::string> ecrits;
        for (const auto& entree : fs::directory_iterator(dossier)) {
            EXPECT_NE(entree.path().filename().string(), "CtrlEntreprise.DAT");
            ecrits.insert(temp.ReadFile("export" + std::to_string(lieuType) + "/" + entree.path().filename().string()));
        }
        EXPECT_EQ(ecrits, attendus);
        EXPECT_EQ(GetPoste(Reference()).GetCheminExport(), dossier);

        Clic(*forme, "BitBtnCloturer");
        EXPECT_FALSE(utilitaires(*forme).isEnabled());
        Ferme();
    }
    SetZip1BPassPhrase(phrase);
}

// The driver form's reports (TFormConducteur)
TEST_F(RouteAgentTest, TheActivityReportOfAnImportedCardPrintsItsDaysAndItsWeekToAPdf) {
    ParametresPays("CP_RaveReportMode=2\n");
    TRapportsPdf rapports;
    Stocke({{"A.XML", EncodeDateTime(2006, 12, 1, 10, 0), "B-300", {}}});
    EnregistreFormesConducteur();
    Demarre();
    std::filesystem::create_directories(temp.File("export"));
    GetPoste(Reference()).SetCheminExport(temp.File("export"));
    rapports.Installe(*programme, temp.File("export/activites.pdf"));
    ASSERT_NE(Charge(), nullptr);
    GetFenetrePrincipale()->SetControleOuvert(true);
    CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700");
    ASSERT_TRUE(ImporteCarte("dupont.C1B"));
    // A roadside control from Monday 27 November 2006 to its date.
    Charge()->SetLieuType(3);
    Charge()->SetDebutPeriodeControle(EncodeDate(2006, 11, 27));
    Charge()->SetControleDate(EncodeDateTime(2006, 12, 1, 10, 0));
    CliqueMenu("Conducteurs");
    TFormConducteur* forme = FormeConducteur();
    ASSERT_NE(forme, nullptr);
    ASSERT_EQ(NomsConducteurs(*forme), std::vector<std::string>{"DUPONT"});

    dialogs.Answer(mrYes);  // the report saved
    Clic(*forme, "BitBtnRapportActivites");
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(rapports.apercu.maximisees, std::vector<bool>{true});
    const std::string pdf = temp.File("export/activites.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(karvelon::testing::PdfPages(pdf), 1);
    const std::string texte = karvelon::testing::PdfTexte(pdf);
    for (const char* attendu : {"Rapport d'activités conducteur", "DUPONT", "JEAN", "B-300", "Date Début", "Date Fin",
                                "Conduite", "Travail", "Amplitude", "Rep./24", "Conduite sur 2 semaines", "Contrôle N°"})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
    // One line a day: the 29th from 06:00 to 17:00 (UTC, in the workstation's local time) with
    // 10 h of driving and 1 h of work; the first and last days of the period empty.
    const auto ligne = [&texte](const std::string& debut) {
        std::istringstream flux(texte);
        for (std::string l; std::getline(flux, l);)
            if (const auto position = l.find_first_not_of(' '); position != std::string::npos && l.compare(position, debut.size(), debut) == 0)
                return l;
        return std::string();
    };
    const std::string jour = DateText(EncodeDate(2006, 11, 29));
    const auto heure = [](int h) { return ZemTimeToStr(DateGMTToLocal(EncodeDateTime(2006, 11, 29, h, 0))); };
    EXPECT_THAT(ligne(jour), ::testing::MatchesRegex(" *" + jour + " +" + heure(6) + " +" + jour + " +" + heure(17) + " +" +
                                                     DureeText(10.0 / 24) + " +" + DureeText(1.0 / 24) + " .*"))
        << texte;
    for (const int vide : {27, 31})
        EXPECT_THAT(ligne(DateText(EncodeDate(2006, 11, 27) + (vide - 27))),
                    ::testing::MatchesRegex(" *[^ ]+( +-){12}.*")) << vide;
    EXPECT_NE(texte.find(DureeText(30.0 / 24)), std::string::npos);  // the week's driving
    std::size_t semaines = 0;
    for (std::size_t p = texte.find("Conduite sur 2 semaines"); p != std::string::npos;
         p = texte.find("Conduite sur 2 semaines", p + 1))
        ++semaines;
    EXPECT_EQ(semaines, 1u);
    // The day rows are gone after the run; the week stays until the next report.
    EXPECT_TRUE(programme->Persistance().Controle().AllInstances<TRapportActiviteJour>().empty());
    EXPECT_EQ(forme->GetConducteur()->GetrRapportActiviteSemaine().Count(), 1);
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The control form's company-control preparation page.
TEST_F(RouteAgentTest, ACompanyControlPreparedFromAFolderKeepsItsTicksItsHoldersAndItsArchive) {
    const TDateTime jour = EncodeDate(2024, 3, 4);
    DossierEntreprise("societe/", jour);
    TFormControle& forme = DemarreControle(1);
    CreeEtValide(forme);
    TControle* controle = Charge();
    ASSERT_NE(controle, nullptr);
    ASSERT_TRUE(controle->GetModeZIP());
    controle->SetDebutPeriodeControle(jour);
    controle->SetFinPeriodeControle(jour + 6);
    Champ<QTabWidget>(forme, "zemPageControl").setCurrentWidget(&Champ<QWidget>(forme, "TabSheet7"));
    TFormControleEntreprise& page = forme.PageEntreprise();

    // The folder through the chooser, then a source of it.
    executeur.Ensuite([&](TFormAncetre& f) {
        auto& choix = dynamic_cast<TFormChoixChemin&>(f);
        choix.SetDossier(temp.File("societe"));
        CliqueVisible(Champ<QPushButton>(choix, "BitBtnValider"));
    });
    CliqueVisible(Champ<QToolButton>(page, "BitBtnRepertoire"));
    EXPECT_TRUE(executeur.Termine());
    EXPECT_EQ(Champ<QLineEdit>(page, "EditRepertoire").text().toStdString(), temp.File("societe/"));
    CliqueVisible(Champ<QToolButton>(page, "BitBtnInserer"));
    ASSERT_EQ(controle->GetrSourceControleEntreprise().Count(), 1);
    CliqueVisible(Champ<QPushButton>(page, "BitBtnAnalyse"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    TModeleArbreEntreprise& arbre = page.Conducteurs();
    ASSERT_EQ(arbre.rowCount(), 3);  // Dupont, Durand, Martin
    EXPECT_EQ(page.Vehicules().rowCount(), 1);

    // One card of Dupont unticked.
    const auto noeudFichier = [&](const std::string& nom) {
        for (int i = 0; i < arbre.rowCount(); ++i)
            for (int j = 0; j < arbre.rowCount(arbre.index(i, 0)); ++j) {
                const QModelIndex index = arbre.index(j, 0, arbre.index(i, 0));
                if (arbre.data(index, Qt::DisplayRole).toString().toStdString() == nom) return index;
            }
        return QModelIndex();
    };
    ASSERT_TRUE(noeudFichier("dupont_2.ddd").isValid());
    ASSERT_TRUE(arbre.setData(noeudFichier("dupont_2.ddd"), Qt::Unchecked, Qt::CheckStateRole));
    // Each period of the other party in the driver tree: its text and its state; the first's index.
    const auto etatsPeriodes = [&](QModelIndex* premiere) {
        std::vector<std::string> etats;
        const std::function<void(const QModelIndex&)> parcours = [&](const QModelIndex& parent) {
            for (int i = 0; i < arbre.rowCount(parent); ++i) {
                const QModelIndex index = arbre.index(i, 0, parent);
                const TTreeObject objet = arbre.ObjectOf(arbre.NodeOf(index));
                if (auto* const* periode = std::get_if<TPeriodeAutreControlable*>(&objet)) {
                    if (premiere != nullptr && !premiere->isValid()) *premiere = index;
                    etats.push_back(arbre.data(index, Qt::DisplayRole).toString().toStdString() + " " +
                                    std::to_string(int{(*periode)->GetEtatAutreControlable()}));
                }
                parcours(index);
            }
        };
        parcours(QModelIndex());
        return etats;
    };
    // "Changer l'état" on the first period of the driver tree.
    QModelIndex periode;
    const std::vector<std::string> etatsInitiaux = etatsPeriodes(&periode);
    ASSERT_TRUE(periode.isValid());
    auto& vue = Champ<QTreeView>(page, "VirtualStringTreeConducteur");
    Champ<QTabWidget>(page, "PageControlEntreprise").setCurrentWidget(vue.parentWidget());
    vue.setCurrentIndex(periode);
    page.ChangeEtat();
    const std::vector<std::string> etatsAvant = etatsPeriodes(nullptr);
    ASSERT_NE(etatsAvant, etatsInitiaux);
    CliqueVisible(Champ<QPushButton>(page, "BitBtnImportation"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_TRUE(controle->GetExportCTRLEntrepriseDejaFait());
    const auto verifie = [&](const TControle& lu) {
        std::set<std::string> noms;
        for (const TConducteur* c : lu.GetrConducteur())
            if (!c->GetisEntreprise()) noms.insert(c->GetNom());
        EXPECT_EQ(noms, (std::set<std::string>{"DUPONT", "DURAND", "MARTIN"}));
        ASSERT_EQ(lu.GetrVehicule().Count(), 1);
        EXPECT_EQ(lu.GetrVehicule()[0]->GetrLecture().Count(), 1);
    };
    verifie(*controle);
    const std::string base = std::filesystem::path(EntreeCourante()->GetFileName()).stem().string();
    Clic(forme, "BitBtnCloturer");
    EXPECT_EQ(arbre.rowCount(), 0);  // emptied

    // Opened again: the same ticks, the holders, and the archive with the imported files.
    auto& grille = Champ<TzemBoldSortingGrid>(forme, "zemBoldSortingGridControleRef");
    ASSERT_EQ(grille.model()->rowCount(), 1);
    grille.setCurrentIndex(grille.model()->index(0, 1));
    Clic(forme, "BitBtnOuvrir");
    ASSERT_NE(Charge(), nullptr);
    verifie(*Charge());
    ASSERT_EQ(arbre.rowCount(), 3);
    EXPECT_EQ(arbre.data(noeudFichier("dupont_2.ddd"), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(arbre.data(noeudFichier("dupont.ddd"), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(etatsPeriodes(nullptr), etatsAvant);
    const std::string nouveauBase = std::filesystem::path(EntreeCourante()->GetFileName()).stem().string();
    TZemArchive archive(programme->Persistance().RepertoireControle() / (nouveauBase + ".ZIP"), false);
    for (const char* entree : {"CtrlEntreprise.DAT", "dupont.ddd", "martin.ddd", "vu.ddd"})
        EXPECT_TRUE(archive.Contains(entree)) << entree << " in " << nouveauBase << " (was " << base << ")";
    EXPECT_FALSE(archive.Contains("dupont_2.ddd"));
    Clic(forme, "BitBtnCloturer");
    Ferme();
}

// The driver form's infringement pictures and modification list (TFormConducteur).
TEST_F(RouteAgentTest, EveryInfringementOfBothDriversOfAReopenedControlHasItsPictureAndAModificationIsListed) {
    temp.WriteFile("travail/Karvelon.INI", "[PARAM]\nCountry=SET\n");
    TypesInfractionUE(TypesConduiteUE());
    Stocke({{"A.XML", EncodeDateTime(2006, 12, 1, 10, 0), "B-100", {}}});
    regleUE.emplace();
    SetHorlogeGlobale([] { return EncodeDateTime(2006, 12, 1, 10, 0); });
    EnregistreFormesConducteur();
    const TFormesCommunes communes;
    SetDemandeCommentaireModifications([](QWidget*, const std::string&) -> std::optional<std::string> { return "Pause oubliee"; });
    DemarreUtilisateurSET();
    ASSERT_NE(Charge(), nullptr);
    Charge()->SetDebutPeriodeControle(EncodeDate(2006, 11, 1));
    Charge()->SetFinPeriodeControle(EncodeDate(2006, 11, 30));
    GetFenetrePrincipale()->SetControleOuvert(true);
    CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700", JourneeLongue());
    CarteConducteur("arnaud.C1B", "ARNAUD", "PAUL", "1000000999999900", JourneeLongue());
    ASSERT_TRUE(ImporteCarte("dupont.C1B"));
    dialogs.Answer(mrYes);
    ASSERT_TRUE(ImporteCarte("arnaud.C1B"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Le contrôle contient déja un ou plusieurs conducteur(s). Voulez vous continuer ?"});
    TFormConducteur* forme = &OngletInfractions();
    for (TConducteur* conducteur : Charge()->GetrConducteur()) {
        forme->BoldListHandle().SetCurrentElement(conducteur);
        ProcessEvents();
        EXPECT_FALSE(RechercheInfractions(*forme).empty()) << conducteur->GetNom();
    }
    ValideModeles();

    forme = RouvreConducteursSET();
    ASSERT_NE(forme, nullptr);
    TConducteur* premier = forme->GetConducteur();
    ASSERT_NE(premier, nullptr);
    ASSERT_EQ(Charge()->GetrConducteur().Count(), 2);
    for (TConducteur* conducteur : Charge()->GetrConducteur())
        EXPECT_EQ(conducteur->GetisLoaded(), conducteur == premier) << conducteur->GetNom();
    Charge()->SetRapportAvecGraphique(true);
    for (TConducteur* conducteur : Charge()->GetrConducteur()) {
        ASSERT_GT(conducteur->GetrInfraction().Count(), 0) << conducteur->GetNom();
        for (TInfraction* infraction : conducteur->GetrInfraction()) {
            const std::vector<std::uint8_t> octets = infraction->GetImageGraph().Bytes;
            QImage image;
            ASSERT_TRUE(image.loadFromData(octets.data(), static_cast<int>(octets.size()))) << conducteur->GetNom();
            EXPECT_EQ(image.size(), QSize(686, 80)) << conducteur->GetNom();
            // The zigzag and the activities draw more than the background and one colour.
            EXPECT_GT(image.convertToFormat(QImage::Format_Indexed8).colorCount(), 2) << conducteur->GetNom();
            EXPECT_GT(PixelsZigzag(image), 0) << conducteur->GetNom();
        }
    }
    Charge()->SetRapportAvecGraphique(false);

    // The rest of 11:30-12:15 on the 28th made driving is listed with the command line's user.
    premier->SetNationalite("Francaise");
    ModifieEnConduite(*forme, EncodeDateTime(2006, 11, 28, 11, 35), EncodeDateTime(2006, 11, 28, 12, 10));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    const std::vector<std::vector<std::string>> lignes = ListeModifications(*forme);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_NE(lignes[1][0].find("(Brigade 12)"), std::string::npos) << lignes[1][0];
    SetDemandeCommentaireModifications({});
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The company form's cards, infringements and sheet (TFormEntreprise)
TEST_F(RouteAgentTest, ACompanyCardReadOnTheCompanyFormAndACompanyInfringementOutliveAReopeningAndArePrinted) {
    ParametresPays("CP_ArchivageCarteEntreprise=1\nCP_EntrepriseTabInfractionVisible=1\nCP_ConducteurEntreprise=1\n"
                   "CP_RaveReportMode=2\n");
    TypesInfractionUE({{"", "30001", 0, 150}});
    TRapportsPdf rapports;
    const FormesLectures formes;
    StockeEntreprise("E.XML");
    EnregistreFormesEntreprise();
    Demarre();
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier("E.XML"));
    ASSERT_NE(Charge(), nullptr);
    Charge()->GetrEntreprise()->SetRaisonSociale("TRANSPORTS MARTIN");
    Charge()->GetrEntreprise()->SetTypeActivite(0);
    Charge()->SetModeZIP(true);
    GetFenetrePrincipale()->SetControleOuvert(true);
    namespace kt = karvelon::testing;
    const kt::ByteVector octets = kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Company)).Build();
    TChoixFichier choix;
    choix.fichier = temp.WriteFile("travail/cartes/E_MARTIN.E1B", std::string(octets.begin(), octets.end()));
    programme->FormMain().Imports().Import().SetFileChooser(&choix);
    TFormEntreprise* forme = FormeEntreprise();
    ASSERT_NE(forme, nullptr);

    // "Lecture fichier carte": the import shows the card's display, the card is listed.
    forme->PageControl().setCurrentIndex(peCartesLues);
    int affichages = 0;
    const auto affichage = [&](TFormAncetre& display) {
        EXPECT_EQ(display.NomClasseForme(), kFormAffichageCTRLEntreprise);
        ++affichages;
    };
    executeur.Ensuite(affichage);
    Clic(*forme, "BitBtnLectureFichierCarteEntreprise");
    EXPECT_EQ(choix.dossiers, std::vector<std::string>{GetPoste(Reference()).GetCheminImportFichierCarteComplet()});
    programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
    ASSERT_EQ(forme->ListeCartes().Count(), 1);
    EXPECT_EQ(affichages, 1);
    // "Contenu Archive": the main window takes the card's name and shows its reading later.
    forme->ListeCartes().SetCurrentIndex(0);
    executeur.Ensuite(affichage);
    Clic(*forme, "BitBtn3");
    EXPECT_EQ(affichages, 1);
    ASSERT_TRUE(PompeJusque([&] { return affichages == 2; }));
    EXPECT_EQ(programme->FormMain().windowTitle().toStdString(), forme->GetCarteCourante()->GetNom());

    // A company infringement typed in the entry form, listed with its recap.
    forme->PageControl().setCurrentIndex(peInfractions);
    executeur.Ensuite([](TFormAncetre& saisie) {
        Champ<QLineEdit>(saisie, "EditRecherche").setText("30001");
        Clic(saisie, "BitBtnRechercher");
        // The start moved back first, so that it never passes the end.
        Tape(saisie, "EditHeureDebut", "00:00");
        Tape(saisie, "EditDateDebut", "04/03/2009");
        Tape(saisie, "EditDateFin", "04/03/2009");
        Tape(saisie, "EditHeureFin", "10:30");
        Tape(saisie, "EditHeureDebut", "09:00");
        Clic(saisie, "BitBtnOk");
    });
    Clic(*forme, "BitBtnAjoutInfraction");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    ASSERT_EQ(forme->ListeInfractions().Count(), 1);
    EXPECT_EQ(forme->GetInfractionCourante()->GetNATINF(), "30001");
    ASSERT_EQ(Charge()->GetrRecapInfraction().Count(), 1);
    EXPECT_EQ(static_cast<TRecapInfraction*>(Charge()->GetrRecapInfraction().At(0))->GetNATINF(), "30001");
    ValideModeles();
    EXPECT_TRUE(executeur.Termine());

    // Closed and opened again: the card, its file in the archive, and the infringement.
    Utilitaires();
    FermeControleCourant();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    GestionGlobal().Reinitialise();
    const std::vector<TControleRef*> entrees = Reference().AllInstances<TControleRef>();
    ASSERT_EQ(entrees.size(), 1u);
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier(entrees[0]->GetFileName()));
    ASSERT_NE(Charge(), nullptr);
    GetFenetrePrincipale()->SetControleOuvert(true);
    forme = FormeEntreprise();
    ASSERT_NE(forme, nullptr);
    ASSERT_EQ(forme->ListeCartes().Count(), 1);
    const auto* carte = static_cast<TCarteEntreprise*>(forme->ListeCartes().Objects()[0]);
    ASSERT_EQ(carte->GetrLecture().Count(), 1);
    const TZemArchive archive(programme->Persistance().GetControleZIPFileName(), false);
    EXPECT_TRUE(archive.Contains("E_MARTIN.E1B"));
    ASSERT_EQ(forme->ListeInfractions().Count(), 1);
    EXPECT_EQ(forme->GetInfractionCourante()->GetNATINF(), "30001");
    ASSERT_EQ(Charge()->GetrRecapInfraction().Count(), 1);

    // "&Imprimer": the company sheet through the runner, saved as a PDF.
    rapports.Installe(*programme, temp.File("travail/fiche.pdf"));
    dialogs.Answer(mrYes);
    Clic(*forme, "BitBtnImprimerFEntreprise");
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(rapports.apercu.maximisees, std::vector<bool>{true});
    const std::string texte = karvelon::testing::PdfTexte(temp.File("travail/fiche.pdf"));
    for (const char* attendu : {"Fiche Entreprise", "B-400", "Identité", "Raison sociale", "TRANSPORTS MARTIN", "NIC",
                                "Type d'activité", "Marchandises", "Licence intérieure", "Responsable légal", "Attestataire"})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The vehicle form's reports (TFormVehicule, TFormRapportKilometrageVehicule)
TEST_F(RouteAgentTest, TheActivityAndMileageReportsOfAnImportedVehiclePrintItsDaysSessionsAndJumpsAgainWhenReopened) {
    ParametresPays("CP_RaveReportMode=2\n");
    TRapportsPdf rapports;
    Stocke({{"A.XML", EncodeDateTime(2024, 3, 12, 8, 0), "B-400", {{"DUPONT", "Jean"}}}});
    EnregistreFormesVehicule();
    EnregistreFormesConducteur();
    Demarre();
    std::filesystem::create_directories(temp.File("export"));
    GetPoste(Reference()).SetCheminExport(temp.File("export"));
    rapports.Installe(*programme, temp.File("export/rapport.pdf"));
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier("A.XML"));
    ASSERT_NE(Charge(), nullptr);
    GetFenetrePrincipale()->SetControleOuvert(true);
    // A roadside control from Sunday 10 March 2024 to its date, Tuesday the 12th.
    Charge()->SetLieuType(3);
    Charge()->SetDebutPeriodeControle(EncodeDate(2024, 3, 10));
    VUTroisSessions("camion.DDD");
    ASSERT_TRUE(ImporteVU("camion.DDD"));
    Charge()->GetrConducteur()[0]->SetNationalite("Francaise");  // the driver form asks for it
    SaisieManuelleVehicule(*Charge()->GetrConducteur()[0]);
    ValideModeles();
    CliqueMenu("Véhicules");
    TFormVehicule* forme = FormeVehicule();
    ASSERT_NE(forme, nullptr);
    ASSERT_EQ(forme->BoldListHandle().Count(), 1);

    const TRapportsVehicule textes = ImprimeRapportsVehicule(*forme, rapports);
    EXPECT_EQ(rapports.apercu.maximisees, std::vector<bool>(4, true));
    // The activity report: its titles, each day with its durations and distance, the weeks.
    const std::string& activites = textes.Activites;
    for (const char* attendu : {"Rapport d'activités véhicules", "AB-123-CD", "B-400", "Date", "Conduite", "Travail",
                                "Dispo", "Travail Equip.", "Dispo Equip.", "Km", "Conduite sur 2 semaines"})
        EXPECT_NE(activites.find(attendu), std::string::npos) << attendu << "\n" << activites;
    const auto jour = [](int j) { return DateText(EncodeDate(2024, 3, j)); };
    EXPECT_NE(LigneAvec(activites, {jour(10), "6:25", "1:00", "-", "-", "-", "40"}), "") << activites;
    EXPECT_NE(LigneAvec(activites, {jour(11), "4:00", "7:00", "-", "1:00", "1:00", "20"}), "") << activites;
    EXPECT_NE(LigneAvec(activites, {jour(12), "-", "-", "-", "-", "-", "-"}), "") << activites;
    // The weeks of Sunday the 10th and of Monday the 11th, with the week before and the week after.
    EXPECT_NE(LigneAvec(activites, {"Conduite sur 2 semaines", "6:25", "6:25", "1:00", "40"}), "") << activites;
    EXPECT_NE(LigneAvec(activites, {"Conduite sur 2 semaines", "10:25", "4:00", "7:00", "-", "1:00", "1:00", "20"}), "")
        << activites;
    std::size_t semaines = 0;
    for (std::size_t p = activites.find("Conduite sur 2 semaines"); p != std::string::npos;
         p = activites.find("Conduite sur 2 semaines", p + 1))
        ++semaines;
    EXPECT_EQ(semaines, 4u);
    // The mileage report: the three sessions by holder, surname first, the jump closing the first
    // group with the driving without card of its gap, the total.
    const std::string& kilometrages = textes.Kilometrages;
    for (const char* attendu : {"Rapport kilomètrages véhicules", "Date début", "Km début", "Conducteur"})
        EXPECT_NE(kilometrages.find(attendu), std::string::npos) << attendu << "\n" << kilometrages;
    EXPECT_NE(LigneAvec(kilometrages, {"100000", "100200", "DUPONT JEAN"}), "") << kilometrages;
    EXPECT_NE(LigneAvec(kilometrages, {"100250", "100400", "MARTIN PAUL"}), "") << kilometrages;
    EXPECT_NE(LigneAvec(kilometrages, {"100400", "100750", "DURAND LUC"}), "") << kilometrages;
    EXPECT_NE(LigneAvec(kilometrages, {"Ecart kilométrage :", "50", "Conduite sans carte :", "0:25", "Nombre", "1"}), "")
        << kilometrages;
    EXPECT_NE(LigneAvec(kilometrages, {"Total", "Ecart kilométrage :", "50", "0:25"}), "") << kilometrages;
    // The anomaly report: the jump between its dates, the totals.
    const std::string& anomalies = textes.Anomalies;
    EXPECT_NE(anomalies.find("Rapport anomalies kilomètrages véhicules"), std::string::npos) << anomalies;
    EXPECT_NE(LigneAvec(anomalies, {"Ecart kilométrage", "Conduite sans carte", "Nombre"}), "") << anomalies;
    const auto heure = [](int h) { return ZemTimeToStr(DateGMTToLocal(EncodeDateTime(2024, 3, 10, h, 0))); };
    EXPECT_NE(LigneAvec(anomalies, {jour(10), heure(11), jour(10), heure(12), "50", "0:25", "1"}), "") << anomalies;
    EXPECT_EQ(LigneAvec(anomalies, {"DUPONT"}), "") << anomalies;
    // The manual source: the vehicle entered by hand, once, and its use, first name first.
    ASSERT_EQ(textes.VehiculesManuels.size(), 1u);
    EXPECT_NE(textes.VehiculesManuels[0].find("AB123CD"), std::string::npos) << textes.VehiculesManuels[0];
    EXPECT_NE(LigneAvec(textes.Manuels, {"1000", "1120", "Jean DUPONT"}), "") << textes.Manuels;

    // Saved, closed and opened again: no report row in the file, the reading loads again, the
    // same reports print the same texts.
    ValideModeles();
    ASSERT_NE(RouvreVehicules(), nullptr);
    const std::string fichier = temp.ReadFile("travail/Controle/A.XML");
    for (const char* classe : {"RapportActiviteVehicule", "RapportKilometrage"})
        EXPECT_EQ(fichier.find(classe), std::string::npos) << classe;
    ASSERT_NE(FormeVehicule()->GetVehicule(), nullptr);
    EXPECT_TRUE(FormeVehicule()->GetVehicule()->GetisLoaded());
    const TRapportsVehicule relus = ImprimeRapportsVehicule(*FormeVehicule(), rapports);
    EXPECT_EQ(relus.Activites, textes.Activites);
    EXPECT_EQ(relus.Kilometrages, textes.Kilometrages);
    EXPECT_EQ(relus.Anomalies, textes.Anomalies);
    EXPECT_EQ(relus.Manuels, textes.Manuels);
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The driver form's infringement reports, modification list and bulletin (TFormConducteur).
// The documents the desktop opener receives.
class TOuvreurDocuments final : public QObject {
    Q_OBJECT
public:
    TOuvreurDocuments() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Ouvre"); }
    ~TOuvreurDocuments() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    std::vector<std::string> ouverts;
public slots:
    void Ouvre(const QUrl& url) { ouverts.push_back(url.toLocalFile().toStdString()); }
};

TEST_F(RouteAgentTest, TheDriversInfringementReportsTheModificationListAndTheBulletinsSecondPageAfterASearch) {
    temp.WriteFile("travail/Karvelon.INI", "[PARAM]\nCountry=SET\n");
    ParametresPays("CP_RapportsAvecGraphique=1\nCP_RSF_DeuxiemePage=1\n", "SET");
    TypesInfractionUE(TypesConduiteUE());
    Stocke({{"A.XML", EncodeDateTime(2006, 12, 1, 10, 0), "B-100", {}}});
    regleUE.emplace();
    SetHorlogeGlobale([] { return EncodeDateTime(2006, 12, 1, 10, 0); });
    EnregistreFormesConducteur();
    EnregistreEditions();
    EnregistreFormesRapport();
    const TFormesCommunes communes;
    TOuvreurDocuments ouvreur;
    SetDemandeCommentaireModifications([](QWidget*, const std::string&) -> std::optional<std::string> { return "Pause oubliee"; });
    DemarreUtilisateurSET();
    ASSERT_NE(Charge(), nullptr);
    TControle& controle = *Charge();
    controle.SetLieuType(3);
    controle.SetDebutPeriodeControle(EncodeDate(2006, 11, 1));
    controle.SetFinPeriodeControle(EncodeDate(2006, 11, 30));
    controle.SetHeureFinControle(11.0 / 24);
    GetFenetrePrincipale()->SetControleOuvert(true);
    CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700", JourneeLongue());
    ASSERT_TRUE(ImporteCarte("dupont.C1B"));
    TFormConducteur& forme = OngletInfractions();
    TConducteur& dupont = *forme.GetConducteur();
    ASSERT_FALSE(RechercheInfractions(forme).empty());
    // The kept infringements, newest first.
    std::vector<TInfraction*> retenues;
    for (TInfraction* infraction : dupont.GetrInfraction())
        if (infraction->GetFlagOk())
            retenues.push_back(infraction);
    std::stable_sort(retenues.begin(), retenues.end(),
                     [](const TInfraction* a, const TInfraction* b) { return a->GetDebut() > b->GetDebut(); });
    ASSERT_FALSE(retenues.empty());

    const TPdfRapport graphiques = ImprimePdfRapport([&] { Clic(forme, "BitBtnRapportGraphique"); });
    for (const std::string attendu : {std::string("Rapport d'infractions conducteur"), std::string("DUPONT")})
        EXPECT_NE(graphiques.Texte.find(attendu), std::string::npos) << attendu << "\n" << graphiques.Texte;
    EXPECT_EQ(graphiques.Graphiques, static_cast<int>(retenues.size())) << karvelon::testing::PdfImages(temp.File("travail/bulletin.pdf"));
    std::size_t position = 0;
    for (const TInfraction* infraction : retenues) {
        const std::size_t trouve = graphiques.Texte.find(infraction->GetIntitule(), position);
        ASSERT_NE(trouve, std::string::npos) << infraction->GetIntitule() << "\n" << graphiques.Texte;
        position = trouve + 1;
    }
    EXPECT_FALSE(controle.GetRapportAvecGraphique());
    const TPdfRapport simple = ImprimePdfRapport([&] { Clic(forme, "BitBtnRapportInfraction"); });
    EXPECT_NE(simple.Texte.find("Rapport d'infractions conducteur"), std::string::npos) << simple.Texte;
    EXPECT_EQ(simple.Graphiques, 0);

    // The rest of 11:30-12:15 on the 28th made driving, then the list of modifications.
    dupont.SetNationalite("Francaise");
    ModifieEnConduite(forme, EncodeDateTime(2006, 11, 28, 11, 35), EncodeDateTime(2006, 11, 28, 12, 10));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    ASSERT_EQ(dupont.GetrModifActiviteNew().Count(), 1);
    const TPdfRapport modifications = ImprimePdfRapport([&] { Clic(forme, "BitBtnReportModifications"); });
    EXPECT_EQ(modifications.Pages, 1);
    // ("fi" prints as one ligature.)
    for (const char* attendu : {"Liste des modi", "DUPONT", "(UTC)", "Brigade 12", "Type d'activité"})
        EXPECT_NE(modifications.Texte.find(attendu), std::string::npos) << attendu << "\n" << modifications.Texte;

    // The bulletin, then its second page: no "RSF2_" file beside the program, the English one,
    // missing too, is told and nothing opens; once there, it opens; a viewer failing is told.
    const std::string anglais = (std::filesystem::path(temp.File("exe/")) / "RSF2_EN.pdf").string();
    const auto bulletinEtDeuxiemePage = [&] {
        dialogs.Answer(mrYes);
        const TPdfRapport bulletin = ImprimePdfRapport([&] { Clic(forme, "BitBtnBulletin"); });
        EXPECT_FALSE(bulletin.Texte.empty());
        return messagesRapport;
    };
    const std::vector<std::string> manquant = bulletinEtDeuxiemePage();
    EXPECT_THAT(manquant, ::testing::Contains("Voulez vous afficher la deuxième page du rapport ?"));
    EXPECT_THAT(manquant, ::testing::Contains("Fichier introuvable\n" + anglais));
    EXPECT_TRUE(ouvreur.ouverts.empty());
    temp.WriteFile("exe/RSF2_EN.pdf", "%PDF");
    EXPECT_THAT(bulletinEtDeuxiemePage(), ::testing::Not(::testing::Contains(::testing::HasSubstr(anglais))));
    EXPECT_EQ(ouvreur.ouverts, std::vector<std::string>{anglais});
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &ouvreur, "Absent");  // the opener fails
    EXPECT_THAT(bulletinEtDeuxiemePage(), ::testing::Contains("Aucun programme n'a pu ouvrir ce document :\n" + anglais));
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &ouvreur, "Ouvre");
    EXPECT_EQ(ouvreur.ouverts, std::vector<std::string>{anglais});
    SetDemandeCommentaireModifications({});
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The driver form's readings tab.
TEST_F(RouteAgentTest, AnImportedCardIsShownInTheReadingsTabAndItsArchivedFileInTheViewer) {
    ParametresPays("CP_AfficherArchiveDansVardex=1\n");
    const std::string viewer = temp.WriteFile(
        "exe/DumpLens", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + temp.File("arguments.part") + "\"\nmv \"" +
                            temp.File("arguments.part") + "\" \"" + temp.File("arguments") + "\"\n");
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    TFormConducteur* forme = ActivitesCarteImportee();
    ASSERT_NE(forme, nullptr);

    ASSERT_EQ(forme->BoldListHandleLecture().Count(), 1);
    auto* lecture = dynamic_cast<TLecture*>(forme->BoldListHandleLecture().CurrentElement());
    ASSERT_NE(lecture, nullptr);
    EXPECT_TRUE(Champ<QWidget>(*forme, "PanelCarteDC").isVisible());
    auto& identification = Champ<TzemIdentCaract1B>(*forme, "zemIdentCaract1B1");
    EXPECT_EQ(identification.Field("Numero").toStdString().substr(0, 16), "1000000123456700");
    EXPECT_GT(Champ<TzemListes1B>(*forme, "zemListes1BEventFault").EventFaultGrid().RowCount(), 0);
    const TzemPlage& semaine = forme->Activites().PlageSource();
    EXPECT_LE(semaine.GetDebut(), std::floor(lecture->GetactivityEndDateLocal()));
    EXPECT_EQ(forme->Activites().QuerySource().GetzemEventBase()->Getlecture(),
              dynamic_cast<TLinkZemBold&>(lecture->GetrConducteur()->GetLink()).LiensLectures().GetObject(lecture));

    // The archive button: the card extracted from the control's archive to the viewer.
    ASSERT_TRUE(identification.btnContenuArchiveDriver().isVisibleTo(&identification));
    CliqueVisible(identification.btnContenuArchiveDriver());
    ASSERT_TRUE(PompeJusque([&] { return std::filesystem::exists(temp.File("arguments")); }));
    std::string chemin = temp.ReadFile("arguments");
    ASSERT_FALSE(chemin.empty());
    chemin.pop_back();
    EXPECT_EQ(std::filesystem::path(chemin).parent_path(), std::filesystem::path(temp.File("travail/Temp")));
    std::ifstream extrait(chemin, std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(extrait)), std::istreambuf_iterator<char>());
    EXPECT_EQ(octets, temp.ReadFile("travail/dupont.C1B"));

    // The main window deletes the extracted file when it closes.
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
    EXPECT_FALSE(std::filesystem::exists(chemin));
}

TEST_F(RouteAgentTest, ADeletedCardReadingIsGoneAfterValiderAndItsFileStaysInTheArchive) {
    TFormConducteur* forme = ActivitesCarteImportee();
    ASSERT_NE(forme, nullptr);
    forme->GetConducteur()->SetNationalite("Francaise");  // a card has none
    ASSERT_EQ(forme->BoldListHandleLecture().Count(), 1);
    const std::string fichier = dynamic_cast<TLecture&>(*forme->BoldListHandleLecture().At(0)).GetFileName();
    ASSERT_FALSE(fichier.empty());

    CliqueBouton(*forme, "Modifier");
    dialogs.Answer(mrYes);
    CliqueVisible(Champ<QPushButton>(*forme, "BitBtnSupprimerSource"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Etes-vous sur de vouloir supprimer cette source ?"});
    EXPECT_EQ(forme->BoldListHandleLecture().Count(), 0);
    CliqueBouton(*forme, "Valider");
    ProcessEvents();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});

    GetFenetrePrincipale()->SetControleOuvert(false);
    Redemarre();
    ASSERT_NE(Charge(), nullptr);
    ASSERT_EQ(Charge()->GetrConducteur().Count(), 1);
    EXPECT_EQ(Charge()->GetrConducteur().First()->GetrLecture().Count(), 0);
    TZemArchive archive(programme->Persistance().GetControleZIPFileName(), false);
    EXPECT_TRUE(archive.Contains(std::filesystem::path(fichier).filename().string()));
    archive.Close();
    Ferme();
}

// The vehicle form's readings.
TEST_F(RouteAgentTest, TheVehiclesDownloadIsListedShownRawAndItsActivitiesGoToADriverThenTheSourceIsRemoved) {
    ParametresPays("CP_AfficherArchiveDansVardex=1\nCP_VehiculePaysNonObligatoire=1\nCP_FormVehicule_CategorieObligatoire=0\n"
                   "CP_FormVehicule_CategoriePoidsObligatoire=0\nCP_FormVehicule_SilhouetteObligatoire=0\n"
                   "CP_FormVehicule_VINObligatoire=0\nCP_VehiculeTypeActiviteObligatoire=0\n"
                   "CP_VehiculeTypeTransportObligatoire=0\nCP_AllowTabChangeWhenModification=1\n");
    VisionneuseStub();
    TFormVehicule* forme = VehiculeImporte();
    ASSERT_NE(forme, nullptr);
    TOngletLecturesVehicule* onglet = &LecturesVehicule(*forme);
    ASSERT_EQ(onglet->Lectures().Count(), 1);
    EXPECT_EQ(onglet->Grille().GridModel().CellText(0, 3), "1");  // green
    EXPECT_NE(onglet->Identification().Field("Immatriculation").toStdString().find("AB-123-CD"), std::string::npos);
    EXPECT_EQ(onglet->Identification().Field("VIN").toStdString(), "VF1ABCDEF12345678");

    // The raw data: the imported download as the reading keeps it.
    emit onglet->Identification().RawDataRequested();
    ProcessEvents();
    const std::string arguments = ArgumentsVisionneuse();
    ASSERT_FALSE(arguments.empty());
    const std::string extrait = arguments.substr(0, arguments.size() - 1);
    EXPECT_EQ(std::filesystem::path(extrait).parent_path().filename(), "Temp");
    {
        std::ifstream in(extrait, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  temp.ReadFile("travail/camion.DDD"));
    }

    // Three activities exported to a new driver, the control saved, closed and opened again.
    TEventList selection(false);
    TEventList& activites = forme->GetVehicule()->GetrLinkZemBold().LectureManager().GetEventList(0);
    for (int i = 0; i < activites.GetCount() && selection.GetCount() < 3; ++i)
        if (auto* a = dynamic_cast<TEventActivite*>(activites.GetItem(i)); a != nullptr && a->GetTypeActivite() != atInconnu)
            selection.Add(a);
    ASSERT_EQ(selection.GetCount(), 3);
    std::set<std::pair<long long, long long>> exportees;
    for (int i = 0; i < selection.GetCount(); ++i)
        exportees.insert({std::llround(selection.GetItem(i)->GetstartDateGMT() * 1440),
                          std::llround(selection.GetItem(i)->GetendDateGMT() * 1440)});
    executeur.Ensuite([](TFormAncetre& forme) {
        auto& choix = dynamic_cast<TFormChoixConducteur&>(forme);
        choix.SetChoix(TFormChoixConducteur::NouveauConducteur);
        Tape(choix, "EditNom", "MARTIN");
        Tape(choix, "EditPrenom", "Paul");
        choix.TimerTimer();
        CliqueVisible(choix.BitBtn1());
    });
    forme->Evenements().Query.OnActiviteExport(forme->Evenements().Query, selection);
    EXPECT_TRUE(executeur.Termine());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    ValideControleSeul();
    forme = RouvreVehicules();
    ASSERT_NE(forme, nullptr);
    TConducteur* martin = nullptr;
    for (TConducteur* conducteur : Charge()->GetrConducteur())
        if (conducteur->GetNom() == "MARTIN")
            martin = conducteur;
    ASSERT_NE(martin, nullptr);
    ASSERT_EQ(martin->GetrLecture().Count(), 1);
    EXPECT_EQ(martin->GetrLecture()[0]->GetSourceType(), "IR");
    martin->Remplissage(&GetImportControle()->Analyse());
    std::set<std::pair<long long, long long>> recues;
    TEventList& liste = martin->GetrLinkZemBold().LectureManager().GetEventList(0);
    for (int i = 0; i < liste.GetCount(); ++i)
        if (dynamic_cast<TEventActivite*>(liste.GetItem(i)) != nullptr)
            recues.insert({std::llround(liste.GetItem(i)->GetstartDateGMT() * 1440),
                           std::llround(liste.GetItem(i)->GetendDateGMT() * 1440)});
    EXPECT_TRUE(std::includes(recues.begin(), recues.end(), exportees.begin(), exportees.end()));

    // "Supprimer la source", validated: the vehicle keeps no reading.
    onglet = &LecturesVehicule(*forme);
    ASSERT_NE(onglet->LectureCourante(), nullptr);
    CliqueBouton(*forme, "Modifier");  // the tab strip's "&Modifier"
    ProcessEvents();
    dialogs.Answer(mrYes);
    CliqueVisible(Champ<QPushButton>(*forme, "BitBtnSupprimerSource"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Etes-vous sur de vouloir supprimer cette source ?"});
    EXPECT_EQ(forme->GetVehicule()->GetrLecture().Count(), 0);
    CliqueBouton(*forme, "Valider");
    ProcessEvents();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    forme = RouvreVehicules();
    ASSERT_NE(forme, nullptr);
    ASSERT_NE(forme->GetVehicule(), nullptr);
    EXPECT_EQ(forme->GetVehicule()->GetrLecture().Count(), 0);
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The vehicle form's charts and speed diagram.
TEST_F(RouteAgentTest, TheVehiclesChartsAndSpeedDiagramDrawAndTheirDateTabAndMarkerComeBackWithTheControl) {
    TFormVehicule* forme = VehiculeImporte();
    ASSERT_NE(forme, nullptr);
    // The session's settings of the graph, with their speed marker.
    GetDictionnaire().SetValueString(kCleBlockGraphVehicule, "@1O@5ONNO090");
    TConducteur& martin = Charge()->GetrConducteur().AddNew();
    martin.SetNom("MARTIN");
    martin.SetPrenom("Paul");
    forme->PageControl().setCurrentIndex(pvGraphiques);
    TOngletGraphiquesVehicule& graphiques = forme->OngletGraphiques();
    graphiques.SousPages().setCurrentIndex(spJour);
    ProcessEvents();
    // A day chosen with the date button: the day's activities drawn from the vehicle's slot 0.
    const TDateTime jour = EncodeDate(2024, 3, 11);
    emit graphiques.Navigateur().DateChange(jour);
    ProcessEvents();
    TEventList activites(false);
    forme->Evenements().Query.SelectEvents(TEventClass::Of<TEventActivite>(), activites, jour, jour + 1, {});
    EXPECT_GT(activites.GetCount(), 0);
    KeepImage(graphiques.ActiviteJour(), "jour");
    // The "Conducteur" line attaches the control's driver.
    ASSERT_EQ(graphiques.ListeConducteurs(), std::vector<std::string>{"MARTIN Paul"});
    graphiques.ListCond(0);
    EXPECT_EQ(forme->Evenements().BaseConducteur.GetlectureManager(), &martin.GetrLinkZemBold().LectureManager());
    // The speed marker changed in the block graph.
    ASSERT_TRUE(graphiques.ParamsBlockGraph().OnEventFired);
    graphiques.ParamsBlockGraph().OnEventFired(graphiques.ParamsBlockGraph(), 1, 110);
    EXPECT_EQ(Charge()->GetMarqueurVitesseControle(), 110);
    forme->PageControl().setCurrentIndex(pvDiagramme);
    ProcessEvents();
    KeepImage(forme->OngletVitesses().Conteneur(0), "vitesse-temps");
    KeepImage(forme->OngletVitesses().Conteneur(1), "vitesse-distance");

    ValideControleSeul();
    forme = RouvreVehicules();
    ASSERT_NE(forme, nullptr);
    EXPECT_DOUBLE_EQ(Charge()->GetVisu_DateAffichage(), jour);
    EXPECT_EQ(Charge()->GetVisu_OngletActivite(), spJour);
    EXPECT_EQ(Charge()->GetMarqueurVitesseControle(), 110);
    EXPECT_EQ(forme->OngletGraphiques().SousPages().currentIndex(), spJour);
    EXPECT_EQ(GetDictionnaire().GetValueString(kCleBlockGraphVehicule, ""), "@1O@5ONNO110");
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The driver form's infringements (TFormConducteur) through "Cloturer" and "Ouvrir".
TEST_F(RouteAgentTest, FoundInfringementsAreListedAndDrawnAgainAfterTheControlIsClosedAndOpened) {
    formeControleEnregistree.emplace();
    DemarreAvecCarteImportee(TypesConduiteUE());
    TFormConducteur* conducteurs = &OngletInfractions();
    Clic(*conducteurs, "BitBtnRechercheInfractions");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    const std::vector<std::string> trouvees = LignesInfractions(*conducteurs);
    ASSERT_EQ(trouvees, (std::vector<std::string>{"C2 25002 120 ok", "B4 25014 120 ok"}));
    EXPECT_TRUE(ConstatDessine(*conducteurs));

    conducteurs->GetConducteur()->SetNationalite("Francaise");  // the driver form's check on leaving
    CliqueMenu("Contrôle");
    auto* formeControle = dynamic_cast<TFormControle*>(programme->FormMain().Cadre().FormeCourante());
    ASSERT_NE(formeControle, nullptr);
    TFormControle& controle = *formeControle;
    programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
    Clic(controle, "BitBtnCloturer");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    ASSERT_FALSE(Ouvert());
    ASSERT_NE(EntreeCourante(), nullptr);  // named by its data at the closing
    const std::string fichier = EntreeCourante()->GetFileName();
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier(fichier));
    Clic(controle, "BitBtnOuvrir");
    programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
    ASSERT_TRUE(Ouvert());

    conducteurs = &OngletInfractions();
    EXPECT_EQ(LignesInfractions(*conducteurs), trouvees);
    for (const int index : {0, 1}) {
        conducteurs->BoldListHandleInfraction().SetCurrentIndex(index);
        ProcessEvents();
        EXPECT_TRUE(ConstatDessine(*conducteurs)) << index;
    }
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The control form's bulletin page (TFormControle).
TEST_F(RouteAgentTest, TheBulletinsOtherBoxesAndThePassengerGroupOfAPassengerCarrierOutliveARestart) {
    TFormControle* forme = &DemarreControle(3);
    CreeEtValide(*forme);
    ASSERT_NE(Charge(), nullptr);
    TEntreprise& entreprise = programme->Persistance().Controle().Create<TEntreprise>();  // as the company form makes it
    entreprise.SetRaisonSociale("CARS DU LAC");
    entreprise.SetTypeActivite(1);
    Charge()->SetrEntreprise(&entreprise);
    Champ<QTabWidget>(*forme, "zemPageControl").setCurrentWidget(&Champ<QWidget>(*forme, "TabSheet1"));
    Clic(*forme, "BitBtnModifier");
    const char* const cases[] = {"BoldCheckBoxMarchandisesDangereuses", "BoldCheckBoxFIMO", "BoldCheckBoxFCOS"};
    for (const char* nom : cases) {
        auto& boite = Champ<QCheckBox>(*forme, nom);
        QTest::mouseClick(&boite, Qt::LeftButton, {}, QPoint(6, boite.height() / 2));
    }
    auto* personnes = &Champ<TLocalizerRadioGroup>(*forme, "RadioGroupTransportPersonnes");
    ASSERT_TRUE(personnes->isEnabled());
    personnes->Buttons()[1]->click();
    Clic(*forme, "BitBtnValider");
    Clic(*forme, "BitBtnCloturer");
    const std::string fichier = EntreeCourante()->GetFileName();  // renamed by the closing

    Redemarre();
    forme = &BoutonControle();
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier(fichier));
    Clic(*forme, "BitBtnOuvrir");
    programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
    TControle* c = Charge();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->GetDefault_Vehicule_MarchandiseDangereuse() && c->GetFIMO() && c->GetFCOS());
    EXPECT_EQ(c->GetOccasionnelRegulier(), 1);
    for (const char* nom : cases) EXPECT_TRUE(Champ<QCheckBox>(*forme, nom).isChecked()) << nom;
    personnes = &Champ<TLocalizerRadioGroup>(*forme, "RadioGroupTransportPersonnes");
    EXPECT_EQ(personnes->ItemIndex(), 1);
    EXPECT_EQ(Champ<QLineEdit>(*forme, "BoldEditEntreprise").text().toStdString(), "CARS DU LAC");
    Clic(*forme, "BitBtnCloturer");
    Ferme();
}

// The cutting debug options (TFormDebugDecoupInfrac).
// No stored control to walk: the run is only seen.
class TDecoupagesAucun final : public IControlesDecoupage {
public:
    int NombreControles() override {
        lance = true;
        return 0;
    }
    std::string OuvreControle(int) override { return {}; }
    int NombreConducteurs() override { return 0; }
    std::string ChargeConducteur(int) override { return {}; }
    void Decoupe(int, TModuleDecoupage) override {}
    std::vector<TReposDecoupe> Repos(int) override { return {}; }
    void FermeControle() override {}
    bool lance = false;
};

TEST_F(RouteAgentTest, TheCuttingDebugOptionsReachTheWorkstationOnlyThroughOK) {
    const TFormesCommunes communes;
    const bool debug = IsModeMiseAuPoint();
    SetModeMiseAuPoint(true);
    Demarre();
    TDecoupagesAucun controles;
    GetFenetrePrincipale()->SetControlesDecoupage(&controles);
    Touche(Qt::Key_F9);
    QPushButton& bouton = *programme->FormMain().BoutonDecoupDebug();
    ASSERT_TRUE(bouton.isVisible());
    TPoste& poste = GetPoste(Reference());
    poste.SetOPTIONSREPOS8H(1);
    poste.SetOPTIONSREPOS45H(1);
    poste.SetOPTIONSREPOS8HVALUE(8);
    poste.SetOPTIONSREPOS45HVALUE(45);
    const auto options = [&] {
        return std::vector<int>{poste.GetOPTIONSREPOS8H(), poste.GetOPTIONSREPOS45H(), poste.GetOPTIONSREPOS8HVALUE(),
                                poste.GetOPTIONSREPOS45HVALUE()};
    };
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Annuler");
        executeur.Ensuite([&](TFormAncetre& forme) {
            Champ<QCheckBox>(forme, "CheckBoxRepos8H").setChecked(true);
            Champ<QCheckBox>(forme, "CheckBoxRepos45H").setChecked(true);
            Champ<QSpinBox>(forme, "SpinEditRepos8H").setValue(9);
            Champ<QSpinBox>(forme, "SpinEditRepos45H").setValue(44);
            auto& detail = dynamic_cast<TFormAncetreDetail&>(forme);
            CliqueVisible(ok ? detail.BitBtn1() : detail.BitBtn2());
        });
        CliqueVisible(bouton);
        EXPECT_TRUE(executeur.Termine());
        EXPECT_EQ(options(), ok ? (std::vector<int>{2, 2, 9, 44}) : (std::vector<int>{1, 1, 8, 45}));
        EXPECT_EQ(controles.lance, ok);
    }
    GetFenetrePrincipale()->SetControlesDecoupage(nullptr);
    SetModeMiseAuPoint(debug);
    Ferme();
}

// The driver form: the date its manual and disc-image entries open on.
TEST_F(RouteAgentTest, TheDriverFormsEntryOpensTheDayAfterTheLastReadingAndADiscImageEntryOnTheDateGiven) {
    const TDateTime debut = EncodeDate(2024, 3, 4);
    // "Images disque" offered: the country imports disc images, the driver has a scanner identifier.
    ParametresPays("CP_ImportImagesDisque=1\n");
    TFormConducteur* forme = OuvreConducteurStocke(debut + 0.25, [](TConducteur& c) { c.SetidOption7(1); });
    ASSERT_NE(forme, nullptr);
    TConducteur& conducteur = *GestionGlobal().GetConducteurCourant();
    forme->PageControl().setCurrentIndex(pgActivites);  // where the entry buttons are
    ProcessEvents();

    // The date each entry form opens on; a manual entry types one line of driving, a disc-image one
    // is cancelled.
    std::vector<TDateTime> dates;
    TSaisieManuelleMain& saisie = programme->FormMain().Imports().SaisieManuelle();
    saisie.AvantAffichage = [&](TFormSaisieManuelle& entree) {
        dates.push_back(entree.GetDateSaisie());
        entree.Montre = [](TFormSaisieManuelle& f) {
            if (f.ModeFileImages) {
                return FermeSaisie(f, false);
            }
            auto& ligne = f.zemActiviteScrollBox->GetLigne(0);
            QTest::keyClicks(&ligne.Champ(TChampLigne::Debut), "0800");
            QTest::keyClicks(&ligne.Champ(TChampLigne::Fin), "0930");
            QTest::keyClick(&ligne.Champ(TChampLigne::Fin), 'c');
            ProcessEvents();
            return FermeSaisie(f);
        };
    };
    // The first entry opens on the control period's day, each next one the day after the end of
    // the driver's last reading (the form gives no date of its own).
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int lectures = conducteur.GetrLecture().Count();
        const TDateTime attendue =
            lectures == 0 ? debut : std::floor(conducteur.GetrLecture()[lectures - 1]->GetactivityEndDate()) + 1;
        CliqueVisible(Champ<QPushButton>(*forme, "BitBtnSaisieManuelle"));
        ProcessEvents();
        ASSERT_EQ(dates.size(), static_cast<std::size_t>(i + 1));
        EXPECT_DOUBLE_EQ(dates[i], attendue);
        EXPECT_DOUBLE_EQ(dates[i], debut + i);
        ASSERT_EQ(conducteur.GetrLecture().Count(), lectures + 1);
    }

    // A disc image keeps the form's date: the rule above is not applied.
    TImageDiskData image(temp.File("images/Disk_1_metadata.ini"), 0, debut, "", "");
    SetMontreDialogueActivites([&](QDialog& dialogue) {
        if (auto* gestion = dynamic_cast<TFormGestionImagesDisque*>(&dialogue); gestion != nullptr && gestion->OnLireImage)
            gestion->OnLireImage(image);
        return 0;
    });
    CliqueVisible(Champ<QPushButton>(*forme, "BitBtnImagesDisque"));
    ProcessEvents();
    SetMontreDialogueActivites({});
    saisie.AvantAffichage = nullptr;
    TakeMessages();
    ASSERT_EQ(dates.size(), 4u);
    EXPECT_DOUBLE_EQ(dates[3], EncodeDate(1980, 1, 1));
    EXPECT_EQ(conducteur.GetrLecture().Count(), 3);
    ValideModeles();
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// A stored control file that cannot be read is named in one message, and the search lists what
// the other files hold.
TEST_F(RouteAgentTest, AStoredFileThatCannotBeReadIsNamedAndTheSearchListsTheOthers) {
    Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {}}, {"B.XML", EncodeDateTime(2009, 3, 5, 10, 0), "B-200", {}}});
    EnregistreFormesConducteur();
    Demarre();
    temp.WriteFile("travail/Controle/AB.XML",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<modelspace model=\"ModelControle\">\r\n"
                   "<object class=\"Controle\" id=\"1\">\r\n<controleDate><content>1e300</content></controleDate>\r\n"
                   "<numeroBDC><content>B-999</content></numeroBDC>\r\n</object>\r\n</modelspace>\r\n");
    Touche(Qt::Key_F3);
    ASSERT_NE(Recherche(), nullptr);
    Tape(*Recherche(), "EditNumeroBulletin", "B-");
    Clic(*Recherche(), "BitBtnFind");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Fichiers de contrôle illisibles, non pris en compte :\r\n"
                                                       "AB.XML : '1e300' n'est pas une date valide"});
    QTreeWidget& liste = Recherche()->ListView(TOngletRecherche::Controle);
    ASSERT_EQ(liste.topLevelItemCount(), 2);
    EXPECT_EQ(liste.topLevelItem(0)->text(0).toStdString(), "A.XML");
    EXPECT_EQ(liste.topLevelItem(1)->text(0).toStdString(), "B.XML");
    std::filesystem::remove(Controles("AB.XML"));
    Ferme();
}

// A control closed, the program started again and the control reopened show the driver as the
// import showed him (TFormConducteur, TFormControle).
// What the driver form shows of its driver: each named identity field, the activities around the
// card's days (kind, local start and end), the stored infringements, a new search's findings and
// the "Fin de validité" line of the infringement report.
struct TVueConducteur {
    std::vector<std::string> Identite;
    std::vector<std::string> Activites;
    std::vector<std::string> Infractions;
    std::vector<std::string> Recherche;
    std::string FinValidite;
};
// The texts of the first page of the report previewed last.
class TApercuTextes final : public IPrevisualisation {
public:
    void Montre(const TRendu& rendu, const TOptionsPrevisualisation&) override { textes = rendu.Textes(0); }
    // The text printed after that one; empty when there is none.
    std::string Apres(const std::string& libelle) const {
        const auto it = std::find(textes.begin(), textes.end(), libelle);
        return it != textes.end() && it + 1 != textes.end() ? *(it + 1) : std::string();
    }
    std::vector<std::string> textes;
};

TEST_F(RouteAgentTest, AReopenedControlShowsTheDriversActivitiesInfringementsAndIdentityAsTheImportDid) {
    formeControleEnregistree.emplace();
    EnregistreEditions();
    EnregistreFormesRapport();
    DemarreAvecCarteImportee(TypesConduiteUE());
    const auto heure = [](TDateTime t) {
        return FormatDateTimeZem("dd/mm/yyyy hh:nn:ss", t, CurrentZemFormatSettings());
    };
    const auto vue = [&](TFormConducteur& forme) {
        TVueConducteur v;
        forme.PageControl().setCurrentIndex(pgIdentite);
        ProcessEvents();
        QWidget& page = *forme.PageControl().widget(pgIdentite);
        const auto nom = [](const QWidget& w) { return w.objectName().toStdString() + "="; };
        for (const QLineEdit* e : page.findChildren<QLineEdit*>())
            if (!e->objectName().isEmpty() && !e->objectName().startsWith("qt_"))
                v.Identite.push_back(nom(*e) + e->displayText().toStdString());
        for (const QComboBox* c : page.findChildren<QComboBox*>())
            v.Identite.push_back(nom(*c) + c->currentText().toStdString());
        for (const QDateTimeEdit* d : page.findChildren<QDateTimeEdit*>())
            v.Identite.push_back(nom(*d) + d->text().toStdString());
        for (const TEventActivite* a : Activites(forme, EncodeDate(2006, 11, 26), EncodeDate(2006, 12, 2)))
            v.Activites.push_back(std::to_string(a->GetTypeActivite()) + " " + heure(a->GetstartDateLocal()) + " " +
                                  heure(a->GetendDateLocal()));
        v.Infractions = LignesInfractions(forme);
        v.Recherche = RechercheInfractions(forme);
        TApercuTextes apercu;
        programme->FormMain().Rapports().SetPrevisualisation(&apercu);
        Clic(forme, "BitBtnRapportInfraction");
        programme->FormMain().Rapports().SetPrevisualisation(nullptr);
        v.FinValidite = apercu.Apres("Fin de validité");
        return v;
    };
    TFormConducteur& importe = OngletInfractions();
    RechercheInfractions(importe);
    // The nationality the form asks for before it is left.
    importe.PageControl().setCurrentIndex(pgIdentite);
    ProcessEvents();
    CliqueBouton(importe, "Modifier");
    Prend(&Champ<QComboBox>(importe, "ComboBoxNationalite"), "Fran");
    CliqueBouton(importe, "Valider");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    const TVueConducteur avant = vue(importe);
    ASSERT_FALSE(avant.Infractions.empty());
    EXPECT_EQ(avant.FinValidite, "09/01/2010");
    // The rest after the card's last activity runs up to the reading at 10:00 on the 1st.
    EXPECT_THAT(avant.Activites, ::testing::Contains(::testing::EndsWith(" 01/12/2006 10:00:00")));

    TFormControle* controle = &BoutonControle();
    programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
    Clic(*controle, "BitBtnCloturer");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    ASSERT_FALSE(Ouvert());
    ASSERT_NE(EntreeCourante(), nullptr);
    const std::string fichier = EntreeCourante()->GetFileName();
    Redemarre();
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier(fichier));
    controle = &BoutonControle();
    Clic(*controle, "BitBtnOuvrir");
    programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
    ASSERT_TRUE(Ouvert());

    const TVueConducteur apres = vue(OngletInfractions());
    EXPECT_EQ(apres.Identite, avant.Identite);
    EXPECT_EQ(apres.Activites, avant.Activites);
    EXPECT_EQ(apres.Infractions, avant.Infractions);
    EXPECT_EQ(apres.Recherche, avant.Recherche);
    EXPECT_EQ(apres.FinValidite, avant.FinValidite);
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// A driver entered by hand, then his card read: the read result offers him and the card becomes
// his (TFormConducteur, TFormLectureCarteDC).
TEST_F(RouteAgentTest, ADriverEnteredByHandThenHisCardReadStaysTheControlsOneDriver) {
    const FormesLectures formes;
    ASSERT_NE(OuvreControleStocke(EnregistreFormesConducteur), nullptr);
    TFormConducteur& forme = OngletInfractions();
    forme.PageControl().setCurrentIndex(pgIdentite);
    ProcessEvents();
    CliqueBouton(forme, "Créer");
    Tape(forme, "EditNom", "DUPONT");
    Tape(forme, "EditPrenom", "JEAN");
    Tape(forme, "EditNaissance", "17051970");
    Prend(&Champ<QComboBox>(forme, "ComboBoxNationalite"), "Fran");
    CliqueBouton(forme, "Valider");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    ASSERT_EQ(Charge()->GetrConducteur().Count(), 1);
    TConducteur* saisi = Charge()->GetrConducteur()[0];

    // No card number to match: the new driver is proposed, the listed one may be chosen.
    executeur.Ensuite([&](TFormAncetre& resultat) {
        auto& affecter = Champ<QRadioButton>(resultat, "RadioButtonAffecterAuConducteur");
        EXPECT_TRUE(Champ<QRadioButton>(resultat, "RadioButtonNouveauConducteur").isChecked());
        ASSERT_TRUE(affecter.isEnabled());
        EXPECT_TRUE(Champ<QComboBox>(resultat, "BoldComboBoxConducteur").isEnabled());
        EXPECT_THAT(Champ<QComboBox>(resultat, "BoldComboBoxConducteur").currentText().toStdString(),
                    ::testing::StartsWith("DUPONT"));
        QTest::mouseClick(&affecter, Qt::LeftButton);
        QTest::mouseClick(&Champ<QPushButton>(resultat, "BitBtnValider"), Qt::LeftButton);
    });
    namespace kt = karvelon::testing;
    const kt::ByteVector carte = kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build();
    EXPECT_TRUE(ImporteLecture(true, carte, "C_DUPONT.C1B"));
    EXPECT_TRUE(executeur.Termine());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    ASSERT_EQ(Charge()->GetrConducteur().Count(), 1);
    EXPECT_EQ(Charge()->GetrConducteur()[0], saisi);
    EXPECT_EQ(saisi->GetrLecture().Count(), 1);
    GetFenetrePrincipale()->SetControleOuvert(false);

    Redemarre();
    ASSERT_NE(Charge(), nullptr);
    ASSERT_EQ(Charge()->GetrConducteur().Count(), 1);
    const TConducteur& relu = *Charge()->GetrConducteur()[0];
    EXPECT_EQ(relu.GetNom(), "DUPONT");
    EXPECT_DOUBLE_EQ(relu.GetNaissance(), EncodeDate(1970, 5, 17));
    EXPECT_EQ(relu.GetrLecture().Count(), 1);
    Ferme();
}

// A vehicle-unit download whose company lock has no lock-out and began before the download's
// days: the vehicle form shows it as the last company lock (TFormVehicule).
TEST_F(RouteAgentTest, ACompanyLockStillInForceFromBeforeTheDownloadedDaysIsTheVehiclesLastLock) {
    ASSERT_NE(OuvreControleStocke(EnregistreFormesVehicule), nullptr);
    namespace kt = karvelon::testing;
    kt::VuTransferContent contenu = kt::TypicalVuContent(EncodeDateTime(2024, 3, 12, 16, 0));
    kt::VuCompanyLock verrou;
    verrou.lockIn = EncodeDateTime(2024, 1, 5, 8, 0);  // lockOut 0: still locked
    verrou.companyName = "TRANSPORTS MARTIN";
    verrou.companyAddress = "1 RUE DU PORT";
    contenu.overview.companyLocks.push_back(verrou);
    const std::vector<std::uint8_t> octets = kt::MakeVuTransfer(contenu).Build();
    temp.WriteFile("travail/verrou.DDD", std::string(octets.begin(), octets.end()));
    ASSERT_TRUE(ImporteVU("verrou.DDD"));
    TFormVehicule* forme = RouvreVehicules();
    ASSERT_NE(forme, nullptr);
    ASSERT_NE(forme->GetVehicule(), nullptr);
    EXPECT_EQ(Champ<QLabel>(*forme, "LabelVerrouSociete").text().toStdString(),
              "TRANSPORTS MARTIN(F__C000000123456700)");
    EXPECT_EQ(Champ<QLabel>(*forme, "LabelVerrouAdresse").text().toStdString(), "1 RUE DU PORT");
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The driver activity report beside a vehicle-unit download: the unit's speeds replace a card's
// distances only where it has recorded speeds.
TEST_F(RouteAgentTest, TheDriversActivityReportKeepsTheCardsDistancesWhereTheVehicleUnitHasNoSpeeds) {
    namespace kt = karvelon::testing;
    ParametresPays("CP_RaveReportMode=2\n");
    TRapportsPdf rapports;
    Stocke({{"A.XML", EncodeDateTime(2006, 12, 1, 10, 0), "B-300", {}}});
    EnregistreFormesConducteur();
    EnregistreFormesVehicule();
    Demarre();
    std::filesystem::create_directories(temp.File("export"));
    GetPoste(Reference()).SetCheminExport(temp.File("export"));
    const std::string pdf = temp.File("export/activites.pdf");
    rapports.Installe(*programme, pdf);
    ASSERT_NE(Charge(), nullptr);
    GetFenetrePrincipale()->SetControleOuvert(true);
    // Both cards drive 06:00-10:00 and 11:00-17:00 (UTC) from the 28th to the 30th of November,
    // 750 km in the vehicle; the unit recorded DUPONT's days as his card did, with 40 s of speeds
    // on the 30th at 07:00 only.
    CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700");
    CarteConducteur("arnaud.C1B", "ARNAUD", "PAUL", "1000000999999900");
    kt::VuTransferContent vu = kt::TypicalVuContent(EncodeDateTime(2006, 12, 1, 10, 0));
    vu.overview.downloadablePeriodBegin = EncodeDate(2006, 11, 28);
    vu.days.clear();
    for (int d = 28; d <= 30; ++d) {
        kt::VuActivityDay& jour = vu.days.emplace_back();
        jour.date = EncodeDate(2006, 11, d);
        jour.odometerAtMidnight = static_cast<std::uint32_t>(100000 + 250 * (d - 28));
        kt::VuCardIWRecord& carte = jour.cardRecords.emplace_back();
        carte.insertion = jour.date + 6.0 / 24;
        carte.withdrawal = jour.date + 17.0 / 24;
        carte.odometerAtInsertion = jour.odometerAtMidnight;
        carte.odometerAtWithdrawal = jour.odometerAtMidnight + 250;
        for (const auto& [activite, minute] : {std::pair{0, 0}, std::pair{3, 360}, std::pair{2, 600}, std::pair{3, 660},
                                               std::pair{0, 1020}})
            jour.changes.push_back(kt::ActivityChange(0, false, false, activite, minute));
        jour.changes.push_back(kt::ActivityChange(1, false, true, 0, 0));
    }
    const std::vector<std::uint8_t> octets = kt::MakeVuTransfer(vu).Build();
    temp.WriteFile("travail/camion.DDD", std::string(octets.begin(), octets.end()));
    ASSERT_TRUE(ImporteCarte("dupont.C1B"));
    dialogs.Answer(mrYes);
    ASSERT_TRUE(ImporteCarte("arnaud.C1B"));
    ASSERT_TRUE(ImporteVU("camion.DDD"));
    TakeMessages();
    Charge()->SetLieuType(3);
    Charge()->SetDebutPeriodeControle(EncodeDate(2006, 11, 27));
    Charge()->SetControleDate(EncodeDateTime(2006, 12, 1, 10, 0));

    // The Km column of each day row of the driver's report, in order.
    const auto kilometres = [&](const std::string& nom) {
        CliqueMenu("Conducteurs");
        TFormConducteur* forme = FormeConducteur();
        std::vector<std::string> colonne;
        if (forme == nullptr)
            return colonne;
        for (TConducteur* conducteur : Charge()->GetrConducteur())
            if (conducteur->GetNom() == nom)
                forme->BoldListHandle().SetCurrentElement(conducteur);
        ProcessEvents();
        std::filesystem::remove(pdf);
        dialogs.Answer(mrYes);
        Clic(*forme, "BitBtnRapportActivites");
        TakeMessages();
        std::istringstream lignes(karvelon::testing::PdfTexte(pdf));
        for (std::string ligne; std::getline(lignes, ligne);) {
            std::istringstream flux(ligne);
            std::vector<std::string> mots{std::istream_iterator<std::string>(flux), std::istream_iterator<std::string>()};
            if (mots.size() == 14 && mots[0].size() == 10 && mots[0][2] == '/')
                colonne.push_back(mots[12]);
        }
        return colonne;
    };
    // Days from the 27th: the 30th's driving is its own day from the rest of the 29th on, the 30th
    // and the 1st of December are empty. The 30th's measured morning gives 1 km.
    const std::vector<std::string> dupont{"-", "250", "250", "151", "-", "-"};
    const std::vector<std::string> arnaud{"-", "250", "250", "250", "-", "-"};
    EXPECT_EQ(kilometres("DUPONT"), dupont);
    EXPECT_EQ(kilometres("ARNAUD"), arnaud);

    // Kept, closed, the program started again: the vehicle loaded by its form, then the drivers.
    ValideModeles();
    GetFenetrePrincipale()->SetControleOuvert(false);
    Redemarre();
    ASSERT_NE(Charge(), nullptr);
    rapports.Installe(*programme, pdf);
    GetFenetrePrincipale()->SetControleOuvert(true);
    CliqueMenu("Véhicules");
    ASSERT_NE(FormeVehicule(), nullptr);
    ASSERT_TRUE(FormeVehicule()->GetVehicule()->GetisLoaded());
    EXPECT_EQ(kilometres("DUPONT"), dupont);
    EXPECT_EQ(kilometres("ARNAUD"), arnaud);
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// A fresh install: no infringement reference written by anyone, the program's own finds the
// infringements of an imported card, with their texts and national codes and, under the Belgian
// profile, their fines.
TEST_F(RouteAgentTest, OnAFreshInstallTheSearchFindsTheCardsInfringementsWithTheShippedReference) {
    using karvelon::testing::ActivityChange;
    // The 28th: 06:00-11:30 driving without a break, 11 h of driving in the day, work from 18:30
    // and only 5 h of rest, 01:00-06:00 (UTC).
    std::vector<karvelon::testing::CardDailyRecord> jours;
    const std::map<int, std::vector<std::pair<int, int>>> changements = {
        {28, {{3, 360}, {0, 690}, {3, 735}, {0, 975}, {3, 1020}, {2, 1110}}}, {29, {{2, 0}, {0, 60}, {3, 360}, {0, 480}}}};
    for (int d = 27; d <= 30; ++d) {
        karvelon::testing::CardDailyRecord& jour = jours.emplace_back();
        jour.date = EncodeDate(2006, 11, d);
        jour.presenceCounter = static_cast<std::uint16_t>(d);
        jour.changes = {ActivityChange(0, false, false, 0, 0)};
        if (changements.contains(d)) {
            jour.changes.clear();
            for (const auto& [activite, minute] : changements.at(d))
                jour.changes.push_back(ActivityChange(0, false, false, activite, minute));
        }
    }
    // The working folder is current, as when the officer starts the program; it holds no rule text file.
    struct TDossierCourant {
        std::filesystem::path avant = std::filesystem::current_path();
        ~TDossierCourant() {
            std::error_code erreur;
            std::filesystem::current_path(avant, erreur);
        }
    } dossierCourant;
    std::filesystem::current_path(temp.File("travail"));
    DemarreAvecCarteBelge(jours);
    ASSERT_FALSE(HasFatalFailure());

    // What the officer reads: each listed infringement's row (after its blank first column), then
    // its national code, gravity and finding once it is chosen.
    const auto vues = [&](TFormConducteur& forme) {
        auto& grille = Champ<TzemBoldGrid>(forme, "zemBoldGrid1");
        std::vector<std::string> lignes;
        for (int ligne = 0; ligne < grille.model()->rowCount(); ++ligne) {
            grille.setCurrentIndex(grille.model()->index(ligne, 1));
            ProcessEvents();
            std::string vue;
            for (int colonne = 1; colonne < grille.model()->columnCount(); ++colonne)
                vue += grille.model()->index(ligne, colonne).data().toString().toStdString() + " | ";
            lignes.push_back(vue + Champ<QLineEdit>(forme, "EditNATINF").text().toStdString() + " | " +
                             Champ<QLineEdit>(forme, "EditGravite").text().toStdString() + " | " +
                             Champ<QPlainTextEdit>(forme, "MemoObjet").toPlainText().toStdString());
        }
        return lignes;
    };
    const std::vector<std::string> attendues = {
        "Conduite continue | 05:30 | 120 |  | True | 27791 | 4ème classe | "
        "Conduite continue de 05:30 à partir du 28/11/2006 à 07:00 sans pause suffisante. Pauses : ",
        "Conduite journalière | 11:00 | 120 | 00:45 | True | 27790 | 4ème classe | "
        "Durée de conduite journalière dépassée le 28/11/2006 (11:00). ",
        "Repos journalier | 05:00 | 400 | 05:00 | True | 27795 | 5ème classe | "
        "Repos journalier insuffisant : 05:00 de repos du 29/11/2006 à 02:00 au 29/11/2006 à 07:00."};
    // The day's service time has no type with a national code: told, not listed.
    const std::vector<std::string> nonRetenues = {
        "Infractions trouvées mais non retenues, faute de type d'infraction avec un code NATINF pour leur code "
        "interne :\n20 - Temps de service journée : 1"};

    TFormConducteur* forme = &OngletInfractions();
    Clic(*forme, "BitBtnRechercheInfractions");
    EXPECT_EQ(TakeMessages(), nonRetenues);
    EXPECT_EQ(vues(*forme), attendues);
    ValideModeles();

    // The reference the program read at its first start is still there at the next one.
    forme = &RedemarreSurInfractions();
    dialogs.Answer(mrYes);
    Clic(*forme, "BitBtnRechercheInfractions");
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Voulez-vous supprimer les infractions calculées actuelles ?",
                                                        nonRetenues[0]}));
    EXPECT_EQ(vues(*forme), attendues);
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

// The search window open while the officer changes the language (F7 in the debug mode): its
// title, tab titles, column titles and buttons follow, and French comes back.
TEST_F(RouteAgentTest, TheOpenSearchWindowFollowsALanguageChosenWithF7) {
    temp.WriteFile("exe/lang/ENG.lng", "[Language]\nName=English\nCode=ENG\n[TFormRecherche]\nCaption=Search ...\n"
                                       "TabSheetConducteur.Caption=Driver\nListView1.Columns.1.Caption=Surname\n"
                                       "BitBtn1.Caption=Close\n");
    SetModeMiseAuPoint(false);
    Stocke({{"A.XML", EncodeDateTime(2009, 3, 4, 10, 0), "B-100", {}}});
    Demarre();
    Touche(Qt::Key_F3);
    TFormRecherche* recherche = Recherche();
    ASSERT_NE(recherche, nullptr);
    ASSERT_TRUE(recherche->isVisible());
    const auto textes = [recherche] {
        return std::vector<std::string>{
            recherche->windowTitle().toStdString(),
            recherche->findChild<QTabWidget*>("PageControl1")->tabText(static_cast<int>(TOngletRecherche::Conducteur)).toStdString(),
            recherche->ListView(TOngletRecherche::Conducteur).headerItem()->text(1).toStdString(),
            Champ<QPushButton>(*recherche, "BitBtn1").text().toStdString()};
    };
    const std::vector<std::string> francais{"Recherche ...", "Conducteur", "Nom", "Fermer"};
    EXPECT_EQ(textes(), francais);
    // Back in the main window, the language menu of F7 (the debug mode on with F5), its entry
    // clicked.
    const auto choisitLangue = [this](const char* nom) {
        programme->FormMain().activateWindow();
        QApplication::setActiveWindow(&programme->FormMain());
        Touche(Qt::Key_F5);
        Touche(Qt::Key_F7);
        QMenu& menu = *programme->FormMain().MenuLangue();
        ASSERT_TRUE(menu.isVisible());
        for (QAction* action : menu.actions())
            if (action->text() == QString::fromUtf8(nom))
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
        ProcessEvents();
        EXPECT_FALSE(menu.isVisible());
    };
    choisitLangue("English");
    EXPECT_EQ(programme->Langues().LangueCourante(), "ENG");
    EXPECT_EQ(textes(), (std::vector<std::string>{"Search ...", "Driver", "Surname", "Close"}));
    choisitLangue("Français");
    EXPECT_EQ(textes(), francais);
    SetModeMiseAuPoint(false);
    Ferme();
}

// The menu row: each button seen at its caption's width, and each opening its form by a click.
TEST_F(RouteAgentTest, EveryMenuButtonIsSeenAtItsCaptionsWidthAndAClickOpensItsForm) {
    EnregistreFormesEntreprise();
    EnregistreFormesConducteur();
    EnregistreFormesVehicule();
    CreeEtValide(DemarreControle(3));
    ASSERT_TRUE(Ouvert());
    KeepImageOnFailure(programme->FormMain(), "fenetre");
    for (const char* caption : {"Contrôle", "Entreprise", "Conducteurs", "Véhicules", "Utilitaires"}) {
        TZemBtnMenu& bouton = BoutonMenu(caption);
        EXPECT_TRUE(bouton.isVisible()) << caption;
        EXPECT_EQ(bouton.width(), bouton.fontMetrics().horizontalAdvance(bouton.Caption()) + 13) << caption;
        EXPECT_GT(bouton.height(), bouton.fontMetrics().height()) << caption;
    }
    const std::pair<const char*, const char*> menus[] = {{"Entreprise", kFormEntreprise},
                                                         {"Conducteurs", kFormConducteur},
                                                         {"Véhicules", kFormVehicule},
                                                         {"Utilitaires", kFormUtilitaires},
                                                         {"Contrôle", kFormControle}};
    for (const auto& [caption, classe] : menus) {
        SCOPED_TRACE(caption);
        CliqueMenu(caption);
        programme->FormMain().Cadre().MetEnAttente(TActionMenu::Aucune);
        ASSERT_NE(programme->FormMain().Cadre().FormeCourante(), nullptr);
        EXPECT_EQ(programme->FormMain().Cadre().FormeCourante()->NomClasseForme(), classe);
        EXPECT_TRUE(BoutonMenu(caption).Active());
    }
    CliqueMenu("Quitter");  // refused while the control is open
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Un contrôle est ouvert, veuillez le clôturer."});
    EXPECT_TRUE(programme->FormMain().isVisible());
    Clic(*programme->FormMain().Cadre().FormeCourante(), "BitBtnCloturer");
    Ferme();
}

// A new control bears a temporary file name until it is closed: the header and its row in the
// stored controls show its registration as soon as an import gives it.
TEST_F(RouteAgentTest, TheHeaderAndTheRowOfANewControlShowTheRegistrationAnImportGivesIt) {
    TFormControle& forme = DemarreControle(2);
    CreeEtValide(forme);
    ASSERT_NE(Charge(), nullptr);
    ASSERT_TRUE(Charge()->GetImmatriculation().empty());
    ASSERT_NE(EntreeCourante(), nullptr);
    EXPECT_EQ(EntreeCourante()->GetFileName().substr(0, 3), "Pyx");
    CarteConducteur("dupont.C1B", "DUPONT", "JEAN", "1000000123456700");
    ASSERT_TRUE(ImporteCarte("dupont.C1B"));
    const std::string immatriculation = Charge()->GetImmatriculation();
    ASSERT_FALSE(immatriculation.empty());

    const QLabel& entete = *programme->FormMain().LabelControle();
    EXPECT_TRUE(entete.isVisible());
    EXPECT_EQ(entete.text().toStdString(), Charge()->GetChaineDefaut());
    EXPECT_NE(entete.text().toStdString().find(immatriculation), std::string::npos) << entete.text().toStdString();
    auto& grille = Champ<TzemBoldSortingGrid>(forme, "zemBoldSortingGridControleRef");
    ASSERT_EQ(grille.model()->rowCount(), 1);
    const std::string ligne = grille.model()->index(0, 1).data().toString().toStdString();
    EXPECT_EQ(ligne, ResumeNomFichierControle(Charge()->GetCalc_NomFichierControle()));
    std::string resumee = immatriculation;  // a summary shows a name's underscores as blanks
    std::replace(resumee.begin(), resumee.end(), '_', ' ');
    EXPECT_NE(ligne.find(resumee), std::string::npos) << ligne;

    // Closed, its entry takes that name and the row stays.
    Clic(forme, "BitBtnCloturer");
    EXPECT_EQ(grille.model()->index(0, 1).data().toString().toStdString(), ligne);
    EXPECT_EQ(EntreeCourante()->GetFileName(), Charge()->GetCalc_NomFichierControle());
    Ferme();
}

// The three reports an officer hands out, printed from a control with two imported cards and kept
// as editions-route/<name>.pdf among the test artefacts to be looked at.
TEST_F(RouteAgentTest, TheBulletinAndTheInfringementReportsPrintTheirValuesAndNoStrayWord) {
    ASSERT_NE(ControleDeuxConducteurs(), nullptr);
    TFormConducteur* conducteurs = &OngletInfractions();
    for (TConducteur* conducteur : Charge()->GetrConducteur()) {
        conducteurs->BoldListHandle().SetCurrentElement(conducteur);
        ProcessEvents();
        ASSERT_FALSE(RechercheInfractions(*conducteurs).empty()) << conducteur->GetNom();
        conducteur->SetNationalite("Francaise");
    }
    const std::filesystem::path dossier = std::filesystem::path(testing::ArtefactsFolder()) / "editions-route";
    std::filesystem::create_directories(dossier);
    const auto garde = [&](const std::string& nom, const std::string& texte) {
        std::filesystem::copy_file(temp.File("travail/bulletin.pdf"), dossier / (nom + ".pdf"),
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(texte.find("RecapComplet"), std::string::npos) << nom << "\n" << texte;
        return texte;
    };
    const std::string rapportConducteur = garde("RIC", ImprimePdf([&] { Clic(*conducteurs, "BitBtnRapportInfraction"); }));
    EXPECT_NE(rapportConducteur.find(conducteurs->GetConducteur()->GetNom()), std::string::npos) << rapportConducteur;

    CliqueMenu("Contrôle");
    TFormControle* forme = dynamic_cast<TFormControle*>(programme->FormMain().Cadre().FormeCourante());
    ASSERT_NE(forme, nullptr);
    Champ<QTabWidget>(*forme, "zemPageControl").setCurrentWidget(forme->findChild<QWidget*>("TabSheet1"));
    ProcessEvents();
    const std::string entreprise = garde("RIE", ImprimePdf([&] { Clic(*forme, "BitBtnResume"); }));
    // The control's totals close the report.
    EXPECT_NE(entreprise.rfind("Total"), std::string::npos) << entreprise;
    const std::string bulletin = garde("BDC", ImprimePdf([&] { Clic(*forme, "BitBtnBulletin"); }));
    for (const char* attendu : {"Bulletin de contrôle", "DUPONT", "ARNAUD"})
        EXPECT_NE(bulletin.find(attendu), std::string::npos) << attendu << "\n" << bulletin;
    GetFenetrePrincipale()->SetControleOuvert(false);
    Ferme();
}

}  // namespace
}  // namespace karvelon::test_RouteAgentTest

#include "RouteAgentTest.moc"
