/*
 * Combines several readings of one holder into event lists, one list or one per card slot. Adding
 * a reading trims what older sub-readings already cover, tests for overlaps and conflicts, then
 * stores just a period and a shift; the events themselves are cloned later, in Rebuild. Conflict
 * tests read merged list 0, so they know nothing of sub-readings added since the last Rebuild. The
 * first reading fixes the holder kind, which decides how many lists exist. Observers are warned
 * before lists are emptied, because they may hold pointers into them.
 */
#include "tacho/model/zemLectureManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon {

namespace {

// Slot-0 (or any-slot) activities of the raw versions: the walk of TrimKnownPeriod.
TZemEventFilterRef Slot0Brutes() { return FiltreEt(FiltreSlot(0), FiltreVersion(true)); }

// Serves as the open end of period filters, which need two bounds even when the search means "from
// here on".
TDateTime LargestDate() { return EncodeDateTime(9999, 12, 31, 23, 59, 59); }

bool IsRepos(const TEventActivite& activite) { return activite.GetTypeActivite() == atRepos; }

// The cast is unchecked: the find record must already be restricted to class E, as FindFirstOf
// leaves it or as the caller has set it.
template <class E>
E* Next(const TEventList& list, TFindEvent& find) {
    return static_cast<E*>(list.FindNext(find));
}

// A collision of an activity about to be merged with the first merged activity it meets: false
// when that one is not a rest (the new activity is dropped); a rest is cut or removed.
bool ResolveCollision(TEventList& list, const TEventActivite& clone) {
    TFindEvent find;
    // The clone has already been shifted, so its dates compare directly with those of the merged
    // list.
    auto* merged = list.FindFirstOf<TEventActivite>(
        find, std::make_shared<TZemEventFilterAcceptPeriod>(true, clone.GetstartDateGMT(),
                                                            clone.GetendDateGMT()));
    if (merged == nullptr) return true;
    // Between two activities that are not rests, the one merged first stays.
    if (!IsRepos(*merged)) return false;
    // A rest from 08:00 to 12:00 met by an activity starting at 10:00 is shortened to end at
    // 10:00. A rest starting at 10:00 or later gives way entirely.
    if (CompareDateTime(merged->GetstartDateGMT(), clone.GetstartDateGMT()) < 0)
        merged->SetendDateLocal(clone.GetstartDateLocal());
    else
        list.Delete(find.Index);
    return true;
}

struct TSpan {
    TDateTime start;
    TDateTime end;
};

// Current activities that are not rests, of the list, overlapping the UTC period.
std::vector<TSpan> WorkSpans(const TEventList& list, TDateTime start, TDateTime end) {
    TEventList selection(false);
    list.CopyPeriodEvents(TEventClass::Of<TEventActivite>(), selection, start, end, FiltreVersion(false));
    std::vector<TSpan> spans;
    for (int i = 0; i < selection.GetCount(); ++i) {
        const auto& activite = static_cast<const TEventActivite&>(*selection.GetItem(i));
        // Rests are left out because a merge can cut or remove them, so they never count as a
        // conflict.
        if (!IsRepos(activite)) spans.push_back({activite.GetstartDateGMT(), activite.GetendDateGMT()});
    }
    return spans;
}

}  // namespace

// ---- TzemSubLecture ----

std::unique_ptr<TzemSubLecture> TzemSubLecture::Clone() const {
    // The copy refers to the same reading, so a period can be split in two without duplicating
    // events.
    return std::make_unique<TzemSubLecture>(Lecture, Decalage, DateDebut, DateFin);
}

