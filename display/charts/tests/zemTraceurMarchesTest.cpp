/*
 * Checks that a plotter which collects coloured steps and draws them in one go leaves the same
 * pixels as drawing each step in turn. Random steps go both through the plotter and through a
 * plain painter loop that serves as the reference, on white images of equal size. A plotter is
 * used in a fixed order: get a colour handle, add the steps, then draw. Steps overlap in several
 * colours, so the result also depends on later steps covering earlier ones.
 */
#include "display/charts/zemTraceurMarches.h"

#include <gtest/gtest.h>

#include <random>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPicture>

namespace karvelon::test_zemTraceurMarches {
namespace {

constexpr int kLargeur = 64, kHauteur = 48;

// A step goes from y1 to y2 in column x1, if verticale is set, then along row y2 to x2.
struct TMarcheTest {
    int x1, y1, x2, y2;
    QColor couleur;
    bool verticale;
};

// Random steps: x1 within [x0, x0 + etendueX), x2 up to largeurMax further (or back when
// negative), y anywhere within the band, a fifth of them without their vertical line.
struct TCasMarches {
    const char* nom;
    int nombre;
    int x0, etendueX, largeurMax;
    int y0, etendueY;
};

void PrintTo(const TCasMarches& c, std::ostream* os) { *os << c.nom; }

// The fixed seed repeats the same steps on each run, though another standard library may derive
// other numbers from it.
std::vector<TMarcheTest> Marches(const TCasMarches& c) {
    std::mt19937 hasard(12345);
    const auto entre = [&](int bas, int haut) { return std::uniform_int_distribution<int>(bas, haut)(hasard); };
    const QColor couleurs[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255), QColor(128, 128, 128)};
    std::vector<TMarcheTest> marches;
    for (int i = 0; i < c.nombre; ++i) {
        // Both bounds of the distribution are included, hence the - 1; an extent of 1 gives a
        // constant, as the row 20 of flat_steps.
        const int x1 = c.x0 + entre(0, c.etendueX - 1);
        // The lower bound may not exceed the upper one, so a negative width is drawn as a positive
        // distance and then subtracted: -20 gives x1 - 20 to x1.
        const int x2 = x1 + (c.largeurMax < 0 ? -entre(0, -c.largeurMax) : entre(0, c.largeurMax));
        // Braces evaluate their items from left to right, which keeps the order of the random
        // draws fixed; plain function arguments would not.
        marches.push_back({x1, c.y0 + entre(0, c.etendueY - 1), x2, c.y0 + entre(0, c.etendueY - 1),
                           couleurs[entre(0, 3)], entre(0, 4) != 0});
    }
    return marches;
}

QImage Blanche() {
    QImage image(kLargeur, kHauteur, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, so it must be filled before two images can be compared.
    image.fill(Qt::white);
    return image;
}

// Every step drawn in turn with the painter, as the layers drew them.
QImage TraceeUneAUne(const std::vector<TMarcheTest>& marches, QPoint decalage = {}) {
    QImage image = Blanche();
    QPainter painter(&image);
    painter.translate(decalage);
    for (const TMarcheTest& m : marches) {
        painter.setPen(QPen(m.couleur, 1, Qt::SolidLine));
        if (m.verticale) painter.drawLine(m.x1, m.y1, m.x1, m.y2);
        painter.drawLine(m.x1, m.y2, m.x2, m.y2);
        // The end pixel belongs to the step, even when the step has no width.
        painter.drawPoint(m.x2, m.y2);
    }
    return image;
}

QImage TraceeParTraceur(const std::vector<TMarcheTest>& marches) {
    QImage image = Blanche();
    QPainter painter(&image);
    TTraceurMarches traceur(image.rect());
    for (const TMarcheTest& m : marches)
        traceur.Marche(m.x1, m.y1, m.x2, m.y2, traceur.Couleur(m.couleur), m.verticale);
    traceur.Dessine(painter);
    return image;
}

class TraceurMarchesTest : public ::testing::TestWithParam<TCasMarches> {};

TEST_P(TraceurMarchesTest, LeavesThePixelsOfStepsDrawnOneByOne) {
    const std::vector<TMarcheTest> marches = Marches(GetParam());
    const QImage attendue = TraceeUneAUne(marches), obtenue = TraceeParTraceur(marches);
    // Comparing pixel by pixel lets a failure name the first place that differs.
    for (int y = 0; y < kHauteur; ++y)
        for (int x = 0; x < kLargeur; ++x)
            ASSERT_EQ(obtenue.pixel(x, y), attendue.pixel(x, y)) << "pixel " << x << "," << y;
}

// many_per_column puts 3000 steps in the six columns 10 to 15, so each is covered many times over.
// beyond_every_edge starts steps at x from -30 to 93 and y from -20 to 67, outside the 64 by 48
// image on all sides.
INSTANTIATE_TEST_SUITE_P(
    Cas, TraceurMarchesTest,
    ::testing::Values(TCasMarches{"many_per_column", 3000, 10, 6, 1, 0, kHauteur},
                    TCasMarches{"wide_steps", 200, 0, kLargeur, 20, 5, 30},
                    TCasMarches{"leftward_steps", 200, 0, kLargeur, -20, 5, 30},
                    TCasMarches{"beyond_every_edge", 400, -30, kLargeur + 60, 25, -20, kHauteur + 40},
                    TCasMarches{"flat_steps", 300, 0, kLargeur, 3, 20, 1}));

// The area is far larger than the image, so no step is cut before the painter has moved it.
void Trace(QPainter& painter, const std::vector<TMarcheTest>& marches) {
    TTraceurMarches traceur(QRect(-100, -100, 300, 300));
    for (const TMarcheTest& m : marches)
        traceur.Marche(m.x1, m.y1, m.x2, m.y2, traceur.Couleur(m.couleur), m.verticale);
    traceur.Dessine(painter);
}

// On an image the plotter fills its runs; moved by a painter, or recorded in a picture (drawn
// with the pen there), it leaves the same pixels as the steps drawn one by one.
TEST(TraceurMarches, LeavesThePixelsOfTheStepsThroughAMovedOrRecordingPainter) {
    const std::vector<TMarcheTest> marches = Marches({"moved", 600, 0, kLargeur, 6, 0, kHauteur});
    const QPoint decalage(3, -2);
    QImage deplacee = Blanche();
    {
        // The inner block ends the painter before the image is compared.
        QPainter painter(&deplacee);
        painter.translate(decalage);
        Trace(painter, marches);
    }
    EXPECT_EQ(deplacee, TraceeUneAUne(marches, decalage));
    QPicture image;
    {
        // The picture is complete only once its painter has ended, so this block must close before
        // the replay.
        QPainter painter(&image);
        Trace(painter, marches);
    }
    QImage rejouee = Blanche();
    {
        QPainter painter(&rejouee);
        image.play(&painter);
    }
    EXPECT_EQ(rejouee, TraceeUneAUne(marches));
}

TEST(TraceurMarches, DrawsNothingWithoutStepsAndForgetsThemOnceDrawn) {
    QImage image = Blanche();
    QPainter painter(&image);
    TTraceurMarches traceur(image.rect());
    traceur.Dessine(painter);
    traceur.Marche(5, 5, 9, 9, traceur.Couleur(Qt::red), true);
    traceur.Dessine(painter);
    // Wiping the first drawing shows whether the next call draws anything: a step still held would
    // turn up again on the white image.
    image.fill(Qt::white);
    traceur.Dessine(painter);
    painter.end();
    EXPECT_EQ(image, Blanche());
}

}  // namespace
}  // namespace karvelon::test_zemTraceurMarches
