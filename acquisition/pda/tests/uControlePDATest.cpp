/*
 * Checks how controls are found on a handheld device, described, read, marked and deleted, using a
 * device tree in a temporary folder. The first tests work on a single control without a device.
 * The list tests then go through Connect, which finds the install folder in the registry file and
 * fills the list; file contents come later, through LitFichier and the InstallPath that Connect
 * set. Tests that change the device connect a second list to the same root, so they check what was
 * stored and not what the first list holds in memory. The last fixture covers the device folder
 * setting.
 */
#include "acquisition/pda/uControlePDA.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/pda/tests/PdaTestDevice.h"
#include "platform/SettingsStore.h"
#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {
namespace {

namespace fs = std::filesystem;
using test::Description;
using test::PdaTestDevice;

// Keeps the order of the list, so comparing the result checks the order of the controls as well as
// their names.
std::vector<std::string> FolderNames(const TControlePDAList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetItem(i).FolderName());
    return names;
}

// Gives the names as the list holds them, which is in upper case whatever their case on the
// device.
std::vector<std::string> FileNames(const TControlePDA& control) {
    std::vector<std::string> names;
    for (int i = 0; i < control.Files.GetCount(); ++i) names.push_back(control.Files.GetItem(i).FileName);
    return names;
}

// A folder name is ten digits, yyMMddHHmm, with years counted from 2000: 2403151045 is 15 March
// 2024, 10:45. A name that gives no real date yields 0, and IsControlFolderName must agree with
// that for each case.
TEST(ControlePDA, TheFolderNameGivesTheControlDate) {
    struct Case {
        const char* folder;
        TDateTime date;
    };
    // After the valid names come the impossible dates (month 13, hour 24, minute 60, month 0),
    // then the wrong shapes: nine digits, eleven digits, a letter, a sign and nothing. The sign
    // case still has ten characters, so checking the length alone would let it through.
    const Case cases[] = {
        {"2403151045", EncodeDateTime(2024, 3, 15, 10, 45)},
        {"0001010000", EncodeDateTime(2000, 1, 1, 0, 0)},
        {"9912312359", EncodeDateTime(2099, 12, 31, 23, 59)},
        {"2402291200", EncodeDateTime(2024, 2, 29, 12, 0)},
        {"2302291200", 0},  // no 29 February
        {"2413151045", 0},  {"2403152400", 0}, {"2403151060", 0}, {"2400151045", 0},
        {"240315104", 0},   {"24031510450", 0}, {"240315104a", 0}, {"-403151045", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TControlePDA(c.folder, nullptr).GetDateControle(), c.date) << c.folder;
        EXPECT_EQ(IsControlFolderName(c.folder), c.date != 0) << c.folder;
    }
}

