/*
 * Checks how CreeLectureSaisieManuelle turns a manual entry into a reading attached to a driver.
 * The fixture plays the part of the entry form: its OnStartExecute handler records what the source
 * offered, then either returns without a list, which cancels the entry, or parses a small event
 * script and fills in the comments. Tests steer that handler through script, resume and annule
 * before calling Cree, then look at the driver, his readings, his link and the recorded requests.
 */
#include "shell/core/uLectureSaisieManuelle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acquisition/disc/gui/uDemandeImageDisque.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "shell/core/tests/GlobalFixture.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uImportControle.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/sources/zemSourceSaisieManuelle.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_LectureSaisieManuelle {
namespace {

namespace kt = karvelon::testing;

// What the entry handler saw when it was asked.
struct Demande {
    std::string CommentDriver;
    // Null when the entry was opened without a driver. Compared by address only, because the
    // manager it names may be gone once the call returns.
    TzemLectureManager* Existantes = nullptr;
    bool Scanner = false;
};

class LectureSaisieManuelleTest : public kt::GlobalTest {
protected:
    LectureSaisieManuelleTest() {
        InstallLinkZemBold();
        controle = &OuvreControle();
        import = std::make_unique<TImportControle>();
        import->SourceSaisieManuelle().OnStartExecute = [this](TzemSourceSaisieManuelle& source, TDateTime&,
                                                               TEventList*& liste, TDataAnnexeSaisieManuelle& annexe) {
            // Recorded before the cancel check, so cancelled entries count too, and before
            // CommentDriver is overwritten below, so the value is the one the entry started from.
            demandes.push_back({annexe.CommentDriver, source.GetactiviteesExistantes(), source.ModeLumo7});
            // Leaving liste untouched is what tells the caller that nothing was entered.
            if (annule) return;
            // The fixture keeps ownership and lends a plain pointer; the next entry that is not
            // cancelled destroys this list.
            evenements = std::make_unique<TEventList>();
            kt::ParseEvents(script, *evenements);
            liste = evenements.get();
            annexe.IsResume = resume;
            // The request count marks each comment: the first entry gives "conducteur 1", the
            // second "conducteur 2", so a test can tell which entry a text came from.
            annexe.CommentDriver = "conducteur " + std::to_string(demandes.size());
            annexe.CommentController = "controleur";
        };
    }
    ~LectureSaisieManuelleTest() override {
        import.reset();
        // The link factory and the regulation switch are global, so they are reset here or they
        // would carry over into the next test.
        SetControlableLinkFactory({});
        SetReglementationEnVigueur(false);
    }

    TConducteur& Conducteur() {
        TConducteur& conducteur = module_->Controle().Create<TConducteur>();
        conducteur.SetNom("DUPONT");
        controle->GetrConducteur().Add(&conducteur);
        return conducteur;
    }
    // The driver is passed as a reference to a pointer because the call may create a driver and
    // hand it back that way.
    TLecture* Cree(TConducteur*& conducteur, const std::string& mode, TLecture* existante = nullptr,
                   TzemDemandeImageDisque* image = nullptr) {
        return CreeLectureSaisieManuelle(*import, conducteur, mode, existante, image, EncodeDate(2026, 3, 2));
    }

    TControle* controle = nullptr;
    std::unique_ptr<TImportControle> import;
    std::unique_ptr<TEventList> evenements;
    std::string script = "Activite 08:00 09:30 C 1 0\nActivite 09:30 10:00 R 1 0\n";
    bool resume = false;
    bool annule = false;
    std::vector<Demande> demandes;
};

TEST_F(LectureSaisieManuelleTest, SourceTypeFromTheModeAndTheSummaryFlag) {
    struct Cas {
        const char* mode;
        bool resume;
        const char* type;
        bool scanner;
    };
    // A summary turns "MV" into "MR", while "4A" stays as it is. Case matters for the disc mode:
    // "di" behaves like "MV", but "DI" and "DI2" give "DI". For "4s" the type comes out in upper
    // case, and only the two "4" modes switch the scanner flag on.
    const Cas cas[] = {
        {"MV", false, "MV", false}, {"MV", true, "MR", false}, {"4A", true, "4A", true},  {"4s", false, "4S", true},
        {"di", false, "MV", false}, {"di", true, "MR", false},  {"DI", false, "DI", false}, {"DI2", true, "DI", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.mode) + (c.resume ? " summary" : ""));
        resume = c.resume;
        // A new driver for each case, so the counts of one reading and one link below hold on
        // every pass.
        TConducteur* conducteur = &Conducteur();
        TLecture* lecture = Cree(conducteur, c.mode);
        ASSERT_NE(lecture, nullptr);
        EXPECT_EQ(lecture->GetSourceType(), c.type);
        EXPECT_EQ(demandes.back().Scanner, c.scanner);
        // The driver's own activities were shown; the reading joined them and the link.
        EXPECT_EQ(demandes.back().Existantes, &conducteur->GetrLinkZemBold().LectureManager());
        ASSERT_EQ(conducteur->GetrLecture().Count(), 1);
        EXPECT_EQ(conducteur->GetrLecture()[0], lecture);
        EXPECT_EQ(conducteur->GetrLectureCourante(), lecture);
        EXPECT_FALSE(lecture->GetDataBinary().empty());
        EXPECT_EQ(conducteur->GetrLinkZemBold().LiensLectures().Count(), 1);
        EXPECT_GT(conducteur->GetrLinkZemBold().LectureManager().GetEventList(0).GetCount(), 0);
    }
}

