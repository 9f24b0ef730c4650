#include "tacho/model/zemEventList.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cmath>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemVitesseIndex.h"

namespace karvelon {

namespace {

constexpr TDateTime kQuinzeMinutes = 0.010416666666666666;

TDateTime DebutRemplissage() { return EncodeDate(1970, 1, 1); }
TDateTime FinRemplissage() { return EncodeDate(3000, 1, 1); }

// Every activity except the rests without an inserted card.
TZemEventFilterRef FiltreActiviteCertaine() {
    static const TZemEventFilterRef filter = std::make_shared<TZemEventFilterNot>(
        FiltreEt(std::make_shared<TZemEventFilterAcceptActiviteType>(atRepos),
           std::make_shared<TZemEventFilterAcceptActiviteIncertaine>()));
    return filter;
}

const TEventClass kActivite = TEventClass::Of<TEventActivite>();
const TEventClass kTous = TEventClass::Of<TEventZEM>();

// Whether an activity is summed for the set of kinds (see the sums of durations).
bool CompteDansSomme(const TEventActivite& activite, TActiviteTypes kinds, TDateTime threshold,
                     bool shortRestsAsWork, bool uncertainAsRest) {
    TActiviteType kind = activite.GetTypeActivite();
    if (uncertainAsRest && activite.IsIncertaine() &&
        CompareDateTime(activite.GetDureeBloc(), threshold) != -1)
        kind = atRepos;
    if (shortRestsAsWork && kind == atRepos &&
        CompareDateTime(activite.GetDureeBloc(), kQuinzeMinutes) == -1)
        return kinds.Contains(atTravail);
    return kinds.Contains(kind);
}

std::unique_ptr<TEventActivite> ReposRemplissage(TDateTime start, TDateTime end, std::int32_t slot) {
    return std::make_unique<TEventActivite>(atRepos, start, 2, atRepos, false, end - start, slot, "", "");
}

// Places the entries taken out of a list (in order) among those kept (items[0, kept), in order),
// from the last one down: its place found by bisection, the kept entries after it moved up as a
// block. KeptAfter(m, j): whether kept entry j goes after the entry m taken out.
template <class T, class Out, class KeptAfter, class EventOf>
void PlacerDepuisLaFin(std::vector<T*>& items, std::size_t kept, const std::vector<Out>& out,
                       const KeptAfter& keptAfter, const EventOf& eventOf) {
    std::size_t to = items.size();
    for (auto m = out.rbegin(); m != out.rend(); ++m) {
        std::size_t low = 0;
        std::size_t high = kept;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (keptAfter(*m, middle))
                high = middle;
            else
                low = middle + 1;
        }
        std::move_backward(items.begin() + static_cast<std::ptrdiff_t>(low),
                           items.begin() + static_cast<std::ptrdiff_t>(kept),
                           items.begin() + static_cast<std::ptrdiff_t>(to));
        to -= kept - low;
        kept = low;
        items[--to] = eventOf(*m);
    }
}

// The entries of a short run in order placed into out among those of a long one, each where
// place(first, last, entry) finds it in what is left of the long run.
template <class It, class Out, class Place>
Out PlacerParmi(It court, It courtFin, It longue, It longueFin, Out out, const Place& place) {
    for (; court != courtFin; ++court) {
        const It at = place(longue, longueFin, *court);
        out = std::copy(longue, at, out);
        *out++ = *court;
        longue = at;
    }
    return std::copy(longue, longueFin, out);
}

// Stable merge of two runs in order into out, as std::merge does (an entry of the first before
// the equal ones of the second); a short run's entries are placed by bisection in the long one.
template <class It, class Out, class Before>
Out FusionnerDeux(It a, It aFin, It b, It bFin, Out out, const Before& before) {
    const auto courte = [](std::ptrdiff_t courte, std::ptrdiff_t longue) {
        return courte * (std::bit_width(static_cast<std::size_t>(longue)) + 1) < longue;
    };
    if (courte(bFin - b, aFin - a))  // after the equal entries of the first
        return PlacerParmi(b, bFin, a, aFin, out,
                           [&](It first, It last, const auto& e) { return std::upper_bound(first, last, e, before); });
    if (courte(aFin - a, bFin - b))  // before the equal entries of the second
        return PlacerParmi(a, aFin, b, bFin, out,
                           [&](It first, It last, const auto& e) { return std::lower_bound(first, last, e, before); });
    return std::merge(a, aFin, b, bFin, out, before);
}

// Stable merge of the runs in order of the list (runs: the index where each starts, then the
// size), pairs of neighbouring runs at a time.
template <class T, class Before>
void FusionnerSequences(std::vector<T*>& items, std::vector<std::size_t> runs, const Before& before) {
    std::vector<T*> other(items.size());  // before anything moves: nothing throws once entries move
    while (runs.size() > 2) {
        std::vector<std::size_t> merged;
        merged.reserve(runs.size() / 2 + 2);
        for (std::size_t k = 0; k + 1 < runs.size(); k += 2) {
            const auto at = [&](std::size_t i) { return items.begin() + static_cast<std::ptrdiff_t>(runs[i]); };
            const std::size_t end = std::min(k + 2, runs.size() - 1);
            FusionnerDeux(at(k), at(k + 1), at(k + 1), at(end), other.begin() + static_cast<std::ptrdiff_t>(runs[k]),
                          before);
            merged.push_back(runs[k]);
        }
        merged.push_back(items.size());
        items.swap(other);
        runs = std::move(merged);
    }
}

// A list made of a few runs in order (a decoder's output, class by class) sorted by merging its
// runs; false, and the list unchanged, when it has more runs or an entry the order does not rank
// (see InOrderBy::Ordonnable). first: the first entry out of order.
template <class T, class Before, class InOrderBy>
bool FusionnerPeuDeSequences(std::vector<T*>& items, std::size_t first, const Before& before,
                             const InOrderBy& inOrderBy) {
    constexpr std::size_t kSequencesMax = 8;
    std::vector<std::size_t> runs{0};  // where each run starts, then the count
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!inOrderBy.Ordonnable(items[i])) return false;
        if (i < first || !before(items[i], items[i - 1])) continue;
        if (runs.size() == kSequencesMax) return false;
        runs.push_back(i);
    }
    runs.push_back(items.size());
    FusionnerSequences(items, std::move(runs), before);
    return true;
}

