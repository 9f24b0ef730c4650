#pragma once
// Base of the threads that talk to a device over a serial port (the vehicle-unit download, the
// download key): the port, a transmit and a receive buffer, and the request/answer cycle that
// their protocols share.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "acquisition/sources/uBuffer.h"
#include "acquisition/sources/uZemSource1B.h"
#include "platform/SerialPort.h"

namespace karvelon::acquisition {

// Receives the progress texts of a session: level 0 a main step, 1 a detail.
using TMessageHandler = std::function<void(const std::string& text, int level)>;
// Makes the port object of a thread (a plain serial port unless given).
using TSerialPortFactory = std::function<std::unique_ptr<platform::SerialPort>()>;

// Results of AttendReponse.
enum TReponse : int {
    rpAcceptee = 0,  // the answer is complete and accepted
    rpDelai = 1,     // no complete answer before the deadline
    rpRefusee = 2,   // the answer is complete but negative or wrong
};

// The source of the threads that no source runs (the vehicle-unit download of its form): it
// reports nowhere.
TZem_Source1b& SourceAutonome();

class TAppareilThread : public TThreadLecture1B {
public:
    // Created stopped, without a port: the owner sets OnMessage and the protocol options, then
    // starts it. source: the source whose session the thread reads; nullptr for none. The port's
    // handlers run on its reader thread whatever noSync says (the exchange lock guards what they
    // share with the thread); the flag is kept for the protocols that read the port themselves.
    TAppareilThread(std::string portName, std::uint32_t speed, std::size_t receiveCapacity,
                    bool noSync, TZem_Source1b* source = nullptr, std::uint32_t sessionID = 0,
                    TSerialPortFactory portFactory = {});
    // Stops the thread and frees the port.
    ~TAppareilThread() override;

    // Frees any previous port, then makes and sets up a new one (not opened): the current
    // speed, 8 data bits, even parity, one stop bit, no flow control, received bytes to
    // PortRxChar and line errors to PortError.
    void CreePort();
    // Opens the port and starts its reader, unless the protocol reads the port itself
    // (LectureSynchrone); platform::SerialPortError when it cannot be opened. Nothing without a
    // port.
    void Connecte();
    // Closes the port; nothing without one.
    void Deconnecte();
    platform::SerialPort* Port() { return port_.get(); }

    // Set before the start. The handler runs on the thread or the port's reader thread and must
    // not call back into the thread.
    void SetOnMessage(TMessageHandler handler) { onMessage_ = std::move(handler); }
    // Passes the text to OnMessage when one is set (one call at a time).
    void EnvoieMessage(const std::string& text, int level);

    // Answer deadline := now + ms on the tick counter.
    void ArmeDelai(std::uint32_t ms);
    // Waits until the answer is complete or the deadline passes (or the thread is told to
    // terminate), looking every millisecond. On a time-out both port queues are purged and the
    // late bytes of that answer are ignored.
    TReponse AttendReponse();
    // Sends the transmit buffer (one byte at a time with PauseInterOctet after each when it is
    // set), arms the deadline and clears the buffer. The waiting flag is on from here until the
    // receive side completes the answer.
    virtual void EnvoieTrame(std::uint32_t timeoutMs);
    // Appends received bytes to the receive buffer (bytes beyond its capacity are dropped).
    // Runs under the exchange lock; each protocol overrides it to recognise a complete answer.
    virtual void RecoitDonnees(std::span<const std::uint8_t> bytes);

    // Handlers of the port, on its reader thread: bytes received go to RecoitDonnees under the
    // exchange lock; a line error sends "Erreur" (level 1).
    void PortRxChar(std::span<const std::uint8_t> bytes);
    void PortError(unsigned errors);

    std::string DeviceName() override { return portName_; }
    const std::string& PortName() const { return portName_; }
    std::uint32_t VitesseCourante() const { return vitesseCourante_; }
    std::uint32_t VitesseInitiale() const { return vitesseInitiale_; }
    bool NoSync() const { return noSync_; }
    bool EnAttente() const { return attente_; }
    bool Refus() const { return refus_; }

    int PauseInterOctet = 0;  // milliseconds
    // Connection state of the download key and its previous value: written by the thread, read
    // by its source.
    std::array<std::atomic<std::uint8_t>, 2> Statuts{};

protected:
    // Terminates the thread, waits for it, then frees the port. The destructor of every
    // subclass calls it first, so neither the thread nor the port's reader runs on a half
    // destroyed object.
    void Arrete();
    // The lock of what the receive side shares with the thread: the receive buffer and the
    // protocol's answer state.
    std::unique_lock<std::mutex> VerrouEchange() { return std::unique_lock(echange_); }
    // The line speed from now on: kept by the port, applied at once when it is open.
    void ChangeVitessePort(std::uint32_t speed);
    // Waits up to timeoutMs for bytes from the open port and hands them to RecoitDonnees under
    // the exchange lock; returns how many came. Without an open port it only waits. For the
    // protocols that read synchronously.
    std::size_t LitPort(int timeoutMs);

    // On: the protocol reads its answers with LitPort and the port's reader is never started
    // (line errors then reach PortError on the reading thread). Set in the constructor.
    bool LectureSynchrone = false;

    TBuffer Emission{256};
    TBuffer Reception;
    // Waiting flag, and refusal flag: set by the receive side with a complete but negative
    // answer. Written by one thread, read by the other.
    std::atomic<bool> attente_{false};
    std::atomic<bool> refus_{false};

private:
    bool DelaiEchu() const;

    const std::string portName_;
    std::uint32_t vitesseCourante_;
    const std::uint32_t vitesseInitiale_;
    const bool noSync_;
    TSerialPortFactory portFactory_;
    std::unique_ptr<platform::SerialPort> port_;
    std::atomic<std::uint32_t> echeance_{0};
    std::mutex echange_;
    std::mutex message_;
    TMessageHandler onMessage_;
};

}  // namespace karvelon::acquisition
