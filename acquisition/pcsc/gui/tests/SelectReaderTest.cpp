// The reader dialog over the fake PC/SC table: the readers with their cards' answers-to-reset,
// the filter, "(none)" and the answer returned.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "acquisition/pcsc/gui/SelectReader2.h"
#include "acquisition/pcsc/testing/FakePCSC.h"
#include "display/testing/GuiTest.h"

namespace karvelon::acquisition {
namespace {

using karvelon::testing::GuiTest;

// Two readers, of which only "Lecteur B" holds a card. It is added first, yet the tests expect it
// second, so they also check the order of the names.
class SelectReaderTest : public GuiTest {
protected:
    SelectReaderTest() {
        pcsc.AddReader("Lecteur B");
        pcsc.AddReader("Lecteur A");
        pcsc.InsertAtr("Lecteur B", {0x3B, 0x02, 0x14, 0x50});
        manager.SetScope(dsSystem);
    }
    // The names in the order the view shows them, after its sorting.
    std::vector<std::string> Noms(const TSelectReaderForm& form) {
        std::vector<std::string> noms;
        for (int i = 0; i < form.Lecteurs->topLevelItemCount(); ++i) {
            noms.push_back(form.Lecteurs->topLevelItem(i)->text(0).toStdString());
        }
        return noms;
    }

    // Must stay declared before manager, which is built from its Api() and destroyed before it.
    karvelon::testing::FakePCSC pcsc;
    TResourceManager manager{pcsc.Api()};
};

TEST_F(SelectReaderTest, ListsTheReadersWithTheirAnswersToReset) {
    const std::vector<TLecteurListe> lecteurs = LecteursListes(manager, TAtr());
    ASSERT_EQ(lecteurs.size(), 2U);
    EXPECT_EQ(lecteurs[0].Nom, "Lecteur A");
    EXPECT_EQ(lecteurs[0].Atr, "");
    EXPECT_EQ(lecteurs[1].Atr, "3B021450");
    // The XX digits stand over the card's 14, so 3B021450 still matches; "Lecteur A" has no card
    // and drops out.
    TAtr filtre("3B02XX50");
    const std::vector<TLecteurListe> filtres = LecteursListes(manager, filtre);
    ASSERT_EQ(filtres.size(), 1U);
    EXPECT_EQ(filtres[0].Nom, "Lecteur B");
}

TEST_F(SelectReaderTest, ReturnsTheChosenReader) {
    TReaderDialog dialogue(manager);
    EXPECT_EQ(dialogue.Title, "Select reader");
    std::vector<std::string> vus;
    bool okAvant = true;
    // Runs in place of exec(), after Execute has filled the list. It accepts only if choosing a
    // row enabled OK, so a true result from Execute also proves that step.
    dialogue.Montre = [&](TSelectReaderForm& form) {
        vus = Noms(form);
        okAvant = form.BoutonOk->isEnabled();
        form.Choisit("Lecteur B");
        return form.BoutonOk->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    ASSERT_TRUE(dialogue.Execute());
    EXPECT_EQ(vus, (std::vector<std::string>{"Lecteur A", "Lecteur B"}));
    EXPECT_FALSE(okAvant);
    EXPECT_EQ(dialogue.ReaderName, "Lecteur B");
    EXPECT_EQ(dialogue.ReaderATR, "3B021450");
}

TEST_F(SelectReaderTest, NoneAndCancel) {
    TReaderDialog dialogue(manager);
    dialogue.Options.insert(rdNoneReader);
    dialogue.ReaderName = "Lecteur A";
    dialogue.Montre = [](TSelectReaderForm& form) {
        EXPECT_EQ(form.Choix(), "Lecteur A");  // preset
        form.Choisit(TSelectReaderForm::kAucun);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(dialogue.Execute());
    EXPECT_EQ(dialogue.ReaderName, "");
    EXPECT_EQ(dialogue.ReaderATR, "");
    // A rejected form must leave the name given beforehand untouched.
    dialogue.ReaderName = "Lecteur A";
    dialogue.Montre = [](TSelectReaderForm&) { return int(QDialog::Rejected); };
    EXPECT_FALSE(dialogue.Execute());
    EXPECT_EQ(dialogue.ReaderName, "Lecteur A");
}

// Drives the form directly, without Execute, so the test has to make the first refresh itself.
TEST_F(SelectReaderTest, FilterPage) {
    TSelectReaderForm form(manager, {rdATRFIlterChange, rdSizeChange});
    form.Rafraichit();
    form.EditAtr->setText("3B0214");
    EXPECT_EQ(form.CompteAtr->text(), "3");
    // Three digits do not make whole bytes.
    form.EditAtr->setText("3B0");
    EXPECT_EQ(form.CompteAtr->text(), "xxx");
    form.EditAtr->setText("3B021450");
    // The mask has 2 bytes against 4 in the ATR, so the filter is refused and the tooltip says
    // why.
    form.EditMasque->setText("FFFF");
    EXPECT_FALSE(form.AppliqueFiltre());
    EXPECT_EQ(form.EditMasque->toolTip(), "ATR Mask is of different length than ATR !!!");
    form.EditMasque->setText("FFFF00FF");
    EXPECT_TRUE(form.AppliqueFiltre());
    EXPECT_EQ(Noms(form), std::vector<std::string>{"Lecteur B"});
    // CopieAtr reads the current row, so one has to be chosen before the emptied field can be
    // filled again.
    form.Choisit("Lecteur B");
    form.EditAtr->clear();
    form.CopieAtr();
    EXPECT_EQ(form.EditAtr->text(), "3B021450");
    // The group list starts unhidden, so the first toggle hides it and offers "More", although the
    // form was never shown.
    form.BasculeTaille();
    EXPECT_EQ(form.BoutonTaille->text(), "&More >>");
}

TEST(CompteOctetsTest, Counts) {
    // An empty text is well formed with zero bytes, which lets AppliqueFiltre accept an empty
    // mask.
    EXPECT_EQ(CompteOctets(""), "0");
    EXPECT_EQ(CompteOctets("3BXX"), "2");
    EXPECT_EQ(CompteOctets("3G"), "xxx");
}

}  // namespace
}  // namespace karvelon::acquisition
