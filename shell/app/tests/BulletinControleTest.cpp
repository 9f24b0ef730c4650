// The control bulletin of each edition and the control form's reports printed by the program's
// runner over a control made through the model, saved and reopened: their texts, the control's data
// through the report connections, and the end-time question.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "display/testing/GuiTest.h"
#include "forms/Editions/uEditions.h"
#include "forms/control/uFormControle.h"
#include "model/control/uControleServices.h"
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

// Shows nothing and keeps the maximised flag of each call, so a test can tell how many previews
// were asked for and how.
class TApercuMuet final : public IPrevisualisation {
public:
    void Montre(const TRendu&, const TOptionsPrevisualisation& options) override { maximisee.push_back(options.Maximisee); }
    std::vector<bool> maximisee;
};

// The saved PDF goes to chemin, or with a number to one file per run.
class TChoixPdf final : public IChoixNomFichierRapport {
public:
    // The number goes in before the last four characters, so chemin must end in an extension such
    // as .pdf: bulletin.pdf gives bulletin0.pdf, then bulletin1.pdf. It is the count of files
    // chosen so far, so clearing choisis starts again at 0.
    std::optional<TChoixFichierRapport> Choisit(const std::string&, const std::string&, const std::string&) override {
        std::string fichier = chemin;
        if (numerotes)
            fichier.insert(fichier.size() - 4, std::to_string(choisis.size()));
        choisis.push_back(fichier);
        return TChoixFichierRapport{fichier, fichier + ".xml", false};
    }
    std::string chemin;
    bool numerotes = false;
    std::vector<std::string> choisis;
};

// Draws each infringement as a small picture of its own colour.
class TFormesImages final : public IControleFormes {
public:
    std::optional<TModelBlob> CreateBitmapInfraction(const TInfraction& infraction) const override {
        QImage image(40, 20, QImage::Format_RGB32);
        // The hue comes from a hash of the title, cut to 0-359, so the same title gives the same
        // colour within a run.
        image.fill(QColor::fromHsv(static_cast<int>(std::hash<std::string>{}(infraction.GetIntitule()) % 360), 200, 200));
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        image.save(&tampon, "BMP");
        return TModelBlob{{octets.begin(), octets.end()}};
    }
};

// The end-time form: records the preset time and answers with its own.
class TFormHeureFinFactice final : public TFormAncetreDetail, public IFormeHeureFinControle {
public:
    explicit TFormHeureFinFactice(QWidget* owner) : TFormAncetreDetail(owner) {}
    void SetHeureFin(TDateTime heure) override { presets.push_back(heure); }
    // Differs from the 16:30 of the test's clock, so the form's answer can be told from the time
    // it was preset with.
    TDateTime GetHeureFin() const override { return EncodeTime(18, 45, 0, 0); }
    // Static because the form is made through the registry and the test holds no pointer to it. It
    // outlives a test, so it is cleared before use.
    static inline std::vector<TDateTime> presets;
};

// Closes every modal form at once, as confirmed.
class TExecuteurImmediat final : public IExecuteurModal {
public:
    // The form is not shown; the count tells whether one was run at all.
    TResultatModal Execute(TFormAncetre&) override {
        ++executions;
        return TFormAncetreDetail::Valide;
    }
    int executions = 0;
};

// Starts the program on a stored control, fills and saves it, then starts a second program on the
// same folders, so the tests print data that has been through saving and loading. They change
// settings and model as they need, and the destructor takes back the global hooks.
class BulletinControleTest : public karvelon::testing::GuiTest {
protected:
    BulletinControleTest() {
        std::filesystem::create_directories(temp.File("export"));
        // Registered before the program starts, in the same order as in the main program.
        EnregistreEditions();
        EnregistreFormesRapport();
        StockeControle();
        Demarre();
        Remplit();
        // The data lies in two spaces, the control and the reference data with the workstation, so
        // both are saved before the first program is closed.
        programme->Persistance().SaveControle();
        programme->Persistance().SaveReference();
        programme.reset();
        Demarre();
        choix.chemin = temp.File("export/bulletin.pdf");
        // choix and apercu are handed over by address and must outlive their use: the destructor
        // withdraws the first and ends the program before the second goes.
        SetChoixNomFichierRapport(&choix);
        SetEcrivainMetadonneesRapport(nullptr);
        programme->FormMain().Rapports().SetPrevisualisation(&apercu);
        TFormHeureFinFactice::presets.clear();
    }
    ~BulletinControleTest() override {
        // An empty factory replaces the test form that the end-time test registers.
        EnregistreForme(kFormHeureFinControle, {});
        SetChoixNomFichierRapport(nullptr);
        SetHorlogeGlobale({});
        GestionGlobal().Reinitialise();
        // Tests leave edits in these spaces; they are dropped before the program ends.
        programme->Persistance().Controle().DiscardChanges();
        programme->Persistance().Reference().DiscardChanges();
        // programme is declared before apercu, so left to the members' own order it would be
        // destroyed after the preview it was given.
        programme.reset();
    }

