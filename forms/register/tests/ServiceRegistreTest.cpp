// The company-register client against the loopback test server: the requests it sends, the
// replies it reads, the failures it raises and TLS.
#include "forms/register/uServiceRegistre.h"

#include <string>
#include <utility>
#include <vector>

#include <QtCore/QByteArray>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "forms/register/testing/CertificatsTest.h"
#include "forms/register/testing/MessagesRegistreTest.h"
#include "forms/register/testing/ServeurHttpTest.h"
#include "forms/register/tests/RegistreTest.h"
#include "shell/core/uRegistreTorva.h"

namespace karvelon {

namespace {

using namespace std::chrono_literals;
using testing::EntrepriseTest;
using ::testing::HasSubstr;
using testing::TReponseHttp;
using testing::TServeurHttpTest;

constexpr const char* kNamespaceSoap = "http://schemas.xmlsoap.org/soap/envelope/";

// The namespace of an element, from the xmlns attributes of it and its ancestors.
std::string NamespaceDe(pugi::xml_node element) {
    // The prefix decides which attribute to look for: "soapenv:Envelope" needs "xmlns:soapenv", a
    // name without a colon needs "xmlns". The walk starts at the element itself, so the nearest
    // declaration wins, as XML scoping demands.
    const std::string nom = element.name();
    const auto deuxPoints = nom.find(':');
    const std::string attribut = deuxPoints == std::string::npos ? "xmlns" : "xmlns:" + nom.substr(0, deuxPoints);
    for (pugi::xml_node n = element; n; n = n.parent())
        if (const pugi::xml_attribute a = n.attribute(attribut.c_str()))
            return a.value();
    // Reached when no ancestor declares the prefix, and also for a null node, whose loop does not
    // run once.
    return {};
}

std::string NomLocal(pugi::xml_node element) {
    const std::string nom = element.name();
    // Without a colon, find returns npos, and npos + 1 wraps to 0, so the whole name is kept. With
    // "soapenv:Body" the colon is at 7 and the result starts at 8: "Body".
    return nom.substr(nom.find(':') + 1);
}

// What a request's body holds: the element in the body, its namespace, and its children as
// "name=text", with "{namespace}" before a child's name when it has one.
struct TCorpsRequete {
    int ElementsDansCorps = 0;
    std::string Element;
    std::string Namespace;
    std::vector<std::string> Champs;
};

// Text that does not parse, or whose root is not a SOAP envelope, gives the default result with 0
// elements and empty strings. The caller's expectations then fail with a readable difference
// instead of the helper stopping the test.
TCorpsRequete LitCorps(const std::string& xml) {
    pugi::xml_document document;
    TCorpsRequete lu;
    if (!document.load_string(xml.c_str()))
        return lu;
    const pugi::xml_node enveloppe = document.document_element();
    if (NomLocal(enveloppe) != "Envelope" || NamespaceDe(enveloppe) != kNamespaceSoap)
        return lu;
    // Body is looked up under the envelope's own prefix: "soapenv:Envelope" leads to
    // "soapenv:Body". With no prefix, npos + 1 is 0, the kept part is empty and the path is plain
    // "Body".
    const pugi::xml_node corps = enveloppe.first_element_by_path(
        (std::string(enveloppe.name()).substr(0, std::string(enveloppe.name()).find(':') + 1) + "Body").c_str());
    pugi::xml_node element;
    // Counts each element in the body but keeps the first, so a test can tell one element from
    // several. If there is none, the node stays null, and pugixml then yields empty names and no
    // children.
    for (pugi::xml_node enfant : corps.children())
        if (enfant.type() == pugi::node_element && ++lu.ElementsDansCorps == 1)
            element = enfant;
    lu.Element = NomLocal(element);
    lu.Namespace = NamespaceDe(element);
    for (pugi::xml_node champ : element.children()) {
        // An inherited default namespace counts too, so a child without a prefix still gets
        // "{...}" if an ancestor sets a non-empty xmlns.
        const std::string ns = NamespaceDe(champ);
        lu.Champs.push_back((ns.empty() ? "" : "{" + ns + "}") + champ.name() + "=" + champ.text().get());
    }
    return lu;
}

using ServiceRegistreTest = RegistreTest;

TEST_F(ServiceRegistreTest, CompanyDataIsOnePostOfTheSirenAndFillsTheEightFields) {
    TServeurHttpTest serveur({Reponse(testing::ReponseDonneesEntreprise(EntrepriseTest()))});

    EXPECT_EQ(Donnees(serveur.Adresse()), EntrepriseTest());

    const auto requetes = serveur.Requetes();
    ASSERT_EQ(requetes.size(), 1u);
    EXPECT_EQ(requetes[0].Methode, "POST");
    EXPECT_EQ(requetes[0].Chemin, "/axis2/services/torva");
    // The double quotes are part of the header's value, so they are compared as well.
    EXPECT_EQ(requetes[0].Entete("SOAPAction"), "\"urn:getDonneesEntreprise\"");
    EXPECT_EQ(requetes[0].Entete("Content-Type"), "text/xml; charset=utf-8");
    const TCorpsRequete corps = LitCorps(requetes[0].Corps);
    EXPECT_EQ(corps.ElementsDansCorps, 1);
    EXPECT_EQ(corps.Element, "donneesEntrepriseArgs");
    EXPECT_EQ(corps.Namespace, "urn:types:torva");
    // There is no "{...}" before siren: the field must be unqualified although its parent element
    // is in a namespace. Comparing the whole vector also excludes extra fields.
    EXPECT_EQ(corps.Champs, std::vector<std::string>{"siren=123456789"});
}

TEST_F(ServiceRegistreTest, TheNotFoundReplyComesBackAsItIs) {
    // The other six fields keep their defaults. Such a record, with a name that merely repeats the
    // number, is returned as data and raises no error.
    TDonneesEntrepriseGreco inconnue;
    inconnue.siren = "123456789";
    inconnue.raisonSociale = "Raison sociale 123456789";
    TServeurHttpTest serveur({Reponse(testing::ReponseDonneesEntreprise(inconnue))});

    EXPECT_EQ(Donnees(serveur.Adresse()), inconnue);
}

TEST_F(ServiceRegistreTest, TheNamespaceSettingIsReadAtEachCall) {
    const std::string reponse = testing::ReponseDonneesEntreprise(EntrepriseTest());
    TServeurHttpTest serveur({Reponse(reponse), Reponse(reponse), Reponse(reponse)});
    // One client object serves all three calls, so a namespace read only at construction would
    // show up as three equal values below.
    TServiceGrecoSoap service(options);

    SetNamespaceGreco("urn:registre.example:torva");
    service.GetDonneesEntreprise(serveur.Adresse(), "123456789");
    SetNamespaceGreco("pas-une-urn");
    service.GetDonneesEntreprise(serveur.Adresse(), "123456789");
    SetNamespaceGreco("");
    service.GetDonneesEntreprise(serveur.Adresse(), "123456789");

    std::vector<std::string> namespaces;
    for (const auto& requete : serveur.Requetes())
        namespaces.push_back(LitCorps(requete.Corps).Namespace);
    // "types:" goes in after a leading "urn:", a value without that start is sent unchanged, and
    // an empty setting gives the default namespace.
    EXPECT_EQ(namespaces,
              (std::vector<std::string>{"urn:types:registre.example:torva", "pas-une-urn", "urn:types:torva"}));
}

TEST_F(ServiceRegistreTest, LicenceCopyValidationSendsItsFourFieldsInOrderAndReturnsTheResult) {
    // The replies are served in script order: the first call gets the text, the second the empty
    // result.
    TServeurHttpTest serveur({Reponse(testing::ReponseValidationLicenceCopie("Copie valide")),
                              Reponse(testing::ReponseValidationLicenceCopie(""))});
    TServiceGrecoSoap service(options);

    EXPECT_EQ(service.GetValidationLicenceCopie(serveur.Adresse(), "123456789", "2015/11/0001234", "12", 6),
              "Copie valide");
    // An empty result is a valid answer and must come back as an empty string, not raise an error.
    EXPECT_EQ(service.GetValidationLicenceCopie(serveur.Adresse(), "123456789", "X", "1", 5), "");

    const auto requetes = serveur.Requetes();
    ASSERT_EQ(requetes.size(), 2u);
    EXPECT_EQ(requetes[0].Entete("SOAPAction"), "\"urn:getValidationLicenceCopie\"");
    const TCorpsRequete corps = LitCorps(requetes[0].Corps);
    EXPECT_EQ(corps.Element, "validationLicenceCopieArgs");
    EXPECT_EQ(corps.Namespace, "urn:types:torva");
    // The vectors are compared in order, so this fixes the order of the fields in the message as
    // well as their text; the number 6 travels as "6".
    EXPECT_EQ(corps.Champs,
              (std::vector<std::string>{"siren=123456789", "numero=2015/11/0001234", "copie=12", "typeLicence=6"}));
}

TEST_F(ServiceRegistreTest, AReplyOfExactlyTheSizeCapIsRead) {
    std::string corps = testing::ReponseDonneesEntreprise(EntrepriseTest());
    // The padding brings the body to the cap itself, the largest size still accepted;
    // Surdimensionnee adds one more byte for the refusal. White space is allowed after the root
    // element, so the document stays well formed.
    corps.resize(kTailleMaxReponseGreco, ' ');  // white space after the root element
    TServeurHttpTest serveur({Reponse(corps)});

    EXPECT_EQ(Donnees(serveur.Adresse()), EntrepriseTest());
}

TEST_F(ServiceRegistreTest, ACompressedReplyIsReadDecoded) {
    const QByteArray corps = QByteArray::fromStdString(testing::ReponseDonneesEntreprise(EntrepriseTest()));
    // qCompress puts a four-byte length before the zlib stream. HTTP's deflate coding is the zlib
    // stream alone, so those four bytes are cut off.
    testing::TReponseHttp reponse = Reponse(qCompress(corps, 9).mid(4).toStdString());
    reponse.Entetes = {{"Content-Encoding", "deflate"}};
    TServeurHttpTest serveur({reponse});

    EXPECT_EQ(Donnees(serveur.Adresse()), EntrepriseTest());
}

struct TCasEchec {
    const char* Nom;
    TReponseHttp Reponse;
    TErreurRegistre Type;
    // Compared as the start of the error's text, so a case may stop before a detail that depends
    // on the parser, as "malformed body" does.
    std::string Texte;
    // The deadline given to the client. The default leaves ample time; the two slow cases set a
    // shorter one so that it runs out.
    std::chrono::milliseconds Delai = 20s;
};

TReponseHttp Statut(int statut, const char* raison, std::string corps, const char* type = "text/xml; charset=utf-8") {
    TReponseHttp reponse;
    reponse.Statut = statut;
    reponse.Raison = raison;
    reponse.Corps = std::move(corps);
    reponse.TypeContenu = type;
    return reponse;
}

// The reply with one member changed.
template <class T, class V>
TReponseHttp Avec(TReponseHttp reponse, T TReponseHttp::*membre, V valeur) {
    // T and V are separate types so that a value need only be assignable to the member: 1s, in
    // seconds, fits ParOctet, in milliseconds.
    reponse.*membre = std::move(valeur);
    return reponse;
}

std::string Surdimensionnee() {
    std::string corps = testing::ReponseDonneesEntreprise(EntrepriseTest());
    // One byte over the cap. The same body is sent with and without a length, so the refusal is
    // tested both on the announced size and on the bytes as they arrive.
    corps.resize(kTailleMaxReponseGreco + 1, ' ');
    return corps;
}

// A reply body compressed for "Content-Encoding: deflate" that inflates far beyond what the
// compressed size lets expect: Qt stops decoding it.
std::string Bombe(std::size_t taille) {
    // Deflate shrinks a run of one byte about a thousandfold, so 64 MiB of spaces travel as some
    // 64 KiB. That is well under the 1024 Kio cap, so the size of the compressed body alone would
    // not get it refused.
    const QByteArray zlib = qCompress(QByteArray(static_cast<qsizetype>(taille), ' '), 9);
    return zlib.mid(4).toStdString();  // without qCompress's length prefix
}

// Each case pairs a scripted reply with the error type and text it must raise. The deadline texts
// show whole seconds, rounded up: 1s reads "1 seconde", 1500ms reads "2 secondes". With a byte a
// second, data keeps arriving, so that case shows that the deadline covers the whole reply and
// does not restart with each byte.
std::vector<TCasEchec> CasEchec() {
    // A valid reply that several cases spoil in one way each: cut in half it leaves elements
    // unclosed, held back or slowed it arrives too late.
    const std::string entreprise = testing::ReponseDonneesEntreprise(EntrepriseTest());
    // The document type must stand between the XML declaration and the root element. The "document
    // type" case therefore drops this many characters from the start of the valid reply, which
    // must begin with a declaration of the same length.
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    return {
        {"500 with a torvaFault",
         Statut(500, "Internal Server Error", testing::ReponseFaute("Erreur", "SIREN inconnu")), TErreurRegistre::Faute,
         "Le registre des entreprises a renvoyé une erreur : SIREN inconnu"},
        {"fault with a faultstring only", Statut(500, "Internal Server Error", testing::ReponseFaute("Base fermée")),
         TErreurRegistre::Faute, "Le registre des entreprises a renvoyé une erreur : Base fermée"},
        {"404", Statut(404, "Not Found", "<html><body>Introuvable</body></html>", "text/html"), TErreurRegistre::Http,
         "Le registre des entreprises a répondu par l'erreur HTTP 404 Not Found"},
        {"302 elsewhere",
         Avec(Statut(302, "Found", ""), &TReponseHttp::Entetes,
              decltype(TReponseHttp::Entetes){{"Location", "/axis2/services/ailleurs"}}),
         TErreurRegistre::Http, "Le registre des entreprises a répondu par l'erreur HTTP 302 Found"},
        {"malformed body", Statut(200, "OK", entreprise.substr(0, entreprise.size() / 2)),
         TErreurRegistre::ReponseInvalide, "La réponse du registre des entreprises est illisible : "},
        {"not an envelope", Statut(200, "OK", "<html><body>Bonjour</body></html>"), TErreurRegistre::ReponseInvalide,
         "La réponse du registre des entreprises est illisible : ce n'est pas une enveloppe SOAP"},
        {"no expected element", Statut(200, "OK", testing::ReponseValidationLicenceCopie("Copie valide")),
         TErreurRegistre::ElementAbsent,
         "La réponse du registre des entreprises ne contient pas l'élément donneesEntreprise"},
        {"closed connection", Avec(TReponseHttp{}, &TReponseHttp::FermeSansReponse, true), TErreurRegistre::Transport,
         "Le registre des entreprises est injoignable : la connexion a été fermée sans réponse"},
        {"slower than the deadline", Avec(Statut(200, "OK", entreprise), &TReponseHttp::AttendLiberation, true),
         TErreurRegistre::Delai, "Le registre des entreprises n'a pas répondu dans le délai de 1 seconde", 1s},
        {"a byte a second", Avec(Statut(200, "OK", entreprise), &TReponseHttp::ParOctet, 1s), TErreurRegistre::Delai,
         "Le registre des entreprises n'a pas répondu dans le délai de 2 secondes", 1500ms},
        {"document type",
         Statut(200, "OK", declaration + "<!DOCTYPE Envelope>" + entreprise.substr(declaration.size())),
         TErreurRegistre::ReponseInvalide,
         "La réponse du registre des entreprises est illisible : elle contient une déclaration de type de document"},
        {"entity declaration",
         Statut(200, "OK",
                declaration + "<!DOCTYPE soapenv:Envelope [<!ENTITY nom \"Bombe\">]>" +
                    testing::Enveloppe("<ns1:donneesEntreprise xmlns:ns1=\"urn:x\"><raisonSociale>&nom;</raisonSociale>"
                                       "</ns1:donneesEntreprise>")),
         TErreurRegistre::ReponseInvalide,
         "La réponse du registre des entreprises est illisible : elle contient une déclaration de type de document"},
        // Refused on its announced length: its body is held back until the server's end.
        {"over 1 MiB with its length", Avec(Statut(200, "OK", Surdimensionnee()), &TReponseHttp::RetientCorps, true),
         TErreurRegistre::Taille, "La réponse du registre des entreprises dépasse la taille admise (1024 Kio)"},
        {"over 1 MiB without a length", Avec(Statut(200, "OK", Surdimensionnee()), &TReponseHttp::AvecLongueur, false),
         TErreurRegistre::Taille, "La réponse du registre des entreprises dépasse la taille admise (1024 Kio)"},
        {"compressed bomb",
         Avec(Statut(200, "OK", Bombe(64 << 20)), &TReponseHttp::Entetes,
              decltype(TReponseHttp::Entetes){{"Content-Encoding", "deflate"}}),
         TErreurRegistre::Transport, "Le registre des entreprises est injoignable : sa réponse n'a pas pu être décodée"},
    };
}

TEST_F(ServiceRegistreTest, EachFailingReplyRaisesOnceWithItsText) {
    for (const TCasEchec& cas : CasEchec()) {
        SCOPED_TRACE(cas.Nom);
        // A second reply would serve a followed redirect or a retry.
        TServeurHttpTest serveur({cas.Reponse, Reponse(testing::ReponseDonneesEntreprise(EntrepriseTest()))});
        // Set anew for each case, since the fixture's options last through the loop and a short
        // deadline would otherwise carry over.
        options.Delai = cas.Delai;
        try {
            Donnees(serveur.Adresse());
            ADD_FAILURE() << "no error";
        } catch (const EServiceGreco& erreur) {
            EXPECT_EQ(erreur.Type(), cas.Type);
            EXPECT_THAT(erreur.what(), ::testing::StartsWith(cas.Texte));
        }
        // A count of 1 also shows that the error came after the request had reached the server; an
        // address refused beforehand would leave 0.
        EXPECT_EQ(serveur.Requetes().size(), 1u);
    }
}

TEST_F(ServiceRegistreTest, AnEmptyAddressGoesToTheDevelopmentEndpoint) {
    TServeurHttpTest serveur({Reponse(testing::ReponseDonneesEntreprise(EntrepriseTest()))});
    options.AdresseDeveloppement = serveur.Adresse();

    EXPECT_EQ(Donnees(""), EntrepriseTest());
    ASSERT_EQ(serveur.Requetes().size(), 1u);
    EXPECT_EQ(serveur.Requetes()[0].Chemin, "/axis2/services/torva");
}

TEST_F(ServiceRegistreTest, TheDevelopmentEndpointWithoutAServerIsAConnectionError) {
    // Nothing listens on that port, so the connection is refused at once and the call ends without
    // using up its deadline.
    options.AdresseDeveloppement =
        "http://127.0.0.1:" + std::to_string(TServeurHttpTest::PortFerme()) + "/axis2/services/torva";
    try {
        Donnees("");
        FAIL() << "no error";
    } catch (const EServiceGreco& erreur) {
        EXPECT_EQ(erreur.Type(), TErreurRegistre::Transport);
        EXPECT_THAT(erreur.what(), HasSubstr("Le registre des entreprises est injoignable : "));
        // Only one word of the cause is checked, as the rest of its wording is not part of what
        // this test fixes.
        EXPECT_THAT(erreur.what(), HasSubstr("refused"));
    }
}

TEST_F(ServiceRegistreTest, AnAddressThatIsNotHttpIsRefusedBeforeAnyRequest) {
    // Another scheme, no scheme, no host, and a space in the host. No server is started, because
    // the address must be refused before a connection is tried.
    for (const char* adresse : {"ftp://127.0.0.1/axis2/services/torva", "127.0.0.1:8080", "http://", "http://a b/"}) {
        SCOPED_TRACE(adresse);
        try {
            Donnees(adresse);
            ADD_FAILURE() << "no error";
        } catch (const EServiceGreco& erreur) {
            EXPECT_EQ(erreur.Type(), TErreurRegistre::Transport);
            // The whole text is compared, so the address must be quoted as it was given. The type
            // is Transport, as for a failed connection; the text makes the difference.
            EXPECT_EQ(erreur.what(),
                      "L'adresse du registre des entreprises n'est pas valide : " + std::string(adresse));
        }
    }
}

TEST_F(ServiceRegistreTest, TlsVerifiesTheCertificateAndItsHostName) {
    // One authority issues the certificates of all three cases, so only trust and host name vary.
    // The first case fails for lack of trust although the name matches; the last fails on the name
    // although the authority is trusted.
    const testing::TAutoriteTest autorite;
    struct TCas {
        const char* Nom;
        const char* EmisPour;
        bool Confiance;
        bool Accepte;
    };
    for (const TCas& cas :
         {TCas{"system store only", "127.0.0.1", false, false}, TCas{"trusted", "127.0.0.1", true, true},
          TCas{"trusted, another host name", "localhost", true, false}}) {
        SCOPED_TRACE(cas.Nom);
        TServeurHttpTest serveur({Reponse(testing::ReponseDonneesEntreprise(EntrepriseTest()))},
                                 autorite.Emet(cas.EmisPour));
        // The options are shared by the cases; without this the authority added by one case would
        // still be trusted in the next.
        options.CertificatsConfiance.clear();
        if (cas.Confiance)
            options.CertificatsConfiance.push_back(autorite.CertificatPem());
        if (cas.Accepte) {
            EXPECT_EQ(Donnees(serveur.Adresse()), EntrepriseTest());
        } else {
            try {
                Donnees(serveur.Adresse());
                ADD_FAILURE() << "accepted";
            } catch (const EServiceGreco& erreur) {
                EXPECT_EQ(erreur.Type(), TErreurRegistre::Transport);
                EXPECT_THAT(erreur.what(), HasSubstr("SSL"));
            }
        }
        // The certificate is checked during the handshake, before any HTTP is sent, so a refusal
        // must leave no request recorded: the SIREN has not gone out.
        EXPECT_EQ(serveur.Requetes().size(), cas.Accepte ? 1u : 0u);
    }
}

}  // namespace
}  // namespace karvelon
