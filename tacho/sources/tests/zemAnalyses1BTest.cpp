// Filling readings from generated card files and vehicle-unit downloads.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "tacho/download/testing/TestCertificates.h"
#include "tacho/download/zemIntegrite1B.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/EventScript.h"
#include "tacho/testing/Tacho1BWriter.h"
#include "tacho/testing/TachoZipWriter.h"

namespace karvelon::test_zemAnalyses1B {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TTestCertificateChain;

// Used both to pack the test archives and as the installed pass phrase; the two must agree or the
// packed card cannot be opened.
const std::string kPhrase = "phrase de test";
const TDateTime kDownload = EncodeDateTime(2006, 12, 1, 10, 0, 30);

const TTestCertificateChain& Chain() { return TTestCertificateChain::Get(); }

// Returns finished bytes, since the tests here cut, pack or store whole files and do not touch
// single records.
Bytes SignedCard() {
    testing::CardFileContent contenu = testing::TypicalCardContent(testing::CardKind::Driver);
    contenu.caCertificate = Chain().CACertificate();
    contenu.cardCertificate = Chain().CardCertificate();
    contenu.signer = Chain().CardSigner();
    return testing::MakeCardFile(contenu).Build();
}

Bytes SignedVu() {
    testing::VuTransferContent contenu = testing::TypicalVuContent(kDownload);
    contenu.overview.memberStateCertificate = Chain().CACertificate();
    contenu.overview.vuCertificate = Chain().VUCertificate();
    contenu.signer = Chain().VUSigner();
    return testing::MakeVuTransfer(contenu).Build();
}

// Runs the whole way from a file to a prepared reading through FillLecture. The pass phrase, the
// debug sink and the test root are shared outside the fixture, so they are set up before each test
// and put back or detached after it.
class Analyse1B : public ::testing::Test {
protected:
    void SetUp() override {
        Chain().InstallAsTestRoot();
        // Must be read before the test phrase is installed, or TearDown would restore the test
        // phrase itself.
        savedPhrase_ = GetZip1BPassPhrase();
        SetZip1BPassPhrase(kPhrase);
        SetZemDebugSink([this](const std::string& line) { debug.push_back(line); });
        source.VerificationSignature = true;
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and has to go before the fixture is destroyed;
        // a later debug line would otherwise write into a dead vector.
        SetZemDebugSink({});
        SetZip1BPassPhrase(savedPhrase_);
    }

    // Refills the same reading on each call, so a test that compares two fillings must take its
    // Dump() of the first one before the second call. The reference date takes effect only
    // together with useReference.
    bool FillFrom(const std::string& name, const Bytes& bytes, TDateTime reference = 0, bool useReference = false) {
        source.binaryFileName = folder.WriteFile(name, bytes);
        TDateTime date = 0;
        return analyse.FillLecture(source, lecture, date, reference, useReference);
    }
    std::string Dump() const { return testing::DumpEvents(lecture.Getevents()); }
    int CountActivites(std::int32_t slot) const {
        int count = 0;
        const TEventList& events = lecture.Getevents();
        // The list mixes several kinds of events; the cast gives null for those that are not
        // activities, and they are passed over.
        for (int i = 0; i < events.GetCount(); ++i)
            if (const auto* a = dynamic_cast<const TEventActivite*>(events.GetItem(i)); a && a->Slot == slot) ++count;
        return count;
    }

