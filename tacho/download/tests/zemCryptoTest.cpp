/*
 * Tests the SHA-1 and RSA primitives underneath certificate and data signature checks. Blocks are
 * signed with a private key from the test chain, opened again with the public operation and
 * compared byte by byte. The trimmed variant shifts out leading zeros and fills the freed end from
 * its input, so its results are also checked by position. Further tests cover unusable keys, the
 * exact layout of the padded digest block, and the verdicts and prepared keys kept between calls,
 * which must never change an answer.
 */
#include "tacho/download/zemCrypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tacho/download/testing/TestCertificates.h"
#include "tacho/model/zemUtils.h"

namespace karvelon::test_zemCrypto {
namespace {

using testing::TBytes;
using testing::TTestCertificateChain;

TBytes Text(const std::string& text) { return TBytes(text.begin(), text.end()); }

TEST(ComputeSHA1, GivesTheStandardDigests) {
    EXPECT_EQ(BytesToHexText(ComputeSHA1(Text("abc"))), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // Empty input has a digest of its own and must not be treated as an error.
    EXPECT_EQ(BytesToHexText(ComputeSHA1({})), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
}

class RSATest : public ::testing::Test {
protected:
    // A reference to the card key of the shared chain, so these tests use one key without
    // generating it again.
    const testing::TTestRSAKey& key = TTestCertificateChain::Get().Card();

    // The signature of a chosen recovered block.
    TRSABlock SignatureOf(const TRSABlock& recovered) const {
        // No padding is added here, so a test decides every byte that the public operation will
        // recover.
        return key.PrivateOperation(recovered);
    }
};

TEST_F(RSATest, PublicOperationUndoesThePrivateOne) {
    TRSABlock message{};
    // The bytes run from 00 to 7F. The leading zero keeps the number below the modulus, and the
    // plain operation has to return it in place.
    for (std::size_t i = 0; i < message.size(); ++i) message[i] = static_cast<std::uint8_t>(i);
    TRSABlock block = SignatureOf(message);
    ASSERT_TRUE(RSAPublicOperation(block, key.ModulusHex(), key.ExponentHex()));
    EXPECT_EQ(block, message);
}

TEST_F(RSATest, UnusableKeyZeroesTheBlock) {
    const std::string modulus = key.ModulusHex();
    // The keys are an empty modulus, a modulus of zero, an exponent that is not hexadecimal and a
    // modulus with an odd number of digits.
    const struct {
        std::string modulus;
        std::string exponent;
    } keys[] = {{"", "0000000000010001"},
                {std::string(256, '0'), "0000000000010001"},
                {modulus, "XYZ"},
                {modulus.substr(1), "0000000000010001"}};
    for (const auto& k : keys) {
        TRSABlock block;
        // The block starts out non-zero, so the comparison below proves that a failed call clears
        // it and leaves no input behind.
        block.fill(0x6A);
        EXPECT_FALSE(RSAPublicOperation(block, k.modulus, k.exponent));
        EXPECT_EQ(block, TRSABlock{});
        block.fill(0x6A);
        EXPECT_EQ(RSAPublicOperationTrimmed(block, k.modulus, k.exponent), 0u);
        EXPECT_EQ(block, TRSABlock{});
    }
}

TEST_F(RSATest, TrimmedOperationDropsLeadingZerosAndMirrorsTheInput) {
    TSHA1Digest digest{};
    digest.fill(0x5C);
    const TRSABlock recovered = MakePKCS1SHA1Block(digest);  // 00 01 FF .. 00 DigestInfo digest
    const TRSABlock signature = SignatureOf(recovered);

    TRSABlock block = signature;
    // One leading zero is dropped, leaving 127 bytes that each move down by one place; the digest
    // therefore starts at 107 instead of 108.
    ASSERT_EQ(RSAPublicOperationTrimmed(block, key.ModulusHex(), key.ExponentHex()), 127u);
    EXPECT_TRUE(std::equal(recovered.begin() + 1, recovered.end(), block.begin()));
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), block.begin() + 107));
    // A freed position k takes input byte 127 - k, so the last position receives the first byte of
    // the signature.
    EXPECT_EQ(block[127], signature[0]);

