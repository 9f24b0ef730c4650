// The source tray apart from its sources' devices: the download key's port, the settings, the
// card, USB-key and download-key handlers with fake sources, the rights and the serial ports
// that come and go.
#include <QAction>
#include <QProgressBar>

#include "acquisition/serial/uZemSource1BRuxFlash.h"
#include "acquisition/sources/VolumeMonitor.h"
#include "acquisition/sources/gui/tray/SourcesTorva.h"
#include "acquisition/sources/gui/tray/VeilleAlimentation.h"
#include "acquisition/sources/gui/tray/uFrmSourcesTorva.h"
#include "acquisition/sources/gui/tray/VeilleAlimentation.h"
#include "acquisition/sources/gui/uFicStatus.h"
#include "acquisition/sources/uZemSource1BUsbKey.h"
#include "display/testing/GuiTest.h"
#include "platform/testing/DeviceTree.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include <fstream>
#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {
namespace {

using karvelon::testing::GuiTest;

// Only the name and the port are filled in. The table below tells its cases apart by these two
// fields, so the rest of the device keeps its default values.
platform::SerialDevice Port(const std::string& name, const std::string& port) {
    platform::SerialDevice d;
    d.name = name;
    d.port = port;
    return d;
}

// The rows fix an order of preference that does not depend on the order of the list. The plain
// "ZEM RuxFlash" on ttyUSB1 beats the "(PL)" one listed before it, the "(PL)" one beats a Prolific
// adapter, and a Prolific adapter is still taken when no ZEM name is there. Between two equal
// names the first listed wins, and with no match the port is empty, which the tray reads as no
// key.
TEST(ChercheCleRuxFlashTest, PortChoice) {
    const struct {
        std::vector<platform::SerialDevice> ports;
        std::string port;
    } cas[] = {
        {{}, ""},
        {{Port("ttyS0", "/dev/ttyS0")}, ""},
        {{Port("ZEM RuxFlash (PL)", "/dev/ttyUSB0"), Port("ZEM RuxFlash", "/dev/ttyUSB1")}, "/dev/ttyUSB1"},
        {{Port("ZEM RuxFlash (PL)", "/dev/ttyUSB0"), Port("Prolific USB-Serial", "/dev/ttyUSB1")}, "/dev/ttyUSB0"},
        {{Port("Prolific USB-Serial", "/dev/ttyUSB2"), Port("FTDI", "/dev/ttyUSB3")}, "/dev/ttyUSB2"},
        {{Port("ZEM RuxFlash", "/dev/ttyACM0"), Port("ZEM RuxFlash", "/dev/ttyACM1")}, "/dev/ttyACM0"},
        {{Port("ruxflash", "/dev/ttyUSB0")}, ""},  // the name's case counts
    };
    for (const auto& c : cas) EXPECT_EQ(ChercheCleRuxFlash(c.ports), c.port) << c.port;
}

// An empty INI text gives the defaults. The default key path "\download\" adds no third volume,
// because it matches "\DOWNLOAD" once case and the closing backslash are ignored.
TEST(ParametresSourcesTorvaTest, DefaultsAndVolumes) {
    const TParametresSourcesTorva defaut = LitParametresSourcesTorva(platform::IniFile::FromText(""));
    EXPECT_EQ(defaut.CheminCle, "\\download\\");
    EXPECT_EQ(defaut.Extensions, ".V1B;.C1B;.DDD");
    EXPECT_FALSE(defaut.OnlyRuxReader);
    EXPECT_EQ(defaut.Volumes, (std::vector<std::string>{"\\", "\\DOWNLOAD"}));

    // The Directory value is built to meet each rule of the volume list. The two fixed folders
    // come first, then the key path, then the listed folders: "\TACHY" is kept, "\download\" is
    // dropped as a repeat of "\DOWNLOAD", the empty entry is skipped, the second "\TACHY" is
    // dropped and "\Vu" is kept. That leaves five volumes.
    const TParametresSourcesTorva p = LitParametresSourcesTorva(platform::IniFile::FromText(
        "[DOWNLOADKEY]\nPATH=Cartes\nEXT=.ddd\n[PARAM]\nOnlyRuxReader=1\n"
        "[VOLUMES]\nDirectory=\\TACHY;\\download\\;;\\TACHY;\\Vu\n"));
    EXPECT_EQ(p.CheminCle, "\\Cartes\\");
    EXPECT_EQ(p.Extensions, ".ddd");
    EXPECT_TRUE(p.OnlyRuxReader);
    EXPECT_EQ(p.Volumes, (std::vector<std::string>{"\\", "\\DOWNLOAD", "\\Cartes\\", "\\TACHY", "\\Vu"}));
    // A path that already has both backslashes comes back unchanged, so normalising twice does no
    // harm. An empty path becomes the root, a single backslash.
    EXPECT_EQ(NormaliseCheminCle("\\a\\"), "\\a\\");
    EXPECT_EQ(NormaliseCheminCle(""), "\\");
}

TEST(TextesSourcesTorvaTest, Texts) {
    const std::pair<std::string, std::string> progression[] = {
        {"%1", "Recuperation de la liste des fichiers"}, {"%2", "Programmation en cours"},
        {"%3", "Programmation terminee ..."},            {"%4", "Erreur de programmation ..."},
        {"%5", "%5"},                                    {"Bloc 3", "Bloc 3"}};
    for (const auto& [code, texte] : progression) EXPECT_EQ(TexteProgressionCle(code), texte);
    const std::pair<int, std::string> fichiers[] = {
        {0x0504, "Activites du conducteur"}, {0x050E, "Date du dernier dechargement"},
        {0xC108, "Certificat de l'etat membre"}, {0x0510, "???"}, {-1, "???"}};
    for (const auto& [ef, texte] : fichiers) EXPECT_EQ(LibelleFichierCarte(ef), texte);
    EXPECT_EQ(ListeFichiersCarte(5), "");
    // The entries are decimal, while the labels above use hexadecimal: 49408 is 0xC100 and 49416
    // is 0xC108, the two certificates labelled elsewhere in these tests.
    EXPECT_EQ(ListeFichiersCarte(3), "-2;-5;1281;-49408;-49416;1292");
}

// A source whose sessions and items the test makes.
class FakeSource : public TZem_Source1Bfs {
public:
    int GetFormatCode() const override { return 191; }
    // The bytes are appended to whatever the stream already holds, and an unknown session or index
    // adds nothing.
    void ReadSessionData(std::uint32_t id, TByteStream& stream, std::int32_t index) override {
        if (const TZem_File1Bfs* item = GetItem(id, index)) stream.insert(stream.end(), item->Data.begin(), item->Data.end());
    }
    // Left empty because the tests call the tray's handlers themselves, in the order they want to
    // check.
    void DispatchEvent(TThreadLecture1B*, TZem_SourceEventType) override {}
    std::string GetNomFichier(std::uint32_t) override { return "Lecteur 1"; }

