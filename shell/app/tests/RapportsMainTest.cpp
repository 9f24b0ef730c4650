// The report runner: destinations, the PDF export with its metadata, the produced files, the logo,
// the titles, and the list reports run through the main window.
#include "shell/main/uRapportsMain.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <pugixml.hpp>
#include <gtest/gtest.h>

#include "display/testing/GuiTest.h"
#include "forms/Editions/uEditions.h"
#include "forms/report/gui/uFormChoixNomFichierRapport.h"
#include "forms/report/rvBoldCon.h"
#include "forms/report/uReportXmlMetadata.h"
#include "shell/forms/uExecuteurModal.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"
#include "platform/FileOps.h"
#include "platform/SettingsStore.h"
#include "platform/InstanceLock.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/main/uFormMain.h"
#include "shell/main/uProgrammePrincipal.h"
#include "shell/report/testing/PdfOutils.h"
#include "shell/report/uMiseEnPage.h"
#include "shell/report/uReportConnection.h"
#include "shell/report/uReportProject.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_RapportsMainTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using karvelon::testing::PdfPages;
using karvelon::testing::PdfTexte;

// Checks where a report goes once the runner has it: the preview, a snapshot viewer, or a PDF with
// its metadata. The recorders here stand in for the preview, the file name dialog and the metadata
// writer, and keep what they are given for the assertions. The fixture has two runners: its own,
// whose hooks are replaced by lambdas, and the main window's, reached through
// GetServicesRapports() for the list reports. Both use the dialog and the metadata writer
// installed globally, while each needs its own preview. The last fixture swaps the recorders for
// the registered dialog and writer.
class TApercuEnregistre final : public IPrevisualisation {
public:
    void Montre(const TRendu& rendu, const TOptionsPrevisualisation& options) override {
        rendus.push_back(rendu);
        this->options.push_back(options);
    }
    std::vector<TRendu> rendus;
    std::vector<TOptionsPrevisualisation> options;
};

// Answers the file name request with whatever the test has put in reponse; left unset, it gives no
// file. Each request is kept as "prefix|suffix|folder", for example "42_0_|.pdf|" followed by the
// export folder.
class TChoixFactice final : public IChoixNomFichierRapport {
public:
    std::optional<TChoixFichierRapport> Choisit(const std::string& prefixe, const std::string& suffixe,
                                                const std::string& repertoire) override {
        demandes.push_back(prefixe + "|" + suffixe + "|" + repertoire);
        return reponse;
    }
    std::optional<TChoixFichierRapport> reponse;
    std::vector<std::string> demandes;
};

// Writes a small file at the requested path besides recording the data, so the listing of the
// export folder shows whether the metadata step was reached.
class TEcrivainFactice final : public IEcrivainMetadonneesRapport {
public:
    void Ecrit(const TMetadonneesRapport& m) override {
        ecrits.push_back(m);
        platform::WriteFileAtomic(m.CheminXml, "<rapport numero=\"" + m.NumeroControle + "\"/>");
    }
    std::vector<TMetadonneesRapport> ecrits;
};