// Pins the defaults apart from the values. A missing regulation gives UE but an empty one stays
// empty; a missing or unreadable period gives 0, while a period of "0" is a real date, 1 January
// 2000. Only the exact text "True" sets the read mark, so "true" leaves the control unread.
TEST(ControlePDA, TheDescriptionGivesPeriodRegulationAndReadMark) {
    struct Case {
        std::string xml;
        TDateTime debut, fin;
        const char* reglementation;
        bool dejaLu;
    };
    const TDateTime y2000 = EncodeDate(2000, 1, 1);
    // Periods are signed minutes from 1 January 2000: 1440 is one day later, -1440 one day
    // earlier, and 12623025 is 15 minutes before 1 January 2024. Trailing letters, a leading space
    // or a number too large give 0. The element is found below another root too, but attributes on
    // a different element are ignored.
    const Case cases[] = {
        {Description(R"(PeriodeStart="1440" PeriodeEnd="2880" Reglementation="AETR" DejaLu="True")"),
         EncodeDate(2000, 1, 2), EncodeDate(2000, 1, 3), "AETR", true},
        {Description(R"(PeriodeStart="0" PeriodeEnd="-1440" DejaLu="False")"), y2000, y2000 - 1, "UE", false},
        {Description(R"(PeriodeStart="12623025" DejaLu="true")"), EncodeDateTime(2023, 12, 31, 23, 45), 0, "UE",
         false},
        {Description(R"(PeriodeStart="12x" PeriodeEnd=" 5" Reglementation="")"), 0, 0, "", false},
        {Description(R"(PeriodeStart="99999999999999999999")"), 0, 0, "UE", false},
        {"<Autre><TConteneurParametresTORVA Reglementation=\"OTR1\" DejaLu=\"True\"/></Autre>", 0, 0, "OTR1",
         true},
        {"<Autre Reglementation=\"OTR2\" DejaLu=\"True\" PeriodeStart=\"1\"/>", 0, 0, "UE", false},
        // No document type is read: its entities stay as written.
        {"<!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/hostname\">]><TConteneurParametresTORVA Reglementation=\"&e;\"/>", 0,
         0, "&e;", false},
    };
    for (const Case& c : cases) {
        TControlePDA control("2403151045", nullptr);
        // Loading succeeds for well-formed XML even when the expected element is absent; the
        // getters then give their defaults.
        ASSERT_TRUE(control.LoadDescription(c.xml)) << c.xml;
        // Dates are fractions of a day, so 23:45 is not exact in binary; 1e-9 of a day is under a
        // tenth of a millisecond.
        EXPECT_NEAR(control.GetPeriodeDebut(), c.debut, 1e-9) << c.xml;
        EXPECT_NEAR(control.GetPeriodeFin(), c.fin, 1e-9) << c.xml;
        EXPECT_EQ(control.GetReglementation(), c.reglementation) << c.xml;
        EXPECT_EQ(control.GetDejaLu(), c.dejaLu) << c.xml;
    }
}

// Empty text, a cut-off element and a document type without a root element all fail to load. The
// control then answers with the defaults, and SetDejaLu has no effect because there is no
// description to hold the mark.
TEST(ControlePDA, WithoutADescriptionNothingIsReadOrWritten) {
    for (const char* xml : {"", "<TConteneurParametresTORVA", "<!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/passwd\">]>"}) {
        TControlePDA control("2403151045", nullptr);
        EXPECT_FALSE(control.LoadDescription(xml)) << xml;
        EXPECT_FALSE(control.HasDescription());
        EXPECT_EQ(control.GetPeriodeDebut(), 0);
        EXPECT_EQ(control.GetPeriodeFin(), 0);
        EXPECT_EQ(control.GetReglementation(), "UE");
        EXPECT_FALSE(control.GetDejaLu());
        control.SetDejaLu(true);
        EXPECT_FALSE(control.GetDejaLu());
        EXPECT_EQ(control.DescriptionText(), "");
    }
}

