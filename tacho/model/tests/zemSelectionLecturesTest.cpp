/*
 * Checks which files are picked to cover a period, as a list of indexes into the files given. Disc
 * sheets are taken whatever their days. The other files are chosen so that together they reach
 * from the start of the period to its end, leaving out those that add no days.
 */
#include "tacho/model/zemSelectionLectures.h"

#include <gtest/gtest.h>

#include <vector>

namespace karvelon::test_zemSelectionLectures {
namespace {

// An arbitrary base day; the cases count small day offsets from it.
constexpr TDateTime kDay0 = 46000;

struct FileDays {
    int start;
    int end;
    bool disk = false;
};

struct PeriodCase {
    const char* what;
    std::vector<FileDays> files;
    int debut;
    int fin;
    std::vector<int> expected;  // in the order of the list
};

TEST(SelectLecturesForPeriodTest, Cases) {
    // In the third last row of plain files, 13 to 18 already contains 14 to 17 and 15 to 16, so
    // index 2 is enough. In "files back to the one holding the start", 12 to 30 holds day 20, 6 to
    // 14 reaches further back and 1 to 8 holds day 5, so all three are needed.
    const std::vector<PeriodCase> cases = {
        {"one file covers the period, with the disc sheets, unsorted",
         {{0, 10}, {2, 30}, {5, 6, true}}, 5, 20, {2, 1}},
        {"no file overlaps: disc sheets only", {{0, 3}, {50, 51, true}, {40, 45}}, 10, 20, {1}},
        {"two files hold the end: the first", {{12, 25}, {15, 30}}, 5, 20, {0}},
        {"the file holding the start is taken", {{0, 12}, {10, 30}}, 5, 20, {0, 1}},
        {"files back to the one holding the start", {{1, 8}, {6, 14}, {12, 30}}, 5, 20, {0, 1, 2}},
        {"nothing before the file holding the start", {{1, 9}, {4, 14}, {12, 30}}, 5, 20, {1, 2}},
        {"an earlier file inside the covered span is left", {{13, 20}, {12, 30}}, 5, 25, {1}},
        {"an earlier file ending before the period is left", {{0, 3}, {10, 30}}, 5, 20, {1}},
        {"without the end: only files extending the span", {{14, 17}, {15, 16}, {13, 18}}, 10, 20, {2}},
        {"without the end: every extending file", {{5, 12}, {11, 13}, {14, 16}, {15, 18}}, 10, 20,
         {0, 1, 2, 3}},
        {"empty list", {}, 10, 20, {}},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TFichierPeriode> files;
        for (const FileDays& f : c.files) files.push_back({kDay0 + f.start, kDay0 + f.end, f.disk});
        TIntegerList indexes;
        SelectLecturesForPeriod(files, indexes, kDay0 + c.debut, kDay0 + c.fin);
        std::vector<int> actual;
        for (int i = 0; i < indexes.GetCount(); ++i) actual.push_back(indexes.GetItem(i));
        // Vectors compare in order, so the first case also requires the disc sheet at index 2 to
        // come before the covering file at index 1.
        EXPECT_EQ(actual, c.expected);
    }
}

}  // namespace
}  // namespace karvelon::test_zemSelectionLectures
