// The choice of the controls of a handheld device: one line per control, checked when not read,
// select all, and the flags set on OK.
#include <QCheckBox>
#include <QListWidget>

#include "acquisition/pda/gui/uFicFatPDA.h"
#include "display/testing/GuiTest.h"

namespace karvelon::acquisition {
namespace {

using karvelon::testing::GuiTest;

// The XML declaration is left out, as LoadDescription accepts the bare element too.
std::string Description(const std::string& attributs) {
    return "<TConteneurParametresTORVA " + attributs + "/>";
}

// Fills a list with three controls that have a null device: one with a period, one already read
// and one without a description.
class FicFatPDATest : public GuiTest {
protected:
    FicFatPDATest() : liste("/nonexistent-device") {
        // Periods are minutes since 1 January 2000: 12623040 / 1440 = 8766 days gives 01/01/2024,
        // and 12643200 / 1440 = 8780 days gives 15/01/2024.
        Ajoute("2403151045", Description(R"(PeriodeStart="12623040" PeriodeEnd="12643200")"));
        Ajoute("2403161200", Description(R"(DejaLu="True" Reglementation="AETR")"));
        Ajoute("2403171300", "");
    }
    void Ajoute(const std::string& dossier, const std::string& xml) {
        TControlePDA& controle = liste.Add(std::make_unique<TControlePDA>(dossier, nullptr));
        // ASSERT_TRUE needs a function returning void, so it could not stand in the constructor
        // itself.
        if (!xml.empty()) ASSERT_TRUE(controle.LoadDescription(xml));
    }
    TControlePDAList liste;
};

TEST_F(FicFatPDATest, OneLinePerControlCheckedWhenNotRead) {
    TFicheChoixFatPDA choix(liste, "FRA");
    EXPECT_EQ(choix.windowTitle(), "Déchargement VuvUrede Light");
    ASSERT_EQ(choix.Liste->count(), 3);
    EXPECT_EQ(choix.Liste->item(0)->text().toStdString(), "15/03/2024 10:45 : 01/01/2024 - 15/01/2024 (UE)");
    EXPECT_EQ(choix.Liste->item(1)->text().toStdString(), "16/03/2024 12:00 :  -  (AETR)");
    // Without a description the period stays blank, the regulation falls back to UE and the
    // control counts as unread, so its row starts checked.
    EXPECT_EQ(choix.Liste->item(2)->text().toStdString(), "17/03/2024 13:00 :  -  (UE)");
    EXPECT_EQ(choix.Liste->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(choix.Liste->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(choix.Liste->item(2)->checkState(), Qt::Checked);
}

TEST_F(FicFatPDATest, SelectAllChecksThenUnchecks) {
    TFicheChoixFatPDA choix(liste, "FRA");
    // The already read control starts unchecked, so the first call checks everything; the second
    // finds all checked and clears them.
    choix.ToutSelectionner();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(choix.Liste->item(i)->checkState(), Qt::Checked);
    choix.ToutSelectionner();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(choix.Liste->item(i)->checkState(), Qt::Unchecked);
}

TEST_F(FicFatPDATest, OkSetsTheSelectedAndDeleteFlags) {
    struct Cas {
        bool supprimer;
        bool suppression0;
    };
    // Each pass builds a new dialog whose boxes come from the read mark again, not from the
    // Selected flags of the previous pass.
    for (const Cas c : {Cas{false, false}, Cas{true, true}}) {
        TFicheChoixFatPDA choix(liste, "FRA");
        choix.Supprimer->setChecked(c.supprimer);
        choix.Valide();
        EXPECT_TRUE(liste.GetItem(0).Selected);
        EXPECT_EQ(liste.GetItem(0).DeleteAfterImport, c.suppression0);
        EXPECT_FALSE(liste.GetItem(1).Selected);
        EXPECT_FALSE(liste.GetItem(1).DeleteAfterImport);  // never for an unselected control
    }
}

}  // namespace
}  // namespace karvelon::acquisition