void TzemSubLecture::CopyEventsTo(TEventList& list, std::int32_t slot, bool checkCollision) const {
    if (Lecture == nullptr) return;
    const TEventList& events = Lecture->Getevents();
    for (int i = 0; i < events.GetCount(); ++i) {
        const TEventZEM* event = events.GetItem(i);
        if (event == nullptr) continue;
        // The period is in the reading's own time, so the restriction comes before the shift. An
        // event that yields no clone for the period is skipped.
        auto clone = event->CloneInPeriod(DateDebut, DateFin);
        if (!clone) continue;
        clone->SetstartDateGMT(clone->GetstartDateGMT() + Decalage);
        if (const auto* activite = dynamic_cast<const TEventActivite*>(clone.get())) {
            // The slot test must come before ResolveCollision, which changes the list: an activity
            // bound for the other slot would otherwise cut or delete rests here.
            if (slot != -1 && activite->Slot != slot) continue;
            if (checkCollision && !ResolveCollision(list, *activite)) continue;
        } else if (const auto* record = dynamic_cast<const TeventVuCardIWRecord*>(clone.get())) {
            if (slot != -1 && record->cardSlotNumber != slot) continue;
        } else if (dynamic_cast<const TEventVitesse*>(clone.get()) != nullptr) {
            // Slot -1, used when there is a single merged list, also fails this test, so speed
            // records enter just the first list of a pair.
            if (slot != 0) continue;
        }
        list.Add(std::move(clone));
    }
}

// ---- TzemLectureManager ----

TzemLectureManager::~TzemLectureManager() {
    // Iterates over a copy, since an observer may detach itself during the call and so change
    // observers_.
    const auto observers = observers_;
    for (IZemLectureManagerObserver* observer : observers) observer->LectureManagerDestroying(*this);
    // Emptied before Clear, whose own notification then reaches nobody: the observers have just
    // been told to forget this manager, while the lists still existed.
    observers_.clear();
    Clear();
}

const TPublishedInfo& TzemLectureManager::PublishedInfo() {
    static const TPublishedInfo info =
        TPublishedTable<TzemLectureManager>(&TzemCustomLecture::PublishedInfo())
            .Enum("TypeProprietaire", TypeProprietaireNames(), &TzemLectureManager::GetTypeProprietaire,
                  [](TzemLectureManager& manager, int value) {
                      // Writing the published property goes through the setter, so it creates the
                      // merged lists too, and has no effect once the kind is fixed.
                      manager.SetTypeProprietaire(static_cast<TTypeProprietaire>(value));
                  })
            .Build();
    return info;
}

void TzemLectureManager::SetTypeProprietaire(TTypeProprietaire value) {
    // The kind is set once; Clear alone returns it to tpInconnu. Without this guard a second call
    // would append further lists.
    if (typeProprietaire_ != tpInconnu || value == typeProprietaire_) return;
    typeProprietaire_ = value;
    AddEventList();
    if (value == tpVehicule) AddEventList();
}

TzemSubLecture* TzemLectureManager::AddLecture(TzemLecture* lecture, bool check) {
    if (lecture == nullptr) return nullptr;
    const TEventList& events = lecture->Getevents();
    const TDateTime start = events.GetFirstActivityStart();
    // For a vehicle unit the end is taken from slot 0 alone; for other holders -1 is passed
    // instead of a slot.
    const TDateTime end =
        events.GetActivityEndDateSlots(lecture->GetTypeProprietaire() == tpVehicule ? 0 : -1);
    return AddLecturePeriod(lecture, check, 0, start, end);
}

TzemSubLecture* TzemLectureManager::AddLecturePeriod(TzemLecture* lecture, bool check,
                                                     TDateTime decalage, TDateTime dateDebut,
                                                     TDateTime dateFin) {
    if (lecture == nullptr) return nullptr;
    // Comes first because it may move dateDebut forward and shorten an older sub-reading; the
    // tests below then judge what is left to add.
    TrimKnownPeriod(*lecture, dateDebut, decalage, dateFin);
    if (check) {
        // With check set, overlapping periods are accepted as long as no work activities meet;
        // Rebuild then settles the collisions with rests.
        if (!CheckNoConflict(*lecture, decalage, dateDebut, dateFin)) return nullptr;
        return AddSubLecture(lecture, decalage, dateDebut, dateFin);
    }
    if (!IsPeriodFree(decalage, dateDebut, dateFin)) {
        // Conflicts are tested before cutting, so a refusal here leaves the existing sub-readings
        // uncut.
        if (!CheckNoConflict(*lecture, decalage, dateDebut, dateFin)) return nullptr;
        CutSubLecture(decalage, dateDebut, dateFin);
        // CutSubLecture reports no result and may do nothing, for instance when two sub-readings
        // overlap, so the period is tested again.
        if (!IsPeriodFree(decalage, dateDebut, dateFin)) return nullptr;
    }
    return AddSubLecture(lecture, decalage, dateDebut, dateFin);
}