    // The session is created on the first call for an id, and later calls add items to it. Two
    // calls with id 1 therefore give indexes 0 and 1, as the USB-key test needs. The type is also
    // the last data byte, so items of different types carry different data.
    TZem_File1Bfs& Item(std::uint32_t id, int type, const std::string& identifiant) {
        TSessionLecture1B* session = FindSession(id);
        if (!session) session = &NewSession(id);
        TZem_File1Bfs& item = session->AddItem();
        item.Type = type;
        item.Identifier = identifiant;
        item.Holder = "DUPONT JEAN";
        item.Data = {0x05, 0x01, static_cast<std::uint8_t>(type)};
        item.PeriodBegin = EncodeDate(2024, 2, 1);
        item.PeriodEnd = EncodeDate(2024, 3, 15);
        return item;
    }
};

// Keeps what each import call received, in order of arrival, so that a test can check the route
// taken, the number of deliveries and the bytes.
class RecordingImport final : public IImportSourcesTorva {
public:
    struct Remise {
        std::string code;  // "CC", "TT", "EC", or "CTRL" for the control-card reading
        TByteStream donnees;
    };
    void ImportLectureCarte(const std::string&, const TByteStream& d, TDateTime, const std::string& code) override {
        remises.push_back({code, d});
    }
    void ImportLectureVU(const std::string&, const TByteStream& d, const std::string& code) override {
        remises.push_back({code, d});
    }
    void ImportLectureCarteEntreprise(const TByteStream& d, const std::string& code) override {
        remises.push_back({code, d});
    }
    void LectureCarteControleur(const TByteStream& d) override { remises.push_back({"CTRL", d}); }
    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (const auto& r : remises) codes.push_back(r.code);
        return codes;
    }
    std::vector<Remise> remises;
};

