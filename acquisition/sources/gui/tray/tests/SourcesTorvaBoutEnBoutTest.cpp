// The tray running on its own timer with real sources: a card in a reader (a fake PC/SC table,
// then pcscd with a virtual card when it can start) and a generated card file on a USB key each
// end in one "CC" import whose stream decodes, with their status lines shown and gone.
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "acquisition/pcsc/testing/PrivatePcscd.h"
#include "acquisition/pcsc/testing/VpcdCard.h"
#include "acquisition/pcsc/tests/CardTestSupport.h"
#include "acquisition/sources/VolumeMonitor.h"
#include "acquisition/sources/gui/QtUiDispatcher.h"
#include "acquisition/sources/gui/tray/uFrmSourcesTorva.h"
#include "acquisition/sources/gui/uFicStatus.h"
#include "acquisition/sources/uZemSource1BUsbKey.h"
#include "display/testing/GuiTest.h"
#include "platform/testing/DeviceTree.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::acquisition {
namespace {

namespace kt = karvelon::testing;

// The process's PC/SC client talks to the test's own pcscd only; set before any PC/SC call.
const std::string kClientSocket = kt::PrivatePcscd::SetClientSocket();

// Holds a reference to the test's list, so adding or clearing an entry there plugs or unplugs a
// key at the next listing. The list must outlive this object.
class Volumes final : public VolumeMonitor {
public:
    explicit Volumes(const std::vector<TVolume>& branches) : branches_(branches) {}

protected:
    std::vector<TVolume> ListVolumes() override { return branches_; }

private:
    const std::vector<TVolume>& branches_;
};

// What the tray hands over, with the status line of the session at that moment.
class Import final : public IImportSourcesTorva {
public:
    explicit Import(const TFichStatus& status) : status_(status) {}
    void ImportLectureCarte(const std::string&, const TByteStream& d, TDateTime, const std::string& code) override {
        Note(code, d);
    }
    void ImportLectureVU(const std::string&, const TByteStream& d, const std::string& code) override { Note(code, d); }
    void ImportLectureCarteEntreprise(const TByteStream& d, const std::string& code) override { Note(code, d); }
    // This call brings no code, so a fixed one marks it in the list.
    void LectureCarteControleur(const TByteStream& d) override { Note("CTRL", d); }

    std::vector<std::string> codes;
    TByteStream donnees;
    TSessionStatus ligne;  // the status line at the last hand-over (its frame left out)

private:
    // All hand-overs end here. The texts are copied at once because the line goes on changing and
    // later disappears; the last line is the right one as long as a test runs a single session.
    void Note(const std::string& code, const TByteStream& d) {
        codes.push_back(code);
        donnees = d;
        if (status_.NombreLignes() > 0) {
            const TSessionStatus& l = status_.Ligne(status_.NombreLignes() - 1);
            ligne.Nom = l.Nom;
            ligne.TypeLibelle = l.TypeLibelle;
            ligne.Etat = l.Etat;
        }
    }
    const TFichStatus& status_;
};

class SourcesTorvaBoutEnBout : public kt::GuiTest {
protected:
    SourcesTorvaBoutEnBout() { SetUiDispatcher(&dispatcher); }
    ~SourcesTorvaBoutEnBout() override {
        // The tray goes first, while the dispatcher is still registered, so nothing in its
        // shutdown finds the dispatcher missing. Left to the members' own destruction, it would go
        // after the dispatcher had been unregistered.
        tray.reset();
        SetUiDispatcher(nullptr);
    }

    // Starts the tray on test doubles: the devices come from a temporary tree, the key's volumes
    // from branches, and the key's file dialog is answered with mrOk so that no window waits for a
    // user. From here on the tray's timer drives everything, so tests wait with PumpUntil and
    // never tick by hand.
    void Demarre(std::function<std::unique_ptr<TZem_Source1b>(bool)> carte) {
        TOptionsSourcesTorva o;
        o.Peripheriques = platform::DeviceList(tree.SysRoot(), tree.DevRoot());
        o.AfficheIcone = false;
        o.Fabrique.Carte = std::move(carte);
        o.Fabrique.CleUsb = [this] { return std::make_unique<TZem_Source1BUsbKey>(std::make_unique<Volumes>(branches)); };
        o.Dialogues.ListeFichiersCle = [](TZem_Source1b&, std::uint32_t) { return mrOk; };
        tray = std::make_unique<TfrmSourcesTorva>(import, TContexteSourcesTorva{}, std::move(o), &status);
        EXPECT_TRUE(tray->Timer1()->isActive());
    }

    // Runs the event loop (the tray's and the window's timers) until done() or the time-out.
    static bool PumpUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        // The steady clock keeps the limit right even if the system time is changed.
        const auto fin = std::chrono::steady_clock::now() + timeout;
        while (!done() && std::chrono::steady_clock::now() < fin) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // processEvents returns at once when nothing is pending; the pause keeps the wait from
            // using a whole processor and leaves time to other threads.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, so a condition met just as the time runs out still counts.
        return done();
    }

