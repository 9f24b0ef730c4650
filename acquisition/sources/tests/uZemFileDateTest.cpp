/*
 * Checks the date read from a download file's name by the two readers, the one for USB keys and
 * the one for files. Each table row gives a name and both expected results, and Check runs them.
 * The readers differ on purpose in the tables: where the key reader answers 0 for a damaged date
 * or a zipped file, the file reader may give the current time or the date itself.
 */
#include "acquisition/sources/uZemFileDate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tacho/download/zemFileName1B.h"

namespace karvelon::acquisition::test_uZemFileDate {
namespace {

const TDateTime k20120315 = EncodeDateTime(2012, 3, 15, 10, 30);
// A marker for the tables, tested by Check before any comparison of values.
constexpr TDateTime kNow = -1;  // the current time expected

struct Case {
    std::string name;
    TDateTime key;   // USB-key reader
    TDateTime file;  // file reader
};

void Check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateFromFileName(c.name, TFileDateReader::UsbKey), c.key);
        // The current time is taken on both sides of the call, and one second (1/86400 of a day)
        // of slack is allowed at each end.
        const TDateTime before = NowLocalDateTime();
        const TDateTime file = DateFromFileName(c.name, TFileDateReader::File);
        if (c.file == kNow) {
            EXPECT_GE(file, before - 1.0 / 86400);
            EXPECT_LE(file, NowLocalDateTime() + 1.0 / 86400);
        } else {
            EXPECT_EQ(file, c.file);
        }
    }
}

TEST(DateFromFileName, DddNamesStartWithCMOrS) {
    // A wrong first letter or a name too short gives 0 with both readers. A long enough name with
    // a bad date, such as month 13, gives 0 for the key and the current time for the file.
    Check({
        {"C_20120315_1030_DUPONT_1000000123456700.DDD", k20120315, k20120315},
        {"/media/key/download/M_20120315_1030_AB123CD_VF1ABCDEF12345678.DDD", k20120315,
         k20120315},
        {"s_20120315_1030_x.ddd", k20120315, k20120315},
        {"X_20120315_1030_x.DDD", 0, 0},
        {"C_20120315_103.DDD", 0, kNow},  // long enough, but the minute runs into the extension
        {"C_2012.DDD", 0, 0},
        {"C_2012AB15_1030_x.DDD", 0, kNow},
        {"C_20121315_1030_x.DDD", 0, kNow},
        {"C_20120315_1030_x.DDZ", 0, k20120315},
        {"C_20120315_1030_x.ddz", 0, k20120315},
    });
}

TEST(DateFromFileName, C1BAndV1BNamesCarryTwoDigitYears) {
    // The ten date characters start after 17 characters in a C1B name and after 20 in a V1B name:
    // 1203151030 reads as 2012-03-15 10:30. Day 99 is refused.
    Check({
        {"BEL100000012345671203151030.C1B", k20120315, k20120315},
        {"BEL100000012345671203151030.C1Z", 0, k20120315},
        {"BEL10000001234567120315.C1B", 0, kNow},
        {"BEL100000012345671203991030.C1B", 0, kNow},
        {"BEL1000000123.C1B", 0, 0},
        {"BELAB-123-CD________1203151030.V1B", k20120315, k20120315},
        {"BELAB-123-CD________1203151030.v1z", 0, k20120315},
        {"BELAB-123-CD____1203151030.V1B", 0, kNow},  // the date sits 4 characters early
        {"BELAB-123-CD.V1B", 0, 0},
    });
}

TEST(DateFromFileName, TgdNamesAreReadFromTheirEndByTheFileSourceOnly) {
    // The key reader gives 0 throughout. A short name yields the current time here, unlike the
    // short names of the other families, while a wrong first letter still gives 0.
    Check({
        {"C_1000000123456700_F_20120315_1030.TGD", 0, k20120315},
        {"V_AB123CD_F_20120315_1030.tgz", 0, k20120315},
        {"X_AB123CD_F_20120315_1030.TGD", 0, 0},
        {"C_1000000123456700_F_2012031x_1030.TGD", 0, kNow},
        {"C_short.TGD", 0, kNow},
    });
}

TEST(DateFromFileName, OtherNamesGiveZero) {
    // The date in the first two names is well formed; the extension, unknown or absent, decides.
    Check({{"C_20120315_1030_x.TXT", 0, 0}, {"C_20120315_1030_x", 0, 0}, {"", 0, 0}});
}

}  // namespace
}  // namespace karvelon::acquisition::test_uZemFileDate
