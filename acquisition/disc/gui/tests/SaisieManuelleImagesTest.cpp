// The manual entry's image side over a scripted view and a real entry grid: the view's segments
// and the disc's contexts into lines, the gestures on the image, what goes back to the view.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QMetaObject>

#include "acquisition/disc/gui/tests/VueScriptee.h"
#include "acquisition/disc/gui/uFormAffichageImageDisque.h"
#include "acquisition/disc/gui/uSaisieManuelleImages.h"
#include "display/controls/zemQtSupport.h"
#include "display/entry/zemActiviteScrollBoxs.h"
#include "display/entry/zemActiviteUtils.h"
#include "display/testing/GuiTest.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemSelectionActivite2.h"

namespace karvelon {
namespace {

using testing::VueScriptee;
using L = TChampLigne;

// Stands in for the entry form. It hands out whatever the test has put in its fields and records
// what it is told. The two Poste methods also call back into images later, as queued messages
// would.
class HoteFactice final : public IHoteSaisieImages {
public:
    // The pointer must be set before images uses the host. The form and the image may be null
    // instead, and some tests rely on that.
    TzemActiviteScrollBox& Grille() override { return *grille; }
    TFormAffichageImageDisque* FormImages() override { return form; }
    const TImageDiskData* ImageDisque() override { return image.get(); }
    TDateTime DateChoisie() override { return date; }
    void SetDecalageGMT(int heures) override { decalage = heures; }
    TContexteVehicule& ContexteVehicule() override { return contexte; }
    void SetListesVehicules(const QStringList& i, const QStringList& p) override {
        immats = i;
        pays = p;
    }
    void SetCommentaireConducteur(const std::string& texte) override { conducteur = texte; }
    void SetCommentaireControleur(const std::string& texte) override { controleur = texte; }
    // Records the request, then queues the call instead of making it. The selection happens only
    // when events are processed, so a test can look at the state in between. With the grid as
    // context object, Qt drops the call if the grid is destroyed first.
    void PosteSelectionneLigne(int index) override {
        postes.push_back("1076 " + std::to_string(index));
        QMetaObject::invokeMethod(
            grille, [this, index] { images->SelectionneLigne(index); }, Qt::QueuedConnection);
    }
    void PosteRechargeImage() override {
        postes.push_back("1077");
        QMetaObject::invokeMethod(
            grille, [this] { images->RechargeImage(); }, Qt::QueuedConnection);
    }
    void RafraichitCalques() override { ++calques; }
    void MontreErreur(const std::string& texte) override { erreurs.push_back(texte); }

    // These three pointers are borrowed. The grid belongs to its parent widget, and the form and
    // images to the fixture.
    TzemActiviteScrollBox* grille = nullptr;
    TFormAffichageImageDisque* form = nullptr;
    TSaisieManuelleImages* images = nullptr;
    std::unique_ptr<TImageDiskData> image;
    TDateTime date = EncodeDate(2026, 7, 1);
    // 99 is none of the offsets the tests expect, so a value that was never set shows up.
    int decalage = 99;
    TContexteVehicule contexte;
    QStringList immats;
    QStringList pays;
    std::string conducteur;
    std::string controleur;
    std::vector<std::string> postes;
    std::vector<std::string> erreurs;
    int calques = 0;
};

// Joins a real grid, a selection and an image form around the object under test. A change in the
// grid reaches the view through OnChange, and a gesture on the view reaches the grid through the
// events connected to the form.
class SaisieImagesTest : public testing::GuiTest {
protected:
    SaisieImagesTest() {
        GetDateSettings() = DateSettings{};
        platform::SetSettingsStorePath(platform::SettingsScope::User, folder.File("user/registry.ini"));
        hote.grille = MakeChild<TzemActiviteScrollBox>(&fenetre);
        hote.grille->SetDecalageDate(hote.date);
        hote.grille->SetZemSelectionActivite(&selection);
        // As the form: every change of the grid rebuilds its reading and goes to the view.
        hote.grille->OnChange = [this] {
            // Every edit ends in a new sending, so vue->activites holds the grid's latest state
            // and Envoye can be compared straight after an action.
            hote.grille->SaveToLecture(saisie, 0);
            images.EnvoieActivitesImage();
        };
        selection.OnChange = [this](TzemSelectionActiviteEvent&) { images.SelectionChange(); };
        // The tests use vue without showing the form, so the form has to have called this factory
        // by the time the constructor ends.
        form = std::make_unique<TFormAffichageImageDisque>(nullptr, ' ', folder.File("none"), [this](QWidget& parent) {
            vue = MakeChild<VueScriptee>(&parent);
            return vue;
        });
        hote.form = form.get();
        hote.images = &images;
        images.ConnecteEvenements(*form);
    }
    ~SaisieImagesTest() override {
        // Members are destroyed in reverse order, so images and form go before the selection and
        // the window that owns the grid. A change signalled during that time would call a
        // destroyed object if these handlers stayed connected.
        hote.grille->OnChange = nullptr;
        selection.OnChange = nullptr;
        platform::SetSettingsStorePath(platform::SettingsScope::User, {});
    }

