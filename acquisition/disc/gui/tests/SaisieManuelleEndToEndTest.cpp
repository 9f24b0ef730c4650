// A manual-entry source whose request runs the entry form: the disc read by the (fake) scanner
// program, or read off a disc image, becomes the source's document and a reading again.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "acquisition/disc/EnregistreDisque.h"
#include "acquisition/disc/gui/tests/SaisieManuelleFixture.h"
#include "acquisition/disc/gui/tests/VueScriptee.h"
#include "acquisition/disc/gui/uDemandeImageDisque.h"
#include "acquisition/disc/gui/uFormAffichageImageDisque.h"
#include "display/controls/zemQtSupport.h"
#include "acquisition/disc/gui/uDemandeSaisieManuelle.h"
#include "display/entry/zemActiviteScrollBoxs.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/EventScript.h"

namespace karvelon {
namespace {

// Runs the chain from source to reading. The source asks demande for an entry, demande shows the
// form, and the document that comes out is parsed back into lecture. A test sets
// demande.AvantAffichage before it calls Lit, since the form is created and closed inside that
// call.
class SaisieManuelleEndToEnd : public testing::SaisieManuelleTest {
protected:
    SaisieManuelleEndToEnd() {
        // The clock is pinned, so nothing the source derives from the current time can differ
        // between two runs.
        source.Horloge = [] { return EncodeDateTime(2026, 3, 5, 14, 7, 9); };
        // The event list comes back through a reference to a pointer, along with the date and the
        // annex. Libere is called only from OnEndExecute, so the list stays with the request until
        // the source says it has finished.
        source.OnStartExecute = [this](TzemSourceSaisieManuelle& s, TDateTime& date, TEventList*& list,
                                       TDataAnnexeSaisieManuelle& annexe) { demande.Execute(s, date, list, annexe); };
        source.OnEndExecute = [this](TzemSourceSaisieManuelle&) { demande.Libere(); };
    }
    // The source's forced read on the script's day; the document read back into a reading.
    bool Lit(TsourceSpecificInfo* info = nullptr) {
        // ReadData writes into this stream and FillLectureXML reads the same stream from its
        // start. If the read gives nothing, Lit returns false before the parsing and lecture keeps
        // what it held.
        std::stringstream document;
        TDateTime date = testing::DefaultScriptBase();
        if (!source.ReadData(true, {&document, nullptr}, 0, 0, info, date)) return false;
        TzemAnalyse analyse;
        return analyse.FillLectureXML(nullptr, document, &lecture);
    }
    // Events of other kinds fail the cast and are skipped. Each activity becomes its type's name
    // and its GMT limits, such as "conduite 06:00-08:30". The fixture turns local time off, and
    // the expected texts are the entered times themselves.
    std::vector<std::string> Activites() const {
        std::vector<std::string> lignes;
        const TEventList& events = lecture.Getevents();
        for (int i = 0; i < events.GetCount(); ++i)
            if (const auto* a = dynamic_cast<const TEventActivite*>(events.GetItem(i)))
                lignes.push_back(ActiviteTypeToStr(a->GetTypeActivite()) + " " +
                                 testing::FormatScriptTime(a->GetstartDateGMT()) + "-" +
                                 testing::FormatScriptTime(a->GetendDateGMT()));
        return lignes;
    }

