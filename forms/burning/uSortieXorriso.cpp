/*
 * Turns the packet output of a xorriso run into a TEtatXorriso, one line at a time. Ligne unwraps
 * each packet, joins the pieces of a split line and passes the whole text on by channel: results
 * to Resultat, information to Message, both falling back on Cle for "key: value" lines. Unfinished
 * text waits in morceau_ and enCours_ between calls, so lines must arrive in their original order.
 * The free functions at the end translate the collected texts and numbers into the burner's media
 * types, states, capabilities and speeds.
 */
#include "forms/burning/uSortieXorriso.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace karvelon {

namespace {

// Without a limit, a quote that never closes would make Resultat swallow all the result lines
// after it.
constexpr std::size_t kLongueurMaxNom = 65536;  // a name still open past this is dropped

// The ranks serve for comparison only, but FAILURE must keep the value that RangEchec returns.
constexpr std::array<std::pair<std::string_view, int>, 10> kSeverites{{
    {"DEBUG", 1}, {"UPDATE", 2}, {"NOTE", 3}, {"HINT", 4}, {"WARNING", 5},
    {"SORRY", 6}, {"MISHAP", 7}, {"FAILURE", 8}, {"FATAL", 9}, {"ABORT", 10},
}};

std::string_view Rogne(std::string_view texte) {
    // The cast matters: isspace is undefined for a negative char, which a byte of an accented name
    // can be.
    while (!texte.empty() && std::isspace(static_cast<unsigned char>(texte.front())))
        texte.remove_prefix(1);
    while (!texte.empty() && std::isspace(static_cast<unsigned char>(texte.back())))
        texte.remove_suffix(1);
    return texte;
}

// A text shorter than the prefix simply compares unequal, since substr stops at its end.
bool Commence(std::string_view texte, std::string_view debut) { return texte.substr(0, debut.size()) == debut; }

// The integer at the start of the text (after blanks); nothing when there is none.
std::optional<std::int64_t> Entier(std::string_view texte) {
    texte = Rogne(texte);
    std::int64_t valeur = 0;
    // What follows the digits is ignored, so "7000s   22.6%" gives 7000. A value too large for 64
    // bits gives nothing.
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (erreur != std::errc() || fin == texte.data())
        return std::nullopt;
    return valeur;
}

std::optional<double> Decimal(std::string_view texte) {
    texte = Rogne(texte);
    double valeur = 0;
    // from_chars takes a point as the decimal mark whatever the locale, so "22.6%" reads as 22.6
    // everywhere.
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (erreur != std::errc() || fin == texte.data())
        return std::nullopt;
    return valeur;
}

// "0  -dev '/dev/sr0' rwrw-- :  'VENDOR  ' 'MODEL'"
std::optional<TPeripheriqueXorriso> LitPeripherique(std::string_view texte) {
    // The line must open with the drive's number, with only blanks between it and "-dev"; other
    // result lines are refused here and end up in Cle.
    std::size_t position = 0;
    while (position < texte.size() && std::isdigit(static_cast<unsigned char>(texte[position])))
        ++position;
    if (position == 0)
        return std::nullopt;
    const std::size_t dev = texte.find("-dev '", position);
    if (dev == std::string_view::npos || !Rogne(texte.substr(position, dev - position)).empty())
        return std::nullopt;
    std::size_t fin = 0;
    // The offset 5 lands on the opening quote of "-dev '", where LitCite has to start.
    const std::optional<std::string> adresse = LitCite(texte, dev + 5, fin);
    if (!adresse || adresse->empty())
        return std::nullopt;
    // The name begins as the address and gains the vendor and model below: the sample line gives
    // "/dev/sr0 VENDOR MODEL".
    TPeripheriqueXorriso peripherique{*adresse, *adresse};
    // Searching from the end of the address skips a colon inside it, as in "stdio:/path/disc.iso".
    const std::size_t deuxPoints = texte.find(':', fin);
    position = deuxPoints == std::string_view::npos ? texte.size() : deuxPoints + 1;
    for (int champ = 0; champ < 2; ++champ) {
        const std::size_t quote = texte.find('\'', position);
        if (quote == std::string_view::npos)
            break;
        std::optional<std::string> mot = LitCite(texte, quote, fin);
        // LitCite leaves fin untouched on failure, so it is set by hand here to end the search for
        // more fields.
        if (!mot) {  // cut short: the rest
            mot = std::string(texte.substr(quote + 1));
            fin = texte.size();
        }
        const std::string_view rogne = Rogne(*mot);
        if (!rogne.empty())
            peripherique.Nom += " " + std::string(rogne);
        position = fin;
    }
    return peripherique;
}

// A line of the tree listing: "drwxr-xr-x    1 0   0   0 Dec 17 16:05 '/name'".
bool EstEntreeArbre(std::string_view texte) {
    // One type letter and nine permission characters, then at least one more character.
    if (texte.size() < 11 || std::string_view("-dlbcps").find(texte[0]) == std::string_view::npos)
        return false;
    for (std::size_t i = 1; i < 10; ++i)
        if (std::string_view("rwxsStT-").find(texte[i]) == std::string_view::npos)
            return false;
    // Requiring a quote guarantees that Resultat finds a starting point for LitCite.
    return texte.find('\'') != std::string_view::npos;
}

}  // namespace

