#pragma once
// The summary of a driver card stored on the download key: its identification, its holder and
// the period of its activities, from the card file's EF blocks.
#include <cstdint>
#include <span>
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {

struct TResumeCarteCle {
    bool Identification = false;  // EF 0520 was read
    bool Titulaire = false;       // a driver card's holder was read
    std::string NumeroCarte;
    std::uint8_t Nation = 0;
    std::string Nom;
    std::string Prenoms;
    TDateTime DebutActivites = 0;  // first record date of the activities, 0: none
    TDateTime FinActivites = 0;    // largest record date
};

// Scans the EF blocks (2-byte identifier, kind, 2-byte length, content) while more than 5 bytes
// remain: EF 0501 gives the card type and the length of the activity buffer, EF 0520 the card
// number, nation and (driver card) holder, EF 0504 the activity period; signatures and other
// blocks are skipped. A block longer than the data left, or an EF 0520 or 0504 before any EF
// 0501, ends the scan.
TResumeCarteCle ScanneCarteCle(std::span<const std::uint8_t> data);

}  // namespace karvelon::acquisition
