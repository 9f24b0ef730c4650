/*
 * Drives the import of roadside controls from a PDA through a fake device folder, and checks what
 * ends up in the shell and what is left on the device. A test writes controls to the device, sets
 * the limits, the deletions and the answer to the choice, then runs the import once per call of
 * the helper. The service callbacks supply that answer and note the state of the open control,
 * which the test compares afterwards. Those settings must be in place before the import runs,
 * because the callbacks and the connection read them at that moment.
 */
#include "shell/core/uImportPDA.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "acquisition/pda/tests/PdaTestDevice.h"
#include "model/company-control/uClassesEntreprise.h"
#include "model/link/uLienZemBoldServices.h"
#include "shell/core/tests/GlobalFixture.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uImportControle.h"
#include "shell/core/uOutilsControle.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_ImportPDA {
namespace {

namespace kt = karvelon::testing;
using acquisition::TControlePDAList;

// Copies the whole byte range, so zero bytes inside a binary download are kept and the length is
// not cut at the first one.
std::string Texte(const kt::ByteVector& octets) { return {octets.begin(), octets.end()}; }
std::string Carte() { return Texte(kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build()); }
// The fixed date makes each call build the same content, which lets a test compare the device's
// file with a second call.
std::string VU() { return Texte(kt::MakeVuTransfer(kt::TypicalVuContent(EncodeDateTime(2024, 3, 12, 16, 0))).Build()); }

// Period bounds of a description are minutes since 1 January 2000.
constexpr const char* kPremier = R"(PeriodeStart="12623040" PeriodeEnd="12635000" DejaLu="False")";
// 12600000 minutes are 8750 days, which gives 16 December 2023; this description has no end of
// period.
constexpr const char* kSecond = R"(PeriodeStart="12600000" DejaLu="False")";
// Folder names carry the control's date as yyMMddHHmm: 2403131045 is 13 March 2024 at 10:45. By
// name this folder sorts after 2403121000, despite the constants' names.
constexpr const char* kDossierPremier = "2403131045";
constexpr const char* kDossierSecond = "2403121000";

// The dates the open control held when the closing began.
struct DatesVues {
    TDateTime Controle = 0, Debut = 0, Fin = 0;
    std::vector<std::string> Conducteurs;
    int Vehicules = 0;
    std::string Fichier;
};

class ImportPDATest : public kt::GlobalTest {
protected:
    ImportPDATest() {
        ModuleAvecControleEntreprise(FabriqueControleEntreprise());
        InstallLinkZemBold();
        SetControleShell(&shellControle);
        SetFenetreControles(&fenetreControles);
        SetDialoguesControle(&dialoguesControle);
        CreeRepertoiresPoste();
        import = std::make_unique<TImportControle>();
        device.WriteRegistry();
        // Plays the officer's choice: only the first folder is ever selected, while deletion is
        // set separately from the selected state, so a control can be deleted without being
        // imported.
        services.Choix = [this](TControlePDAList& controles) {
            ++choix;
            for (int i = 0; i < controles.GetCount(); ++i) {
                auto& c = controles.GetItem(i);
                c.Selected = c.FolderName() == kDossierPremier;
                c.DeleteAfterImport = supprimer.count(c.FolderName()) != 0;
            }
            return reponse;
        };
        services.FormeControleEmbarquee = [] { return false; };
        // Runs while the control is still open, and so copies values out instead of keeping the
        // pointer. An empty list afterwards means that no import got as far as the closing.
        services.MenuControle = [this] {
            TControle& c = *module_->GetControleOuvert();
            std::vector<std::string> conducteurs;  // the company's own driver left out
            for (const TConducteur* conducteur : c.GetrConducteur())
                if (!conducteur->GetisEntreprise()) conducteurs.push_back(conducteur->GetNom());
            vues.push_back({c.GetControleDate(), c.GetDebutPeriodeControle(), c.GetFinPeriodeControle(), conducteurs,
                            c.GetrVehicule().Count(), module_->GetControleXMLFileName()});
        };
        services.UpdateEtatControles = [this] { ++etats; };
    }
    // The import is destroyed first, while the shell objects it was created with are still
    // installed; the pointers are then cleared before the members they point to disappear.
    ~ImportPDATest() override {
        import.reset();
        SetDialoguesControle(nullptr);
        SetFenetreControles(nullptr);
        SetControleShell(nullptr);
        SetControlableLinkFactory({});
        SetReglementationEnVigueur(false);
    }

