/*
 * Runs a serial download as a fixed series of framed requests and gathers the answers into one
 * byte stream. Execute drives the exchange on the session thread: each step builds a frame, sends
 * it and waits. Meanwhile RecoitDonnees, on the port's reader thread, recognises the answer,
 * stores its data and clears attente_. Both sides share the sub-message counter, transfer code,
 * service byte and last answer length, so NouvelleRequete must reset the answer state before each
 * frame. The end is reported by a guarded call posted to the user-interface thread.
 */
#include "acquisition/serial/uTachy1BThread.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

#include "tacho/model/zemDebugOutput.h"

namespace karvelon::acquisition {

namespace {

constexpr std::size_t kReceptionCapacity = 512;
constexpr std::size_t kSousMessagePlein = 260;  // 4 header bytes, 255 counted, the checksum
constexpr TDateTime kUnixEpoch = 25569;         // 1970-01-01 as a date-time

// Service bytes of the requests, and of the answers recognised.
constexpr std::uint8_t kDemarreCommunication = 0x81;
constexpr std::uint8_t kSessionDiagnostic = 0x10;
constexpr std::uint8_t kDemandeTelechargement = 0x35;
constexpr std::uint8_t kTransfertDonnees = 0x36;
constexpr std::uint8_t kFinTransfert = 0x37;
constexpr std::uint8_t kArretCommunication = 0x82;
constexpr std::uint8_t kAccuseSousMessage = 0x83;
constexpr std::uint8_t kControleLiaison = 0x87;
constexpr std::uint8_t kReponseNegative = 0x7F;
constexpr std::uint8_t kDonnees = 0x76;

// Reasons of a negative answer.
constexpr std::uint8_t kRefusGeneral = 0x10;
constexpr std::uint8_t kHorsLimites = 0x31;
constexpr std::uint8_t kReponseEnAttente = 0x78;
constexpr std::uint8_t kDonneesIndisponibles = 0xFA;

constexpr std::uint8_t kCarte = 6;

// The message of each positive answer other than data.
const char* MessageDeReponse(std::uint8_t service) {
    // A positive answer is the request's service byte plus 0x40: 0x81 gives 0xC1, 0x35 gives 0x75.
    // A null result tells TraiteReponse that the answer is not one it knows.
    switch (service) {
        case 0xC1: return "SCommunicationEtabli";
        case 0x50: return "SSessionDeDiagnosti";
        case 0x75: return "SDemandeDeTelecharg";
        case 0x77: return "SDemandeDeFinDeTr";
        case 0xC2: return "SDemandeDeFinDeCo";
        case 0xC7: return "SDemandeDeChangemen";
        default: return nullptr;
    }
}

std::string JourTexte(TDateTime day) {
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    DecodeDate(day, year, month, dayOfMonth);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", dayOfMonth, month, year);
    return text;
}

}  // namespace

// The owner's termination handler runs only while the thread lives.
struct TTachy1BThread::GardeFin {
    // Recursive because the handler runs with this lock held and may free the thread, whose
    // destructor then takes the same lock on the same thread.
    std::recursive_mutex mutex;
    bool vivant = true;
};

TTachy1BThread::TTachy1BThread(std::string portName, bool changementVitesse, std::uint32_t speed,
                               TSerialPortFactory portFactory)
    : TAppareilThread(std::move(portName), speed, kReceptionCapacity, false, nullptr, 0,
                      std::move(portFactory)),
      changementVitesse_(changementVitesse),
      gardeFin_(std::make_shared<GardeFin>()) {
    CreePort();
}

TTachy1BThread::~TTachy1BThread() {
    {
        const std::lock_guard lock(gardeFin_->mutex);
        gardeFin_->vivant = false;
    }
    // Called after the lock is released, so a posted call is not held up while the thread stops,
    // and in this destructor because Execute uses members that are gone once it ends.
    Arrete();
}

std::uint32_t TTachy1BThread::VitesseDuCode(int code) {
    switch (code) {
        case 1: return 9600;
        case 2: return 19200;
        case 3: return 38400;
        case 4: return 57600;
        case 5: return 115200;
        default: return 0;
    }
}

TByteStream TTachy1BThread::Donnees() {
    const auto lock = VerrouEchange();
    return donnees_;
}

void TTachy1BThread::SaveToStream(TByteStream& stream) {
    const auto lock = VerrouEchange();
    stream.insert(stream.end(), donnees_.begin(), donnees_.end());
}

// ---- the session, on the thread ----

void TTachy1BThread::Execute() {
    bool ok = false;
    try {
        Connecte();
        ok = Session();
    } catch (const std::exception& e) {
        ZemDebugOutput(std::string("TTachy1BThread.Execute - ") + e.what());
    }
    try {
        Deconnecte();
    } catch (...) {
        // Closing never fails the session.
    }
    // Set before SignaleFin so that the handler reads the final result. A stop requested meanwhile
    // turns even a completed download into a failure.
    resultat_ = ok && !Terminated();
    SignaleFin();
}

bool TTachy1BThread::Session() {
    if (!DemarreCommunication()) return false;
    if (changementVitesse_ && !ChangeVitesse()) return false;
    const std::uint8_t diagnostic[] = {kSessionDiagnostic, 0x81};
    if (Requete(diagnostic, Delais.Requete) != rpAcceptee) return false;
    const std::uint8_t upload[] = {kDemandeTelechargement, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    if (Requete(upload, Delais.Requete) != rpAcceptee) return false;
    if (!Transferts()) return false;
    // Their answers no longer change the result.
    const std::uint8_t exit[] = {kFinTransfert};
    Requete(exit, Delais.Court);
    const std::uint8_t stop[] = {kArretCommunication};
    Requete(stop, Delais.Requete);
    return true;
}

bool TTachy1BThread::DemarreCommunication() {
    for (int essai = 0; essai < MaxEssaisConnexion && !Terminated(); ++essai) {
        // Built without PrepareTrame because this frame has no length byte: 81 EE F0 81 and the
        // checksum, not 80 EE F0 01 81.
        NouvelleRequete(kDemarreCommunication);
        for (const std::uint8_t b : {0x81, 0xEE, 0xF0, 0x81}) Emission.AddByte(b);
        Emission.AddChecksum(0);
        EnvoieTrame(Delais.Court);
        if (AttendReponse() == rpAcceptee) return true;
    }
    return false;
}

bool TTachy1BThread::ChangeVitesse() {
    // Fastest speed first: if codes 5 and 4 are not accepted and 3 is, the line goes on at 38400.
    // When none is accepted, the session ends rather than carrying on at the starting speed.
    for (int code = 5; code >= 1 && !Terminated(); --code) {
        EnvoieMessage("SChangementDeVitess" + std::to_string(code), 1);
        const std::uint8_t verify[] = {kControleLiaison, 0x01, 0x01, static_cast<std::uint8_t>(code)};
        if (Requete(verify, Delais.Requete) != rpAcceptee) continue;
        const std::uint8_t transition[] = {kControleLiaison, 0x02, 0x03};
        EnvoieSansReponse(transition);
        Deconnecte();
        ChangeVitessePort(VitesseDuCode(code));
        Connecte();
        return Pause(PauseChangementVitesse);
    }
    return false;
}

bool TTachy1BThread::Transferts() {
    if (avecRecapitulatifs_ && !Transfert(1)) return false;
    if (avecActivites_) {
        // Whole days, both ends included: 45000.75 to 45002.25 asks for days 45000, 45001 and
        // 45002. A start after the end asks for none and is not a failure.
        const TDateTime last = std::trunc(dateFin_);
        for (TDateTime day = std::trunc(dateDebut_); day <= last; day += 1) {
            if (!Transfert(2, day)) return false;
        }
    }
    if (avecEvenements_ && !Transfert(3)) return false;
    if (avecVitesse_ && !Transfert(4)) return false;
    if (avecDonneesTechniques_ && !Transfert(5)) return false;
    return !avecCarte_ || Transfert(kCarte);
}

bool TTachy1BThread::Transfert(std::uint8_t trep, TDateTime day) {
    std::string debut = "SDebut" + std::to_string(trep);
    if (trep == 2) debut += " : " + JourTexte(day);
    EnvoieMessage(debut, 0);
    const std::uint32_t delai = trep == kCarte ? Delais.Carte : Delais.Requete;
    {
        // Set before the request leaves, since StockeDonnees reads both on the reader thread to
        // find where the data begin.
        const auto lock = VerrouEchange();
        compteur_ = 1;
        trep_ = trep;
    }
    std::vector<std::uint8_t> request{kTransfertDonnees, trep};
    if (trep == 2) {
        // Seconds since 1970, sent high byte first: day 25570 gives 86400, the bytes 00 01 51 80.
        const auto seconds =
            static_cast<std::uint32_t>(DelphiRound((day - kUnixEpoch) * 86400.0));
        for (const int shift : {24, 16, 8, 0})
            request.push_back(static_cast<std::uint8_t>(seconds >> shift));
    }
    if (Requete(request, delai) != rpAcceptee) return false;
    // A full answer may have a successor, so it is acknowledged and the next one awaited; a
    // shorter one ends the transfer. A request closed without data leaves the length at 0 and ends
    // it too.
    while (DerniereReponsePleine()) {
        int counter = 0;
        {
            const auto lock = VerrouEchange();
            // Raised before the acknowledgement is sent, so that the next answer is stored as a
            // later one. The first acknowledgement therefore carries 00 02.
            counter = ++compteur_;
        }
        const std::uint8_t ack[] = {kAccuseSousMessage, kDonnees,
                                    static_cast<std::uint8_t>(counter >> 8),
                                    static_cast<std::uint8_t>(counter)};
        if (Requete(ack, delai) != rpAcceptee) return false;
    }
    return true;
}

bool TTachy1BThread::DerniereReponsePleine() {
    const auto lock = VerrouEchange();
    return longueurReponse_ == kSousMessagePlein;
}

void TTachy1BThread::NouvelleRequete(std::uint8_t service) {
    const auto lock = VerrouEchange();
    // Late bytes of the previous exchange must not be read as the new answer, nor its length be
    // taken for a full sub-message.
    Reception.Clear();
    Emission.Clear();
    service_ = service;
    reponseTraitee_ = false;
    longueurReponse_ = 0;
}

// The length byte counts the service bytes only, so there may be at most 255 of them. The
// acknowledgement 83 76 00 02 goes out as 80 EE F0 04 83 76 00 02 and the checksum.
void TTachy1BThread::PrepareTrame(std::span<const std::uint8_t> service) {
    NouvelleRequete(service.empty() ? 0 : service[0]);
    for (const std::uint8_t b : {0x80, 0xEE, 0xF0}) Emission.AddByte(b);
    Emission.AddByte(static_cast<std::uint8_t>(service.size()));
    for (const std::uint8_t b : service) Emission.AddByte(b);
    Emission.AddChecksum(0);
}

TReponse TTachy1BThread::Requete(std::span<const std::uint8_t> service,
                                 std::uint32_t timeoutMs) {
    PrepareTrame(service);
    EnvoieTrame(timeoutMs);
    return AttendReponse();
}

void TTachy1BThread::EnvoieSansReponse(std::span<const std::uint8_t> service) {
    PrepareTrame(service);
    EnvoieTrame(0);
    attente_ = false;
}

void TTachy1BThread::SignaleFin() {
    if (!OnTerminate) return;
    UiDispatcher& dispatcher = Dispatcher ? *Dispatcher : GetUiDispatcher();
    // garde is captured by value so that the mutex outlives the thread object; this may be used
    // only once vivant has been tested under the lock.
    dispatcher.Post([this, garde = gardeFin_] {
        const std::lock_guard lock(garde->mutex);
        if (!garde->vivant) return;
        // A copy: the handler may free the thread.
        const auto handler = OnTerminate;
        if (handler) handler(*this);
    });
}

// ---- the receive side, on the port's reader thread ----

// An answer is complete when it starts with 0x80 and holds its counted bytes, the four header
// bytes and the checksum. Bytes come only while an answer is awaited, and each answer is
// handled once; a response pending drops its own bytes and waits for the answer after it.
void TTachy1BThread::RecoitDonnees(std::span<const std::uint8_t> bytes) {
    if (!attente_ || reponseTraitee_) return;
    TAppareilThread::RecoitDonnees(bytes);
    refus_ = false;
    while (!reponseTraitee_) {
        const std::span<const std::uint8_t> received = Reception.Bytes();
        if (received.size() < 4 || received[0] != 0x80) return;
        // For 80 F0 EE 03 7F 36 78 and a checksum, the count is 3 and the answer is complete at 8
        // bytes. Until then the bytes stay in the buffer for the next call.
        const std::size_t length = std::size_t{received[3]} + 5;
        if (received.size() < length) return;
        // Marked before the checksum test, so a damaged answer is not read again; attente_ stays
        // on, which leaves the request to its time-out.
        reponseTraitee_ = true;
        if (Reception.Checksum(length - 1) != received[length - 1]) {
            EnvoieMessage("SChecksumError", 1);
            return;
        }
        // Only a response pending turns reponseTraitee_ off again; the loop then looks for the
        // real answer in the bytes already received.
        TraiteReponse(received.first(length));
    }
}

void TTachy1BThread::TraiteReponse(std::span<const std::uint8_t> answer) {
    const std::uint8_t service = answer[4];
    if (service == kReponseNegative) {
        TraiteRefus(answer);
    } else if (service == kDonnees || service == kAccuseSousMessage) {
        longueurReponse_ = answer.size();
        StockeDonnees(answer);
        attente_ = false;
    } else if (const char* message = MessageDeReponse(service)) {
        longueurReponse_ = answer.size();
        EnvoieMessage(message, 1);
        attente_ = false;
    }
    // Any other answer is left to end by the time-out.
}

// Reasons 0x10, 0x31 and 0xFA close a transfer request without data; to any other request
// they are refusals, as every other reason is. A response pending waits for the next answer.
void TTachy1BThread::TraiteRefus(std::span<const std::uint8_t> answer) {
    // The answer is a view into Reception, so its reason and the bytes behind it are taken out
    // before Clear. An answer too short to hold a reason gives 0, which counts as a refusal.
    const std::uint8_t reason = answer.size() > 6 ? answer[6] : 0;
    const std::vector<std::uint8_t> after = Reception.CopyTo(answer.size());
    Reception.Clear();
    if (reason == kReponseEnAttente) {
        // trep_ keeps its value after the last transfer, so the service is tested too: following a
        // card, the end-of-transfer request gets the ordinary delay again.
        ArmeDelai(trep_ == kCarte && TransfertEnCours() ? Delais.Carte : Delais.Requete);
        for (const std::uint8_t b : after) Reception.AddByte(b);
        reponseTraitee_ = false;
        return;
    }
    const bool sansDonnees =
        reason == kRefusGeneral || reason == kHorsLimites || reason == kDonneesIndisponibles;
    refus_ = !(sansDonnees && TransfertEnCours());
    attente_ = false;
}

bool TTachy1BThread::TransfertEnCours() const {
    return service_ == kTransfertDonnees || service_ == kAccuseSousMessage;
}

// The first answer of a transfer puts 0x76 and the transfer code first (not for a card). A
// full sub-message carries 251 data bytes after its two-byte counter; a shorter first answer
// its data after the transfer code, a shorter later one after the counter.
void TTachy1BThread::StockeDonnees(std::span<const std::uint8_t> answer) {
    // Written before the size is looked at, so a first answer without data still leaves its
    // two-byte introduction in the stream.
    if (compteur_ == 1 && trep_ != kCarte) {
        donnees_.push_back(kDonnees);
        donnees_.push_back(trep_);
    }
    std::size_t first = 0;
    // A full answer loses 8 leading bytes and the checksum: 260 - 9 = 251. A 10-byte answer gives
    // 3 bytes when first and 1 when later; 9 bytes or fewer give none.
    if (answer.size() == kSousMessagePlein) {
        first = 8;
    } else if (answer.size() > 9) {
        first = compteur_ == 1 ? 6 : 8;
    } else {
        return;
    }
    donnees_.insert(donnees_.end(), answer.begin() + static_cast<std::ptrdiff_t>(first),
                    answer.end() - 1);
}

}  // namespace karvelon::acquisition
