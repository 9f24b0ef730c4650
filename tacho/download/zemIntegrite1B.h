#pragma once
// Record structure and integrity of a card or vehicle-unit download: states, period, owner kind,
// download date and holder objects, found by one walk over the file's bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tacho/download/zemCardIdent1B.h"
#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemIntegriteFichier.h"

namespace karvelon {

class TzemLecture;

enum TEtatStructureFichier : std::uint8_t { esfOk, esfError };
enum TEtatDonnees : std::uint8_t { edOk, edError };

// One record of a card file (EF) or one block of a vehicle-unit transfer.
class TEFFile {
public:
    std::uint16_t FID = 0;  // EF or block identifier; VU certificates as 0x7700 and 0x7800
    int Length = 0;
    bool HasData = false;
    bool HasSignature = false;
    // Marks of the card-reading side: the card hashes and signs the EF; the EF is read the
    // alternative way. Not used by the structure check.
    bool Signable = false;
    bool AlternativeRead = false;
    bool SignatureOk = false;
    std::vector<std::uint8_t> Data;
    std::vector<std::uint8_t> Signature;
};

// Owning list of EFs in file order.
class TListEF {
public:
    TEFFile* Add(std::unique_ptr<TEFFile> ef);
    // EListError for an index outside the list.
    TEFFile* GetEF(std::size_t index) const;
    // The first EF with that identifier, or nullptr.
    TEFFile* FindByFID(std::uint16_t fid) const;
    std::size_t Count() const { return items_.size(); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TEFFile>> items_;
};

class TIntegrite1B : public TIntegriteFichier {
public:
    // Parses at once. The bytes may be changed: a dropped 0x76 0x06 prefix, cut-off zero
    // padding, or a card download carried in a vehicle-unit transfer replacing the whole
    // content. The bytes are not kept. Nothing is raised: every failure ends in the states.
    TIntegrite1B(std::string fileName, std::vector<std::uint8_t>& stream,
                 bool verificationSignature);
    ~TIntegrite1B() override;
    TIntegrite1B(const TIntegrite1B&) = delete;
    TIntegrite1B& operator=(const TIntegrite1B&) = delete;

    const std::string& FileName() const { return fileName_; }
    TEtatStructureFichier EtatStructureFichier() const { return etatStructureFichier_; }
    TEtatDonnees EtatDonnees() const { return etatDonnees_; }
    bool FichierTronque() const { return fichierTronque_; }
    TDateTime FirstActivityDate() const { return firstActivityDate_; }
    TDateTime LastActivityDate() const { return lastActivityDate_; }
    TDateTime DownloadDate() const { return downloadDate_; }
    TDateTime GetFirstActivityDateLocal() const;
    TDateTime GetLastActivityDateLocal() const;
    TDateTime GetDownloadDateLocal() const;
    TTypeProprietaire TypeProprietaire() const { return typeProprietaire_; }
    const std::string& SignatureTXT() const { return signatureTXT_; }
    bool VerificationSignature() const { return verificationSignature_; }

    // Card objects, nullptr when their EF was not met.
    const TEF_ICC* EF_ICC() const { return efIcc_.get(); }
    const TCardAplicationIdentification* CardAplicationIdentification() const {
        return cardAplicationIdentification_.get();
    }
    const TCardIdentification* CardIdentification() const { return cardIdentification_.get(); }
    const TDriverCardHolderIdentification* DriverCardHolderIdentification() const {
        return driverCardHolderIdentification_.get();
    }
    const TWorkshopCardHolderIdentification* WorkshopCardHolderIdentification() const {
        return workshopCardHolderIdentification_.get();
    }
    const TCardDrivingLicenceInformation* CardDrivingLicenceInformation() const {
        return cardDrivingLicenceInformation_.get();
    }

    // Vehicle-unit identity from the overview.
    const std::string& VehicleIdentificationNumber() const { return vehicleIdentificationNumber_; }
    std::uint8_t VehicleRegistrationNation() const { return vehicleRegistrationNation_; }
    const std::string& VehicleRegistrationNumber() const { return vehicleRegistrationNumber_; }

    // 0x0002, 0x0005, 0x0501-0x050E, 0x0520-0x0522, 0xC100, 0xC108 and 0x7601-0x7606.
    static bool IsKnownEF(std::uint16_t fid);

    // Legal file names (styles 1 to 4; any other style leaves name unchanged).
    static void GetNomFichierCarte(int style, std::uint8_t nation, std::string& name,
                                   TDateTime date, const std::string& cardNumber,
                                   const std::string& firstNames, const std::string& surname);
    // Style 4 names the VIN read from the file, the others the VIN given.
    void GetNomFichierVU(int style, std::uint8_t nation, std::string& name, TDateTime date,
                         const std::string& vin, const std::string& registration) const;

private:
    class Cursor;
    enum class WalkEnd { Normal, Stopped };
    struct CardRecordHeader {
        std::uint16_t tag = 0;
        std::uint8_t appendix = 0;
        std::size_t length = 0;
    };

    void LoadFromStream(std::vector<std::uint8_t>& stream);
    void ParseCardFile(std::vector<std::uint8_t>& stream);
    WalkEnd WalkCardRecords(std::vector<std::uint8_t>& stream, TListEF& efs);
    bool ReadCardRecordHeader(Cursor& cursor, CardRecordHeader& header);
    WalkEnd ReadCardRecord(Cursor& cursor, std::uint16_t tag, std::size_t length);
    WalkEnd ReadIdentification(Cursor& cursor, std::size_t length);
    WalkEnd ReadActivityPeriod(Cursor& cursor);
    void ReadCompanyPeriod(Cursor& cursor);
    void SetCardDownloadDate();
    void ParseVUFile(std::vector<std::uint8_t>& stream);
    void WalkVuBlock(Cursor& cursor, std::uint16_t tag, TListEF& blocks);
    void ReadVuOverview(Cursor& cursor);
    void ReadVuDay(Cursor& cursor);
    // Certificate and signature checks, run when verificationSignature is set.
    void CheckCardSignatures(const TListEF& efs);
    void CheckVUSignatures(const TListEF& blocks);

    std::string fileName_;
    bool verificationSignature_ = false;
    TEtatStructureFichier etatStructureFichier_ = esfOk;
    TEtatDonnees etatDonnees_ = edOk;
    bool fichierTronque_ = false;
    TDateTime firstActivityDate_;
    TDateTime lastActivityDate_;
    TDateTime downloadDate_;
    TTypeProprietaire typeProprietaire_ = tpInconnu;
    std::string signatureTXT_;
    std::unique_ptr<TEF_ICC> efIcc_;
    std::unique_ptr<TCardAplicationIdentification> cardAplicationIdentification_;
    std::unique_ptr<TCardIdentification> cardIdentification_;
    std::unique_ptr<TDriverCardHolderIdentification> driverCardHolderIdentification_;
    std::unique_ptr<TWorkshopCardHolderIdentification> workshopCardHolderIdentification_;
    std::unique_ptr<TCardDrivingLicenceInformation> cardDrivingLicenceInformation_;
    std::string vehicleIdentificationNumber_;
    std::uint8_t vehicleRegistrationNation_ = 0;
    std::string vehicleRegistrationNumber_;
};

// The 1B integrity object the reading keeps, or nullptr (none, or another kind).
const TIntegrite1B* GetIntegrite1B(const TzemLecture& lecture);

}  // namespace karvelon