class RapportsMainTest : public karvelon::testing::GuiTest {
protected:
    RapportsMainTest() {
        std::filesystem::create_directories(temp.File("travail"));
        std::filesystem::create_directories(temp.File("exe"));
        std::filesystem::create_directories(temp.File("export"));
        SetRepertoireTravail(temp.File("travail/"));
        platform::SetSettingsStorePath(platform::SettingsScope::User, temp.File("user/registry.ini"));
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, temp.File("machine/registry.ini"));
        platform::SetRuntimeFolder(temp.File("run"));
        SetNomProgramme("Karvelon");
        EnregistreEditions();
        // The control file must exist before the program starts, since Controle() expects the main
        // window to have a control open.
        StockeControle();
        programme = std::make_unique<TProgramme>(TOptionsDemarrage{.RepertoireExecutable = temp.File("exe/")});
        programme->FormMain().show();
        ProcessEvents();
        // Fills the model of the running program, so these values are not in the stored file,
        // which holds a blank control.
        Remplit();
        SetChoixNomFichierRapport(&choix);
        SetEcrivainMetadonneesRapport(&ecrivain);
        TConfigRapportsMain config;
        config.Textes = &programme->Textes();
        config.RepertoireExecutable = temp.File("exe/");
        // The lambda reads the member when it is called, so a test can change the logo after the
        // runner has been made.
        config.ReportLogoJpeg = [this] { return logo; };
        config.OuvreDocument = [this](const std::filesystem::path& p) { ouverts.push_back(p.string()); };
        // Records the start and reports success without launching anything, so the viewer file of
        // the test is not executed.
        config.DemarreVisionneuse = [this](const platform::ProcessStart& s) {
            demarrages.push_back(s);
            return true;
        };
        // A file counts as locked when the test has listed it in verrous or when the real check
        // says so. That lets a test simulate an open viewer.
        config.Verrouille = [this](const std::string& f) { return verrous.contains(f) || FichierVerrouille(f); };
        rapports = std::make_unique<TRapportsMain>(std::move(config));
        rapports->SetPrevisualisation(&apercu);
        rapports->MajTitresRave();
    }
    // The runner goes first, as it points to the program's texts, the preview and the row
    // connection. The global hooks are cleared next, the current driver is forgotten before the
    // model that owns it is destroyed, and the settings paths are put back to empty at the end.
    ~RapportsMainTest() override {
        rapports.reset();
        SetChoixNomFichierRapport(nullptr);
        SetEcrivainMetadonneesRapport(nullptr);
        GestionGlobal().Reinitialise();
        programme->Persistance().Controle().DiscardChanges();
        programme->Persistance().Reference().DiscardChanges();
        programme.reset();
        SetNomProgramme("");
        platform::SetRuntimeFolder({});
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, {});
        platform::SetSettingsStorePath(platform::SettingsScope::User, {});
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

    // The open control, its company and driver, the workstation's export folder.
    void Remplit() {
        TControle& c = Controle();
        c.SetNumeroBDC("42");
        c.SetControleur_Nom("Martin");
        c.SetControleur_Prenom("Jeanne");
        if (c.GetrEntreprise() == nullptr)
            c.SetrEntreprise(&programme->Persistance().Controle().Create<TEntreprise>());
        c.GetrEntreprise()->SetNomCondense("TRANSPORTS EXEMPLE");
        TConducteur& conducteur = c.GetrConducteur().AddNew();
        conducteur.SetNom("DUPONT");
        conducteur.SetPrenom("Émile");
        conducteur.SetDCNumero("F1000000123456");
        GestionGlobal().SetConducteurCourant(&conducteur);
        Poste().SetCheminExport(temp.File("export"));
        Poste().SetFDCNom("Gendarmerie");
    }
    // Goes through the main window's handle and dereferences the result, so it needs a control to
    // be open.
    TControle& Controle() { return *dynamic_cast<TControle*>(programme->FormMain().HandleControle().Value()); }
    TPoste& Poste() { return GetPoste(programme->Persistance().Reference()); }
    // The caller joins several lines with "\r\n"; the section header and the last line end are
    // added here. The file is rewritten and loaded again at each call.
    void Parametres(const std::string& lignes) {
        ChargeFichierParams(temp.WriteFile("params.ini", "[PARAMS]\r\n" + lignes + "\r\n"));
    }

    // The list report's project over three rows.
    TReportProject& Projet() {
        // The runner owns the project and gives it back by reference. The connection and the title
        // are set again at each call, so a test need not care what the previous run left.
        TReportProject& projet = rapports->Projet("REF_SWI_EUR");
        projet.Connecte("RvDataSetConnectionEF", &lignes);
        projet.SetParam("TitreRapportREF", "Rapport d'essai");
        return projet;
    }
    TDemandeRapport Demande(int destination) {
        TDemandeRapport d;
        d.RepertoireVisionneuse = temp.File("exe/");
        d.Destination = destination;
        d.TypeRapport = "Liste";
        d.Conducteur = "DUPONT Émile";
        d.Immatriculation = "AB-123-CD";
        return d;
    }
    std::vector<std::string> Exportes() const {
        std::vector<std::string> noms;
        for (const auto& entree : std::filesystem::directory_iterator(temp.File("export")))
            noms.push_back(entree.path().filename());
        // The order of a directory iterator is unspecified, so the names are sorted before they
        // are compared. Folders are listed too, not just files.
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    karvelon::testing::TempFolder temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    std::unique_ptr<TProgramme> programme;
    TApercuEnregistre apercu;
    TChoixFactice choix;
    TEcrivainFactice ecrivain;
    std::string logo;
    std::vector<std::string> ouverts;
    std::vector<platform::ProcessStart> demarrages;
    std::set<std::string> verrous;
    std::unique_ptr<TRapportsMain> rapports;
    // Declared after rapports and therefore destroyed before it. That is sound because the
    // destructor body has already reset the runner whose project points to these rows.
    TConnexionLignes lignes = TConnexionLignes::Textes(
        {"DHBegin", "DHEnd", "DHDuree", "TXT1", "TXT2"},
        {{"01/01/2024 08:00:00", "01/01/2024 09:00:00", "01:00", "Événement", "Première ligne"},
         {"02/01/2024 08:00:00", "02/01/2024 09:00:00", "01:00", "Anomalie", "Deuxième ligne"}});
};

