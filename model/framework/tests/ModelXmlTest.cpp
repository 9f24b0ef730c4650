// The model file: round trips, its line layout, files refused, the file persistence.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "model/framework/tests/ToyFixture.h"
#include "platform/FileOps.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::toy {
namespace {

// Adds three helpers to the toy fixture: one fills the space, one compares two spaces, one loads a
// text into a second space. Most round trips below are built from them.
class ModelXmlTest : public ToyTest {
protected:
    // A space using every kind of member: values of each type, nulls, texts that need escaping,
    // reordered lists, both kinds of single-valued pairs, link objects, transient things.
    void Fill() {
        TDossier& dossier = FilledDossier();
        dossier.SetNote("ligne 1\r\nligne 2\ttab <balise> & \"guillemets\" \x01 fin");
        dossier.SetLieuType(2);
        // Ouvert is transient: it is set to true here so that a loaded copy reading false shows
        // that it was not saved.
        dossier.SetOuvert(true);
        dossier.SetOuverture(40172.4375);
        TPersonne& martin = *dossier.GetrPersonne()[0];
        TPersonne& durand = *dossier.GetrPersonne()[1];
        martin.SetNaissance(25000);
        martin.SetPause(0.1875);
        // In units of one ten-thousandth this is -92233720368.5477, an amount whose digits must
        // all survive being written as text.
        martin.SetSolde(TCurrency::FromUnits(-922337203685477));
        // 0.1 has no exact binary form, so the file must hold enough digits for the same double to
        // be read back. The date set below, about one second after midnight, asks the same of a
        // larger number.
        martin.SetTaux(0.1);
        martin.SetPhoto(TModelBlob{{0x42, 0x4D, 0, 1, 0xFF}});
        martin.SetDebut(40000.000011574074);
        durand.SetSolde(TCurrency::FromUnits(1355000));
        martin.GetrAmende()[0]->SetMontant(TCurrency::FromUnits(1234));
        dossier.GetrPersonne().Sort([](const TPersonne& a, const TPersonne& b) { return a.GetNom().compare(b.GetNom()); });
        TChauffeur& chauffeur = space.Create<TChauffeur>();
        chauffeur.SetNom("Chauffeur");
        chauffeur.SetPermis("B");
        // Inserted at the front although created last, after a sort that already changed the
        // order. The list order therefore cannot be rebuilt from identifiers and has to be in the
        // file.
        dossier.GetrPersonne().Insert(0, &chauffeur);
        dossier.SetrResponsable(&durand);
        TBureau& bureau = space.Create<TBureau>();
        bureau.SetNom("Bureau 1");
        dossier.SetrBureau(&bureau);
        TCategorie& c1 = space.Create<TCategorie>();
        TCategorie& c2 = space.Create<TCategorie>();
        c1.SetIntitule("C1");
        c2.SetIntitule("C2");
        // c2 is linked before c1, against their creation order, so the order of the link objects
        // matters too.
        martin.GetrCategorie().Add(&c2);
        martin.GetrCategorie().Add(&c1);
        durand.GetrCategorie().Add(&c1);
        // A TRapport is transient and is left out of the file. Tests that compare the spaces must
        // delete it first, or the counts differ by one.
        TRapport& rapport = space.Create<TRapport>();
        rapport.SetTexte("temporaire");
        rapport.SetrDossier(&dossier);
        space.Create<TDossier>().Delete();  // an identifier that no object keeps
    }

