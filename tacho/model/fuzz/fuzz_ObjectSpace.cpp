// Arbitrary bytes through the object-space loader. A load either succeeds, and the space saves
// a stream that loads again with as many objects, or fails leaving the space as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tacho/model/fuzz/FuzzObjectSpaceClasses.h"

namespace {

using namespace karvelon;

void Require(bool condition) {
    if (!condition) std::abort();
}

// Loads the bytes into a fresh space with one list of its own; true when loaded.
bool LoadInto(TObjectSerializableSpace& space, TObjectSerializableList& roots, const std::string& bytes) {
    std::istringstream in(bytes);
    bool loaded = false;
    try {
        loaded = space.LoadFromStream(in);
    } catch (const EStreamError&) {
    }
    if (!loaded) {
        Require(space.GetCount() == 0 && roots.GetCount() == 0);
        Require(space.LoadState() == kSpaceLoadFailed);
        Require(space.Lists().size() == 1);
    }
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (fuzz::RegisterFuzzClasses(), true);
    (void)registered;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TObjectSerializableSpace space;
    TObjectSerializableList roots(&space, nullptr, "ROOT");
    if (!LoadInto(space, roots, bytes)) return 0;
    const std::string saved = fuzz::SaveSpace(space);
    TObjectSerializableSpace again;
    TObjectSerializableList againRoots(&again, nullptr, "ROOT");
    std::istringstream in(saved);
    Require(again.LoadFromStream(in));
    Require(again.GetCount() == space.GetCount());
    return 0;
}
