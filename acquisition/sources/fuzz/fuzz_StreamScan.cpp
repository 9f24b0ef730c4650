// Arbitrary bytes through the scans of the file sources: as card data from a start chosen by the
// first byte, and as a vehicle-unit transfer (whose card download block hands over to the card
// scan).
#include <cstddef>
#include <cstdint>
#include <span>

#include "acquisition/sources/uZemSource1BFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    karvelon::acquisition::TZem_Source1BFile source;
    source.AnalyseStream(bytes, data[0] % 8);
    source.AnalyseVuStream(bytes);
    return 0;
}