    // The same objects, values and lists in both spaces.
    static void ExpectSameContent(TModelSpace& a, TModelSpace& b) {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's
        // following checks still run.
        ASSERT_EQ(a.Count(), b.Count());
        for (TModelObject* x : a.Objects()) {
            // Objects are paired by identifier, because addresses differ between two spaces;
            // identifiers must therefore survive the round trip.
            TModelObject* y = b.FindById(x->Id());
            ASSERT_NE(y, nullptr) << x->IdString();
            EXPECT_EQ(x->IdString(), y->IdString());
            for (const TModelMemberInfo* member : x->ClassInfo().Members()) {
                SCOPED_TRACE(x->IdString() + "." + member->Name());
                if (member->IsMultiRole()) {
                    std::vector<std::int32_t> ids, otherIds;
                    // Lists are compared as sequences of identifiers, so a difference in order
                    // fails as well as a difference in content.
                    for (TModelObject* o : x->ListHolder(member->Index()).Objects()) ids.push_back(o->Id());
                    for (TModelObject* o : y->ListHolder(member->Index()).Objects()) otherIds.push_back(o->Id());
                    EXPECT_EQ(ids, otherIds);
                } else if (member->IsSingleRole()) {
                    const TModelObject* t = x->SingleRoleHolder(member->Index()).Get();
                    const TModelObject* u = y->SingleRoleHolder(member->Index()).Get();
                    // Zero can stand for no target because identifiers start at 1 and a file with
                    // identifier 0 is refused.
                    EXPECT_EQ(t == nullptr ? 0 : t->Id(), u == nullptr ? 0 : u->Id());
                } else if (member->Kind() != TMemberKind::Transient) {
                    // Transient values are left out of the comparison since the file does not hold
                    // them; the remaining values must be equal exactly, doubles included.
                    EXPECT_EQ(x->MemberValue(member->Index()), y->MemberValue(member->Index()));
                }
            }
        }
    }

    // The space is activated before the text is loaded into it. The caller owns the result, and
    // objects taken from it live no longer than the returned pointer.
    static std::unique_ptr<TModelSpace> Loaded(const std::string& text) {
        auto loaded = std::make_unique<TModelSpace>(ToyModel());
        loaded->Activate();
        LoadModelSpaceFromXml(*loaded, text);
        return loaded;
    }
};

TEST_F(ModelXmlTest, RoundTripKeepsIdentifiersValuesNullsAndOrder) {
    Fill();
    const std::string text = SaveModelSpaceToXml(space);
    std::unique_ptr<TModelSpace> loaded = Loaded(text);
    EXPECT_FALSE(loaded->HasChanges());
    // Saving the loaded space must give the same text to the byte, which also covers what
    // ExpectSameContent does not look at, such as the order of objects in the file.
    EXPECT_EQ(SaveModelSpaceToXml(*loaded), text);
    ASSERT_EQ(space.AllInstances<TRapport>().size(), 1u);
    space.AllInstances<TRapport>()[0]->Delete();
    ExpectSameContent(space, *loaded);
    // The next identifier is worked out from the highest one loaded. The report and the deleted
    // folder had used the last two, so the loaded space hands them out again while the original
    // does not.
    EXPECT_EQ(loaded->NextId(), space.Objects().back()->Id() + 1);  // identifiers deleted are not kept
    EXPECT_LT(loaded->NextId(), space.NextId());
}

TEST_F(ModelXmlTest, TransientsAreEmptyAndDerivedMembersDerivedAfterLoading) {
    Fill();
    TDossier& dossier = *space.AllInstances<TDossier>()[0];
    EXPECT_EQ(dossier.GetResume(), "Contrôle A / Chauffeur   (B)");
    std::unique_ptr<TModelSpace> loaded = Loaded(SaveModelSpaceToXml(space));
    TDossier& copy = *loaded->AllInstances<TDossier>()[0];
    EXPECT_FALSE(copy.GetOuvert());
    EXPECT_EQ(copy.GetrRapport(), nullptr);
    EXPECT_TRUE(loaded->AllInstances<TRapport>().empty());
    // The counter is cleared after loading and before the first reading. The value 1 found below
    // shows that the summary is derived on demand, once, and not taken from the file.
    ToyCounters() = TToyCounters{};
    EXPECT_EQ(copy.GetResume(), "Contrôle A / Chauffeur   (B)");
    EXPECT_EQ(ToyCounters().Resume, 1);
    EXPECT_EQ(copy.GetNbPersonnes(), 3);
    EXPECT_EQ(copy.GetTitreCourt(), "Con");
}

TEST_F(ModelXmlTest, EveryMemberStandsOnOneLine) {
    Fill();
    const std::string text = SaveModelSpaceToXml(space);
    EXPECT_NE(text.find("\r\n<lieuType><content>2</content></lieuType>\r\n"), std::string::npos);
    EXPECT_NE(text.find("<solde><content null=\"1\"/></solde>"), std::string::npos);
    // Carriage return, line feed and tab become character references, while the control character
    // is written as a backslash escape, which the escaped attribute announces to the reader.
    EXPECT_NE(text.find("<note><content escaped=\"1\">ligne 1&#13;&#10;ligne 2&#9;tab &lt;balise&gt; &amp; \"guillemets\" \\x01 fin</content></note>"),
              std::string::npos);
    // A currency is written with four decimals whatever its value: 1355000 units become 135.5000,
    // with a point and not the separator of the local settings.
    EXPECT_NE(text.find("<solde><content>135.5000</content></solde>"), std::string::npos);
    // Derived values are written although loading ignores them, as
    // DerivedValuesWrittenAreNotReadBack shows.
    EXPECT_NE(text.find("<titreCourt><content>Con</content></titreCourt>"), std::string::npos);
    EXPECT_EQ(text.find("Rapport"), std::string::npos);
    EXPECT_EQ(text.find("<ouvert>"), std::string::npos);
    EXPECT_EQ(text.find("<rAmende>"), std::string::npos);  // lists come from the other end
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        ASSERT_FALSE(line.empty());
        // getline cuts at the line feed, so the carriage return of each line end is still the last
        // character.
        EXPECT_EQ(line.back(), '\r');
        // Object tags, closing tags, the XML declaration and the root element have no closing tag
        // on their own line; what remains must be member lines.
        if (line.rfind("<object", 0) == 0 || line.rfind("</", 0) == 0 || line.rfind("<?xml", 0) == 0 ||
            line.rfind("<modelspace", 0) == 0)
            continue;
        const std::size_t close = line.find('>');
        // The tag name lies between the first "<" and the first ">": for <lieuType> the ">" is at
        // 9, so 8 characters are taken from position 1. Its closing tag must then end the same
        // line.
        const std::string tag = line.substr(1, close - 1);
        EXPECT_NE(line.find("</" + tag + ">\r"), std::string::npos) << line;
    }
}