// A missing DejaLu is added after the existing attributes, and attributes the program does not
// use, such as Autre, survive. The line breaks that Description puts around the element are not
// kept, so the expected text is one line.
TEST(ControlePDA, TheReadMarkIsWrittenBackWithTheOtherAttributes) {
    TControlePDA control("2403151045", nullptr);
    ASSERT_TRUE(control.LoadDescription(Description(R"(PeriodeStart="1440" Reglementation="UE" Autre="x")")));
    control.SetDejaLu(true);
    EXPECT_EQ(control.DescriptionText(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TConteneurParametresTORVA PeriodeStart=\"1440\" "
              "Reglementation=\"UE\" Autre=\"x\" DejaLu=\"True\"/>");
    control.SetDejaLu(false);
    // The text goes through a second control, so the cleared mark must be in the XML itself and
    // not only in the first object.
    TControlePDA reread("2403151045", nullptr);
    ASSERT_TRUE(reread.LoadDescription(control.DescriptionText()));
    EXPECT_FALSE(reread.GetDejaLu());
    EXPECT_EQ(reread.GetPeriodeDebut(), EncodeDate(2000, 1, 2));
}

// The getters give UTF-8 while the written text keeps the declared encoding: the single byte E9 is
// read as C3 A9 and goes back out as E9.
TEST(ControlePDA, ADescriptionKeepsItsEncoding) {
    const std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><TConteneurParametresTORVA Reglementation=\"R\xE9gl\"/>";
    TControlePDA control("2403151045", nullptr);
    ASSERT_TRUE(control.LoadDescription(latin1));
    EXPECT_EQ(control.GetReglementation(), "R\xC3\xA9gl");
    control.SetDejaLu(true);
    EXPECT_EQ(control.DescriptionText(),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><TConteneurParametresTORVA Reglementation=\"R\xE9gl\" "
              "DejaLu=\"True\"/>");
}

// A device with the TORVA Mobile application and two controls.
class ControlePDAListTest : public ::testing::Test {
protected:
    // The list member already exists when this body runs, so the registry file and controls are
    // written after the list was given its root. That works because the device is only looked at
    // when a method such as EstConnecte or Connect is called.
    ControlePDAListTest() {
        device.WriteRegistry();
        device.WriteControl("2403151045", R"(PeriodeStart="1440" PeriodeEnd="2880")", "c_driver.ddd", "card");
        // Written directly since WriteControl adds one file only; the mixed case shows that names
        // are put in upper case.
        device.base.WriteFile(std::string(test::kControlFolder) + "2403151045/Vu.Ddd", "vu");
        device.WriteControl("2403161200", R"(Reglementation="AETR")", "Vehicle.v1b", "vehicle");
    }

    // Must stay declared before the list, which takes its root from it during construction.
    PdaTestDevice device;
    TControlePDAList list{device.Root()};
};

// At the connection the controls come with their descriptions and their files' names and sizes;
// a file is read only when asked, so what it holds then is what is read.
TEST_F(ControlePDAListTest, ConnectListsEveryControlWithItsDescriptionAndItsFilesUnread) {
    ASSERT_TRUE(list.EstConnecte());
    // The path stays empty until Connect; EstConnecte alone does not set it.
    EXPECT_EQ(list.InstallPath, "");
    ASSERT_TRUE(list.Connect());
    EXPECT_EQ(list.InstallPath, std::string(test::kInstallDir) + "\\Controle\\");
    ASSERT_EQ(FolderNames(list), (std::vector<std::string>{"2403151045", "2403161200"}));

    TControlePDA& first = list.GetItem(0);
    EXPECT_EQ(first.GetDateControle(), EncodeDateTime(2024, 3, 15, 10, 45));
    // The description is not listed among the files. The order fits the names as they are on the
    // device, where the capital V of Vu.Ddd sorts before the small c of c_driver.ddd, so the card
    // file is at index 1.
    EXPECT_EQ(FileNames(first), (std::vector<std::string>{"VU.DDD", "C_DRIVER.DDD"}));
    TArchivePDA& carte = first.Files.GetItem(1);
    EXPECT_EQ(carte.Taille, 4u);
    EXPECT_TRUE(carte.Content.empty());
    // The new text has the same four bytes as the size listed; a longer one would be refused, as
    // the limits test shows.
    device.base.WriteFile(std::string(test::kControlFolder) + "2403151045/c_driver.ddd", "CARD");  // after the listing
    ASSERT_TRUE(first.LitFichier(list.InstallPath, carte));
    EXPECT_EQ(carte.Content, TByteStream({'C', 'A', 'R', 'D'}));
    // Reading one file leaves the content of the others empty.
    EXPECT_TRUE(first.Files.GetItem(0).Content.empty());
    EXPECT_EQ(first.GetPeriodeDebut(), EncodeDate(2000, 1, 2));
    EXPECT_FALSE(first.Selected);
    EXPECT_FALSE(first.DeleteAfterImport);
    EXPECT_EQ(list.GetItem(1).GetReglementation(), "AETR");
    EXPECT_EQ(FileNames(list.GetItem(1)), (std::vector<std::string>{"VEHICLE.V1B"}));
    EXPECT_THROW(list.GetItem(2), EListError);
}

// One connection lists so many controls, reads descriptions and files of so many bytes, and so
// many files and bytes together; what would pass a limit is not read and is named, and the next
// connection starts again.
TEST_F(ControlePDAListTest, AConnectionReadsWithinItsLimitsAndNamesWhatItRefuses) {
    const std::string folder = test::kControlFolder;
    device.Remove();
    device.WriteRegistry();
    device.WriteControl("2403151045", R"(Reglementation="AETR")", "a.ddd", std::string(30, 'a'));
    device.base.WriteFile(folder + "2403151045/b.ddd", std::string(50, 'b'));  // over a file's limit
    device.base.WriteFile(folder + "2403151045/c.ddd", std::string(30, 'c'));
    // With its 100 x's this description is 186 bytes long, over the limit of 128; the first
    // control's is 90 bytes and passes.
    device.WriteControl("2403161200", "Reglementation=\"" + std::string(100, 'x') + "\"", "d.ddd", std::string(30, 'd'));
    device.base.WriteFile(folder + "2403161200/e.ddd", std::string(10, 'e'));  // one file too many
    device.WriteControl("2403171300", "", "f.ddd", "f");  // one control too many
    const auto limite = [](TControlePDAList& liste) {
        // Reading in order, A, C and D make 3 files and 90 bytes. B is refused for its 50 bytes
        // and uses up none of the file count, or D would be the fourth file. E would bring the
        // total to exactly 100 bytes, so it is the limit of 3 files that stops it.
        liste.Lecture.Limites = {.Controles = 2, .OctetsDescription = 128, .OctetsFichier = 40, .Fichiers = 3, .Octets = 100};
    };
    limite(list);
    ASSERT_TRUE(list.Connect());
    ASSERT_EQ(FolderNames(list), (std::vector<std::string>{"2403151045", "2403161200"}));
    EXPECT_EQ(list.GetItem(0).GetReglementation(), "AETR");
    // A description over its limit does not drop the control: it stays in the list without a
    // description, and its files can still be read.
    EXPECT_FALSE(list.GetItem(1).HasDescription());
    EXPECT_EQ(list.GetItem(1).Files.GetItem(0).Taille, 30u);
    std::vector<std::string> lus;
    for (int c = 0; c < list.GetCount(); ++c)
        for (int f = 0; f < list.GetItem(c).Files.GetCount(); ++f) {
            TArchivePDA& fichier = list.GetItem(c).Files.GetItem(f);
            if (list.GetItem(c).LitFichier(list.InstallPath, fichier))
                lus.push_back(fichier.FileName + "=" + std::string(fichier.Content.begin(), fichier.Content.end()));
            else
                EXPECT_TRUE(fichier.Content.empty());
        }
    EXPECT_EQ(lus, (std::vector<std::string>{"A.DDD=" + std::string(30, 'a'), "C.DDD=" + std::string(30, 'c'),
                                             "D.DDD=" + std::string(30, 'd')}));
    // These two are refused by Connect itself; B and E join them only when LitFichier is called,
    // so the names stand in the order of refusal.
    const std::vector<std::string> refusesALaConnexion = {"2403161200\\CONTROLE.XML", "2403171300"};
    std::vector<std::string> refuses = refusesALaConnexion;
    refuses.insert(refuses.end(), {"2403151045\\B.DDD", "2403161200\\E.DDD"});
    EXPECT_EQ(list.Lecture.Refuses(), refuses);
    EXPECT_EQ(list.Lecture.MessageRefuses(),
              std::string(kPdaFichiersNonLus) + "\r\n2403161200\\CONTROLE.XML\r\n2403171300\r\n2403151045\\B.DDD\r\n"
                                                "2403161200\\E.DDD");

    // A new connection: the limits count again from nothing.
    list.Clear();
    ASSERT_TRUE(list.Connect());
    EXPECT_EQ(list.Lecture.Refuses(), refusesALaConnexion);
    // This is E, refused before as the fourth file; it is now the first one read since the new
    // connection.
    EXPECT_TRUE(list.GetItem(1).LitFichier(list.InstallPath, list.GetItem(1).Files.GetItem(1)));

    // A file grown since the listing is not read beyond the size accepted.
    TControlePDAList autre(device.Root());
    // This list keeps its default limits, so only the growth of the file from 30 to 31 bytes can
    // make the reading fail.
    ASSERT_TRUE(autre.Connect());
    device.base.WriteFile(folder + "2403151045/a.ddd", std::string(31, 'a'));
    EXPECT_FALSE(autre.GetItem(0).LitFichier(autre.InstallPath, autre.GetItem(0).Files.GetItem(0)));
    // A changed size makes LitFichier return false but is not a limit, so the file is not named
    // among the refused ones.
    EXPECT_TRUE(autre.Lecture.MessageRefuses().empty());
}

// A control must be a folder with a valid date as its name, directly under Controle. A plain file,
// a folder named otherwise and month 13 are passed over, and the content of a subfolder does not
// appear among the control's files.
TEST_F(ControlePDAListTest, OnlyTenDigitFoldersUnderControleAreControls) {
    const std::string folder = test::kControlFolder;
    device.base.WriteFile(folder + "2403171045.ddd", "plain file");
    device.base.WriteFile(folder + "Notes/CONTROLE.XML", Description(""));
    device.base.WriteFile(folder + "2413151045/CONTROLE.XML", Description(""));  // month 13
    device.base.WriteFile(folder + "2403151045/Sub/inner.ddd", "inner");
    // The description is found whatever the case of its name, and is not listed as a file even in
    // lower case.
    device.base.WriteFile(folder + "2403181045/controle.xml", Description(R"(DejaLu="True")"));
    ASSERT_TRUE(list.Connect());
    ASSERT_EQ(FolderNames(list), (std::vector<std::string>{"2403151045", "2403161200", "2403181045"}));
    EXPECT_EQ(FileNames(list.GetItem(0)), (std::vector<std::string>{"VU.DDD", "C_DRIVER.DDD"}));
    EXPECT_TRUE(list.GetItem(2).GetDejaLu());
    EXPECT_TRUE(FileNames(list.GetItem(2)).empty());
}

// An ApplicationKey that is set goes first, as Mine wins over Light although it is written later
// in the file; if it is missing, the built-in keys still apply. Finding a key is enough to count
// as connected: without an InstallDir, or with a lone backslash, the path is empty but the result
// is true.
TEST_F(ControlePDAListTest, TheRegistryKeysAreTriedInTheirOrder) {
    struct Case {
        std::string registry;
        std::string applicationKey;
        bool connected;
        std::string installPath;
    };
    const Case cases[] = {
        {"[Software\\Apps\\ZEM-Merovant TORVA Mobile]\nInstallDir=\\Mobile\n", "", true, "\\Mobile"},
        {"[Software\\Apps\\ZEM-Merovant Rux-Swiss Light]\nInstallDir=\\Light\n"
         "[Software\\Apps\\ZEM-Merovant TORVA Mobile]\nInstallDir=\\Mobile\n",
         "", true, "\\Light"},
        {"[Software\\Apps\\ZEM-Merovant Rux-Swiss Light]\nInstallDir=\\Light\n[Mine]\nInstallDir=\\Mine\n", "Mine",
         true, "\\Mine"},
        {"[Software\\Apps\\ZEM-Merovant TORVA Mobile]\nInstallDir=\\Mobile\n", "Missing", true, "\\Mobile"},
        {"[Software\\Apps\\ZEM-Merovant TORVA Mobile]\nOther=1\n", "", true, ""},
        {"[Software\\Apps\\ZEM-Merovant TORVA Mobile]\nInstallDir=\\\n", "", true, ""},
        {"[Software\\Apps\\Other]\nInstallDir=\\Mobile\n", "", false, ""},
        {"", "", false, ""},
    };
    for (const Case& c : cases) {
        device.base.WriteFile("pda/REGISTRY.INI", c.registry);
        TControlePDAList probe(device.Root());
        probe.ApplicationKey = c.applicationKey;
        EXPECT_EQ(probe.EstConnecte(), c.connected) << c.registry;
        EXPECT_EQ(probe.FindInstallDir(), c.connected) << c.registry;
        // FindInstallDir gives the folder as the registry names it; the Controle part is added by
        // Connect.
        EXPECT_EQ(probe.InstallPath, c.installPath) << c.registry;
    }
}

// The list was built while the device was there, so this also shows that its presence is looked up
// at each call and not remembered. An empty root counts as no device.
TEST_F(ControlePDAListTest, NoDeviceNoControls) {
    device.Remove();
    EXPECT_FALSE(list.EstConnecte());
    EXPECT_FALSE(list.Connect());
    EXPECT_EQ(list.GetCount(), 0);
    TControlePDAList unset{""};
    EXPECT_FALSE(unset.EstConnecte());
}

// SetDejaLu changes only the description in memory; SaveXmlToPDA is what puts it on the device.
// The period, the other control and the card file must come through unchanged.
TEST_F(ControlePDAListTest, AControlMarkedReadComesBackReadWithItsFilesUntouched) {
    ASSERT_TRUE(list.Connect());
    TControlePDA& control = list.GetItem(0);
    control.SetDejaLu(true);
    ASSERT_TRUE(control.SaveXmlToPDA(list.InstallPath));

    TControlePDAList again(device.Root());
    ASSERT_TRUE(again.Connect());
    ASSERT_EQ(again.GetCount(), 2);
    EXPECT_TRUE(again.GetItem(0).GetDejaLu());
    EXPECT_EQ(again.GetItem(0).GetPeriodeFin(), EncodeDate(2000, 1, 3));
    EXPECT_FALSE(again.GetItem(1).GetDejaLu());
    EXPECT_EQ(device.ReadControlFile("2403151045", "c_driver.ddd"), "card");
}

// A description read leniently is written back only in a form that reads back the same: a
// byte-order mark when its declaration names another encoding than its bytes', else nothing, so
// the period and the regulation are never lost.
TEST_F(ControlePDAListTest, ADescriptionReadLenientlyIsWrittenBackOnlyWhenItReadsBack) {
    const std::string attributs = " PeriodeStart=\"1440\" PeriodeEnd=\"2880\" Reglementation=\"R\xC3\xA9gl\" DejaLu=\"False\"/>";
    struct Cas {
        const char* nom;
        std::string xml;
        bool ecrit;
        const char* reglementation;  // read at the next connection
    };
    // In the first two cases the bytes C3 A9 are read as UTF-8 in spite of the Latin-1
    // declaration, because of the mark or because text stands before the declaration. In the last,
    // the euro sign U+20AC comes from a character reference and has no Latin-1 byte, so the
    // description cannot be saved.
    const Cas cas[] = {
        {"UTF-8 with its mark under a Latin-1 declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><TConteneurParametresTORVA" + attributs, true,
         "R\xC3\xA9gl"},
        {"text before a Latin-1 declaration",
         " x<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><TConteneurParametresTORVA" + attributs, true, "R\xC3\xA9gl"},
        {"Latin-1 naming a character it lacks",
         R"(<?xml version="1.0" encoding="ISO-8859-1"?><TConteneurParametresTORVA PeriodeStart="1440" PeriodeEnd="2880" )"
         R"(Reglementation="&#x20AC;UE" DejaLu="False"/>)",
         false, "\xE2\x82\xACUE"},
    };
    const std::string fichier = std::string(test::kControlFolder) + "2403151045/CONTROLE.XML";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        device.base.WriteFile(fichier, c.xml);
        TControlePDAList liste(device.Root());
        ASSERT_TRUE(liste.Connect());
        TControlePDA& controle = liste.GetItem(0);
        ASSERT_EQ(controle.GetReglementation(), c.reglementation);
        controle.SetDejaLu(true);
        EXPECT_EQ(controle.SaveXmlToPDA(liste.InstallPath), c.ecrit);
        // A refused save leaves the file byte for byte as it was, not emptied or half written.
        if (!c.ecrit) EXPECT_EQ(device.base.ReadFile(fichier), c.xml);

        TControlePDAList encore(device.Root());
        ASSERT_TRUE(encore.Connect());
        const TControlePDA& relu = encore.GetItem(0);
        // One flag serves twice: the read mark comes back exactly when the save succeeded, while
        // the regulation and the period come back in either case.
        EXPECT_EQ(relu.GetDejaLu(), c.ecrit);
        EXPECT_EQ(relu.GetReglementation(), c.reglementation);
        EXPECT_EQ(relu.GetPeriodeDebut(), EncodeDate(2000, 1, 2));
        EXPECT_EQ(relu.GetPeriodeFin(), EncodeDate(2000, 1, 3));
    }
}

