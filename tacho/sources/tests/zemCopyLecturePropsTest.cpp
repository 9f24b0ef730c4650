/*
 * Checks that CopyLecturePropsToBold carries the published properties of a reading into the model
 * members of the same name. A fake model stands on the receiving side: FindMember hands out its
 * members, SetAsVariant stores the value in the member, and the assigned names go into one shared
 * log, so a test sees both the values and the order of assignment. Flags on a member make it
 * derived, refusing or failing, which are the three ways an assignment can be turned aside.
 */
#include "tacho/sources/zemCopyLectureProps.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tacho/model/zemLecture.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_zemCopyLectureProps {
namespace {

// A model object made of named members, as the business model's reading class shows them.
class FakeModel : public IZemModelObject {
public:
    struct Member : IZemModelMember {
        bool derived = false;
        bool refuse = false;      // raises a property error
        bool breakModel = false;  // raises an error of the model framework
        TVariant value;
        std::vector<std::string>* log = nullptr;
        std::string name;

        bool IsDerived() const override { return derived; }
        void SetAsVariant(const TVariant& v) override {
            // Both error flags are tested before the value and the log are touched, so a failed
            // assignment leaves no trace in either.
            if (refuse) throw EPropertyError("conversion refusée");
            if (breakModel) throw std::logic_error("modèle");
            value = v;
            log->push_back(name);
        }
    };

    // Adding a name twice gives back the member already there, with its value kept. A std::map
    // does not move its elements, so the returned reference stays usable while further members are
    // added.
    Member& Add(const std::string& name) {
        Member& member = members[name];
        member.name = name;
        member.log = &assigned;
        return member;
    }
    // The lookup is by exact case, and nullptr stands for a name the model lacks. The copy has to
    // accept that answer, since some models below hold only one or two names.
    IZemModelMember* FindMember(std::string_view name) override {
        const auto found = members.find(std::string(name));
        return found == members.end() ? nullptr : &found->second;
    }

    std::map<std::string, Member> members;
    std::vector<std::string> assigned;
};

// The members of the control model's reading class.
FakeModel LectureModel() {
    FakeModel model;
    for (const char* name : {"SourceType", "activityStartDate", "activityEndDate"}) model.Add(name);
    for (const char* name : {"activityStartDateLocal", "activityEndDateLocal"}) model.Add(name).derived = true;
    // Filled beforehand, so that a copy which overwrote or cleared it would show.
    model.Add("DataBinary").value = TVariant("données");
    return model;
}

class CopyLectureProps : public ::testing::Test {
protected:
    CopyLectureProps() {
        lecture.SetSourceType("C_");
        // Two activities back to back. The script names no day; the tests expect 2 March 2026.
        testing::ParseEvents("Activite 06:00 08:00 C 1 0\nActivite 08:00 09:00 R 1 0\n", lecture.Getevents());
    }
    TzemLecture lecture;
};

TEST_F(CopyLectureProps, CopiesTheReadingSummaryIntoTheModelReading) {
    FakeModel model = LectureModel();
    CopyLecturePropsToBold(lecture, model);
    EXPECT_EQ(model.members["SourceType"].value, TVariant("C_"));
    EXPECT_EQ(model.members["activityStartDate"].value, TVariant::FromDate(EncodeDateTime(2026, 3, 2, 6, 0)));
    // The end is compared with the reading's own getter instead of a literal, so only the transfer
    // is checked.
    EXPECT_EQ(model.members["activityEndDate"].value, TVariant::FromDate(lecture.GetactivityEndDate()));
    // Derived members are found by name but must not be assigned.
    EXPECT_TRUE(model.members["activityStartDateLocal"].value.IsEmpty());
    EXPECT_TRUE(model.members["activityEndDateLocal"].value.IsEmpty());
    EXPECT_EQ(model.members["DataBinary"].value, TVariant("données"));
    // by property name, whatever the case
    EXPECT_EQ(model.assigned, (std::vector<std::string>{"activityEndDate", "activityStartDate", "SourceType"}));
}

TEST_F(CopyLectureProps, ModelWithoutMatchingMembersIsLeftAlone) {
    FakeModel model;
    model.Add("Immatriculation").value = TVariant("AB-123-CD");
    CopyLecturePropsToBold(lecture, model);
    EXPECT_TRUE(model.assigned.empty());
    EXPECT_EQ(model.members["Immatriculation"].value, TVariant("AB-123-CD"));
}

TEST_F(CopyLectureProps, EnumerationsTravelAsTheirNames) {
    FakeModel model;
    model.Add("EtatActivite");
    model.Add("TypeProprietaire");
    lecture.EtatActivite = eaChevauchement;
    CopyLecturePropsToBold(lecture, model);
    EXPECT_EQ(model.members["EtatActivite"].value, TVariant("eaChevauchement"));
    // The test does not set this property, so only the kind is checked: text, not a number.
    EXPECT_EQ(model.members["TypeProprietaire"].value.Kind(), TVariantKind::Text);
}

TEST_F(CopyLectureProps, RefusedValueIsSkippedAndTheCopyGoesOn) {
    FakeModel model = LectureModel();
    // An EPropertyError costs this one value. activityEndDate comes first in the order, so the
    // arrival of SourceType shows that the copy went on.
    model.members["activityEndDate"].refuse = true;
    CopyLecturePropsToBold(lecture, model);
    EXPECT_TRUE(model.members["activityEndDate"].value.IsEmpty());
    EXPECT_EQ(model.members["SourceType"].value, TVariant("C_"));
}

TEST_F(CopyLectureProps, OtherErrorsStopTheCopyKeepingWhatWasAssigned) {
    FakeModel model = LectureModel();
    // Second of the three names in the order: activityEndDate is already assigned and is not
    // rolled back, while SourceType is not reached.
    model.members["activityStartDate"].breakModel = true;
    EXPECT_THROW(CopyLecturePropsToBold(lecture, model), std::logic_error);
    EXPECT_FALSE(model.members["activityEndDate"].value.IsEmpty());
    EXPECT_TRUE(model.members["SourceType"].value.IsEmpty());
}

// A reading class that publishes one more string.
class LectureAvecCommentaire : public TzemLecture {
public:
    static const TPublishedInfo& PublishedInfo() {
        // The table starts from that of TzemLecture and adds one field. The static local is built
        // once, at the first call.
        static const TPublishedInfo info = TPublishedTable<LectureAvecCommentaire>(&TzemLecture::PublishedInfo())
                                               .Field("Commentaire", TPropKind::pkString,
                                                      &LectureAvecCommentaire::Commentaire)
                                               .Build();
        return info;
    }
    // Virtual, so code that holds the object as a TzemLecture still gets the extended table.
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::string Commentaire = "vu au contrôle";
};

// The suite has its own name because GoogleTest does not allow TEST and TEST_F under the same one.
TEST(CopyLecturePropsByName, ANewPropertyWithAModelMemberIsCarriedWithoutMore) {
    LectureAvecCommentaire lecture;
    FakeModel model = LectureModel();
    model.Add("Commentaire");
    CopyLecturePropsToBold(lecture, model);
    EXPECT_EQ(model.members["Commentaire"].value, TVariant("vu au contrôle"));
}

}  // namespace
}  // namespace karvelon::test_zemCopyLectureProps
