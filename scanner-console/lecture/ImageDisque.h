#pragma once
// Stored disc images (".zem"): the grey values of one reading in 24-byte records, so that a disc
// can be analysed again without the scanner. Blocks in this order: the activity matrix (columns
// -10 to 1450, a record a column); only with full-resolution traces, trace 1 then trace 2 (same
// columns, 20 bytes used); a flags record; without full-resolution traces, the kilometre table;
// with a 4S trace, the 4S table (both columns -30 to 1454, five columns a record); the parameter
// text of the run (four records of 20 characters).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scanner-console/common/Console.h"
#include "scanner-console/lecture/Affichage.h"
#include "scanner-console/lecture/PlanPixels.h"
#include "scanner-console/lecture/Reglages.h"
#include "scanner-console/lecture/TablesLecture.h"

namespace karvelon::lecture {

inline constexpr std::size_t kOctetsEnregistrement = 24;

// The flags record's values, summed.
inline constexpr int kDrapeauTexte = 1;
inline constexpr int kDrapeauKm = 2;
inline constexpr int kDrapeauTraces = 4;
inline constexpr int kDrapeau4S = 8;

inline constexpr std::size_t kLongueurTexte = 80;

// The 80 characters that tell the settings of a run: 16 fields of "|" and the value right-aligned
// (units digit of M, K, A, P, S, D, T, H, O, the gaps before kilometre pixels 1, 2 and 3, before
// sensor 1 and before 4S pixel 2, the minimum band width, E), each cut to 5 characters.
std::string TexteParametres(const TReglagesLecture& reglages, const TEcarts& ecarts);

// The image file's bytes of the tables of a reading (full-resolution traces when the tables have
// them).
std::string EncodeImage(const TTablesLecture& tables, bool avec4S, std::string_view texte);

struct TImageLue {
    int Drapeaux = 0;
    std::string Texte;  // the first 78 characters; empty without flag 1
};

// Loads an image into the tables (its traces only when the tables have full-resolution ones),
// columns 0 to 1440 of the activity matrix counted into the histograms. None when the file is
// shorter than the blocks its size and flags announce.
std::optional<TImageLue> DecodeImage(std::string_view octets, TTablesLecture& tables);

// The images of qxlect7, named by the operator, in a folder (empty: the current one).
class TImagesZem : public IImagesDisque {
public:
    explicit TImagesZem(console::IConsole& console, std::string dossier = "")
        : console_(console), dossier_(std::move(dossier)) {}

    bool Choisit() override;
    bool Charge(TTablesLecture& tables) override;
    bool Stocke(const TTablesLecture& tables, bool avec4S, const std::string& texte) override;
    int SeuilAffichage() const override { return seuil_; }

private:
    std::string Fichier(const std::string& nom) const;

    console::IConsole& console_;
    std::string dossier_;
    std::string octets_;  // of the image chosen
    int seuil_ = -1;
};

}  // namespace karvelon::lecture
