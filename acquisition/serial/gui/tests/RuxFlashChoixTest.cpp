// The download key's dialog rules apart from the widgets: firmware rules, labels, the lines of
// the insertion choice and the access lock.
#include <gtest/gtest.h>

#include "acquisition/serial/gui/RuxFlashChoix.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {
namespace {

// Runs each version text through the three firmware rules together. Text that is not a plain
// number ("abcd", "", "10 5") or too large for an int (99999999999) counts as 1001, the version
// with the fewest rights. The table pins both thresholds: contents become modifiable at 1002, and
// "Carte" is kept from 1005 on.
TEST(RuxFlashChoixTest, FirmwareRules) {
    struct Cas {
        std::string version;
        int nombre;
        bool modifiables;
        int carteDevient;  // the item kept when "Carte" (2) is chosen
    };
    const Cas cas[] = {
        {"1001", 1001, false, 0}, {"1002", 1002, true, 0}, {"1004", 1004, true, 0},
        {"1005", 1005, true, 2},  {"2000", 2000, true, 2}, {"abcd", 1001, false, 0},
        {"", 1001, false, 0},     {"10 5", 1001, false, 0}, {"99999999999", 1001, false, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(VersionNumerique(c.version), c.nombre);
        EXPECT_EQ(ContenusModifiables(c.version), c.modifiables);
        EXPECT_EQ(IndexAccepte(2, c.version), c.carteDevient);
        // Item 1 is accepted for every version in the table, even 1001, so IndexAccepte refuses
        // "Carte" alone and leaves the modifiable rule to ContenusModifiables.
        EXPECT_EQ(IndexAccepte(1, c.version), 1);
    }
}

TEST(RuxFlashChoixTest, ContentItemsMapToContents) {
    // The round trip fails if two items share a content; the two checks after it pin which content
    // goes with items 1 and 2.
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(IndexDeContenu(ContenuDIndex(index)), index);
    }
    EXPECT_EQ(ContenuDIndex(1), cmCarteTachy);
    EXPECT_EQ(ContenuDIndex(2), cmCarte);
}

TEST(RuxFlashChoixTest, Labels) {
    TRuxFlashParams params;
    params.NumeroSerie = "0000012345";
    params.VersionFirmware = "1005";
    // The dot goes after the first digit: "1005" is shown as 1.005.
    EXPECT_EQ(LibelleNumeroSerie(params), "RUXFlash n° 0000012345 - Logiciel v.1.005");
    EXPECT_EQ(LibelleVersion("1006"), "V 1.006");
    EXPECT_EQ(LibelleVersion(""), "V ");
}

TEST(RuxFlashChoixTest, InsertionNamesLoseTheirPlaceholders) {
    // The outer spaces go as well as the %% marks, and the underscore in the card's name becomes a
    // space.
    EXPECT_EQ(NomInsertion("  %%SdtCARTE_CONDUCTEUR%% %%sDans%% AB-123 "),
              "Carte conducteur dans AB-123");
    EXPECT_EQ(NomInsertion("%%sErreur%% 1"), "Erreur 1");
}

TEST(RuxFlashChoixTest, LinesLeaveLoneOverviewsOutAndAddTheSystemLineInDebug) {
    // The expected texts spell dates out as 15/03/2024, so the test works under default format
    // settings.
    const FormatSettingsGuard formats{TZemFormatSettings{}};
    TResumeInsertion vu;
    vu.Nom = "AB-123 ";
    vu.DateDechargementLocale = EncodeDateTime(2024, 3, 15, 10, 45, 5);
    vu.DebutPeriode = EncodeDate(2024, 3, 1);
    vu.FinPeriode = EncodeDate(2024, 3, 14);
    vu.Selection = true;
    TResumeInsertion seul = vu;
    seul.RecapitulatifSeul = true;
    TResumeInsertion carte = vu;
    carte.Nom = "%%SdtCARTE_CONDUCTEUR%%";
    carte.Selection = false;

    const auto lignes = LignesChoix({vu, seul, carte}, '1');
    ASSERT_EQ(lignes.size(), 3U);
    EXPECT_EQ(lignes[0].Texte, "AB-123 - Decharge le 15/03/2024 10:45:05 (Du 01/03/2024 au 14/03/2024)");
    EXPECT_TRUE(lignes[0].Coche);
    EXPECT_EQ(lignes[0].Insertion, 0);
    EXPECT_EQ(lignes[1].Insertion, 2);
    EXPECT_FALSE(lignes[1].Coche);
    EXPECT_EQ(lignes[2].Texte, "Fichier d'information systeme");
    EXPECT_TRUE(lignes[2].Coche);
    // -1 marks the line that stands for no insertion; the choice dialog tells it apart by the
    // negative value.
    EXPECT_EQ(lignes[2].Insertion, -1);
    EXPECT_EQ(LignesChoix({vu}, '0').size(), 1U);
}

TEST(RuxFlashChoixTest, DatesOfZeroShowAsNoDate) {
    const FormatSettingsGuard formats{TZemFormatSettings{}};
    TResumeInsertion sansDate;
    sansDate.Nom = "AB-123";
    sansDate.DebutPeriode = EncodeDate(2024, 3, 1);
    sansDate.FinPeriode = EncodeDate(2024, 3, 14);
    TResumeInsertion sansPeriode;
    sansPeriode.Nom = "%%SdtCARTE_CONDUCTEUR%%";
    sansPeriode.DateDechargementLocale = EncodeDateTime(2024, 3, 15, 10, 45, 5);
    const auto lignes = LignesChoix({sansDate, sansPeriode}, '0');
    ASSERT_EQ(lignes.size(), 2U);
    // A missing download date leaves a single space before the bracket, whereas a missing period
    // keeps the spaces around "au".
    EXPECT_EQ(lignes[0].Texte, "AB-123 - Decharge le (Du 01/03/2024 au 14/03/2024)");
    EXPECT_EQ(lignes[1].Texte, "Carte conducteur - Decharge le 15/03/2024 10:45:05 (Du  au )");
}

TEST(RuxFlashChoixTest, AccessLock) {
    // The text's length serves as hash: "secret" gives 6 and matches the lock, "faux" gives 4.
    const THashMotDePasse longueur = [](const std::string& t) {
        return static_cast<std::int32_t>(t.size());
    };
    TVerrouAcces ouvert;
    TVerrouAcces verrou;
    verrou.Hash = 6;
    struct Cas {
        const TVerrouAcces* verrou;
        std::string saisie;
        bool accepte;
    };
    const Cas cas[] = {
        {&ouvert, "", true}, {&verrou, "secret", true}, {&verrou, "faux", false},
        {&verrou, "", false},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(MotDePasseAccepte(*c.verrou, c.saisie, longueur), c.accepte) << c.saisie;
    }
    TVerrouAcces zero;
    zero.Hash = 0;  // the empty text's hash never opens the lock
    EXPECT_FALSE(MotDePasseAccepte(zero, "", [](const std::string&) { return 0; }));
    // Without a hash function the lock stays shut, even for the text that opened it above.
    EXPECT_FALSE(MotDePasseAccepte(verrou, "secret", {}));
}

}  // namespace
}  // namespace karvelon::acquisition
