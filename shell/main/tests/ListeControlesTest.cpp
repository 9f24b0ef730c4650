// The list of stored controls of the real main window on a temporary working folder: the newest
// control loaded at the first showing, the switch that saves and renames the loaded control, new
// entries, the rebuild, the folder watcher, the discard mode and the report check-box images.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "display/testing/GuiTest.h"
#include "model/company-control/uClassesEntreprise.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/persistence/zemArchive.h"
#include "model/reference/uPosteSession.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/main/tests/DossiersProgramme.h"
#include "shell/main/uImagesRapport.h"
#include "shell/main/uListeControlesMain.h"
#include "shell/main/uProgrammePrincipal.h"
#include "shell/main/uThreadNotification.h"

namespace karvelon::test_ListeControles {
namespace {

// The number is what tells the tests which control is loaded, since a file name may change when
// the control is saved.
struct TStocke {
    std::string fichier;
    std::string numero;
};

class ListeControlesTest : public karvelon::testing::GuiTest {
protected:
    // The program is destroyed by hand, before the global state is reset. Left to the member
    // destructors, it would go only after the reset and would end on a state already cleared.
    ~ListeControlesTest() override {
        programme.reset();
        GestionGlobal().Reinitialise();
    }

    // Company controls in ZIP mode written through the model, with their company-control data.
    void Stocke(const std::vector<TStocke>& controles) {
        // Call this before Demarre, so that the files are there when the first showing fills the
        // list. It uses its own module on the same folders, gone before the program starts.
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.File("exe/");
        config.NouveauControleEntreprise = FabriqueControleEntreprise();
        TDataModulePersistance module(config);
        module.DataModuleCreate();
        for (const TStocke& stocke : controles) {
            module.SetControleFile(stocke.fichier);
            module.Controle().Activate();
            TControle& controle = module.Controle().Create<TControle>();
            controle.SetNumeroBDC(stocke.numero);
            controle.SetLieuType(1);
            controle.SetModeZIP(true);
            controle.SetControleur_Nom("Martin");
            controle.SetControleur_Prenom("Jean");
            controle.SetLieuDepartement_Code("75");
            // The control is saved before its company data, which then goes into the archive named
            // after it. Deactivating ends the turn, so that the next one can set another file and
            // activate again.
            module.SaveControle();
            module.NewControleEntreprise();
            module.SaveControleEntreprise(module.GetControleZIPFileName());
            module.Controle().Deactivate();
        }
    }
    // One control of 2006 and one of 2009. The second is the newest, so it is the one loaded at
    // the first showing.
    void DeuxControles() {
        Stocke({{"E75JD20060314093000X.XML", "2005000001"}, {"E75JD20090305140709X.XML", "2005000002"}});
    }
    // Starts the program and shows its main window (the first showing).
    void Demarre() {
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        programme = std::make_unique<TProgramme>(std::move(options));
        programme->FormMain().show();
        ProcessEvents();
        // A message at start-up would spoil the later checks on messages. ASSERT leaves only this
        // helper, not the calling test; front() is read only on failure, when the list is not
        // empty.
        const std::vector<std::string> messages = TakeMessages();
        ASSERT_TRUE(messages.empty()) << messages.front();
    }
    void Parametres(const std::string& lignes) {
        ChargeFichierParams(temp.WriteFile("params.ini", "[PARAMS]\r\n" + lignes + "\r\n"));
    }

