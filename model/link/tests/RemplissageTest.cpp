// A controlable's stored readings loaded into its link's engine objects.
#include <gtest/gtest.h>

#include "model/control/tests/ControleFixture.h"
#include "model/link/uLienZemBold.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::controltest {
namespace {

// Checks Remplissage end to end: stored readings are given to a driver or a vehicle, loaded
// through an analyser whose manager holds a single source, then compared with the engine objects
// of the link. The fixture keeps source, manager and analyser alive and attaches conducteur to
// controle, so a test only adds readings and loads them.
class RemplissageTest : public ControleTest {
protected:
    // The members, conducteur included, are built before this body runs; the factory is still in
    // place before a test first asks for the link.
    RemplissageTest() {
        InstallLinkZemBold();
        manager.AddLien().Setsource(&source);
        analyse.SetzemSourceManager(&manager);
        conducteur.SetrControle(&controle);
    }
    ~RemplissageTest() override {
        analyse.SetzemSourceManager(nullptr);
        // The factory is set through a free function and would outlive the fixture, so an empty
        // one is put back.
        SetControlableLinkFactory({});
    }

    TLecture& Lecture(const char* type, TDateTime debut, TDateTime fin) {
        TLecture& lecture = conducteur.GetrLecture().AddNew();
        lecture.SetSourceType(type);
        lecture.SetactivityStartDate(debut);
        lecture.SetactivityEndDate(fin);
        return lecture;
    }
    TLinkZemBold& Link() { return conducteur.GetrLinkZemBold(); }

    // Declared in order of use: destruction runs backwards, so the analyser goes before the
    // manager, and the manager before the source it points to.
    TzemSource1bFile source;
    TzemSourceManager manager;
    TzemAnalyse analyse;
    TControle& controle = NouveauControle();
    TConducteur& conducteur = space.Create<TConducteur>();
};

TDateTime Mars(int jour) { return EncodeDateTime(2009, 3, jour, 0, 0, 0); }

// Being enclosed needs an earlier start and a later end, both strictly. CF 5-20 and TT 2-27 lie
// inside CC 1-28 and are dropped; MV 6-7 does too, but its type starts with neither C nor T, so it
// stays.
TEST_F(RemplissageTest, EnclosedCardOrVehicleReadingsLeftOut) {
    struct Case {
        const char* Type;
        int Debut, Fin;
        bool Ignore;
    };
    const Case cases[] = {{"CC", 1, 28, false}, {"CF", 5, 20, true}, {"TT", 2, 27, true},
                          {"MV", 6, 7, false},  {"CC", 1, 28, false},  // equal spans both stay
                          {"CF", 1, 20, false}, {"TT", 9, 28, false}};  // a shared start or end: not enclosed
    // Kept in the order of the cases, since the load sorts the controlable's own list and its
    // indexes would no longer match.
    std::vector<TLecture*> lectures;
    for (const Case& c : cases) lectures.push_back(&Lecture(c.Type, Mars(c.Debut), Mars(c.Fin)));
    conducteur.Remplissage(&analyse);
    EXPECT_TRUE(conducteur.GetisLoaded());
    int converties = 0;
    for (std::size_t i = 0; i < lectures.size(); ++i) {
        EXPECT_EQ(lectures[i]->GetIgnoreArchive(), cases[i].Ignore) << i;
        EXPECT_EQ(lectures[i]->GetEtatLecture() == 2, cases[i].Ignore) << i;
        const bool converted = Link().LiensLectures().GetObject(lectures[i]) != nullptr;
        EXPECT_EQ(converted, !cases[i].Ignore) << i;
        converties += converted;
    }
    EXPECT_EQ(Link().LiensLectures().Count(), converties);
}

// The readings are added as 10, 2, 5; the load sorts the stored list itself, so reading it back
// gives 2, 5, 10.
TEST_F(RemplissageTest, ReadingsSortedByStart) {
    TLecture& dix = Lecture("MV", Mars(10), Mars(11));
    TLecture& deux = Lecture("MV", Mars(2), Mars(3));
    TLecture& cinq = Lecture("MV", Mars(5), Mars(6));
    conducteur.Remplissage(&analyse);
    const std::vector<TLecture*> ordre = conducteur.GetrLecture().ToVector();
    ASSERT_EQ(ordre.size(), 3u);
    EXPECT_EQ(ordre[0], &deux);
    EXPECT_EQ(ordre[1], &cinq);
    EXPECT_EQ(ordre[2], &dix);
}

TEST_F(RemplissageTest, PreModifyShiftInDays) {
    TLecture& lecture = Lecture("MV", Mars(2), Mars(3));
    TPreModifyActivity& pre = lecture.GetrPreModifyActivity().AddNew();
    pre.SetStartDateGMT(Mars(2));
    pre.SetEndDateGMT(Mars(3));
    pre.SetDecalageHeure(1);
    pre.SetDecalageMinute(30);
    conducteur.Remplissage(&analyse);
    TzemLecture* engine = Link().LiensLectures().GetObject(&lecture);
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->GetPreModifyPeriods().GetCount(), 1);
    // 1 hour 30 is 1/24 + 30/1440 = 0.0625 of a day; the period's own dates are carried over
    // without the shift.
    EXPECT_DOUBLE_EQ(engine->GetPreModifyPeriods().GetItem(0)->Decalage, 0.0625);
    EXPECT_EQ(engine->GetPreModifyPeriods().GetItem(0)->DateDebut, Mars(2));
}