TzemSubLecture* TzemLectureManager::AddSubLecture(TzemLecture* lecture, TDateTime decalage,
                                                  TDateTime dateDebut, TDateTime dateFin) {
    return RegisterSubLecture(std::make_unique<TzemSubLecture>(lecture, decalage, dateDebut, dateFin));
}

TzemSubLecture* TzemLectureManager::RegisterSubLecture(std::unique_ptr<TzemSubLecture> subLecture) {
    if (!subLecture || subLecture->Lecture == nullptr) return nullptr;
    const TTypeProprietaire kind = subLecture->Lecture->GetTypeProprietaire();
    // Does nothing once the kind is fixed, so the comparison below passes for the first reading
    // and afterwards tells whether a later one matches.
    SetTypeProprietaire(kind);
    if (kind != typeProprietaire_) return nullptr;
    subLectures_.push_back(std::move(subLecture));
    return subLectures_.back().get();
}

// Neither the holder kind nor the merged lists are touched, and a null pointer is stored as it is;
// this is why the loops over subLectures_ test each entry.
int TzemLectureManager::AddSubLectureObject(std::unique_ptr<TzemSubLecture> subLecture) {
    subLectures_.push_back(std::move(subLecture));
    return GetSubLectureCount() - 1;
}

TzemSubLecture* TzemLectureManager::GetSubLecture(int index) const {
    CheckListIndex(index, GetSubLectureCount());
    return subLectures_[static_cast<std::size_t>(index)].get();
}

std::vector<std::unique_ptr<TzemSubLecture>> TzemLectureManager::ClearSubLectures() {
    // The merged lists and the holder kind stay as they were; the lists keep their old events
    // until the next Rebuild or Clear.
    return std::exchange(subLectures_, {});
}

void TzemLectureManager::Clear() {
    // Must precede the freeing, so that observers can drop their pointers while the events still
    // exist. The readings themselves are not owned and survive.
    NotifyListsChanging();
    subLectures_.clear();
    eventLists_.clear();
    typeProprietaire_ = tpInconnu;
}

void TzemLectureManager::Rebuild(bool fillGaps) {
    NotifyListsChanging();
    // A single list takes every slot, hence -1; with two lists the list index is the slot number.
    const bool single = eventLists_.size() == 1;
    for (std::size_t k = 0; k < eventLists_.size(); ++k) {
        TEventList& list = *eventLists_[k];
        const std::int32_t slot = single ? -1 : static_cast<std::int32_t>(k);
        list.Clear();
        // The first sub-reading goes into an empty list, so it needs no collision test. Later ones
        // yield to what is already there, which makes the order of subLectures_ a priority order.
        for (std::size_t i = 0; i < subLectures_.size(); ++i)
            if (subLectures_[i]) subLectures_[i]->CopyEventsTo(list, slot, i > 0);
        if (fillGaps) list.FillGaps(slot);
        // The chains follow list order: the readings' events arrive reading by reading.
        list.Sort();
        // Has to follow the sort, which would otherwise leave the links in the order of arrival.
        list.LinkActivites(slot);
    }
}

TEventList& TzemLectureManager::GetEventList(int index) const {
    CheckListIndex(index, GetEventListCount());
    return *eventLists_[static_cast<std::size_t>(index)];
}