TEST_F(LectureSaisieManuelleTest, ADiscImageReadingKeepsTheImagesFileName) {
    TImageDiskData image("/images/QUEUE/disque_0042.ini", 0, EncodeDate(2026, 3, 2), "", "");
    TzemDemandeImageDisque demande(image);
    TConducteur* conducteur = &Conducteur();
    TLecture* lecture = Cree(conducteur, "DI", nullptr, &demande);
    ASSERT_NE(lecture, nullptr);
    // Only the last part of the image's path is kept, without its directories.
    EXPECT_EQ(lecture->GetFileName(), "disque_0042.ini");
}

TEST_F(LectureSaisieManuelleTest, ReplacingAReadingRemovesItAndItsPairingAndKeepsItsComments) {
    TConducteur* conducteur = &Conducteur();
    TLecture* premiere = Cree(conducteur, "MV");
    ASSERT_NE(premiere, nullptr);
    EXPECT_EQ(premiere->GetCommentDriver(), "conducteur 1");
    EXPECT_EQ(premiere->GetCommentController(), "controleur");

    script = "Activite 07:00 08:00 T 1 0\n";
    TLecture* seconde = Cree(conducteur, "MV", premiere);
    ASSERT_NE(seconde, nullptr);
    // The entry started from the replaced reading's comments, over the other readings only.
    EXPECT_EQ(demandes.back().CommentDriver, "conducteur 1");
    EXPECT_NE(demandes.back().Existantes, &conducteur->GetrLinkZemBold().LectureManager());
    EXPECT_EQ(import->SourceSaisieManuelle().GetactiviteesExistantes(), nullptr);  // freed, forgotten
    EXPECT_EQ(seconde->GetCommentDriver(), "conducteur 2");
    // Counts every reading in the control space, so the replaced one must be destroyed and not
    // merely taken off the driver's list.
    EXPECT_EQ(module_->Controle().AllInstances<TLecture>().size(), 1u);
    ASSERT_EQ(conducteur->GetrLecture().Count(), 1);
    EXPECT_EQ(conducteur->GetrLecture()[0], seconde);
    EXPECT_EQ(conducteur->GetrLinkZemBold().LiensLectures().Count(), 1);
}

TEST_F(LectureSaisieManuelleTest, TheUnknownDriverOnlyAfterAnEntry) {
    TConducteur* conducteur = nullptr;
    annule = true;
    // A cancelled entry must create nothing: the pointer stays null and no driver appears in the
    // control space.
    EXPECT_EQ(Cree(conducteur, "MV"), nullptr);
    EXPECT_EQ(conducteur, nullptr);
    EXPECT_TRUE(module_->Controle().AllInstances<TConducteur>().empty());
    EXPECT_TRUE(module_->Controle().AllInstances<TLecture>().empty());
    EXPECT_EQ(demandes.back().Existantes, nullptr);

    annule = false;
    // The same null pointer goes in again, but this entry delivers events, so the "inconnu" driver
    // is created, added to the control and returned through the reference.
    TLecture* lecture = Cree(conducteur, "MV");
    ASSERT_NE(lecture, nullptr);
    ASSERT_NE(conducteur, nullptr);
    EXPECT_EQ(conducteur->GetNom(), "inconnu");
    EXPECT_EQ(conducteur->GetPrenom(), "inconnu");
    EXPECT_TRUE(conducteur->GetCreationAutomatique());
    EXPECT_TRUE(controle->GetrConducteur().Includes(conducteur));
    EXPECT_EQ(conducteur->GetrLecture()[0], lecture);
}

TEST_F(LectureSaisieManuelleTest, ACancelledReplacementLeavesTheDriverAsItWas) {
    TConducteur* conducteur = &Conducteur();
    TLecture* premiere = Cree(conducteur, "MV");
    annule = true;
    // The old reading may only be removed once the new entry has delivered events; otherwise
    // cancelling would lose it and its pairing.
    EXPECT_EQ(Cree(conducteur, "MV", premiere), nullptr);
    ASSERT_EQ(conducteur->GetrLecture().Count(), 1);
    EXPECT_EQ(conducteur->GetrLecture()[0], premiere);
    EXPECT_EQ(conducteur->GetrLinkZemBold().LiensLectures().Count(), 1);
    // The list built without the replaced reading is dropped on the cancelled path as well.
    EXPECT_EQ(import->SourceSaisieManuelle().GetactiviteesExistantes(), nullptr);
}

}  // namespace
}  // namespace karvelon::test_LectureSaisieManuelle
