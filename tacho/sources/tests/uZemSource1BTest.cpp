/*
 * Checks how a 1B source obtains its bytes, from a named file, a stream or a name asked of a
 * chooser, and what it leaves in its public fields afterwards. The fixture builds one driver card
 * and links the source to a fake chooser that records each request, so a test sets the fields,
 * calls the source and compares the result with the card. LoadBinary gives the unpacked content,
 * whereas GetDataBase64 and CopyBinaryTo give the bytes as received. The pass phrase is shared
 * state outside the source, so it is set before each fixture test and put back after it.
 */
#include "tacho/sources/uZemSource1B.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "tacho/download/zemBufferMemoire.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/Tacho1BWriter.h"
#include "tacho/testing/TachoZipWriter.h"

namespace karvelon::test_uZemSource1B {
namespace {

using testing::TempFolder;
using Bytes = std::vector<std::uint8_t>;

const std::string kPhrase = "phrase de test";

// Records the requests and answers with a name, or cancels when the name is empty.
class FakeChooser : public IZemFileChooser {
public:
    bool ChooseFile(const TzemOpenDialogRequest& request, std::string& fileName) override {
        // Recorded before the answer is looked at, so that cancelled requests count too. On a
        // cancel fileName is left untouched.
        requests.push_back(request);
        if (answer.empty()) return false;
        fileName = answer;
        return true;
    }
    std::string answer;
    std::vector<TzemOpenDialogRequest> requests;
};

class Source1bFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The phrase must be saved before it is replaced, as TearDown restores it for tests that
        // run later in the same process. Packed files in these tests are made with kPhrase and
        // open only while it is installed.
        savedPhrase_ = GetZip1BPassPhrase();
        SetZip1BPassPhrase(kPhrase);
        source.FileChooser = &chooser;
        card = testing::MakeCardFile(testing::TypicalCardContent(testing::CardKind::Driver)).Build();
    }
    void TearDown() override { SetZip1BPassPhrase(savedPhrase_); }

    TempFolder folder;
    FakeChooser chooser;
    TzemSource1bFile source;
    Bytes card;

private:
    std::string savedPhrase_;
};

TEST_F(Source1bFile, PlainFileLeavesNoPreparedName) {
    source.binaryFileName = folder.WriteFile("C_TEST.C1B", card);
    // A leftover value shows that LoadBinary clears the name itself when the file needed no
    // preparation.
    source.preparedFileName = "ancien";
    Bytes loaded;
    ASSERT_TRUE(source.LoadBinary(loaded));
    EXPECT_EQ(loaded, card);
    EXPECT_EQ(source.preparedFileName, "");
    EXPECT_TRUE(chooser.requests.empty());
}

TEST_F(Source1bFile, PackedFileIsUnpackedUnderThePlainName) {
    source.binaryFileName = folder.WriteFile("C_TEST.C1Z", testing::PackTacho1B(card, kPhrase));
    Bytes loaded;
    ASSERT_TRUE(source.LoadBinary(loaded));
    EXPECT_EQ(loaded, card);
    // The prepared name keeps the folder and the stem and turns the packed extension C1Z into C1B.
    EXPECT_EQ(source.preparedFileName, folder.File("C_TEST.C1B"));
}

TEST_F(Source1bFile, LeadingLengthHeaderIsDropped) {
    source.binaryFileName = folder.WriteFile("C_TEST.DDD", testing::Prefixed(card, {1, 2, 3}));
    Bytes loaded;
    ASSERT_TRUE(source.LoadBinary(loaded));
    EXPECT_EQ(loaded, card);
    // Dropping the header also counts as preparation: the name is filled in even though it equals
    // that of the file read.
    EXPECT_EQ(source.preparedFileName, folder.File("C_TEST.DDD"));
}

TEST_F(Source1bFile, StreamIsReadFromItsStart) {
    std::stringstream stream(std::string(card.begin(), card.end()));
    // With the position at 100, loaded can equal the whole card only if LoadBinary goes back to
    // the start first.
    stream.seekg(100);
    source.TypeSourceBinaire = tsbStream;
    source.BinaryStream = &stream;
    source.binaryFileName = "C_FLUX.C1B";
    Bytes loaded;
    ASSERT_TRUE(source.LoadBinary(loaded));
    EXPECT_EQ(loaded, card);
    EXPECT_EQ(source.TypeSourceBinaire, tsbStream);
}

