/*
 * Drives the burning dialog with the real xorriso program, whose "stdio:" pseudo-drives turn a
 * path into a disc. Controls saved by the persistence module are staged in a temporary folder,
 * burnt through the dialog's own controls and extracted again with a separate xorriso run, so the
 * disc is judged by its content and not by the burner's word. The debug output is captured during
 * each burn, because the size expected in the question is taken from it. The failing cases use a
 * device that refuses writes and a PATH without xorriso.
 */
#include <QtTest/QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "forms/burning/gui/tests/GravureFixture.h"
#include "forms/burning/uGraveurXorriso.h"
#include "model/company-control/uClassesEntreprise.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/Process.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uProcessus.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemDebugOutput.h"

namespace karvelon::test_GravureXorriso {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testing::TempFolder;

// 90 characters with accents and spaces, and 99 bytes in UTF-8; reading the file back under this
// name checks that the disc keeps it whole.
const std::string kNomLong =
    "Procès-verbal de contrôle routier très détaillé établi à Besançon le dix-sept décembre.txt";

// The lines xorriso writes for the arguments (no packets), run to its end.
Strings Xorriso(std::vector<std::string> arguments) {
    Strings lignes;
    platform::ProcessStart depart;
    // When the PATH lookup finds nothing the bare name is still tried, and the check on the
    // started process reports the failure.
    depart.program = ProgrammeSurPath("xorriso").value_or("xorriso");
    // -no_rc works only as the first argument; it keeps the startup files of the machine out of
    // the run. The character set is given so that accented names do not depend on the locale.
    arguments.insert(arguments.begin(), {"-no_rc", "-local_charset", "UTF-8"});
    depart.arguments = arguments;
    depart.outputLine = [&lignes](const std::string& ligne) { lignes.push_back(ligne); };
    auto processus = platform::Process::Start(depart);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value; the pointer
    // is therefore tested again before use.
    EXPECT_TRUE(processus);
    if (processus && !processus->WaitFor(std::chrono::minutes(2)))
        processus->Kill(1);
    return lignes;
}

class GravureXorrisoTest : public testing::GravureTest {
protected:
    GravureXorrisoTest() {
        // The sink captures this, so it must not outlive the fixture.
        SetZemDebugSink([this](const std::string& ligne) { trace.push_back(ligne); });
    }
    // Clears the sink before trace is destroyed: members of this class go before the dialog held
    // by the base class, and a line traced in between would be written to a dead vector.
    ~GravureXorrisoTest() override { SetZemDebugSink({}); }

    // A control saved by the persistence module: its XML file and its archive, copied into dossier.
    void SauveControle(const fs::path& dossier, const std::string& nom) {
        // The working folder and the program folder both lie under temp, so the module's files go
        // away with the test.
        SetRepertoireTravail(temp.Path() + "travail/");
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.Path() + "exe/";
        config.NouveauControleEntreprise = FabriqueControleEntreprise();
        TDataModulePersistance module(std::move(config));
        module.DataModuleCreate();
        module.SetControleFile(nom + ".XML");
        module.Controle().Activate();
        module.Controle().Create<TControle>();
        module.SaveControle();
        module.NewControleEntreprise();
        module.SaveControleEntreprise(module.GetControleZIPFileName());
        fs::create_directories(dossier);
        // The module gives the names of the files it wrote. copy_file throws when the target
        // exists, so each call needs a new pair of dossier and nom.
        for (const std::string& fichier : {module.GetControleXMLFileName(), module.GetControleZIPFileName()})
            fs::copy_file(fichier, dossier / fs::path(fichier).filename());
    }

    // Shows the dialog over the xorriso burner with the pseudo-drive selected, and burns the
    // staging folder (answering Yes); the messages shown.
    Strings Grave(TXorrisoBurner& graveur, const std::string& adresse, const std::string& staging) {
        Ouvre(graveur, staging);
        QComboBox& lecteurs = Combo("ComboBoxLecteurs");
        const int index = lecteurs.findText(QString::fromStdString(adresse));
        EXPECT_GE(index, 0);
        lecteurs.setCurrentIndex(index);
        // setCurrentIndex does not emit activated, the signal the dialog listens to, so the user's
        // choice is completed by hand.
        emit lecteurs.activated(index);
        EXPECT_TRUE(Bouton("BitBtnGraver").isEnabled());
        // Drops what opening and selecting the drive traced, and the previous burn, so that
        // QuestionDeTaille reads the size of this burn.
        trace.clear();
        // The answer is queued first, because the question is asked inside the click.
        dialogs.Answer(mrYes);
        QTest::mouseClick(&Bouton("BitBtnGraver"), Qt::LeftButton);
        // Two messages end a burn: the question, then the success or the failure.
        EXPECT_TRUE(Attend([&] { return dialogs.Messages().size() >= 2; }));
        EXPECT_FALSE(dialogue->isVisible());
        return TakeMessages();
    }

