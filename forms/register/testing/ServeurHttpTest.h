#pragma once
// A scripted HTTP/1.1 server on 127.0.0.1 for the tests of the company-register client: it runs
// in its own thread on a port of the system's choice, answers each request with the next reply
// of its script (one connection per request, closed after the reply), records every request and
// stops once its script is done or when it is destroyed. With an identity it speaks TLS.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "forms/register/testing/CertificatsTest.h"

namespace karvelon::testing {

inline constexpr const char* kCheminRegistreTest = "/axis2/services/torva";

struct TRequeteHttp {
    std::string Methode;
    std::string Chemin;
    std::vector<std::pair<std::string, std::string>> Entetes;  // in the order received
    std::string Corps;

    // The first header of that name (any case); empty when missing.
    std::string Entete(const std::string& nom) const;
};

struct TReponseHttp {
    int Statut = 200;
    std::string Raison = "OK";
    std::string TypeContenu = "text/xml; charset=utf-8";  // empty: no Content-Type
    std::vector<std::pair<std::string, std::string>> Entetes;
    std::string Corps;
    bool AvecLongueur = true;  // false: the body ends with the connection
    // Held back until Libere() (or the server's end): the whole reply; only the body, after the
    // headers.
    bool AttendLiberation = false;
    bool RetientCorps = false;
    // Sent a byte at a time with this pause between bytes.
    std::chrono::milliseconds ParOctet{0};
    // The connection is closed without any reply.
    bool FermeSansReponse = false;
};

class TServeurHttpTest {
public:
    explicit TServeurHttpTest(std::vector<TReponseHttp> script, std::optional<TIdentiteTls> tls = std::nullopt);
    ~TServeurHttpTest();
    TServeurHttpTest(const TServeurHttpTest&) = delete;
    TServeurHttpTest& operator=(const TServeurHttpTest&) = delete;

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port><chemin>" ("https" with TLS); another host name may be given.
    std::string Adresse(const std::string& chemin = kCheminRegistreTest, const std::string& hote = "127.0.0.1") const;

    std::vector<TRequeteHttp> Requetes() const;
    // Waits until that many requests are recorded; false when the time runs out first.
    bool AttendRequetes(std::size_t nombre, std::chrono::milliseconds limite = std::chrono::seconds(20)) const;
    // Lets a held reply go.
    void Libere();
    // Waits until a client has closed its connection before its reply was sent whole.
    bool AttendAbandon(std::chrono::milliseconds limite = std::chrono::seconds(20)) const;
    // TLS handshakes the client broke off.
    int PoigneesRefusees() const;

    // A loopback port where nothing listens (free when asked).
    static std::uint16_t PortFerme();

private:
    class TConnexion;
    void Execute();
    int Accepte();
    void Sert(TConnexion& connexion, const TReponseHttp& reponse);
    bool Attend(TConnexion& connexion, const std::function<bool()>& fin);
    void NoteAbandon();

    std::vector<TReponseHttp> script_;
    std::optional<TIdentiteTls> tls_;
    void* contexteTls_ = nullptr;  // SSL_CTX
    int ecoute_ = -1;
    int reveil_[2] = {-1, -1};
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changement_;
    std::vector<TRequeteHttp> requetes_;
    bool arret_ = false;
    bool libere_ = false;
    int abandons_ = 0;
    int poigneesRefusees_ = 0;
    std::thread thread_;
};

}  // namespace karvelon::testing
