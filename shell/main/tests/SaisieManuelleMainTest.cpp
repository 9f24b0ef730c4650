/*
 * These tests drive manual entry through the running program: a test asks the main window for an
 * entry, the real form opens, and a hook fills it and clicks a button in place of the user. The
 * fixture's members steer that hook, so a test sets what to type, the comment and whether to
 * cancel before it calls Entree. The hook records what the form showed on opening, and the tests
 * then check the returned reading, the driver's links and the merged activities. A control is
 * opened in the constructor because drivers and readings are attached to it.
 */
#include "shell/main/uSaisieManuelleMain.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include "acquisition/disc/gui/tests/VueScriptee.h"
#include "acquisition/disc/gui/uDemandeImageDisque.h"
#include "acquisition/disc/gui/uFormSaisieManuelle.h"
#include "display/entry/zemActiviteResumes.h"
#include "display/controls/zemQtSupport.h"
#include "display/entry/zemActiviteScrollBoxs.h"
#include "display/testing/GuiTest.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uImportControle.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/main/tests/DossiersProgramme.h"
#include "shell/main/uFormMain.h"
#include "shell/main/uImportMain.h"
#include "shell/main/uProgrammePrincipal.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_SaisieManuelleMainTest {
namespace {

namespace kt = karvelon::testing;

// One line typed into the entry grid: start, end ("hhnn") and the activity key.
struct Frappe {
    const char* debut;
    const char* fin;
    // Typed in the end field after the hour. In these tests c makes the line count as driving and
    // r does not.
    char touche;
};

// What the entry form showed when it opened.
struct Vu {
    std::string titre;
    std::string commentaireConducteur;
    bool scanner = false;
    TDateTime date = 0;
    std::string immatriculation;
    std::int32_t kmDebut = -1;
    std::string lieuDebut;
};

// The real program; each manual entry runs the real entry form, whose lines are typed in its grid.
class SaisieManuelleMainTest : public kt::GuiTest {
protected:
    // The order matters: the program needs its folder in the options, the control is opened once
    // the main window is up, and the hook is installed last, before a test can ask for an entry.
    SaisieManuelleMainTest() {
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        programme = std::make_unique<TProgramme>(std::move(options));
        programme->FormMain().show();
        ProcessEvents();
        bool cree = false;
        // Controle() dereferences the open control without a check, so it can only be used after
        // this call.
        Imports().Import().OuvreControleSiNecessaire(cree);
        // Called with each new form before it is displayed, which is the moment to swap in the
        // scripted image view and the display function below.
        Saisie().AvantAffichage = [this](TFormSaisieManuelle& forme) {
            forme.FabriqueVueImages = [](QWidget& parent) {
                auto* vue = MakeChild<kt::VueScriptee>(&parent);
                // Read as minutes of the day, the first segment runs from 480 to 570, that is
                // 08:00 to 09:30: the 1.5 hours of driving the disc image test expects.
                vue->reponse = "C,480,570,0;R,570,600,0;";
                return vue;
            };
            forme.Montre = [this](TFormSaisieManuelle& f) { return Montre(f); };
        };
    }
    ~SaisieManuelleMainTest() override {
        // The hook captures this fixture, so it is removed before the window closes and the
        // fixture's members go away.
        Saisie().AvantAffichage = nullptr;
        programme->FormMain().close();
        ProcessEvents();
    }

    TImportMain& Imports() { return programme->FormMain().Imports(); }
    TSaisieManuelleMain& Saisie() { return Imports().SaisieManuelle(); }
    TDataModulePersistance& Persistance() { return programme->Persistance(); }
    TControle& Controle() { return *Persistance().GetControleOuvert(); }

    // Each call adds a new driver to the open control, so a test that loops over cases starts each
    // one with a driver who has no readings.
    TConducteur& Conducteur() {
        TConducteur& conducteur = Persistance().Controle().Create<TConducteur>();
        conducteur.SetNom("DUPONT");
        Controle().GetrConducteur().Add(&conducteur);
        return conducteur;
    }
    // The entry as the driver form asks for it, through the main window's interface.
    TLecture* Entree(TConducteur*& conducteur, const std::string& mode, TLecture* existante = nullptr,
                     TzemDemandeImageDisque* image = nullptr) {
        // The driver is passed by reference because the entry may fill in a null one. The
        // replacement flag is derived from the existing reading, so the two can't disagree.
        return GetFenetrePrincipale()->SaisieManuelleConducteur(conducteur, mode, image, existante != nullptr,
                                                                kt::DefaultScriptBase(), existante);
    }

