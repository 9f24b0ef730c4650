// The regulation and rest options: how the options open and are written back by "Valider", the
// exclusions between the rest boxes, and the families of the current regulation.
#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include <functional>
#include <string>
#include <vector>

#include "forms/settings/tests/ParametresFixture.h"
#include "forms/settings/uFormInfractionListe.h"

namespace karvelon::test_InfractionListeTest {
namespace {

// The workstation's rest options as one value, so that a case can state what it starts from and
// what it must end with. The boxes map onto it as follows: CheckBox19 is normal at 2,
// CheckBoxRepos7h is normal at 3, CheckBox21 is repos8h at 2, and CheckBox22 is repos45h at 2 with
// a value of 24 instead of 45. CheckBox20 is inverted: checked means pasDispoRepos is false.
struct TOptions {
    int normal;
    int repos8h;
    int repos45h;
    int repos45hValeur;
    bool pasDispoRepos;
};

class InfractionListeTest : public testing::ParametresTest {
protected:
    std::unique_ptr<TFormInfractionListe> Forme() { return Ouvre<TFormInfractionListe>("TFormInfractionListe"); }
    // Call this before Forme(), since the boxes take their state from the workstation when the
    // form opens.
    void Options(const TOptions& options) {
        TPoste& poste = GetPoste();
        poste.SetOPTIONREPOSJOURNALIERNORMAL(options.normal);
        poste.SetOPTIONSREPOS8H(options.repos8h);
        poste.SetOPTIONSREPOS45H(options.repos45h);
        poste.SetOPTIONSREPOS45HVALUE(options.repos45hValeur);
        poste.SetNotConduiteContinueDispoEgaleRepos(options.pasDispoRepos);
    }
    static TOptions Options() {
        const TPoste& poste = GetPoste();
        return {poste.GetOPTIONREPOSJOURNALIERNORMAL(), poste.GetOPTIONSREPOS8H(), poste.GetOPTIONSREPOS45H(),
                poste.GetOPTIONSREPOS45HVALUE(), poste.GetNotConduiteContinueDispoEgaleRepos()};
    }
    TInfractionReglementation& Reglementation(const std::string& code) {
        auto& reglementation = Reference().Create<TInfractionReglementation>();
        reglementation.SetSystemeID(code);
        reglementation.SetIntitule("Réglementation " + code);
        return reglementation;
    }
    // The link to the regulation and the identifier both matter: the form picks the families it
    // loads by the two together.
    TInfractionListe& Famille(TInfractionReglementation& reglementation, const std::string& systemeID, bool detection) {
        auto& famille = Reference().Create<TInfractionListe>();
        famille.SetSystemeID(systemeID);
        famille.SetDetectionAFaire(detection);
        famille.SetrInfractionReglementation(&reglementation);
        return famille;
    }
    static QCheckBox& Boite(TFormInfractionListe& forme, const char* nom) { return Champ<QCheckBox>(forme, nom); }
};

// EXPECT_EQ on options goes through this comparison, so a field added to TOptions has to be added
// here too or a difference in it would go unnoticed.
bool operator==(const TOptions& a, const TOptions& b) {
    return a.normal == b.normal && a.repos8h == b.repos8h && a.repos45h == b.repos45h &&
           a.repos45hValeur == b.repos45hValeur && a.pasDispoRepos == b.pasDispoRepos;
}

// googletest finds this function through the argument's namespace, so it has to stay beside
// TOptions; a failure then prints "3,1,1,45,1" instead of raw bytes.
void PrintTo(const TOptions& o, std::ostream* os) {
    *os << o.normal << "," << o.repos8h << "," << o.repos45h << "," << o.repos45hValeur << "," << o.pasDispoRepos;
}

TEST_F(InfractionListeTest, OptionsOpenAndAreWrittenBackByValider) {
    struct Cas {
        const char* nom;
        const char* pays;
        TOptions avant;
        std::vector<const char*> coches;  // checked when the form opens
        std::function<void(TFormInfractionListe&)> change;
        TOptions apres;
    };
    // In the first case normal is 3, so the 7h box wins over the stored repos8h of 2: CheckBox21
    // opens unchecked and Valider writes 1. In the second, four clicks clear the four boxes, and
    // clearing CheckBox22 takes the value from 24 back to 45. In the third, the 7h box is hidden
    // but still checked, which keeps the 3 from being lost.
    const std::vector<Cas> cas = {
        {"7H and minimum 9H", "CP_Decoupage7hPossible=1\n", {3, 2, 1, 45, true}, {"CheckBoxRepos7h"}, {}, {3, 1, 1, 45, true}},
        {"nothing checked", "CP_Decoupage7hPossible=1\n", {2, 2, 2, 24, false}, {"CheckBox19", "CheckBox21", "CheckBox22", "CheckBox20"},
         [](TFormInfractionListe& forme) {
             for (const char* nom : {"CheckBox19", "CheckBox21", "CheckBox22", "CheckBox20"})
                 Boite(forme, nom).click();
         },
         {1, 1, 1, 45, true}},
        {"7H hidden keeps 3", "", {3, 1, 1, 45, false}, {"CheckBoxRepos7h", "CheckBox20"}, {}, {3, 1, 1, 45, false}},
        {"24H", "", {1, 1, 1, 45, true}, {}, [](TFormInfractionListe& forme) { Boite(forme, "CheckBox22").click(); },
         {1, 1, 2, 24, true}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Pays(std::string("CP_Decoupage7hPossible=0\n") + c.pays);
        Options(c.avant);
        auto forme = Forme();
        for (const char* nom : {"CheckBox19", "CheckBoxRepos7h", "CheckBox21", "CheckBox22", "CheckBox20"}) {
            // The string_view makes the search compare text; two const char pointers would be
            // compared by address.
            const bool attendu = std::find(c.coches.begin(), c.coches.end(), std::string_view(nom)) != c.coches.end();
            EXPECT_EQ(Boite(*forme, nom).isChecked(), attendu) << nom;
        }
        EXPECT_EQ(Boite(*forme, "CheckBoxRepos7h").isVisible(), ConfigPays().CP_Decoupage7hPossible);
        // Opening doesn't count as a change, even in the first case, where the boxes shown don't
        // match the stored repos8h.
        EXPECT_FALSE(forme->Modifie());
        // A case without a change holds an empty function, which tests false here and would throw
        // if called.
        if (c.change)
            c.change(*forme);
        // Valider is available without any change, which is what lets the first case write its
        // corrected options.
        EXPECT_TRUE(forme->BitBtn1().isEnabled());
        forme->BitBtn1().click();
        EXPECT_EQ(Options(), c.apres);
    }
}

TEST_F(InfractionListeTest, SevenHoursAndTheNineHoursExcludeEachOther) {
    Pays("CP_Decoupage7hPossible=1\n");
    // Both values at 2 open CheckBox19 and CheckBox21 checked together; those two don't exclude
    // each other.
    Options({2, 2, 1, 45, false});
    auto forme = Forme();
    EXPECT_EQ(forme->height(), 278);
    Boite(*forme, "CheckBoxRepos7h").click();
    EXPECT_FALSE(Boite(*forme, "CheckBox19").isChecked());
    EXPECT_FALSE(Boite(*forme, "CheckBox21").isChecked());
    EXPECT_TRUE(forme->Modifie());
    // The exclusion works the other way too: one of the two boxes is enough to clear the 7h box.
    Boite(*forme, "CheckBox21").click();
    EXPECT_FALSE(Boite(*forme, "CheckBoxRepos7h").isChecked());
}

TEST_F(InfractionListeTest, TheContinuousDrivingOptionHidesWithItsSetting) {
    Pays("CP_HideCheckboxConduitecontinueDispoRepos=1\n");
    auto forme = Forme();
    // isVisible() is also false for a child of a hidden window, so this check relies on Forme()
    // returning a form already shown.
    EXPECT_FALSE(Boite(*forme, "CheckBox20").isVisible());
}

TEST_F(InfractionListeTest, OnlyTheCurrentRegulationsFamiliesLoadAndEveryFlagComesBack) {
    TInfractionReglementation& ue = Reglementation("UE");
    TInfractionReglementation& suisse = Reglementation("CH");
    // The last two belong to the Swiss regulation but are not among the families expected for it:
    // "IL99_CH" and the unsuffixed "IL3" must stay out, though the latter does load for "UE".
    std::vector<TInfractionListe*> familles = {&Famille(ue, "IL1", true), &Famille(ue, "IL3", false),
                                               &Famille(suisse, "IL1_CH", false), &Famille(suisse, "IL20_CH", true),
                                               &Famille(suisse, "IL99_CH", true), &Famille(suisse, "IL3", true)};
    for (TInfractionReglementation* reglementation : {&ue, &suisse}) {
        SCOPED_TRACE(reglementation->GetSystemeID());
        // The current regulation has to be set before the form opens, as the families are loaded
        // from it at that point.
        GetPoste().SetrInfractionReglementation(reglementation);
        auto forme = Forme();
        // The vectors hold pointers, so this compares the very objects, and their order as well.
        const auto attendues = reglementation == &ue ? std::vector{familles[0], familles[1]}
                                                     : std::vector{familles[2], familles[3]};
        EXPECT_EQ(forme->FamillesChargees(), attendues);
        EXPECT_EQ(Champ<QComboBox>(*forme, "ComboBoxReglementation").currentText().toStdString(),
                  reglementation->GetIntitule());
        forme->BitBtn1().click();
        // Same order as familles, with the values given at creation: Valider must neither flip the
        // loaded flags nor touch the families left out.
        const std::vector<bool> flags = {true, false, false, true, true, true};
        for (std::size_t i = 0; i < familles.size(); ++i)
            EXPECT_EQ(familles[i]->GetDetectionAFaire(), flags[i]) << familles[i]->GetSystemeID();
    }
}

TEST_F(InfractionListeTest, TheDefaultRegulationIsWrittenAtOnceAndEscapeUndoesIt) {
    TInfractionReglementation& ue = Reglementation("UE");
    TInfractionReglementation& suisse = Reglementation("CH");
    GetPoste().SetrInfractionReglementation(&ue);
    auto forme = Forme();
    auto& combo = Champ<QComboBox>(*forme, "ComboBoxReglementation");
    const int index = combo.findText(QString::fromStdString(suisse.GetIntitule()));
    combo.setCurrentIndex(index);
    // setCurrentIndex doesn't emit activated, which Qt keeps for a user's choice, so the test
    // sends the signal itself.
    emit combo.activated(index);
    // The workstation already holds the new regulation although Valider hasn't been clicked;
    // Escape therefore has something to undo.
    EXPECT_EQ(GetPoste().GetrInfractionReglementation(), &suisse);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(forme.get(), &escape);
    EXPECT_EQ(GetPoste().GetrInfractionReglementation(), &ue);
    EXPECT_FALSE(forme->isVisible());
}

}  // namespace
}  // namespace karvelon::test_InfractionListeTest
