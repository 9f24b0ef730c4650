// Writes seed files for the fuzz target into the folder given: generated card files and VU
// transfers, plain and packed, each behind the byte that chooses the fuzz target's road.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tacho/testing/Tacho1BWriter.h"
#include "tacho/testing/TachoZipWriter.h"
#include "platform/testing/SeedFolder.h"

namespace {

using karvelon::testing::ByteVector;

// The road byte goes out first because the fuzz targets read it from data[0] and take what follows
// as the file, so a seed is one byte longer than its data.
void Write(const std::filesystem::path& folder, const std::string& name, std::uint8_t road,
           const ByteVector& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.put(static_cast<char>(road));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    namespace t = karvelon::testing;
    const std::filesystem::path folder = karvelon::testing::SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    const char* kinds[] = {"driver", "workshop", "control", "company"};
    std::vector<ByteVector> files;
    // The enum values run from 1 while both arrays start at 0, so files[0] is the driver card and
    // files[3] the company card when they are reused below.
    for (int kind = 1; kind <= 4; ++kind) {
        files.push_back(t::MakeCardFile(t::SmallCardContent(static_cast<t::CardKind>(kind))).Build());
        Write(folder, std::string(kinds[kind - 1]) + ".bin", 0, files.back());
    }
    const ByteVector vu =
        t::MakeVuTransfer(t::TypicalVuContent(karvelon::EncodeDateTime(2006, 12, 1, 10, 0))).Build();
    Write(folder, "vu.bin", 0, vu);
    // Only the first block of a transfer is taken here, and the driver card follows it as a card
    // download.
    Write(folder, "vu-card.bin", 0, t::VuTransferBuilder().Add(t::MakeVuTransfer(
        t::TypicalVuContent(0)).Blocks().front()).AddCardDownload(files[0]).Build());
    Write(folder, "prefixed.bin", 1, t::Prefixed(files[0], {1, 2, 3}));
    // The phrase has to equal the one that fuzz_Integrite1B installs, and road 1 there leads to
    // UnzipTachoStream.
    Write(folder, "packed.bin", 1, t::PackTacho1B(files[3], "fuzz phrase - test"));
    return 0;
}
