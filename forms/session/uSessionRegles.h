#pragma once
// The rules of the session form that need no widget: the controller count of a force type, the
// place index a stored place type opens on, why "Valider" stays disabled, where the window goes.
#include <cstdint>
#include <string>

namespace karvelon {

class TFDCType;
class TFormLocalisationConst;
class TPoste;
class TSession;
class TModelSpace;

// 3 for a force type whose system identifier is exactly "Douane", else 1.
std::int32_t NbControleursForce(const TFDCType& type);
// The workstation's force type; when it has none, the first of the space becomes its own (nullptr
// when the space has none).
TFDCType* ForcePoste(TPoste& poste, TModelSpace& reference);
// The place index of a stored place type: with the two-place setting, 1 reads 0 and 3 reads 2.
int IndexLieu(std::int32_t lieuType, bool typeLieu02);
// The force type controls companies.
bool ForceEntreprise(const TPoste& poste);

// Why the session can't be validated yet (the first failing test); empty when it can.
std::string RaisonRefus(const TSession& session, std::int32_t nbControleurs, bool verifierLieu,
                        const TFormLocalisationConst& textes);

// A stored coordinate pulled back inside the screen: beyond its far edge it becomes
// far edge - size; never below 0.
int DansEcran(int position, int taille, int debutEcran, int tailleEcran);

}  // namespace karvelon
