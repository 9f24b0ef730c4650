// The control bulletin of each edition printed by the program's runner over a control made through
// the model, saved and reopened: its texts, the control's data through the report connections, and
// the end-time question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/testing/GuiTest.h"
#include "forms/Editions/uEditions.h"
#include "forms/report/gui/uFormChoixNomFichierRapport.h"
#include "forms/report/uCatalogueRapport.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"
#include "platform/SettingsStore.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uDialoguesSaisie.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormAncetreDetail.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/main/tests/DossiersProgramme.h"
#include "shell/main/uFormMain.h"
#include "shell/main/uProgrammePrincipal.h"
#include "shell/main/uRapportsMain.h"
#include "shell/report/testing/PdfOutils.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon::test_BulletinControleTest {
namespace {

class TApercuMuet final : public IPrevisualisation {
public:
    void Montre(const TRendu&, const TOptionsPrevisualisation& options) override { maximisee.push_back(options.Maximisee); }
    std::vector<bool> maximisee;
};

class TChoixPdf final : public IChoixNomFichierRapport {
public:
    std::optional<TChoixFichierRapport> Choisit(const std::string&, const std::string&, const std::string&) override {
        return TChoixFichierRapport{chemin, chemin + ".xml", false};
    }
    std::string chemin;
};

// The end-time form: records the preset time and answers with its own.
class TFormHeureFinFactice final : public TFormAncetreDetail, public IFormeHeureFinControle {
public:
    explicit TFormHeureFinFactice(QWidget* owner) : TFormAncetreDetail(owner) {}
    void SetHeureFin(TDateTime heure) override { presets.push_back(heure); }
    TDateTime GetHeureFin() const override { return EncodeTime(18, 45, 0, 0); }
    static inline std::vector<TDateTime> presets;
};

// Closes every modal form at once, as confirmed.
class TExecuteurImmediat final : public IExecuteurModal {
public:
    TResultatModal Execute(TFormAncetre&) override {
        ++executions;
        return TFormAncetreDetail::Valide;
    }
    int executions = 0;
};

class BulletinControleTest : public karvelon::testing::GuiTest {
protected:
    BulletinControleTest() {
        std::filesystem::create_directories(temp.File("export"));
        EnregistreEditions();
        EnregistreFormesRapport();
        StockeControle();
        Demarre();
        Remplit();
        programme->Persistance().SaveControle();
        programme->Persistance().SaveReference();
        programme.reset();
        Demarre();
        choix.chemin = temp.File("export/bulletin.pdf");
        SetChoixNomFichierRapport(&choix);
        SetEcrivainMetadonneesRapport(nullptr);
        programme->FormMain().Rapports().SetPrevisualisation(&apercu);
        TFormHeureFinFactice::presets.clear();
    }
    ~BulletinControleTest() override {
        EnregistreForme(kFormHeureFinControle, {});
        SetChoixNomFichierRapport(nullptr);
        SetHorlogeGlobale({});
        GestionGlobal().Reinitialise();
        programme->Persistance().Controle().DiscardChanges();
        programme->Persistance().Reference().DiscardChanges();
        programme.reset();
    }

