// The disc-image management form on an OPTION7 tree of a temporary folder: thumbnails and their
// layout and colours, the queue's grid and its sort, reading through the owner's handler, showing
// a disc's images, and a whole reading of a queue image end to end.
#include <filesystem>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include "acquisition/disc/gui/uFormGestionImagesDisque.h"
#include "acquisition/disc/gui/uFrameImageDisqueSynthese.h"
#include "acquisition/disc/tests/ArbreOption7.h"
#include "display/testing/GuiTest.h"
#include "model/reference/uPosteSession.h"
#include "platform/SettingsStore.h"

namespace karvelon {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder tree, driver 7 on it, and one form built at the first call of
// Form(). Discs have to be written before that call, because the form fills its lists from the
// tree when it is built. The form's two hooks record what it asks to read or to show, so a test
// can check the request without a scanner or a window waiting for the user.
class FormGestionImagesDisqueTest : public testing::GuiTest {
protected:
    FormGestionImagesDisqueTest() : conducteur(arbre.Conducteur(7)) {
        // User settings go to a file inside the temporary tree, so a run neither depends on the
        // settings of the account nor changes them.
        platform::SetSettingsStorePath(platform::SettingsScope::User, arbre.folder.File("user/registry.ini"));
        arbre.EcritImage = [](const std::string& fichier, int numero) {
            QImage image(160, 160, QImage::Format_RGB32);
            // Fronts are light; other faces are a dark red that grows with the disc number, e.g.
            // 30 + 4 * 20 = 110 for disc 4. Disc 11 gives 250; beyond it the red would pass 255,
            // which is out of range for QColor.
            image.fill(fichier.ends_with("front.jpg") ? QColor(240, 240, 230) : QColor(30 + numero * 20, 30, 30));
            ASSERT_TRUE(image.save(QString::fromStdString(fichier), "JPG"));
        };
    }
    // The path set by the constructor names a file of this test's folder; it is replaced by an
    // empty one so that later tests do not inherit it.
    ~FormGestionImagesDisqueTest() override { platform::SetSettingsStorePath(platform::SettingsScope::User, {}); }

    // Builds the form on the first call and returns that same form afterwards, with both hooks
    // already in place.
    TFormGestionImagesDisque& Form() {
        if (!form) {
            form = std::make_unique<TFormGestionImagesDisque>(nullptr, conducteur, arbre.Exe());
            // Reads resultat at the time of the call, so a test can choose the outcome before or
            // after the form is built. The bare file name is kept because the folder is a
            // temporary one.
            form->OnLireImage = [this](TImageDiskData& image) {
                lues.push_back(fs::path(image.CheminMetadata).filename().string());
                image.Resultat = resultat;
            };
            // Records the title and returns at once. Both faces must already be loaded when the
            // form calls it, so a view that loads its images later would fail here.
            form->MontreImagesDisque = [this](TFormAffichageImageDisque& images) {
                montrees.push_back(images.windowTitle().toStdString());
                const auto* vue = dynamic_cast<const DiscImageView*>(&images.Vue());
                EXPECT_TRUE(vue != nullptr && vue->FrontLoaded() && vue->BackLoaded());
                return 2;
            };
        }
        return *form;
    }
    std::vector<std::string> Grille() {
        std::vector<std::string> lignes;
        // Going through the view's model gives the rows in the order and with the text the grid
        // displays, after sorting.
        const QAbstractItemModel& modele = *Form().DBGrid1->model();
        for (int r = 0; r < modele.rowCount(); ++r)
            lignes.push_back((modele.index(r, 0).data().toString() + " | " + modele.index(r, 1).data().toString() +
                              " | " + modele.index(r, 2).data().toString())
                                 .toStdString());
        return lignes;
    }
    void CliqueTitre(int colonne) {
        QHeaderView& titres = *Form().DBGrid1->horizontalHeader();
        // Mouse events of a header go to its viewport, so the point is in viewport coordinates: 5
        // pixels inside the left edge of the section, at mid-height.
        QTest::mouseClick(titres.viewport(), Qt::LeftButton, {},
                          QPoint(titres.sectionViewportPosition(colonne) + 5, titres.height() / 2));
    }
    // The driver has three discs; the queue two.
    void TroisEtDeux() {
        // Numbers and dates disagree: by date the driver's discs come as 2, 1, 3 and the queue's
        // as 5, 4. A list left in number order therefore fails the checks on order.
        arbre.Disque(arbre.DossierConducteur(7), 1, "05/03/2024", "08:00");
        arbre.Disque(arbre.DossierConducteur(7), 2, "04/03/2024", "09:30");
        arbre.Disque(arbre.DossierConducteur(7), 3, "06/03/2024", "06:15");
        arbre.Disque(arbre.Queue(), 4, "02/03/2024", "07:00", "Paul", "Martin");
        arbre.Disque(arbre.Queue(), 5, "01/03/2024", "22:45", "Anne", "Zola");
    }