    TzemSourceSaisieManuelle source;
    TDemandeSaisieManuelle demande;
    TzemLecture lecture;
};

TEST_F(SaisieManuelleEndToEnd, ADiscReadByTheScannerBecomesAReading) {
    // Limits are minutes of the day: 360 is 06:00, 510 is 08:30 and 600 is 10:00, which are the
    // times expected in the reading below.
    std::vector<TPeriodeExport> periodes = {{.TypeActivite = 'C', .Debut = 360, .Fin = 510, .Km = 120},
                                            {.TypeActivite = 'T', .Debut = 510, .Fin = 600}};
    SaveActivitesDBF(folder.File("FIXTURE.DBF"), periodes);
    // The program installed as the scanner follows this script. It copies the prepared table to
    // QXMEM.DBF and ends with code 0, so the periods reach the form through a file and not through
    // memory.
    InstalleScanner("copy FIXTURE.DBF QXMEM.DBF\nexit 0\n");
    source.ModeLumo7 = true;
    source.ModeLumo7Str = "4A";
    // Montre takes the place of the form's modal run, so no user is needed. It shows the form,
    // presses the buttons and returns the modal result they left.
    demande.AvantAffichage = [this](TFormSaisieManuelle& form) {
        form.Montre = [this](TFormSaisieManuelle& f) {
            ShowActive(f);
            // The reading must come before the validation, because Valider takes the lines that
            // this click put in the grid.
            f.BitBtnLectureAuto->click();
            f.BitBtnValider->click();
            return f.ModalResult();
        };
    };
    ASSERT_TRUE(Lit());
    EXPECT_EQ(source.GetLastDocument().find("<isresume>true</isresume>") != std::string::npos, true);
    EXPECT_EQ(Activites(), (std::vector<std::string>{"conduite 06:00-08:30", "travail 08:30-10:00"}));
}

// A disc image read off its scripted view: the request travels in the reading's information, the
// entry ends with the image's result.
class SaisieImageEndToEnd : public SaisieManuelleEndToEnd {
protected:
    // The image's path uses folder, a base class member that is already built. The image must in
    // turn exist before demandeImage, which the order of the member declarations ensures.
    SaisieImageEndToEnd()
        : image(folder.File("Disk_3_metadata.ini"), 0, testing::DefaultScriptBase(), "", ""), demandeImage(image) {
        info.DemandeImageDisque = &demandeImage;
        image.Resultat = 7;
        demande.AvantAffichage = [this](TFormSaisieManuelle& form) {
            // The factory has to be in place before the form is shown, since the image mode asks
            // for its view while the events after ShowActive are processed.
            form.FabriqueVueImages = [this](QWidget& parent) {
                vue = MakeChild<testing::VueScriptee>(&parent);
                vue->reponse = "C,360,510,120;T,510,600,0;";
                return vue;
            };
            form.Montre = [this](TFormSaisieManuelle& f) {
                ShowActive(f);
                ProcessEvents();  // the image mode starts
                // What the tests compare is copied here, while the form is open. The view and its
                // form are gone when Lit returns, so reading through vue at that point would use a
                // dead pointer.
                vueOuverte = f.FormImagesDisque() != nullptr && f.btnPlateViews->isVisible();
                if (vue != nullptr) questions = vue->questions;
                if (f.FormImagesDisque() != nullptr) titre = f.FormImagesDisque()->windowTitle().toStdString();
                if (pendant) pendant(f);
                bouton(f)->click();
                return f.ModalResult();
            };
        };
    }

