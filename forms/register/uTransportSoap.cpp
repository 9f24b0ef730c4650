/*
 * Posts one request from a worker thread and gives its reply, or the reason for its failure, to
 * the waiting caller. PosteSoap checks the address, runs Travail through AttendTravail, then lets
 * Conclut turn the outcome into a reply or an exception in the caller's thread. Deadline, cancel
 * and size all end the transfer by the same path: the first cause is recorded, the reply is
 * aborted and the worker's loop quits. The outcome needs no lock, as it is read once the worker
 * has ended; the cancel link has one because both threads use it.
 */
#include "forms/register/uTransportSoap.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslConfiguration>

#include "forms/register/uAttenteAppel.h"
#include "forms/register/uServiceRegistre.h"

namespace karvelon {

namespace {

constexpr qint64 kTailleMax = static_cast<qint64>(kTailleMaxReponseGreco);
// Caps what Qt holds unread, so an oversized reply is noticed while it arrives instead of piling
// up in memory.
constexpr qint64 kTamponLecture = 64 * 1024;

// Why the worker aborted the reply.
enum class TArret { Aucun, Delai, Annule, Taille };

struct TResultatTravail {
    TArret Arret = TArret::Aucun;
    QNetworkReply::NetworkError Erreur = QNetworkReply::NoError;
    std::string TexteErreur;
    int Statut = 0;  // 0: no HTTP status came
    std::string Raison;
    std::string Corps;
};

// The link between the caller and the worker: Cancel reaches the reply through a queued call to
// an object of the worker's thread, while it lives.
class TLienAnnulation {
public:
    // contexte must belong to the calling thread, where abandon will run. A cancel that came
    // before this point is remembered in annule_ and posted now; without that it would be lost.
    void Inscrit(QObject* contexte, std::function<void()> abandon) {
        std::lock_guard lock(mutex_);
        contexte_ = contexte;
        abandon_ = std::move(abandon);
        if (annule_)
            QMetaObject::invokeMethod(contexte_, abandon_, Qt::QueuedConnection);
    }
    // Must run before contexte is destroyed. Aborts already posted to it are dropped by Qt when it
    // goes.
    void Desinscrit() {
        std::lock_guard lock(mutex_);
        contexte_ = nullptr;
    }
    void Annule() {
        std::lock_guard lock(mutex_);
        annule_ = true;
        // Posting under the lock keeps Desinscrit, and so the end of contexte, from slipping in
        // between the test and the call.
        if (contexte_ != nullptr)
            QMetaObject::invokeMethod(contexte_, abandon_, Qt::QueuedConnection);
    }

private:
    std::mutex mutex_;
    QObject* contexte_ = nullptr;
    std::function<void()> abandon_;
    bool annule_ = false;
};

// The request's body, read once: Qt sends a request again when its connection closes before any
// reply, unless its body can't be read a second time. A closed connection is then an error.
class TCorpsNonRejouable final : public QIODevice {
public:
    explicit TCorpsNonRejouable(const std::string& donnees) : donnees_(QByteArray::fromStdString(donnees)) {
        open(QIODevice::ReadOnly);
    }
    // A sequential device has no known size and cannot seek, so Requete has to give the length
    // itself.
    bool isSequential() const override { return true; }
    // This refusal makes Qt end the reply with ContentReSendError instead of posting the request
    // twice; Conclut gives that error its own text.
    bool reset() override { return false; }
    // The base class adds the bytes already in QIODevice's own buffer, which position_ has gone
    // past.
    qint64 bytesAvailable() const override { return donnees_.size() - position_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 taille) override {
        const qint64 lus = std::min(taille, donnees_.size() - position_);
        // -1 tells Qt that the data has ended. A body of 100 bytes read 64 at a time gives 64,
        // then 36, then -1.
        if (lus <= 0)
            return -1;
        std::memcpy(data, donnees_.constData() + position_, static_cast<std::size_t>(lus));
        position_ += lus;
        return lus;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray donnees_;
    qint64 position_ = 0;
};

QUrl AdresseValide(const std::string& adresse) {
    const QUrl url(QString::fromStdString(adresse), QUrl::StrictMode);
    // Runs before any thread or window exists. An address without its scheme, such as
    // "localhost:8080/x", is refused too: "localhost" is then taken for the scheme.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host().isEmpty())
        throw EServiceGreco(TErreurRegistre::Transport,
                            "L'adresse du registre des entreprises n'est pas valide : " + adresse);
    return url;
}

QNetworkRequest Requete(const TAppelSoap& appel, const QUrl& url) {
    QNetworkRequest requete(url);
    requete.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    requete.setRawHeader("SOAPAction", QByteArray::fromStdString(appel.Action));
    // A redirect comes back as its own status, such as 302, which LitReponseSoap then raises as an
    // HTTP error.
    requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    requete.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Goes with the next attribute: Qt needs the length when it sends a sequential body
    // unbuffered. With buffering on, Qt would keep a copy it could send again, which would defeat
    // TCorpsNonRejouable.
    requete.setHeader(QNetworkRequest::ContentLengthHeader, static_cast<qint64>(appel.Corps.size()));
    requete.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    if (url.scheme() == QLatin1String("https")) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!appel.CertificatsConfiance.empty()) {
            QList<QSslCertificate> certificats;
            for (const std::string& pem : appel.CertificatsConfiance)
                certificats += QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem);
            // Replaces the authorities for this request alone; the default configuration was
            // copied.
            tls.setCaCertificates(certificats);
        }
        requete.setSslConfiguration(tls);
    }
    return requete;
}

