/*
 * Runs imports of driver cards, vehicle units and company cards from generated tachograph bytes
 * through to the saved control. The fixture puts an import object on a real persistence module in
 * a temporary folder and gives it a window, dialogues and a file chooser that record what they are
 * asked and return preset answers. A test sets up the control, the country parameters and those
 * answers, runs an import, then checks the control model, the reference model, the ZIP archive and
 * the recorded calls. Much of the set-up is process-wide, so the fixture registers its objects
 * before a test and takes them back afterwards.
 */
#include "shell/core/uImportControle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "model/company-control/uClassesEntreprise.h"
#include "model/control/uControleServices.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/persistence/zemArchive.h"
#include "shell/core/tests/GlobalFixture.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uOutilsControle.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/Tacho1BWriter.h"
#include "tacho/testing/TachoZipWriter.h"

namespace karvelon::test_ImportControle {
namespace {

namespace kt = karvelon::testing;
using ::testing::ElementsAre;

// The main window as the import sees it. Refreshes are counted and follow-up actions are stored
// without being run, so a test reads in Actions what the import asked for and in which order.
struct FenetreTest : IFenetreImport {
    void RefreshEntete() override { ++Entetes; }
    void UpdateEtatControles() override { ++Etats; }
    void SelectionneLecture(TConducteur* conducteur) override { Selections.push_back(conducteur); }
    bool FormeConducteurEmbarquee() const override { return FormeConducteur; }
    void MetEnAttente(TActionImport action) override { Actions.push_back(action); }
    bool ModeExpress() const override { return Express; }
    // Takes ownership of the decoded reading and keeps it alive, so that a test can still look at
    // it once the import has returned.
    void PosteAfficheActivitesLecture(std::unique_ptr<TzemLecture> lecture) override {
        Postees.push_back(std::move(lecture));
    }
    void TraiteMessages() override {
        if (Pompe) Pompe();
    }
    // The inherited step runs first, so the hook sees the models as they are after it. Calling the
    // hook earlier would report the state before the save.
    void ValideModeles() override {
        IFenetreImport::ValideModeles();
        if (Sauvegarde) Sauvegarde();
    }
    int Entetes = 0;
    int Etats = 0;
    bool FormeConducteur = false;
    bool Express = false;
    std::vector<TConducteur*> Selections;
    std::vector<TActionImport> Actions;
    std::vector<std::unique_ptr<TzemLecture>> Postees;
    std::function<void()> Pompe;
    std::function<void()> Sauvegarde;
};

// Answers prepared in advance for the dialogues of an import. Card and vehicle-unit requests share
// Choix; a test that needs different answers has to change it between the imports.
struct DialoguesTest : IDialoguesImport {
    std::optional<TChoixLecture> LectureCarte(const TDemandeLecture& demande) override { return Repond(demande); }
    std::optional<TChoixLecture> LectureVU(const TDemandeLecture& demande) override { return Repond(demande); }
    // The incoming data is copied before the answer overwrites it, so DonneesRecues holds what the
    // import proposed, not what the user is taken to have typed. Just the company name and the
    // card number are replaced; the rest of the structure goes back as it came.
    std::optional<bool> DonneesCarteEntreprise(TDonneesCarteImport& donnees) override {
        DonneesRecues.push_back(donnees);
        if (Donnees) {
            donnees.RaisonSociale = Donnees->RaisonSociale;
            donnees.NumeroCarte = Donnees->NumeroCarte;
        }
        return ReponseDonnees;
    }
    bool AffichageCarteEntreprise(TzemLecture&, bool archive) override {
        Affichages.push_back(archive);
        return true;
    }
    void Erreur(const std::string& texte) override { Erreurs.push_back(texte); }
    bool Question(const std::string& texte) override {
        Questions.push_back(texte);
        return ReponseQuestion;
    }
    void Message(const std::string& texte) override { Messages.push_back(texte); }

    // The order matters: the request is recorded, then the hook runs as if the dialogue were still
    // open, and Choix is read last, so a hook may still change the answer.
    std::optional<TChoixLecture> Repond(const TDemandeLecture& demande) {
        Demandes.push_back(demande);
        if (Pendant) Pendant();
        return Choix;
    }