// The USB-key source under the tray is the real one. An empty volume list keeps it from finding
// drives of the machine that runs the tests.
class NoVolumes final : public VolumeMonitor {
protected:
    std::vector<TVolume> ListVolumes() override { return {}; }
};

// Builds trays on an invented device tree, with hooks that read the fixture's members when they
// are called. A test can therefore change autorise, avertir or reponseListe after the tray exists,
// and the next event sees the new value.
class SourcesTorvaTest : public GuiTest {
protected:
    SourcesTorvaTest() = default;

    // Fake card sources, no volumes, no timer, no icon, and none of the fixture's recording.
    TOptionsSourcesTorva OptionsSimples() {
        TOptionsSourcesTorva o;
        o.Peripheriques = platform::DeviceList(tree.SysRoot(), tree.DevRoot());
        // With the timer stopped, ports and sources move only when a test calls Timer1Timer, so
        // each step can be checked without waiting.
        o.DemarreTimer = false;
        o.AfficheIcone = false;
        o.Fabrique.Carte = [](bool) { return std::make_unique<FakeSource>(); };
        o.Fabrique.CleUsb = [] { return std::make_unique<TZem_Source1BUsbKey>(std::make_unique<NoVolumes>()); };
        return o;
    }

    std::unique_ptr<TfrmSourcesTorva> Tray(const std::string& ini = "") {
        TOptionsSourcesTorva o;
        o.Parametres = platform::IniFile::FromText(ini);
        o.Peripheriques = platform::DeviceList(tree.SysRoot(), tree.DevRoot());
        o.DemarreTimer = false;
        o.AfficheIcone = false;
        // The tray owns the source, and carte is a plain pointer to the latest one made. It
        // dangles once the tray is destroyed or a power event frees the card source, so use it
        // only while that source is in place.
        o.Fabrique.Carte = [this](bool) {
            auto s = std::make_unique<FakeSource>();
            carte = s.get();
            ++cartesCreees;
            return s;
        };
        o.Fabrique.CleUsb = [] { return std::make_unique<TZem_Source1BUsbKey>(std::make_unique<NoVolumes>()); };
        o.Fabrique.CleRuxFlash = [this](const std::string& port) {
            // Each creation is recorded, which lets a test tell a source that stayed from one that
            // was freed and made again on the same port.
            ports.push_back(port);
            return std::make_unique<TZem_Source1BRuxFlash>(port, -1, true, TOptionsRuxFlash{{}, false});
        };
        // Replaces the file list dialog, which would otherwise block the test in its own event
        // loop.
        o.Dialogues.ListeFichiersCle = [this](TZem_Source1b&, std::uint32_t) { return reponseListe; };
        TContexteSourcesTorva c;
        c.AcquisitionAutorisee = [this] { return autorise; };
        c.AvertirControleEntreprise = [this] { return avertir; };
        return std::make_unique<TfrmSourcesTorva>(import, c, std::move(o), &status);
    }

