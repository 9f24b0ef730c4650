/*
 * Turns the tables of a reading into one string of fixed-size records and back, and lets the
 * operator name the file it goes to or comes from. EncodeImage and DecodeImage walk the same
 * blocks in the same order, so a change to one needs the matching change in the other. TLecteur
 * holds the read position shared by the block readers, each block starting where the one before it
 * stopped. In TImagesZem, Choisit fills the bytes that Charge decodes and so must come first;
 * Stocke depends on neither.
 */
#include "scanner-console/lecture/ImageDisque.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/FileOps.h"
#include "scanner-console/common/Dossiers.h"
#include "scanner-console/common/Format.h"
#include "scanner-console/lecture/Saisie.h"

namespace karvelon::lecture {

namespace {

constexpr int kPremiereActivite = -10;
constexpr int kDerniereActivite = 1450;
constexpr int kPremiereTable = -30;
constexpr int kColonnesParEnregistrement = 5;
constexpr int kEnregistrementsTable = 297;  // columns -30 to 1454
// With this step the fifth column takes bytes 20 to 23, the very end of the record, so no larger
// step would fit.
constexpr std::size_t kPasKm = 5;           // bytes between two columns of a kilometre record
constexpr std::size_t kPas4S = 4;
constexpr int kEnregistrementsTexte = 4;
constexpr std::size_t kTexteParEnregistrement = 20;
constexpr std::size_t kTexteLu = 78;
// The traces come before the flags record, so only the file's size can announce them. Without
// traces an image has at most 1461 + 1 + 297 + 297 + 4 = 2060 records; with them the three
// matrices alone take 3 x 1461 = 4383.
constexpr std::size_t kEnregistrementsAvecTraces = 2100;  // more: the image holds the traces
constexpr std::size_t kLargeurChamp = 5;
// The longest image, with traces and a 4S table: 3 x 1461 + 1 + 297 + 4 = 4685 records.
constexpr std::size_t kTailleMax = 4685 * kOctetsEnregistrement;

constexpr std::string_view kQuestionOuvrir = "Numero du disque ? (nom du fichier à ouvrir) : ";
constexpr std::string_view kQuestionSauver = "Numero du disque ? (nom du fichier de sauvegarde) : ";
constexpr std::string_view kQuestionSeuillage = "Seuillage ? ";
constexpr std::string_view kQuestionSeuil = "Valeur du seuil : ";
constexpr std::string_view kExtension = ".zem";
constexpr int kLigneTexte = console::kLignes - 1;

using TEnregistrement = std::array<std::uint8_t, kOctetsEnregistrement>;

// The record starts as zeros, so a column shorter than 24 bytes leaves the rest at 0. A longer one
// would overrun it, as the copy has no bound of its own.
template <typename Table>
void EcritColonnes(std::string& octets, const Table& table, int premiere, int derniere) {
    for (int colonne = premiere; colonne <= derniere; ++colonne) {
        TEnregistrement enregistrement{};
        const auto valeurs = table.Colonne(colonne);
        std::copy(valeurs.begin(), valeurs.end(), enregistrement.begin());
        octets.append(enregistrement.begin(), enregistrement.end());
    }
}

// Five columns a record, the four bytes of column 5r + k from byte pas x k.
void EcritTable(std::string& octets, const TTableTrace& table, std::size_t pas) {
    for (int r = 0; r < kEnregistrementsTable; ++r) {
        TEnregistrement enregistrement{};
        for (int k = 0; k < kColonnesParEnregistrement; ++k) {
            // Column 3, for instance, is r = 6 and k = 3: the seventh record, from byte 15 with
            // the kilometre step and from byte 12 with the 4S step.
            const auto valeurs = table.Colonne(kPremiereTable + kColonnesParEnregistrement * r + k);
            std::copy(valeurs.begin(), valeurs.end(), enregistrement.begin() + static_cast<std::ptrdiff_t>(pas * k));
        }
        octets.append(enregistrement.begin(), enregistrement.end());
    }
}

// The records of a file, one after the other; none past its end.
class TLecteur {
public:
    explicit TLecteur(std::string_view octets) : octets_(octets) {}
    std::size_t Restants() const { return (octets_.size() - position_) / kOctetsEnregistrement; }
    std::optional<std::string_view> Suivant() {
        // Restants rounds down, so an incomplete record at the end of the file is ignored.
        if (Restants() == 0)
            return std::nullopt;
        const std::string_view enregistrement = octets_.substr(position_, kOctetsEnregistrement);
        position_ += kOctetsEnregistrement;
        return enregistrement;
    }

private:
    // Only a view: the bytes given to the constructor must outlive the reader.
    std::string_view octets_;
    std::size_t position_ = 0;
};

template <typename Table>
bool LitColonnes(TLecteur& lecteur, Table* table, int premiere, int derniere) {
    for (int colonne = premiere; colonne <= derniere; ++colonne) {
        const std::optional<std::string_view> enregistrement = lecteur.Suivant();
        if (!enregistrement)
            return false;
        // Without a table the records are still consumed, so that the next block is read from its
        // right place.
        if (table) {
            const auto valeurs = table->Colonne(colonne);
            std::copy_n(enregistrement->begin(), valeurs.size(), valeurs.begin());
        }
    }
    return true;
}

// The step must be the one EcritTable was given for this table. On false, the columns of the
// records already read stay overwritten.
bool LitTable(TLecteur& lecteur, TTableTrace& table, std::size_t pas) {
    for (int r = 0; r < kEnregistrementsTable; ++r) {
        const std::optional<std::string_view> enregistrement = lecteur.Suivant();
        if (!enregistrement)
            return false;
        for (int k = 0; k < kColonnesParEnregistrement; ++k) {
            const auto valeurs = table.Colonne(kPremiereTable + kColonnesParEnregistrement * r + k);
            std::copy_n(enregistrement->begin() + static_cast<std::ptrdiff_t>(pas * k), valeurs.size(), valeurs.begin());
        }
    }
    return true;
}

// Adds to the counts without clearing them, so the histograms must be at zero beforehand to
// describe this image alone.
void CompteHistogrammes(TTablesLecture& tables) {
    for (int colonne = 0; colonne <= kColonnes; ++colonne) {
        const auto capteurs = tables.Activite.Colonne(colonne);
        for (std::size_t s = 0; s < capteurs.size(); ++s)
            ++tables.Histogrammes[s][static_cast<std::size_t>(NiveauDe(capteurs[s]))];
    }
}

// The cut keeps the left end: a value of more than four characters loses its last ones, and the
// fields after it stay in place.
std::string Champ(const std::string& valeur) {
    return ("|" + console::AligneADroite(valeur, static_cast<int>(kLargeurChamp) - 1)).substr(0, kLargeurChamp);
}

std::string Reel(double valeur) { return console::Largeur(valeur, 4, 2); }
std::string Entier(std::int64_t valeur, int largeur) { return console::Largeur(valeur, largeur); }

}  // namespace

std::string TexteParametres(const TReglagesLecture& reglages, const TEcarts& ecarts) {
    const console::TParametresQxLect& p = reglages.Parametres;
    // The order of the values is the layout of the text. Km23 stands twice because one gap serves
    // both kilometre pixels 2 and 3.
    const std::string valeurs[] = {
        Entier(reglages.Mode.Unites, 1), Reel(p.K), Reel(p.A), Entier(p.P, 2), Entier(p.S, 2), Reel(p.D), Reel(p.T),
        Entier(p.H, 4), Entier(p.O, 1), Entier(ecarts.Km1, 3), Entier(ecarts.Km23, 3), Entier(ecarts.Km23, 3),
        Entier(ecarts.Capteur1, 3), Entier(ecarts.QuatreSSuivants, 3), Entier(reglages.Mode.LargeurMinBande, 1),
        Entier(p.E, 1)};
    std::string texte;
    for (const std::string& valeur : valeurs)
        texte += Champ(valeur);
    texte += std::string(1, p.U) + p.C + "# 0" + (reglages.Mode.QuatrePixelsKm ? "1" : "0") + std::string(13, ' ');
    return texte.substr(0, kLongueurTexte);
}

std::string EncodeImage(const TTablesLecture& tables, bool avec4S, std::string_view texte) {
    std::string octets;
    EcritColonnes(octets, tables.Activite, kPremiereActivite, kDerniereActivite);
    // Only Trace1 is tested, here and for the flags; Trace2 must be present whenever it is.
    const bool traces = tables.Trace1 != nullptr;
    if (traces) {
        EcritColonnes(octets, *tables.Trace1, kPremiereActivite, kDerniereActivite);
        EcritColonnes(octets, *tables.Trace2, kPremiereActivite, kDerniereActivite);
    }
    TEnregistrement drapeaux{};
    // The text flag is set even for an empty text, since its four records are written in every
    // case. Without traces but with 4S the sum is 1 + 2 + 8 = 11; with traces and no 4S, 1 + 4 =
    // 5.
    drapeaux[0] = static_cast<std::uint8_t>(kDrapeauTexte + (traces ? kDrapeauTraces : kDrapeauKm) +
                                            (avec4S ? kDrapeau4S : 0));
    octets.append(drapeaux.begin(), drapeaux.end());
    if (!traces)
        EcritTable(octets, tables.Km, kPasKm);
    if (avec4S)
        EcritTable(octets, tables.QuatreS, kPas4S);
    // Cut or filled with blanks to exactly 80 characters, so that the four slices of 20 below all
    // exist; each is then filled with zeros to a whole record.
    std::string texteComplet(texte.substr(0, kLongueurTexte));
    texteComplet.resize(kLongueurTexte, ' ');
    for (int i = 0; i < kEnregistrementsTexte; ++i) {
        std::string enregistrement = texteComplet.substr(kTexteParEnregistrement * static_cast<std::size_t>(i),
                                                         kTexteParEnregistrement);
        enregistrement.resize(kOctetsEnregistrement, '\0');
        octets += enregistrement;
    }
    return octets;
}

// Blocks go straight into the tables as they are read, so a failure leaves them partly overwritten
// and the histograms possibly already counted.
std::optional<TImageLue> DecodeImage(std::string_view octets, TTablesLecture& tables) {
    TLecteur lecteur(octets);
    // Taken before the first read, because Restants shrinks as records are consumed.
    const bool traces = lecteur.Restants() > kEnregistrementsAvecTraces;
    if (!LitColonnes(lecteur, &tables.Activite, kPremiereActivite, kDerniereActivite))
        return std::nullopt;
    CompteHistogrammes(tables);
    if (traces && !(LitColonnes(lecteur, tables.Trace1.get(), kPremiereActivite, kDerniereActivite) &&
                    LitColonnes(lecteur, tables.Trace2.get(), kPremiereActivite, kDerniereActivite)))
        return std::nullopt;
    TImageLue image;
    // A file that ends before this record isn't refused: the flags stay 0, so no table or text is
    // looked for and the activity matrix alone counts as an image.
    if (const std::optional<std::string_view> drapeaux = lecteur.Suivant())
        image.Drapeaux = static_cast<std::uint8_t>((*drapeaux)[0]);
    if ((image.Drapeaux & kDrapeauKm) && !LitTable(lecteur, tables.Km, kPasKm))
        return std::nullopt;
    if ((image.Drapeaux & kDrapeau4S) && !LitTable(lecteur, tables.QuatreS, kPas4S))
        return std::nullopt;
    if (image.Drapeaux & kDrapeauTexte) {
        for (int i = 0; i < kEnregistrementsTexte; ++i) {
            const std::optional<std::string_view> enregistrement = lecteur.Suivant();
            if (!enregistrement)
                return std::nullopt;
            image.Texte += enregistrement->substr(0, kTexteParEnregistrement);
        }
        image.Texte.resize(kTexteLu);
    }
    return image;
}

std::string TImagesZem::Fichier(const std::string& nom) const {
    return console::FichierDans(dossier_, nom + std::string(kExtension)).string();
}

// An empty name gives up at once and keeps the bytes and threshold of an earlier choice. Otherwise
// the threshold is asked for even when the file didn't open; the old bytes are gone by then, so
// Charge would fail rather than show the previous disc.
bool TImagesZem::Choisit() {
    const std::string nom = DemandeNom(console_, kQuestionOuvrir);
    if (nom.empty())
        return false;
    octets_.clear();
    std::ifstream fichier(Fichier(nom), std::ios::binary);
    const bool ouvert = fichier.is_open();
    if (ouvert) {
        // Room for the longest image is made first, then cut to what was really read; anything
        // beyond that length in the file is ignored.
        octets_.resize(kTailleMax);
        fichier.read(octets_.data(), static_cast<std::streamsize>(kTailleMax));
        octets_.resize(static_cast<std::size_t>(fichier.gcount()));
    }
    console_.Write(kQuestionSeuillage);
    console_.Flush();
    const console::TTouche touche = console_.ReadKey();
    // Either case of the letter means yes. An entry that gives no number sets -1, the value seuil_
    // starts with.
    if (!touche.Etendue && std::toupper(touche.Code) == 'O') {
        console_.Write("\n");
        console_.Write(kQuestionSeuil);
        seuil_ = LitEntier(console_).value_or(-1);
    }
    return ouvert;
}

bool TImagesZem::Charge(TTablesLecture& tables) {
    const std::optional<TImageLue> image = DecodeImage(octets_, tables);
    if (!image)
        return false;
    if (image->Drapeaux & kDrapeauTexte) {
        console_.GotoXY(1, kLigneTexte);
        console_.ClrEol();
        console_.Write("<" + console::Largeur(image->Drapeaux, 2) + ">  \n");
        console_.ClrEol();
        console_.Write(image->Texte);
        // Keys typed in advance are thrown away, so that the wait below needs a fresh key and the
        // text stays on screen until then.
        while (console_.KeyPressed())
            console_.ReadKey();
        console_.Flush();
        console_.ReadKey();
    }
    return true;
}

bool TImagesZem::Stocke(const TTablesLecture& tables, bool avec4S, const std::string& texte) {
    const std::string nom = DemandeNom(console_, kQuestionSauver);
    // Giving no name is a choice not to save, so it reports success; false is kept for a real
    // failure.
    if (nom.empty())
        return true;
    // The encoding is inside the try as well, so running out of memory there is reported like a
    // failed write.
    try {
        platform::WriteFileAtomic(Fichier(nom), EncodeImage(tables, avec4S, texte));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace karvelon::lecture
