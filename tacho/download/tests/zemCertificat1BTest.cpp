/*
 * Exercises the certificate lists that recover, check and look up certificates starting from root
 * keys. A list is built from a test root, the European root or both; certificates are then added,
 * and each is checked with the key of the issuer it names, so a CA has to come before the
 * certificates it signed. Those whose issuer is unknown wait in a second list, counted apart from
 * the examined ones. Each test uses its own list except the last, which works on the two lists
 * shared by the whole process. Damaged, shortened and wrongly issued certificates show what must
 * be refused and what a refusal leaves behind.
 */
#include "tacho/download/zemCertificat1B.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tacho/download/testing/TestCertificates.h"
#include "tacho/download/zemEuropeanRootKey.h"
#include "tacho/testing/Fixtures.h"

namespace karvelon::test_zemCertificat1B {
namespace {

using testing::TBytes;
using testing::TTestCertificateChain;

// Both kinds must reach the same verdicts; they differ in whether certificates under the test root
// are marked as test keys.
constexpr TCertificat1BListKind kBothKinds[] = {TCertificat1BListKind::Decoder,
                                                TCertificat1BListKind::Integrite};

TBytes ReadFixture(const std::string& name) {
    std::ifstream file(testing::FixturesDir() + "/certificates/" + name, std::ios::binary);
    // A missing file throws here, so it is not mistaken for an empty certificate that fails its
    // check.
    if (!file) throw std::runtime_error("fixture missing: " + name);
    return TBytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Handed out by const reference, so a test that damages a certificate must first copy its bytes.
const TTestCertificateChain& Chain() { return TTestCertificateChain::Get(); }

// A list rooted in the test chain only, or in the European root only.
TCertificat1BList TestList(TCertificat1BListKind kind) {
    // A default TRootKey means no key: the list leaves it out instead of holding an empty entry.
    return TCertificat1BList(kind, Chain().RootPublicKey(), TRootKey{});
}
TCertificat1BList EuropeanList(TCertificat1BListKind kind) {
    return TCertificat1BList(kind, TRootKey{}, GetEuropeanRootKey());
}

TEST(EuropeanRootKey, IsTheCompiledInKeyFile) {
    const TRootKey& root = GetEuropeanRootKey();
    EXPECT_EQ(root, RootKeyFromBytes(ReadFixture("european-root.pk")));
    EXPECT_EQ(root.KeyID, "FD45432000FFFF01");
    EXPECT_EQ(root.Exponent, "0000000000010001");
    EXPECT_EQ(root.Modulus.size(), 256u);
    // The hexadecimal texts above stand for 8 bytes of key ID, 128 of modulus and 8 of exponent.
    // That makes 144, so 143 bytes are one short and must throw.
    EXPECT_THROW(RootKeyFromBytes(TBytes(143)), std::invalid_argument);
}

TEST(TCertificat1BList, RealMemberStateCertificatesVerifyAgainstTheEuropeanRoot) {
    const struct {
        const char* file;
        const char* keyId;
    } cases[] = {{"msca-fin-37.crt", "1246494E28FFFF01"}, {"msca-fin-38.crt", "1246494E29FFFF01"}};
    for (TCertificat1BListKind kind : kBothKinds) {
        TCertificat1BList list = EuropeanList(kind);
        for (const auto& c : cases) {
            const TBytes bytes = ReadFixture(c.file);
            ASSERT_EQ(bytes.size(), TCertificat1B::kSize);
            TCertificat1B* cert = list.AddCertificate(bytes);
            EXPECT_TRUE(cert->Examined()) << c.file;
            EXPECT_TRUE(cert->Valid()) << c.file;
            EXPECT_EQ(cert->KeyID(), c.keyId);
            EXPECT_EQ(cert->CAR(), "FD45432000FFFF01");
            EXPECT_FALSE(cert->TestKey());
            EXPECT_TRUE(cert->IsCAKey());
            EXPECT_EQ(cert->Modulus().size(), 256u);
            EXPECT_EQ(cert->Exponent().size(), 16u);
            // The lookup must return the very object that AddCertificate gave, not an equal one.
            EXPECT_EQ(list.FindByKeyID(c.keyId), cert);
        }
    }
}

TEST(TCertificat1BList, RealCertificateWithoutItsRootStaysUnexamined) {
    TCertificat1BList list(TCertificat1BListKind::Decoder, Chain().RootPublicKey(), TRootKey{});
    TCertificat1B* cert = list.AddCertificate(ReadFixture("msca-fin-37.crt"));
    EXPECT_FALSE(cert->Examined());
    EXPECT_FALSE(cert->Valid());
    // The issuer's ID can be read without any key, which is how the list knows whom to look for.
    // The certificate's own key ID comes only from a successful check, so the lookup below finds
    // nothing.
    EXPECT_EQ(cert->CAR(), "FD45432000FFFF01");
    EXPECT_EQ(list.UnknownCACount(), 1);
    EXPECT_EQ(list.FindByKeyID("1246494E28FFFF01"), nullptr);
}

TEST(TCertificat1BList, TestChainVerifiesInOrder) {
    for (TCertificat1BListKind kind : kBothKinds) {
        TCertificat1BList list = TestList(kind);
        // Decoder lists mark everything that descends from the test root, and the root itself;
        // Integrite lists verify the same chain without the mark.
        const bool marks = kind == TCertificat1BListKind::Decoder;
        EXPECT_EQ(list.FindByKeyID(testing::KeyIDHex(TTestCertificateChain::kRootKeyID))->TestKey(),
                  marks);

        // The CA goes in first because the card and vehicle unit certificates below can only be
        // checked with its key.
        TCertificat1B* ca = list.AddCertificate(Chain().CACertificate());
        ASSERT_TRUE(ca->Valid());
        EXPECT_EQ(ca->KeyID(), testing::KeyIDHex(TTestCertificateChain::kCAKeyID));
        EXPECT_EQ(ca->CAR(), testing::KeyIDHex(TTestCertificateChain::kRootKeyID));
        EXPECT_EQ(ca->Modulus(), Chain().CA().ModulusHex());
        EXPECT_EQ(ca->Exponent(), "0000000000010001");
        EXPECT_EQ(ca->ProfileIdentifier(), 0x01);
        EXPECT_EQ(ca->HolderAuthorisation(), "FF544143484F00");
        EXPECT_EQ(ca->EndOfValidity(), "FFFFFFFF");
        EXPECT_EQ(ca->TestKey(), marks);

        for (const TBytes* bytes : {&Chain().CardCertificate(), &Chain().VUCertificate()}) {
            TCertificat1B* cert = list.AddCertificate(*bytes);
            EXPECT_TRUE(cert->Valid());
            // The CA object is still read after further certificates were added, so growing the
            // list must not move or destroy the objects already handed out.
            EXPECT_EQ(cert->CAR(), ca->KeyID());
            EXPECT_EQ(cert->TestKey(), marks);
            EXPECT_FALSE(cert->IsCAKey());
        }
        // Adding known bytes again returns the existing object, which makes this call a lookup as
        // well.
        EXPECT_EQ(list.AddCertificate(Chain().CardCertificate())->Modulus(),
                  Chain().Card().ModulusHex());
    }
}

TEST(TCertificat1BList, SameCertificateTwiceGivesTheFirstObject) {
    TCertificat1BList list = TestList(TCertificat1BListKind::Decoder);
    TCertificat1B* first = list.AddCertificate(Chain().CACertificate());
    const int trusted = list.TrustedCount();
    // Pointer equality shows that no second object was made, and the unchanged count below that
    // nothing was entered twice.
    EXPECT_EQ(list.AddCertificate(Chain().CACertificate()), first);
    EXPECT_EQ(list.TrustedCount(), trusted);
}

TEST(TCertificat1BList, CardCertificateBeforeItsCAJoinsTheSecondList) {
    TCertificat1BList list = TestList(TCertificat1BListKind::Decoder);
    TCertificat1B* card = list.AddCertificate(Chain().CardCertificate());
    EXPECT_FALSE(card->Examined());
    EXPECT_FALSE(card->Valid());
    // No key ID can be given before the issuer's key has opened the certificate.
    EXPECT_TRUE(card->KeyID().empty());
    EXPECT_EQ(list.UnknownCACount(), 1);

    list.AddCertificate(Chain().CACertificate());
    // The card certificate is offered a second time, and this time its CA key is there to check it
    // with.
    EXPECT_TRUE(list.AddCertificate(Chain().CardCertificate())->Valid());
}

// A certificate re-signed by the root with its recovered block changed by `change`.
TBytes ResignedCA(void (*change)(TRSABlock&)) {
    // Replaces only the first 128 bytes, the signature. They are opened with the root's public
    // key, altered and signed again, so the RSA step still succeeds and a refusal can come only
    // from the check of the recovered block. The bytes after the signature stay as they were.
    TBytes bytes = Chain().CACertificate();
    TRSABlock x{};
    std::copy_n(bytes.begin(), 128, x.begin());
    // An ASSERT macro returns without a value and would not compile in this function, hence
    // EXPECT.
    EXPECT_TRUE(RSAPublicOperation(x, Chain().Root().ModulusHex(), Chain().Root().ExponentHex()));
    change(x);
    const TRSABlock sr = Chain().Root().PrivateOperation(x);
    std::copy(sr.begin(), sr.end(), bytes.begin());
    return bytes;
}

TEST(TCertificat1BList, BadRecoveryOrDigestIsExaminedButNotValid) {
    // Each case spoils one byte in a different part. In the recovered block, byte 0 is the header,
    // byte 127 the trailer, byte 110 lies in the digest and byte 30 in the recoverable content.
    const struct {
        const char* name;
        TBytes bytes;
    } cases[] = {
        {"header 6B", ResignedCA([](TRSABlock& x) { x[0] = 0x6B; })},
        {"trailer BD", ResignedCA([](TRSABlock& x) { x[127] = 0xBD; })},
        {"digest", ResignedCA([](TRSABlock& x) { x[110] ^= 0x01; })},
        {"recoverable part", ResignedCA([](TRSABlock& x) { x[30] ^= 0x01; })},
        {"non-recoverable part",
         [] {
             // Byte 150 lies after the 128-byte signature, in the part carried in the clear. No
             // new signature is needed: the digest in the recovered block simply stops matching.
             TBytes b = Chain().CACertificate();
             b[150] ^= 0x01;
             return b;
         }()},
    };
    for (TCertificat1BListKind kind : kBothKinds) {
        for (const auto& c : cases) {
            TCertificat1BList list = TestList(kind);
            TCertificat1B* cert = list.AddCertificate(c.bytes);
            // Examined says that the issuer's key was known and the check was made; Valid says
            // that it passed. A damaged certificate under a known root must give true and false.
            EXPECT_TRUE(cert->Examined()) << c.name;
            EXPECT_FALSE(cert->Valid()) << c.name;
            EXPECT_TRUE(cert->KeyID().empty()) << c.name;
            EXPECT_FALSE(cert->IsCAKey()) << c.name;
            // A CA that failed must not lend its key, so the card certificate it would have
            // vouched for stays invalid.
            EXPECT_FALSE(list.AddCertificate(Chain().CardCertificate())->Valid()) << c.name;
        }
    }
}

TEST(TCertificat1BList, FailedCertificateNeverStandsForAnotherOne) {
    TCertificat1BList list = TestList(TCertificat1BListKind::Decoder);
    // Failed certificates have an empty key ID in common, so a duplicate search by key ID would
    // take one for another. Two different damaged copies go in first, and the intact certificate
    // must still be judged on its own bytes.
    TBytes damaged = Chain().CACertificate();
    damaged[140] ^= 0x01;
    TCertificat1B* first = list.AddCertificate(damaged);
    damaged[141] ^= 0x01;
    TCertificat1B* second = list.AddCertificate(damaged);
    EXPECT_FALSE(first->Valid());
    EXPECT_FALSE(second->Valid());
    EXPECT_TRUE(list.AddCertificate(Chain().CACertificate())->Valid());
}

TEST(TCertificat1BList, EndCertificateIsNeverACAKey) {
    // A certificate signed with the card's key, naming the card key as its CA.
    const testing::TTestRSAKey other = testing::TTestRSAKey::Generate();
    // The card's private key really signs this certificate and the issuer ID matches the card, so
    // the arithmetic would succeed. It must be refused solely because a card key may not issue
    // certificates.
    const TBytes underCard = testing::MakeCertificate(
        Chain().Card(), {.CAR = TTestCertificateChain::kCardKeyID, .CHR = {1, 2, 3, 4, 5, 6, 7, 8}},
        other);
    for (TCertificat1BListKind kind : kBothKinds) {
        TCertificat1BList list = TestList(kind);
        list.AddCertificate(Chain().CACertificate());
        ASSERT_TRUE(list.AddCertificate(Chain().CardCertificate())->Valid());
        TCertificat1B* cert = list.AddCertificate(underCard);
        // The certificate is left unexamined, as with an unknown issuer, because the search for a
        // CA key passes over the card.
        EXPECT_FALSE(cert->Examined());
        EXPECT_FALSE(cert->Valid());
        EXPECT_EQ(list.FindCAKeyByKeyID(testing::KeyIDHex(TTestCertificateChain::kCardKeyID)),
                  nullptr);
    }
}

TEST(TCertificat1BList, ShortCertificateIsNotUsable) {
    TCertificat1BList list = TestList(TCertificat1BListKind::Integrite);
    const TBytes& full = Chain().CACertificate();
    // The sizes are nothing at all, a single byte, the signature block alone and one byte less
    // than a whole certificate.
    for (std::size_t size : {0u, 1u, 128u, 193u}) {
        TCertificat1B* cert = list.AddCertificate(std::span(full).first(size));
        EXPECT_FALSE(cert->Examined()) << size;
        EXPECT_FALSE(cert->Valid()) << size;
    }
    // Surplus bytes at the end are tolerated: the certificate is read from the front and the extra
    // byte does not affect the verdict.
    TBytes longer = full;
    longer.push_back(0xEE);
    EXPECT_TRUE(list.AddCertificate(longer)->Valid());
}

// Mended: the same bytes are added once. A damaged certificate and one of an unknown issuer met
// in every file leave the lists as the first one did; the unknown issuer's certificate is
// checked again, and trusted once its CA key is known.
TEST(TCertificat1BList, TheSameBytesAreAddedOnce) {
    TCertificat1BList list = TestList(TCertificat1BListKind::Decoder);
    TBytes damaged = Chain().CACertificate();
    damaged[10] ^= 0x01;
    const TBytes& card = Chain().CardCertificate();
    // The rounds imitate a long run of files that all carry the same two certificates.
    for (int file = 0; file < 100; ++file) {
        EXPECT_FALSE(list.AddCertificate(damaged)->Valid());
        EXPECT_FALSE(list.AddCertificate(card)->Examined());  // its CA key is not known yet
    }
    // TrustedCount includes certificates that were examined and failed, so it is not a count of
    // valid ones.
    EXPECT_EQ(list.TrustedCount(), 2);  // the root key and the damaged certificate
    EXPECT_EQ(list.UnknownCACount(), 1);

    EXPECT_TRUE(list.AddCertificate(Chain().CACertificate())->Valid());
    TCertificat1B* cardKey = list.AddCertificate(card);
    EXPECT_TRUE(cardKey->Valid());
    EXPECT_TRUE(cardKey->TestKey());
    // Once checked, the card certificate leaves the list of unknown issuers instead of staying in
    // both.
    EXPECT_EQ(list.UnknownCACount(), 0);
    EXPECT_EQ(list.AddCertificate(card), cardKey);
    // The four are the root key, the damaged certificate, the CA and the card.
    EXPECT_EQ(list.TrustedCount(), 4);
}

TEST(TCertificat1BList, RootKeysComeTestFirstAndEmptyOnesAreLeftOut) {
    TCertificat1BList both(TCertificat1BListKind::Decoder, Chain().RootPublicKey(),
                           GetEuropeanRootKey());
    EXPECT_EQ(both.TrustedCount(), 2);
    TCertificat1B* european = both.FindByKeyID("FD45432000FFFF01");
    ASSERT_NE(european, nullptr);
    EXPECT_TRUE(european->IsRootKey());
    EXPECT_FALSE(european->TestKey());
    // A root has no issuer above it, so it names itself.
    EXPECT_EQ(european->CAR(), "FD45432000FFFF01");
    EXPECT_EQ(both.TestRootKeyID(), testing::KeyIDHex(TTestCertificateChain::kRootKeyID));

    TCertificat1BList europeanOnly = EuropeanList(TCertificat1BListKind::Decoder);
    EXPECT_EQ(europeanOnly.TrustedCount(), 1);
    EXPECT_TRUE(europeanOnly.TestRootKeyID().empty());
    // An empty key ID must find nothing, because certificates that could not be opened have an
    // empty one too.
    EXPECT_EQ(europeanOnly.FindByKeyID(""), nullptr);
}

TEST(TestRootKey, ConfigurationReachesTheProcessLists) {
    // The test root and the two lists fetched below belong to the whole process, so the guard
    // stands ahead of every change to them.
    testing::CertificateStateGuard certificates;
    TCertificat1BList& decoder = GetCertificat1BList();
    TCertificat1BList& integrite = GetIntegriteCertificat1BList();
    EXPECT_NE(&decoder, &integrite);
    EXPECT_EQ(decoder.Kind(), TCertificat1BListKind::Decoder);
    EXPECT_EQ(integrite.Kind(), TCertificat1BListKind::Integrite);

    // Both list references were taken before this call and are used after it, so installing a root
    // must update the lists in place and not replace them.
    Chain().InstallAsTestRoot();
    EXPECT_EQ(GetTestRootKey(), Chain().RootPublicKey());
    TCertificat1B* ca = decoder.AddCertificate(Chain().CACertificate());
    EXPECT_TRUE(ca->Valid());
    EXPECT_TRUE(ca->TestKey());
    EXPECT_EQ(integrite.FindByKeyID(ca->KeyID()), nullptr);  // the lists are separate
    TCertificat1B* integriteCa = integrite.AddCertificate(Chain().CACertificate());
    EXPECT_TRUE(integriteCa->Valid());
    EXPECT_FALSE(integriteCa->TestKey());
    // Installing a test root adds to the decoder list; the European root has to remain.
    EXPECT_NE(decoder.FindByKeyID("FD45432000FFFF01"), nullptr);

    EXPECT_THROW(SetTestRootKey(TRootKey{"12", "34", "56"}), std::invalid_argument);
    // A malformed key is refused as a whole, and the root installed before stays in force.
    EXPECT_EQ(GetTestRootKey(), Chain().RootPublicKey());
}

}  // namespace
}  // namespace karvelon::test_zemCertificat1B