    // The card events of a session up to its data, as the card source reports them.
    void LitCarte(TfrmSourcesTorva& tray, FakeSource& src, std::uint32_t id) {
        // The order matters: dsetIdentified stores the request that dsetPeriodAvailable and
        // dsetDataAvailable read back. The sequence stops before dsetDisconnected, so the
        // session's line is still there for the checks.
        for (TZem_SourceEventType ev : {dsetConnecting, dsetConnected, dsetIdentified, dsetPeriodAvailable,
                                        dsetReadFile, dsetDataAvailable, dsetDisconnecting}) {
            tray.CarteEvent(src, ev, id, 0);
        }
    }
    std::string Etat(std::uint32_t id) const {
        const TSessionStatus* l = status.LigneSession(id);
        return l ? l->Etat : "<none>";
    }

    karvelon::testing::DeviceTree tree;
    RecordingImport import;
    TFichStatus status;
    FakeSource* carte = nullptr;
    int cartesCreees = 0;
    std::vector<std::string> ports;
    bool autorise = true;
    bool avertir = false;
    int reponseListe = mrOk;
};

// Each row sends one card through a new tray and checks where its data went, what was requested
// and the final text. Only a driver card, type 1, raises the company question. Answering no
// empties the request, so nothing is imported and the text lacks the success part.
TEST_F(SourcesTorvaTest, CardsGoToTheirImportByType) {
    const struct {
        int type;
        bool avertir;
        int reponse;
        std::vector<std::string> codes;
        std::string demande;
        std::string etat;
    } cas[] = {
        {1, false, 0, {"CC"}, ListeFichiersCarte(1), "Archivage reussi - RETIRER LA CARTE"},
        {2, true, 0, {"CC"}, ListeFichiersCarte(2), "Archivage reussi - RETIRER LA CARTE"},  // no question
        {3, false, 0, {"CTRL"}, ListeFichiersCarte(3), "Archivage reussi - RETIRER LA CARTE"},
        {4, false, 0, {"EC"}, ListeFichiersCarte(4), "Archivage reussi - RETIRER LA CARTE"},
        {1, true, mrYes, {"CC"}, ListeFichiersCarte(1), "Archivage reussi - RETIRER LA CARTE"},
        {1, true, mrNo, {}, "", " - RETIRER LA CARTE"},
    };
    for (const auto& c : cas) {
        import.remises.clear();
        avertir = c.avertir;
        auto tray = Tray();
        carte->Item(1, c.type, "1000000123456700");
        // The answer has to be queued before the events, because the question is modal and opens
        // in the middle of dsetIdentified.
        if (c.reponse) dialogs.Answer(c.reponse);
        LitCarte(*tray, *carte, 1);
        if (c.reponse) {
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{kQuestionControleEntreprise});
        }
        EXPECT_EQ(import.Codes(), c.codes) << c.type;
        EXPECT_EQ(carte->GetItemRequest(1, 0), c.demande) << c.type;
        // The last event sent is dsetDisconnecting, whose "*" leaves the text alone, so this still
        // reads what dsetDataAvailable wrote.
        EXPECT_EQ(Etat(1), c.etat) << c.type;
        if (!import.remises.empty()) {
            EXPECT_EQ(import.remises[0].donnees, carte->GetItem(1, 0)->Data);
        }
        // The line goes at the tick after dsetDisconnected. The next row reuses session 1 and must
        // not find this one's line.
        tray->CarteEvent(*carte, dsetDisconnected, 1, 0);
        status.Tick();
        EXPECT_EQ(status.NombreLignes(), 0);
    }
}