    // The question that asks for the size -print_size gave.
    std::string QuestionDeTaille() const {
        // When several lines give a size, the last one wins. With none, taille stays empty and
        // std::stod throws, which fails the test.
        std::string taille;
        for (const std::string& ligne : trace)
            if (const auto position = ligne.find("Image size   : "); position != std::string::npos)
                taille = ligne.substr(position + 15);
        // The size counts blocks of 2048 bytes and stod stops at the first character after the
        // digits: 512 blocks give 512 * 2048 / 1048576 = 1.00 MB.
        const double megaOctets = std::stod(taille) * 2048 / 1048576;
        return "Etes-vous sûrs de vouloir graver les données ? (" +
               FormatFloatZem("#,##0.00", megaOctets, CurrentZemFormatSettings()) + " MB)";
    }

    TempFolder temp;
    Strings trace;
};

TEST_F(GravureXorrisoTest, AFolderIsBurntThenASecondSessionAppendedAndReadBack) {
    const std::string disque = temp.File("disque.iso");
    const std::string adresse = "stdio:" + disque;
    auto graveur = CreeGraveurXorriso({adresse});

    SauveControle(temp.File("premier/20261217"), "C_1");
    temp.WriteFile("premier/20261217/" + kNomLong, "premier contenu");
    // Each burn asks for the size -print_size gave, then ends well.
    const auto graveAvecSucces = [&](const char* staging) {
        // The burn comes first: the expected question is built from the trace it leaves.
        const Strings messages = Grave(*graveur, adresse, temp.File(staging));
        EXPECT_EQ(messages, (Strings{QuestionDeTaille(), "Gravure réalisée avec succès."})) << staging;
        EXPECT_TRUE(dialogue->DerniereGravureReussie()) << staging;
    };
    graveAvecSucces("premier");

    bool volume = false;
    // TS261217 follows from the fixture's clock, set to 17 December 2026.
    for (const std::string& ligne : Xorriso({"-indev", adresse, "-pvd_info"}))
        volume = volume || ligne.find("Volume Id    : TS261217") != std::string::npos;
    EXPECT_TRUE(volume);

    SauveControle(temp.File("second/20261218"), "D_2");
    // The same path as in the first session with another content; the read-back below expects the
    // first content, so a file already on the disc is not replaced.
    temp.WriteFile("second/20261217/" + kNomLong, "changé");
    graveAvecSucces("second");

    // xorriso refuses to write files to the hard disk until -osirrox is on.
    Xorriso({"-indev", adresse, "-osirrox", "on", "-extract", "/", temp.File("relu")});
    EXPECT_EQ(temp.ReadFile("relu/20261217/" + kNomLong), "premier contenu");
    for (const auto& [relu, original] : {std::pair{"relu/20261217/C_1.XML", "premier/20261217/C_1.XML"},
                                         {"relu/20261217/C_1.ZIP", "premier/20261217/C_1.ZIP"},
                                         {"relu/20261218/D_2.XML", "second/20261218/D_2.XML"},
                                         {"relu/20261218/D_2.ZIP", "second/20261218/D_2.ZIP"}}) {
        // Without this check, two empty texts would pass as equal.
        EXPECT_FALSE(temp.ReadFile(original).empty()) << original;
        EXPECT_EQ(temp.ReadFile(relu), temp.ReadFile(original)) << relu;
    }
}

TEST_F(GravureXorrisoTest, AWriteThatFailsEndsWithXorrisosFailureAndClosesTheDialog) {
    // Every write to /dev/full fails with "no space left on device", which gives a write error
    // without a real disc.
    auto graveur = CreeGraveurXorriso({"stdio:/dev/full"});
    temp.WriteFile("staging/20261217/C_1.XML", "<controle/>");
    const Strings messages = Grave(*graveur, "stdio:/dev/full", temp.File("staging"));
    ASSERT_EQ(messages.size(), 2u);
    // Which of its failures xorriso reports first depends on its writer thread's timing.
    EXPECT_THAT(messages[1], ::testing::AnyOf("Erreur lors de la gravure du Cd : libburn indicates failure with writing.",
                                              "Erreur lors de la gravure du Cd : Burn run failed"));
    EXPECT_FALSE(dialogue->DerniereGravureReussie());
}

TEST_F(GravureXorrisoTest, XorrisoMissingFromPathGivesTheInitialisationMessage) {
    // Copied into a string, since the pointer from getenv may not survive setenv.
    const std::string ancien = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    fs::create_directories(temp.File("vide"));
    ::setenv("PATH", temp.File("vide").c_str(), 1);
    // PATH leads to an empty folder only while the burner is created. It is restored before the
    // dialog opens, so the expected message depends on the lookup made at creation.
    auto graveur = CreeGraveurXorriso({"stdio:" + temp.File("disque.iso")});
    ::setenv("PATH", ancien.c_str(), 1);
    Ouvre(*graveur, temp.Path());
    EXPECT_EQ(TakeMessages(), Strings{"Erreur lors de l'initialisation du Module ASPI"});
    EXPECT_FALSE(Panneau().isEnabled());
}

}  // namespace
}  // namespace karvelon::test_GravureXorriso
