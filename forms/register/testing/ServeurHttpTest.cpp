/*
 * Runs a small scripted HTTP or HTTPS server on the loopback interface, on one background thread
 * that takes connections one at a time. Execute accepts a connection, completes the TLS handshake
 * if there is one, records the request, then serves the next reply of the script, which may be
 * held back, split, slowed or dropped. The test's thread observes and steers it through counters
 * and flags guarded by mutex_, with changement_ announcing new requests, refused handshakes and
 * departed clients. The destructor raises arret_ and writes to a pipe, so that both kinds of
 * waiting end.
 */
#include "forms/register/testing/ServeurHttpTest.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace karvelon::testing {

namespace {

// 4 194 304 bytes. The header loop tests it before appending, so the buffer can exceed it by up to
// one block.
constexpr std::size_t kTailleMaxRequete = 4 << 20;

// HTTP header names ignore case. The sizes are compared first so that std::equal can't run past b,
// and the characters are taken as unsigned because std::tolower is undefined for negative values.
bool MemeNom(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string SansBlancs(const std::string& texte) {
    const auto debut = texte.find_first_not_of(" \t");
    if (debut == std::string::npos)
        return {};
    // For "  a b " the first kept index is 2 and the last is 4, so the length is 4 - 2 + 1 = 3,
    // giving "a b".
    return texte.substr(debut, texte.find_last_not_of(" \t") - debut + 1);
}

// The caller owns the returned context. The memory BIOs read the PEM strings in place, so they are
// freed before identite can go away.
SSL_CTX* ContexteTls(const TIdentiteTls& identite) {
    SSL_CTX* contexte = SSL_CTX_new(TLS_server_method());
    BIO* bioCertificat =
        BIO_new_mem_buf(identite.CertificatPem.data(), static_cast<int>(identite.CertificatPem.size()));
    X509* certificat = PEM_read_bio_X509(bioCertificat, nullptr, nullptr, nullptr);
    BIO_free(bioCertificat);
    BIO* bioCle = BIO_new_mem_buf(identite.ClePem.data(), static_cast<int>(identite.ClePem.size()));
    EVP_PKEY* cle = PEM_read_bio_PrivateKey(bioCle, nullptr, nullptr, nullptr);
    BIO_free(bioCle);
    const bool ok = contexte != nullptr && certificat != nullptr && cle != nullptr &&
                    SSL_CTX_use_certificate(contexte, certificat) == 1 && SSL_CTX_use_PrivateKey(contexte, cle) == 1;
    // The context took its own references to the certificate and key, so the local ones are
    // released on success and failure alike; these functions accept null.
    X509_free(certificat);
    EVP_PKEY_free(cle);
    if (!ok) {
        SSL_CTX_free(contexte);
        throw std::runtime_error("serveur de test : identité TLS refusée");
    }
    return contexte;
}

}  // namespace

std::string TRequeteHttp::Entete(const std::string& nom) const {
    // The first match wins, and an absent header gives the same empty text as a header with no
    // value.
    for (const auto& [cle, valeur] : Entetes)
        if (MemeNom(cle, nom))
            return valeur;
    return {};
}

// One accepted connection, in clear or over TLS; closed at its end.
class TServeurHttpTest::TConnexion {
public:
    TConnexion(int fd, SSL_CTX* contexte) : fd_(fd) {
        if (contexte != nullptr) {
            ssl_ = SSL_new(contexte);
            SSL_set_fd(ssl_, fd_);
        }
    }
    ~TConnexion() {
        if (ssl_ != nullptr) {
            // Sends the TLS closing alert before the socket closes, so the client sees a proper
            // end of stream rather than a truncated one.
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        ::close(fd_);
    }
    TConnexion(const TConnexion&) = delete;
    TConnexion& operator=(const TConnexion&) = delete;

    int Fd() const { return fd_; }
    // A connection in clear has no handshake and succeeds at once.
    bool Poignee() { return ssl_ == nullptr || SSL_accept(ssl_) == 1; }
    // Bytes read; 0 or less once the peer has closed or the time ran out.
    long Lit(char* tampon, std::size_t taille) {
        if (ssl_ != nullptr)
            return SSL_read(ssl_, tampon, static_cast<int>(taille));
        return ::recv(fd_, tampon, taille, 0);
    }
    bool Ecrit(const char* donnees, std::size_t taille) {
        while (taille > 0) {
            // MSG_NOSIGNAL covers only the send branch; SSL_write has no such flag and relies on
            // SIGPIPE being ignored by the server's constructor. A partial write just goes round
            // the loop again.
            const long ecrits = ssl_ != nullptr ? SSL_write(ssl_, donnees, static_cast<int>(taille))
                                                : ::send(fd_, donnees, taille, MSG_NOSIGNAL);
            if (ecrits <= 0)
                return false;
            donnees += ecrits;
            taille -= static_cast<std::size_t>(ecrits);
        }
        return true;
    }

private:
    int fd_;
    SSL* ssl_ = nullptr;
};

namespace {

std::optional<TRequeteHttp> LitRequete(auto& connexion) {
    std::string tampon;
    char bloc[16384];
    std::size_t finEntete;
    // A read may end anywhere, even inside the blank line, so the whole buffer is searched again
    // after each block.
    while ((finEntete = tampon.find("\r\n\r\n")) == std::string::npos) {
        const long lus = connexion.Lit(bloc, sizeof bloc);
        if (lus <= 0 || tampon.size() > kTailleMaxRequete)
            return std::nullopt;
        tampon.append(bloc, static_cast<std::size_t>(lus));
    }
    TRequeteHttp requete;
    std::size_t debutLigne = 0;
    std::size_t finLigne = tampon.find("\r\n");
    const std::string premiere = tampon.substr(0, finLigne);
    const auto espace1 = premiere.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the method is "GET" and the path is the
    // 2 characters from 4, "/a".
    const auto espace2 = premiere.find(' ', espace1 + 1);
    requete.Methode = premiere.substr(0, espace1);
    requete.Chemin = premiere.substr(espace1 + 1, espace2 - espace1 - 1);
    // finEntete is where the last header line ends, so after that line debutLigne is finEntete + 2
    // and the loop stops; with no headers it stops at once.
    while ((debutLigne = finLigne + 2) < finEntete) {
        finLigne = tampon.find("\r\n", debutLigne);
        const std::string ligne = tampon.substr(debutLigne, finLigne - debutLigne);
        const auto deuxPoints = ligne.find(':');
        if (deuxPoints != std::string::npos)
            requete.Entetes.emplace_back(ligne.substr(0, deuxPoints), SansBlancs(ligne.substr(deuxPoints + 1)));
    }
    const std::string longueur = requete.Entete("Content-Length");
    const std::size_t attendu = longueur.empty() ? 0 : std::stoul(longueur);
    // The last read may already have brought part of the body, which starts after the 4 characters
    // of the blank line; only the rest is read below.
    requete.Corps = tampon.substr(finEntete + 4);
    while (requete.Corps.size() < attendu && requete.Corps.size() <= kTailleMaxRequete) {
        const long lus = connexion.Lit(bloc, sizeof bloc);
        if (lus <= 0)
            return std::nullopt;
        requete.Corps.append(bloc, static_cast<std::size_t>(lus));
    }
    return requete;
}

std::string Message(const TReponseHttp& reponse) {
    std::string message = "HTTP/1.1 " + std::to_string(reponse.Statut) + " " + reponse.Raison + "\r\n";
    if (!reponse.TypeContenu.empty())
        message += "Content-Type: " + reponse.TypeContenu + "\r\n";
    for (const auto& [nom, valeur] : reponse.Entetes)
        message += nom + ": " + valeur + "\r\n";
    // Without a length the client can find the end of the body only by the connection closing. The
    // body must stay last in the message: Sert subtracts its size to find where the headers end.
    if (reponse.AvecLongueur)
        message += "Content-Length: " + std::to_string(reponse.Corps.size()) + "\r\n";
    return message + "Connection: close\r\n\r\n" + reponse.Corps;
}

}  // namespace

TServeurHttpTest::TServeurHttpTest(std::vector<TReponseHttp> script, std::optional<TIdentiteTls> tls)
    : script_(std::move(script)), tls_(std::move(tls)) {
    ::signal(SIGPIPE, SIG_IGN);  // a write to a client that went away fails instead
    if (tls_)
        contexteTls_ = ContexteTls(*tls_);
    ecoute_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    // The port is left at 0, so the system picks a free one, and getsockname reads it back for
    // Adresse. Listening starts before the constructor returns, so a client can connect straight
    // away.
    if (ecoute_ < 0 || ::bind(ecoute_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        ::listen(ecoute_, 8) != 0 || ::getsockname(ecoute_, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0 ||
        ::pipe2(reveil_, O_CLOEXEC) != 0)
        throw std::runtime_error("serveur de test : écoute impossible");
    port_ = ntohs(adresse.sin_port);
    // Started last, because Execute uses the socket, the pipe and the TLS context at once.
    thread_ = std::thread([this] { Execute(); });
}

TServeurHttpTest::~TServeurHttpTest() {
    {
        std::lock_guard lock(mutex_);
        arret_ = true;
    }
    // Wakes the poll in Accepte, while Attend notices arret_ at its next turn. The byte is never
    // read, so the pipe stays readable. The join comes before the closing and freeing, since the
    // thread still uses those resources.
    const char octet = 0;
    [[maybe_unused]] const auto ecrit = ::write(reveil_[1], &octet, 1);
    thread_.join();
    ::close(reveil_[0]);
    ::close(reveil_[1]);
    SSL_CTX_free(static_cast<SSL_CTX*>(contexteTls_));
}

std::string TServeurHttpTest::Adresse(const std::string& chemin, const std::string& hote) const {
    return (tls_ ? "https://" : "http://") + hote + ":" + std::to_string(port_) + chemin;
}

std::vector<TRequeteHttp> TServeurHttpTest::Requetes() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, as the thread may append at any moment.
    return requetes_;
}

bool TServeurHttpTest::AttendRequetes(std::size_t nombre, std::chrono::milliseconds limite) const {
    std::unique_lock lock(mutex_);
    return changement_.wait_for(lock, limite, [&] { return requetes_.size() >= nombre; });
}

void TServeurHttpTest::Libere() {
    std::lock_guard lock(mutex_);
    // No notification is needed: Attend looks at the flag again every 10 ms. Nothing here resets
    // it, so later held replies go out without waiting.
    libere_ = true;
}

bool TServeurHttpTest::AttendAbandon(std::chrono::milliseconds limite) const {
    std::unique_lock lock(mutex_);
    return changement_.wait_for(lock, limite, [&] { return abandons_ > 0; });
}

int TServeurHttpTest::PoigneesRefusees() const {
    std::lock_guard lock(mutex_);
    return poigneesRefusees_;
}

// Binds to a port the system picks and closes it without ever listening, so a connection to it is
// refused as long as nothing else takes the port.
std::uint16_t TServeurHttpTest::PortFerme() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    ::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresse), &taille);
    ::close(fd);
    return ntohs(adresse.sin_port);
}

