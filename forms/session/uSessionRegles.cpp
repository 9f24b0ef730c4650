/*
 * Computes the session form's decisions from model objects and plain numbers. RaisonRefus runs its
 * tests in a fixed order (controllers, uniformed force, place check, place) and returns the text
 * of the first that fails, so a later problem shows once the earlier ones are settled. It reads
 * the session without changing it, whereas ForcePoste may write a force type into the workstation.
 */
#include "forms/session/uSessionRegles.h"

#include <algorithm>

#include "model/reference/BusinessClassesPyx.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

std::int32_t NbControleursForce(const TFDCType& type) { return type.GetSystemeID() == "Douane" ? 3 : 1; }

TFDCType* ForcePoste(TPoste& poste, TModelSpace& reference) {
    if (poste.GetrFDCType() == nullptr) {
        const std::vector<TFDCType*> types = reference.AllInstances<TFDCType>();
        if (!types.empty())
            poste.SetrFDCType(types.front());
    }
    return poste.GetrFDCType();
}

int IndexLieu(std::int32_t lieuType, bool typeLieu02) {
    if (typeLieu02 && (lieuType == 1 || lieuType == 3))
        return lieuType - 1;
    return lieuType;
}

bool ForceEntreprise(const TPoste& poste) {
    return poste.GetrFDCType() != nullptr && poste.GetrFDCType()->GetCEntreprise();
}

namespace {

bool UnControleur(const TSession& session, std::int32_t nbControleurs) {
    const TSelectControleurList& places = session.GetrSelectControleur();
    // The list may hold fewer slots than the count, or more: a controller in a slot past the count
    // doesn't make the session valid.
    const int n = std::min<int>(nbControleurs, places.Count());
    for (int i = 0; i < n; ++i)
        if (places[i]->GetrControleur() != nullptr)
            return true;
    return false;
}

bool LieuComplet(const TSession& session) {
    switch (session.GetLieuType()) {
    case 0:
    case 1: return true;
    case 2: return session.GetrLieuAire() != nullptr;
    case 3: return session.GetrLieuDepartement() != nullptr;
    default: return false;
    }
}

}  // namespace

std::string RaisonRefus(const TSession& session, std::int32_t nbControleurs, bool verifierLieu,
                        const TFormLocalisationConst& textes) {
    if (!UnControleur(session, nbControleurs))
        return nbControleurs > 1 ? textes.GetSCompleterLaSelecti() : textes.GetSSelectionnerUnCont();
    const TPoste* poste = session.GetrPoste();
    const TFDCType* type = poste != nullptr ? poste->GetrFDCType() : nullptr;
    // Place types 0 and 1 need no uniformed force, even when the force type asks for one.
    const bool bureauOuEntreprise = session.GetLieuType() == 0 || session.GetLieuType() == 1;
    if (type != nullptr && type->GetPresenceFET() && session.GetrFETType() == nullptr && !bureauOuEntreprise)
        return textes.GetSSelectionnerUneFor();
    if (verifierLieu)
        return textes.GetSVerifierLeLieu();
    if (!LieuComplet(session))
        return textes.GetSProblemeDeLieu();
    return std::string();
}

int DansEcran(int position, int taille, int debutEcran, int tailleEcran) {
    // On a screen from 0 to 1920 with a size of 300, position 2000 becomes 1620, while 1920 itself
    // isn't beyond the edge and stays.
    if (position > debutEcran + tailleEcran)
        position = debutEcran + tailleEcran - taille;
    return std::max(position, 0);
}

}  // namespace karvelon