// Follows one session's line through the events and checks the text after each. The card period
// uses two-digit years, unlike the period of the download key, which uses four.
TEST_F(SourcesTorvaTest, CardLineTexts) {
    auto tray = Tray();
    carte->Item(4, 1, "1000000123456700");
    tray->CarteEvent(*carte, dsetConnecting, 4, 0);
    EXPECT_EQ(Etat(4), "Connexion en cours (Lecteur 1)");
    tray->CarteEvent(*carte, dsetIdentified, 4, 0);
    EXPECT_EQ(Etat(4), "1000000123456700 - DUPONT JEAN");
    tray->CarteEvent(*carte, dsetPeriodAvailable, 4, 0);
    EXPECT_EQ(status.LigneSession(4)->Periode, "Du 01/02/24 - au 15/03/24");
    EXPECT_EQ(status.LigneSession(4)->TypeLibelle, "Carte conducteur");
    const struct {
        TZem_SourceEventType ev;
        int ef;
        std::string etat;
    } etapes[] = {
        {dsetHashFile, 0x0504, "Signature 1/2 fichier Activites du conducteur"},
        {dsetReadFile, 0x0506, "Lecture fichier Liste des lieux"},
        {dsetSignFile, 0xC100, "Signature 2/2 fichier Certificat de la carte"},
        {dsetDisconnecting, 0, "Signature 2/2 fichier Certificat de la carte"},
    };
    for (const auto& e : etapes) {
        // The handler takes the file number from the session and not from the event, so it must be
        // set first. The last row sets 0 and sends dsetDisconnecting, and the earlier text has to
        // survive.
        carte->FindSession(4)->CurrentEF = e.ef;
        tray->CarteEvent(*carte, e.ev, 4, 0);
        EXPECT_EQ(Etat(4), e.etat);
    }
    carte->FindSession(4)->ErrorText = "Erreur 6A82";
    // A negative value in a dsetCustom event gives the size of the job and not a position: -14
    // makes the progress bar's maximum 14.
    carte->FindSession(4)->ErrorCode = -14;
    tray->CarteEvent(*carte, dsetCustom, 4, 0);
    EXPECT_EQ(Etat(4), "Erreur 6A82");
    EXPECT_EQ(status.LigneSession(4)->Frame->ProgressBar1->maximum(), 14);
}

// The three handlers check the right before anything else, so no line is added, no request is
// stored and no data is imported. The key events come from a source the tray does not own, which
// works because the handlers use the source passed to them.
TEST_F(SourcesTorvaTest, WithoutTheAcquisitionRightEveryEventIsIgnored) {
    autorise = false;
    auto tray = Tray();
    carte->Item(1, 1, "1000000123456700");
    LitCarte(*tray, *carte, 1);
    FakeSource cle;
    cle.Item(2, 104, "1000000123456700");
    for (TZem_SourceEventType ev : {dsetConnecting, dsetConnected, dsetIdentified, dsetDataAvailable}) {
        tray->CleUsbEvent(cle, ev, 2, 0);
        tray->RuxFlashEvent(cle, ev, 2, 0);
    }
    EXPECT_TRUE(import.remises.empty());
    EXPECT_EQ(status.NombreLignes(), 0);
    EXPECT_EQ(carte->GetItemRequest(1, 0), "");
    EXPECT_EQ(cle.GetItemRequest(2, 0), "");
}

// Without a hook the shell's settings decide: the rights-controlled mode asks for the right to
// read, held from level 1 up.
TEST_F(SourcesTorvaTest, DefaultRightsComeFromTheShell) {
    ConfigPaysGuard config;
    DroitsUtilisateurGuard droits;
    karvelon::testing::TempFolder dossier;
    const std::string params = (std::filesystem::path(dossier.Path()) / "params.txt").string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // ChargeFichierParams reads it.
    std::ofstream(params) << "[PARAMS]\nCP_ActiveDirectory=1\n";
    ChargeFichierParams(params);
    // Without this mode the default check lets everyone read, and the level 0 row would fail for a
    // reason that has nothing to do with rights.
    ASSERT_TRUE(ConfigPays().CP_ActiveDirectory);
    for (const auto& [niveau, lu] : {std::pair{0, false}, std::pair{1, true}}) {
        AppliqueDroitsUtilisateur(niveau);
        import.remises.clear();
        // The empty context has no AcquisitionAutorisee hook, so the constructor installs the
        // shell's check, which is the subject of this test.
        TfrmSourcesTorva tray(import, {}, OptionsSimples(), &status);
        // OptionsSimples does not record its card source, so it is fetched from the tray. The cast
        // holds because that factory makes nothing but FakeSource.
        auto& src = static_cast<FakeSource&>(*tray.SourceCarte());
        src.Item(1, 3, "1000000123456700");
        LitCarte(tray, src, 1);
        EXPECT_EQ(import.remises.size(), lu ? 1U : 0U) << niveau;
    }
}

