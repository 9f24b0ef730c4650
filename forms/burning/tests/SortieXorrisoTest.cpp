/*
 * Checks the reading of xorriso's output on prepared lines, with no process or drive involved.
 * LitPaquet and LitCite are tried alone first, then whole transcripts go through
 * TLecteurSortieXorriso, whose state builds up from line to line. The last tests cover the
 * functions that turn medium texts, profile numbers and requested speeds into the values the
 * burner returns.
 */
#include "forms/burning/uSortieXorriso.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvelon {
namespace {

// One reader takes all the lines in order, because a text can be spread over several of them and
// later values can replace earlier ones.
TEtatXorriso Lit(const std::vector<std::string>& lignes) {
    TLecteurSortieXorriso lecteur;
    for (const std::string& ligne : lignes)
        lecteur.Ligne(ligne);
    return lecteur.Etat();
}

TEST(SortieXorriso, PacketsAndWhatIsNotOne) {
    const struct {
        const char* ligne;
        bool paquet;
        char canal;
        bool finDeLigne;
        const char* texte;
    } cas[] = {
        {"R:1: Media space  : 345046s", true, 'R', true, "Media space  : 345046s"},
        {"I:1: ", true, 'I', true, ""},
        {"I:0: Writ", true, 'I', false, "Writ"},
        {"M:1: mark", true, 'M', true, "mark"},
        {"xorriso 1.5.4 : RockRidge filesystem manipulator, libburnia project.", false, 0, false, ""},
        {"", false, 0, false, ""},
        {"R:", false, 0, false, ""},
        {"X:1: other channel", false, 0, false, ""},
        {"R:x: no flags", false, 0, false, ""},
    };
    // A packet is a channel letter, a line-end flag and a text: "I:0: Writ" gives channel I, no
    // line end and "Writ". For rows that are not packets the last three columns are fillers and
    // are not compared.
    for (const auto& c : cas) {
        const auto paquet = LitPaquet(c.ligne);
        // Stops the test on a mismatch, so that the dereferences below are reached only with a
        // packet.
        ASSERT_EQ(paquet.has_value(), c.paquet) << c.ligne;
        if (!paquet)
            continue;
        EXPECT_EQ(paquet->Canal, c.canal) << c.ligne;
        EXPECT_EQ(paquet->FinDeLigne, c.finDeLigne) << c.ligne;
        EXPECT_EQ(paquet->Texte, c.texte) << c.ligne;
    }
}

TEST(SortieXorriso, QuotedNames) {
    const struct {
        const char* texte;
        bool complet;
        const char* nom;
    } cas[] = {
        {"'/d/a.xml'", true, "/d/a.xml"},
        {"'/d/it'\"'\"'s' -> 'x'", true, "/d/it's"},
        {"''", true, ""},
        {"'/d/new", false, ""},
        {"/d/bare", false, ""},
    };
    // An apostrophe inside a name arrives as a closing quote, an apostrophe in double quotes and a
    // reopening quote, so the second row reads as /d/it's. What follows the closing quote is left
    // out, and a name that is not closed gives nothing, unlike the empty name, which is valid.
    for (const auto& c : cas) {
        std::size_t fin = 0;
        const auto nom = LitCite(c.texte, 0, fin);
        ASSERT_EQ(nom.has_value(), c.complet) << c.texte;
        if (nom)
            EXPECT_EQ(*nom, c.nom) << c.texte;
    }
}

TEST(SortieXorriso, DrivesProfilesAndTheMedium) {
    const TEtatXorriso etat = Lit({
        "R:1: 0  -dev '/dev/sr0' rwrw-- :  'HL-DT-ST' 'DVDRAM GH24NSD1'",
        "R:1: 1  -dev '/dev/sr1' rwrw-- :  'TSSTcorp' 'DVD-ROM SH-D162C",
        "R:1: Drive current: -outdev '/dev/sr0'",
        "R:1: Profile      : 0x0008 (CD-ROM)",
        "R:1: Profile      : 0x0009 (CD-R)",
        "R:1: Profile      : 0x000A (CD-RW) (current)",
        "I:1: Media current: CD-RW",
        "R:1: Media status : is written , is appendable",
        "R:1: Media summary: 2 sessions, 10394 data blocks, 20.3m data,  674m free",
        "R:1: Media nwa    : 21456s",
        "R:1: Write speed  :   1764k ,  10.0xC",
        "R:1: Write speed  :   7056k ,  40.0xC",
        "R:1: Write speed L:   1764k ,  10.0xC",
        "R:1: Write speed H:   7056k ,  40.0xC",
        "R:1: Media space  : 345046s",
        "R:1: After commit : 345046s",
        "R:0: Image si",
        "R:1: ze   : 224s",
    });
    ASSERT_EQ(etat.Peripheriques.size(), 2u);
    EXPECT_EQ(etat.Peripheriques[0].Adresse, "/dev/sr0");
    EXPECT_EQ(etat.Peripheriques[0].Nom, "/dev/sr0 HL-DT-ST DVDRAM GH24NSD1");
    // The model of the second drive has no closing quote in its line, yet the drive is listed with
    // its full name.
    EXPECT_EQ(etat.Peripheriques[1].Nom, "/dev/sr1 TSSTcorp DVD-ROM SH-D162C");
    // The profiles are read as hexadecimal and kept in the order listed, whether or not they are
    // marked current.
    EXPECT_EQ(etat.Profils, (std::vector<int>{0x08, 0x09, 0x0A}));
    EXPECT_EQ(etat.MediaCourant, "CD-RW");
    EXPECT_EQ(EtatMediaDe(etat.EtatMedia), TEtatMedia::Ajoutable);
    EXPECT_EQ(etat.Sessions, 2);
    EXPECT_EQ(etat.PremierBlocLibre, 21456);
    // The L and H lines repeat 1764 and 7056, but the list still holds each speed once.
    EXPECT_EQ(etat.VitessesEcriture, (std::vector<int>{1764, 7056}));
    EXPECT_EQ(etat.VitesseEcritureMax, 7056);
    EXPECT_EQ(etat.EspaceMedia, 345046);
    // The size comes in two packets: the first, flagged 0, ends in the middle of a word, and the
    // label is recognised only once "Image si" and "ze   : 224s" are joined.
    EXPECT_EQ(etat.TailleImage, 224);
}

TEST(SortieXorriso, TheDiscTreeKeepsNamesWithQuotesAndNewLines) {
    const TEtatXorriso etat = Lit({
        "R:1: drwxr-xr-x    1 0        0               0 Dec 17 16:05 '/'",
        "R:1: drwxr-xr-x    1 0        0               0 Dec 17 16:05 '/d'",
        "R:1: -rw-r--r--    1 0        0               1 Dec 17 16:05 '/d/it'\"'\"'s'",
        "R:1: -rw-r--r--    1 0        0               1 Dec 17 16:05 '/d/new",
        "R:1: line'",
        "R:1: -rw-r--r--    1 0        0               6 Dec 17 16:05 '/d/Contrôle accentué.zip'",
    });
    // Six lines give four entries: the root is left out, and the name with a new line in it takes
    // two lines. Its second line has no listing columns, so it is understood only as the rest of
    // the open quote.
    ASSERT_EQ(etat.Arbre.size(), 4u);
    EXPECT_EQ(etat.Arbre[0].Chemin, "/d");
    EXPECT_TRUE(etat.Arbre[0].Dossier);
    EXPECT_EQ(etat.Arbre[1].Chemin, "/d/it's");
    EXPECT_EQ(etat.Arbre[2].Chemin, "/d/new\nline");
    EXPECT_FALSE(etat.Arbre[2].Dossier);
    EXPECT_EQ(etat.Arbre[3].Chemin, "/d/Contrôle accentué.zip");
}

TEST(SortieXorriso, ProgressAndTheWorstFailure) {
    const TEtatXorriso ecriture = Lit({
        "I:1: xorriso : UPDATE : Writing:       7000s   22.6%   fifo   0%  buf  50%",
        "I:1: xorriso : UPDATE : Writing:       8192s   26.5%   fifo 100%  buf  50%    2.5xD ",
        "I:1: libburn : SORRY : Cannot write desired amount of 32768 bytes.",
        "I:1: xorriso : FAILURE : libburn indicates failure with writing.",
        "I:1: xorriso : FAILURE : a second failure",
        "I:1: xorriso : aborting : -abort_on 'FAILURE' encountered 'FAILURE'",
    });
    // Each update replaces the one before: 7000 sectors and 22.6% give way to 8192 and 26.5%.
    EXPECT_EQ(ecriture.SecteursEcrits, 8192);
    EXPECT_DOUBLE_EQ(ecriture.Pourcent.value_or(0), 26.5);
    // SORRY is outranked by the FAILURE that follows it. Of two messages of the same rank the
    // first is kept, so the text shown is not replaced by later consequences.
    EXPECT_EQ(ecriture.PireRang, RangEchec());
    EXPECT_EQ(ecriture.PireMessage, "libburn indicates failure with writing.");

    const TEtatXorriso effacement = Lit({"I:1: xorriso : UPDATE : Blanking  ( 12.3% done in 5 seconds )",
                                         "I:1: xorriso : NOTE : Blanking done"});
    // Erasing reports its percentage in the same field as writing, and the closing NOTE, which
    // ranks below a failure, does not clear it.
    EXPECT_DOUBLE_EQ(effacement.Pourcent.value_or(0), 12.3);
    EXPECT_LT(effacement.PireRang, RangEchec());
}

TEST(SortieXorriso, HostileLinesNeverCrashNorInventValues) {
    // These lines start like real ones but carry no usable value: a missing number, one too large
    // for 64 bits, a negative speed, a quote left open, a message without its origin. The fields
    // they aim at must stay unset or empty.
    const TEtatXorriso etat = Lit({
        "R:1: Media nwa    : s",
        "R:1: Write speed  : 99999999999999999999k",
        "R:1: Write speed H: -5k",
        "R:1: Profile      : 0x",
        "R:1: 0  -dev '",
        "R:1: -rw-r--r--    1 0 0 1 Dec 17 16:05 'never closed",
        "I:1: : FAILURE : no origin",
        "I:1: xorriso : BOGUS : unknown severity",
        "I:1: xorriso : UPDATE : Writing: s %",
    });
    EXPECT_FALSE(etat.PremierBlocLibre);
    EXPECT_TRUE(etat.VitessesEcriture.empty());
    EXPECT_FALSE(etat.VitesseEcritureMax);
    EXPECT_TRUE(etat.Peripheriques.empty());
    EXPECT_TRUE(etat.Arbre.empty());
    // Neither the message without an origin nor the unknown severity may count as a failure.
    EXPECT_LT(etat.PireRang, RangEchec());
    EXPECT_FALSE(etat.SecteursEcrits);
}

TEST(SortieXorriso, WhatTheMediumAndProfilesMean) {
    using enum TCapaciteLecteur;
    EXPECT_EQ(TypeMediaDe("CD-RW"), TTypeMedia::CD);
    EXPECT_EQ(TypeMediaDe("DVD+RW"), TTypeMedia::DVD);
    EXPECT_EQ(TypeMediaDe("stdio file, overwriteable"), TTypeMedia::DVD);
    EXPECT_EQ(TypeMediaDe("BD-R sequential recording"), TTypeMedia::Autre);
    EXPECT_EQ(TypeMediaDe("is not present"), TTypeMedia::Aucun);
    EXPECT_EQ(EtatMediaDe("is blank"), TEtatMedia::Vierge);
    EXPECT_EQ(EtatMediaDe("is written , is closed"), TEtatMedia::Ferme);
    EXPECT_EQ(EtatMediaDe("is not present"), TEtatMedia::Absent);
    EXPECT_TRUE(MediaReinscriptible("DVD-RW restricted overwrite"));
    EXPECT_FALSE(MediaReinscriptible("DVD-R sequential recording"));
    // The pseudo-drive's file counts as a DVD but not as rewritable, although its text says
    // overwriteable, so the burner does not report it as erasable.
    EXPECT_FALSE(MediaReinscriptible("stdio file, overwriteable"));

    // A drive that lists just these two profiles gets none of the writing capabilities checked
    // here.
    const TCapacitesLecteur lecteurRom = CapacitesDeProfils({0x08, 0x10});
    EXPECT_FALSE(lecteurRom.Contains(dcWriteCDR) || lecteurRom.Contains(dcWriteDVDR) ||
                 lecteurRom.Contains(dcWriteDVDRAM));
    const TCapacitesLecteur graveur = CapacitesDeProfils({0x09, 0x0A, 0x11, 0x12, 0x14, 0x1A, 0x1B});
    for (TCapaciteLecteur c : {dcWriteCDR, dcWriteCDRW, dcWriteDVDR, dcWriteDVDRAM, dcWriteDVDRW, dcWriteDVDPLUSRW,
                               dcWriteDVDPLUSR, dcReadDVDRAM})
        EXPECT_TRUE(graveur.Contains(c)) << NomCapacite(c);
    // No profile in this list grants these four, so they stay absent even for a drive with many
    // writing profiles.
    for (TCapaciteLecteur c : {dcReadMethod2, dcWriteTest, dcWriteISRC, dcUnderrunProtection})
        EXPECT_FALSE(graveur.Contains(c)) << NomCapacite(c);
}

TEST(SortieXorriso, SpeedsAreRoundedToTheListedOnes) {
    const std::vector<int> listees{1764, 4234, 7056};
    const struct {
        int demandee;
        int arrondie;
    } cas[] = {{7056, 7056}, {6880, 4234}, {4234, 4234}, {1000, 1764}, {0, 7056}};
    // 6880 goes down to 4234, the highest listed speed not above it. 1000 is below them all and
    // goes up to the lowest, 1764, while 0 asks for the maximum, 7056.
    for (const auto& c : cas)
        EXPECT_EQ(VitesseArrondie(listees, c.demandee), c.arrondie) << c.demandee;
    // With no list there is nothing to round to, so the request is kept.
    EXPECT_EQ(VitesseArrondie({}, 5000), 5000);
}

}  // namespace
}  // namespace karvelon