    // Takes the place of the form's modal display: shows it, records its opening state, fills it,
    // clicks a button and returns the result the click left. Everything runs in one call, so no
    // nested event loop waits for a user.
    int Montre(TFormSaisieManuelle& f) {
        ShowActive(f);
        ProcessEvents();
        // The braces fill the first four fields of Vu by position; a field inserted or moved there
        // would change what is stored.
        Vu vu{f.windowTitle().toStdString(), f.CommentDriver(), f.ModeLumo7(), f.GetDateSaisie()};
        vu.immatriculation = f.ContexteVehicule().GetImmatriculation();
        vu.kmDebut = f.ContexteVehicule().GetKmDebut();
        vu.lieuDebut = f.ContexteVehicule().GetLieuDebut();
        // Stored before anything is typed, so the record holds what the program put in the form
        // and not what the test adds.
        vus.push_back(vu);
        // An empty function means that nothing is typed, for entries whose grid is already filled.
        if (remplit) remplit(f);
        if (!commentaire.empty()) {
            f.PageControl->setCurrentWidget(f.TabSheetCommentaires);
            f.MemoCommentDriver->setPlainText(QString::fromStdString(commentaire));
            f.MemoCommentController->setPlainText("controleur");
            // The entry page is put back after the comments, since the page in use helps decide
            // the source type, MV for the segments or MR for the summary.
            f.PageControl->setCurrentWidget(resume ? f.TabSheetResume : f.TabSheetSegments);
        }
        ProcessEvents();
        // Read before the click, because clicking a disabled Qt button does nothing: the flag
        // tells a refused entry from one that went wrong later.
        validable = f.BitBtnValider->isEnabled();
        (annule ? f.BitBtnAnnuler : f.BitBtnValider)->click();
        return f.ModalResult();
    }

    // The lines typed key by key, each next line opened with the down key (it starts where the
    // line above ends).
    static void Tape(TFormSaisieManuelle& f, const std::vector<Frappe>& lignes) {
        TzemActiviteScrollBox& grille = *f.zemActiviteScrollBox;
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            if (i > 0) {
                // The down key is sent to the end field of the line above, and the events are
                // processed before the new line is looked up.
                QTest::keyClick(&grille.GetLigne(static_cast<int>(i) - 1).Champ(TChampLigne::Fin), Qt::Key_Down);
                ProcessEvents();
            }
            auto& ligne = grille.GetLigne(static_cast<int>(i));
            // Only the first line has its start typed. For later lines debut just documents the
            // row and must equal the end above: in 0800-0930 then 0930-1000, the second 0930 is
            // never sent.
            if (i == 0) QTest::keyClicks(&ligne.Champ(TChampLigne::Debut), lignes[i].debut);
            QTest::keyClicks(&ligne.Champ(TChampLigne::Fin), lignes[i].fin);
            QTest::keyClick(&ligne.Champ(TChampLigne::Fin), lignes[i].touche);
            ProcessEvents();
        }
    }
    // A summary of the day: 08:00 to 12:00 with two hours of driving.
    static void TapeResume(TFormSaisieManuelle& f) {
        f.PageControl->setCurrentWidget(f.TabSheetResume);
        for (const auto& [champ, texte] : {std::pair{TChampResume::Debut, "0800"}, std::pair{TChampResume::Fin, "1200"},
                                           std::pair{TChampResume::Conduite, "0200"}}) {
            QLineEdit& edit = f.zemActiviteResume->Champ(champ);
            edit.setFocus();
            // Typing starts at the first position, so the four digits fall on both sides of the
            // colon: 0200 reads back as 02:00.
            edit.setCursorPosition(0);
            QTest::keyClicks(&edit, texte);
        }
        ProcessEvents();
        // A fatal check leaves only this function, not the test that called it, and compiles only
        // because the function returns void.
        ASSERT_EQ(f.zemActiviteResume->Model().Texte(TChampResume::Conduite), "02:00");
    }