TEST_F(ModelXmlTest, TextsOfBlanksAndLineBreaksSurvive) {
    // XML readers tend to trim blanks and to turn line breaks into a single line feed; these texts
    // would be changed by either. "]]>" may not stand unescaped in XML text.
    const std::string texts[] = {" ", "  deux  ", "\t", "\r\n", "\n", "a\rb", "]]>", "é\xFF"};
    for (const std::string& text : texts) space.Create<TPersonne>().SetNom(text);
    std::unique_ptr<TModelSpace> loaded = Loaded(SaveModelSpaceToXml(space));
    std::vector<std::string> read;
    for (const TPersonne* personne : loaded->AllInstances<TPersonne>()) read.push_back(personne->GetNom());
    EXPECT_EQ(read, std::vector<std::string>(std::begin(texts), std::end(texts)));
}

// Bytes that XML 1.0 forbids (control characters, malformed UTF-8, U+FFFF) never reach the file:
// a strict reader accepts it, and the texts read back the same.
TEST_F(ModelXmlTest, TextsThatXmlForbidsAreEscapedAndReadBack) {
    // Literals are split after a hexadecimal escape because a following letter such as b would be
    // read as one more digit. The first text needs its length, 5, since it holds a zero byte. A
    // backslash is doubled in escaped texts, but the last row holds nothing forbidden and keeps
    // its backslash single.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("a\x01" "b\x00" "c", 5), "<nom><content escaped=\"1\">a\\x01b\\x00c</content></nom>"},
        {"C:\\dossier\x1F\t", "<nom><content escaped=\"1\">C:\\\\dossier\\x1F&#9;</content></nom>"},
        {"\xC3\xA9\xFF", "<nom><content escaped=\"1\">\xC3\xA9\\xFF</content></nom>"},  // é, then a stray byte
        {"\xED\xA0\x80", "<nom><content escaped=\"1\">\\xED\\xA0\\x80</content></nom>"},  // a surrogate
        {"\xEF\xBF\xBF", "<nom><content escaped=\"1\">\\xEF\\xBF\\xBF</content></nom>"},  // U+FFFF
        {"\xC0\xAF", "<nom><content escaped=\"1\">\\xC0\\xAF</content></nom>"},          // overlong
        {"C:\\dossier \xE2\x82\xAC \xF0\x9D\x84\x9E", "<nom><content>C:\\dossier \xE2\x82\xAC \xF0\x9D\x84\x9E</content></nom>"},
    };
    for (const auto& [name, line] : cases) space.Create<TPersonne>().SetNom(name);
    const std::string text = SaveModelSpaceToXml(space);
    for (const auto& [name, line] : cases) EXPECT_NE(text.find(line), std::string::npos) << line;
    // Goes through every character reference in the file. Tab, line feed and carriage return are
    // the characters below 0x20 that XML 1.0 permits, so no other reference may occur.
    for (std::size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 1)) {
        const std::string reference = text.substr(at, text.find(';', at) - at + 1);
        EXPECT_TRUE(reference == "&#9;" || reference == "&#10;" || reference == "&#13;") << reference;
    }
    // The cast matters where char is signed: bytes of accented letters would otherwise be negative
    // and fail the comparison. A raw tab would fail too, since tabs are written as references.
    for (const char c : text) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\r' || c == '\n');
    std::unique_ptr<TModelSpace> loaded = Loaded(text);
    std::vector<std::string> read;
    for (const TPersonne* personne : loaded->AllInstances<TPersonne>()) read.push_back(personne->GetNom());
    std::vector<std::string> written;
    for (const auto& [name, line] : cases) written.push_back(name);
    EXPECT_EQ(read, written);
}

