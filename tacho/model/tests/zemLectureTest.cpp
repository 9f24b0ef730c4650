/*
 * Checks a TzemLecture from its defaults to its derived dates, owner kind and access by property
 * name, along with the source information objects it takes over through unique_ptr. The tests
 * build their objects locally, set events or source information, then read back what the reading
 * works out from them. The kind of source information decides both the owner kind and how the
 * activity end is found, so a change there shows up in several tests. The date settings are shared
 * by the process, and the test that changes them does so under a guard.
 */
#include "tacho/model/zemLecture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tacho/model/tests/EventListTestSupport.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon::test_zemLecture {
namespace {

using testing::Activite;
using testing::At;

// Sets nothing but the type text, which is enough for the owner kind and the start of the full
// card number. The text is kept exactly as given, so "04" and "4" stay different card types.
std::unique_ptr<TsourceSpecificInfoCarte1B> Carte(const std::string& type) {
    auto carte = std::make_unique<TsourceSpecificInfoCarte1B>();
    carte->typeOfTachographCardId = type;
    return carte;
}

// A new reading has no source information and no integrity object, so callers must expect null
// from both getters. The event list exists from the start and owns what is added to it.
TEST(ZemLecture, NewReadingDefaults) {
    TzemLecture lecture;
    EXPECT_EQ(lecture.GetSourceType(), "__");
    EXPECT_FALSE(lecture.VerificationSignature);
    EXPECT_TRUE(lecture.AnalyseVitesse);
    EXPECT_EQ(lecture.EtatActivite, eaInconnu);
    EXPECT_EQ(lecture.GetsourceSpecificInfos(), nullptr);
    EXPECT_EQ(lecture.GetIntegrite(), nullptr);
    EXPECT_TRUE(lecture.Getevents().GetOwnsObjects());
    EXPECT_EQ(lecture.Getevents().GetCount(), 0);
    EXPECT_EQ(lecture.GetTypeProprietaire(), tpInconnu);
}

// The information comes from a factory rather than a stored pointer, because googletest copies its
// parameters and a unique_ptr cannot be copied. Running the factory inside the test also gives the
// reading a fresh object to own.
struct OwnerKindCase {
    const char* name;
    std::function<std::unique_ptr<TsourceSpecificInfo>()> info;
    TTypeProprietaire expected;
};

class ZemLectureOwnerKind : public ::testing::TestWithParam<OwnerKindCase> {};

// The "None" case passes null here, so the setter has to accept a missing object and the owner
// kind has to fall back to tpInconnu.
TEST_P(ZemLectureOwnerKind, FromTheSourceInformation) {
    TzemLecture lecture;
    lecture.SetsourceSpecificInfos(GetParam().info());
    EXPECT_EQ(lecture.GetTypeProprietaire(), GetParam().expected);
}

// For cards the type text is compared literally: "03" gives tpControleur and "04" gives
// tpEntreprise, while "4" matches neither and ends up as tpConducteur like "01" and "02". A plain
// TsourceSpecificInfo says nothing about its owner and gives tpInconnu.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZemLectureOwnerKind,
    ::testing::Values(
        OwnerKindCase{"None", [] { return nullptr; }, tpInconnu},
        OwnerKindCase{"Plain", [] { return std::make_unique<TsourceSpecificInfo>(); }, tpInconnu},
        OwnerKindCase{"VehicleUnit", [] { return std::make_unique<TsourceSpecificInfoTachy>(); }, tpVehicule},
        OwnerKindCase{"ManualEntry", [] { return std::make_unique<TsourceSpecificInfoSaisieManuelle>(); },
                      tpConducteur},
        OwnerKindCase{"DriverCard", [] { return Carte("01"); }, tpConducteur},
        OwnerKindCase{"WorkshopCard", [] { return Carte("02"); }, tpConducteur},
        OwnerKindCase{"ControlCard", [] { return Carte("03"); }, tpControleur},
        OwnerKindCase{"CompanyCard", [] { return Carte("04"); }, tpEntreprise},
        OwnerKindCase{"CompanyCardTextNotExact", [] { return Carte("4"); }, tpConducteur}),
    [](const auto& info) { return std::string(info.param.name); });

