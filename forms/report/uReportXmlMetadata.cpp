#include "forms/report/uReportXmlMetadata.h"

#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "shell/core/uFichiersUtils.h"

namespace karvelon {

namespace {

// Element content: only "&" and "<" are escaped.
std::string Echappe(const std::string& texte) {
    std::string sortie;
    for (const char c : texte) {
        if (c == '&')
            sortie += "&amp;";
        else if (c == '<')
            sortie += "&lt;";
        else
            sortie += c;
    }
    return sortie;
}

std::string Ligne(const char* balise, const std::string& valeur) {
    return std::string("<") + balise + ">" + Echappe(valeur) + "</" + balise + ">\r\n";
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
