// User levels: the rights each level grants and the level names.
#include <gtest/gtest.h>

#include <string>

#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uTextesShell.h"

namespace karvelon {
namespace {

// The levels -1 to 5 that have each right ("x" granted).
constexpr const char* kNiveauxParDroit[kNombreDroits] = {
    ".....x.",  // 0 create a control
    ".....x.",  // 1 delete a control
    "..xxxx.",  // 2 records
    "...xxx.",  // 3 infringements
    ".xxxxx.",  // 4 printing
    "..xxxx.",  // 5 reading data
    "...xxx.",  // 6 utilities menu
    ".....x.",  // 7
    ".....x.",  // 8
    ".....x.",  // 9
    "....xx.",  // 10 control forces
    "....xx.",  // 11 places
    "....xx.",  // 12 reference lists
    "...xxx.",  // 13 regulations
    "....xx.",  // 14 working folders
    "...xxx.",  // 15 general settings
    "...xxx.",  // 16 language
    "...xxx.",  // 17 countries and departments
    "....xx.",  // 18 F10
    "....xx.",  // 19 F11
    "....xx.",  // 20 F12
};

TEST(DroitsUtilisateur, RightsOfEachLevel) {
    const DroitsUtilisateurGuard guard;
    for (std::int32_t niveau = -1; niveau <= 5; ++niveau) {
        AppliqueDroitsUtilisateur(4);  // a new level clears the previous one's rights
        AppliqueDroitsUtilisateur(niveau);
        for (std::size_t droit = 0; droit < kNombreDroits; ++droit)
            EXPECT_EQ(DroitsUtilisateur()[droit], kNiveauxParDroit[droit][niveau + 1] == 'x')
                << "level " << niveau << " right " << droit;
    }
}

class TextesAnglais : public ITextesShell {
public:
    std::string GetSInvite() const override { return "Guest"; }
};

TEST(DroitsUtilisateur, LevelNames) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {-1, ""}, {0, "Invité"}, {1, "Saisie"}, {2, "Contrôleur"}, {3, "Administrateur"}, {4, "Super Administrateur"}, {5, ""},
    };
    for (const auto& [niveau, libelle] : cases) EXPECT_EQ(GetLibelleNiveauUtilisateur(niveau), libelle) << niveau;
    const TextesAnglais textes;
    SetTextesShell(&textes);
    EXPECT_EQ(GetLibelleNiveauUtilisateur(0), "Guest");
    EXPECT_EQ(GetLibelleNiveauUtilisateur(1), "Saisie");
    SetTextesShell(nullptr);
}

}  // namespace
}  // namespace karvelon