// The preview takes its caption from the translated titles loaded by MajTitresRave() in the
// fixture. This destination leaves no produced file to clean up later.
TEST_F(RapportsMainTest, ThePreviewAllowsPrintingAndTakesTheTranslatedTitles) {
    rapports->ImprimeRapport(Projet(), Demande(drPrevisualisation));
    ASSERT_EQ(apercu.rendus.size(), 1u);
    EXPECT_TRUE(apercu.options[0].ImpressionPermise);
    EXPECT_EQ(apercu.options[0].Titre, "Prévisualisation");
    EXPECT_EQ(rapports->TitreStatut(), "Etat de l'edition");
    EXPECT_EQ(rapports->FormatStatutImprimante(), "Impression page %p");
    EXPECT_THAT(apercu.rendus[0].Textes(0), ::testing::Contains("Première ligne"));
    EXPECT_TRUE(rapports->FichiersProduits().empty());
}

TEST_F(RapportsMainTest, TheSnapshotViewerReceivesTheSnapshotOrThePreviewStandsIn) {
    rapports->ImprimeRapport(Projet(), Demande(drVisionneuse));  // no viewer yet
    EXPECT_EQ(apercu.rendus.size(), 1u);
    EXPECT_TRUE(demarrages.empty());
    const std::string visionneuse = temp.WriteFile("exe/printpeek", "#!/bin/sh\n");
    // The viewer file gets its execute permission here, so the second run finds a program it can
    // start in the request's viewer folder.
    std::filesystem::permissions(visionneuse, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    rapports->ImprimeRapport(Projet(), Demande(drVisionneuse));
    // Still one rendering, the one from the first run: once a viewer exists, the preview is left
    // alone.
    EXPECT_EQ(apercu.rendus.size(), 1u);
    ASSERT_EQ(demarrages.size(), 1u);
    EXPECT_EQ(demarrages[0].program, visionneuse);
    ASSERT_EQ(rapports->FichiersProduits().size(), 1u);
    // The viewer's single argument is the snapshot, which is also the produced file the runner
    // remembers for deletion.
    EXPECT_THAT(demarrages[0].arguments, ElementsAre(rapports->FichiersProduits()[0]));
    EXPECT_EQ(PdfPages(rapports->FichiersProduits()[0]), 1);
}

TEST_F(RapportsMainTest, ASavedReportAnsweredNoKeepsOnlyTheSnapshotUntilItIsReleased) {
    // Answers are queued before the run, because the question is asked and answered inside
    // ImprimeRapport().
    dialogs.Answer(mrNo);
    rapports->ImprimeRapport(Projet(), Demande(drPdf));
    EXPECT_THAT(TakeMessages(), ElementsAre("Voulez vous sauvegarder ce rapport ?"));
    // Refusing to save still shows the report in the preview, but the file name dialog is not
    // reached.
    EXPECT_EQ(apercu.rendus.size(), 1u);
    EXPECT_TRUE(choix.demandes.empty());
    EXPECT_TRUE(Exportes().empty());
    ASSERT_EQ(rapports->FichiersProduits().size(), 1u);
    const std::string instantane = rapports->FichiersProduits()[0];
    EXPECT_THAT(PdfTexte(instantane), HasSubstr("Deuxième ligne"));
    verrous.insert(instantane);  // still open in a viewer
    // A locked file is skipped and stays in the list, so the next call tries it again. Once
    // released, it is deleted and taken off the list.
    rapports->SupprimeFichiersTemporaires();  // a tick
    EXPECT_TRUE(std::filesystem::exists(instantane));
    verrous.clear();
    rapports->SupprimeFichiersTemporaires();  // a tick
    EXPECT_FALSE(std::filesystem::exists(instantane));
    EXPECT_TRUE(rapports->FichiersProduits().empty());
}

TEST_F(RapportsMainTest, ASavedReportWritesThePdfThenItsMetadata) {
    dialogs.Answer(mrYes);
    choix.reponse = TChoixFichierRapport{temp.File("export/42_0_liste.pdf"), temp.File("export/42_0_liste.xml"), true};
    rapports->ImprimeRapport(Projet(), Demande(drPdf));
    TakeMessages();
    // The prefix starts with the control's number, 42, and the folder is the workstation's export
    // folder set in Remplit().
    EXPECT_THAT(choix.demandes, ElementsAre("42_0_|.pdf|" + temp.File("export")));
    EXPECT_THAT(Exportes(), ElementsAre("42_0_liste.pdf", "42_0_liste.xml"));
    EXPECT_THAT(PdfTexte(temp.File("export/42_0_liste.pdf")), HasSubstr("Première ligne"));
    ASSERT_EQ(ecrivain.ecrits.size(), 1u);
    const TMetadonneesRapport& m = ecrivain.ecrits[0];
    EXPECT_EQ(m.NumeroControle, "42");
    EXPECT_EQ(m.TypeRapport, "Liste");
    EXPECT_EQ(m.Entreprise, "TRANSPORTS EXEMPLE");
    EXPECT_EQ(m.ControleurNom, "Martin");
    EXPECT_EQ(m.ControleurPrenom, "Jeanne");
    EXPECT_EQ(m.Conducteur, "DUPONT Émile");
    EXPECT_EQ(m.Immatriculation, "AB-123-CD");
    // The last field of the answer is true here, and the export folder is handed to OuvreDocument.
    EXPECT_THAT(ouverts, ElementsAre(temp.File("export")));
    // The count is the same as when saving is refused: the snapshot is listed for deletion, and
    // the saved PDF does not add a second entry.
    EXPECT_EQ(rapports->FichiersProduits().size(), 1u);
}

TEST_F(RapportsMainTest, APdfThatCannotBeWrittenRaisesAndLeavesNeitherFile) {
    dialogs.Answer(mrYes);
    // The PDF is aimed at a subfolder that does not exist, while the metadata path is writable.
    // The missing XML therefore shows that the failure stopped the run before the metadata step.
    choix.reponse = TChoixFichierRapport{temp.File("export/absent/x.pdf"), temp.File("export/x.xml"), false};
    EXPECT_ANY_THROW(rapports->ImprimeRapport(Projet(), Demande(drPdf)));
    TakeMessages();
    EXPECT_TRUE(Exportes().empty());
    EXPECT_TRUE(ecrivain.ecrits.empty());
    EXPECT_EQ(rapports->FichiersProduits().size(), 1u);  // the snapshot is still released later
}

TEST_F(RapportsMainTest, AMissingExportFolderIsSaidAndNothingIsWritten) {
    Poste().SetCheminExport(temp.File("ailleurs"));
    dialogs.Answer(mrYes);
    // A complete answer is ready in the dialog, so the lack of files and of an opened folder comes
    // from the folder check and not from a missing name.
    choix.reponse = TChoixFichierRapport{temp.File("ailleurs/x.pdf"), temp.File("ailleurs/x.xml"), true};
    rapports->ImprimeRapport(Projet(), Demande(drPdf));
    EXPECT_THAT(TakeMessages(), ElementsAre("Voulez vous sauvegarder ce rapport ?",
                                            "Ce chemin n'existe pas :\n" + temp.File("ailleurs") +
                                                "\n\nLa sauvegarde du rapport est impossible."));
    EXPECT_FALSE(std::filesystem::exists(temp.File("ailleurs")));
    EXPECT_TRUE(ecrivain.ecrits.empty());
    EXPECT_TRUE(ouverts.empty());
}

TEST_F(RapportsMainTest, AnotherDestinationDoesNothing) {
    // Neither value is one of the three destinations used above. Nothing may be shown, started or
    // produced, and ExecuteRapport() returns an empty string.
    for (const int destination : {-1, 3}) {
        rapports->ImprimeRapport(Projet(), Demande(destination));
        EXPECT_EQ(rapports->ExecuteRapport(Projet(), Demande(destination)), "");
    }
    EXPECT_TRUE(apercu.rendus.empty());
    EXPECT_TRUE(demarrages.empty());
    EXPECT_TRUE(rapports->FichiersProduits().empty());
}

TEST_F(RapportsMainTest, TheLogoReplacesTheLayoutsPictureOnlyWhenItsFileExists) {
    TReportProject& projet = Projet();
    const TItemLayout& element = *projet.Layout().Element("Report1.Page1", "BitMapL");
    // Keeps the layout's own picture for comparison. With a file name that does not exist, the
    // project must still give the same pixels.
    const QImage origine = projet.Bitmap("Report1.Page1", element);
    logo = "absent.jpg";
    rapports->ChargeLogoRapport(projet);
    EXPECT_EQ(projet.Bitmap("Report1.Page1", element), origine);
    QImage jpeg(40, 20, QImage::Format_RGB32);
    jpeg.fill(Qt::darkGreen);
    ASSERT_TRUE(jpeg.save(QString::fromStdString(temp.File("travail/logo.jpg")), "JPG"));
    logo = "logo.jpg";  // relative to the working folder
    rapports->ChargeLogoRapport(projet);
    // The size is compared instead of the pixels, because JPEG compression may alter the colours.
    EXPECT_EQ(projet.Bitmap("Report1.Page1", element).size(), QSize(40, 20));
}

// ---- the list reports, through the main window ----

TReadingRow Ligne(TDateTime debut, TDateTime fin, const std::string& texte) {
    // The duration text and the first text are constant, so "00:01" does not follow from the
    // dates. The tests vary the two dates and the second text.
    return TReadingRow{debut, fin, "00:01", "Événement", texte};
}

TEST_F(RapportsMainTest, TheMainWindowPrintsTheListOfTheCurrentDriver) {
    // In these tests mode 2 leads to the save question and a PDF, while mode 0 gives the report to
    // the preview without a file.
    Parametres("CP_RaveReportMode=2\r\nCP_FilterEventFaultListReportsOnControlPeriod=0");
    IServicesRapports* services = GetServicesRapports();
    ASSERT_EQ(services, &programme->FormMain().Rapports());
    EXPECT_TRUE(programme->FormMain().Rapports().TimerFichiersTemp().isActive());
    // The interval is in milliseconds: the temporary files are tried again every 30 seconds.
    EXPECT_EQ(programme->FormMain().Rapports().TimerFichiersTemp().interval(), 30000);
    services->SetPrevisualisation(&apercu);
    dialogs.Answer(mrYes);
    choix.reponse = TChoixFichierRapport{temp.File("export/liste.pdf"), temp.File("export/liste.xml"), false};
    const TDateTime jour = EncodeDate(2024, 1, 3);
    // Dates are counted in days, so jour + 0.25 is 06:00 on 3 January, the time looked for in the
    // PDF. The second row has Cyrillic text, to check that a PDF can carry letters outside the
    // Latin alphabet.
    services->EditionListeEvenementsAnomalies("DUPONT Émile", {Ligne(jour + 0.25, jour + 0.3, "Conduite sans carte"),
                                                                Ligne(jour + 0.5, jour + 0.6, "Дорожное событие")},
                                              true, plConducteur);
    services->SetPrevisualisation(nullptr);
    TakeMessages();
    const std::string texte = PdfTexte(temp.File("export/liste.pdf"));
    EXPECT_THAT(texte, HasSubstr("Liste des événements et anomalies conducteur"));
    EXPECT_THAT(texte, HasSubstr("DUPONT Émile"));
    EXPECT_THAT(texte, HasSubstr("F1000000123456"));
    EXPECT_THAT(texte, HasSubstr("03/01/2024 06:00"));
    EXPECT_LT(texte.find("Conduite sans carte"), texte.find("Дорожное событие"));
    ASSERT_EQ(ecrivain.ecrits.size(), 1u);
    EXPECT_EQ(ecrivain.ecrits[0].Conducteur, "DUPONT Émile");
    EXPECT_EQ(ecrivain.ecrits[0].TypeRapport, "Liste des événements et anomalies conducteur");
}

TEST(ConnexionListe, RowsAsTextsCutTo128CharactersWithTheTenOrders) {
    // Fixes the format settings during the test, so the expected date texts do not depend on what
    // ran before.
    FormatSettingsGuard formats(TZemFormatSettings{});
    const std::string long_(200, 'x');
    std::string accents;
    // Each "é" takes two bytes in UTF-8, so the text has 130 characters in 260 bytes. A cut at 128
    // characters leaves the 256 bytes expected below, whereas a cut at 128 bytes would leave 64
    // characters.
    for (int i = 0; i < 130; ++i)
        accents += "é";
    TConnexionLignes c = ConnexionListe({TReadingRow{EncodeDateTime(2024, 1, 3, 6, 5, 4), EncodeDate(2024, 1, 4), "01:00", long_, accents}},
                                        nullptr);
    EXPECT_THAT(c.Index(), ElementsAre("DHBeginASC", "DHBeginDSC", "DHEndASC", "DHEndDSC", "DHDureeASC", "DHDureeDSC",
                                       "TXT1ASC", "TXT1DSC", "TXT2ASC", "TXT2DSC"));
    c.Open();
    EXPECT_EQ(c.DisplayText("DHBegin"), "03/01/2024 06:05:04");
    // A date without a time is still shown with its zero hours.
    EXPECT_EQ(c.DisplayText("DHEnd"), "04/01/2024 00:00:00");
    EXPECT_EQ(c.DisplayText("TXT1"), std::string(128, 'x'));
    EXPECT_EQ(c.DisplayText("TXT2"), accents.substr(0, 256));
}

// The event-and-fault rows of a generated driver card, as the reading panels build them.
TReadingRows LignesCarteGeneree(const IZemLocalizer& localizer) {
    const std::vector<std::uint8_t> octets =
        karvelon::testing::MakeCardFile(karvelon::testing::TypicalCardContent(karvelon::testing::CardKind::Driver)).Build();
    // Building the string from a range keeps the zero bytes of the card file, at which a C string
    // would stop.
    std::stringstream flux(std::string(octets.begin(), octets.end()));
    TzemSource1bFile source;
    source.TypeSourceBinaire = tsbStream;
    // The source reads through a pointer to the local stream, so the stream must live until
    // FillLecture() has returned.
    source.BinaryStream = &flux;
    source.binaryFileName = "C_CARTE.C1B";
    TzemAnalyse analyse;
    TzemLecture lecture;
    TDateTime date = 0;
    // A card that cannot be read gives no rows, which the calling test refuses before it prints.
    if (!analyse.FillLecture(source, lecture, date, 0, false))
        return {};
    TEventFaultOptions options;
    options.TypeProprietaire = tpConducteur;
    return BuildEventFaultRows(lecture.Getevents(), options, {}, localizer);
}

TEST_F(RapportsMainTest, TheEventsAndFaultsOfAGeneratedCardPrintedToAPdf) {
    Parametres("CP_RaveReportMode=2\r\nCP_FilterEventFaultListReportsOnControlPeriod=0");
    const TReadingRows lignes = LignesCarteGeneree(localizer);
    ASSERT_FALSE(lignes.empty());
    IServicesRapports& services = *GetServicesRapports();
    services.SetPrevisualisation(&apercu);
    dialogs.Answer(mrYes);
    choix.reponse = TChoixFichierRapport{temp.File("export/carte.pdf"), temp.File("export/carte.xml"), false};
    services.EditionListeEvenementsAnomalies("DUPONT Émile", lignes, true, plConducteur);
    services.SetPrevisualisation(nullptr);
    TakeMessages();
    const std::string texte = PdfTexte(temp.File("export/carte.pdf"));
    EXPECT_THAT(texte, HasSubstr("Liste des événements et anomalies conducteur"));
    EXPECT_THAT(texte, HasSubstr("DUPONT Émile"));
    std::size_t position = 0;
    for (const TReadingRow& ligne : lignes) {  // every row, in the panel's order
        // Looks for the first word alone, so a text broken over several lines in the PDF still
        // matches. "Conduite sans carte" would be sought as "Conduite", and a text without a space
        // is taken whole.
        const std::string mot = ligne.TXT1.substr(0, ligne.TXT1.find(' '));
        position = texte.find(mot, position);
        ASSERT_NE(position, std::string::npos) << ligne.TXT1;
    }
    // The PDF must have as many pages as the rendering given to the preview during the same run.
    EXPECT_EQ(karvelon::testing::PdfPages(temp.File("export/carte.pdf")), static_cast<int>(apercu.rendus.at(0).Pages.size()));
}

// The rows of the list as the preview got them.
std::vector<std::string> Lignes(const TRendu& rendu) {
    std::vector<std::string> textes;
    // Reads the first page and keeps the elements that start with "Ligne ", the prefix the filter
    // test gives its rows. This separates them from headings and other columns, in printed order.
    for (const TElementRendu& element : rendu.Pages.at(0).Elements)
        if (element.Chaine.startsWith("Ligne "))
            textes.push_back(element.Chaine.toStdString());
    return textes;
}

TEST_F(RapportsMainTest, TheFilterKeepsTheRowsOfTheControlledPeriodAndACompanyControlsLastDay) {
    Parametres("CP_RaveReportMode=0\r\nCP_FilterEventFaultListReportsOnControlPeriod=1");
    IServicesRapports& services = *GetServicesRapports();
    services.SetPrevisualisation(&apercu);
    const TDateTime debut = EncodeDate(2024, 1, 1);
    const TDateTime dernierJour = EncodeDate(2024, 1, 5);
    const TDateTime controle = EncodeDateTime(2024, 1, 6, 10, 0);
    Controle().SetDebutPeriodeControle(debut);
    Controle().SetFinPeriodeControle(dernierJour);
    Controle().SetControleDate(controle);
    // One second as a fraction of a day, used to place rows just outside a bound.
    const TDateTime seconde = 1.0 / 86400;
    // A row is kept when it overlaps the period, bounds included. The first ends one second before
    // 1 January and is dropped; the second ends exactly then and is kept. The fourth starts on 6
    // January at 00:00, the company limit, and is kept for each place type. The fifth starts that
    // day at 10:00, so only the roadside control keeps it, and the last starts one second later
    // and is dropped everywhere.
    const TReadingRows lignes = {Ligne(debut - 1, debut - seconde, "Ligne avant"),
                                 Ligne(debut - 1, debut, "Ligne au début"),
                                 Ligne(dernierJour + 0.5, dernierJour + 0.6, "Ligne du dernier jour"),
                                 Ligne(dernierJour + 1, dernierJour + 1.1, "Ligne au lendemain"),
                                 Ligne(controle, controle + 0.1, "Ligne à l'heure du contrôle"),
                                 Ligne(controle + seconde, controle + 0.1, "Ligne après")};
    struct Cas {
        int typeLieu;
        std::vector<std::string> gardees;
    };
    const Cas cas[] = {
        // A company or office control ends the day after its last day, bounds included.
        {0, {"Ligne au début", "Ligne du dernier jour", "Ligne au lendemain"}},
        {1, {"Ligne au début", "Ligne du dernier jour", "Ligne au lendemain"}},
        // A roadside control ends at its date and time.
        {2, {"Ligne au début", "Ligne du dernier jour", "Ligne au lendemain", "Ligne à l'heure du contrôle"}},
    };
    for (const Cas& c : cas) {
        Controle().SetLieuType(c.typeLieu);
        // The preview gathers renderings across cases, so it is emptied for index 0 to be the
        // current one.
        apercu.rendus.clear();
        services.EditionListeInformations("DUPONT Émile", lignes, false, plConducteur);
        ASSERT_EQ(apercu.rendus.size(), 1u);
        EXPECT_EQ(Lignes(apercu.rendus[0]), c.gardees) << c.typeLieu;
    }
    EXPECT_THAT(apercu.rendus[0].Textes(0), ::testing::Contains("Liste des informations conducteur"));
    services.SetPrevisualisation(nullptr);
}

TEST_F(RapportsMainTest, TheListHeaderFollowsTheOwnerTheHeaderFlagAndTheCountryMode) {
    struct Cas {
        const char* parametres;
        int proprietaire;
        bool avecEntete;
        std::vector<std::string> presents;
        std::vector<std::string> absents;
    };
    const Cas cas[] = {
        {"CP_PaysSet=0", plConducteur, false, {"F1000000123456"}, {"Bulletin n°", "Martin Jeanne"}},
        {"CP_PaysSet=0", plConducteur, true, {"T.O.R.V.A.", "Gendarmerie", "F1000000123456", "Bulletin n°", "Martin Jeanne"}, {}},
        // The project keeps its parameters between runs: the header printed just before is emptied.
        {"CP_PaysSet=0", plVehicule, false, {"Véhicule", "TRANSPORTS EXEMPLE"},
         {"F1000000123456", "Bulletin n°", "Martin Jeanne"}},
        {"CP_PaysSet=0", plEntreprise, false, {"Entreprise", "TRANSPORTS EXEMPLE"}, {"F1000000123456"}},
        {"CP_PaysSet=1", plConducteur, false, {"F1000000123456"}, {"T.O.R.V.A.", "Gendarmerie"}},
    };
    IServicesRapports& services = *GetServicesRapports();
    services.SetPrevisualisation(&apercu);
    for (const Cas& c : cas) {
        // The parameters are loaded again before each case, since the country mode changes between
        // them.
        Parametres(std::string("CP_RaveReportMode=0\r\nCP_FilterEventFaultListReportsOnControlPeriod=0\r\n") + c.parametres);
        apercu.rendus.clear();
        // No rows are passed: the expected texts come from the header and the control, not from
        // the list.
        services.EditionListeEvenementsAnomalies("ID", {}, c.avecEntete, c.proprietaire);
        ASSERT_EQ(apercu.rendus.size(), 1u);
        std::string texte;
        // The line break between elements keeps a searched text from matching across two
        // neighbouring ones.
        for (const std::string& t : apercu.rendus[0].Textes(0))
            texte += t + "\n";
        for (const std::string& present : c.presents)
            EXPECT_THAT(texte, HasSubstr(present)) << c.parametres << " " << c.proprietaire << c.avecEntete;
        for (const std::string& absent : c.absents)
            EXPECT_THAT(texte, ::testing::Not(HasSubstr(absent))) << c.parametres << " " << c.proprietaire << c.avecEntete;
    }
    services.SetPrevisualisation(nullptr);
}

TEST_F(RapportsMainTest, TheCommonHeaderFillsAProject) {
    // This project is built directly from its code, so its parameters can come only from the call
    // under test. The controller appears as surname then first name, and the police label comes
    // from the workstation.
    TReportProject projet("ENTETE");
    rapports->RemplitEnteteRapport(projet);
    EXPECT_EQ(projet.Param("Page"), "Page N°");
    EXPECT_EQ(projet.Param("DataTextControleurNomPrenom"), "Martin Jeanne");
    EXPECT_EQ(projet.Param("DataTextLibellePoliceDe"), "Gendarmerie");
    EXPECT_THAT(projet.Param("TitreApplication"), HasSubstr("T.O.R.V.A."));
}

}  // namespace
}  // namespace karvelon::test_RapportsMainTest

