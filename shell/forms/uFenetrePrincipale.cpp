/*
 * Holds the one main window pointer that forms ask through, null until a window installs itself;
 * the pointer is not owned.
 */
#include "shell/forms/uFenetrePrincipale.h"

#include "shell/forms/uListeControles.h"

namespace karvelon {

namespace {

IFenetrePrincipale* gFenetre = nullptr;

}  // namespace

IFenetrePrincipale::~IFenetrePrincipale() = default;
IListeControles::~IListeControles() = default;

IFenetrePrincipale* GetFenetrePrincipale() { return gFenetre; }

void SetFenetrePrincipale(IFenetrePrincipale* fenetre) { gFenetre = fenetre; }

}  // namespace karvelon
