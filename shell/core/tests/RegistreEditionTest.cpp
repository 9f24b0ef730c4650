// The program's values in the settings store, the language migration, the settings file, the
// user's language, the edition chosen by the program's name and the titles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/IniFile.h"
#include "shell/core/tests/GlobalFixture.h"
#include "shell/core/uRegistreTorva.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {
namespace {

using platform::SettingsScope;
using testing::StoreTest;

// Adds nothing to StoreTest; it gives these tests a suite name of their own.
class RegistreTest : public StoreTest {};

TEST_F(RegistreTest, LanguageMigration) {
    struct Case {
        const char* name;
        std::optional<std::string> courante;  // user "Software\Zem\TORVA\LANG"
        std::optional<std::string> ancienne;  // user "\TORVA\LANG"
        std::optional<std::string> machine;   // machine "Software\ZEM\TORVA\LANG"
        std::optional<std::string> attendue;  // the current key afterwards
        bool ancienneReste;                   // the user's "\TORVA" afterwards
    };
    // The current key wins over the old user key, which wins over the machine key. When the
    // current key exists, the old one is left alone, so "\TORVA" is still there afterwards; when
    // its value is moved, the key goes too. The machine's value is copied, never removed.
    const Case cases[] = {
        {"old key only: moved", std::nullopt, "BGR", std::nullopt, "BGR", false},
        {"old and current: current wins", "DEU", "BGR", "ENU", "DEU", true},
        {"machine only: copied", std::nullopt, std::nullopt, "ENU", "ENU", false},
        {"old beats machine", std::nullopt, "BGR", "ENU", "BGR", false},
        {"none: nothing created", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both stores are wiped before each case, as a key left by the previous one would change
        // which source wins.
        std::filesystem::remove_all(temp.File("user"));
        std::filesystem::remove_all(temp.File("machine"));
        if (c.courante) Ecrit(SettingsScope::User, "Software\\Zem\\TORVA\\LANG", "LocalizerExt", *c.courante);
        if (c.ancienne) Ecrit(SettingsScope::User, "\\TORVA\\LANG", "LocalizerExt", *c.ancienne);
        if (c.machine) Ecrit(SettingsScope::Machine, "Software\\ZEM\\TORVA\\LANG", "LocalizerExt", *c.machine);

        MigreLangueRegistre();

        // The key is read back in lower case with forward slashes although it was written as
        // Software\Zem\TORVA\LANG: both spellings must lead to the same key.
        EXPECT_EQ(Lit(SettingsScope::User, "software/zem/torva/lang", "LocalizerExt"), c.attendue);
        EXPECT_EQ(GetLocalizerExt(), c.attendue.value_or(""));
        // The name without the leading backslash refers to the same key as "\TORVA" above.
        EXPECT_EQ(platform::SettingsStore().KeyExists("TORVA"), c.ancienneReste);
        EXPECT_EQ(Lit(SettingsScope::Machine, "Software\\ZEM\\TORVA\\LANG", "LocalizerExt"), c.machine);
        // With no source at all, the migration must not even create the user's store on disk.
        if (!c.courante && !c.ancienne && !c.machine) {
            EXPECT_FALSE(std::filesystem::exists(platform::SettingsStorePath(SettingsScope::User)));
        }
    }
}

// Reading the address is what moves it: the first GetUrlGreco copies it to the machine store, then
// empties it in the settings file.
TEST_F(RegistreTest, TheCompanyRegisterAddressMovesFromTheSettingsFile) {
    const std::string ini = temp.WriteFile("travail/Karvelon.INI", "[PARAM_GRECO]\r\nURL=https://greco.example/ws\r\n");
    EXPECT_EQ(GetNomFichierIni(), ini);
    EXPECT_EQ(GetUrlGreco(), "https://greco.example/ws");
    EXPECT_EQ(Lit(SettingsScope::Machine, "Software\\Zem\\TORVA", "GrecoUrl"), "https://greco.example/ws");
    const platform::IniFile after(ini);
    // The URL entry stays in the file with an empty value. The "?" default below would come back
    // if the entry were missing, so "" shows that it was emptied and not deleted.
    EXPECT_TRUE(after.ValueExists("PARAM_GRECO", "URL"));
    EXPECT_EQ(after.ReadString("PARAM_GRECO", "URL", "?"), "");

    // A later change in the store is not undone by the emptied file.
    SetUrlGreco("https://autre.example");
    EXPECT_EQ(GetUrlGreco(), "https://autre.example");
}

TEST_F(RegistreTest, WithoutAnAddressTheSectionIsStillWritten) {
    EXPECT_EQ(GetUrlGreco(), "");  // no working folder: the settings file can't be written
    EXPECT_FALSE(std::filesystem::exists(temp.File("travail")));
    std::filesystem::create_directories(temp.File("travail"));
    // Now that the folder exists, the same call creates the settings file with an empty URL entry,
    // which shows where an address can be typed in.
    EXPECT_EQ(GetUrlGreco(), "");
    const platform::IniFile ini(temp.File("travail/Karvelon.INI"));
    EXPECT_TRUE(ini.ValueExists("PARAM_GRECO", "URL"));
    // An empty address is not stored: the machine key is not created for it.
    EXPECT_FALSE(platform::SettingsStore(SettingsScope::Machine).KeyExists("Software\\Zem\\TORVA"));
}

// The store has to be written before the file is emptied. In the other order, a failed write would
// lose the only copy of the address.
TEST_F(RegistreTest, AnAddressThatCannotBeStoredStaysInTheSettingsFile) {
    const std::string ini = temp.WriteFile("travail/karvelon.ini", "[PARAM_GRECO]\r\nURL=https://greco.example/ws\r\n");
    // From here on, writes to the machine store fail with ESettingsError, in the migration as well
    // as in the direct setter.
    BloqueMachine();
    EXPECT_EQ(GetNomFichierIni(), ini);  // found in any case
    EXPECT_THROW(GetUrlGreco(), platform::ESettingsError);
    EXPECT_EQ(platform::IniFile(ini).ReadString("PARAM_GRECO", "URL", ""), "https://greco.example/ws");
    EXPECT_THROW(SetUrlChronoservices("https://chrono.example"), platform::ESettingsError);
    // Reading still works after the failed write and gives an empty text, not an exception.
    EXPECT_EQ(GetUrlChronoservices(), "");
}

// The service address goes to the machine store, shared by all users, and the language to the
// user's store; each must be found in its own scope.
TEST_F(RegistreTest, MachineAddressesAndTheLanguageAreKeptApart) {
    SetUrlChronoservices("https://chrono.example");
    SetLocalizerExt("BGR");
    EXPECT_EQ(GetUrlChronoservices(), "https://chrono.example");
    EXPECT_EQ(Lit(SettingsScope::Machine, "Software\\Zem\\TORVA", "ChronoservicesUrl"), "https://chrono.example");
    EXPECT_EQ(Lit(SettingsScope::User, "Software\\Zem\\TORVA\\LANG", "LocalizerExt"), "BGR");
    EXPECT_EQ(GetLocalizerExt(), "BGR");
}

TEST(LangueUtilisateurTest, LocaleNamesGiveTheThreeLetterCodes) {
    // The country counts only where it has a code of its own: fr_BE gives FRB and fr_CH gives FRS,
    // but fr_LU falls back to FRA, the code of its language. What follows "." or "@" is ignored.
    // "C" and an empty name give ENU, and an unknown language gives its own letters in capitals,
    // so xq_ZZ becomes XQ.
    const std::pair<const char*, const char*> cases[] = {
        {"fr_FR.UTF-8", "FRA"}, {"fr_BE", "FRB"},   {"fr_CH.UTF-8", "FRS"}, {"fr_LU", "FRA"},
        {"bg_BG.UTF-8", "BGR"}, {"de_DE", "DEU"},   {"de_CH.UTF-8", "DES"}, {"de_AT", "DEU"},
        {"en_US.UTF-8", "ENU"}, {"en_GB", "ENG"},   {"sv_SE", "SVE"},       {"fi_FI", "FIN"},
        {"da_DK", "DAN"},       {"sl_SI", "SLV"},   {"nl_BE", "NLD"},       {"it_IT@euro", "ITA"},
        {"C", "ENU"},           {"C.UTF-8", "ENU"}, {"", "ENU"},            {"xq_ZZ.UTF-8", "XQ"},
    };
    for (const auto& [locale, code] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(LangueWindowsDeLocale(locale), code);
    }
}

TEST(LangueUtilisateurTest, TheEnvironmentChoosesTheLocale) {
    // Saves the three variables before the test changes them and puts them back in its destructor,
    // however the test ends. A variable that was not set is removed again, not set to an empty
    // text.
    struct Restore {
        std::optional<std::string> saved[3];
        const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        Restore() {
            for (int i = 0; i < 3; ++i)
                if (const char* v = std::getenv(names[i])) saved[i] = v;
        }
        ~Restore() {
            for (int i = 0; i < 3; ++i)
                saved[i] ? ::setenv(names[i], saved[i]->c_str(), 1) : ::unsetenv(names[i]);
        }
    } restore;
    ::unsetenv("LC_ALL");
    ::setenv("LC_MESSAGES", "", 1);
    ::setenv("LANG", "bg_BG.UTF-8", 1);
    // LC_MESSAGES is set but empty, which counts as not set, so the choice passes on to LANG.
    EXPECT_EQ(GetLangueUtilisateur(), "BGR");
    ::setenv("LC_ALL", "de_CH.UTF-8", 1);
    // LC_ALL comes first and hides the LANG value, which is still bg_BG.
    EXPECT_EQ(GetLangueUtilisateur(), "DES");
}

// ---- edition and titles ----

class EditionTest : public StoreTest {
protected:
    // Writes the mode to the user's store, beside the language. The second argument of OpenKey
    // creates the key, which is needed because the test deletes the whole store before each case.
    static void ModeStocke(std::int64_t mode) {
        platform::SettingsStore store;
        store.OpenKey("Software\\Zem\\TORVA\\LANG", true);
        store.WriteInteger("ModeApplication", mode);
    }
};

TEST_F(EditionTest, TheExecutableBaseNameDropsOnlyARealExtension) {
    // Only the last part of the path counts, so the dot in the folder /a.b is no extension. ".exe"
    // is dropped in any case, while "Prog.v12x", a name that starts with its only dot and a name
    // that ends with a dot stay whole.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/Karvelon", "Karvelon"}, {"X.exe", "X"},         {"./TORVA-B.EXE", "TORVA-B"},
        {"torva-b", "torva-b"},           {"/a.b/Prog.v12x", "Prog.v12x"}, {".hidden", ".hidden"},
        {"Prog.", "Prog."},
    };
    for (const auto& [argv0, base] : cases) {
        SCOPED_TRACE(argv0);
        SetNomProgramme(argv0);
        EXPECT_EQ(GetExeBaseName(), base);
    }
    // An empty name makes the program fall back on the link /proc/self/exe, here the test program
    // itself. The folder is returned with a slash at its end.
    SetNomProgramme("");
    EXPECT_EQ(GetExeBaseName(), std::filesystem::read_symlink("/proc/self/exe").filename().string());
    EXPECT_EQ(GetRepertoireExe(), std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/");
}

TEST_F(EditionTest, TheNameChoosesTheEditionAndTheTitle) {
    struct Case {
        const char* programme;
        std::optional<std::int64_t> stocke;  // "ModeApplication" in the user's store
        int mode;
        const char* produit;
        const char* titre;
    };
    // The program's name decides first: torva-b is mode 1 even with 2 in the store, and an unknown
    // name is mode 0. Only Karvelon, in any case, reads the stored mode, and it takes 0 when there
    // is none. Mode 3 is kept as it is but has neither product name nor title. The stored 258
    // becomes 258 - 256 = 2.
    const Case cases[] = {
        {"/opt/k/torva-b", 2, 1, "T.O.R.V.A.", "T.O.R.V.A. (V1.02-4)"},
        {"/opt/k/Vuvurede.exe", std::nullopt, 2, "Rux-Swiss", "Rux-Swiss (V1.02-4)"},
        {"/opt/k/Autre", 2, 0, "T.O.R.V.A.", "T.O.R.V.A. (V1.02-4)"},  // the store is not read
        {"/opt/k/Karvelon", std::nullopt, 0, "T.O.R.V.A.", "T.O.R.V.A. (V1.02-4)"},
        {"/opt/k/KARVELON", 1, 1, "T.O.R.V.A.", "T.O.R.V.A. (V1.02-4)"},
        {"/opt/k/Karvelon", 2, 2, "Rux-Swiss", "Rux-Swiss (V1.02-4)"},
        {"/opt/k/Karvelon", 3, 3, "", ""},
        {"/opt/k/Karvelon", 258, 2, "Rux-Swiss", "Rux-Swiss (V1.02-4)"},  // kept as one byte
    };
    SetFileVersion("1.2.3.4");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.programme) + " " + std::to_string(c.stocke.value_or(-1)));
        // A mode left by the previous case would be read by the next Karvelon case that stores
        // none.
        std::filesystem::remove_all(temp.File("user"));
        if (c.stocke) ModeStocke(*c.stocke);
        SetNomProgramme(c.programme);
        EXPECT_EQ(GetModeApplication(), c.mode);
        EXPECT_EQ(GetNomProduit(), c.produit);
        EXPECT_EQ(GetTitreApplication(false), c.titre);
    }
}

