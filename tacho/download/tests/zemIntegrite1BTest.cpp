/*
 * Builds card files and vehicle-unit transfers in memory, runs TIntegrite1B over them with the
 * signature check off, and holds its verdicts apart: structure error, data error and truncation
 * are separate results. Tests alter the builder's records before Build or the finished bytes after
 * it, then go through the fixture's Parse, which keeps both the buffer and the object. Since the
 * parse may cut that buffer, bytes_ is compared with the input to show what was removed and what
 * was left. The last tests call the EF list and the identifier lookup directly, without a file.
 */
#include "tacho/download/zemIntegrite1B.h"

#include <gtest/gtest.h>

#include <memory>

#include "tacho/download/zemFileName1B.h"
#include "tacho/download/zemLecture1B.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemUtils.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_zemIntegrite1B {
namespace {

using testing::ByteVector;
using testing::CardFileContent;
using testing::CardKind;

// What a card's dates read when the walk stopped before setting them, or when the card kind, such
// as a control card, gives no period.
const TDateTime kZeroDate = EncodeDate(1970, 1, 1);
const TDateTime kNameDate = EncodeDateTime(2006, 12, 1, 15, 30);
const std::string kCardName = "C_20061201_1530_DUPONT_1000000123456700.DDD";
const TDateTime kVuDownload = EncodeDateTime(2006, 12, 1, 10, 15, 30);

class Integrite1B : public ::testing::Test {
protected:
    Integrite1B() {
        GetDateSettings() = DateSettings{};  // UTC everywhere unless a test says otherwise
    }

    // Parses a copy of the bytes; bytes_ holds them as the parse left them.
    const TIntegrite1B& Parse(ByteVector bytes, const std::string& name = kCardName) {
        // Overwrites the buffer the previous object was built over, so a result of an earlier
        // Parse must not be used from here on.
        bytes_ = std::move(bytes);
        integrite_ = std::make_unique<TIntegrite1B>(name, bytes_, false);
        return *integrite_;
    }

    static ByteVector Card(CardKind kind) {
        return testing::MakeCardFile(testing::TypicalCardContent(kind)).Build();
    }
    static testing::VuTransferBuilder Vu() {
        return testing::MakeVuTransfer(testing::TypicalVuContent(kVuDownload));
    }

    DateSettingsGuard guard_;
    ByteVector bytes_;
    std::unique_ptr<TIntegrite1B> integrite_;
};

// The three verdicts are tested together because a truncated file can still be esfOk.
void ExpectSound(const TIntegrite1B& i) {
    EXPECT_EQ(i.EtatStructureFichier(), esfOk);
    EXPECT_EQ(i.EtatDonnees(), edOk);
    EXPECT_FALSE(i.FichierTronque());
}

// ---- Card files ----------------------------------------------------------------------------

// Mended: a record longer or shorter than what its reader reads. The walk, like the decoder,
// goes on at the record's declared end, and its reader reads the record's bytes only: the same
// file is sound to both, and the records after it count.
TEST_F(Integrite1B, RecordsOfAnUnusualLengthEndWhereTheirLengthSays) {
    struct Case {
        std::uint16_t tag;
        int extra;  // bytes added at the record's end (negative: taken off)
    };
    const Case cases[] = {{0x0002, 3}, {0x0002, -2}, {0x0501, 2}, {0x0520, 5},
                          {0x0521, 4}, {0x0521, -3}, {0x0504, 6}};
    const ByteVector typical = Card(CardKind::Driver);
    auto decoder = std::make_unique<TZEMLecture1B>();
    decoder->Decode(typical, false);
    // Count for the untouched file. The altered files must give the same one, which shows that the
    // decoder found its place again after the odd record.
    const int decodedEvents = decoder->GetEvents().GetCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(HexText(c.tag, 4) + " " + std::to_string(c.extra));
        testing::CardFileBuilder builder =
            testing::MakeCardFile(testing::TypicalCardContent(CardKind::Driver));
        ByteVector& bytes = builder.FindEF(c.tag)->bytes;
        // A reader that went on from its own end, and not from the declared one, would take the
        // 0x5A filler for the next tag.
        if (c.extra > 0) bytes.insert(bytes.end(), static_cast<std::size_t>(c.extra), 0x5A);
        else bytes.resize(bytes.size() - static_cast<std::size_t>(-c.extra));
        const auto& i = Parse(builder.Build());
        ExpectSound(i);
        EXPECT_EQ(i.TypeProprietaire(), tpConducteur);
        EXPECT_EQ(CompareDateTime(i.FirstActivityDate(), EncodeDate(2006, 11, 28)), 0);
        EXPECT_EQ(CompareDateTime(i.LastActivityDate(), EncodeDateTime(2006, 11, 30, 17, 0)), 0);
        decoder = std::make_unique<TZEMLecture1B>();
        // Built again instead of using bytes_, which the parse may have cut.
        decoder->Decode(builder.Build(), false);
        EXPECT_EQ(decoder->GetEvents().GetCount(), decodedEvents);
    }
}