    // In the tests, the first flag false cancels the import, the second true attaches the reading
    // to the subject given third, and the second false with a null subject makes a new one.
    std::optional<TChoixLecture> Choix;
    std::function<void()> Pendant;
    std::vector<TDemandeLecture> Demandes;
    std::optional<bool> ReponseDonnees;
    std::optional<TDonneesCarteImport> Donnees;
    std::vector<TDonneesCarteImport> DonneesRecues;
    std::vector<bool> Affichages;
    std::vector<std::string> Erreurs;
    std::vector<std::string> Questions;
    std::vector<std::string> Messages;
    bool ReponseQuestion = true;
};

// Answers yes to the control's questions, so the deletion of a control made for a failed import
// goes through. The recorded questions show that it was asked.
struct DialoguesControleTest : IDialoguesControle {
    bool QuestionOuiNon(const std::string& question) override {
        Questions.push_back(question);
        return true;
    }
    std::vector<std::string> Questions;
};

// The request is recorded before the answer, so it can be checked even for a cancelled dialogue.
// No Fichier means cancelled: false is returned and the caller's file name is left untouched.
struct ChooserTest : IZemFileChooser {
    bool ChooseFile(const TzemOpenDialogRequest& request, std::string& fileName) override {
        Requetes.push_back(request);
        if (!Fichier) return false;
        fileName = *Fichier;
        return true;
    }
    std::optional<std::string> Fichier;
    std::vector<TzemOpenDialogRequest> Requetes;
};

// Copies by iterator range, which keeps zero bytes; going through a C string would cut the binary
// data at the first of them.
std::string Texte(const kt::ByteVector& octets) { return {octets.begin(), octets.end()}; }

// The change is applied to the content before the file is built, so a test alters a field such as
// the card number and still gets a file generated as a whole.
kt::ByteVector Carte(const std::function<void(kt::CardFileContent&)>& change = {}) {
    kt::CardFileContent contenu = kt::TypicalCardContent(kt::CardKind::Driver);
    if (change) change(contenu);
    return kt::MakeCardFile(contenu).Build();
}

kt::ByteVector CarteGenre(kt::CardKind genre) { return kt::MakeCardFile(kt::TypicalCardContent(genre)).Build(); }

// The unit's content is dated 12 March 2024 at 16:00, the day before the fixture's clock of 13
// March at 10:30, so the download is not in the future.
kt::ByteVector VU(const std::function<void(kt::VuTransferContent&)>& change = {}) {
    kt::VuTransferContent contenu = kt::TypicalVuContent(EncodeDateTime(2024, 3, 12, 16, 0));
    if (change) change(contenu);
    return kt::MakeVuTransfer(contenu).Build();
}

// Adds the import and what surrounds it to the fixture's persistence module. The helpers that add
// a driver or a vehicle dereference the open control, so one must be open before they are called.
class ImportControleTest : public kt::GlobalTest {
protected:
    ImportControleTest() {
        // A module that keeps the company-control data of controls in ZIP mode.
        ModuleAvecControleEntreprise(FabriqueControleEntreprise());
        // The factories, shell and dialogues are installed before the import object is made, and
        // the global pointers refer to members of the fixture, which are already built when this
        // body runs.
        InstallLinkZemBold();
        SetControleShell(&shellControle);
        SetDialoguesControle(&dialoguesControle);
        CreeRepertoiresPoste();
        import = std::make_unique<TImportControle>(&fenetre, &dialogues);
        import->SetFileChooser(&chooser);
        // Registered last, once the import has its window, dialogues and file chooser.
        SetImportControle(import.get());
    }
    // Runs before the members are destroyed and before the base fixture resets the global state.
    // The import is unregistered before it is deleted, so the global pointer does not outlive its
    // object, and the link factory and regulation flag go back to neutral for the next test.
    ~ImportControleTest() override {
        SetImportControle(nullptr);
        import.reset();
        SetDialoguesControle(nullptr);
        SetControleShell(nullptr);
        SetControlableLinkFactory({});
        SetReglementationEnVigueur(false);
    }

    TModelSpace& Controle() { return module_->Controle(); }
    TModelSpace& Reference() { return module_->Reference(); }
    TControle* Ouvert() { return module_->GetControleOuvert(); }

    // An open control with its entry, saved (ZIP mode as a company control makes it).
    TControle& ControleExistant(bool zip = true) {
        // The import must report that it made the control itself, so this helper needs a state
        // with no control open. Tests that loop over cases deactivate the previous control first
        // for that reason.
        bool cree = false;
        EXPECT_TRUE(import->OuvreControleSiNecessaire(cree));
        EXPECT_TRUE(cree);
        TControle& controle = *Ouvert();
        controle.SetModeZIP(zip);
        // Saving both models clears their pending changes, so a later HasChanges reflects what was
        // done after this point.
        module_->SaveControle();
        module_->SaveReference();
        return controle;
    }
    // Builds the driver directly in the model, without a reading, so that a reading count of 1
    // after an import can only come from that import.
    TConducteur& Conducteur(const std::string& nom, const std::string& numero, std::int32_t id = 0,
                            bool entreprise = false) {
        TConducteur& conducteur = Controle().Create<TConducteur>();
        conducteur.SetNom(nom);
        conducteur.SetDCNumero(numero);
        conducteur.SetidOption7(id);
        conducteur.SetisEntreprise(entreprise);
        Ouvert()->GetrConducteur().Add(&conducteur);
        return conducteur;
    }
    TVehicule& Vehicule(const std::string& immatriculation, std::int32_t id = 0) {
        TVehicule& vehicule = Controle().Create<TVehicule>();
        vehicule.SetImmatriculation(immatriculation);
        vehicule.SetidOption7(id);
        Ouvert()->GetrVehicule().Add(&vehicule);
        return vehicule;
    }
    // Puts a country in the reference model. The alpha code is also the SystemeID, so code 0x11
    // with "F" and "France" is expected as "F" in the identifier fields and "F - France" in the
    // texts.
    TPays& Pays(std::uint8_t code, const std::string& alpha, const std::string& intitule) {
        TPays& pays = Reference().Create<TPays>();
        pays.SetCodeNum(code);
        pays.SetCodeAlpha(alpha);
        pays.SetSystemeID(alpha);
        pays.SetIntitule(intitule);
        return pays;
    }

    // The arguments are taken by value, so the stream pointer is set in a local copy and cannot
    // dangle in the caller's. The stream itself lives until the import returns. A source type
    // given by the test is kept; otherwise it is "CC".
    bool ImporteCarte(const kt::ByteVector& octets, TArgumentsImport a = {}) {
        std::istringstream flux(Texte(octets));
        a.Stream = &flux;
        if (a.SourceType.empty()) a.SourceType = "CC";
        return import->ImportLectureCarte(a);
    }
    bool ImporteVU(const kt::ByteVector& octets, TArgumentsImport a = {}) {
        std::istringstream flux(Texte(octets));
        a.Stream = &flux;
        if (a.SourceType.empty()) a.SourceType = "TT";
        return import->ImportLectureVU(a);
    }
    // A company card read from a reader ("EC", interactive).
    bool ImporteCarteEntreprise() {
        std::istringstream flux(Texte(CarteGenre(kt::CardKind::Company)));
        TArgumentsImport a;
        a.Stream = &flux;
        a.SourceType = "EC";
        return import->ImportLectureCarteEntreprise(a);
    }
    // With these arguments an import succeeds although no dialogue answer is set; Choix may stay
    // empty.
    static TArgumentsImport Automatique(std::int32_t id = 0) {
        TArgumentsImport a;
        a.Automatique = true;
        a.IdOption7 = id;
        return a;
    }
    // A control outside ZIP mode may have no archive file, which gives an empty list here instead
    // of an attempt to open it.
    std::vector<std::string> EntreesArchive() {
        const std::string zip = module_->GetControleZIPFileName();
        if (!std::filesystem::exists(zip)) return {};
        return TZemArchive(zip, false).Names();
    }