// Stable sort of a list that is mostly in order already (sorted again after a step that moved a
// few events): from the first entry that breaks the order on, the entries below the last one kept
// are taken out, sorted and placed back. Equal entries keep their list order, so no step depends
// on how an unstable sort permutes them. An entry taken out is below one kept before it, so it
// never equals a kept entry that followed it: placing it after the kept entries equal to it gives
// the stable order. A list in order is only read. A list in order of its first key already is
// sorted as InOrderBy does (see TParDebut). The entries taken out are sorted by merging their runs
// in order when they make few (a decoder's output behind one late entry).
template <class T, class Before, class InOrderBy>
void SortMostlyOrdered(std::vector<T*>& items, const Before& before, const InOrderBy& inOrderBy) {
    const std::size_t n = items.size();
    std::size_t first = 1;
    while (first < n && !before(items[first], items[first - 1])) ++first;
    if (first >= n) return;
    if (inOrderBy.Sort(items, first, before)) return;
    if (FusionnerPeuDeSequences(items, first, before, inOrderBy)) return;
    std::vector<T*> out;
    out.reserve(n - first);  // before anything moves: nothing throws once entries move
    std::vector<std::size_t> runs{0};  // where each run of the entries taken out starts, then their count
    std::size_t kept = first;
    for (std::size_t r = first; r < n; ++r) {
        if (before(items[r], items[kept - 1])) {
            if (!out.empty() && before(items[r], out.back())) runs.push_back(out.size());
            out.push_back(items[r]);
        } else {
            items[kept++] = items[r];
        }
    }
    runs.push_back(out.size());
    const auto log2 = [](std::size_t k) { return static_cast<std::size_t>(std::bit_width(k)); };
    if (log2(runs.size() - 2) < log2(out.size()))
        FusionnerSequences(out, std::move(runs), before);
    else
        std::stable_sort(out.begin(), out.end(), before);
    PlacerDepuisLaFin(
        items, kept, out, [&](T* m, std::size_t j) { return before(m, items[j]); }, [](T* m) { return m; });
}

// The order of the list; a null entry sorts first.
inline bool Avant(const TEventZEM* a, const TEventZEM* b) {
    if (!a || !b) return !a && b;
    // Most neighbours differ by their start, most others by their end: compared here without a call.
    if (a->GetstartDateGMT() != b->GetstartDateGMT()) return a->GetstartDateGMT() < b->GetstartDateGMT();
    if (a->GetendDateGMT() != b->GetendDateGMT()) return a->GetendDateGMT() < b->GetendDateGMT();
    return TEventList::CompareEvents(*a, *b) < 0;
}

// Stable sort of items[begin, end): by insertion when short (no buffer to get).
template <class T, class Before>
void TrierSequence(std::vector<T*>& items, std::size_t begin, std::size_t end, const Before& before) {
    if (end - begin > 32) {
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(begin),
                         items.begin() + static_cast<std::ptrdiff_t>(end), before);
        return;
    }
    for (std::size_t j = begin + 1; j < end; ++j) {
        T* entry = items[j];
        std::size_t k = j;
        for (; k > begin && before(entry, items[k - 1]); --k) items[k] = items[k - 1];
        items[k] = entry;
    }
}

