// The backup window's logic: the control named at start, what is enabled, the settings, and the
// backup to a folder or a CD (the burning dialog replaced by a function of the test).
#include <gtest/gtest.h>

#include "backup/core/tests/FakesSauvegarde.h"
#include "backup/core/tests/TravailSauvegarde.h"
#include "backup/core/uSauvegardeLogic.h"
#include "platform/SettingsStore.h"

namespace karvelon::test_sauvegarde {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Gives each test two control files, A.XML with an archive and B.XML without, an empty destination
// folder and fakes for the dialogs and the burning. Ticking everything thus means three files.
class SauvegardeLogicTest : public ::testing::Test {
protected:
    SauvegardeLogicTest() {
        // Settings go to a file in the test's own folder, set before a logic is created, so that
        // what one test stores can't reach another or the user's settings.
        platform::SetSettingsStorePath(platform::SettingsScope::User, travail.temp.File("registry.ini"));
        travail.Ecrit("A.XML", EncodeDate(2026, 1, 5), true);
        travail.Ecrit("B.XML", EncodeDate(2026, 2, 6));
        fs::create_directories(cible);
    }
    ~SauvegardeLogicTest() override { platform::SetSettingsStorePath(platform::SettingsScope::User, {}); }

    // The options point at the fixture's fakes and the two functions capture the fixture, so the
    // logic returned must not outlive the test.
    std::unique_ptr<TSauvegardeLogic> Cree(Strings arguments = {}) {
        TOptionsSauvegarde options;
        options.Arguments = std::move(arguments);
        options.DossierControle = travail.dossier.string() + "/";
        options.Messages = &messages;
        options.FichierExiste = &dialogue;
        options.Grave = [this](const fs::path& racine) {
            racineGravee = racine;
            // Listed during the burning: the staging folder is expected to be gone once Execute
            // returns.
            grave = Contenu(racine);
            return gravureReussie;
        };
        // The date folder has a fixed name so that the burned listing can be compared exactly;
        // create_directories makes the root above it too. Both paths end with "/".
        options.PrepareDossierGravure = [this](std::string& racine, std::string& date) {
            racine = travail.temp.File("staging/");
            date = racine + "2026_12_17___09_30_00/";
            fs::create_directories(date);
        };
        return std::make_unique<TSauvegardeLogic>(options);
    }
    void CocheTout(TSauvegardeLogic& logique) {
        for (const auto& annee : logique.Annees())
            annee->SetChecked(true);
    }
    // Sorted because the directory iterator gives its entries in no set order. Folders are listed
    // as well as files, and a missing folder gives an empty list.
    static Strings Contenu(const fs::path& dossier) {
        Strings noms;
        if (fs::exists(dossier))
            for (const auto& entree : fs::recursive_directory_iterator(dossier))
                noms.push_back(fs::relative(entree.path(), dossier).string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }
    bool Source(const char* nom) const { return fs::exists(travail.dossier / nom); }

    TTravailSauvegarde travail;
    // Built from travail.temp, so it must stay declared after travail.
    fs::path cible = travail.temp.File("cible");
    TMessagesNotes messages;
    TDialogueScripte dialogue;
    bool gravureReussie = true;
    // Empty as long as Grave was not called, which tells no burning from the burning of an empty
    // folder.
    std::optional<fs::path> racineGravee;
    Strings grave;
};

// The argument "a.xml" must find the leaf "A.XML" whatever the case. The count of 2 is A.XML plus
// A.ZIP, and both sources stay although Purge is set.
TEST_F(SauvegardeLogicTest, StartedForOneControlTicksItAloneAndNeverPurges) {
    auto logique = Cree({"a.xml"});
    EXPECT_TRUE(logique->AvecArgument());
    EXPECT_EQ(logique->Argument(), "A.XML");
    ASSERT_NE(logique->ControleArgument(), nullptr);
    EXPECT_EQ(logique->ControleArgument()->Nom, "A.XML");
    EXPECT_TRUE(logique->ControleArgument()->Checked);
    EXPECT_FALSE(logique->ArbreActif());
    ASSERT_EQ(ControlesCoches(logique->Annees()).size(), 1u);

    logique->Purge = true;
    logique->Repertoire = cible.string();
    logique->Execute();
    EXPECT_EQ(messages.Prend(), Strings{"2 fichier(s) exportés avec succés"});
    EXPECT_EQ(Contenu(cible), (Strings{"A.XML", "A.ZIP"}));
    EXPECT_TRUE(Source("A.XML"));
    EXPECT_TRUE(Source("A.ZIP"));
}

TEST_F(SauvegardeLogicTest, ANameNoLeafBearsTicksNothingAndCopiesNothing) {
    // Both destinations are run, since each has its own message; the CD one must also neither burn
    // nor leave a staging folder behind.
    for (TDestination destination : {TDestination::Repertoire, TDestination::CD}) {
        auto logique = Cree({"INCONNU.XML"});
        EXPECT_EQ(logique->ControleArgument(), nullptr);
        logique->Destination = destination;
        logique->Repertoire = cible.string();
        logique->Execute();
        EXPECT_EQ(messages.Prend(), Strings{destination == TDestination::CD ? "Aucun fichier à graver." : "Aucun fichier à copier."});
        EXPECT_FALSE(racineGravee);
        EXPECT_FALSE(fs::exists(travail.temp.File("staging")));
    }
}

// With two names neither is ticked, not even the first, and the tree stays usable as in a start
// without argument.
TEST_F(SauvegardeLogicTest, ArgumentCountsOtherThanOneCountAsNone) {
    for (const Strings& arguments : {Strings{}, Strings{"A.XML", "B.XML"}}) {
        auto logique = Cree(arguments);
        EXPECT_FALSE(logique->AvecArgument());
        EXPECT_TRUE(logique->ArbreActif());
        EXPECT_TRUE(ControlesCoches(logique->Annees()).empty());
    }
}

TEST_F(SauvegardeLogicTest, FolderBackupCountsAndPurgesWhatItCopied) {
    auto logique = Cree();
    CocheTout(*logique);
    logique->Repertoire = cible.string();
    logique->Purge = true;
    logique->Execute();
    // Archives count as files: A.XML, A.ZIP and B.XML make 3.
    EXPECT_EQ(messages.Prend(), Strings{"3 fichier(s) exportés avec succés"});
    EXPECT_EQ(Contenu(cible), (Strings{"A.XML", "A.ZIP", "B.XML"}));
    EXPECT_FALSE(Source("A.XML"));
    EXPECT_FALSE(Source("B.XML"));
}

// A destination folder that is not there (or a file in its place) is named; nothing is copied,
// created or purged.
TEST_F(SauvegardeLogicTest, AMissingDestinationFolderIsReportedAndNothingMoves) {
    travail.temp.WriteFile("fichier", "");
    for (const std::string& dossier : {travail.temp.File("absent"), travail.temp.File("fichier")}) {
        auto logique = Cree();
        CocheTout(*logique);
        logique->Purge = true;
        logique->Repertoire = dossier;
        logique->Execute();
        EXPECT_EQ(messages.Prend(), Strings{"Ce chemin n'existe pas :\n" + dossier});
        // False in both cases: the absent folder was not created, and the plain file was not
        // replaced by a folder.
        EXPECT_FALSE(fs::is_directory(dossier)) << dossier;
        EXPECT_TRUE(Source("A.XML"));
        EXPECT_TRUE(Source("A.ZIP"));
        EXPECT_TRUE(Source("B.XML"));
    }
}

// B.XML was written without an archive, so the count is 1 where A.XML would give 2.
TEST_F(SauvegardeLogicTest, AControlWithoutArchiveCountsOne) {
    auto logique = Cree({"B.XML"});
    logique->Repertoire = cible.string();
    logique->Execute();
    EXPECT_EQ(messages.Prend(), Strings{"1 fichier(s) exportés avec succés"});
}

TEST_F(SauvegardeLogicTest, CdBackupPurgesOnlyAfterAWriteWithoutErrorAndAlwaysRemovesTheStaging) {
    for (bool reussie : {true, false}) {
        SCOPED_TRACE(reussie);
        // The successful first pass purges the sources, so they are written again for the second.
        travail.Ecrit("A.XML", EncodeDate(2026, 1, 5), true);
        travail.Ecrit("B.XML", EncodeDate(2026, 2, 6));
        auto logique = Cree();
        CocheTout(*logique);
        logique->Destination = TDestination::CD;
        logique->Purge = true;
        gravureReussie = reussie;
        logique->Execute();
        EXPECT_TRUE(messages.Prend().empty());
        EXPECT_EQ(racineGravee, fs::path(travail.temp.File("staging/")));
        EXPECT_EQ(grave, (Strings{"2026_12_17___09_30_00", "2026_12_17___09_30_00/A.XML", "2026_12_17___09_30_00/A.ZIP",
                                  "2026_12_17___09_30_00/B.XML"}));
        // The purge waits for the result of Grave: sources deleted as soon as they were staged
        // would be lost when the burning fails.
        EXPECT_EQ(Source("A.XML"), !reussie);
        EXPECT_EQ(Source("A.ZIP"), !reussie);
        EXPECT_EQ(Source("B.XML"), !reussie);
        EXPECT_FALSE(fs::exists(travail.temp.File("staging")));
    }
}

TEST_F(SauvegardeLogicTest, CdBackupWithoutAStagingFolderCopiesNothing) {
    TOptionsSauvegarde options;
    options.DossierControle = travail.dossier.string();
    options.Messages = &messages;
    options.FichierExiste = &dialogue;
    options.Grave = [this](const fs::path&) { return racineGravee.emplace(), true; };
    // Two empty paths stand for a preparation that made no folder.
    options.PrepareDossierGravure = [](std::string& racine, std::string& date) { racine = date = ""; };
    TSauvegardeLogic logique(options);
    CocheTout(logique);
    logique.Destination = TDestination::CD;
    logique.Execute();
    const Strings textes = messages.Prend();
    ASSERT_EQ(textes.size(), 1u);
    EXPECT_EQ(textes[0].rfind("Impossible de créer le répertoire ", 0), 0u);
    EXPECT_FALSE(racineGravee);
    // Nothing is ticked in autre, yet the text of the exception is expected instead of "Aucun
    // fichier à graver.": the preparation comes before the ticked files are looked at.
    options.PrepareDossierGravure = [](std::string&, std::string&) { throw std::runtime_error("disque plein"); };
    TSauvegardeLogic autre(options);
    autre.Destination = TDestination::CD;
    autre.Execute();
    EXPECT_EQ(messages.Prend(), Strings{"disque plein"});
}

// A folder backup needs a folder name, and here its being non-empty is enough ("/x" need not
// exist, Execute reports that); a CD needs none, so browsing is off and the run is allowed.
TEST_F(SauvegardeLogicTest, EnabledStates) {
    auto logique = Cree();
    const struct {
        TDestination destination;
        const char* repertoire;
        bool parcourir;
        bool execution;
    } cases[] = {
        {TDestination::Repertoire, "", true, false},
        {TDestination::Repertoire, "/x", true, true},
        {TDestination::CD, "", false, true},
    };
    for (const auto& c : cases) {
        logique->Destination = c.destination;
        logique->Repertoire = c.repertoire;
        EXPECT_EQ(logique->ParcourirActif(), c.parcourir);
        EXPECT_EQ(logique->ExecutionActive(), c.execution);
    }
}

TEST_F(SauvegardeLogicTest, SettingsComeBackAtTheNextStart) {
    {
        // Checks the values given by an empty store, then writes others; the block destroys this
        // logic before the next one reads them back.
        auto logique = Cree();
        EXPECT_EQ(logique->Destination, TDestination::Repertoire);
        EXPECT_EQ(logique->Repertoire, "");
        EXPECT_FALSE(logique->Purge);
        logique->Destination = TDestination::CD;
        logique->Repertoire = "/media/cle";
        logique->Purge = true;
        logique->EcritReglages();
    }
    auto logique = Cree({"A.XML"});
    EXPECT_EQ(logique->Destination, TDestination::CD);
    EXPECT_EQ(logique->Repertoire, "/media/cle");
    EXPECT_TRUE(logique->Purge);  // shown, never applied when started for one control
}

TEST_F(SauvegardeLogicTest, FilesLeftOutAreNamedOnceTheWindowIsUp) {
    // A control without controleDate, which leaves the whole file out of the tree.
    travail.EcritMain("mauvais.XML", "<object class=\"Controle\" id=\"1\"></object>");
    auto logique = Cree();
    // Creation stays silent; the first Affiche gives the message and the second has nothing left
    // to say.
    EXPECT_TRUE(messages.Prend().empty());
    logique->Affiche();
    const Strings textes = messages.Prend();
    ASSERT_EQ(textes.size(), 1u);
    EXPECT_NE(textes[0].find("\nmauvais.XML : "), std::string::npos) << textes[0];
    logique->Affiche();
    EXPECT_TRUE(messages.Prend().empty());
}

}  // namespace
}  // namespace karvelon::test_sauvegarde