TEST_F(Source1bFile, StreamModeWithoutStreamAsksLikeFileMode) {
    source.TypeSourceBinaire = tsbStream;
    source.binaryFileName = folder.WriteFile("C_TEST.C1B", card);  // no stream: the user is asked
    Bytes loaded{1, 2};
    // The existing file named above is not read: the missing stream leads to the chooser, whose
    // empty answer cancels. The source is then already in file mode, while loaded keeps its two
    // bytes.
    EXPECT_FALSE(source.LoadBinary(loaded));
    EXPECT_EQ(source.TypeSourceBinaire, tsbFile);
    EXPECT_EQ(loaded, (Bytes{1, 2}));
    EXPECT_EQ(chooser.requests.size(), 1U);

    chooser.answer = folder.WriteFile("C_AUTRE.C1B", card);
    // Set again because the cancelled call left tsbFile behind; in file mode the name already
    // present would be read without asking.
    source.TypeSourceBinaire = tsbStream;
    ASSERT_TRUE(source.LoadBinary(loaded));
    EXPECT_EQ(loaded, card);
    EXPECT_EQ(source.TypeSourceBinaire, tsbFile);
    EXPECT_EQ(source.binaryFileName, chooser.answer);
}

TEST_F(Source1bFile, EmptyNameAsksTheChooserAndKeepsTheAnswer) {
    Bytes loaded;
    EXPECT_FALSE(source.LoadBinary(loaded));
    // An assertion that stops the test, since a wrong count here would make the later look at the
    // last request meaningless.
    ASSERT_EQ(chooser.requests.size(), 1U);
    EXPECT_EQ(source.binaryFileName, "");

    chooser.answer = folder.WriteFile("C_CHOISI.C1B", card);
    source.PathInit = "/donnees";
    source.TypeFichier1B = 'C';
    ASSERT_TRUE(source.LoadBinary(loaded));
    EXPECT_EQ(loaded, card);
    EXPECT_EQ(source.binaryFileName, chooser.answer);
    const TzemOpenDialogRequest& request = chooser.requests.back();
    EXPECT_EQ(request.DefaultExt, "xml");
    EXPECT_EQ(request.InitialDir, "/donnees");
    EXPECT_TRUE(request.NoChangeDir);
    EXPECT_EQ(request.Filter, TzemSource1bFile::FilterFor('C'));
}

TEST_F(Source1bFile, WithoutAnyChooserTheDialogIsCancelled) {
    source.FileChooser = nullptr;
    Bytes loaded;
    EXPECT_FALSE(source.LoadBinary(loaded));
}

TEST(Source1bFileFilters, OneFilterPerKindOfDownload) {
    EXPECT_EQ(TzemSource1bFile::FilterFor('C'),
              "Fichiers Conducteurs|*.C1B;*.C1Z;C*.DDD;C*.DDZ;C*.TGD;C*.TGZ|Autres formats "
              "(*.bin;*.esm;*.tcg;*.dat)|*.bin;*.esm;*.tcg;*.dat|Tous les fichiers (*.*)|*.*");
    EXPECT_EQ(TzemSource1bFile::FilterFor('E'), "Fichiers Entreprise (*.E1B)|*.E1B|Tous les fichiers (*.*)|*.*");
    EXPECT_EQ(TzemSource1bFile::FilterFor('V'),
              "Fichiers Véhicules|*.V1B;*.V1Z;M*.DDD;M*.DDZ;M*.TGD;M*.TGZ|Autres formats "
              "(*.bin;*.esm;*.tcg;*.dat)|*.bin;*.esm;*.tcg;*.dat|Tous les fichiers (*.*)|*.*");
    // The kind is case-sensitive: 'c' gets the general filter just as '\0' and 'X' do, not the
    // driver filter of 'C'.
    for (const char kind : {'\0', 'X', 'c'})
        EXPECT_EQ(TzemSource1bFile::FilterFor(kind),
                  "Fichiers légaux 1B (*.V1B;*.C1B)|*.V1B;*.C1B|Autres formats "
                  "(*.bin;*.esm;*.tcg;*.dat)|*.bin;*.esm;*.tcg;*.dat|Tous les fichiers (*.*)|*.*");
}

TEST_F(Source1bFile, MissingFileRaisesTheFileError) {
    source.binaryFileName = folder.File("absent.C1B");
    Bytes loaded;
    EXPECT_THROW(source.LoadBinary(loaded), EFOpenError);
    std::string text;
    EXPECT_THROW(source.GetDataBase64(text), EFOpenError);
    std::stringstream out;
    EXPECT_THROW(source.CopyBinaryTo(out), EFOpenError);
}

