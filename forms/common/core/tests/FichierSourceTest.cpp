/*
 * Checks how a reading's source file is put in the folder, using a real temporary folder and ZIP
 * archive. Each test sets up the control and the reading, calls Prepare, then looks at the state,
 * the path, the bytes on disk and the list of reported writes. That list is what tells a fresh
 * write from the reuse of a file already there. The last two tests cover the fallback card name
 * and the event window, which need no fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "forms/common/core/uFenetreEvenement.h"
#include "forms/common/core/uFichierSource.h"
#include "model/control/tests/ControleFixture.h"
#include "model/persistence/zemArchive.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uOutilsControle.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/TachoZipWriter.h"

namespace karvelon {
namespace {

namespace fs = std::filesystem;

// The length is given because the third byte is zero: without it the string would stop after two
// bytes.
const std::string kCarte = std::string("\x05\x01\x00\x02", 4) + "carte du conducteur";

// The folder is not created here, so the first Prepare of a test also checks that it gets made.
class FichierSourceTest : public controltest::ControleTest {
protected:
    FichierSourceTest() : controle(NouveauControle()), lecture(space.Create<TLecture>()) {}

    // Switches the control to ZIP mode and fills the archive. It is closed before returning
    // because Prepare opens the same path on its own.
    void ModeZIP(std::vector<std::pair<std::string, std::string>> entrees) {
        controle.SetModeZIP(true);
        TZemArchive zip(archive, true);
        for (auto& [nom, octets] : entrees)
            zip.Replace(nom, std::move(octets));
        zip.Close();
    }
    // The fallback name is fixed so that a test can predict the path, and each reported write is
    // added to ecrits.
    TFichierSource Prepare() {
        return PrepareFichierSource(lecture, controle, dossier, archive, [] { return std::string("F__SECOURS1.C1B"); },
                                    [this](const fs::path& chemin) { ecrits.push_back(chemin); });
    }
    // ReadFile takes a path relative to the temporary folder, hence the conversion.
    std::string Lit(const fs::path& chemin) const { return temp.ReadFile(fs::relative(chemin, temp.Path()).string()); }

    // Must stay ahead of dossier and archive: members are initialised in declaration order, and
    // both are built from its path.
    testing::TempFolder temp;
    fs::path dossier = fs::path(temp.Path()) / "travail" / "Temp/";
    fs::path archive = fs::path(temp.Path()) / "C_1.ZIP";
    TControle& controle;
    TLecture& lecture;
    std::vector<fs::path> ecrits;
};

TEST_F(FichierSourceTest, ZipModeExtractsTheMatchingEntryOnceAndReusesIt) {
    // Two entries that must be passed over come before the right one.
    ModeZIP({{"CtrlEntreprise.DAT", "entreprise"}, {"AUTRE.C1B", "autre"}, {"F_CARTE.C1B", kCarte}});
    // Cutting the folder leaves "f_carte.c1b", which matches whatever the case; the file written
    // takes the entry's spelling, "F_CARTE.C1B".
    lecture.SetFileName("C:\\Cartes\\f_carte.c1b");

    const TFichierSource premier = Prepare();
    ASSERT_EQ(premier.Etat, TEtatFichierSource::Pret);
    EXPECT_EQ(premier.Chemin, dossier / "F_CARTE.C1B");
    EXPECT_EQ(Lit(premier.Chemin), kCarte);
    EXPECT_EQ(ecrits, std::vector<fs::path>{premier.Chemin});

    // The file already there is opened as it is, not extracted again.
    temp.WriteFile("travail/Temp/F_CARTE.C1B", "deja la");
    const TFichierSource second = Prepare();
    ASSERT_EQ(second.Etat, TEtatFichierSource::Pret);
    EXPECT_EQ(second.Chemin, premier.Chemin);
    EXPECT_EQ(Lit(second.Chemin), "deja la");
    // Still one write: the second call reported nothing.
    EXPECT_EQ(ecrits.size(), 1u);
}

TEST_F(FichierSourceTest, ZipModeComparesCleanedEntryNames) {
    // The characters ":" and "*" each become "_", so the entry is compared, and written, as
    // "A_B_.C1B".
    ModeZIP({{"A:B*.C1B", kCarte}});
    lecture.SetFileName("A_B_.C1B");
    const TFichierSource fichier = Prepare();
    ASSERT_EQ(fichier.Etat, TEtatFichierSource::Pret);
    EXPECT_EQ(fichier.Chemin, dossier / "A_B_.C1B");
    EXPECT_EQ(Lit(fichier.Chemin), kCarte);
}

// The Temp folder or its parent exist: no name, or one naming them, must never be "the file".
TEST_F(FichierSourceTest, ZipModeOpensNothingWithoutAMatchingEntry) {
    // "dossier\\.." becomes ".." once its folder is cut. "CtrlEntreprise.DAT" is in the archive
    // but is left out of the search, and "MANQUE.C1B" is simply not there.
    for (const std::string nom : {"", ".", "..", "dossier\\..", "CtrlEntreprise.DAT", "MANQUE.C1B"}) {
        SCOPED_TRACE(nom);
        ModeZIP({{"CtrlEntreprise.DAT", "entreprise"}, {"F_CARTE.C1B", kCarte}});
        lecture.SetFileName(nom);
        EXPECT_EQ(Prepare().Etat, TEtatFichierSource::Absent);
        EXPECT_TRUE(ecrits.empty());
    }
}

TEST_F(FichierSourceTest, WithoutZipTheReadingsCopyIsDecodedAndUnzipped) {
    const std::vector<std::uint8_t> plain(kCarte.begin(), kCarte.end());
    // Builds the stored form in reverse order of reading: zipped with the pass phrase first, then
    // encoded in base64.
    lecture.SetDataBinary(EncodeBase64(testing::PackTacho1B(plain, GetZip1BPassPhrase())));
    // Neither name can be a file's, so both passes end up with the fallback name.
    for (const std::string nom : {"", ".."}) {
        SCOPED_TRACE(nom);
        // Both passes write the same fallback name; without this the second would reuse the first
        // one's file and report no write.
        fs::remove_all(dossier);
        ecrits.clear();
        lecture.SetFileName(nom);
        const TFichierSource fichier = Prepare();
        ASSERT_EQ(fichier.Etat, TEtatFichierSource::Pret);
        EXPECT_EQ(fichier.Chemin, dossier / "F__SECOURS1.C1B");
        EXPECT_EQ(Lit(fichier.Chemin), kCarte);
        EXPECT_EQ(ecrits, std::vector<fs::path>{fichier.Chemin});
    }
}

TEST_F(FichierSourceTest, WithoutZipANamedFileIsWrittenOnceAndCleaned) {
    lecture.SetDataBinary(EncodeBase64(kCarte));
    // The folder is cut and "|" becomes "_", giving "C_1.C1B". These bytes are not zipped, so they
    // come out of the decoding unchanged.
    lecture.SetFileName("/cle/C|1.C1B");
    const TFichierSource premier = Prepare();
    ASSERT_EQ(premier.Etat, TEtatFichierSource::Pret);
    EXPECT_EQ(premier.Chemin, dossier / "C_1.C1B");
    EXPECT_EQ(Lit(premier.Chemin), kCarte);
    // Another case of the same name finds the existing file, and the path returned keeps the
    // spelling on disk.
    lecture.SetFileName("c_1.c1b");
    EXPECT_EQ(Prepare().Chemin, premier.Chemin);
    EXPECT_EQ(ecrits.size(), 1u);
}

TEST_F(FichierSourceTest, WithoutDataNothingIsOpened) {
    lecture.SetFileName("VIDE.C1B");
    EXPECT_EQ(Prepare().Etat, TEtatFichierSource::Absent);
    // The folder itself may have been made by then, but no empty file is left in it.
    EXPECT_FALSE(fs::exists(dossier / "VIDE.C1B"));
}

TEST_F(FichierSourceTest, FailuresNameThePath) {
    lecture.SetFileName("CARTE.C1B");
    // Text that can't be decoded: the error ends as Echec, with the file that was about to be
    // written as Chemin.
    lecture.SetDataBinary("pas du base64 !");
    TFichierSource fichier = Prepare();
    EXPECT_EQ(fichier.Etat, TEtatFichierSource::Echec);
    EXPECT_EQ(fichier.Chemin, dossier / "CARTE.C1B");

    // A file where the folder should be.
    lecture.SetDataBinary(EncodeBase64(kCarte));
    // The earlier call created the folder, so it has to go before a plain file can take its name.
    fs::remove_all(dossier);
    temp.WriteFile("travail/Temp", "fichier");
    fichier = Prepare();
    EXPECT_EQ(fichier.Etat, TEtatFichierSource::Echec);
    EXPECT_EQ(fichier.Chemin, dossier / "CARTE.C1B");

    // A control in ZIP mode whose archive is missing.
    fs::remove(fs::path(temp.Path()) / "travail" / "Temp");
    // The archive was never written in this test, and the file blocking the folder has just been
    // removed, so opening the archive is what fails.
    controle.SetModeZIP(true);
    fichier = Prepare();
    EXPECT_EQ(fichier.Etat, TEtatFichierSource::Echec);
    // None of the three failures reported a write.
    EXPECT_TRUE(ecrits.empty());
}

TEST(NomFichierSecoursCarteTest, NationFourteenCharactersRandomDigits) {
    // The number has 16 characters, of which the first 14 are kept.
    const std::string nom = NomFichierSecoursCarte("02", "1234567890123456");
    const std::string prefixe = NationHexToAlpha("02") + "12345678901234";
    ASSERT_EQ(nom.substr(0, prefixe.size()), prefixe);
    // The random part is not padded, so its length varies from one to eight digits.
    EXPECT_TRUE(std::regex_match(nom.substr(prefixe.size()), std::regex("[0-9]{1,8}\\.C1B"))) << nom;
    // A number shorter than 14 characters is used whole.
    EXPECT_EQ(NomFichierSecoursCarte("111", "12").substr(0, 5), "F__12");
}

TEST(FenetreEvenementTest, FromTheRowsDayToTheDayAfterItsEnd) {
    struct Cas {
        TDateTime debut, fin;
        TFenetreEvenement attendue;
    };
    const TDateTime jour = EncodeDate(2024, 3, 5);
    // A row from 06:00 without end runs to 06:00 the next day, so the window spans two days. One
    // ending at noon the same day needs one day, and one ending at 06:00 two days later needs
    // three. Quarters of a day are exact in binary, so plain equality works.
    for (const Cas& cas : {Cas{jour + 0.25, 0, {jour, jour + 2, jour + 1.25}},
                           Cas{jour + 0.25, jour + 0.5, {jour, jour + 1, jour + 0.5}},
                           Cas{jour + 0.75, jour + 2.25, {jour, jour + 3, jour + 2.25}}}) {
        const TFenetreEvenement fenetre = FenetreEvenement(cas.debut, cas.fin);
        EXPECT_EQ(fenetre.Debut, cas.attendue.Debut);
        EXPECT_EQ(fenetre.Fin, cas.attendue.Fin);
        EXPECT_EQ(fenetre.FinPeriode, cas.attendue.FinPeriode);
    }
}

}  // namespace
}  // namespace karvelon