    // Each call connects afresh, with the limits copied in before the connection. A failed
    // assertion here leaves only this helper, not the calling test.
    void Importe() {
        TControlePDAList controles(device.Root());
        controles.Lecture.Limites = limites;
        ASSERT_TRUE(controles.Connect());
        ImportePDA(*import, controles, services);
    }
    // Looks at the description on the device itself. Both sample descriptions start with False, so
    // True shows that the import rewrote it.
    bool DejaLu(const std::string& dossier) {
        return device.ReadControlFile(dossier, "CONTROLE.XML").find(R"(DejaLu="True")") != std::string::npos;
    }
    // Records the closings and the taking again of the current entry.
    struct FenetreControlesTest : IFenetreControles {
        // Only a call with false counts as a closing; an opening adds nothing.
        void SetControleOuvert(bool ouvert) override { Fermetures += ouvert ? 0 : 1; }
        void ReprendEntreeCourante() override { ++Reprises; }
        int Fermetures = 0;
        int Reprises = 0;
    } fenetreControles;
    TControleShellGlobal shellControle;
    struct DialoguesControleTest : IDialoguesControle {
        // Answers yes to each question put through it, so the run does not wait for a user.
        bool QuestionOuiNon(const std::string&) override { return true; }
    } dialoguesControle;
    acquisition::test::PdaTestDevice device;
    std::unique_ptr<TImportControle> import;
    TServicesImportPDA services;
    std::set<std::string> supprimer;
    acquisition::TLimitesLecturePDA limites;
    // 1 carries the import on, 2 cancels it.
    int reponse = 1;
    int choix = 0;
    int etats = 0;
    std::vector<DatesVues> vues;
};

TEST_F(ImportPDATest, TheChosenControlIsImportedClosedAndMarkedReadAndTheOtherDeleted) {
    device.WriteControl(kDossierPremier, kPremier, "C_DUPONT.DDD", Carte());
    device.base.WriteFile(std::string(acquisition::test::kControlFolder) + kDossierPremier + "/M_AB123CD.DDD", VU());
    device.base.WriteFile(std::string(acquisition::test::kControlFolder) + kDossierPremier + "/NOTES.TXT", "notes");
    device.WriteControl(kDossierSecond, kSecond, "C_MARTIN.DDD", Carte());
    // The second control is marked for deletion but not selected, so its removal does not depend
    // on an import.
    supprimer = {kDossierSecond};
    Importe();

    ASSERT_EQ(vues.size(), 1u);
    EXPECT_DOUBLE_EQ(vues[0].Controle, EncodeDateTime(2024, 3, 13, 10, 45));
    // 12623040 minutes / 1440 = 8766 days after 1 January 2000, that is 1 January 2024 at
    // midnight.
    EXPECT_DOUBLE_EQ(vues[0].Debut, EncodeDate(2024, 1, 1));
    EXPECT_GT(vues[0].Fin, vues[0].Debut);
    EXPECT_EQ(etats, 1);
    EXPECT_EQ(fenetreControles.Fermetures, 1);  // closed
    EXPECT_EQ(fenetreControles.Reprises, 1);

    // One control with the driver and the vehicle (the notes passed over), stored.
    EXPECT_EQ(vues[0].Conducteurs, std::vector<std::string>{"DUPONT"});
    EXPECT_EQ(vues[0].Vehicules, 1);
    EXPECT_TRUE(std::filesystem::exists(vues[0].Fichier));

    // The passed-over notes do not keep the control from being marked read, unlike a file refused
    // by the limits.
    EXPECT_TRUE(DejaLu(kDossierPremier));
    EXPECT_FALSE(device.ControlExists(kDossierSecond));
}

// A chosen control none of whose files was stored is its only copy: it stays on the device as it
// was, even marked for deletion, and nothing is written.
TEST_F(ImportPDATest, AChosenControlWithNothingStoredStaysOnTheDeviceUnread) {
    struct Cas {
        const char* nom;
        const char* parametres;
        std::string fichier;
    };
    // Both cases share one fixture and the same folder, so the counters and records add up across
    // them; this works because each expects nothing at all.
    for (const Cas& cas : {Cas{"no automatic creation", "CP_CreationAutoControleSiLectureCarte=0", Carte()},
                           Cas{"every file failing", "CP_CreationAutoControleSiLectureCarte=1",
                               std::string("not a tachograph file")}}) {
        SCOPED_TRACE(cas.nom);
        Parametres(cas.parametres);
        device.WriteControl(kDossierPremier, kPremier, "C_DUPONT.DDD", cas.fichier);
        supprimer = {kDossierPremier};
        Importe();
        EXPECT_TRUE(device.ControlExists(kDossierPremier));
        EXPECT_FALSE(DejaLu(kDossierPremier));
        EXPECT_TRUE(vues.empty());
        EXPECT_EQ(fenetreControles.Fermetures, 0);
        EXPECT_TRUE(module_->Reference().AllInstances<TControleRef>().empty());
    }
}

// A file that is no download (the device's notes, a picture) is passed over: the control the
// officer has open gets no reading, keeps its dates and stays open, and the device control stays
// as it was.
TEST_F(ImportPDATest, AFileThatIsNoDownloadLeavesTheOpenControlAlone) {
    // Opened before the import, so the test can tell whether the unreadable file touches a control
    // already in use.
    TControle& ouvert = OuvreControle();
    ouvert.SetControleDate(EncodeDateTime(2024, 3, 1, 9, 0));
    device.WriteControl(kDossierPremier, kPremier, "C_DUPONT.DDD", "Notes du controle sur la route nationale");
    supprimer = {kDossierPremier};
    Importe();
    ASSERT_EQ(module_->GetControleOuvert(), &ouvert);
    EXPECT_TRUE(module_->Controle().AllInstances<TLecture>().empty());
    EXPECT_EQ(ouvert.GetrConducteur().Count(), 0);
    EXPECT_DOUBLE_EQ(ouvert.GetControleDate(), EncodeDateTime(2024, 3, 1, 9, 0));
    EXPECT_TRUE(vues.empty());
    EXPECT_EQ(fenetreControles.Fermetures, 0);
    EXPECT_TRUE(device.ControlExists(kDossierPremier));
    EXPECT_FALSE(DejaLu(kDossierPremier));
}

// The files are read at the import, within the connection's limits: a file over them is not
// read, and named once the import is done; the control takes what was read, and the device
// control, not taken whole, stays as it was even when its deletion was asked.
TEST_F(ImportPDATest, AFileOverTheConnectionsLimitsIsNamedAndTheOthersImported) {
    limites.Fichiers = 1;  // the card, first by name
    device.WriteControl(kDossierPremier, kPremier, "C_DUPONT.DDD", Carte());
    device.base.WriteFile(std::string(acquisition::test::kControlFolder) + kDossierPremier + "/M_AB123CD.DDD", VU());
    supprimer = {kDossierPremier};
    Importe();
    ASSERT_EQ(vues.size(), 1u);
    EXPECT_EQ(vues[0].Conducteurs, std::vector<std::string>{"DUPONT"});
    EXPECT_EQ(vues[0].Vehicules, 0);
    // One message holds the heading, a line break, then the folder and file joined by a backslash.
    // A control refused as a whole is named by its folder alone.
    EXPECT_EQ(messages.Messages, std::vector<std::string>{std::string(acquisition::kPdaFichiersNonLus) + "\r\n" +
                                                          kDossierPremier + "\\M_AB123CD.DDD"});
    EXPECT_TRUE(device.ControlExists(kDossierPremier));
    EXPECT_FALSE(DejaLu(kDossierPremier));
    EXPECT_EQ(device.ReadControlFile(kDossierPremier, "M_AB123CD.DDD"), VU());
}

// What the connection refused is named even when the choice is cancelled.
TEST_F(ImportPDATest, ARefusalAtTheConnectionIsNamedWhateverTheChoice) {
    device.WriteControl(kDossierPremier, kPremier, "C_DUPONT.DDD", Carte());
    device.WriteControl(kDossierSecond, kSecond, "C_MARTIN.DDD", Carte());
    // Of the two folders, 2403121000 takes the single place and 2403131045 is refused, so the
    // message names the latter.
    limites.Controles = 1;
    reponse = 2;
    Importe();
    EXPECT_EQ(messages.Messages,
              std::vector<std::string>{std::string(acquisition::kPdaFichiersNonLus) + "\r\n" + kDossierPremier});
    EXPECT_TRUE(vues.empty());
}

TEST_F(ImportPDATest, ACancelledChoiceChangesNothing) {
    device.WriteControl(kDossierPremier, kPremier, "C_DUPONT.DDD", Carte());
    supprimer = {kDossierPremier};
    reponse = 2;
    Importe();
    // Shows that the choice was really offered, so the unchanged device and store come from the
    // cancellation and not from an empty list.
    EXPECT_EQ(choix, 1);
    EXPECT_TRUE(device.ControlExists(kDossierPremier));
    EXPECT_FALSE(DejaLu(kDossierPremier));
    EXPECT_TRUE(module_->Reference().AllInstances<TControleRef>().empty());
}

// Driver and workshop cards both give 'C' and a vehicle unit transfer gives 'T'. Two stray bytes,
// a 40-character text and empty input all give 0, the value for a file that is no download.
TEST_F(ImportPDATest, FileKindFromItsBytes) {
    const std::string carte = Carte(), vu = VU();
    EXPECT_EQ(GenreFichierPDA({carte.begin(), carte.end()}), 'C');
    EXPECT_EQ(GenreFichierPDA({vu.begin(), vu.end()}), 'T');
    const std::string atelier = Texte(kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Workshop)).Build());
    EXPECT_EQ(GenreFichierPDA({atelier.begin(), atelier.end()}), 'C');
    EXPECT_EQ(GenreFichierPDA({'x', 'y'}), 0);
    const std::string texte = "Notes du controle sur la route nationale";
    EXPECT_EQ(GenreFichierPDA({texte.begin(), texte.end()}), 0);
    EXPECT_EQ(GenreFichierPDA({}), 0);
}

}  // namespace
}  // namespace karvelon::test_ImportPDA
