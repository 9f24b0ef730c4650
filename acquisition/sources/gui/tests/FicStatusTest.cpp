// The status window: lines added and updated by source events, the progress bar, the spinner of
// the state texts, lines ending at the next tick, the frames' layout and the window's position.
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include "acquisition/sources/gui/uFicStatus.h"
#include "display/testing/GuiTest.h"

namespace karvelon::acquisition {
namespace {

using karvelon::testing::GuiTest;

// Each test drives the window by hand through AjouteSession, MajSession and Tick, then reads the
// lines back. The test bodies never run the event loop, so the timer adds no tick of its own.
class FicStatusTest : public GuiTest {
protected:
    // The line is dereferenced without a check, here and in Barre, so the session must still have
    // one: LigneSession yields nothing for an unknown or ended session.
    std::string Etat(std::uint32_t id) const { return status.LigneSession(id)->Etat; }
    QProgressBar& Barre(std::uint32_t id) const { return *status.LigneSession(id)->Frame->ProgressBar1; }

    TFichStatus status;
};

TEST_F(FicStatusTest, EventsSetTheStateText) {
    status.AjouteSession(3, "Lecteur 1");
    status.AjouteSession(3, "Lecteur 2");  // a second add keeps the line
    ASSERT_EQ(status.NombreLignes(), 1);
    EXPECT_EQ(Etat(3), "Lecteur 1 : insertion");
    EXPECT_TRUE(status.Timer1()->isActive());
    EXPECT_EQ(status.LigneSession(3)->Frame->objectName(), "Frame3");

    // The rows are applied to the same line in order, so a "*" row expects the text left by the
    // row before it. The connecting and connected states are built from the name given to
    // AjouteSession and ignore the event's own text, as the "x" row shows; the other events show
    // their text as received.
    const struct {
        TZem_SourceEventType ev;
        std::string texte;
        std::string etat;
    } cas[] = {
        {dsetConnecting, "", "Connexion en cours (Lecteur 1)"},
        {dsetConnected, "x", "Connecte (Lecteur 1)"},
        {dsetIdentified, "1234 - DUPONT", "1234 - DUPONT"},
        {dsetReadFile, "Lecture fichier Liste des lieux", "Lecture fichier Liste des lieux"},
        {dsetReadFile, "*", "Lecture fichier Liste des lieux"},  // "*" keeps the text
        {dsetIdentified, "*", "Lecture fichier Liste des lieux"},  // the last text is used
        {dsetCustom, "*", "Lecture fichier Liste des lieux"},
        {dsetDataAvailable, "Archivage reussi - RETIRER LA CARTE", "Archivage reussi - RETIRER LA CARTE"},
    };
    for (const auto& c : cas) {
        status.MajSession(3, c.ev, 0, c.texte);
        EXPECT_EQ(Etat(3), c.etat) << c.ev << " " << c.texte;
    }
    status.SetNom(3, "1234");
    status.SetTypeLibelle(3, "Carte conducteur");
    status.SetDetenteur(3, "DUPONT");
    status.SetPeriode(3, "Du 01/02/24 - au 15/03/24");
    // The labels are read without a tick in between, so the setters must reach the frame at once.
    // The type and the name share one label, "Carte conducteur" and "1234" giving "Carte
    // conducteur 1234", and the state text survives the setters.
    const TframeCardStatus& frame = *status.LigneSession(3)->Frame;
    EXPECT_EQ(frame.labelTypeCarte->text(), "Carte conducteur 1234");
    EXPECT_EQ(frame.labelCardHolder->text(), "DUPONT");
    EXPECT_EQ(frame.labelPeriode->text(), "Du 01/02/24 - au 15/03/24");
    EXPECT_EQ(frame.labelEtat->text(), "Archivage reussi - RETIRER LA CARTE");
}

TEST_F(FicStatusTest, ProgressBar) {
    status.AjouteSession(1, "USB");
    // A negative progress opens the bar and gives its maximum: -15 means 15 steps starting at 0. A
    // later positive number is the position reached, so 7 moves the bar to 7 of 15.
    status.MajSession(1, dsetCustom, -15, "Lecture");
    // isHidden tells the bar's own state, whereas isVisible would also need the window to be
    // shown.
    EXPECT_FALSE(Barre(1).isHidden());
    EXPECT_EQ(Barre(1).maximum(), 15);
    EXPECT_EQ(Barre(1).value(), 0);
    status.MajSession(1, dsetCustom, 7, "*");
    EXPECT_EQ(Barre(1).value(), 7);
    EXPECT_EQ(Etat(1), "Lecture");
    status.MajSession(1, dsetDisconnecting, 0, "*");
    EXPECT_TRUE(Barre(1).isHidden());
}

TEST_F(FicStatusTest, UnknownSessionIsIgnored) {
    status.AjouteSession(1, "USB");
    // An event or a setter for a session without a line must neither create one nor touch the line
    // of another session.
    status.MajSession(2, dsetDisconnected, 0, "x");
    status.SetNom(2, "x");
    EXPECT_EQ(status.NombreLignes(), 1);
    EXPECT_EQ(Etat(1), "USB : insertion");
    EXPECT_FALSE(status.LigneSession(0));
}

TEST_F(FicStatusTest, TickTurnsTheSpinner) {
    status.AjouteSession(1, "USB");
    status.MajSession(1, dsetIdentified, 0, "abc");
    // The mark in front of the text is replaced at each tick, not added to the previous one: the
    // third tick gives "/ abc" again.
    const char* const attendus[] = {"/ abc", "\\ abc", "/ abc"};
    for (const char* attendu : attendus) {
        status.Tick();
        EXPECT_EQ(Etat(1), attendu);
    }
}

TEST_F(FicStatusTest, EndedLineGoesAtNextTickAndWindowHides) {
    status.AjouteSession(1, "A");
    status.AjouteSession(2, "B");
    status.Tick();
    EXPECT_TRUE(status.isVisible());
    // Taken after a tick, with both lines laid out, to compare with the height once one line is
    // gone.
    const int hauteurDeux = status.height();

    // A line ends in two steps: the disconnection marks it and clears its session at once, but the
    // row stays until the next tick. In between it can be reached only by its index.
    status.MajSession(1, dsetDisconnected, 0, "");
    EXPECT_FALSE(status.LigneSession(1));  // its session is cleared
    EXPECT_EQ(status.Ligne(0).Etat, " terminé");
    EXPECT_TRUE(status.Ligne(0).Termine);
    EXPECT_EQ(status.Ligne(0).Frame->objectName(), "Frame1DELETED");
    status.MajSession(1, dsetIdentified, 0, "late");  // the ended line takes nothing more
    EXPECT_EQ(status.Ligne(0).Etat, " terminé");

    status.Tick();
    ASSERT_EQ(status.NombreLignes(), 1);
    EXPECT_LT(status.height(), hauteurDeux);
    EXPECT_TRUE(status.isVisible());

    status.MajSession(2, dsetDisconnected, 0, "");
    status.Tick();
    EXPECT_EQ(status.NombreLignes(), 0);
    EXPECT_FALSE(status.isVisible());
    // The timer is expected to be stopped only after this further tick on an empty list.
    status.Tick();
    EXPECT_FALSE(status.Timer1()->isActive());
}

TEST_F(FicStatusTest, FramesStackedOneThenThreePixelsApart) {
    for (std::uint32_t id : {4u, 5u, 6u}) status.AjouteSession(id, "S");
    status.Tick();
    const QWidget& a = *status.Ligne(0).Frame;
    const QWidget& b = *status.Ligne(1).Frame;
    const QWidget& c = *status.Ligne(2).Frame;
    // With frames of equal height h, the tops are at 1, h + 4 and 2h + 7.
    EXPECT_EQ(a.y(), 1);
    EXPECT_EQ(b.y(), a.y() + a.height() + 3);
    EXPECT_EQ(c.y(), b.y() + b.height() + 3);
    EXPECT_GE(status.Panel()->height(), c.y() + c.height());
    // The frames' positions are relative to the panel, so the panel's own offset is added before
    // comparing with the window.
    EXPECT_GE(status.height(), status.Panel()->y() + c.y() + c.height());
}

TEST_F(FicStatusTest, Position) {
    status.AjouteSession(1, "S");
    status.Tick();
    const QRect zone = status.screen()->availableGeometry();
    EXPECT_EQ(status.Position(), 22);
    // QRect::right() is the last pixel inside the area, hence the + 1. In an area from 0 to 1919,
    // a window 300 wide with the margin of 20 starts at 1920 - 300 - 20 = 1600.
    EXPECT_EQ(status.x(), zone.right() + 1 - status.width() - 20);
    EXPECT_EQ(status.y(), zone.bottom() + 1 - status.height() - 40);
    status.SetPosition(0);
    EXPECT_EQ(status.pos(), zone.topLeft() + QPoint(20, 20));
    // Position 11 centres the window; the integer division drops the odd pixel, so 1621 free
    // pixels put it 810 from the left.
    status.SetPosition(11);
    EXPECT_EQ(status.x(), zone.left() + (zone.width() - status.width()) / 2);
    EXPECT_EQ(status.y(), zone.top() + (zone.height() - status.height()) / 2);
}

TEST_F(FicStatusTest, WindowFlags) {
    EXPECT_TRUE(status.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(status.windowFlags() & Qt::WindowStaysOnTopHint);
    // 200 / 255 is about 0.784; the tolerance allows for rounding of the stored opacity.
    EXPECT_NEAR(status.windowOpacity(), 200.0 / 255.0, 0.01);
}

}  // namespace
}  // namespace karvelon::acquisition
