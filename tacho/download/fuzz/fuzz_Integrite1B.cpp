// Arbitrary bytes through the file structure check and the unpacking of tachograph files.
// The first byte chooses the road; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tacho/download/zemIntegrite1B.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/testing/TachoZipWriter.h"

namespace {

const std::string kPhrase = "fuzz phrase - test";

void Check(std::vector<std::uint8_t> bytes, const std::string& name) {
    for (const bool verification : {false, true}) {
        std::vector<std::uint8_t> copy = bytes;
        const karvelon::TIntegrite1B integrite(name, copy, verification);
        std::string vuName;
        integrite.GetNomFichierVU(4, integrite.VehicleRegistrationNation(), vuName,
                                  integrite.DownloadDate(), "", "");
    }
}

void Unzip(std::vector<std::uint8_t> bytes, bool asFile) {
    std::string name = "fuzz.C1Z";
    try {
        if (asFile) {
            std::istringstream file(std::string(bytes.begin(), bytes.end()));
            std::vector<std::uint8_t> memory;
            karvelon::UnzipTachoFile(file, memory, name);
            bytes = std::move(memory);
        } else {
            karvelon::UnzipTachoStream(bytes, name);
        }
    } catch (const karvelon::EReadError&) {
        return;  // a header in front of the data that runs past its end
    }
    Check(std::move(bytes), name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    karvelon::SetZip1BPassPhrase(kPhrase);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    switch (data[0] & 3) {
        case 0:
            Check(std::move(bytes), "C_20061201_1530_FUZZ_1.DDD");
            break;
        case 1:
            Unzip(std::move(bytes), false);
            break;
        case 2:  // the rest as deflate data behind a valid encryption header
            Unzip(karvelon::testing::EncryptTacho1B(bytes, kPhrase), false);
            break;
        default:
            Unzip(std::move(bytes), true);
            break;
    }
    return 0;
}
