// Arbitrary bytes through the decoder of card files and VU transfers, with and without the
// signature check. The first byte chooses how the rest is presented: as it is, behind the VU
// card-download tag, or behind a VU tag.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tacho/download/zemLecture1B.h"
#include "tacho/model/zemLecture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> bytes;
    switch (data[0] & 3) {
        case 1:
            bytes = {0x76, 0x06};
            break;
        case 2:
            bytes = {0x76, 0x02};
            break;
        default:
            break;
    }
    bytes.insert(bytes.end(), data + 1, data + size);
    karvelon::TzemLecture lecture;
    karvelon::TZEMLecture1B decoder;
    decoder.Lecture = &lecture;
    decoder.Decode(bytes, (data[0] & 4) != 0);
    lecture.Getevents().AddEventsFrom(decoder.GetEvents(), true, true);
    lecture.SetsourceSpecificInfos(decoder.ExtractSourceSpecificInfo());
    return 0;
}
