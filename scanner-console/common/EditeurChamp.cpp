/*
 * Checks, draws and edits the fields of a form. EditeChamps walks the fields and lets EditeChamp
 * handle one at a time; that runs the line editor on a working text, checks a copy of the field
 * and stores the value only once it passes. The exit code of the line editor travels back up and
 * decides where the form goes next. Colours and the window's scheme are changed only around a
 * message or an edit and then put back.
 */
#include "scanner-console/common/EditeurChamp.h"

#include <algorithm>
#include <cstdint>

#include "platform/CodePage.h"
#include "scanner-console/common/LigneCommande.h"

namespace karvelon::console {

namespace {

// The bounds in a refusal message are written with this format, whatever the field's own width and
// decimals.
constexpr int kLargeurBorne = 6;
constexpr int kDecimalesBorne = 2;

// The number a "N" value holds: an integer without decimals, else a real.
bool LitNombre(const TChampSaisie& champ, const std::string& valeur, double& nombre) {
    if (champ.Decimales > 0)
        return LitReel(valeur, nombre);
    std::int32_t entier = 0;
    if (!LitEntier(valeur, entier))
        return false;
    nombre = entier;
    return true;
}

// Compares code points, not bytes, so an accented letter counts as one character; case matters.
bool Autorise(const TChampSaisie& champ, char32_t c) { return DecodeUtf8(champ.Autorises).find(c) != std::u32string::npos; }

bool CodeUnique(const TChampSaisie& champ) {
    const std::u32string valeur = DecodeUtf8(champ.Valeur);
    return valeur.size() == 1 && Autorise(champ, valeur[0]);
}

bool LettresAutorisees(const TChampSaisie& champ) {
    const std::u32string valeur = DecodeUtf8(champ.Valeur);
    // An empty value passes here, whereas a "T" field refuses it because it needs exactly one
    // character.
    return std::all_of(valeur.begin(), valeur.end(), [&champ](char32_t c) { return Autorise(champ, c); });
}

// A line of the form from its first column, the rest of it cleared.
void Message(IConsole& console, int ligne, const std::string& texte) {
    if (!DansFenetre(console, 1, ligne))
        return;
    const int largeur = console.WindowBounds().Largeur();
    console.GotoXY(1, ligne);
    // Cutting to the window's width keeps a long text from running on to the next line or
    // scrolling the form.
    console.Write(platform::Utf8Left(texte, static_cast<std::size_t>(largeur)));
    console.ClrEol();
}

void MessageRefusAffiche(TFenetres& fenetres, int ligne, const std::string& texte) {
    IConsole& console = fenetres.Console();
    const int couleur = console.CurrentTextColor();
    console.TextColor(kRougeClair);
    Message(console, ligne, texte);
    console.TextColor(couleur);
}

}  // namespace

std::string FormateValeur(const TChampSaisie& champ, const std::string& valeur) {
    double nombre = 0;
    if (champ.Type != 'N' || !LitNombre(champ, valeur, nombre))
        return valeur;
    if (champ.Decimales > 0)
        return FormateReel(nombre, champ.Largeur, champ.Decimales);
    return FormateEntier(static_cast<std::int64_t>(nombre), champ.Largeur);
}

TVerification VerifieChamp(TChampSaisie& champ) {
    switch (champ.Type) {
    case 'N': {
        double nombre = 0;
        // The bounds themselves are accepted.
        if (!LitNombre(champ, champ.Valeur, nombre) || nombre < champ.Minimum || nombre > champ.Maximum)
            return TVerification::HorsPlage;
        // The check rewrites the value it is given, which is why EditeChamp passes it a copy.
        champ.Valeur = FormateValeur(champ, champ.Valeur);
        return TVerification::Bonne;
    }
    case 'T':
        return CodeUnique(champ) ? TVerification::Bonne : TVerification::CodeInterdit;
    case 'U':
        return LettresAutorisees(champ) ? TVerification::Bonne : TVerification::CodeInterdit;
    default:
        return TVerification::Bonne;
    }
}

std::string MessageRefus(const TChampSaisie& champ, TVerification verification, const TTextesSaisie& textes) {
    if (verification == TVerification::CodeInterdit)
        return textes.CodesAutorises;
    if (verification == TVerification::HorsPlage)
        return textes.PlageDeSaisie + FormateReel(champ.Minimum, kLargeurBorne, kDecimalesBorne) + textes.A +
               FormateReel(champ.Maximum, kLargeurBorne, kDecimalesBorne);
    return {};
}

void DessineChamp(IConsole& console, const TChampSaisie& champ) {
    const auto longueur = static_cast<int>(DecodeUtf8(champ.Libelle).size());
    // The label ends two columns before the value, leaving one blank: with the value at 60 and a
    // label of 10, it starts at 49 and fills 49 to 58. A label too long starts at column 1 and
    // loses its end.
    const int debut = std::max(champ.Colonne - 1 - longueur, 1);
    if (champ.Colonne - 1 > debut && DansFenetre(console, debut, champ.Ligne)) {
        console.GotoXY(debut, champ.Ligne);
        console.Write(platform::Utf8Left(champ.Libelle, static_cast<std::size_t>(champ.Colonne - 1 - debut)) + " ");
    }
    if (!DansFenetre(console, champ.Colonne, champ.Ligne))
        return;
    const int place = console.WindowBounds().Largeur() - champ.Colonne + 1;
    // A value longer than the field is still drawn in full, up to the window's edge; a shorter one
    // is padded with blanks, which wipes what an earlier value left there.
    const std::size_t largeur = std::max(static_cast<std::size_t>(std::max(champ.Largeur, 0)), DecodeUtf8(champ.Valeur).size());
    const std::string valeur = platform::Utf8Fit(champ.Valeur, largeur, ' ');
    console.GotoXY(champ.Colonne, champ.Ligne);
    console.Write(platform::Utf8Left(valeur, static_cast<std::size_t>(place)));
}

int EditeChamp(TFenetres& fenetres, TChampSaisie& champ, const TTextesSaisie& textes) {
    IConsole& console = fenetres.Console();
    const int typeForme = fenetres.TypeCourant();
    Message(console, textes.LigneMessage, champ.Aide);
    std::string valeur = champ.Valeur;
    int abandons = 0;
    for (;;) {
        if (textes.TypeSaisie >= 0)
            fenetres.Type(textes.TypeSaisie);
        const TEdition edition = EditeLigne(console, champ.Type, champ.Colonne, champ.Ligne, champ.Largeur, valeur);
        fenetres.Type(typeForme);
        // Counts over the whole edit, not in a row: an Escape, an Enter on a refused value and
        // another Escape make two.
        if (edition.Code == kSortieEchap || edition.Code == kSortiePage)
            ++abandons;
        TChampSaisie essai = champ;
        essai.Valeur = edition.Texte;
        const TVerification verification = VerifieChamp(essai);
        // A value that passes is stored even when the field was left with Escape.
        if (verification == TVerification::Bonne)
            champ.Valeur = essai.Valeur;
        if (verification == TVerification::Bonne || abandons >= 2) {
            // Replaces the typed text on screen with the stored value, either reformatted or,
            // after two abandons on a refused text, the old one.
            DessineChamp(console, champ);
            return edition.Code;
        }
        TonaliteErreur(console);
        MessageRefusAffiche(fenetres, textes.LigneMessage, MessageRefus(champ, verification, textes));
        // Editing resumes from the refused text so that it can be corrected, not from the field's
        // old value.
        valeur = edition.Texte;
    }
}

int EditeChamps(TFenetres& fenetres, std::vector<TChampSaisie>& champs, const TTextesSaisie& textes) {
    // The code returned for a form without fields.
    int code = kSortieEntree;
    std::size_t i = 0;
    while (i < champs.size()) {
        code = EditeChamp(fenetres, champs[i], textes);
        if (code == kSortieEchap || code == kSortiePage)
            break;
        // The index is unsigned, so stepping back from the first field would wrap round and end
        // the loop; it stays at 0 instead.
        if (code == kSortiePrecedent)
            i -= i > 0 ? 1 : 0;
        else
            ++i;
    }
    return code;
}

}  // namespace karvelon::console
