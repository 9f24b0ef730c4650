/*
 * Switches a whole checked list in two passes, the first deciding before the second changes
 * anything. A partly checked line counts as unchecked.
 */
#include "acquisition/sources/gui/ListeCochee.h"

#include <QListWidget>

namespace karvelon::acquisition {

void BasculeToutesCoches(QListWidget& liste) {
    bool toutCoche = true;
    for (int i = 0; i < liste.count(); ++i) {
        toutCoche = toutCoche && liste.item(i)->checkState() == Qt::Checked;
    }
    for (int i = 0; i < liste.count(); ++i) {
        liste.item(i)->setCheckState(toutCoche ? Qt::Unchecked : Qt::Checked);
    }
}

}  // namespace karvelon::acquisition
