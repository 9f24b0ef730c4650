/*
 * Refills a combo box so that an item's index is also its type's index in the vector.
 */
#include "forms/infringement/uTypesInfraction.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QComboBox>

#include "display/controls/zemQtSupport.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

void RemplitComboTypes(QComboBox& combo, const std::vector<TInfractionType*>& types) {
    {
        const QSignalBlocker bloque(combo);
        combo.clear();
        for (const TInfractionType* type : types)
            combo.addItem(ToQString(type->GetNATINF() + " " + type->GetNomReduit()));
        // Adding to an empty combo selects item 0 by itself; from -1, the final selection is a
        // real change and signals.
        combo.setCurrentIndex(-1);
    }
    combo.setCurrentIndex(types.empty() ? -1 : 0);
}

}  // namespace karvelon
