// Arbitrary bytes through the model file reader. A load either fails cleanly, leaving the space
// empty, or succeeds; then every value read shows as text, and the space saves a file that loads
// again into the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/framework/testing/ToyModel.h"

namespace {

using namespace karvelon;

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TModelSpace space(toy::ToyModel());
    space.Activate();
    try {
        LoadModelSpaceFromXml(space, text);
    } catch (const EModelLoadError&) {
        Require(space.Count() == 0);
        return 0;
    }
    for (const TModelObject* object : space.Objects())
        for (const TModelMemberInfo* member : object->ClassInfo().Members())
            if (member->IsAttribute() && !member->IsDerived()) object->MemberText(member->Index());
    const std::string saved = SaveModelSpaceToXml(space);
    TModelSpace again(toy::ToyModel());
    again.Activate();
    LoadModelSpaceFromXml(again, saved);
    Require(again.Count() == space.Count());
    Require(SaveModelSpaceToXml(again) == saved);
    return 0;
}