// The folder itself must go, not just its files, or the next connection would list an empty
// control.
TEST_F(ControlePDAListTest, DeleteFromPDARemovesThatControlOnly) {
    ASSERT_TRUE(list.Connect());
    EXPECT_TRUE(list.GetItem(0).DeleteFromPDA(list.InstallPath));
    EXPECT_FALSE(device.ControlExists("2403151045"));
    EXPECT_TRUE(device.ControlExists("2403161200"));
    EXPECT_EQ(device.ReadControlFile("2403161200", "Vehicle.v1b"), "vehicle");

    TControlePDAList again(device.Root());
    ASSERT_TRUE(again.Connect());
    EXPECT_EQ(FolderNames(again), (std::vector<std::string>{"2403161200"}));
}

// Deleting and listing both depend on the folder name being a valid control date. Without that
// check, an empty name would stand for the Controle folder itself and ".." for the one above it. A
// valid name with no device deletes nothing either.
TEST_F(ControlePDAListTest, AControlWithoutDeviceOrWithAForeignNameTouchesNothing) {
    ASSERT_TRUE(list.Connect());
    for (const std::string name : {"", "..", "2403151045\\..", "Controle"}) {
        TControlePDA foreign(name, &list.Device());
        EXPECT_FALSE(foreign.DeleteFromPDA(list.InstallPath)) << name;
        foreign.LitDossier(list.InstallPath);
        EXPECT_EQ(foreign.Files.GetCount(), 0);
    }
    TControlePDA detached("2403151045", nullptr);
    EXPECT_FALSE(detached.DeleteFromPDA(list.InstallPath));
    EXPECT_TRUE(device.ControlExists("2403151045"));
}

