/*
 * Gets a list of entered events, either set from outside or asked of the application through
 * OnStartExecute, and turns it into an XML source document. BuildDocument passes over the list
 * three times, each pass picking its events by dynamic_cast. lastDocument_ ties the reads
 * together: a forced read that obtains a list replaces it, an unforced read replays it and
 * GetDataBase64 encodes it. The source also observes the manager of existing readings, so that its
 * pointer to it is cleared when the manager is destroyed.
 */
#include "tacho/sources/zemSourceSaisieManuelle.h"

#include <istream>
#include <ostream>
#include <string>

#include "tacho/download/zemFileName1B.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/sources/zemSourceDocument.h"

namespace karvelon {

namespace {

using TAttributes = TzemXmlLineWriter::TAttributes;

// The attributes are written in this order. lecteur and carte have the same value in each record;
// the date, crew, activity and kilometres vary.
TAttributes ActivityChange(const std::string& date, bool equipage, TActiviteType type,
                           std::int32_t kms) {
    return {{"date", date},
            {"lecteur", "conducteur"},
            {"conduite", equipage ? "equipage" : "seul"},
            {"carte", "inseree"},
            {"activite", ActiviteTypeToStr(type)},
            {"kms", std::to_string(kms)}};
}

void WriteActivities(TzemXmlLineWriter& writer, const TEventList& events,
                     const TZemFormatSettings& settings) {
    writer.Open("ActivityRecords");
    writer.Open("Activities");
    const TEventActivite* last = nullptr;
    for (int i = 0; i < events.GetCount(); ++i) {
        const auto* activite = dynamic_cast<const TEventActivite*>(events.GetItem(i));
        if (activite == nullptr) continue;
        // An activity without kilometres is written as 0, so a reader of the document cannot tell
        // it from a real 0.
        const std::int32_t kms = activite->GetAvecKms() ? activite->GetKms() : 0;
        writer.EmptyElement("activityChangeInfo",
                            ActivityChange(DateTimeToStrZem(activite->GetstartDateGMT(), settings),
                                           activite->Equipage, activite->GetTypeActivite(), kms));
        last = activite;
    }
    // Each record holds a start but no end, so a closing rest record marks where the last activity
    // stops. Driving 08:00 to 10:00 followed by work until 12:00 gives records at 08:00, 10:00 and
    // 12:00. Without activities there is no closing record, and the sections are written empty.
    if (last != nullptr)
        writer.EmptyElement("activityChangeInfo",
                            ActivityChange(DateTimeToStrZem(last->GetendDateGMT(), settings), false,
                                           atRepos, 0));
    writer.Close("Activities");
    writer.Close("ActivityRecords");
}

void WritePlaces(TzemXmlLineWriter& writer, const TEventList& events,
                 const TZemFormatSettings& settings) {
    writer.Open("VehicleUsedLieux");
    for (int i = 0; i < events.GetCount(); ++i) {
        const auto* lieu = dynamic_cast<const TEventActiviteLieu*>(events.GetItem(i));
        if (lieu == nullptr) continue;
        writer.Open("VehicleUsedOneLieu");
        writer.Element("LieuxDate", DateTimeToStrZem(lieu->GetstartDateGMT(), settings));
        writer.Element("LieuxDebut", lieu->LieuDebut);
        writer.Element("LieuxFin", lieu->LieuFin);
        writer.Close("VehicleUsedOneLieu");
    }
    writer.Close("VehicleUsedLieux");
}

void WriteVehicles(TzemXmlLineWriter& writer, const TEventList& events) {
    writer.Open("VehicleUseds");
    for (int i = 0; i < events.GetCount(); ++i) {
        const auto* used = dynamic_cast<const TEventVehicleUsed*>(events.GetItem(i));
        if (used == nullptr) continue;
        // The vehicle may be missing; the context is then still written, with nation 0 and an
        // empty number, so each VehicleUsed element has the same shape.
        const TID1BVehicule* vehicle = used->GetID1Bvehicule();
        writer.Open("VehicleUsed");
        writer.Open("context");
        writer.Element("vehicleRegistrationNation",
                       std::to_string(vehicle != nullptr ? vehicle->VehicleRegistrationNation() : 0));
        writer.Element("vehicleRegistrationNumber",
                       vehicle != nullptr ? vehicle->VehicleRegistrationNumber() : std::string());
        writer.Close("context");
        writer.Element("vehicleOdometerBegin", std::to_string(used->odometerBegin));
        writer.Element("vehicleOdometerEnd", std::to_string(used->odometerEnd));
        // These two dates have their own fixed layout, independent of the document's settings, and
        // must be read back with StrToVehicleUseDate.
        writer.Element("vehicleFirstUse", VehicleUseDateToStr(used->GetstartDateGMT()));
        writer.Element("vehicleLastUse", VehicleUseDateToStr(used->GetendDateGMT()));
        writer.Close("VehicleUsed");
    }
    writer.Close("VehicleUseds");
}

// True when a vehicle-used event of the list names that vehicle.
bool HoldsVehicleUsed(const TEventList& list, const TID1BVehicule& vehicle) {
    // Vehicles are compared by identifier, not by pointer, because AddExternalVehicle creates a
    // new object on each call.
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* used = dynamic_cast<const TEventVehicleUsed*>(list.GetItem(i));
        if (used != nullptr && used->GetID1Bvehicule() != nullptr &&
            used->GetID1Bvehicule()->GetIdentifiant() == vehicle.GetIdentifiant())
            return true;
    }
    return false;
}

}  // namespace

