/*
 * Runs TXorrisoBurner against the real xorriso program, with stdio: addresses in place of drives,
 * so that command lines, output reading and the end of runs are tested together. The usual path is
 * a burner from the Graveur helper, a temporary folder, PrepareImage, then LanceGravure polled to
 * its end. The helper expects Initialise to succeed, so the tests that use it need xorriso to be
 * installed.
 */
#include "forms/burning/uGraveurXorriso.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/testing/TempFolder.h"

namespace karvelon {
namespace {

using testing::TempFolder;

// Polls the running operation to its end, as the dialog's watch does; bounded.
TAvancementGravure AttendFin(IBurner& graveur) {
    // The steady clock keeps the limit independent of changes to the system time. A run that
    // outlasts it comes back with Termine still false.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    TAvancementGravure avancement = graveur.Avancement();
    while (!avancement.Termine && std::chrono::steady_clock::now() < limite) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        avancement = graveur.Avancement();
    }
    return avancement;
}

// A burner over the real xorriso with a pseudo-drive, selected.
std::unique_ptr<TXorrisoBurner> Graveur(const std::string& adresse) {
    auto graveur = CreeGraveurXorriso({adresse});
    EXPECT_TRUE(graveur->Initialise());
    // Selection searches the list that Initialise builds, so it has to come second. An added
    // address serves as its own name there.
    graveur->SelectionneLecteur(adresse);
    graveur->SetNomVolume("TS261217");
    return graveur;
}

TEST(GraveurXorriso, WithoutTheProgramNothingIsReadyAndRunsEndInError) {
    // With no program nothing is launched; LanceGravure keeps the error text and the first
    // Avancement reports it as the end of the run.
    TXorrisoBurner graveur(std::nullopt, {"stdio:/tmp/none.iso"});
    EXPECT_FALSE(graveur.Initialise());
    EXPECT_TRUE(graveur.Lecteurs().empty());
    graveur.LanceGravure(0);
    const TAvancementGravure fin = graveur.Avancement();
    EXPECT_TRUE(fin.Termine);
    EXPECT_TRUE(fin.Erreur);
    EXPECT_FALSE(fin.TexteErreur.empty());
}

TEST(GraveurXorriso, APseudoDriveIsABlankDvdRamWriterUntilASessionIsWritten) {
    TempFolder dossier;
    const std::string adresse = "stdio:" + dossier.File("disque.iso");
    auto graveur = Graveur(adresse);
    // Added addresses follow the drives xorriso finds, so this holds on a machine with real drives
    // too.
    EXPECT_EQ(graveur->Lecteurs().back(), adresse);
    EXPECT_TRUE(graveur->Capacites().Contains(TCapaciteLecteur::dcWriteDVDRAM));
    EXPECT_EQ(graveur->TypeMedia(), TTypeMedia::DVD);
    EXPECT_FALSE(graveur->MediaEffacable());
    const TInfosDisque vierge = graveur->InfosDisque();
    EXPECT_EQ(vierge.DerniereSession, 0);
    EXPECT_EQ(vierge.PremierBlocLibre, 0);
    EXPECT_EQ(graveur->VitesseEcritureMax(), 0);  // a file lists no speeds

    dossier.WriteFile("racine/d1/a.xml", "a");
    const TImageGravure image = graveur->PrepareImage(dossier.File("racine"));
    EXPECT_EQ(image.Erreur, "");
    EXPECT_GT(image.Blocs, 0);
    EXPECT_GT(graveur->EspaceLibre(), image.Blocs);
    graveur->LanceGravure(0);
    EXPECT_FALSE(AttendFin(*graveur).Erreur);
    // InfosDisque reads the medium again: the session number has gone from 0 to 1, and the next
    // session would start past the blocks just written.
    const TInfosDisque ecrit = graveur->InfosDisque();
    EXPECT_EQ(ecrit.DerniereSession, 1);
    EXPECT_GT(ecrit.PremierBlocLibre, 0);
}

TEST(GraveurXorriso, NamesAlreadyOnTheDiscAreKeptAndNewOnesCounted) {
    TempFolder dossier;
    auto graveur = Graveur("stdio:" + dossier.File("disque.iso"));
    dossier.WriteFile("premier/d1/a.xml", "a");
    dossier.WriteFile("premier/d1/sous/b.zip", "b");
    ASSERT_EQ(graveur->PrepareImage(dossier.File("premier")).Erreur, "");
    graveur->LanceGravure(0);
    ASSERT_FALSE(AttendFin(*graveur).Erreur);

    const struct {
        const char* nom;
        const char* contenu;
    } second[] = {
        {"second/d1/a.xml", "changed"},      // kept as it is on the disc
        {"second/d1/c.xml", "c"},            // new file in a folder already there
        {"second/d1/sous/b.zip", "changed"}, // kept
        {"second/d2/e.xml", "e"},            // new folder with its file
        {"second/d2/f/g.xml", "g"},
    };
    for (const auto& f : second)
        dossier.WriteFile(f.nom, f.contenu);
    // Names alone are compared, not contents. The new files are c.xml, e.xml and g.xml, and the
    // new folders are d2 and d2/f, which gives 3 and 2.
    const TImageGravure image = graveur->PrepareImage(dossier.File("second"));
    EXPECT_EQ(image.Erreur, "");
    EXPECT_EQ(image.Fichiers, 3);
    EXPECT_EQ(image.Dossiers, 2);

    // Nothing new: nothing to write.
    const TImageGravure rien = graveur->PrepareImage(dossier.File("premier"));
    EXPECT_EQ(rien.Fichiers + rien.Dossiers, 0);
}

TEST(GraveurXorriso, AWriteThatFailsEndsWithXorrisosFailureText) {
    TempFolder dossier;
    // Writing to /dev/full fails for lack of space, so the image can be prepared and the failure
    // comes during the burn.
    auto graveur = Graveur("stdio:/dev/full");
    dossier.WriteFile("racine/d1/a.xml", "a");
    ASSERT_EQ(graveur->PrepareImage(dossier.File("racine")).Erreur, "");
    graveur->LanceGravure(0);
    const TAvancementGravure fin = AttendFin(*graveur);
    EXPECT_TRUE(fin.Termine);
    EXPECT_TRUE(fin.Erreur);
    // Which of its failures xorriso reports first depends on its writer thread's timing.
    EXPECT_THAT(fin.TexteErreur,
                ::testing::AnyOf("libburn indicates failure with writing.", "Burn run failed"));
    // The first call that sees the end drops the process and keeps its result, which this second
    // call returns.
    EXPECT_TRUE(graveur->Avancement().Termine);  // the end stays told until the next run
}

TEST(GraveurXorriso, AMissingFolderIsAnErrorNotAnException) {
    TempFolder dossier;
    auto graveur = Graveur("stdio:" + dossier.File("disque.iso"));
    // The folder is checked before xorriso is asked anything, so the counts stay at zero.
    const TImageGravure image = graveur->PrepareImage(dossier.File("absent"));
    EXPECT_NE(image.Erreur, "");
    EXPECT_EQ(image.Fichiers + image.Dossiers, 0);
}

}  // namespace
}  // namespace karvelon
