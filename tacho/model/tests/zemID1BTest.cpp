/*
 * Checks how driver and vehicle identities clean their input, build their keys and labels, and are
 * kept once per identity in a list. The first tests read back what the constructors and setters of
 * TID1BConducteur and TID1BVehicule store, then what Clone and IsInvalid make of it. The list
 * tests hand ownership of a fresh identity to FindOrAdd and compare raw pointers: the same pointer
 * means an entry with that key was already there, another pointer means the new object was kept.
 */
#include "tacho/model/zemID1B.h"

#include <gtest/gtest.h>

#include "tacho/model/zemExceptions.h"

namespace karvelon::test_zemID1B {
namespace {

constexpr std::uint8_t kFrance = 0x11;
constexpr std::uint8_t kUnitedKingdom = 0x15;

// The card number comes first because the list tests vary it most; the first name is fixed. The
// result has the base type, the form in which FindOrAdd takes both drivers and vehicles.
std::unique_ptr<TID1B> Driver(const std::string& cardNumber, std::uint8_t nation = kFrance,
                              const std::string& nom = "DUPONT") {
    return std::make_unique<TID1BConducteur>(nation, "Jean", nom, cardNumber);
}

std::unique_ptr<TID1B> Vehicle(const std::string& registration, std::uint8_t nation = kFrance) {
    return std::make_unique<TID1BVehicule>(nation, "VF1234567890ABCDE", registration);
}

TEST(TID1BConducteur, KeysUseThePaddedNationAndTheCardNumber) {
    const TID1BConducteur driver(kFrance, "Jean", "DUPONT", "  1000000012345601  ");
    EXPECT_EQ(driver.CardNumberConducteur(), "1000000012345601");
    // The short key is the nation padded with underscores to four characters plus the first 14
    // characters of the card number, so the final "01" is missing here and present in the complete
    // key.
    EXPECT_EQ(driver.GetIdentifiant(), "F___10000000123456");
    EXPECT_EQ(driver.GetIdentifiantComplet(), "F___1000000012345601");
    EXPECT_EQ(driver.DriverName(), "DUPONT Jean");
    EXPECT_EQ(driver.GetLibelle(), "DUPONT Jean");
    EXPECT_EQ(driver.IdOption7(), 0);
    EXPECT_EQ(driver.BirthDate(), 0.0);
    EXPECT_EQ(driver.ClassName(), "TID1BConducteur");

    const TID1BConducteur british(kUnitedKingdom, "", "", "SMITH712345JA9");
    // This number has just 14 characters, and all of them stay: the short key keeps the first 14
    // rather than dropping the last two.
    EXPECT_EQ(british.GetIdentifiant(), "UK__SMITH712345JA9");
}

TEST(TID1BConducteur, CardNumberIsCutTo16Characters) {
    const TID1BConducteur driver(kFrance, "", "", "1000000012345601XYZ");
    EXPECT_EQ(driver.CardNumberConducteur(), "1000000012345601");
    TID1BConducteur other;
    // Two-byte characters count as one.
    other.SetCardNumberConducteur("ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ");
    // A cut at 16 bytes would leave eight of these letters in UTF-8, so the limit has to be
    // counted in characters.
    EXPECT_EQ(other.CardNumberConducteur(), "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ");
}

TEST(TID1BConducteur, LabelFallsBackToTheKeyTextWhenTheNameIsBlank) {
    const TID1BConducteur driver(kFrance, "", "", "1000000012345601");
    EXPECT_EQ(driver.GetLibelle(), "F___1000000012345601");
    // A space and a tab count as blank too; otherwise the label would be invisible text.
    const TID1BConducteur blanks(kFrance, " ", "\t", "1000000012345601");
    EXPECT_EQ(blanks.GetLibelle(), "F___1000000012345601");
}

TEST(TID1BConducteur, CloneCopiesTheIdentificationOnly) {
    TID1BConducteur driver(kFrance, "Jean", "DUPONT", "1000000012345601");
    // Both values differ from the default 0, so a 0 in the clone proves they were not copied.
    driver.SetBirthDate(25569.0);
    driver.SetIdOption7(42);
    const auto clone = driver.Clone();
    const auto* copy = dynamic_cast<const TID1BConducteur*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetIdentifiantComplet(), driver.GetIdentifiantComplet());
    EXPECT_EQ(copy->DriverNom(), "DUPONT");
    EXPECT_EQ(copy->DriverPrenom(), "Jean");
    EXPECT_EQ(copy->BirthDate(), 0.0);
    EXPECT_EQ(copy->IdOption7(), 0);
}

TEST(TID1BVehicule, RegistrationIsTrimmedAndKeysAreEqual) {
    const TID1BVehicule vehicle(kFrance, "VF1234567890ABCDEFGH", "  AB-123-CD  ");
    EXPECT_EQ(vehicle.VehicleRegistrationNumber(), "AB-123-CD");
    // The identification number is cut to 17 characters: the 20 given here lose "FGH".
    EXPECT_EQ(vehicle.VehicleIdentificationNumber(), "VF1234567890ABCDE");
    EXPECT_EQ(vehicle.GetIdentifiant(), "F___AB-123-CD");
    // A registration has no part that changes on renewal, so the short and the complete key are
    // the same.
    EXPECT_EQ(vehicle.GetIdentifiantComplet(), "F___AB-123-CD");
    EXPECT_EQ(vehicle.GetLibelle(), "F___AB-123-CD");
    EXPECT_EQ(vehicle.ClassName(), "TID1BVehicule");

    const TID1BVehicule cyrillic(0x2B, "", "АВ123СД77RUS999");  // 15 characters
    // The limit is 14 characters, so the last 9 goes. The four Cyrillic letters take two bytes
    // each, which a limit in bytes would count twice.
    EXPECT_EQ(cyrillic.VehicleRegistrationNumber(), "АВ123СД77RUS99");
}

TEST(TID1BVehicule, CloneLeavesOutTheControlData) {
    TID1BVehicule vehicle(kFrance, "VF1234567890ABCDE", "AB-123-CD");
    vehicle.SetTypeActivite(3);
    vehicle.SetModeFonctionnement(2);
    vehicle.SetIdOption7(7);
    const auto clone = vehicle.Clone();
    const auto* copy = dynamic_cast<const TID1BVehicule*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->VehicleIdentificationNumber(), "VF1234567890ABCDE");
    EXPECT_EQ(copy->GetIdentifiant(), "F___AB-123-CD");
    EXPECT_EQ(copy->TypeActivite(), 0);
    EXPECT_EQ(copy->ModeFonctionnement(), 0);
    EXPECT_EQ(copy->IdOption7(), 0);
}