    void Demarre() {
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        programme = std::make_unique<TProgramme>(std::move(options));
        programme->FormMain().show();
        ProcessEvents();
    }
    void StockeControle() {
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.File("exe/");
        TDataModulePersistance module(config);
        module.DataModuleCreate();
        module.SetControleFile("E75JD20240105140709X.XML");
        module.Controle().Activate();
        module.Controle().Create<TControle>();
        module.SaveControle();
        module.Controle().Deactivate();
    }
    TConducteur& Conducteur(const std::string& nom, const std::string& prenom) {
        TConducteur& conducteur = Controle().GetrConducteur().AddNew();
        conducteur.SetNom(nom);
        conducteur.SetPrenom(prenom);
        return conducteur;
    }
    void Remplit() {
        TModelSpace& espace = programme->Persistance().Controle();
        TControle& c = Controle();
        c.SetNumeroBDC("4711");
        c.SetLieuType(3);
        c.SetLieuCommune_Intitule("MONTELIMAR");
        c.SetLieuAire_Intitule("AIRE DU LAC");
        c.SetLieuVoie("A7");
        c.SetLieuDepartement_Code("26");
        c.SetControleur_Nom("MARTIN");
        c.SetControleur_Prenom("Paul");
        c.SetHeureFinControle(EncodeTime(11, 0, 0, 0));
        TEntreprise& entreprise = espace.Create<TEntreprise>();
        entreprise.SetRaisonSociale("TRANSPORTS EXEMPLE");
        c.SetrEntreprise(&entreprise);
        Conducteur("ALPHA", "Anne");
        c.SetrConducteurPrincipal(&Conducteur("ZULU", "Zoe"));
        Conducteur("ENTREPRISE", "Eve").SetisEntreprise(true);
        TVehicule& vehicule = c.GetrVehicule().AddNew();
        vehicule.SetImmatriculation("AB-123-CD");
        vehicule.SetTypeRemorque(1);
        const std::tuple<const char*, double, const char*, const char*> recaps[] = {
            {"11223", 90, "12", "PV"}, {"25544", 45, "7", "AF"}};
        for (const auto& [natinf, consignation, feuillet, suite] : recaps) {
            TRecapInfraction& recap = c.GetrRecapInfraction().AddNew();
            recap.SetNATINF(natinf);
            recap.SetNombre(1);
            recap.SetNature("Nature " + std::string(natinf));
            recap.SetConsignation(TCurrency::FromFloat(consignation));
            recap.SetNumeroFeuillet(feuillet);
            recap.SetPVouAF(suite);
        }
        TPoste& poste = GetPoste(programme->Persistance().Reference());
        poste.SetCheminExport(temp.File("export"));
    }
    void Parametres(const std::string& lignes) {
        ChargeFichierParams(temp.WriteFile("params.ini", "[PARAMS]\r\n" + lignes + "\r\n"));
    }
    static void Edition(int mode) {
        platform::SettingsStore store(platform::SettingsScope::User);
        store.OpenKey("Software\\Zem\\TORVA\\LANG", true);
        store.WriteInteger("ModeApplication", mode);
    }
    // Prints the bulletin to a saved PDF; its text.
    std::string Imprime() {
        Parametres("CP_RaveReportMode=2");
        std::filesystem::remove(choix.chemin);
        dialogs.Answer(mrYes);
        programme->FormMain().Rapports().RemplitRapportBulletinControle();
        TakeMessages();
        EXPECT_TRUE(std::filesystem::exists(choix.chemin));
        return karvelon::testing::PdfTexte(choix.chemin);
    }

    TControle& Controle() { return *dynamic_cast<TControle*>(programme->FormMain().HandleControle().Value()); }