namespace karvelon::test_RapportsMainTest {
namespace {

// The text starts right after the opening parenthesis, because an XML declaration must be the
// first thing in a document. The field names are those the connection exposes, written differently
// from the model expressions: "rEntreprise.nomCondense" is read here as "REntreprise_nomCondense".
const char* const kLayoutControle = R"(<?xml version="1.0" encoding="UTF-8"?>
<project code="CTRL">
  <report name="Report1" orientation="portrait">
    <page name="Report1.Page1" size="A4" margins="10 10 10 10">
      <band kind="master" height="8" connection="RvBoldConnectionControle">
        <field name="Numero" x="0" y="0" w="40" h="8" field="NumeroBDC"/>
        <field name="Entreprise" x="40" y="0" w="80" h="8" field="REntreprise_nomCondense"/>
        <field name="Controleur" x="120" y="0" w="60" h="8" field="Controleur_Nom"/>
      </band>
    </page>
  </report>
</project>
)";

// The registered dialog and metadata writer behind the runner, over a connection of the control.
class ExportRapportTest : public RapportsMainTest {
protected:
    ExportRapportTest() {
        // Runs after the base constructor, so the registered dialog and writer replace the
        // recorders set there.
        EnregistreFormesRapport();
        connexion.SetListe(&liste);
        for (const char* expression : {"numeroBDC", "rEntreprise.nomCondense", "controleur_Nom"})
            connexion.BoldFieldDefs().Add(expression);
        projet.Connecte("RvBoldConnectionControle", &connexion);
        SetExecuteurModal(&script);
    }
    // The script is a member of this class, so the hook is cleared before it is destroyed.
    ~ExportRapportTest() override { SetExecuteurModal(nullptr); }

