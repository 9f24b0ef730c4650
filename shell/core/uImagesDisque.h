#pragma once
// Scanned disc images: the metadata file beside the front and back pictures of an analogue
// tachograph sheet, its driving contexts and comments, and the sort orders of the image lists.
//
// The records, their loaders and the images' moves are the disc images' own; here the comments
// and the sort orders.
#include <string>

#include "acquisition/disc/uImagesDisque.h"

namespace karvelon {

// The sheet's note and the operator's comments; both empty when the file does not exist.
void ChargeCommentairesDisque(const std::string& file, std::string& note, std::string& commentaires);

// Sort comparisons of the image lists (negative, 0, positive): by start date and time, and by last
// name then first name compared as plain bytes.
int CompareImageDiskDataDateAsc(const TImageDiskData& a, const TImageDiskData& b);
int CompareImageDiskDataDateDesc(const TImageDiskData& a, const TImageDiskData& b);
int CompareImageDiskDataNomAsc(const TImageDiskData& a, const TImageDiskData& b);
int CompareImageDiskDataNomDesc(const TImageDiskData& a, const TImageDiskData& b);

}  // namespace karvelon
