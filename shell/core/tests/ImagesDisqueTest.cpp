// Disc-image metadata files: the image record, its contexts and comments, and the sort orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "shell/core/uImagesDisque.h"
#include "tacho/model/zemDates.h"

namespace karvelon {
namespace {

// One metadata file feeds two tests. CONTEXT_DIALOG-4 is left out so that reading by number ends
// at 3, section 2 is written in lower case to show that case does not matter, and the times 23:30,
// 01:15 and 02:00 cross midnight. The second context has no KmStart and the third has one that is
// not a number.
const char* const kMetadata =
    "[Document-Tachograph_Sheet]\r\n"
    "StartDate=14.03.2024\r\n"
    "BrandCode=KX9\r\n"
    "Note=Disque plié\r\n"
    "CommentsFromOperator=Scanné deux fois\r\n"
    "[CONTEXT_DIALOG-1]\r\n"
    "Time=23:30\r\n"
    "RegNb=AB-123-CD\r\n"
    "Country=SVERIGE\r\n"
    "KmStart=120500\r\n"
    "KmEnd=120710\r\n"
    "StartLocation=Malmö\r\n"
    "EndingLocation=Lund\r\n"
    "[context_dialog-2]\r\n"
    "time=01:15\r\n"
    "Country=Norge\r\n"
    "[CONTEXT_DIALOG-3]\r\n"
    "Time=02:00\r\n"
    "KmStart=abc\r\n"
    "[CONTEXT_DIALOG-5]\r\n"
    "Time=04:00\r\n"
    "[ORIGIN_DRIVER]\r\n"
    "Forename=Paul\r\n"
    "Lastname=Durand\r\n"
    "DateOfBirth=02/01/1970\r\n";

class ImagesDisqueTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
};

TEST_F(ImagesDisqueTest, ImageRecordFromAFullFile) {
    const std::string file = folder.WriteFile("Disk_7_metadata.ini", kMetadata);
    folder.WriteFile("Disk_7_FRONT.jpg", "jpeg");
    const std::unique_ptr<TImageDiskData> image = ChargeImageDiskData(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->CheminMetadata, file);
    EXPECT_EQ(image->CheminFront, folder.File("Disk_7_FRONT.jpg"));  // found in any case
    EXPECT_EQ(image->CheminBack, "");                                // missing picture
    EXPECT_EQ(image->DateDebut, EncodeDate(2024, 3, 14));
    // The start time comes from the first context, since the document section has none. It is a
    // fraction of a day: 23:30 is 1410 / 1440, and rounding absorbs the floating-point error of
    // the product.
    EXPECT_EQ(DelphiRound(image->HeureDebut * 1440), 1410);
    EXPECT_EQ(image->Prenom, "Paul");
    EXPECT_EQ(image->Nom, "Durand");
    // Day comes first here too, with slashes instead of the dots of StartDate: 02/01/1970 is 2
    // January.
    EXPECT_EQ(image->DateNaissance, EncodeDate(1970, 1, 2));
    // The record keeps one character, the first of "KX9".
    EXPECT_EQ(image->BrandCode, 'K');
    EXPECT_FALSE(image->Lu);
}

TEST_F(ImagesDisqueTest, EmptyValuesAndMissingFiles) {
    const std::string file = folder.WriteFile("Disk_8_metadata.ini", "[ORIGIN_DRIVER]\r\nForename=\r\n");
    const std::unique_ptr<TImageDiskData> image = ChargeImageDiskData(file);
    ASSERT_NE(image, nullptr);
    // An empty first name gets the placeholder text while the surname stays empty, so a sort or a
    // display by surname finds nothing there.
    EXPECT_EQ(image->Prenom, "Conducteur inconnu");
    EXPECT_EQ(image->Nom, "");
    EXPECT_EQ(image->DateDebut, 0);
    EXPECT_EQ(image->HeureDebut, 0);
    EXPECT_EQ(image->DateNaissance, 0);
    // Without a brand code the character is a space, not a zero character.
    EXPECT_EQ(image->BrandCode, ' ');

    const std::string absent = folder.File("absent_metadata.ini");
    EXPECT_EQ(ChargeImageDiskData(absent), nullptr);
    // The list starts with one element, so an unchanged size shows that a missing file leaves the
    // caller's list alone instead of clearing it.
    std::vector<TDiskContext> contexts(1);
    ChargeContextesDisque(absent, contexts);
    EXPECT_EQ(contexts.size(), 1u);
    // Unlike the list of contexts, both texts are emptied when the file is missing; the starting
    // values make that visible.
    std::string note = "x";
    std::string commentaires = "y";
    ChargeCommentairesDisque(absent, note, commentaires);
    EXPECT_EQ(note + commentaires, "");
    ChargeContextesDisque(folder.Path(), contexts);  // a folder: as missing
    EXPECT_EQ(contexts.size(), 1u);
}

TEST_F(ImagesDisqueTest, ContextsRollOverMidnightAndStopAtTheFirstGap) {
    const std::string file = folder.WriteFile("Disk_7_metadata.ini", kMetadata);
    std::vector<TDiskContext> contexts;
    ChargeContextesDisque(file, contexts);
    ASSERT_EQ(contexts.size(), 3u);
    const TDiskContext& first = contexts[0];
    EXPECT_EQ(first.Numero, 1);
    EXPECT_EQ(first.MinutesDebut, 1410);
    EXPECT_EQ(first.RegNb, "AB-123-CD");
    EXPECT_TRUE(first.Suedois);
    EXPECT_EQ(first.KmStart, 120500);
    EXPECT_EQ(first.KmEnd, 120710);
    EXPECT_EQ(first.StartLocation, "Malmö");
    EXPECT_EQ(first.EndingLocation, "Lund");
    // A time earlier than the one before it belongs to the next day: 01:15 is 75 minutes, less
    // than 1410, so 1440 is added and gives 1515.
    EXPECT_EQ(contexts[1].MinutesDebut, 1515);
    EXPECT_FALSE(contexts[1].Suedois);
    EXPECT_EQ(contexts[2].MinutesDebut, 1560);  // still on the next day
    EXPECT_EQ(contexts[2].KmStart, 0);

    std::string note;
    std::string commentaires;
    ChargeCommentairesDisque(file, note, commentaires);
    EXPECT_EQ(note, "Disque plié");
    EXPECT_EQ(commentaires, "Scanné deux fois");
}

TEST_F(ImagesDisqueTest, ContextTimesThatAreNotTimesCountAsMidnight) {
    const std::string file = folder.WriteFile(
        "m_metadata.ini", "[CONTEXT_DIALOG-1]\r\nTime=25:00\r\n[CONTEXT_DIALOG-2]\r\n[CONTEXT_DIALOG-3]\r\nTime=00:01\r\n");
    std::vector<TDiskContext> contexts;
    ChargeContextesDisque(file, contexts);
    // An invalid or absent time still makes a context, at minute 0. The second 0 is not earlier
    // than the first, so no day is added and 00:01 stays at 1.
    ASSERT_EQ(contexts.size(), 3u);
    EXPECT_EQ(contexts[0].MinutesDebut, 0);
    EXPECT_EQ(contexts[1].MinutesDebut, 0);
    EXPECT_EQ(contexts[2].MinutesDebut, 1);
}

TEST(ImagesDisque, SortOrders) {
    const auto image = [](TDateTime date, TDateTime heure, const char* nom, const char* prenom) {
        // The constructor takes the time before the date, the reverse of this helper's own
        // parameters.
        TImageDiskData data("", heure, date, "", "");
        data.Nom = nom;
        data.Prenom = prenom;
        return data;
    };
    const std::vector<TImageDiskData> images{
        image(45000, 0.5, "Durand", "Paul"), image(45000, 0.25, "durand", "Anne"),
        image(44999, 0.75, "Durand", "Anne"), image(45001, 0, "Martin", "Luc")};
    // The comparison functions return a negative, zero or positive number, as the program's list
    // sorts use them, while std::stable_sort wants a "less than" answer; hence the test against 0.
    const auto order = [&images](int (*compare)(const TImageDiskData&, const TImageDiskData&)) {
        std::vector<TImageDiskData> sorted = images;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [compare](const TImageDiskData& a, const TImageDiskData& b) { return compare(a, b) < 0; });
        std::string names;
        for (const TImageDiskData& data : sorted) names += data.Nom + " " + data.Prenom + ";";
        return names;
    };
    // Date goes first, then time: on day 45000 the record at 0.25 precedes the one at 0.5,
    // whatever their names.
    EXPECT_EQ(order(CompareImageDiskDataDateAsc), "Durand Anne;durand Anne;Durand Paul;Martin Luc;");
    EXPECT_EQ(order(CompareImageDiskDataDateDesc), "Martin Luc;Durand Paul;durand Anne;Durand Anne;");
    // Names compare with case, capitals first, so "durand" lands after "Martin". Equal surnames
    // are ordered by first name, Anne before Paul.
    EXPECT_EQ(order(CompareImageDiskDataNomAsc), "Durand Anne;Durand Paul;Martin Luc;durand Anne;");
    EXPECT_EQ(order(CompareImageDiskDataNomDesc), "durand Anne;Martin Luc;Durand Paul;Durand Anne;");
}

}  // namespace
}  // namespace karvelon
