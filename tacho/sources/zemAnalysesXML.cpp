// Reading the XML source document of a manual entry into a reading.
#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemSourceDocument.h"

namespace karvelon::zem_source_xml {

namespace {

// Fallback of ReadSourceContext when the nation text is missing, is not a whole number or does not
// fit a byte.
constexpr std::uint8_t kNationParDefaut = 17;

// Returns a view into the caller's characters, valid only as long as they are. The cast to
// unsigned char is needed because std::isspace is undefined for the negative values that accented
// bytes have where char is signed.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The view points into the document's own memory and must not outlive it. pugixml answers a
// missing node with an empty text, so a lookup through an absent element gives "" and no error.
std::string_view Text(const pugi::xml_node& parent, const char* name) {
    return parent.child(name).text().get();
}

// Accepts a text only when all of it is a decimal number that fits 32 bits: " 42 " and "+42" pass,
// while "42x", "" and "3000000000" do not. "42x" still writes 42 into value, so callers must test
// the result before using it.
bool TryStrToInt(std::string_view text, std::int32_t& value) {
    text = Trim(text);
    // std::from_chars takes a leading minus but not a leading plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// An absent element or attribute reads as "" and therefore throws as well, which makes each number
// read this way mandatory.
std::int32_t StrToInt(std::string_view text) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError("'" + std::string(text) + "' n'est pas une valeur entière correcte");
    return value;
}

// "true"/"false" in any case, or an integer (non-zero is true); else the default.
bool StrToBoolDef(std::string_view text, bool byDefault) {
    text = Trim(text);
    // Only text is lowered, so word must be given in lower case.
    const auto same = [text](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (same("true")) return true;
    if (same("false")) return false;
    std::int32_t number = 0;
    return TryStrToInt(text, number) ? number != 0 : byDefault;
}

void ReadSaisieManuelleInfo(const pugi::xml_node& root, TzemLecture& lecture,
                            const TZemFormatSettings& settings) {
    const pugi::xml_node saisie = root.child("saisie_manuelle");
    // True for an absent element as well as for one without content. The reading then gets plain
    // source information, and the date is not required.
    if (!saisie.first_child()) {
        lecture.SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfo>());
        return;
    }
    auto info = std::make_unique<TsourceSpecificInfoSaisieManuelle>();
    info->date = StrToDateTimeZem(Text(saisie, "date"), settings);
    info->IsResume = StrToBoolDef(Text(saisie, "isresume"), false);
    // Driver and controller comments are taken over from the reading's previous information, not
    // from the document. They are copied before the new object is installed, because old points at
    // the object it replaces.
    if (const auto* old = dynamic_cast<const TsourceSpecificInfoSaisieManuelle*>(lecture.GetsourceSpecificInfos())) {
        info->CommentDriver = old->CommentDriver;
        info->CommentController = old->CommentController;
    }
    lecture.SetsourceSpecificInfos(std::move(info));
}

// The match is exact and case-sensitive; an absent or unknown word gives atInconnu.
TActiviteType ActiviteFromText(std::string_view text) {
    if (text == "repos") return atRepos;
    if (text == "dispo") return atDispo;
    if (text == "travail") return atTravail;
    if (text == "conduite") return atConduite;
    return atInconnu;
}

std::int32_t SlotFromText(std::string_view text) {
    if (text == "conducteur") return 0;
    if (text == "convoyeur") return 1;
    return -1;
}

// etatCarte carries the card state from one change to the next: 1 after "inseree", 2 after
// "retiree", and unchanged when the attribute says neither. The changes must therefore be read in
// document order.
void ReadActivityChange(const pugi::xml_node& change, std::uint8_t& etatCarte, TzemLecture& lecture,
                        const TZemFormatSettings& settings) {
    const TDateTime start = TruncateSeconds(StrToDateTimeZem(change.attribute("date").value(), settings));
    const std::string_view carte = change.attribute("carte").value();
    if (carte == "retiree") etatCarte = 2;
    if (carte == "inseree") etatCarte = 1;
    // The activity attribute counts only while the card is inserted. Before the first "inseree"
    // and after a "retiree" the change becomes a rest, whatever the attribute says.
    const TActiviteType type = etatCarte == 1 ? ActiviteFromText(change.attribute("activite").value()) : atRepos;
    const std::int32_t slot = SlotFromText(change.attribute("lecteur").value());
    const bool equipage = std::string_view(change.attribute("conduite").value()) == "equipage";
    auto activite = std::make_unique<TEventActivite>(type, start, etatCarte, type, equipage, 0, slot, "", "");
    if (type == atConduite) {
        // Only driving needs the kms attribute, and a missing one throws here. A distance of 0 is
        // stored without setting AvecKms.
        const std::int32_t kms = StrToInt(change.attribute("kms").value());
        activite->SetKms(kms);
        if (kms != 0) activite->SetAvecKms(true);
    }
    activite->Lecture = &lecture;
    lecture.Getevents().Add(std::move(activite));
}

void ReadActivityRecords(const pugi::xml_node& root, TzemLecture& lecture,
                         const TZemFormatSettings& settings) {
    // The state starts at 0, neither inserted nor withdrawn, and lives outside both loops, so a
    // card inserted in one group is still inserted in the next.
    std::uint8_t etatCarte = 0;
    for (const pugi::xml_node& group : root.child("ActivityRecords").children())
        for (const pugi::xml_node& change : group.children("activityChangeInfo"))
            ReadActivityChange(change, etatCarte, lecture, settings);
}

// Nation (17 when it is not a number of 0 to 255) and registration of a context.
void ReadSourceContext(const pugi::xml_node& context, std::uint8_t& nation, std::string& registration) {
    std::int32_t value = 0;
    // The range test comes before the narrowing to a byte: "300" would otherwise become 44 instead
    // of falling back to 17.
    const bool valid = TryStrToInt(Text(context, "vehicleRegistrationNation"), value) && value >= 0 && value <= 255;
    nation = valid ? static_cast<std::uint8_t>(value) : kNationParDefaut;
    registration = std::string(Trim(Text(context, "vehicleRegistrationNumber")));
}

void ReadVehicleUseds(const pugi::xml_node& root, TzemLecture& lecture) {
    TEventList& events = lecture.Getevents();
    for (const pugi::xml_node& used : root.child("VehicleUseds").children()) {
        std::uint8_t nation = 0;
        std::string registration;
        ReadSourceContext(used.child("context"), nation, registration);
        auto vehicle =
            events.GetID1BList().FindOrAdd(std::make_unique<TID1BVehicule>(nation, "", registration));
        // Dates and odometers are converted before Add, so a bad odometer throws without leaving a
        // half-read use among the events. The vehicle has already been passed to the identity list
        // by then.
        const TDateTime firstUse = StrToVehicleUseDate(Text(used, "vehicleFirstUse"));
        const TDateTime lastUse = StrToVehicleUseDate(Text(used, "vehicleLastUse"));
        const std::int32_t odometerBegin = StrToInt(Text(used, "vehicleOdometerBegin"));
        const std::int32_t odometerEnd = StrToInt(Text(used, "vehicleOdometerEnd"));
        events.Add(std::make_unique<TEventVehicleUsed>(odometerBegin, firstUse, lastUse, odometerEnd, 0, vehicle));
    }
}

// Needs the activities to be in the reading already, since each place is also written onto the
// activity that starts at its date. Without such an activity, only the place event is added.
void ReadVehicleUsedLieux(const pugi::xml_node& root, TzemLecture& lecture,
                          const TZemFormatSettings& settings) {
    TEventList& events = lecture.Getevents();
    for (const pugi::xml_node& lieu : root.child("VehicleUsedLieux").children()) {
        const TDateTime date = StrToDateTimeZem(Trim(Text(lieu, "LieuxDate")), settings);
        const std::string fin(Text(lieu, "LieuxFin"));
        const std::string debut(Text(lieu, "LieuxDebut"));
        events.Add(std::make_unique<TEventActiviteLieu>(debut, fin, date));
        for (int i = 0; i < events.GetCount(); ++i) {
            auto* activite = dynamic_cast<TEventActivite*>(events.GetItem(i));
            if (activite == nullptr || CompareDateTime(activite->GetstartDateGMT(), date) != 0) continue;
            activite->LieuDebut = debut;
            activite->LieuFin = fin;
            // Only the first activity with that start receives the places.
            break;
        }
    }
}

}  // namespace

// The root element is taken whatever its name. The sections are read straight into the reading, so
// an exception in a later one leaves the earlier ones filled in. ReadVehicleUsedLieux has to come
// after ReadActivityRecords, whose activities it searches.
void ReadDocument(std::istream& stream, TzemLecture& lecture) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load(stream, pugi::parse_default);
    if (!parsed) throw EZEMException(std::string("Document XML invalide : ") + parsed.description());
    const pugi::xml_node root = document.document_element();
    const TZemFormatSettings settings = DocumentFormatSettings();
    ReadSaisieManuelleInfo(root, lecture, settings);
    ReadActivityRecords(root, lecture, settings);
    ReadVehicleUseds(root, lecture);
    ReadVehicleUsedLieux(root, lecture, settings);
}

}  // namespace karvelon::zem_source_xml
