// Writes seed streams for the object-space fuzz target into the folder given.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tacho/model/fuzz/FuzzObjectSpaceClasses.h"
#include "platform/testing/SeedFolder.h"

namespace {

using namespace karvelon;

void Write(const std::filesystem::path& folder, const std::string& name,
           const TObjectSerializableSpace& space) {
    // Binary mode keeps the bytes as saved; text mode would rewrite line feeds on Windows.
    std::ofstream out(folder / name, std::ios::binary);
    out << fuzz::SaveSpace(space);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = karvelon::testing::SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    fuzz::RegisterFuzzClasses();

    TObjectSerializableSpace empty;
    Write(folder, "empty", empty);

    // Two nodes that refer to each other: a lists b, and b links back to a, so the saved graph has
    // a cycle.
    TObjectSerializableSpace nodes;
    TObjectSerializableList roots(&nodes, nullptr, "ROOT");
    auto* a = nodes.Create<fuzz::TFuzzNode>();
    auto* b = nodes.Create<fuzz::TFuzzNode>();
    a->text = "Société";
    // This value does not fit 16 bits, and 1LL << 40 below does not fit 32.
    a->number = -70000;
    a->big = 1LL << 40;
    a->real = 3.25;
    a->when = 45000.5;
    a->flag = true;
    a->kind = 2;
    a->members = "[fkOne,fkTwo]";
    // 300 characters are more than a one-byte length can count (255).
    b->text = std::string(300, 'z');
    a->items.Add(b);
    a->items.Add(nullptr);
    b->link.SetFirst(a);
    roots.Add(a);
    Write(folder, "nodes", nodes);

    TObjectSerializableSpace identities;
    // The space takes ownership through the unique_ptr; the pointer kept here only serves to set
    // the birth date.
    auto* driver = static_cast<TID1BConducteur*>(identities.AddObject(
        std::make_unique<TID1BConducteur>(0x11, "Jean", "Dupont", "1000000123456701")));
    driver->SetBirthDate(25000);
    identities.AddObject(std::make_unique<TID1BVehicule>(0x11, "VF1ABC", "AB-123-CD"));
    Write(folder, "identities", identities);
    return 0;
}