// The list's first sort key, the start: a list in order of start but for entries of equal start
// (ends changed since it was sorted) is sorted by sorting each run of equal start alone.
struct TParDebut {
    // Whether the order ranks the entry as a strict weak order does: no null, no start or end
    // that is not a number.
    static bool Ordonnable(const TEventZEM* event) {
        return event != nullptr && !std::isnan(event->GetstartDateGMT()) && !std::isnan(event->GetendDateGMT());
    }
    // False, and the list unchanged, when the list is not in order of start (nulls first, no
    // start or end that is not a number). first: the first entry out of order.
    template <class Before>
    bool Sort(std::vector<TEventZEM*>& items, std::size_t first, const Before& before) const {
        const std::size_t n = items.size();
        std::size_t nuls = 0;
        while (nuls < n && items[nuls] == nullptr) ++nuls;
        for (std::size_t i = nuls; i < n; ++i) {
            const TEventZEM* event = items[i];
            if (event == nullptr || std::isnan(event->GetendDateGMT())) return false;
            if (i > nuls && !(items[i - 1]->GetstartDateGMT() <= event->GetstartDateGMT())) return false;
        }
        // The run of equal start holding the last entry in order is the first one to sort.
        std::size_t i = std::max(first - 1, nuls);
        while (i > nuls && items[i - 1]->GetstartDateGMT() == items[i]->GetstartDateGMT()) --i;
        while (i < n) {
            std::size_t end = i + 1;
            while (end < n && items[end]->GetstartDateGMT() == items[i]->GetstartDateGMT()) ++end;
            TrierSequence(items, i, end, before);
            i = end;
        }
        return true;
    }
};

// A copy that keeps the rest end of its source activity, read before the copy leaves it.
void GarderFinRepos(TEventActivite& copie, bool finRepos) {
    copie.FinReposMemorisee = finRepos;
    copie.ChaineCalculee = true;
}

// An entry with its index in the list before sorting: the stable order breaks ties by it.
struct TPlace {
    TEventZEM* event;
    std::size_t index;
};

bool AvantStable(const TPlace& a, const TPlace& b) {
    if (Avant(a.event, b.event)) return true;
    return !Avant(b.event, a.event) && a.index < b.index;
}

