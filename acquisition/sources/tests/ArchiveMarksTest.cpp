/*
 * Checks that archive marks are kept in a store file away from the volume holding the marked
 * files, and that a mark is lost once its file is written again. One temporary folder plays the
 * key and another the workstation; a second object opened on the same store shows what was saved.
 */
#include "acquisition/sources/ArchiveMarks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/TempFolder.h"

namespace karvelon::acquisition::test_ArchiveMarks {
namespace {

using karvelon::testing::TempFolder;

TEST(ArchiveMarks, KeptByTheWorkstationForVolumesWithoutTheAttribute) {
    TempFolder key;
    TempFolder workstation;
    const std::string store = workstation.File("marks.txt");
    const std::string card = key.WriteFile("download/card.DDD", "card");
    const std::string other = key.WriteFile("download/other.DDD", "other");
    {
        TArchiveAttribute marks(store);
        EXPECT_FALSE(marks.IsArchived(card));
        marks.SetArchived(card);
        // This file was never created: marking it must neither raise nor leave a mark.
        marks.SetArchived(key.File("gone.DDD"));
        EXPECT_TRUE(marks.IsArchived(card));
        EXPECT_FALSE(marks.IsArchived(other));
        EXPECT_FALSE(marks.IsArchived(key.File("gone.DDD")));
    }
    TArchiveAttribute reopened(store);
    EXPECT_TRUE(reopened.IsArchived(card));
    EXPECT_FALSE(reopened.IsArchived(other));
    // The content grows from 4 to 18 bytes, so the file differs in size as well as in text.
    key.WriteFile("download/card.DDD", "card written again");
    EXPECT_FALSE(reopened.IsArchived(card));
    EXPECT_EQ(key.ReadFile("download/card.DDD"), "card written again");  // the key is not touched
    // Two entries are the two downloads themselves: no marks file was added beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(key.File("download")),
                            std::filesystem::directory_iterator()),
              2);
}

TEST(ArchiveMarks, WithoutAStoreTheMarksLastAsLongAsTheObject) {
    TempFolder key;
    const std::string card = key.WriteFile("card.DDD", "card");
    TArchiveAttribute marks;
    marks.SetArchived(card);
    EXPECT_TRUE(marks.IsArchived(card));
    // A fresh object knows nothing of the marks held by the other one.
    EXPECT_FALSE(TArchiveAttribute().IsArchived(card));
}

}  // namespace
}  // namespace karvelon::acquisition::test_ArchiveMarks
