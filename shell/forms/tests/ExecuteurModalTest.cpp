// Forms shown modally: the program's runner (a window-modal window over its owner, ended by the
// form's closing) and a runner installed by a test; and the main window a test installs.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uFormAncetreListeDetail.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {
namespace {

constexpr const char* kClasseDetail = "TFormDetailModal";
constexpr const char* kClasseListe = "TFormListeModale";

class ExecuteurModalTest : public testing::FormesTest {
protected:
    ExecuteurModalTest() {
        owner.setWindowTitle("Karvelon");
        EnregistreForme(kClasseDetail, [](QWidget* o) { return new TFormAncetreDetail(o); });
        // The list form needs a title as well as a parent, so the factory supplies it.
        EnregistreForme(kClasseListe, [](QWidget* o) { return new TFormAncetreListeDetail(o, "Liste"); });
    }
    // Registrations are global, so empty factories remove these two names before the next test.
    ~ExecuteurModalTest() override {
        EnregistreForme(kClasseDetail, {});
        EnregistreForme(kClasseListe, {});
    }
    // What the program's loop does once the form shows: the form the owner holds.
    void Pendant(std::function<void(TFormAncetre&)> action) {
        // The zero delay queues the action until an event loop runs, which happens inside
        // MontreModal. It must therefore be called before the form is shown. With owner as
        // context, the action is dropped if the owner is destroyed first.
        QTimer::singleShot(0, &owner, [this, action = std::move(action)] {
            TFormAncetre* forme = owner.findChild<TFormAncetre*>();
            ASSERT_NE(forme, nullptr);
            action(*forme);
        });
    }

    QWidget owner;
};

TEST_F(ExecuteurModalTest, TheProgramsRunnerShowsAWindowModalFormUntilItCloses) {
    struct Case {
        const char* classe;
        std::function<void(TFormAncetre&)> action;
        TResultatModal attendu;
    };
    // The two buttons of the detail form give two different results. The list form sets none when
    // closed, and the last case destroys the form while it is shown: the runner must then return
    // Aucun without touching the form again.
    const Case cases[] = {
        {kClasseDetail, [](TFormAncetre& f) { static_cast<TFormAncetreDetail&>(f).BitBtn1().click(); },
         TFormAncetreDetail::Valide},
        {kClasseDetail, [](TFormAncetre& f) { static_cast<TFormAncetreDetail&>(f).BitBtn2().click(); },
         TFormAncetreDetail::Annule},
        {kClasseListe, [](TFormAncetre& f) { static_cast<TFormAncetreListeDetail&>(f).BitBtnFermer().click(); },
         TFormAncetreDetail::Aucun},
        {kClasseListe, [](TFormAncetre& f) { f.deleteLater(); }, TFormAncetreDetail::Aucun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classe);
        bool vue = false;
        // Capturing locals by reference works because MontreModal does not return before the form
        // has closed. The flag vue shows that the action ran, since its checks would otherwise be
        // skipped silently.
        Pendant([&](TFormAncetre& forme) {
            vue = true;
            EXPECT_TRUE(forme.isWindow());
            EXPECT_TRUE(forme.isVisible());
            EXPECT_EQ(forme.windowModality(), Qt::WindowModal);
            // The form has no title of its own; it takes the one given to owner in the fixture.
            EXPECT_EQ(forme.windowTitle(), "Karvelon");
            c.action(forme);
        });
        EXPECT_EQ(MontreModal(c.classe, &owner), c.attendu);
        EXPECT_TRUE(vue);
        EXPECT_EQ(owner.findChild<TFormAncetre*>(), nullptr);  // freed
    }
}

TEST_F(ExecuteurModalTest, AFormThatStaysOnTopKeepsItUnderTheProgramsRunner) {
    // The form is a local with a parent: being declared in the test, it is destroyed before owner
    // and leaves its list of children. The parent is also what lets Pendant find it.
    TFormAncetreDetail forme(&owner);
    forme.setWindowFlag(Qt::WindowStaysOnTopHint);
    Pendant([](TFormAncetre& f) {
        EXPECT_TRUE(f.isWindow());
        EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        static_cast<TFormAncetreDetail&>(f).BitBtn2().click();
    });
    EXPECT_EQ(MontreModal(forme), TFormAncetreDetail::Annule);
}

// Drives the form instead of showing it.
struct ExecuteurTest final : IExecuteurModal {
    ExecuteurTest() { SetExecuteurModal(this); }
    ~ExecuteurTest() override { SetExecuteurModal(nullptr); }
    ExecuteurTest(const ExecuteurTest&) = delete;
    ExecuteurTest& operator=(const ExecuteurTest&) = delete;
    TResultatModal Execute(TFormAncetre& forme) override {
        // A QPointer becomes null when its form is destroyed, so the test can tell later whether
        // the caller freed the form.
        executees.push_back(&forme);
        static_cast<TFormAncetreDetail&>(forme).BitBtn2Click();
        return ResultatModal(forme);
    }
    std::vector<QPointer<TFormAncetre>> executees;
};

TEST_F(ExecuteurModalTest, AnInstalledRunnerTakesTheFormsAndTheCallerKeepsTheOneItMade) {
    ExecuteurTest executeur;
    EXPECT_EQ(MontreModal(kClasseDetail, &owner), TFormAncetreDetail::Annule);
    // An unknown class gives Aucun without calling the runner, hence the single form counted
    // below.
    EXPECT_EQ(MontreModal("TFormInconnue", &owner), TFormAncetreDetail::Aucun);
    ASSERT_EQ(executeur.executees.size(), 1u);
    // A form created by its class name belongs to MontreModal, which has freed it by now.
    EXPECT_TRUE(executeur.executees[0].isNull());

    // A form passed by reference stays with its caller: its result can still be read after the
    // run, and it was never shown because the installed runner only clicks.
    TFormAncetreDetail forme;
    EXPECT_EQ(MontreModal(forme), TFormAncetreDetail::Annule);
    EXPECT_FALSE(forme.isVisible());
    EXPECT_EQ(forme.Resultat(), TFormAncetreDetail::Annule);
}

TEST(FenetrePrincipaleTest, ATestInstallsAFakeThatAnswersOnlyWhatItOverrides) {
    struct Fenetre final : IFenetrePrincipale {
        bool ControleOuvert() const override { return true; }
    } fake;
    EXPECT_EQ(GetFenetrePrincipale(), nullptr);
    SetFenetrePrincipale(&fake);
    EXPECT_TRUE(GetFenetrePrincipale()->ControleOuvert());
    // The fake overrides neither this method nor the next; null and false are the answers of the
    // interface itself.
    EXPECT_EQ(GetFenetrePrincipale()->HandleControle(), nullptr);
    EXPECT_FALSE(GetFenetrePrincipale()->RelanceApplication());
    // The fake is a local variable, so its pointer must be withdrawn before the test ends.
    SetFenetrePrincipale(nullptr);
}

}  // namespace
}  // namespace karvelon
