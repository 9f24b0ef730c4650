#pragma once
// The small pictures of the program's buttons, drawn here (16 x 16 pixels, transparent).
#include <QtGui/QPixmap>

#include "tacho/model/zemActivites.h"

namespace karvelon {

enum class TZemGlyph {
    MiniConduite,    // steering wheel
    MiniTravail,     // crossed hammers
    MiniDispo,       // box with a diagonal
    MiniRepos,       // bed
    SpeedDateTime,   // calendar page
    Valider,         // tick
    Annuler,         // cross
};

QPixmap ZemGlyph(TZemGlyph glyph);
// The glyph of an activity type (none for another type).
QPixmap ActiviteGlyph(TActiviteType type);

}  // namespace karvelon
