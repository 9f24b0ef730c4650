// Start-up of the system-identifier module: seeding on a first and later starts, editions,
// the infringement reference files it reads, the time zones and the excluded infringements.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/tests/SystemeIDFixture.h"
#include "model/reference/uFuseauxHoraires.h"
#include "model/reference/uTextesReference.h"

namespace karvelon::testing {
namespace {

using DataModuleGestionSystemeIDTest = SystemeIDTest;

// Names of the files of a folder.
std::vector<std::string> Entrees(const std::string& folder) {
    // Entries that are not regular files are skipped and subfolders are not entered. A missing
    // folder makes the iterator throw, so the folder has to exist before the call.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(entry.path().filename());
    // A directory iterator gives entries in no specified order; without the sort, comparisons with
    // a literal list of names would depend on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(DataModuleGestionSystemeIDTest, AFirstStartSeedsEveryList) {
    Demarre();
    // Checked ahead of the counts: an error during the start is shown as a message and ends the
    // remaining steps, which would leave the later lists empty.
    EXPECT_TRUE(recus.Messages.empty());
    EXPECT_EQ(Nombre<TPermisCategorie>(), 10);
    EXPECT_EQ(Nombre<TFDCType>(), 8);
    EXPECT_EQ(Nombre<TFETType>(), 11);
    EXPECT_EQ(Nombre<TPays>(), 212);
    EXPECT_EQ(Nombre<TLieuDepartement>(), 101);
    EXPECT_EQ(Nombre<TInfractionReglementation>(), 4);
    EXPECT_EQ(Nombre<TInfractionListe>(), 108);
    EXPECT_EQ(Nombre<TMarque>(), 61);
    EXPECT_EQ(Nombre<TListeGenerique>(), 9);
    EXPECT_EQ(Nombre<TFuseaux>(), 75);

    // ParId gives nullptr for an identifier that is absent, so this dereference relies on the
    // seeding having created "F".
    const TPays& france = *ParId<TPays>("F");
    EXPECT_EQ(france.GetCodeAlpha(), "F");
    EXPECT_EQ(france.GetCodeNum(), 17);
    EXPECT_EQ(france.GetIntitule(), "France");
    EXPECT_EQ(france.GetNationalite(), "Française");
    EXPECT_EQ(france.GetPriorite(), 9);
    EXPECT_EQ(ParId<TPays>("SRB")->GetCodeNum(), 1058);
    EXPECT_EQ(ParId<TLieuDepartement>("21")->GetDepartement(), "Côte d'Or");
    EXPECT_EQ(ParId<TLieuDepartement>("21")->GetCode(), "21");
    EXPECT_EQ(ParId<TPermisCategorie>("EB")->GetIntitule(), "EB");
    EXPECT_EQ(ParId<TMarque>("CITROËN")->GetIntitule(), "CITROËN");
    EXPECT_EQ(ParId<TListeGenerique>("TVBG0")->GetIntitule(), "-");
    EXPECT_EQ(ParId<TListeGenerique>("TVBG3")->GetGroupe(), "TV");

    const TFDCType& controleur = *ParId<TFDCType>("ControleurTT");
    EXPECT_EQ(controleur.GetIntitule(), "Controleur des Transports Terrestres");
    EXPECT_TRUE(controleur.GetPresenceFET());
    EXPECT_EQ(ParId<TFDCType>("Douane")->GetNbControleur(), 3);
    EXPECT_FALSE(ParId<TFDCType>("Douane")->GetPresenceFET());
    EXPECT_EQ(ParId<TFETType>("10")->GetCode(), "10");
    EXPECT_EQ(ParId<TFETType>("81")->GetIntitule(), "Police municipale");

    const TInfractionListe& conduite = *ParId<TInfractionListe>("IL1");
    EXPECT_TRUE(conduite.GetDetectionAFaire());
    EXPECT_NEAR(conduite.GetNorme(), 0.1875, 1e-12);
    EXPECT_DOUBLE_EQ(ParId<TInfractionListe>("IL4_OTR1")->GetNorme(), 3.75);
    // The part of the identifier after the underscore names the regulation the family is linked
    // to, and no underscore means "UE". "IL4_OTR1" has its underscore at position 3, so substr(4)
    // gives "OTR1"; "IL1" has none and must point to "UE".
    for (const TInfractionListe* famille : Reference().AllInstances<TInfractionListe>()) {
        ASSERT_NE(famille->GetrInfractionReglementation(), nullptr) << famille->GetSystemeID();
        const std::string& id = famille->GetSystemeID();
        const std::size_t souligne = id.find('_');
        EXPECT_EQ(famille->GetrInfractionReglementation()->GetSystemeID(),
                  souligne == std::string::npos ? "UE" : id.substr(souligne + 1));
    }

    // The persistence made the first workstation; the seeding adds the identified one.
    ASSERT_EQ(Nombre<TPoste>(), 2);
    // Of the two workstations, GetPoste returns the one with an empty identifier, made by the
    // persistence, and not "PosteID". That first one is also the one that carries the default
    // regulation "UE".
    const TPoste& poste = GetPoste(Reference());
    EXPECT_EQ(poste.GetSystemeID(), "");
    EXPECT_NE(ParId<TPoste>("PosteID"), nullptr);
    EXPECT_EQ(poste.GetrInfractionReglementation(), ParId<TInfractionReglementation>("UE"));
}

// Separates what a restart keeps from what it writes again. Kept are the label and the deletion of
// a controller type, the detection flag and the workstation's regulation; rewritten are the labels
// of countries and infringement families.
TEST_F(DataModuleGestionSystemeIDTest, LaterStartsKeepTheUsersObjectsAndResetCountries) {
    Demarre();
    ParId<TFDCType>("ControleurTT")->SetIntitule("Contrôleur des transports terrestres");
    ParId<TFDCType>("CRS")->Delete();
    ParId<TPays>("F")->SetIntitule("Hexagone");
    TInfractionListe* conduite = ParId<TInfractionListe>("IL1");
    conduite->SetDetectionAFaire(false);
    conduite->SetIntitule("Conduite");
    GetPoste(Reference()).SetrInfractionReglementation(ParId<TInfractionReglementation>("AETR"));
    // The second restart works on data that has already been through one, so a seeding that added
    // duplicates or lost a setting on a later pass would show in the counts below. Objects are
    // then looked up again by identifier instead of through earlier pointers.
    Redemarre();
    Redemarre();

    EXPECT_EQ(Nombre<TPoste>(), 2);
    // Eight types were seeded and "CRS" was deleted: seven means that a restart does not bring a
    // deleted type back.
    EXPECT_EQ(Nombre<TFDCType>(), 7);
    EXPECT_EQ(ParId<TFDCType>("ControleurTT")->GetIntitule(), "Contrôleur des transports terrestres");
    EXPECT_EQ(Nombre<TPays>(), 212);
    EXPECT_EQ(ParId<TPays>("F")->GetIntitule(), "France");
    // Both checks concern one object: the flag set by the user survives, while the label
    // "Conduite" goes back to the seeded "Conduite continue".
    EXPECT_FALSE(ParId<TInfractionListe>("IL1")->GetDetectionAFaire());
    EXPECT_EQ(ParId<TInfractionListe>("IL1")->GetIntitule(), "Conduite continue");
    EXPECT_EQ(GetPoste(Reference()).GetrInfractionReglementation(), ParId<TInfractionReglementation>("AETR"));
    EXPECT_EQ(Nombre<TPermisCategorie>(), 10);
    EXPECT_EQ(Nombre<TFETType>(), 11);
    EXPECT_EQ(Nombre<TLieuDepartement>(), 101);
    EXPECT_EQ(Nombre<TInfractionReglementation>(), 4);
    EXPECT_EQ(Nombre<TInfractionListe>(), 108);
    EXPECT_EQ(Nombre<TMarque>(), 61);
    EXPECT_EQ(Nombre<TFuseaux>(), 75);
    EXPECT_EQ(Nombre<TListeGenerique>(), 9);
}

TEST_F(DataModuleGestionSystemeIDTest, AReferenceStoredWithTheOldSpellingsIsMendedByIdentifier) {
    Demarre();
    // The doubled apostrophe is really stored as two characters, since C++ strings do not fold it.
    // The restart must find the record by "21" and replace its name; matching by name would add a
    // second record and push the count past 101.
    ParId<TLieuDepartement>("21")->SetDepartement("Côte d''Or");
    ParId<TLieuDepartement>("95")->SetDepartement("Val d''Oise");
    Redemarre();
    EXPECT_EQ(Nombre<TLieuDepartement>(), 101);
    EXPECT_EQ(ParId<TLieuDepartement>("21")->GetDepartement(), "Côte d'Or");
    EXPECT_EQ(ParId<TLieuDepartement>("95")->GetDepartement(), "Val d'Oise");
}

TEST_F(DataModuleGestionSystemeIDTest, EachEditionSeedsItsDepartments) {
    struct Case {
        int edition;
        int nombre;
        const char* code;
        const char* nom;  // nullptr: absent
    };
    // Code "52" is tried in two editions because its name differs between them, which a check of
    // the count alone would not reveal. Edition 3 seeds no department, so there any code is
    // absent.
    const Case cases[] = {
        {0, 101, "52", "Haute-Marne"}, {0, 101, "976", "Mayotte"}, {1, 100, "52", "Marne"},
        {1, 100, "976", nullptr},      {2, 27, "VS", "Vallais"},    {3, 0, "01", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        // Clears what the preceding edition stored, so that this case begins as a first start.
        // Otherwise departments of two editions could mix and the count would mean nothing.
        std::filesystem::remove_all(Travail(""));
        etat.EditionCourante = c.edition;
        Demarre();
        EXPECT_EQ(Nombre<TLieuDepartement>(), c.nombre);
        const TLieuDepartement* departement = ParId<TLieuDepartement>(c.code);
        if (c.nom == nullptr) {
            EXPECT_EQ(departement, nullptr);
        } else {
            // A fatal check, because the next line dereferences the pointer. On failure it leaves
            // the whole test, so the editions that follow are not tried.
            ASSERT_NE(departement, nullptr);
            EXPECT_EQ(departement->GetDepartement(), c.nom);
        }
    }
}

// Starts from the standard lists and swaps a few records, so the rest of the seeding data stays as
// usual. The qualified call to the base is needed: an unqualified one would call this override
// again without end.
struct TTextesAnglais : ITextesReference {
    std::vector<std::string> ListeReference(TListeReference liste) const override {
        std::vector<std::string> items = ITextesReference::ListeReference(liste);
        for (std::string& item : items) {
            // The equals sign is part of the prefix, so that "F=" matches the record "F" alone and
            // not other identifiers beginning with that letter. The same holds for "IL1=" against
            // "IL1_" or "IL10".
            if (item.starts_with("F=")) item = "F=CodeAlpha=F;CodeNum=17;Intitule=France (FR);Nationalite=French";
            // The code 99 and the flag N differ on purpose from the stored 1 and true: the test
            // below expects the label to be taken over and these two values to be left alone.
            if (item.starts_with("IL1=")) item = "IL1=CodeInfractionInterne=99;DetectionAFaire=N;Intitule=Driving";
            if (item.starts_with("UE=")) item = "UE=Intitule=EU";
        }
        // The suffix "XX" matches no regulation, which gives the test a new family that cannot be
        // linked.
        if (liste == TListeReference::CodeInfractionInterne) items.push_back("IL98_XX=CodeInfractionInterne=98");
        return items;
    }
};

TEST_F(DataModuleGestionSystemeIDTest, AChangeOfLanguageBringsTranslatedLabels) {
    Demarre();
    const TTextesAnglais anglais;
    // The address of a local object is handed over, so it has to be withdrawn with nullptr before
    // the object goes out of scope. Withdrawing it before the restart below also makes that
    // restart use the standard texts.
    SetTextesReference(&anglais);
    module->SeedPaysDepartements();
    module->SeedReglementations();
    module->SeedInfractionListes();
    SetTextesReference(nullptr);
    EXPECT_EQ(ParId<TPays>("F")->GetIntitule(), "France (FR)");
    EXPECT_EQ(ParId<TPays>("F")->GetNationalite(), "French");
    EXPECT_EQ(ParId<TInfractionReglementation>("UE")->GetIntitule(), "EU");
    const TInfractionListe& conduite = *ParId<TInfractionListe>("IL1");
    EXPECT_EQ(conduite.GetIntitule(), "Driving");
    EXPECT_TRUE(conduite.GetDetectionAFaire());
    EXPECT_EQ(conduite.GetCodeInfractionInterne(), 1);
    EXPECT_EQ(ParId<TInfractionListe>("IL98_XX")->GetCodeInfractionInterne(), 98);

    // Takes the four regulations down to two. The families of a deleted regulation remain, with an
    // empty link, and the restart seeds the regulation again and links them back: "IL51_OTR1"
    // finds "OTR1", while "IL98_XX" still finds nothing.
    module->DeleteReglementationsOTR();
    EXPECT_EQ(Nombre<TInfractionReglementation>(), 2);
    EXPECT_EQ(ParId<TInfractionListe>("IL51_OTR1")->GetrInfractionReglementation(), nullptr);
    Redemarre();  // a family whose regulation is missing stays without one
    EXPECT_EQ(ParId<TInfractionListe>("IL98_XX")->GetrInfractionReglementation(), nullptr);
    EXPECT_EQ(ParId<TInfractionListe>("IL51_OTR1")->GetrInfractionReglementation(),
              ParId<TInfractionReglementation>("OTR1"));
}

struct TTextesFautifs : ITextesReference {
    std::vector<std::string> ListeReference(TListeReference liste) const override {
        // One country whose numeric code is not a number replaces the list, so the failure comes
        // at the country step and the other lists stay valid.
        if (liste == TListeReference::Pays) return {"F=CodeAlpha=F;CodeNum=dix-sept"};
        return ITextesReference::ListeReference(liste);
    }
};

TEST_F(DataModuleGestionSystemeIDTest, AnErrorIsShownAndEndsTheStartUpSteps) {
    // A valid infringement file is put in place to show that the steps after the error do not run:
    // it must still be there at the end, with no severity read from it.
    temp.WriteFile("exe/Infraction.REF", "G;1;Un\n");
    const TTextesFautifs fautifs;
    SetTextesReference(&fautifs);
    // Opening without the full start leaves the call to DataModuleCreate to the test, which needs
    // its result: false, with the error shown as a message and not thrown.
    Ouvre();
    EXPECT_FALSE(module->DataModuleCreate());
    SetTextesReference(nullptr);
    ASSERT_EQ(recus.Messages.size(), 1u);
    EXPECT_NE(recus.Messages[0].find("dix-sept"), std::string::npos);
    EXPECT_EQ(Nombre<TFDCType>(), 8);               // seeded before the error
    EXPECT_EQ(Nombre<TInfractionReglementation>(), 0);  // after it
    EXPECT_EQ(Nombre<TInfractionGravite>(), 0);
    EXPECT_EQ(Nombre<TFuseaux>(), 0);
    EXPECT_TRUE(std::filesystem::exists(Exe("Infraction.REF")));
}

TEST_F(DataModuleGestionSystemeIDTest, TheDefaultFileIsReadOnceAndMovedToADatedName) {
    // The byte E9 is "é" in the single-byte Western encoding, and the label is expected back as
    // UTF-8, so reading has to convert it. The case of the file name differs from "Infraction.REF"
    // to show that the search ignores it.
    temp.WriteFile("exe/INFRACTION.ref", "G;1;Gravit\xe9 un\r\nG;9;Neuf\r\nI;T;gravite=9\r\n");
    Demarre();
    EXPECT_EQ(ParId<TPays>("F")->GetIntitule(), "France");
    // Taken after the first file, so the count includes its severities and serves as the base for
    // the two readings below.
    const int gravites = Nombre<TInfractionGravite>();
    ASSERT_NE(ParCode<TInfractionGravite>(9), nullptr);
    EXPECT_EQ(ParCode<TInfractionGravite>(1)->GetIntitule(), "Gravité un");
    const std::vector<std::string> entrees = Entrees(Exe(""));
    ASSERT_EQ(entrees.size(), 1u);
    // The whole name has to match: the fixed spelling "Infraction", whatever the case of the
    // source file, then a dot and exactly twelve digits. A single entry in the folder shows that
    // the file was renamed and not copied.
    EXPECT_TRUE(std::regex_match(entrees[0], std::regex(R"(Infraction\.\d{12})"))) << entrees[0];

    // A file of comments and empty lines changes nothing and is moved as well.
    std::filesystem::remove(Exe(entrees[0]));
    temp.WriteFile("exe/Infraction.REF", "; rien\r\n\r\n   \r\n;\r\n");
    module->zemGestionInfraction();
    EXPECT_EQ(Nombre<TInfractionGravite>(), gravites);
    EXPECT_FALSE(std::filesystem::exists(Exe("Infraction.REF")));
    EXPECT_EQ(Entrees(Exe("")).size(), 1u);

    // A file whose reading stops stays where it is.
    temp.WriteFile("exe/Infraction.REF", "G;10;Dix\nG;x;Faux\n");
    // Lines take effect as they are read and are not undone: "G;10" is stored before "G;x" fails
    // to convert, hence one severity more than before although the call throws.
    EXPECT_THROW(module->zemGestionInfraction(), EConvertError);
    EXPECT_TRUE(std::filesystem::exists(Exe("Infraction.REF")));
    EXPECT_EQ(Nombre<TInfractionGravite>(), gravites + 1);
}

TEST_F(DataModuleGestionSystemeIDTest, SwissLanguageComplementAndNamedFilesStayInPlace) {
    etat.EditionCourante = 2;
    etat.Langue = "FRA";
    temp.WriteFile("exe/INFRACTION.FRA.REF", "G;1;Suisse\n");
    temp.WriteFile("exe/Infraction.REF", "G;2;Non lu en Suisse\n");
    // Found although its name on disk is in lower case and NomFichierComplement gives it in upper
    // case.
    temp.WriteFile("travail/infraction-c.fra.ref", "G;3;Compl\xe9ment\n");
    temp.WriteFile("autre/Mes infractions.REF", "G;4;Nomm\xe9\n");
    Demarre();
    EXPECT_EQ(module->NomFichierComplement(), Travail("INFRACTION-C.FRA.REF"));
    module->zemGestionInfraction(temp.File("autre/Mes infractions.REF"));
    // A named file that does not exist is passed over: no exception here, and no message by the
    // end of the test.
    module->zemGestionInfraction(temp.File("autre/absent.REF"));
    std::vector<std::string> intitules;
    for (const int code : {1, 2, 3, 4})
        intitules.push_back(ParCode<TInfractionGravite>(code)->GetIntitule());
    // 2 as the shipped reference has it: "Infraction.REF" is not read in the Swiss edition.
    EXPECT_EQ(intitules, (std::vector<std::string>{"Suisse", "5ème classe", "Complément", "Nommé"}));
    // The sort compares bytes, in which capitals come before small letters, so
    // "INFRACTION.FRA.REF" precedes "Infraction.REF". Both keep their names, unlike the default
    // file of the preceding test.
    EXPECT_EQ(Entrees(Exe("")), (std::vector<std::string>{"INFRACTION.FRA.REF", "Infraction.REF"}));
    EXPECT_TRUE(std::filesystem::exists(Travail("infraction-c.fra.ref")));
    EXPECT_TRUE(std::filesystem::exists(temp.File("autre/Mes infractions.REF")));
    EXPECT_TRUE(recus.Messages.empty());
}

TEST_F(DataModuleGestionSystemeIDTest, TheComplementFileCannotEmptyTheWorkstation) {
    // Of the four Z lines, the one for InfractionListe takes effect, which proves that the file
    // was read. The workstations, the session and the controller types keep their counts.
    temp.WriteFile("travail/INFRACTION-C..REF", "Z;Poste\nZ;Session\nZ;FDCType\nZ;InfractionListe\n");
    Demarre();
    EXPECT_EQ(Nombre<TPoste>(), 2);
    EXPECT_EQ(Nombre<TSession>(), 1);
    EXPECT_EQ(Nombre<TFDCType>(), 8);
    EXPECT_EQ(Nombre<TInfractionListe>(), 0);
}

TEST_F(DataModuleGestionSystemeIDTest, TimeZonesFollowTheWindowsTable) {
    Demarre();
    const TFuseaux* paris = nullptr;
    const TFuseaux* teheran = nullptr;
    for (const TFuseaux* fuseau : Reference().AllInstances<TFuseaux>()) {
        if (fuseau->GetID() == 105) paris = fuseau;
        if (fuseau->GetID() == 160) teheran = fuseau;
    }
    ASSERT_NE(paris, nullptr);
    EXPECT_EQ(paris->GetIntitule(), "(GMT+01:00) Bruxelles, Copenhague, Madrid, Paris");
    // The offset is in hours with the sign reversed from the label: GMT+01:00 is stored as -1, and
    // a zone three and a half hours ahead as -3.5.
    EXPECT_DOUBLE_EQ(paris->GetDecalage(), -1.0);
    EXPECT_TRUE(paris->GetGestionHeureEte());
    ASSERT_NE(teheran, nullptr);
    EXPECT_DOUBLE_EQ(teheran->GetDecalage(), -3.5);
    // Starting at -1 lets the first index be 0. The strict comparison then requires increasing
    // indexes, which also rules out duplicates.
    int precedent = -1;
    for (const TFuseauWindows& fuseau : FuseauxWindows()) {
        EXPECT_GT(fuseau.Index, precedent);
        precedent = fuseau.Index;
    }
}

TEST_F(DataModuleGestionSystemeIDTest, ExcludedInfringementsIgnoreCaseAndAreSavedEveryTime) {
    Demarre();
    const std::string fichier = persistance->NomFichierReference();
    // The start alone writes no reference file, so its presence in the loop comes from the update.
    EXPECT_FALSE(std::filesystem::exists(fichier));
    struct Case {
        const char* code;
        bool aDetecter;
        int exclusions;
    };
    // The cases build on one another: "abc" has nothing to remove, "ABC" adds an exclusion, "Abc"
    // is the same code and adds no second one, and "aBC" removes it, giving 0, 1, 1, 0.
    const Case cases[] = {{"abc", true, 0}, {"ABC", false, 1}, {"Abc", false, 1}, {"aBC", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Removed before each update so that a save shows even when the update changes nothing, as
        // in the first and third cases.
        std::filesystem::remove(fichier);
        module->UpdateInfractionADetecter(c.code, c.aDetecter);
        EXPECT_TRUE(std::filesystem::exists(fichier));
        EXPECT_EQ(Nombre<TInfractionListeANePasDetecter>(), c.exclusions);
        EXPECT_EQ(module->InfractionADetecter("abc"), c.exclusions == 0);
        EXPECT_EQ(module->InfractionADetecter("ABC"), c.exclusions == 0);
    }
    // A code with no exclusion stored is to be detected, even one that was not mentioned before.
    EXPECT_TRUE(module->InfractionADetecter("autre"));
}

}  // namespace
}  // namespace karvelon::testing
