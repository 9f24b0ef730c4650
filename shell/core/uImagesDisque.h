#pragma once
// Scanned disc images: the metadata file beside the front and back pictures of an analogue
// tachograph sheet, its driving contexts and comments, and the sort orders of the image lists.
//
// The records below hold the least the shell's loaders fill; the company-control data own the
// images' moves between the queue and a driver's folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

// One disc image and its metadata.
struct TImageDiskData {
    TDateTime DateDebut = 0;      // StartDate of the sheet
    TDateTime HeureDebut = 0;     // time of day of the first context; 0 when none
    std::string CheminMetadata;   // the metadata file as given
    std::string CheminFront;      // the front picture; empty when it does not exist
    std::string CheminBack;       // the back picture; empty when it does not exist
    std::string Prenom;           // "Conducteur inconnu" when both names are empty
    std::string Nom;
    TDateTime DateNaissance = 0;  // 0 when missing
    char BrandCode = ' ';         // first character of the brand code, a blank when empty
    bool Lu = false;              // read since the record was made
    std::int32_t Resultat = 0;    // last reading attempt: 0 read, -1 cancelled, -2 sent back to the queue
};

// One context section "CONTEXT_DIALOG-n" of a metadata file.
struct TDiskContext {
    std::int32_t Numero = 0;
    std::string RegNb;
    bool Suedois = false;           // Country is "Sverige"
    std::int32_t MinutesDebut = 0;  // from the start of the sheet's day; past 1440 on the next day
    std::int32_t KmStart = 0;
    std::int32_t KmEnd = 0;
    std::string StartLocation;
    std::string EndingLocation;
};

// The image described by a metadata file (its name ends with "metadata.ini"; the pictures share
// its beginning followed by "front.jpg" and "back.jpg"); nullptr when the file does not exist. A
// file that exists but can't be read raises std::runtime_error.
std::unique_ptr<TImageDiskData> ChargeImageDiskData(const std::string& file);

// Appends one context per section "CONTEXT_DIALOG-1", "-2", ... up to the first missing number.
// Nothing when the file does not exist.
void ChargeContextesDisque(const std::string& file, std::vector<TDiskContext>& list);

// The sheet's note and the operator's comments; both empty when the file does not exist.
void ChargeCommentairesDisque(const std::string& file, std::string& note, std::string& commentaires);

// Sort comparisons of the image lists (negative, 0, positive): by start date and time, and by last
// name then first name compared as plain bytes.
int CompareImageDiskDataDateAsc(const TImageDiskData& a, const TImageDiskData& b);
int CompareImageDiskDataDateDesc(const TImageDiskData& a, const TImageDiskData& b);
int CompareImageDiskDataNomAsc(const TImageDiskData& a, const TImageDiskData& b);
int CompareImageDiskDataNomDesc(const TImageDiskData& a, const TImageDiskData& b);

}  // namespace karvelon
