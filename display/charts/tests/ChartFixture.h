#pragma once
// A chart of one driver day for the layer tests: a reading made from an event script, merged by
// a manager, a base, a query with its selection, and a 500 x 175 container (chart 460 x 160)
// showing one day on a day plage bounded to three days. The activity layer is added by the
// tests that want it.
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>

#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemConteneurs.h"
#include "display/testing/GuiTest.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/testing/EventScript.h"
#include "tacho/testing/ScriptReading.h"

namespace karvelon::testing {

// A press and a release of the left button at a point of the widget.
inline void CliqueSur(QWidget& widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const bool press = type == QEvent::MouseButtonPress;
        QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton,
                          press ? Qt::LeftButton : Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(&widget, &event);
    }
}

class ChartFixture : public GuiTest, public TScriptReading {
protected:
    // Reads the script into the reading and shows the day 00:00 of the base day.
    void Charge(const char* script) {
        ChargeLecture(script);
        conteneur.resize(500, 175);
        plage.SetAmplitudeMove(amJour);
        plage.zemLocalizer = &localizer;
        conteneur.SetzemPlage(&plage);
        plage.SetPositionMinMax(static_cast<int>(ScriptTime("-1/00:00")), static_cast<int>(ScriptTime("1/00:00")));
        plage.SetPositionAffectee(ScriptTime("00:00"));
    }
    // Control x of a script time on the chart.
    int X(const std::string& time) const {
        return conteneur.Marge().Gauche + DateToXFenetre(ScriptTime(time), plage.GetDebut(), conteneur.GetAmplitude(),
                                                         conteneur.width() - conteneur.Marge().Gauche -
                                                             conteneur.Marge().Droite);
    }
    // Control y of a height above the chart's baseline.
    int Y(int h) const { return conteneur.height() - conteneur.Marge().Bas - h; }
    void Souris(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(at), conteneur.mapToGlobal(QPointF(at)), button, buttons, modifiers);
        QCoreApplication::sendEvent(&conteneur, &event);
    }
    void Clique(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { CliqueSur(conteneur, at, modifiers); }
    // Press at from, moves through the points, release at the last.
    void Glisse(QPoint from, const std::vector<QPoint>& through) {
        Souris(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (QPoint p : through) Souris(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        Souris(QEvent::MouseButtonRelease, through.empty() ? from : through.back(), Qt::LeftButton, Qt::NoButton);
    }
    TEventActivite* ActiviteAt(const std::string& start) const {
        return ActiviteALHeure(manager.GetEventList(0), start);
    }

    TzemPlage plage;
    TzemConteneur conteneur;
};

// One day of a reading's events on 1440 px (a pixel a minute): the reading straight in the base
// (no manager), the container as high as the test asks.
class JourLectureFixture : public GuiTest {
protected:
    void Montre(int hauteur) {
        GetDateSettings().EnableLocalTime = false;
        base.Setlecture(&lecture);
        query.SetzemEventBase(&base);
        conteneur.resize(1480, hauteur);
        plage.SetAmplitudeMove(amJour);
        plage.zemLocalizer = &localizer;
        conteneur.SetzemPlage(&plage);
        plage.SetPositionAffectee(ScriptTime("00:00"));
    }
    // Control x of a script time.
    int X(const char* time) const {
        return conteneur.Marge().Gauche + DateToXFenetre(ScriptTime(time), plage.GetDebut(), 1, 1440);
    }

    DateSettingsGuard dates;
    TzemLecture lecture;
    TzemEventBase base;
    TzemEventQuery query;
    TzemPlage plage;
    TzemConteneur conteneur;
};

}  // namespace karvelon::testing
