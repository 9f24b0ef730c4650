#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "display/charts/zemCalques.h"

namespace karvelon::test_ChartImages {
namespace {

struct TMarkCase {
    const char* name;
    int width, height;
    QPoint transparent;  // the pixel whose colour the layer treats as transparent (white otherwise)
};

void PrintTo(const TMarkCase& c, std::ostream* os) { *os << c.name; }

class ChartImageTest : public ::testing::TestWithParam<TMarkCase> {};

// Every mark the layers and containers draw loads at its size, its transparent pixel is the
// background, and something is left once the background is gone.
TEST_P(ChartImageTest, LoadsAtItsSizeWithInkOnItsBackground) {
    const TMarkCase& c = GetParam();
    const QImage image = ChartImage(c.name);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(c.width, c.height));
    const QColor background = image.pixelColor(c.transparent);
    EXPECT_EQ(background, QColor(Qt::white));
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background) ++ink;
    EXPECT_GT(ink, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, ChartImageTest,
    ::testing::Values(TMarkCase{"BMP_REPOSJ", 10, 6, {0, 3}}, TMarkCase{"BMP_REPOSH", 6, 6, {3, 0}},
                      TMarkCase{"BMP_DOMICILE", 6, 6, {1, 1}}, TMarkCase{"BMP_DEPLACEMENT", 6, 6, {1, 1}},
                      TMarkCase{"BMP_REPOSDOUBLE", 6, 6, {0, 0}},
                      TMarkCase{"BMP_REPOSMODIFMANUELLE", 16, 16, {2, 0}},
                      TMarkCase{"BMP_INSERTION", 7, 7, {0, 0}}, TMarkCase{"BMP_STARTCONTEXT", 7, 7, {6, 0}},
                      TMarkCase{"BMP_EXTRACTION", 7, 7, {0, 1}}, TMarkCase{"BMP_ENDCONTEXT", 7, 7, {0, 0}},
                      TMarkCase{"BMP_ETE_HIVER", 16, 11, {0, 0}}, TMarkCase{"BMP_HIVER_ETE", 16, 11, {0, 0}}));

TEST(ChartImage, UnknownNameIsNull) { EXPECT_TRUE(ChartImage("BMP_NOTHING").isNull()); }

}  // namespace
}  // namespace karvelon::test_ChartImages