    // A driver card read through the tray: one "CC" import that decodes, shown on its line.
    void LitCarteConducteur(const std::function<void()>& retire, const kt::CardFileBuilder& fichier) {
        // A failed ASSERT leaves only this helper, not the calling test, which is why the call
        // stands last in its tests.
        ASSERT_TRUE(PumpUntil([&] { return !import.codes.empty(); }));
        ASSERT_TRUE(PumpUntil([&] { return status.isVisible(); }));
        EXPECT_EQ(import.codes, std::vector<std::string>{"CC"});
        EXPECT_EQ(import.ligne.Etat, "Archivage reussi - RETIRER LA CARTE");
        EXPECT_EQ(import.ligne.TypeLibelle, "Carte conducteur");
        // Needs the line to be present still, so it is read before the card is withdrawn.
        EXPECT_EQ(import.ligne.Nom, tray->SourceCarte()->GetSessionName(status.Ligne(0).SessionID, 0));
        // The expected bytes are rebuilt from the same card content and the list of files the tray
        // asks for, so a file missing or out of order shows up here.
        EXPECT_EQ(import.donnees, kt::ExpectedSessionStream(fichier, kt::TrayList(kt::CardKind::Driver)));
        EXPECT_NE(test::DecodeSessionStream(import.donnees), nullptr);
        // Withdrawing the card is what ends the line; the wait that follows covers both the end of
        // the row and the hiding of the window.
        retire();
        ASSERT_TRUE(PumpUntil([&] { return status.NombreLignes() == 0 && !status.isVisible(); }));
        // The tray kept ticking in the meantime, so this also shows that the card was not imported
        // a second time.
        EXPECT_EQ(import.codes.size(), 1U);
    }

    kt::DeviceTree tree;
    QtUiDispatcher dispatcher;
    TFichStatus status;
    // Keeps a reference to status, which therefore has to be declared before it.
    Import import{status};
    std::vector<TVolume> branches;
    kt::FakePCSC pcsc;  // no reader unless the test adds one
    std::unique_ptr<TfrmSourcesTorva> tray;
};

TEST_F(SourcesTorvaBoutEnBout, CardInAReaderOfTheFakeService) {
    pcsc.AddReader(test::kReader);
    Demarre([this](bool seulRux) { return std::make_unique<TZem_Source1BCard>(seulRux, pcsc.Api()); });
    const kt::CardFileBuilder fichier = kt::MakeCardFile(kt::SignedCardContent(kt::CardKind::Driver));
    // Inserted once the tray is running, so the card is noticed as an arrival in a reader already
    // known.
    pcsc.InsertCard(test::kReader, std::make_shared<kt::FakeTachoCard>(fichier));
    LitCarteConducteur([&] { pcsc.RemoveCard(test::kReader); }, fichier);
}

TEST_F(SourcesTorvaBoutEnBout, CardFileOnAUsbKey) {
    kt::TempFolder volume;
    const std::filesystem::path racine = volume.Path();
    std::filesystem::create_directories(racine / "DOWNLOAD");
    const kt::ByteVector octets = kt::MakeCardFile(kt::SignedCardContent(kt::CardKind::Driver)).Build();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the volume is announced.
    std::ofstream(racine / "DOWNLOAD" / "C_20240315_1000_DUPONT.C1B", std::ios::binary)
        .write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
    // The tray still gets a card source, but the fake service has no reader here, so the import
    // can come only from the key.
    Demarre([this](bool seulRux) { return std::make_unique<TZem_Source1BCard>(seulRux, pcsc.Api()); });
    // Listing the volume after the start plays the part of plugging the key in.
    branches.push_back({volume.Path(), "/dev/sdz1"});
    ASSERT_TRUE(PumpUntil([&] { return !import.codes.empty() && status.isVisible(); }));
    EXPECT_EQ(import.codes, std::vector<std::string>{"CC"});
    EXPECT_EQ(import.ligne.Nom, "1000000123456700");
    ASSERT_EQ(status.NombreLignes(), 1);
    // The text is searched for inside the state, so anything shown around it is accepted.
    EXPECT_NE(status.Ligne(0).Etat.find("Archivage reussi - RETIRER LA CLEF"), std::string::npos);
    // Unlike a card, which is read file by file, the key's file must arrive byte for byte as it
    // was written.
    EXPECT_EQ(import.donnees, octets);
    EXPECT_NE(test::DecodeSessionStream(import.donnees), nullptr);
    // Plays the unplugging; the folder itself stays on disk until the test ends.
    branches.clear();
    ASSERT_TRUE(PumpUntil([&] { return status.NombreLignes() == 0 && !status.isVisible(); }));
    EXPECT_EQ(import.codes.size(), 1U);
}

TEST_F(SourcesTorvaBoutEnBout, CardThroughPcscdAndAVirtualCard) {
    const auto api = LoadSCardApiFrom(kSystemSCardLibrary);
    // A machine without the library, or where the service cannot start, skips the test instead of
    // failing it.
    if (!api->Loaded) GTEST_SKIP() << kSystemSCardLibrary << " is not installed";
    kt::PrivatePcscd pcscd;
    if (!pcscd.Started()) GTEST_SKIP() << "pcscd cannot start: " << pcscd.Reason();
    Demarre([&api](bool seulRux) { return std::make_unique<TZem_Source1BCard>(seulRux, api); });
    const kt::CardFileBuilder fichier = kt::MakeCardFile(kt::SignedCardContent(kt::CardKind::Driver));
    // The service must be running first, as the virtual card connects to its port. The card is
    // kept in a variable because it has to stay inserted until the helper calls Remove.
    auto inseree = std::make_unique<kt::VpcdCard>(std::make_shared<kt::FakeTachoCard>(fichier), pcscd.Port());
    ASSERT_TRUE(inseree->Connected()) << pcscd.Output();
    LitCarteConducteur([&] { inseree->Remove(); }, fichier);
}

}  // namespace
}  // namespace karvelon::acquisition