    TRSABlock small{};  // result 00 00 00 .. 12 34: two bytes, the rest from the input reversed
    small[126] = 0x12;
    small[127] = 0x34;
    const TRSABlock smallSignature = SignatureOf(small);
    block = smallSignature;
    ASSERT_EQ(RSAPublicOperationTrimmed(block, key.ModulusHex(), key.ExponentHex()), 2u);
    EXPECT_EQ(block[0], 0x12);
    EXPECT_EQ(block[1], 0x34);
    // With two result bytes, positions 2 to 127 are mirrored: position 2 holds signature byte 125
    // and position 127 holds byte 0.
    for (std::size_t k = 2; k < 128; ++k) EXPECT_EQ(block[k], smallSignature[127 - k]) << k;

    TRSABlock full{};  // no leading zero: the same as the plain operation
    full.fill(0x6A);
    const TRSABlock fullSignature = SignatureOf(full);
    block = fullSignature;
    ASSERT_EQ(RSAPublicOperationTrimmed(block, key.ModulusHex(), key.ExponentHex()), 128u);
    EXPECT_EQ(block, full);
}

TEST_F(RSATest, DataSignatureIsCheckedAsAWholeBlock) {
    const TBytes data = Text("activity data of a driver card");
    const TBytes signature = testing::SignPKCS1SHA1(key, data);
    EXPECT_TRUE(CheckPKCS1SHA1Signature(data, signature, key.ModulusHex(), key.ExponentHex()));

    TBytes tampered = data;
    tampered[3] ^= 0x01;
    EXPECT_FALSE(CheckPKCS1SHA1Signature(tampered, signature, key.ModulusHex(), key.ExponentHex()));
    // A signature one byte short must be refused, not padded or read past its end.
    EXPECT_FALSE(CheckPKCS1SHA1Signature(data, TBytes(signature.begin(), signature.begin() + 127),
                                         key.ModulusHex(), key.ExponentHex()));

    // A recovered block that ends with the right digest but lacks the padding and DigestInfo.
    const TSHA1Digest digest = ComputeSHA1(data);
    // The block ends with the correct digest, but byte 1 is 02 and the padding is zeros. A check
    // that looked only at the last 20 bytes would accept it.
    TRSABlock forged{};
    forged[1] = 0x02;
    std::copy(digest.begin(), digest.end(), forged.end() - 20);
    const TRSABlock forgedSignature = SignatureOf(forged);
    EXPECT_FALSE(
        CheckPKCS1SHA1Signature(data, forgedSignature, key.ModulusHex(), key.ExponentHex()));
}

// While verdicts are kept, a check answers as without them: a verdict comes back only for the
// same data, signature and key.
TEST_F(RSATest, KeptVerdictsAnswerOnlyForTheSameDataSignatureAndKey) {
    const TBytes data = Text("daily activity of a vehicle unit");
    const TBytes signature = testing::SignPKCS1SHA1(key, data);
    TBytes tampered = data;
    tampered.back() ^= 0x01;
    const TBytes shorter(data.begin(), data.end() - 1);
    const testing::TTestRSAKey& other = TTestCertificateChain::Get().VU();
    // Verdicts are kept while this object lives, so it must be in scope for both rounds.
    const TSignatureVerdicts verdicts;
    // The first round computes the verdicts and the second can be answered from those kept. The
    // valid check comes first in each, so if the length, the data, the modulus or the exponent
    // were left out of the comparison, a later line would wrongly give true.
    for (int tour = 0; tour < 2; ++tour) {
        SCOPED_TRACE(tour);
        EXPECT_TRUE(CheckPKCS1SHA1Signature(data, signature, key.ModulusHex(), key.ExponentHex()));
        EXPECT_FALSE(CheckPKCS1SHA1Signature(tampered, signature, key.ModulusHex(), key.ExponentHex()));
        EXPECT_FALSE(CheckPKCS1SHA1Signature(shorter, signature, key.ModulusHex(), key.ExponentHex()));
        EXPECT_FALSE(CheckPKCS1SHA1Signature(data, signature, other.ModulusHex(), other.ExponentHex()));
        EXPECT_FALSE(CheckPKCS1SHA1Signature(data, signature, key.ModulusHex(), "03"));
    }
}

// Keys are made ready once and kept per thread: answers stay right with keys taken in turn,
// more of them than are kept, even moduli and unusable keys in between.
TEST(RSAKeys, AnswersStayRightWhateverKeysComeBefore) {
    std::vector<int> moduli;
    // The 30 moduli run from 10 to 39, and each comes back in every one of the three rounds.
    for (int m = 10; m < 40; ++m) moduli.push_back(m);
    for (int tour = 0; tour < 3; ++tour) {
        for (const int m : moduli) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", m);
            TRSABlock block{};
            // The block is the number 7, below every modulus used. With exponent 3 the result is
            // 343 mod m, which is 3 for m = 10 and 31 for m = 39, so it fits in the last byte and
            // the other 127 must be zero.
            block[127] = 7;
            ASSERT_TRUE(RSAPublicOperation(block, hex, "03")) << m;
            EXPECT_EQ(block[127], 343 % m) << m;
            EXPECT_EQ(std::count(block.begin(), block.end() - 1, 0), 127) << m;
            block.fill(1);
            // An unusable key between two good ones must not disturb what is kept for them.
            EXPECT_FALSE(RSAPublicOperation(block, "0000", "03"));
        }
    }
}