    // Hours of driving in the driver's merged activities.
    static double HeuresConduite(TConducteur& conducteur) {
        // The merged list is read rather than the readings themselves, so driving left behind by a
        // removed reading would still show up in the total.
        const TEventList& evenements = conducteur.GetrLinkZemBold().LectureManager().GetEventList(0);
        double jours = 0;
        for (int i = 0; i < evenements.GetCount(); ++i)
            if (auto* a = dynamic_cast<const TEventActivite*>(evenements.GetItem(i)); a != nullptr && a->GetTypeActivite() == atConduite)
                jours += a->GetendDateGMT() - a->GetstartDateGMT();
        // Dates count in days, and subtracting them leaves small errors. Rounding to whole minutes
        // first lets the tests compare exactly: 0.0625 day is 90 minutes, hence 1.5 hours.
        return std::round(jours * 24 * 60) / 60;
    }

    // Members are destroyed in reverse order, so the program goes first, while its folders and the
    // two guards still exist. The reference below needs dossiers to be declared before it.
    kt::DossiersProgramme dossiers;
    kt::TempFolder& temp = dossiers.temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    std::unique_ptr<TProgramme> programme;

    // The default entry has 1.5 hours of driving from 08:00 to 09:30, then half an hour that isn't
    // driving. Tests that set no lines of their own rely on this 1.5.
    std::function<void(TFormSaisieManuelle&)> remplit = [](TFormSaisieManuelle& f) {
        Tape(f, {{"0800", "0930", 'c'}, {"0930", "1000", 'r'}});
    };
    std::string commentaire;
    bool resume = false;
    bool annule = false;
    bool validable = false;
    std::vector<Vu> vus;
};

TEST_F(SaisieManuelleMainTest, TheModeAndThePageGiveTheSourceType) {
    const auto scanAuto = [](bool automatique) {
        return [automatique](TFormSaisieManuelle& f) {
            Tape(f, {{"0800", "0930", 'c'}});
            f.ModeScanAuto = automatique;  // as the scanner's buttons leave it
        };
    };
    // An empty function keeps the default lines. The mode di gives MV or MR by page, just like MV,
    // when no image comes with it, whereas DI2 gives DI. The type comes back in capitals for 4s.
    // The summary rows expect 2 hours because TapeResume enters that much driving.
    const struct {
        const char* mode;
        std::function<void(TFormSaisieManuelle&)> remplit;
        const char* type;
        bool scanner;
        double conduite;
    } cas[] = {
        {"MV", {}, "MV", false, 1.5},
        {"MV", TapeResume, "MR", false, 2},
        {"4A", scanAuto(true), "4A", true, 1.5},
        {"4s", scanAuto(false), "4S", true, 1.5},
        {"di", {}, "MV", false, 1.5},
        {"di", TapeResume, "MR", false, 2},
        {"DI2", {}, "DI", false, 1.5},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.type);
        if (c.remplit) remplit = c.remplit;
        // Cleared for each case, so that the count of 1 below proves this entry opened the form
        // exactly once.
        vus.clear();
        TConducteur* conducteur = &Conducteur();
        TLecture* lecture = Entree(conducteur, c.mode);
        // Puts the default lines back, since a later row with an empty function uses whatever
        // remplit holds.
        remplit = [](TFormSaisieManuelle& f) { Tape(f, {{"0800", "0930", 'c'}, {"0930", "1000", 'r'}}); };
        ASSERT_EQ(vus.size(), 1u);
        EXPECT_TRUE(validable);
        ASSERT_NE(lecture, nullptr);
        EXPECT_EQ(lecture->GetSourceType(), c.type);
        EXPECT_EQ(vus[0].scanner, c.scanner);
        // Searching backwards from position 0 can only match at the start, so this tests the
        // title's prefix.
        if (c.scanner) EXPECT_EQ(vus[0].titre.rfind("Lecture LUMO7", 0), 0u) << vus[0].titre;
        if (std::string(c.mode) == "DI2") EXPECT_EQ(vus[0].titre, "Image disque");
        EXPECT_EQ(conducteur->GetrLectureCourante(), lecture);
        ASSERT_EQ(conducteur->GetrLecture().Count(), 1);
        EXPECT_EQ(conducteur->GetrLinkZemBold().LiensLectures().Count(), 1);
        EXPECT_DOUBLE_EQ(HeuresConduite(*conducteur), c.conduite);
        EXPECT_FALSE(conducteur->GetModifActiviteTXT().empty());  // the day cutting ran
    }
    EXPECT_FALSE(Saisie().OptionScanner());
    EXPECT_EQ(Saisie().Demande().Form(), nullptr);  // freed after each entry
}

