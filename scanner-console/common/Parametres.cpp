/*
 * Fills the parameter structures of two programs from command-line items. Both readers start from
 * the structure's defaults and take the items in order, so a repeated letter overwrites the
 * earlier value. LitParametresQxLect looks for the letter's field among the whole numbers, the
 * reals and the phases in turn, a null pointer meaning "not in this group", and leaves the rest to
 * LitAutreLettre; LitParametresQxSemi needs only one switch. Unknown letters are ignored.
 */
#include "scanner-console/common/Parametres.h"

#include "scanner-console/common/Dossiers.h"

namespace karvelon::console {

namespace {

constexpr std::int32_t kInterfaceUsb = 100;
constexpr std::size_t kLongueurRecodage = 5;
constexpr std::size_t kLongueurNomImage = 80;

// A phase: a whole number that is not negative.
void LitPhase(const std::string& valeur, std::int32_t& cible) {
    // Read into a local first, so a negative number leaves the target as it was.
    std::int32_t lu = 0;
    if (LitEntier(valeur, lu) && lu >= 0)
        cible = lu;
}

// The letters whose value is a whole number, a real or a character.
std::int32_t* EntierDe(TParametresQxLect& p, char lettre) {
    switch (lettre) {
    case 'M': return &p.M;
    case 'P': return &p.P;
    case 'S': return &p.S;
    case 'H': return &p.H;
    case 'O': return &p.O;
    case 'E': return &p.E;
    default: return nullptr;
    }
}

double* ReelDe(TParametresQxLect& p, char lettre) {
    switch (lettre) {
    case 'K': return &p.K;
    case 'A': return &p.A;
    case 'T': return &p.T;
    case 'D': return &p.D;
    default: return nullptr;
    }
}

std::int32_t* PhaseDe(TParametresQxLect& p, char lettre) {
    switch (lettre) {
    case 'X': return &p.X;
    case 'Y': return &p.Y;
    case 'Z': return &p.Z;
    default: return nullptr;
    }
}

void LitAutreLettre(TParametresQxLect& p, const TItem& item) {
    switch (item.Lettre) {
    case 'U': p.U = PremierCaractere(item.Valeur); break;
    case 'G': p.G = item.Valeur; break;
    case 'L': p.L = PremierCaractere(item.Valeur); break;
    // F and Q are switches: their presence is enough and their value is not read.
    case 'F': p.F = true; break;
    case 'Q': p.Q = true; break;
    case 'C':
        p.C = PremierCaractere(item.Valeur);
        // V is not stored as such: it becomes R with SansHorloge set. Each C item sets the flag
        // afresh, so a later one without V clears it.
        p.SansHorloge = p.C == 'V';
        if (p.SansHorloge)
            p.C = 'R';
        break;
    // Padding before the cut gives exactly five characters: "AB" becomes "AB___", "ABCDEFG"
    // becomes "ABCDE", an empty value five underscores.
    case 'R': p.R = (item.Valeur + std::string(kLongueurRecodage, '_')).substr(0, kLongueurRecodage); break;
    case 'V': p.V = DossierDeV(item.Brut); break;
    case 'I': p.I = item.Brut.substr(0, kLongueurNomImage); break;
    default: break;
    }
}

}  // namespace

TLiaison LiaisonDe(char lettre) {
    if (lettre == 'I')
        return TLiaison::Bibliotheque;
    if (lettre == 'U')
        return TLiaison::Usb;
    // Any other letter, the zero character of an empty value included, means Carte.
    return TLiaison::Carte;
}

// Over USB the number given by the caller is not used.
std::int32_t NumeroInterface(TLiaison liaison, std::int32_t o) { return liaison == TLiaison::Usb ? kInterfaceUsb : o; }

TParametresQxLect LitParametresQxLect(const std::vector<TItem>& items) {
    TParametresQxLect p;
    for (const TItem& item : items) {
        if (std::int32_t* entier = EntierDe(p, item.Lettre)) {
            // The result can be ignored: a value that is not a number leaves the field with what
            // it held.
            LitEntier(item.Valeur, *entier);
            // Records that an E item was present, even if its value could not be read.
            p.EDonne = p.EDonne || item.Lettre == 'E';
        } else if (double* reel = ReelDe(p, item.Lettre)) {
            LitReel(item.Valeur, *reel);
        } else if (std::int32_t* phase = PhaseDe(p, item.Lettre)) {
            LitPhase(item.Valeur, *phase);
        } else {
            LitAutreLettre(p, item);
        }
    }
    return p;
}

TParametresQxSemi LitParametresQxSemi(const std::vector<TItem>& items) {
    TParametresQxSemi p;
    for (const TItem& item : items) {
        // H and O keep their earlier value when the new one is not a whole number; an empty L
        // stores the zero character.
        switch (item.Lettre) {
        case 'V': p.V = DossierDeV(item.Brut); break;
        case 'H': LitEntier(item.Valeur, p.H); break;
        case 'O': LitEntier(item.Valeur, p.O); break;
        case 'L': p.L = PremierCaractere(item.Valeur); break;
        default: break;  // G is accepted without effect
        }
    }
    return p;
}

}  // namespace karvelon::console
