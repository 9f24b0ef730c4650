// The copy of the ticked control files with their archives, and the file-exists answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "backup/core/tests/FakesSauvegarde.h"
#include "backup/core/tests/TravailSauvegarde.h"
#include "backup/core/uCopieControles.h"

namespace karvelon::test_sauvegarde {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using R = TReponseFichierExiste;

// Starts each test with two controls, A.XML with an archive and B.XML without, and an empty target
// folder. The member travail must stay declared before cible, whose path is taken from it.
class CopieControlesTest : public ::testing::Test {
protected:
    CopieControlesTest() {
        travail.Ecrit("A.XML", EncodeDate(2026, 1, 5), true);
        travail.Ecrit("B.XML", EncodeDate(2026, 1, 6));
        fs::create_directories(cible);
    }
    TResultatCopie Copie(const Strings& noms, bool purge = false) {
        return CopieControlesCoches(noms, travail.dossier, cible, dialogue, purge);
    }
    Strings Cible() const { return Noms(cible); }

    TTravailSauvegarde travail;
    fs::path cible = travail.temp.File("cible");
    TDialogueScripte dialogue;
};

TEST_F(CopieControlesTest, EachFileWithItsArchiveOnceAndWithoutPurgeTheSourcesStay) {
    // The repeated A.XML is copied once and the missing file is passed over, so the 3 copies are
    // A.XML, its archive and B.XML.
    const TResultatCopie resultat = Copie({"A.XML", "B.XML", "A.XML", "absent.XML"});
    EXPECT_EQ(resultat.Copies, 3);
    EXPECT_EQ(resultat.Sources,
              (std::vector<fs::path>{travail.dossier / "A.XML", travail.dossier / "A.ZIP", travail.dossier / "B.XML"}));
    EXPECT_EQ(Cible(), (Strings{"A.XML", "A.ZIP", "B.XML"}));
    EXPECT_EQ(Lit(cible / "A.XML"), Lit(travail.dossier / "A.XML"));
    EXPECT_EQ(Lit(cible / "A.ZIP"), "PK archive de A.XML");
    EXPECT_TRUE(dialogue.Demandes.empty());
    EXPECT_TRUE(fs::exists(travail.dossier / "A.XML"));
}

TEST_F(CopieControlesTest, AnArchiveIsFoundInAnyCase) {
    // The copy is still named "A.ZIP": the target's name follows the control file and not the
    // spelling of the archive on disk.
    fs::rename(travail.dossier / "A.ZIP", travail.dossier / "a.zip");
    EXPECT_EQ(Copie({"A.XML"}).Copies, 2);
    EXPECT_EQ(Cible(), (Strings{"A.XML", "A.ZIP"}));
}

TEST_F(CopieControlesTest, ExistingTargetsAreOverwrittenRenamedOrSkipped) {
    struct Case {
        const char* nom;
        std::deque<R> reponses;
        Strings demandes;
        int copies;
        Strings cible;
        const char* contenuAncien;  // what "B.XML" of the target holds afterwards ("" : the copy)
    };
    // Each question in the list is about the name tried last. In "rename then overwrite", B.XML is
    // taken, C.XML is proposed and taken too, and the overwriting then hits C.XML, so B.XML keeps
    // its old text. The nul case passes the length 7 because a plain literal would end after
    // "C.XML" and become a valid name.
    const Case cases[] = {
        {"overwrite", {R{R::Ecraser, {}}}, {"B.XML"}, 1, {"B.XML"}, ""},
        {"skip", {R{R::Annuler, {}}}, {"B.XML"}, 0, {"B.XML"}, "ancien"},
        {"rename", {R{R::Renommer, "B2.XML"}}, {"B.XML"}, 1, {"B.XML", "B2.XML"}, "ancien"},
        // A new name that exists too is asked about again.
        {"rename twice", {R{R::Renommer, "C.XML"}, R{R::Renommer, "D.XML"}}, {"B.XML", "C.XML"}, 1,
         {"B.XML", "C.XML", "D.XML"}, "ancien"},
        {"rename then skip", {R{R::Renommer, "C.XML"}, R{R::Annuler, {}}}, {"B.XML", "C.XML"}, 0, {"B.XML", "C.XML"}, "ancien"},
        {"rename then overwrite", {R{R::Renommer, "C.XML"}, R{R::Ecraser, {}}}, {"B.XML", "C.XML"}, 1,
         {"B.XML", "C.XML"}, "ancien"},
        // A new name that is no file's of the folder skips the file.
        {"rename outside", {R{R::Renommer, "../x.XML"}}, {"B.XML"}, 0, {"B.XML"}, "ancien"},
        {"rename into a folder", {R{R::Renommer, "sous/x.XML"}}, {"B.XML"}, 0, {"B.XML"}, "ancien"},
        {"rename to the parent", {R{R::Renommer, ".."}}, {"B.XML"}, 0, {"B.XML"}, "ancien"},
        {"rename cut by a nul", {R{R::Renommer, std::string("C.XML\0x", 7)}}, {"B.XML"}, 0, {"B.XML"}, "ancien"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        // Each case needs both B.XML and C.XML in place, whatever the case before it copied or
        // replaced.
        fs::remove_all(cible);
        fs::create_directories(cible);
        std::ofstream(cible / "B.XML") << "ancien";
        std::ofstream(cible / "C.XML") << "autre";
        // Clears the recorded questions and any answers left over, which would otherwise count in
        // this case.
        dialogue = {};
        dialogue.Reponses = c.reponses;
        EXPECT_EQ(Copie({"B.XML"}).Copies, c.copies);
        EXPECT_EQ(dialogue.Demandes, c.demandes);
        Strings attendu = c.cible;
        // C.XML is in the target in every case, but the rows name it just where it matters, so it
        // is added to the expected list here.
        if (std::find(attendu.begin(), attendu.end(), "C.XML") == attendu.end())
            attendu.push_back("C.XML");
        std::sort(attendu.begin(), attendu.end());
        EXPECT_EQ(Cible(), attendu);
        EXPECT_EQ(Lit(cible / "B.XML"), *c.contenuAncien ? c.contenuAncien : Lit(travail.dossier / "B.XML"));
        // The target lies directly in the temporary folder, so this is where "../x.XML" would have
        // landed.
        EXPECT_FALSE(fs::exists(travail.temp.File("x.XML")));
    }
}

TEST_F(CopieControlesTest, TheArchiveAsksWithItsOwnName) {
    std::ofstream(cible / "A.ZIP") << "ancien";
    dialogue.Reponses = {R{R::Renommer, "A-copie.ZIP"}};
    // The control file finds its name free and is copied without a question; the archive is copied
    // under the new name, which makes 2.
    EXPECT_EQ(Copie({"A.XML"}).Copies, 2);
    EXPECT_EQ(dialogue.Demandes, Strings{"A.ZIP"});
    // The hyphen (45) sorts before the dot (46), hence "A-copie.ZIP" first.
    EXPECT_EQ(Cible(), (Strings{"A-copie.ZIP", "A.XML", "A.ZIP"}));
}

TEST_F(CopieControlesTest, PurgeDeletesOnlyWhatWasCopied) {
    // No answer is scripted for this conflict, and the dialog then answers with a skip. The 2
    // copies are A.XML and its archive.
    std::ofstream(cible / "B.XML") << "ancien";
    const TResultatCopie resultat = Copie({"A.XML", "B.XML"}, true);  // B skipped
    EXPECT_EQ(resultat.Copies, 2);
    EXPECT_FALSE(fs::exists(travail.dossier / "A.XML"));
    EXPECT_FALSE(fs::exists(travail.dossier / "A.ZIP"));
    EXPECT_TRUE(fs::exists(travail.dossier / "B.XML"));
}

TEST_F(CopieControlesTest, AFailedCopyIsNotCountedLeavesNoHalfFileAndKeepsItsSource) {
    // A destination that does not exist is not created.
    EXPECT_EQ(CopieControlesCoches({"A.XML"}, travail.dossier, cible / "absent", dialogue, true).Copies, 0);
    EXPECT_FALSE(fs::exists(cible / "absent"));
    // The purge was asked for, so the source would be gone here if a failed copy counted as done.
    EXPECT_TRUE(fs::exists(travail.dossier / "A.XML"));
    // The control folder itself: a file is never copied onto itself, so never purged.
    dialogue.Reponses = {R{R::Ecraser, {}}, R{R::Ecraser, {}}};
    // Source and target folder are the same, so the control and its archive both meet their own
    // name and use up one overwrite answer each. The count stays 0 even with that consent.
    EXPECT_EQ(CopieControlesCoches({"A.XML"}, travail.dossier, travail.dossier, dialogue, true).Copies, 0);
    EXPECT_TRUE(fs::exists(travail.dossier / "A.XML"));
    EXPECT_TRUE(fs::exists(travail.dossier / "A.ZIP"));
    // A target that can't be replaced (a folder of that name) stays as it is, without a temporary.
    fs::create_directories(cible / "B.XML");
    dialogue.Reponses = {R{R::Ecraser, {}}};
    EXPECT_EQ(Copie({"B.XML"}, true).Copies, 0);
    // The listing holds the folder and nothing else, so a temporary file left by the attempt would
    // make this fail.
    EXPECT_EQ(Cible(), Strings{"B.XML"});
    EXPECT_TRUE(fs::is_directory(cible / "B.XML"));
    EXPECT_TRUE(fs::exists(travail.dossier / "B.XML"));
}

TEST(CopieFichierExiste, NewNamesAreCheckedTrimmedAndWithoutCase) {
    const char* kInvalide =
        "Le nom de fichier ne peut contenir ni \"/\", ni \"\\\", ni caractère de contrôle, ni être \".\" ou \"..\"";
    // Blanks are trimmed before the tests: " A.XML " equals the original and " .. " is refused as
    // "..". Two dots within a longer name are accepted, as in "a..b.XML". The backslash is refused
    // on every platform, not just where it separates folders.
    const struct {
        const char* nom;
        const char* erreur;
    } cases[] = {
        {"", "Le nom de fichier ne peut être vide"},
        {"   ", "Le nom de fichier ne peut être vide"},
        {"a.xml", "Le nom de fichier doit être différent de l'origine"},
        {" A.XML ", "Le nom de fichier doit être différent de l'origine"},
        {"A2.XML", ""},
        {" a..b.XML ", ""},
        {"../x.XML", kInvalide},
        {"..\\x.XML", kInvalide},
        {"sous/A.XML", kInvalide},
        {" .. ", kInvalide},
        {".", kInvalide},
        {"A\x01.XML", kInvalide},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VerifieNouveauNom(c.nom, "A.XML"), c.erreur) << "'" << c.nom << "'";
    // Blanks inside the name are kept; those at both ends go, tabs included.
    EXPECT_EQ(SansBlancs("  x y \t"), "x y");
}

}  // namespace
}  // namespace karvelon::test_sauvegarde