// Files written before the escape held control characters as character references.
TEST_F(ModelXmlTest, ControlCharacterReferencesOfOlderFilesAreRead) {
    // The content has no escaped attribute, so the backslash sequence at its end is plain text and
    // must not be turned into the letter A.
    const std::string text =
        "<?xml version=\"1.0\"?>\r\n<modelspace model=\"ModelToy\">\r\n<object class=\"Personne\" id=\"1\">\r\n"
        "<nom><content>a&#1;b&#27;c\\x41</content></nom>\r\n</object>\r\n</modelspace>\r\n";
    std::unique_ptr<TModelSpace> loaded = Loaded(text);
    EXPECT_EQ(loaded->AllInstances<TPersonne>()[0]->GetNom(), "a\x01" "b\x1B" "c\\x41");
    // Saved again, the same text takes the newer form: control characters become escapes, and the
    // literal backslash is doubled so that it is not taken for one.
    EXPECT_NE(SaveModelSpaceToXml(*loaded).find("<content escaped=\"1\">a\\x01b\\x1Bc\\\\x41</content>"),
              std::string::npos);
}

TEST_F(ModelXmlTest, DerivedValuesWrittenAreNotReadBack) {
    space.Create<TDossier>().SetTitre("Abcdef");
    std::string text = SaveModelSpaceToXml(space);
    const std::string written = "<titreCourt><content>Abc</content></titreCourt>";
    text.replace(text.find(written), written.size(), "<titreCourt><content>Zzz</content></titreCourt>");
    // The title is still Abcdef, so the short title is derived as Abc and the altered Zzz is
    // dropped. The temporary space lives until the end of this statement, long enough for the
    // comparison.
    EXPECT_EQ(Loaded(text)->AllInstances<TDossier>()[0]->GetTitreCourt(), "Abc");
}