TEventList& TzemLectureManager::AddEventList() {
    eventLists_.push_back(std::make_unique<TEventList>(true));
    return *eventLists_.back();
}

bool TzemLectureManager::IsPeriodFree(TDateTime decalage, TDateTime dateDebut, TDateTime dateFin) const {
    return std::none_of(subLectures_.begin(), subLectures_.end(), [&](const auto& x) {
        // Both comparisons are strict, so spans that just touch are free: with a sub-reading
        // ending on 10 March at 00:00, a new span starting at that instant fits.
        return x && CompareDateTime(dateDebut + decalage, x->DateFin) < 0 &&
               CompareDateTime(dateFin + decalage, x->DateDebut) > 0;
    });
}

bool TzemLectureManager::CheckNoConflict(const TzemLecture& lecture, TDateTime decalage,
                                         TDateTime dateDebut, TDateTime dateFin) const {
    // With no merged list there is nothing to conflict with, as for the very first reading.
    if (eventLists_.empty()) return true;
    const TDateTime start = dateDebut + decalage;
    const TDateTime end = dateFin + decalage;
    std::vector<TSpan> merged = WorkSpans(*eventLists_.front(), start, end);
    // The partition_point search below relies on this order by start.
    std::sort(merged.begin(), merged.end(), [](const TSpan& a, const TSpan& b) { return a.start < b.start; });
    // Latest end among the merged spans up to each one: an activity meets some merged span
    // starting before its end exactly when it starts before the latest end of those.
    std::vector<TDateTime> latestEnd(merged.size());
    for (std::size_t i = 0; i < merged.size(); ++i)
        latestEnd[i] = i == 0 ? merged[i].end : std::max(latestEnd[i - 1], merged[i].end);
    for (const TSpan& mine : WorkSpans(lecture.Getevents(), start, end)) {
        // Finds how many merged spans start before this one ends; later ones cannot meet it.
        const auto before = std::partition_point(merged.begin(), merged.end(), [&](const TSpan& other) {
            return CompareDateTime(mine.end, other.start) > 0;
        });
        const auto count = static_cast<std::size_t>(before - merged.begin());
        // Merged spans 08:00-12:00 and 09:00-10:00 give latest ends 12:00 and 12:00. An activity
        // 11:00-11:30 has both before it, and 11:00 < 12:00 reveals the conflict, though the span
        // nearest to it ended at 10:00.
        if (count > 0 && CompareDateTime(mine.start, latestEnd[count - 1]) < 0) return false;
    }
    return true;
}

void TzemLectureManager::CutSubLecture(TDateTime decalage, TDateTime dateDebut, TDateTime dateFin) {
    const TDateTime start = dateDebut + decalage;
    const TDateTime end = dateFin + decalage;
    TzemSubLecture* overlapping = nullptr;
    int count = 0;
    for (const auto& x : subLectures_) {
        // Bounds are inclusive here, unlike in IsPeriodFree, so a sub-reading that merely touches
        // the span counts too and can push the count above one.
        if (x && x->DateFin >= start && x->DateDebut <= end) {
            overlapping = x.get();
            ++count;
        }
    }
    // Several overlapping sub-readings, or none, are left alone; the caller sees this when it
    // tests the period again.
    if (count != 1 || overlapping->Lecture == nullptr) return;
    const TEventList& events = overlapping->Lecture->Getevents();
    TFindEvent find;
    if (events.FindFirstOf<TEventActivite>(
            find, std::make_shared<TZemEventFilterAcceptPeriod>(true, start, LargestDate())) == nullptr)
        return;
    // Cuts fall on activity boundaries: the kept part ends with the last activity before the first
    // one that reaches into the new span.
    const auto* previous = static_cast<const TEventActivite*>(
        events.SearchPrior(find, TEventClass::Of<TEventActivite>(), nullptr));
    TFindEvent findAfter;
    const auto* after = events.FindFirstOf<TEventActivite>(
        findAfter, std::make_shared<TZemEventFilterAcceptInsidePeriod>(end, LargestDate()));
    // Without an earlier activity no leading part would remain, so nothing is cut.
    if (previous == nullptr) return;
    if (after != nullptr) {
        // Cloned before DateFin changes, so the second part keeps the old end. A share of 1-20
        // March, cut for 5-10 March between activities ending on the 4th at 18:00 and starting on
        // the 10th at 06:00, becomes 1 to 4 March 18:00 and 10 March 06:00 to 20 March.
        auto second = overlapping->Clone();
        second->DateDebut = after->GetstartDateGMT();
        overlapping->DateFin = previous->GetendDateGMT();
        subLectures_.push_back(std::move(second));
    } else {
        overlapping->DateFin = previous->GetendDateGMT();
    }
}

