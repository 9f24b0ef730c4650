#pragma once
// The SOAP 1.1 messages of the company register, built and read with pugixml: a request body
// holds the type's own element in the types namespace with its fields as unqualified children;
// replies are read by local names whatever their prefixes.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace karvelon {

// The types namespace of an interface namespace: "types:" inserted after "urn:" (a namespace
// that isn't a URN is its own types namespace).
std::string NamespaceTypesGreco(const std::string& namespaceInterface);

// The whole request document (UTF-8).
std::string RequeteSoap(const std::string& namespaceTypes, const char* element,
                        const std::vector<std::pair<const char*, std::string>>& champs);

// An HTTP reply as it came: status, reason and body.
struct TReponseBrute {
    int Statut = 0;
    std::string Raison;
    std::string Corps;
};

// The texts of the fields of the reply's element, in the given order (a missing field is
// empty). Raises EServiceGreco for a SOAP fault, any other status than 200, a body that is not
// well-formed or holds a document type, or a reply without that element.
std::vector<std::string> LitReponseSoap(const TReponseBrute& reponse, const char* element,
                                        std::initializer_list<const char*> champs);

}  // namespace karvelon
