/*
 * Runs three screens over a TJeuxParametres: editing its reading parameters, saving it and opening
 * another set by number. One table, kDescripteurs, ties each field of the editor to a string of
 * TJeuDiag. ChampsParametres walks it to build the fields, EditeChamps changes them, and
 * RangeChamps walks it again by index to store the values, so the fields must keep the table's
 * order in between. Each screen opens the window it draws in and puts the previous one back before
 * it returns. Editing changes the set in memory; the save is a separate call.
 */
#include "scanner-console/diag/EditeurParametres.h"

#include "platform/CodePage.h"

namespace karvelon::diag {

namespace {

using console::TChampSaisie;

constexpr int kColonneValeurs = 60;
constexpr int kColonneGroupes = 3;
constexpr int kLigneTitre = 1;
constexpr int kLigneFichier = 2;
constexpr int kLigneAideEditeur = 3;
constexpr int kLigneGroupeLecture = 5;
constexpr int kLigneGroupeMateriel = 17;
constexpr int kLigneGroupeTest = 21;
constexpr int kLigneConfirmation = 23;
constexpr int kLigneTouche = 25;
constexpr int kColonneNumeroJeu = 73;
constexpr int kLigneNumeroJeu = 20;
constexpr int kNumeroJeuMax = 99;

using TAcces = std::string& (*)(TJeuDiag&);

// One field of the editor.
struct TDescripteur {
    // Returns a reference to the string inside the set, so the same function reads the value for
    // ChampsParametres and stores it for RangeChamps. The table's lambdas capture nothing, which
    // lets them convert to a plain function pointer.
    TAcces Valeur;
    int Ligne;
    char Type;
    int Largeur;
    int Decimales;
    // Bounds for the N rows; the text rows leave both at 0 and, where they limit their characters,
    // list them in Autorises.
    double Minimum;
    double Maximum;
    const char* Autorises;
    int Libelle;
    int Aide;
};

// Rows stand in editing order, and a field's index is its row's index here. A new row needs a
// screen line of its own: 5, 17 and 21 are taken by the group headings.
const TDescripteur kDescripteurs[] = {
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.P; }, 6, 'N', 3, 0, -30, 30, "", msg::kLibelleP, msg::kAideP},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.A; }, 7, 'N', 4, 2, 1.2, 2.5, "", msg::kLibelleA, msg::kAideA},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.K; }, 8, 'N', 4, 2, 0.5, 2.0, "", msg::kLibelleK, msg::kAideK},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.X; }, 9, 'N', 3, 0, 0, 99, "", msg::kLibelleX, msg::kAideX},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.Y; }, 10, 'N', 3, 0, 0, 300, "", msg::kLibelleY, msg::kAideY},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.Z; }, 11, 'N', 3, 0, 0, 300, "", msg::kLibelleZ, msg::kAideZ},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.S; }, 12, 'N', 3, 0, -15, 15, "", msg::kLibelleS, msg::kAideS},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.U; }, 13, 'U', 1, 0, 0, 0, "_KZLVECJMT", msg::kLibelleU,
     msg::kAideU},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.C; }, 14, 'T', 1, 0, 0, 0, "RVM", msg::kLibelleC, msg::kAideC},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.T; }, 15, 'N', 4, 2, 0.1, 0.9, "", msg::kLibelleT, msg::kAideT},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.D; }, 16, 'N', 4, 2, 0.1, 0.9, "", msg::kLibelleD, msg::kAideD},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.L; }, 18, 'T', 1, 0, 0, 0, "PIU", msg::kLibelleL, msg::kAideL},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.O; }, 19, 'N', 1, 0, 0, 3, "", msg::kLibelleO, msg::kAideO},
    {[](TJeuDiag& j) -> std::string& { return j.Lecture.M; }, 20, 'N', 4, 0, 0, 9999, "", msg::kLibelleM, msg::kAideM},
    {[](TJeuDiag& j) -> std::string& { return j.H; }, 22, 'N', 4, 0, 0, 3000, "", msg::kLibelleH, msg::kAideH},
    {[](TJeuDiag& j) -> std::string& { return j.Complementaires; }, 23, 'Y', 10, 0, 0, 0, "",
     msg::kLibelleComplementaires, msg::kAideComplementaires},
    {[](TJeuDiag& j) -> std::string& { return j.Visualisation; }, 24, 'U', 5, 0, 0, 0, "ISAKGDLE",
     msg::kLibelleVisualisation, msg::kAideVisualisation},
};

// A line of the screen from its first column, the rest of it cleared.
void Ligne(console::IConsole& console, int ligne, const std::string& texte) {
    console.GotoXY(1, ligne);
    // Cut to the screen's width so that a long file name can't run on to the next row.
    console.Write(platform::Utf8Left(texte, console::kColonnes));
    console.ClrEol();
}

void Groupe(console::TFenetres& fenetres, int ligne, const std::string& texte) {
    fenetres.Type(kTypeGroupe);
    fenetres.Console().GotoXY(kColonneGroupes, ligne);
    fenetres.Console().Write(texte);
    // Back to the normal type, or the lines drawn after a heading would take its colours.
    fenetres.Type(kTypeEcran);
}