void TServeurHttpTest::Execute() {
    std::size_t suivante = 0;
    // suivante moves on only once a full request has been read. With two replies, a refused
    // handshake followed by a good request still gets the first reply. After the last reply the
    // listening socket closes and new connections are refused.
    while (suivante < script_.size()) {
        const int fd = Accepte();
        if (fd < 0)
            break;
        TConnexion connexion(fd, static_cast<SSL_CTX*>(contexteTls_));
        if (!connexion.Poignee()) {
            // OpenSSL's error queue belongs to the thread, so errors left by this handshake would
            // otherwise linger into the next connection.
            ERR_clear_error();
            std::lock_guard lock(mutex_);
            ++poigneesRefusees_;
            changement_.notify_all();
            continue;
        }
        auto requete = LitRequete(connexion);
        if (!requete)
            continue;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the reply is served, so a test can wait for the request while its
            // reply is still held, then call Libere.
            requetes_.push_back(std::move(*requete));
            changement_.notify_all();
        }
        Sert(connexion, script_[suivante++]);
    }
    ::close(ecoute_);
}

// The next connection; -1 once the server is stopping.
int TServeurHttpTest::Accepte() {
    pollfd attente[2] = {{ecoute_, POLLIN, 0}, {reveil_[0], POLLIN, 0}};
    while (::poll(attente, 2, -1) < 0) {
    }
    // Tested before the listening socket, so stopping wins over a client that is waiting.
    if (attente[1].revents != 0)
        return -1;
    const int fd = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC);
    // Each read or write gives up after 10 seconds, so a silent client can't hold the thread, and
    // the destructor's join, forever.
    const timeval limite{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limite, sizeof limite);
    return fd;
}

