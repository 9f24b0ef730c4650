#include "platform/FatAttributes.h"

#include <gtest/gtest.h>

#include "platform/testing/TempFolder.h"

namespace karvelon::platform {
namespace {

// The build machine's temporary folder is not a FAT volume: there are no attributes to read or
// set, and asking never changes the file.
TEST(FatAttributes, NoneOutsideFatVolumes) {
    const testing::TempFolder folder;
    const std::string file = folder.WriteFile("card.DDD", "card");
    EXPECT_FALSE(GetFatAttributes(file));
    EXPECT_FALSE(SetFatAttributes(file, kFatAttrArchive));
    EXPECT_EQ(folder.ReadFile("card.DDD"), "card");
    EXPECT_FALSE(GetFatAttributes(folder.File("missing.DDD")));
    EXPECT_FALSE(SetFatAttributes(folder.File("missing.DDD"), kFatAttrArchive));
}

}  // namespace
}  // namespace karvelon::platform