TEST_F(SaisieManuelleMainTest, ADiscImageEntryKeepsTheImagesFileName) {
    TImageDiskData image(temp.File("images/Disk_3_metadata.ini"), 0, kt::DefaultScriptBase(), "", "");
    // The request is built on the image, and both are locals that last until the end of the test,
    // well past the entry that uses them.
    TzemDemandeImageDisque demande(image);
    remplit = nullptr;  // the image's segments fill the grid
    TConducteur* conducteur = &Conducteur();
    TLecture* lecture = Entree(conducteur, "DI", nullptr, &demande);
    TakeMessages();
    ASSERT_NE(lecture, nullptr);
    EXPECT_EQ(lecture->GetSourceType(), "DI");
    // Only the last part of the path is kept; the images folder isn't in the stored name.
    EXPECT_EQ(lecture->GetFileName(), "Disk_3_metadata.ini");
    EXPECT_EQ(vus.at(0).titre, "Image disque");
    EXPECT_DOUBLE_EQ(HeuresConduite(*conducteur), 1.5);
}

TEST_F(SaisieManuelleMainTest, ReplacingAReadingTakesItsCommentsAndRemovesItAndItsPairing) {
    TConducteur* conducteur = &Conducteur();
    // A text here also makes the hook visit the comments page, where it writes a fixed comment for
    // the controller.
    commentaire = "pluie";
    TLecture* premiere = Entree(conducteur, "MV");
    ASSERT_NE(premiere, nullptr);
    EXPECT_EQ(premiere->GetCommentDriver(), "pluie");
    EXPECT_EQ(premiere->GetCommentController(), "controleur");

    commentaire = "neige";
    // One hour on purpose: if the first reading's 1.5 hours stayed in the merged activities, the
    // total would be 2.5 instead of 1.
    remplit = [](TFormSaisieManuelle& f) { Tape(f, {{"0700", "0800", 'c'}}); };
    TLecture* seconde = Entree(conducteur, "MV", premiere);
    ASSERT_NE(seconde, nullptr);
    // True after a replacement, whereas the plain entries of the first test leave it false.
    EXPECT_TRUE(Saisie().OptionScanner());
    ASSERT_EQ(vus.size(), 2u);
    EXPECT_EQ(vus[1].commentaireConducteur, "pluie");  // the replaced reading's comment, in the form
    EXPECT_EQ(seconde->GetCommentDriver(), "neige");
    // Looks through the whole control and not just the driver's list, so a replaced reading that
    // was unlinked but not deleted would be found. The pointer premiere isn't used after the
    // replacement.
    EXPECT_EQ(Persistance().Controle().AllInstances<TLecture>(), std::vector<TLecture*>{seconde});
    ASSERT_EQ(conducteur->GetrLecture().Count(), 1);
    EXPECT_EQ(conducteur->GetrLinkZemBold().LiensLectures().Count(), 1);
    EXPECT_DOUBLE_EQ(HeuresConduite(*conducteur), 1);  // the first reading's driving is gone
}

TEST_F(SaisieManuelleMainTest, TheUnknownDriverOnlyAfterAnEntryACancelledOneChangesNothing) {
    // Counts objects and pending changes in both the control and the reference data. A cancelled
    // entry must leave all four as they were, so an object created and then forgotten, or a mere
    // change to an existing one, would show.
    const auto etat = [this] {
        return std::vector<std::size_t>{static_cast<std::size_t>(Persistance().Controle().Count()),
                                        Persistance().Controle().DirtyObjects().size(),
                                        static_cast<std::size_t>(Persistance().Reference().Count()),
                                        Persistance().Reference().DirtyObjects().size()};
    };
    const std::vector<std::size_t> avant = etat();
    TConducteur* conducteur = nullptr;
    annule = true;
    EXPECT_EQ(Entree(conducteur, "MV"), nullptr);
    EXPECT_EQ(conducteur, nullptr);
    EXPECT_EQ(etat(), avant);

    annule = false;
    // The pointer is still null after the cancelled entry; this time the call sets it to a new
    // driver, already attached to the control.
    TLecture* lecture = Entree(conducteur, "MV");
    ASSERT_NE(lecture, nullptr);
    ASSERT_NE(conducteur, nullptr);
    EXPECT_EQ(conducteur->GetNom(), "inconnu");
    EXPECT_TRUE(Controle().GetrConducteur().Includes(conducteur));
    EXPECT_EQ(conducteur->GetrLecture()[0], lecture);
}