    testing::TempFolder folder;
    TzemSource1bFile source;
    TzemAnalyse analyse;
    TzemLecture lecture;
    std::vector<std::string> debug;

private:
    // Built before SetUp installs the test root and destroyed after TearDown, so its lifetime
    // encloses the change to the certificate state.
    testing::CertificateStateGuard certificates_;
    std::string savedPhrase_;
};

// C108 comes before C100, the reverse of their order in the card, and the signed files follow in
// card order. Files without signature, such as 050E, have no line.
const std::string kCardReport =
    "F_C108_OC\r\nF_C100_OC\r\nF_0501_CT\r\nF_0520_CT\r\nF_0521_CT\r\nF_0502_CT\r\nF_0503_CT\r\n"
    "F_0504_CT\r\nF_0505_CT\r\nF_0506_CT\r\nF_0507_CT\r\nF_0508_CT\r\nF_0522_CT\r\n";
// Expected exactly once for a card and not at all for a vehicle unit, which shows whether the step
// that handles time shifts was reached.
const char* const kDebugLine = "ZemAnalyse.FillLectureStd - Avant GestionDecalageSource";

// The last activity of the slot in list order.
const TEventActivite* LastActivite(const TEventList& events, std::int32_t slot) {
    // Overwritten at each match, so the last one in list order remains, whatever its dates. Stays
    // null when the slot has no activity.
    const TEventActivite* last = nullptr;
    for (int i = 0; i < events.GetCount(); ++i)
        if (const auto* a = dynamic_cast<const TEventActivite*>(events.GetItem(i)); a && a->Slot == slot) last = a;
    return last;
}

TEST_F(Analyse1B, DriverCardBecomesAPreparedReading) {
    ASSERT_TRUE(FillFrom("C_TEST.C1B", SignedCard()));
    EXPECT_EQ(lecture.GetSourceType(), "C_");
    const auto* info = dynamic_cast<const TsourceSpecificInfoCarte1B*>(lecture.GetsourceSpecificInfos());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->holderSurname, "DUPONT");
    ASSERT_NE(GetIntegrite1B(lecture), nullptr);
    EXPECT_EQ(GetIntegrite1B(lecture)->FileName(), "C_TEST.C1B");
    EXPECT_EQ(GetIntegrite1B(lecture)->EtatStructureFichier(), esfOk);
    EXPECT_EQ(GetIntegrite1B(lecture)->EtatDonnees(), edOk);
    EXPECT_EQ(lecture.GetTypeProprietaire(), tpConducteur);
    EXPECT_EQ(lecture.SignatureTXT, kCardReport);
    EXPECT_EQ(lecture.GetactivityStartDate(), EncodeDateTime(2006, 11, 28, 6, 0));
    EXPECT_EQ(CompareDateTime(lecture.GetactivityEndDate(), EncodeDateTime(2006, 11, 30, 17, 0)), 0);
    EXPECT_EQ(lecture.EtatActivite, eaOk);
    EXPECT_EQ(debug, std::vector<std::string>{kDebugLine});

    // Prepared and linked: one run of activities from the first to the last, each on the card.
    EXPECT_EQ(CountActivites(0), 12);
    TFindEvent find;
    const TEventActivite* activite = lecture.Getevents().FindFirstOf<TEventActivite>(find);
    // Starts at 1 for the first activity, and the loop adds one for each link: 11 links give the
    // 12 activities counted above. A broken chain would stop early with a smaller number.
    int chained = 1;
    for (; activite->Suivant != nullptr; activite = activite->Suivant) {
        // Each end must meet the next start, so the chain has neither gaps nor overlaps.
        EXPECT_EQ(CompareDateTime(activite->GetendDateGMT(), activite->Suivant->GetstartDateGMT()), 0);
        ++chained;
    }
    EXPECT_EQ(chained, 12);
    EXPECT_EQ(activite, LastActivite(lecture.Getevents(), 0));
}

TEST_F(Analyse1B, WithoutSignatureCheckTheReportIsLeftAlone) {
    source.VerificationSignature = false;
    // A text the filling could not produce itself, so finding it again proves that the report was
    // neither cleared nor rewritten.
    lecture.SignatureTXT = "rapport précédent";
    ASSERT_TRUE(FillFrom("C_TEST.C1B", SignedCard()));
    EXPECT_EQ(lecture.SignatureTXT, "rapport précédent");
    EXPECT_EQ(lecture.GetSourceType(), "C_");
}

