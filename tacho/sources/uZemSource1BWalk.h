#pragma once
// The raw-data walk of a card or vehicle-unit download over the card and vehicle-unit
// description: it copies each elementary file it meets into the structure's data MF with its
// bytes and signature, registers the certificates the download carries and, on request, checks
// the signature of every signed file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tacho/sources/uZem1BStruct.h"

namespace karvelon {

class TCertificat1B;

class TzemWalk1B {
public:
    // Walks structure.Stream(), which must be set for Run.
    TzemWalk1B(T1BStruct& structure, bool verificationSignature)
        : structure_(structure), verificationSignature_(verificationSignature) {}

    // Detects the file type, walks the records from the start and checks the signatures when
    // asked. False when there is no stream, when the description lacks the file type or a
    // record's file, or on any other error outside a record's bytes. A read that meets the end
    // of the download, or a record whose bytes cannot be laid out, ends the record loop.
    bool Run();

    // The holder's first names, a blank and the surname, when an Identification EF was met.
    const std::optional<std::string>& Identifiant() const { return identifiant_; }
    // What the certificate list returned for the card's (or vehicle unit's) certificate and the
    // member-state certificate; nullptr when the download carried none.
    TCertificat1B* CardCertificate() const { return cardCertificate_; }
    TCertificat1B* MemberStateCertificate() const { return memberStateCertificate_; }

private:
    TBufferMemoire& Stream() const { return *structure_.Stream(); }
    void DetectFileType();
    void WalkRecords();
    std::uint16_t Resynchronise();
    void CardRecord(std::uint16_t tag);
    void AfterCardData(std::uint16_t tag, TXMLEFType& ef);
    void CountCertificateEF();
    void LoadCardCertificates();
    void VuBlock(std::uint16_t tag);
    void ReadVuPieces(std::uint16_t tag, TXMLEFType& ef, std::vector<std::uint8_t>& block);
    void LoadVuCertificates(std::span<const std::uint8_t> block);
    void SetCertificates(TCertificat1B* card, TCertificat1B* memberState);
    // The data EF of the tag, created from the description when asked; nullptr when missing
    // and not asked. EZEMException when the description lacks it.
    TXMLEFType* DataEF(std::uint16_t tag, bool create);
    void CheckSignatures();

    T1BStruct& structure_;
    bool verificationSignature_;
    std::optional<std::string> identifiant_;
    TCertificat1B* cardCertificate_ = nullptr;
    TCertificat1B* memberStateCertificate_ = nullptr;
};

// The bytes a file's signature covers: its data over its description size, less the trailing
// signature of a vehicle-unit block and less the two certificates of the overview block.
std::span<const std::uint8_t> SignedBytes1B(TXMLEFType& ef);

}  // namespace karvelon
