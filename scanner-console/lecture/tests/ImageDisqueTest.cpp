/*
 * Checks the stored form of a disc reading, the dialogue around it and the one-bit picture made
 * from the activity matrix. Tables filled with recognisable bytes go through EncodeImage and
 * DecodeImage and are compared column by column; truncated copies show where an image stops being
 * acceptable. TImagesZem is driven through a scripted console and a temporary folder: Stocke
 * writes a file, Choisit picks one, and Charge reads the one picked, so Choisit has to come before
 * Charge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/lecture/ImageDisque.h"
#include "scanner-console/lecture/ImageUnBit.h"
#include "scanner-console/lecture/Saisie.h"
#include "scanner-console/testing/ConsoleScript.h"

namespace karvelon::lecture {
namespace {

using testing::ConsoleScript;

// Tables of a reading with a recognisable value in every byte of the columns of the turn.
std::unique_ptr<TTablesLecture> Lues(bool traces) {
    auto tables = std::make_unique<TTablesLecture>(traces);
    // The factors 1, 3, 5, 7 and 11 differ from table to table, so a block loaded into the wrong
    // table or shifted by a column gives other bytes. The casts let the values wrap at 256.
    for (int colonne = 1; colonne <= kColonnes; ++colonne) {
        for (std::size_t s = 0; s < kCapteurs; ++s)
            tables->Activite.At(colonne, s) = static_cast<std::uint8_t>(colonne + s);
        for (std::size_t o = 0; o < 4; ++o) {
            tables->Km.At(colonne, o) = static_cast<std::uint8_t>(3 * colonne + o);
            tables->QuatreS.At(colonne, o) = static_cast<std::uint8_t>(5 * colonne + o);
        }
        if (traces)
            for (std::size_t o = 0; o < kPixelsTrace; ++o) {
                tables->Trace1->At(colonne, o) = static_cast<std::uint8_t>(7 * colonne + o);
                tables->Trace2->At(colonne, o) = static_cast<std::uint8_t>(11 * colonne + o);
            }
    }
    return tables;
}

// 80 characters, two more than an image gives back.
const std::string kTexte = std::string("0123456789ABCDEFGHIJ") + std::string(60, '-');

TEST(ImageDisque, RecordCountsAndRoundTrip) {
    struct Case {
        bool traces;
        bool avec4S;
        std::size_t enregistrements;
        int drapeaux;
    };
    // The counts are sums of blocks: 1461 records for activity columns -10 to 1450, 1 for the
    // flags, 297 for the kilometres and 4 for the text make 1763, and a 4S table adds 297. Two
    // traces of 1461 replace the kilometres: 3 x 1461 + 1 + 4 = 4388. In the flags 1 stands for
    // the text, 2 for kilometres, 4 for traces and 8 for 4S.
    const Case cases[] = {
        {false, false, 1763, 3},
        {false, true, 2060, 11},
        {true, false, 4388, 5},
        {true, true, 4685, 13},
    };
    for (const Case& c : cases) {
        const auto lues = Lues(c.traces);
        const std::string octets = EncodeImage(*lues, c.avec4S, kTexte);
        EXPECT_EQ(octets.size(), c.enregistrements * kOctetsEnregistrement) << c.enregistrements;
        TTablesLecture chargees(c.traces);
        const std::optional<TImageLue> image = DecodeImage(octets, chargees);
        ASSERT_TRUE(image.has_value()) << c.enregistrements;
        EXPECT_EQ(image->Drapeaux, c.drapeaux);
        EXPECT_EQ(image->Texte, kTexte.substr(0, 78));
        for (const int colonne : {-10, 0, 1, 700, 1440, 1450})
            EXPECT_TRUE(std::ranges::equal(chargees.Activite.Colonne(colonne), lues->Activite.Colonne(colonne)))
                << colonne;
        for (const int colonne : {1, 700, 1440}) {
            // An image with traces holds no kilometre table, so a mismatch is expected there; the
            // same goes for the 4S table below when it wasn't stored.
            EXPECT_EQ(std::ranges::equal(chargees.Km.Colonne(colonne), lues->Km.Colonne(colonne)), !c.traces)
                << colonne;
            EXPECT_EQ(std::ranges::equal(chargees.QuatreS.Colonne(colonne), lues->QuatreS.Colonne(colonne)), c.avec4S)
                << colonne;
        }
        if (c.traces) {
            EXPECT_TRUE(std::ranges::equal(chargees.Trace2->Colonne(1440), lues->Trace2->Colonne(1440)));
            EXPECT_TRUE(std::ranges::equal(chargees.Trace1->Colonne(1), lues->Trace1->Colonne(1)));
        }
    }
}

TEST(ImageDisque, LoadingCountsColumns0To1440IntoTheHistograms) {
    TTablesLecture lues(false);
    // Column 0 lies just inside the counted range and column 1441 just outside. Of the 1441
    // columns counted, the first sensor has one at 255 and 1440 at 0.
    lues.Activite.At(0, 0) = 255;
    lues.Activite.At(1441, 0) = 255;
    TTablesLecture chargees(false);
    ASSERT_TRUE(DecodeImage(EncodeImage(lues, false, kTexte), chargees).has_value());
    EXPECT_EQ(chargees.Histogrammes[0][NiveauDe(255)], 1);
    EXPECT_EQ(chargees.Histogrammes[0][NiveauDe(0)], 1440);
    EXPECT_EQ(chargees.Histogrammes[1][NiveauDe(0)], 1441);
}

TEST(ImageDisque, TracesStoredAndLoadedWithoutThemLeaveNoKilometres) {
    const auto lues = Lues(true);
    // The traces come before the flags and the 4S table, so the loader must pass over them even
    // when the tables have no room for them, or the 4S bytes would be taken from the wrong place.
    TTablesLecture chargees(false);
    const std::optional<TImageLue> image = DecodeImage(EncodeImage(*lues, true, kTexte), chargees);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->Drapeaux, 13);
    EXPECT_EQ(chargees.Km.At(100, 1), 0);
    EXPECT_EQ(chargees.QuatreS.At(100, 1), lues->QuatreS.At(100, 1));
    EXPECT_EQ(chargees.Activite.At(100, 3), lues->Activite.At(100, 3));
}

TEST(ImageDisque, ShortImagesAreIncorrect) {
    const auto sansTraces = Lues(false);
    const auto avecTraces = Lues(true);
    const std::string simple = EncodeImage(*sansTraces, true, kTexte);
    const std::string complete = EncodeImage(*avecTraces, false, kTexte);
    std::string kmSansTexte = simple.substr(0, (1461 + 1 + 297) * kOctetsEnregistrement);
    kmSansTexte[1461 * kOctetsEnregistrement] = 2;  // flags: kilometre table only
    struct Case {
        std::string what;
        std::string octets;
        bool correcte;
    };
    // Nothing need follow the activity block, but once there are flags, the blocks they announce
    // must be complete. In the simple image the kilometres end at record 1759 and the 4S table at
    // 2056, so a cut at 2058 falls inside the text. Bytes beyond the last block are ignored.
    const Case cases[] = {
        {"empty", "", false},
        {"one byte", "x", false},
        {"part of the activity block", simple.substr(0, 1000 * kOctetsEnregistrement), false},
        {"activity without flags: nothing more", simple.substr(0, 1461 * kOctetsEnregistrement), true},
        {"flags without the kilometre table", simple.substr(0, 1462 * kOctetsEnregistrement), false},
        {"without the 4S table", simple.substr(0, 1759 * kOctetsEnregistrement), false},
        {"without the text", simple.substr(0, 2058 * kOctetsEnregistrement), false},
        {"the last record cut", simple.substr(0, simple.size() - 1), false},
        {"flags that announce no text", kmSansTexte, true},
        {"part of trace 2", complete.substr(0, 3000 * kOctetsEnregistrement), false},
        {"traces without flags", complete.substr(0, 4383 * kOctetsEnregistrement), true},
        {"more than the blocks", simple + std::string(100, '\x7f'), true},
    };
    for (const Case& c : cases) {
        TTablesLecture chargees(true);
        EXPECT_EQ(DecodeImage(c.octets, chargees).has_value(), c.correcte) << c.what;
    }
}

TEST(ImageDisque, ParameterText) {
    TReglagesLecture reglages;
    reglages.Parametres.K = 1.2;
    reglages.Parametres.P = -12;
    reglages.Parametres.H = 3000;
    reglages.Parametres.O = 1;
    reglages.Parametres.E = 2;
    reglages.Parametres.U = 'V';
    reglages.Mode.Unites = 1;
    const TEcarts ecarts{67, 4, 131, 2, 2, 60, 4};
    const std::string texte = TexteParametres(reglages, ecarts);
    // Sixteen fields of a bar and four characters make 80. A value that is too long is cut, which
    // keeps the fields after it in place: H is the eighth field, from character 35, and -12345
    // becomes -123.
    EXPECT_EQ(texte, "|   1|1.20|1.70| -12|   2|0.40|0.75|3000|   1|  67|   4|   4| 131|   4|   3|   2");
    reglages.Parametres.H = -12345;
    EXPECT_EQ(TexteParametres(reglages, ecarts).substr(35, 5), "|-123");
}

TEST(ImageDisque, TheNameIsAskedAgainFrom9Characters) {
    ConsoleScript console;
    // Eight characters are the most accepted. The 20 typed further down are cut at 15, which is
    // still too many, so the question returns and the lone return then gives an empty name.
    console.PushText("ABCDEFGHI\r");
    console.PushText("ABCDEFGH\r");
    EXPECT_EQ(DemandeNom(console, "Nom : "), "ABCDEFGH");
    EXPECT_EQ(console.Line(24), "Nom : ABCDEFGH");
    console.PushText("AB\bC\r");
    EXPECT_EQ(DemandeNom(console, "Nom : "), "AC");
    console.PushText("0123456789ABCDEFGHIJ\r");  // 15 taken, asked again
    console.PushText("\r");
    EXPECT_EQ(DemandeNom(console, "Nom : "), "");
}

class ImagesZem : public ::testing::Test {
protected:
    karvelon::testing::TempFolder folder;
    ConsoleScript console;
    // Declared last because it is built from the two members above, and members are initialised in
    // the order of their declaration.
    TImagesZem images{console, folder.Path()};
};

TEST_F(ImagesZem, StoreThenChooseAndLoad) {
    const auto lues = Lues(false);
    console.PushText("D1\r");
    ASSERT_TRUE(images.Stocke(*lues, false, kTexte));
    EXPECT_EQ(folder.ReadFile("D1.zem").size(), 1763 * kOctetsEnregistrement);
    EXPECT_EQ(console.Line(24), "Numero du disque ? (nom du fichier de sauvegarde) : D1");

    // The name typed in lower case still finds D1.zem. The O accepts the threshold question, and
    // 42 answers it.
    console.PushText("d1\rO42\r");
    ASSERT_TRUE(images.Choisit());
    EXPECT_EQ(images.SeuilAffichage(), 42);
    console.PushChar('x');  // discarded
    console.PushWaited(console::ToucheCaractere(' '));
    TTablesLecture chargees(false);
    ASSERT_TRUE(images.Charge(chargees));
    EXPECT_EQ(console.Line(24), "< 3>");
    EXPECT_EQ(console.Line(25), kTexte.substr(0, 78));
    EXPECT_EQ(console.KeysLeft(), 0u);
    EXPECT_EQ(chargees.Activite.At(100, 3), lues->Activite.At(100, 3));
}

TEST_F(ImagesZem, ChoiceCases) {
    folder.WriteFile("D2.zem", "short");
    struct Case {
        std::string keys;
        bool choisie;
        int seuil;
    };
    // A threshold of -1 means none was given: the question was refused, not asked, or answered
    // with something other than a number. Choisit accepts D2 although it holds five bytes; the bad
    // content comes to light in Charge, at the end of this test.
    const Case cases[] = {
        {"\r", false, -1},          // the scanner, no threshold question
        {"NONE\rO5\r", false, 5},   // no such file: the scanner
        {"D2\rn", true, -1},
        {"D2\ro-3\r", true, -3},
        {"D2\roX\r", true, -1},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps the file and threshold of the case before from showing
        // through.
        TImagesZem choix(console, folder.Path());
        console.PushText(c.keys);
        EXPECT_EQ(choix.Choisit(), c.choisie) << c.keys;
        EXPECT_EQ(choix.SeuilAffichage(), c.seuil) << c.keys;
        EXPECT_EQ(console.KeysLeft(), 0u) << c.keys;
    }
    TImagesZem courte(console, folder.Path());
    console.PushText("D2\rN");
    ASSERT_TRUE(courte.Choisit());
    TTablesLecture chargees(false);
    EXPECT_FALSE(courte.Charge(chargees));
}

TEST_F(ImagesZem, StoringCases) {
    const auto lues = Lues(false);
    console.PushText("\r");
    EXPECT_TRUE(images.Stocke(*lues, false, kTexte));  // no name: nothing stored
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    // This folder doesn't exist, so the file can't be created and false is due, whereas an empty
    // name above counts as success.
    TImagesZem ailleurs(console, folder.File("missing") + "/");
    console.PushText("D3\r");
    EXPECT_FALSE(ailleurs.Stocke(*lues, false, kTexte));
}

TEST(ImageUnBit, PackedRowsFromTheOffset) {
    TMatriceActivite matrice;
    for (const int colonne : {1, 2, 3, 4, 5, 6, 7, 1440})
        matrice.At(colonne, 1) = 255;  // sensor 2
    // Column 0 has to repeat column 1440 and the columns from 1441 on repeat those from 1 on. The
    // copy therefore follows the last write and precedes the picture, which reads across both
    // ends.
    CopieMargesActivite(matrice);
    struct Case {
        std::int32_t p;
        std::vector<std::pair<std::size_t, unsigned char>> octets;  // of the rows of sensor 2
    };
    // A column gives one bit, the first column the highest, clear where the activity is 255. From
    // column 10, byte 178 covers 1434 to 1441: six set bits, then 1440 and 1 clear, 0xFC. Byte 179
    // covers 2 to 9, where 8 and 9 are set, 0x03.
    const Case cases[] = {
        {0, {{0, 0x00}, {1, 0xFF}, {179, 0xFF}}},     // column 0 holds column 1440
        {25, {{0, 0xFF}, {178, 0xFC}, {179, 0x03}}},  // from column 10
        {-3, {{0, 0xE0}, {1, 0x1F}}},                 // columns -3 to 4: 1437 to 1440, 1 to 4
    };
    for (const Case& c : cases) {
        const std::string image = ImageUnBit(matrice, c.p);
        ASSERT_EQ(image.size(), 128u * 180u);
        for (int ligne = 5; ligne < 10; ++ligne)
            for (const auto& [octet, valeur] : c.octets)
                EXPECT_EQ(static_cast<unsigned char>(image[180 * ligne + octet]), valeur)
                    << c.p << " row " << ligne << " byte " << octet;
        EXPECT_EQ(static_cast<unsigned char>(image[0]), 0xFF);  // sensor 1 clear
        EXPECT_EQ(static_cast<unsigned char>(image[180 * 10]), 0xFF);
        // 24 sensors of 5 rows fill 120 rows; the 8 left over are zero, not 0xFF like a row
        // without activity.
        EXPECT_EQ(image.substr(120 * 180), std::string(8 * 180, '\0'));
    }
}

TEST(ImageUnBit, AFileThatCannotBeCreatedIsSkipped) {
    karvelon::testing::TempFolder folder;
    TMatriceActivite matrice;
    EXPECT_EQ(EcritImageUnBit(folder.File("none/disc.img"), matrice, 0), TEcritureImage::NonCreee);
    EXPECT_EQ(EcritImageUnBit(folder.File("disc.img"), matrice, 0), TEcritureImage::Ecrite);
    EXPECT_EQ(folder.ReadFile("disc.img"), std::string(120 * 180, '\xFF') + std::string(8 * 180, '\0'));
}

}  // namespace
}  // namespace karvelon::lecture