    // The order of these members matters: conducteur is a reference obtained from arbre, so arbre
    // must be constructed first, and form, declared after both, is destroyed before them.
    testing::ArbreOption7 arbre;
    TConducteur& conducteur;
    std::unique_ptr<TFormGestionImagesDisque> form;
    // Metadata file names handed to the reading handler, in call order.
    std::vector<std::string> lues;
    // Titles of the image windows the form asked to show, in call order.
    std::vector<std::string> montrees;
    // Outcome the handler reports for each image; a test changes it to simulate a disc sent back.
    int resultat = TImageDiskData::kLu;
};

TEST_F(FormGestionImagesDisqueTest, CaptionsWithCounts) {
    TroisEtDeux();
    TFormGestionImagesDisque& f = Form();
    // The form has not been shown: captions, counts and thumbnails are ready as soon as it is
    // built.
    EXPECT_EQ(f.windowTitle(), "Gestion images disque Jean Dupont");
    EXPECT_EQ(f.PageControl->tabText(0), "Dossier du conducteur (3)");
    EXPECT_EQ(f.PageControl->tabText(1), "Queue de disques (2)");
    const std::vector<TFrameImageDisqueSynthese*> vignettes = f.Vignettes();
    ASSERT_EQ(vignettes.size(), 3u);
    // The thumbnails are numbered from 0 in date order, so the first is disc 2 of 04/03 and the
    // last disc 3 of 06/03.
    EXPECT_EQ(vignettes[0]->objectName(), "FrameDisque0");
    EXPECT_EQ(vignettes[0]->LabelDate->text(), "04/03/2024");
    EXPECT_EQ(vignettes[0]->LabelHeureDebut->text(), "09:30");
    EXPECT_EQ(vignettes[2]->LabelDate->text(), "06/03/2024");
}

// By default the images are those of the working folder (the scanner programs run there).
TEST_F(FormGestionImagesDisqueTest, ByDefaultTheWorkingFolderHoldsTheImages) {
    TroisEtDeux();
    const std::string avant = GetRepertoireTravail();
    // Built without Form(), which passes the folder explicitly. The working folder is changed for
    // the construction alone and put back before the checks, so the counts show that the
    // constructor has already read it.
    SetRepertoireTravail(arbre.Exe().string() + "/");
    TFormGestionImagesDisque f(nullptr, conducteur);
    SetRepertoireTravail(avant);
    EXPECT_EQ(f.PageControl->tabText(0), "Dossier du conducteur (3)");
    EXPECT_EQ(f.PageControl->tabText(1), "Queue de disques (2)");
}

TEST_F(FormGestionImagesDisqueTest, ThumbnailsPerRowFollowTheScrollBoxWidth) {
    TroisEtDeux();
    TFormGestionImagesDisque& f = Form();
    ShowActive(f);  // a hidden box would only learn its width when shown
    ProcessEvents();
    struct Case {
        int largeur;
        std::vector<QPoint> places;  // empty: all hidden
    } cases[] = {
        {112, {}},
        {113, {{0, 0}, {0, 93}, {0, 186}}},
        {205, {{0, 0}, {0, 93}, {0, 186}}},
        {206, {{0, 0}, {93, 0}, {0, 93}}},
        {400, {{0, 0}, {93, 0}, {186, 0}}},
    };
    for (const Case& c : cases) {
        // Places are read straight after the resize, with no events processed in between, so the
        // layout has to be redone within the resize itself.
        f.ScrollBox->resize(c.largeur, 300);
        const std::vector<TFrameImageDisqueSynthese*> vignettes = f.Vignettes();
        for (std::size_t i = 0; i < vignettes.size(); ++i) {
            EXPECT_EQ(!vignettes[i]->isHidden(), !c.places.empty()) << c.largeur << " " << i;
            if (!c.places.empty()) {
                EXPECT_EQ(vignettes[i]->pos(), c.places[i]) << c.largeur << " " << i;
            }
        }
    }
}

TEST_F(FormGestionImagesDisqueTest, TickedReadAndPlainColoursAndAReadImageIgnoresClicks) {
    arbre.Disque(arbre.DossierConducteur(7), 1, "05/03/2024", "08:00");
    arbre.Disque(arbre.DossierConducteur(7), 2, "06/03/2024", "08:00");
    TFormGestionImagesDisque& f = Form();
    f.resize(500, 300);
    ShowActive(f);
    TFrameImageDisqueSynthese* premiere = f.Vignettes()[0];
    TFrameImageDisqueSynthese* seconde = f.Vignettes()[1];
    const QPoint milieu(45, 70);  // inside the circle, below the labels
    const auto couleur = [&](TFrameImageDisqueSynthese* vignette) { return testing::RenderWidget(*vignette).pixelColor(milieu); };
    // Nothing has been clicked yet: the oldest disc starts ticked, drawn blue with white text, and
    // the other one plain.
    EXPECT_EQ(couleur(premiere), QColor(Qt::blue));
    EXPECT_EQ(premiere->LabelDate->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(couleur(seconde), QColor(Qt::white));
    EXPECT_NE(seconde->LabelDate->palette().color(QPalette::WindowText), QColor(Qt::white));
    KeepImage(f, "driver_page");

    // Through the window, on the date label: the frame takes the click.
    QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, premiere->mapTo(&f, QPoint(45, 32)));
    // It was ticked from the start, so one click unticks it. The next click ticks it again, which
    // gives the button below an image to read.
    EXPECT_EQ(premiere->Etat(), TEtatVignette::Normale);
    QTest::mouseClick(premiere, Qt::LeftButton, {}, milieu);
    // The button reads within the click: the handler has run before any event is processed, unlike
    // the double click further down.
    f.BitBtnLire->click();
    EXPECT_EQ(lues, std::vector<std::string>{"Disk_1_metadata.ini"});
    EXPECT_EQ(couleur(premiere), QColor(192, 192, 192));
    EXPECT_NE(premiere->LabelDate->palette().color(QPalette::WindowText), QColor(Qt::white));

    // Once read, the thumbnail stays in state Lue: a click does not tick it, and a double click
    // posts no reading even after the events are processed.
    QTest::mouseClick(premiere, Qt::LeftButton, {}, milieu);
    EXPECT_EQ(premiere->Etat(), TEtatVignette::Lue);
    QTest::mouseDClick(premiere, Qt::LeftButton, {}, milieu);
    ProcessEvents();
    EXPECT_EQ(lues.size(), 1u) << "a read image is not read again";
    QTest::mouseDClick(seconde, Qt::LeftButton, {}, milieu);
    EXPECT_EQ(lues.size(), 1u) << "a double click is a posted reading";
    ProcessEvents();
    EXPECT_EQ(lues, (std::vector<std::string>{"Disk_1_metadata.ini", "Disk_2_metadata.ini"}));
}

TEST_F(FormGestionImagesDisqueTest, QueueSortsByTitleClicksInBothDirections) {
    TroisEtDeux();
    // The third name makes the name order telling: by displayed text it is Anne, Marc, Paul, by
    // surname it would be Adam, Martin, Zola.
    arbre.Disque(arbre.Queue(), 6, "03/03/2024", "05:00", "Marc", "Adam");
    TFormGestionImagesDisque& f = Form();
    f.resize(600, 400);
    ShowActive(f);
    // The queue's page must be in front and laid out before the titles are clicked, since the
    // click point comes from the header's geometry.
    f.PageControl->setCurrentWidget(f.TabSheetDisquesQueue);
    ProcessEvents();
    const std::string anne = "Anne Zola | 01/03/2024 | 22:45";
    const std::string paul = "Paul Martin | 02/03/2024 | 07:00";
    const std::string marc = "Marc Adam | 03/03/2024 | 05:00";
    EXPECT_EQ(Grille(), (std::vector<std::string>{anne, paul, marc}));
    struct Case {
        int colonne;
        std::vector<std::string> ordre;
    } cases[] = {
        {1, {marc, paul, anne}},
        {0, {anne, marc, paul}},
        {0, {paul, marc, anne}},
        {2, {paul, marc, anne}},  // the time column does not sort
        {1, {anne, paul, marc}},
    };
    for (const Case& c : cases) {
        CliqueTitre(c.colonne);
        EXPECT_EQ(Grille(), c.ordre) << c.colonne;
    }
    EXPECT_EQ(f.DBGrid1->columnWidth(0), 285);
    EXPECT_EQ(f.DBGrid1->columnWidth(1), 87);
    EXPECT_EQ(f.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), "Prénom Nom");
    KeepImage(f, "queue_page");
}

