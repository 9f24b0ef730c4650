#pragma once
// Reading the output of xorriso run with "-pkt_output on": every line is a packet of a channel
// ("R:" results, "I:" messages, "M:" marks). The reader gathers what the burner asks for: drives,
// profiles, the medium's state, speeds, sizes, the tree of names on the disc, the progress of a
// write or an erase and the worst failure message.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/burning/uGraveur.h"

namespace karvelon {

struct TPaquetXorriso {
    char Canal = 0;  // 'R', 'I' or 'M'
    bool FinDeLigne = true;
    std::string Texte;
};
// Nothing for a line that is not a packet (the banner xorriso writes on its error output).
std::optional<TPaquetXorriso> LitPaquet(std::string_view ligne);

// A message "<origin> : <SEVERITY> : <text>" with its severity's rank (higher is worse).
struct TMessageXorriso {
    int Rang = 0;
    std::string Texte;  // after the severity
};
std::optional<TMessageXorriso> LitMessage(std::string_view texte);
// The rank of FAILURE: a message of this rank or above makes a run fail.
int RangEchec();

// A text in xorriso's quotes ('a'"'"'b' gives a'b) starting at debut; nothing when a quote is
// left open. fin receives the position after it.
std::optional<std::string> LitCite(std::string_view texte, std::size_t debut, std::size_t& fin);

struct TPeripheriqueXorriso {
    std::string Adresse;
    std::string Nom;  // address, vendor and model
};

// A name of the disc's tree and whether it is a directory.
struct TNomDisque {
    std::string Chemin;  // "/dossier/fichier"
    bool Dossier = false;
};

// What a run told, gathered line by line.
struct TEtatXorriso {
    bool Version = false;
    std::vector<TPeripheriqueXorriso> Peripheriques;
    std::vector<int> Profils;
    std::string MediaCourant;
    std::string EtatMedia;
    std::optional<int> Sessions;
    std::optional<std::int64_t> PremierBlocLibre;
    std::optional<std::int64_t> EspaceMedia;
    std::optional<std::int64_t> TailleImage;
    std::vector<int> VitessesEcriture;
    std::optional<int> VitesseEcritureMax;
    std::vector<TNomDisque> Arbre;
    std::optional<double> Pourcent;
    std::optional<std::int64_t> SecteursEcrits;
    int PireRang = -1;
    std::string PireMessage;
};

class TLecteurSortieXorriso {
public:
    // Called with each line of the run's output, in order.
    void Ligne(std::string_view ligne);
    const TEtatXorriso& Etat() const { return etat_; }

private:
    void Resultat(const std::string& texte);
    void Message(const std::string& texte);
    void Cle(std::string_view texte);

    TEtatXorriso etat_;
    std::string enCours_;  // a result whose quote is still open (a name holding a new line)
    std::string morceau_;  // a packet's text whose line goes on in the next packet
};

// What the medium lines say.
TTypeMedia TypeMediaDe(std::string_view mediaCourant);
TEtatMedia EtatMediaDe(std::string_view etatMedia);
bool MediaReinscriptible(std::string_view mediaCourant);
// The capabilities given by a drive's profile list.
TCapacitesLecteur CapacitesDeProfils(const std::vector<int>& profils);
// The speed actually used for a request: the highest listed one not above it, else the lowest
// listed one; the request itself when nothing is listed.
int VitesseArrondie(const std::vector<int>& listees, int demandee);

}  // namespace karvelon