// A set of events asked about for each entry of a list: a bit per hashed address answers most
// entries without a search.
class TEnsembleEvenements {
public:
    explicit TEnsembleEvenements(std::vector<TEventZEM*> events) : events_(std::move(events)) {
        std::sort(events_.begin(), events_.end());
        for (const TEventZEM* event : events_) bits_[Hash(event)] = true;
    }
    bool Contains(const TEventZEM* event) const {
        return bits_[Hash(event)] && std::binary_search(events_.begin(), events_.end(), event);
    }

private:
    static constexpr std::size_t kBits = 4096;
    static std::size_t Hash(const TEventZEM* event) { return (reinterpret_cast<std::uintptr_t>(event) >> 4) % kBits; }
    std::vector<TEventZEM*> events_;
    std::bitset<kBits> bits_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Container

TEventList::TEventList(bool OwnsObjects) : ownsObjects_(OwnsObjects) {}

TEventList::~TEventList() { Clear(); }

TEventZEM* TEventList::Adopt(std::unique_ptr<TEventZEM>& event) {
    if (!ownsObjects_) throw EListError("Une liste de travail ne possède pas ses événements");
    if (event) event->Owner = this;
    return event.get();
}

TEventZEM* TEventList::Refer(TEventZEM* event) const {
    // An empty entry belongs to nobody: either kind of list takes it.
    if (ownsObjects_ && event != nullptr)
        throw EListError("Une liste propriétaire ne prend que des événements à elle");
    return event;
}

void TEventList::Free(TEventZEM* event) const {
    if (ownsObjects_) delete event;
}

void TEventList::AddOwned(std::unique_ptr<TEventZEM> event) {
    items_.push_back(Adopt(event));
    event.release();  // the list holds it now
    sorted_ = false;
}

void TEventList::Add(TEventZEM* event) {
    items_.push_back(Refer(event));
    sorted_ = false;
}

void TEventList::Insert(int index, std::unique_ptr<TEventZEM> event) {
    CheckListIndex(index, GetCount() + 1);
    items_.insert(items_.begin() + index, Adopt(event));
    event.release();
    sorted_ = false;
}

void TEventList::Insert(int index, TEventZEM* event) {
    CheckListIndex(index, GetCount() + 1);
    items_.insert(items_.begin() + index, Refer(event));
    sorted_ = false;
}

void TEventList::SetItem(int index, std::unique_ptr<TEventZEM> event) {
    CheckListIndex(index, GetCount());
    TEventZEM*& entry = items_[static_cast<std::size_t>(index)];
    TEventZEM* old = std::exchange(entry, Adopt(event));
    event.release();
    Free(old);
}

void TEventList::SetItem(int index, TEventZEM* event) {
    CheckListIndex(index, GetCount());
    TEventZEM*& entry = items_[static_cast<std::size_t>(index)];
    Free(std::exchange(entry, Refer(event)));
}

int TEventList::IndexOf(const TEventZEM* event) const {
    const auto found = std::find(items_.begin(), items_.end(), event);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

bool TEventList::HoldsID1B(const TID1B* identity) const {
    if (!ids_ || identity == nullptr) return false;
    for (std::size_t i = 0; i < ids_->Count(); ++i)
        if (ids_->GetItem(i) == identity) return true;
    return false;
}

void TEventList::Clear() {
    std::vector<TEventZEM*> doomed;
    doomed.swap(items_);
    for (TEventZEM* event : doomed) Free(event);
}

void TEventList::Delete(int index) {
    CheckListIndex(index, GetCount());
    TEventZEM* doomed = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    Free(doomed);
}

int TEventList::Remove(TEventZEM* event) {
    const int index = IndexOf(event);
    if (index >= 0) Delete(index);
    return index;
}

std::unique_ptr<TEventZEM> TEventList::Extract(TEventZEM* event) {
    const int index = IndexOf(event);
    if (index < 0) return nullptr;
    TEventZEM* raw = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    if (!ownsObjects_) return nullptr;
    raw->Owner = nullptr;
    return std::unique_ptr<TEventZEM>(raw);
}

int TEventList::CompareEvents(const TEventZEM& a, const TEventZEM& b) {
    if (a.GetstartDateGMT() != b.GetstartDateGMT()) return a.GetstartDateGMT() < b.GetstartDateGMT() ? -1 : 1;
    if (a.GetendDateGMT() != b.GetendDateGMT()) return a.GetendDateGMT() < b.GetendDateGMT() ? -1 : 1;
    // Events of one class have one class name.
    if (typeid(a) != typeid(b))
        if (const int names = a.ClassName().compare(b.ClassName()); names != 0) return names < 0 ? -1 : 1;
    if (a.GetSortKey() != b.GetSortKey()) return a.GetSortKey() < b.GetSortKey() ? -1 : 1;
    return 0;
}

void TEventList::Sort() {
    SortMostlyOrdered(items_, [](const TEventZEM* a, const TEventZEM* b) { return Avant(a, b); }, TParDebut());
    sorted_ = true;
}

void TEventList::SortMoved(const std::vector<TEventZEM*>& moved) {
    if (moved.empty()) {  // the list is in order
        sorted_ = true;
        return;
    }
    const TEnsembleEvenements given(moved);
    std::vector<TPlace> out;          // the events given, with their index
    std::vector<std::size_t> places;  // the index of each entry kept in order
    out.reserve(moved.size());
    places.reserve(items_.size());  // before anything moves: nothing throws once entries move
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        TEventZEM* event = items_[i];
        if (given.Contains(event)) {
            out.push_back({event, i});
        } else {
            places.push_back(i);
            items_[kept++] = event;
        }
    }
    std::sort(out.begin(), out.end(), AvantStable);
    PlacerDepuisLaFin(
        items_, kept, out,
        [&](const TPlace& m, std::size_t j) { return AvantStable(m, {items_[j], places[j]}); },
        [](const TPlace& m) { return m.event; });
    sorted_ = true;
}

TEventVitesse* TEventList::GetVitesse(int index) const {
    TEventZEM* event = GetItem(index);
    if (event == nullptr) throw std::bad_cast();
    return &dynamic_cast<TEventVitesse&>(*event);
}

TID1BList& TEventList::GetID1BList() {
    if (!ids_) ids_ = std::make_unique<TID1BList>();
    return *ids_;
}

void TEventList::TakeOver(TEventList& source) {
    if (&source == this || !source.ownsObjects_)
        throw EListError("Les événements d'une autre liste ne peuvent être repris");
    if (source.ids_) source.ids_->MoveTo(GetID1BList());
    items_.reserve(items_.size() + source.items_.size());  // nothing throws once events move
    std::vector<TEventZEM*> moved;
    moved.swap(source.items_);
    for (TEventZEM* event : moved) {
        if (event != nullptr) event->Owner = this;
        items_.push_back(event);
    }
    sorted_ = false;
}

void TEventList::AddEventsFrom(TEventList& source, bool Copy, bool KeepFinRepos) {
    if (!Copy) {
        if (ownsObjects_) return TakeOver(source);
        const std::vector<TEventZEM*> events = [&] {
            std::vector<TEventZEM*> all;
            for (TEventZEM* event : source.items_) all.push_back(event);
            return all;
        }();
        for (TEventZEM* event : events) Add(event);
        return;
    }
    if (!ownsObjects_) throw EListError("Une liste de travail ne peut garder des copies");
    const int count = source.GetCount();  // the source may be this list
    for (int i = 0; i < count; ++i) Add(CopyOf(source.GetItem(i), KeepFinRepos));
}

std::unique_ptr<TEventZEM> TEventList::CopyOf(const TEventZEM* event, bool KeepFinRepos) {
    std::unique_ptr<TEventZEM> copy = event != nullptr ? event->Clone() : nullptr;
    const auto* activite = dynamic_cast<const TEventActivite*>(event);
    if (KeepFinRepos && activite != nullptr)
        GarderFinRepos(static_cast<TEventActivite&>(*copy), activite->IsFinRepos());
    return copy;
}

void TEventList::HandOverFrom(TEventList& source, bool KeepFinRepos) {
    if (!ownsObjects_ || !source.ownsObjects_ || &source == this)
        throw EListError("Les événements d'une autre liste ne peuvent être repris");
    // Every copy is made, and every rest end read, before any event leaves the source or starts
    // again: an activity's rest end reads its neighbours there.
    enum : std::uint8_t { kCopie, kRepris, kReprisFinRepos };
    const std::size_t count = source.items_.size();
    std::vector<std::unique_ptr<TEventZEM>> copies;  // of the events not taken over, in order
    std::vector<std::uint8_t> devenir(count, kCopie);  // of each event of the source
    for (std::size_t i = 0; i < count; ++i) {
        const TEventZEM* event = source.items_[i];
        if (event == nullptr || !event->IsCloneCopy()) {
            copies.push_back(CopyOf(event, KeepFinRepos));
            continue;
        }
        const bool finRepos =
            KeepFinRepos && event->IsActivite() && static_cast<const TEventActivite*>(event)->IsFinRepos();
        devenir[i] = finRepos ? kReprisFinRepos : kRepris;
    }
    items_.reserve(items_.size() + count);  // nothing throws once events move
    auto copie = copies.begin();
    for (std::size_t i = 0; i < count; ++i) {
        if (devenir[i] == kCopie) {
            items_.push_back(Adopt(*copie));
            (copie++)->release();
            continue;
        }
        TEventZEM* event = std::exchange(source.items_[i], nullptr);
        event->StartAsCopy();
        if (KeepFinRepos && event->IsActivite())
            GarderFinRepos(static_cast<TEventActivite&>(*event), devenir[i] == kReprisFinRepos);
        event->Owner = this;
        items_.push_back(event);
    }
    sorted_ = false;
    source.Clear();  // the events copied
}

void TEventList::CopyPeriodEvents(TEventClass EventClass, TEventList& destination, TDateTime Start,
                                  TDateTime End, const TZemEventFilterRef& filter) const {
    const TZemEventFilterAcceptPeriod period(true, Start, End);
    for (TEventZEM* event : items_) {
        if (!EventClass.Matches(event)) continue;
        if (filter && filter->accept(*event) != kFilterAccepte) continue;
        if (period.accept(*event) == kFilterAccepte) destination.Add(event);
    }
}

bool TEventList::HasEqualEvent(const TEventZEM& event) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&event](const TEventZEM* entry) { return entry && entry->IsEqual(event); });
}

