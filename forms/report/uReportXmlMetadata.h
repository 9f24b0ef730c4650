#pragma once
// The XML file that describes a saved report for the service's document handling: UTF-16 little
// endian with its byte-order mark, lines ended by CR LF.
#include <string>

#include "shell/forms/uServicesRapports.h"

namespace karvelon {

class TReportXmlMetadata {
public:
    TReportXmlMetadata(std::string controlNumber, std::string reportType, std::string companyName,
                       std::string controllerName, std::string xmlFileName, std::string driverName,
                       std::string vehicleRegistration);
    // The file's bytes.
    std::string Contenu() const;
    // Replaces the file named XmlFileName whole or not at all; file errors are raised.
    void SaveToFile() const;

private:
    std::string controlNumber_, reportType_, companyName_, controllerName_, xmlFileName_, driverName_,
        vehicleRegistration_;
};

// The runner's writer: the controller's name is the control's Controleur_Nom.
class TEcrivainMetadonneesXml final : public IEcrivainMetadonneesRapport {
public:
    void Ecrit(const TMetadonneesRapport& metadonnees) override;
};

// The outside PDF printer program is not driven here: the runner writes its own PDF.
inline bool IsPdfCreatorAvailable() { return false; }

}  // namespace karvelon
