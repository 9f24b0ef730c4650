// The disc-image form over a scripted view: which images it loads, what it asks the view, the
// events it relays, the zooms reset once shown, closing and its placement.
#include <array>

#include <QtWidgets/QPushButton>

#include "acquisition/disc/gui/tests/VueScriptee.h"
#include "acquisition/disc/gui/uFormAffichageImageDisque.h"
#include "display/controls/zemQtSupport.h"
#include "display/testing/GuiTest.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"

namespace karvelon {
namespace {

using testing::VueScriptee;

class FormAffichageImageDisqueTest : public testing::GuiTest {
protected:
    FormAffichageImageDisqueTest() {
        // The settings go to a file in the temporary folder, so forms opened here neither read nor
        // change the user's own window placements.
        platform::SetSettingsStorePath(platform::SettingsScope::User, folder.File("user/registry.ini"));
    }
    // Runs before the members are destroyed, so the store no longer points into the folder when
    // that goes.
    ~FormAffichageImageDisqueTest() override { platform::SetSettingsStorePath(platform::SettingsScope::User, {}); }

    // The form calls the function it is given to build its view, which is how vue gets set. It
    // then refers to the view of the latest form, so use it only after this call and while that
    // form lives.
    std::unique_ptr<TFormAffichageImageDisque> Form(char brand, const std::string& fichier) {
        return std::make_unique<TFormAffichageImageDisque>(nullptr, brand, fichier, [this](QWidget& parent) {
            vue = MakeChild<VueScriptee>(&parent);
            return vue;
        });
    }

    testing::TempFolder folder;
    VueScriptee* vue = nullptr;
};

TEST_F(FormAffichageImageDisqueTest, TheImagesAreNamedAfterTheDiscFile) {
    const std::string metadata = folder.WriteFile("Disk_12_metadata.ini", "[DOCUMENT-TACHOGRAPH_SHEET]\n");
    folder.WriteFile("Disk_12_FRONT.jpg", "F");
    folder.WriteFile("Scan_12_metadata.ini", "");
    auto form = Form('K', metadata);
    ASSERT_EQ(vue->chargements.size(), 1u);
    // The name on disk is in capitals and comes back that way, while the back image, for which no
    // file was written, is still passed under a lower-case name.
    EXPECT_EQ(vue->chargements[0][0], folder.File("Disk_12_FRONT.jpg"));
    EXPECT_EQ(vue->chargements[0][1], folder.File("Disk_12_back.jpg"));
    EXPECT_EQ(vue->chargements[0][2], "K");
    EXPECT_EQ(form->windowTitle(), "Images disque");
    struct Case {
        const char* fichier;
        std::size_t chargements;
    } cases[] = {{"Disk_13_metadata.ini", 0}, {"Scan_12_metadata.ini", 0}, {"disk_12_Metadata.INI", 1}};
    for (const Case& c : cases) {
        // CreateImage takes no brand code, so the view receives a blank. The form lives until the
        // end of the loop body, which keeps vue valid for the checks.
        const auto autre = TFormAffichageImageDisque::CreateImage(nullptr, folder.File(c.fichier), [this](QWidget& parent) {
            vue = MakeChild<VueScriptee>(&parent);
            return vue;
        });
        EXPECT_EQ(vue->chargements.size(), c.chargements) << c.fichier;
        if (c.chargements > 0) {
            EXPECT_EQ(vue->chargements[0][2], " ") << "blank brand code";
        }
    }
}

TEST_F(FormAffichageImageDisqueTest, AsksTheViewAndRelaysItsEvents) {
    auto form = Form(' ', folder.File("none"));
    EXPECT_EQ(form->QueryControl(128, "confp6.ini"), "C,360,510,120;");
    // The question reaches the view once, with code and text unchanged.
    EXPECT_EQ(vue->questions, std::vector<std::string>{"128 confp6.ini"});
    std::vector<std::string> relayes;
    form->OnSelectionChange = [&](int i) { relayes.push_back("selection " + std::to_string(i)); };
    form->OnSegmentSizeChange = [&](int i, bool debut, int m) {
        relayes.push_back("limite " + std::to_string(i) + " " + std::to_string(debut) + " " + std::to_string(m));
    };
    form->OnSegmentDivide = [&](int i) { relayes.push_back("divise " + std::to_string(i)); };
    form->OnActivityTypeChange = [&](int i, char l) { relayes.push_back("type " + std::to_string(i) + l); };
    form->OnActivityInsertion = [&](int a, int c) {
        relayes.push_back("insertion " + std::to_string(a) + " " + std::to_string(c));
    };
    form->OnManualCenter = [&] { relayes.push_back("centre"); };
    // Calling the view's own callbacks takes the place of gestures: they work only if the form has
    // filled them in. The values differ from call to call, so a swapped argument or event would
    // show.
    vue->OnSelectionChange(2);
    vue->OnSegmentSizeChange(1, true, 400);
    vue->OnSegmentDivide(3);
    vue->OnActivityTypeChange(0, 'T');
    vue->OnActivityInsertion(600, 630);
    vue->OnManualCenter();
    EXPECT_EQ(relayes, (std::vector<std::string>{"selection 2", "limite 1 1 400", "divise 3", "type 0T",
                                                 "insertion 600 630", "centre"}));
    form->OnManualCenter = nullptr;
    // Calling an empty std::function throws, so the form has to test its handler when the event
    // arrives, not just when it connects to the view.
    vue->OnManualCenter();  // no handler: nothing
}

TEST_F(FormAffichageImageDisqueTest, ShownModallyWithBothZoomsBackToZero) {
    auto form = Form(' ', folder.File("none"));
    int zoomsPendant = -1;
    // This function takes the place of the modal run, and its result 2 is what ShowImages returns.
    // The zooms are added up before pending events are processed, so they still have the view's
    // starting values, 120 together; processing the events then lets the reset happen.
    form->Montre = [&](TFormAffichageImageDisque& shown) {
        zoomsPendant = shown.Vue().frontZoom() + shown.Vue().backZoom();
        ProcessEvents();
        return 2;
    };
    EXPECT_EQ(form->ShowImages(), 2);
    EXPECT_EQ(zoomsPendant, 120) << "reset only once the form runs";
    EXPECT_EQ(vue->front, 0);
    EXPECT_EQ(vue->back, 0);
}

TEST_F(FormAffichageImageDisqueTest, TheCloseButtonHidesAModelessFormAndItsPlacementIsKept) {
    auto form = Form(' ', folder.File("none"));
    int fermetures = 0;
    form->OnFerme = [&] { ++fermetures; };
    form->setGeometry(40, 50, 610, 420);
    form->show();
    ProcessEvents();
    form->BitBtnFermer->click();
    EXPECT_FALSE(form->isVisible());
    // The button only hides the form; OnFerme is kept for a real close, as the second showing
    // proves.
    EXPECT_EQ(fermetures, 0);
    form->show();
    form->close();
    EXPECT_EQ(fermetures, 1);
    platform::SettingsStore store;
    // The key is the common root followed by the form's name, the same path PlacementFormulaire
    // builds.
    ASSERT_TRUE(store.OpenKey("Software\\ZEM\\TORVA\\FormAffichageImageDisque", false));
    EXPECT_EQ(store.ReadInteger("Width"), 610);
    // A second form takes the kept size as soon as it is built, before it is ever shown.
    const auto suivante = Form(' ', folder.File("none"));
    EXPECT_EQ(suivante->width(), 610);
    EXPECT_EQ(suivante->height(), 420);
}

}  // namespace
}  // namespace karvelon
