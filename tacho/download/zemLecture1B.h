#pragma once
// Decoder of first-generation card downloads and vehicle-unit transfers into the events of a
// reading. Card decoding and the signature check are in zemLecture1B.cpp, the vehicle-unit
// blocks in zemLecture1BVU.cpp.
//
// Malformed content never raises: decoding stops or skips, the events made so far stay in the
// result list, and the damage shows in the signature report.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tacho/download/zemBufferMemoire.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

// One EF of a card file or one block of a vehicle-unit transfer met while decoding.
struct TEFFileLecture1B {
    int Identifier = 0;
    bool HasSignature = false;
    std::size_t DataPosition = 0;
    std::size_t DataLength = 0;
    std::size_t SignaturePosition = 0;
    std::size_t SignatureLength = 0;
    bool SignatureCorrect = false;
    std::string StatusLine;  // its line of the signature report, once checked
};

// Owning list of the EFs and blocks, in the order met.
class TEFFileList {
public:
    TEFFileLecture1B* Add(int identifier);
    // The first entry with the identifier; nullptr for none and for a negative identifier.
    TEFFileLecture1B* FindByFID(int identifier) const;
    TEFFileLecture1B* GetItem(std::size_t index) const;  // EListError outside the list
    std::size_t GetCount() const { return items_.size(); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TEFFileLecture1B>> items_;
};

// Memory stream whose reads wrap at its end (the cyclic activity buffer of a card).
class TCircularStream {
public:
    explicit TCircularStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::size_t Size() const { return bytes_.size(); }
    std::size_t Position() const { return position_; }
    // Outside the stream: position 0.
    void SetPosition(std::size_t position) { position_ = position < Size() ? position : 0; }
    // Up to count bytes into dest; the read wraps past the end. Returns the number read.
    std::size_t Read(std::uint8_t* dest, std::size_t count);
    // Big-endian value of 1 to 4 bytes; at the end of the stream the read starts again at 0.
    std::uint32_t ReadCircularValue(std::size_t byteCount);

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// Texts of the decoded records, as UTF-8: a code-page byte then n - 1 bytes of text, trimmed;
// the printable form keeps only the bytes 0x20-0x7E and 0x80-0xFE.
std::string ReadCodePageText(TBufferMemoire& buffer, std::size_t n);
std::string ReadPrintableCodePageText(TBufferMemoire& buffer, std::size_t n);
// "yyyy/mm/dd hh:nn:ss".
std::string FormatDateTime1B(TDateTime date);
// Activity of a card or vehicle-unit activity-change word (bits 11-12).
TActiviteType ActivityOfBits1B(std::uint16_t word);

class TZEMLecture1B {
public:
    static constexpr std::uint8_t kCardTypeVU = 6;

    TZEMLecture1B();
    ~TZEMLecture1B();
    TZEMLecture1B(const TZEMLecture1B&) = delete;
    TZEMLecture1B& operator=(const TZEMLecture1B&) = delete;

    // Loads the whole stream and decodes it; checks the certificates and signatures when asked.
    void Decode(std::istream& stream, bool checkSignatures);
    void Decode(std::span<const std::uint8_t> bytes, bool checkSignatures);

    // The source-specific information of the last decoding, handed over (nullptr afterwards).
    std::unique_ptr<TsourceSpecificInfo> ExtractSourceSpecificInfo();

    // Every decoded event; the caller moves or copies them into the reading.
    TEventList& GetEvents() { return events_; }
    const std::string& SignatureTXT() const { return signatureTXT_; }
    const std::string& VIN() const { return vin_; }
    std::uint8_t CardType() const { return cardType_; }
    TDateTime DownloadDate() const { return downloadDate_; }
    const TEFFileList& EFList() const { return efList_; }

    // The reading every activity refers to (not owned); set before decoding.
    TzemLecture* Lecture = nullptr;