    TFormMain& Fenetre() { return programme->FormMain(); }
    TDataModulePersistance& Module() { return programme->Persistance(); }
    TListeControlesMain& Liste() { return Fenetre().ListeControles(); }
    // Null when no control is loaded; tests that depend on one check it first.
    TControle* Charge() { return Module().GetControleOuvert(); }
    TControleRef* Entree(int index) { return dynamic_cast<TControleRef*>(Liste().Liste().At(index)); }
    // Compares the exact case, unlike SelectionneFichier, which also finds a name given in lower
    // case. Null when no entry has this name.
    TControleRef* EntreeDeNumero(const std::string& fichier) {
        for (TModelObject* objet : Liste().Liste().Objects())
            if (auto* entree = dynamic_cast<TControleRef*>(objet); entree->GetFileName() == fichier) return entree;
        return nullptr;
    }
    // With an empty name this gives the control folder itself, which Fichiers uses.
    std::string Controle(const std::string& nom) const { return temp.File("travail/Controle/" + nom); }
    bool Existe(const std::string& nom) const { return std::filesystem::exists(Controle(nom)); }
    std::vector<std::string> Fichiers() const {
        std::vector<std::string> noms;
        for (const auto& entree : std::filesystem::directory_iterator(Controle("")))
            noms.push_back(entree.path().filename().string());
        // A directory is read in no guaranteed order; sorting lets a test compare with
        // ElementsAre.
        std::sort(noms.begin(), noms.end());
        return noms;
    }
    // The texts a user could read: isVisibleTo leaves out the labels hidden inside the window,
    // whatever the state of the window itself.
    std::vector<std::string> TextesLabels() {
        std::vector<std::string> textes;
        for (const QLabel* label : Fenetre().findChildren<QLabel*>())
            if (label->isVisibleTo(&Fenetre())) textes.push_back(label->text().toStdString());
        return textes;
    }
    // Every entry names a file of the folder.
    void EntreesSurFichiersExistants() {
        for (TModelObject* objet : Liste().Liste().Objects()) {
            const std::string nom = dynamic_cast<TControleRef*>(objet)->GetFileName();
            EXPECT_TRUE(Existe(nom)) << nom;
        }
    }
    // The computed name of the control loaded now.
    std::string NomCalcule() {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; the empty string then stands for no loaded control.
        EXPECT_NE(Charge(), nullptr);
        return Charge() != nullptr ? Charge()->GetCalc_NomFichierControle() : std::string();
    }
    // Waits, running the event loop, until the condition holds (a generous time-out).
    bool Attend(const std::function<bool()>& condition) {
        QElapsedTimer chrono;
        chrono.start();
        // The events must run inside the loop, or a rebuild asked for through them would never
        // happen. It gives up after 20 seconds, and the condition is tested one last time on
        // return.
        while (!condition() && chrono.elapsed() < 20000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return condition();
    }

    // Declared before programme so that the folders and settings exist when it starts and are put
    // back only after it has gone.
    karvelon::testing::DossiersProgramme dossiers;
    karvelon::testing::TempFolder& temp = dossiers.temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    std::unique_ptr<TProgramme> programme;
};

TEST_F(ListeControlesTest, FirstShowingLoadsTheNewestAndSelectingAnotherSavesAndRenamesTheFirst) {
    DeuxControles();
    Demarre();
    ASSERT_EQ(Liste().Liste().Count(), 2);
    EXPECT_EQ(Entree(0)->GetFileName(), "E75JD20060314093000X.XML");  // by control date
    ASSERT_NE(Charge(), nullptr);
    EXPECT_EQ(Charge()->GetNumeroBDC(), "2005000002");
    EXPECT_EQ(Liste().EntreePrecedente(), Liste().Liste().CurrentElement());
    EXPECT_EQ(Liste().EntreePrecedente()->GetFileName(), "E75JD20090305140709X.XML");
    EXPECT_EQ(Fenetre().HandleControle().Value(), Charge());
    EXPECT_NE(Module().ControleEntreprise(), nullptr);  // the company-control data of its archive
    // The archive loses its company data on disk: the save writes it back from memory.
    {
        // The archive is opened, changed and closed in its own block, so nothing holds the file
        // when the switch below saves and renames it.
        TZemArchive zip(Controle("E75JD20090305140709X.ZIP"), false);
        zip.Delete("CtrlEntreprise.DAT");
        zip.Close();
    }
    // Read while the 2009 control is still loaded, because the switch changes what Charge returns.
    // Cutting the four characters of ".XML" gives the base shared with the archive.
    const std::string nouveau = NomCalcule();
    const std::string base = nouveau.substr(0, nouveau.size() - 4);
    // If both names were equal, the rename checked below would prove nothing.
    ASSERT_NE(nouveau, "E75JD20090305140709X.XML");

    // The lower-case name must find the upper-case entry. Selecting it first saves and renames the
    // 2009 control, then loads the 2006 one.
    ASSERT_TRUE(Liste().SelectionneFichier("e75jd20060314093000x.xml"));
    EXPECT_EQ(Charge()->GetNumeroBDC(), "2005000001");
    // Four files, not six: the 2009 pair has moved to its new name, XML and ZIP together, and the
    // 2006 pair is untouched.
    EXPECT_THAT(Fichiers(), ::testing::UnorderedElementsAre("E75JD20060314093000X.XML", "E75JD20060314093000X.ZIP",
                                                            nouveau, base + ".ZIP"));
    EXPECT_NE(EntreeDeNumero(nouveau), nullptr);
    EXPECT_TRUE(TZemArchive(Controle(base + ".ZIP"), false).Contains("CtrlEntreprise.DAT"));
    EXPECT_THAT(TextesLabels(), ::testing::Contains("2005000001"));
    const std::string periode = Charge()->GetTextControlePeriode();
    EXPECT_FALSE(periode.empty());
    EXPECT_THAT(TextesLabels(), ::testing::Contains(periode));
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ListeControlesTest, NoRenameWhenTheSettingSaysSoOrWhenTheNameIsTaken) {
    DeuxControles();
    Demarre();
    // Loaded after the start, so it governs the coming switch and not the first showing.
    Parametres("CP_NePasRenommerFichierControle=1");
    Liste().SelectionneFichier("E75JD20060314093000X.XML");
    EXPECT_THAT(Fichiers(), ::testing::ElementsAre("E75JD20060314093000X.XML", "E75JD20060314093000X.ZIP",
                                                   "E75JD20090305140709X.XML", "E75JD20090305140709X.ZIP"));
    EXPECT_NE(EntreeDeNumero("E75JD20090305140709X.XML"), nullptr);

    // A third control already has the computed name of the loaded one: all files stay.
    Parametres("CP_NePasRenommerFichierControle=0");
    // The switch above has loaded the 2006 control, so this is the name that control would take
    // when left.
    const std::string pris = NomCalcule();
    // Both the XML and the ZIP names are occupied, with contents that would show an overwrite. The
    // switch must leave them alone and keep the 2006 pair under its old name.
    temp.WriteFile("travail/Controle/" + pris, "<autre/>");
    temp.WriteFile("travail/Controle/" + pris.substr(0, pris.size() - 4) + ".ZIP", "autre");
    Liste().SelectionneFichier("E75JD20090305140709X.XML");
    EXPECT_EQ(temp.ReadFile("travail/Controle/" + pris), "<autre/>");
    EXPECT_TRUE(Existe("E75JD20060314093000X.XML"));
    EXPECT_TRUE(Existe("E75JD20060314093000X.ZIP"));
    EXPECT_NE(EntreeDeNumero("E75JD20060314093000X.XML"), nullptr);
    EXPECT_EQ(Charge()->GetNumeroBDC(), "2005000002");
    EntreesSurFichiersExistants();
}

TEST_F(ListeControlesTest, NewEntriesTakeThePendingNameOrATemporaryOneAndGetControlesControl) {
    Demarre();
    TPoste& poste = GetPoste(Module().Reference());
    // The counter holds the number to give next: 7 makes 2005000007 and moves it to 8, which the
    // second entry then uses.
    poste.SetLastNumeroBDC(7);
    TControleur& controleur = Module().Reference().Create<TControleur>();
    controleur.SetNom("DURAND");
    controleur.SetCarteNumero("CARTE1");
    TSelectControleur& slot = Module().Reference().Create<TSelectControleur>();
    slot.SetrControleur(&controleur);
    // The controller reaches the session through a selection slot; the new control is expected to
    // copy the name and card number from there.
    GetSession(Module().Reference()).GetrSelectControleur().Add(&slot);
    GetSession(Module().Reference()).SetLieuType(0);
    GestionGlobal().SetNbControleurs(1);

    Liste().SetNomFichierEnAttente("E75XX20240101000000A.XML");
    // Becoming current also loads it, so the checks below read the new control through Charge. The
    // pending name is used once and then emptied.
    TControleRef& premiere = CreeControleRef();  // the first entry of an empty list becomes current
    EXPECT_EQ(premiere.GetFileName(), "E75XX20240101000000A.XML");
    EXPECT_EQ(Liste().NomFichierEnAttente(), "");
    ASSERT_NE(Charge(), nullptr);
    EXPECT_EQ(Charge()->GetNumeroBDC(), "2005000007");
    EXPECT_EQ(poste.GetLastNumeroBDC(), 8);
    EXPECT_EQ(Charge()->GetControleur_Nom(), "DURAND");
    EXPECT_EQ(Charge()->GetControleur_CarteNumero(), "CARTE1");
    EXPECT_EQ(Charge()->GetLieuType(), 0);
    EXPECT_TRUE(Charge()->GetModeZIP());

    TControleRef& seconde = CreeControleRef();
    // The list is no longer empty, so the second entry has to be made current by hand. This switch
    // saves the first control and renames its file and entry.
    Liste().Liste().SetCurrentElement(&seconde);
    // No name is pending any more, so the entry gets a temporary one: Pyx followed by upper-case
    // hexadecimal digits.
    EXPECT_THAT(seconde.GetFileName(), ::testing::MatchesRegex("Pyx[0-9A-F]+\\.XML"));
    EXPECT_EQ(Charge()->GetNumeroBDC(), "2005000008");
    EXPECT_TRUE(Existe(premiere.GetFileName()));  // saved under its computed name
    EXPECT_NE(premiere.GetFileName(), "E75XX20240101000000A.XML");
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ListeControlesTest, RebuildWithALoadedControlKeepsEveryEntryOnItsOwnFile) {
    DeuxControles();
    Demarre();
    // Taken before the rebuild, which saves the loaded control and may move its file to this name.
    const std::string nomB = NomCalcule();
    Liste().ControlesModifies();  // no open control: rebuilt at once
    EXPECT_EQ(Liste().Liste().Count(), 2);
    EXPECT_EQ(Entree(0)->GetFileName(), "E75JD20060314093000X.XML");
    EXPECT_FALSE(Liste().RechargementEnCours());
    // After a rebuild no entry counts as the one being left, so the next selection cannot save a
    // control under an entry of the old list.
    EXPECT_EQ(Liste().EntreePrecedente(), nullptr);
    EntreesSurFichiersExistants();
    EXPECT_TRUE(Existe(nomB));  // the loaded control was saved under its own name

    ASSERT_TRUE(Liste().SelectionneFichier("E75JD20060314093000X.XML"));
    EXPECT_EQ(Charge()->GetNumeroBDC(), "2005000001");
    EntreesSurFichiersExistants();
    EXPECT_NE(EntreeDeNumero(nomB), nullptr);
    // Going to the other control and back shows that each entry still opens its own file: the
    // numbers must match, not just the count of two.
    ASSERT_TRUE(Liste().SelectionneFichier(nomB));
    EXPECT_EQ(Charge()->GetNumeroBDC(), "2005000002");
    EntreesSurFichiersExistants();
    EXPECT_EQ(Liste().Liste().Count(), 2);
}

TEST_F(ListeControlesTest, FolderChangeWhileAControlIsOpenOnlyMarksTheRebuild) {
    DeuxControles();
    Demarre();
    // An open control must not be pulled away by a rebuild: the change is only noted, and count
    // and current entry stay as they were although the folder holds a third control file.
    Fenetre().SetControleOuvert(true);
    TModelObject* courante = Liste().Liste().CurrentElement();
    temp.WriteFile("travail/Controle/E75JD20100101000000Y.XML", "<x/>");
    Liste().ControlesModifies();
    EXPECT_TRUE(Liste().RechargementEnAttente());
    EXPECT_EQ(Liste().Liste().Count(), 2);
    EXPECT_EQ(Liste().Liste().CurrentElement(), courante);
    Fenetre().SetControleOuvert(false);
    // Once the control is closed, the explicit reload does the waiting rebuild: the mark goes and
    // the count passes from 2 to 3.
    Liste().RechargeListeControles();
    EXPECT_FALSE(Liste().RechargementEnAttente());
    EXPECT_EQ(Liste().Liste().Count(), 3);
}

TEST_F(ListeControlesTest, RebuildClearsItsFlagsWhenAStepFails) {
    DeuxControles();
    Demarre();
    // The pending name and the rebuild mark are both set beforehand, so that finding them cleared
    // after the failure means something.
    Liste().SetNomFichierEnAttente("X.XML");
    Fenetre().SetControleOuvert(true);
    Liste().ControlesModifies();
    Fenetre().SetControleOuvert(false);
    // Makes the rebuild fail partway. The exception must reach the caller, yet both flags must be
    // cleared, or later folder changes would meet a rebuild that seems still under way.
    Liste().ReferenceRechargee = [] { throw std::runtime_error("reactivation"); };
    EXPECT_THROW(Liste().RechargeListeControles(), std::runtime_error);
    EXPECT_FALSE(Liste().RechargementEnCours());
    EXPECT_FALSE(Liste().RechargementEnAttente());
    EXPECT_EQ(Liste().NomFichierEnAttente(), "");
}

TEST_F(ListeControlesTest, WatcherRebuildsTheListOnACreatedAndARenamedFileAndStops) {
    DeuxControles();
    Demarre();
    Fenetre().StartSurveillanceControles();
    ASSERT_TRUE(ThreadNotificationActif());
    temp.WriteFile("travail/Controle/E75JD20100101000000Y.XML", "<x/>");
    // The notice comes from the watcher through the event loop, at no fixed moment, hence the wait
    // instead of a direct check.
    EXPECT_TRUE(Attend([&] { return EntreeDeNumero("E75JD20100101000000Y.XML") != nullptr; }));
    std::filesystem::rename(Controle("E75JD20100101000000Y.XML"), Controle("E75JD20100101000000Z.XML"));
    EXPECT_TRUE(Attend([&] { return EntreeDeNumero("E75JD20100101000000Z.XML") != nullptr; }));
    // Still three: the renamed file replaces its old entry instead of adding a fourth.
    EXPECT_EQ(Liste().Liste().Count(), 3);
    EntreesSurFichiersExistants();
    Fenetre().StopSurveillanceControles();
    EXPECT_FALSE(ThreadNotificationActif());
}

TEST_F(ListeControlesTest, DiscardModeUndoesAValidatedChangeAndLeavesTheFile) {
    DeuxControles();
    Demarre();
    Parametres("CP_ActiveDirectory=1");
    const std::string fichier = "travail/Controle/E75JD20090305140709X.XML";
    // The file's content before the change, compared afterwards to show that validating wrote
    // nothing to it.
    const std::string avant = temp.ReadFile(fichier);
    // The undo point has to be set before the change; validating in this mode then goes back to
    // it, so the number returns to 2005000002.
    PoseAnnulationModeles();
    Charge()->SetNumeroBDC("CHANGE");
    ValideModeles();
    EXPECT_EQ(temp.ReadFile(fichier), avant);
    EXPECT_EQ(Charge()->GetNumeroBDC(), "2005000002");
    // The index entries, made anew by the discard, still name the loaded control's file.
    ASSERT_NE(Liste().EntreePrecedente(), nullptr);
    EXPECT_EQ(Liste().EntreePrecedente()->GetFileName(), "E75JD20090305140709X.XML");
    EXPECT_EQ(Liste().Liste().CurrentElement(), Liste().EntreePrecedente());
    EntreesSurFichiersExistants();
}

TEST_F(ListeControlesTest, FailingSwitchReachesTheHandlerAndRestoresTheCursor) {
    DeuxControles();
    // XML cut off in the middle, so that loading it fails. Its 2001 name keeps it from being the
    // newest: the first showing does not load it and Demarre sees no message.
    temp.WriteFile("travail/Controle/E75JD20010101000000Y.XML", "<modelspace model=\"ModelControle\"><object");
    Demarre();
    ASSERT_EQ(Liste().Liste().Count(), 3);
    // True although the load fails: the entry was found and selected, and the failure arrives as
    // exactly one message. The wait cursor must be gone too, or the window would keep it.
    EXPECT_TRUE(Liste().SelectionneFichier("E75JD20010101000000Y.XML"));
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The loaded control was saved before: its files are still there under its entry.
    EntreesSurFichiersExistants();
}

TEST_F(ListeControlesTest, TheShellAndTheFormsReachTheList) {
    Demarre();
    ASSERT_NE(GetFenetrePrincipale(), nullptr);
    EXPECT_EQ(GetFenetrePrincipale()->ListeControles(), &Liste());
    // The name is set on the module's state and read from the list: both work on the same pending
    // name.
    Module().Etat().SetNomFichierEnAttente("E75JD20240101000000A.XML");
    EXPECT_EQ(Liste().NomFichierEnAttente(), "E75JD20240101000000A.XML");
    // Nothing starts the watcher: its buttons are hidden.
    EXPECT_FALSE(Fenetre().BoutonStartRefresh()->isVisibleTo(&Fenetre()));
    EXPECT_FALSE(Fenetre().BoutonStopRefresh()->isVisibleTo(&Fenetre()));
    EXPECT_FALSE(ThreadNotificationActif());
}

// Image 0 has no box ticked and images 1 to 3 tick one box each, so image 2 has only its second
// box, index 1, ticked.
TEST(ImagesRapportTest, FourMonochromeImagesWithBoxKTickedInImageK) {
    const TImagesRapport images;
    EXPECT_FALSE(images.Coche().isNull());
    EXPECT_FALSE(images.NonCoche().isNull());
    for (int k = 0; k < 4; ++k) {
        const QImage& image = images.ImageCh(k);
        EXPECT_EQ(image.size(), QSize(3264, 192));
        EXPECT_EQ(image.depth(), 1);
        // The variable names count from 1: varCh1 is image 0. Comparing addresses shows that the
        // lookup returns the stored image itself.
        EXPECT_EQ(&images.Variable("varCh" + std::to_string(k + 1)), &image);
        for (int boite = 0; boite < 3; ++boite) {
            // Counts dark pixels in a 112 by 112 square inside the box, away from its border. An
            // empty box must give zero, so a single dark pixel is enough to mean a tick.
            int noirs = 0;
            for (int y = 40; y < 152; ++y)
                for (int x = 40; x < 152; ++x)
                    if (qGray(image.pixel(TImagesRapport::kPositions[boite] + x, y)) < 128) ++noirs;
            EXPECT_EQ(noirs > 0, boite + 1 == k) << "image " << k << " box " << boite;
        }
        // White around the boxes.
        EXPECT_EQ(qGray(image.pixel(800, 96)), 255);
    }
    // A name past the fourth image gives a null image instead of failing.
    EXPECT_TRUE(images.Variable("varCh5").isNull());
    const QByteArray png = TImagesRapport::Png(images.ImageCh(2));
    // Checks the PNG signature first, then decodes the bytes again to show that the size survives
    // the encoding.
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(png).size(), QSize(3264, 192));
}

}  // namespace
}  // namespace karvelon::test_ListeControles
