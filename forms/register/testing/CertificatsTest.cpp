/*
 * Makes throwaway X.509 certificates in memory, so that TLS tests need no files. The constructor
 * creates a key and a self-signed authority certificate; Emet then creates a fresh key and a
 * server certificate signed with the authority's key, and returns both as PEM. NouveauCertificat
 * fills in what the two kinds share, and the issuer, extensions and signature follow in that
 * order, because the signature covers everything set before it.
 */
#include "forms/register/testing/CertificatsTest.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <atomic>
#include <stdexcept>

namespace karvelon::testing {

namespace {

// The release function is a template argument, so the deleter holds no state and each owner stays
// the size of a raw pointer.
template <class T, void (*Free)(T*)>
struct TLibere {
    void operator()(T* p) const { Free(p); }
};
using TCle = std::unique_ptr<EVP_PKEY, TLibere<EVP_PKEY, EVP_PKEY_free>>;
using TX509 = std::unique_ptr<X509, TLibere<X509, X509_free>>;
using TBio = std::unique_ptr<BIO, TLibere<BIO, BIO_free_all>>;

void Verifie(bool ok, const char* quoi) {
    if (!ok)
        throw std::runtime_error(std::string("certificat de test : ") + quoi);
}

TCle NouvelleCle() {
    TCle cle(EVP_EC_gen("P-256"));
    Verifie(cle != nullptr, "clé");
    return cle;
}

// The context names issuer and subject because some values are computed from them: "hash" digests
// the subject's public key, and "keyid:always" copies the issuer's key identifier. The subject's
// key must therefore be set already, and the issuer must already carry its own identifier.
void AjouteExtension(X509* certificat, X509* emetteur, int nid, const std::string& valeur) {
    X509V3_CTX contexte;
    X509V3_set_ctx_nodb(&contexte);
    X509V3_set_ctx(&contexte, emetteur, certificat, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &contexte, nid, valeur.c_str());
    Verifie(extension != nullptr, "extension");
    // X509_add_ext stores a copy, placed last by -1, which is why the extension is freed here.
    X509_add_ext(certificat, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for the subject's key, valid from yesterday to tomorrow, not yet signed.
TX509 NouveauCertificat(EVP_PKEY* cle, const std::string& nomCommun) {
    // Atomic, so certificates made from several threads still get distinct serial numbers.
    static std::atomic<long> numero{1};
    TX509 certificat(X509_new());
    Verifie(certificat != nullptr, "X509_new");
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificat.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificat.get()), numero++);
    // 86400 seconds is one day; starting yesterday tolerates a small clock difference between the
    // two ends.
    X509_gmtime_adj(X509_getm_notBefore(certificat.get()), -86400);
    X509_gmtime_adj(X509_getm_notAfter(certificat.get()), 86400);
    X509_set_pubkey(certificat.get(), cle);
    X509_NAME* nom = X509_get_subject_name(certificat.get());
    X509_NAME_add_entry_by_txt(nom, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(nomCommun.c_str()), -1,
                               -1, 0);
    return certificat;
}

std::string Pem(X509* certificat) {
    TBio bio(BIO_new(BIO_s_mem()));
    Verifie(PEM_write_bio_X509(bio.get(), certificat) == 1, "PEM");
    char* donnees = nullptr;
    // donnees points into the BIO's own buffer, so the text is copied before the BIO is released
    // on return.
    const long taille = BIO_get_mem_data(bio.get(), &donnees);
    return std::string(donnees, static_cast<std::size_t>(taille));
}

std::string Pem(EVP_PKEY* cle) {
    TBio bio(BIO_new(BIO_s_mem()));
    Verifie(PEM_write_bio_PrivateKey(bio.get(), cle, nullptr, nullptr, 0, nullptr, nullptr) == 1, "PEM");
    char* donnees = nullptr;
    const long taille = BIO_get_mem_data(bio.get(), &donnees);
    return std::string(donnees, static_cast<std::size_t>(taille));
}

bool EstAdresseIp(const std::string& nom) {
    // Sixteen bytes hold an IPv6 address, the larger of the two forms.
    unsigned char octets[16];
    return inet_pton(AF_INET, nom.c_str(), octets) == 1 || inet_pton(AF_INET6, nom.c_str(), octets) == 1;
}

}  // namespace

struct TAutoriteTest::TCles {
    TCle Cle;
    TX509 Certificat;
};

TAutoriteTest::TAutoriteTest() : cles_(std::make_unique<TCles>()) {
    cles_->Cle = NouvelleCle();
    cles_->Certificat = NouveauCertificat(cles_->Cle.get(), "Autorite de test Karvelon");
    X509* certificat = cles_->Certificat.get();
    X509_set_issuer_name(certificat, X509_get_subject_name(certificat));
    AjouteExtension(certificat, certificat, NID_basic_constraints, "critical,CA:TRUE");
    AjouteExtension(certificat, certificat, NID_key_usage, "critical,keyCertSign,cRLSign");
    AjouteExtension(certificat, certificat, NID_subject_key_identifier, "hash");
    Verifie(X509_sign(certificat, cles_->Cle.get(), EVP_sha256()) > 0, "signature");
}

// Defined here because destroying the unique_ptr needs the complete TCles, which the header only
// declares.
TAutoriteTest::~TAutoriteTest() = default;

std::string TAutoriteTest::CertificatPem() const { return Pem(cles_->Certificat.get()); }

TIdentiteTls TAutoriteTest::Emet(const std::string& nom) const {
    TCle cle = NouvelleCle();
    TX509 certificat = NouveauCertificat(cle.get(), nom);
    X509* emetteur = cles_->Certificat.get();
    X509_set_issuer_name(certificat.get(), X509_get_subject_name(emetteur));
    AjouteExtension(certificat.get(), emetteur, NID_basic_constraints, "critical,CA:FALSE");
    AjouteExtension(certificat.get(), emetteur, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AjouteExtension(certificat.get(), emetteur, NID_ext_key_usage, "serverAuth");
    AjouteExtension(certificat.get(), emetteur, NID_authority_key_identifier, "keyid:always");
    AjouteExtension(certificat.get(), emetteur, NID_subject_alt_name, (EstAdresseIp(nom) ? "IP:" : "DNS:") + nom);
    Verifie(X509_sign(certificat.get(), cles_->Cle.get(), EVP_sha256()) > 0, "signature");
    return {Pem(certificat.get()), Pem(cle.get())};
}

}  // namespace karvelon::testing