TEST(PKCS1Block, LayoutAndCheck) {
    TSHA1Digest digest{};
    for (std::size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<std::uint8_t>(0xA0 + i);
    // The parts add up to the block size: 2 leading bytes, 90 of FF, a zero, 15 of DigestInfo and
    // 20 of digest make 128.
    const TRSABlock block = MakePKCS1SHA1Block(digest);
    EXPECT_EQ(block[0], 0x00);
    EXPECT_EQ(block[1], 0x01);
    for (std::size_t i = 2; i < 92; ++i) EXPECT_EQ(block[i], 0xFF) << i;
    EXPECT_EQ(block[92], 0x00);
    EXPECT_EQ(BytesToHexText(std::span(block).subspan(93, 15)), "3021300906052B0E03021A05000414");
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), block.begin() + 108));
    EXPECT_TRUE(IsPKCS1SHA1Block(block, digest));

    // The positions hit each part in turn: the two leading bytes, the padding, the separator, the
    // DigestInfo and the digest.
    for (std::size_t i : {0u, 1u, 50u, 92u, 100u, 127u}) {
        TRSABlock damaged = block;
        damaged[i] ^= 0x40;
        EXPECT_FALSE(IsPKCS1SHA1Block(damaged, digest)) << i;
    }

    TRSABlock trimmed{};
    std::copy(block.begin() + 1, block.end(), trimmed.begin());
    trimmed[127] = 0x99;  // mirrored input byte, not part of the check
    EXPECT_TRUE(IsTrimmedPKCS1SHA1Block(trimmed, 127, digest));
    // The length must be exactly 127, as left by dropping the single leading zero, even though the
    // bytes themselves are right.
    EXPECT_FALSE(IsTrimmedPKCS1SHA1Block(trimmed, 126, digest));
    EXPECT_FALSE(IsTrimmedPKCS1SHA1Block(trimmed, 128, digest));
    trimmed[40] = 0x00;
    EXPECT_FALSE(IsTrimmedPKCS1SHA1Block(trimmed, 127, digest));
}

}  // namespace
}  // namespace karvelon::test_zemCrypto