    // An earlier program must be reset first: the assignment builds the new one before it would
    // destroy the old one.
    void Demarre() {
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        programme = std::make_unique<TProgramme>(std::move(options));
        programme->FormMain().show();
        ProcessEvents();
    }
    // Qualified because this member hides the helper of the same name.
    void StockeControle() { karvelon::testing::StockeControle(temp.File("exe/"), "E75JD20240105140709X.XML"); }
    // Adds a driver to the open control; making it the main driver or a company driver is left to
    // the caller.
    TConducteur& Conducteur(const std::string& nom, const std::string& prenom) {
        TConducteur& conducteur = Controle().GetrConducteur().AddNew();
        conducteur.SetNom(nom);
        conducteur.SetPrenom(prenom);
        return conducteur;
    }
    // The values are picked so that the printing rules show: ALPHA is added before ZULU although
    // ZULU is the main driver, and ENTREPRISE is marked as a company driver, which the bulletin
    // must leave out.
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
        // Deposits of 90 and 45 make the printed 135; the receipts are added as 12 then 7 but
        // expected as 7 then 12.
        const std::tuple<const char*, double, const char*, const char*> recaps[] = {
            {"11223", 90, "12", "PV"}, {"25544", 45, "7", "AF"}};
        // ZULU's three run against date order, 9, 6 and 4 March, so a report in start order has to
        // sort them. Three of the four are kept; the one of 6 March is not.
        const std::tuple<TConducteur*, const char*, int, bool, const char*> infractions[] = {
            {c.GetrConducteurPrincipal(), "Conduite journaliere prolongee", 9, true, "D20"},
            {c.GetrConducteurPrincipal(), "Pause non prise", 6, false, "D21"},
            {c.GetrConducteurPrincipal(), "Repos journalier reduit", 4, true, "H4"},
            {c.GetrConducteur()[0], "Repos hebdomadaire manquant", 5, true, "I2"}};
        for (const auto& [conducteur, intitule, jour, retenue, code] : infractions) {
            TInfraction& infraction = conducteur->GetrInfraction().AddNew();
            infraction.SetIntitule(intitule);
            infraction.SetDebut(EncodeDateTime(2024, 3, jour, 8, 0));
            infraction.SetFlagOk(retenue);
            infraction.SetCodeInf_EU(code);
        }
        for (const auto& [natinf, consignation, feuillet, suite] : recaps) {
            TRecapInfraction& recap = c.GetrRecapInfraction().AddNew();
            recap.SetNATINF(natinf);
            recap.SetNombre(1);
            recap.SetNature("Nature " + std::string(natinf));
            recap.SetConsignation(TCurrency::FromFloat(consignation));
            recap.SetNumeroFeuillet(feuillet);
            recap.SetPVouAF(suite);
        }
        // The workstation lives in the reference space, not in the control.
        TPoste& poste = GetPoste(programme->Persistance().Reference());
        poste.SetCheminExport(temp.File("export"));
    }
    // Each call writes the file anew with just these lines. The Swiss test counts on earlier
    // settings staying loaded: it loads CP_BDC_SUI2, then Imprime loads a file holding
    // CP_RaveReportMode alone.
    void Parametres(const std::string& lignes) {
        ChargeFichierParams(temp.WriteFile("params.ini", "[PARAMS]\r\n" + lignes + "\r\n"));
    }
    // Written to the user's settings while the program runs and expected to take effect at the
    // next print: the tests use 2 for the Swiss forms and 1 for the Bulgarian texts.
    static void Edition(int mode) {
        platform::SettingsStore store(platform::SettingsScope::User);
        store.OpenKey("Software\\Zem\\TORVA\\LANG", true);
        store.WriteInteger("ModeApplication", mode);
    }
    // Prints the bulletin to a saved PDF; its text.
    std::string Imprime() {
        Parametres("CP_RaveReportMode=2");
        // An older PDF at the same path would satisfy the check below even if this run wrote none.
        std::filesystem::remove(choix.chemin);
        // Queued ahead, since the question comes up inside the call that prints.
        dialogs.Answer(mrYes);
        programme->FormMain().Rapports().RemplitRapportBulletinControle();
        TakeMessages();
        EXPECT_TRUE(std::filesystem::exists(choix.chemin));
        return karvelon::testing::PdfTexte(choix.chemin);
    }

    // Runs a report action with destination 2, each save answered Yes; the text of each PDF.
    std::vector<std::string> ImprimeRapports(const std::function<void()>& action, int runs) {
        Parametres("CP_RaveReportMode=2");
        choix.numerotes = true;
        // Numbering restarts at 0, so a second call in one test writes to bulletin0.pdf again; a
        // caller that needs the earlier file must move it first.
        choix.choisis.clear();
        for (int i = 0; i < runs; ++i)
            dialogs.Answer(mrYes);
        action();
        TakeMessages();
        std::vector<std::string> textes;
        for (const std::string& fichier : choix.choisis)
            textes.push_back(karvelon::testing::PdfTexte(fichier));
        // A wrong count does not stop the helper, so callers check the size or use at() before
        // they read a text.
        EXPECT_EQ(textes.size(), static_cast<std::size_t>(runs));
        return textes;
    }
    // The pictures of a PDF listed by pdfimages.
    static int Images(const std::string& pdf) {
        // Counts filled lines from -2 up: two headings and three pictures give 3.
        std::istringstream liste(karvelon::testing::PdfImages(pdf));
        std::string ligne;
        int n = -2;  // two heading lines
        while (std::getline(liste, ligne))
            n += !ligne.empty();
        return n;
    }
    // Each text is looked for from the place of the one before, so the order is checked while
    // other text may stand between.
    static void Ordonnes(const std::string& texte, const std::vector<std::string>& attendus) {
        std::size_t avant = 0;
        for (const std::string& attendu : attendus) {
            const std::size_t ici = texte.find(attendu, avant);
            // ASSERT leaves this helper only; the calling test goes on.
            ASSERT_NE(ici, std::string::npos) << attendu << "\n" << texte;
            avant = ici;
        }
    }

    // Looked up on each call, as a reference kept from the first program would dangle after the
    // restart. A control must be open, since the result of the cast is dereferenced at once.
    TControle& Controle() { return *dynamic_cast<TControle*>(programme->FormMain().HandleControle().Value()); }

    karvelon::testing::DossiersProgramme dossiers;
    // Refers into dossiers, so it must stay declared after it.
    karvelon::testing::TempFolder& temp = dossiers.temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    std::unique_ptr<TProgramme> programme;
    TApercuMuet apercu;
    TChoixPdf choix;
};

