// The forms' texts follow the language: a form created after a language file is loaded shows the
// translated captions and tool tips, and its own French texts again after switching back.
#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

#include "display/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uTraductionFormes.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uLangues.h"

namespace karvelon {

// Object names are the keys of the language file: the text of bouton is looked up as
// BoutonOk.Caption in the section named after the class.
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
        // Left without an object name on purpose. The language file has a Fixe.Caption entry, and
        // the test checks that a widget's text is never used as its key.
        sansNom = new QLabel("Fixe", this);
    }
    QPushButton* bouton;
    QLabel* label;
    QLabel* sansNom;
};

// Tab pages and a list with column titles, all given in the code.
class TFormPages : public TFormAncetre {
    Q_OBJECT
public:
    TFormPages() {
        pages = new QTabWidget(this);
        pages->setObjectName("PageControl1");
        for (const char* nom : {"TabSheetUn", "TabSheetDeux"}) {
            auto* page = new QWidget(pages);
            // The page carries the name, not the tab, so a title can be found again after tabs
            // have moved.
            page->setObjectName(nom);
            // Dropping the eight letters of "TabSheet" gives the French titles: "TabSheetUn"
            // becomes "Un" and "TabSheetDeux" becomes "Deux".
            pages->addTab(page, QString(nom).mid(8));
        }
        liste = new QTreeWidget(this);
        liste->setObjectName("ListView1");
        liste->setHeaderLabels({"Contrôle", "Nom"});
    }
    QTabWidget* pages;
    QTreeWidget* liste;
};

namespace {

// Columns count from 0, so Columns.1 is the second title, "Nom", and Columns.2 points past the end
// and must do no harm. The quotes round the hint keep its trailing space.
constexpr const char* kAnglais =
    "[Language]\nName=English\nCode=ENG\n"
    "[TFormEssai]\nFormEssai.Caption=Test form\nBoutonOk.Caption=Accept\nLabelNom.Hint=\"The driver's name \"\n"
    "Fixe.Caption=Fixed\n"
    "[TFormAutre]\nLabelNom.Caption=Other\n"
    "[TFormPages]\nTabSheetDeux.Caption=Two\nListView1.Columns.1.Caption=Name\nListView1.Columns.2.Caption=None\n";

class TraductionFormesTest : public testing::GuiTest {
protected:
    TraductionFormesTest() { dossier.WriteFile("lang/eng.LNG", kAnglais); }

    karvelon::testing::TempFolder dossier;
    TFormLocalisationConst textes;
    TZemLocalizer vocabulaire;
    // Must stay the last member, because it is built from the three above it.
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
    // The form is neither rebuilt nor shown again: the original texts return on the open window,
    // so they were kept when the English ones replaced them.
    EXPECT_EQ(form.windowTitle(), "Fiche d'essai");
    EXPECT_EQ(form.bouton->text(), "Accepter");
    EXPECT_EQ(form.label->toolTip(), "Le nom du conducteur");

    ASSERT_TRUE(langues.ChargeLangue("ENG"));
    EXPECT_EQ(form.bouton->text(), "Accept");
}

// Tab titles and column titles follow too, a tab by its page wherever the page has moved.
TEST_F(TraductionFormesTest, TabTitlesAndColumnTitlesFollowTheLanguage) {
    const TTraductionFormes traduction(langues);
    TFormPages form;
    form.show();
    // Joins the tab titles, then the column titles, into one string such as
    // "Un|Deux|Contrôle|Nom".
    const auto titres = [&form] {
        QStringList t;
        for (int i = 0; i < form.pages->count(); ++i) t << form.pages->tabText(i);
        for (int c = 0; c < form.liste->columnCount(); ++c) t << form.liste->headerItem()->text(c);
        return t.join("|").toStdString();
    };
    ASSERT_TRUE(langues.ChargeLangue("ENG"));
    // "Un" and "Contrôle" have no entry in the file and keep their French text.
    EXPECT_EQ(titres(), "Un|Two|Contrôle|Name");
    ASSERT_TRUE(langues.ChargeLangue("FRA"));
    EXPECT_EQ(titres(), "Un|Deux|Contrôle|Nom");
    // "Deux" moves from index 1 to index 0. A translation tied to the index would now miss it.
    form.pages->removeTab(0);
    ASSERT_TRUE(langues.ChargeLangue("ENG"));
    EXPECT_EQ(titres(), "Two|Contrôle|Name");
}

TEST_F(TraductionFormesTest, WithoutATranslationFormsKeepTheirTexts) {
    ASSERT_TRUE(langues.ChargeLangue("ENG"));
    TFormEssai form;
    form.show();
    EXPECT_EQ(form.bouton->text(), "Accepter");
    // No TTraductionFormes is created in this test, so loading English leaves the form alone. The
    // null also shows that the objects of other tests don't stay installed after their end.
    EXPECT_EQ(GetTraductionFormes(), nullptr);
}

}  // namespace
}  // namespace karvelon

#include "TraductionFormesTest.moc"