void TEqualEventIndex::Add(const TEventZEM* event) {
    if (event == nullptr) return;
    if (std::isfinite(event->GetstartDateGMT()))
        byStart_.emplace(event->GetstartDateGMT(), event);
    else
        others_.push_back(event);
}

bool TEqualEventIndex::HasEqualEvent(const TEventZEM& event) const {
    const auto equal = [&event](const TEventZEM* added) { return added->IsEqual(event); };
    if (std::any_of(others_.begin(), others_.end(), equal)) return true;
    // An event without a finite start equals none with one.
    const TDateTime start = event.GetstartDateGMT();
    if (!std::isfinite(start)) return false;
    const TDateTime margin = 2 * kOneMilliSecond;
    const auto end = byStart_.upper_bound(start + margin);
    for (auto i = byStart_.lower_bound(start - margin); i != end; ++i)
        if (equal(i->second)) return true;
    return false;
}

TEventActivite* TEventList::FindActiviteByID(std::int32_t ID) const {
    for (TEventZEM* entry : items_)
        if (auto* activite = dynamic_cast<TEventActivite*>(entry); activite && activite->ID == ID)
            return activite;
    return nullptr;
}

bool TEventList::MatchDonneesBrutes(const TEventActivite& activite, bool Brutes) {
    return Brutes ? activite.IsVersionBrute() : activite.IsVersionCourante();
}

std::vector<TEventActivite*> TEventList::ActivitesDuSlot(std::int32_t slot) const {
    std::vector<TEventActivite*> activites;
    activites.reserve(items_.size());
    for (TEventZEM* event : items_)
        if (auto* a = ClassCast<TEventActivite>(event); a != nullptr && (slot == -1 || a->Slot == slot || a->Slot == -1))
            activites.push_back(a);
    return activites;
}

