// The main window's report connections over a control made through the model and its persistence
// and reopened in the program: two drivers whose generated cards ran through the readings link and
// the engine, a company, a vehicle, and a layout over the drivers, their infringements and the
// recap printed to a PDF through the runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "display/testing/GuiTest.h"
#include "engine/eu/uZemModuleInfraction.h"
#include "engine/frame/uZemModuleFactory.h"
#include "forms/Editions/uEditions.h"
#include "forms/driver/core/uRapportActiviteConducteur.h"
#include "forms/report/gui/uFormChoixNomFichierRapport.h"
#include "forms/report/uCatalogueRapport.h"
#include "model/company-control/testing/DossierEntreprise.h"
#include "model/control/BusinessClassesControle.h"
#include "model/control/uControleFormats.h"
#include "model/link/uLienZemBold.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"
#include "model/results/uRecapInfraction.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/main/tests/DossiersProgramme.h"
#include "shell/main/uFormMain.h"
#include "shell/main/uProgrammePrincipal.h"
#include "shell/main/uRapportsMain.h"
#include "shell/report/testing/PdfOutils.h"
#include "shell/report/uReportProject.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"

namespace karvelon::test_ConnexionsRapportTest {
namespace {

// The two outer bands follow each other, so the recap rows come after the last driver; the nested
// infringement band prints its rows under their own driver. The tests rely on the column order in
// the PDF text: the start left of the driver's name, NATINF left of Nombre.
const char* const kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<project code="CONDUCTEURS">
  <report name="Report1" orientation="portrait">
    <page name="Report1.Page1" size="A4" margins="10 10 10 10">
      <band kind="master" height="7" connection="RvBoldConnectionConducteurs">
        <field x="0" y="0" w="60" h="6" field="Nom"/>
        <field x="60" y="0" w="60" h="6" field="Prenom"/>
        <band kind="detail" height="6" connection="RvBoldConnectionInfraction">
          <field x="10" y="0" w="60" h="5" size="8" field="DebutLocal"/>
          <field x="70" y="0" w="60" h="5" size="8" field="RConducteur_nom"/>
        </band>
      </band>
      <band kind="master" height="6" connection="RvBoldConnection1">
        <field x="20" y="0" w="30" h="5" size="8" field="NATINF"/>
        <field x="50" y="0" w="20" h="5" size="8" field="Nombre"/>
      </band>
    </page>
  </report>
</project>
)";

// A driver card of days driven from 05:00 to 17:30 without a break.
std::vector<std::uint8_t> Carte(const std::string& nom, const std::string& numero, TDateTime premier) {
    karvelon::testing::TitulaireCarte titulaire;
    titulaire.Nom = nom;
    titulaire.Carte = numero;
    // Each pair is an activity code and the minute of the day it starts at: 300 is 05:00 and 1050
    // is 17:30, so code 3 runs for 750 minutes in one piece. A first day of 2 January gives the
    // 2nd to the 5th.
    std::vector<karvelon::testing::JourActivite> jours;
    for (int i = 0; i < 4; ++i)
        jours.push_back({premier + i, {{0, 0}, {3, 300}, {0, 1050}}, false});
    return karvelon::testing::CarteConducteur(titulaire, jours, {});
}

class ConnexionsRapportTest : public karvelon::testing::GuiTest {
protected:
    // The control is filled in one program, saved, and read back by a second one over the same
    // folder. It has to be on disk before the first start, which opens it. ASSERT macros return
    // from their function and cannot stand in a constructor, so they sit in the void helpers
    // called here; a fatal failure in one keeps gtest from running the test body.
    ConnexionsRapportTest() {
        EnregistreEditions();
        EnregistreFormesRapport();
        RegisterModuleInfractionEU();
        StockeControle();
        Demarre();
        Remplit();
        programme->Persistance().SaveControle();
        programme->Persistance().SaveReference();
        // Demarre assigns to this pointer, and an assignment builds the new program before it
        // destroys the old one. Without the reset, two programs would be alive over one folder.
        programme.reset();
        Demarre();
        // The EU counters are transient: counted again on the reopened control.
        for (TConducteur* conducteur : Controle().GetrConducteur())
            UpdateRecapInfractionEUConducteur(*conducteur);
        UpdateRecapInfractionEUControle(Controle(), nullptr);
    }
    ~ConnexionsRapportTest() override {
        // Remplit turns this mode on, and a failed ASSERT can leave it before the mode is turned
        // off again, so it is cleared here too.
        SetModeMiseAuPoint(false);
        GestionGlobal().Reinitialise();
        programme->Persistance().Controle().DiscardChanges();
        programme->Persistance().Reference().DiscardChanges();
        programme.reset();
    }