TEST_F(Analyse1B, ZippedCardGivesTheSameReadingUnderThePlainName) {
    const Bytes card = SignedCard();
    ASSERT_TRUE(FillFrom("C_TEST.C1B", card));
    // Taken now because the next FillFrom replaces the content of the reading.
    const std::string plain = Dump();
    ASSERT_TRUE(FillFrom("C_PACK.C1Z", testing::PackTacho1B(card, kPhrase)));
    EXPECT_EQ(Dump(), plain);
    // The reading carries the name of the unpacked file, with C1B in place of C1Z, and the
    // prepared file lies in the same folder as the archive.
    EXPECT_EQ(GetIntegrite1B(lecture)->FileName(), "C_PACK.C1B");
    EXPECT_EQ(source.preparedFileName, folder.File("C_PACK.C1B"));
    EXPECT_EQ(lecture.SignatureTXT, kCardReport);
}

TEST_F(Analyse1B, VehicleUnitDownloadBecomesAPreparedReading) {
    ASSERT_TRUE(FillFrom("M_TEST.DDD", SignedVu()));
    // The source type follows the content and not the file name, which starts with "M_".
    EXPECT_EQ(lecture.GetSourceType(), "T_");
    const auto* info = dynamic_cast<const TsourceSpecificInfoTachy*>(lecture.GetsourceSpecificInfos());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->vehicleRegistrationNumber, "AB-123-CD");
    EXPECT_EQ(CompareDateTime(info->DateHeureDownload, kDownload), 0);
    EXPECT_EQ(GetIntegrite1B(lecture)->FileName(), "M_TEST.DDD");
    EXPECT_EQ(lecture.GetTypeProprietaire(), tpVehicule);
    // Unlike the walk, which meets 7602 second, the report puts the activities after 7605.
    EXPECT_EQ(lecture.SignatureTXT,
              "F_7700_OC\r\nF_7800_OC\r\nF_7601_CT\r\nF_7603_CT\r\nF_7604_CT\r\nF_7605_CT\r\nF_7602_CT0002\r\n");
    // Midnight of the day before the second-last of November's days with events, as EncodeDate
    // gives no time of day; the card reading starts at the time of its first activity instead.
    EXPECT_EQ(lecture.GetactivityStartDate(), EncodeDate(2006, 11, 29));
    EXPECT_GT(CountActivites(0), 0);
    EXPECT_TRUE(debug.empty());
    const TEventActivite* last = LastActivite(lecture.Getevents(), 0);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Suivant, nullptr);
    EXPECT_NE(last->Precedent, nullptr);
}

