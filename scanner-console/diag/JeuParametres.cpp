/*
 * Keeps the current reading parameters of the test program together with their file, number and
 * link kind. Demarre tries the default file and falls back on built-in values; Ouvre later swaps
 * in another set, and Sauve writes the fields back to the file last opened. The link letter in the
 * fields and liaison_ state the same thing twice, so FixeLiaison and LiaisonDuJeu each bring one
 * in line with the other.
 */
#include "scanner-console/diag/JeuParametres.h"

#include <optional>

#include "scanner-console/diag/DossierQxDat.h"

namespace karvelon::diag {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCaracteresNumero = 2;

char PremierCaractere(const std::string& texte) { return texte.empty() ? '\0' : texte.front(); }

}  // namespace

char LettreLiaison(console::TLiaison liaison) {
    switch (liaison) {
    case console::TLiaison::Bibliotheque:
        return 'I';
    case console::TLiaison::Usb:
        return 'U';
    case console::TLiaison::Carte:
        // Falls to the shared return, so a value outside the enumeration gives 'P' as well.
        break;
    }
    return 'P';
}

TJeuParametresLecture LectureParDefaut(console::TLiaison liaison) {
    TJeuParametresLecture lecture;
    lecture.S = "2";
    lecture.P = "0";
    lecture.A = "1.70";
    lecture.K = "0.95";
    lecture.X = "50";
    lecture.Y = "35";
    lecture.Z = "60";
    lecture.O = "0";
    lecture.U = "_";
    lecture.C = "R";
    lecture.T = "0.75";
    lecture.D = "0.40";
    lecture.L = std::string(1, LettreLiaison(liaison));
    return lecture;
}

TJeuxParametres::TJeuxParametres(fs::path dossier)
    : dossier_(std::move(dossier)), fichier_(dossier_ / NomFichierJeuParametres("")) {}

void TJeuxParametres::Demarre() {
    if (!Ouvre(""))
        jeu_.Lecture = LectureParDefaut(liaison_);
}

bool TJeuxParametres::Ouvre(std::string_view numero) {
    const std::string texte(numero.substr(0, kCaracteresNumero));
    const std::string nom = NomFichierJeuParametres(texte);
    // Both paths are looked up before the loop starts. A file that is found but can't be parsed
    // doesn't end the search: the second one still gets its turn.
    for (const std::optional<fs::path>& fichier : {FichierDeQxDat(dossier_, nom), FichierDuDossier(dossier_, nom)}) {
        if (!fichier)
            continue;
        std::optional<TJeuParametresLecture> lecture = LitFichierParametres(*fichier);
        if (!lecture)
            continue;
        // Members change from here on, after a successful read, which is what keeps the previous
        // set whole on failure.
        jeu_.Lecture = std::move(*lecture);
        LiaisonDuJeu();
        if (liaison_ == console::TLiaison::Usb)
            jeu_.Lecture.O = "0";
        fichier_ = *fichier;
        const std::optional<std::int64_t> n = LitEntierChamp(texte);
        numero_ = n && *n >= 0 ? static_cast<int>(*n) : kJeuParDefaut;
        ouvert_ = true;
        return true;
    }
    return false;
}

bool TJeuxParametres::Sauve() const { return EcritFichierParametres(fichier_, jeu_.Lecture); }

std::string TJeuxParametres::NomAffiche() const {
    // lexically_relative gives an empty path when the two have no common root; the bare file name
    // is shown then.
    const fs::path relatif = dossier_.empty() ? fichier_ : fichier_.lexically_relative(dossier_);
    return (relatif.empty() ? fichier_.filename() : relatif).generic_string();
}

void TJeuxParametres::FixeLiaison(console::TLiaison liaison) {
    liaison_ = liaison;
    jeu_.Lecture.L = std::string(1, LettreLiaison(liaison));
}

void TJeuxParametres::LiaisonDuJeu() { liaison_ = console::LiaisonDe(PremierCaractere(jeu_.Lecture.L)); }

}  // namespace karvelon::diag
