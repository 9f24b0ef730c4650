// The control file names, their summary and the control's default text.
#include <gtest/gtest.h>

#include "model/control/tests/ControleFixture.h"
#include "model/control/uNomFichierControle.h"

namespace karvelon::controltest {
namespace {

TEST(NomFichierTransformations, EachReplacesItsCharacters) {
    // Transform is a plain function pointer, so rows for different transformations can share one
    // table.
    struct Case {
        std::string (*Transform)(std::string_view);
        const char* Text;
        const char* Expected;
    };
    // Outer blanks and control characters are trimmed before the rest is replaced: "\t..\r\n"
    // gives ".." and not "_..__". SlashToCaret does not trim, so its final line feed becomes "_".
    // A two-byte control character such as C2 85 gives a single "_", while the no-break space C2
    // A0 and invalid bytes stay. Literals are split after some hex escapes because a following B,
    // C, D or E would be read as another hex digit.
    const Case cases[] = {
        {ReplaceFileNameChars, " 12 AB/34 ", "12_AB_34"},
        {ReplaceFileNameChars, "a\\b?c*d", "a_b_c_d"},
        {ReplaceFileNameChars, "\t..\r\n", ".."},
        {ReplaceFileNameCharsRegistration, " AB 12/3 ", "AB_12_3"},
        {ReplaceFileNameCharsSET, " A/B C\\D?* ", "A^B_C_D__"},
        {SlashToCaret, " 12/07 ", " 12^07 "},
        {UnderscoreToBlank, " AB_123__CD ", "AB 123  CD"},
        {ReplaceFileNameChars, "", ""},
        // Control characters inside, from a register reply or a typed text: one "_" each.
        {ReplaceFileNameChars, "TRANSPORTS\nEXEMPLE\r\x01SA", "TRANSPORTS_EXEMPLE__SA"},
        {ReplaceFileNameChars, "A\x7F" "B\xC2\x85" "C\xC2\x9F" "D\xC2\xA0" "E", "A_B_C_D\xC2\xA0" "E"},
        {ReplaceFileNameChars, "\xC3\x89tienne\x1B[0m", "\xC3\x89tienne_[0m"},
        {ReplaceFileNameCharsRegistration, "AB\t12", "AB_12"},
        {ReplaceFileNameCharsSET, "A/B\nC", "A^B_C"},
        {SlashToCaret, "12/07\n", "12^07_"},
        {ReplaceFileNameChars, "bad\xFF\x80utf8", "bad\xFF\x80utf8"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Transform(c.Text), c.Expected) << c.Text;
}

// Starts each test with a road control whose company also has a name, so a test can switch between
// the two forms by changing LieuType alone.
class NomFichierTest : public ControleTest {
protected:
    NomFichierTest() : controle(NouveauControle()) {
        controle.SetLang_E("E");
        controle.SetLang_R("R");
        controle.SetLieuType(3);
        controle.SetControleur_Prenom("Jean");
        controle.SetControleur_Nom("Martin");
        controle.SetImmatriculation("AB-123-CD");
        controle.GetrEntreprise()->SetNomCondense("TRANSPORTS EXEMPLE");
    }
    // Asks the control again on each call, so a test sees the effect of what it has just changed.
    std::string Nom() const { return controle.GetCalc_NomFichierControle(); }

    TControle& controle;
};

// The name is made of the kind letter R, department 75, initials JM, date and time 20090305140709,
// and the registration. An empty registration is replaced by eight underscores, so that part is
// never missing.
TEST_F(NomFichierTest, RoadControlNamedAfterItsRegistration) {
    EXPECT_EQ(Nom(), "R75JM20090305140709AB-123-CD.XML");
    EXPECT_EQ(controle.GetResume(), "R 75 JM 05/03/2009 AB-123-CD");
    controle.SetImmatriculation(" 12 AB/34 ");
    EXPECT_EQ(Nom(), "R75JM2009030514070912_AB_34.XML");
    controle.SetImmatriculation("");
    EXPECT_EQ(Nom(), "R75JM20090305140709________.XML");
}

// With place type 1 the letter is E and the company name takes the place of the registration.
// Inside the name, CR and LF give one underscore each, while the control character at the end is
// trimmed. No company at all gives the same eight underscores as an empty registration.
TEST_F(NomFichierTest, CompanyControlNamedAfterTheCompany) {
    controle.SetLieuType(1);
    EXPECT_EQ(Nom(), "E75JM20090305140709TRANSPORTS_EXEMPLE.XML");
    EXPECT_EQ(controle.GetResume(), "E 75 JM 05/03/2009 TRANSPORTS EXEMPLE");
    controle.GetrEntreprise()->SetNomCondense("AUTRE");  // the company's name is followed
    EXPECT_EQ(Nom(), "E75JM20090305140709AUTRE.XML");
    controle.GetrEntreprise()->SetNomCondense("TRANSPORTS\r\nEXEMPLE\x07");  // as a register reply may give it
    EXPECT_EQ(Nom(), "E75JM20090305140709TRANSPORTS__EXEMPLE.XML");
    controle.SetrEntreprise(nullptr);
    EXPECT_EQ(Nom(), "E75JM20090305140709________.XML");
}

// Each missing initial is held by one underscore. É takes two bytes in UTF-8 but counts as one
// initial.
TEST_F(NomFichierTest, MissingInitialsAndDate) {
    controle.SetControleur_Prenom("");
    controle.SetControleur_Nom("");
    EXPECT_EQ(Nom(), "R75__20090305140709AB-123-CD.XML");
    controle.SetControleur_Prenom("Élise");
    EXPECT_EQ(Nom(), "R75É_20090305140709AB-123-CD.XML");
    EXPECT_EQ(controle.GetResume(), "R 75 É_ 05/03/2009 AB-123-CD");  // counted in characters
    // A null date is written as day 0 of TDateTime, 30 December 1899 at midnight.
    controle.SetMemberNull(TControle::miControleDate);
    EXPECT_EQ(Nom(), "R75É_18991230000000AB-123-CD.XML");
}

TEST_F(NomFichierTest, DepartmentOfTheOpenFileElseOfTheWorkstation) {
    struct Case {
        const char* Ouvert;
        const char* Poste;
        const char* Debut;
    };
    // The second and third characters of the open file's name win when they are digits: E13 gives
    // 13 despite workstation code 75. Letters such as XX or yx, or a name too short like E1, lead
    // to the workstation's code, and without one to XX.
    const Case cases[] = {
        {"", "75", "R75"},
        {"E13JM20090101000000X.XML", "75", "R13"},
        {"EXXJM20090101000000X.XML", "75", "R75"},
        {"Pyx1A2B.XML", "75", "R75"},
        {"Pyx1A2B.XML", "", "RXX"},
        {"E1", "2A", "R2A"},
    };
    for (const Case& c : cases) {
        shell.NomFichier = c.Ouvert;
        shell.CodePays = c.Poste;
        EXPECT_EQ(Nom().substr(0, 3), c.Debut) << c.Ouvert << " / " << c.Poste;
    }
}

// With -1 the name simply starts at the department and uses the company, while the default text
// gives up altogether.
TEST_F(NomFichierTest, UnchosenPlaceTypeHasNoKindLetter) {
    controle.SetLieuType(-1);
    EXPECT_EQ(Nom(), "75JM20090305140709TRANSPORTS_EXEMPLE.XML");
    EXPECT_EQ(controle.GetChaineDefaut(), "???");
}

// The control number, with its slash turned into a caret, and the version come before the usual
// name. The department is 75 from the workstation although the open file says 13. An empty number
// still leaves its separator, so the name then starts with "_2_".
TEST_F(NomFichierTest, NumberedFormPutsTheControlNumberFirst) {
    controle.SetNumeroBDC("12/07");
    controle.SetVersion(2);
    shell.NomFichier = "E13JM20090101000000X.XML";  // not consulted
    EXPECT_EQ(controle.GetCalc_NomFichierControleSET(), "12^07_2_R75JM20090305140709AB-123-CD.XML");
    controle.SetLieuType(0);
    controle.GetrEntreprise()->SetNomCondense("A/B C");
    EXPECT_EQ(controle.GetCalc_NomFichierControleSET(), "12^07_2_E75JM20090305140709A^B_C.XML");
    shell.CodePays = "";
    controle.SetNumeroBDC("");
    EXPECT_EQ(controle.GetCalc_NomFichierControleSET(), "_2_EXXJM20090305140709A^B_C.XML");
}

TEST_F(NomFichierTest, DefaultTextOfTheControl) {
    EXPECT_EQ(controle.GetChaineDefaut(), "R: AB-123-CD (05/03/2009)");
    EXPECT_EQ(controle.AsString(), "R: AB-123-CD (05/03/2009)");
    controle.SetImmatriculation("");
    EXPECT_EQ(controle.GetChaineDefaut(), "R: ??? (05/03/2009)");
    controle.SetLieuType(0);
    EXPECT_EQ(controle.GetChaineDefaut(), "E: TRANSPORTS EXEMPLE (05/03/2009)");
    controle.GetrEntreprise()->SetNomCondense("");
    controle.SetMemberNull(TControle::miControleDate);
    EXPECT_EQ(controle.GetChaineDefaut(), "E: ??? ( )");
}

}  // namespace
}  // namespace karvelon::controltest