TEST_F(FormGestionImagesDisqueTest, ImagesShownFromAThumbnailOrTheGridWhenTheFrontExists) {
    TroisEtDeux();
    fs::remove(arbre.DossierConducteur(7) / "Disk_1_front.jpg");
    TFormGestionImagesDisque& f = Form();
    // The menu of each of the three thumbnails is triggered, yet two windows are expected: disc 1
    // of 05/03 has lost its front image and is skipped.
    for (TFrameImageDisqueSynthese* vignette : f.Vignettes()) vignette->PopupMenu->actions().front()->trigger();
    EXPECT_TRUE(montrees.empty()) << "posted";
    ProcessEvents();
    EXPECT_EQ(montrees, (std::vector<std::string>{"Diagramblad - 04/03/2024", "Diagramblad - 06/03/2024"}));
    montrees.clear();
    // Row 1 is Paul Martin's disc, the later of the two dates. Here the action shows the images
    // within trigger(), with no events to process.
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
    f.AfficherImagesDisque->trigger();
    EXPECT_EQ(montrees, std::vector<std::string>{"Diagramblad - 02/03/2024"});
}

TEST_F(FormGestionImagesDisqueTest, EnterReadsAndAnImageSentBackMovesToTheQueueGrid) {
    TroisEtDeux();
    arbre.OrigineConducteur(7, "Jean", "Dupont");
    // The handler now reports each image as sent back to the queue instead of read.
    resultat = TImageDiskData::kRenvoyeEnQueue;
    TFormGestionImagesDisque& f = Form();
    ShowActive(f);
    EXPECT_EQ(f.PageControl->currentWidget(), f.TabSheetDisquesConducteur);
    // No thumbnail is clicked first: Return reads the one ticked at opening, the oldest, disc 2.
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(lues, std::vector<std::string>{"Disk_2_metadata.ini"});
    // The handler runs within the key press; the lists are checked once the events are processed.
    // One disc changes side, so 3 and 2 become 2 and 3.
    ProcessEvents();
    EXPECT_EQ(f.Vignettes().size(), 2u);
    EXPECT_EQ(f.PageControl->tabText(0), "Dossier du conducteur (2)");
    EXPECT_EQ(f.PageControl->tabText(1), "Queue de disques (3)");
    // 04/03 is later than both queue dates, so the disc sent back comes last in the ascending
    // order.
    EXPECT_EQ(Grille().back(), "Jean Dupont | 04/03/2024 | 09:30") << "the driver of its folder goes with it";
    EXPECT_TRUE(fs::exists(arbre.Queue() / "Disk_2_front.jpg"));
}