TEST_F(BulletinControleTest, TheStandardBulletinPrintsTheControlsDataWithTheMainDriverFirst) {
    const std::string texte = Imprime();
    // Exactly one preview was asked for, maximised.
    EXPECT_EQ(apercu.maximisee, std::vector<bool>{true});
    for (const char* attendu : {"Bulletin de contrôle", "4711", "MARTIN", "TRANSPORTS EXEMPLE", "AB-123-CD", "11223",
                                "25544", "Consignation: 135€ (voir quittance N°7 N°12 )", "Procès-verbal/Amendes forfaitaires",
                                "MONTELIMAR Voie : A7 Dép. : 26"})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
    // ALPHA comes first both by name and by entry, so ZULU can stand ahead of it only as the main
    // driver.
    const std::size_t zulu = texte.find("ZULU");
    const std::size_t alpha = texte.find("ALPHA");
    ASSERT_NE(zulu, std::string::npos);
    EXPECT_LT(zulu, alpha);
    EXPECT_EQ(texte.find("ENTREPRISE"), std::string::npos);  // company drivers are left out
    // The connection reads the control's drivers again afterwards, by name.
    TConnexionsRapportMain& connexions = *ConnexionsRapportMain();
    IReportConnection& conducteurs = *connexions.Connexion("RvBoldConnectionConducteurs");
    // The bulletin's order must not stick to the connection: opened on its own, it starts with
    // ALPHA.
    conducteurs.Open();
    conducteurs.First();
    EXPECT_EQ(conducteurs.DisplayText("Nom"), "ALPHA");
    conducteurs.Restore();
}

