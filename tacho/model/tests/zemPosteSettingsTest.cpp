/*
 * Checks how the date attributes of a workstation become the process-wide date settings. The
 * startup call first fills in defaults when EnableDecalage is 0 and writes them back to the
 * attributes; the plain call applies them as they are.
 */
#include "tacho/model/zemPosteSettings.h"

#include <gtest/gtest.h>

#include "tacho/model/zemDates.h"

namespace karvelon::test_zemPosteSettings {
namespace {

// The 5 set beforehand is replaced by 1 because 0 means not configured, but the summer time flag
// is kept.
TEST(PosteDateSettings, StartupDefaultsAnUnconfiguredWorkstation) {
    DateSettingsGuard guard;
    PosteDateAttributes poste;  // EnableDecalage 0
    poste.NotDecalageEteHiver = true;
    poste.DecalageFuseau = 5;
    ApplyDateSettingsAtStartup(poste);
    EXPECT_EQ(poste.EnableDecalage, 2);
    EXPECT_EQ(poste.DecalageFuseau, 1);
    EXPECT_TRUE(poste.NotDecalageEteHiver);
    EXPECT_TRUE(GetDateSettings().EnableLocalTime);
    // The attribute is a negation, so true here switches summer time off.
    EXPECT_FALSE(GetDateSettings().EnableSummerTime);
    EXPECT_EQ(GetDateSettings().OffsetHours, 1);
}

// EnableDecalage 1 counts as configured: nothing is rewritten, and local time is off although the
// offset of -3 is still carried over.
TEST(PosteDateSettings, StartupKeepsAConfiguredWorkstation) {
    DateSettingsGuard guard;
    PosteDateAttributes poste{1, false, -3};
    ApplyDateSettingsAtStartup(poste);
    EXPECT_EQ(poste.EnableDecalage, 1);
    EXPECT_EQ(poste.DecalageFuseau, -3);
    EXPECT_FALSE(GetDateSettings().EnableLocalTime);
    EXPECT_TRUE(GetDateSettings().EnableSummerTime);
    EXPECT_EQ(GetDateSettings().OffsetHours, -3);
}

TEST(PosteDateSettings, GeneralParametersApplyWithoutDefaults) {
    DateSettingsGuard guard;
    // Starts from the opposite values, so that a call that changed nothing would be caught.
    GetDateSettings() = DateSettings{true, true, 1};
    const PosteDateAttributes unconfigured{0, true, 0};
    ApplyDateSettings(unconfigured);
    EXPECT_FALSE(GetDateSettings().EnableLocalTime);
    EXPECT_FALSE(GetDateSettings().EnableSummerTime);
    EXPECT_EQ(GetDateSettings().OffsetHours, 0);
    ApplyDateSettings(PosteDateAttributes{2, false, 2});
    EXPECT_TRUE(GetDateSettings().EnableLocalTime);
    EXPECT_TRUE(GetDateSettings().EnableSummerTime);
    EXPECT_EQ(GetDateSettings().OffsetHours, 2);
}

}  // namespace
}  // namespace karvelon::test_zemPosteSettings