void TEventList::RemoveEvents(const std::vector<TEventZEM*>& events) {
    if (events.empty()) return;
    std::vector<TEventZEM*> given;
    given.reserve(events.size());
    for (TEventZEM* event : events)
        if (event != nullptr) given.push_back(event);
    std::vector<TEventZEM*> removed;
    removed.reserve(given.size());  // before anything moves: nothing throws once entries move
    const TEnsembleEvenements doomed(std::move(given));
    std::size_t kept = 0;
    for (TEventZEM* event : items_) {
        if (doomed.Contains(event))
            removed.push_back(event);
        else
            items_[kept++] = event;
    }
    items_.resize(kept);
    for (TEventZEM* event : removed) Free(event);
}

void TEventList::LinkActivites(std::int32_t slot) {
    using Link = TEventActivite* TEventActivite::*;
    const std::vector<TEventActivite*> activites = ActivitesDuSlot(slot);
    const auto chain = [&](bool brutes, Link precedent, Link suivant) {
        TEventActivite* previous = nullptr;
        for (TEventActivite* a : activites) {
            if (!MatchDonneesBrutes(*a, brutes)) continue;
            a->*precedent = previous;
            a->*suivant = nullptr;
            if (previous != nullptr) previous->*suivant = a;
            previous = a;
        }
    };
    chain(false, &TEventActivite::Precedent, &TEventActivite::Suivant);
    chain(true, &TEventActivite::PrecedentBrut, &TEventActivite::SuivantBrut);
}

void TEventList::FillGaps(std::int32_t slot) {
    const TDateTime debut = DebutRemplissage();
    const TDateTime fin = FinRemplissage();
    Sort();
    const TZemEventFilterRef filtreSlot = FiltreSlot(slot);
    std::vector<std::unique_ptr<TEventZEM>> fillers;
    TFindEvent find;
    if (auto* first = FindFirstOf<TEventActivite>(find, filtreSlot); first && first->GetstartDateGMT() > debut)
        fillers.push_back(ReposRemplissage(debut, first->GetstartDateGMT(), slot));
    if (auto* last = FindLastOf<TEventActivite>(find, filtreSlot)) {
        if (CompareDateTime(last->GetendDateGMT(), fin) != 0) {
            fillers.push_back(ReposRemplissage(last->GetendDateGMT(), fin, slot));
        } else if (auto* before = FindPriorOf<TEventActivite>(find)) {
            // The tail filler of an earlier call: it now starts where the activities end.
            last->SetstartDateGMT(before->GetendDateGMT());
            last->SetendDateGMT(fin);
        }
    }
    for (auto& filler : fillers) Add(std::move(filler));
    Sort();
    try {
        fillers.clear();
        TEventActivite* previous = nullptr;
        for (auto* a = FindFirstOf<TEventActivite>(find); a != nullptr; a = FindNextOf<TEventActivite>(find)) {
            if (previous != nullptr && a->GetstartDateGMT() > previous->GetendDateGMT())
                fillers.push_back(ReposRemplissage(previous->GetendDateGMT(), a->GetstartDateGMT(), slot));
            previous = a;
        }
        for (auto& filler : fillers) Add(std::move(filler));
    } catch (const std::exception&) {
        // A failure while filling the gaps leaves the list as far as it got.
    }
    Sort();
}

// ---------------------------------------------------------------------------------------------
// Cursor

TEventZEM* TEventList::Search(TFindEvent& find, const TEventClass& EventClass,
                              const TZemEventFilterRef& filter, int step) const {
    const int count = GetCount();
    // A cursor left beyond the ends by a shrunken list restarts at the nearest end.
    int i = step > 0 ? std::max(find.Index + 1, 0) : std::min(find.Index - 1, count - 1);
    for (; i >= 0 && i < count; i += step) {
        TEventZEM* event = items_[static_cast<std::size_t>(i)];
        if (EventClass.Matches(event) && (!filter || filter->accept(*event) == kFilterAccepte)) {
            find.Index = i;
            return event;
        }
    }
    find.Index = -1;
    return nullptr;
}

TEventZEM* TEventList::FindFirst(TFindEvent& find, TEventClass EventClass, TZemEventFilterRef filter) const {
    find.EventClass = EventClass;
    find.Filter = std::move(filter);
    find.Index = -1;
    return FindNext(find);
}

TEventZEM* TEventList::FindLast(TFindEvent& find, TEventClass EventClass, TZemEventFilterRef filter) const {
    find.EventClass = EventClass;
    find.Filter = std::move(filter);
    find.Index = GetCount();
    return FindPrior(find);
}

TEventZEM* TEventList::FindNext(TFindEvent& find) const { return Search(find, find.EventClass, find.Filter, 1); }

