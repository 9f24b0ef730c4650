#pragma once
// Certificates made for one test with libcrypto: an authority of its own and server certificates
// it issues for one IP address or one host name.
#include <memory>
#include <string>

namespace karvelon::testing {

// A server's certificate and private key, in PEM.
struct TIdentiteTls {
    std::string CertificatPem;
    std::string ClePem;
};

class TAutoriteTest {
public:
    TAutoriteTest();
    ~TAutoriteTest();
    TAutoriteTest(const TAutoriteTest&) = delete;
    TAutoriteTest& operator=(const TAutoriteTest&) = delete;

    // The authority's own certificate (the one a client trusts).
    std::string CertificatPem() const;
    // A server certificate valid for that name only: an IP address ("127.0.0.1") or a host name
    // ("localhost").
    TIdentiteTls Emet(const std::string& nom) const;

private:
    struct TCles;
    std::unique_ptr<TCles> cles_;
};

}  // namespace karvelon::testing