// The item types 104 and 105 play no part in the choice: a name of up to 16 characters is imported
// as a card and a longer one as a vehicle unit. Both items belong to one session and share its
// line.
TEST_F(SourcesTorvaTest, UsbKeyItemsGoByNameLength) {
    auto tray = Tray();
    FakeSource cle;
    cle.Item(1, 104, "1000000123456700");    // 16 characters: a card
    cle.Item(1, 105, "VF1234567890ABCDE");   // 17: a vehicle unit
    tray->CleUsbEvent(cle, dsetConnecting, 1, 0);
    tray->CleUsbEvent(cle, dsetConnected, 1, 0);
    for (int i : {0, 1}) {
        tray->CleUsbEvent(cle, dsetIdentified, 1, i);
        EXPECT_EQ(cle.GetItemRequest(1, i), "XX");
        tray->CleUsbEvent(cle, dsetDataAvailable, 1, i);
        EXPECT_EQ(Etat(1), "Archivage reussi - RETIRER LA CLEF");
    }
    EXPECT_EQ(import.Codes(), (std::vector<std::string>{"CC", "TT"}));
    tray->CleUsbEvent(cle, dsetDisconnecting, 1, 0);
    EXPECT_EQ(Etat(1), "Archivage reussi - RETIRER LA CLEF");
}

// Covers two ways to stop a USB key: no to the company question, then a cancelled file list in a
// second session of the same tray.
TEST_F(SourcesTorvaTest, UsbKeyRefusedOrCancelled) {
    avertir = true;
    auto tray = Tray();
    FakeSource cle;
    cle.Item(1, 104, "1000000123456700");
    dialogs.Answer(mrNo);
    tray->CleUsbEvent(cle, dsetConnecting, 1, 0);
    tray->CleUsbEvent(cle, dsetConnected, 1, 0);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{kQuestionControleEntreprise});
    EXPECT_TRUE(tray->Refuse());
    tray->CleUsbEvent(cle, dsetIdentified, 1, 0);
    EXPECT_EQ(cle.GetItemRequest(1, 0), "");
    tray->CleUsbEvent(cle, dsetDataAvailable, 1, 0);
    // The item has no request because dsetIdentified skipped it after the refusal. The handler
    // tests for a missing request before it tests the refusal, hence this text and not the short
    // one.
    EXPECT_EQ(Etat(1), "Aucun serveur de comportement n'est installe - RETIRER LA CLEF");
    tray->CleUsbEvent(cle, dsetDisconnecting, 1, 0);
    EXPECT_EQ(Etat(1), " - RETIRER LA CLEF");
    tray->CleUsbEvent(cle, dsetDisconnected, 1, 0);
    EXPECT_FALSE(tray->Refuse());
    EXPECT_TRUE(import.remises.empty());

    avertir = false;
    reponseListe = mrCancel;
    cle.Item(2, 104, "1000000123456700");
    tray->CleUsbEvent(cle, dsetConnecting, 2, 0);
    tray->CleUsbEvent(cle, dsetConnected, 2, 0);
    // A cancelled list changes the line at once. The end of the session is left to a timer, which
    // has not fired here.
    EXPECT_EQ(Etat(2), " - RETIRER LA CLEF");
}