TEventZEM* TEventList::FindPrior(TFindEvent& find) const {
    return Search(find, find.EventClass, find.Filter, -1);
}

TEventZEM* TEventList::SearchFirst(TFindEvent& find, TEventClass EventClass,
                                   const TZemEventFilterRef& filter) const {
    find.Index = -1;
    return Search(find, EventClass, filter, 1);
}

TEventZEM* TEventList::SearchLast(TFindEvent& find, TEventClass EventClass,
                                  const TZemEventFilterRef& filter) const {
    find.Index = GetCount();
    return Search(find, EventClass, filter, -1);
}

TEventZEM* TEventList::SearchPrior(TFindEvent& find, TEventClass EventClass,
                                   const TZemEventFilterRef& filter) const {
    return Search(find, EventClass, filter, -1);
}

// ---------------------------------------------------------------------------------------------
// Dates

namespace {

using TDateEvenement = TDateTime (TEventZEM::*)() const;

// The date of the event, 0 without one.
TDateTime DateOuZero(const TEventZEM* event, TDateEvenement date) {
    return event != nullptr ? (event->*date)() : 0;
}

}  // namespace

TDateTime TEventList::GetFirstEventStart(TEventClass EventClass) const {
    TFindEvent find;
    return DateOuZero(FindFirst(find, EventClass), &TEventZEM::GetstartDateGMT);
}

TDateTime TEventList::GetFirstEventStartLocal(TEventClass EventClass) const {
    TFindEvent find;
    return DateOuZero(FindFirst(find, EventClass), &TEventZEM::GetstartDateLocal);
}

TDateTime TEventList::GetLastEventEnd(TEventClass EventClass) const {
    TFindEvent find;
    return DateOuZero(FindLast(find, EventClass), &TEventZEM::GetendDateGMT);
}

TDateTime TEventList::GetLastEventEndLocal(TEventClass EventClass) const {
    TFindEvent find;
    return DateOuZero(FindLast(find, EventClass), &TEventZEM::GetendDateLocal);
}

TDateTime TEventList::GetFirstEventDate() const { return GetFirstEventStart(kTous); }
TDateTime TEventList::GetFirstEventDateLocal() const { return GetFirstEventStartLocal(kTous); }
TDateTime TEventList::GetLastEventEndDate() const { return GetLastEventEnd(kTous); }
TDateTime TEventList::GetLastEventEndDateLocal() const { return GetLastEventEndLocal(kTous); }

TDateTime TEventList::GetLastKnownActiviteEnd(TEventClass EventClass) const {
    TFindEvent find;
    for (const TEventZEM* event = FindLast(find, EventClass); event != nullptr; event = FindPrior(find)) {
        const auto* activite = dynamic_cast<const TEventActivite*>(event);
        if (activite != nullptr && activite->GetTypeActivite() != atInconnu) return activite->GetendDateGMT();
    }
    return 0;
}

TDateTime TEventList::GetLastKnownEventEnd() const { return GetLastKnownActiviteEnd(kTous); }

TDateTime TEventList::GetFirstActivityStart() const { return GetFirstEventStart(kActivite); }

TDateTime TEventList::GetActivityStartDate() const {
    TFindEvent find;
    if (const TEventZEM* first = FindFirst(find, kActivite, FiltreActiviteCertaine()))
        return first->GetstartDateGMT();
    return GetFirstActivityStart();
}

TEventActivite* TEventList::LastActiviteEnd(const TZemEventFilterRef& filter) const {
    TFindEvent find;
    return FindLastOf<TEventActivite>(find, filter);
}

const TEventActivite* TEventList::LastActiviteCertaine() const {
    if (const TEventActivite* last = LastActiviteEnd(FiltreActiviteCertaine())) return last;
    return LastActiviteEnd(nullptr);
}

TDateTime TEventList::GetActivityEndDate() const {
    return DateOuZero(LastActiviteCertaine(), &TEventZEM::GetendDateGMT);
}

TDateTime TEventList::GetActivityEndDateLocal() const {
    return DateOuZero(LastActiviteCertaine(), &TEventZEM::GetendDateLocal);
}

TDateTime TEventList::GetActivityEndDateSlots(std::int32_t slot) const {
    if (slot == -1) return GetActivityEndDate();
    const TEventActivite* slot0 = LastActiviteEnd(FiltreEt(FiltreActiviteCertaine(), FiltreSlot(0)));
    if (slot0 == nullptr) return DateOuZero(LastActiviteEnd(nullptr), &TEventZEM::GetendDateGMT);
    const TEventActivite* slot1 = LastActiviteEnd(FiltreEt(FiltreActiviteCertaine(), FiltreSlot(1)));
    return slot1 != nullptr ? std::max(slot0->GetendDateGMT(), slot1->GetendDateGMT()) : slot0->GetendDateGMT();
}