TEST_F(ControlePDAListTest, AHostileDeviceTreeListsAndDeletesNothingOutsideTheControl) {
    const std::string folder = test::kControlFolder;
    device.base.WriteFile("outside/2403201000/CONTROLE.XML", Description(""));
    device.base.WriteFile("outside/secret.ddd", "secret");
    // The link has a valid control name and a real description behind it, so only its being a link
    // keeps it out of the list.
    fs::create_directory_symlink(device.base.File("outside/2403201000"), device.base.File(folder + "2403201000"));
    fs::create_symlink(device.base.File("outside/secret.ddd"), device.base.File(folder + "2403151045/secret.ddd"));
    // Where the backslash is an ordinary character in a file name, this is one file inside the
    // control folder; taken as a device path, the same text would climb two folders up. The next
    // line does the same with a folder name.
    device.base.WriteFile(folder + "2403151045/..\\..\\escape.ddd", "odd name");
    device.base.WriteFile(folder + "2403221000\\..\\x/CONTROLE.XML", Description(""));

    ASSERT_TRUE(list.Connect());
    ASSERT_EQ(FolderNames(list), (std::vector<std::string>{"2403151045", "2403161200"}));
    EXPECT_EQ(FileNames(list.GetItem(0)), (std::vector<std::string>{"VU.DDD", "C_DRIVER.DDD"}));

    // False does not mean that nothing was deleted: c_driver.ddd is gone, while the link and the
    // oddly named file stay and keep the folder in place.
    EXPECT_FALSE(list.GetItem(0).DeleteFromPDA(list.InstallPath));  // the link keeps the folder
    EXPECT_EQ(device.base.ReadFile("outside/secret.ddd"), "secret");
    EXPECT_TRUE(fs::is_symlink(device.base.File(folder + "2403151045/secret.ddd")));
    EXPECT_EQ(device.base.ReadFile(folder + "2403151045/..\\..\\escape.ddd"), "odd name");
    EXPECT_FALSE(fs::exists(device.base.File(folder + "2403151045/c_driver.ddd")));
    EXPECT_TRUE(fs::exists(device.base.File("outside/2403201000/CONTROLE.XML")));
    EXPECT_TRUE(device.ControlExists("2403161200"));
}