TEST_F(SourcesTorvaTest, KeyProgressTexts) {
    auto tray = Tray();
    FakeSource cle;
    cle.Item(1, 101, "VF1234567890ABCDE");
    tray->RuxFlashEvent(cle, dsetConnecting, 1, 0);
    const std::pair<std::string, std::string> cas[] = {
        {"%1", "Recuperation de la liste des fichiers"}, {"%4", "Erreur de programmation ..."},
        {"Autre", "Autre"}};
    // "%1" and "%4" are replaced by their texts, while "Autre" has no translation and appears as
    // it came.
    for (const auto& [code, texte] : cas) {
        cle.FindSession(1)->ErrorText = code;
        cle.FindSession(1)->ErrorCode = 3;
        tray->RuxFlashEvent(cle, dsetCustom, 1, 0);
        EXPECT_EQ(Etat(1), texte);
    }
    tray->RuxFlashEvent(cle, dsetIdentified, 1, 0);
    EXPECT_EQ(status.LigneSession(1)->Periode, "Du 01/02/2024 au 15/03/2024");
    EXPECT_EQ(status.LigneSession(1)->Detenteur, "DUPONT JEAN");
    tray->RuxFlashEvent(cle, dsetDataAvailable, 1, 0);
    // Type 101 takes the vehicle-unit route, so the line shows the holder and the data is imported
    // as "TT".
    EXPECT_EQ(import.Codes(), std::vector<std::string>{"TT"});
    EXPECT_EQ(Etat(1), "Archivage reussi - RETIRER LA RUXFLASH");
}

// Walks the key's port through arrivals and removals, with one Timer1Timer call for each poll of
// the serial ports.
TEST_F(SourcesTorvaTest, KeyPortFollowsTheSerialDevices) {
    tree.AddUsbDevice("1-1", 0x067b, 0x2303, "Prolific", "USB-Serial");
    tree.AddUsbTty("1-1", "ttyUSB0");
    auto tray = Tray("[RUXFLASH]\nTIMEOUT_SENDMESSAGE=4000\n");
    ASSERT_NE(tray->SourceRuxFlash(), nullptr);
    const std::string prolific = tray->PortCleRuxFlash();
    EXPECT_NE(prolific.find("ttyUSB0"), std::string::npos);
    EXPECT_EQ(tray->SourceRuxFlash()->Timeout(TDelaiRuxFlash::TIMEOUT_GETFAT), 4000U);
    // The four sources are the card, the USB key, the file and the download key.
    EXPECT_EQ(tray->Sources().size(), 4U);

    // Another serial device comes and goes: the key's source stays.
    tree.AddUsbDevice("1-2", 0x0403, 0x6001, "FTDI", "FT232R");
    tree.AddUsbTty("1-2", "ttyUSB1");
    tray->Timer1Timer();
    tree.RemoveUsbDevice("1-2");
    tray->Timer1Timer();
    EXPECT_EQ(tray->PortCleRuxFlash(), prolific);
    // One recorded port means that the source was not made again, neither when ttyUSB1 came nor
    // when it went.
    EXPECT_EQ(ports.size(), 1U);

    // The key goes: its source is freed.
    tree.RemoveUsbDevice("1-1");
    tray->Timer1Timer();
    EXPECT_EQ(tray->SourceRuxFlash(), nullptr);
    EXPECT_EQ(tray->PortCleRuxFlash(), "");
    EXPECT_EQ(tray->Sources().size(), 3U);

    // A key named RuxFlash arrives with a "(PL)" one: the plain one is taken.
    tree.AddUsbDevice("1-3", 0x067b, 0x2303, "ZEM", "RuxFlash (PL)");
    tree.AddUsbTty("1-3", "ttyUSB3");
    tree.AddUsbDevice("1-4", 0x067b, 0x2303, "ZEM", "RuxFlash");
    tree.AddUsbTty("1-4", "ttyUSB4");
    // Both keys must be plugged in before this poll. With a poll between them the "(PL)" key would
    // be taken and kept, since the tray does not search while it has a key.
    tray->Timer1Timer();
    ASSERT_NE(tray->SourceRuxFlash(), nullptr);
    EXPECT_NE(tray->PortCleRuxFlash().find("ttyUSB4"), std::string::npos);
}

