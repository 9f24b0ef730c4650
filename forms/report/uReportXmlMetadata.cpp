#include "forms/report/uReportXmlMetadata.h"

#include "model/framework/zemModelXml.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "shell/core/uFichiersUtils.h"

namespace karvelon {

namespace {

// Element content: "&" and "<" as entities, and the ">" that would close "]]>"; tab and line
// breaks as character references, so that the element stays on its line. A value holding a byte
// that XML 1.0 forbids is written as the control files write it: the element marked
// escaped="1", each such byte as \xHH and a backslash as \\.
std::string Ligne(const char* balise, const std::string& valeur) {
    const bool echappee = XmlTextNeedsEscape(valeur);
    const std::string texte = echappee ? XmlEscapeForbiddenBytes(valeur) : valeur;
    std::string contenu;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c == '&')
            contenu += "&amp;";
        else if (c == '<')
            contenu += "&lt;";
        else if (c == '>' && i >= 2 && texte.compare(i - 2, 2, "]]") == 0)
            contenu += "&gt;";
        else if (c == '\t' || c == '\n' || c == '\r')
            contenu += "&#" + std::to_string(static_cast<int>(c)) + ";";
        else
            contenu += c;
    }
    return std::string("<") + balise + (echappee ? " escaped=\"1\">" : ">") + contenu + "</" + balise + ">\r\n";
}

}  // namespace

TReportXmlMetadata::TReportXmlMetadata(std::string controlNumber, std::string reportType, std::string companyName,
                                       std::string controllerName, std::string xmlFileName,
                                       std::string driverName, std::string vehicleRegistration)
    : controlNumber_(std::move(controlNumber)), reportType_(std::move(reportType)),
      companyName_(std::move(companyName)), controllerName_(std::move(controllerName)),
      xmlFileName_(std::move(xmlFileName)), driverName_(std::move(driverName)),
      vehicleRegistration_(std::move(vehicleRegistration)) {}

std::string TReportXmlMetadata::Contenu() const {
    std::string texte = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<report>\r\n";
    texte += Ligne("controlnumber", controlNumber_);
    texte += Ligne("reporttype", reportType_);
    texte += Ligne("companyname", companyName_);
    texte += Ligne("controllername", controllerName_);
    if (!driverName_.empty())
        texte += Ligne("drivername", driverName_);
    if (!vehicleRegistration_.empty())
        texte += Ligne("vehicleregistration", vehicleRegistration_);
    texte += "</report>\r\n";
    return "\xFF\xFE" + platform::Utf8ToUtf16(texte, false);
}

void TReportXmlMetadata::SaveToFile() const { platform::WriteFileAtomic(CheminSysteme(xmlFileName_), Contenu()); }

void TEcrivainMetadonneesXml::Ecrit(const TMetadonneesRapport& m) {
    TReportXmlMetadata(m.NumeroControle, m.TypeRapport, m.Entreprise, m.ControleurNom, m.CheminXml, m.Conducteur,
                       m.Immatriculation)
        .SaveToFile();
}

}  // namespace karvelon
