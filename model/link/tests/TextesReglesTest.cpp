// The rule text file the engine reads through the link: the working folder's, else the one
// beside the program, whatever the current folder holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/eu/uZemModuleInfraction.h"
#include "engine/frame/uZemModuleFactory.h"
#include "model/link/tests/LinkFixture.h"
#include "model/reference/uPosteSession.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::controltest {
namespace {

// 5 h 30 of driving without a break on the base day.
constexpr const char* kConduiteContinue = R"(
    Activite 00:00 06:00 R 1 -1
    Activite 06:00 11:30 C 1 -1
    Activite 11:30 23:59 R 1 -1)";

class TextesReglesTest : public LinkTest {
protected:
    TextesReglesTest() : travailAvant_(GetRepertoireTravail()) {
        RegisterModuleInfractionEU();
        SetRepertoireTravail(temp.File("travail/"));
        lienShell.Programme = temp.File("programme/");
    }
    ~TextesReglesTest() override { SetRepertoireTravail(travailAvant_); }

    // The comment of the continuous driving found over the base day.
    std::string CommentaireConduiteContinue() {
        TzemInfractionSource& source = Link().InfractionSource();
        source.CalculInfraction(0, 0, base - 1, base + 1);
        for (int i = 0; i < source.Infractions().GetCount(); ++i) {
            const auto& trouvee = static_cast<const TEventInfraction&>(*source.Infractions().GetItem(i));
            if (trouvee.GetCodeInfraction() == 1) return trouvee.Commentaire;
        }
        ADD_FAILURE() << "no continuous driving found";
        return {};
    }

    karvelon::testing::TempFolder temp;

private:
    ModuleInfractionRegistrationGuard module_{0};
    std::string travailAvant_;
};

TEST_F(TextesReglesTest, TheFileIsTakenFromTheWorkingFolderElseBesideTheProgram) {
    Charge(kConduiteContinue);
    const struct {
        const char* nom;
        const char* travail;    // text 214 of the working folder's file, none when null
        const char* programme;  // the same beside the program
        const char* commentaire;
    } cas[] = {
        {"beside the program only", nullptr, "Coupures : ", "Coupures : "},
        {"in both", "Pauses prises : ", "Coupures : ", "Pauses prises : "},
        {"nowhere", nullptr, nullptr, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove_all(temp.File("travail"));
        std::filesystem::remove_all(temp.File("programme"));
        if (c.travail) temp.WriteFile("travail/DSFRENCH.INI", std::string("[FrmEdGene]\r\n214=\xb2") + c.travail + "\xb2\r\n");
        if (c.programme) temp.WriteFile("programme/DSFRENCH.INI", std::string("[FrmEdGene]\r\n214=\xb2") + c.programme + "\xb2\r\n");
        EXPECT_EQ(CommentaireConduiteContinue(), c.commentaire);
    }
}

}  // namespace
}  // namespace karvelon::controltest