TEST_F(ModelXmlTest, UnknownElementsAreIgnored) {
    // Besides unknown names, the text holds a derived count of 99, which must not be believed, and
    // a second title element without content, which must not wipe out the title read before it.
    const std::string text =
        "<?xml version=\"1.0\"?>\r\n<modelspace model=\"ModelToy\">\r\n<autre/>\r\n"
        "<object class=\"Dossier\" id=\"4\">\r\n<titre><content>T</content></titre>"
        "<rSubLecture><content>x</content></rSubLecture><nbPersonnes><content>99</content></nbPersonnes>"
        "<TITRE/><lieuType/>\r\n</object>\r\n</modelspace>\r\n";
    std::unique_ptr<TModelSpace> loaded = Loaded(text);
    TDossier& dossier = *loaded->AllInstances<TDossier>()[0];
    EXPECT_EQ(dossier.GetTitre(), "T");
    EXPECT_EQ(dossier.GetNbPersonnes(), 0);
    EXPECT_EQ(dossier.Id(), 4);
    // The counter continues after the highest identifier read, 4, even though the file holds a
    // single object.
    EXPECT_EQ(loaded->Create<TDossier>().Id(), 5);
}

TEST_F(ModelXmlTest, MembersAreReadInAnyOrderAndLetterCase) {
    // Covers what a hand-edited file may contain: names in other letter cases, members in another
    // order, a repeated attribute and stray text before the content element.
    const std::string text =
        "<?xml version=\"1.0\"?>\r\n<modelspace model=\"ModelToy\">\r\n"
        "<object class=\"dossier\" id=\"4\">\r\n"
        "<note><content>N</content></note>"
        "<LIEUTYPE><content null=\"0\" null=\"1\">7</content></LIEUTYPE>"  // the first attribute holds
        "<titre>avant<content>T</content></titre>\r\n</object>\r\n"
        "<object class=\"Dossier\" id=\"5\">\r\n<titre><content>U</content></titre>\r\n</object>\r\n"
        "</modelspace>\r\n";
    std::unique_ptr<TModelSpace> loaded = Loaded(text);
    const auto dossiers = loaded->AllInstances<TDossier>();
    ASSERT_EQ(dossiers.size(), 2u);
    EXPECT_EQ(dossiers[0]->GetNote(), "N");
    // The first null attribute says 0, so the value 7 counts; had the second one won, the member
    // would have been treated as null.
    EXPECT_EQ(dossiers[0]->GetLieuType(), 7);
    EXPECT_EQ(dossiers[0]->GetTitre(), "T");
    EXPECT_EQ(dossiers[1]->GetTitre(), "U");
}

TEST_F(ModelXmlTest, ExternalEntitiesAreNeverRead) {
    const std::string text =
        "<?xml version=\"1.0\"?>\r\n<!DOCTYPE modelspace [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\r\n"
        "<modelspace model=\"ModelToy\">\r\n<object class=\"Dossier\" id=\"1\">\r\n"
        "<titre><content>&x;</content></titre>\r\n</object>\r\n</modelspace>\r\n";
    // Loading goes through, as Loaded would otherwise throw, but nothing of the file named by the
    // entity may appear in the title.
    EXPECT_EQ(Loaded(text)->AllInstances<TDossier>()[0]->GetTitre().find("root"), std::string::npos);
}