TEST_F(Analyse1B, TimeShiftsApplyToCardsOnly) {
    // Driving of 29 November 11:00-17:00, followed by a rest of three hours.
    auto period = std::make_unique<TPreModifyPeriod>();
    // The period from 12:00 to 16:00 lies inside the driving from 11:00 to 17:00 and covers just
    // part of it, yet the driving is expected to move as a whole, to 12:00 until 18:00.
    period->DateDebut = EncodeDateTime(2006, 11, 29, 12, 0);
    period->DateFin = EncodeDateTime(2006, 11, 29, 16, 0);
    period->Decalage = kOneHour;
    // The periods must be in the reading before it is filled, because the shift is applied during
    // the filling.
    lecture.GetPreModifyPeriods().Add(std::move(period));
    ASSERT_TRUE(FillFrom("C_TEST.C1B", SignedCard()));
    TFindEvent find;
    const TEventActivite* shifted = nullptr;
    for (auto* a = lecture.Getevents().FindFirstOf<TEventActivite>(find); a != nullptr;
         a = lecture.Getevents().FindNextOf<TEventActivite>(find))
        if (a->GetTypeActivite() == atConduite && CompareDateTime(a->GetendDateGMT(), EncodeDateTime(2006, 11, 29, 18, 0)) == 0)
            shifted = a;
    ASSERT_NE(shifted, nullptr);
    EXPECT_EQ(CompareDateTime(shifted->GetstartDateGMT(), EncodeDateTime(2006, 11, 29, 12, 0)), 0);
    // The rest gives up the hour the driving gained: it ran from 17:00 to 20:00, now begins at
    // 18:00 and still ends at 20:00.
    EXPECT_EQ(CompareDateTime(shifted->Suivant->GetendDateGMT(), EncodeDateTime(2006, 11, 29, 20, 0)), 0);

    // A separate reading, so the period set for the card plays no part here.
    TzemLecture vu;
    vu.GetPreModifyPeriods().Add(std::make_unique<TPreModifyPeriod>(
        TPreModifyPeriod{EncodeDateTime(2006, 11, 30, 7, 0), EncodeDateTime(2006, 11, 30, 9, 0), kOneHour}));
    source.binaryFileName = folder.WriteFile("M_TEST.DDD", SignedVu());
    TDateTime date = 0;
    ASSERT_TRUE(analyse.FillLecture(source, vu, date, 0, false));
    // Looks for the driving that starts at exactly 06:00. With the one-hour shift applied, no
    // driving would be found at that start.
    bool unchanged = false;
    for (int i = 0; i < vu.Getevents().GetCount(); ++i)
        if (const auto* a = dynamic_cast<const TEventActivite*>(vu.Getevents().GetItem(i));
            a && a->GetTypeActivite() == atConduite && a->GetstartDateGMT() == EncodeDateTime(2006, 11, 30, 6, 0))
            unchanged = true;
    EXPECT_TRUE(unchanged);
}

TEST_F(Analyse1B, ReferenceDateEndsTheLastActivityOnlyWhenAsked) {
    const TDateTime reference = EncodeDateTime(2006, 12, 1, 8, 0);
    struct Case {
        bool use;
        TDateTime date;
        bool extended;
    };
    // A date without the flag changes nothing, and neither does the flag with a zero date. Both
    // together add a rest up to the reference, so the last end moves from 30 November 17:00 to 1
    // December 08:00.
    const Case cases[] = {{false, reference, false}, {true, 0, false}, {true, reference, true}};
    const Bytes card = SignedCard();
    for (const Case& c : cases) {
        ASSERT_TRUE(FillFrom("C_TEST.C1B", card, c.date, c.use));
        const TEventActivite* last = LastActivite(lecture.Getevents(), 0);
        ASSERT_NE(last, nullptr);
        if (c.extended) {
            EXPECT_EQ(last->GetTypeActivite(), atRepos);
            EXPECT_EQ(CompareDateTime(last->GetendDateGMT(), reference), 0);
        } else {
            EXPECT_EQ(CompareDateTime(last->GetendDateGMT(), EncodeDateTime(2006, 11, 30, 17, 0)), 0)
                << c.use << " " << c.date;
        }
    }
}

TEST_F(Analyse1B, CancelledDialogLeavesTheReadingCleared) {
    // Filled once beforehand, so the empty events and the null source information below show a
    // real clearing.
    ASSERT_TRUE(FillFrom("C_TEST.C1B", SignedCard()));
    source.binaryFileName.clear();
    TDateTime date = 0;
    EXPECT_FALSE(analyse.FillLecture(source, lecture, date, 0, false));
    EXPECT_EQ(lecture.Getevents().GetCount(), 0);
    EXPECT_EQ(lecture.GetsourceSpecificInfos(), nullptr);
}

TEST_F(Analyse1B, MissingFileRaises) {
    source.binaryFileName = folder.File("absent.C1B");
    TDateTime date = 0;
    // An empty name returns false, as for a cancelled dialog, but a name without a file behind it
    // raises an exception.
    EXPECT_THROW(analyse.FillLecture(source, lecture, date, 0, false), EFOpenError);
}