TEST(TID1B, IsInvalidForMissingNationOrUnwrittenBytes) {
    struct Case {
        std::uint8_t nation;
        std::string identifier;
        bool invalid;
    };
    // The digits after \xFF and \0 are written as escapes because a plain digit would be read as
    // part of the escape before it. The last case passes its length, 6, since a string built from
    // the literal alone would end at the zero byte.
    const Case cases[] = {
        {kFrance, "AB-123-CD", false},
        {0x00, "AB-123-CD", true},
        {0xFF, "AB-123-CD", true},
        {kFrance, "", true},
        {kFrance, "AB\xFF\x31\x32\x33", true},
        {kFrance, "AB\xC3\xBF\x31\x32\x33", true},  // 255 decoded from ISO 8859-1
        {kFrance, std::string("AB\0\x31\x32\x33", 6), true},
    };
    for (const Case& c : cases) {
        // Each case runs through both classes, with the identifier given by the setter, so one
        // table holds the rule for drivers and vehicles alike.
        TID1BVehicule vehicle(c.nation, "", "");
        vehicle.SetVehicleRegistrationNumber(c.identifier);
        TID1BConducteur driver(c.nation, "", "", "");
        driver.SetCardNumberConducteur(c.identifier);
        EXPECT_EQ(vehicle.IsInvalid(), c.invalid) << "vehicle " << c.identifier;
        EXPECT_EQ(driver.IsInvalid(), c.invalid) << "driver " << c.identifier;
    }
}

TEST(TID1BList, CardsOfOneDriverShareOneIdentity) {
    TID1BList list;
    TID1B* first = list.FindOrAdd(Driver("1000000012345601")).get();
    // Numbers ending in 01 and 02 share the key F___10000000123456. The stored driver is returned
    // although the surname differs, and it keeps its first complete number.
    TID1B* renewed = list.FindOrAdd(Driver("1000000012345602", kFrance, "DURAND")).get();
    EXPECT_EQ(renewed, first);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(first->GetIdentifiantComplet(), "F___1000000012345601");

    // The nation is part of the key: the same number issued by another country is another driver.
    EXPECT_NE(list.FindOrAdd(Driver("1000000012345601", kUnitedKingdom)).get(), first);
    EXPECT_NE(list.FindOrAdd(Driver("1000000099999901")).get(), first);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.GetItem(0), first);
    EXPECT_EQ(list.Find(*Driver("1000000012345699")), first);
    EXPECT_EQ(list.Find(*Driver("2000000012345601")), nullptr);
}

TEST(TID1BList, DriversAndVehiclesWithEqualKeysStayApart) {
    TID1BList list;
    TID1B* driver = list.FindOrAdd(Driver("AB123CD")).get();
    TID1B* vehicle = list.FindOrAdd(Vehicle("AB123CD")).get();
    // Seven characters are below both cuts, so the two keys really are equal and only the class
    // can keep the entries apart. Without this check the test could pass for the wrong reason.
    ASSERT_EQ(driver->GetIdentifiant(), vehicle->GetIdentifiant());
    EXPECT_NE(vehicle, driver);
    EXPECT_NE(dynamic_cast<TID1BVehicule*>(vehicle), nullptr);
    // Spaces are trimmed before the key is compared, so this finds the vehicle already stored.
    EXPECT_EQ(list.FindOrAdd(Vehicle(" AB123CD ")).get(), vehicle);
}

TEST(TID1BList, NullIdentityAndIndexOutOfRange) {
    TID1BList list;
    // A null identity gives null back and adds no entry.
    EXPECT_EQ(list.FindOrAdd(std::unique_ptr<TID1B>()), nullptr);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_THROW(list.GetItem(0), EListError);
}

}  // namespace
}  // namespace karvelon::test_zemID1B
