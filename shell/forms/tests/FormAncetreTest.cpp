// The ancestor form: the list of open forms and the rights walk, the call after showing, the form
// registry, the editing discipline over the two spaces and the printing of a window.
#include <gtest/gtest.h>

#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/forms/tests/FormesFixture.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/FileOps.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uImpressionFenetre.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

// A form that counts what it is asked.
class TFormCompteur : public TFormAncetre {
    Q_OBJECT
public:
    using TFormAncetre::TFormAncetre;
    void UpdateRights() override {
        // Counted before the throw, so a call that raises is counted too.
        ++droits;
        if (leve) throw std::runtime_error("droits");
    }
    int droits = 0;
    int affichages = 0;
    bool leve = false;

protected:
    void ApresAffichage() override { ++affichages; }
};

namespace {

using testing::GuiTest;

class FormAncetreTest : public GuiTest {};

TEST_F(FormAncetreTest, FormsAreListedFromConstructionToDestruction) {
    // Other forms may already be listed, so the sizes are compared with this starting value.
    const std::size_t avant = TFormAncetre::ListeFormsAncetre().size();
    auto a = std::make_unique<TFormCompteur>();
    {
        // The child lives on the stack inside its own block, so it is destroyed before its parent
        // and the parent does not delete it a second time.
        TFormCompteur b(a.get());
        EXPECT_EQ(TFormAncetre::ListeFormsAncetre().size(), avant + 2);
        EXPECT_EQ(TFormAncetre::ListeFormsAncetre().back(), &b);
        EXPECT_EQ(b.NomClasseForme(), "TFormCompteur");
        EXPECT_TRUE(b.SetModeConsultation(true));
        EXPECT_TRUE(b.SaisieValide());
    }
    EXPECT_EQ(TFormAncetre::ListeFormsAncetre().size(), avant + 1);
    // The global state holds a plain pointer to the form; destroying the form must clear it, or it
    // would dangle.
    GestionGlobal().SetFormCourante(a.get());
    a.reset();
    EXPECT_EQ(TFormAncetre::ListeFormsAncetre().size(), avant);
    EXPECT_EQ(GestionGlobal().GetFormCourante(), nullptr);  // the embedded form went
}

TEST_F(FormAncetreTest, AFormWhoseRightsRaiseLeavesTheWalk) {
    TFormCompteur premiere;
    TFormCompteur seconde;
    TFormCompteur troisieme;
    seconde.leve = true;
    MajDroitsFormulaires();
    EXPECT_EQ(premiere.droits, 1);
    EXPECT_EQ(seconde.droits, 1);
    // This form comes after the one that raises, so a count of 1 shows that the walk goes on and
    // skips no form when one is removed.
    EXPECT_EQ(troisieme.droits, 1);
    MajDroitsFormulaires();
    EXPECT_EQ(premiere.droits, 2);
    // The form still exists but was taken off the list, so its count stays at 1 in the second
    // walk.
    EXPECT_EQ(seconde.droits, 1);  // no longer in the list
    EXPECT_EQ(troisieme.droits, 2);
    const auto& liste = TFormAncetre::ListeFormsAncetre();
    EXPECT_EQ(std::find(liste.begin(), liste.end(), &seconde), liste.end());
}

TEST_F(FormAncetreTest, ShowingSetsTheToolTipPauseAndIsFollowedByOneCallFromTheEventLoop) {
    TFormCompteur form;
    auto* label = new QLabel("Nom", &form);
    form.show();
    // The label was created before the showing, with no duration of its own; showing the form
    // gives it 30000 ms, that is 30 seconds.
    EXPECT_EQ(label->toolTipDuration(), 30000);
    // The call waits for the event loop, so nothing has happened when show() returns.
    EXPECT_EQ(form.affichages, 0);
    ProcessEvents();
    EXPECT_EQ(form.affichages, 1);
    form.hide();
    form.show();
    ProcessEvents();
    // Each new showing brings one more call, not only the first.
    EXPECT_EQ(form.affichages, 2);
    // The form is destroyed between the showing and the event loop, while its call is still
    // pending.
    auto detruite = std::make_unique<TFormCompteur>();
    detruite->show();
    detruite.reset();
    ProcessEvents();  // nothing is called on a destroyed form
}

TEST_F(FormAncetreTest, EachShowingAsksTheMainWindowForItsRightsOnceFromTheEventLoop) {
    int majs = 0;
    SetReponseMajDroits([&] { ++majs; });
    TFormCompteur form;
    form.show();
    EXPECT_EQ(majs, 0);  // posted, not sent
    ProcessEvents();
    EXPECT_EQ(majs, 1);
    form.hide();
    form.show();
    ProcessEvents();
    EXPECT_EQ(majs, 2);
    auto detruite = std::make_unique<TFormCompteur>();
    detruite->show();
    // The request posted by this showing goes away with the form, so the count stays at 2.
    detruite.reset();
    ProcessEvents();
    EXPECT_EQ(majs, 2);  // dropped with its form
    // This withdraws the lambda, which refers to the local majs, and then shows that a showing
    // with no reply installed does no harm.
    SetReponseMajDroits({});
    form.hide();
    form.show();
    ProcessEvents();
    EXPECT_EQ(majs, 2);
}

TEST_F(FormAncetreTest, TheRegistryCreatesRegisteredFormsWithTheirOwner) {
    QWidget owner;
    // An unknown name gives null rather than an error, so callers must test the result.
    EXPECT_EQ(CreeForme("TFormInconnue", &owner), nullptr);
    EnregistreForme("TFormCompteur", [](QWidget* parent) { return new TFormCompteur(parent); });
    EXPECT_TRUE(FormeEnregistree("TFormCompteur"));
    const std::vector<std::string> noms = FormesEnregistrees();
    EXPECT_NE(std::find(noms.begin(), noms.end(), "TFormCompteur"), noms.end());
    TFormAncetre* form = CreeForme("TFormCompteur", &owner);
    ASSERT_NE(form, nullptr);
    // The owner becomes the parent and frees the form, so the test does not delete it.
    EXPECT_EQ(form->parentWidget(), &owner);
    // An empty factory removes the name: it must vanish from both the lookup and the list of
    // names.
    EnregistreForme("TFormCompteur", {});
    EXPECT_FALSE(FormeEnregistree("TFormCompteur"));
    const std::vector<std::string> restants = FormesEnregistrees();
    EXPECT_EQ(std::find(restants.begin(), restants.end(), "TFormCompteur"), restants.end());
}

// ---- the two spaces ----

class DeuxModelesTest : public testing::FormesTest {};

TEST_F(DeuxModelesTest, CancellingUndoesBothSpacesAndValidatingSavesBoth) {
    // Called before the undo point is set, so anything it adds to the reference space is not part
    // of what is undone.
    GetPoste(module->Reference());
    PoseAnnulationModeles();
    module->Reference().Create<TPays>();
    module->Controle().Create<TControle>();
    AnnuleModeles();
    EXPECT_EQ(Nombre(module->Reference(), TPays::StaticClassInfo()), 0u);
    EXPECT_EQ(Nombre(module->Controle(), TControle::StaticClassInfo()), 0u);

    // A new undo point is set for the second half, since the first was used by the cancellation.
    PoseAnnulationModeles();
    module->Reference().Create<TPays>();
    module->Controle().Create<TControle>();
    ValideModeles();
    // The order matters here: the control is validated before the reference data. The recorder
    // notes each call and then really saves, which is why both files exist below.
    EXPECT_EQ(validations.ordre, (std::vector<std::string>{"controle", "referentiel"}));
    EXPECT_TRUE(std::filesystem::exists(module->GetControleXMLFileName()));
    EXPECT_TRUE(std::filesystem::exists(module->NomFichierReference()));
    AnnuleModeles();  // nothing left to undo
    // The country survives the undo because validating made it permanent.
    EXPECT_EQ(Nombre(module->Reference(), TPays::StaticClassInfo()), 1u);
}

// ---- printing ----

TEST(ImpressionTest, ThePrintedRectangleIsNinetyPercentCentred) {
    // Each rectangle is left, top, width and height. Sizes are cut to whole numbers and half the
    // rest becomes the margin: 999 gives 899 and (999 - 899) / 2 = 50; 101 gives 90 and 11 / 2 =
    // 5. An empty window gives an empty rectangle.
    const std::tuple<int, int, TRectangleImpression> cases[] = {
        {1000, 2000, {50, 100, 900, 1800}},
        {999, 101, {50, 5, 899, 90}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& [largeur, hauteur, attendu] : cases)
        EXPECT_EQ(RectangleImpression(largeur, hauteur), attendu) << largeur << "x" << hauteur;
}

class DialogueTest : public IDialogueImpression {
public:
    explicit DialogueTest(std::string fichier) : fichier_(std::move(fichier)) { SetDialogueImpression(this); }
    ~DialogueTest() override { SetDialogueImpression(nullptr); }
    // Stands in for the print dialog by sending the output to a PDF file. The printer is set up
    // even when the answer is a refusal, so a missing file shows that the caller obeyed the answer
    // and not that the printer had no target.
    bool Execute(QPrinter& printer) override {
        ++appels;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(fichier_));
        printer.setPageSize(QPageSize(QPageSize::A4));
        return accepte;
    }
    bool accepte = true;
    int appels = 0;

private:
    std::string fichier_;
};

// The page box of the PDF's first page: "0 0 842 595" in landscape A4.
std::string BoitePage(const std::string& pdf) {
    const std::size_t debut = pdf.find("/MediaBox [");
    if (debut == std::string::npos) return {};
    const std::size_t fin = pdf.find(']', debut);
    // The 11 skips "/MediaBox [" itself, leaving only the four numbers up to the bracket.
    return pdf.substr(debut + 11, fin - debut - 11);
}

TEST_F(FormAncetreTest, AWideFormPrintsInLandscapeAndACancelledDialogPrintsNothing) {
    karvelon::testing::TempFolder temp;
    const std::string pdf = temp.File("form.pdf");
    DialogueTest dialogue(pdf);
    TFormCompteur form;
    // Wider than high, which must select landscape; the size is reversed further down for
    // portrait.
    form.resize(400, 200);
    new QLabel("Contrôle", &form);

    dialogue.accepte = false;
    EXPECT_FALSE(ImprimeFenetre(form, "Titre"));
    EXPECT_FALSE(std::filesystem::exists(pdf));

    dialogue.accepte = true;
    form.ImprimeFormulaire("Fiche contrôle");
    const std::string large = platform::ReadFileBounded(pdf, 1 << 24);
    EXPECT_NE(BoitePage(large).find("842"), std::string::npos) << BoitePage(large);
    // The width precedes the height in the box, so comparing the positions of 842 and 595 tells
    // the orientation.
    EXPECT_LT(BoitePage(large).find("842"), BoitePage(large).find("595"));

    // The same file is printed again, so the earlier landscape page is replaced before it is read.
    form.resize(200, 400);
    EXPECT_TRUE(ImprimeFenetre(form, ""));
    const std::string haut = platform::ReadFileBounded(pdf, 1 << 24);
    EXPECT_LT(BoitePage(haut).find("595"), BoitePage(haut).find("842"));
    // One refused dialog and two accepted ones: each print asks again.
    EXPECT_EQ(dialogue.appels, 3);
}

// A window without any text: only the title can bring a font into the PDF.
TEST_F(FormAncetreTest, AnEmptyTitlePrintsNoHeaderLine) {
    karvelon::testing::TempFolder temp;
    const std::string pdf = temp.File("vide.pdf");
    DialogueTest dialogue(pdf);
    TFormCompteur form;
    form.resize(300, 200);
    // The titled print comes first and shows that a title does embed a font, so the absence of one
    // with the empty title is a real result. Both prints use the same file, read after each.
    for (const auto& [titre, police] : {std::pair{std::string("Titre"), true}, {std::string(), false}}) {
        ASSERT_TRUE(ImprimeFenetre(form, titre));
        const std::string contenu = platform::ReadFileBounded(pdf, 1 << 24);
        EXPECT_EQ(contenu.find("/FontFile") != std::string::npos, police) << titre;
    }
}

}  // namespace
}  // namespace karvelon

#include "FormAncetreTest.moc"