TEST_F(BulletinControleTest, TheEndTimeIsAskedOnlyWhenSetToAndNotKnown) {
    EnregistreForme(kFormHeureFinControle, [](QWidget* owner) { return new TFormHeureFinFactice(owner); });
    TExecuteurImmediat executeur;
    SetExecuteurModal(&executeur);
    // A fixed clock; the form must be preset with its time of day, 16:30, without the date.
    SetHorlogeGlobale([] { return EncodeDateTime(2024, 3, 13, 16, 30); });
    Parametres("CP_RaveReportMode=5");  // no run: only the steps before it
    // A time of 0 stands for not known, so of the three cases just the last one asks: setting on
    // and no time.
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
            // Times are fractions of a day, so 1e-9 is less than a tenth of a millisecond.
            EXPECT_NEAR(TFormHeureFinFactice::presets[0], EncodeTime(16, 30, 0, 0), 1e-9);
            EXPECT_NEAR(Controle().GetHeureFinControle(), EncodeTime(18, 45, 0, 0), 1e-9);
        } else {
            EXPECT_NEAR(Controle().GetHeureFinControle(), k.heure, 1e-9);
        }
    }
    EXPECT_EQ(executeur.executions, 1);
    // executeur is local, so its address is withdrawn before it goes.
    SetExecuteurModal(nullptr);
}

TEST_F(BulletinControleTest, TheImageFieldsOfTheControlCompanyAndVehicleByTheirNames) {
    TConnexionsRapportMain& connexions = *ConnexionsRapportMain();
    // Switched off first, so a field found on afterwards was switched on by the bulletin.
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
    // Set once a field that must stay off has been seen; without it the loop could pass on a
    // connection that has none.
    bool ct = false;
    for (const auto& champ : connexions.ConnexionBold("RvBoldConnectionVehicule")->BoldFieldDefs()) {
        if (champ->FieldType() != bftImageBMP)
            continue;
        // Upper-cased so that the prefixes match whatever the case of the field name; toupper
        // needs a value in the unsigned char range.
        std::string nom = champ->FieldName();
        for (char& c : nom)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Image fields starting with one of these three prefixes must stay off; the other image
        // fields must be on.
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
        // Compared with sui2, so the text must be there in the second version and absent from the
        // first.
        EXPECT_EQ(texte.find("Last download") != std::string::npos, sui2) << texte;
    }
}

TEST_F(BulletinControleTest, TheControlActPrintsTheLanguageFilesLinesAndTheWorkstationsForce) {
    Edition(1);
    TFormLocalisationConst& textes = programme->Textes();
    // Asserted, as the checks on the print look for these very texts.
    ASSERT_TRUE(textes.TraduitLibelle("LabelSTitre1", "Акт за установяване"));
    ASSERT_TRUE(textes.TraduitLibelle("LabelSLigne01AKT", "Първи ред"));
    ASSERT_TRUE(textes.TraduitLibelle("LabelSLigne81AKT", "Последен ред"));
    TFDCType& force = programme->Persistance().Reference().Create<TFDCType>();
    force.SetIntitule("Полиция");
    // The force reaches the print through the workstation, so creating it is not enough.
    GetPoste(programme->Persistance().Reference()).SetrFDCType(&force);
    const std::string texte = Imprime();
    for (const char* attendu : {"Акт за установяване", "Първи ред", "Последен ред", "Полиция", "4711", "AB-123-CD", "ZULU"})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
    // The Cyrillic texts need a font with those letters; the PDF must name a DejaVu one.
    EXPECT_NE(karvelon::testing::PdfFonts(choix.chemin).find("DejaVu"), std::string::npos);
}