void TzemLectureManager::TrimKnownPeriod(const TzemLecture& lecture, TDateTime& dateDebut,
                                         TDateTime decalage, TDateTime& dateFin) {
    const TDateTime start = dateDebut + decalage;
    const TDateTime end = dateFin + decalage;
    try {
        for (const auto& x : subLectures_) {
            if (!x || x->Lecture == nullptr || x->DateFin < start || x->DateDebut > end) continue;
            TrimWithSubLecture(lecture, *x, dateDebut);
        }
    } catch (const std::exception& e) {
        // Trimming stops at the failure, but dateDebut and any older sub-reading keep the changes
        // made so far, and the caller goes on adding.
        GetZemNotifier().ShowMessage(e.what());
    }
}

// Walks the new reading and the older one side by side from the older one's activity with the
// new one's first ID, moving dateDebut past what they share.
void TzemLectureManager::TrimWithSubLecture(const TzemLecture& lecture, TzemSubLecture& older,
                                            TDateTime& dateDebut) {
    const TEventList& mine = lecture.Getevents();
    const TEventList& theirs = older.Lecture->Getevents();
    const TZemEventFilterRef walk = Slot0Brutes();
    TFindEvent findA;
    TFindEvent findB;
    auto* a = mine.FindFirstOf<TEventActivite>(findA, walk);
    if (a == nullptr) return;
    auto* b = theirs.FindFirstOf<TEventActivite>(
        findB, FiltreEt(walk, std::make_shared<TZemEventFilterAcceptID>(a->ID)));
    if (b == nullptr) return;
    // The ID condition served to find the starting point; kept, it would stop the walk from
    // reaching the following activities.
    findB.Filter = walk;
    while (a != nullptr && b != nullptr) {
        const bool sameType = a->TypeActiviteOrigine == b->TypeActiviteOrigine;
        if (sameType && CompareDateTime(a->GetstartDateGMT(), b->GetstartDateGMT()) == 0 &&
            CompareDateTime(a->duration, b->duration) == 0) {
            // If either reading runs out after this, dateDebut stays at the end of the last shared
            // activity.
            dateDebut = b->GetendDateGMT();
            a = Next<TEventActivite>(mine, findA);
            b = Next<TEventActivite>(theirs, findB);
            continue;
        }
        // The same block may be divided differently in the two readings, for example one rest of 8
        // hours against two of 2 and 6 hours. Equal block durations let both sides skip the whole
        // run of that type.
        if (sameType && CompareDateTime(a->GetDureeBlocBrut(), b->GetDureeBlocBrut()) == 0) {
            const TActiviteType type = a->TypeActiviteOrigine;
            while (a != nullptr && a->TypeActiviteOrigine == type) a = Next<TEventActivite>(mine, findA);
            while (b != nullptr && b->TypeActiviteOrigine == type) b = Next<TEventActivite>(theirs, findB);
            // The skip counts as shared just when both readings resume at the same instant;
            // otherwise it is handled as a divergence.
            if (a != nullptr && b != nullptr &&
                CompareDateTime(a->GetstartDateGMT(), b->GetstartDateGMT()) == 0) {
                dateDebut = b->GetstartDateGMT();
                continue;
            }
        }
        // Divergence: when the older reading's last activity is the diverging one (still open
        // when it was read), it ends where that activity began and the new reading takes over.
        if (b != nullptr) {
            // If the older reading ends with driving from 14:00 to 14:20 and the new one has it
            // from 14:00 to 16:00, the older share now ends at 14:00 and the new one starts there.
            const TDateTime divergence = b->GetstartDateGMT();
            // Advancing findB merely asks whether anything follows; the walk ends in either case.
            if (Next<TEventActivite>(theirs, findB) == nullptr) {
                older.DateFin = divergence;
                dateDebut = divergence;
            }
        }
        break;
    }
}

