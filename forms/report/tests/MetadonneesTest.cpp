// The metadata file of a saved report: bytes as the golden files, well formed, written whole.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "forms/report/uReportXmlMetadata.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::test_MetadonneesTest {
namespace {

std::string Lit(const std::filesystem::path& fichier) {
    std::ifstream in(fichier, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kDonnees = std::filesystem::path(__FILE__).parent_path() / "data";

TEST(ReportXmlMetadata, BytesAsTheGoldenFilesAndWellFormed) {
    testing::TempFolder dossier;
    struct Cas {
        const char* conducteur;
        const char* immatriculation;
        const char* golden;
    };
    for (const Cas& c : {Cas{"Jean Martin", "GE 1234", "metadonnees-complet.xml"},
                         Cas{"", "", "metadonnees-sans-conducteur.xml"}}) {
        const std::string xml = (std::filesystem::path(dossier.Path()) / c.golden).string();
        TEcrivainMetadonneesXml().Ecrit({"A/B-12", "Bulletin", "Dupont & Fils <Sàrl>", "Pierre", "Müller", xml,
                                         c.conducteur, c.immatriculation});
        EXPECT_EQ(Lit(xml), Lit(kDonnees / c.golden)) << c.golden;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(xml.c_str())) << c.golden;
        EXPECT_STREQ(document.child("report").child_value("companyname"), "Dupont & Fils <Sàrl>");
        EXPECT_EQ(document.child("report").child("drivername").empty(), std::string(c.conducteur).empty());
    }
}

TEST(ReportXmlMetadata, AnUnwritableFolderRaises) {
    testing::TempFolder dossier;
    const TReportXmlMetadata metadonnees("1", "R", "E", "C", (std::filesystem::path(dossier.Path()) / "absent" / "r.xml").string(), "", "");
    EXPECT_ANY_THROW(metadonnees.SaveToFile());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dossier.Path()) / "absent"));
}

}  // namespace
}  // namespace karvelon::test_MetadonneesTest