// Connect still returns true, since the registry key is there; it is the list that stays empty.
// The outside folder holds a valid control, so a count of 0 shows that it was not reached.
TEST_F(ControlePDAListTest, AnInstallFolderOutsideTheRootHoldsNoControls) {
    device.base.WriteFile("outside/Controle/2403201000/CONTROLE.XML", Description(""));
    // The last path goes down one folder before it climbs two, so looking only at how the text
    // begins would not catch it.
    for (const std::string installDir : {"\\..\\outside", "..\\..\\outside", "\\Program Files\\..\\..\\outside"}) {
        device.WriteRegistry(test::kTorvaMobileKey, installDir);
        TControlePDAList probe(device.Root());
        ASSERT_TRUE(probe.Connect()) << installDir;
        EXPECT_EQ(probe.GetCount(), 0) << installDir;
    }
    // Here the path has no ".." and stays under the root by its text; only following the link
    // leads outside.
    fs::create_directory_symlink(device.base.File("outside"), device.base.File("pda/Linked"));
    device.WriteRegistry(test::kTorvaMobileKey, "\\Linked");
    TControlePDAList probe(device.Root());
    ASSERT_TRUE(probe.Connect());
    EXPECT_EQ(probe.GetCount(), 0);
}

// Points both settings scopes at a temporary folder for one test.
class PdaSettingsTest : public ::testing::Test {
protected:
    PdaSettingsTest() {
        platform::SetSettingsStorePath(platform::SettingsScope::User, folder.File("user/registry.ini"));
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, folder.File("machine/registry.ini"));
    }
    // The store paths are set outside this object and would outlast it. The body runs before the
    // folder member is destroyed, so by then neither scope points into it.
    ~PdaSettingsTest() override {
        platform::SetSettingsStorePath(platform::SettingsScope::User, {});
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, {});
    }
    // The store is local, so it is closed on return, before the test reads the value back.
    static void Write(platform::SettingsScope scope, const std::string& root) {
        platform::SettingsStore store(scope);
        ASSERT_TRUE(store.OpenKey(kPdaSettingsKey, true));
        store.WriteString(kPdaDeviceRootValue, root);
    }
    karvelon::testing::TempFolder folder;
};

// Goes through the order one step at a time: nothing set gives an empty path, the machine's value
// serves alone, an empty user value does not hide it, and a filled user value wins.
TEST_F(PdaSettingsTest, TheUsersDeviceFolderComesBeforeTheMachines) {
    EXPECT_EQ(ReadPdaDeviceRoot(), fs::path());
    Write(platform::SettingsScope::Machine, "/media/pda");
    EXPECT_EQ(ReadPdaDeviceRoot(), fs::path("/media/pda"));
    Write(platform::SettingsScope::User, "");
    EXPECT_EQ(ReadPdaDeviceRoot(), fs::path("/media/pda"));
    Write(platform::SettingsScope::User, "/home/me/pda");
    EXPECT_EQ(ReadPdaDeviceRoot(), fs::path("/home/me/pda"));
}

}  // namespace
}  // namespace karvelon::acquisition
