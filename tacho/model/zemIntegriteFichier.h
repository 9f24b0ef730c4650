#pragma once
// What a reading keeps of the structure check of the file it came from.

namespace karvelon {

// The file readers derive their own kind from it (TIntegrite1B for 1B files); a reading only
// owns it, so the readings never depend on a file format.
class TIntegriteFichier {
public:
    virtual ~TIntegriteFichier() = default;
};

}  // namespace karvelon