// The same three activities give two different ends. Without source information the end is 12;
// once a vehicle unit is set it is 14, the end of the activity added first. The result is
// therefore not simply the end of the last item, and the one running until 20 counts in neither
// case.
TEST(ZemLecture, ActivityEndOverBothSlotsForAVehicleUnit) {
    TzemLecture lecture;
    lecture.Getevents().Add(Activite(atConduite, At(8), At(14), 1, 1));
    lecture.Getevents().Add(Activite(atConduite, At(9), At(12), 1, 0));
    lecture.Getevents().Add(Activite(atRepos, At(12), At(20), 2, 0));
    EXPECT_EQ(lecture.GetactivityStartDate(), At(8));
    EXPECT_EQ(lecture.GetactivityEndDate(), At(12));  // no source information: slot -1
    lecture.SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoTachy>());
    EXPECT_EQ(lecture.GetactivityEndDate(), At(14));
}

TEST(ZemLecture, EmptyReadingDatesAndLocalForms) {
    DateSettingsGuard guard;
    // Local time on, summer time off, offset of three hours: with these values the expected local
    // time does not depend on the season.
    GetDateSettings() = {true, false, 3};
    TzemLecture lecture;
    EXPECT_EQ(lecture.GetactivityStartDate(), 0);
    EXPECT_EQ(lecture.GetactivityEndDate(), 0);
    // An empty reading gives date 0, and the local forms still convert that 0 instead of passing
    // it through as a special value.
    EXPECT_EQ(lecture.GetactivityStartDateLocal(), DateGMTToLocal(0));
    EXPECT_EQ(lecture.GetactivityEndDateLocal(), DateGMTToLocal(0));
    lecture.Getevents().Add(Activite(atConduite, At(8), At(9)));
    // The activity ends at 9 and the offset adds 3 hours, hence 12. Dates are fractions of a day,
    // so the sum may differ in the last bits; 1e-9 day is less than a tenth of a millisecond.
    EXPECT_NEAR(lecture.GetactivityEndDateLocal(), At(12), 1e-9);
}

// Clear empties the events and drops the source information. The source type, signature text,
// activity state, integrity object and time shift periods must survive it, so code that reuses a
// reading has to reset those itself.
TEST(ZemLecture, ClearKeepsTheOtherProperties) {
    TzemLecture lecture;
    lecture.SetIntegrite(std::make_unique<TIntegriteFichier>());
    lecture.Getevents().Add(Activite(atConduite, At(8), At(9)));
    lecture.SetsourceSpecificInfos(Carte("01"));
    lecture.SetSourceType("C_");
    lecture.SignatureTXT = "S_0501_CT";
    lecture.EtatActivite = eaChevauchement;
    lecture.GetPreModifyPeriods().Add(std::make_unique<TPreModifyPeriod>(TPreModifyPeriod{At(1), At(2), 0.5}));
    lecture.Clear();
    EXPECT_EQ(lecture.Getevents().GetCount(), 0);
    EXPECT_EQ(lecture.GetsourceSpecificInfos(), nullptr);
    EXPECT_EQ(lecture.GetSourceType(), "C_");
    EXPECT_EQ(lecture.SignatureTXT, "S_0501_CT");
    EXPECT_EQ(lecture.EtatActivite, eaChevauchement);
    EXPECT_NE(lecture.GetIntegrite(), nullptr);
    EXPECT_EQ(lecture.GetPreModifyPeriods().GetCount(), 1);
}

// Two calls must return the same list object, otherwise periods added through one reference would
// be missing from the next call. With one period stored, index 0 is valid and index 1 raises
// EListError.
TEST(ZemLecture, TimeShiftListCreatedOnceAndBounded) {
    TzemLecture lecture;
    TPreModifyPeriodList& periods = lecture.GetPreModifyPeriods();
    EXPECT_EQ(&lecture.GetPreModifyPeriods(), &periods);
    EXPECT_EQ(periods.GetCount(), 0);
    // The shift is a fraction of a day, so -1.0 / 24 stands for one hour back.
    periods.Add(std::make_unique<TPreModifyPeriod>(TPreModifyPeriod{At(1), At(2), -1.0 / 24}));
    EXPECT_EQ(periods.GetItem(0)->Decalage, -1.0 / 24);
    EXPECT_THROW(periods.GetItem(1), EListError);
}

