#include "shell/forms/uFenetrePrincipale.h"

namespace karvelon {

namespace {

IFenetrePrincipale* gFenetre = nullptr;

}  // namespace

IFenetrePrincipale::~IFenetrePrincipale() = default;

IFenetrePrincipale* GetFenetrePrincipale() { return gFenetre; }

void SetFenetrePrincipale(IFenetrePrincipale* fenetre) { gFenetre = fenetre; }

}  // namespace karvelon
