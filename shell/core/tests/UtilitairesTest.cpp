// Path, name and text helpers of the shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/reference/uPosteSession.h"
#include "shell/core/uCheminsUtils.h"
#include "shell/core/uMotDePasse.h"
#include "shell/core/uTextesUtils.h"

namespace karvelon {
namespace {

// One row of a table: the result as text, the text expected and a name shown on failure. Results
// are computed while the table is built, so every call of a table has run before the first
// comparison.
struct Cas {
    const char* nom;
    std::string obtenu;
    std::string attendu;
};

// Sets the working folder for one test and puts the previous one back.
class RepertoireTravailTest : public ::testing::Test {
protected:
    // The working folder is shared by the whole program. It has to be read in the initialiser,
    // before the body replaces it, or the destructor would put the test's folder back.
    RepertoireTravailTest() : saved_(GetRepertoireTravail()) { SetRepertoireTravail("/travail/Pyx"); }
    ~RepertoireTravailTest() override { SetRepertoireTravail(saved_); }

private:
    std::string saved_;
};

TEST_F(RepertoireTravailTest, PathsAndNames) {
    // Long enough to show that no fixed path length cuts the result.
    const std::string longue(1200, 'x');
    // A drive, a network name or a leading slash makes a path absolute, and backslashes are kept.
    // CheminRelatif removes the folder only on an exact match of case; any other path comes back
    // unchanged. In file names, separators, blanks, "?", "*" and NUL become "_". "." and ".." are
    // replaced entirely, so ".." as a control number gives the folder "__" and not the parent,
    // while "../x" becomes the single name ".._x". The NUL row passes its length, as the text
    // would otherwise stop there.
    const Cas cases[] = {
        {"drive", CheminAbsolu("D:\\Ctrl\\a.xml"), "D:\\Ctrl\\a.xml"},
        {"network", CheminAbsolu("\\\\srv\\ctrl\\"), "\\\\srv\\ctrl\\"},
        {"root", CheminAbsolu("/srv/ctrl/"), "/srv/ctrl/"},
        {"relative", CheminAbsolu("Controle\\"), "/travail/Pyx/Controle\\"},
        {"relative of inside", CheminRelatif("/travail/Pyx/Controle/a.xml"), "Controle/a.xml"},
        {"relative of the folder", CheminRelatif("/travail/Pyx/"), ""},
        {"relative keeps case", CheminRelatif("/travail/pyx/Controle/a.xml"), "/travail/pyx/Controle/a.xml"},
        {"relative of outside", CheminRelatif("/ailleurs/a.xml"), "/ailleurs/a.xml"},
        {"relative of a long path", CheminRelatif("/travail/Pyx/" + longue), longue},
        {"clean blank slashes", NettoieNomFichier("a b/c\\d"), "a_b_c_d"},
        {"clean ? and *", NettoieNomFichier("?x*"), "_x_"},
        {"clean keeps accents and dots", NettoieNomFichier("Hélène.Dupont"), "Hélène.Dupont"},
        {"clean ..", NettoieNomFichier(".."), "__"},
        {"clean .", NettoieNomFichier("."), "_"},
        {"clean empty", NettoieNomFichier(""), "_"},
        {"clean NUL", NettoieNomFichier(std::string("..\0x", 4)), ".._x"},
        {"clean dotted ../", NettoieNomFichier("../x"), ".._x"},
        {"folder of a file", RepertoireDuFichier("/a/b/c.ini"), "/a/b/"},
        {"folder of a Windows file", RepertoireDuFichier("C:\\a\\c.ini"), "C:/a/"},
        {"folder of a bare name", RepertoireDuFichier("c.ini"), ""},
        {"queue", GetRepertoireQueueDisques("/exe/Karvelon", "BDC 12/3"), "/exe/OPTION7/BDC_12_3/QUEUE/"},
        {"queue of ..", GetRepertoireQueueDisques("/exe/Karvelon", ".."), "/exe/OPTION7/__/QUEUE/"},
        {"driver", GetRepertoireDisquesConducteur("/exe/", "Durand Paul", 7), "/exe/OPTION7/Durand_Paul/DRIVER/7/"},
        {"fixed cut", FormateChampFixe("AB CDEF", 4), "AB_C"},
        {"fixed padded", FormateChampFixe("A B", 6), "A_B___"},
        {"fixed counts characters", FormateChampFixe("Éé", 3), "Éé_"},
        {"fixed of nothing", FormateChampFixe("AB", 0), ""},
        {"braces", ExtraitEntreAccolades("x{abc}y{z}"), "abc"},
        {"braces without {", ExtraitEntreAccolades("abc}"), ""},
        {"braces without }", ExtraitEntreAccolades("x{abc"), "abc"},
        {"braces empty", ExtraitEntreAccolades("{}"), ""},
    };
    for (const Cas& c : cases) EXPECT_EQ(c.obtenu, c.attendu) << c.nom;
}

// The list starts with an old item, which shows that DecoupeTexte empties it first. The brackets
// make empty items visible: ";a;;b;" gives [][a][][b][], where a plain join would hide them.
std::string Decoupe(char delimiter, std::string_view text) {
    std::vector<std::string> list{"reste"};
    DecoupeTexte(delimiter, text, list);
    std::string joined;
    for (const std::string& item : list) joined += "[" + item + "]";
    return joined;
}

TEST(TextesUtils, TextHelpers) {
    TDateTime time = -1;
    // Returns the time in minutes, or "non" when the text is refused. A day has 1440 minutes, so
    // 23:30 gives 23 * 60 + 30 = 1410 and 07:5 gives 425. The rounding is needed because most
    // minutes are not exact fractions of a day.
    const auto heure = [&time](std::string_view text) {
        time = -1;
        return StrToHeureMinute(text, time) ? std::to_string(DelphiRound(time * 1440)) : "non";
    };
    const auto oui = [](bool value) { return std::string(value ? "oui" : "non"); };
    // ContientCodeDeuxChiffres takes the digits in pairs from the right: 51703 holds 03, 17 and 5,
    // so 17 and 5 are found but 51 is not. 1700 holds the pair 00, while 0 holds no pair at all.
    // Periods that share just one instant overlap. When splitting, blanks separate items like the
    // delimiter does, unless they are quoted; a delimiter at the very end adds an empty item, but
    // "a; " gives only [a].
    const Cas cases[] = {
        {"goods", std::to_string(TypeTransportSuedois("gODS")), "1"},
        {"passengers", std::to_string(TypeTransportSuedois("PERSONTRANSPORT")), "2"},
        {"other type", std::to_string(TypeTransportSuedois("Gods ")), "0"},
        {"hire", std::to_string(ModeTransportSuedois("ja - mot BETALNING")), "1"},
        {"hire short", std::to_string(ModeTransportSuedois("JA")), "1"},
        {"hire words", std::to_string(ModeTransportSuedois("Mot betalning")), "1"},
        {"own account", std::to_string(ModeTransportSuedois("NEJ - EGEN RÄKNING")), "2"},
        {"own short", std::to_string(ModeTransportSuedois("nej")), "2"},
        {"own words", std::to_string(ModeTransportSuedois("egen räkning")), "2"},
        {"other mode", std::to_string(ModeTransportSuedois("")), "0"},
        {"inverse greater", oui(CompareCodesInverses("BA", "AB")), "oui"},
        {"inverse smaller", oui(CompareCodesInverses("AB", "BA")), "non"},
        {"inverse second letter first", oui(CompareCodesInverses("ZA", "AB")), "oui"},
        {"inverse equal", oui(CompareCodesInverses("AB", "AB")), "non"},
        {"inverse three letters", oui(CompareCodesInverses("ABC", "BA")), "non"},
        {"two digits found", oui(ContientCodeDeuxChiffres(51703, 17)), "oui"},
        {"two digits of the left", oui(ContientCodeDeuxChiffres(51703, 51)), "non"},
        {"two digits last group", oui(ContientCodeDeuxChiffres(51703, 5)), "oui"},
        {"two digits 00", oui(ContientCodeDeuxChiffres(1700, 0)), "oui"},
        {"two digits of 0", oui(ContientCodeDeuxChiffres(0, 0)), "non"},
        {"two digits negative", oui(ContientCodeDeuxChiffres(-17, 17)), "non"},
        {"periods touching", oui(PeriodesSeChevauchent(1, 2, 2, 3)), "oui"},
        {"periods inside", oui(PeriodesSeChevauchent(1, 5, 2, 3)), "oui"},
        {"periods apart", oui(PeriodesSeChevauchent(1, 2, 2.001, 3)), "non"},
        {"periods before", oui(PeriodesSeChevauchent(3, 4, 1, 2)), "non"},
        {"hour", heure("23:30"), "1410"},
        {"hour short minutes", heure("07:5"), "425"},
        {"hour other separator", heure("01h15"), "75"},
        {"hour empty", heure(""), "non"},
        {"hour 24", heure("24:00"), "non"},
        {"minute 60", heure("10:60"), "non"},
        {"hour letters", heure("ab:cd"), "non"},
        {"hour without minutes", heure("10"), "non"},
        {"split", Decoupe(';', "a;b c; d"), "[a][b][c][d]"},
        {"split quoted blanks", Decoupe(';', "\"a b\";\"c;d\" e"), "[a b][c;d][e]"},
        {"split doubled quote", Decoupe(',', "\"say \"\"hi\"\"\",x"), "[say \"hi\"][x]"},
        {"split empty items", Decoupe(';', ";a;;b;"), "[][a][][b][]"},
        {"split trailing blank after delimiter", Decoupe(';', "a; "), "[a]"},
        {"split blanks only", Decoupe(';', "  \t "), ""},
        {"split unterminated quote", Decoupe(';', "x;\"abc"), "[x][abc]"},
        {"split 8-bit", Decoupe(';', "é;ü"), "[é][ü]"},
        {"siren sum 40", oui(SirenSiretValide("732829320")), "oui"},
        {"siren sum 41", oui(SirenSiretValide("732829321")), "non"},
        {"siret", oui(SirenSiretValide("73282932000074")), "oui"},
        {"siret changed", oui(SirenSiretValide("73282932000075")), "non"},
        {"ten digits", oui(SirenSiretValide("7328293200")), "non"},
        {"a letter", oui(SirenSiretValide("73282932A")), "non"},
        {"empty", oui(SirenSiretValide("")), "non"},
    };
    // The company number rows rest on the Luhn sum, which must be a multiple of ten: 732829320
    // adds up to 0+4+3+9+2+7+2+6+7 = 40, and one more in the last digit makes 41. The length must
    // also be 9 or 14, so ten digits are refused.
    for (const Cas& c : cases) EXPECT_EQ(c.obtenu, c.attendu) << c.nom;
}

TEST(MotDePasse, HashIsDeterministicOddAndSafeOn8BitText) {
    // Zero belongs to the empty password. The hashes below are odd, so none of them can be
    // mistaken for it.
    EXPECT_EQ(HashMotDePasse(""), 0);
    // The accented texts contain bytes above 0x7F, which are negative where char is signed; the
    // long ones make the calculation run over many bytes.
    const std::string motsDePasse[] = {"a", "secret", "Mot de passe 2009", "éàçüß€", "\x7f", "ÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿ",
                                       std::string(200, 'z'), "Ω non représentable"};
    for (const std::string& motDePasse : motsDePasse) {
        const std::int32_t hash = HashMotDePasse(motDePasse);
        EXPECT_EQ(hash & 1, 1) << motDePasse;
        // A second call must give the same value, or a stored hash could no longer be compared
        // with a typed password.
        EXPECT_EQ(HashMotDePasse(motDePasse), hash) << motDePasse;
    }
    // Case and accents count: neither is folded before hashing.
    EXPECT_NE(HashMotDePasse("secret"), HashMotDePasse("Secret"));
    EXPECT_NE(HashMotDePasse("é"), HashMotDePasse("e"));
}

}  // namespace
}  // namespace karvelon
