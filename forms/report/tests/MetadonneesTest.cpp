// The metadata file of a saved report: bytes as the golden files, well formed, written whole.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <algorithm>
#include <string>

#include "forms/report/uReportXmlMetadata.h"
#include "platform/CodePage.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::test_MetadonneesTest {
namespace {

// Binary mode keeps the byte order mark and line ends as written, which a byte comparison needs. A
// file that cannot be opened reads as an empty string.
std::string Lit(const std::filesystem::path& fichier) {
    std::ifstream in(fichier, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The golden files are found beside this source through its compile-time path, so the source tree
// must still be there when the test runs.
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
        // The company name holds "&", "<", ">" and an accented letter, so both escaping and
        // encoding are exercised.
        TEcrivainMetadonneesXml().Ecrit({"A/B-12", "Bulletin", "Dupont & Fils <Sàrl>", "Pierre", "Müller", xml,
                                         c.conducteur, c.immatriculation});
        EXPECT_EQ(Lit(xml), Lit(kDonnees / c.golden)) << c.golden;
        // Equal bytes alone would not prove the file readable, so it is parsed as well and the
        // company name must come back unescaped.
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(xml.c_str())) << c.golden;
        EXPECT_STREQ(document.child("report").child_value("companyname"), "Dupont & Fils <Sàrl>");
        // Without a driver the element is absent altogether, not present with empty text.
        EXPECT_EQ(document.child("report").child("drivername").empty(), std::string(c.conducteur).empty());
    }
}

// What XML 1.0 forbids and a lenient reader lets through: a character outside its Char
// production, and "]]>" in content (the file holds no CDATA section).
bool Xml10Permis(const std::string& texte) {
    // A zero length from the decoder means an unreadable sequence and ends the check, which also
    // keeps the loop from standing still.
    for (std::size_t at = 0; at < texte.size();) {
        char32_t code = 0;
        const std::size_t longueur = platform::DecodeUtf8(texte, at, code);
        const bool permis = code >= 0x20 ? code != 0xFFFE && code != 0xFFFF : code == 0x9 || code == 0xA || code == 0xD;
        if (longueur == 0 || !permis) return false;
        at += longueur;
    }
    return texte.find("]]>") == std::string::npos;
}

TEST(ReportXmlMetadata, ANameFromTheRegisterStaysValidXmlOnItsLine) {
    testing::TempFolder dossier;
    struct Cas {
        std::string entreprise;
        bool echappee;
        std::string lu;  // the element's text as a reader gets it
    };
    // A control character is written as a visible \x code and the backslashes are then doubled, so
    // a reader can undo it; the flag marks such names. "]]>" and line breaks need no such code and
    // come back unchanged.
    const Cas cas[] = {
        {"Dupont\x01 & Fils", true, "Dupont\\x01 & Fils"},
        {"C:\\Transports\x1F", true, "C:\\\\Transports\\x1F"},
        {"A]]>B ]> ]]", false, "A]]>B ]> ]]"},
        {"Ligne 1\r\nLigne 2\tfin", false, "Ligne 1\r\nLigne 2\tfin"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.entreprise);
        const std::string xml = (std::filesystem::path(dossier.Path()) / "r.xml").string();
        // The last two values are empty, so no driver or vehicle element adds to the line count
        // checked below.
        TEcrivainMetadonneesXml().Ecrit({"1", "Bulletin", c.entreprise, "Pierre", "Müller", xml, "", ""});
        const std::string octets = Lit(xml);
        // The file is UTF-16 with a little-endian byte order mark, which is cut off before the
        // conversion.
        ASSERT_EQ(octets.substr(0, 2), "\xFF\xFE");
        const std::optional<std::string> texte = platform::Utf16ToUtf8(std::string_view(octets).substr(2), false);
        ASSERT_TRUE(texte.has_value());
        EXPECT_TRUE(Xml10Permis(*texte)) << *texte;
        // The fourth name contains a line break, so the count also proves that the break is not
        // written raw.
        EXPECT_EQ(std::count(texte->begin(), texte->end(), '\n'), 7);  // one line per element
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(xml.c_str()));
        const pugi::xml_node entreprise = document.child("report").child("companyname");
        EXPECT_EQ(entreprise.child_value(), c.lu);
        // A missing attribute reads as false, so unescaped names need not carry it.
        EXPECT_EQ(entreprise.attribute("escaped").as_bool(), c.echappee);
    }
}

TEST(ReportXmlMetadata, AnUnwritableFolderRaises) {
    testing::TempFolder dossier;
    // The parent folder does not exist. Building the object touches no file; SaveToFile must
    // raise, and must not create the folder either.
    const TReportXmlMetadata metadonnees("1", "R", "E", "C", (std::filesystem::path(dossier.Path()) / "absent" / "r.xml").string(), "", "");
    EXPECT_ANY_THROW(metadonnees.SaveToFile());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dossier.Path()) / "absent"));
}

}  // namespace
}  // namespace karvelon::test_MetadonneesTest