// Runs in the worker thread: the request, its reply read as it arrives, until the reply ends or
// is aborted (deadline, Cancel, size).
TResultatTravail Travail(const TAppelSoap& appel, const QUrl& url, TLienAnnulation& lien) {
    TResultatTravail resultat;
    TCorpsNonRejouable corps(appel.Corps);  // outlives the reply
    // Created here so that the reply's signals are handled by this thread's loop. The reply is a
    // child of the manager and is destroyed with it, before the body declared above.
    QNetworkAccessManager reseau;
    QNetworkReply* reponse = reseau.post(Requete(appel, url), &corps);
    reponse->setReadBufferSize(kTamponLecture);
    const auto arrete = [&](TArret arret) {
        // The first cause wins, for instance when the deadline passes just after a cancel. It is
        // set before abort, which emits finished at once and leaves an error of its own in the
        // reply.
        if (resultat.Arret == TArret::Aucun)
            resultat.Arret = arret;
        reponse->abort();
    };
    const auto lit = [&] {
        if (resultat.Arret != TArret::Aucun)
            return;
        const QByteArray bloc = reponse->readAll();
        // Tested before the append, so Corps stays within the limit: exactly 1048576 bytes pass,
        // while 1000000 already read plus a block of 65536 stop the transfer.
        if (static_cast<qint64>(resultat.Corps.size()) + bloc.size() > kTailleMax)
            return arrete(TArret::Taille);
        resultat.Corps.append(bloc.constData(), static_cast<std::size_t>(bloc.size()));
    };
    QObject::connect(reponse, &QNetworkReply::metaDataChanged, [&] {
        bool connue = false;
        const qint64 longueur = reponse->header(QNetworkRequest::ContentLengthHeader).toLongLong(&connue);
        // Refuses an announced oversize before its body is read. When no length is announced, the
        // count in lit decides.
        if (connue && longueur > kTailleMax)
            arrete(TArret::Taille);
    });
    QObject::connect(reponse, &QNetworkReply::readyRead, lit);
    QEventLoop boucle;
    QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    QTimer delai;
    delai.setSingleShot(true);
    QObject::connect(&delai, &QTimer::timeout, [&] { arrete(TArret::Delai); });
    // Started once and not renewed by arriving data, so a slow trickle cannot stretch the call.
    delai.start(appel.Delai);
    QObject contexte;
    // The abort must run in the reply's thread; contexte, created here, brings the caller's cancel
    // into this loop.
    lien.Inscrit(&contexte, [&] { arrete(TArret::Annule); });
    // Quitting a loop that isn't running yet has no effect, so entering it after the reply had
    // finished would wait for a signal already gone.
    if (!reponse->isFinished())
        boucle.exec();
    lien.Desinscrit();
    // Takes what came after the last readyRead. It can still find the reply too large, and reads
    // nothing after an abort.
    lit();
    resultat.Erreur = reponse->error();
    resultat.TexteErreur = reponse->errorString().toStdString();
    resultat.Statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    resultat.Raison = reponse->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    return resultat;
}