void TServeurHttpTest::Sert(TConnexion& connexion, const TReponseHttp& reponse) {
    if (reponse.AttendLiberation && !Attend(connexion, [this] { return libere_; }))
        return;
    if (reponse.FermeSansReponse)
        return;
    const std::string message = Message(reponse);
    if (reponse.ParOctet.count() == 0) {
        // With RetientCorps, a 100-byte message with a 5-byte body sends 95 bytes now and the last
        // 5 after Libere. An empty body leaves nothing to hold. This applies only when ParOctet is
        // zero.
        const std::size_t entete = reponse.RetientCorps ? message.size() - reponse.Corps.size() : message.size();
        if (!connexion.Ecrit(message.data(), entete))
            return NoteAbandon();
        if (entete < message.size() && Attend(connexion, [this] { return libere_; }) &&
            !connexion.Ecrit(message.data() + entete, message.size() - entete))
            NoteAbandon();
        return;
    }
    for (const char octet : message) {
        // The deadline is set before the write, so the time spent writing counts as part of the
        // pause.
        const auto suite = std::chrono::steady_clock::now() + reponse.ParOctet;
        if (!connexion.Ecrit(&octet, 1)) {
            NoteAbandon();
            return;
        }
        // Returns without counting, because Attend has already noted a client that left.
        if (!Attend(connexion, [suite] { return std::chrono::steady_clock::now() >= suite; }))
            return;
    }
}

void TServeurHttpTest::NoteAbandon() {
    std::lock_guard lock(mutex_);
    ++abandons_;
    changement_.notify_all();
}

// Waits, while the client stays connected, until fin() holds (called under the lock); false when
// the client went away (counted) or the server is stopping.
bool TServeurHttpTest::Attend(TConnexion& connexion, const std::function<bool()>& fin) {
    // The lock is taken afresh each turn, so that Libere and the destructor can get in. fin() is
    // tested before arret_, so a condition already met wins over stopping. The 10 ms poll sets the
    // precision: a 5 ms pause per byte can last about 10 ms.
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (fin())
                return true;
            if (arret_)
                return false;
        }
        pollfd attente{connexion.Fd(), POLLIN, 0};
        if (::poll(&attente, 1, 10) > 0) {
            // The client sends nothing after its request: what it sends now is its closing.
            NoteAbandon();
            return false;
        }
    }
}

}  // namespace karvelon::testing