void DessineEditeur(console::TFenetres& fenetres, const TMessages& messages, const TJeuxParametres& jeux,
                    const std::vector<TChampSaisie>& champs) {
    console::IConsole& console = fenetres.Console();
    fenetres.Type(kTypeEcran);
    console.ClrScr();
    fenetres.BarreTitre(kLigneTitre, messages[msg::kTitreParametres], kTypeEcran);
    Ligne(console, kLigneFichier, messages[msg::kMenuFichierParametres] + jeux.NomAffiche());
    Ligne(console, kLigneAideEditeur, messages[msg::kAideEditeur]);
    Groupe(fenetres, kLigneGroupeLecture, messages[msg::kGroupeLecture]);
    Groupe(fenetres, kLigneGroupeMateriel, messages[msg::kGroupeMateriel]);
    Groupe(fenetres, kLigneGroupeTest, messages[msg::kGroupeTest]);
    for (const TChampSaisie& champ : champs)
        console::DessineChamp(console, champ);
}

// Only these two codes drop the entry; any other way out of the field counts as accepting it.
bool Abandon(int code) { return code == console::kSortieEchap || code == console::kSortiePage; }

}  // namespace

std::vector<TChampSaisie> ChampsParametres(const TJeuDiag& jeu, const TMessages& messages) {
    // The accessors need a set they could change, so the values are read from a copy and the
    // caller's set stays const.
    TJeuDiag copie = jeu;
    std::vector<TChampSaisie> champs;
    for (const TDescripteur& d : kDescripteurs) {
        TChampSaisie champ;
        champ.Libelle = messages[d.Libelle];
        champ.Type = d.Type;
        champ.Valeur = d.Valeur(copie);
        champ.Colonne = kColonneValeurs;
        champ.Ligne = d.Ligne;
        champ.Largeur = d.Largeur;
        champ.Decimales = d.Decimales;
        champ.Aide = messages[d.Aide];
        champ.Minimum = d.Minimum;
        champ.Maximum = d.Maximum;
        champ.Autorises = d.Autorises;
        champs.push_back(std::move(champ));
    }
    return champs;
}

void RangeChamps(const std::vector<TChampSaisie>& champs, TJeuDiag& jeu) {
    // Stops at the shorter of the two, so a short list leaves the remaining members as they were
    // and extra fields are ignored.
    for (std::size_t i = 0; i < champs.size() && i < std::size(kDescripteurs); ++i) {
        const TChampSaisie& champ = champs[i];
        std::string valeur = console::FormateValeur(champ, champ.Valeur);
        // True for U, C, L and O; the other values keep the text FormateValeur returned.
        if (champ.Largeur == 1)
            valeur = platform::Utf8Left(valeur, 1);
        kDescripteurs[i].Valeur(jeu) = std::move(valeur);
    }
}

console::TTextesSaisie TextesSaisie(const TMessages& messages) {
    console::TTextesSaisie textes;
    textes.PlageDeSaisie = messages[msg::kPlageSaisie];
    textes.A = messages[msg::kA];
    textes.CodesAutorises = messages[msg::kCodesAutorises];
    textes.LigneMessage = console::kLignes;
    textes.TypeSaisie = kTypeSaisie;
    return textes;
}

void EditeParametres(console::TFenetres& fenetres, const TMessages& messages, TJeuxParametres& jeux) {
    const console::TRectangle precedente = fenetres.Ouvre(console::TRectangle{});
    std::vector<TChampSaisie> champs = ChampsParametres(jeux.Jeu(), messages);
    DessineEditeur(fenetres, messages, jeux, champs);
    // The exit code isn't looked at here, unlike in ChoisitJeu: however the editing ends, the
    // fields' values go into the set.
    console::EditeChamps(fenetres, champs, TextesSaisie(messages));
    RangeChamps(champs, jeux.Jeu());
    // Comes after RangeChamps, because the link kind is taken from the letter L just stored.
    jeux.LiaisonDuJeu();
    fenetres.Restaure(precedente);
}

bool SauveParametres(console::TFenetres& fenetres, const TMessages& messages, const TJeuxParametres& jeux) {
    const console::TRectangle precedente = fenetres.Ouvre(console::TRectangle{});
    console::IConsole& console = fenetres.Console();
    // The file is written first, since the tone and the choice of message both depend on the
    // result.
    const bool sauve = jeux.Sauve();
    if (!sauve)
        console::TonaliteErreur(console);
    Ligne(console, kLigneConfirmation,
          messages[sauve ? msg::kJeuEnregistre : msg::kJeuNonEnregistre] + jeux.NomAffiche());
    Ligne(console, kLigneTouche, messages[msg::kAppuyezTouche]);
    console.ReadKey();
    fenetres.Restaure(precedente);
    return sauve;
}

bool ChoisitJeu(console::TFenetres& fenetres, const TMessages& messages, TJeuxParametres& jeux) {
    const console::TRectangle precedente = fenetres.Ouvre(console::TRectangle{});
    TChampSaisie champ;
    champ.Libelle = messages[msg::kNouveauJeu];
    champ.Type = 'N';
    // The open set's number is offered as the starting value.
    champ.Valeur = console::FormateEntier(jeux.Numero(), 2);
    champ.Colonne = kColonneNumeroJeu;
    champ.Ligne = kLigneNumeroJeu;
    champ.Largeur = 2;
    champ.Maximum = kNumeroJeuMax;
    console::DessineChamp(fenetres.Console(), champ);
    const int code = console::EditeChamp(fenetres, champ, TextesSaisie(messages));
    fenetres.Restaure(precedente);
    // The window is already restored here. A cancelled entry stops the && before Ouvre, so the
    // current set stays open; otherwise the result is that of Ouvre.
    return !Abandon(code) && jeux.Ouvre(champ.Valeur);
}

}  // namespace karvelon::diag