    void Demarre() {
        // Both starts get the folder StockeControle writes to, which is how the second program
        // finds what the first one saved.
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        programme = std::make_unique<TProgramme>(std::move(options));
        programme->FormMain().show();
        ProcessEvents();
    }
    void StockeControle() { karvelon::testing::StockeControle(temp.File("exe/"), "E75JD20240105140709X.XML"); }

    // One type per internal code of the EU rules, each with its own NATINF (in place of the
    // shipped ones).
    void TypesInfraction() {
        programme->Persistance().DeleteAllInstances("InfractionType");
        TModelSpace& reference = programme->Persistance().Reference();
        auto& ue = reference.Create<TInfractionReglementation>();
        ue.SetSystemeID("UE");
        // Codes 1 to 99 get NATINF 20001 to 20099, so no two types share a number and a recap line
        // can be recognised by its NATINF alone. Code 7 becomes "20007" with the short name "Type
        // 7".
        for (int code = 1; code < 100; ++code) {
            auto& type = reference.Create<TInfractionType>();
            type.SetrInfractionReglementation(&ue);
            type.SetCodeInfractionInterne(code);
            type.SetNATINF(std::to_string(20000 + code));
            type.SetNomReduit("Type " + std::to_string(code));
        }
    }

    // The driver's card through the readings link, then the engine over the control's period.
    void Analyse(TConducteur& conducteur, const std::vector<std::uint8_t>& octets) {
        // The source below only points to this stream, so the stream must live until FillLecture
        // has read it. No file of the name given to the source is written here.
        std::stringstream flux(std::string(octets.begin(), octets.end()));
        TzemSource1bFile source;
        source.TypeSourceBinaire = tsbStream;
        source.BinaryStream = &flux;
        source.binaryFileName = "C_" + conducteur.GetNom() + ".C1B";
        TzemAnalyse analyse;
        auto lecture = std::make_unique<TzemLecture>();
        TDateTime date = 0;
        ASSERT_TRUE(analyse.FillLecture(source, *lecture, date, 0, false));
        TLecture& stockee = conducteur.GetrLecture().AddNew();
        // The reading exists twice, as the analysed object and as the model's record. The
        // properties are copied before the analysed one is moved into the link, which leaves the
        // local pointer empty.
        CopyLecturePropsToBold(*lecture, stockee);
        stockee.SetSourceType("CC");
        TLinkZemBold& lien = conducteur.GetrLinkZemBold();
        lien.LiensLectures().Add(std::move(lecture), &stockee);
        conducteur.Remplissage(&analyse);
        // Dates count in days, and the period ends at the midnight that opens its last day. Adding
        // 1 moves the bound from 20 to 21 January 00:00, so the whole last day is covered.
        lien.InfractionSource().CalculInfraction(0, 0, Controle().GetDebutPeriodeControle(),
                                                 Controle().GetFinPeriodeControle() + 1);
    }

