// Scanned disc images: records, contexts, the link test, a driver's state and the moves.
#include <gtest/gtest.h>

#include <filesystem>

#include "acquisition/disc/uImagesDisque.h"
#include "model/company-control/uControleCourant.h"
#include "model/control/BusinessClassesControle.h"
#include "platform/IniFile.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::test_uImagesDisque {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Section 4 follows a gap, so a reader that stops at the first missing number finds two contexts.
// The second starts at 01:10 after 23:30, which forces the step to the next day, and it has no
// kilometres, so those take their default.
const char* const kDisque =
    "[DOCUMENT-TACHOGRAPH_SHEET]\nStartDate=04/03/2024\nNote=n\nCommentsFromOperator=c\nBrandCode=Kienzle\n"
    "[CONTEXT_DIALOG-1]\nRegNb=AB1\nCountry=Sverige\nTime=23:30\nKmStart=100\nKmEnd=200\nStartLocation=Lund\n"
    "EndingLocation=Malmo\n"
    "[CONTEXT_DIALOG-2]\nRegNb=AB2\nCountry=France\nTime=01:10\n"
    "[CONTEXT_DIALOG-4]\nRegNb=AB4\n";

// Makes a control the current one for each test, because the code under test reaches it through
// the getter and not as an argument everywhere.
class ImagesDisqueTest : public ::testing::Test {
protected:
    ImagesDisqueTest() : space(ModelControle()) {
        space.Activate();
        controle = &space.Create<TControle>();
        // The slash and the space are replaced in folder names, so paths built from this number
        // show the cleaning: 12_A_B.
        controle->SetNumeroBDC("12/A B");
        SetControleCourant([this] { return controle; });
    }
    // The getter captures this fixture, so it is taken out before the space and the members go.
    ~ImagesDisqueTest() override {
        SetControleCourant({});
        space.Deactivate();
    }

    // Tests add several drivers and go on using the earlier references, so they rely on AddNew
    // leaving existing entries in place.
    TConducteur& Conducteur(std::int32_t id) {
        TConducteur& conducteur = controle->GetrConducteur().AddNew();
        conducteur.SetidOption7(id);
        return conducteur;
    }
    void Lecture(TControlable& controlable, const std::string& fileName, const std::string& type = "DI") {
        TLecture& lecture = controlable.GetrLecture().AddNew();
        lecture.SetFileName(fileName);
        lecture.SetSourceType(type);
    }
    // A disc with its two images in the driver's folder.
    std::string Disque(std::int32_t id, int numero) {
        const fs::path dossier = RepertoireImagesConducteur(folder.Path(), *controle, id);
        const std::string base = "Disk_" + std::to_string(numero) + "_";
        const std::string relatif = fs::relative(dossier, folder.Path()).string() + "/";
        folder.WriteFile(relatif + base + "front.jpg", "F");
        folder.WriteFile(relatif + base + "back.jpg", "B");
        return folder.WriteFile(relatif + base + "metadata.ini", kDisque);
    }

    TempFolder folder;
    TModelSpace space;
    TControle* controle = nullptr;
};

TEST(ImagesDisque, FolderNamesAreMadeSafe) {
    EXPECT_EQ(NettoieNomFichier("a b/c\\d?e*f"), "a_b_c_d_e_f");
    // The explicit length keeps the NUL inside the string; it becomes an underscore, while the
    // dots stay because the name isn't dots alone.
    EXPECT_EQ(NettoieNomFichier(std::string("..\0x", 4)), ".._x");
    // The expected text has one underscore per dot and at least one: "" gives "_", ".." gives "__"
    // and "..." gives "___".
    for (const char* nom : {"", ".", "..", "..."})  // never the folder itself or its parent
        EXPECT_EQ(NettoieNomFichier(nom), std::string(std::max<std::size_t>(std::string(nom).size(), 1), '_')) << nom;
}

TEST_F(ImagesDisqueTest, FoldersOfTheControl) {
    EXPECT_EQ(RepertoireImagesConducteur("/exe", *controle, 7), fs::path("/exe/OPTION7/12_A_B/DRIVER/7"));
    EXPECT_EQ(RepertoireQueueImages("/exe", *controle), fs::path("/exe/OPTION7/12_A_B/QUEUE"));
    controle->SetNumeroBDC("..");
    EXPECT_EQ(RepertoireQueueImages("/exe", *controle), fs::path("/exe/OPTION7/__/QUEUE"));
}

