// Arbitrary bytes as a 1B file through the whole analysis: unpacking, integrity, decoding,
// signature checks and the preparation of the activities. The first byte chooses the options:
// bit 0 checks the signatures, bit 1 gives a reference date. The analysis may refuse the bytes
// only with its own errors; any other exception, and any crash, is a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace karvelon;
    if (size == 0) return 0;
    std::istringstream bytes(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    TzemSource1bFile source;
    source.TypeSourceBinaire = tsbStream;
    source.BinaryStream = &bytes;
    source.binaryFileName = "C_20061201_1530_FUZZ.DDD";
    source.VerificationSignature = (data[0] & 1) != 0;
    TzemAnalyse analyse;
    TzemLecture lecture;
    TDateTime dateRef = 0;
    const TDateTime reference = EncodeDateTime(2006, 12, 1, 15, 30);
    try {
        analyse.FillLecture(source, lecture, dateRef, reference, (data[0] & 2) != 0);
    } catch (const EZEMException&) {  // bytes too short to unpack, a file too large
    } catch (const EConvertError&) {  // a date the calendar does not have
    }
    return 0;
}
