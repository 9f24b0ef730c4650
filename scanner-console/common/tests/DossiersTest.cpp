/*
 * Checks how the console programs find their folders and their settings file: from the program's
 * own path, from a V value, from a name whose case may differ on disk, and from the running
 * executable. Folder results use forward slashes and end in one, so a file name can be appended
 * directly; an empty result means that no folder could be taken. The file tests work in a
 * temporary folder that the test itself fills.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/TempFolder.h"
#include "scanner-console/common/Dossiers.h"

namespace karvelon::console {
namespace {

TEST(DataFolder, FromTheProgramsNameAndFromV) {
    struct Case {
        std::string chemin;
        std::string marque;
        std::string dossier;
    };
    // The mark must stand at the end of the text before the first ".", in either case, and the
    // folder keeps its own case. "/opt/qx/qxrsemi7.exe" is cut to "/opt/qx/qxrsemi7", whose last
    // six characters match RSEMI7, so "/opt/qx/" remains.
    const Case cases[] = {
        {"/opt/qx/QXRSEMI7", "RSEMI7", "/opt/qx/"},
        {"/opt/qx/qxrsemi7.exe", "RSEMI7", "/opt/qx/"},
        {"/opt/Qx/QXRLECT7", "RLECT7", "/opt/Qx/"},
        {"/opt/qx/QXRLECT7", "RSEMI7", ""},
        {"/opt/qx/qxsemi7", "RSEMI7", ""},    // "XSEMI7" before the "."
        {"/opt/qx/qxsemisd", "RSEMI7", ""},
        {"/opt/qx.d/QXRSEMI7", "RSEMI7", ""},  // the first "." is the folder's
        {"/RSEMI7", "RSEMI7", ""},             // its separator is the first character
        {"/a/RSEMI7", "RSEMI7", "/a/"},
        {"RSEMI7", "RSEMI7", ""},
        {"SEMI7", "RSEMI7", ""},
        {"C:\\QX\\QXRSEMI7.EXE", "RSEMI7", "C:/QX/"},
        {"", "RSEMI7", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DossierDonneesProgramme(c.chemin, c.marque), c.dossier) << c.chemin;

    // A "." in the last part marks a file name, which is dropped. The parts "." and ".." are the
    // exceptions and stay folders.
    const std::pair<std::string, std::string> valeurs[] = {
        {"/srv/scan.v2/disques/", "/srv/scan.v2/disques/"},  // a dotted folder stays
        {"/srv/scan.v2/disques", "/srv/scan.v2/disques/"},
        {"/srv/disques/qxmem.dbf", "/srv/disques/"},          // a trailing file name goes
        {"/srv/Disques/QXSEMI7.EXE", "/srv/Disques/"},
        {"C:\\DATA\\QX", "C:/DATA/QX/"},
        {"C:\\DATA\\QX\\QXMEM.DBF", "C:/DATA/QX/"},
        {"data", "data/"},
        {"qxmem.dbf", ""},
        {"", ""},
        {".", "./"},
        {"..", "../"},
    };
    for (const auto& [valeur, dossier] : valeurs)
        EXPECT_EQ(DossierDeV(valeur), dossier) << valeur;
}

TEST(DataFolder, FilesAreFoundInAnyCase) {
    testing::TempFolder dossier;
    // With no match in the folder the requested name comes back unchanged; once the lower-case
    // file exists, its name on disk is returned.
    EXPECT_EQ(FichierDans(dossier.Path(), "QXMEM.DBF").filename(), "QXMEM.DBF");
    dossier.WriteFile("qxmem.dbf", "x");
    EXPECT_EQ(FichierDans(dossier.Path(), "QXMEM.DBF").filename(), "qxmem.dbf");
}

TEST(QxLectIni, PriorityActivityAndThresholdMode) {
    struct Case {
        std::string nom;  // empty: no file
        std::string texte;
        char activite;
        char seuil;
    };
    // One letter is taken from each value and upper-cased, so "oui" gives 'O'. A missing file,
    // section, key or value gives a blank and 'N'.
    const Case cases[] = {
        {"", "", ' ', 'N'},
        {"QXLECT.INI", "", ' ', 'N'},
        {"QXLECT.INI", "[LUMO7]\r\nActivitePrioritaire=\r\nSeuilR=\r\n", ' ', 'N'},
        {"QXLECT.INI", "[LUMO7]\r\nActivitePrioritaire=c\r\nSeuilR=oui\r\n", 'C', 'O'},
        {"qxlect.ini", "[lumo7]\nactiviteprioritaire=T\nseuilr=N\n", 'T', 'N'},
        {"QXLECT.INI", "[Autre]\nActivitePrioritaire=C\n", ' ', 'N'},
        {"QXLECT.INI", "[LUMO7]\nFiltre=K\n", ' ', 'N'},
    };
    for (const Case& c : cases) {
        // A new folder for each case, or a file from an earlier case would be read.
        testing::TempFolder dossier;
        if (!c.nom.empty())
            dossier.WriteFile(c.nom, c.texte);
        const TOptionsQxLect options = LitQxLectIni(dossier.Path());
        EXPECT_EQ(options.ActivitePrioritaire, c.activite) << c.texte;
        EXPECT_EQ(options.SeuilR, c.seuil) << c.texte;
    }
}

TEST(ProgramFolder, IsTheRunningProgramsFolder) {
    const std::string dossier = DossierProgramme();
    // back() on an empty string is undefined, so the test must stop here.
    ASSERT_FALSE(dossier.empty());
    EXPECT_EQ(dossier.back(), '/');
    EXPECT_EQ(CheminProgramme().parent_path().string() + "/", dossier);
}

}  // namespace
}  // namespace karvelon::console