TEST_F(ImagesDisqueTest, ContextsFollowOnPastMidnightAndStopAtAGap) {
    const std::string metadata = Disque(7, 1);
    std::vector<TDiskContext> contextes;
    ChargeContextesDisque(metadata, contextes);
    ASSERT_EQ(contextes.size(), 2u);
    EXPECT_EQ(contextes[0].Numero, 1);
    EXPECT_EQ(contextes[0].MinutesDebut, 23 * 60 + 30);
    EXPECT_TRUE(contextes[0].Suedois);
    EXPECT_EQ(contextes[0].KmEnd, 200);
    EXPECT_EQ(contextes[0].EndingLocation, "Malmo");
    // 01:10 is minute 70, earlier than minute 1410 for 23:30, so a day is added: 70 + 1440 = 1510,
    // and the starts keep rising.
    EXPECT_EQ(contextes[1].MinutesDebut, 70 + 1440);
    EXPECT_FALSE(contextes[1].Suedois);
    EXPECT_EQ(contextes[1].KmStart, 0);
    // A missing file leaves the two contexts already in the vector, so a filled vector is no sign
    // that the load worked.
    ChargeContextesDisque(folder.File("missing.ini"), contextes);
    EXPECT_EQ(contextes.size(), 2u);
}

TEST_F(ImagesDisqueTest, RecordOfADisc) {
    const std::string metadata = Disque(7, 1);
    const auto image = ChargeImageDiskData(metadata);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->DateDebut, EncodeDate(2024, 3, 4));
    EXPECT_DOUBLE_EQ(image->HeureDebut, EncodeTime(23, 30, 0));
    EXPECT_EQ(image->BrandCode, 'K');
    // With no driver recorded, the placeholder goes into the first name and the last name stays
    // empty.
    EXPECT_EQ(image->Prenom, "Conducteur inconnu");
    EXPECT_EQ(image->Nom, "");
    EXPECT_FALSE(image->Lu);
    EXPECT_EQ(fs::path(image->CheminFront).filename(), "Disk_1_front.jpg");
    // The back path is checked when the record is loaded: a new record has it empty once the file
    // is gone.
    fs::remove(image->CheminBack);
    EXPECT_EQ(ChargeImageDiskData(metadata)->CheminBack, "");
    EXPECT_FALSE(image->IsInQueue());
    EXPECT_EQ(ChargeImageDiskData(folder.File("missing_metadata.ini")), nullptr);
}