TEST_F(FormGestionImagesDisqueTest, ClosingEmptiesTheLists) {
    TroisEtDeux();
    TFormGestionImagesDisque& f = Form();
    ShowActive(f);
    // The fixture still owns the closed form, which is why its lists can be inspected afterwards.
    f.BitBtnFermer->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.Gestion().ImagesConducteur().empty());
    EXPECT_TRUE(f.Gestion().ImagesQueue().empty());
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 0);
    EXPECT_TRUE(f.Vignettes().empty());
}

// A whole reading: the tree the scanner leaves, the form opened on it, a queue image read for the
// driver, whose folder did not exist yet.
TEST_F(FormGestionImagesDisqueTest, EndToEndAQueueImageReadGoesToTheDriversFolder) {
    arbre.Disque(arbre.Queue(), 4, "02/03/2024", "07:00", "Paul", "Martin");
    arbre.Disque(arbre.Queue(), 5, "01/03/2024", "22:45", "Anne", "Zola");
    ASSERT_FALSE(fs::exists(arbre.DossierConducteur(7)));
    TFormGestionImagesDisque& f = Form();
    // Replaces the recording handler of Form(). The new reading carries the name of the metadata
    // file, which is what the later status check has to match the image with.
    f.OnLireImage = [this](TImageDiskData& image) {  // reads it as a disc reading of the driver
        lues.push_back(fs::path(image.CheminMetadata).filename().string());
        TLecture& lecture = conducteur.GetrLecture().AddNew();
        lecture.SetFileName(fs::path(image.CheminMetadata).filename().string());
        lecture.SetSourceType("DI");
        image.Resultat = TImageDiskData::kLu;
    };
    f.resize(620, 400);
    ShowActive(f);
    KeepImageOnFailure(f, "end_to_end");
    EXPECT_EQ(f.PageControl->tabText(0), "Dossier du conducteur (0)");
    f.PageControl->setCurrentWidget(f.TabSheetDisquesQueue);
    // By date disc 5 comes first, so row 1 is disc 4 of Paul Martin.
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
    KeepImage(f, "before");
    f.BitBtnLire->click();
    ProcessEvents();
    EXPECT_EQ(lues, std::vector<std::string>{"Disk_4_metadata.ini"});
    // The three files of a disc move together: each must have reached the driver's folder and left
    // the queue.
    for (const char* fichier : {"Disk_4_metadata.ini", "Disk_4_front.jpg", "Disk_4_back.jpg"}) {
        EXPECT_TRUE(fs::exists(arbre.DossierConducteur(7) / fichier)) << fichier;
        EXPECT_FALSE(fs::exists(arbre.Queue() / fichier)) << fichier;
    }
    EXPECT_EQ(Grille(), std::vector<std::string>{"Anne Zola | 01/03/2024 | 22:45"});
    EXPECT_EQ(f.PageControl->tabText(1), "Queue de disques (1)");
    // The count stays at 0 although the folder now holds disc 4: an image already read is not
    // offered again.
    EXPECT_EQ(f.PageControl->tabText(0), "Dossier du conducteur (0)");
    KeepImage(f, "after");
    UpdateStatutImagesDisque(arbre.Exe(), arbre.controle, &conducteur);
    EXPECT_EQ(conducteur.GetEtatLectureImagesDisque(), 1) << "its image is linked to its reading";

    // Reloading from the disk gives the same answer, so the image is left out because of its link
    // and not because the list was stale.
    f.Gestion().ChargeImagesConducteur();  // the folder made for it holds the image, linked
    EXPECT_TRUE(f.Gestion().Vignettes().empty());
    TFormAffichageImageDisque images(nullptr, ' ', (arbre.DossierConducteur(7) / "Disk_4_metadata.ini").string());
    images.resize(600, 400);
    images.Vue().setActivities("C,360,510,120;T,510,600,0;R,600,1320,0;");
    images.show();
    ProcessEvents();
    KeepImage(images, "disc_images");
    // The cast to a reference throws if the view is of another type, so the test fails instead of
    // passing silently.
    EXPECT_TRUE(dynamic_cast<DiscImageView&>(images.Vue()).FrontLoaded());
}

}  // namespace
}  // namespace karvelon
