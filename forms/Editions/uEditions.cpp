#include "forms/Editions/uEditions.h"

#include <QtCore/QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace.
static void InitEditions() { Q_INIT_RESOURCE(editions); }

namespace karvelon {

void EnregistreEditions() {
    static const bool fait = (InitEditions(), true);
    (void)fait;
}

}  // namespace karvelon
