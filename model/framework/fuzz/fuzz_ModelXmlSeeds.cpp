// Writes seed files for the model file fuzz target into the folder given.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/framework/testing/ToyModel.h"
#include "platform/testing/SeedFolder.h"

namespace {

using namespace karvelon;

void Write(const std::filesystem::path& folder, const std::string& name, const TModelSpace& space) {
    // Binary mode keeps the saved bytes exact; text mode would change line ends on Windows.
    std::ofstream out(folder / name, std::ios::binary);
    out << SaveModelSpaceToXml(space);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = karvelon::testing::SeedFolder(argc, argv);
    if (folder.empty())
        return 2;

    TModelSpace space(toy::ToyModel());
    space.Activate();
    // Saved before any object is created, so this seed holds an empty model.
    Write(folder, "empty", space);

    toy::TDossier& dossier = toy::AddToyDossier(space, 3, 2);
    toy::TCategorie& categorie = space.Create<toy::TCategorie>();
    categorie.SetIntitule("C");
    // One category shared by two people covers the many-to-many role. The indexes 0 to 2 rely on
    // the three people asked for above.
    dossier.GetrPersonne()[0]->GetrCategorie().Add(&categorie);
    dossier.GetrPersonne()[2]->GetrCategorie().Add(&categorie);
    // The zero byte cannot stand in XML text as it is, so the seed covers the encoding of binary
    // values.
    dossier.GetrPersonne()[1]->SetPhoto(TModelBlob{{0x42, 0x4D, 0, 7}});
    space.Create<toy::TChauffeur>().SetrDossier(&dossier);
    // Comparing b with a sorts the names downwards, so the saved order differs from the order of
    // creation.
    dossier.GetrPersonne().Sort([](const toy::TPersonne& a, const toy::TPersonne& b) { return b.GetNom().compare(a.GetNom()); });
    Write(folder, "dossier", space);
    return 0;
}
