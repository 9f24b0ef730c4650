// The forms' texts follow the language: a form created after a language file is loaded shows the
// translated captions and tool tips, and its own French texts again after switching back.
#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "display/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uTraductionFormes.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uLangues.h"

namespace karvelon {

class TFormEssai : public TFormAncetre {
    Q_OBJECT
public:
    TFormEssai() {
        setObjectName("FormEssai");
        setWindowTitle("Fiche d'essai");
        bouton = new QPushButton("Accepter", this);
        bouton->setObjectName("BoutonOk");
        label = new QLabel("Nom", this);
        label->setObjectName("LabelNom");
        label->setToolTip("Le nom du conducteur");
        sansNom = new QLabel("Fixe", this);
    }
    QPushButton* bouton;
    QLabel* label;
    QLabel* sansNom;
};

namespace {

constexpr const char* kAnglais =
    "[Language]\nName=English\nCode=ENG\n"
    "[TFormEssai]\nFormEssai.Caption=Test form\nBoutonOk.Caption=Accept\nLabelNom.Hint=\"The driver's name \"\n"
    "Fixe.Caption=Fixed\n"
    "[TFormAutre]\nLabelNom.Caption=Other\n";

class TraductionFormesTest : public testing::GuiTest {
protected:
    TraductionFormesTest() { dossier.WriteFile("lang/eng.LNG", kAnglais); }

    karvelon::testing::TempFolder dossier;
    TFormLocalisationConst textes;
    TZemLocalizer vocabulaire;
    TGestionLangues langues{textes, vocabulaire, dossier.Path()};
};

TEST_F(TraductionFormesTest, FormsTakeTheCurrentLanguageAndGoBackToFrench) {
    const TTraductionFormes traduction(langues);
    ASSERT_TRUE(langues.ChargeLangue("ENG"));
    TFormEssai form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Test form");
    EXPECT_EQ(form.bouton->text(), "Accept");
    EXPECT_EQ(form.label->text(), "Nom");  // the other form's section is not this one's
    EXPECT_EQ(form.label->toolTip(), "The driver's name ");
    EXPECT_EQ(form.sansNom->text(), "Fixe");

    ASSERT_TRUE(langues.ChargeLangue("FRA"));
    EXPECT_EQ(form.windowTitle(), "Fiche d'essai");
    EXPECT_EQ(form.bouton->text(), "Accepter");
    EXPECT_EQ(form.label->toolTip(), "Le nom du conducteur");

    ASSERT_TRUE(langues.ChargeLangue("ENG"));
    EXPECT_EQ(form.bouton->text(), "Accept");
}

TEST_F(TraductionFormesTest, WithoutATranslationFormsKeepTheirTexts) {
    ASSERT_TRUE(langues.ChargeLangue("ENG"));
    TFormEssai form;
    form.show();
    EXPECT_EQ(form.bouton->text(), "Accepter");
    EXPECT_EQ(GetTraductionFormes(), nullptr);
}

}  // namespace
}  // namespace karvelon

#include "TraductionFormesTest.moc"