    karvelon::testing::DossiersProgramme dossiers;
    karvelon::testing::TempFolder& temp = dossiers.temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    std::unique_ptr<TProgramme> programme;
    TApercuMuet apercu;
    TChoixPdf choix;
};

TEST_F(BulletinControleTest, TheStandardBulletinPrintsTheControlsDataWithTheMainDriverFirst) {
    const std::string texte = Imprime();
    EXPECT_EQ(apercu.maximisee, std::vector<bool>{true});
    for (const char* attendu : {"Bulletin de contrôle", "4711", "MARTIN", "TRANSPORTS EXEMPLE", "AB-123-CD", "11223",
                                "25544", "Consignation: 135€ (voir quittance N°7 N°12 )", "Procès-verbal/Amendes forfaitaires",
                                "MONTELIMAR Voie : A7 Dép. : 26"})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
    const std::size_t zulu = texte.find("ZULU");
    const std::size_t alpha = texte.find("ALPHA");
    ASSERT_NE(zulu, std::string::npos);
    EXPECT_LT(zulu, alpha);
    EXPECT_EQ(texte.find("ENTREPRISE"), std::string::npos);  // company drivers are left out
    // The connection reads the control's drivers again afterwards, by name.
    TConnexionsRapportMain& connexions = *ConnexionsRapportMain();
    IReportConnection& conducteurs = *connexions.Connexion("RvBoldConnectionConducteurs");
    conducteurs.Open();
    conducteurs.First();
    EXPECT_EQ(conducteurs.DisplayText("Nom"), "ALPHA");
    conducteurs.Restore();
}

TEST_F(BulletinControleTest, TheEndTimeIsAskedOnlyWhenSetToAndNotKnown) {
    EnregistreForme(kFormHeureFinControle, [](QWidget* owner) { return new TFormHeureFinFactice(owner); });
    TExecuteurImmediat executeur;
    SetExecuteurModal(&executeur);
    SetHorlogeGlobale([] { return EncodeDateTime(2024, 3, 13, 16, 30); });
    Parametres("CP_RaveReportMode=5");  // no run: only the steps before it
    const struct {
        bool reglage;
        TDateTime heure;
        bool demandee;
    } cas[] = {{false, 0, false}, {true, EncodeTime(11, 0, 0, 0), false}, {true, 0, true}};
    for (const auto& k : cas) {
        TFormHeureFinFactice::presets.clear();
        Parametres(std::string("CP_HeureFinControle=") + (k.reglage ? "1" : "0"));
        Controle().SetHeureFinControle(k.heure);
        programme->FormMain().Rapports().RemplitRapportBulletinControle();
        ASSERT_EQ(TFormHeureFinFactice::presets.size(), k.demandee ? 1u : 0u);
        if (k.demandee) {
            EXPECT_NEAR(TFormHeureFinFactice::presets[0], EncodeTime(16, 30, 0, 0), 1e-9);
            EXPECT_NEAR(Controle().GetHeureFinControle(), EncodeTime(18, 45, 0, 0), 1e-9);
        } else {
            EXPECT_NEAR(Controle().GetHeureFinControle(), k.heure, 1e-9);
        }
    }
    EXPECT_EQ(executeur.executions, 1);
    SetExecuteurModal(nullptr);
}

TEST_F(BulletinControleTest, TheImageFieldsOfTheControlCompanyAndVehicleByTheirNames) {
    TConnexionsRapportMain& connexions = *ConnexionsRapportMain();
    for (const char* nom : {"RvBoldConnectionControle", "RvBoldConnectionVehicule"})
        for (const auto& champ : connexions.ConnexionBold(nom)->BoldFieldDefs())
            champ->Enabled = false;
    Parametres("CP_RaveReportMode=5");
    programme->FormMain().Rapports().RemplitRapportBulletinControle();
    const auto active = [&](const char* connexion, const char* champ) {
        return connexions.ConnexionBold(connexion)->BoldFieldDefs().FindField(champ)->Enabled;
    };
    EXPECT_TRUE(active("RvBoldConnectionControle", "Image_Pesee"));
    EXPECT_FALSE(active("RvBoldConnectionControle", "NumeroBDC"));  // not an image: untouched
    bool ct = false;
    for (const auto& champ : connexions.ConnexionBold("RvBoldConnectionVehicule")->BoldFieldDefs()) {
        if (champ->FieldType() != bftImageBMP)
            continue;
        std::string nom = champ->FieldName();
        for (char& c : nom)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool eteint = nom.starts_with("IMAGECT_") || nom.starts_with("IMAGEMD_") || nom.starts_with("CT");
        ct = ct || eteint;
        EXPECT_EQ(champ->Enabled, !eteint) << champ->FieldName();
    }
    EXPECT_TRUE(ct);
}

TEST_F(BulletinControleTest, TheSwissFormsPrintTheListsTextsAndTheDownloadsOnlyInTheSecondVersion) {
    Edition(2);
    for (const bool sui2 : {false, true}) {
        Parametres(std::string("CP_BDC_SUI2=") + (sui2 ? "1" : "0") + "\r\nCP_RCF_CommuneAireLieu=1");
        const std::string texte = Imprime();
        for (const char* attendu : {"Roadside Check Form", "1. City, Area, Road", "MONTELIMAR, AIRE DU LAC, A7", "AB-123-CD",
                                    "remorque(s)", "ZULU", "11223", "Drivers signatures:"})
            EXPECT_NE(texte.find(attendu), std::string::npos) << sui2 << " " << attendu << "\n" << texte;
        EXPECT_EQ(texte.find("Last download") != std::string::npos, sui2) << texte;
    }
}

TEST_F(BulletinControleTest, TheControlActPrintsTheLanguageFilesLinesAndTheWorkstationsForce) {
    Edition(1);
    TFormLocalisationConst& textes = programme->Textes();
    ASSERT_TRUE(textes.TraduitLibelle("LabelSTitre1", "Акт за установяване"));
    ASSERT_TRUE(textes.TraduitLibelle("LabelSLigne01AKT", "Първи ред"));
    ASSERT_TRUE(textes.TraduitLibelle("LabelSLigne81AKT", "Последен ред"));
    TFDCType& force = programme->Persistance().Reference().Create<TFDCType>();
    force.SetIntitule("Полиция");
    GetPoste(programme->Persistance().Reference()).SetrFDCType(&force);
    const std::string texte = Imprime();
    for (const char* attendu : {"Акт за установяване", "Първи ред", "Последен ред", "Полиция", "4711", "AB-123-CD", "ZULU"})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
    EXPECT_NE(karvelon::testing::PdfFonts(choix.chemin).find("DejaVu"), std::string::npos);
}

}  // namespace
}  // namespace karvelon::test_BulletinControleTest