std::string Secondes(std::chrono::milliseconds delai) {
    // Rounds up to whole seconds: 1500 ms gives 2, 30000 ms gives 30. Any delay from 1 to 1000 ms
    // reads "1 seconde".
    const auto secondes = std::chrono::duration_cast<std::chrono::seconds>(delai + std::chrono::milliseconds(999));
    return std::to_string(secondes.count()) + (secondes.count() > 1 ? " secondes" : " seconde");
}

// The worker's outcome as the caller sees it: the reply, or the error it raises.
TReponseBrute Conclut(const TResultatTravail& resultat, const TAppelSoap& appel) {
    // The cause of an abort comes first, because Qt reports every abort as a cancelled operation,
    // which would otherwise pass for a network failure below.
    switch (resultat.Arret) {
    case TArret::Delai:
        throw EServiceGreco(TErreurRegistre::Delai,
                            "Le registre des entreprises n'a pas répondu dans le délai de " + Secondes(appel.Delai));
    case TArret::Annule:
        throw EServiceGreco(TErreurRegistre::Delai, "L'interrogation du registre des entreprises a été annulée");
    case TArret::Taille:
        throw EServiceGreco(TErreurRegistre::Taille,
                            "La réponse du registre des entreprises dépasse la taille admise (" +
                                std::to_string(kTailleMaxReponseGreco / 1024) + " Kio)");
    case TArret::Aucun:
        break;
    }
    // Network and proxy errors, no HTTP reply at all, or a successful status whose body Qt could
    // not deliver (a compressed body it stopped decoding): the status is the reply's otherwise.
    const bool succes = resultat.Statut >= 200 && resultat.Statut < 300;
    // Qt also sets an error for statuses such as 404 or 500, but those codes start at
    // ContentAccessDenied, so such replies go back with their status and body. A 407 from a proxy
    // has a lower code and counts as transport.
    const bool transport = resultat.Erreur != QNetworkReply::NoError &&
                           (resultat.Statut == 0 || succes || resultat.Erreur < QNetworkReply::ContentAccessDenied);
    if (transport) {
        // Qt's text for a connection closed before any reply says it could not send again.
        const std::string detail = resultat.Erreur == QNetworkReply::ContentReSendError ? "la connexion a été fermée sans réponse"
                                   : succes ? "sa réponse n'a pas pu être décodée"
                                            : resultat.TexteErreur;
        throw EServiceGreco(TErreurRegistre::Transport, "Le registre des entreprises est injoignable : " + detail);
    }
    return {resultat.Statut, resultat.Raison, resultat.Corps};
}

}  // namespace

TReponseBrute PosteSoap(const TAppelSoap& appel) {
    const QUrl url = AdresseValide(appel.Adresse);
    TLienAnnulation lien;
    TResultatTravail resultat;
    // The lambda holds references to this frame's variables. That works because AttendTravail
    // returns only after the thread has ended; create does not start it.
    const std::unique_ptr<QThread> travail(QThread::create([&] { resultat = Travail(appel, url, lien); }));
    AttendTravail(*travail, appel.Delai, [&lien] { lien.Annule(); });
    return Conclut(resultat, appel);
}

}  // namespace karvelon