    TImageDiskData image;
    TzemDemandeImageDisque demandeImage;
    TsourceSpecificInfoSaisieManuelle info;
    testing::VueScriptee* vue = nullptr;  // released with the image form when the entry closes
    std::vector<std::string> questions;
    std::string titre;
    bool vueOuverte = false;
    std::function<void(TFormSaisieManuelle&)> pendant;  // run before the button is pressed
    std::function<QPushButton*(TFormSaisieManuelle&)> bouton = [](TFormSaisieManuelle& f) { return f.BitBtnValider; };
};

// The scripted answer gives the same minutes as the scanner's table, so both ways in must end in
// the same reading. Comparing the whole list of questions also checks that the view was asked just
// once.
TEST_F(SaisieImageEndToEnd, ValiderReadsTheImagesSegments) {
    ASSERT_TRUE(Lit(&info));
    EXPECT_TRUE(vueOuverte);
    EXPECT_EQ(image.Resultat, TImageDiskData::kLu);
    EXPECT_EQ(Activites(), (std::vector<std::string>{"conduite 06:00-08:30", "travail 08:30-10:00"}));
    EXPECT_EQ(questions, std::vector<std::string>{"128 confp6.ini"});
    EXPECT_EQ(titre, "Diagramblad - 02/03/2026");
}

TEST_F(SaisieImageEndToEnd, AMalformedAnswerShowsItsBoxAndTheFormStaysUsable) {
    // An ASSERT that fails in here leaves only this lambda. Montre still presses the button
    // afterwards, so the form closes and the entry ends.
    pendant = [this](TFormSaisieManuelle& f) {
        const std::vector<std::string> messages = TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        // The first 17 characters are the fixed prefix, including its last space. The detail that
        // follows it is left open.
        EXPECT_EQ(messages[0].substr(0, 17), "EXCEPTION HSDI : ");
        EXPECT_TRUE(f.btnPlateViews->isVisible());
        Saisit(f, {{"06:00", "07:00", atTravail}});
    };
    // The capture copies the fixture's callback before the assignment replaces it. It has to run
    // first, because it sets FabriqueVueImages itself and would otherwise overwrite the factory
    // given here.
    demande.AvantAffichage = [this, suite = demande.AvantAffichage](TFormSaisieManuelle& form) {
        suite(form);
        form.FabriqueVueImages = [this](QWidget& parent) {
            vue = MakeChild<testing::VueScriptee>(&parent);
            // This item has two parts where four are needed, so it cannot be turned into a
            // segment. The entry then gets its only line from Saisit.
            vue->reponse = "C,360;";
            return vue;
        };
    };
    ASSERT_TRUE(Lit(&info));
    EXPECT_EQ(Activites(), std::vector<std::string>{"travail 06:00-07:00"});
}

TEST_F(SaisieImageEndToEnd, ImagesThatCannotBeOpenedShowTheirBox) {
    pendant = [this](TFormSaisieManuelle& f) {
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"EXCEPTION SDI : pas d'images"});
        EXPECT_EQ(f.FormImagesDisque(), nullptr);
        Saisit(f, {{"06:00", "07:00", atTravail}});
    };
    demande.AvantAffichage = [this, suite = demande.AvantAffichage](TFormSaisieManuelle& form) {
        suite(form);
        // The return type is written out because a lambda that only throws would be deduced as
        // void, which does not fit the factory's signature. No view is ever built, so vue stays
        // null.
        form.FabriqueVueImages = [](QWidget&) -> IDiscImageView* { throw std::runtime_error("pas d'images"); };
    };
    ASSERT_TRUE(Lit(&info));
    EXPECT_FALSE(vueOuverte);
    EXPECT_EQ(image.Resultat, TImageDiskData::kLu);
}

TEST_F(SaisieImageEndToEnd, DiskImagesOpensTheImageFormAgainOnceClosed) {
    pendant = [this](TFormSaisieManuelle& f) {
        ASSERT_NE(f.FormImagesDisque(), nullptr);
        // The pointer is checked once the pending events have run. After that, the button builds a
        // new form through the same factory, and that call also gives vue its new value.
        f.FormImagesDisque()->close();
        ProcessEvents();
        EXPECT_EQ(f.FormImagesDisque(), nullptr);
        f.btnPlateViews->click();
        ASSERT_NE(f.FormImagesDisque(), nullptr);
        EXPECT_TRUE(f.FormImagesDisque()->isVisible());
    };
    ASSERT_TRUE(Lit(&info));
    EXPECT_EQ(image.Resultat, TImageDiskData::kLu);
}

TEST_F(SaisieImageEndToEnd, QueueAndCancelGiveTheirResults) {
    const struct {
        std::function<QPushButton*(TFormSaisieManuelle&)> bouton;
        int resultat;
    } cases[] = {
        {[](TFormSaisieManuelle& f) { return f.btnAddQueue; }, TImageDiskData::kRenvoyeEnQueue},
        {[](TFormSaisieManuelle& f) { return f.BitBtnAnnuler; }, TImageDiskData::kAnnule},
    };
    // The same information serves both cases. Resultat is set back to 7 each time, so the result
    // left by the first case cannot pass for that of the second.
    for (const auto& c : cases) {
        bouton = c.bouton;
        image.Resultat = 7;
        EXPECT_FALSE(Lit(&info));  // no reading is built
        EXPECT_EQ(image.Resultat, c.resultat);
    }
}

}  // namespace
}  // namespace karvelon
