/*
 * Builds a structure from the built-in description and writes an XML document made of an empty
 * source root.
 */
#include "tacho/sources/uZem1BStruct.h"

#include <sstream>

#include "tacho/sources/zemDescription1B.h"

namespace karvelon {

T1BStruct::T1BStruct() : descriptionMF_(TXMLMFType::Parse(Description1BText())) {}

T1BStruct::~T1BStruct() = default;

bool T1BStruct::ExportXMLOut(std::ostream& stream) {
    // Dropping the previous document invalidates nodes handed out for it.
    output_.reset();
    outputRoot_ = output_.append_child("source");
    std::ostringstream text;
    output_.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    if (text.str().empty()) return false;
    stream << text.str();
    return true;
}

}  // namespace karvelon