TEST_F(ImagesDisqueTest, LinkTestByHolderNumberOrOverTheWholeControl) {
    TConducteur& jean = Conducteur(7);
    TVehicule& camion = controle->GetrVehicule().AddNew();
    camion.SetidOption7(8);
    Lecture(jean, "Disk_1_metadata.ini");
    Lecture(camion, "Disk_2_metadata.ini");
    // A positive number limits the search to the driver or vehicle that has it: Disk_1 is linked
    // for 7 but not for 8. Zero or a negative number searches the whole control. The folder is
    // ignored, but the case of the name counts.
    struct Case {
        const char* metadata;
        std::int32_t id;
        bool liee;
    } cases[] = {
        {"/x/Disk_1_metadata.ini", 7, true},  {"/x/Disk_1_metadata.ini", 8, false},
        {"/x/Disk_2_metadata.ini", 8, true},  {"/x/Disk_1_metadata.ini", 9, false},
        {"/x/DISK_1_METADATA.INI", 7, false}, {"/x/Disk_2_metadata.ini", 0, true},
        {"/x/Disk_1_metadata.ini", -1, true}, {"/x/Disk_3_metadata.ini", 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsImageDisqueLiee(c.metadata, c.id), c.liee) << c.metadata << " " << c.id;
    SetControleCourant({});
    EXPECT_FALSE(IsImageDisqueLiee("/x/Disk_1_metadata.ini", 7));
}

TEST_F(ImagesDisqueTest, DriverStateFromWaitingImagesAndDiscReadings) {
    TConducteur& sansImage = Conducteur(0);
    TConducteur& lu = Conducteur(0);
    Lecture(lu, "x.ini");
    TConducteur& enAttente = Conducteur(5);
    Disque(5, 1);
    Disque(5, 2);
    // Writing a file inside makes a folder whose name ends like a metadata file. It must not count
    // as an image, hence two images below, not three.
    folder.WriteFile(fs::relative(RepertoireImagesConducteur(folder.Path(), *controle, 5), folder.Path()).string() +
                         "/Disk_9_metadata.ini/x",
                     "a folder is skipped");
    UpdateStatutImagesDisqueControle(fs::path(folder.Path()), controle);
    EXPECT_EQ(sansImage.GetEtatLectureImagesDisque(), 0);
    EXPECT_EQ(lu.GetEtatLectureImagesDisque(), 1);
    EXPECT_EQ(enAttente.GetEtatLectureImagesDisque(), 2);
    TImageDiskDataList images;
    FindImagesDisqueConducteur(&images, fs::path(folder.Path()), controle, enAttente);
    EXPECT_EQ(images.size(), 2u);
    // Each waiting image now has a reading that names its metadata file, the second of another
    // source type, and the state goes from 2 to 1.
    Lecture(enAttente, "Disk_1_metadata.ini");
    Lecture(enAttente, "Disk_2_metadata.ini", "CC");
    UpdateStatutImagesDisque(fs::path(folder.Path()), controle, &enAttente);
    EXPECT_EQ(enAttente.GetEtatLectureImagesDisque(), 1);
    FindImagesDisqueConducteur(nullptr, fs::path(folder.Path()), controle, enAttente);  // no list: nothing
}

TEST_F(ImagesDisqueTest, QueueImagesAreNeverTestedForALink) {
    TConducteur& jean = Conducteur(7);
    const fs::path queue = RepertoireQueueImages(folder.Path(), *controle);
    const std::string relatif = fs::relative(queue, folder.Path()).string() + "/";
    folder.WriteFile(relatif + "Disk_1_metadata.ini", kDisque);
    // The ending is matched in any case, and the name needs no "Disk_" at its start.
    folder.WriteFile(relatif + "other_METADATA.INI", kDisque);
    folder.WriteFile(relatif + "Disk_1_front.jpg", "F");
    // This reading names a disc that also waits in the queue; the image is listed all the same.
    Lecture(jean, "Disk_1_metadata.ini");
    TImageDiskDataList images;
    FindImagesDisqueQueue(&images, fs::path(folder.Path()), controle);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_TRUE(images[0]->IsInQueue());
}

TEST_F(ImagesDisqueTest, MoveToQueueRecordsTheOriginDriver) {
    const std::string metadata = Disque(7, 1);
    // The driver's identity is in a file beside the discs, a neighbour that a disc loses when it
    // goes to the queue. The move therefore takes the names and the birth date into the record.
    platform::IniFile driver(fs::path(metadata).parent_path() / "Driver_Metadata.ini");
    driver.WriteString("DRIVER", "Lastname", "Dupont");
    driver.WriteString("DRIVER", "Forename", "Jean");
    driver.WriteString("DRIVER", "DateofBirth", "17/05/1970");
    driver.Save();
    const fs::path queue = RepertoireQueueImages(folder.Path(), *controle);
    fs::create_directories(queue);
    auto image = ChargeImageDiskData(metadata);
    image->MoveToQueue(queue);
    EXPECT_EQ(image->Nom, "Dupont");
    EXPECT_EQ(image->Prenom, "Jean");
    EXPECT_EQ(image->DateNaissance, EncodeDate(1970, 5, 17));
    EXPECT_EQ(fs::path(image->CheminMetadata), queue / "Disk_1_metadata.ini");
    EXPECT_EQ(fs::path(image->CheminBack), queue / "Disk_1_back.jpg");
    EXPECT_TRUE(fs::exists(image->CheminFront));
    EXPECT_FALSE(fs::exists(metadata));
    // Loaded again from the queue, so the names must have been written to disk and not just set in
    // memory.
    const auto relu = ChargeImageDiskData(image->CheminMetadata);
    EXPECT_EQ(relu->Nom, "Dupont");
    EXPECT_EQ(relu->Prenom, "Jean");
    EXPECT_TRUE(relu->IsInQueue());
}

TEST_F(ImagesDisqueTest, MoveToQueueLeavesAFileWhoseNameIsTaken) {
    const std::string metadata = Disque(7, 1);
    const fs::path queue = RepertoireQueueImages(folder.Path(), *controle);
    const std::string relatif = fs::relative(queue, folder.Path()).string() + "/";
    const std::string occupe = folder.WriteFile(relatif + "Disk_1_front.jpg", "other");
    auto image = ChargeImageDiskData(metadata);
    const std::string front = image->CheminFront;
    image->MoveToQueue(queue);
    EXPECT_EQ(image->CheminFront, front);  // did not move: keeps its place
    EXPECT_TRUE(fs::exists(front));
    EXPECT_EQ(folder.ReadFile(relatif + "Disk_1_front.jpg"), "other");
    // The files move one by one: the taken front name doesn't hold back the metadata, so the disc
    // is now split between two folders.
    EXPECT_EQ(fs::path(image->CheminMetadata), queue / "Disk_1_metadata.ini");
    EXPECT_EQ(image->Prenom, "Conducteur inconnu");  // no driver metadata beside it
    (void)occupe;
}

TEST_F(ImagesDisqueTest, MoveFilesOnlyIntoAnExistingFolder) {
    const std::string metadata = Disque(7, 1);
    const auto image = ChargeImageDiskData(metadata);
    // MoveFiles doesn't make its target: with no such folder the files stay where they were.
    image->MoveFiles(folder.File("missing"));
    EXPECT_TRUE(fs::exists(metadata));
    fs::create_directories(folder.File("other"));
    image->MoveFiles(folder.File("other"));
    EXPECT_TRUE(fs::exists(folder.File("other/Disk_1_metadata.ini")));
    EXPECT_TRUE(fs::exists(folder.File("other/Disk_1_back.jpg")));
    EXPECT_EQ(image->CheminMetadata, metadata);  // fields unchanged
}

}  // namespace
}  // namespace karvelon::test_uImagesDisque