// Splits "R:1: text" into its channel R, its flags 1 and its text. Any line without this shape
// gives nothing.
std::optional<TPaquetXorriso> LitPaquet(std::string_view ligne) {
    if (ligne.size() < 4 || std::string_view("RIM").find(ligne[0]) == std::string_view::npos || ligne[1] != ':')
        return std::nullopt;
    const std::size_t deuxPoints = ligne.find(':', 2);
    if (deuxPoints == std::string_view::npos || deuxPoints == 2)
        return std::nullopt;
    const std::optional<std::int64_t> drapeaux = Entier(ligne.substr(2, deuxPoints - 2));
    if (!drapeaux)
        return std::nullopt;
    std::string_view texte = ligne.substr(deuxPoints + 1);
    // Only one blank belongs to the packet's frame; further ones are kept, because they may be
    // part of a name cut between two packets.
    if (!texte.empty() && texte.front() == ' ')
        texte.remove_prefix(1);
    // Bit 0 of the flags says that the packet ends its line; the other bits are ignored.
    return TPaquetXorriso{ligne[0], (*drapeaux & 1) != 0, std::string(texte)};
}

// Splits "xorriso : UPDATE : Writing: 7000s" at its first two colons, giving rank 2 and the text
// "Writing: 7000s". Later colons stay in the text.
std::optional<TMessageXorriso> LitMessage(std::string_view texte) {
    const std::size_t premier = texte.find(':');
    if (premier == std::string_view::npos)
        return std::nullopt;
    const std::string_view origine = Rogne(texte.substr(0, premier));
    // An origin is a single word, which keeps a line such as "Media current: ..." from being read
    // as a message.
    if (origine.empty() || origine.find(' ') != std::string_view::npos)
        return std::nullopt;
    const std::size_t second = texte.find(':', premier + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::string_view severite = Rogne(texte.substr(premier + 1, second - premier - 1));
    for (const auto& [nom, rang] : kSeverites)
        if (severite == nom)
            return TMessageXorriso{rang, std::string(Rogne(texte.substr(second + 1)))};
    return std::nullopt;
}

int RangEchec() { return 8; }

// Reads a run of quoted pieces that touch each other, as a shell would: 'it'"'"'s' yields it's. On
// success fin is just past the last quote; an unclosed piece gives nothing and leaves fin as it
// was. A debut beyond the text, npos included, also gives nothing.
std::optional<std::string> LitCite(std::string_view texte, std::size_t debut, std::size_t& fin) {
    std::string resultat;
    std::size_t position = debut;
    if (position >= texte.size() || (texte[position] != '\'' && texte[position] != '"'))
        return std::nullopt;
    while (position < texte.size() && (texte[position] == '\'' || texte[position] == '"')) {
        const char quote = texte[position];
        const std::size_t ferme = texte.find(quote, position + 1);
        if (ferme == std::string_view::npos)
            return std::nullopt;
        resultat.append(texte.substr(position + 1, ferme - position - 1));
        position = ferme + 1;
    }
    fin = position;
    return resultat;
}

void TLecteurSortieXorriso::Ligne(std::string_view ligne) {
    const std::optional<TPaquetXorriso> paquet = LitPaquet(ligne);
    if (!paquet)
        return;
    // The line goes on in a later packet, so nothing is interpreted yet.
    if (!paquet->FinDeLigne) {
        morceau_ += paquet->Texte;
        return;
    }
    // The exchange empties morceau_ in the same step, so the next line starts clean. A complete
    // line on channel M is dropped.
    const std::string texte = std::exchange(morceau_, {}) + paquet->Texte;
    if (paquet->Canal == 'R')
        Resultat(texte);
    else if (paquet->Canal == 'I')
        Message(texte);
}

void TLecteurSortieXorriso::Resultat(const std::string& texte) {
    // An open name takes precedence: whatever this line looks like, it continues that name, with
    // the newline put back.
    if (!enCours_.empty()) {
        enCours_ += "\n" + texte;
        if (enCours_.size() > kLongueurMaxNom) {
            enCours_.clear();
            return;
        }
    } else if (EstEntreeArbre(texte)) {
        enCours_ = texte;
    } else if (const std::optional<TPeripheriqueXorriso> peripherique = LitPeripherique(texte)) {
        etat_.Peripheriques.push_back(*peripherique);
        return;
    } else {
        Cle(texte);
        return;
    }
    std::size_t fin = 0;
    const std::optional<std::string> chemin = LitCite(enCours_, enCours_.find('\''), fin);
    if (!chemin)
        return;  // the name goes on in the next line
    // The root of the tree is not an entry of its own. The first letter of the listing, d, marks a
    // folder.
    if (*chemin != "/")
        etat_.Arbre.push_back({*chemin, enCours_[0] == 'd'});
    enCours_.clear();
}

void TLecteurSortieXorriso::Message(const std::string& texte) {
    const std::optional<TMessageXorriso> message = LitMessage(texte);
    // The information channel carries "key: value" lines as well as messages.
    if (!message) {
        Cle(texte);
        return;
    }
    // The strict comparison keeps the first message of the worst rank: after UPDATE (2), FAILURE
    // (8) and a second FAILURE, the first FAILURE remains.
    if (message->Rang > etat_.PireRang) {
        etat_.PireRang = message->Rang;
        etat_.PireMessage = message->Texte;
    }
    // "xorriso : UPDATE : Writing:       7000s   22.6%   fifo ..."
    // "xorriso : UPDATE : Blanking  ( 12.3% done in 5 seconds )"
    const std::string_view corps = message->Texte;
    if (const std::size_t ecriture = corps.find("Writing:"); ecriture != std::string_view::npos) {
        // Skips the 8 characters of "Writing:". The first sample above then gives 7000 sectors,
        // and 22.6 from what follows the "s".
        const std::string_view reste = corps.substr(ecriture + 8);
        etat_.SecteursEcrits = Entier(reste);
        if (const std::size_t s = reste.find('s'); s != std::string_view::npos)
            etat_.Pourcent = Decimal(reste.substr(s + 1));
    } else if (const std::size_t effacement = corps.find("Blanking"); effacement != std::string_view::npos) {
        const std::size_t parenthese = corps.find('(', effacement);
        // Without a percentage after the parenthesis, the last known progress is kept; the second
        // sample gives 12.3.
        if (parenthese != std::string_view::npos && corps.find('%', parenthese) != std::string_view::npos)
            etat_.Pourcent = Decimal(corps.substr(parenthese + 1));
    }
}

void TLecteurSortieXorriso::Cle(std::string_view texte) {
    const std::size_t deuxPoints = texte.find(':');
    if (deuxPoints == std::string_view::npos)
        return;
    // Only the first colon separates, so a value may contain others. Keys must match exactly, case
    // included, and unknown ones are ignored.
    const std::string_view cle = Rogne(texte.substr(0, deuxPoints));
    const std::string_view valeur = Rogne(texte.substr(deuxPoints + 1));
    if (cle == "xorriso version")
        etat_.Version = true;
    else if (cle == "Media current")
        etat_.MediaCourant = valeur;
    else if (cle == "Media status")
        etat_.EtatMedia = valeur;
    else if (cle == "Media summary")
        etat_.Sessions = Entier(valeur);
    else if (cle == "Media nwa")
        etat_.PremierBlocLibre = Entier(valeur);
    else if (cle == "Media space")
        etat_.EspaceMedia = Entier(valeur);
    else if (cle == "Image size")
        etat_.TailleImage = Entier(valeur);
    else if (cle == "Write speed") {
        // The bounds drop zero and negative speeds and make the narrowing to int lossless. Each
        // line adds an entry here, whereas "Write speed H" below keeps the last value read.
        if (const std::optional<std::int64_t> vitesse = Entier(valeur); vitesse && *vitesse > 0 && *vitesse < 1000000)
            etat_.VitessesEcriture.push_back(static_cast<int>(*vitesse));
    } else if (cle == "Write speed H") {
        if (const std::optional<std::int64_t> vitesse = Entier(valeur); vitesse && *vitesse > 0 && *vitesse < 1000000)
            etat_.VitesseEcritureMax = static_cast<int>(*vitesse);
    } else if (cle == "Profile" && Commence(valeur, "0x")) {
        // Takes the four digits after "0x", so "0x0012" gives 18. The copy supplies the
        // terminating null that strtol needs; unreadable digits give 0, which CapacitesDeProfils
        // ignores.
        const long profil = std::strtol(std::string(valeur.substr(2, 4)).c_str(), nullptr, 16);
        etat_.Profils.push_back(static_cast<int>(profil));
    }
}

TTypeMedia TypeMediaDe(std::string_view mediaCourant) {
    if (Commence(mediaCourant, "CD"))
        return TTypeMedia::CD;
    // A drive backed by a plain file counts as a DVD.
    if (Commence(mediaCourant, "DVD") || Commence(mediaCourant, "stdio file"))
        return TTypeMedia::DVD;
    // An empty text, as when no media line was read, means no disc; a name that fits none of the
    // tests becomes Autre.
    if (mediaCourant.empty() || mediaCourant.find("not present") != std::string_view::npos)
        return TTypeMedia::Aucun;
    return TTypeMedia::Autre;
}

// Looks for fixed phrases anywhere in the status text. A text that is present but not recognised
// gives Inconnu, distinct from Absent.
TEtatMedia EtatMediaDe(std::string_view etatMedia) {
    if (etatMedia.find("is blank") != std::string_view::npos)
        return TEtatMedia::Vierge;
    if (etatMedia.find("is appendable") != std::string_view::npos)
        return TEtatMedia::Ajoutable;
    if (etatMedia.find("is closed") != std::string_view::npos || etatMedia.find("is written") != std::string_view::npos)
        return TEtatMedia::Ferme;
    if (etatMedia.empty() || etatMedia.find("not present") != std::string_view::npos)
        return TEtatMedia::Absent;
    return TEtatMedia::Inconnu;
}

bool MediaReinscriptible(std::string_view mediaCourant) {
    // The prefixes include the W, so "CD-R" and "DVD-R" do not match, while longer names such as
    // "DVD-RW sequential recording" do.
    return Commence(mediaCourant, "CD-RW") || Commence(mediaCourant, "DVD-RW") || Commence(mediaCourant, "DVD+RW") ||
           Commence(mediaCourant, "DVD-RAM") || Commence(mediaCourant, "BD-RE");
}

TCapacitesLecteur CapacitesDeProfils(const std::vector<int>& profils) {
    using enum TCapaciteLecteur;
    TCapacitesLecteur capacites;
    // The result is the union over the profiles, so order and repeats do not matter and unlisted
    // codes add nothing. Profiles 0x09 and 0x11 together give reading and writing of both CDR and
    // DVDR.
    for (int profil : profils) {
        switch (profil) {
            case 0x09: capacites.Include(dcReadCDR).Include(dcWriteCDR); break;
            case 0x0A: capacites.Include(dcReadCDRW).Include(dcWriteCDRW); break;
            case 0x10: capacites.Include(dcReadDVD); break;
            case 0x11: case 0x15: case 0x16: capacites.Include(dcReadDVD).Include(dcWriteDVDR); break;
            case 0x12: capacites.Include(dcReadDVD).Include(dcReadDVDRAM).Include(dcWriteDVDRAM); break;
            case 0x13: case 0x14: capacites.Include(dcReadDVD).Include(dcReadDVDRW).Include(dcWriteDVDRW); break;
            case 0x1A: capacites.Include(dcReadDVD).Include(dcReadDVDPLUSRW).Include(dcWriteDVDPLUSRW); break;
            case 0x1B: case 0x2B: capacites.Include(dcReadDVD).Include(dcReadDVDPLUSR).Include(dcWriteDVDPLUSR); break;
            default: break;
        }
    }
    return capacites;
}

// Picks the highest listed speed not above the request. With 706, 1764 and 4234 listed, 2000 gives
// 1764, 500 gives the lowest, 706, and 0 gives the highest, 4234. With nothing listed, the request
// comes back unchanged.
int VitesseArrondie(const std::vector<int>& listees, int demandee) {
    if (listees.empty())
        return demandee;
    const int plusHaute = *std::max_element(listees.begin(), listees.end());
    if (demandee <= 0)
        return plusHaute;
    // Zero stands for "none found", which works because Cle stores only speeds above zero.
    int choisie = 0;
    for (int vitesse : listees)
        if (vitesse <= demandee)
            choisie = std::max(choisie, vitesse);
    return choisie > 0 ? choisie : *std::min_element(listees.begin(), listees.end());
}

}  // namespace karvelon