    // The disc's metadata file with its contexts ("Time,RegNb,Country" each) and comments.
    void Metadata(const std::vector<std::array<std::string, 3>>& contextes, const std::string& feuille = {}) {
        // The sheet's own lines must come before the first context header, or they would belong to
        // that context's section. Each has to end with a line break for the same reason.
        std::string texte = "[DOCUMENT-TACHOGRAPH_SHEET]\n" + feuille;
        for (std::size_t k = 0; k < contextes.size(); ++k) {
            // Sections are numbered from 1. Every context gets the same distances and places, so
            // only the time, the registration and the country tell them apart.
            texte += "[CONTEXT_DIALOG-" + std::to_string(k + 1) + "]\nTime=" + contextes[k][0] +
                     "\nRegNb=" + contextes[k][1] + "\nCountry=" + contextes[k][2] +
                     "\nKmStart=1000\nKmEnd=1200\nStartLocation=Malmo\nEndingLocation=Lund\n";
        }
        const std::string fichier = folder.WriteFile("Disk_1_metadata.ini", texte);
        hote.image = std::make_unique<TImageDiskData>(fichier, 0, hote.date, "", "");
    }
    // The view answers that; the grid is cleared and loaded again.
    void Charge(const char* reponse) {
        vue->reponse = reponse;
        images.RechargeImage();
        // Lets calls queued by the reload run before the test looks at the grid.
        ProcessEvents();
    }
    // "C 06:00-08:30" per line.
    std::vector<std::string> Lignes() const {
        std::vector<std::string> lignes;
        const TzemSaisieModel& model = hote.grille->Model();
        for (int i = 0; i < model.GetCount(); ++i) {
            const TzemLigneSaisie& ligne = model.GetLigne(i);
            lignes.push_back(std::string(1, TSaisieManuelleImages::LettreActivite(ligne.Type)) + " " +
                             ligne.Texte(L::Debut) + "-" + ligne.Texte(L::Fin));
        }
        return lignes;
    }
    const TzemLigneSaisie& Ligne(int index) const { return hote.grille->Model().GetLigne(index); }
    std::string Envoye() const { return vue->activites.toStdString(); }

