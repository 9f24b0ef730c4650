/*
 * Implements the timed events of the tachograph model, from activities, vehicle uses and card
 * insertions to faults, infringements and speed blocks. An event holds a GMT start and a duration
 * in days, and local times are converted on the way in and out. TEventZEM supplies the date
 * arithmetic, period selection and default copying, and derived classes replace the parts where
 * their data follows other rules. Each PublishedInfo builds a property table chained to that of a
 * parent class. Activities are also linked to their neighbours, and block durations and ends of
 * rest are read from those links, so the chain has to be set up before they are asked for.
 */
#include "tacho/model/zemEvents.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <istream>
#include <ostream>
#include <typeinfo>

#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"

namespace karvelon {

namespace {

using enum TPropKind;

// Earliest representable date, 0100-01-01 00:00.
constexpr TDateTime kDateMinimale = -657434.0;

// Writes a double as eight bytes from position at, which must be at most 10 so that the last byte
// still fits the 18-byte buffer. The bits go through memcpy into an integer because reading a
// double through an integer pointer would be undefined behaviour.
void PutDouble(std::array<char, 18>& buffer, std::size_t at, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Shifting puts the lowest byte first whatever the byte order of the machine, so GetDouble can
    // read the record back on another one.
    for (std::size_t i = 0; i < 8; ++i) buffer[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

double GetDouble(const std::array<char, 18>& buffer, std::size_t at) {
    std::uint64_t bits = 0;
    // Each byte is widened as unsigned before it is shifted. Where char is signed, a byte 0x80
    // would otherwise become 0xFFFFFFFFFFFFFF80 and its sign bits would overwrite the higher bytes
    // through the OR.
    for (std::size_t i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(buffer[at + i])) << (8 * i);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Maps a missing identity to an empty text, so that IsEqual can compare two optional identities by
// value: two events without identity match on this point.
std::string IdentifiantOf(const TID1B* identity) {
    return identity != nullptr ? identity->GetIdentifiant() : std::string();
}

const std::vector<std::string>& ActiviteTypeNames() {
    // The setters of TypeActivite and TypeActiviteOrigine cast the received number straight to
    // TActiviteType, so these names have to stay in the order of that enumeration. Both properties
    // share this one list.
    static const std::vector<std::string> names{"atInconnu", "atConduite", "atRepos",
                                                "atTravail", "atDispo",    "atMultiple"};
    return names;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Identities held by events

template <class T>
TEventIdentity<T>::TEventIdentity(const TEventIdentity& other) {
    // Deep copy: the new holder gets its own clone, and an empty holder stays empty. release()
    // gives up ownership of the clone just before reset() takes it. The downcast relies on Clone
    // returning an object of the same class as its source.
    if (other.identity_) identity_.reset(static_cast<T*>(other.identity_->Clone().release()));
}

// The copy constructor is defined here and not in the header, so it exists only for the types
// instantiated explicitly. Holding another identity type needs one more line here, otherwise the
// program does not link.
template class TEventIdentity<TID1BConducteur>;
template class TEventIdentity<TID1BVehicule>;

// ---------------------------------------------------------------------------------------------
// TEventZEM

TEventZEM::TEventZEM(bool isGMT, TDateTime start, TDateTime end)
    : start_(isGMT ? start : DateLocalToGMT(start)) {
    // An end of 0 means that no end was given, and the duration then keeps its initial value. The
    // start is already stored in GMT at this point, which the end setters need because they turn
    // the end into a duration from that start.
    if (end != 0) {
        if (isGMT)
            TEventZEM::SetendDateGMT(end);
        else
            TEventZEM::SetendDateLocal(end);
    }
    // The identifier is derived from the GMT start, whichever kind of date the caller passed. Two
    // events starting in the same minute therefore get the same ID.
    ID = MinuteNumber(start_);
}

// Copies the dates and activite_ but recomputes ID from the start. Owner, Tag, OriginalOrder and
// DecalageChevauchement are not taken from the source, since they describe its place in a list.
// The duration is copied directly, without the check of SetendDateGMT, so a negative one survives.
TEventZEM::TEventZEM(const TEventZEM& other)
    : TPublished(other),
      duration(other.duration),
      ID(MinuteNumber(other.start_)),
      activite_(other.activite_),
      start_(other.start_) {}

// Resets the values tied to the place the source had in its list. It is separate from StartAsCopy
// so that TEventActivite can reuse it without having its ID recomputed.
void TEventZEM::StartBaseAsCopy() {
    DecalageChevauchement = 0;
    OriginalOrder = 0;
    Tag = -1;
}

void TEventZEM::StartAsCopy() {
    StartBaseAsCopy();
    ID = MinuteNumber(start_);
}

const TPublishedInfo& TEventZEM::PublishedInfo() {
    // The table is built once, on the first call, and shared by all events afterwards. Entries
    // given only a getter, such as startDateGMTSansDecalage, cannot be written through the table.
    // Object entries carry a name without any accessor.
    static const TPublishedInfo info =
        TPublishedTable<TEventZEM>()
            .Prop("startDateGMT", pkDateTime, &TEventZEM::GetstartDateGMT, &TEventZEM::SetstartDateGMT)
            .Prop("startDateLocal", pkDateTime, &TEventZEM::GetstartDateLocal,
                  &TEventZEM::SetstartDateLocal)
            .Prop("startDateGMTSansDecalage", pkDateTime, &TEventZEM::GetstartDateGMTSansDecalage)
            .Prop("endDateGMT", pkDateTime, &TEventZEM::GetendDateGMT, &TEventZEM::SetendDateGMT)
            .Prop("endDateLocal", pkDateTime, &TEventZEM::GetendDateLocal, &TEventZEM::SetendDateLocal)
            .Prop("endDateGMTSansDecalage", pkDateTime, &TEventZEM::GetendDateGMTSansDecalage)
            .Field("duration", pkDateTime, &TEventZEM::duration)
            .Field("OriginalOrder", pkInteger, &TEventZEM::OriginalOrder)
            .Field("DecalageChevauchement", pkDateTime, &TEventZEM::DecalageChevauchement)
            .Object("Owner")
            .Field("Tag", pkInteger, &TEventZEM::Tag)
            .Build();
    return info;
}

TDateTime TEventZEM::GetstartDateLocal() const { return DateGMTToLocal(start_); }

// Only the start changes. The duration is kept, and ID is not recomputed although it was derived
// from the former start.
void TEventZEM::SetstartDateLocal(TDateTime value) { start_ = DateLocalToGMT(value); }

TDateTime TEventZEM::GetendDateLocal() const { return DateGMTToLocal(GetendDateGMT()); }

// An end earlier than the start is ignored and the previous duration stays. With a start at 10:00,
// an end at 12:00 stores 2/24 of a day, while an end at 09:00 changes nothing. Set the start
// before the end, because the duration is measured from the current start.
void TEventZEM::SetendDateGMT(TDateTime value) {
    if (CompareDateTime(value, start_) != -1) duration = value - start_;
}

// The qualified call bypasses any override of SetendDateGMT. A class that changes the rule for the
// end has to override both setters, as TEventEventFaultAncetre does.
void TEventZEM::SetendDateLocal(TDateTime value) { TEventZEM::SetendDateGMT(DateLocalToGMT(value)); }

// Both bounds are inclusive and the copy is not cut to the period: an event ending at 10:00 is
// still returned for a period that starts at 10:00. Outside the period the result is null.
// TEventActivite replaces this with strict bounds and trimming.
std::unique_ptr<TEventZEM> TEventZEM::CloneInPeriod(TDateTime start, TDateTime end) const {
    if (GetendDateGMT() >= start && start_ <= end) return Clone();
    return nullptr;
}

// The other event must be exactly a TEventZEM, not a derived one, and the two doubles must match
// without any tolerance.
bool TEventZEM::IsEqual(const TEventZEM& other) const {
    return typeid(other) == typeid(TEventZEM) && other.start_ == start_ && other.duration == duration;
}

// Builds a plain TEventZEM from the dates alone. A derived class that inherited this would lose
// its own type and fields, hence the many Clone overrides below.
std::unique_ptr<TEventZEM> TEventZEM::Clone() const {
    return std::make_unique<TEventZEM>(true, start_, GetendDateGMT());
}

// A plain event writes nothing, and LoadFromStream accordingly reads nothing, so the stream
// position does not move for classes that keep these two defaults.
void TEventZEM::SaveToStream(std::ostream&) const {}

void TEventZEM::LoadFromStream(std::istream&) {}

// ---------------------------------------------------------------------------------------------
// TEventActivite

TEventActivite::TEventActivite(TActiviteType typeActivite, TDateTime start, std::uint8_t etatCarte,
                               TActiviteType typeActiviteOrigine, bool equipage, TDateTime duree,
                               std::int32_t slot, std::string lieuDebut, std::string lieuFin)
    : TEventActiviteCustom(true, start, 0),
      TypeActiviteOrigine(typeActiviteOrigine == atInconnu ? typeActivite : typeActiviteOrigine),
      Equipage(equipage),
      EtatCarte(etatCarte),
      Slot(slot),
      LieuDebut(std::move(lieuDebut)),
      LieuFin(std::move(lieuFin)) {
    MarkActivite();
    // The base constructor received an end of 0, so the duration is set here. It is assigned
    // directly and does not pass the check made by SetendDateGMT.
    duration = duree;
    SetTypeActivite(typeActivite);
    SetEtatBrut(0);
    // The setters above raise this flag only when a value differs from the initial one. Setting it
    // here makes every newly built activity count as modified.
    Modifie = true;
}

std::unique_ptr<TEventActivite> TEventActivite::CreateLocal(
    TActiviteType typeActivite, TDateTime startLocal, std::uint8_t etatCarte,
    TActiviteType typeActiviteOrigine, bool equipage, TDateTime duree, std::int32_t slot,
    std::string lieuDebut, std::string lieuFin) {
    // Only the start needs converting: duree is a length of time, not a date. An unknown original
    // type is replaced by typeActivite in the constructor, as for a GMT start.
    return std::make_unique<TEventActivite>(typeActivite, DateLocalToGMT(startLocal), etatCarte,
                                            typeActiviteOrigine, equipage, duree, slot,
                                            std::move(lieuDebut), std::move(lieuFin));
}

const TPublishedInfo& TEventActivite::PublishedInfo() {
    using T = TEventActivite;
    // Writing TypeActivite through the table goes through its setter and so marks the activity as
    // modified, whereas TypeActiviteOrigine is stored directly. AttributsReposSaisis has no setter
    // because it only follows from giving a rest type, place or crew mark.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEM::PublishedInfo())
            .Object("Precedent")
            .Object("Suivant")
            .Object("PrecedentBrut")
            .Object("SuivantBrut")
            .Field("ChaineCalculee", pkBoolean, &T::ChaineCalculee)
            .Field("FinReposMemorisee", pkBoolean, &T::FinReposMemorisee)
            .Field("CarteEncoreInseree", pkBoolean, &T::CarteEncoreInseree)
            .Enum("TypeActivite", ActiviteTypeNames(), &T::GetTypeActivite,
                  [](T& e, int v) { e.SetTypeActivite(static_cast<TActiviteType>(v)); })
            .Enum("TypeActiviteOrigine", ActiviteTypeNames(), &T::TypeActiviteOrigine,
                  [](T& e, int v) { e.TypeActiviteOrigine = static_cast<TActiviteType>(v); })
            .Field("Equipage", pkBoolean, &T::Equipage)
            .Field("ActiviteConnue", pkBoolean, &T::ActiviteConnue)
            .Field("EtatCarte", pkInteger, &T::EtatCarte)
            .Field("MarqueDebut", pkInteger, &T::MarqueDebut)
            .Field("MarqueFin", pkInteger, &T::MarqueFin)
            .Prop("ReposType", pkInteger, &T::GetReposType, &T::SetReposType)
            .Prop("ReposLieu", pkInteger, &T::GetReposLieu, &T::SetReposLieu)
            .Prop("ReposModifManuelle", pkBoolean, &T::GetReposModifManuelle,
                  &T::SetReposModifManuelle)
            .Prop("ReposEquipage", pkBoolean, &T::GetReposEquipage, &T::SetReposEquipage)
            .Field("Slot", pkInteger, &T::Slot)
            .Field("IDAuxiliaire", pkInteger, &T::IDAuxiliaire)
            .Prop("EtatBrut", pkInteger, &T::GetEtatBrut, &T::SetEtatBrut)
            .Field("IDPremiereVersion", pkInteger, &T::IDPremiereVersion)
            .Field("Modifie", pkBoolean, &T::Modifie)
            .Prop("AttributsReposSaisis", pkBoolean, &T::GetAttributsReposSaisis)
            .Prop("Kms", pkInteger, &T::GetKms, &T::SetKms)
            .Prop("AvecKms", pkBoolean, &T::GetAvecKms, &T::SetAvecKms)
            .Prop("TypeHorsChamps", pkInteger, &T::GetTypeHorsChamps, &T::SetTypeHorsChamps)
            .Object("Lecture")
            .Field("LieuDebut", pkString, &T::LieuDebut)
            .Field("LieuFin", pkString, &T::LieuFin)
            .Build();
    return info;
}

// Returns a copy cut to the period, or null when there is no overlap. For an activity from 08:00
// to 12:00 and a period from 10:00 to 11:00, the first cut gives a start at 10:00 and 2 hours, and
// the second reduces this to 1 hour.
std::unique_ptr<TEventZEM> TEventActivite::CloneInPeriod(TDateTime start, TDateTime end) const {
    const TDateTime debut = GetstartDateGMT();
    const TDateTime fin = GetendDateGMT();
    // The comparisons are strict, so an activity that only touches a bound is left out: one ending
    // at 10:00 does not belong to a period starting at 10:00.
    if (!(fin > start && debut < end)) return nullptr;
    auto copy = Clone();
    if (debut <= start) {
        // Moving the start alone would keep the full duration and push the end later, so the
        // duration is recomputed from the original end.
        copy->SetstartDateGMT(start);
        copy->duration = fin - start;
    }
    // Measured from the start of the copy, which may just have been moved to the start of the
    // period. This cut therefore has to come second.
    if (fin >= end) copy->duration = end - copy->GetstartDateGMT();
    return copy;
}

// Two activities are equal when type, crew flag, start and duration agree. Slot, places, card
// state and rest attributes are not compared, and a class derived from TEventActivite is accepted
// as the other side.
bool TEventActivite::IsEqual(const TEventZEM& other) const {
    const auto* activite = dynamic_cast<const TEventActivite*>(&other);
    return activite != nullptr && activite->typeActivite_ == typeActivite_ &&
           activite->Equipage == Equipage &&
           CompareDateTime(activite->GetstartDateGMT(), GetstartDateGMT()) == 0 &&
           CompareDateTime(activite->duration, duration) == 0;
}

// The constructor sets the main values and the rest is copied field by field. The neighbour links,
// ChaineCalculee and FinReposMemorisee are not copied, so the clone does not belong to the
// source's chain. An unknown TypeActiviteOrigine comes out as the activity's type, because the
// constructor replaces it.
std::unique_ptr<TEventZEM> TEventActivite::Clone() const {
    auto copy = std::make_unique<TEventActivite>(typeActivite_, GetstartDateGMT(), EtatCarte,
                                                 TypeActiviteOrigine, Equipage, duration, Slot,
                                                 LieuDebut, LieuFin);
    // Overwrites the ID the constructor derived from the start, so the clone stays identifiable as
    // the same activity even if the start was changed since.
    copy->ID = ID;
    // The rest fields are written directly because their setters influence one another:
    // SetReposType, for example, would turn a weekly rest with place 0 into one with place 1.
    copy->reposType_ = reposType_;
    copy->reposLieu_ = reposLieu_;
    copy->reposModifManuelle_ = reposModifManuelle_;
    // The rest attributes travel together: a typed rest stays a rest whose attributes were given.
    copy->reposEquipage_ = reposEquipage_;
    copy->attributsReposSaisis_ = attributsReposSaisis_;
    copy->MarqueDebut = MarqueDebut;
    copy->MarqueFin = MarqueFin;
    copy->etatBrut_ = etatBrut_;
    copy->IDAuxiliaire = IDAuxiliaire;
    copy->IDPremiereVersion = IDPremiereVersion;
    // Replaces the true set by the constructor with the state of the source. Later lines must not
    // use setters that raise the flag, or an unmodified activity would yield a modified clone.
    copy->Modifie = Modifie;
    copy->kms_ = kms_;
    copy->avecKms_ = avecKms_;
    copy->contexte_ = contexte_;
    copy->CarteEncoreInseree = CarteEncoreInseree;
    copy->typeHorsChamps_ = typeHorsChamps_;
    copy->ActiviteConnue = ActiviteConnue;
    copy->Lecture = Lecture;
    return copy;
}

// The type test is exact, so an object of a class derived from TEventActivite gives false.
bool TEventActivite::IsCloneCopy() const { return typeid(*this) == typeid(TEventActivite); }

// Prepares an activity that was just made as a copy. The links are cleared because they would lead
// to the neighbours of the source, whose own links do not point back to the copy.
void TEventActivite::StartAsCopy() {
    StartBaseAsCopy();  // the identifier kept
    Precedent = Suivant = PrecedentBrut = SuivantBrut = nullptr;
    // With no links and a chain declared as calculated, the copy forms a block of its own:
    // GetDureeBloc returns its duration alone, and a rest counts as the end of a rest.
    ChaineCalculee = true;
    FinReposMemorisee = false;
    // Applies the same fallback as the constructor, so that an unknown original type does not
    // remain on the copy.
    if (TypeActiviteOrigine == atInconnu) TypeActiviteOrigine = typeActivite_;
}

// Writes a fixed record of 18 bytes: local start in bytes 0 to 7, local end in 8 to 15, then the
// type and the original type in one byte each. Nothing else is kept, so places, slot and rest
// attributes do not come back on loading.
void TEventActivite::SaveToStream(std::ostream& stream) const {
    std::array<char, 18> buffer{};
    PutDouble(buffer, 0, GetstartDateLocal());
    PutDouble(buffer, 8, GetendDateLocal());
    buffer[16] = static_cast<char>(typeActivite_);
    buffer[17] = static_cast<char>(TypeActiviteOrigine);
    stream.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

void TEventActivite::LoadFromStream(std::istream& stream) {
    std::array<char, 18> buffer{};
    stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The length is checked before any member is touched, so a record cut short raises the
    // exception and leaves the activity as it was.
    if (stream.gcount() != static_cast<std::streamsize>(buffer.size()))
        throw EZEMException("Fin de flux avant la fin de l'activité");
    // The start goes first because SetendDateLocal turns the end into a duration from the current
    // start. In the reverse order the duration would be measured from the old start.
    SetstartDateGMT(DateLocalToGMT(GetDouble(buffer, 0)));
    // An end earlier than the start is ignored by the setter, in which case the activity keeps the
    // duration it had before loading.
    SetendDateLocal(GetDouble(buffer, 8));
    SetTypeActivite(static_cast<TActiviteType>(static_cast<unsigned char>(buffer[16])));
    TypeActiviteOrigine = static_cast<TActiviteType>(static_cast<unsigned char>(buffer[17]));
}

// Setting the value already held leaves Modifie alone, so the flag tells of real changes. SetKms,
// SetEtatBrut and SetAvecKms follow the same pattern. TypeActiviteOrigine is not affected by a
// change of type.
void TEventActivite::SetTypeActivite(TActiviteType value) {
    if (value == typeActivite_) return;
    typeActivite_ = value;
    Modifie = true;
}

void TEventActivite::SetKms(std::int32_t value) {
    if (value == kms_) return;
    kms_ = value;
    Modifie = true;
}

void TEventActivite::SetEtatBrut(std::uint8_t value) {
    if (value == etatBrut_) return;
    etatBrut_ = value;
    Modifie = true;
}

void TEventActivite::SetAvecKms(bool value) {
    if (value == avecKms_) return;
    avecKms_ = value;
    Modifie = true;
}

// Setting 0 on an activity that has no rest attributes yet is ignored, so writing default values
// does not make it look as if attributes had been given. Once they have been given, 0 is stored
// like any other value, and Modifie is raised even if the value is the same.
void TEventActivite::SetReposType(std::uint8_t value) {
    if (!attributsReposSaisis_ && value == 0) return;
    attributsReposSaisis_ = true;
    reposType_ = value;
    // Keeps type and place consistent: a rest that is not weekly has place 0, and a weekly rest
    // without a place gets 1. The call cannot loop, because SetReposLieu calls back only for a
    // place other than 0.
    if (value != kReposTypeHebdomadaire)
        SetReposLieu(0);
    else if (reposLieu_ == 0)
        reposLieu_ = 1;
    Modifie = true;
}

// A place other than 0 forces the weekly type. On an untouched activity, SetReposLieu(2) first
// makes the rest weekly, which sets the place to 1, and then stores 2. A place of 0 leaves the
// type as it is, so a weekly rest may be left with place 0.
void TEventActivite::SetReposLieu(std::uint8_t value) {
    if (!attributsReposSaisis_ && value == 0) return;
    attributsReposSaisis_ = true;
    if (value != 0) SetReposType(kReposTypeHebdomadaire);
    reposLieu_ = value;
    Modifie = true;
}

// False is ignored while no rest attribute has been given, and true marks the attributes as given.
// The value decides whether GetFinPeriodeReferenceRepos counts 24 or 30 hours.
void TEventActivite::SetReposEquipage(bool value) {
    if (!attributsReposSaisis_ && !value) return;
    attributsReposSaisis_ = true;
    reposEquipage_ = value;
}

// Adds up the run of neighbours that share this activity's type, in both directions. The two
// member pointers choose which pair of links is followed, so the same code serves the normal and
// the Brut chain. With linked drives of 1 h, 2 h and 0.5 h followed by a rest, each of the three
// drives returns 3.5 h.
TDateTime TEventActivite::DureeBloc(TEventActivite* TEventActivite::*precedent,
                                    TEventActivite* TEventActivite::*suivant) const {
    // Without a calculated chain the links say nothing about the neighbours, so the answer is 0
    // and not the activity's own duration.
    if (!ChaineCalculee) return 0;
    TDateTime total = duration;
    // The walk begins at the neighbour because this activity is already in the total. It ends at a
    // null link or at another type, so the links must never form a ring of a single type.
    for (const TEventActivite* a = this->*precedent; a != nullptr && a->typeActivite_ == typeActivite_;
         a = a->*precedent)
        total += a->duration;
    for (const TEventActivite* a = this->*suivant; a != nullptr && a->typeActivite_ == typeActivite_;
         a = a->*suivant)
        total += a->duration;
    return total;
}

// True for the last rest of a run, meaning that the next link is null or leads to something other
// than a rest.
bool TEventActivite::FinRepos(TEventActivite* TEventActivite::*suivant) const {
    // Without a calculated chain the links cannot answer, so the value stored in FinReposMemorisee
    // is returned, whatever the type of the activity.
    if (!ChaineCalculee) return FinReposMemorisee;
    const TEventActivite* next = this->*suivant;
    return typeActivite_ == atRepos && (next == nullptr || next->typeActivite_ != atRepos);
}

TDateTime TEventActivite::GetDureeBloc() const {
    return DureeBloc(&TEventActivite::Precedent, &TEventActivite::Suivant);
}

bool TEventActivite::IsFinRepos() const { return FinRepos(&TEventActivite::Suivant); }

// Same sum along PrecedentBrut and SuivantBrut. The result can differ from GetDureeBloc whenever
// the two chains link different activities.
TDateTime TEventActivite::GetDureeBlocBrut() const {
    return DureeBloc(&TEventActivite::PrecedentBrut, &TEventActivite::SuivantBrut);
}

bool TEventActivite::IsFinReposBrut() const { return FinRepos(&TEventActivite::SuivantBrut); }

// Finds the closest earlier rest in the owner's list that has a rest type and returns its end plus
// 24 hours, or plus 30 hours (1.25 days) when the current rest is a crew rest. After a rest that
// ended on Monday at 06:00, this gives Tuesday at 06:00 or at 12:00. kDateMinimale stands for no
// result: no owner, no rest type, or no earlier typed rest.
TDateTime TEventActivite::GetFinPeriodeReferenceRepos() const {
    if (Owner == nullptr || reposType_ == kReposTypeAucun) return kDateMinimale;
    const int position = Owner->IndexOf(this);
    // Goes backwards by position, not by date, so the list has to be in time order for the result
    // to be the previous rest. Events that are not activities are skipped by the cast, and an
    // activity that its owner does not find gives no pass at all.
    for (int i = position - 1; position >= 0 && i >= 0; --i) {
        const auto* repos = dynamic_cast<const TEventActivite*>(Owner->GetItem(i));
        if (repos != nullptr && repos->reposType_ != kReposTypeAucun)
            return repos->GetendDateGMT() + (reposEquipage_ ? 1.25 : 1.0);
    }
    return kDateMinimale;
}

// The value that stands for no result goes through the conversion as well, so test for it on the
// GMT method.
TDateTime TEventActivite::GetFinPeriodeReferenceReposLocal() const {
    return DateGMTToLocal(GetFinPeriodeReferenceRepos());
}

TDateTime TEventActivite::GetDureeReposPeriodeReference() const {
    const TDateTime finReference = GetFinPeriodeReferenceRepos();
    const TDateTime fin = GetendDateGMT();
    if (finReference > fin) return 0;
    // Takes off the part of the block that lies after the end of the reference period. A block of
    // 10 h ending at 08:00 with a reference end at 06:00 gives 10 - 2 = 8 h. The whole block is
    // counted, so the activity should be the last of its run, otherwise the later rests would be
    // added without being taken off.
    return GetDureeBloc() - (fin - finReference);
}

// ---------------------------------------------------------------------------------------------
// Places and day codes

TEventActiviteLieu::TEventActiviteLieu(std::string lieuDebut, std::string lieuFin, TDateTime date)
    : TEventActiviteCustom(true, date, date), LieuDebut(std::move(lieuDebut)), LieuFin(std::move(lieuFin)) {}

const TPublishedInfo& TEventActiviteLieu::PublishedInfo() {
    using T = TEventActiviteLieu;
    // Only the two places are added. The dates come from the parent table, where the constructor's
    // use of one date for both start and end shows as a zero duration.
    static const TPublishedInfo info = TPublishedTable<T>(&TEventZEM::PublishedInfo())
                                           .Field("LieuDebut", pkString, &T::LieuDebut)
                                           .Field("LieuFin", pkString, &T::LieuFin)
                                           .Build();
    return info;
}

// The copy constructor brings both places along, while the values tied to the source's position in
// a list are left behind by the TEventZEM part.
std::unique_ptr<TEventZEM> TEventActiviteLieu::Clone() const {
    return std::make_unique<TEventActiviteLieu>(*this);
}

const TPublishedInfo& TEventActiviteCJ::PublishedInfo() {
    using T = TEventActiviteCJ;
    static const TPublishedInfo info = TPublishedTable<T>(&TEventZEM::PublishedInfo())
                                           .Field("Code", pkString, &T::Code)
                                           .Field("Libelle", pkString, &T::Libelle)
                                           .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventActiviteCJ::Clone() const {
    return std::make_unique<TEventActiviteCJ>(*this);
}

// ---------------------------------------------------------------------------------------------
// Vehicles used and card insertions

TEventVehicleUsed::TEventVehicleUsed(std::int32_t odometerBegin, TDateTime start, TDateTime end,
                                     std::int32_t odometerEnd, std::uint16_t vuDataBlockCounter,
                                     std::shared_ptr<TID1BVehicule> ID1Bvehicule)
    : TEventZEMListe(true, start, end),
      odometerBegin(odometerBegin),
      odometerEnd(odometerEnd),
      vuDataBlockCounter(vuDataBlockCounter),
      ID1Bvehicule(std::move(ID1Bvehicule)) {}

const TPublishedInfo& TEventVehicleUsed::PublishedInfo() {
    using T = TEventVehicleUsed;
    // The vehicle identity is listed by name only, unlike the odometer values, which can be read
    // and written through the table.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEM::PublishedInfo())
            .Field("odometerBegin", pkInteger, &T::odometerBegin)
            .Field("odometerEnd", pkInteger, &T::odometerEnd)
            .Field("vuDataBlockCounter", pkInteger, &T::vuDataBlockCounter)
            .Object("ID1Bvehicule")
            .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventVehicleUsed::Clone() const {
    return std::make_unique<TEventVehicleUsed>(*this);
}

// Rejects a use whose start or end falls on or after 1 January 2050. The limit itself is excluded,
// and there is no lower limit.
bool TEventVehicleUsed::IsValid() const {
    const TDateTime limite = EncodeDate(2050, 1, 1);
    return GetstartDateGMT() < limite && GetendDateGMT() < limite;
}

TeventVuCardIWRecord::TeventVuCardIWRecord(
    std::int32_t vehicleOdometerValueAtInsertion, TDateTime start, TDateTime end,
    std::int32_t vehicleOdometerValueAtWithdrawal, std::int32_t cardSlotNumber,
    std::string previousVehicleRegistration, TDateTime previousCardWithdrawalTime,
    std::int32_t manualInputFlag, std::shared_ptr<TID1BConducteur> ID1BConducteur, std::string holderSurname,
    std::string holderFirstNames, bool IsTerminate, bool KmsAReprendre)
    : TEventZEMListe(true, start, end),
      previousCardWithdrawalTime(previousCardWithdrawalTime),
      vehicleOdometerValueAtInsertion(vehicleOdometerValueAtInsertion),
      cardSlotNumber(cardSlotNumber),
      vehicleOdometerValueAtWithdrawal(vehicleOdometerValueAtWithdrawal),
      manualInputFlag(manualInputFlag),
      previousVehicleRegistration(std::move(previousVehicleRegistration)),
      ID1BConducteur(std::move(ID1BConducteur)),
      holderSurname(std::move(holderSurname)),
      holderFirstNames(std::move(holderFirstNames)),
      IsTerminate(IsTerminate),
      KmsAReprendre(KmsAReprendre) {}

const TPublishedInfo& TeventVuCardIWRecord::PublishedInfo() {
    using T = TeventVuCardIWRecord;
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEM::PublishedInfo())
            .Field("previousCardWithdrawalTime", pkDateTime, &T::previousCardWithdrawalTime)
            .Field("vehicleOdometerValueAtInsertion", pkInteger, &T::vehicleOdometerValueAtInsertion)
            .Field("cardSlotNumber", pkInteger, &T::cardSlotNumber)
            .Field("vehicleOdometerValueAtWithdrawal", pkInteger, &T::vehicleOdometerValueAtWithdrawal)
            .Field("manualInputFlag", pkInteger, &T::manualInputFlag)
            .Field("previousVehicleRegistration", pkString, &T::previousVehicleRegistration)
            .Object("ID1BConducteur")
            .Field("holderSurname", pkString, &T::holderSurname)
            .Field("holderFirstNames", pkString, &T::holderFirstNames)
            .Field("IsTerminate", pkBoolean, &T::IsTerminate)
            .Field("KmsAReprendre", pkBoolean, &T::KmsAReprendre)
            .Build();
    return info;
}

// Recognises the same insertion by its dates, slot and both odometer values. The dates must match
// exactly, and the holder's name, the card identity and the previous vehicle are not compared.
bool TeventVuCardIWRecord::IsEqual(const TEventZEM& other) const {
    const auto* record = dynamic_cast<const TeventVuCardIWRecord*>(&other);
    return record != nullptr && record->GetstartDateGMT() == GetstartDateGMT() &&
           record->GetendDateGMT() == GetendDateGMT() && record->cardSlotNumber == cardSlotNumber &&
           record->vehicleOdometerValueAtInsertion == vehicleOdometerValueAtInsertion &&
           record->vehicleOdometerValueAtWithdrawal == vehicleOdometerValueAtWithdrawal;
}

std::unique_ptr<TEventZEM> TeventVuCardIWRecord::Clone() const {
    return std::make_unique<TeventVuCardIWRecord>(*this);
}

// ---------------------------------------------------------------------------------------------
// Places, specific conditions, over-speeding, company locks, calibrations

TEventPlaceRecord::TEventPlaceRecord(std::int32_t OdometerValue, TDateTime start,
                                     std::string country, std::int32_t regionCode,
                                     TentryTypeDailyWorkPeriod entryType)
    : TEventZEMListe(true, start, 0),
      OdometerValue(OdometerValue),
      regionCode(regionCode),
      country(std::move(country)),
      entryType(entryType) {}

const TPublishedInfo& TEventPlaceRecord::PublishedInfo() {
    using T = TEventPlaceRecord;
    // The setter casts the number to TentryTypeDailyWorkPeriod, so the names have to follow the
    // order of that enumeration.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEM::PublishedInfo())
            .Field("OdometerValue", pkInteger, &T::OdometerValue)
            .Field("regionCode", pkInteger, &T::regionCode)
            .Field("country", pkString, &T::country)
            .Enum("entryType",
                  {"etdBegin", "etdEnd", "etdManualBegin", "etdManualEnd", "etdVUAssumedBegin",
                   "etdVUAssumedEnd"},
                  &T::entryType,
                  [](T& e, int v) { e.entryType = static_cast<TentryTypeDailyWorkPeriod>(v); })
            .Build();
    return info;
}

// Country, region and odometer value are not compared: two entries of the same kind with the same
// start and duration count as one, even if their places differ.
bool TEventPlaceRecord::IsEqual(const TEventZEM& other) const {
    const auto* record = dynamic_cast<const TEventPlaceRecord*>(&other);
    return record != nullptr && record->entryType == entryType &&
           CompareDateTime(record->GetstartDateGMT(), GetstartDateGMT()) == 0 &&
           CompareDateTime(record->duration, duration) == 0;
}

std::unique_ptr<TEventZEM> TEventPlaceRecord::Clone() const {
    return std::make_unique<TEventPlaceRecord>(*this);
}

// Exact type test as in TEventActivite, so an object of a derived class gives false.
bool TEventPlaceRecord::IsCloneCopy() const { return typeid(*this) == typeid(TEventPlaceRecord); }

TEventSpecificCondition::TEventSpecificCondition(std::int32_t specificConditionType, TDateTime start)
    : TEventZEMListe(true, start, 0), specificConditionType(specificConditionType) {}

const TPublishedInfo& TEventSpecificCondition::PublishedInfo() {
    using T = TEventSpecificCondition;
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEM::PublishedInfo())
            .Field("specificConditionType", pkInteger, &T::specificConditionType)
            .Build();
    return info;
}

// Built anew from the type and the start, which is all the constructor takes. A duration set on
// the source afterwards is not carried over.
std::unique_ptr<TEventZEM> TEventSpecificCondition::Clone() const {
    return std::make_unique<TEventSpecificCondition>(specificConditionType, GetstartDateGMT());
}

TEventOverSpeeding::TEventOverSpeeding(std::int32_t EventType, TDateTime start, TDateTime end,
                                       std::int32_t EventRecordPurpose,
                                       std::int32_t AverageSpeedValue, std::int32_t MaxSpeedValue,
                                       std::shared_ptr<TID1BConducteur> ID1B, std::int32_t SimilarEventsNumber)
    : TEventZEMListe(true, start, end),
      EventType(EventType),
      EventRecordPurpose(EventRecordPurpose),
      MaxSpeedValue(MaxSpeedValue),
      AverageSpeedValue(AverageSpeedValue),
      ID1B(std::move(ID1B)),
      SimilarEventsNumber(SimilarEventsNumber) {}

const TPublishedInfo& TEventOverSpeeding::PublishedInfo() {
    using T = TEventOverSpeeding;
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEM::PublishedInfo())
            .Field("EventType", pkInteger, &T::EventType)
            .Field("EventRecordPurpose", pkInteger, &T::EventRecordPurpose)
            .Field("MaxSpeedValue", pkInteger, &T::MaxSpeedValue)
            .Field("AverageSpeedValue", pkInteger, &T::AverageSpeedValue)
            .Object("ID1B")
            .Field("SimilarEventsNumber", pkInteger, &T::SimilarEventsNumber)
            .Build();
    return info;
}

// Drivers are compared by identifier and not by address, since two equal events can hold separate
// identity objects. The record purpose and the number of similar events do not count.
bool TEventOverSpeeding::IsEqual(const TEventZEM& other) const {
    const auto* o = dynamic_cast<const TEventOverSpeeding*>(&other);
    return o != nullptr && o->GetstartDateGMT() == GetstartDateGMT() && o->duration == duration &&
           o->AverageSpeedValue == AverageSpeedValue && o->MaxSpeedValue == MaxSpeedValue &&
           o->EventType == EventType && IdentifiantOf(o->GetID1B()) == IdentifiantOf(GetID1B());
}

std::unique_ptr<TEventZEM> TEventOverSpeeding::Clone() const {
    return std::make_unique<TEventOverSpeeding>(*this);
}

TEventCompanyLock::TEventCompanyLock(std::string companyName, TDateTime start, TDateTime end,
                                     std::string companyAddress, std::string companyCardNumber,
                                     std::uint8_t cardIssuingMemberState)
    : TEventZEMListe(true, start, end),
      companyName(std::move(companyName)),
      companyAddress(std::move(companyAddress)),
      companyCardNumber(std::move(companyCardNumber)),
      cardIssuingMemberState(cardIssuingMemberState) {}

const TPublishedInfo& TEventCompanyLock::PublishedInfo() {
    using T = TEventCompanyLock;
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEM::PublishedInfo())
            .Field("companyName", pkString, &T::companyName)
            .Field("companyAddress", pkString, &T::companyAddress)
            .Field("companyCardNumber", pkString, &T::companyCardNumber)
            .Field("cardIssuingMemberState", pkInteger, &T::cardIssuingMemberState)
            .Build();
    return info;
}

// Only the dates, name and address of the company are compared. Locks that differ just by card
// number or issuing state are equal.
bool TEventCompanyLock::IsEqual(const TEventZEM& other) const {
    const auto* o = dynamic_cast<const TEventCompanyLock*>(&other);
    return o != nullptr && o->GetstartDateGMT() == GetstartDateGMT() && o->duration == duration &&
           o->companyName == companyName && o->companyAddress == companyAddress;
}

std::unique_ptr<TEventZEM> TEventCompanyLock::Clone() const {
    return std::make_unique<TEventCompanyLock>(*this);
}

// Adds the case of a lock without an end to the inherited selection, which then handles the locks
// that have a length.
std::unique_ptr<TEventZEM> TEventCompanyLock::CloneInPeriod(TDateTime start, TDateTime end) const {
    // A lock without a positive duration counts as still open, so it belongs to any period that
    // ends at or after its start. A lock opened in March without an end is thus returned for a
    // period in June, where a test on its end date would drop it. The copy is not trimmed.
    if (duration <= 0 && GetstartDateGMT() <= end) return Clone();
    return TEventZEMListe::CloneInPeriod(start, end);
}

TEventVuCalibration::TEventVuCalibration(
    std::int32_t calibrationPurpose, TDateTime start, std::string workshopName,
    std::string workshopAddress, std::string workshopCardNumber,
    std::int32_t wVehicleCharacteristicConstant, std::int32_t kConstantOfRecordingEquipment,
    std::int32_t lTyreCircumference, std::string lTyreSize, std::int32_t authorisedSpeed,
    std::int32_t oldOdometerValue, std::int32_t newOdometerValue, TDateTime oldTimeValue,
    TDateTime nextCalibrationTime)
    : TEventZEMListe(true, start, 0),
      calibrationPurpose(calibrationPurpose),
      workshopName(std::move(workshopName)),
      workshopAddress(std::move(workshopAddress)),
      workshopCardNumber(std::move(workshopCardNumber)),
      wVehicleCharacteristicConstant(wVehicleCharacteristicConstant),
      kConstantOfRecordingEquipment(kConstantOfRecordingEquipment),
      lTyreCircumference(lTyreCircumference),
      lTyreSize(std::move(lTyreSize)),
      authorisedSpeed(authorisedSpeed),
      oldOdometerValue(oldOdometerValue),
      newOdometerValue(newOdometerValue),
      oldTimeValue(oldTimeValue),
      nextCalibrationTime(nextCalibrationTime) {}

const TPublishedInfo& TEventVuCalibration::PublishedInfo() {
    using T = TEventVuCalibration;
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEM::PublishedInfo())
            .Field("calibrationPurpose", pkInteger, &T::calibrationPurpose)
            .Field("workshopName", pkString, &T::workshopName)
            .Field("workshopAddress", pkString, &T::workshopAddress)
            .Field("workshopCardNumber", pkString, &T::workshopCardNumber)
            .Field("wVehicleCharacteristicConstant", pkInteger, &T::wVehicleCharacteristicConstant)
            .Field("kConstantOfRecordingEquipment", pkInteger, &T::kConstantOfRecordingEquipment)
            .Field("lTyreCircumference", pkInteger, &T::lTyreCircumference)
            .Field("lTyreSize", pkString, &T::lTyreSize)
            .Field("authorisedSpeed", pkInteger, &T::authorisedSpeed)
            .Field("oldOdometerValue", pkInteger, &T::oldOdometerValue)
            .Field("newOdometerValue", pkInteger, &T::newOdometerValue)
            .Field("oldTimeValue", pkDateTime, &T::oldTimeValue)
            .Field("nextCalibrationTime", pkDateTime, &T::nextCalibrationTime)
            .Build();
    return info;
}

// Compares the start and the calibration data but neither the duration nor workshopCardNumber. The
// dates among the data, oldTimeValue and nextCalibrationTime, must match exactly.
bool TEventVuCalibration::IsEqual(const TEventZEM& other) const {
    const auto* o = dynamic_cast<const TEventVuCalibration*>(&other);
    return o != nullptr && o->GetstartDateGMT() == GetstartDateGMT() &&
           o->calibrationPurpose == calibrationPurpose && o->workshopName == workshopName &&
           o->workshopAddress == workshopAddress &&
           o->wVehicleCharacteristicConstant == wVehicleCharacteristicConstant &&
           o->kConstantOfRecordingEquipment == kConstantOfRecordingEquipment &&
           o->lTyreCircumference == lTyreCircumference && o->lTyreSize == lTyreSize &&
           o->authorisedSpeed == authorisedSpeed && o->oldOdometerValue == oldOdometerValue &&
           o->newOdometerValue == newOdometerValue && o->oldTimeValue == oldTimeValue &&
           o->nextCalibrationTime == nextCalibrationTime;
}

std::unique_ptr<TEventZEM> TEventVuCalibration::Clone() const {
    return std::make_unique<TEventVuCalibration>(*this);
}

// ---------------------------------------------------------------------------------------------
// Control and company activity records

const TPublishedInfo& TEventZEMActivityRecordCustom::PublishedInfo() {
    using T = TEventZEMActivityRecordCustom;
    // Shared part of the control and company records. The tables below chain to this one directly
    // or through TEventZEMActivityCardRecord, so a property added here appears in all of them.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEM::PublishedInfo())
            .Field("CardDownloading", pkBoolean, &T::CardDownloading)
            .Field("VuDownloading", pkBoolean, &T::VuDownloading)
            .Field("CardType", pkInteger, &T::CardType)
            .Field("CardIssuingMemberState", pkInteger, &T::CardIssuingMemberState)
            .Field("CardNumber", pkString, &T::CardNumber)
            .Field("DownloadPeriodBegin", pkDateTime, &T::DownloadPeriodBegin)
            .Field("DownloadPeriodEnd", pkDateTime, &T::DownloadPeriodEnd)
            .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventZEMActivityRecordCustom::Clone() const {
    return std::make_unique<TEventZEMActivityRecordCustom>(*this);
}

const TPublishedInfo& TEventZEMActivityCardRecord::PublishedInfo() {
    using T = TEventZEMActivityCardRecord;
    // Adds the vehicle for records that name one. The control and company tables that follow take
    // it over by chaining to this table.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEMActivityRecordCustom::PublishedInfo())
            .Field("VehicleRegistrationNation", pkInteger, &T::VehicleRegistrationNation)
            .Field("VehicleRegistrationNumber", pkString, &T::VehicleRegistrationNumber)
            .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventZEMActivityCardRecord::Clone() const {
    return std::make_unique<TEventZEMActivityCardRecord>(*this);
}

const TPublishedInfo& TEventZEMControlActivityRecord::PublishedInfo() {
    using T = TEventZEMControlActivityRecord;
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEMActivityCardRecord::PublishedInfo())
            .Field("Printing", pkBoolean, &T::Printing)
            .Field("Display", pkBoolean, &T::Display)
            .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventZEMControlActivityRecord::Clone() const {
    return std::make_unique<TEventZEMControlActivityRecord>(*this);
}

const TPublishedInfo& TEventZEMCompanyActivityRecord::PublishedInfo() {
    using T = TEventZEMCompanyActivityRecord;
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEMActivityCardRecord::PublishedInfo())
            .Field("VuLockIn", pkBoolean, &T::VuLockIn)
            .Field("VuLockOut", pkBoolean, &T::VuLockOut)
            .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventZEMCompanyActivityRecord::Clone() const {
    return std::make_unique<TEventZEMCompanyActivityRecord>(*this);
}

const TPublishedInfo& TEventZEMVuControlActivityRecord::PublishedInfo() {
    using T = TEventZEMVuControlActivityRecord;
    // Chained to the common table and not to that of the card records, so no vehicle registration
    // is published here. Printing and Display are therefore declared again for this class.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEMActivityRecordCustom::PublishedInfo())
            .Field("Printing", pkBoolean, &T::Printing)
            .Field("Display", pkBoolean, &T::Display)
            .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventZEMVuControlActivityRecord::Clone() const {
    return std::make_unique<TEventZEMVuControlActivityRecord>(*this);
}

// ---------------------------------------------------------------------------------------------
// Events and faults

TEventEventFaultAncetre::TEventEventFaultAncetre(std::int32_t EventFaultType, TDateTime start,
                                                 TDateTime end)
    : TEventZEM(true, start, end), EventFaultType(EventFaultType) {
    // The base constructor has already applied its own rule, which drops such an end, because
    // overrides are not reached while the base is being built. The end is therefore set a second
    // time with the rule of this class.
    if (end != 0) TEventEventFaultAncetre::SetendDateGMT(end);  // an end before the start counts
}

const TPublishedInfo& TEventEventFaultAncetre::PublishedInfo() {
    using T = TEventEventFaultAncetre;
    static const TPublishedInfo info = TPublishedTable<T>(&TEventZEM::PublishedInfo())
                                           .Field("EventFaultType", pkInteger, &T::EventFaultType)
                                           .Build();
    return info;
}

// No check against the start, unlike the base: with a start at 10:00, an end at 09:30 gives a
// duration of minus 30 minutes. Code that adds up or compares durations of these events has to
// expect negative values.
void TEventEventFaultAncetre::SetendDateGMT(TDateTime value) { duration = value - GetstartDateGMT(); }

// Needed next to the GMT setter because the base version calls TEventZEM::SetendDateGMT by its
// qualified name and would ignore an end before the start.
void TEventEventFaultAncetre::SetendDateLocal(TDateTime value) {
    duration = DateLocalToGMT(value) - GetstartDateGMT();
}

// Copying keeps a negative duration, since the base copy constructor takes the duration as it is
// and does not go through an end setter.
std::unique_ptr<TEventZEM> TEventEventFaultAncetre::Clone() const {
    return std::make_unique<TEventEventFaultAncetre>(*this);
}

TEventVuEventFaultCustom::TEventVuEventFaultCustom(
    std::int32_t EventFaultType, TDateTime start, TDateTime end, std::int32_t EventFaultRecordPurpose,
    std::shared_ptr<TID1BConducteur> CardNumberDriverSlotBegin, std::shared_ptr<TID1BConducteur> CardNumberCodriverSlotBegin,
    std::shared_ptr<TID1BConducteur> CardNumberDriverSlotEnd, std::shared_ptr<TID1BConducteur> CardNumberCodriverSlotEnd)
    : TEventEventFaultAncetre(EventFaultType, start, end),
      EventFaultRecordPurpose(EventFaultRecordPurpose),
      CardNumberDriverSlotBegin(std::move(CardNumberDriverSlotBegin)),
      CardNumberCodriverSlotBegin(std::move(CardNumberCodriverSlotBegin)),
      CardNumberDriverSlotEnd(std::move(CardNumberDriverSlotEnd)),
      CardNumberCodriverSlotEnd(std::move(CardNumberCodriverSlotEnd)) {}

const TPublishedInfo& TEventVuEventFaultCustom::PublishedInfo() {
    using T = TEventVuEventFaultCustom;
    // The four card identities are listed by name only. The table is chained to that of
    // TEventEventFaultAncetre, which adds EventFaultType to the dates.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventEventFaultAncetre::PublishedInfo())
            .Field("EventFaultRecordPurpose", pkInteger, &T::EventFaultRecordPurpose)
            .Object("CardNumberDriverSlotBegin")
            .Object("CardNumberCodriverSlotBegin")
            .Object("CardNumberDriverSlotEnd")
            .Object("CardNumberCodriverSlotEnd")
            .Build();
    return info;
}

// Every class that gets cloned needs its own version: an inherited one would build an object of
// the parent class and lose the real type.
std::unique_ptr<TEventZEM> TEventVuFault::Clone() const { return std::make_unique<TEventVuFault>(*this); }

TEventVuEvent::TEventVuEvent(std::int32_t EventFaultType, TDateTime start, TDateTime end,
                             std::int32_t EventFaultRecordPurpose,
                             std::shared_ptr<TID1BConducteur> CardNumberDriverSlotBegin,
                             std::shared_ptr<TID1BConducteur> CardNumberCodriverSlotBegin,
                             std::shared_ptr<TID1BConducteur> CardNumberDriverSlotEnd,
                             std::shared_ptr<TID1BConducteur> CardNumberCodriverSlotEnd,
                             std::int32_t SimilarEventsNumber)
    : TEventVuEventFaultCustom(EventFaultType, start, end, EventFaultRecordPurpose,
                               std::move(CardNumberDriverSlotBegin),
                               std::move(CardNumberCodriverSlotBegin),
                               std::move(CardNumberDriverSlotEnd),
                               std::move(CardNumberCodriverSlotEnd)),
      SimilarEventsNumber(SimilarEventsNumber) {}

const TPublishedInfo& TEventVuEvent::PublishedInfo() {
    using T = TEventVuEvent;
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventVuEventFaultCustom::PublishedInfo())
            .Field("SimilarEventsNumber", pkInteger, &T::SimilarEventsNumber)
            .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventVuEvent::Clone() const { return std::make_unique<TEventVuEvent>(*this); }

TEventCardEventFaultCustom::TEventCardEventFaultCustom(std::int32_t EventFaultType, TDateTime start,
                                                       TDateTime end,
                                                       std::shared_ptr<TID1BVehicule> EventVehicleRegistration)
    : TEventEventFaultAncetre(EventFaultType, start, end),
      EventVehicleRegistration(std::move(EventVehicleRegistration)) {}

const TPublishedInfo& TEventCardEventFaultCustom::PublishedInfo() {
    // EventVehicleRegistration is published as an object, by name only, and the kind of event or
    // fault comes from the parent table.
    static const TPublishedInfo info =
        TPublishedTable<TEventCardEventFaultCustom>(&TEventEventFaultAncetre::PublishedInfo())
            .Object("EventVehicleRegistration")
            .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventCardEvent::Clone() const {
    return std::make_unique<TEventCardEvent>(*this);
}

std::unique_ptr<TEventZEM> TEventCardFault::Clone() const {
    return std::make_unique<TEventCardFault>(*this);
}

std::unique_ptr<TEventZEM> TEventTimeAdjustmentByWorkshop::Clone() const {
    return std::make_unique<TEventTimeAdjustmentByWorkshop>(*this);
}

// ---------------------------------------------------------------------------------------------
// Infringements and anomalies

TEventInfraction::TEventInfraction(TzemInfractionType InfractionType, TDateTime start, TDateTime end)
    : TEventZEM(true, start, end), InfractionType(InfractionType) {}

const TPublishedInfo& TEventInfraction::PublishedInfo() {
    using T = TEventInfraction;
    // As with the other enumerations, the names have to follow the order of TzemInfractionType: a
    // name inserted in the middle shifts the meaning of all those after it. Value and Norme are
    // texts, while DureeVal and NormeVal are published as date-times, and none of them is derived
    // from another here.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEM::PublishedInfo())
            .Field("Commentaire", pkString, &T::Commentaire)
            .Enum("InfractionType",
                  {"itInconnu",
                   "itConduiteContinue",
                   "itConduiteJournaliere1",
                   "itConduiteJournaliere2",
                   "itConduiteQuatorzaine",
                   "itFractionnementInsuffisant",
                   "itCoupure8hMiniJournee",
                   "itReposReduit",
                   "itPlus6JoursConsecutifs",
                   "itReposHebdomadaire1",
                   "itReposHebdomadaire2",
                   "itRecuperationInsuffisante",
                   "itConduiteDimanche",
                   "itRecuperationInsuffisanteAVoir",
                   "itAmplitudeJournaliereTropImportante",
                   "itRecuperationPrisEtAPrendre",
                   "itTempsServiceJournee",
                   "itTempsServiceSemaine",
                   "itTempsServiceQuatorzaine",
                   "itTempsService12Semaines",
                   "itTempsPausesOTR1",
                   "itTempsPausesOTR2",
                   "itConduite56H",
                   "itPlus12JoursConsecutifs",
                   "itTempsPausesOTR2Plus",
                   "itTempsService26Semaines",
                   "itNbReposReduit",
                   "itTempsServiceXMois",
                   "itConduiteContinuePause"},
                  &T::InfractionType,
                  [](T& e, int v) { e.InfractionType = static_cast<TzemInfractionType>(v); })
            .Field("Value", pkString, &T::Value)
            .Field("Norme", pkString, &T::Norme)
            .Field("DureeVal", pkDateTime, &T::DureeVal)
            .Field("NormeVal", pkDateTime, &T::NormeVal)
            .Field("TypeData", pkInteger, &T::TypeData)
            .Field("Objet", pkString, &T::Objet)
            .Field("Point", pkInteger, &T::Point)
            .Field("CinquiemeClasse", pkBoolean, &T::CinquiemeClasse)
            .Field("DateDebutRepos", pkDateTime, &T::DateDebutRepos)
            .Field("DateFinRepos", pkDateTime, &T::DateFinRepos)
            .Field("CodeInf_EU", pkString, &T::CodeInf_EU)
            .Field("Gravite", pkString, &T::Gravite)
            .Field("CodeInfractionInterne", pkInteger, &T::CodeInfractionInterne)
            .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventInfraction::Clone() const {
    return std::make_unique<TEventInfraction>(*this);
}

TEventAnomaliesDetectees::TEventAnomaliesDetectees(std::string TypeAnomalie, TDateTime start,
                                                   TDateTime end)
    : TEventZEM(true, start, end), TypeAnomalie(std::move(TypeAnomalie)) {}

const TPublishedInfo& TEventAnomaliesDetectees::PublishedInfo() {
    using T = TEventAnomaliesDetectees;
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEM::PublishedInfo())
            .Field("TypeAnomalie", pkString, &T::TypeAnomalie)
            .Field("DescriptionAnomalie", pkString, &T::DescriptionAnomalie)
            .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventAnomaliesDetectees::Clone() const {
    return std::make_unique<TEventAnomaliesDetectees>(*this);
}

// ---------------------------------------------------------------------------------------------
// Speeds and odometer values

TEventVitesse::TEventVitesse(std::span<const std::uint8_t> speeds, std::int32_t n, TDateTime start)
    : TEventZEM(true, start, start + std::max(n, 0) / 86400.0) {
    // Sizes both vectors before the loop fills them, and stores the duration as n / 86400
    // directly. This replaces the value the base obtained by subtracting two dates, which can
    // carry a rounding error.
    SetNbSecondes(std::max(n, 0));
    for (std::size_t i = 0; i < Vitesses.size(); ++i) {
        // The number of seconds rules, not the number of samples. With n = 60 and 40 speeds,
        // seconds 40 to 59 are filled with 0 and count in the statistics, while samples beyond n
        // are ignored.
        const std::uint8_t speed = i < speeds.size() ? speeds[i] : 0;
        Vitesses[i] = speed;
        // For a speed in km/h this is the distance covered in one second, in metres: 90 / 3600 *
        // 1000 = 25.
        Distances[i] = speed / 3600.0 * 1000.0;
    }
    // Comes last because the statistics are taken from the filled vector.
    ComputeStats();
}

const TPublishedInfo& TEventVitesse::PublishedInfo() {
    using T = TEventVitesse;
    // Writing NbSecondes through the table calls its setter and so resizes the samples. The
    // samples themselves are not published, and neither are the distances per second.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TEventZEM::PublishedInfo())
            .Field("VitesseMin", pkInteger, &T::VitesseMin)
            .Field("VitesseMax", pkInteger, &T::VitesseMax)
            .Field("VitesseMoyenne", pkInteger, &T::VitesseMoyenne)
            .Prop("NbSecondes", pkInteger, &T::GetNbSecondes, &T::SetNbSecondes)
            .Field("Distance", pkFloat, &T::Distance)
            .Field("DebutBloc", pkBoolean, &T::DebutBloc)
            .Field("FinBloc", pkBoolean, &T::FinBloc)
            .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventVitesse::Clone() const { return std::make_unique<TEventVitesse>(*this); }

bool TEventVitesse::IsCloneCopy() const { return typeid(*this) == typeid(TEventVitesse); }

// Keeps the duration and the two vectors in step. Growing adds seconds at 0, shrinking drops the
// last ones. The statistics are not recomputed, so call ComputeStats afterwards.
void TEventVitesse::SetNbSecondes(std::int32_t n) {
    // A negative count is brought to 0 before the casts below, where it would turn into a huge
    // size.
    n = std::max(n, 0);
    NbSecondes = n;
    duration = n / 86400.0;
    Vitesses.resize(static_cast<std::size_t>(n));
    Distances.resize(static_cast<std::size_t>(n));
}

// The index is the second within the record, from 0 to NbSecondes - 1. Anything else raises
// EListError, so an empty record has no valid index.
std::uint8_t TEventVitesse::GetVitesse(std::int32_t i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= Vitesses.size())
        throw EListError("seconde hors de l'enregistrement de vitesse");
    return Vitesses[static_cast<std::size_t>(i)];
}

// Changes the sample alone. The matching entry of Distances stays as it was, and the minimum,
// maximum, average and total distance follow only at the next ComputeStats.
void TEventVitesse::SetVitesse(std::int32_t i, std::uint8_t v) {
    if (i < 0 || static_cast<std::size_t>(i) >= Vitesses.size())
        throw EListError("seconde hors de l'enregistrement de vitesse");
    Vitesses[static_cast<std::size_t>(i)] = v;
}

// Derives the minimum, maximum, average and total distance from the samples. For speeds 10, 20 and
// 40 the sum is 70, so the average is 23.33, stored as 23, and the distance is 70 / 3600. Seconds
// at 0 count like the others.
void TEventVitesse::ComputeStats() {
    const auto n = static_cast<std::int32_t>(Vitesses.size());
    // An empty record gets zeros everywhere. Going on would divide by 0 and leave the starting
    // values -1 and 1000 as results.
    if (n == 0) {
        VitesseMin = VitesseMax = VitesseMoyenne = 0;
        Distance = 0;
        return;
    }
    // Both starting values lie outside the 0 to 255 range of a sample, so the first sample always
    // replaces them.
    std::int32_t maxi = -1, mini = 1000;
    double somme = 0;
    for (const std::uint8_t v : Vitesses) {
        maxi = std::max<std::int32_t>(maxi, v);
        mini = std::min<std::int32_t>(mini, v);
        somme += v;
    }
    VitesseMax = maxi;
    VitesseMin = mini;
    // Each sample lasts one second, so the sum of speeds in km/h divided by 3600 is a distance in
    // kilometres, unlike the entries of Distances, which are in metres. An hour at 90 gives 90 *
    // 3600 / 3600 = 90.
    Distance = somme / 3600.0;
    VitesseMoyenne = static_cast<std::int32_t>(DelphiRound(somme / n));
}

const TPublishedInfo& TEventKilometrage::PublishedInfo() {
    // Adds the odometer value to the dates published by TEventZEM, whose table is built first if
    // this is the first use.
    static const TPublishedInfo info =
        TPublishedTable<TEventKilometrage>(&TEventZEM::PublishedInfo())
            .Field("OdometerValue", pkInteger, &TEventKilometrage::OdometerValue)
            .Build();
    return info;
}

std::unique_ptr<TEventZEM> TEventKilometrage::Clone() const {
    return std::make_unique<TEventKilometrage>(*this);
}

}  // namespace karvelon
