/*
 * Checks how grey-level histograms become one threshold, stage by stage. Sparse maps are turned
 * into histograms, which go to CherchePics for their peaks, to NiveauxCapteur for a sensor's dark
 * and bright level, and to SeuilCommun for the threshold shared by 24 sensors; Calibre is then run
 * over whole tables to join the stages. Cases often come in pairs, one at a limit and one just
 * past it, so a changed constant or comparison shows up under its own description.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "scanner-console/lecture/Calibration.h"

namespace karvelon::lecture {

// The PrintTo overloads must stay in the namespace of the types they print: GoogleTest finds them
// by argument-dependent lookup and would otherwise fall back to its own output, such as raw bytes.
void PrintTo(const TPic& p, std::ostream* out) {
    *out << "{level " << p.Niveau << ", sum " << p.Somme << ", down " << p.PasBas << ", up " << p.PasHaut
         << ", strength " << p.Force << "}";
}
void PrintTo(const TCapteur& c, std::ostream* out) {
    *out << "{dark " << c.NiveauSombre << ", bright " << c.NiveauClair << ", threshold " << c.Seuil << "}";
}
void PrintTo(const TSeuilCommun& s, std::ostream* out) {
    *out << "{B " << s.ClairMoyen << ", D " << s.SombreMoyen << ", m " << s.Milieu << ", B " << s.Clair << ", D "
         << s.Sombre << ", m " << s.NiveauSeuil << ", threshold " << s.Seuil << (s.Erreur ? ", error}" : "}");
}

}  // namespace karvelon::lecture

namespace karvelon::testing {
namespace {

using lecture::TCapteur;
using lecture::THistogramme;
using lecture::TPic;

THistogramme Histogram(const std::map<int, int>& counts) {
    // The braces set the counts to zero, so a case lists just the levels it needs. Its keys index
    // the array directly and must lie inside it.
    THistogramme histogram{};
    for (const auto& [level, count] : counts)
        histogram[static_cast<std::size_t>(level)] = count;
    return histogram;
}

TEST(LectureCalibration, PeaksGrowAndStopByTheirNeighbours) {
    struct Case {
        std::string what;
        std::map<int, int> counts;
        TPic first;  // level, sum, steps down, steps up, strength
    };
    // The strength is the sum divided by the steps both ways, in whole numbers, and the step that
    // meets a refused level counts too. In the first case levels 5 to 15 join, five each way, yet
    // six steps each way are expected: 1740 / 12 = 145. In the third, 9 joins and 8 stops because
    // 7 is higher: 1200 / (2 + 1) = 400.
    const Case cases[] = {
        {"a smooth peak joins while counts fall; it stops at a count not above the minimum (10)",
         {{5, 20}, {6, 50}, {7, 100}, {8, 200}, {9, 300}, {10, 400}, {11, 300}, {12, 200}, {13, 100}, {14, 50}, {15, 20}},
         {10, 1740, 6, 6, 145}},
        {"seven steps each way at the most",
         {{3, 400}, {4, 450}, {5, 500}, {6, 550}, {7, 600}, {8, 650}, {9, 700}, {10, 750}, {11, 800}, {12, 750},
          {13, 700}, {14, 650}, {15, 600}, {16, 550}, {17, 500}, {18, 450}, {19, 400}},
         {11, 9200, 7, 7, 657}},
        {"a rise towards a higher count beyond stops the growth",
         {{7, 500}, {8, 300}, {9, 200}, {10, 1000}},
         {10, 1200, 2, 1, 400}},
        {"a level above both neighbours joins",
         {{7, 50}, {8, 150}, {9, 100}, {10, 1000}},
         {10, 1300, 4, 1, 260}},
        {"a count at the minimum (1000 / 40) neither joins nor goes on",
         {{9, 25}, {10, 1000}, {11, 26}},
         {10, 1026, 1, 2, 342}},
        {"no step down from level 1",
         {{1, 1000}, {2, 500}},
         {1, 1500, 0, 2, 750}},
        {"the growth ends at level 52",
         {{51, 1000}, {52, 900}},
         {51, 1900, 1, 1, 950}},
        {"at the last level the count beyond is the one of the step before",
         {{1, 300}, {2, 100}, {3, 1000}},
         {3, 1100, 2, 1, 366}},
    };
    for (const Case& c : cases) {
        const std::vector<TPic> peaks = lecture::CherchePics(Histogram(c.counts));
        ASSERT_FALSE(peaks.empty()) << c.what;
        EXPECT_EQ(peaks.front(), c.first) << c.what;
    }
}

TEST(LectureCalibration, PeakSearch) {
    struct Case {
        std::string what;
        std::map<int, int> counts;
        std::vector<int> levels;
    };
    // The limit is strict: 2000 / 40 = 50 is refused and 51 passes. Peaks come out by falling
    // count, not by level, and the fifth level is dropped although 260 is far above 300 / 40.
    const Case cases[] = {
        {"a second level must pass the first's count / 40", {{10, 2000}, {30, 50}}, {10}},
        {"above it, it is a peak", {{10, 2000}, {30, 51}}, {10, 30}},
        {"a count of 20 is no peak", {{10, 400}, {30, 20}}, {10}},
        {"at most four peaks", {{5, 300}, {15, 290}, {25, 280}, {35, 270}, {45, 260}}, {5, 15, 25, 35}},
        {"equal counts: the lower level first", {{40, 300}, {20, 300}}, {20, 40}},
        {"a level already grown into a peak opens none", {{10, 1000}, {11, 900}, {30, 100}}, {10, 30}},
    };
    for (const Case& c : cases) {
        std::vector<int> levels;
        for (const TPic& peak : lecture::CherchePics(Histogram(c.counts)))
            levels.push_back(peak.Niveau);
        EXPECT_EQ(levels, c.levels) << c.what;
    }
}

TEST(LectureCalibration, LevelsOfASensor) {
    struct Case {
        std::string what;
        std::map<int, int> counts;
        TCapteur levels;  // dark, bright
    };
    // The result is ordered dark first, whichever peak is the stronger, and a bright level of 0
    // marks a single level. At 12 levels apart two peaks become their middle, (10 + 22) / 2 = 16.
    const Case cases[] = {
        {"one sharp peak: a single level", {{9, 1440}}, {9, 0}},
        {"two peaks 13 levels apart", {{10, 1000}, {23, 440}}, {10, 23}},
        {"12 apart: one level, their middle", {{10, 1000}, {22, 440}}, {16, 0}},
        {"the bright peak the stronger", {{41, 1000}, {9, 440}}, {9, 41}},
        // Found second, the wide peak at 20 is weaker (1100 / 8) than the one at 41 (300 / 2).
        {"the two strongest of three",
         {{9, 1000}, {13, 100}, {14, 100}, {15, 100}, {16, 100}, {17, 100}, {18, 100}, {19, 100}, {20, 400}, {41, 300}},
         {9, 41}},
        {"no peak at all", {{9, 20}}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lecture::NiveauxCapteur(Histogram(c.counts)), c.levels) << c.what;
}

// Sensors with the levels given, the others (to 24) with the single level given.
std::array<TCapteur, 24> Sensors(const std::vector<TCapteur>& some, int singleLevel) {
    std::array<TCapteur, 24> sensors;
    sensors.fill(TCapteur{singleLevel, 0, 0});
    // At most 24 sensors may be given: the copy has no check of its own against the end of the
    // array.
    std::copy(some.begin(), some.end(), sensors.begin());
    return sensors;
}

TEST(LectureCalibration, CommonThreshold) {
    struct Case {
        std::string what;
        std::array<TCapteur, 24> sensors;
        double a;
        lecture::TSeuilCommun expected;  // B, D, m, then B, D, m of the levels beyond m, threshold, error
    };
    const std::vector<TCapteur> eleven(11, TCapteur{9, 41, 0});
    // With levels 41 and 9 and A = 1.7, m is round(50 / 1.7) = 29 and the threshold 5 x 29 = 145.
    // The second triple averages the bright levels above that m and the dark ones below it, single
    // levels included; a side without any takes 38 or 10. Single levels of 1 thus give round(48 /
    // 1.7) = 28, then round((38 + 1) / 1.7) = 23 and 115.
    const Case cases[] = {
        {"a disc with a band", Sensors(eleven, 9), 1.7, {41, 9, 29, 41, 9, 29, 145, false}},
        {"single levels only", Sensors({}, 1), 1.7, {38, 10, 28, 38, 1, 23, 115, true}},
        {"one sensor with two levels", Sensors({{9, 41, 0}}, 9), 1.7, {41, 9, 29, 41, 9, 29, 145, true}},
        {"two of them", Sensors({{9, 41, 0}, {9, 41, 0}}, 9), 1.7, {41, 9, 29, 41, 9, 29, 145, false}},
        {"levels 15 apart", Sensors({{10, 25, 0}, {10, 25, 0}}, 10), 1.7, {25, 10, 21, 25, 10, 21, 105, true}},
        {"levels 16 apart", Sensors({{10, 26, 0}, {10, 26, 0}}, 10), 1.7, {26, 10, 21, 26, 10, 21, 105, false}},
        {"one dark level below the midpoint", Sensors({{5, 40, 0}, {12, 40, 0}}, 12), 6.0, {40, 8, 8, 40, 5, 8, 40, true}},
        {"A = 1", Sensors(eleven, 9), 1.0, {41, 9, 50, 38, 9, 47, 235, true}},
        {"A = 0: above every level", Sensors(eleven, 9), 0.0, {41, 9, 53, 38, 9, 53, 265, true}},
        {"A negative: below every level", Sensors(eleven, 9), -2.0, {41, 9, -1, 41, 10, -1, -5, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lecture::SeuilCommun(c.sensors, c.a), c.expected) << c.what;
}

TEST(LectureCalibration, EverySensorGetsTheCommonThreshold) {
    lecture::TTablesLecture tables(false);
    // Six sensors have two levels and eighteen a single one, so the mean dark level of the second
    // step is (6 x 9 + 18 x 8) / 24 = 8.25, and 49.25 / 1.7 still rounds to 29.
    for (std::size_t s = 0; s < 24; ++s)
        tables.Histogrammes[s] = Histogram(s < 6 ? std::map<int, int>{{9, 1200}, {41, 240}} : std::map<int, int>{{8, 1440}});
    const lecture::TSeuilCommun threshold = lecture::Calibre(tables, 1.7);
    EXPECT_FALSE(threshold.Erreur);
    EXPECT_EQ(threshold.Seuil, 145);  // round((41 + 8.x) / 1.7): D over every sensor below 29
    EXPECT_EQ(tables.Capteurs[0], (TCapteur{9, 41, 145}));
    EXPECT_EQ(tables.Capteurs[23], (TCapteur{8, 0, 145}));
}

}  // namespace
}  // namespace karvelon::testing