TEST_F(SaisieManuelleMainTest, ACancelledReplacementLeavesTheDriversReadingAndItsPairing) {
    TConducteur* conducteur = &Conducteur();
    TLecture* premiere = Entree(conducteur, "MV");
    // Only the second entry is cancelled. The first must stay complete, with its pairing and its
    // driving, which means that nothing may be removed before the form is validated.
    annule = true;
    EXPECT_EQ(Entree(conducteur, "MV", premiere), nullptr);
    ASSERT_EQ(conducteur->GetrLecture().Count(), 1);
    EXPECT_EQ(conducteur->GetrLecture()[0], premiere);
    EXPECT_EQ(conducteur->GetrLinkZemBold().LiensLectures().Count(), 1);
    EXPECT_DOUBLE_EQ(HeuresConduite(*conducteur), 1.5);
}

TEST_F(SaisieManuelleMainTest, TheFormGetsTheControlsVehiclesEveryCountryInOrderAndTheDriverFormsEvents) {
    // The first vehicle has a known country code and no country text; the second has a code the
    // test expects to be unknown, with a text of its own. Together they cover both ways of finding
    // the name.
    for (auto [immat, paysId, pays] : {std::tuple{"AB123CD", "F", ""}, std::tuple{"ZZ-99", "QQ", "Atlantide"}}) {
        TVehicule& vehicule = Persistance().Controle().Create<TVehicule>();
        vehicule.SetImmatriculation(immat);
        vehicule.SetPays_ID(paysId);
        vehicule.SetPays(pays);
        Controle().GetrVehicule().Add(&vehicule);
    }
    std::vector<TPays*> pays = Persistance().Reference().AllInstances<TPays>();
    ASSERT_GT(pays.size(), 2u);
    // A stable sort keeps countries of equal rank in their stored order. The lists are compared
    // index by index below, so ties have to fall the same way here as in the program.
    std::stable_sort(pays.begin(), pays.end(), [](TPays* a, TPays* b) { return a->GetTri() < b->GetTri(); });
    // Searched after the sort, because sorting would leave the iterator on another country.
    const auto france = std::find_if(pays.begin(), pays.end(), [](TPays* p) { return p->GetCodeAlpha() == "F"; });
    ASSERT_NE(france, pays.end());
    // The driver form's events to edit fill the grid; without them it opens empty.
    TEventList aEditer;
    kt::ParseEvents("Activite 06:00 07:00 C 1 0\nActivite 07:00 07:30 R 1 0\n", aEditer);
    // A value no grid can give, so a count that is still -1 means the hook never ran.
    int lignes = -1;
    remplit = [&](TFormSaisieManuelle& f) { lignes = f.zemActiviteScrollBox->Model().GetCount(); };
    GetFenetrePrincipale()->SetEvenementsAEditer(&aEditer);
    TConducteur* conducteur = &Conducteur();
    TLecture* lecture = Entree(conducteur, "MV");
    // The list is a local of this test, so the window must not keep pointing at it. Clearing it is
    // also what makes the last entry open empty.
    GetFenetrePrincipale()->SetEvenementsAEditer(nullptr);
    EXPECT_EQ(lignes, 2);
    ASSERT_NE(lecture, nullptr);
    EXPECT_DOUBLE_EQ(HeuresConduite(*conducteur), 1);

    // The request outlives the entry even though its form is freed, so the lists handed to the
    // form can still be read here.
    const TDemandeSaisieManuelle& demande = Saisie().Demande();
    EXPECT_EQ(demande.Immats, (QStringList{"AB123CD", "ZZ-99"}));
    // The country's name by its code, else the vehicle's own text.
    EXPECT_EQ(demande.PaysVehicules, (QStringList{ToQString((*france)->GetIntitule()), "Atlantide"}));
    // The sizes are fatal checks because the loop indexes both lists by the number of countries.
    ASSERT_EQ(demande.CodesPays.size(), static_cast<qsizetype>(pays.size()));
    ASSERT_EQ(demande.IntitulesPays.size(), demande.CodesPays.size());
    for (std::size_t i = 0; i < pays.size(); ++i) {
        EXPECT_EQ(demande.CodesPays[static_cast<qsizetype>(i)], QString::number(pays[i]->GetCodeNum())) << i;
        EXPECT_EQ(demande.IntitulesPays[static_cast<qsizetype>(i)], ToQString(pays[i]->GetIntitule())) << i;
    }

    lignes = -1;
    Entree(conducteur, "MV");
    EXPECT_EQ(lignes, 1);  // a fresh grid holds one empty line
}