// Event 4 frees the card and download-key sources and leaves two. Events 7 and 1 rebuild them, and
// the second and third rounds start with both in place, which is where doubled sources would show
// as a count above four.
TEST_F(SourcesTorvaTest, PowerEventsNeverDoubleTheSources) {
    tree.AddUsbDevice("1-1", 0x067b, 0x2303, "ZEM", "RuxFlash");
    tree.AddUsbTty("1-1", "ttyUSB0");
    auto tray = Tray();
    ASSERT_EQ(tray->Sources().size(), 4U);
    tray->EvenementAlimentation(4);
    EXPECT_EQ(tray->SourceCarte(), nullptr);
    EXPECT_EQ(tray->SourceRuxFlash(), nullptr);
    EXPECT_EQ(tray->Sources().size(), 2U);
    for (int evenement : {7, 1, 7}) {
        tray->EvenementAlimentation(evenement);
        EXPECT_EQ(tray->Sources().size(), 4U) << evenement;
        EXPECT_NE(tray->SourceCarte(), nullptr);
        EXPECT_NE(tray->SourceRuxFlash(), nullptr);
    }
    // One card source comes from the constructor and one from each of the three rebuilding events.
    // Event 4 makes none.
    EXPECT_EQ(cartesCreees, 4);
}

TEST_F(SourcesTorvaTest, SleepAndWakeUpOfTheMachineReachTheTray) {
    auto tray = Tray();
    // The watcher is reached as a child object of the tray, which creates it because SuitVeille
    // keeps its default value here.
    auto* veille = tray->findChild<TVeilleAlimentation*>();
    ASSERT_NE(veille, nullptr);
    veille->PrepareForSleep(true);
    EXPECT_EQ(tray->SourceCarte(), nullptr);
    veille->PrepareForSleep(false);
    EXPECT_NE(tray->SourceCarte(), nullptr);
}

// The serial device has to exist, since without a port the tray does not call the factory at all.
// The tray must still be built, just without a download key.
TEST_F(SourcesTorvaTest, KeyPortFailureShowsTheMessage) {
    tree.AddUsbDevice("1-1", 0x067b, 0x2303, "ZEM", "RuxFlash");
    tree.AddUsbTty("1-1", "ttyUSB0");
    TOptionsSourcesTorva o = OptionsSimples();
    o.Fabrique.CleRuxFlash = [](const std::string&) -> std::unique_ptr<TZem_Source1BRuxFlash> {
        throw std::runtime_error("port");
    };
    TfrmSourcesTorva tray(import, {}, std::move(o), &status);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{kErreurPortCle});
    EXPECT_EQ(tray.SourceRuxFlash(), nullptr);
}

// The menu action follows the busy state: off at the start, on from dsetConnected and off again at
// dsetDisconnected.
TEST_F(SourcesTorvaTest, KeyParametersActionOnlyWhileBusy) {
    auto tray = Tray();
    EXPECT_FALSE(tray->ActionParametresCle()->isEnabled());
    FakeSource cle;
    cle.Item(1, 101, "VF1234567890ABCDE");
    tray->RuxFlashEvent(cle, dsetConnecting, 1, 0);
    tray->RuxFlashEvent(cle, dsetConnected, 1, 0);
    EXPECT_TRUE(tray->ParametresCleActif());
    EXPECT_TRUE(tray->ActionParametresCle()->isEnabled());
    ProcessEvents();  // the posted choice finds no key source and does nothing
    tray->RuxFlashEvent(cle, dsetDisconnected, 1, 0);
    EXPECT_FALSE(tray->ParametresCleActif());
    EXPECT_FALSE(tray->ActionParametresCle()->isEnabled());
}

TEST_F(SourcesTorvaTest, FirmwareQuestion) {
    auto tray = Tray();
    for (int reponse : {mrYes, mrNo}) {
        dialogs.Answer(reponse);
        // The flag starts as the opposite of the expected result, false before a yes and true
        // before a no, so a handler that left it untouched would fail both rounds.
        bool allow = reponse != mrYes;
        tray->ValidationMiseAJour("(V1.006)", allow);
        EXPECT_EQ(allow, reponse == mrYes);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{QuestionMiseAJour("(V1.006)")});
    }
    EXPECT_EQ(QuestionMiseAJour("(V1.006)"),
              "Une nouvelle version du firmware RUX-flash (V1.006) est disponible\nVoulez-vous l'installer ?");
}

}  // namespace
}  // namespace karvelon::acquisition
