// The control helpers' dialogs through the registry, the modal runner and the message dialog.
#include <gtest/gtest.h>

#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uDialoguesControle.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon::test_DialoguesControle {
namespace {

// Both bases are needed: the registry creates a form, and the dialogs reach its data through the
// interface. The data set is kept as is and given back, so a test sees exactly what passed
// through.
class FormeDonnees final : public TFormAncetreDetail, public IFormeDonneesControle {
public:
    using TFormAncetreDetail::TFormAncetreDetail;
    void SetDonnees(const TDonneesControle& donnees) override { donnees_ = donnees; }
    TDonneesControle Donnees() const override { return donnees_; }
    TDonneesControle donnees_;
};

// The comment is built from the file name received, so "vu X.XML" proves that the name was set
// before the comment was read.
class FormeComment final : public TFormAncetreDetail, public IFormeCommentSuppression {
public:
    using TFormAncetreDetail::TFormAncetreDetail;
    void SetNomFichier(const std::string& nom) override { nom_ = nom; }
    std::string Utilisateur() const override { return "dupont"; }
    std::string Commentaires() const override { return "vu " + nom_; }
    std::string nom_;
};

// Presses Valider or Annuler, after an optional change of the form.
struct Executeur : IExecuteurModal {
    TResultatModal Execute(TFormAncetre& forme) override {
        auto& detail = static_cast<TFormAncetreDetail&>(forme);
        // The number is written into the form before either button is pressed. It can reach the
        // caller's data only if the dialog reads the form back, which makes the cancelled case
        // meaningful.
        if (auto* donnees = dynamic_cast<FormeDonnees*>(&forme)) donnees->donnees_.SIREN = "123456789";
        (valide ? detail.BitBtn1() : detail.BitBtn2()).click();
        return ResultatModal(forme);
    }
    bool valide = true;
};

class DialoguesControleTest : public testing::FormesTest {
protected:
    DialoguesControleTest() : dialogues(&owner) { SetExecuteurModal(&executeur); }
    // The runner and the registry outlive the test. The runner must be removed before executeur is
    // destroyed, and an empty factory takes each form out of the registry.
    ~DialoguesControleTest() override {
        SetExecuteurModal(nullptr);
        EnregistreForme(kFormDonneesControle, {});
        EnregistreForme(kFormCommentSuppression, {});
    }

    QWidget owner;
    Executeur executeur;
    TDialoguesControleFormes dialogues;
};

TEST_F(DialoguesControleTest, FormsThatAreNotRegisteredAnswerNothing) {
    TDonneesControle donnees;
    TCommentSuppression comment;
    // An empty optional means that no form could be asked; a cancelled form answers false instead.
    EXPECT_EQ(dialogues.DonneesControle(donnees), std::nullopt);
    EXPECT_EQ(dialogues.CommentSuppression(comment), std::nullopt);
    // A form of another kind under the name counts as none.
    EnregistreForme(kFormCommentSuppression, [](QWidget* o) { return new TFormAncetreDetail(o); });
    EXPECT_EQ(dialogues.CommentSuppression(comment), std::nullopt);
}

TEST_F(DialoguesControleTest, FormsAreFilledRunAndReadOnlyWhenConfirmed) {
    EnregistreForme(kFormDonneesControle, [](QWidget* o) { return new FormeDonnees(o); });
    EnregistreForme(kFormCommentSuppression, [](QWidget* o) { return new FormeComment(o); });
    for (const bool valide : {false, true}) {
        executeur.valide = valide;
        TDonneesControle donnees;
        donnees.Reglementation = "AETR";
        // The optional holds the confirmation itself: false when cancelled, true when confirmed.
        EXPECT_EQ(dialogues.DonneesControle(donnees), valide);
        // After a cancel the number stays empty although the form held "123456789".
        EXPECT_EQ(donnees.SIREN, valide ? "123456789" : "");
        EXPECT_EQ(donnees.Reglementation, "AETR");
        TCommentSuppression comment{"X.XML", {}, {}};
        EXPECT_EQ(dialogues.CommentSuppression(comment), valide);
        // The comment is logged either way.
        EXPECT_EQ(comment.Utilisateur, "dupont");
        EXPECT_EQ(comment.Commentaires, "vu X.XML");
    }
    // The forms were created with owner as parent; finding none left shows that each was freed
    // after its run and not kept until the owner goes.
    EXPECT_EQ(owner.findChild<TFormAncetre*>(), nullptr);
}

TEST_F(DialoguesControleTest, QuestionIsYesNoWithNoByDefaultUnderTheApplicationTitle) {
    // The answers are used in the order given, so the first question gets yes and the second no.
    dialogs.Answer(mrYes);
    dialogs.Answer(mrNo);
    EXPECT_TRUE(dialogues.QuestionOuiNon("Supprimer ?"));
    EXPECT_FALSE(dialogues.QuestionOuiNon("Supprimer ?"));
    const TZemMessage& message = dialogs.Messages().front();
    EXPECT_EQ(message.Type, TMsgDlgType::mtConfirmation);
    EXPECT_TRUE(message.Buttons.Contains(mbYes) && message.Buttons.Contains(mbNo));
    EXPECT_EQ(message.DefaultButton, mbNo);
    EXPECT_FALSE(message.Caption.isEmpty());
    EXPECT_EQ(TakeMessages().size(), 2u);
}

}  // namespace
}  // namespace karvelon::test_DialoguesControle