TEST_F(ModelXmlTest, RefusedFilesLeaveTheSpaceAsItWas) {
    // The folder gets identifier 1 and the person 2, and the person refers to the folder. The
    // replacements below are written against exactly these numbers.
    space.Create<TDossier>().SetTitre("d'avant");
    TPersonne& personne = space.Create<TPersonne>();
    personne.SetrDossier(space.AllInstances<TDossier>()[0]);
    const std::string good = SaveModelSpaceToXml(space);
    // Replaces the first occurrence. If the text looked for is no longer there, the check fails by
    // name, so a change of the file format cannot quietly turn a damaged file into a good one.
    auto edited = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Limits are crossed by one step where possible: day 2958465 is the last of the year 9999, and
    // day -693593 the first of the year 1. 1.23456 has one decimal too many for a currency. In
    // "class named wrongly", object 1 exists but is a folder, so number and class disagree.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not XML", "bonjour"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"other root", edited("modelspace model", "espace model")},
        {"other model", edited("model=\"ModelToy\"", "model=\"ModelControle\"")},
        {"unknown class", edited("class=\"Personne\"", "class=\"Inconnue\"")},
        {"transient class", edited("class=\"Personne\"", "class=\"Rapport\"")},
        {"bad identifier", edited("id=\"2\"", "id=\"deux\"")},
        {"zero identifier", edited("id=\"2\"", "id=\"0\"")},
        {"repeated identifier", edited("id=\"2\"", "id=\"1\"")},
        {"bad integer", edited("<lieuType><content>-1</content>", "<lieuType><content>-1x</content>")},
        {"integer too large", edited("<lieuType><content>-1</content>", "<lieuType><content>99999999999</content>")},
        {"bad currency", edited("<solde><content null=\"1\"/>", "<solde><content>1.23456</content>")},
        {"currency too large", edited("<solde><content null=\"1\"/>", "<solde><content>922337203685478</content>")},
        {"bad boolean", edited("<actif><content>True</content>", "<actif><content>oui</content>")},
        {"bad date", edited("<debut><content>0</content>", "<debut><content>hier</content>")},
        {"date not a number", edited("<debut><content>0</content>", "<debut><content>nan</content>")},
        {"infinite date", edited("<debut><content>0</content>", "<debut><content>-inf</content>")},
        {"date beyond the calendar", edited("<debut><content>0</content>", "<debut><content>1e300</content>")},
        {"date before the year 1", edited("<debut><content>0</content>", "<debut><content>-693594</content>")},
        {"day in the year 10000", edited("<naissance><content>0</content>", "<naissance><content>2958466</content>")},
        {"time beyond the calendar", edited("<pause><content>0</content>", "<pause><content>1e300</content>")},
        {"escape cut short", edited("<nom><content></content>", "<nom><content escaped=\"1\">a\\x0</content>")},
        {"unknown escape", edited("<nom><content></content>", "<nom><content escaped=\"1\">a\\n</content>")},
        {"bad picture", edited("<photo><content></content>", "<photo><content>!!!</content>")},
        {"missing object", edited(">Dossier.1<", ">Dossier.9<")},
        {"object of another class", edited(">Dossier.1<", ">Personne.2<")},
        {"class named wrongly", edited(">Dossier.1<", ">Personne.1<")},
        {"bad reference", edited(">Dossier.1<", ">Dossier<")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // The files are loaded into the space that already holds objects, one after another, so
        // each refusal must leave it intact for the next case as well.
        EXPECT_THROW(LoadModelSpaceFromXml(space, text), EModelLoadError);
        ASSERT_EQ(space.Count(), 2);
        EXPECT_EQ(space.AllInstances<TDossier>()[0]->GetTitre(), "d'avant");
        // Uses the reference taken before the loads, so the person must still be the same object
        // with the same link, not one created again with equal values.
        EXPECT_EQ(personne.GetrDossier(), space.AllInstances<TDossier>()[0]);
    }
}

// Empty objects of one class, as a hostile file would hold them by the million.
std::string EmptyObjects(int count, const std::string& className) {
    std::string text = "<?xml version=\"1.0\"?>\r\n<modelspace model=\"ModelToy\">\r\n";
    // The text around the class name takes 26 characters and the identifier at most six in these
    // tests, so 40 for each object avoids repeated growth of a very long string.
    text.reserve(static_cast<std::size_t>(count) * (className.size() + 40));
    for (int id = 1; id <= count; ++id)
        text.append("<object class=\"").append(className).append("\" id=\"").append(std::to_string(id)).append("\"/>\r\n");
    return text.append("</modelspace>\r\n");
}

