/*
 * Turns a call's fields into a SOAP request and a raw HTTP reply back into field texts. Replies
 * are walked from Envelope to Body to the expected element by local names, through helpers that
 * accept and return null nodes, so a missing step shows up as a null node at the end.
 * LitReponseSoap sorts failures in a fixed order, fault first, and raises EServiceGreco with the
 * kind that fits. Nothing is kept between calls.
 */
#include "forms/register/uMessagesSoap.h"

#include <cstring>
#include <sstream>
#include <string_view>

#include <pugixml.hpp>

#include "forms/register/uServiceRegistre.h"

namespace karvelon {

namespace {

constexpr const char* kNamespaceEnveloppe = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view kPrefixeUrn = "urn:";

// Cuts at the last colon: "soap:Body" gives "Body", and a name without a colon comes back whole.
// The view points into nom and lives no longer than it.
std::string_view NomLocal(const char* nom) {
    const char* deuxPoints = std::strrchr(nom, ':');
    return deuxPoints != nullptr ? deuxPoints + 1 : nom;
}

// Takes the first match among direct children. A null parent has no children and gives a null
// node, so calls can be chained without a test between them.
pugi::xml_node EnfantLocal(pugi::xml_node parent, std::string_view nom) {
    for (pugi::xml_node enfant : parent.children())
        if (enfant.type() == pugi::node_element && NomLocal(enfant.name()) == nom)
            return enfant;
    return {};
}

// The element's text: its text and CDATA children end to end.
std::string Texte(pugi::xml_node element) {
    // pugixml splits text around a CDATA section into several nodes: AB, a CDATA section holding
    // CD, then EF give ABCDEF. Text inside nested elements is left out, and a null element gives
    // an empty string.
    std::string texte;
    for (pugi::xml_node enfant : element.children())
        if (enfant.type() == pugi::node_pcdata || enfant.type() == pugi::node_cdata)
            texte += enfant.value();
    return texte;
}

[[noreturn]] void Illisible(const std::string& detail) {
    throw EServiceGreco(TErreurRegistre::ReponseInvalide,
                        "La réponse du registre des entreprises est illisible : " + detail);
}

// The fault's text: the torvaFault's message when there is one, else the faultstring.
std::string TexteFaute(pugi::xml_node faute) {
    // The search goes through all depths below the fault, since the torvaFault may be wrapped in
    // other elements.
    const pugi::xml_node torva = faute.find_node(
        [](pugi::xml_node n) { return n.type() == pugi::node_element && NomLocal(n.name()) == "torvaFault"; });
    // The test is on the node, not its text: an empty message element gives an empty text rather
    // than the faultstring.
    if (const pugi::xml_node message = EnfantLocal(torva, "message"))
        return Texte(message);
    return Texte(EnfantLocal(faute, "faultstring"));
}

// The body of a well-formed SOAP reply; empty when the document is something else.
pugi::xml_node CorpsSoap(const pugi::xml_document& document) {
    const pugi::xml_node enveloppe = document.document_element();
    if (NomLocal(enveloppe.name()) != "Envelope")
        return {};
    return EnfantLocal(enveloppe, "Body");
}

// Finds a node only because the document was loaded with parse_doctype; pugixml's default options
// drop the document type silently.
bool AUnTypeDeDocument(const pugi::xml_document& document) {
    for (pugi::xml_node noeud : document.children())
        if (noeud.type() == pugi::node_doctype)
            return true;
    return false;
}

}  // namespace

// "urn:torva" becomes "urn:types:torva". The prefix test is case-sensitive.
std::string NamespaceTypesGreco(const std::string& namespaceInterface) {
    if (namespaceInterface.compare(0, kPrefixeUrn.size(), kPrefixeUrn) != 0)
        return namespaceInterface;
    return std::string(kPrefixeUrn) + "types:" + namespaceInterface.substr(kPrefixeUrn.size());
}

// pugixml escapes the values on saving, so callers pass them raw. Fields are written in the order
// of champs, and an empty value still gets its element.
std::string RequeteSoap(const std::string& namespaceTypes, const char* element,
                        const std::vector<std::pair<const char*, std::string>>& champs) {
    pugi::xml_document document;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    auto enveloppe = document.append_child("soap:Envelope");
    enveloppe.append_attribute("xmlns:soap") = kNamespaceEnveloppe;
    auto parametres = enveloppe.append_child("soap:Body").append_child((std::string("tns:") + element).c_str());
    parametres.append_attribute("xmlns:tns") = namespaceTypes.c_str();
    for (const auto& [nom, valeur] : champs)
        parametres.append_child(nom).text() = valeur.c_str();
    std::ostringstream flux;
    // Raw format adds no indentation or line breaks. The output encoding must agree with the
    // declaration above and with the charset of the HTTP header.
    document.save(flux, "", pugi::format_raw, pugi::encoding_utf8);
    return flux.str();
}

std::vector<std::string> LitReponseSoap(const TReponseBrute& reponse, const char* element,
                                        std::initializer_list<const char*> champs) {
    // The document type is kept as a node so that a reply holding one (and with it any entity
    // declaration) is refused; pugixml expands no other entity than the predefined and numeric ones.
    pugi::xml_document document;
    const pugi::xml_parse_result lecture =
        document.load_buffer(reponse.Corps.data(), reponse.Corps.size(), pugi::parse_default | pugi::parse_doctype);
    const bool bienForme = lecture && !AUnTypeDeDocument(document);
    const pugi::xml_node corps = bienForme ? CorpsSoap(document) : pugi::xml_node();
    // Looked for before the status, because SOAP 1.1 sends faults with HTTP 500: a 500 holding a
    // Fault is raised as Faute with its text, a 500 holding an HTML page as Http.
    if (const pugi::xml_node faute = EnfantLocal(corps, "Fault"))
        throw EServiceGreco(TErreurRegistre::Faute,
                            "Le registre des entreprises a renvoyé une erreur : " + TexteFaute(faute));
    // Tested before the parse result, so that an error page that isn't XML is reported by its
    // status rather than as unreadable.
    if (reponse.Statut != 200)
        throw EServiceGreco(TErreurRegistre::Http, "Le registre des entreprises a répondu par l'erreur HTTP " +
                                                       std::to_string(reponse.Statut) + " " + reponse.Raison);
    if (!lecture)
        Illisible(std::string(lecture.description()) + " (octet " + std::to_string(lecture.offset) + ")");
    if (!bienForme)
        Illisible("elle contient une déclaration de type de document");
    if (!corps)
        Illisible("ce n'est pas une enveloppe SOAP");
    const pugi::xml_node resultat = EnfantLocal(corps, element);
    if (!resultat)
        throw EServiceGreco(TErreurRegistre::ElementAbsent,
                            std::string("La réponse du registre des entreprises ne contient pas l'élément ") + element);
    std::vector<std::string> textes;
    // One text per requested field, present or not: callers index the result by position.
    for (const char* champ : champs)
        textes.push_back(Texte(EnfantLocal(resultat, champ)));
    return textes;
}

}  // namespace karvelon
