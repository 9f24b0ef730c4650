/*
 * Checks how a control's readings become named files and how those files are written to a folder
 * or read from an archive. Readings are built by hand on drivers, vehicles and company cards,
 * stored as Base64, then turned into an ordered list of names and bytes. In ZIP mode the list
 * comes from the archive entries passed in instead. The order of the list is part of what is
 * checked, as is the rule that no two files come out under the same name, whatever the case of its
 * letters.
 */
#include "forms/control/core/uFichiersControle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/control/BusinessClassesControle.h"
#include "model/persistence/zemArchive.h"
#include "platform/testing/TempFolder.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/TachoZipWriter.h"

namespace karvelon::test_FichiersControleTest {
namespace {

using Octets = std::vector<std::uint8_t>;
using Noms = std::vector<std::string>;

Octets Bytes(const std::string& texte) { return {texte.begin(), texte.end()}; }

// Keeps the order of the list, so comparing the result with an expected list checks the order of
// the files as well as their names.
Noms NomsDe(const std::vector<TFichierControle>& fichiers) {
    Noms noms;
    for (const TFichierControle& fichier : fichiers) noms.push_back(fichier.Nom);
    return noms;
}

// Gives each test an empty control dated 13 March 2024, 10:45. The helpers return references to
// the objects they add, so that a test can go on changing them.
class FichiersControleTest : public ::testing::Test {
protected:
    FichiersControleTest() : space(ModelControle()) {
        // The space is made active before the first object is created in it.
        space.Activate();
        controle = &space.Create<TControle>();
        // This date shows up in made-up names as 2403131045: year, month, day, hour and minute,
        // two digits each.
        controle->SetControleDate(EncodeDateTime(2024, 3, 13, 10, 45));
    }

    // An empty file name makes the code under test build one from the holder. Empty contents stand
    // for a reading with nothing stored.
    static TLecture& Lecture(TControlable& titulaire, const std::string& type, const std::string& nom,
                             const std::string& contenu) {
        TLecture& lecture = titulaire.GetrLecture().AddNew();
        lecture.SetSourceType(type);
        lecture.SetFileName(nom);
        lecture.SetDataBinary(EncodeBase64(std::string_view(contenu)));
        return lecture;
    }
    TConducteur& Conducteur(const std::string& pays, const std::string& numero) {
        TConducteur& conducteur = controle->GetrConducteur().AddNew();
        conducteur.SetDCPays(pays);
        conducteur.SetDCNumero(numero);
        return conducteur;
    }
    TVehicule& Vehicule(const std::string& immatriculation) {
        TVehicule& vehicule = controle->GetrVehicule().AddNew();
        vehicule.SetImmatriculation(immatriculation);
        return vehicule;
    }

