/*
 * Checks how the bytes of one reading are spread over the kilometre, sensor and 4S tables, and how
 * the grey levels are counted. The fixture's Read paints nothing itself: it takes a disc, reads it
 * through the simulated library with the plan that the command tail leads to, and returns the
 * filled tables. Mismatches then compares one table byte with one painted pixel over all 1440
 * columns, so a wrong offset in the plan or in the spreading shows up as a count above 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/lecture/LiaisonScanner.h"
#include "scanner-console/lecture/TablesLecture.h"
#include "scanner-console/testing/CardPortsLog.h"
#include "scanner-tools/testing/DiscPainter.h"
#include "scanner-tools/testing/Lumo7Bench.h"

namespace karvelon::testing {
namespace {

using lecture::kColonnes;

// A disc whose every pixel has its own grey: (3 x pixel + minute) mod 256.
DiscPainter GradientDisc() {
    // The step of 3 between neighbouring pixels exposes a shifted offset: in minute 0 pixel 67 is
    // 201 and pixel 68 is 204. Since 3 and 256 share no factor, two pixels less than 256 apart
    // never have the same grey in the same minute.
    DiscPainter painter;
    for (int pixel = 0; pixel < painter.Layout().linePixels; ++pixel)
        for (int minute = 0; minute < kColonnes; ++minute)
            painter.Set(minute, pixel, static_cast<std::uint8_t>((3 * pixel + minute) % 256));
    return painter;
}

// Reads the painted disc through the simulator with the run's plan; the tables filled.
class LectureSplit : public ::testing::Test {
protected:
    Lumo7Bench bench;
    CardPortsLog ports;

    void SetUp() override { bench.BindHere(); }

    std::unique_ptr<lecture::TTablesLecture> Read(const DiscPainter& painter, const std::string& tail) {
        bench.Scenario("disc = " + bench.WriteDisc(painter));
        const lecture::TReglagesLecture r =
            lecture::LitReglages(console::LitItems(console::SplitCommandLine(tail)), "/opt/qx/qxlect7", true);
        // The disposition fixes both the plan and the buffer, so plan, buffer and Repartit must
        // all use this one. By default a column has 3 kilometre and 24 sensor bytes, 27 x 1440 =
        // 38880 in all.
        const lecture::TDisposition disposition{r.Etapes.TracesCompletes(), r.Avec4S()};
        const lecture::TPlanPixels plan =
            lecture::ConstruitPlan(lecture::EcartsDe(r, ""), disposition, r.Liaison == console::TLiaison::Usb);
        auto tables = std::make_unique<lecture::TTablesLecture>(disposition.TracesCompletes);
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(disposition.OctetsColonne()) * kColonnes);
        lecture::TLiaisonScanner link(ports, r.Liaison, r.Interface);
        // Timing and clock mode are fixed here, whatever the tail asks for.
        link.Ouvre(20, false);
        link.LitDisque(plan, buffer);
        link.Ferme();
        tables->Repartit(buffer, disposition, r.Mode.QuatrePixelsKm);
        return tables;
    }
};

// Counts the columns 1 to 1440 where a table's byte differs from the painted pixel.
template <typename Table>
int Mismatches(const Table& table, std::size_t byte, const DiscPainter& painter, int pixel) {
    int wrong = 0;
    // Table columns count from 1 and painted minutes from 0, so column 1 holds minute 0.
    for (int column = 1; column <= kColonnes; ++column)
        wrong += table.At(column, byte) != painter.Pixel(column - 1, pixel);
    return wrong;
}

TEST_F(LectureSplit, TheThreeTracesOfTheUsbDefaultPlan) {
    const DiscPainter painter = GradientDisc();
    const auto tables = Read(painter, "L=U M=1201");
    const DiscLayout layout = DiscLayout::UsbDefaults();
    // Kilometre pixels start at byte 1, because byte 0 of that table is scratch; the sensor and 4S
    // tables start at byte 0.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Mismatches(tables->Km, i + 1, painter, layout.kilometrePixels[i]), 0) << "km pixel " << i + 1;
    for (std::size_t s = 0; s < 24; ++s)
        EXPECT_EQ(Mismatches(tables->Activite, s, painter, layout.sensorPixels[s]), 0) << "sensor " << s + 1;
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Mismatches(tables->QuatreS, i, painter, layout.fourSPixels[i]), 0) << "4S pixel " << i + 1;
    // The margins and the kilometre table's scratch byte stay as they were.
    for (int column : {-10, 0, 1441, 1450})
        EXPECT_EQ(tables->Activite.At(column, 0), 0) << column;
    EXPECT_EQ(tables->Km.At(1, 0), 0);
    EXPECT_EQ(tables->Km.At(-30, 1), 0);
    EXPECT_EQ(tables->Trace1, nullptr);
}

TEST_F(LectureSplit, WithoutA4STraceNothingIsRead) {
    const DiscPainter painter = GradientDisc();
    const auto tables = Read(painter, "L=U");
    // Sensor 24 lies at pixel 200: sensor 1 is at 131 and the other 23 follow in steps of 3.
    EXPECT_EQ(Mismatches(tables->Activite, 23, painter, 200), 0);
    for (int column = 1; column <= kColonnes; ++column)
        ASSERT_EQ(tables->QuatreS.At(column, 1), 0) << column;
}

TEST_F(LectureSplit, EachSensorCountsItsGreyLevels) {
    DiscPainter painter;
    const DiscLayout layout = painter.Layout();
    struct Case {
        int sensor;
        std::uint8_t grey;
        int level;
    };
    // The level is grey / 5 + 1 in whole numbers: 4 stays in level 1, 5 opens level 2, 129 gives
    // 25 + 1 = 26 and 255 gives the highest, 52. One grey over the whole turn puts all 1440
    // columns into one level.
    const Case cases[] = {{1, 0, 1}, {2, 4, 1}, {3, 5, 2}, {4, 254, 51}, {5, 255, 52}, {6, 129, 26}};
    for (const Case& c : cases)
        for (int minute = 0; minute < kColonnes; ++minute)
            painter.Set(minute, layout.sensorPixels[static_cast<std::size_t>(c.sensor - 1)], c.grey);
    const auto tables = Read(painter, "L=U");
    for (const Case& c : cases) {
        const lecture::THistogramme& histogram = tables->Histogrammes[static_cast<std::size_t>(c.sensor - 1)];
        EXPECT_EQ(histogram[static_cast<std::size_t>(c.level)], kColonnes) << "sensor " << c.sensor;
    }
    // A sensor of the painted noise (40 +/- 3) counts 1440 columns in levels 8 and 9.
    const lecture::THistogramme& noisy = tables->Histogrammes[23];
    // Greys 37 to 39 fall into level 8 and 40 to 43 into level 9; the split between them depends
    // on the noise, so only the sum is fixed.
    EXPECT_EQ(noisy[8] + noisy[9], kColonnes);
}

TEST_F(LectureSplit, FullResolutionTracesGiveTheThreeKilometrePixels) {
    // Pixel positions of trace pixel j (1-20) as the plans lay them out with X = 50.
    struct Case {
        std::string tail;
        int trace1First;
        int trace2First;
        int step;
        std::array<std::array<int, 2>, 3> taken;  // trace and pixel of kilometre pixels 1 to 3
    };
    const Case cases[] = {
        {"L=U G=K", 50, 71, 1, {{{1, 18}, {1, 20}, {2, 2}}}},   // contiguous
        {"L=I G=K", 50, 91, 2, {{{1, 18}, {1, 20}, {2, 2}}}},   // every other pixel
        {"L=U G=K M=1240", 50, 71, 1, {{{1, 5}, {2, 1}, {2, 15}}}},
        {"L=I G=K M=1240", 50, 91, 2, {{{1, 5}, {2, 1}, {2, 15}}}},
    };
    const DiscPainter painter = GradientDisc();
    for (const Case& c : cases) {
        const auto tables = Read(painter, c.tail);
        ASSERT_NE(tables->Trace1, nullptr);
        const auto position = [&c](int trace, int pixel) {
            return (trace == 1 ? c.trace1First : c.trace2First) + (pixel - 1) * c.step;
        };
        for (std::size_t k = 0; k < 3; ++k) {
            const auto [trace, pixel] = c.taken[k];
            EXPECT_EQ(Mismatches(tables->Km, k + 1, painter, position(trace, pixel)), 0) << c.tail << " km " << k + 1;
        }
        for (int trace = 1; trace <= 2; ++trace)
            for (int pixel = 1; pixel <= 20; ++pixel) {
                const bool taken = std::find(c.taken.begin(), c.taken.end(), std::array<int, 2>{trace, pixel}) != c.taken.end();
                const lecture::TTraceKm& table = trace == 1 ? *tables->Trace1 : *tables->Trace2;
                const auto index = static_cast<std::size_t>(pixel - 1);
                // Pixels that were not taken have to keep their greys, so that taking the
                // kilometre pixels changes nothing else in the full traces.
                if (!taken) {
                    EXPECT_EQ(Mismatches(table, index, painter, position(trace, pixel)), 0)
                        << c.tail << " trace " << trace << " pixel " << pixel;
                    continue;
                }
                int lit = 0;  // a pixel taken is set to 0 in its trace
                for (int column = 1; column <= kColonnes; ++column)
                    lit += table.At(column, index) != 0;
                EXPECT_EQ(lit, 0) << c.tail << " trace " << trace << " pixel " << pixel;
            }
    }
}

// The margins differ by table: the sensor table accepts columns -10 to 1450, while the 4S table
// reaches from -31 to 1471. TireKm needs the full traces, which tables built with false do not
// have.
TEST(LectureTables, ColumnsOutsideATableAreRefused) {
    lecture::TTablesLecture tables(false);
    EXPECT_NO_THROW(tables.Activite.At(-10, 23));
    EXPECT_NO_THROW(tables.Km.At(1471, 3));
    EXPECT_NO_THROW(tables.QuatreS.At(-31, 0));
    EXPECT_THROW(tables.Activite.At(-11, 0), std::out_of_range);
    EXPECT_THROW(tables.Activite.At(1451, 0), std::out_of_range);
    EXPECT_THROW(tables.Activite.At(1, 24), std::out_of_range);
    EXPECT_THROW(tables.QuatreS.At(1472, 0), std::out_of_range);
    EXPECT_THROW(tables.TireKm(false), std::logic_error);
    // One byte short of the 27 x 1440 = 38880 that the default disposition needs.
    EXPECT_THROW(tables.Repartit(std::vector<std::uint8_t>(27 * 1440 - 1), lecture::TDisposition{}, false),
                 std::length_error);
}

}  // namespace
}  // namespace karvelon::testing
