#pragma once
// Analysis: fills a reading from what a source delivers (a 1B download, or the XML source
// document of a manual entry), then applies the reading's time shifts.
#include <cstdint>
#include <istream>
#include <span>

#include "tacho/model/zemDates.h"
#include "tacho/sources/zemSources.h"

namespace karvelon {

class TzemLecture;
class TzemSource1bFile;

class TzemAnalyse : public TzemComponent {
public:
    ~TzemAnalyse() override;

    // Forwards to FillLectureStd.
    bool FillLecture(TzemSource& source, TzemLecture& lecture, TDateTime& DateRef,
                     TDateTime DateReference, bool UseDateReference);
    // A 1B file source: the reading is cleared and filled from the decoded download (false,
    // reading cleared, when the user cancelled the open dialog). Another source: its XML source
    // document is asked for (DateRef goes to its ReadData) and read by FillLectureXML.
    // DateReference is the end of a card's last activity when UseDateReference is set and it
    // is above 0.
    bool FillLectureStd(TzemSource& source, TzemLecture& lecture, TDateTime& DateRef,
                        TDateTime DateReference, bool UseDateReference);
    // Reads an XML source document into the reading (nullptr: zemLecture). Raises EConvertError
    // for a date or number that does not convert and EZEMException for a document that does not
    // parse; the reading's events are then cleared and partly refilled.
    bool FillLectureXML(TzemSource* source, std::istream& stream, TzemLecture* lecture);
    // Moves the activities of each time-shift period of the reading when the rest before or
    // after them leaves room.
    static void GestionDecalageSource(TzemLecture& lecture);
    // The two halves of a 1B analysis after the bytes are loaded: the decoded download into the
    // (cleared) reading, with its signatures checked when asked; then the activities prepared
    // (a card up to DateReference when above 0, then its time shifts; a vehicle unit's two
    // slots up to the download).
    static void Decode1B(std::span<const std::uint8_t> bytes, bool VerificationSignature,
                         TzemLecture& lecture);
    static void Prepare1B(TzemLecture& lecture, TDateTime DateReference);

    TzemSourceManager* GetzemSourceManager() const { return zemSourceManager_; }
    void SetzemSourceManager(TzemSourceManager* value);
    // The default reading of FillLectureXML (not owned; its owner keeps it alive while set).
    TzemLecture* GetzemLecture() const { return zemLecture_; }
    void SetzemLecture(TzemLecture* value) { zemLecture_ = value; }

protected:
    void Notification(TzemComponent* component, TOperation operation) override;

private:
    bool FillLecture1B(TzemSource1bFile& source, TzemLecture& lecture, TDateTime DateReference);

    TzemSourceManager* zemSourceManager_ = nullptr;
    TzemLecture* zemLecture_ = nullptr;
};

// ---- reading the XML source document (zemAnalysesXML.cpp) ----

namespace zem_source_xml {
// Fills the reading's source information, activities, places and vehicles from the document
// (the reading's events must have been cleared).
void ReadDocument(std::istream& stream, TzemLecture& lecture);
}  // namespace zem_source_xml

}  // namespace karvelon