TEST_F(Integrite1B, CardFilesOfEachKind) {
    struct Case {
        CardKind kind;
        TTypeProprietaire owner;
        TDateTime first, last;
    };
    // Driver and workshop periods start at midnight of the first day, while the company period has
    // a time of day at both ends. A control card is sound without a period, so both its dates stay
    // at zero.
    const Case cases[] = {
        {CardKind::Driver, tpConducteur, EncodeDate(2006, 11, 28),
         EncodeDateTime(2006, 11, 30, 17, 0)},
        {CardKind::Workshop, tpConducteur, EncodeDate(2006, 11, 28),
         EncodeDateTime(2006, 11, 30, 17, 0)},
        {CardKind::Control, tpConducteur, kZeroDate, kZeroDate},
        {CardKind::Company, tpEntreprise, EncodeDateTime(2006, 11, 25, 9, 0),
         EncodeDateTime(2006, 11, 28, 14, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const ByteVector file = Card(c.kind);
        const auto& i = Parse(file);
        ExpectSound(i);
        EXPECT_EQ(bytes_, file);
        EXPECT_EQ(i.TypeProprietaire(), c.owner);
        EXPECT_EQ(CompareDateTime(i.FirstActivityDate(), c.first), 0);
        EXPECT_EQ(CompareDateTime(i.LastActivityDate(), c.last), 0);
        EXPECT_EQ(CompareDateTime(i.DownloadDate(), kNameDate), 0);
        EXPECT_TRUE(i.SignatureTXT().empty());
        ASSERT_NE(i.EF_ICC(), nullptr);
        EXPECT_EQ(i.EF_ICC()->cardExtendedSerialNumber, "000012340B060102");
        ASSERT_NE(i.CardAplicationIdentification(), nullptr);
        // Relies on the numeric value of CardKind being the card type stored in the file.
        EXPECT_EQ(i.CardAplicationIdentification()->typeOfTachographCardId,
                  static_cast<int>(c.kind));
        ASSERT_NE(i.CardIdentification(), nullptr);
        EXPECT_EQ(i.CardIdentification()->GetCardNumber(),
                  testing::TypicalCardContent(c.kind).cardNumber);
        // Comparing two booleans also demands null for the other kinds, so a holder object must
        // not turn up on a card that has none.
        EXPECT_EQ(i.DriverCardHolderIdentification() != nullptr, c.kind == CardKind::Driver);
        EXPECT_EQ(i.WorkshopCardHolderIdentification() != nullptr, c.kind == CardKind::Workshop);
        EXPECT_EQ(i.CardDrivingLicenceInformation() != nullptr, c.kind == CardKind::Driver);
        EXPECT_TRUE(i.VehicleIdentificationNumber().empty());
    }
}

TEST_F(Integrite1B, DriverCardHolderObjects) {
    const auto& i = Parse(Card(CardKind::Driver));
    ASSERT_NE(i.DriverCardHolderIdentification(), nullptr);
    EXPECT_EQ(i.DriverCardHolderIdentification()->GetHolderSurname(), "DUPONT");
    EXPECT_EQ(i.DriverCardHolderIdentification()->GetHolderFirstNames(), "JEAN");
    EXPECT_EQ(i.DriverCardHolderIdentification()->GetBirthDate(), EncodeDate(1970, 5, 17));
    ASSERT_NE(i.CardDrivingLicenceInformation(), nullptr);
    EXPECT_EQ(ExtractCardString(i.CardDrivingLicenceInformation()->drivingLicenceNumber, 0, 16),
              "LIC0000012345678");
    EXPECT_EQ(i.CardIdentification()->cardIssuingMemberState, 0x11);
}

TEST_F(Integrite1B, ControlAndCompanyCardsKeepTheirIdentificationRecord) {
    for (const CardKind kind : {CardKind::Control, CardKind::Company}) {
        // The identification record stands between records the walk must still reach.
        auto builder = testing::MakeCardFile(testing::TypicalCardContent(kind));
        builder.MoveBefore(0x0520, kind == CardKind::Control ? 0x050C : 0x050D);
        const auto& i = Parse(builder.Build());
        ExpectSound(i);
        EXPECT_EQ(i.TypeProprietaire(), kind == CardKind::Company ? tpEntreprise : tpConducteur);
        EXPECT_EQ(i.CardIdentification()->GetCardNumber(),
                  testing::TypicalCardContent(kind).cardNumber);
    }
}

TEST_F(Integrite1B, IdentificationOfAnUnknownCardTypeStopsWithADataError) {
    auto builder = testing::MakeCardFile(testing::TypicalCardContent(CardKind::Company));
    // The record's length still fits its bytes, so the structure stays esfOk. What fails is the
    // content, as card type 5 has no identification layout, and the owner and download date are
    // left unset.
    builder.FindEF(0x0501)->bytes = {5, 0x01, 0x00};  // a card type without further fields
    const auto& i = Parse(builder.Build());
    EXPECT_EQ(i.EtatStructureFichier(), esfOk);
    EXPECT_EQ(i.EtatDonnees(), edError);
    EXPECT_EQ(i.TypeProprietaire(), tpInconnu);
    EXPECT_EQ(i.DownloadDate(), kZeroDate);
}

TEST_F(Integrite1B, RecordsNeedingTheApplicationIdentificationBeforeIt) {
    // 0x0501 supplies what these two need: the activity buffer's length for 0x0504 and the card
    // type for 0x0520. Met too early, they end the walk with a structure error, unlike an unknown
    // card type, which is a data error. EF_ICC, read before that point, is kept.
    for (const std::uint16_t tag : {0x0504, 0x0520}) {
        SCOPED_TRACE(tag);
        auto builder = testing::MakeCardFile(testing::TypicalCardContent(CardKind::Driver));
        builder.MoveBefore(tag, 0x0501);
        const auto& i = Parse(builder.Build());
        EXPECT_EQ(i.EtatStructureFichier(), esfError);
        EXPECT_EQ(i.TypeProprietaire(), tpInconnu);
        EXPECT_EQ(i.DownloadDate(), kZeroDate);
        EXPECT_NE(i.EF_ICC(), nullptr);
    }
}

TEST_F(Integrite1B, UnknownTagEndsTheWalkWithAStructureError) {
    auto builder = testing::MakeCardFile(testing::TypicalCardContent(CardKind::Driver));
    // The record is well formed and its length would allow a step over it, yet an unlisted tag
    // ends the walk. Objects read before it remain; the identification after it stays null.
    builder.InsertBefore(0x0520, {0x0510, 0, ByteVector(10, 1), std::nullopt});
    const auto& i = Parse(builder.Build());
    EXPECT_EQ(i.EtatStructureFichier(), esfError);
    EXPECT_NE(i.EF_ICC(), nullptr);
    EXPECT_NE(i.CardAplicationIdentification(), nullptr);
    EXPECT_EQ(i.CardIdentification(), nullptr);
    EXPECT_EQ(i.DownloadDate(), kZeroDate);
    EXPECT_EQ(i.TypeProprietaire(), tpInconnu);
}

TEST_F(Integrite1B, ZeroPaddingIsCutOff) {
    const ByteVector file = Card(CardKind::Driver);
    // The sizes lie on both sides of the 5 bytes of a record header. Up to 5 zeros need only leave
    // the file sound; from 6 on they must be gone from bytes_.
    for (const std::size_t padding : {1u, 5u, 6u, 8u, 9u, 10u, 300u}) {
        SCOPED_TRACE(padding);
        const auto& i = Parse(testing::Padded(file, padding));
        ExpectSound(i);
        EXPECT_EQ(i.TypeProprietaire(), tpConducteur);
        if (padding > 5) {
            EXPECT_EQ(bytes_, file);
        }
    }
}

TEST_F(Integrite1B, ARecordRunningPastTheEndMarksTheFileTruncated) {
    const ByteVector file = Card(CardKind::Driver);
    // The last record now declares an end beyond the file. That is a truncation and no structure
    // error, so the records before it still supply the owner and the period.
    const auto& i = Parse(testing::Truncated(file, file.size() - 10));
    EXPECT_EQ(i.EtatStructureFichier(), esfOk);
    EXPECT_TRUE(i.FichierTronque());
    EXPECT_EQ(i.TypeProprietaire(), tpConducteur);
    EXPECT_EQ(CompareDateTime(i.LastActivityDate(), EncodeDateTime(2006, 11, 30, 17, 0)), 0);
    EXPECT_EQ(CompareDateTime(i.DownloadDate(), kNameDate), 0);
}

TEST_F(Integrite1B, EveryCutOfACardFileIsHandled) {
    const ByteVector file = Card(CardKind::Driver);
    // The step of 7 gives 0, 7, 14 and so on, so 0 is the one length here that must fail. Under 5
    // bytes there is no room for a header: 2 for the tag, 1 for the appendix, 2 for the length.
    for (std::size_t keep = 0; keep < file.size(); keep += 7) {
        const auto& i = Parse(testing::Truncated(file, keep));
        EXPECT_EQ(i.EtatStructureFichier() == esfError, keep < 5) << keep;
    }
}

TEST_F(Integrite1B, LeadingHeaderRecordIsPassedOver) {
    const ByteVector file = Card(CardKind::Driver);
    const ByteVector prefixed = testing::Prefixed(file, {0xAA, 0xBB, 0xCC});
    const auto& i = Parse(prefixed);
    ExpectSound(i);
    EXPECT_EQ(i.TypeProprietaire(), tpConducteur);
    EXPECT_EQ(bytes_, prefixed);
    // A header announcing more bytes than the file holds.
    const auto& j = Parse(testing::Truncated(testing::Prefixed(file, ByteVector(4000, 1)), 1000));
    // The 1000 bytes kept lie wholly inside the leading record, so no card record is reached, and
    // the result is still a truncation.
    EXPECT_EQ(j.EtatStructureFichier(), esfOk);
    EXPECT_TRUE(j.FichierTronque());
}

TEST_F(Integrite1B, AFourByteStreamIsAStructureError) {
    // Tag 0x0002, the appendix and half of the length: one byte short of a header, which counts as
    // a structure error and not as a truncated record.
    const auto& i = Parse({0x00, 0x02, 0x00, 0x00});
    EXPECT_EQ(i.EtatStructureFichier(), esfError);
    EXPECT_EQ(i.TypeProprietaire(), tpInconnu);
    EXPECT_EQ(Parse({}).EtatStructureFichier(), esfError);
}

// Lays three days out in a ring of 82 bytes, starting at oldestOffset. They use 3 x 22 = 66 bytes,
// so an offset above 16 carries the data past the end and back to the front.
CardFileContent WrappedActivityContent(std::uint16_t oldestOffset) {
    auto contenu = testing::TypicalCardContent(CardKind::Driver);
    contenu.activity.structureLength = 82;  // three records of 22 bytes and 16 free
    contenu.activity.oldestOffset = oldestOffset;
    return contenu;
}

TEST_F(Integrite1B, ActivityPeriodOfACyclicBufferThatWraps) {
    // From 60 the oldest record ends exactly at 82 and the next starts at 0. From 75 it has 7
    // bytes at the end and 15 at the front; from 79 and 81 just 3 and 1 bytes stay at the end,
    // which splits its first fields. The period must come out the same for each offset.
    for (const std::uint16_t offset : {0, 60, 75, 79, 81}) {
        SCOPED_TRACE(offset);
        const auto& i = Parse(testing::MakeCardFile(WrappedActivityContent(offset)).Build());
        ExpectSound(i);
        EXPECT_EQ(CompareDateTime(i.FirstActivityDate(), EncodeDate(2006, 11, 28)), 0);
        EXPECT_EQ(CompareDateTime(i.LastActivityDate(), EncodeDateTime(2006, 11, 30, 17, 0)), 0);
    }
}

TEST_F(Integrite1B, DamagedActivityBufferStopsWithADataError) {
    struct Case {
        const char* what;
        std::uint16_t oldest, newest;
    };
    // Valid offsets run from 0 to 81, so 0xFFFF and 83 point outside. In the third case both
    // pointers are inside, but zero lengths keep the walk at 0 and offset 5 is never met; it has
    // to end with a data error and not circle forever.
    for (const Case& c : {Case{"oldest pointer past the buffer", 0xFFFF, 0},
                          Case{"newest pointer past the buffer", 0, 83},
                          Case{"newest record never reached", 0, 5}}) {
        SCOPED_TRACE(c.what);
        auto builder = testing::MakeCardFile(WrappedActivityContent(0));
        auto& ef = builder.FindEF(0x0504)->bytes;
        // The description also selects this extra damage, so the text must stay the same here and
        // in the case list.
        if (std::string(c.what) == "newest record never reached") {
            std::fill(ef.begin() + 4, ef.end(), 0);  // record lengths of 0
        }
        // Big-endian pointers: oldest in bytes 0 and 1, newest in bytes 2 and 3, with the buffer
        // from byte 4. The record keeps its length, so the structure remains esfOk.
        ef[0] = static_cast<std::uint8_t>(c.oldest >> 8);
        ef[1] = static_cast<std::uint8_t>(c.oldest);
        ef[2] = static_cast<std::uint8_t>(c.newest >> 8);
        ef[3] = static_cast<std::uint8_t>(c.newest);
        const auto& i = Parse(builder.Build());
        EXPECT_EQ(i.EtatStructureFichier(), esfOk);
        EXPECT_EQ(i.EtatDonnees(), edError);
        EXPECT_EQ(i.TypeProprietaire(), tpInconnu);
    }
}

TEST_F(Integrite1B, ActivityBufferOfLengthZero) {
    auto contenu = testing::TypicalCardContent(CardKind::Driver);
    contenu.activity.days.clear();
    auto builder = testing::MakeCardFile(contenu);
    builder.FindEF(0x0501)->bytes[5] = 0;  // activity structure length 0
    builder.FindEF(0x0501)->bytes[6] = 0;
    const auto& i = Parse(builder.Build());
    EXPECT_EQ(i.EtatDonnees(), edError);
}

TEST_F(Integrite1B, CardDownloadDateSources) {
    const ByteVector file = Card(CardKind::Driver);
    // A name without a readable date: the end of the period.
    EXPECT_EQ(CompareDateTime(Parse(file, "X_20061201_1530_DUPONT.DDD").DownloadDate(),
                              EncodeDateTime(2006, 11, 30, 17, 0)),
              0);
    // No name: the current time.
    const TDateTime before = NowLocalDateTime();
    // The clock is read before and after the parse, with a second allowed each way. Local time can
    // be compared with the stored date because the fixture set UTC.
    const TDateTime date = Parse(file, "").DownloadDate();
    EXPECT_GE(date, before - kOneSecond);
    EXPECT_LE(date, NowLocalDateTime() + kOneSecond);
}

TEST_F(Integrite1B, DownloadDateOfTheNameIsLocalTime) {
    // Puts local time one hour ahead on these dates: the 15:30 of the name is stored as 14:30, and
    // the period start at 00:00 reads 01:00 in local time.
    GetDateSettings() = DateSettings{true, true, 1};
    const auto& i = Parse(Card(CardKind::Driver));
    EXPECT_EQ(CompareDateTime(i.DownloadDate(), EncodeDateTime(2006, 12, 1, 14, 30)), 0);
    EXPECT_EQ(CompareDateTime(i.GetDownloadDateLocal(), kNameDate), 0);
    EXPECT_EQ(CompareDateTime(i.GetFirstActivityDateLocal(), EncodeDateTime(2006, 11, 28, 1, 0)),
              0);
}

TEST_F(Integrite1B, CardDataCarriedWithTheCardDownloadTag) {
    const ByteVector file = Card(CardKind::Driver);
    // The tag in front is cut away and bytes_ ends up as the bare card file, whereas a leading
    // header record is stepped over and left in place.
    const auto& i = Parse(testing::WithCardDownloadTag(file));
    ExpectSound(i);
    EXPECT_EQ(i.TypeProprietaire(), tpConducteur);
    EXPECT_EQ(bytes_, file);
}

// ---- Vehicle-unit transfers ----------------------------------------------------------------

TEST_F(Integrite1B, CompleteVuTransfer) {
    const ByteVector file = Vu().Build();
    const auto& i = Parse(file, "F__AB-123-CD____0612011530.V1B");
    ExpectSound(i);
    EXPECT_EQ(bytes_, file);
    EXPECT_EQ(i.TypeProprietaire(), tpVehicule);
    EXPECT_EQ(i.VehicleIdentificationNumber(), "VF1ABCDEF12345678");
    EXPECT_EQ(i.VehicleRegistrationNation(), 0x11);
    EXPECT_EQ(i.VehicleRegistrationNumber(), "AB-123-CD");
    // The transfer's own time counts, not the 15:30 of the name, and 10:15:30 comes out as 10:16.
    EXPECT_EQ(CompareDateTime(i.DownloadDate(), EncodeDateTime(2006, 12, 1, 10, 16)), 0);
    EXPECT_EQ(CompareDateTime(i.FirstActivityDate(), EncodeDate(2006, 11, 29)), 0);
    EXPECT_EQ(CompareDateTime(i.LastActivityDate(), EncodeDate(2006, 11, 30)), 0);
    EXPECT_EQ(i.CardIdentification(), nullptr);

    std::string name;
    // The VIN read from the transfer wins over the OTHERVIN passed in. The result joins F__ for
    // nation 0x11, the registration filled with underscores to 13 characters, the 17-character VIN
    // and 0612011530 from kNameDate.
    i.GetNomFichierVU(4, 0x11, name, kNameDate, "OTHERVIN", "AB-123-CD");
    EXPECT_EQ(name, "F__AB-123-CD____VF1ABCDEF123456780612011530.V1S");
}

TEST_F(Integrite1B, VuTransferWithoutEveryNeededBlock) {
    struct Case {
        std::uint16_t removed;
        TEtatDonnees expected;
    };
    // Of these four, 0x7604 is the one block a transfer may lack. A gap is a data error and not a
    // structure error, and the owner is known all the same.
    for (const Case& c : {Case{0x7602, edError}, Case{0x7603, edError}, Case{0x7604, edOk},
                          Case{0x7605, edError}}) {
        SCOPED_TRACE(c.removed);
        const auto& i = Parse(Vu().Remove(c.removed).Build());
        EXPECT_EQ(i.EtatStructureFichier(), esfOk);
        EXPECT_EQ(i.EtatDonnees(), c.expected);
        EXPECT_EQ(i.TypeProprietaire(), tpVehicule);
    }
}

TEST_F(Integrite1B, VuOverviewAloneKeepsTheStartValuesOfThePeriod) {
    testing::VuTransferBuilder builder;
    builder.Add(Vu().Blocks().front());
    const auto& i = Parse(builder.Build());
    EXPECT_EQ(i.EtatDonnees(), edError);
    // With no day block read, the period keeps its inverted start values, the first date lying
    // after the last. A card without a period shows the zero date at both ends instead.
    EXPECT_EQ(i.FirstActivityDate(), EncodeDate(2146, 5, 29));
    EXPECT_EQ(i.LastActivityDate(), EncodeDate(1812, 5, 20));
}

TEST_F(Integrite1B, VuTransferEndingInsideABlockIsTruncated) {
    auto builder = Vu();
    const ByteVector file = builder.Build();
    std::vector<std::size_t> cuts = {file.size() - 1, file.size() - 100, 300, 500, 7};
    std::size_t end = 0;
    for (const auto& block : builder.Blocks()) {
        // Blocks have a 2-byte tag and no length field, so end is now the offset of the next tag,
        // and 10 bytes more cut inside that block. After the last block end equals the file size
        // and there is nothing further to cut.
        end += 2 + block.data.size() + block.signature.size();
        if (end < file.size()) cuts.push_back(end + 10);
    }
    for (const std::size_t keep : cuts) {
        SCOPED_TRACE(keep);
        const auto& i = Parse(testing::Truncated(file, keep));
        EXPECT_EQ(i.EtatStructureFichier(), esfOk);
        EXPECT_TRUE(i.FichierTronque());
        EXPECT_EQ(i.TypeProprietaire(), tpVehicule);
    }
}

TEST_F(Integrite1B, UnknownVuBlockEndsTheWalkWithAStructureError) {
    auto builder = Vu();
    // Comes after the needed blocks, so the data are already complete when the unlisted tag ends
    // the walk, and the two verdicts differ.
    builder.Add({0x7700, ByteVector(20, 0), {}});
    const auto& i = Parse(builder.Build());
    EXPECT_EQ(i.EtatStructureFichier(), esfError);
    EXPECT_EQ(i.EtatDonnees(), edOk);
    EXPECT_EQ(i.TypeProprietaire(), tpVehicule);
}

TEST_F(Integrite1B, CardDownloadCarriedInAVuTransfer) {
    const ByteVector card = Card(CardKind::Company);
    testing::VuTransferBuilder builder;
    // With just the overview in front the card takes over: bytes_ is cut down to the bare card,
    // and the absent vehicle blocks cause no data error.
    builder.Add(Vu().Blocks().front()).AddCardDownload(card);
    const auto& i = Parse(builder.Build());
    ExpectSound(i);
    EXPECT_EQ(bytes_, card);
    EXPECT_EQ(i.TypeProprietaire(), tpEntreprise);
    EXPECT_EQ(CompareDateTime(i.LastActivityDate(), EncodeDateTime(2006, 11, 28, 14, 0)), 0);
}

TEST_F(Integrite1B, CardBlockAfterVehicleDataLeavesTheVehicleData) {
    // Here days and other vehicle blocks precede the card, so the result stays with the vehicle,
    // the buffer is not cut, and no card object is created.
    const ByteVector file = Vu().AddCardDownload(Card(CardKind::Driver)).Build();
    const auto& i = Parse(file);
    ExpectSound(i);
    EXPECT_EQ(bytes_, file);
    EXPECT_EQ(i.TypeProprietaire(), tpVehicule);
    EXPECT_EQ(i.VehicleRegistrationNumber(), "AB-123-CD");
    EXPECT_EQ(CompareDateTime(i.LastActivityDate(), EncodeDate(2006, 11, 30)), 0);
    EXPECT_EQ(i.CardIdentification(), nullptr);

    testing::VuTransferBuilder dayThenCard;
    // Block 1 is a day. A single day ahead of the card, even without the overview, keeps the
    // result on the vehicle, and the blocks still lacking then give edError.
    dayThenCard.Add(Vu().Blocks()[1]).AddCardDownload(Card(CardKind::Driver));
    const ByteVector second = dayThenCard.Build();
    const auto& j = Parse(second);
    EXPECT_EQ(bytes_, second);
    EXPECT_EQ(j.EtatDonnees(), edError);
    EXPECT_EQ(j.TypeProprietaire(), tpVehicule);
}

// ---- Lists and identifiers -----------------------------------------------------------------

TEST(Integrite1BHelpers, KnownIdentifiers) {
    for (const std::uint16_t fid : {0x0002, 0x0005, 0x0501, 0x0507, 0x050E, 0x0520, 0x0522,
                                    0xC100, 0xC108, 0x7601, 0x7606}) {
        EXPECT_TRUE(TIntegrite1B::IsKnownEF(fid)) << fid;
    }
    // Includes the neighbours of known values, such as 0x0500, 0x0523, 0x7600 and 0x7607, where a
    // range test off by one would show.
    for (const std::uint16_t fid : {0x0000, 0x0001, 0x0003, 0x0500, 0x050F, 0x0510, 0x0523,
                                    0xC101, 0x7600, 0x7607, 0x7700}) {
        EXPECT_FALSE(TIntegrite1B::IsKnownEF(fid)) << fid;
    }
}

TEST(Integrite1BHelpers, ListOfEFs) {
    TListEF list;
    for (const std::uint16_t fid : {0x0501, 0x0520, 0x0501}) {
        auto ef = std::make_unique<TEFFile>();
        ef->FID = fid;
        // Marks insertion order: the entries get 0, 1 and 2, so finding Length 0 for the doubled
        // 0x0501 proves that the first match is returned.
        ef->Length = static_cast<int>(list.Count());
        list.Add(std::move(ef));
    }
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.FindByFID(0x0501)->Length, 0);
    EXPECT_EQ(list.FindByFID(0x0504), nullptr);
    EXPECT_EQ(list.GetEF(1)->FID, 0x0520);
    // Index 3 is one past the end and throws, while a lookup by an absent FID returns null.
    EXPECT_THROW(list.GetEF(3), EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
}  // namespace karvelon::test_zemIntegrite1B