    // Checks the certificates of the two entries and the signature of every other entry, and
    // writes the signature report.
    void CheckCardSignatures(int caCertificate, int cardCertificate);
    // The entry of the identifier, made when missing.
    TEFFileLecture1B* GetOrAddEF(int identifier);

private:
    // Temporary lists of one decoding. They own their events until the hand-over; the
    // identities of those events are shared through each list's own identity list, which moves
    // into the result list with them.
    struct TTempLists {
        TEventList cardIW{true};
        TEventList vehiclesUsed{true};
        TEventList places{true};
        // The vehicle-unit days repeat records: those met, to keep one of each.
        TEqualEventIndex cardIWMet;
        TEqualEventIndex placesMet;
    };
    // What the card's activity changes say is under way: the last kept change's activity, card
    // state, crew flag and slot.
    struct TEtatEnCours {
        TActiviteType Activite = atInconnu;
        std::uint8_t EtatCarte = 0;
        bool Equipage = false;
        std::int32_t Slot = 0;
        bool operator==(const TEtatEnCours&) const = default;
    };

    void DecodeData(bool checkSignatures);
    // ---- cards ----
    void DecodeCardData(bool checkSignatures);
    void DecodeCardEF(std::uint16_t tag, std::size_t start, std::size_t length);
    void DecodeICC(TBufferMemoire& r);
    void DecodeIC(TBufferMemoire& r);
    void DecodeApplicationIdentification(TBufferMemoire& r);
    void DecodeIdentification(TBufferMemoire& r);
    void DecodeDrivingLicence(TBufferMemoire& r);
    void DecodeLastControl(TBufferMemoire& r);
    void DecodeCardDownload(TBufferMemoire& r, std::size_t length);
    void DecodeEventsFaults(TBufferMemoire& r, bool faults);
    void DecodeVehiclesUsed(TBufferMemoire& r);
    void DecodePlaces(TBufferMemoire& r, std::size_t length);
    void DecodeSpecificConditions(TBufferMemoire& r, std::size_t length);
    void DecodeActivityRecords(TBufferMemoire& r, bool company);
    void DecodeDriverActivity(TBufferMemoire& r);
    void DecodeDailyActivityRecord(TCircularStream& stream, std::size_t& consumed,
                                   std::size_t structureLength);
    static TEtatEnCours EtatOf(const TEventActivite& activite);
    bool OpensDailyRecord(const TEventActivite& activite) const;
    void JoinVehiclesUsed();
    void HandOverTempLists();
    // End of a card or VU decoding: the signature report when asked (certificates of the two
    // entries), the insertion records linked, the vehicles joined, the temporary lists handed over.
    void FinishDecoding(bool checkSignatures, int caCertificate, int cardCertificate);
    // ---- vehicle units ----
    void DecodeVUData(bool checkSignatures);
    void DecodeVuBlock(std::uint16_t tag);
    void DecodeVuOverview();
    void DecodeVuActivities();
    void DecodeVuCardIWRecords(TDateTime day, std::int32_t midnightOdometer);
    void DecodeVuPlaces();
    void DecodeVuEventsAndFaults();
    void DecodeVuDetailedSpeed();
    void DecodeVuTechnicalData();
    void DecodeVuCalibrations();
    void LinkCardIWRecords(std::int32_t slot);
    // True while the read position is inside the buffer: the record loops stop at its end.
    bool MoreRecords() const { return buffer_.Position() < buffer_.Size(); }
    // ---- signatures ----
    bool CheckEFSignature(const TEFFileLecture1B& entry, const std::string& modulus,
                          const std::string& exponent) const;
    std::span<const std::uint8_t> BufferBytes(std::size_t position, std::size_t length) const;

    std::unique_ptr<TsourceSpecificInfo> info_;
    TsourceSpecificInfoCarte1B* card_ = nullptr;  // info_ while decoding a card
    TsourceSpecificInfoTachy* vu_ = nullptr;      // info_ while decoding a VU transfer
    std::uint8_t cardType_ = 0;
    TBufferMemoire buffer_;
    TEFFileList efList_;
    std::unique_ptr<TTempLists> temp_;
    std::optional<TEtatEnCours> enCours_;  // none before the first kept change
    TEventList events_{true};
    std::string signatureTXT_;
    std::string vin_;
    TDateTime downloadDate_ = 0;
};

}  // namespace karvelon
