/*
 * Exercises the unpacking of downloaded tachograph files against known plain content, in memory
 * and from a stream. The packing cases build a plain card or vehicle-unit file, pack it with
 * PackTacho1B, run UnzipTachoStream or UnzipTachoFile, and compare the bytes and the file name
 * left behind. The pass phrase is a shared setting, so tests that unpack packed data through these
 * two calls set it with PassPhraseGuard first. Further cases pin the leading header, the extension
 * mapping and the refusals of InflateTacho1B.
 */
#include "tacho/download/zemUnzip1B.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tacho/download/zemIntegrite1B.h"
#include "tacho/testing/Tacho1BWriter.h"
#include "tacho/testing/TachoZipWriter.h"

namespace karvelon::test_zemUnzip1B {
namespace {

using testing::ByteVector;

const std::string kPhrase = "0123456789 Essais Routiers - Banc";

// Sets the pass phrase for one test and restores the previous one.
class PassPhraseGuard {
public:
    // The initializer list runs before the body, so the old phrase is copied before the new one
    // replaces it.
    explicit PassPhraseGuard(const std::string& phrase) : saved_(GetZip1BPassPhrase()) {
        SetZip1BPassPhrase(phrase);
    }
    // Runs also when an ASSERT leaves the test early, so the phrase does not leak into the next
    // test.
    ~PassPhraseGuard() { SetZip1BPassPhrase(saved_); }

private:
    std::string saved_;
};

ByteVector CardFile() {
    return testing::MakeCardFile(testing::TypicalCardContent(testing::CardKind::Driver)).Build();
}

ByteVector VuFile() {
    return testing::MakeVuTransfer(testing::TypicalVuContent(EncodeDateTime(2006, 12, 1, 10, 0)))
        .Build();
}

TEST(Unzip1B, PackedFilesUnpackWithTheRightPhrase) {
    const PassPhraseGuard guard(kPhrase);
    struct Case {
        ByteVector plain;
        const char* name;
        const char* plainName;
    };
    const Case cases[] = {{CardFile(), "F__10000001234567" "0612011530.C1Z", "F__10000001234567" "0612011530.C1B"},
                          {VuFile(), "vehicle.V1Z", "vehicle.V1B"},
                          {CardFile(), "c_20061201_1530_x.ddz", "c_20061201_1530_x.DDD"},
                          {VuFile(), "V_AB_F_20061201_1530.tgz", "V_AB_F_20061201_1530.TGD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteVector bytes = testing::PackTacho1B(c.plain, kPhrase);
        ASSERT_NE(bytes, c.plain);
        std::string name = c.name;
        UnzipTachoStream(bytes, name);
        EXPECT_EQ(bytes, c.plain);
        EXPECT_EQ(name, c.plainName);
    }
}

TEST(Unzip1B, UnzipTachoFileFillsTheMemoryStream) {
    const PassPhraseGuard guard(kPhrase);
    const ByteVector plain = CardFile();
    const ByteVector packed = testing::PackTacho1B(plain, kPhrase);
    std::istringstream file(std::string(packed.begin(), packed.end()));
    file.seekg(17);  // the file is read from its start whatever its position
    // Old content that must be gone afterwards: the result has to equal the plain file, not follow
    // these three bytes.
    ByteVector memory = {1, 2, 3};
    std::string name = "card.C1Z";
    UnzipTachoFile(file, memory, name);
    EXPECT_EQ(memory, plain);
    EXPECT_EQ(name, "card.C1B");
}

TEST(Unzip1B, FilesThatDoNotInflateStayUnchanged) {
    const PassPhraseGuard guard(kPhrase);
    const ByteVector plain = CardFile();
    const ByteVector packed = testing::PackTacho1B(plain, kPhrase);
    struct Case {
        const char* what;
        ByteVector bytes;
    };
    const Case cases[] = {
        {"wrong phrase", testing::PackTacho1B(plain, "another phrase")},
        {"empty phrase", testing::PackTacho1B(plain, "")},
        {"other check byte", testing::PackTacho1B(plain, kPhrase, 0xFE)},
        {"cut short", testing::Truncated(packed, packed.size() - 5)},
        {"header only", testing::Truncated(packed, 12)},
        {"plain file", plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.bytes.size(), 0u);
        if (c.bytes[0] == 0 && c.bytes[1] == 0) continue;  // would be read as a header
        ByteVector bytes = c.bytes;
        // A plain extension maps to itself, so the name must come back the same whether or not the
        // bytes unpack.
        std::string name = "card.DDD";
        UnzipTachoStream(bytes, name);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(name, "card.DDD");

        // The stream route must agree: when nothing can be inflated, the raw bytes are handed
        // over.
        std::istringstream file(std::string(c.bytes.begin(), c.bytes.end()));
        ByteVector memory;
        UnzipTachoFile(file, memory, name);
        EXPECT_EQ(memory, c.bytes);
    }
}

TEST(Unzip1B, APackedFileUnderAnotherPhraseFailsTheStructureCheck) {
    const PassPhraseGuard guard(kPhrase);
    ByteVector bytes = testing::PackTacho1B(CardFile(), "another phrase");
    std::string name = "card.C1Z";
    UnzipTachoStream(bytes, name);
    // The extension changes although the phrase is wrong, so a new name does not prove that the
    // content was unpacked.
    EXPECT_EQ(name, "card.C1B");
    const TIntegrite1B integrite(name, bytes, false);
    // One bad indicator out of the four is enough; the test does not fix which one reports the
    // content.
    EXPECT_FALSE(integrite.EtatStructureFichier() == esfOk && integrite.EtatDonnees() == edOk &&
                 integrite.TypeProprietaire() != tpInconnu && !integrite.FichierTronque());
}

TEST(Unzip1B, TheEmptyPhraseIsAPhraseLikeAnyOther) {
    const PassPhraseGuard guard("");
    const ByteVector plain = VuFile();
    ByteVector bytes = testing::PackTacho1B(plain, "");
    std::string name = "x.V1Z";
    UnzipTachoStream(bytes, name);
    EXPECT_EQ(bytes, plain);
}

TEST(Unzip1B, LeadingHeaderIsRemoved) {
    const PassPhraseGuard guard(kPhrase);
    struct Case {
        const char* what;
        ByteVector bytes;
        ByteVector expected;
    };
    // The first case drops 4 + 3 = 7 of 9 bytes: two zeros, a length of 3 and the three bytes it
    // covers. A header reaching exactly to the end, 7 of 7, would leave nothing, so the bytes
    // stay.
    const Case cases[] = {
        {"header of three bytes", {0, 0, 0, 3, 7, 8, 9, 0x05, 0x01}, {0x05, 0x01}},
        {"empty header", {0, 0, 0, 0, 0x05, 0x01}, {0x05, 0x01}},
        {"not a header", {0, 5, 0, 3, 7, 8, 9}, {0, 5, 0, 3, 7, 8, 9}},
        {"header up to the end", {0, 0, 0, 3, 7, 8, 9}, {0, 0, 0, 3, 7, 8, 9}},
        {"two bytes", {1, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteVector bytes = c.bytes;
        std::string name = "card.DDD";
        UnzipTachoStream(bytes, name);
        EXPECT_EQ(bytes, c.expected);
    }
    // The header inside a packed file.
    const ByteVector plain = CardFile();
    // The header is added before the packing here, so it can be removed only after the content has
    // been inflated.
    ByteVector bytes = testing::PackTacho1B(testing::Prefixed(plain, {1, 2, 3}), kPhrase);
    std::string name = "card.C1Z";
    UnzipTachoStream(bytes, name);
    EXPECT_EQ(bytes, plain);
}

TEST(Unzip1B, HeaderThatCannotBeReadRaises) {
    // The first four are too short for the four header bytes; the last announces 4 bytes and has
    // 3. Two non-zero bytes, by contrast, pass unchanged in the test above.
    for (const ByteVector& c : {ByteVector{}, ByteVector{0}, ByteVector{0, 0}, ByteVector{0, 0, 0},
                                ByteVector{0, 0, 0, 4, 1, 2, 3}}) {
        ByteVector bytes = c;
        std::string name = "card.DDD";
        EXPECT_THROW(UnzipTachoStream(bytes, name), EReadError) << c.size();
        std::istringstream file(std::string(c.begin(), c.end()));
        EXPECT_THROW(UnzipTachoFile(file, bytes, name), EReadError);
    }
}

TEST(Unzip1B, FileNameMapping) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // Case is ignored and the new extension is upper case. The last dot counts, not the one in a
    // directory, and a name without a dot has no extension to map.
    for (const Case& c : {Case{"a.C1Z", "a.C1B"}, Case{"a.v1z", "a.V1B"}, Case{"dir.x/a.DdZ", "dir.x/a.DDD"},
                          Case{"a.TGZ", "a.TGD"}, Case{"a.ZIP", "a.ZIP"}, Case{"a.C1B", "a.C1B"},
                          Case{"C1Z", "C1Z"}, Case{"", ""}}) {
        std::string name = c.name;
        UnzippedFileName(name);
        EXPECT_EQ(name, c.expected);
    }
}

TEST(Unzip1B, InflateRefusesWhatIsNotPacked) {
    ByteVector plain;
    EXPECT_FALSE(InflateTacho1B({}, kPhrase, plain));
    EXPECT_FALSE(InflateTacho1B(ByteVector(11, 0xFF), kPhrase, plain));
    // A long run of one value packs very small, so the output has to grow far beyond the input
    // size.
    const ByteVector packed = testing::PackTacho1B(ByteVector(100000, 0x41), kPhrase);
    EXPECT_TRUE(InflateTacho1B(packed, kPhrase, plain));
    EXPECT_EQ(plain, ByteVector(100000, 0x41));
}

}  // namespace
}  // namespace karvelon::test_zemUnzip1B