TEST_F(SaisieManuelleMainTest, TheCommentLimitMessageFollowsTheLanguage) {
    // Copied now, so the French text can be compared again after the language has changed twice.
    const std::string francais = ServicesSaisieManuelle().TexteMaximum255car;
    EXPECT_EQ(francais.rfind("La taille maximum de 255", 0), 0u) << francais;
    // The new text arrives through the language file's section and key while the program runs, so
    // the message must be looked up again after each change of language.
    temp.WriteFile("exe/lang/ENG.lng", "[Language]\nName=English\nCode=ENG\n[TFormLocalisationConst]\n"
                                       "LabelSMaximum255car.Caption=No more than 255 characters\n");
    ASSERT_TRUE(programme->Langues().ChargeLangue("ENG"));
    EXPECT_EQ(ServicesSaisieManuelle().TexteMaximum255car, "No more than 255 characters");
    ASSERT_TRUE(programme->Langues().ChargeLangue("FRA"));
    EXPECT_EQ(ServicesSaisieManuelle().TexteMaximum255car, francais);
}

TEST_F(SaisieManuelleMainTest, TheLastManualReadingsVehicleAndPlacesComeThroughTheDriversLink) {
    TConducteur* conducteur = &Conducteur();
    // The same record serves all the calls, which is how the last one can show that old values are
    // cleared.
    TInfosLastLectureW6OuM infos;
    // Builds the list anew at each call, so readings entered in between are included, in the order
    // the driver holds them.
    const auto lectures = [&] {
        std::vector<TLecture*> liste;
        for (TLecture* lecture : conducteur->GetrLecture()) liste.push_back(lecture);
        return liste;
    };
    GetInfosLastLectureW6OuM(infos, lectures(), *conducteur);
    EXPECT_EQ(infos.Kilometrage, -1);  // no reading

    remplit = [](TFormSaisieManuelle& f) {
        Tape(f, {{"0800", "0930", 'c'}});
        // The vehicle data is set straight on the line's model instead of through the fields, so
        // MajLecture is called afterwards to bring the reading up to date.
        TContexteVehicule& contexte = f.zemActiviteScrollBox->Model().GetLigne(0).Contexte;
        contexte.SetAucuneInfo(false);
        contexte.SetImmatriculation("AB123CD");
        contexte.SetPays(17);
        contexte.SetKmDebut(1000);
        // The end value, 1120, is what comes back as the mileage, and not the start value of 1000.
        contexte.SetKmFin(1120);
        contexte.SetLieuDebut("Lyon");
        contexte.SetLieuFin("Macon");
        f.MajLecture();
    };
    ASSERT_NE(Entree(conducteur, "MV"), nullptr);
    // A disc-image reading after it is not a manual one: the walk goes past it.
    remplit = [](TFormSaisieManuelle& f) { Tape(f, {{"1200", "1300", 'c'}}); };
    ASSERT_NE(Entree(conducteur, "DI2"), nullptr);
    ASSERT_EQ(lectures().size(), 2u);
    // The list now holds the manual reading first and the disc image second, so the newest reading
    // isn't the one whose data is expected.
    GetInfosLastLectureW6OuM(infos, lectures(), *conducteur);
    EXPECT_EQ(infos.Immatriculation, "AB123CD");
    EXPECT_EQ(infos.Pays, 17);
    EXPECT_EQ(infos.Kilometrage, 1120);
    EXPECT_EQ(infos.LieuDebut, "Lyon");
    EXPECT_EQ(infos.LieuFin, "Macon");

    // Only the disc-image reading: nothing, and what the record held is cleared.
    GetInfosLastLectureW6OuM(infos, {lectures()[1]}, *conducteur);
    EXPECT_EQ(infos.Immatriculation, "");
    EXPECT_EQ(infos.Kilometrage, -1);
    EXPECT_EQ(infos.LieuDebut, "");
}

}  // namespace
}  // namespace karvelon::test_SaisieManuelleMainTest