    DateSettingsGuard guard;
    testing::TempFolder folder;
    QWidget fenetre;
    TzemLecture saisie;
    TzemSelectionActiviteEvent selection;
    HoteFactice hote;
    TSaisieManuelleImages images{hote};
    std::unique_ptr<TFormAffichageImageDisque> form;
    VueScriptee* vue = nullptr;
};

using Lignes_t = std::vector<std::string>;

// Each answer is followed into the grid and back to the view. Minutes turn into times, so 510
// gives 08:30. The fourth part is the distance on the way in, but 0 goes back even for the segment
// that came with 120.
TEST_F(SaisieImagesTest, TheViewsSegmentsBecomeLinesAndGoBack) {
    struct Case {
        const char* reponse;
        Lignes_t lignes;
        const char* envoye;
    } cases[] = {
        {"C,360,510,120;T,510,600,0;", {"C 06:00-08:30", "T 08:30-10:00"}, "C,360,510,0;T,510,600,0;"},
        // A rest fills the gap; text after the last ";" is ignored.
        {"C,360,420,0;C,450,480,0;T,4", {"C 06:00-07:00", "R 07:00-07:30", "C 07:30-08:00"},
         "C,360,420,0;R,420,450,0;C,450,480,0;"},
        {"D,1320,120,0;", {"D 22:00-02:00"}, "D,1320,120,0;"},
        // Minutes out of the day are kept within it.
        {"C,-2147483648,2147483647,0;", {"C 00:00-24:00"}, "C,0,0,0;"},
        // 24:00 meets 00:00: the next line starts the next day.
        {"R,1320,1440,0;C,0,120,0;", {"R 22:00-24:00", "C 00:00-02:00"}, "R,1320,0,0;C,0,120,0;"},
    };
    for (const Case& c : cases) {
        // Emptied so that a text left by the previous case cannot satisfy this one.
        vue->activites.clear();
        Charge(c.reponse);
        EXPECT_EQ(Lignes(), c.lignes) << c.reponse;
        // An end at 24:00 goes back as 0, not 1440. That is why the clamped segment, which runs
        // from 00:00 to 24:00, is sent as "C,0,0,0;".
        EXPECT_EQ(Envoye(), c.envoye) << c.reponse;
    }
    EXPECT_EQ(vue->questions.back(), "128 confp6.ini");
    Charge("C,360,510,120;T,510,600,0;");
    EXPECT_EQ(Ligne(0).Kms, "120");
    // 510 less 360 is 150 minutes, or 02:30.
    EXPECT_EQ(Ligne(0).Texte(L::Duree), "02:30");
    EXPECT_TRUE(Ligne(0).Contexte.GetAucuneInfo()) << "no contexts";
    EXPECT_TRUE(hote.erreurs.empty());
}

// The context at 23:30 (minute 1410) is the disc's start. Minute 0 therefore counts as the next
// day's 1440 and comes first, while 1320 lies before the start and counts as 2760. The driving
// leads, the 22:00 rest ends the disc, and a rest fills 02:00 to 22:00.
TEST_F(SaisieImagesTest, TheFirstContextStartsTheDiscAndSeedsTheVehicleContext) {
    struct Case {
        const char* pays;
        std::uint8_t nation;
        const char* libelle;
    } cases[] = {{"Sverige", kNationSuede, "S - Sveridge"}, {"Norge", kNationInconnue, "NA - Okänd"}};
    for (const Case& c : cases) {
        Metadata({{{"23:30", "ABC 123", c.pays}}}, "Note=Disque froissé\nCommentsFromOperator=Vu\n");
        // Cleared so that what the first country seeded cannot answer for the second.
        hote.contexte = TContexteVehicule{};
        Charge("R,1320,1440,0;C,0,120,0;");
        EXPECT_EQ(Lignes(), (Lignes_t{"C 00:00-02:00", "R 02:00-22:00", "R 22:00-24:00"})) << c.pays;
        // The rest added to fill the gap must carry the vehicle too, not only the lines that came
        // from the view.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Ligne(i).Contexte.GetImmatriculation(), "ABC 123");
            EXPECT_EQ(Ligne(i).Contexte.GetPays(), c.nation);
        }
        EXPECT_FALSE(hote.contexte.GetAucuneInfo());
        EXPECT_EQ(hote.contexte.GetPays(), c.nation);
        EXPECT_EQ(hote.contexte.GetImmatriculation(), "ABC 123");
        EXPECT_EQ(hote.contexte.GetKmDebut(), 1000);
        EXPECT_EQ(hote.contexte.GetKmFin(), 1200);
        EXPECT_EQ(hote.contexte.GetLieuDebut(), "Malmo");
        EXPECT_EQ(hote.contexte.GetLieuFin(), "Lund");
        EXPECT_EQ(hote.immats, QStringList{"ABC 123"});
        // A country that is not recognised is listed under the label of the unknown nation, not
        // under the name read from the file.
        EXPECT_EQ(hote.pays, QStringList{QString::fromUtf8(c.libelle)});
        EXPECT_EQ(hote.conducteur, "Disque froissé");
        EXPECT_EQ(hote.controleur, "Vu");
    }
}

TEST_F(SaisieImagesTest, EachLineTakesTheContextInForceAtItsStart) {
    // The times must be read as a sequence: 05:00 is minute 300, 12:00 is 720, and 01:00 falls on
    // the next day, at 1500.
    Metadata({{{"05:00", "AAA", "Sverige"}}, {{"12:00", "BBB", "Norge"}}, {{"01:00", "AAA", "Danmark"}}});
    Charge("C,360,600,0;T,720,780,0;R,780,60,0;");
    EXPECT_EQ(Lignes(), (Lignes_t{"C 06:00-10:00", "R 10:00-12:00", "T 12:00-13:00", "R 13:00-01:00"}));
    // Only a line's start counts. The last one begins at 13:00 under BBB and keeps it, although
    // the third context starts at 01:00, just as that line ends.
    const char* immats[] = {"AAA", "AAA", "BBB", "BBB"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Ligne(i).Contexte.GetImmatriculation(), immats[i]) << i;
    EXPECT_EQ(images.ContexteA(200), &images.ContextesDisque().back()) << "before the first: the last";
    EXPECT_EQ(images.ContexteA(1600)->RegNb, "AAA");
    // 1500 is exactly the third context's start, so a context already holds at its own minute.
    EXPECT_EQ(images.ContexteA(1500)->Numero, 3);
    // Each value is listed once, in the order it was first met. AAA appears in two contexts, and
    // Norge and Danmark both end up as the unknown nation.
    EXPECT_EQ(hote.immats, (QStringList{"AAA", "BBB"}));
    EXPECT_EQ(hote.pays, (QStringList{"S - Sveridge", QString::fromUtf8("NA - Okänd")}));
    EXPECT_TRUE(hote.contexte.GetAucuneInfo()) << "several contexts seed nothing";
}

TEST_F(SaisieImagesTest, AMalformedItemStopsTheLoadingAndKeepsTheLines) {
    Charge("C,360,510,120;T,510,600,0;");
    // The first item is well formed and the second is short. The lines loaded before must survive
    // whole, so nothing of the valid item may reach the grid either.
    vue->reponse = "C,360,420,0;T,420;";
    EXPECT_THROW(images.LoadActivitesImageDisque(), EZEMException);
    EXPECT_EQ(Lignes(), (Lignes_t{"C 06:00-08:30", "T 08:30-10:00"}));
    // Reloading clears the grid first and shows the error.
    images.RechargeImage();
    ProcessEvents();
    // The message quotes the faulty item without its closing ";".
    EXPECT_EQ(hote.erreurs, std::vector<std::string>{"EXCEPTION HSDI : Segment incomplet : \"T,420\""});
    // A cleared grid is not without lines: it keeps one blank line of unknown type with empty
    // times.
    EXPECT_EQ(Lignes(), Lignes_t{"? " + std::string(kHeureVide) + "-" + std::string(kHeureVide)});
}

// Only the first letter of the type counts, parts after the fourth are ignored, and a part that is
// not a whole number gives 0. Negative minutes pass through unchanged here, since keeping them
// within the day happens when the grid is loaded.
TEST(TDiskActivityTest, ItemsAndTheirParts) {
    struct Case {
        const char* item;
        char type;
        int debut, fin, km;
    } cases[] = {{"C,360,510,120", 'C', 360, 510, 120},
                 {"Repos,1,2,3,4", 'R', 1, 2, 3},
                 {"T,abc,510,1.5", 'T', 0, 510, 0},
                 {"D,,-5,", 'D', 0, -5, 0}};
    for (const Case& c : cases) {
        const TDiskActivity a(c.item);
        EXPECT_EQ(a.TypeActivite, c.type) << c.item;
        EXPECT_EQ(a.Debut, c.debut) << c.item;
        EXPECT_EQ(a.Fin, c.fin) << c.item;
        EXPECT_EQ(a.Kilometres, c.km) << c.item;
    }
    // Three parts are too few, and an empty type is refused even when the other three are there.
    // An empty distance after a last comma is accepted, as in "D,,-5,".
    for (const char* mauvais : {"C,1,2", ",1,2,3", ""}) EXPECT_THROW(TDiskActivity{mauvais}, EZEMException) << mauvais;
    const TDiskActivity vide;
    EXPECT_EQ(vide.Debut + vide.Fin + vide.Kilometres, 0);
}

TEST(LettresActiviteTest, BothWays) {
    EXPECT_EQ(TSaisieManuelleImages::LettreActivite(atConduite), 'C');
    EXPECT_EQ(TSaisieManuelleImages::LettreActivite(atRepos), 'R');
    EXPECT_EQ(TSaisieManuelleImages::LettreActivite(atTravail), 'T');
    EXPECT_EQ(TSaisieManuelleImages::LettreActivite(atDispo), 'D');
    EXPECT_EQ(TSaisieManuelleImages::LettreActivite(atMultiple), 'M');
    EXPECT_EQ(TSaisieManuelleImages::LettreActivite(atInconnu), '?');
    const std::pair<char, TActiviteType> lettres[] = {
        {'C', atConduite}, {'D', atDispo}, {'T', atTravail}, {'R', atRepos}, {'-', atRepos}, {'x', atRepos}};
    // The two directions are not exact inverses. A letter with no type of its own, such as '-' or
    // 'x', comes back as a rest.
    for (const auto& [lettre, type] : lettres) EXPECT_EQ(TSaisieManuelleImages::TypeDepuisLettre(lettre), type) << lettre;
}

TEST_F(SaisieImagesTest, DraggingALimitMovesTheNeighbour) {
    struct Case {
        int index;
        bool debut;
        int minute;
        Lignes_t lignes;
    } cases[] = {
        {1, true, 450, {"C 06:00-07:30", "T 07:30-10:00", "R 10:00-12:00"}},
        // Line 2's start onto line 1's: line 1 is gone.
        {1, true, 360, {"T 06:00-10:00", "R 10:00-12:00"}},
        {1, false, 660, {"C 06:00-08:00", "T 08:00-11:00", "R 11:00-12:00"}},
        {1, false, 720, {"C 06:00-08:00", "T 08:00-12:00"}},
        {0, true, 300, {"C 05:00-08:00", "T 08:00-10:00", "R 10:00-12:00"}},
        {2, false, 780, {"C 06:00-08:00", "T 08:00-10:00", "R 10:00-13:00"}},
    };
    for (const Case& c : cases) {
        Charge("C,360,480,0;T,480,600,0;R,600,720,0;");
        // Something has to be selected beforehand, or the empty selection expected after a
        // deletion would prove nothing.
        images.SelectionneLigne(0);
        vue->OnSegmentSizeChange(c.index, c.debut, c.minute);
        ProcessEvents();
        EXPECT_EQ(Lignes(), c.lignes) << c.index << c.debut << c.minute;
        if (c.lignes.size() < 3) {
            EXPECT_EQ(selection.GetCount(), 0) << "a deleted line clears the selection";
        }
    }
    // This is the last case's state, with the end moved to 780, or 13:00.
    EXPECT_EQ(Envoye(), "C,360,480,0;T,480,600,0;R,600,780,0;");
}

// The middle is taken on the unrolled span. From 1320 to 240 the end counts as 1680, the middle is
// 1500, and that reads 01:00. From 480 to 630 it is 555, or 09:15.
TEST_F(SaisieImagesTest, DividingASegmentSplitsItAtItsMiddle) {
    struct Case {
        const char* reponse;
        Lignes_t lignes;
    } cases[] = {
        {"C,480,630,0;", {"C 08:00-09:15", "C 09:15-10:30"}},
        // Over midnight: the middle of the real span.
        {"R,1320,240,0;", {"R 22:00-01:00", "R 01:00-04:00"}},
        {"T,1380,0,0;", {"T 23:00-23:30", "T 23:30-00:00"}},
    };
    Metadata({{{"05:00", "ABC 123", "Sverige"}}});
    for (const Case& c : cases) {
        Charge(c.reponse);
        vue->OnSegmentDivide(0);
        ProcessEvents();
        EXPECT_EQ(Lignes(), c.lignes) << c.reponse;
        // The second half is a new line and has to take over the vehicle of the line it was cut
        // from.
        EXPECT_EQ(Ligne(1).Contexte.GetImmatriculation(), "ABC 123");
        EXPECT_EQ(Ligne(1).Contexte.GetPays(), kNationSuede);
        EXPECT_TRUE(hote.grille->IsSaisieValide()) << c.reponse;
    }
    // In the last case the new line starts at 23:30, still before midnight, so its start day does
    // not move on.
    EXPECT_EQ(Ligne(1).JourDebut, 0);
    EXPECT_EQ(Envoye(), "T,1380,1410,0;T,1410,0,0;");
}

TEST_F(SaisieImagesTest, ChangingATypeTakesTheLettersType) {
    Charge("C,360,480,0;T,480,600,0;");
    vue->OnActivityTypeChange(0, 'D');
    // 'X' stands for no activity, so the line becomes a rest and goes back to the view as 'R'.
    vue->OnActivityTypeChange(1, 'X');
    ProcessEvents();
    EXPECT_EQ(Lignes(), (Lignes_t{"D 06:00-08:00", "R 08:00-10:00"}));
    EXPECT_EQ(Envoye(), "D,360,480,0;R,480,600,0;");
}

// A drawing is accepted only over rests, and enters as a rest of its own. Drawing 600 to 630 in a
// rest from 480 to 720 cuts it into 480-600, 600-630 and 630-720. When the rest is the last line,
// the part after the drawing is not kept.
TEST_F(SaisieImagesTest, DrawingAnActivity) {
    struct Case {
        const char* reponse;
        int debut, fin;
        Lignes_t lignes;
        int nouvelle;  // -1: nothing inserted
    } cases[] = {
        // Inside a rest followed by other lines, and as the last line.
        {"C,360,480,0;R,480,720,0;C,720,780,0;", 600, 630,
         {"C 06:00-08:00", "R 08:00-10:00", "R 10:00-10:30", "R 10:30-12:00", "C 12:00-13:00"}, 2},
        {"C,360,480,0;R,480,720,0;", 600, 630, {"C 06:00-08:00", "R 08:00-10:00", "R 10:00-10:30"}, 2},
        // Over two rests: the first ends, the second starts at the drawn limits.
        {"R,480,600,0;R,600,720,0;C,720,780,0;", 570, 630,
         {"R 08:00-09:30", "R 09:30-10:30", "R 10:30-12:00", "C 12:00-13:00"}, 1},
        // Over driving, or outside every line without contexts: nothing.
        {"C,360,480,0;R,480,720,0;", 420, 500, {"C 06:00-08:00", "R 08:00-12:00"}, -1},
        {"C,360,480,0;", 600, 630, {"C 06:00-08:00"}, -1},
        // A rest over midnight holds the times after it too.
        {"C,360,480,0;R,480,120,0;", 1380, 1410, {"C 06:00-08:00", "R 08:00-23:00", "R 23:00-23:30"}, 2},
        {"C,360,480,0;R,480,120,0;", 60, 90, {"C 06:00-08:00", "R 08:00-01:00", "R 01:00-01:30"}, 2},
        // A rest ending at midnight holds a drawing too.
        {"R,1320,1440,0;C,0,120,0;", 1350, 1380,
         {"R 22:00-22:30", "R 22:30-23:00", "R 23:00-24:00", "C 00:00-02:00"}, 1},
    };
    for (const Case& c : cases) {
        Charge(c.reponse);
        // Cleared after the load, so that the list holds only what the drawing posted.
        hote.postes.clear();
        vue->OnActivityInsertion(c.debut, c.fin);
        ProcessEvents();
        EXPECT_EQ(Lignes(), c.lignes) << c.reponse;
        // A refused drawing must post nothing either. There is no new line to look at, so the
        // selection checks are skipped.
        if (c.nouvelle < 0) {
            EXPECT_TRUE(hote.postes.empty()) << c.reponse;
            continue;
        }
        EXPECT_EQ(hote.postes, std::vector<std::string>{"1076 " + std::to_string(c.nouvelle)}) << c.reponse;
        // The posted selection has run by now, because ProcessEvents delivered the queued call.
        ASSERT_EQ(selection.GetCount(), 1) << c.reponse;
        EXPECT_TRUE(selection.IsSelected(Ligne(c.nouvelle).Evenement));
        EXPECT_EQ(vue->selection, c.nouvelle) << "the view follows";
    }
    // While a line is not valid, nothing.
    Charge("C,360,480,0;R,480,720,0;");
    // Written straight into the model. The impossible hour is kept as typed and makes the line
    // invalid, which is enough for the drawing to be refused and the lines left as they are.
    hote.grille->Model().SetTexte(0, TChampLigne::Fin, "25:00");
    hote.postes.clear();
    vue->OnActivityInsertion(600, 630);
    ProcessEvents();
    EXPECT_EQ(Lignes(), (Lignes_t{"C 06:00-25:00", "R 08:00-12:00"}));
    EXPECT_TRUE(hote.postes.empty());
}

// The only context starts at minute 1410. A drawing at 1420 is past that, so it belongs before the
// 00:00 line, with a rest from 1430 to midnight. One at 180 goes to the end, after a rest from
// 120. At 120 it touches the last line and no rest is needed.
TEST_F(SaisieImagesTest, DrawingOutsideTheLinesFollowsTheDiscsStart) {
    Metadata({{{"23:30", "ABC 123", "Sverige"}}});
    struct Case {
        int debut, fin;
        Lignes_t lignes;
        int nouvelle;
    } cases[] = {
        // After the first context's time: before the first line, a rest up to it.
        {1420, 1430, {"R 23:40-23:50", "R 23:50-00:00", "C 00:00-02:00"}, 0},
        // Else after the last line, a rest from it.
        {180, 240, {"C 00:00-02:00", "R 02:00-03:00", "R 03:00-04:00"}, 2},
        {120, 240, {"C 00:00-02:00", "R 02:00-04:00"}, 1},
    };
    for (const Case& c : cases) {
        Charge("C,0,120,0;");
        vue->OnActivityInsertion(c.debut, c.fin);
        ProcessEvents();
        EXPECT_EQ(Lignes(), c.lignes) << c.debut;
        // Earlier cases have left their entries in the list, so only the latest is compared.
        EXPECT_EQ(hote.postes.back(), "1076 " + std::to_string(c.nouvelle));
        // The rests that fill the space must carry the vehicle as well as the drawn line.
        for (int i = 0; i < static_cast<int>(c.lignes.size()); ++i)
            EXPECT_EQ(Ligne(i).Contexte.GetImmatriculation(), "ABC 123") << c.debut << " " << i;
        EXPECT_TRUE(hote.grille->IsSaisieValide());
    }
}

TEST_F(SaisieImagesTest, TheViewsSelectionFollowsTheGridsAndBack) {
    Charge("C,360,480,0;T,480,600,0;R,600,720,0;");
    // Loading has already refreshed the layers, so the count is compared with its value from here.
    const int calques = hote.calques;
    vue->OnSelectionChange(1);
    EXPECT_EQ(selection.GetCount(), 1);
    EXPECT_TRUE(selection.IsSelected(Ligne(1).Evenement));
    EXPECT_TRUE(Ligne(1).Selectionnee);
    EXPECT_EQ(vue->selection, 1);
    EXPECT_GT(hote.calques, calques);
    // The view can show one selected segment at most. With two lines selected it is told -1, the
    // same value as for none.
    selection.Add(Ligne(2).Evenement);
    EXPECT_EQ(vue->selection, -1) << "several";
    vue->OnSelectionChange(-1);
    EXPECT_EQ(selection.GetCount(), 0);
    EXPECT_EQ(vue->selection, -1);
    // Without a disc-image form the view is left alone.
    vue->selection = 7;
    hote.form = nullptr;
    images.SelectionneLigne(0);
    EXPECT_EQ(vue->selection, 7);
    EXPECT_TRUE(Ligne(0).Selectionnee);
}

TEST_F(SaisieImagesTest, ReCentringReloadsFromTheView) {
    Charge("C,360,480,0;");
    vue->reponse = "T,360,420,0;";
    // The gesture only posts a reload, so the view's own handler returns before the grid is
    // cleared and filled again. The new answer is not read until the queued call runs.
    vue->OnManualCenter();
    EXPECT_EQ(hote.postes, std::vector<std::string>{"1077"});
    EXPECT_EQ(Lignes(), Lignes_t{"C 06:00-08:00"}) << "later, from the event loop";
    ProcessEvents();
    EXPECT_EQ(Lignes(), Lignes_t{"T 06:00-07:00"});
}

// The offset is what must be added to local time to get GMT, so it is negative here: -1 in winter
// and -2 in summer. On 29 March 2026, the day the clocks change, the summer value already holds.
// The 0.9 adds a time of day, 21:36, which must not matter.
TEST_F(SaisieImagesTest, HourOffsetOfTheChosenDay) {
    GetDateSettings() = DateSettings{true, true, 1};
    struct Case {
        TDateTime date;
        int decalage;
    } cases[] = {{EncodeDate(2026, 7, 1), -2}, {EncodeDate(2026, 1, 15) + 0.9, -1}, {EncodeDate(2026, 3, 29), -2}};
    for (const Case& c : cases) {
        hote.date = c.date;
        images.DecalageHeureEte();
        EXPECT_EQ(hote.decalage, c.decalage) << c.date;
    }
    // Without a disc-image form loading only sets the offset and sends nothing.
    hote.form = nullptr;
    // Put back to 99 so that the -2 below can only come from the loading itself. The chosen day is
    // still the last case's.
    hote.decalage = 99;
    vue->questions.clear();
    images.LoadActivitesImageDisque();
    EXPECT_EQ(hote.decalage, -2);
    EXPECT_TRUE(vue->questions.empty());
}

TEST_F(SaisieImagesTest, FillingTheGridFromDiscPeriods) {
    // The letter goes into both type fields, so the period's current type and the type read agree.
    auto periode = [](char lettre, int debut, int fin, int km = 0, std::uint8_t jour = 0) {
        TPeriodeDisque p;
        p.TypeActivite = p.TypeLu = lettre;
        p.Debut = debut;
        p.Fin = fin;
        p.Km = km;
        p.Jour = jour;
        return p;
    };
    TContexteVehicule defaut;
    defaut.SetImmatriculation("XY-1");
    defaut.SetAucuneInfo(false);
    // This is a fallback for an empty grid: the first filling must turn it into the model's
    // ContexteDefaut.
    hote.grille->Model().ContexteVehiculeDefaultSiVide = std::make_unique<TContexteVehicule>(defaut);
    // Periods marked '_' give no line, whatever their length. '-' becomes a rest, but the
    // lower-case 'd' stays unknown, unlike TypeDepuisLettre, which makes a rest of any letter it
    // does not know.
    ChargeListe(*hote.grille, {periode('_', 0, 360), periode('C', 360, 600, 85), periode('-', 600, 630),
                               periode('d', 630, 700), periode('T', 700, 1440), periode('_', 1440, 1440)});
    ProcessEvents();
    EXPECT_EQ(Lignes(), (Lignes_t{"C 06:00-10:00", "R 10:00-10:30", "? 10:30-11:40", "T 11:40-24:00"}));
    EXPECT_EQ(Ligne(0).Kms, "85");
    EXPECT_EQ(Ligne(1).Kms, "0");
    EXPECT_EQ(Ligne(2).Type, atInconnu);
    // 1440 less 700 is 740 minutes, or 12:20.
    EXPECT_EQ(Ligne(3).Texte(L::Duree), "12:20");
    ASSERT_TRUE(hote.grille->Model().ContexteDefaut);
    EXPECT_EQ(hote.grille->Model().ContexteDefaut->GetImmatriculation(), "XY-1");
    EXPECT_EQ(hote.grille->GetCount(), 4) << "the grid shows every line";
    // A second filling over those lines leaves the default context alone.
    hote.grille->Model().ContexteDefaut.reset();
    ChargeListe(*hote.grille, {periode('R', 0, 60)});
    EXPECT_FALSE(hote.grille->Model().ContexteDefaut);
    EXPECT_EQ(Lignes().front(), "R 00:00-01:00");
    // Minutes as times of day.
    const std::pair<int, const char*> textes[] = {{0, "00:00"}, {1439, "23:59"}, {1440, "24:00"}, {1500, "01:00"}, {-60, "23:00"}};
    // 1440 is kept as 24:00 so that a day's end can be told from its start. Other values outside
    // the day wrap round: 1500 becomes 60, or 01:00, and -60 becomes 1380, or 23:00.
    for (const auto& [minutes, texte] : textes) EXPECT_EQ(MinutesVersHeureTexte(minutes), texte) << minutes;
}

}  // namespace
}  // namespace karvelon
