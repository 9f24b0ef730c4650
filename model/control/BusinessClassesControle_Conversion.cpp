// Stored readings back into engine readings.
#include <sstream>

#include "model/control/BusinessClassesControle.h"
#include "tacho/download/zemEtatSignature.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemBase64.h"

namespace karvelon {

namespace {

// ModeZIP of the control of a driver, a vehicle or a company card; off for any other owner.
bool ModeArchive(TControlable* owner) {
    TControle* controle = nullptr;
    // A dynamic_cast of a null owner gives null, so a reading without an owner goes through all
    // three tests and ends with archive mode off.
    if (auto* conducteur = dynamic_cast<TConducteur*>(owner)) controle = conducteur->GetrControle();
    else if (auto* vehicule = dynamic_cast<TVehicule*>(owner)) controle = vehicule->GetrControle();
    else if (auto* carte = dynamic_cast<TCarteEntreprise*>(owner)) controle = carte->GetrControle();
    return controle != nullptr && controle->GetModeZIP();
}

std::string DecodeTexte(const std::string& base64) {
    // A decoding error is not caught here; ConvertData catches it and traces it.
    const std::vector<std::uint8_t> bytes = DecodeBase64(base64);
    return std::string(bytes.begin(), bytes.end());
}

void Trace(const std::string& what, const std::string& fileName, const char* error) {
    ZemDebugOutput("ConvertData " + what + " " + fileName + ": " + error);
}

}  // namespace

bool TLecture::EstSourceBinaire(std::string_view sourceType) {
    // The match is exact and case-sensitive. Every other source type takes the XML branch of
    // ConvertData.
    for (const char* code : {"CF", "CC", "EF", "EC", "TF", "TT"})
        if (sourceType == code) return true;
    return false;
}

// Refills an engine reading from the stored data, through the binary source or the XML reader
// depending on the source type. Errors during decoding and filling are traced and not passed on,
// so a normal return does not prove that the reading was filled.
void TLecture::ConvertData(const std::string& dataBinary, TzemLecture* lecture, TzemAnalyse* analyse) {
    const std::string sourceType = GetSourceType();
    const std::string fileName = GetFileName();
    if (lecture != nullptr) lecture->SetSourceType(sourceType);
    std::stringstream stream;
    if (EstSourceBinaire(sourceType)) {
        try {
            // In archive mode dataBinary is ignored and the entry named like the file is read
            // instead; an entry that is not found gives an empty stream.
            if (ModeArchive(GetrConducteur())) stream.str(Shell().ExtractEntreeArchive(fileName).value_or(""));
            else stream.str(DecodeTexte(dataBinary));
            TzemSourceManager* manager = analyse != nullptr ? analyse->GetzemSourceManager() : nullptr;
            TzemSource1bFile* source = manager != nullptr ? manager->FindSource1bFile() : nullptr;
            if (source != nullptr && lecture != nullptr) {
                const std::string signature = Getsignature();
                // The source belongs to the analysis manager and is given a pointer to a local
                // stream. It must be cleared on both ways out, after success and in the catch
                // below, or it would dangle once this method returns.
                source->BinaryStream = &stream;
                source->binaryFileName = fileName;
                source->TypeSourceBinaire = tsbStream;
                // The signature is checked again when the stored result is empty or malformed; a
                // well-formed one is reused.
                source->VerificationSignature = signature.empty() || !IsSignatureTXTWellFormed(signature);
                TDateTime dateRef = 0;
                // A card decoded at its import with its download date is decoded with it again.
                const TDateTime dateLecture = GetDateLecture();
                try {
                    analyse->FillLecture(*source, *lecture, dateRef, dateLecture, dateLecture > 0);
                } catch (...) {
                    source->BinaryStream = nullptr;
                    // Rethrown so that the outer handlers trace the error once the pointer is
                    // cleared.
                    throw;
                }
                source->BinaryStream = nullptr;
                // A new, different signature result is saved in this stored reading. Otherwise the
                // stored one is copied to the engine reading, so both agree afterwards.
                if (!lecture->SignatureTXT.empty() && lecture->SignatureTXT != signature)
                    Setsignature(lecture->SignatureTXT);
                else lecture->SignatureTXT = signature;
            }
        } catch (const std::exception& e) {
            Trace(sourceType, fileName, e.what());
        } catch (...) {
            Trace(sourceType, fileName, "unknown error");
        }
    } else {
        try {
            stream.str(DecodeTexte(dataBinary));
            if (analyse != nullptr && lecture != nullptr) analyse->FillLectureXML(nullptr, stream, lecture);
        } catch (const std::exception& e) {
            Trace(sourceType, fileName, e.what());
        } catch (...) {
            Trace(sourceType, fileName, "unknown error");
        }
    }
    // Set a second time so that the stored source type holds whatever the filling did to it, and
    // after a traced error too.
    if (lecture != nullptr) lecture->SetSourceType(sourceType);
}

}  // namespace karvelon
