/*
 * Checks the driver form's rules without opening any form: contexts go in, and states, warnings or
 * refusals come out. Two tables drive the edit states and the rights; each row changes a prepared
 * context through a small function, then names a control and the answer expected. Plain tests
 * cover the reports outside the rights mode, the age limits and the order of the entry refusals.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "forms/driver/core/uEtatsConducteur.h"
#include "shell/core/uConfigPays.h"

namespace karvelon {
namespace {

using P = TPropriete;

struct CasEdition {
    // Becomes the end of the test's name, so it must be unique in its table and hold only letters,
    // digits or underscores, as GoogleTest requires.
    const char* Nom;
    // Called for every row, so it may not be empty: an empty std::function throws. A row with
    // nothing to change passes a function that does nothing.
    std::function<void(TContexteEdition&)> Contexte;
    const char* Controle;
    P Propriete;
    bool Attendu;
};

class EditionTest : public ::testing::TestWithParam<CasEdition> {};

TEST_P(EditionTest, TheStatesFollowTheModeTheCardAndTheBoxes) {
    const CasEdition& cas = GetParam();
    TContexteEdition contexte;
    // Both are set before the row's function runs, so a row states only how it differs from
    // editing a list that is not empty.
    contexte.Consultation = false;
    contexte.ListeVide = false;
    cas.Contexte(contexte);
    // The comparison is between optionals: a control without a rule gives no value and fails the
    // row, even where false is expected.
    EXPECT_EQ(EtatEdition(contexte, cas.Controle, cas.Propriete), std::optional<bool>(cas.Attendu));
}

const auto kCarte = [](TContexteEdition& c) { c.CreationAutomatique = true; };
const auto kMain = [](TContexteEdition&) {};
const auto kConsultation = [](TContexteEdition& c) { c.Consultation = true; };

// Many rows work against a counterpart. For a driver from a card the language box gives way to a
// text edit, and by hand the box is back. The title stays open with a card but is locked in
// consultation. The ADR fields open only with the box ticked outside consultation: no box gives
// read-only, the box alone gives editable, both give read-only. Manual entry stays active in
// consultation and is stopped by an empty list.
INSTANTIATE_TEST_SUITE_P(
    Etats, EditionTest,
    ::testing::Values(
        // A driver made from a card keeps its card's fields while editing.
        CasEdition{"CarteNom", kCarte, "EditNom", P::LectureSeule, true},
        CasEdition{"CartePrenom", kCarte, "EditPrenom", P::LectureSeule, true},
        CasEdition{"CartePermis", kCarte, "EditPermisNumero", P::LectureSeule, true},
        CasEdition{"CarteAutorite", kCarte, "EditPermisAutorite", P::LectureSeule, true},
        CasEdition{"CarteNaissance", kCarte, "EditNaissance", P::LectureSeule, true},
        CasEdition{"CarteNumero", kCarte, "EditDCNumero", P::LectureSeule, true},
        CasEdition{"CarteLangue", kCarte, "ComboBoxLanguePreferee", P::Visible, false},
        CasEdition{"CarteLangueTexte", kCarte, "EditLanguePreferee", P::Visible, true},
        CasEdition{"CartePaysCarte", kCarte, "ComboBoxCartePays", P::LectureSeule, true},
        CasEdition{"CartePaysPermis", kCarte, "ComboBoxPermisPays", P::LectureSeule, true},
        CasEdition{"CarteCivilite", kCarte, "ComboBoxCivilite", P::LectureSeule, false},
        CasEdition{"CarteRemarques", kCarte, "MemoRemarques", P::LectureSeule, false},
        CasEdition{"MainNom", kMain, "EditNom", P::LectureSeule, false},
        CasEdition{"MainLangue", kMain, "ComboBoxLanguePreferee", P::Visible, true},
        CasEdition{"ConsultationCivilite", kConsultation, "ComboBoxCivilite", P::LectureSeule, true},
        CasEdition{"ConsultationPrincipal", kConsultation, "CheckBoxConducteurPrincipal", P::Actif, false},
        CasEdition{"EditionPrincipal", kMain, "CheckBoxConducteurPrincipal", P::Actif, true},
        CasEdition{"Memo", kMain, "MemoModifications", P::LectureSeule, true},
        CasEdition{"SaisieManuelleListeVide", [](TContexteEdition& c) { c.ListeVide = true; }, "BitBtnSaisieManuelle",
                   P::Actif, false},
        CasEdition{"SaisieManuelle", kConsultation, "BitBtnSaisieManuelle", P::Actif, true},
        CasEdition{"ADRSansCase", kMain, "EditNumeroCarteADR", P::LectureSeule, true},
        CasEdition{"ADR", [](TContexteEdition& c) { c.ADR = true; }, "DateTimePickerFinValiditeADR", P::LectureSeule, false},
        CasEdition{"ADRConsultation", [](TContexteEdition& c) { c.ADR = c.Consultation = true; }, "EditNumeroCarteADR",
                   P::LectureSeule, true},
        CasEdition{"FormationSansCase", kMain, "DateTimePickerCarteFormation", P::LectureSeule, true},
        CasEdition{"Formation", [](TContexteEdition& c) { c.CarteFormation = true; }, "DateTimePickerCarteFormation",
                   P::LectureSeule, false},
        CasEdition{"OTR2Independant", [](TContexteEdition& c) { c.Independant = true; }, "RadioButtonRegulier",
                   P::LectureSeule, true},
        CasEdition{"OTR2", kMain, "RadioButtonOccasionnel", P::LectureSeule, false},
        CasEdition{"SupprimerSourceSansLecture", kMain, "BitBtnSupprimerSource", P::Actif, false},
        CasEdition{"SupprimerSource", [](TContexteEdition& c) { c.AvecLectures = true; }, "BitBtnSupprimerSource", P::Actif,
                   true},
        CasEdition{"Redecoupage", kConsultation, "BitBtnRedecoupage", P::Visible, false}),
    [](const ::testing::TestParamInfo<CasEdition>& info) { return std::string(info.param.Nom); });

struct CasDroits {
    const char* Nom;
    std::function<void(TContexteDroits&)> Contexte;
    const char* Controle;
    // Optional like the function's result, where no value means that the rights do not decide; the
    // test outside the rights mode expects that answer.
    std::optional<bool> Attendu;
};

class DroitsTest : public ::testing::TestWithParam<CasDroits> {};

TEST_P(DroitsTest, EachRightShowsItsCommandsInTheRightsControlledMode) {
    const CasDroits& cas = GetParam();
    // The configuration is filled before the context is built from it. With the mode and the
    // graphic reports on, a row that expects a hidden button owes it to its own rights, page,
    // language or edition.
    TConfigPays config;
    config.CP_ActiveDirectory = true;
    config.CP_RapportsAvecGraphique = true;
    TContexteDroits contexte{config};
    contexte.Langue = "FRA";
    contexte.Page = 1;
    cas.Contexte(contexte);
    EXPECT_EQ(VisibiliteDroits(contexte, cas.Controle), cas.Attendu);
}

// Makes a function that grants one right, n being its index in Droits. The rows show 5 opening the
// card file reading, 2 the creation and tab editing, 3 the infringement commands and 4 the
// reports.
const auto kDroit = [](int n) { return [n](TContexteDroits& c) { c.Droits[n] = true; }; };
const auto kAucun = [](TContexteDroits&) {};

// Some rows hold the needed right and still expect false, to show that another condition wins:
// right 2 on page 0 hides the tab's edit button, though page 1 shows it, and right 4 does not show
// the graphic report for language BGR or in edition 2.
INSTANTIATE_TEST_SUITE_P(
    Droits, DroitsTest,
    ::testing::Values(
        CasDroits{"LectureAvec", kDroit(5), "BitBtnLectureFichierCarte", true},
        CasDroits{"LectureSans", kDroit(2), "BitBtnLectureFichierCarte", false},
        CasDroits{"FichesCreer", kDroit(2), "BitBtnCreer", true},
        CasDroits{"FichesSansCreer", kDroit(4), "BitBtnSupprimer", false},
        CasDroits{"FichesOngletIdentite", [](TContexteDroits& c) { c.Droits[2] = true; c.Page = 0; },
                  "BitBtnModifierOnglet", false},
        CasDroits{"FichesOnglet", kDroit(2), "BitBtnModifierOnglet", true},
        CasDroits{"Impression", kDroit(4), "BitBtnRapportActivites", true},
        CasDroits{"ImpressionSans", kDroit(3), "BitBtnImprimeAnomalies", false},
        CasDroits{"ImpressionGraphique", kDroit(4), "BitBtnRapportGraphique", true},
        CasDroits{"BulletinRoute", [](TContexteDroits& c) { c.Droits[4] = true; c.LieuType = 1; }, "BitBtnBulletin", true},
        CasDroits{"Infractions", kDroit(3), "BitBtnSupprimerInfraction", true},
        CasDroits{"InfractionsSans", kAucun, "BitBtnAjouterInfraction", false},
        CasDroits{"Bulgare", [](TContexteDroits& c) { c.Droits[4] = true; c.Langue = "BGR"; }, "BitBtnRapportGraphique", false},
        CasDroits{"Suisse", [](TContexteDroits& c) { c.Droits[4] = true; c.Edition = 2; }, "BitBtnRapportGraphique", false}),
    [](const ::testing::TestParamInfo<CasDroits>& info) { return std::string(info.param.Nom); });

TEST(DroitsHorsModeTest, WithoutTheModeOnlyTheLanguageAndTheEditionPlaceTheReports) {
    TConfigPays config;
    TContexteDroits contexte{config};
    // No value is not the same as hidden: outside the mode the function leaves this button alone.
    EXPECT_EQ(VisibiliteDroits(contexte, "BitBtnCreer"), std::nullopt);
    EXPECT_EQ(EtatDroits(contexte).PositionInfraction, std::nullopt);
    contexte.Edition = 2;
    // Edition 2 alone gives the infringement button a position and hides the graphic report, with
    // the rights mode still off.
    EXPECT_EQ(EtatDroits(contexte).PositionInfraction, 389);
    EXPECT_EQ(VisibiliteDroits(contexte, "BitBtnRapportGraphique"), false);
    config.CP_ActiveDirectory = true;
    config.CP_HideRSFOnEntrepriseControl = true;
    // A new context is built once the configuration has changed. Right 4 is held throughout, so
    // LieuType alone makes the difference: 1 hides the bulletin under this setting, 2 shows it.
    TContexteDroits bulletin{config};
    bulletin.Droits[4] = true;
    bulletin.LieuType = 1;
    EXPECT_EQ(VisibiliteDroits(bulletin, "BitBtnBulletin"), false);
    bulletin.LieuType = 2;
    EXPECT_EQ(VisibiliteDroits(bulletin, "BitBtnBulletin"), true);
    EXPECT_FALSE(EtatDroits(bulletin).BoutonsOngletPermis);
}

TEST(ControleAgeTest, TheUpperLimitIsGivenInDaysAndTheLowerIsEighteenYears) {
    // Dates are day counts, so a birth at 10000 and an age of 6570 give a control date of 16570.
    const double naissance = 10000;
    struct Cas {
        double Age;
        int Limite;
        TAvertissementAge Attendu;
    };
    // Both limits are strict. An age of 29200 days passes under a limit of 32850 but warns under
    // 27375, which is 75 times 365, and exactly 27375 passes. At the lower end, 18 times 365 is
    // 6570: 6569 warns and 6570 does not.
    for (const Cas& cas : {Cas{80 * 365.0, 90 * 365, TAvertissementAge::Aucun}, Cas{80 * 365.0, 27375, TAvertissementAge::PlusDe75},
                           Cas{27375, 27375, TAvertissementAge::Aucun}, Cas{6569, 27375, TAvertissementAge::MoinsDe18},
                           Cas{6570, 27375, TAvertissementAge::Aucun}})
        EXPECT_EQ(ControleAge(naissance, naissance + cas.Age, cas.Limite), cas.Attendu) << cas.Age << " " << cas.Limite;
}

// Only the first refusal is returned, so a missing name hides a missing first name. The last three
// calls differ only in the edition: an empty nationality is refused in 0 and accepted in 1 and 2.
TEST(RefusSaisieTest, NameThenFirstNameThenTheNationalityOfEditionZero) {
    EXPECT_EQ(RefusSaisie("", "", "F", 0), TRefusSaisie::Nom);
    EXPECT_EQ(RefusSaisie("", "Jean", "F", 0), TRefusSaisie::Nom);
    EXPECT_EQ(RefusSaisie("DUPONT", "", "F", 0), TRefusSaisie::Prenom);
    EXPECT_EQ(RefusSaisie("DUPONT", "Jean", "", 0), TRefusSaisie::Nationalite);
    EXPECT_EQ(RefusSaisie("DUPONT", "Jean", "", 1), TRefusSaisie::Aucun);
    EXPECT_EQ(RefusSaisie("DUPONT", "Jean", "", 2), TRefusSaisie::Aucun);
}

}  // namespace
}  // namespace karvelon