// ---------------------------------------------------------------------------------------------
// Sums of durations

TDateTime TEventList::SumActiviteDurationInPeriod(TActiviteTypes kinds, bool ShortRestsAsWork,
                                                  TDateTime PeriodStart, TDateTime PeriodEnd,
                                                  TDateTime Threshold, bool UncertainAsRest) const {
    // An original whose modified copy is in the list too counts through the copy alone.
    std::unordered_set<std::int32_t> remplaces;
    for (const TEventZEM* entry : items_)
        if (const auto* a = ClassCast<TEventActivite>(entry); a != nullptr && a->GetEtatBrut() == 2)
            remplaces.insert(a->IDPremiereVersion);
    TDateTime total = 0;
    TFindEvent find;
    const auto period = std::make_shared<TZemEventFilterAcceptPeriod>(false, PeriodStart, PeriodEnd);
    for (auto* a = FindFirstOf<TEventActivite>(find, period); a != nullptr; a = FindNextOf<TEventActivite>(find))
        if (!(a->GetEtatBrut() == 1 && remplaces.contains(a->ID)) &&
            CompteDansSomme(*a, kinds, Threshold, ShortRestsAsWork, UncertainAsRest))
            total += OverlapDuration(PeriodStart, PeriodEnd, a->GetstartDateLocal(), a->GetendDateLocal());
    return total;
}

TDateTime TEventList::SumActiviteDuration(TActiviteTypes kinds, const TEventList& selection,
                                          TDateTime Threshold, bool ShortRestsAsWork,
                                          bool UncertainAsRest) const {
    std::unordered_set<const TEventZEM*> mine;
    for (const TEventZEM* entry : items_) mine.insert(entry);
    TDateTime total = 0;
    for (int i = 0; i < selection.GetCount(); ++i) {
        const TEventZEM* event = selection.GetItem(i);
        if (event == nullptr) throw std::bad_cast();
        const auto& activite = dynamic_cast<const TEventActivite&>(*event);
        if (mine.contains(event) &&
            CompteDansSomme(activite, kinds, Threshold, ShortRestsAsWork, UncertainAsRest))
            total += activite.duration;
    }
    return total;
}

TDateTime TEventList::SumCodeJourneeDuration(TDateTime PeriodStart, TDateTime PeriodEnd) const {
    TDateTime total = 0;
    TFindEvent find;
    const auto period = std::make_shared<TZemEventFilterAcceptPeriod>(false, PeriodStart, PeriodEnd);
    for (auto* cj = FindFirstOf<TEventActiviteCJ>(find, period); cj != nullptr;
         cj = FindNextOf<TEventActiviteCJ>(find))
        total += cj->duration;
    return total;
}

// ---------------------------------------------------------------------------------------------
// Speed and distance

std::int32_t TEventList::GetVitesseAt(TDateTime T) const { return FindVitesseSeconde(*this, T).Vitesse(); }

double TEventList::GetDistanceAt(TDateTime T) const { return FindVitesseSeconde(*this, T).Distance(); }

namespace {

// Seconds without a record count as 0 km/h in the sum and are left out of Min and Max.
struct TCumulVitesse {
    std::int32_t maxi = 0;
    std::int32_t mini = 200;
    std::int64_t somme = 0;
    void operator()(const TVitesseSeconde& seconde) {
        const std::int32_t v = seconde.Vitesse();
        somme += v;
        maxi = std::max(maxi, v);
        mini = std::min(mini, v);
    }
};

struct TCumulDistance {
    double total = 0;
    void operator()(const TVitesseSeconde& seconde) {
        const double distance = seconde.Distance();
        if (distance >= 0) total += distance;
    }
};

}  // namespace

void TEventList::GetVitesseMinMaxMoy(std::int32_t& Max, std::int32_t& Min, std::int32_t& Moy,
                                     TDateTime Start, TDateTime End) const {
    const std::int64_t n = DelphiRound((End - Start) * 86400.0) + 1;
    TCumulVitesse cumul;
    AccumulateSecondes(*this, Start, n, cumul);
    Max = cumul.maxi;
    Min = cumul.mini;
    Moy = n != 0 ? static_cast<std::int32_t>(cumul.somme / n) : 0;
}

double TEventList::GetDistancePeriod(TDateTime Start, TDateTime End) const {
    const std::int64_t n = DelphiRound((End - Start) * 86400.0) + 1;
    TCumulDistance cumul;
    AccumulateSecondes(*this, Start, n, cumul);
    return cumul.total;
}

double TEventList::GetAcceleration(TDateTime T1, TDateTime T2) const {
    const std::int64_t d = DelphiRound((T2 - T1) * 86400.0);
    if (d == 0) return 0;
    return static_cast<double>(GetVitesseAt(T2) - GetVitesseAt(T1)) / static_cast<double>(d);
}

}  // namespace karvelon