// A card from Base64: merged, its sub-readings recorded, the expiry date only rising.
TEST_F(RemplissageTest, CardLoadedAndSubReadingsRecorded) {
    const std::vector<std::uint8_t> bytes =
        testing::MakeCardFile(testing::TypicalCardContent(testing::CardKind::Driver)).Build();
    TLecture& lecture = Lecture("CC", Mars(1), Mars(28));
    lecture.SetDataBinary(EncodeBase64(std::span<const std::uint8_t>(bytes)));
    conducteur.Remplissage(&analyse);
    EXPECT_GT(Link().LectureManager().GetSubLectureCount(), 0);
    // The new reading had no sub-readings, so the manager worked them out and the load wrote them
    // back.
    EXPECT_EQ(lecture.GetrSousLecture().Count(), Link().LectureManager().GetSubLectureCount());
    EXPECT_EQ(lecture.GetEtatLecture(), 1);
    EXPECT_FALSE(lecture.Getsignature().empty());
    const TDateTime expiry = conducteur.GetDCDateFinValidite_DATE();
    EXPECT_GT(expiry, 0);

    // A second load keeps the recorded sub-readings; a later expiry stays.
    conducteur.SetDCDateFinValidite_DATE(expiry + 1000);
    // The reading is already paired, so it is not decoded again: the manager is refilled from the
    // recorded sub-readings and the expiry is not compared.
    conducteur.Remplissage(&analyse);
    EXPECT_EQ(lecture.GetrSousLecture().Count(), Link().LectureManager().GetSubLectureCount());
    EXPECT_EQ(conducteur.GetDCDateFinValidite_DATE(), expiry + 1000);
    EXPECT_EQ(Link().LiensLectures().Count(), 1);
}

// A vehicle of a company control: its vehicle-unit file is an entry of the control's archive.
TEST_F(RemplissageTest, CompanyControlVehicleFromArchiveEntry) {
    controle.SetModeZIP(true);
    TVehicule& vehicule = space.Create<TVehicule>();
    vehicule.SetrControle(&controle);
    const std::vector<std::uint8_t> bytes =
        testing::MakeVuTransfer(testing::TypicalVuContent(EncodeDateTime(2009, 3, 28, 10, 0, 0))).Build();
    shell.Archive["M_20090328_1000_AB123CD.DDD"] = std::string(bytes.begin(), bytes.end());
    // Neither reading of this vehicle is given dates, so their spans are equal and neither can
    // enclose the other.
    TLecture& lecture = vehicule.GetrLecture().AddNew();
    lecture.SetSourceType("TT");
    lecture.SetFileName("M_20090328_1000_AB123CD.DDD");
    TLecture& absente = vehicule.GetrLecture().AddNew();  // its entry is missing: nothing merged
    absente.SetSourceType("TT");
    absente.SetFileName("ABSENT.DDD");
    vehicule.Remplissage(&analyse);
    TLinkZemBold& link = vehicule.GetrLinkZemBold();
    EXPECT_TRUE(vehicule.GetisLoaded());
    EXPECT_EQ(link.LectureManager().GetEventListCount(), 2);
    EXPECT_GT(link.LectureManager().GetSubLectureCount(), 0);
    // The counts match only if the absent reading added no sub-reading of its own.
    EXPECT_EQ(lecture.GetrSousLecture().Count(), link.LectureManager().GetSubLectureCount());
    EXPECT_EQ(lecture.GetEtatLecture(), 1);
    EXPECT_EQ(absente.GetEtatLecture(), 0);
    EXPECT_GT(link.LectureManager().GetEventList(0).GetCount(), 0);
    EXPECT_TRUE(lecture.GetDataBinary().empty());  // the archive keeps the bytes
}

}  // namespace
}  // namespace karvelon::controltest