    // The period and the infringement types are in place before the drivers, since Analyse reads
    // the period from the control and the findings need the types. The recaps come last, when both
    // drivers have their infringements and flags.
    void Remplit() {
        TModelSpace& espace = programme->Persistance().Controle();
        TControle& c = Controle();
        c.SetNumeroBDC("42");
        c.SetLieuType(2);
        c.SetDebutPeriodeControle(EncodeDate(2024, 1, 1));
        c.SetFinPeriodeControle(EncodeDate(2024, 1, 20));
        TEntreprise& entreprise = espace.Create<TEntreprise>();
        entreprise.SetRaisonSociale("TRANSPORTS EXEMPLE");
        entreprise.SetTypeActivite(0);
        c.SetrEntreprise(&entreprise);
        TVehicule& vehicule = c.GetrVehicule().AddNew();
        vehicule.SetImmatriculation("AB-123-CD");
        vehicule.SetCTFreinage("NCT");
        vehicule.SetCTEchappement("COK");
        vehicule.SetCTFumee("NCO");
        vehicule.SetCTDirection("");
        vehicule.SetMDCirculationONU("NCO");
        TypesInfraction();
        SetModeMiseAuPoint(true);  // every finding is kept, with its type when it has one
        // BRAVO is created before ALPHA although the driver connection is expected to list ALPHA
        // first, so the connection's order can be told from the order of creation. The days lie
        // apart too: BRAVO drives from the 8th to the 11th, ALPHA from the 2nd to the 5th, all
        // inside the period.
        const std::pair<const char*, TDateTime> conducteurs[] = {{"BRAVO", EncodeDate(2024, 1, 8)},
                                                                 {"ALPHA", EncodeDate(2024, 1, 2)}};
        int numero = 0;
        for (const auto& [nom, premier] : conducteurs) {
            TConducteur& conducteur = c.GetrConducteur().AddNew();
            conducteur.SetNom(nom);
            conducteur.SetPrenom("Jean");
            conducteur.SetReglementation("UE");
            Analyse(conducteur, Carte(nom, "100000012345670" + std::to_string(++numero), premier));
            // The first infringement of each driver is not kept.
            ASSERT_GT(conducteur.GetrInfraction().Count(), 1) << nom;
            conducteur.GetrInfraction()[0]->SetFlagOk(false);
        }
        SetModeMiseAuPoint(false);
        const TModelSpace& reference = programme->Persistance().Reference();
        UpdateRecapInfraction(&c, nullptr, reference);
        UpdateRecapInfractionFlagNotOk(&c, reference);
        for (TConducteur* conducteur : c.GetrConducteur())
            UpdateRecapInfractionConducteur(conducteur, false, reference);
        GetPoste(programme->Persistance().Reference()).SetFDCNom("Brigade d'essai");
    }

    // The control is fetched from the main window at each call and not kept, because the
    // constructor replaces the whole program. Call it only while a program with an open control is
    // running.
    TControle& Controle() { return *dynamic_cast<TControle*>(programme->FormMain().HandleControle().Value()); }
    TConnexionsRapportMain& Connexions() { return *ConnexionsRapportMain(); }

    // The texts of a field, row by row.
    std::vector<std::string> Textes(const std::string& connexion, const std::string& champ) {
        // The connection is opened afresh at each call, so a value the test has just changed in
        // the model is read in its new state. The name must be one the catalogue knows.
        IReportConnection& c = *Connexions().Connexion(connexion);
        std::vector<std::string> textes;
        c.Open();
        for (c.First(); !c.Eof(); c.Next())
            textes.push_back(c.DisplayText(champ));
        c.Restore();
        return textes;
    }
    // Meant for connections with one row. Zero or several rows give a text such as "<2 lignes>",
    // so a failing comparison shows the row count instead of some row's value.
    std::string Texte(const std::string& connexion, const std::string& champ) {
        const std::vector<std::string> textes = Textes(connexion, champ);
        return textes.size() == 1 ? textes[0] : "<" + std::to_string(textes.size()) + " lignes>";
    }
    // Which picture a field shows on the first row: "coche", "vide", "ch1" to "ch4", or "?".
    std::string Image(const std::string& connexion, const std::string& champ) {
        TRvBoldConnection& c = *Connexions().ConnexionBold(connexion);
        c.Open();
        c.First();
        // The bytes are read before Restore, while the first row is current. Without a row they
        // are empty, and the answer is "?" unless a picture is empty itself.
        const std::vector<std::uint8_t> octets = c.Eof() ? std::vector<std::uint8_t>{} : c.ImageBytes(champ);
        c.Restore();
        // The connection carries the pictures as variables, compared here byte for byte. A missing
        // variable throws from at and one of another type from std::get, which gtest reports as a
        // failure.
        const auto egal = [&](const char* variable) { return std::get<TModelBlob>(c.Variables.at(variable)).Bytes == octets; };
        if (egal("varBmpChecked"))
            return "coche";
        if (egal("varBmpUnchecked"))
            return "vide";
        for (const char* k : {"1", "2", "3", "4"})
            if (egal((std::string("varCh") + k).c_str()))
                return std::string("ch") + k;
        return "?";
    }

