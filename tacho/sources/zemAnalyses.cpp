/*
 * Turns a source into a reading whose activities are prepared, linked and, where it applies,
 * time-shifted. FillLectureStd picks the path: a 1B file goes through FillLecture1B, Decode1B and
 * Prepare1B, while another source writes an XML document that FillLectureXML reads back. Both
 * paths fill the events first, then prepare the activities and link them, and apply the shifts
 * last, because ApplyDecalage looks at neighbours through Precedent and Suivant. Vehicle-unit
 * downloads stop after the linking and get no shifts.
 */
#include "tacho/sources/zemAnalyses.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "tacho/download/zemCrypto.h"
#include "tacho/download/zemIntegrite1B.h"
#include "tacho/download/zemLecture1B.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"

namespace karvelon {

namespace {

std::string ExtractFileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// A shift is allowed when the activity beside the period is missing, or is a rest at least as
// long as the shift.
bool RoomBeside(const TEventActivite* beside, TDateTime room) {
    // A comparison result of 0 still counts as room, so a rest of one hour accepts a shift of one
    // hour. Any activity other than a rest refuses the shift, however long it lasts.
    return beside == nullptr || (beside->GetTypeActivite() == atRepos &&
                                 CompareDateTime(beside->duration, room) != -1);
}

// The neighbours absorb the shift. With a period of 08:00 to 10:00 moved by +1 h and a rest from
// 10:00 to 13:00 behind it, the activity before now ends at 09:00, the rest starts at 11:00 with 2
// h left, and the period's activities start one hour later.
void ApplyDecalage(const TPreModifyPeriod& period, TEventList& events) {
    TEventList activites(false);
    events.CopyPeriodEvents(TEventClass::Of<TEventActivite>(), activites, period.DateDebut,
                            period.DateFin, nullptr);
    // Leaves before the first and last items are fetched, which an empty list does not have.
    if (activites.GetCount() == 0) return;
    auto* first = static_cast<TEventActivite*>(activites.GetItem(0));
    auto* last = static_cast<TEventActivite*>(activites.GetItem(activites.GetCount() - 1));
    const TDateTime shift = period.Decalage;
    // Only the side the period moves towards needs room; the neighbour on the other side is
    // lengthened. The sign is turned for a backward shift, so that RoomBeside compares two
    // positive lengths.
    const bool allowed = shift >= 0 ? RoomBeside(last->Suivant, shift) : RoomBeside(first->Precedent, -shift);
    if (!allowed) return;
    if (TEventActivite* before = first->Precedent) before->SetendDateGMT(before->GetendDateGMT() + shift);
    if (TEventActivite* after = last->Suivant) {
        after->SetstartDateGMT(after->GetstartDateGMT() + shift);
        // A negative shift makes this duration grow: at -1 h the activity after starts one hour
        // earlier and lasts one hour longer.
        after->duration -= shift;
        // A rest exactly as long as the shift is used up: no rounding residue is left of it.
        if (CompareDateTime(after->duration, 0) == 0) after->duration = 0;
    }
    for (int i = 0; i < activites.GetCount(); ++i) {
        TEventZEM* activite = activites.GetItem(i);
        activite->SetstartDateGMT(activite->GetstartDateGMT() + shift);
    }
}

}  // namespace

TzemAnalyse::~TzemAnalyse() = default;

// The old manager is unregistered before the new one is registered, so setting the same manager
// again leaves it registered. The registration is what lets Notification clear the pointer when
// the manager goes away.
void TzemAnalyse::SetzemSourceManager(TzemSourceManager* value) {
    if (zemSourceManager_ != nullptr) RemoveFreeNotification(zemSourceManager_);
    zemSourceManager_ = value;
    if (value != nullptr) FreeNotification(value);
}

void TzemAnalyse::Notification(TzemComponent* component, TOperation operation) {
    TzemComponent::Notification(component, operation);
    if (operation == opRemove && component == zemSourceManager_) zemSourceManager_ = nullptr;
}

bool TzemAnalyse::FillLecture(TzemSource& source, TzemLecture& lecture, TDateTime& DateRef,
                              TDateTime DateReference, bool UseDateReference) {
    return FillLectureStd(source, lecture, DateRef, DateReference, UseDateReference);
}

bool TzemAnalyse::FillLectureStd(TzemSource& source, TzemLecture& lecture, TDateTime& DateRef,
                                 TDateTime DateReference, bool UseDateReference) {
    // For a 1B file DateRef is left untouched. An unused or non-positive DateReference is passed
    // on as 0, which means no limit.
    if (auto* file = dynamic_cast<TzemSource1bFile*>(&source))
        return FillLecture1B(*file, lecture, UseDateReference && DateReference > 0 ? DateReference : 0);
    std::stringstream stream;
    // When ReadData fails, FillLectureXML is not reached, so the reading's events are not cleared
    // on this path.
    if (!source.ReadData(true, TzemReadTarget{&stream, nullptr}, EncodeDate(1000, 1, 1),
                         EncodeDate(3000, 2, 1), lecture.GetsourceSpecificInfos(), DateRef))
        return false;
    stream.seekg(0);
    return FillLectureXML(&source, stream, &lecture);
}

bool TzemAnalyse::FillLecture1B(TzemSource1bFile& source, TzemLecture& lecture,
                                TDateTime DateReference) {
    lecture.Clear();
    std::vector<std::uint8_t> bytes;
    if (!source.LoadBinary(bytes)) return false;

    const std::string& name = source.preparedFileName.empty() ? source.binaryFileName : source.preparedFileName;
    const TSignatureVerdicts verdicts;  // the integrity walk's, read again by the decoder
    lecture.SetIntegrite(
        std::make_unique<TIntegrite1B>(ExtractFileName(name), bytes, source.VerificationSignature));
    Decode1B(bytes, source.VerificationSignature, lecture);
    Prepare1B(lecture, DateReference);
    return true;
}

void TzemAnalyse::Decode1B(std::span<const std::uint8_t> bytes, bool VerificationSignature,
                           TzemLecture& lecture) {
    TZEMLecture1B decoder;
    decoder.Lecture = &lecture;
    decoder.Decode(bytes, VerificationSignature);
    // The decoder is local and ends with this method, so its events have to pass to the reading
    // here.
    lecture.Getevents().HandOverFrom(decoder.GetEvents(), true);  // the decoder's events are not read again
    // Prepare1B chooses between card and vehicle unit by the type of this object, so it has to be
    // set before that call.
    lecture.SetsourceSpecificInfos(decoder.ExtractSourceSpecificInfo());
    if (VerificationSignature) lecture.SignatureTXT = decoder.SignatureTXT();
}

// Expects Decode1B to have run on the reading. Source information of any other type leaves the
// activities unprepared and raises no error.
void TzemAnalyse::Prepare1B(TzemLecture& lecture, TDateTime DateReference) {
    TEventList& events = lecture.Getevents();
    TsourceSpecificInfo* info = lecture.GetsourceSpecificInfos();
    if (dynamic_cast<TsourceSpecificInfoCarte1B*>(info) != nullptr) {
        lecture.SetSourceType("C_");
        events.PrepareActivites(-1, lecture, DateReference);
        events.LinkActivites(-1);
        ZemDebugOutput("ZemAnalyse.FillLectureStd - Avant GestionDecalageSource");
        GestionDecalageSource(lecture);
    } else if (auto* vu = dynamic_cast<TsourceSpecificInfoTachy*>(info)) {
        lecture.SetSourceType("T_");
        for (const std::int32_t slot : {0, 1}) {
            // Each slot is prepared and linked on its own, and the limit is the download time of
            // the vehicle unit, not DateReference.
            events.PrepareActivites(slot, lecture, vu->DateHeureDownload);
            events.LinkActivites(slot);
        }
    }
}

bool TzemAnalyse::FillLectureXML(TzemSource*, std::istream& stream, TzemLecture* lecture) {
    // The reading passed in wins over the default one; the exception is raised only when both are
    // missing.
    if (lecture == nullptr) lecture = zemLecture_;
    if (lecture == nullptr) throw EZEMException("Aucune lecture à remplir");
    lecture->Getevents().Clear();
    zem_source_xml::ReadDocument(stream, *lecture);
    TEventList& events = lecture->Getevents();
    events.PrepareActivites(-1, *lecture, 0);
    events.LinkActivites(-1);
    GestionDecalageSource(*lecture);
    return true;
}

void TzemAnalyse::GestionDecalageSource(TzemLecture& lecture) {
    TPreModifyPeriodList& periods = lecture.GetPreModifyPeriods();
    for (int i = 0; i < periods.GetCount(); ++i) ApplyDecalage(*periods.GetItem(i), lecture.Getevents());
}

}  // namespace karvelon