TEST_F(Source1bFile, TooShortFileRaisesAReadError) {
    // The file exists and opens, so a single byte has to fail as a read error and not as the
    // EFOpenError of an absent file.
    source.binaryFileName = folder.WriteFile("C_COURT.C1B", Bytes{0x05});
    Bytes loaded;
    EXPECT_THROW(source.LoadBinary(loaded), EReadError);
}

// One byte more than the bound of a whole read (the bound itself is taken, see the buffer
// tests): refused with an error naming the file.
TEST_F(Source1bFile, FilesLargerThanAnyDownloadAreRefused) {
    const std::string over(kMaxTachoFileBytes + 1, '\x5A');
    source.binaryFileName = folder.WriteFile("C_ENORME.C1B", over);
    Bytes loaded;
    // Caught by hand because EXPECT_THROW would not give access to the message, which must contain
    // the file name.
    try {
        source.LoadBinary(loaded);
        ADD_FAILURE() << "no error";
    } catch (const EFileTooLarge& error) {
        EXPECT_NE(std::string(error.what()).find("C_ENORME.C1B"), std::string::npos) << error.what();
    }
    // The free function applies the same bound to a stream, where there is no file name to report.
    std::istringstream stream(over);
    EXPECT_THROW(ReadWholeStream(stream), EFileTooLarge);
}

TEST_F(Source1bFile, Base64GivesWhatCopyBinaryToGivesPackedAsReceived) {
    const Bytes packed = testing::PackTacho1B(card, kPhrase);
    source.binaryFileName = folder.WriteFile("C_TEST.C1Z", packed);
    std::stringstream copy;
    // Text already in the stream shows that CopyBinaryTo writes on from the current position and
    // does not replace what is there.
    copy << "avant:";
    source.CopyBinaryTo(copy);
    EXPECT_EQ(copy.str(), "avant:" + std::string(packed.begin(), packed.end()));
    std::string text;
    source.GetDataBase64(text);
    EXPECT_EQ(DecodeBase64(text), packed);
    // The second call appends to text. The result is two separate encodings end to end, which can
    // carry padding in the middle, and not one encoding of the doubled bytes.
    source.GetDataBase64(text);
    EXPECT_EQ(text, EncodeBase64(packed) + EncodeBase64(packed));
}

TEST_F(Source1bFile, StreamModeBase64TakesTheStreamButCopyTakesTheFile) {
    source.binaryFileName = folder.WriteFile("C_TEST.C1B", card);
    const std::string other = "autre contenu";
    std::stringstream stream(other);
    // The file and the stream hold different contents, so each result tells which one was read:
    // GetDataBase64 follows the stream mode, CopyBinaryTo goes by binaryFileName.
    source.TypeSourceBinaire = tsbStream;
    source.BinaryStream = &stream;
    std::string text;
    source.GetDataBase64(text);
    EXPECT_EQ(text, EncodeBase64(other));
    std::stringstream copy;
    source.CopyBinaryTo(copy);
    EXPECT_EQ(copy.str(), std::string(card.begin(), card.end()));
}

TEST_F(Source1bFile, DumpCopyOfTheTargetStream) {
    std::stringstream target("<dump/>");
    target.seekg(3);
    TDateTime date = 0;
    // The qualified name runs the ReadData of TzemSource1B itself, without any override. A dump
    // needs both a file name and a target stream: the first call lacks the name, the second the
    // stream, and only the third succeeds.
    EXPECT_FALSE(source.TzemSource1B::ReadData(true, {&target, nullptr}, 0, 0, nullptr, date));
    source.XmlDumpFileName = folder.File("dump.xml");
    EXPECT_FALSE(source.TzemSource1B::ReadData(true, {nullptr, nullptr}, 0, 0, nullptr, date));
    EXPECT_TRUE(source.TzemSource1B::ReadData(true, {&target, nullptr}, 0, 0, nullptr, date));
    // The whole text is there although the target was positioned at 3, so the copy starts from the
    // beginning of the stream.
    EXPECT_EQ(folder.ReadFile("dump.xml"), "<dump/>");
}

TEST_F(Source1bFile, VirtualValues) {
    // Nothing has been named or loaded at this point, so these are the values a source reports
    // before any read.
    EXPECT_TRUE(source.IsReady());
    EXPECT_TRUE(source.IsAvailable());
    EXPECT_EQ(source.GetLibelle(), "Import binaire");
    EXPECT_EQ(source.GetIdentifiant(), "");
    EXPECT_EQ(source.GetDetail(), "");
    EXPECT_EQ(source.GetPeriodBegin(), 0);
    EXPECT_EQ(source.GetPeriodEnd(), 0);
}

}  // namespace
}  // namespace karvelon::test_uZemSource1B
