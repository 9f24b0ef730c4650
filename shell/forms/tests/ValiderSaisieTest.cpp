// The list ancestor over every instance of a class (Créer makes one, Annuler takes it back) and
// "Valider" writing the field being edited first: by click, by its Alt key, by the tab-strip
// button, and in the detail ancestor, with no message from the leaving step.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include <functional>
#include <string>
#include <vector>

#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/zemQtSupport.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uFormAncetreDetail.h"
#include "shell/forms/uFormAncetreListeDetail.h"

namespace karvelon::test_ValiderSaisieTest {
namespace {

// The countries: the name bound, the alpha code an unbound field the form writes itself.
class TFormPaysEssai final : public TFormAncetreListeDetail {
public:
    explicit TFormPaysEssai(TModelSpace& reference) : TFormAncetreListeDetail(nullptr, "Pays") {
        BoldListHandle().SetClass(reference, TPays::StaticClassInfo());
        intitule = MakeChild<TLocalizerBoldEdit>(this);
        intitule->SetExpression("Intitule");
        // Bound to the handle of the current element, so the field follows the selection and a
        // newly created country shows at once.
        intitule->SetBoldHandle(&BoldListHandle().CurrentHandle());
        code = MakeChild<QLineEdit>(this);
        layout()->addWidget(intitule);
        layout()->addWidget(code);
        onglets.addTab(MakeChild<QWidget>(&onglets), "Page");
        layout()->addWidget(&onglets);
        AjouteBoutonsOnglet(onglets, 80);
        SetAvecBoutonsOnglet(true);
    }
    // Null while the list has no current element; the callers that use the country need one.
    TPays* Courant() { return static_cast<TPays*>(BoldListHandle().CurrentElement()); }
    // What the checks see.
    void BitBtnValiderClick() override {
        // Recorded before the ancestor's handler runs. Both values must therefore already be in
        // the model when Valider starts, which is what the tests compare.
        vus.push_back(Courant()->GetIntitule() + "/" + Courant()->GetCodeAlpha());
        TFormAncetreListeDetail::BitBtnValiderClick();
    }

    TLocalizerBoldEdit* intitule;
    QLineEdit* code;
    // The layout makes the form its parent, but as a member it is destroyed before the form's
    // QWidget base and leaves the parent's child list by itself, so it is not deleted twice.
    QTabWidget onglets;
    std::vector<std::string> vus;

protected:
    // The ancestor calls this to bring unbound fields into the model; here it needs a current
    // country.
    void EcritChampsNonLies() override { Courant()->SetCodeAlpha(ToStdString(code->text())); }
};

class ValiderSaisieTest : public testing::FormesTest {
protected:
    std::size_t NombrePays() const { return Nombre(module->Reference(), TPays::StaticClassInfo()); }
};

TEST_F(ValiderSaisieTest, CreerOnAClassListMakesOneInstanceAndAnnulerTakesItBack) {
    TFormPaysEssai form(module->Reference());
    form.BitBtnCreerClick();
    ASSERT_EQ(NombrePays(), 1u);
    EXPECT_NE(form.Courant(), nullptr);
    EXPECT_TRUE(form.EnCreation());
    form.BitBtnAnnulerClick();
    EXPECT_EQ(NombrePays(), 0u);
    EXPECT_EQ(form.BoldListHandle().Count(), 0);
}

TEST_F(ValiderSaisieTest, ValiderWritesTheFieldBeingEditedWithoutTheLeavingMessage) {
    TFormPaysEssai form(module->Reference());
    ShowActive(form);
    const auto ongletValider = [&form] {
        // Index 1 is Valider; the strip holds Modifier, Valider and Annuler in that order.
        return form.onglets.cornerWidget(Qt::TopRightCorner)->findChildren<QPushButton*>()[1];
    };
    struct Case {
        const char* comment;
        std::function<void()> valide;
    };
    // The three ways to validate. The Alt key is sent to the edit field, which keeps the focus, so
    // no click moves it away first.
    const Case cases[] = {
        {"click", [&] { QTest::mouseClick(&form.BitBtnValider(), Qt::LeftButton); }},
        {"Alt key", [&] { QTest::keyClick(form.intitule, Qt::Key_V, Qt::AltModifier); }},
        {"tab strip", [&] { QTest::mouseClick(ongletValider(), Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        form.vus.clear();
        form.BitBtnCreerClick();
        // The first two letters give each pass its own code: "cl", "Al" and "ta".
        form.code->setText(QString::fromUtf8(c.comment).left(2));
        form.intitule->setFocus();
        form.intitule->selectAll();
        QTest::keyClicks(form.intitule, "Belgique");
        // The typed text must still be waiting in the field and not in the model, or the pass
        // would prove nothing about Valider writing it.
        ASSERT_TRUE(form.intitule->HasPendingValue());
        c.valide();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.vus.empty(); }, 2000));  // a mnemonic clicks later
        // Exactly one entry: Valider ran once and saw, on the first pass, "Belgique/cl".
        EXPECT_EQ(form.vus, std::vector<std::string>{"Belgique/" + ToStdString(form.code->text())});
        EXPECT_FALSE(GestionGlobal().GetEnEdition());
        EXPECT_TRUE(TakeMessages().empty());
    }
    // Each of the three passes created one country, and none was undone.
    EXPECT_EQ(NombrePays(), 3u);
}

class TDetailEssai final : public TFormAncetreDetail {
public:
    explicit TDetailEssai(TModelReferenceHandle& pays) {
        intitule = MakeChild<TLocalizerBoldEdit>(&Contenu());
        intitule->SetExpression("Intitule");
        intitule->SetBoldHandle(&pays);
    }
    void BitBtn1Click() override {
        // Read through the handle and not from the field, before the ancestor's handler, so it
        // shows what the model already holds.
        vu = static_cast<TPays*>(intitule->BoldHandle()->Value())->GetIntitule();
        TFormAncetreDetail::BitBtn1Click();
    }
    TLocalizerBoldEdit* intitule;
    std::string vu;
};

TEST_F(ValiderSaisieTest, TheDetailAncestorsValiderByItsAltKeyWritesTheFieldFirst) {
    TModelReferenceHandle pays;
    // The handle is declared before the dialog and so outlives the field bound to it.
    pays.SetValue(&module->Reference().Create<TPays>());
    TDetailEssai dialogue(pays);
    ShowActive(dialogue);
    dialogue.intitule->setFocus();
    QTest::keyClicks(dialogue.intitule, "Suisse");
    QTest::keyClick(dialogue.intitule, Qt::Key_V, Qt::AltModifier);
    // The Alt key triggers the button a little later, so the result can't be checked straight
    // after the key.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogue.vu.empty(); }, 2000));
    EXPECT_EQ(dialogue.vu, "Suisse");
    EXPECT_EQ(dialogue.Resultat(), TFormAncetreDetail::Valide);
}

}  // namespace
}  // namespace karvelon::test_ValiderSaisieTest
