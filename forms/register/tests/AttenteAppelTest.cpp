// The caller's wait during a register call: the progress window, what it keeps from the other
// windows, and Cancel.
#include <functional>
#include <utility>
#include <vector>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "forms/register/testing/MessagesRegistreTest.h"
#include "forms/register/testing/ServeurHttpTest.h"
#include "forms/register/testing/SondeAttente.h"
#include "forms/register/tests/RegistreTest.h"

namespace karvelon::test_AttenteAppelTest {
namespace {

using karvelon::testing::EntrepriseTest;
using karvelon::testing::FenetreAttenteVisible;
using karvelon::testing::TReponseHttp;
using karvelon::testing::TServeurHttpTest;
using karvelon::testing::TSondeAttente;

// Counts the paintings of a widget.
class TCompteurPeintures final : public QObject {
public:
    int Peintures = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Peintures;
        // False lets the event go on to the widget, so counting a painting does not suppress it.
        return false;
    }
};

class AttenteAppelTest : public RegistreTest {
protected:
    // A company reply the server holds until the test lets it go.
    static TReponseHttp Retenue() {
        TReponseHttp reponse = Reponse(karvelon::testing::ReponseDonneesEntreprise(EntrepriseTest()));
        reponse.AttendLiberation = true;
        return reponse;
    }
};

TEST_F(AttenteAppelTest, TheProgressWindowShowsAndRepaintsDuringASlowReply) {
    // The server, the counters and the window pointer are declared before the probe, so they
    // outlive it: its thread and its step use them by reference.
    TServeurHttpTest serveur({Retenue()});
    TCompteurPeintures compteur;
    QPointer<QWidget> fenetre;
    QString libelle;
    TSondeAttente sonde(serveur, [&] {
        // The window is caught at the first step that finds it shown; earlier steps find nullptr,
        // leave the count at 0 and return false. The label's text is copied because the window is
        // gone when the test compares it.
        if (fenetre == nullptr && (fenetre = FenetreAttenteVisible()) != nullptr) {
            libelle = fenetre->findChild<QLabel*>()->text();
            fenetre->findChild<QProgressBar*>()->installEventFilter(&compteur);
        }
        // The reply stays held until the third painting, so these paintings can only come from a
        // window that repaints while the call waits.
        if (compteur.Peintures < 3)
            return false;
        serveur.Libere();
        return true;
    });

    EXPECT_EQ(Donnees(serveur.Adresse()), EntrepriseTest());
    EXPECT_EQ(libelle.toStdString(), "Interrogation du registre des entreprises…");
    EXPECT_GE(compteur.Peintures, 3);
    EXPECT_EQ(fenetre, nullptr);  // gone with the call
}

TEST_F(AttenteAppelTest, NoTimerTickOrClickReachesAnotherWindowUntilTheCallHasReturned) {
    // The menu's timer, queued before the call, stands for a pending menu action.
    bool enAppel = false;
    int ticksPendant = 0;
    int ticksApres = 0;
    QTimer menu;
    menu.setInterval(20);
    // The tick runs on the GUI thread, like the code that sets enAppel, so a plain bool is enough
    // to sort ticks into those during the call and those outside it.
    QObject::connect(&menu, &QTimer::timeout, [&] { ++(enAppel ? ticksPendant : ticksApres); });
    menu.start();
    QWidget formulaire;
    auto* bouton = new QPushButton(QStringLiteral("Interrogation GRECO"), &formulaire);
    int clics = 0;
    QObject::connect(bouton, &QPushButton::clicked, [&] { ++clics; });
    formulaire.show();
    TServeurHttpTest serveur({Retenue()});
    int essais = 0;
    TSondeAttente sonde(serveur, [&] {
        QTest::mouseClick(bouton, Qt::LeftButton);
        QTest::keyClick(bouton, Qt::Key_Space);
        if (++essais < 10)  // 200 ms of clicks and ticks that must not get through
            return false;
        serveur.Libere();
        return true;
    });

    enAppel = true;
    EXPECT_EQ(Donnees(serveur.Adresse()), EntrepriseTest());
    enAppel = false;

    EXPECT_EQ(clics, 0);
    EXPECT_EQ(ticksPendant, 0);
    // Waits up to about a second for one tick. Without it, zero ticks during the call could just
    // mean that the timer never ran.
    for (int i = 0; i < 100 && ticksApres == 0; ++i)
        QTest::qWait(10);
    EXPECT_GT(ticksApres, 0);
}

TEST_F(AttenteAppelTest, CancelAndEscapeAbortTheReplyAtOnce) {
    const std::vector<std::pair<const char*, std::function<void(QWidget&)>>> gestes{
        {"Cancel", [](QWidget& fenetre) { QTest::mouseClick(fenetre.findChild<QPushButton*>(), Qt::LeftButton); }},
        {"Escape", [](QWidget& fenetre) { QTest::keyClick(&fenetre, Qt::Key_Escape); }},
    };
    options.Delai = std::chrono::minutes(10);  // only the user can end the call
    for (const auto& [nom, geste] : gestes) {
        SCOPED_TRACE(nom);
        TServeurHttpTest serveur({Retenue()});
        TSondeAttente sonde(serveur, [&] {
            QWidget* fenetre = FenetreAttenteVisible();
            if (fenetre != nullptr)
                geste(*fenetre);
            // The gesture is made once: true ends the probe at the first step that finds the
            // window.
            return fenetre != nullptr;
        });

        try {
            Donnees(serveur.Adresse());
            ADD_FAILURE() << "no error";
        } catch (const EServiceGreco& erreur) {
            // A cancelled call has the same error type as a missed deadline; only the text tells
            // them apart.
            EXPECT_EQ(erreur.Type(), TErreurRegistre::Delai);
            EXPECT_STREQ(erreur.what(), "L'interrogation du registre des entreprises a été annulée");
        }
        // The reply is never released here, so the server must see the client close the
        // connection. It notices this on its own thread, hence a wait and not a plain check.
        EXPECT_TRUE(serveur.AttendAbandon());
    }
}

}  // namespace
}  // namespace karvelon::test_AttenteAppelTest