TEST_F(Analyse1B, DamagedCardFillsWhatCanBeDecoded) {
    const Bytes card = SignedCard();
    // Keeps the first two thirds, for example 666 bytes of 1000. Where the cut falls within a
    // record depends on the size of the card, so a structure error and a truncated file are both
    // accepted below.
    ASSERT_TRUE(FillFrom("C_COUPE.C1B", testing::Truncated(card, card.size() * 2 / 3)));
    ASSERT_NE(GetIntegrite1B(lecture), nullptr);
    EXPECT_TRUE(GetIntegrite1B(lecture)->EtatStructureFichier() == esfError ||
                GetIntegrite1B(lecture)->FichierTronque());
    EXPECT_EQ(lecture.GetSourceType(), "C_");
}

TEST_F(Analyse1B, GarbageIsNoCrash) {
    Bytes garbage(3000);
    // Gives 11, 48, 85 and so on, modulo 256. As 37 is odd, 256 bytes in a row hold each value
    // once, and the noise is the same on each run.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // Even noise counts as a filled reading; the integrity result attached to it is where the
    // state of the file is reported.
    EXPECT_TRUE(FillFrom("C_BRUIT.C1B", garbage));
    ASSERT_NE(GetIntegrite1B(lecture), nullptr);
}

// The stored base64 text rebuilds the reading through the manager's file source in stream mode.
TEST_F(Analyse1B, Base64TextRebuildsTheSameReading) {
    for (const auto& [name, bytes] : {std::pair{std::string("C_TEST.C1B"), SignedCard()},
                                      std::pair{std::string("C_PACK.C1Z"), testing::PackTacho1B(SignedCard(), kPhrase)},
                                      std::pair{std::string("M_TEST.DDD"), SignedVu()}}) {
        ASSERT_TRUE(FillFrom(name, bytes));
        std::string stored;
        source.GetDataBase64(stored);
        std::stringstream copy;
        source.CopyBinaryTo(copy);
        // Ties the two exits of the source together: the stored text must encode the same bytes
        // that CopyBinaryTo writes.
        EXPECT_EQ(stored, EncodeBase64(copy.str())) << name;

        // A new manager with its own source, so nothing remembered from the first reading can help
        // the rebuilding.
        TzemSourceManager manager;
        TzemSource1bFile rebuildSource;
        manager.AddLien().Setsource(&rebuildSource);
        analyse.SetzemSourceManager(&manager);
        TzemSource1bFile* found = analyse.GetzemSourceManager()->FindSource1bFile();
        ASSERT_EQ(found, &rebuildSource);
        const Bytes decoded = DecodeBase64(stored);
        std::istringstream stream(std::string(decoded.begin(), decoded.end()));
        // In stream mode the bytes come from BinaryStream, which must stay alive until FillLecture
        // returns. The name is still set, because a stream has none and the integrity result
        // reports it.
        found->TypeSourceBinaire = tsbStream;
        found->BinaryStream = &stream;
        found->binaryFileName = name;
        found->VerificationSignature = true;
        TzemLecture rebuilt;
        TDateTime date = 0;
        ASSERT_TRUE(analyse.FillLecture(*found, rebuilt, date, 0, false)) << name;
        EXPECT_EQ(testing::DumpEvents(rebuilt.Getevents()), Dump()) << name;
        EXPECT_EQ(rebuilt.GetSourceType(), lecture.GetSourceType());
        EXPECT_EQ(rebuilt.SignatureTXT, lecture.SignatureTXT);
        EXPECT_EQ(GetIntegrite1B(rebuilt)->FileName(), GetIntegrite1B(lecture)->FileName());
        // The manager is local to this turn while the analysis belongs to the fixture, so the
        // pointer has to be taken back before the manager is destroyed.
        analyse.SetzemSourceManager(nullptr);
    }
}

}  // namespace
}  // namespace karvelon::test_zemAnalyses1B