// The control form's reports.
TEST_F(BulletinControleTest, TheCompanyReportListsTheKeptInfringementsInStartOrderWithTheirPictures) {
    TFormesImages dessins;
    // dessins supplies the pictures and is local, so it is withdrawn at the end of the test.
    SetControleFormes(&dessins);
    GetDictionnaire().SetValueString("DATEGRAVITEEU", "01012000");  // the pictures come with the gravities
    TFormControle forme;
    std::vector<std::string> pdfs;
    for (const bool images : {false, true}) {
        const std::vector<std::string> textes = ImprimeRapports([&] { forme.ImprimeResumeInfractions(images); }, 1);
        ASSERT_EQ(textes.size(), 1u);
        const std::string& texte = textes[0];
        for (const char* attendu : {"Rapport d'infractions entreprise", "Bulletin n°", "4711", "TRANSPORTS EXEMPLE"})
            EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
        EXPECT_EQ(texte.find("RecapComplet"), std::string::npos) << texte;
        // By driver name first, then by start: ALPHA's 5 March stands before ZULU's 4 and 9 March.
        Ordonnes(texte, {"ALPHA", "Repos hebdomadaire manquant", "ZULU", "Repos journalier reduit",
                         "Conduite journaliere prolongee"});
        EXPECT_EQ(texte.find("Pause non prise"), std::string::npos);
        // The control must not keep this flag set after a run, not even after the one with
        // pictures.
        EXPECT_FALSE(Controle().GetRapportAvecGraphique());
        // The next run writes bulletin0.pdf again, so this one is renamed to keep both for the
        // comparison.
        pdfs.push_back(choix.choisis[0] + (images ? ".images" : ".sans"));
        std::filesystem::rename(choix.choisis[0], pdfs.back());
    }
    // Taking the difference leaves out pictures that both PDFs hold.
    EXPECT_EQ(Images(pdfs[1]), Images(pdfs[0]) + 3);  // one per kept infringement
    SetControleFormes(nullptr);
}

TEST_F(BulletinControleTest, TheSummaryTablesPrintTheirTitlesAndEachDriversCountsByCode) {
    TFormControle forme;
    // One click prints three tables, so three saves are answered.
    const std::vector<std::string> textes = ImprimeRapports([&] { forme.BitBtnTableauResumeClick(); }, 3);
    ASSERT_EQ(textes.size(), 3u);
    for (const std::string& texte : textes) {
        EXPECT_NE(texte.find("Rapport d'infractions"), std::string::npos) << texte;
        Ordonnes(texte, {"ALPHA", "ZULU"});
    }
    // These headings tell the tables apart and fix the order in which they are printed.
    EXPECT_NE(textes[0].find("CJ > 9"), std::string::npos) << textes[0];
    EXPECT_NE(textes[1].find("Abs. Tachy."), std::string::npos) << textes[1];
    // ZULU: D20 and H4 kept (D21 not); ALPHA: I2. The control's totals follow.
    Ordonnes(textes[1], {"ZULU", "D20", "1", "D21", "H4", "1"});
    Ordonnes(textes[2], {"ALPHA", "I2", "1"});
    // D20 and H4 of ZULU and I2 of ALPHA; D21 is not counted.
    EXPECT_EQ(Controle().GetrRecapInfractionEU()->GetnbTOTAL(), 3);
}

TEST_F(BulletinControleTest, TheDangerousGoodsSheetPrintsTheListOrTheBulgarianTexts) {
    TPoste& poste = GetPoste(programme->Persistance().Reference());
    // Set after the restart and not saved, so the sheet must take these from the open reference
    // space.
    poste.SetFDCNom("BRIGADE DU LAC");
    poste.SetFDCVille("MONTELIMAR");
    TFormControle forme;
    std::string texte = ImprimeRapports([&] { forme.BitBtnMDCTClick(); }, 1).at(0);
    for (const char* attendu : {"Bulletin de contrôle n°", "Consignes écrites", "Signature de l'agent", "BRIGADE DU LAC",
                                "MONTELIMAR", "Paul MARTIN", "AB-123-CD", "4711"})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
    // The same form prints again after the change of edition, so the texts must be chosen at
    // printing and not when the form is created.
    Edition(1);
    TFormLocalisationConst& textes = programme->Textes();
    ASSERT_TRUE(textes.TraduitLibelle("LabelRapport_MD_BGR_Titre1", "Протокол за контрол"));
    ASSERT_TRUE(textes.TraduitLibelle("LabelRapport_MD_GRP3", "Група 3"));
    texte = ImprimeRapports([&] { forme.BitBtnMDCTClick(); }, 1).at(0);
    for (const char* attendu : {"Протокол за контрол", "Група 3", "AB-123-CD"})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
}

}  // namespace
}  // namespace karvelon::test_BulletinControleTest