// A card shows surname, a space and first names; a vehicle unit shows its registration number. The
// manual entry and the base class have nothing to show and return empty text, not a placeholder.
TEST(SourceSpecificInfo, DisplayTexts) {
    auto carte = Carte("01");
    carte->holderSurname = "S";
    carte->holderFirstNames = "F";
    EXPECT_EQ(carte->GetLibelle(), "S F");
    TsourceSpecificInfoTachy tachy;
    tachy.vehicleRegistrationNumber = "AB-123-CD";
    EXPECT_EQ(tachy.GetLibelle(), "AB-123-CD");
    EXPECT_EQ(TsourceSpecificInfoSaisieManuelle().GetLibelle(), "");
    EXPECT_EQ(TsourceSpecificInfo().GetLibelle(), "");
}

struct FullCardNumberCase {
    std::string type;
    std::uint8_t nation;
    std::string number;
    std::string expected;
};

class FullCardNumber : public ::testing::TestWithParam<FullCardNumberCase> {};

// The number is built from two characters of type, two hexadecimal digits of nation and sixteen
// characters of card number. The published property must return the same text as the getter.
TEST_P(FullCardNumber, TwentyCharacters) {
    auto carte = Carte(GetParam().type);
    carte->cardIssuingMemberState = GetParam().nation;
    carte->cardNumber = GetParam().number;
    EXPECT_EQ(carte->GetfullCardNumber(), GetParam().expected);
    EXPECT_EQ(carte->GetPropValue("fullCardNumber").AsString(), GetParam().expected);
}

// Short parts are padded with spaces on the right and long ones cut: type "1" with nation 10 gives
// "1 " and "0A", and "001" keeps "00". In the last case the two bytes of the accented letter count
// as one character, so fifteen digits follow it and the X is dropped. The literal is split there
// because a hexadecimal escape would otherwise swallow the digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullCardNumber,
    ::testing::Values(FullCardNumberCase{"1", 10, "ABC", "1 0AABC             "},
                      FullCardNumberCase{"01", 0xFD, "123456789012345678", "01FD1234567890123456"},
                      FullCardNumberCase{"", 0, "", "  00                "},
                      FullCardNumberCase{"001", 1, "\xC3\xA9" "123456789012345X", "0001\xC3\xA9" "123456789012345"}));

// The order of the names is part of the check, so inserting or moving a published property makes
// this test fail even when access by name still works.
TEST(ZemLecturePublished, NamesInOrderAndValuesByName) {
    TzemLecture lecture;
    std::vector<std::string> names;
    for (const TPropInfo* p : lecture.Published().Properties()) names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Integrite1B", "events", "sourceSpecificInfos",
                                               "SourceType", "VerificationSignature", "SignatureTXT",
                                               "AnalyseVitesse", "EtatActivite", "activityStartDate",
                                               "activityEndDate", "activityStartDateLocal",
                                               "activityEndDateLocal", "TypeProprietaire"}));
    lecture.SetPropValue("SourceType", TVariant("C_"));
    EXPECT_EQ(lecture.GetSourceType(), "C_");
    lecture.SetPropValue("EtatActivite", TVariant("eaOk"));
    EXPECT_EQ(lecture.EtatActivite, eaOk);
    lecture.SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoTachy>());
    // Enumerations come back as the name of the value, and the owner kind is computed at the time
    // of the read, here from the vehicle unit just set.
    EXPECT_EQ(lecture.GetPropValue("TypeProprietaire"), TVariant("tpVehicule"));
    // The start date is derived from the events, so writing it is refused.
    EXPECT_THROW(lecture.SetPropValue("activityStartDate", TVariant::FromDate(At(1))), EPropertyError);
    // An object property can be listed but has no variant form; reading it gives an empty variant.
    EXPECT_TRUE(lecture.GetPropValue("events").IsEmpty());
}

TEST(SourceSpecificInfoPublished, CardPropertiesByName) {
    auto carte = Carte("01");
    carte->SetPropValue("holderSurname", TVariant("Martin"));
    carte->SetPropValue("cardIssuingMemberState", TVariant(std::int64_t{17}));
    carte->SetPropValue("cardExpiryDate", TVariant::FromDate(At(0)));
    EXPECT_EQ(carte->holderSurname, "Martin");
    EXPECT_EQ(carte->cardIssuingMemberState, 17);
    EXPECT_EQ(carte->cardExpiryDate, At(0));
    // The count is fixed so that a card property added to or lost from the table is noticed.
    EXPECT_EQ(carte->Published().GetCount(), 43);
    EXPECT_TRUE(TsourceSpecificInfoTachy().HasProperty("DateHeureDownload"));
    EXPECT_TRUE(TsourceSpecificInfoSaisieManuelle().HasProperty("IsResume"));
}

}  // namespace
}  // namespace karvelon::test_zemLecture