    // Types the name and presses "&Valider", then runs what follows.
    struct TScript : IExecuteurModal {
        std::function<void(TFormAncetre&)> apres;
        // Takes the place of the modal loop: it acts on the dialog and returns its result at once.
        // The colon and the question mark typed into the name must not reach the file name, which
        // comes out as "bilan".
        TResultatModal Execute(TFormAncetre& forme) override {
            QTest::keyClicks(forme.findChild<QLineEdit*>("EditNom"), "bi:lan?");
            QPushButton* valider = forme.findChild<QPushButton*>("BitBtnValider");
            EXPECT_EQ(valider->text(), "&Valider");
            valider->click();
            // This step runs once the dialog is validated and before the runner writes, which lets
            // a test change the disk between the two.
            if (apres)
                apres(forme);
            return ResultatModal(forme);
        }
    } script;
    // The list has a single row, the open control itself. It points to the main window's handle,
    // which outlives it because the members of this class are destroyed before the base destructor
    // takes the program down.
    TListeRapport liste{&programme->FormMain().HandleControle(), [](TModelObject& controle) {
                            return std::vector<TModelObject*>{&controle};
                        }};
    TRvBoldConnection connexion;
    TReportProject projet{"CTRL", temp.WriteFile("CTRL.xml", kLayoutControle)};
};

TEST_F(ExportRapportTest, TheDialogsPathTakesThePdfThenTheMetadataBesideIt) {
    EXPECT_FALSE(IsPdfCreatorAvailable());
    // A slash cannot stand in a file name, so the number is written "A^B" there, while the PDF and
    // the metadata keep "A/B".
    Controle().SetNumeroBDC("A/B");
    dialogs.Answer(mrYes);
    rapports->ImprimeRapport(projet, Demande(drPdf));
    TakeMessages();
    EXPECT_THAT(Exportes(), ElementsAre("A^B_0_bilan.pdf", "A^B_0_bilan.xml"));
    const std::string texte = PdfTexte(temp.File("export/A^B_0_bilan.pdf"));
    EXPECT_THAT(texte, HasSubstr("A/B"));
    EXPECT_THAT(texte, HasSubstr("TRANSPORTS EXEMPLE"));
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(temp.File("export/A^B_0_bilan.xml").c_str()));
    const pugi::xml_node report = xml.child("report");
    EXPECT_STREQ(report.child_value("controlnumber"), "A/B");
    EXPECT_STREQ(report.child_value("companyname"), "TRANSPORTS EXEMPLE");
    EXPECT_STREQ(report.child_value("controllername"), "Martin");
    EXPECT_STREQ(report.child_value("drivername"), "DUPONT Émile");
}

TEST_F(ExportRapportTest, APdfThatCannotBeWrittenLeavesNoMetadata) {
    // The chosen path is taken by a folder once the dialog has closed.
    script.apres = [this](TFormAncetre&) { std::filesystem::create_directories(temp.File("export/42_0_bilan.pdf/x")); };
    dialogs.Answer(mrYes);
    // The target is now a folder with something in it, so no file can take its place and the write
    // must throw.
    EXPECT_ANY_THROW(rapports->ImprimeRapport(projet, Demande(drPdf)));
    TakeMessages();
    // The name listed is that folder, not a PDF.
    EXPECT_THAT(Exportes(), ElementsAre("42_0_bilan.pdf"));
    EXPECT_FALSE(std::filesystem::exists(temp.File("export/42_0_bilan.xml")));
}

}  // namespace
}  // namespace karvelon::test_RapportsMainTest
