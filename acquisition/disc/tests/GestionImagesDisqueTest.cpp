// The disc-image forms without widgets: a disc's images by name, the thumbnails' layout and
// states, the queue's sort, and where an image's files go after a reading attempt.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "acquisition/disc/tests/ArbreOption7.h"
#include "acquisition/disc/uGestionImagesDisque.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::test_GestionImagesDisque {
namespace {

namespace fs = std::filesystem;

// The result is the given name cut after its last underscore, with front.jpg or back.jpg added. A
// name that does not begin with Disk_ or disk_ gives no result. The images need not exist, but one
// that exists in another case is returned under its name on disk, as DISK_3_FRONT.JPG is here.
TEST(ImagesDuDisque, FrontAndBackFollowTheNameUpToItsLastUnderscore) {
    testing::TempFolder folder;
    folder.WriteFile("DISK_3_FRONT.JPG", "F");
    struct Case {
        const char* fichier;
        const char* front;  // nullptr: not a disc's name
        const char* back;
    } cases[] = {
        {"Disk_12_metadata.ini", "Disk_12_front.jpg", "Disk_12_back.jpg"},
        {"disk_12_metadata.ini", "disk_12_front.jpg", "disk_12_back.jpg"},
        {"Disk_12_front.jpg", "Disk_12_front.jpg", "Disk_12_back.jpg"},
        {"Disk_3_metadata.ini", "DISK_3_FRONT.JPG", "Disk_3_back.jpg"},  // found in another case
        {"Disk_", "Disk_front.jpg", "Disk_back.jpg"},
        {"Disk", nullptr, nullptr},
        {"Scan_12_metadata.ini", nullptr, nullptr},
        {"xDisk_12_metadata.ini", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto images = ImagesDuDisque(folder.File(c.fichier));
        ASSERT_EQ(images.has_value(), c.front != nullptr) << c.fichier;
        // For a name that is not a disc's, c.front and c.back are null and must not reach
        // folder.File.
        if (!images) continue;
        EXPECT_EQ(images->Front, folder.File(c.front)) << c.fichier;
        EXPECT_EQ(images->Back, folder.File(c.back)) << c.fichier;
    }
}

// The count is the width less 20, divided by 93 and rounded down: 205 leaves 185, room for one,
// and 206 leaves 186, room for two. A width too small for the margin gives 0, not a negative
// count.
TEST(VignettesDisque, RowsOfNinetyThreePixelsAfterATwentyPixelMargin) {
    struct Case {
        int largeur;
        int parLigne;
    } cases[] = {{0, 0}, {19, 0}, {112, 0}, {113, 1}, {205, 1}, {206, 2}, {392, 4}};
    for (const Case& c : cases) EXPECT_EQ(VignettesParLigne(c.largeur), c.parLigne) << c.largeur;
    // A row length of 0 or less has no column or row to compute, since the index is divided by it.
    // The thumbnail must then come back hidden.
    EXPECT_FALSE(PlaceVignette(0, 0).Visible);
    EXPECT_FALSE(PlaceVignette(3, -1).Visible);
    struct Place {
        int index, left, top;
    } places[] = {{0, 0, 0}, {1, 93, 0}, {2, 186, 0}, {3, 0, 93}, {7, 93, 186}};
    // The column is the index modulo the row length and the row is the index divided by it, each
    // times 93. Index 7 with three per row is column 1 of row 2, so Left is 93 and Top is 186. The
    // 20 pixel margin is not part of these places.
    for (const Place& p : places) {
        const TPlaceVignette place = PlaceVignette(p.index, 3);
        EXPECT_TRUE(place.Visible);
        EXPECT_EQ(place.Left, p.left) << p.index;
        EXPECT_EQ(place.Top, p.top) << p.index;
    }
}

// A test first writes its discs into arbre, then calls Gestion(), which builds and loads the form.
// No real reading takes place: the callback answers with resultat and notes in lues which images
// were asked for, in order.
class GestionImagesDisqueTest : public ::testing::Test {
protected:
    GestionImagesDisqueTest() : conducteur(arbre.Conducteur(7)) {}

    // The form is built and loaded at the first call only. Files and the current control must
    // therefore be in place before it; a disc added later is not seen until a list is loaded
    // again.
    TGestionImagesDisque& Gestion() {
        if (!gestion) {
            gestion = std::make_unique<TGestionImagesDisque>(conducteur, arbre.Exe());
            // The callback looks up resultat at each reading, so a test may change the outcome
            // even after the form is built.
            gestion->OnLireImage = [this](TImageDiskData& image) {
                lues.push_back(fs::path(image.CheminMetadata).filename().string());
                image.Resultat = resultat;
            };
            gestion->ChargeImagesConducteur();
            gestion->ChargeQueue();
        }
        return *gestion;
    }
    // The names come in the order of the rows, so a comparison with this list checks the sort as
    // well as the content.
    std::vector<std::string> NomsQueue() {
        std::vector<std::string> noms;
        for (const TLigneQueue& ligne : Gestion().LignesQueue())
            noms.push_back(fs::path(ligne.CheminMetadata).filename().string());
        return noms;
    }
    static bool Existe(const fs::path& fichier) { return fs::exists(fichier); }
    // The image of that metadata file name still held by the form.
    static const TImageDiskData* Trouve(const TGestionImagesDisque& g, const std::string& nom) {
        // Both lists are searched because a reading can move an image from one to the other. The
        // returned pointer still belongs to its list; null means the form has dropped the image.
        for (const TImageDiskDataList* liste : {&g.ImagesConducteur(), &g.ImagesQueue()})
            for (const auto& image : *liste)
                if (fs::path(image->CheminMetadata).filename() == nom) return image.get();
        return nullptr;
    }

    // As the first member, the guard is in force before the tree and the form are built and until
    // after both are destroyed.
    FormatSettingsGuard formats{TZemFormatSettings()};  // dd/mm/yyyy, hh:nn:ss
    testing::ArbreOption7 arbre;
    // The reference has to stay below arbre: members are initialised in the order of their
    // declaration, and the constructor asks arbre for driver 7.
    TConducteur& conducteur;
    // Declared after arbre and conducteur so that the form is destroyed before the driver it was
    // built with.
    std::unique_ptr<TGestionImagesDisque> gestion;
    std::vector<std::string> lues;
    int resultat = TImageDiskData::kLu;
};

// The order is by date, then by time: discs 3 and 2 share 04/03/2024, and 06:15 comes before
// 09:30. The discs are written in another order, so the order of creation cannot pass for the
// sort. The queue's disc counts only in the queue's caption.
TEST_F(GestionImagesDisqueTest, DriverImagesEarliestFirstWithTheFirstTickedAndCaptionsWithCounts) {
    arbre.Disque(arbre.DossierConducteur(7), 1, "05/03/2024", "08:00");
    arbre.Disque(arbre.DossierConducteur(7), 2, "04/03/2024", "09:30");
    arbre.Disque(arbre.DossierConducteur(7), 3, "04/03/2024", "06:15");
    arbre.Disque(arbre.Queue(), 4, "01/03/2024", "06:00");
    TGestionImagesDisque& g = Gestion();
    EXPECT_EQ(g.Caption(), "Gestion images disque Jean Dupont");
    EXPECT_EQ(g.CaptionPageConducteur(), "Dossier du conducteur (3)");
    EXPECT_EQ(g.CaptionPageQueue(), "Queue de disques (1)");
    ASSERT_EQ(g.Vignettes().size(), 3u);
    const char* attendus[][3] = {{"Disk_3_metadata.ini", "04/03/2024", "06:15:00"},
                                 {"Disk_2_metadata.ini", "04/03/2024", "09:30:00"},
                                 {"Disk_1_metadata.ini", "05/03/2024", "08:00:00"}};
    for (std::size_t i = 0; i < 3; ++i) {
        const TVignette& v = g.Vignettes()[i];
        EXPECT_EQ(fs::path(v.Image->CheminMetadata).filename(), attendus[i][0]);
        EXPECT_EQ(v.TexteDate(), attendus[i][1]);
        EXPECT_EQ(v.TexteHeure(), attendus[i][2]);
        // Numero is the position after the sort, not the number in the file name: disc 3 gets 0.
        EXPECT_EQ(v.Numero, static_cast<int>(i));
        EXPECT_EQ(v.Etat(), i == 0 ? TEtatVignette::Cochee : TEtatVignette::Normale);
    }
}

TEST_F(GestionImagesDisqueTest, ATickTogglesUnlessTheImageWasRead) {
    arbre.Disque(arbre.DossierConducteur(7), 1, "05/03/2024", "08:00");
    arbre.Disque(arbre.DossierConducteur(7), 2, "06/03/2024", "08:00");
    TGestionImagesDisque& g = Gestion();
    // Loading has already ticked image 0, so this tick makes two images to read.
    EXPECT_TRUE(g.BasculeCoche(1));
    EXPECT_EQ(g.Vignette(1)->Etat(), TEtatVignette::Cochee);
    // Row -1 designates no single image: the ticked ones are read, in the order of the thumbnails.
    g.Lecture(TGestionImagesDisque::pgConducteur, -1);
    EXPECT_EQ(lues, (std::vector<std::string>{"Disk_1_metadata.ini", "Disk_2_metadata.ini"}));
    // Once read, the state Lue takes the place of Cochee although Coche stays true. The refused
    // toggle returns false and leaves the tick as it was.
    for (int numero : {0, 1}) {
        EXPECT_EQ(g.Vignette(numero)->Etat(), TEtatVignette::Lue);
        EXPECT_FALSE(g.BasculeCoche(numero));
        EXPECT_TRUE(g.Vignette(numero)->Coche);
    }
    // A number without a thumbnail is refused in the same way.
    EXPECT_FALSE(g.BasculeCoche(99));
    lues.clear();
    g.Lecture(TGestionImagesDisque::pgConducteur, -1);  // read images are not read again
    EXPECT_TRUE(lues.empty());
}

// Discs 2 and 3 share a date and discs 1 and 3 a first name, so each sort also has to settle a
// tie: by the time for the dates, by the last name for the names (Marc Adam before Marc Aubert).
TEST_F(GestionImagesDisqueTest, QueueSortsByNameOrDateInBothDirections) {
    arbre.Disque(arbre.Queue(), 1, "05/03/2024", "08:00", "Marc", "Aubert");
    arbre.Disque(arbre.Queue(), 2, "04/03/2024", "09:30", "Anne", "Zola");
    arbre.Disque(arbre.Queue(), 3, "04/03/2024", "06:15", "Marc", "Adam");
    TGestionImagesDisque& g = Gestion();
    // The cases are successive clicks on one form, so their order matters. A click on the current
    // column reverses it, a click on another column starts ascending, and a click on the time
    // column changes nothing.
    struct Case {
        int clic;  // -1: as loaded
        int colonne;
        bool descendant;
        std::vector<std::string> ordre;
    } cases[] = {
        {-1, cqDateDebut, false, {"Disk_3_metadata.ini", "Disk_2_metadata.ini", "Disk_1_metadata.ini"}},
        {cqDateDebut, cqDateDebut, true, {"Disk_1_metadata.ini", "Disk_2_metadata.ini", "Disk_3_metadata.ini"}},
        {cqHeureDebut, cqDateDebut, true, {"Disk_1_metadata.ini", "Disk_2_metadata.ini", "Disk_3_metadata.ini"}},
        {cqPrenomNom, cqPrenomNom, false, {"Disk_2_metadata.ini", "Disk_3_metadata.ini", "Disk_1_metadata.ini"}},
        {cqPrenomNom, cqPrenomNom, true, {"Disk_1_metadata.ini", "Disk_3_metadata.ini", "Disk_2_metadata.ini"}},
        {cqDateDebut, cqDateDebut, false, {"Disk_3_metadata.ini", "Disk_2_metadata.ini", "Disk_1_metadata.ini"}},
    };
    for (const Case& c : cases) {
        if (c.clic >= 0) g.TrieQueuePar(c.clic);
        EXPECT_EQ(g.ColonneTri(), c.colonne) << c.clic;
        EXPECT_EQ(g.TriDescendant(), c.descendant) << c.clic;
        EXPECT_EQ(NomsQueue(), c.ordre) << c.clic;
    }
    // The last case left the dates ascending, so the first row is disc 3. Its start is held in two
    // parts, the date alone and the time as a fraction of a day: 6:15 is 6.25 / 24, about 0.26.
    const TLigneQueue& ligne = g.LignesQueue().front();
    EXPECT_EQ(ligne.PrenomNom, "Marc Adam");
    EXPECT_EQ(ligne.DateDebut, EncodeDate(2024, 3, 4));
    EXPECT_DOUBLE_EQ(ligne.HeureDebut, EncodeTime(6, 15, 0));
    EXPECT_EQ(g.ImageDeLigne(0)->CheminMetadata, ligne.CheminMetadata);
    // There are three rows, 0 to 2; a row outside them gives null.
    EXPECT_EQ(g.ImageDeLigne(3), nullptr);
    EXPECT_EQ(g.ImageDeLigne(-1), nullptr);
}

// Where an image's files end, by the result of its reading and where it waited.
TEST_F(GestionImagesDisqueTest, OutcomeOfAReadingAttempt) {
    // Each case starts with two driver images, one queued image and two thumbnails. A queue image
    // that is read leaves the queue list without joining the driver's list, hence 2, 0, 2,
    // although its files are now in the driver's folder.
    struct Case {
        const char* nom;
        bool enQueue;
        int resultat;
        bool lu;
        bool finitEnQueue;  // its files are in the queue folder afterwards
        std::size_t imagesConducteur, imagesQueue, vignettes;
    } cases[] = {
        {"driver image read", false, TImageDiskData::kLu, true, false, 2, 1, 2},
        {"driver image cancelled", false, TImageDiskData::kAnnule, false, false, 2, 1, 2},
        {"driver image sent back", false, TImageDiskData::kRenvoyeEnQueue, false, true, 1, 2, 1},
        {"queue image read", true, TImageDiskData::kLu, true, false, 2, 0, 2},
        {"queue image cancelled", true, TImageDiskData::kAnnule, false, true, 2, 1, 2},
        {"queue image sent back", true, TImageDiskData::kRenvoyeEnQueue, false, true, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        // A reading moves files, so each case needs its own tree and form; the fixture's arbre and
        // Gestion() are not used here.
        testing::ArbreOption7 tree;
        TConducteur& jean = tree.Conducteur(7);
        tree.Disque(tree.DossierConducteur(7), 1, "05/03/2024", "08:00");
        tree.Disque(tree.DossierConducteur(7), 2, "06/03/2024", "08:00");
        tree.Disque(tree.Queue(), 3, "01/03/2024", "08:00", "Paul", "Martin");
        tree.OrigineConducteur(7, "Jean", "Dupont");
        TGestionImagesDisque g(jean, tree.Exe());
        int changements = 0;
        g.OnLireImage = [&c](TImageDiskData& image) { image.Resultat = c.resultat; };
        g.OnListesChangees = [&changements] { ++changements; };
        g.ChargeImagesConducteur();
        g.ChargeQueue();
        TImageDiskData& image = c.enQueue ? *g.ImagesQueue().front() : *g.ImagesConducteur().front();
        // The name is copied before the reading, because the image may leave its list and the
        // reference may then no longer be valid.
        const std::string nom = fs::path(image.CheminMetadata).filename().string();
        g.LireImage(image);
        // The lists are announced as changed exactly once per attempt, even when a cancelled
        // reading moves nothing.
        EXPECT_EQ(changements, 1);
        const fs::path ou = c.finitEnQueue ? tree.Queue() : tree.DossierConducteur(7);
        for (const char* fin : {"metadata.ini", "front.jpg", "back.jpg"}) {
            // The 12 characters removed are metadata.ini, which turns Disk_1_metadata.ini into
            // Disk_1_ before each ending is added.
            const std::string fichier = nom.substr(0, nom.size() - 12) + fin;
            EXPECT_TRUE(Existe(ou / fichier)) << fichier;
            // The other folder is checked too, so that a copy left behind does not pass for a
            // move.
            EXPECT_FALSE(Existe((c.finitEnQueue ? tree.DossierConducteur(7) : tree.Queue()) / fichier)) << fichier;
        }
        EXPECT_EQ(g.ImagesConducteur().size(), c.imagesConducteur);
        EXPECT_EQ(g.ImagesQueue().size(), c.imagesQueue);
        EXPECT_EQ(g.LignesQueue().size(), c.imagesQueue);
        EXPECT_EQ(g.Vignettes().size(), c.vignettes);
        EXPECT_EQ(g.CaptionPageConducteur(), "Dossier du conducteur (" + std::to_string(c.imagesConducteur) + ")");
        EXPECT_EQ(g.CaptionPageQueue(), "Queue de disques (" + std::to_string(c.imagesQueue) + ")");
        if (const TImageDiskData* apres = Trouve(g, nom)) {
            EXPECT_EQ(apres->Lu, c.lu);
        } else {
            EXPECT_TRUE(c.enQueue && c.resultat == TImageDiskData::kLu);  // read out of the queue
        }
    }
}

TEST_F(GestionImagesDisqueTest, AnImageSentBackCarriesItsDriverIntoTheQueue) {
    arbre.Disque(arbre.DossierConducteur(7), 1, "05/03/2024", "08:00");
    arbre.OrigineConducteur(7, "Jean", "Dupont");
    // Set before the reading, so that the only image, ticked on loading, is sent back to the
    // queue.
    resultat = TImageDiskData::kRenvoyeEnQueue;
    TGestionImagesDisque& g = Gestion();
    g.Lecture(TGestionImagesDisque::pgConducteur, -1);
    ASSERT_EQ(g.LignesQueue().size(), 1u);
    EXPECT_EQ(g.LignesQueue()[0].PrenomNom, "Jean Dupont");
    // The row must hold the new path in the queue folder, as the file is no longer in the driver's
    // folder.
    EXPECT_EQ(fs::path(g.LignesQueue()[0].CheminMetadata), arbre.Queue() / "Disk_1_metadata.ini");
    EXPECT_TRUE(g.Vignettes().empty());
}

// Images are filed under the working folder; the trees earlier versions left beside the executable
// are still read, and an image read from there is filed under the working folder.
TEST_F(GestionImagesDisqueTest, TheOldTreeBesideTheExecutableIsReadAndImagesAreFiledInTheWorkingFolder) {
    testing::TempFolder exe;
    arbre.Disque(arbre.DossierConducteur(7), 1, "05/03/2024", "08:00");
    arbre.Disque(RepertoireImagesConducteur(exe.Path(), *arbre.controle, 7), 2, "06/03/2024", "08:00");
    arbre.Disque(RepertoireQueueImages(exe.Path(), *arbre.controle), 3, "01/03/2024", "08:00");
    // The first folder of the list is where images are filed; the second is only searched as well.
    TGestionImagesDisque g(conducteur, {arbre.Exe(), exe.Path()});
    g.OnLireImage = [](TImageDiskData& image) { image.Resultat = TImageDiskData::kLu; };
    g.ChargeImagesConducteur();
    g.ChargeQueue();
    // One image comes from each tree, and the queued disc 3 comes from the second one.
    EXPECT_EQ(g.ImagesConducteur().size(), 2u);
    ASSERT_EQ(g.ImagesQueue().size(), 1u);
    g.LireImage(*g.ImagesQueue().front());
    EXPECT_TRUE(Existe(arbre.DossierConducteur(7) / "Disk_3_metadata.ini"));
    EXPECT_TRUE(g.ImagesQueue().empty());

    // The working folder named twice is read once.
    TImageDiskDataList images;
    // The driver's folder under arbre now holds discs 1 and 3. The same folder spelled with a
    // final dot would make the count 4 if it were searched again.
    FindImagesDisqueConducteur(&images, {arbre.Exe(), arbre.Exe() / "."}, arbre.controle, conducteur);
    EXPECT_EQ(images.size(), 2u);
}

// A queue image read for a driver whose image folder does not exist yet leaves the queue: the
// folder is made (it used to stay in the queue folder and be offered again).
TEST_F(GestionImagesDisqueTest, AReadQueueImageLeavesTheQueueFolderWhenTheDriverHadNoFolder) {
    arbre.Disque(arbre.Queue(), 3, "01/03/2024", "08:00");
    // Checks the precondition: with a folder already there, the test would prove nothing about its
    // creation.
    ASSERT_FALSE(Existe(arbre.DossierConducteur(7)));
    TGestionImagesDisque& g = Gestion();
    // For the queue, the second argument is the row to read, here the first one.
    g.Lecture(TGestionImagesDisque::pgQueue, 0);
    EXPECT_EQ(lues, std::vector<std::string>{"Disk_3_metadata.ini"});
    EXPECT_TRUE(Existe(arbre.DossierConducteur(7) / "Disk_3_metadata.ini"));
    EXPECT_TRUE(Existe(arbre.DossierConducteur(7) / "Disk_3_back.jpg"));
    EXPECT_FALSE(Existe(arbre.Queue() / "Disk_3_front.jpg"));
    EXPECT_TRUE(g.LignesQueue().empty());
    // Loading again searches the folder itself, so the disc would reappear if its metadata file
    // had been left there.
    g.ChargeQueue();
    EXPECT_TRUE(g.LignesQueue().empty());
}

// A file of the same name already in the driver's folder: nothing moves, the image stays queued.
TEST_F(GestionImagesDisqueTest, AQueueImageWhoseNameIsTakenStaysInTheQueue) {
    arbre.Disque(arbre.Queue(), 3, "01/03/2024", "08:00");
    platform::MakeFolders(arbre.DossierConducteur(7));
    // Only the back image's name is taken, and in capitals. The clash must be noticed whatever the
    // case, and before the first of the three files moves, or the disc would be split between two
    // folders.
    platform::WriteFileAtomic(arbre.DossierConducteur(7) / "DISK_3_BACK.JPG", "other");
    TGestionImagesDisque& g = Gestion();
    g.Lecture(TGestionImagesDisque::pgQueue, 0);
    for (const char* fichier : {"Disk_3_metadata.ini", "Disk_3_front.jpg", "Disk_3_back.jpg"})
        EXPECT_TRUE(Existe(arbre.Queue() / fichier)) << fichier;
    ASSERT_EQ(g.ImagesQueue().size(), 1u);
    // Lu records that the reading succeeded, not that the files were moved, so a read image can
    // still be in the queue list.
    EXPECT_TRUE(g.ImagesQueue().front()->Lu);
}

TEST_F(GestionImagesDisqueTest, WithoutAnyControlNothingIsFoundNorMoved) {
    arbre.Disque(arbre.Queue(), 3, "01/03/2024", "08:00");
    // The control is removed before the first call to Gestion(), since that call does the loading.
    SetControleCourant({});
    TGestionImagesDisque& g = Gestion();
    EXPECT_TRUE(g.LignesQueue().empty());
    EXPECT_TRUE(g.Vignettes().empty());
    // Row 0 does not exist in an empty queue, so the reading callback must not be called.
    g.Lecture(TGestionImagesDisque::pgQueue, 0);
    EXPECT_TRUE(lues.empty());
}

TEST_F(GestionImagesDisqueTest, EmptiedOnClose) {
    arbre.Disque(arbre.DossierConducteur(7), 1, "05/03/2024", "08:00");
    arbre.Disque(arbre.Queue(), 3, "01/03/2024", "08:00");
    TGestionImagesDisque& g = Gestion();
    // The address is kept only for comparison: after Vide the image may be destroyed, and the
    // pointer must not be followed.
    const TImageDiskData* image = g.ImagesQueue().front().get();
    EXPECT_TRUE(g.Contient(image));
    g.Vide();
    EXPECT_FALSE(g.Contient(image));
    EXPECT_TRUE(g.Vignettes().empty());
    EXPECT_TRUE(g.LignesQueue().empty());
    EXPECT_TRUE(g.ImagesConducteur().empty());
}

}  // namespace
}  // namespace karvelon::test_GestionImagesDisque
