// The file reader, the tag readers and the walk over the blocks of a class.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "forms/storedcontrols/uBalisesControle.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/sources/uZemSource1B.h"

namespace karvelon::test_BalisesControleTest {
namespace {

// GetBalise gives the raw inner text: nested tags stay in it and nothing is decoded. A name
// matches only whole and in the same case, and a pair that is absent, unclosed or in the wrong
// order gives an empty string rather than an exception.
TEST(BalisesControle, BaliseIsTheTextBetweenTheFirstTags) {
    struct Case {
        const char* Text;
        const char* Name;
        const char* Balise;
    };
    const Case cases[] = {
        {"<nom><content>A</content></nom><nom>B</nom>", "nom", "<content>A</content>"},
        {"<nomX>1</nomX><nom>2</nom>", "nom", "2"},              // the whole tag name
        {"<controleur_Nom>1</controleur_Nom>", "nom", ""},       // case counts
        {"<nom>sans fin", "nom", ""},
        {"</nom>x<nom>", "nom", ""},                             // a closing tag before the opening
        {"<nom></nom>", "nom", ""},
        {"", "nom", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetBalise(c.Text, c.Name), c.Balise) << c.Text;
}

// GetBaliseContent first finds the named element, then the content element inside it, and decodes
// what that holds. Text placed directly in the element, without a content element, counts as
// nothing.
TEST(BalisesControle, ContentIsDecodedWhateverItsAttributes) {
    struct Case {
        const char* Text;
        const char* Content;
    };
    // References are decoded in named, decimal and hexadecimal form, so &#201; gives É. Those that
    // name no valid character (0, the surrogate D800, 110000 beyond Unicode's end) or lack their
    // semicolon stay as written. Backslash sequences are decoded under escaped="1", where the
    // unknown \q is kept. The expected literal is split after \x01 because the compiler would
    // otherwise read the following b as one more hex digit.
    const Case cases[] = {
        {"<v><content>TRANSPORTS A &amp; B</content></v>", "TRANSPORTS A & B"},
        {"<v><content index=\"3\">Controle.1</content></v>", "Controle.1"},
        {"<v><content null=\"1\"/></v>", ""},
        {"<v><content>&lt;a&gt; &quot;b&quot; &apos;c&apos;</content></v>", "<a> \"b\" 'c'"},
        {"<v><content>&#201;lodie&#13;&#10;&#xE9;&#X3A3;</content></v>", "Élodie\r\néΣ"},
        {"<v><content>&nbsp; &#0; &#xD800; &#x110000; &#12 & &amp</content></v>", "&nbsp; &#0; &#xD800; &#x110000; &#12 & &amp"},
        {"<v><content escaped=\"1\">a\\x01b\\\\c\\q &amp;</content></v>", "a\x01" "b\\c\\q &"},
        {"<v><contents>x</contents></v>", ""},
        {"<v><content>sans fin</v>", ""},
        {"<v>brut</v>", ""},
        {"<w><content>1</content></w>", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetBaliseContent(c.Text, "v"), c.Content) << c.Text;
}

// The id is looked for in the opening tag alone. The 7 inside the content is a decoy, and an id
// cut off before its closing quote gives an empty string.
TEST(BalisesControle, DbValueIsTheIdOfTheOpeningTag) {
    EXPECT_EQ(GetDbValue("<object class=\"Conducteur\" id=\"42\"><nom><content>id=\"7\"</content></nom></object>"), "42");
    EXPECT_EQ(GetDbValue("<object class=\"Conducteur\"><nom><content> id=\"7\"</content></nom></object>"), "");
    EXPECT_EQ(GetDbValue("<object class=\"Conducteur\" id=\"4"), "");
}

// The number counts days and its fraction is the time, so .75 is 18:00. Spaces around it are
// accepted.
TEST(BalisesControle, DatesReadAsDays) {
    EXPECT_DOUBLE_EQ(GetBaliseDateHeure("<content>45432.75</content>"), 45432.75);
    EXPECT_DOUBLE_EQ(GetBaliseDateHeure("<content> -3 </content>"), -3);
    EXPECT_EQ(GetBaliseDateHeure("<content null=\"1\"/>"), 0);  // a null date is a value
    // An empty content raises, unlike the one marked null above: callers can tell a missing date
    // from a null one. A decimal comma, trailing letters, nan and an out-of-range number raise
    // too.
    for (const char* bad : {"", "<content></content>", "<content>hier</content>", "<content>1,5</content>",
                            "<content>12abc</content>", "<content>nan</content>", "<content>1e300</content>",
                            "<content/>", "<content>45432"}) {
        EXPECT_THROW(GetBaliseDateHeure(bad), EConvertError) << bad;
    }
}

TEST(BalisesControle, BlocksOfOneClassWalkedToTheLastCompleteOne) {
    // The first block's class begins with the wanted name, so a prefix match would wrongly collect
    // id 1. The last block has no closing tag and must not reach the callback.
    const std::string text =
        "<modelspace model=\"ModelControle\">"
        "<object class=\"RecapInfractionFlagNotOk\" id=\"1\"></object>"
        "<object class=\"RecapInfraction\" id=\"2\"><a/></object>"
        "<object class=\"Conducteur\" id=\"3\"></object>"
        "<object class=\"RecapInfraction\" id=\"4\"></object>"
        "<object class=\"RecapInfraction\" id=\"5\"><nom><content>coupé";
    std::vector<std::string> ids;
    ForEachBlock(text, "RecapInfraction", [&ids](std::string_view block) { ids.push_back(GetDbValue(block)); });
    EXPECT_EQ(ids, (std::vector<std::string>{"2", "4"}));
    std::string block;
    // The callback gets a view, so the block is copied into a string to be compared after the
    // walk.
    ForEachBlock(text, "Conducteur", [&block](std::string_view b) { block = b; });
    EXPECT_EQ(block, "<object class=\"Conducteur\" id=\"3\"></object>");
    ids.clear();
    // Controle appears here only inside the model's name, which is not a block.
    ForEachBlock(text, "Controle", [&ids](std::string_view b) { ids.push_back(std::string(b)); });
    EXPECT_TRUE(ids.empty());
}

TEST(BalisesControle, FilesReadWithoutLineBreaks) {
    karvelon::testing::TempFolder temp;
    // Real line breaks go, blank lines included, but the reference &#13; is still plain text at
    // this stage and survives, so a later decoding can restore it.
    const std::string file = temp.WriteFile("a.XML", "<a>\r\n<b>x&#13;</b>\r\n\n</a>\r\n");
    EXPECT_EQ(LitTexteFichier(file), "<a><b>x&#13;</b></a>");
    EXPECT_THROW(LitTexteFichier(temp.File("absent.XML")), EFOpenError);
}

TEST(BalisesControle, ControlFilesListedByName) {
    karvelon::testing::TempFolder temp;
    // The extension counts in any case and must come last: d.XML.tmp is refused, and so is xml,
    // which is a bare name. b.xml is written first to show that the order is not that of creation.
    for (const char* name : {"b.xml", "A.XML", "c.Xml", "d.XML.tmp", "e.zip", "xml"}) temp.WriteFile(name, "x");
    // A folder is not listed even when its name ends like a control file.
    std::filesystem::create_directories(temp.File("dossier.XML"));
    EXPECT_EQ(ListeFichiersControle(temp.Path()), (std::vector<std::string>{"A.XML", "b.xml", "c.Xml"}));
    EXPECT_TRUE(ListeFichiersControle(temp.File("absent/")).empty());
}

}  // namespace
}  // namespace karvelon::test_BalisesControleTest
