#pragma once
// One SOAP request posted over HTTP(S) with Qt Network on a worker thread of its own, while the
// caller waits (see uAttenteAppel.h).
#include <chrono>
#include <string>
#include <vector>

#include "forms/register/uMessagesSoap.h"

namespace karvelon {

struct TAppelSoap {
    std::string Adresse;  // http or https
    std::string Action;   // the SOAPAction header, quoted
    std::string Corps;
    std::chrono::milliseconds Delai{30000};
    std::vector<std::string> CertificatsConfiance;  // PEM; empty: the system's store
};

// The reply as it came, whatever its status. Raises EServiceGreco for an address that isn't http
// or https, a transport failure (connection, name, TLS), the deadline, Cancel and a reply over
// kTailleMaxReponseGreco. Redirects are not followed.
TReponseBrute PosteSoap(const TAppelSoap& appel);

}  // namespace karvelon
