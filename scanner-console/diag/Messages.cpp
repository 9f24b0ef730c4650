/*
 * Holds the numbered texts that the test program displays, plus its help lines. A new TMessages
 * starts with the built-in French texts; Charge looks for a language file and hands its content to
 * Lit, which overwrites the texts one by one in file order. Since a message is known by its
 * position alone, the built-in table, the msg constants and the language files must keep the same
 * order. PlaceFleches runs after both ways of filling the texts, to put the arrow characters back
 * in two of them.
 */
#include "scanner-console/diag/Messages.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "scanner-console/common/Console.h"
#include "scanner-console/diag/DossierQxDat.h"

namespace karvelon::diag {

namespace {

// Passed to ReadFileBounded as the limit on how much of a language file is read.
constexpr std::size_t kTailleMaxFichier = 1 << 20;
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kPlaceFleche = 10;  // the arrow is the 11th character

// The index in this table is the message number used by the msg constants. Inserting or removing a
// text shifts all those after it, so the constants and the language files have to move with it.
const char* const kTextesFrancais[] = {
    "                  LUMO  SEPT - PROGRAMME DE TEST ET DIAGNOSTIC",
    "[ 1 ]  Test des touches",
    "[ 2 ]  Test moteur et origine",
    "[ 3 ]  Contrôle du détecteur avec graphisme",
    "[ 4 ]  Diagnostic automatique",
    " (futur)",
    "[ 5 ]  Test de lecture Automatique",
    "[ 6 ]  Test de lecture Manuelle",
    "[ 7 ]  Paramètres du lecteur",
    "[ 8 ]  Sauvegarde des paramètres de lecture",
    "[ 9 ]  Changer de jeu de paramètres",
    "[ 0 ]  Fin",
    "Tapez le chiffre de votre choix, F1 ou ? pour l'aide",
    "Fichier des paramètres  : ",
    "Module de lecture       : ",
    "Module semi-automatique : ",
    "Module graphique        : ",
    "Liaison PC - Lecteur    : ",
    "Port Imprimante",
    "Carte d'interface Zem",
    "Port USB",
    "Lecteur avec horloge",
    "Lecteur sans horloge",
    "Indice de vitesse du PC : ",
    "Jeu de paramètres ",
    "ATTENTION-",
    "  Le fichier ",
    " est trop ancien et n'est pas entièrement compatible",
    "  avec cette version de QXDIAG7.",
    "  Certains tests peuvent ne pas être corrects.",
    "TEST  DE  LECTURE  AUTOMATIQUE",
    "TEST   DE   LECTURE  MANUELLE",
    "Code DOS : ",
    "Appuyez sur une touche du clavier ...",
    "Erreur du module de lecture : ",
    "RESULTAT  DE  LA  LECTURE",
    "Début  Fin  Act  Conduite  Travail  Dispo.   Kms  4S  4S",
    "Total conduite      : ",
    "Total travail       : ",
    "Total disponibilité : ",
    "Total général       : ",
    "Vit max : ",
    "Sommes des valeurs 4S : ",
    "Nombres et durées 4S : ",
    "Le fichier QXMEM.DBF est absent ou illisible.",
    "Page suivante : appuyez sur une touche du clavier ...",
    "AIDE  DU  PROGRAMME  DE  TEST",
    "TEST   DES  TOUCHES",
    "RVMCTDRTDLH",
    "Durée signal ",
    " : ",
    "R V M : lampe rouge, verte, les deux     L : lampe éteinte puis rallumée",
    "1 à 8 : signal sur une sortie            <ECHAP> : fin du test",
    "Touches et signaux du lecteur :",
    "Touche 1  ← Arrière",
    "Touche 2  ↑ Rapide",
    "Touche 3  [ C ] Conduite",
    "Touche 4  [ T ] Travail",
    "Touche 5  [ D ] Disponibilité",
    "Touche 6  [ R ] Repos",
    "Signal d'origine",
    "Top d'horloge",
    "Signal disque",
    "RECHERCHE DE L'ORIGINE",
    "Le programme recherche l'origine en marche arrière (mode semi-auto)",
    "Le programme recherche l'origine en avant (mode automatique)",
    "RECHERCHE DE L'ORIGINE CORRECTE",
    "**********",
    "***** ATTENTION *****",
    "Si la came n'est pas dans la position verticale, le lecteur a bien",
    "trouvé l'origine mais pas au bon endroit. Dans ce cas, il faut procéder",
    "au nettoyage de la partie inférieure de la came.",
    "Le détecteur ne voit pas la came tourner ou le lecteur n'est pas branché",
    "  En marche arrière : Il est en face d'une",
    "  En marche avant : Il est en face d'une",
    " zone blanche  ",
    " zone noire    ",
    "Le problème peut venir :",
    "   - du moteur qui ne tourne pas",
    "   - du détecteur qui est recouvert de poussière ou qui a bougé",
    "   - de la face inférieure de la came qui a besoin d'être nettoyée",
    "Limite de 1440 pas dépassée : l'origine n'a pas été trouvée.",
    "Affichage numérique et graphiques de 24 cellules",
    "Affichage numérique et graphiques de 24 cellules contigües",
    "Affichage des données d'aide à la mise au point optique",
    "Affichage numérique et graphiques de 60 cellules",
    "Marque à ",
    "CCD",
    "Kilomètres",
    "Activité",
    "4ème stylet",
    "Mini",
    "Maxi",
    "Delta",
    "Position du disque : ",
    "Lectures : ",
    "Phases kms / activité / 4S : ",
    "ABCDEFGIJKLMNOPQRSUVWXYZ",
    "F1 à F4 : choix de l'affichage        * / : plus ou moins de lectures",
    "7 8 9 : phase kms, activité, 4S + 1   1 2 3 : phase kms, activité, 4S - 1",
    "0 : recherche de l'origine            Espace : marche ou arrêt du moteur",
    "Flèches haut et bas : ligne d'état    Lettre : marque la position",
    "T : compteur d'attente CCD            ? ou H : cette aide",
    "<ECHAP> : fin du contrôle du détecteur",
    "CONTROLE  DU  DETECTEUR",
    "ANALYSE  DES  PERFORMANCES",
    "Contrôle de l'horloge LUMO SEPT",
    "en cours",
    "Durée maxi du test : 15 secondes",
    "PHASE 1.....",
    "PHASE 2.....",
    "Contrôle de l'horloge LUMO SEPT terminé ",
    "Durée réelle du test :",
    " secondes",
    "Le programme ne voit pas l'horloge du LUMO SEPT",
    "Vérifiez les connexions et qu'il y a bien un DISQUE en place",
    "Vérifiez les connexions et que l'appareil est sous tension",
    "La période entre les tops d'horloge LUMO SEPT est :",
    "Le temps nécessaire à la lecture d'un pas est de    :",
    " ms",
    "L'horloge du LUMO SEPT doit être modifiée ou ce PC accéléré...",
    "Le fonctionnement de LUMO SEPT est possible avec ce PC",
    "Ce PC ne peut fonctionner avec LUMO SEPT ou doit être accéléré...",
    "MISE  A  JOUR  DES  PARAMETRES",
    "Paramètres de lecture :",
    "Configuration matérielle :",
    "Paramètres utilisés en test mais non sauvegardés :",
    "Correction du décalage de l'activité           : ",
    "Coefficient de sensibilité de l'activité       : ",
    "Coefficient de sensibilité des kilomètres      : ",
    "Position radiale de la piste kilomètres        : ",
    "Position radiale de la piste activité          : ",
    "Position radiale de la piste du 4ème stylet    : ",
    "Taille mini d'un segment d'activité            : ",
    "Disques universels type _ K Z L V E C J M T    : ",
    "Couleur des disques Rouge (ou noir) - Vert     : ",
    "Coeff. proPortionnel travail / conduite        : ",
    "Coeff. proPortionnel disponibilité / conduite  : ",
    "Type de liaison PC - Lecteur      (I - P - U)  : ",
    "Adresse de la carte ou du Port imprimante      : ",
    "Mode 4ème stylet et kms, synchro PC et divers  : ",
    "Heure de départ à prendre en compte            : ",
    "Paramètres complémentaires à transmettre       : ",
    "Visualisation du disque en lecture  (I K E G)  : ",
    "Nombre de minutes à ajouter ou retirer pour que les heures lues soient exactes",
    "Plus la valeur est grande, moins le lecteur voit d'activité (normal 1.70)",
    "Plus la valeur est grande, moins le lecteur voit de kilomètres (normal 0.95)",
    "Position de la piste des kilomètres, en pixels du détecteur",
    "Position de la piste d'activité, en pixels du détecteur",
    "Position de la piste du 4ème stylet, en pixels du détecteur",
    "Durée la plus courte, en minutes, d'une période d'activité gardée",
    "_ pour les disques automatiques, sinon la lettre du type de disque universel",
    "R : disques rouges ou noirs, V : disques verts, M : les deux couleurs",
    "Largeur du trait de travail rapportée à celle du trait de conduite",
    "Largeur du trait de disponibilité rapportée à celle du trait de conduite",
    "I : port imprimante, P : carte d'interface Zem, U : port USB",
    "Numéro de la carte d'interface ou du port imprimante, de 0 à 3",
    "Chiffres des modes : synchro PC, largeur mini, kms, 4ème stylet",
    "Minute de début de la journée ; au-delà de 2880 : à rechercher sur le disque",
    "Autres lettres pour le programme de lecture, par exemple E=1",
    "I lu, S seuillé, A analysé, K kms, G graphique, D, L, E : voir la notice",
    "Plage de saisie ",
    " à ",
    "N'utilisez qu'un des codes autorisés pour cette zone !!!",
    "Entrez un nouveau numéro d'indice pour le fichier des paramètres",
    "Les paramètres de lecture sont enregistrés dans le fichier ",
    "Impossible d'enregistrer les paramètres dans le fichier ",
    "Entrée ou flèches : zone suivante ou précédente     <ECHAP> : fin",
};
// Catches a missing or extra text at compile time. It compares the number of texts, not their
// order, so two swapped lines would still build.
static_assert(std::size(kTextesFrancais) == msg::kNombreConnus);

// Replaces the 11th character of the text (blanks added up to it when it is shorter).
std::string AvecFleche(const std::string& texte, char32_t fleche) {
    // Works on characters instead of bytes: accented letters take several bytes in UTF-8, so a
    // byte index could land in the middle of one.
    std::u32string caracteres = console::DecodeUtf8(texte);
    // A text of 8 characters grows to 11: its own 8, two blanks, and the place for the arrow. A
    // longer text keeps its length and what follows the arrow.
    if (caracteres.size() <= kPlaceFleche)
        caracteres.resize(kPlaceFleche + 1, U' ');
    caracteres[kPlaceFleche] = fleche;
    std::string resultat;
    for (char32_t c : caracteres)
        resultat += console::EncodeUtf8(c);
    return resultat;
}

// The file's text; nothing when it can't be read.
std::optional<std::string> Contenu(const std::optional<std::filesystem::path>& fichier) {
    // An absent path and a read failure give the same empty result, so Charge can go on to its
    // next candidate without telling them apart.
    if (!fichier)
        return std::nullopt;
    try {
        return platform::ReadFileBounded(*fichier, kTailleMaxFichier);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

}  // namespace

// Builds the file name from the first two characters of the code: "en-GB" gives "QX_ENDI7.MES". A
// single letter is accepted and makes a shorter name. An empty code, or one with something other
// than a letter or digit in those two places, falls back on "FR", which also keeps path separators
// out of the name.
std::string NomFichierMessages(std::string_view code) {
    std::string langue(code.substr(0, 2));
    const bool valide = !langue.empty() && std::all_of(langue.begin(), langue.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative values, which bytes above
        // 0x7F become where char is signed.
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
    if (!valide)
        langue = "FR";
    for (char& c : langue)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "QX_" + langue + "DI7.MES";
}

TMessages::TMessages() {
    // Fills the front of textes_, which must have room for at least the built-in texts.
    std::copy(std::begin(kTextesFrancais), std::end(kTextesFrancais), textes_.begin());
    PlaceFleches();
}

const std::string& TMessages::operator[](int numero) const {
    // Static, so that the reference returned for a number out of range stays valid after the call.
    static const std::string kVide;
    // An unknown number gives an empty text instead of an error, so callers can print the result
    // without checking it.
    if (numero < 0 || numero >= kNombreMessages)
        return kVide;
    return textes_[static_cast<std::size_t>(numero)];
}

// Returns the path of the file that was used. When neither candidate can be read, nothing is
// returned and the texts and help lines stay as they were.
std::optional<std::filesystem::path> TMessages::Charge(std::string_view code, const std::filesystem::path& dossier) {
    const std::string nom = NomFichierMessages(code);
    // The given folder comes before QXDAT here, the reverse of the order TJeuxParametres::Ouvre
    // uses for parameter files.
    for (const auto& fichier : {FichierDuDossier(dossier, nom), FichierDeQxDat(dossier, nom)}) {
        if (const std::optional<std::string> texte = Contenu(fichier)) {
            Lit(*texte);
            return fichier;
        }
    }
    return std::nullopt;
}

void TMessages::Lit(std::string_view texte) {
    // The byte order mark has to go first: left in place it would hide a ';' or '?' at the start
    // of the first line, which would then be taken for a message.
    if (texte.substr(0, kBom.size()) == kBom)
        texte.remove_prefix(kBom.size());
    // The help starts afresh but the messages don't: a file with fewer lines than there are
    // messages leaves the remaining ones with their previous texts.
    aide_.clear();
    std::size_t numero = 0;
    while (!texte.empty()) {
        // find returns npos when there is no further line end; the minimum then makes the rest of
        // the text the last line.
        const std::size_t fin = std::min(texte.find('\n'), texte.size());
        std::string ligne(texte.substr(0, fin));
        // Removing more than is left would be undefined, hence the minimum. With "AB\nC" the first
        // round removes 3 characters and the second, where fin + 1 is 2, just the 1 that remains.
        texte.remove_prefix(std::min(fin + 1, texte.size()));
        // Files with Windows line ends leave a carriage return here, which would otherwise be
        // shown as part of the message.
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        // The limit applies to the line as it stands in the file, so a leading '?' and a remark
        // after '~' count towards it.
        ligne = platform::Utf8Left(ligne, kLongueurMessage);
        // Lines starting with ';' are remarks and take no number, so they can be added without
        // moving the messages after them.
        if (!ligne.empty() && ligne.front() == ';')
            continue;
        // Help lines may stand anywhere among the messages, as they don't advance the number
        // either. Their order is kept and the '?' is dropped.
        if (!ligne.empty() && ligne.front() == '?') {
            aide_.push_back(ligne.substr(1));
            continue;
        }
        // Surplus messages are skipped without leaving the loop, because help lines may still
        // follow.
        if (numero >= textes_.size())
            continue;
        // Keeps the part before '~': "Fin~menu" gives "Fin". The search starts at the second
        // character, so a '~' in first place belongs to the text. An empty line does take a number
        // and blanks that message.
        textes_[numero++] = ligne.substr(0, ligne.find('~', 1));
    }
    // The file may have replaced the two key texts, so their arrows are set again. On texts that
    // weren't replaced, this writes the same character in the same place.
    PlaceFleches();
}

// Whatever stands in the 11th place of these two texts is overwritten, so a translation must leave
// that column free, as in "Touche 1  ← Arrière".
void TMessages::PlaceFleches() {
    textes_[msg::kToucheArriere] = AvecFleche(textes_[msg::kToucheArriere], U'←');
    textes_[msg::kToucheRapide] = AvecFleche(textes_[msg::kToucheRapide], U'↑');
}

}  // namespace karvelon::diag
