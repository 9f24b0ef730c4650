// Arbitrary bytes as a manual-entry document read into a reading. The reader may refuse a
// document only with its own errors (a document that does not parse, a date or a number that
// does not convert); any other exception, and any crash, is a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/zemAnalyses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace karvelon;
    std::istringstream document(std::string(reinterpret_cast<const char*>(data), size));
    TzemAnalyse analyse;
    TzemLecture lecture;
    try {
        analyse.FillLectureXML(nullptr, document, &lecture);
    } catch (const EZEMException&) {
    } catch (const EConvertError&) {
    }
    return 0;
}
