// The "Activités" page over drivers holding generated readings, through the real link.
#include <gtest/gtest.h>

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <chrono>
#include <filesystem>
#include <thread>

#include "display/charts/zemCalquesEventInfraction.h"
#include "display/controls/zemBoldSortingGrid.h"
#include "display/panels/uZemIdentCaract1B.h"
#include "display/panels/uZemListes1B.h"
#include "forms/common/uGraphiqueEvenements.h"
#include "forms/driver/tests/ConducteurFixture.h"
#include "forms/driver/uOngletActivites.h"
#include "forms/infringement/uFormSaisieInfraction.h"
#include "forms/readings/tests/ServicesRapportsFake.h"
#include "model/persistence/zemArchive.h"
#include "shell/core/uImportControle.h"
#include "shell/forms/tests/ExecuteurScripte.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "tacho/model/zemDates.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_ActivitesConducteur {
namespace {

namespace fs = std::filesystem;

class FenetreTest : public IFenetrePrincipale {
public:
    std::string alarme;
    std::string repertoire;
    std::vector<std::string> fichiers;
    std::string Alarme() const override { return alarme; }
    TAlarmes Alarmes() const override { return {0, true, true, true}; }
    std::string RepertoireExecutable() const override { return repertoire; }
    void AjouteFichierVisionneuse(const std::string& fichier) override { fichiers.push_back(fichier); }
};

// The typical driver card (28 to 30 November 2006) with a power interruption and an unclosed
// session among its events.
const std::vector<std::uint8_t>& Carte() {
    static const std::vector<std::uint8_t> octets = [] {
        testing::CardFileContent contenu = testing::TypicalCardContent(testing::CardKind::Driver);
        contenu.events.push_back({0, 0x08, EncodeDateTime(2006, 11, 29, 3, 0), EncodeDateTime(2006, 11, 29, 4, 0), 0x11,
                                  "AB-123-CD"});
        contenu.events.push_back({0, 0x06, EncodeDateTime(2006, 11, 30, 3, 0), EncodeDateTime(2006, 11, 30, 4, 0), 0x11,
                                  "AB-123-CD"});
        return testing::MakeCardFile(contenu).Build();
    }();
    return octets;
}

class ActivitesTest : public testing::ConducteurTest {
protected:
    ActivitesTest() {
        fenetre.repertoire = temp.Path() + "exe/";
        SetFenetrePrincipale(&fenetre);
        SetImportControle(&import);  // its analyser loads the readings
        GetDateSettings().EnableLocalTime = false;
        albert = &Conducteur("ALBERT");
    }
    ~ActivitesTest() override {
        forme.reset();
        SetImportControle(nullptr);
        SetFenetrePrincipale(nullptr);
    }

    TLecture& Lecture(const std::string& source, bool avecCarte = false) {
        TLecture& lecture = albert->GetrLecture().AddNew();
        lecture.SetSourceType(source);
        if (avecCarte)
            lecture.SetDataBinary(EncodeBase64(std::span<const std::uint8_t>(Carte())));
        lecture.SetactivityStartDate(EncodeDate(2006, 11, 28));
        lecture.SetactivityEndDate(EncodeDate(2006, 11, 30) + 0.01 * albert->GetrLecture().Count());
        return lecture;
    }
    void Onglet() {
        if (!forme)
            Forme();
        forme->PageControl().setCurrentIndex(pgActivites);
        ProcessEvents();
    }
    void Choisit(TLecture& lecture) {
        forme->BoldListHandleLecture().SetCurrentElement(&lecture);
        ProcessEvents();
    }

