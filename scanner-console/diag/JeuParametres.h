#pragma once
// The reading-parameter set the test program has open: the fields of its parameter line, the
// values kept beside it for the reading tests, its file and its number, and the link kind its
// link letter gives.
#include <filesystem>
#include <string>
#include <string_view>

#include "acquisition/disc/LigneParametres.h"
#include "scanner-console/common/Parametres.h"

namespace karvelon::diag {

// The set of the test program.
struct TJeuDiag {
    TJeuParametresLecture Lecture;  // the saved fields
    std::string H = "   0";         // start minute, for the reading tests only
    std::string Complementaires;    // more items for the reading program, up to 10 characters
    std::string Visualisation;      // display-stage letters
};

// The number of the default set, "QXPARLE7.MEM".
inline constexpr int kJeuParDefaut = 7;

// The link letter of a link kind: "P" card, "I" library, "U" USB.
char LettreLiaison(console::TLiaison liaison);

// The fields of a set without file: S "2", P "0", A "1.70", K "0.95", X "50", Y "35", Z "60",
// O "0", U "_", C "R", T "0.75", D "0.40", the link letter; the reserved field and M empty.
TJeuParametresLecture LectureParDefaut(console::TLiaison liaison);

class TJeuxParametres {
public:
    // dossier: the current folder (empty: the process's).
    explicit TJeuxParametres(std::filesystem::path dossier = {});

    // Start-up: opens the default set; without its file, the defaults (with the link letter of
    // the link kind) in a set that is not open.
    void Demarre();

    // Opens set n (one or two characters; not a number or negative: the default set): the file
    // of the QXDAT folder, else the one of the current folder. Reading a line sets the link kind
    // from its link letter ("U" also sets O to "0"). False when neither file opens: the set, its
    // file and its number stay.
    bool Ouvre(std::string_view numero);

    // Rewrites the set's file with its parameter line; false when it can't be written.
    bool Sauve() const;

    TJeuDiag& Jeu() { return jeu_; }
    const TJeuDiag& Jeu() const { return jeu_; }
    // Whether a file was opened.
    bool Ouvert() const { return ouvert_; }
    int Numero() const { return numero_; }
    // The set's file: the one opened, else the default set's file of the current folder.
    const std::filesystem::path& Fichier() const { return fichier_; }
    // Its name as shown: with "QXDAT/" before it when it lies there.
    std::string NomAffiche() const;

    console::TLiaison Liaison() const { return liaison_; }
    // Sets the link kind and the set's link letter.
    void FixeLiaison(console::TLiaison liaison);
    // The link kind of the set's link letter (after the editor).
    void LiaisonDuJeu();

private:
    std::filesystem::path dossier_;
    TJeuDiag jeu_;
    std::filesystem::path fichier_;
    int numero_ = kJeuParDefaut;
    bool ouvert_ = false;
    console::TLiaison liaison_ = console::TLiaison::Bibliotheque;
};

}  // namespace karvelon::diag