TEventActivite* TzemLectureManager::DuplicateForModif(TEventActivite* activite, std::int32_t newID) {
    // Null comes back as null, and an activity with a non-zero state is returned as it is, so
    // repeated calls do not pile up copies.
    if (activite == nullptr || activite->GetEtatBrut() != 0) return activite;
    TEventList& list = GetEventList(0);
    std::unique_ptr<TEventActivite> copy(static_cast<TEventActivite*>(activite->Clone().release()));
    activite->SetEtatBrut(1);
    copy->SetEtatBrut(2);
    // Ties the copy to the original, which stays in the list under its own ID.
    copy->IDPremiereVersion = activite->ID;
    copy->IDAuxiliaire = -1;
    copy->ID = newID;
    TEventActivite* added = list.Add(std::move(copy));
    // The copy was appended, so the list has to be put in order again before the activities are
    // linked. The list owns the copy, and a Rebuild discards it along with the rest.
    list.Sort();
    list.LinkActivites(-1);
    return added;
}

void TzemLectureManager::FindReposEncadrant(const TEventActivite& activite) {
    DateDebutReposAvant = 0;
    DateFinReposApres = 0;
    ReposAvant = nullptr;
    ReposApres = nullptr;
    if (eventLists_.empty()) return;
    const TEventList& list = GetEventList(0);
    // Looked up by ID, so the caller may pass an activity that is not itself in the list. If it is
    // not found, the fields keep the zero and null values just set.
    TEventActivite* found = list.FindActiviteByID(activite.ID);
    if (found == nullptr) return;
    const auto courantes = FiltreVersion(false);
    const TEventClass activites = TEventClass::Of<TEventActivite>();

    // Falls back to the activity's own start: without a rest directly before it, this date stays
    // and ReposAvant is null. The end below works the same way.
    DateDebutReposAvant = found->GetstartDateLocal();
    TFindEvent find;
    find.Index = list.IndexOf(found);
    if (auto* before = static_cast<TEventActivite*>(list.SearchPrior(find, activites, courantes));
        before != nullptr && IsRepos(*before)) {
        DateDebutReposAvant = before->GetstartDateLocal();
        ReposAvant = before;
    }

    DateFinReposApres = found->GetendDateLocal();
    // The position is set again because the backward search used the same find record.
    find.Index = list.IndexOf(found);
    find.EventClass = activites;
    find.Filter = courantes;
    if (auto* after = static_cast<TEventActivite*>(list.FindNext(find));
        after != nullptr && IsRepos(*after)) {
        DateFinReposApres = after->GetendDateLocal();
        ReposApres = after;
    }
}

void TzemLectureManager::AttachObserver(IZemLectureManagerObserver* observer) {
    // Null and repeated observers are ignored, so each is told once. They are not owned and must
    // detach before they are destroyed.
    if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void TzemLectureManager::DetachObserver(IZemLectureManagerObserver* observer) {
    std::erase(observers_, observer);
}

void TzemLectureManager::NotifyListsChanging() {
    // These two point into merged list 0 and would dangle once it is emptied; the two dates are
    // plain values and stay.
    ReposAvant = nullptr;
    ReposApres = nullptr;
    const auto observers = observers_;
    for (IZemLectureManagerObserver* observer : observers) observer->MergedListsChanging(*this);
}

}  // namespace karvelon
