// Writes the seed corpora of the analysis fuzz targets into the two folders given: generated
// card files and VU transfers (behind the options byte), and manual-entry documents.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/sources/zemSourceSaisieManuelle.h"
#include "tacho/testing/Tacho1BWriter.h"
#include "tacho/testing/TachoZipWriter.h"

namespace {

namespace t = karvelon::testing;
using karvelon::EncodeDateTime;

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteDownload(const std::filesystem::path& folder, const std::string& name, std::uint8_t options,
                   const t::ByteVector& bytes) {
    // The options byte must come first: the analysis target takes its options from byte 0 and
    // hands over the rest as the download.
    Write(folder / name, std::string(1, static_cast<char>(options)) + std::string(bytes.begin(), bytes.end()));
}

void WriteDownloads(const std::filesystem::path& folder) {
    const char* kinds[] = {"driver", "workshop", "control", "company"};
    for (int kind = 1; kind <= 4; ++kind) {
        // Kind 1 takes kinds[0], so the names must follow the numeric order of CardKind. Options 2
        // sets bit 1 alone: a reference date, no signature check.
        WriteDownload(folder, std::string(kinds[kind - 1]) + ".bin", 2,
                      t::MakeCardFile(t::SmallCardContent(static_cast<t::CardKind>(kind))).Build());
    }
    const t::ByteVector vu = t::MakeVuTransfer(t::TypicalVuContent(EncodeDateTime(2006, 12, 1, 10, 0))).Build();
    // The same transfer is written twice, so that the two seeds differ only in bit 0, the
    // signature check.
    WriteDownload(folder, "vu.bin", 0, vu);
    WriteDownload(folder, "vu-checked.bin", 1, vu);
    const t::ByteVector driver = t::MakeCardFile(t::TypicalCardContent(t::CardKind::Driver)).Build();
    // Three bytes stand before the card data, so this seed reaches the step that drops a leading
    // header.
    WriteDownload(folder, "prefixed.bin", 0, t::Prefixed(driver, {1, 2, 3}));
}

void WriteDocuments(const std::filesystem::path& folder) {
    using namespace karvelon;
    const TDateTime day = EncodeDateTime(2026, 3, 2, 0, 0);
    TEventList events(true);
    // Dates count in days, so 8.0 / 24 is 08:00; with 1.5 / 24 for an hour and a half the driving
    // ends at 09:30, exactly where the rest below begins.
    events.Add(std::make_unique<TEventActivite>(atConduite, day + 8.0 / 24, std::uint8_t{1}, atConduite,
                                                true, 1.5 / 24, 0, "", ""));
    events.Add(std::make_unique<TEventActivite>(atRepos, day + 9.5 / 24, std::uint8_t{1}, atRepos, false,
                                                0.5 / 24, 0, "", ""));
    // The ampersand has to be escaped in XML, which gives the corpus a document with an entity in
    // it.
    events.Add(std::make_unique<TEventActiviteLieu>("Lyon", "Paris & Co", day + 8.0 / 24));
    Write(folder / "entry.xml", TzemSourceSaisieManuelle::BuildDocument(events, false, day + 3));
    Write(folder / "summary.xml", TzemSourceSaisieManuelle::BuildDocument(events, true, day + 3));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DOWNLOAD_FOLDER DOCUMENT_FOLDER\n", argv[0]);
        return 2;
    }
    // The folders must exist before anything is written, since std::ofstream creates files but not
    // directories; folders already there are left as they are.
    std::filesystem::create_directories(argv[1]);
    std::filesystem::create_directories(argv[2]);
    WriteDownloads(argv[1]);
    WriteDocuments(argv[2]);
    return 0;
}
