#pragma once
// The disc-image request a manual entry carries: the image record being read, whose result the
// entry form writes.
#include "acquisition/disc/uImagesDisque.h"

namespace karvelon {

class TzemDemandeImageDisque {
public:
    explicit TzemDemandeImageDisque(TImageDiskData& image) : Image(image) {}
    TImageDiskData& Image;  // not owned
};

}  // namespace karvelon
