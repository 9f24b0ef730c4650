/*
 * Writes the SOAP replies that stand in for the company register in tests. Replies with fields and
 * faults are built as a pugixml tree, which escapes the values, and are then serialized by Texte.
 * Enveloppe instead joins strings, so that a test can put arbitrary XML in the body.
 */
#include "forms/register/testing/MessagesRegistreTest.h"

#include <sstream>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace karvelon::testing {

namespace {

constexpr const char* kNamespaceTypes = "urn:types:registre.test";

// The envelope of a reply; its body element, to be filled.
pugi::xml_node NouvelleEnveloppe(pugi::xml_document& document) {
    // The returned node is only a handle into document, which must outlive it. The declaration is
    // appended first because XML allows it nowhere but at the start.
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    auto enveloppe = document.append_child("soapenv:Envelope");
    enveloppe.append_attribute("xmlns:soapenv") = "http://schemas.xmlsoap.org/soap/envelope/";
    return enveloppe.append_child("soapenv:Body");
}

std::string Texte(const pugi::xml_document& document) {
    std::ostringstream flux;
    // Raw format adds no indentation or line breaks, so no whitespace appears between the
    // elements.
    document.save(flux, "", pugi::format_raw);
    return flux.str();
}

// Fields appear in the order given. Only the outer element carries the ns1 prefix; the fields
// inside are unqualified.
std::string Reponse(const char* type, const std::vector<std::pair<const char*, std::string>>& champs) {
    pugi::xml_document document;
    auto element = NouvelleEnveloppe(document).append_child((std::string("ns1:") + type).c_str());
    element.append_attribute("xmlns:ns1") = kNamespaceTypes;
    // Assigning through text() escapes on output: "Lefèvre & Fils" is written with "&amp;".
    for (const auto& [nom, valeur] : champs)
        element.append_child(nom).text() = valeur.c_str();
    return Texte(document);
}

}  // namespace

std::string ReponseDonneesEntreprise(const TDonneesEntrepriseGreco& d) {
    return Reponse("donneesEntreprise", {{"siren", d.siren},
                                         {"raisonSociale", d.raisonSociale},
                                         {"adresse1", d.adresse1},
                                         {"adresse2", d.adresse2},
                                         {"codePostal", d.codePostal},
                                         {"commune", d.commune},
                                         {"pays", d.pays},
                                         {"info", d.info}});
}

std::string ReponseValidationLicenceCopie(const std::string& resultat) {
    return Reponse("validationLicenceCopie", {{"resultatValidation", resultat}});
}

std::string ReponseFaute(const std::string& faultstring, const std::optional<std::string>& message) {
    pugi::xml_document document;
    auto faute = NouvelleEnveloppe(document).append_child("soapenv:Fault");
    faute.append_child("faultcode").text() = "soapenv:Server";
    faute.append_child("faultstring").text() = faultstring.c_str();
    // Without a message the fault has no detail element at all, which lets a test tell that case
    // from a detail with an empty message.
    if (message) {
        auto torva = faute.append_child("detail").append_child("ns1:torvaFault");
        torva.append_attribute("xmlns:ns1") = kNamespaceTypes;
        torva.append_child("message").text() = message->c_str();
    }
    return Texte(document);
}

// Nothing is escaped or checked: malformed content gives a malformed envelope, and any prefix
// other than soapenv must be declared inside contenuCorps.
std::string Enveloppe(const std::string& contenuCorps) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>" +
           contenuCorps + "</soapenv:Body></soapenv:Envelope>";
}

// Values are matched to the fields by position, so reordering the structure would shift them. The
// "&", the "<Nord>" and the accents put escaping and UTF-8 to the test.
TDonneesEntrepriseGreco EntrepriseTest() {
    return {"123456789",  "Transports Lefèvre & Fils", "12 rue des Érables", "Zone d'activité <Nord>", "59000", "Lille",
            "F - France", "Entreprise active"};
}

}  // namespace karvelon::testing