TEST_F(EditionTest, VersionTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.2.3.4", "1.02-4"}, {"3.5.0.12", "3.05-12"}, {"0.0.0.0", "0.00-0"}, {"10.123.9.7", "10.123-7"},
        {"", "0.00-0"},        {"2.x.1.5", "2.00-5"},   {"4.1", "4.01-0"},
    };
    for (const auto& [version, texte] : cases) {
        SCOPED_TRACE(version);
        EXPECT_EQ(FormateVersionTexte(version), texte);
    }
    // Holds for whatever version is set at this point; the lines below then check that a new file
    // version is taken up at once.
    EXPECT_EQ(FormateVersionTexte(GetFileVersion()), GetVersionTexte());
    SetFileVersion("3.5.0.12");
    EXPECT_EQ(GetVersionTexte(), "3.05-12");
}

TEST_F(EditionTest, TheTitleWithTheRegulationVersions) {
    SetFileVersion("1.2.3.4");
    EXPECT_EQ(GetTexteVersionsReglementation(), "OTR1: 22/25.06.13 / OTR2: 8/26.06.13");
    // The regulation versions are added after the plain title, with " - " between them.
    EXPECT_EQ(GetTitreApplication(true), "T.O.R.V.A. (V1.02-4) - OTR1: 22/25.06.13 / OTR2: 8/26.06.13");
}

