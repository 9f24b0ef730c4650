#pragma once
// One decoded structure of a card or vehicle-unit download: the parsed description, the data MF
// that a walk fills with the EFs it meets, and what the walk found of the certificates.
#include <cstdint>
#include <memory>
#include <ostream>

#include <pugixml.hpp>

#include "tacho/download/zemIntegrite1B.h"
#include "tacho/sources/zemXML1B.h"

namespace karvelon {

class TBufferMemoire;

// File types: the card type of the application identification, or the vehicle unit.
constexpr std::uint8_t kFileType1BUnknown = 0;
constexpr std::uint8_t kFileType1BVehicleUnit = 6;

class T1BStruct {
public:
    // Parses the built-in description.
    T1BStruct();
    ~T1BStruct();
    T1BStruct(const T1BStruct&) = delete;
    T1BStruct& operator=(const T1BStruct&) = delete;

    // Structure report of the download, set by the file source; nullptr before.
    const TIntegrite1B* Integrite() const { return integrite_.get(); }
    void SetIntegrite(std::unique_ptr<TIntegrite1B> integrite) { integrite_ = std::move(integrite); }

    TXMLMFType& DescriptionMF() { return *descriptionMF_; }
    // Empty until a walk adds DFs and EFs to it.
    TXMLMFType& DataMF() { return dataMF_; }

    // The download being walked (not owned); set only while a walk runs.
    TBufferMemoire* Stream() const { return stream_; }
    void SetStream(TBufferMemoire* stream) { stream_ = stream; }

    bool IsVehicleUnit() const { return FileType == kFileType1BVehicleUnit; }

    // Writes a new document whose root is "source" into the stream; true when written.
    bool ExportXMLOut(std::ostream& stream);
    // The root of the last document written; empty before.
    pugi::xml_node OutputRoot() const { return outputRoot_; }

    std::uint8_t FileType = kFileType1BUnknown;  // 0, card type 1 to 4, or 6
    int CertificateEFCount = 0;                  // card and CA certificate EFs met by the walk
    bool CACertificateOk = false;
    bool CardCertificateOk = false;
    // The data EFs C100 and C108 of a card walk (links into the data MF).
    TXMLEFType* CardCertificateEF = nullptr;
    TXMLEFType* CACertificateEF = nullptr;

private:
    std::unique_ptr<TIntegrite1B> integrite_;
    std::unique_ptr<TXMLMFType> descriptionMF_;
    TXMLMFType dataMF_;
    TBufferMemoire* stream_ = nullptr;
    pugi::xml_document output_;
    pugi::xml_node outputRoot_;
};

}  // namespace karvelon
