#pragma once
// The download of a vehicle unit over a serial cable (or of the driver card inserted in it):
// start of communication, diagnostic session, optional speed change, request for upload, one
// transfer request per kind of data (one per day for the activities), end of transfer and stop
// of communication. The data arrive as one byte stream in the vehicle-unit download layout
// (each transfer introduced by 0x76 and its transfer code), or for a card in the layout of a
// card download.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "acquisition/serial/uAppareilThread.h"
#include "acquisition/sources/UiDispatcher.h"
#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {

// Time-outs of the exchanges, in milliseconds.
struct TDelaisTachy {
    std::uint32_t Court = 2000;    // start of communication, request for transfer exit
    std::uint32_t Requete = 5000;  // every other request, transfers 01 to 05, a response pending
    std::uint32_t Carte = 600000;  // card download (transfer 06) and its response pending
};

class TTachy1BThread : public TAppareilThread {
public:
    // Created stopped, its port made (not opened). changementVitesse: try the faster speeds
    // after the start of communication; speed: the line speed until then.
    TTachy1BThread(std::string portName, bool changementVitesse, std::uint32_t speed = 9600,
                   TSerialPortFactory portFactory = {});
    ~TTachy1BThread() override;

    // What to transfer; set before the start.
    void SetAvecRecapitulatifs(bool on) { avecRecapitulatifs_ = on; }
    void SetAvecActivites(bool on) { avecActivites_ = on; }
    void SetDateDebut(TDateTime day) { dateDebut_ = day; }
    void SetDateFin(TDateTime day) { dateFin_ = day; }
    void SetAvecEvenements(bool on) { avecEvenements_ = on; }
    void SetAvecVitesse(bool on) { avecVitesse_ = on; }
    void SetAvecDonneesTechniques(bool on) { avecDonneesTechniques_ = on; }
    void SetAvecCarte(bool on) { avecCarte_ = on; }

    // On once the whole sequence has succeeded (read it when the thread has ended).
    bool Resultat() const { return resultat_; }
    // Everything received so far, in arrival order.
    TByteStream Donnees();
    // Appends the data received to stream.
    void SaveToStream(TByteStream& stream) override;
    // Nothing to choose: the transfers are set by the setters.
    void LectureFichiers(const std::string& /*list*/) override {}

    // Recognises a complete answer (see the .cpp). Runs under the exchange lock.
    void RecoitDonnees(std::span<const std::uint8_t> bytes) override;

    // Line speed of a speed code of the link control: 1 = 9600 .. 5 = 115200; 0 otherwise.
    static std::uint32_t VitesseDuCode(int code);

    TDelaisTachy Delais;
    // Start of communication is tried at most this many times.
    int MaxEssaisConnexion = 10;
    // Pause after a speed change, milliseconds.
    int PauseChangementVitesse = 1000;
    // Runs once the session has ended, on the user-interface thread of Dispatcher (the
    // installed one when null): the result and the data are final then. Not called once the
    // thread has been freed.
    std::function<void(TTachy1BThread&)> OnTerminate;
    UiDispatcher* Dispatcher = nullptr;

protected:
    void Execute() override;

private:
    struct GardeFin;

    bool Session();
    bool DemarreCommunication();
    bool ChangeVitesse();
    bool Transferts();
    bool Transfert(std::uint8_t trep, TDateTime day = 0);
    bool DerniereReponsePleine();
    // Sends 80 EE F0, the length, the service bytes and the checksum, then waits the time-out.
    TReponse Requete(std::span<const std::uint8_t> service, std::uint32_t timeoutMs);
    // The same without waiting for an answer.
    void EnvoieSansReponse(std::span<const std::uint8_t> service);
    // Empties both buffers and starts the answer state of a request for the service.
    void NouvelleRequete(std::uint8_t service);
    void PrepareTrame(std::span<const std::uint8_t> service);
    void SignaleFin();

    // The receive side: one complete answer of the given length at the start of the buffer.
    void TraiteReponse(std::span<const std::uint8_t> answer);
    void TraiteRefus(std::span<const std::uint8_t> answer);
    void StockeDonnees(std::span<const std::uint8_t> answer);
    bool TransfertEnCours() const;

    const bool changementVitesse_;
    bool avecRecapitulatifs_ = false;
    bool avecActivites_ = false;
    TDateTime dateDebut_ = 0;
    TDateTime dateFin_ = 0;
    bool avecEvenements_ = false;
    bool avecVitesse_ = false;
    bool avecDonneesTechniques_ = false;
    bool avecCarte_ = false;
    std::atomic<bool> resultat_{false};

    // Guarded by the exchange lock.
    int compteur_ = 1;           // sub-message counter
    std::uint8_t trep_ = 0;      // transfer code of the request under way
    std::uint8_t service_ = 0;   // service byte of the request under way
    bool reponseTraitee_ = false;  // the answer has been handled: bytes after it are ignored
    std::size_t longueurReponse_ = 0;
    TByteStream donnees_;

    std::shared_ptr<GardeFin> gardeFin_;
};

}  // namespace karvelon::acquisition