TEST_F(ModelXmlTest, FilesBeyondTheLimitsAreRefused) {
    // An empty object counts for all the members of its class, so two persons make exactly twice
    // this number although their elements hold nothing.
    const std::size_t personne = static_cast<std::size_t>(TPersonne::StaticClassInfo().MemberCount());
    // The limits give the number of objects first, then the number of member values. The refusal
    // is the part of the message that shows which of the two was reached.
    const struct {
        const char* name;
        int count;
        const char* className;
        TModelFileLimits limits;
        const char* refusal;  // nullptr: read
    } cases[] = {
        {"objects at the limit", 3, "Amende", {3, 1000}, nullptr},
        {"one object too many", 4, "Amende", {3, 1000}, "plus de 3 objets"},
        {"member values at the limit", 2, "Personne", {10, 2 * personne}, nullptr},
        {"member values beyond the limit", 3, "Personne", {10, 2 * personne}, "valeurs de membres"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TModelSpace loaded(ToyModel());
        loaded.Activate();
        try {
            LoadModelSpaceFromXml(loaded, EmptyObjects(c.count, c.className), c.limits);
            // Reached when nothing was thrown, which is right just for the rows without a refusal
            // text; the catch below makes the opposite check.
            EXPECT_EQ(c.refusal, nullptr);
            EXPECT_EQ(loaded.Count(), c.count);
        } catch (const EModelLoadError& error) {
            ASSERT_NE(c.refusal, nullptr) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
            EXPECT_EQ(loaded.Count(), 0);
        }
    }
}

TEST_F(ModelXmlTest, AFileOfHalfAMillionEmptyObjectsIsRefused) {
    testing::TempFolder folder;
    // One object more than the default limit of 500000. No limits are passed here, so this checks
    // those applied when a model file is opened through its persistence.
    folder.WriteFile("Modele.XML", EmptyObjects(500'001, "Amende"));
    TModelSpace reopened(ToyModel());
    reopened.SetPersistence(std::make_unique<TModelXmlFilePersistence>(folder.File("Modele.XML")));
    try {
        reopened.Activate();
        // Activate is expected to throw; coming here means that the file was read, so the test has
        // to fail explicitly.
        ADD_FAILURE() << "read";
    } catch (const EModelLoadError& error) {
        EXPECT_NE(std::string(error.what()).find("plus de 500000 objets"), std::string::npos) << error.what();
    }
    EXPECT_EQ(reopened.Count(), 0);
}

TEST_F(ModelXmlTest, LinkObjectsWithoutTheirPairAreDropped) {
    TPersonne& personne = space.Create<TPersonne>();
    TCategorie& categorie = space.Create<TCategorie>();
    personne.GetrCategorie().Add(&categorie);
    std::string text = SaveModelSpaceToXml(space);
    const std::string link = "<object class=\"LienPersonneCategorie\" id=\"3\">";
    const std::size_t at = text.find(link);
    ASSERT_NE(at, std::string::npos);
    // Moves past the closing tag and its line end, 9 and 2 characters, so that the block cut out
    // is a whole object element.
    const std::size_t end = text.find("</object>\r\n", at) + 11;
    const std::string block = text.substr(at, end - at);
    std::string twice = text;
    // Inserts a copy of the link object under a free identifier. Person and category are then
    // linked twice, and loading must keep one link object, or the person would list the category
    // twice.
    twice.insert(end, std::string(block).replace(block.find("id=\"3\""), 6, "id=\"9\""));
    std::unique_ptr<TModelSpace> loaded = Loaded(twice);
    EXPECT_EQ(loaded->AllInstances<TLienPersonneCategorie>().size(), 1u);
    EXPECT_EQ(loaded->AllInstances<TPersonne>()[0]->GetrCategorie().Count(), 1);
}

TEST_F(ModelXmlTest, FilePersistence) {
    testing::TempFolder folder;
    const std::string file = folder.File("Modele.XML");
    // The persistence can be replaced only while the space is inactive; the attempt on an active
    // space further down throws.
    space.Deactivate();
    space.SetPersistence(std::make_unique<TModelXmlFilePersistence>(file));
    space.Activate();  // no file yet: empty
    EXPECT_EQ(space.Count(), 0);
    Fill();
    space.UpdateDatabase();
    EXPECT_FALSE(space.HasChanges());
    // One entry in the folder means that the save left no temporary file beside the model.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    TModelSpace reopened(ToyModel());
    // The name differs in letter case from the file saved above and must still open it.
    reopened.SetPersistence(std::make_unique<TModelXmlFilePersistence>(folder.File("modele.xml")));
    reopened.Activate();
    space.AllInstances<TRapport>()[0]->Delete();
    ExpectSameContent(space, reopened);
    EXPECT_THROW(reopened.SetPersistence(nullptr), EModelError);

    folder.WriteFile("Modele.XML", "<modelspace model=\"ModelToy\"><object class=\"X\" id=\"1\"/></modelspace>");
    // The space has to be closed before it can read the replaced file. That file names an unknown
    // class, so activation fails and must leave the space inactive and empty.
    reopened.Deactivate();
    EXPECT_THROW(reopened.Activate(), EModelLoadError);
    EXPECT_FALSE(reopened.IsActive());
    EXPECT_EQ(reopened.Count(), 0);
    // Saving is refused while inactive, so a file that could not be read is not overwritten by the
    // empty space.
    EXPECT_THROW(reopened.UpdateDatabase(), EModelError);
}

// A save that would write again what the file holds writes nothing; a file changed or removed
// since, or a space changed since, is written.
TEST_F(ModelXmlTest, ASaveOfWhatTheFileHoldsWritesNothing) {
    testing::TempFolder folder;
    const std::string file = folder.File("Modele.XML");
    int ecritures = 0;
    platform::SetSyncObserver([&](const std::filesystem::path& path) {
        if (path.extension() == ".part") ++ecritures;  // the file written, not its folder
    });
    space.Deactivate();
    space.SetPersistence(std::make_unique<TModelXmlFilePersistence>(file));
    space.Activate();
    Fill();
    // Resets the counter before each save, so the result is the number of files written by that
    // save alone: 1 or 0.
    const auto sauve = [&] {
        ecritures = 0;
        space.UpdateDatabase();
        return ecritures;
    };
    EXPECT_EQ(sauve(), 1);
    const std::string contenu = folder.ReadFile("Modele.XML");
    EXPECT_EQ(sauve(), 0);
    space.AllInstances<TDossier>()[0]->SetTitre("changé");
    EXPECT_EQ(sauve(), 1);
    EXPECT_NE(folder.ReadFile("Modele.XML"), contenu);
    const std::string apres = folder.ReadFile("Modele.XML");
    // Three ways the file may change behind the space. The last puts back identical text and is
    // still followed by a write, so a comparison of contents alone would not satisfy this test.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { folder.WriteFile("Modele.XML", "<modelspace/>"); },
             [&] { std::filesystem::remove(file); },
             [&] { folder.WriteFile("Modele.XML", apres); },  // the same text, written by someone else
         }) {
        change();
        EXPECT_EQ(sauve(), 1);
        EXPECT_EQ(folder.ReadFile("Modele.XML"), apres);
    }
    // The observer refers to a local counter, so it must be removed before the test ends; later
    // saves would otherwise write to a variable that is gone.
    platform::SetSyncObserver({});
}

TEST_F(ModelXmlTest, DiscardAfterLoadingReturnsToTheFile) {
    Fill();
    std::unique_ptr<TModelSpace> loaded = Loaded(SaveModelSpaceToXml(space));
    TDossier& dossier = *loaded->AllInstances<TDossier>()[0];
    dossier.SetTitre("changé");
    dossier.GetrPersonne()[0]->Delete();
    // No undo point was set: the state just after loading serves as the saved state, as one left
    // by UpdateDatabase does.
    loaded->DiscardChanges();
    EXPECT_EQ(dossier.GetTitre(), "Contrôle A");
    EXPECT_EQ(dossier.GetrPersonne().Count(), 3);
}

}  // namespace
}  // namespace karvelon::toy