TEST_F(EditionTest, TheBulgarianEditionCutsTheDateFormatsAtStart) {
    TZemFormatSettings formats;
    formats.ShortDateFormat = "d.m.yyyy 'г.'";
    std::string longue = "dddd, d mmmm yyyy 'г.'";
    SetNomProgramme("Karvelon");
    // Outside the Bulgarian edition the call returns true and leaves the formats as they are.
    EXPECT_TRUE(AppliqueEditionAuDemarrage(formats, longue));
    EXPECT_EQ(formats.ShortDateFormat, "d.m.yyyy 'г.'");

    SetNomProgramme("TORVA-B");
    // Both formats are changed in place, and the call returns false. The cut is made at the last
    // blank only: "dddd, d mmmm yyyy 'г.'" loses its last word but keeps the blanks before it.
    EXPECT_FALSE(AppliqueEditionAuDemarrage(formats, longue));
    EXPECT_EQ(formats.ShortDateFormat, "d.m.yyyy");
    EXPECT_EQ(longue, "dddd, d mmmm yyyy");
    // A format without a blank has nothing to cut and comes back whole.
    EXPECT_EQ(CoupeAvantDernierBlanc("dd/mm/yyyy"), "dd/mm/yyyy");
}

}  // namespace
}  // namespace karvelon
