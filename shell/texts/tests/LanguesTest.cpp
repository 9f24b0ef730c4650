/*
 * Writes small language files into a temporary folder and checks what TGestionLangues makes of
 * them. A load fills two shared objects, the label catalogue and the readings vocabulary, and the
 * tests then read the results back through the getters of both. French is the state every failed
 * load must return to, so the tests load English first and look for French afterwards. The last
 * two tests need no folder: they check placeholder filling and escape decoding on plain strings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uFormatTexte.h"
#include "shell/texts/uLangues.h"
#include "shell/texts/uZemLocalizer.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {
namespace {

// The doubled backslashes are C++ escapes, so the file itself holds a backslash followed by n, and
// two backslashes before "done". The quotes around "Area : " are part of the file too and keep the
// trailing space. In the last line only the first equals sign ends the key, which leaves the item
// 17=France (EN).
constexpr const char* kAnglais =
    "[Language]\n"
    "Name=English\n"
    "Code=ENG\n"
    "[TFormLocalisationConst]\n"
    "LabelSFichierIntrouvable.Caption=File not found\n"
    "LabelSEspaceCDInsuffisant.Caption=Free space on the disc: %s MB.%sNot enough for %s MB\n"
    "LabelSMaximum255car.Caption=Line one\\nLine two \\\\ done\n"
    "ListBoxTypeLieu.Items.0=Office\n"
    "ListBoxTypeLieu.Items.1=Company\n"
    "ListBoxTypeLieu.Items.2=\"Area : \"\n"
    "ListBoxTypeLieu.Items.3=\"Other place : \"\n"
    "[ZemLocalizer1]\n"
    "Lang_Au=to\n"
    "Lang_SourceType_DI=Disc image\n"
    "Lang_Pays.Items.0=17=France (EN)\n";

class LanguesTest : public ::testing::Test {
protected:
    // The catalogue keeps only a pointer to the vocabulary. Declaring vocabulaire_ before textes_
    // means it is destroyed after it, so the pointer stays valid for the catalogue's whole life.
    LanguesTest() : vocabulaire_(TZemLocalizer::FenetrePrincipale()) {
        textes_.SetZemLocalizer(&vocabulaire_);
        dossier_.WriteFile("Lang/ENG.LNG", kAnglais);
    }
    // Each call builds a new manager on the same two objects, so a translation loaded through one
    // manager is visible in textes_ and vocabulaire_ directly.
    TGestionLangues Langues() { return TGestionLangues(textes_, vocabulaire_, dossier_.Path()); }

    karvelon::testing::TempFolder dossier_;
    TZemLocalizer vocabulaire_;
    TFormLocalisationConst textes_;
};

// Three entries are expected from three files plus French: notes.txt has a Code line but the wrong
// extension. The code deu is listed as DEU, and DEU comes before ENG although ENG.LNG was written
// first.
TEST_F(LanguesTest, FrenchIsBuiltInAndFilesAreFoundInAnyCase) {
    dossier_.WriteFile("Lang/deu.lng", "[Language]\nName=Deutsch\nCode=deu\n");
    dossier_.WriteFile("Lang/notes.txt", "[Language]\nCode=TXT\n");
    const auto langues = Langues().ListeLangues();
    ASSERT_EQ(langues.size(), 3u);
    EXPECT_EQ(langues[0].Code, "FRA");
    EXPECT_TRUE(langues[0].Fichier.empty());
    EXPECT_EQ(langues[1].Code, "DEU");
    EXPECT_EQ(langues[1].Nom, "Deutsch");
    EXPECT_EQ(langues[2].Code, "ENG");
    EXPECT_EQ(langues[2].Nom, "English");
}

// The folder vide has no Lang subfolder at all, which must count as no languages rather than as an
// error.
TEST_F(LanguesTest, NoLanguageFolderGivesFrenchOnly) {
    karvelon::testing::TempFolder vide;
    TGestionLangues langues(textes_, vocabulaire_, vide.Path());
    ASSERT_EQ(langues.ListeLangues().size(), 1u);
    EXPECT_FALSE(langues.ChargeLangue("ENG"));
    EXPECT_EQ(langues.LangueCourante(), "FRA");
}

TEST_F(LanguesTest, ALoadedLanguageIsReadAtOnceAndFrenchComesBack) {
    TGestionLangues langues = Langues();
    std::vector<std::string> annonces;
    // The subscriber gets the code of the language now in force, so the return to French is
    // announced like any other change.
    const int abonne = langues.Abonne([&](const std::string& code) { annonces.push_back(code); });

    // The code is given in lower case and must still find ENG, which is then reported in upper
    // case.
    ASSERT_TRUE(langues.ChargeLangue("eng"));
    EXPECT_EQ(langues.LangueCourante(), "ENG");
    EXPECT_EQ(textes_.GetSFichierIntrouvable(), "File not found");
    EXPECT_EQ(textes_.Texte("LabelSSuppression"), "Suppression");  // absent from the file: French
    EXPECT_EQ(textes_.GetSMaximum255car(), "Line one\nLine two \\ done");
    EXPECT_EQ(textes_.GetLibelleTypeLieu(2), "Area : ");
    EXPECT_EQ(textes_.Liste("ListBoxTypeLieu").size(), 4u);
    // The file has no ListBoxInfracTitresResume items, so this list stays French while
    // ListBoxTypeLieu beside it is translated.
    EXPECT_EQ(textes_.GetInfracTitreResume(0), "Autres");
    EXPECT_EQ(TFormLocalisationConst::GetSErreur(), "Erreur");
    EXPECT_EQ(textes_.GetTexteAu(), "to");
    EXPECT_EQ(textes_.GetLibelleTypeSourceLocalise("DI"), "Disc image");
    EXPECT_EQ(vocabulaire_.GetLibellePays(17), "France (EN)");
    EXPECT_EQ(vocabulaire_.Lang_Pays().size(), 1u);  // a translated list replaces the French one
    // The three values go to the three %s in order: 12, then the single space as separator, then
    // 700.
    EXPECT_EQ(RemplitTexte(textes_.GetSEspaceCDInsuffisant(), {"12", " ", "700"}),
              "Free space on the disc: 12 MB. Not enough for 700 MB");

    ASSERT_TRUE(langues.ChargeLangue("FRA"));
    EXPECT_EQ(textes_.GetSFichierIntrouvable(), "Fichier introuvable");
    EXPECT_EQ(textes_.GetLibelleTypeLieu(2), "Aire : ");
    EXPECT_EQ(textes_.GetTexteAu(), "au");
    EXPECT_EQ(vocabulaire_.Lang_Pays().size(), 54u);
    EXPECT_EQ(annonces, (std::vector<std::string>{"ENG", "FRA"}));

    // After this the next load must leave annonces at its two entries, ENG and FRA.
    langues.Desabonne(abonne);
    langues.ChargeLangue("ENG");
    EXPECT_EQ(annonces.size(), 2u);
}

TEST_F(LanguesTest, UnknownCodeOrUnreadableFileGivesFrenchWithAReason) {
    TGestionLangues langues = Langues();
    std::vector<std::string> trace;
    // The sink holds a reference to the local trace, so it has to be removed before the test ends;
    // later trace lines would otherwise write to a dead vector.
    SetZemDebugSink([&](const std::string& ligne) { trace.push_back(ligne); });
    ASSERT_TRUE(langues.ChargeLangue("ENG"));
    // English is in force at this point, so the failed load must actively restore French and not
    // just leave things as they were.
    EXPECT_FALSE(langues.ChargeLangue("XYZ"));
    EXPECT_EQ(langues.LangueCourante(), "FRA");
    EXPECT_EQ(textes_.GetSFichierIntrouvable(), "Fichier introuvable");
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace.back().find("XYZ"), std::string::npos);

    // Listed, then gone before it is loaded.
    ASSERT_TRUE(langues.ChargeLangue("ENG"));
    std::filesystem::remove(dossier_.File("Lang/ENG.LNG"));
    // One byte more than kTailleMaxFichier, the smallest size over the limit.
    dossier_.WriteFile("Lang/ENG.LNG", std::string(TGestionLangues::kTailleMaxFichier + 1, 'x'));
    trace.clear();
    EXPECT_FALSE(langues.ChargeLangue("ENG"));
    SetZemDebugSink(nullptr);
    EXPECT_EQ(langues.LangueCourante(), "FRA");
    EXPECT_EQ(textes_.GetSFichierIntrouvable(), "Fichier introuvable");
    EXPECT_FALSE(trace.empty());
}

TEST_F(LanguesTest, AHostileFileLoadsWhatItCanWithoutACrash) {
    std::string hostile =
        "[Language]\nCode=HOS\n[TFormLocalisationConst]\n"
        "LabelSFichierIntrouvable.Caption=Broken \\ escapes \\q and a trailing \\\n"
        "LabelSSaisie.Caption=Count %d of %s%%\n"
        "LabelSDivers.Caption=";
    hostile += std::string(200000, 'A');
    // The array contains a zero byte, so its length is given explicitly; sizeof minus 1 drops only
    // the closing terminator. The leading newline ends the LabelSDivers value, which is why that
    // caption must measure exactly 200000.
    const char binaire[] = "\n\x01\x02\xff\xfe binary\0line=\x80\x81\n";
    hostile.append(binaire, sizeof binaire - 1);
    // Item 0 is followed by item 5, so the list is expected to end after "Only"; the index x and
    // the index too large for an integer add nothing. ListBoxColRAC starts at 1 and must come out
    // empty.
    hostile += "ListBoxTypeLieu.Items.0=Only\nListBoxTypeLieu.Items.5=Gap\nListBoxTypeLieu.Items.x=Bad\n"
               "ListBoxTypeLieu.Items.99999999999999999999=Huge\n"
               "ListBoxColRAC.Items.1=No item zero\n"
               "LabelInconnu.Caption=ignored\nListBoxInconnue.Items.0=ignored\n"
               "[ZemLocalizer1]\nLang_Inconnu2=x\nLang_Pays.Items.0=1=A\n[Broken section\n=no key\n";
    dossier_.WriteFile("lang/hos.lng", hostile);
    TGestionLangues langues = Langues();
    ASSERT_TRUE(langues.ChargeLangue("HOS"));
    // Unknown escapes and a lone backslash at the end are kept as written.
    EXPECT_EQ(textes_.GetSFichierIntrouvable(), "Broken \\ escapes \\q and a trailing \\");
    EXPECT_EQ(RemplitTexte(textes_.GetSSaisie(), {"3"}), "Count %d of 3%%");
    EXPECT_EQ(textes_.GetSDivers().size(), 200000u);
    EXPECT_EQ(textes_.Liste("ListBoxTypeLieu"), std::vector<std::string>{"Only"});
    // The translated list has one item, so index 2 is out of range even though the French list has
    // a place type there.
    EXPECT_THROW(textes_.GetLibelleTypeLieu(2), EListError);
    EXPECT_TRUE(textes_.Liste("ListBoxColRAC").empty());
    EXPECT_EQ(vocabulaire_.GetLibellePays(1), "A");
}

// Only %s is a placeholder. A missing value gives an empty text, a surplus one is ignored, and %%
// is no escape: in "%%s" the first percent sign stays and the second starts a placeholder, giving
// "%a".
TEST(FormatTexte, PlaceholdersAreFilledInOrder) {
    const struct {
        const char* texte;
        std::initializer_list<std::string_view> valeurs;
        const char* attendu;
    } cas[] = {
        {"Espace : %s MB.%sManque : %s MB", {"1", "\n", "2"}, "Espace : 1 MB.\nManque : 2 MB"},
        {"Impression page %p", {"1"}, "Impression page %p"},
        {"%s et %s", {"a"}, "a et "},
        {"%s", {"a", "b"}, "a"},
        {"100%", {"a"}, "100%"},
        {"%d %x %%s", {"a"}, "%d %x %a"},
        {"", {}, ""},
    };
    for (const auto& c : cas) EXPECT_EQ(RemplitTexte(c.texte, c.valeurs), c.attendu) << c.texte;
}

// Decoding runs from left to right and takes a double backslash as one unit, so the n after it
// stays a letter. Only \n and the double backslash are decoded; \t is left alone.
TEST(FormatTexte, EscapesOfLanguageFiles) {
    EXPECT_EQ(DeEchappeTexteLangue("a\\nb"), "a\nb");
    EXPECT_EQ(DeEchappeTexteLangue("a\\\\nb"), "a\\nb");
    EXPECT_EQ(DeEchappeTexteLangue("\\t\\"), "\\t\\");
}

}  // namespace
}  // namespace karvelon
