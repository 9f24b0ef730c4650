// Writes seed tables for the fuzz target into the folder given: empty, one period, a day with
// periods over midnight, and one record marked deleted.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/disc/EnregistreDisque.h"
#include "platform/FileOps.h"
#include "platform/testing/SeedFolder.h"

namespace {

using karvelon::TPeriodeExport;

TPeriodeExport Periode(char type, int debut, int fin, int km) {
    TPeriodeExport periode;
    periode.TypeActivite = type;
    periode.Debut = debut;
    periode.Fin = fin;
    periode.Km = km;
    return periode;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = karvelon::testing::SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    std::vector<std::vector<TPeriodeExport>> tables = {
        {},
        {Periode('C', 360, 510, 120)},
        {Periode('C', 1320, 1410, 80), Periode('T', 1410, 30, 0), Periode('D', 60, 120, 0), Periode('4', 120, 600, 0)},
    };
    for (std::size_t i = 0; i < tables.size(); ++i)
        karvelon::SaveActivitesDBF((folder / ("table" + std::to_string(i) + ".dbf")).string(), tables[i]);
    // The last table again with its second record marked deleted.
    std::string bytes = karvelon::platform::ReadFileBounded(folder / "table2.dbf", 1 << 16);
    bytes[karvelon::kDbfLongueurEntete + karvelon::kDbfLongueurEnregistrement] = '*';
    std::ofstream(folder / "deleted.dbf", std::ios::binary) << bytes;
    return 0;
}