    DateSettingsGuard dates;
    FenetreTest fenetre;
    TImportControle import;
    TConducteur* albert = nullptr;
};

TEST_F(ActivitesTest, TheSourceTypeChoosesThePanel) {
    struct Cas {
        const char* source;
        bool carte;
        bool manuel;
    };
    const std::vector<Cas> cas = {{"TF", false, false}, {"CF", true, false}, {"MV", false, true},
                                  {"4A", false, true}, {"DI", false, true}};
    std::vector<TLecture*> lectures;
    for (const Cas& c : cas)
        lectures.push_back(&Lecture(c.source, std::string(c.source) == "CF"));
    Onglet();
    for (std::size_t i = 0; i < cas.size(); ++i) {
        SCOPED_TRACE(cas[i].source);
        Choisit(*lectures[i]);
        EXPECT_EQ((&Champ<QWidget>("PanelCarteDC"))->isVisible(), cas[i].carte);
        EXPECT_EQ((&Champ<QWidget>("PanelSaisieManuelle"))->isVisible(), cas[i].manuel);
    }
}

TEST_F(ActivitesTest, TheStateColumnIsPaintedByTheReadingsState) {
    Lecture("TF");                     // alone: 0
    Lecture("CF", true);               // merged into the driver's lists: 1
    Lecture("TF").SetIgnoreArchive(true);  // 2
    Onglet();
    TzemBoldSortingGrid& grille = *(&Champ<TzemBoldSortingGrid>("zemBoldSortingGridLecture"));
    const QImage image = KeepImage(grille, "lectures");
    std::vector<QColor> couleurs;
    for (int ligne = 0; ligne < 3; ++ligne) {
        const QRect cellule = grille.visualRect(grille.model()->index(ligne, 3));
        const QPoint coin = cellule.bottomRight() - QPoint(1, 1) + grille.viewport()->pos();
        couleurs.push_back(image.pixelColor(coin));
    }
    EXPECT_EQ(couleurs, (std::vector<QColor>{Qt::red, Qt::green, Qt::gray}));
}

TEST_F(ActivitesTest, ACardReadingFillsThePanelsAndOpensOnItsAnomalies) {
    fenetre.alarme = "1";
    TLecture& carte = Lecture("CF", true);
    Onglet();
    Choisit(carte);
    EXPECT_EQ((&Champ<TzemIdentCaract1B>("zemIdentCaract1B1"))->Field("Numero").toStdString().substr(0, 13), "1000000123456");
    EXPECT_GT((&Champ<TzemListes1B>("zemListes1BEventFault"))->EventFaultGrid().RowCount(), 0);
    EXPECT_GT((&Champ<TzemListes1B>("zemListes1BList"))->ListGrid().RowCount(), 0);
    EXPECT_EQ((&Champ<QTabWidget>("PageControlCarte"))->currentWidget(), (&Champ<QWidget>("TabSheetAnomaliesDetectees")));
    TzemPlage& semaine = forme->Activites().PlageSource();
    EXPECT_LE(semaine.GetDebut(), EncodeDate(2006, 11, 30));
    EXPECT_GT(semaine.GetFin(), EncodeDate(2006, 11, 30));
    EXPECT_EQ(forme->Activites().BaseSource().Getlecture(),
              dynamic_cast<TLinkZemBold&>(albert->GetLink()).LiensLectures().GetObject(&carte));
}

TEST_F(ActivitesTest, WithoutAlarmSettingTheAnomalyPageIsHidden) {
    Lecture("CF", true);
    Onglet();
    EXPECT_FALSE((&Champ<QTabWidget>("PageControlCarte"))->isTabVisible((&Champ<QTabWidget>("PageControlCarte"))->indexOf((&Champ<QWidget>("TabSheetAnomaliesDetectees")))));
    EXPECT_NE((&Champ<QTabWidget>("PageControlCarte"))->currentWidget(), (&Champ<QWidget>("TabSheetAnomaliesDetectees")));
}

TEST_F(ActivitesTest, ARowWithoutEndShowsItsDayInTheChart) {
    TLecture& carte = Lecture("CF", true);
    Onglet();
    Choisit(carte);
    // A row as the events list makes of an event the card left open.
    const TDateTime debut = EncodeDateTime(2006, 11, 29, 18, 0);
    TzemListes1B& listes = Champ<TzemListes1B>("zemListes1BEventFault");
    listes.EventFaultGrid().SetRows({{debut, 0, "", "Ouvert", ""}});
    emit listes.GridRowTouched(1);
    TGraphiqueEvenements& graphique = Champ<TGraphiqueEvenements>("zemConteneurEvenementAnomalie");
    EXPECT_EQ(graphique.Plage().GetDebut(), EncodeDate(2006, 11, 29));
    EXPECT_EQ(graphique.GetAmplitude(), 2);
    EXPECT_EQ(graphique.CalquePeriode().PeriodeDebut, debut);
    EXPECT_EQ(graphique.CalquePeriode().PeriodeFin, debut + 1);
    EXPECT_EQ(graphique.Query().GetSelectionActivite(), &forme->GetSelectionEvenements());

    // The information list has its own chart and selection.
    TzemListes1B& informations = Champ<TzemListes1B>("zemListes1BList");
    const TReadingRow ligne = informations.ListGrid().Rows().back();
    informations.ListGrid().setCurrentIndex(informations.ListGrid().model()->index(informations.ListGrid().RowCount() - 1, 0));
    emit informations.GridRowTouched(2);
    TGraphiqueEvenements& autre = Champ<TGraphiqueEvenements>("zemConteneurListes");
    EXPECT_EQ(autre.Plage().GetDebut(), std::floor(ligne.DHBegin));
    EXPECT_EQ(autre.CalquePeriode().PeriodeFin, ligne.DHEnd);
    EXPECT_EQ(autre.Query().GetSelectionActivite(), &forme->GetSelectionListes());
    EXPECT_EQ(graphique.Plage().GetDebut(), EncodeDate(2006, 11, 29));
}

// Message 1198: the entry of an infringement on the events row, cancelled here.
TEST_F(ActivitesTest, ADoubleClickOnAnEventOpensTheInfringementEntry) {
    testing::TExecuteurScripte executeur;
    TLecture& carte = Lecture("CF", true);
    Onglet();
    Choisit(carte);
    TzemListes1B& listes = Champ<TzemListes1B>("zemListes1BEventFault");
    const std::string titre = listes.EventFaultField("TXT1").toString().toStdString();
    executeur.Ensuite<TFormSaisieInfraction>([&](TFormSaisieInfraction& saisie) {
        EXPECT_EQ(dynamic_cast<const TInfraction&>(*saisie.BoldReferenceHandle1().Value()).GetIntitule(), titre);
        saisie.BitBtnAnnulerClick();
    });
    emit listes.EventFaultDoubleClicked();
    EXPECT_TRUE(executeur.Termine());
    EXPECT_EQ(albert->GetrInfraction().Count(), 0);
}

TEST_F(ActivitesTest, ListsPrintWithTheDriversTitle) {
    testing::TServicesRapportsFake services;
    TLecture& carte = Lecture("CF", true);
    Onglet();
    Choisit(carte);
    (&Champ<TzemListes1B>("zemListes1BEventFault"))->UpperPart().PrintButton().click();
    (&Champ<TzemListes1B>("zemListes1BList"))->LowerPart().PrintButton().click();
    ASSERT_EQ(services.listes.size(), 2u);
    for (const testing::TListeDemandee& liste : services.listes) {
        EXPECT_EQ(liste.titre, albert->AsString());
        EXPECT_EQ(liste.proprietaire, 1);
        EXPECT_GT(liste.lignes, 0u);
    }
    EXPECT_TRUE(services.listes[0].evenements);
    EXPECT_FALSE(services.listes[1].evenements);
}

TEST_F(ActivitesTest, TheArchiveButtonHandsTheCardFileToTheViewer) {
    Reglages("CP_AfficherArchiveDansVardex=1\n");
    const std::string script = temp.WriteFile(
        "exe/DumpLens", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + temp.File("arguments.part") + "\"\nmv \"" +
                            temp.File("arguments.part") + "\" \"" + temp.File("arguments") + "\"\n");
    fs::permissions(script, fs::perms::owner_all);
    TLecture& carte = Lecture("CF", true);
    carte.SetFileName("C_ALBERT.C1B");
    controle->SetModeZIP(true);
    TZemArchive archive(module->GetControleZIPFileName(), true);
    archive.Replace("C_ALBERT.C1B", std::string(Carte().begin(), Carte().end()));
    archive.Close();
    Onglet();
    Choisit(carte);
    ASSERT_TRUE((&Champ<TzemIdentCaract1B>("zemIdentCaract1B1"))->btnContenuArchiveDriver().isVisibleTo((&Champ<TzemIdentCaract1B>("zemIdentCaract1B1"))));
    (&Champ<TzemIdentCaract1B>("zemIdentCaract1B1"))->btnContenuArchiveDriver().click();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(temp.File("arguments")) && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string chemin = temp.Path() + "travail/Temp/C_ALBERT.C1B";
    EXPECT_EQ(temp.ReadFile("arguments"), chemin + "\n");
    EXPECT_EQ(temp.ReadFile("travail/Temp/C_ALBERT.C1B"), std::string(Carte().begin(), Carte().end()));
    EXPECT_EQ(fenetre.fichiers, std::vector<std::string>{chemin});
}

}  // namespace
}  // namespace karvelon::test_ActivitesConducteur