    TControleShellGlobal shellControle;
    DialoguesControleTest dialoguesControle;
    FenetreTest fenetre;
    DialoguesTest dialogues;
    ChooserTest chooser;
    // Declared after the window, dialogues and chooser it points to, so they exist before it and
    // are destroyed after it.
    std::unique_ptr<TImportControle> import;
};

// ---- driver card ----

TEST_F(ImportControleTest, AutomaticCardWithoutControlCreatesTheControlAndTheDriver) {
    Pays(0x11, "F", "France");
    SetFileVersion("2.3.4.5");
    ASSERT_TRUE(ImporteCarte(Carte(), Automatique()));

    TControle* controle = Ouvert();
    ASSERT_NE(controle, nullptr);
    EXPECT_EQ(controle->GetCreationVersion(), "2.3.4.5");
    EXPECT_DOUBLE_EQ(controle->GetCreationDate(), maintenant);
    EXPECT_FALSE(controle->GetNumeroBDC().empty());
    EXPECT_EQ(controle->GetTypeTachygraphe(), 1);
    // Creating the control also adds its entry to the reference model, exactly one.
    ASSERT_EQ(Reference().AllInstances<TControleRef>().size(), 1u);

    // The control's list can also hold a driver that stands for the company; it is left out so
    // that the count covers people.
    std::vector<TConducteur*> conducteurs;
    for (TConducteur* c : controle->GetrConducteur())
        if (!c->GetisEntreprise()) conducteurs.push_back(c);
    ASSERT_EQ(conducteurs.size(), 1u);
    TConducteur& conducteur = *conducteurs[0];
    EXPECT_EQ(conducteur.GetNom(), "DUPONT");
    EXPECT_EQ(conducteur.GetPrenom(), "JEAN");
    EXPECT_DOUBLE_EQ(conducteur.GetNaissance(), EncodeDate(1970, 5, 17));
    EXPECT_EQ(conducteur.GetDCNumero(), "1000000123456700");
    // The country code is kept as hexadecimal text: 0x11 becomes "11", not "17".
    EXPECT_EQ(conducteur.GetDCPays(), "11");
    EXPECT_EQ(conducteur.GetdcPays_ID(), "F");
    EXPECT_EQ(conducteur.GetDCPaysTXT(), "F - France");
    EXPECT_EQ(conducteur.GetPermisNumero(), "LIC0000012345678");
    EXPECT_TRUE(conducteur.GetCreationAutomatique());
    // The import also makes the new driver the current one of the global state.
    EXPECT_EQ(GestionGlobal().GetConducteurCourant(), &conducteur);

    // The stream without a name is stored under its legal name, in the archive (ZIP mode).
    ASSERT_EQ(conducteur.GetrLecture().Count(), 1);
    TLecture& lecture = *conducteur.GetrLecture()[0];
    EXPECT_EQ(lecture.GetSourceType(), "CC");
    EXPECT_THAT(lecture.GetFileName(), ::testing::EndsWith(".C1B"));
    EXPECT_TRUE(controle->GetModeZIP());
    EXPECT_TRUE(lecture.GetDataBinary().empty());
    EXPECT_THAT(EntreesArchive(), ElementsAre(lecture.GetFileName()));
    // The day cutting ran over the driver's activities, and both models were saved.
    EXPECT_GT(conducteur.GetrLinkZemBold().LectureManager().GetEventList(0).GetCount(), 0);
    EXPECT_GT(conducteur.GetrLinkZemBold().GetModifCount(), 0);
    EXPECT_FALSE(Controle().HasChanges());
    EXPECT_FALSE(Reference().HasChanges());
    EXPECT_TRUE(std::filesystem::exists(module_->GetControleXMLFileName()));
    EXPECT_TRUE(fenetre.Actions.empty());  // automatic: nothing queued
}

TEST_F(ImportControleTest, OutsideZipModeTheFileGoesIntoTheReadingAndAPackedFileIsReadInflated) {
    TControle& controle = ControleExistant(false);
    const kt::ByteVector carte = Carte();
    // The phrase must be the one used to pack the file just below, and set before the import,
    // which unpacks with it.
    SetZip1BPassPhrase("phrase");
    const std::string chemin = temp.WriteFile("import/C_DUPONT.C1Z", Texte(kt::PackTacho1B(carte, "phrase")));
    TArgumentsImport a = Automatique();
    // A path is given instead of a stream, so the reading takes its name from the file, whereas a
    // nameless stream gets a legal name.
    a.Path = chemin;
    a.SourceType = "CF";
    ASSERT_TRUE(import->ImportLectureCarte(a));
    // New drivers are appended, so the last one is the driver made by this import.
    TLecture& lecture = *controle.GetrConducteur()[controle.GetrConducteur().Count() - 1]->GetrLecture()[0];
    EXPECT_EQ(lecture.GetFileName(), "C_DUPONT.C1Z");
    EXPECT_FALSE(lecture.GetDataBinary().empty());
    EXPECT_TRUE(EntreesArchive().empty());

    // In ZIP mode, the archive gets the inflated bytes under the file's own name.
    controle.SetModeZIP(true);
    ASSERT_TRUE(import->ImportLectureCarte(a));
    TZemArchive archive(module_->GetControleZIPFileName(), false);
    EXPECT_EQ(archive.Extract("C_DUPONT.C1Z"), Texte(carte));
    // The phrase is process-wide, so it is emptied before other tests run.
    SetZip1BPassPhrase("");
}

// A driver matches by identifier or by the start of the card number, and the first match in the
// list wins even if a later driver has the very number of the card. Drivers marked as company are
// passed over.
TEST_F(ImportControleTest, DriversMatchByIdentifierOrCardNumberInListOrder) {
    struct Cas {
        const char* nom;
        std::vector<std::tuple<std::string, std::string, std::int32_t, bool>> conducteurs;  // name, number, id, company
        std::int32_t id;
        std::string numeroCarte;
        int attendu;  // index of the driver that gets the reading; -1: a new driver
        // Checked for a matched driver; a case that expects a new one leaves it empty.
        std::string numeroApres;
    };
    // The last digit decides the renewal. From ...700 to ...701 it rises from 0 to 1 and the
    // card's number replaces the stored one. From ...701 to ...710 it falls from 1 to 0 and the
    // stored number stays, although 10 is greater than 01. With ...710 against ...700 both end in
    // 0, so nothing is replaced.
    const std::vector<Cas> cas = {
        {"identifier alone", {{"A", "9999999999999999", 7, false}}, 7, "1000000123456700", 0, "9999999999999999"},
        {"card number start alone", {{"A", "1000000123456710", 0, false}}, 0, "1000000123456700", 0, "1000000123456710"},
        {"first in list order", {{"A", "X", 7, false}, {"B", "1000000123456700", 0, false}}, 7, "1000000123456700", 0,
         "X"},
        {"company driver skipped", {{"E", "1000000123456700", 0, true}}, 0, "1000000123456700", -1, ""},
        {"higher renewal replaces", {{"A", "1000000123456700", 0, false}}, 0, "1000000123456701", 0,
         "1000000123456701"},
        {"lower renewal keeps", {{"A", "1000000123456701", 0, false}}, 0, "1000000123456710", 0, "1000000123456701"},
        {"no match", {{"A", "2000000123456700", 3, false}}, 4, "1000000123456700", -1, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one fixture, and a new control can only be made here once the previous
        // one is closed.
        if (module_->Controle().IsActive()) {
            module_->Controle().Deactivate();
        }
        TControle& controle = ControleExistant();
        // Keeps the case's drivers in their own order, so attendu indexes this list and not the
        // control's, which may already hold another driver.
        std::vector<TConducteur*> avant;
        for (const auto& [nom, numero, id, entreprise] : c.conducteurs)
            avant.push_back(&Conducteur(nom, numero, id, entreprise));
        // Counted after the case's drivers are added: a new driver then sits at index nb and the
        // count becomes nb + 1.
        const int nb = controle.GetrConducteur().Count();
        ASSERT_TRUE(ImporteCarte(Carte([&](kt::CardFileContent& k) { k.cardNumber = c.numeroCarte; }), Automatique(c.id)));
        if (c.attendu < 0) {
            EXPECT_EQ(controle.GetrConducteur().Count(), nb + 1);
            EXPECT_EQ(controle.GetrConducteur()[nb]->GetNom(), "DUPONT");
            // A new driver takes the identifier of the arguments: 4 in the "no match" case, so
            // that a later import with 4 can find it.
            EXPECT_EQ(controle.GetrConducteur()[nb]->GetidOption7(), c.id);
        } else {
            EXPECT_EQ(controle.GetrConducteur().Count(), nb);
            EXPECT_EQ(avant[c.attendu]->GetrLecture().Count(), 1);
            EXPECT_EQ(avant[c.attendu]->GetDCNumero(), c.numeroApres);
        }
    }
}

TEST_F(ImportControleTest, ANewDriverBesideAMatchTakesOneStarMoreThanTheMost) {
    ControleExistant();
    Conducteur("DUPONT", "1000000123456700");
    Conducteur("DUPONT *", "5555555555555555");
    // Accepts the import but declines the driver that was found, which forces a second DUPONT.
    dialogues.Choix = TChoixLecture{true, false, nullptr};
    ASSERT_TRUE(ImporteCarte(Carte()));
    ASSERT_EQ(dialogues.Demandes.size(), 1u);
    const TDemandeLecture& demande = dialogues.Demandes[0];
    EXPECT_TRUE(demande.Trouve);
    EXPECT_EQ(demande.PlagePosition, demande.PlageFin - 7);
    TControle& controle = *Ouvert();
    // The names in the control carry no star and one star; the most is one, so the new driver gets
    // two. Counting the drivers instead of the stars would give the same result here, but not once
    // a name is missing from the series.
    EXPECT_EQ(controle.GetrConducteur()[controle.GetrConducteur().Count() - 1]->GetNom(), "DUPONT **");
    EXPECT_THAT(fenetre.Actions, ElementsAre(TActionImport::Entreprise));
    fenetre.Express = true;
    // This time the existing driver is chosen, so no other driver is created for the reading.
    dialogues.Choix = TChoixLecture{true, true, controle.GetrConducteur()[0]};
    ASSERT_TRUE(ImporteCarte(Carte()));
    // The first import put its reading on the new driver, so this count of 1 comes from the second
    // import alone.
    EXPECT_EQ(controle.GetrConducteur()[0]->GetrLecture().Count(), 1);
    // The list accumulates over both imports: the ordinary one queued Entreprise, and the express
    // one queued ConducteurImport in its place.
    EXPECT_THAT(fenetre.Actions, ElementsAre(TActionImport::Entreprise, TActionImport::ConducteurImport));
}

TEST_F(ImportControleTest, CancelledResultDialogStoresNothing) {
    TControle& controle = ControleExistant();
    const int nb = controle.GetrConducteur().Count();
    // Taken just before the import, because making the control may already have refreshed the
    // state.
    const int etats = fenetre.Etats;
    dialogues.Choix = TChoixLecture{false, false, nullptr};
    EXPECT_FALSE(ImporteCarte(Carte()));
    EXPECT_EQ(controle.GetrConducteur().Count(), nb);
    EXPECT_TRUE(Controle().AllInstances<TLecture>().empty());
    EXPECT_EQ(fenetre.Etats, etats + 1);  // the embedded form refreshes its state
}

TEST_F(ImportControleTest, RegistrationTextOfTheControlFromACard) {
    struct Cas {
        const char* nom;
        const char* parametres;
        std::string avant;
        std::string attendu;
    };
    // Swedish naming overwrites the existing "ABC" with the driver's name. With both settings at
    // 0, the same name goes into an empty text, but an existing "ABC" is kept.
    const std::vector<Cas> cas = {
        {"swedish naming, one driver", "CP_NommageControleSuedois=1", "ABC", "DUPONT JEAN"},
        {"registration in the control", "CP_NommageControleSuedois=0\r\nCP_ImmatDansControle=1", "", "F___AB-123-CD"},  // the last vehicle used
        {"card holder's name", "CP_NommageControleSuedois=0\r\nCP_ImmatDansControle=0", "", "DUPONT JEAN"},
        {"a text kept", "CP_NommageControleSuedois=0\r\nCP_ImmatDansControle=0", "ABC", "ABC"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (module_->Controle().IsActive()) module_->Controle().Deactivate();
        TControle& controle = ControleExistant();
        Parametres(c.parametres);
        // Set after the control is made, so the case starts from its own text and not from what
        // the creation left.
        controle.SetImmatriculation(c.avant);
        ASSERT_TRUE(ImporteCarte(Carte(), Automatique()));
        EXPECT_EQ(controle.GetImmatriculation(), c.attendu);
    }
}

// ---- vehicle unit ----

TEST_F(ImportControleTest, VehiclesMatchByIdentifierOrRegistration) {
    TControle& controle = ControleExistant();
    // Its registration differs from the unit's AB-123-CD, so the match below can only come from
    // identifier 12.
    TVehicule& parId = Vehicule("ZZ-999-ZZ", 12);
    // Differs from AB-123-CD in case and spaces; the comparison has to ignore both for the second
    // import to find this vehicle.
    TVehicule& parImmat = Vehicule("ab - 123-cd");
    ASSERT_TRUE(ImporteVU(VU(), Automatique(12)));
    EXPECT_EQ(parId.GetrLecture().Count(), 1);
    ASSERT_TRUE(ImporteVU(VU(), Automatique()));
    EXPECT_EQ(parImmat.GetrLecture().Count(), 1);
    // Still two vehicles: both readings went to existing ones and nothing was created.
    EXPECT_EQ(controle.GetrVehicule().Count(), 2);
    EXPECT_EQ(controle.GetTypeTachygraphe(), 1);
}

TEST_F(ImportControleTest, ANewVehicleTakesTheUnitsDataAndTheArguments) {
    Pays(0x11, "F", "France");
    Parametres("CP_SaisieInformationsCreationControle=1");
    TControle& controle = ControleExistant();
    // A default held by the control, expected on the new vehicle while the setting above is on.
    controle.SetDefault_Vehicule_MarchandiseDangereuse(true);
    TArgumentsImport a = Automatique(5);
    // Activity type and operating mode are not read from the unit here; the values 2 and 3 given
    // by the caller must reach the new vehicle unchanged, as must identifier 5.
    a.TypeActivite = 2;
    a.ModeFonctionnement = 3;
    ASSERT_TRUE(ImporteVU(VU(), a));
    ASSERT_EQ(controle.GetrVehicule().Count(), 1);
    TVehicule& vehicule = *controle.GetrVehicule()[0];
    EXPECT_EQ(vehicule.GetImmatriculation(), "AB-123-CD");
    EXPECT_EQ(vehicule.GetVIN(), "VF1ABCDEF12345678");
    EXPECT_EQ(vehicule.GetVUVehiculeNumeroSerie(), "VF1ABCDEF12345678");
    EXPECT_EQ(vehicule.GetPays_ID(), "F");
    EXPECT_EQ(vehicule.GetPays(), "F - France");
    EXPECT_EQ(vehicule.GetidOption7(), 5);
    EXPECT_EQ(vehicule.GetTypeActivite(), 2);
    EXPECT_EQ(vehicule.GetModeFonctionnement(), 3);
    EXPECT_TRUE(vehicule.GetMarchandiseDangereuse());
    ASSERT_EQ(vehicule.GetrLecture().Count(), 1);
    EXPECT_THAT(vehicule.GetrLecture()[0]->GetFileName(), ::testing::EndsWith(".V1B"));
    // The control had no registration text, so it takes the new vehicle's.
    EXPECT_EQ(controle.GetImmatriculation(), "AB-123-CD");
}

TEST_F(ImportControleTest, RegistrationTextOfTheControlFromAVehicleUnit) {
    Pays(0x11, "F", "France");
    struct Cas {
        const char* nom;
        const char* parametres;
        bool avecConducteur;
        std::string attendu;
    };
    // Under Swedish naming the vehicle names the control as long as there is no driver; with one
    // present the text stays empty. With both settings at 0 the name comes from a card recorded in
    // the unit, not from the vehicle.
    const std::vector<Cas> cas = {
        {"swedish naming, one vehicle, no driver", "CP_NommageControleSuedois=1", false, "F_AB-123-CD"},
        {"swedish naming with a driver", "CP_NommageControleSuedois=1", true, ""},
        {"registration in the control", "CP_NommageControleSuedois=0\r\nCP_ImmatDansControle=1", false, "AB-123-CD"},
        {"card of the last insertion", "CP_NommageControleSuedois=0\r\nCP_ImmatDansControle=0", false, "DUPONT JEAN"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (module_->Controle().IsActive()) module_->Controle().Deactivate();
        TControle& controle = ControleExistant();
        Parametres(c.parametres);
        // Added before the import, because the naming looks at the drivers the control has at that
        // moment.
        if (c.avecConducteur) Conducteur("MARTIN", "2");
        ASSERT_TRUE(ImporteVU(VU(), Automatique()));
        EXPECT_EQ(controle.GetImmatriculation(), c.attendu);
    }
}

// ---- wrong kinds, refusals, failures ----

TEST_F(ImportControleTest, AFileOfTheOtherKindShowsItsErrorAndTheNewControlGoes) {
    // No control is open, so the import makes one before it finds that the bytes come from a
    // vehicle unit. Refusing them must then remove both that control and its reference entry.
    EXPECT_FALSE(ImporteCarte(VU()));
    EXPECT_THAT(dialogues.Erreurs,
                ElementsAre("L'archive fournie est une archive véhicule pour une importation de données carte"));
    EXPECT_EQ(dialoguesControle.Questions.size(), 1u);  // the deletion of the control made for it
    EXPECT_FALSE(Controle().IsActive());
    EXPECT_TRUE(Reference().AllInstances<TControleRef>().empty());

    // The second half starts with a control already open, which the import did not make and so
    // must not delete.
    ControleExistant();
    dialogues.Erreurs.clear();
    EXPECT_FALSE(ImporteVU(Carte()));
    EXPECT_THAT(dialogues.Erreurs,
                ElementsAre("L'archive fournie est une archive conducteur pour une importation de données véhicule"));
    EXPECT_TRUE(Controle().AllInstances<TLecture>().empty());
    EXPECT_NE(Ouvert(), nullptr);  // an open control stays
}

TEST_F(ImportControleTest, NoControlAndNoAutomaticCreationReturnsFalseSilently) {
    // Despite its name, this setting also holds back the vehicle-unit import: both calls end
    // before any dialogue, message or reference entry.
    Parametres("CP_CreationAutoControleSiLectureCarte=0");
    EXPECT_FALSE(ImporteCarte(Carte()));
    EXPECT_FALSE(ImporteVU(VU()));
    EXPECT_TRUE(dialogues.Erreurs.empty());
    EXPECT_TRUE(dialogues.Messages.empty());
    EXPECT_TRUE(dialogues.Demandes.empty());
    EXPECT_TRUE(Reference().AllInstances<TControleRef>().empty());
}

TEST_F(ImportControleTest, RefusedContinueQuestionChangesNothing) {
    Parametres("CP_AvertirSiLectureEtDejaSujet=1");
    TControle& controle = ControleExistant();
    // The question is asked when the control already has a subject of the kind being imported, so
    // the card needs a driver here and the unit a vehicle.
    Conducteur("MARTIN", "2");
    Vehicule("XX");
    // Saves the additions above; otherwise HasChanges would be true before the imports and the
    // check below would prove nothing.
    module_->SaveControle();
    dialogues.ReponseQuestion = false;
    EXPECT_FALSE(ImporteCarte(Carte(), Automatique()));
    EXPECT_FALSE(ImporteVU(VU(), Automatique()));
    EXPECT_THAT(dialogues.Questions,
                ElementsAre("Le contrôle contient déja un ou plusieurs conducteur(s). Voulez vous continuer ?",
                            "Le contrôle contient déja un ou plusieurs véhicule(s). Voulez vous continuer ?"));
    EXPECT_FALSE(Controle().HasChanges());
    // NoWarning skips it.
    TArgumentsImport a = Automatique();
    a.NoWarning = true;
    // The prepared answer is still no, so success shows that the question was skipped, and the
    // count staying at 2 confirms it.
    EXPECT_TRUE(ImporteCarte(Carte(), a));
    EXPECT_EQ(dialogues.Questions.size(), 2u);
    EXPECT_EQ(controle.GetTypeTachygraphe(), 1);
}

TEST_F(ImportControleTest, ATruncatedFileLeavesBothModelsAsTheyWere) {
    TControle& controle = ControleExistant();
    Conducteur("MARTIN", "2");
    module_->SaveControle();
    // Counts subjects and readings together, so a driver or a reading left behind by the failed
    // import would show.
    const auto objets = [this] { return Controle().AllInstances("Controlable").size() + Controle().AllInstances("Lecture").size(); };
    const std::size_t avant = objets();
    const std::size_t entrees = Reference().AllInstances<TControleRef>().size();
    EXPECT_FALSE(ImporteCarte(kt::Truncated(Carte(), 1), Automatique()));
    EXPECT_EQ(objets(), avant);
    EXPECT_EQ(Reference().AllInstances<TControleRef>().size(), entrees);
    // A successful import sets this to 1; it stays at 0 because the failure comes without leaving
    // its mark on the control.
    EXPECT_EQ(controle.GetTypeTachygraphe(), 0);
    EXPECT_TRUE(dialogues.Erreurs.empty());  // no message of its own
}

TEST_F(ImportControleTest, CancelledFileDialogReturnsFalse) {
    TControle& controle = ControleExistant();
    // With neither a stream nor a path, the import has to ask the file chooser, which has no file
    // here and so acts as cancelled.
    TArgumentsImport a;
    a.SourceType = "CF";
    a.InitialDir = "/import/cartes";
    EXPECT_FALSE(import->ImportLectureCarte(a));
    ASSERT_EQ(chooser.Requetes.size(), 1u);
    EXPECT_EQ(chooser.Requetes[0].InitialDir, "/import/cartes");
    EXPECT_THAT(chooser.Requetes[0].Filter, ::testing::StartsWith("Fichiers Conducteurs|*.C1B;"));
    EXPECT_TRUE(Controle().AllInstances<TLecture>().empty());
}

// ---- company and control cards ----

TEST_F(ImportControleTest, CompanyCardWithoutArchivingIsOnlyDisplayed) {
    // The result is false although the card was read: nothing is stored, and the decoded card is
    // posted to the window instead.
    EXPECT_FALSE(ImporteCarteEntreprise());
    ASSERT_EQ(fenetre.Postees.size(), 1u);
    EXPECT_EQ(fenetre.Postees[0]->GetTypeProprietaire(), tpEntreprise);
    EXPECT_FALSE(Controle().IsActive());
    EXPECT_TRUE(Reference().AllInstances<TControleRef>().empty());

    // A control card goes the same way, posted to the window without a control being made.
    std::istringstream controleur(Texte(CarteGenre(kt::CardKind::Control)));
    import->LectureCarteControleur(controleur);
    EXPECT_EQ(fenetre.Postees.size(), 2u);
    EXPECT_FALSE(Controle().IsActive());
}

TEST_F(ImportControleTest, ArchivedCompanyCardIsStoredUnderASafeE1BName) {
    Parametres("CP_ArchivageCarteEntreprise=1");
    TControle& controle = ControleExistant();
    // This name is what the data dialogue should propose; the check of DonneesRecues below relies
    // on it.
    controle.GetrEntreprise()->SetRaisonSociale("TRANSPORTS");
    dialogues.ReponseDonnees = true;
    // Both texts contain slashes, which would turn a file name into a path.
    dialogues.Donnees = TDonneesCarteImport{"../A/B", "N/1", ""};
    ASSERT_TRUE(ImporteCarteEntreprise());
    ASSERT_EQ(dialogues.DonneesRecues.size(), 1u);
    EXPECT_EQ(dialogues.DonneesRecues[0].RaisonSociale, "TRANSPORTS");
    EXPECT_EQ(dialogues.DonneesRecues[0].NumeroCarte, "");
    ASSERT_EQ(controle.GetrCarteEntreprise().Count(), 1);
    TCarteEntreprise& carte = *controle.GetrCarteEntreprise()[0];
    // The card record keeps the text as typed; just the file name derived from it is altered.
    EXPECT_EQ(carte.GetNom(), "../A/B");
    EXPECT_EQ(carte.GetNumeroCarte(), "N/1");
    EXPECT_DOUBLE_EQ(carte.GetDateTimeArchivage(), maintenant);
    ASSERT_EQ(carte.GetrLecture().Count(), 1);
    const std::string nom = carte.GetrLecture()[0]->GetFileName();
    EXPECT_EQ(nom.find('/'), std::string::npos);
    // Slashes become underscores: "../A/B" gives ".._A_B" and "N/1" gives "N_1". The digits
    // 2403131030 are the fixture's clock, 13 March 2024 at 10:30.
    EXPECT_THAT(nom, ::testing::StartsWith(".._A_B_"));
    EXPECT_THAT(nom, ::testing::EndsWith("_N_1_2403131030.E1B"));
    EXPECT_THAT(EntreesArchive(), ElementsAre(nom));
    // True tells the display that it is shown for an archived card.
    EXPECT_THAT(dialogues.Affichages, ElementsAre(true));
    EXPECT_THAT(fenetre.Actions, ElementsAre(TActionImport::Entreprise));
}

TEST_F(ImportControleTest, RefusedCompanyCardDataUndoes) {
    Parametres("CP_ArchivageCarteEntreprise=1");
    dialogues.ReponseDonnees = false;
    EXPECT_FALSE(ImporteCarteEntreprise());
    // The data was asked for once, so the refusal, and not an earlier failure, is what undoes the
    // import.
    EXPECT_EQ(dialogues.DonneesRecues.size(), 1u);
    EXPECT_FALSE(Controle().IsActive());  // the control made for it is deleted again
    EXPECT_TRUE(Reference().AllInstances<TControleRef>().empty());
    EXPECT_TRUE(dialogues.Affichages.empty());
}

// ---- mended faults ----

TEST_F(ImportControleTest, ReadingDateWithoutADateIsNowInUTCUnderANegativeShift) {
    GetDateSettings().EnableLocalTime = true;
    // Local time is UTC minus 4 hours, so going to UTC adds 4: 22:30 on 13 March becomes 02:30 on
    // 14 March, a change of day as well as of hour.
    GetDateSettings().OffsetHours = -4;
    // The global clock reads this member at each call, so changing it after the set-up still takes
    // effect.
    maintenant = EncodeDateTime(2024, 3, 13, 22, 30);
    ASSERT_TRUE(ImporteCarte(Carte(), Automatique()));
    // The legal name carries the download date: 02:30 UTC on the next day, not 1899.
    const TLecture& lecture = *Controle().AllInstances<TLecture>()[0];
    EXPECT_THAT(lecture.GetFileName(), ::testing::EndsWith("2403140230.C1B"));
    // A given local date is converted once.
    TArgumentsImport a = Automatique();
    a.ReadingDate = EncodeDateTime(2024, 3, 10, 21, 0);
    ASSERT_TRUE(ImporteCarte(Carte(), a));
    // 21:00 on 10 March plus 4 hours is 01:00 on 11 March; a second conversion would give 05:00.
    EXPECT_THAT(Controle().AllInstances<TLecture>()[1]->GetFileName(), ::testing::EndsWith("2403110100.C1B"));
}

// Kind, start and end of each activity of a decoded reading.
std::vector<std::string> Activites(const TzemLecture& lecture) {
    // Turning the activities into lines of text lets two readings be compared in one expectation,
    // and a failure shows which activity differs. Events of other classes are skipped.
    std::vector<std::string> lignes;
    const TEventList& evenements = lecture.Getevents();
    for (int i = 0; i < evenements.GetCount(); ++i)
        if (const auto* a = dynamic_cast<const TEventActivite*>(evenements.GetItem(i)))
            lignes.push_back(std::to_string(a->GetTypeActivite()) + " " + std::to_string(a->GetstartDateGMT()) + " " +
                             std::to_string(a->GetendDateGMT()));
    return lignes;
}

// The stored card keeps its download date and decodes again as at its import (the rest after its
// last activity runs up to that date); the driver has the card's expiry at once.
TEST_F(ImportControleTest, AStoredCardDecodesAgainAsAtItsImport) {
    // Outside ZIP mode the bytes stay in the reading itself, which is where the second decoding
    // below takes them from.
    TControle& controle = ControleExistant(false);
    TArgumentsImport a = Automatique();
    a.ReadingDate = EncodeDateTime(2006, 12, 1, 10, 0);
    ASSERT_TRUE(ImporteCarte(Carte(), a));
    TConducteur& conducteur = *controle.GetrConducteur()[controle.GetrConducteur().Count() - 1];
    EXPECT_DOUBLE_EQ(conducteur.GetDCDateFinValidite_DATE(), EncodeDate(2010, 1, 9));
    EXPECT_FALSE(conducteur.GetDCDateFinValidite().empty());
    TLecture& lecture = *conducteur.GetrLecture()[0];
    // The date given is local but stored in GMT, so both sides are compared after the conversion.
    EXPECT_DOUBLE_EQ(lecture.GetDateLecture(), DateLocalToGMT(a.ReadingDate));
    // The decoded reading that the import linked to the stored one; it serves as the reference for
    // decoding again.
    const TzemLecture* importee = conducteur.GetrLinkZemBold().LiensLectures().GetObject(&lecture);
    ASSERT_NE(importee, nullptr);

    // A decoding chain separate from the import's: the file source is registered with a manager,
    // and the analysis is given that manager before it is used.
    TzemSource1bFile source;
    TzemSourceManager sources;
    sources.AddLien().Setsource(&source);
    TzemAnalyse analyse;
    analyse.SetzemSourceManager(&sources);
    // A fresh reading is decoded at each call, so the events of one decoding cannot mix with those
    // of the next.
    const auto relue = [&] {
        TzemLecture engine;
        lecture.ConvertData(lecture.GetDataBinary(), &engine, &analyse);
        return Activites(engine);
    };
    EXPECT_EQ(relue(), Activites(*importee));
    // Stored without it (a file of an older version): decoded as before, the last rest cut short.
    lecture.SetDateLecture(0);
    // With no date the last rest has no end to run to, so the activities differ. This also shows
    // that the equality above depends on the stored date.
    EXPECT_NE(relue(), Activites(*importee));
    analyse.SetzemSourceManager(nullptr);
}

TEST_F(ImportControleTest, AHandOffDuringAnImportRunsAfterItsSave) {
    TControle& controle = ControleExistant();
    std::vector<int> vehiculesASauvegarde;
    // Notes how many vehicles exist at each save, which reveals the order of the two imports.
    fenetre.Sauvegarde = [&] { vehiculesASauvegarde.push_back(controle.GetrVehicule().Count()); };
    // The same answer serves both imports: the card makes a new driver, then the queued unit makes
    // a new vehicle.
    dialogues.Choix = TChoixLecture{true, false, nullptr};
    dialogues.Pendant = [&] {
        dialogues.Pendant = {};
        const kt::ByteVector vu = VU();
        import->RemetLectureVU("", {vu.begin(), vu.end()}, "TT");
        EXPECT_EQ(controle.GetrVehicule().Count(), 0);  // queued, not run inside
        EXPECT_TRUE(import->ImportEnCours());
    };
    ASSERT_TRUE(ImporteCarte(Carte()));
    // The card's save saw no vehicle and the unit's save saw one. Run inside the card import, the
    // unit would have put a vehicle into the first save.
    EXPECT_THAT(vehiculesASauvegarde, ElementsAre(0, 1));
    EXPECT_EQ(controle.GetrVehicule().Count(), 1);
    // The queue was emptied before the card import returned, so the caller need not start the
    // waiting one itself.
    EXPECT_FALSE(import->ImportEnCours());
}

// ---- new driver or vehicle ----

TEST_F(ImportControleTest, NewDriverDefaultsOfTheControl) {
    TControle& controle = ControleExistant();
    controle.SetDefault_Conducteur_Reglementation("AETR");
    TConducteur& a = Conducteur("A", "1");
    TConducteur& b = Conducteur("B", "2");
    // The place type matters for the choice of the main driver: with 2 one is chosen below, with 1
    // none is.
    controle.SetLieuType(2);
    TImportControle::InitConducteurControle(&a);
    // With neither setting on, the call changes neither the main driver nor the regulation,
    // although the control has a default for the latter.
    EXPECT_EQ(controle.GetrConducteurPrincipal(), nullptr);
    EXPECT_NE(a.GetReglementation(), "AETR");
    Parametres("CP_ChoixConducteurPrincipal=1\r\nCP_SaisieInformationsCreationControle=1");
    TImportControle::InitConducteurControle(&a);
    TImportControle::InitConducteurControle(&b);
    // The first driver keeps the role: initialising b afterwards does not replace a.
    EXPECT_EQ(controle.GetrConducteurPrincipal(), &a);
    EXPECT_EQ(b.GetReglementation(), "AETR");
    // The role is emptied first; otherwise a would still hold it and a null result could not show
    // that place type 1 prevents the choice.
    controle.SetrConducteurPrincipal(nullptr);
    controle.SetLieuType(1);
    TImportControle::InitConducteurControle(&b);
    EXPECT_EQ(controle.GetrConducteurPrincipal(), nullptr);
}

}  // namespace
}  // namespace karvelon::test_ImportControle