    TModelSpace space;
    // Points to an object created by the space and is never deleted here.
    TControle* controle = nullptr;
};

TEST_F(FichiersControleTest, ReadingsAreNamedFromTheirFileOrTheirHolderAndTheControlDate) {
    TConducteur& dupont = Conducteur("11", "1000000123456789");
    Lecture(dupont, "CC", "", "carte 1");
    Lecture(dupont, "MV", "", "saisie");  // not a card file
    Lecture(dupont, "CF", "C:\\imports\\dupont.ddd", "carte 2");
    Lecture(dupont, "CC", "", "carte 3");
    Lecture(dupont, "CC", "vide.ddd", "");  // nothing stored
    TVehicule& camion = Vehicule("AB 123");
    Lecture(camion, "TT", "", "vu 1");
    Lecture(camion, "TF", "/cle/M_AB123.DDD", "vu 2");
    TCarteEntreprise& carte = controle->GetrCarteEntreprise().AddNew();
    carte.SetNom("TRANSPORTS");
    carte.SetNumeroCarte("E000000012345600");
    carte.SetNumeroSerie("12345678");
    carte.SetDateTimeArchivage(EncodeDateTime(2024, 3, 12, 9, 30));
    Lecture(carte, "EC", "", "entreprise");

    // A reading without a name takes the holder's prefix, the first 14 characters of the card
    // number and the control date. The driver's second such reading would get the same name, so
    // its minute moves on from 1045 to 1046. The vehicle starts again at 1045. The company card's
    // name carries its own archiving date, 2403120930, and its file comes between the drivers' and
    // the vehicles'.
    const struct {
        bool archivageEntreprise;
        Noms noms;
    } cas[] = {
        {false,
         {"F___100000012345672403131045.C1B", "dupont.ddd", "F___100000012345672403131046.C1B",
          "AB_123__________2403131045.V1B", "M_AB123.DDD"}},
        {true,
         {"F___100000012345672403131045.C1B", "dupont.ddd", "F___100000012345672403131046.C1B",
          "TRANSPORTS_12345678_E000000012345600_2403120930.E1B", "AB_123__________2403131045.V1B", "M_AB123.DDD"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.archivageEntreprise);
        const std::vector<TFichierControle> fichiers = FichiersControle(*controle, {}, c.archivageEntreprise);
        EXPECT_EQ(NomsDe(fichiers), c.noms);
        // First and last files are the same in both cases, since the company file only ever lands
        // in the middle.
        EXPECT_EQ(fichiers.at(0).Octets, Bytes("carte 1"));
        EXPECT_EQ(fichiers.back().Octets, Bytes("vu 2"));
    }
}

TEST_F(FichiersControleTest, InZipModeTheArchivesEntriesButTheCompanyData) {
    controle->SetModeZIP(true);
    Lecture(Conducteur("11", "1000000123456789"), "CC", "", "ignoree");  // the archive holds the files
    const std::vector<TFichierControle> entrees = {
        {"C_DUPONT.DDD", Bytes("carte")}, {"CtrlEntreprise.DAT", Bytes("x")}, {"ctrlentreprise.dat", Bytes("y")},
        {"M:AB?123.DDD", Bytes("vu")},    {"..", Bytes("z")},
    };
    // Company files are asked for here, yet the company data entry is left out in both spellings,
    // so its name is compared without regard to case. The colon and the question mark each become
    // an underscore, and ".." gets one in front so that it no longer names the parent folder.
    const std::vector<TFichierControle> fichiers = FichiersControle(*controle, entrees, true);
    EXPECT_EQ(NomsDe(fichiers), (Noms{"C_DUPONT.DDD", "M_AB_123.DDD", "_.."}));
    EXPECT_EQ(fichiers[1].Octets, Bytes("vu"));
}

TEST_F(FichiersControleTest, APackedReadingComesOutUnpackedUnderItsPlainName) {
    // The pass phrase is global to the process, so the present one is kept to be put back.
    const std::string phrase = GetZip1BPassPhrase();
    SetZip1BPassPhrase("secret");
    const Octets clair = Bytes("contenu de la carte du conducteur");
    TLecture& lecture = Lecture(Conducteur("11", "1000000123456789"), "CF", "C_DUPONT.C1Z", "");
    lecture.SetDataBinary(EncodeBase64(std::span<const std::uint8_t>(karvelon::testing::PackTacho1B(clair, "secret"))));
    const std::vector<TFichierControle> fichiers = FichiersControle(*controle, {}, false);
    // Put back before the assertions, because a failed ASSERT_EQ leaves the test at once and later
    // tests would run with "secret".
    SetZip1BPassPhrase(phrase);
    ASSERT_EQ(fichiers.size(), 1u);
    EXPECT_EQ(fichiers[0].Nom, "C_DUPONT.C1B");
    EXPECT_EQ(fichiers[0].Octets, clair);
}

TEST_F(FichiersControleTest, ReadingsNamedAlikeGiveAFileEach) {
    Lecture(Conducteur("11", "1000000123456789"), "CC", "C_DUPONT.DDD", "a");
    TConducteur& autre = Conducteur("11", "1000000999999999");
    Lecture(autre, "CC", "c_dupont.ddd", "b");  // the same name but for its case
    Lecture(autre, "CC", "C_DUPONT_2.DDD", "c");  // the name the second would take
    Lecture(autre, "CC", "x?y.DDD", "d");
    Lecture(autre, "CC", "x*y.DDD", "e");  // made equal by the sanitising
    Lecture(autre, "CC", "SANSEXTENSION", "f");
    Lecture(autre, "CC", "SANSEXTENSION", "g");
    Lecture(autre, "CC", "SANSEXTENSION", "h");  // a third: the name given to the second is taken
    const std::vector<TFichierControle> fichiers = FichiersControle(*controle, {}, false);
    // Names brought by the readings are reserved before numbers are given: the second reading
    // cannot become c_dupont_2.ddd, which the third already holds but for its case, and goes to 3.
    // The number goes before the extension, or at the end when there is none.
    EXPECT_EQ(NomsDe(fichiers), (Noms{"C_DUPONT.DDD", "c_dupont_3.ddd", "C_DUPONT_2.DDD", "x_y.DDD", "x_y_2.DDD",
                                      "SANSEXTENSION", "SANSEXTENSION_2", "SANSEXTENSION_3"}));
}

TEST(EcritFichiers, EachFileReplacesItsNamesakeAndAFileThatCannotBeWrittenStops) {
    karvelon::testing::TempFolder dossier;
    dossier.WriteFile("A.DDD", "ancien");
    std::filesystem::create_directories(dossier.File("B.DDD"));  // a folder in the file's place
    const std::vector<TFichierControle> fichiers = {
        {"A.DDD", Bytes("nouveau")}, {"B.DDD", Bytes("b")}, {"C.DDD", Bytes("c")}};
    EXPECT_EQ(EcritFichiers({fichiers[0]}, dossier.Path()), 1);
    EXPECT_EQ(dossier.ReadFile("A.DDD"), "nouveau");
    // A is written again, B fails because a folder bears its name, and C, which comes after it, is
    // never reached.
    EXPECT_THROW(EcritFichiers(fichiers, dossier.Path()), std::filesystem::filesystem_error);
    EXPECT_FALSE(std::filesystem::exists(dossier.File("C.DDD")));
}

TEST(LitArchive, EveryEntryOfTheArchiveAndNoneWithoutIt) {
    karvelon::testing::TempFolder dossier;
    // An archive that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(LitArchive(dossier.File("C_1.ZIP")).empty());
    {
        TZemArchive archive(dossier.File("C_1.ZIP"), true);
        archive.Replace("C_DUPONT.DDD", "carte");
        archive.Replace("CtrlEntreprise.DAT", "donnees");
        archive.Close();
    }
    const std::vector<TFichierControle> entrees = LitArchive(dossier.File("C_1.ZIP"));
    // The company data entry is still present at this stage; leaving it out is the work of
    // FichiersControle.
    EXPECT_EQ(NomsDe(entrees), (Noms{"C_DUPONT.DDD", "CtrlEntreprise.DAT"}));
    EXPECT_EQ(entrees[0].Octets, Bytes("carte"));
}

}  // namespace
}  // namespace karvelon::test_FichiersControleTest