// The clock is preset but replaceable, so a caller can fix the date written into the document.
TzemSourceSaisieManuelle::TzemSourceSaisieManuelle() : Horloge(NowLocalDateTime) {}

// Going through the setter detaches this observer, so the manager does not keep a pointer to a
// destroyed source.
TzemSourceSaisieManuelle::~TzemSourceSaisieManuelle() { SetactiviteesExistantes(nullptr); }

void TzemSourceSaisieManuelle::SetactiviteesExistantes(TzemLectureManager* value) {
    // Setting the same manager again must not attach the observer twice.
    if (value == activiteesExistantes_) return;
    if (activiteesExistantes_ != nullptr) activiteesExistantes_->DetachObserver(this);
    activiteesExistantes_ = value;
    if (value != nullptr) value->AttachObserver(this);
}

void TzemSourceSaisieManuelle::LectureManagerDestroying(TzemLectureManager& manager) {
    // No detaching here, since the manager is already being destroyed; clearing the pointer keeps
    // the destructor and the setter from calling it later.
    if (&manager == activiteesExistantes_) activiteesExistantes_ = nullptr;
}

std::string TzemSourceSaisieManuelle::BuildDocument(const TEventList& events, bool IsResume,
                                                    TDateTime now) {
    // The clock is a parameter, but the locale's long time format still enters through these
    // settings, so the same events can give different text on another workstation.
    const TZemFormatSettings settings = DocumentFormatSettings();
    TzemXmlLineWriter writer;
    writer.Line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    writer.Line(R"(<!DOCTYPE source SYSTEM "ZemInfoSource.dtd">)");
    writer.Open("source");
    writer.Open("saisie_manuelle");
    writer.Element("date", DateTimeToStrZem(now, settings));
    writer.Element("isresume", IsResume ? "true" : "false");
    writer.Close("saisie_manuelle");
    WriteActivities(writer, events, settings);
    WritePlaces(writer, events, settings);
    WriteVehicles(writer, events);
    writer.Close("source");
    return writer.Text();
}

void TzemSourceSaisieManuelle::AddExternalVehicle(TEventList& list) const {
    auto vehicle = std::make_shared<TID1BVehicule>(VehicleNationExterne, "", VehicleNumberExterne);
    // Once: a forced read again finds the vehicle-used event the first one added.
    if (HoldsVehicleUsed(list, *vehicle)) return;
    // Both bounds are taken before Add, which would otherwise make the new event part of what is
    // measured. The end is that of the last item in list order, and 0 for an empty list. The
    // odometer values are written as 0.
    const TDateTime start = list.GetActivityStartDate();
    const TDateTime end = list.GetCount() > 0 ? list.GetItem(list.GetCount() - 1)->GetendDateGMT() : 0;
    list.Add(std::make_unique<TEventVehicleUsed>(0, start, end, 0, 0, std::move(vehicle)));
}

TEventList* TzemSourceSaisieManuelle::ObtainEventList(TsourceSpecificInfo* sourceInfo,
                                                      TDateTime& DateSaisie,
                                                      TDataAnnexeSaisieManuelle& annexe) {
    annexe.IsResume = false;
    // An external list takes precedence: OnStartExecute is not called, and the annex keeps its
    // defaults, with empty comments and no summary flag. The returned list stays the property of
    // whoever supplied it.
    if (EventListExterne != nullptr) {
        AddExternalVehicle(*EventListExterne);
        return EventListExterne;
    }
    if (!OnStartExecute) return nullptr;
    // Null, or information of another source class, gives null here; the entry then starts without
    // comments and nothing is copied back.
    auto* info = dynamic_cast<TsourceSpecificInfoSaisieManuelle*>(sourceInfo);
    if (info != nullptr) {
        annexe.CommentDriver = info->CommentDriver;
        annexe.CommentController = info->CommentController;
        annexe.DemandeImageDisque = info->DemandeImageDisque;
    }
    TEventList* list = nullptr;
    OnStartExecute(*this, DateSaisie, list, annexe);
    // The comments go back even when the entry was cancelled and list is null. The disc-image
    // request only travels inwards.
    if (info != nullptr) {
        info->CommentDriver = annexe.CommentDriver;
        info->CommentController = annexe.CommentController;
    }
    return list;
}

bool TzemSourceSaisieManuelle::ReadData(bool Forcer, TzemReadTarget target, TDateTime, TDateTime,
                                        TsourceSpecificInfo* sourceInfo, TDateTime& DateSaisie) {
    if (!Forcer) {
        // The result is false even though text may have been written, so it does not tell the
        // caller that the stream is empty. This path also returns before OnEndExecute.
        if (target.Stream != nullptr) *target.Stream << lastDocument_;
        return false;
    }
    TDataAnnexeSaisieManuelle annexe;
    const TEventList* list = ObtainEventList(sourceInfo, DateSaisie, annexe);
    bool result = false;
    // Without a list, after a cancelled entry for instance, the previous document is kept and
    // remains available to later unforced reads.
    if (list != nullptr) {
        std::string document = BuildDocument(*list, annexe.IsResume, Horloge ? Horloge() : NowLocalDateTime());
        if (target.Stream != nullptr) *target.Stream << document;
        // The move comes after the write because it gives up the local text. The document is kept
        // even when there is no stream.
        lastDocument_ = std::move(document);
        result = true;
    }
    // Called for a cancelled entry as well; an exception thrown earlier skips it.
    if (OnEndExecute) OnEndExecute(*this);
    return result;
}

void TzemSourceSaisieManuelle::GetDataBase64(std::string& text) {
    text += EncodeBase64(lastDocument_);
}

}  // namespace karvelon