    karvelon::testing::DossiersProgramme dossiers;
    karvelon::testing::TempFolder& temp = dossiers.temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    ModuleInfractionRegistrationGuard moduleEU{0};
    // Declared last so that it is the first member destroyed, before the guards and the folder, if
    // the constructor throws and the destructor body does not run.
    std::unique_ptr<TProgramme> programme;
};

TEST_F(ConnexionsRapportTest, TheMainWindowHoldsTheCatalogueOverItsCurrentControl) {
    ASSERT_NE(ConnexionsRapportMain(), nullptr);
    EXPECT_EQ(programme->FormMain().ConnexionsRapport(), ConnexionsRapportMain());
    EXPECT_EQ(Connexions().Noms().size(), 21u);
    EXPECT_EQ(Texte("RvBoldConnectionControle", "NumeroBDC"), "42");
    EXPECT_EQ(Textes("RvBoldConnectionConducteurs", "Nom"), (std::vector<std::string>{"ALPHA", "BRAVO"}));
    EXPECT_EQ(Texte("RvBoldConnection5", "FDCNom"), "Brigade d'essai");
}

TEST_F(ConnexionsRapportTest, VehicleTextsFollowThePlaceAndTheNumberOfVehicles) {
    TVehicule& premier = *Controle().GetrVehicule()[0];
    // Places 0 and 1 give an empty text, 2 and 3 the vehicle's own. The check after the loop that
    // this text is not empty keeps the two cases from looking alike.
    for (const int lieu : {0, 1, 2, 3}) {
        Controle().SetLieuType(lieu);
        EXPECT_EQ(Texte("RvBoldConnectionControle", "Vehicule1"), lieu > 1 ? premier.AsString() : "") << lieu;
    }
    EXPECT_FALSE(premier.AsString().empty());
    EXPECT_EQ(Texte("RvBoldConnectionControle", "Vehicule2"), "AB-123-CD");
    TVehicule& second = Controle().GetrVehicule().AddNew();
    EXPECT_EQ(Texte("RvBoldConnectionControle", "Vehicule2"), "+++");
    second.Delete();
    premier.Delete();
    EXPECT_EQ(Texte("RvBoldConnectionControle", "Vehicule2"), "???");
}

TEST_F(ConnexionsRapportTest, CheckBoxesOfTheVehicleAndTheCompany) {
    struct Cas {
        const char* connexion;
        const char* champ;
        const char* image;
    };
    const Cas cas[] = {
        {"RvBoldConnectionEntreprise", "Image_TitreCEMT", "vide"},
        {"RvBoldConnectionEntreprise", "Image_TitreAutre", "vide"},
        {"RvBoldConnectionEntreprise", "Image_Marchandises", "coche"},
        {"RvBoldConnectionVehicule", "ImageCT_010", "vide"},
        {"RvBoldConnectionVehicule", "ImageCT_011", "coche"},
        {"RvBoldConnectionVehicule", "ImageCT_012", "vide"},
        {"RvBoldConnectionVehicule", "CT1", "ch3"},
        {"RvBoldConnectionVehicule", "CT2", "ch2"},
        {"RvBoldConnectionVehicule", "CT3", "ch4"},
        {"RvBoldConnectionVehicule", "CT5", "ch1"},  // nothing said of the steering
        {"RvBoldConnectionVehicule_2", "ImageMD_121", "coche"},
        {"RvBoldConnectionVehicule", "ImageMD_120", "vide"},
        {"RvBoldConnection9", "ImageMD_121", "coche"},
        {"RvBoldConnectionControle", "InfractionPresente", "coche"},
        {"RvBoldConnectionControle", "InfractionNonPresente", "vide"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Image(c.connexion, c.champ), c.image) << c.connexion << " " << c.champ;
    // Without kept infringements.
    for (TRecapInfraction* ligne : Controle().GetrRecapInfraction().ToVector())
        ligne->Delete();
    // The loop deleted recap lines and left the drivers' infringements alone: the two boxes follow
    // the recap.
    EXPECT_EQ(Image("RvBoldConnectionControle", "InfractionPresente"), "vide");
    EXPECT_EQ(Image("RvBoldConnectionControle", "InfractionNonPresente"), "coche");
}

TEST_F(ConnexionsRapportTest, CountersAndTextsOfTheControlAndItsDrivers) {
    const TRecapInfractionEU& recap = *Controle().GetrRecapInfractionEU();
    // With a total of zero, the comparisons below could pass on counters that were not filled.
    ASSERT_GT(recap.GetnbTOTAL(), 0);
    EXPECT_EQ(Texte("RvBoldConnectionControle", "RRecapInfractionEU_nbB10"), std::to_string(recap.GetnbB10()));
    EXPECT_EQ(Texte("RvBoldConnectionControle", "RRecapInfractionEU_nbTOTAL"), std::to_string(recap.GetnbTOTAL()));
    std::vector<std::string> textes;
    int infractions = 0;
    // The expected texts are gathered by name, ALPHA first, to match the connection's order
    // whatever order the model holds the drivers in. The sum counts every infringement, including
    // the one per driver whose flag Remplit cleared.
    for (const char* nom : {"ALPHA", "BRAVO"}) {
        for (TConducteur* conducteur : Controle().GetrConducteur()) {
            if (conducteur->GetNom() != nom)
                continue;
            textes.push_back(conducteur->GetrRecapInfractionEU()->GetnbTOTAL_TXT());
            infractions += conducteur->GetrInfraction().Count();
        }
    }
    EXPECT_EQ(Textes("RvBoldConnectionConducteurs", "RRecapInfractionEU_nbTOTAL_TXT"), textes);
    EXPECT_EQ(Texte("RvBoldConnectionControle", "NombreInfractions"), std::to_string(infractions));
    EXPECT_EQ(Texte("RvBoldConnectionEntreprise", "TypeTransportStr"), "Marchandises");
    Controle().GetrEntreprise()->SetTypeActivite(1);
    EXPECT_EQ(Texte("RvBoldConnectionEntreprise", "TypeTransportStr"), "Voyageurs");
}

TEST_F(ConnexionsRapportTest, ALayoutPrintsEachDriversInfringementsAndTheRecapThroughTheRunner) {
    TReportProject projet("CONDUCTEURS", temp.WriteFile("CONDUCTEURS.xml", kLayout));
    TDemandeRapport demande;
    demande.Destination = drPdf;
    demande.TypeRapport = "Conducteurs";
    dialogs.Answer(mrNo);
    const std::string pdf = programme->FormMain().Rapports().ExecuteRapport(projet, demande);
    TakeMessages();
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(projet.Connexion("RvBoldConnectionConducteurs"), nullptr);  // bound for the run only
    const std::string texte = karvelon::testing::PdfTexte(pdf);
    // These positions split the text: ALPHA's rows lie between them, BRAVO's after the second. The
    // detail rows repeat only their own driver's name, so the first "BRAVO" is that driver's own
    // row.
    const std::size_t alpha = texte.find("ALPHA");
    const std::size_t bravo = texte.find("BRAVO");
    ASSERT_NE(alpha, std::string::npos);
    ASSERT_LT(alpha, bravo);
    for (TConducteur* conducteur : Controle().GetrConducteur()) {
        const bool premier = conducteur->GetNom() == "ALPHA";
        for (TInfraction* infraction : conducteur->GetrInfraction()) {
            const std::string debut = FormatDateTimeZem("ddddd t", infraction->GetDebutLocal(), CurrentZemFormatSettings());
            // The blank is the gap before the driver's name in the next column. It makes the match
            // end where the printed time ends, so a longer time text cannot pass for this one.
            const std::size_t position = texte.find(debut + " ");
            ASSERT_NE(position, std::string::npos) << debut;
            EXPECT_EQ(position > alpha && position < bravo, premier) << conducteur->GetNom() << " " << debut;
        }
    }
    ASSERT_GT(Controle().GetrRecapInfraction().Count(), 1);
    // The search starts at BRAVO's row and then at each line found, so a recap line printed ahead
    // of the one before it in the relation is not found and the assertion fails.
    std::size_t position = bravo;
    for (TRecapInfraction* ligne : Controle().GetrRecapInfraction()) {  // after the drivers, by NATINF
        const std::size_t trouvee = texte.find(ligne->GetEd_NATINF(), position);
        ASSERT_NE(trouvee, std::string::npos) << ligne->GetEd_NATINF();
        // The printed line from the NATINF to the line break is split at blanks: "20007 3" gives
        // natinf 20007 and nombre 3. On a last line without a break, substr stops at the end of
        // the text.
        std::istringstream rangee(texte.substr(trouvee, texte.find('\n', trouvee) - trouvee));
        std::string natinf, nombre;
        rangee >> natinf >> nombre;
        EXPECT_EQ(nombre, std::to_string(ligne->GetNombre())) << natinf;
        position = trouvee;
    }
}

// A driver's weeks and days under the driver's own row, as the driver form's reports print them.
const char* const kLayoutSemaines = R"(<?xml version="1.0" encoding="UTF-8"?>
<project code="SEMAINES">
  <report name="Report1" orientation="portrait">
    <page name="Report1.Page1" size="A4" margins="10 10 10 10">
      <band kind="title" height="7">
        <field x="0" y="0" w="60" h="6" connection="RvBoldConnectionConducteurs" field="Nom"/>
      </band>
      <band kind="master" height="7" connection="RvBoldConnection4">
        <field x="0" y="0" w="60" h="6" field="TXT_Conduite"/>
        <band kind="detail" height="6" connection="RvBoldConnection3">
          <field x="10" y="0" w="60" h="5" size="8" field="TXT_DateDebut"/>
        </band>
      </band>
    </page>
  </report>
</project>
)";

TEST_F(ConnexionsRapportTest, PlacedOnTheSecondDriverTheRunsReadItsRowAndItsWeeks) {
    TConducteur* bravo = nullptr;
    for (TConducteur* conducteur : Controle().GetrConducteur())
        if (conducteur->GetNom() == "BRAVO")
            bravo = conducteur;
    ASSERT_NE(bravo, nullptr);
    TRapportActivite rapport;
    // The day and the week are made by hand, so the printed texts are known in advance. Durations
    // are fractions of a day: 7.5 / 24 = 0.3125 is seven and a half hours.
    rapport.Jours.push_back({EncodeDateTime(2024, 1, 9, 6, 0), EncodeDateTime(2024, 1, 9, 16, 0), 7.5 / 24});
    rapport.Semaines.push_back({CleSemaine(EncodeDate(2024, 1, 9)), {0}, 7.5 / 24, 7.5 / 24});
    const std::vector<TRapportActiviteJour*> jours = CreeLignesRapportActivite(*bravo, rapport);
    // A control is not a row of the driver connection, so the placement is refused. A driver is,
    // and the connection then reads BRAVO although ALPHA comes first.
    EXPECT_FALSE(Connexions().PlaceSur("RvBoldConnectionConducteurs", Controle()));
    ASSERT_TRUE(Connexions().PlaceSur("RvBoldConnectionConducteurs", *bravo));
    EXPECT_EQ(Connexions().Connexion("RvBoldConnectionConducteurs")->DisplayText("Nom"), "BRAVO");
    // Both runs of a saved report, the preview's and the file's, read the same driver.
    TReportProject projet("SEMAINES", temp.WriteFile("SEMAINES.xml", kLayoutSemaines));
    TDemandeRapport demande;
    demande.Destination = drPdf;
    dialogs.Answer(mrNo);
    dialogs.Answer(mrNo);
    // Each run uses up one of the two answers. The second run shows that the placement outlives a
    // run: had the first one moved the connection back to its first row, ALPHA would be printed.
    for (int run = 0; run < 2; ++run) {
        const std::string texte = karvelon::testing::PdfTexte(programme->FormMain().Rapports().ExecuteRapport(projet, demande));
        for (const std::string& attendu : {std::string("BRAVO"), DureeText(7.5 / 24), DateText(EncodeDate(2024, 1, 9))})
            EXPECT_NE(texte.find(attendu), std::string::npos) << run << " " << attendu << "\n" << texte;
    }
    TakeMessages();
    SupprimeLignesJours(jours);
    EXPECT_TRUE(programme->Persistance().Controle().AllInstances<TRapportActiviteJour>().empty());
}

}  // namespace
}  // namespace karvelon::test_ConnexionsRapportTest
