/*
 * Runs the request and answer cycle of a device on a serial port. EnvoieTrame raises the waiting
 * flag, writes the transmit buffer and arms a deadline. Received bytes enter through PortRxChar,
 * from the port's reader or from LitPort, and reach RecoitDonnees under the exchange lock.
 * AttendReponse polls the flag until the receive side lowers it or time runs out. CreePort comes
 * before Connecte, which does nothing without a port.
 */
#include "acquisition/serial/uAppareilThread.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/TickCount.h"

namespace karvelon::acquisition {

namespace {

// A source without sessions: what a thread without one reports goes nowhere.
class TSourceAutonome : public TZem_Source1b {
public:
    int GetFormatCode() const override { return 0; }
    void ReadSessionData(std::uint32_t, TByteStream&, std::int32_t) override {}
    void DispatchEvent(TThreadLecture1B*, TZem_SourceEventType) override {}
    std::string GetSessionName(std::uint32_t, std::int32_t) override { return {}; }
};

}  // namespace

TZem_Source1b& SourceAutonome() {
    static TSourceAutonome source;
    return source;
}

TAppareilThread::TAppareilThread(std::string portName, std::uint32_t speed,
                                 std::size_t receiveCapacity, bool noSync, TZem_Source1b* source,
                                 std::uint32_t sessionID, TSerialPortFactory portFactory)
    : TThreadLecture1B(sessionID, source ? *source : SourceAutonome()),
      Reception(receiveCapacity),
      portName_(std::move(portName)),
      vitesseCourante_(speed),
      vitesseInitiale_(speed),
      noSync_(noSync),
      portFactory_(std::move(portFactory)) {}

TAppareilThread::~TAppareilThread() { Arrete(); }

void TAppareilThread::Arrete() {
    // The thread uses port_ without a lock, so the port may go only once WaitFor has returned. A
    // subclass destructor and then the base one both come here; the second reset finds nothing to
    // free.
    Terminate();
    WaitFor();
    port_.reset();
}

void TAppareilThread::CreePort() {
    port_.reset();
    auto port = portFactory_ ? portFactory_() : std::make_unique<platform::SerialPort>();
    port->SetSettings({vitesseCourante_, 8, platform::SerialParity::Even, 1});
    port->OnData = [this](std::span<const std::uint8_t> bytes) { PortRxChar(bytes); };
    port->OnLineError = [this](unsigned errors) { PortError(errors); };
    port_ = std::move(port);
}

void TAppareilThread::Connecte() {
    if (!port_) return;
    port_->Open(portName_);
    if (!LectureSynchrone) port_->StartReader();
}

void TAppareilThread::Deconnecte() {
    if (port_) port_->Close();
}

void TAppareilThread::ChangeVitessePort(std::uint32_t speed) {
    vitesseCourante_ = speed;
    if (port_) port_->SetSpeed(speed);
}

std::size_t TAppareilThread::LitPort(int timeoutMs) {
    if (!port_ || !port_->IsOpen()) {
        Pause(timeoutMs);
        return 0;
    }
    std::array<std::uint8_t, 4096> chunk{};
    const std::size_t count = port_->Read(chunk, timeoutMs);
    if (count > 0) PortRxChar({chunk.data(), count});
    return count;
}

void TAppareilThread::EnvoieMessage(const std::string& text, int level) {
    const std::lock_guard lock(message_);
    if (onMessage_) onMessage_(text, level);
}

// A delay must stay below 2^31 ms for the signed test in DelaiEchu. Armed at 0xFFFFFFF0 for 32 ms,
// the deadline wraps to 0x10; at 0xFFFFFFF8 the distance is -24, so the wait goes on.
void TAppareilThread::ArmeDelai(std::uint32_t ms) { echeance_ = platform::TickCount() + ms; }

bool TAppareilThread::DelaiEchu() const {
    // The signed distance to the deadline, right across a wrap of the counter.
    return static_cast<std::int32_t>(platform::TickCount() - echeance_.load()) >= 0;
}

TReponse TAppareilThread::AttendReponse() {
    while (attente_ && !DelaiEchu() && !Terminated()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    {
        // An answer completed just after the loop ended still counts, because the flag is read
        // again under the lock that RecoitDonnees runs under. A thread told to terminate while
        // waiting also gets rpDelai.
        const std::lock_guard lock(echange_);
        if (!attente_) return refus_ ? rpRefusee : rpAcceptee;
        attente_ = false;
    }
    if (port_) port_->Purge();
    return rpDelai;
}

void TAppareilThread::EnvoieTrame(std::uint32_t timeoutMs) {
    // Raised before the first byte leaves, since the answer may arrive while this method is still
    // running.
    attente_ = true;
    refus_ = false;
    Pause(PauseInterOctet);
    const std::span<const std::uint8_t> frame = Emission.Bytes();
    if (port_ && PauseInterOctet > 0) {
        for (const std::uint8_t& b : frame) {
            port_->Write({&b, 1});
            Pause(PauseInterOctet);
        }
    } else if (port_) {
        port_->Write(frame);
    }
    // Armed after the writes, so a paced frame does not use up its own answer time.
    ArmeDelai(timeoutMs);
    Emission.Clear();
}

void TAppareilThread::RecoitDonnees(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) {
        if (!Reception.AddByte(b)) break;
    }
}

void TAppareilThread::PortRxChar(std::span<const std::uint8_t> bytes) {
    // The mutex is not recursive: an override of RecoitDonnees must not call VerrouEchange.
    const std::lock_guard lock(echange_);
    RecoitDonnees(bytes);
}

void TAppareilThread::PortError(unsigned /*errors*/) { EnvoieMessage("Erreur", 1); }

}  // namespace karvelon::acquisition
