// Operations of TEventList: detectors of pseudo card faults and anomalies, and the check of the
// interruptions of rests taken on a ferry or a train.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemEventList.h"

namespace karvelon {

namespace {

// Looks through a list's current activities, speed records and events, and adds pseudo card faults
// or anomalies to an output list. Separately, it picks the work that may interrupt a ferry or
// train rest and marks it AFT. The rest detectors sum rests into a run and pass over AFT work, so
// the AFT marks must be set before they run for interrupted rests to count as one. The ferry check
// takes a snapshot of the activities, tries joining the ferry block with neighbouring rests, and
// writes marks back through list indexes.
constexpr TDateTime kCinqMinutes = 5.0 / 1440.0;
constexpr TDateTime kTroisHeures = 3.0 / 24.0;
constexpr TDateTime kSeptHeures = 7.0 / 24.0;
constexpr TDateTime kNeufHeures = 9.0 / 24.0;
constexpr TDateTime kOnzeHeures = 11.0 / 24.0;

bool ActiviteRepos(const TEventActivite& activite) { return activite.GetTypeActivite() == atRepos; }

// A rest is not AFT here whatever its mark, so callers can pass over AFT work without losing rest
// time.
bool EstAFT(const TEventActivite& activite) {
    return !ActiviteRepos(activite) && activite.GetTypeHorsChamps() == kHorsChampsAFT;
}

// Current-version activities of every slot, in list order, with their list indexes.
struct TActiviteIndexee {
    // Position in the whole list, which also holds other events. It differs from the position in
    // the vector and holds only while nothing is inserted, removed or sorted.
    int index;
    TEventActivite* activite;
};

// Entries come out with ascending indexes because the walk follows the list; Elaguer relies on
// this for its binary search.
std::vector<TActiviteIndexee> ActivitesCourantes(const TEventList& list) {
    std::vector<TActiviteIndexee> activites;
    TFindEvent find;
    const TZemEventFilterRef courantes = FiltreVersion(false);
    for (auto* a = list.FindFirstOf<TEventActivite>(find, courantes); a != nullptr;
         a = list.FindNextOf<TEventActivite>(find))
        activites.push_back({find.Index, a});
    return activites;
}

TZemEventFilterRef FiltreAnnees1900a2100() {
    return std::make_shared<TZemEventFilterAcceptPeriod>(true, EncodeDate(1900, 1, 1), EncodeDate(2100, 1, 1));
}

void AjouterPseudoDefaut(TEventList& out, std::int32_t type, TDateTime start, TDateTime end) {
    out.Add(std::make_unique<TEventCardFault>(type, start, end, nullptr));
}

// A run of rests being summed by a detector.
struct TSuiteRepos {
    // Zero doubles as the "no run" marker, so Etendre sets it only on the first rest of a run.
    TDateTime debut = 0;  // 0: no run
    // Sum of the rests' own durations, not fin minus debut: rests 22:00-02:00 and 02:20-05:40
    // around AFT work give 7 h 20, though the span is 7 h 40.
    TDateTime duree = 0;
    TDateTime fin = 0;

    void Etendre(const TEventActivite& repos) {
        if (debut == 0) debut = repos.GetstartDateGMT();
        duree += repos.duration;
        fin = repos.GetendDateGMT();
    }
    // fin keeps its old value, so test debut or duree before reading it.
    void Reset() { debut = duree = 0; }
};

// ---------------------------------------------------------------------------------------------
// Ferry/train rests

struct TCandidat {
    TDateTime total = 0;
    TDateTime interruption = 0;
    std::vector<int> liste;  // list indexes of the interruptions
};

// Keeps the better of the two in best.
void Choisir(TCandidat& best, const TCandidat& candidat) {
    // A total of 0 stands for "no candidate"; without this test two empty ones would compare equal
    // and the newcomer could replace best.
    if (candidat.total == 0 && best.total == 0) return;
    if (CompareDateTime(candidat.total, best.total) != 0) {
        if (candidat.total > best.total) best = candidat;
        return;
    }
    // On equal totals the longer interruption wins, and on a full tie the later candidate does, so
    // the order of the calls matters.
    if (CompareDateTime(candidat.interruption, best.interruption) != -1) best = candidat;
}

// Work met first, then the rest block met next, walking away from the ferry/train block.
struct TPassage {
    TDateTime travail = 0;
    std::vector<int> liste;
    TDateTime repos = 0;
    // Stays -1 when no rest was met; no list index is below it, so the 9-hour case in Evaluer then
    // fails.
    int index = -1;  // list index of the block's rest met first
};

std::vector<int> Joindre(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> all(a);
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

class TFerryTrain {
public:
    TFerryTrain(std::vector<TActiviteIndexee> activites, bool normal)
        : acts_(std::move(activites)), normal_(normal) {}

    // The interruptions to mark AFT for the ferry/train rests at the given positions.
    std::vector<int> Interruptions(const std::vector<int>& ft) const;
    // Drops the entries that follow a rest of at least 11 hours.
    std::vector<int> Elaguer(const std::vector<int>& entries) const;

private:
    // Takes a position in acts_, not a list index, and checks no bounds: callers test the range
    // first.
    bool Repos(int p) const { return ActiviteRepos(*acts_[static_cast<std::size_t>(p)].activite); }
    const TEventActivite& At(int p) const { return *acts_[static_cast<std::size_t>(p)].activite; }
    int Index(int p) const { return acts_[static_cast<std::size_t>(p)].index; }
    int Count() const { return static_cast<int>(acts_.size()); }

    std::optional<TCandidat> Evaluer(int p) const;
    std::vector<int> ReposFractionnes(int from, TDateTime E) const;
    static std::array<TCandidat, 5> Candidats(const TPassage& p1, const TPassage& p2, const TPassage& p3,
                                              const TPassage& p4, TDateTime S0);
    bool Equipage(int from, TDateTime finRepos) const;
    TPassage Passage(int& q, int step, TDateTime finRepos, TDateTime E, bool& stop) const;
    static TDateTime F(const TEventActivite& a, TDateTime E);

    std::vector<TActiviteIndexee> acts_;
    bool normal_;
};

// Part of the activity that lies before E, the end of the reference period: for a rest from 20:00
// to 07:00 and E at 06:00 it gives 10 h, and 0 if the rest starts at E or later.
TDateTime TFerryTrain::F(const TEventActivite& a, TDateTime E) {
    if (CompareDateTime(E, a.GetstartDateGMT()) != 1) return 0;
    if (CompareDateTime(a.GetendDateGMT(), E) == 1) return E - a.GetstartDateGMT();
    return a.duration;
}

// Crew when every work of the reference period after the typed rest has the crew flag.
bool TFerryTrain::Equipage(int from, TDateTime finRepos) const {
    bool any = false;
    // The period ends at the next activity with a rest type, or at the end of the activities.
    for (int q = from; q < Count() && At(q).GetReposType() == kReposTypeAucun; ++q) {
        const TEventActivite& a = At(q);
        // Rests, work that ends within an hour of the typed rest's end, and blocks of 5 minutes or
        // less have no say. After a rest ending at 06:00, solo work from 06:10 to 06:50 does not
        // rule out a crew.
        if (Repos(q) || CompareDateTime(a.GetendDateGMT(), finRepos + kOneHour) != 1 ||
            CompareDateTime(a.GetDureeBloc(), kCinqMinutes) != 1)
            continue;
        if (!a.Equipage) return false;
        any = true;
    }
    // With no work that counts, the answer is no crew, and Evaluer uses the shorter period.
    return any;
}

// q is left where the walk ended, so a second call with the same q and stop continues with the
// next work and rest block. Once stop is set, that call returns an empty passage.
TPassage TFerryTrain::Passage(int& q, int step, TDateTime finRepos, TDateTime E, bool& stop) const {
    TPassage passage;
    // Backward, the walk stops at the first activity that ends at or before the typed rest's end;
    // forward, such activities are passed over.
    const auto avant = [&](int p) {
        if (CompareDateTime(At(p).GetendDateGMT(), finRepos) == 1) return false;
        if (step < 0) stop = true;
        return true;
    };
    for (; !stop && q >= 0 && q < Count() && !Repos(q); q += step) {
        if (avant(q)) continue;
        // Work counts with its full duration, while rests are clipped at E by F.
        passage.travail += At(q).duration;
        passage.liste.push_back(Index(q));
    }
    for (; !stop && q >= 0 && q < Count() && Repos(q); q += step) {
        if (avant(q)) continue;
        passage.repos += F(At(q), E);
        if (passage.index < 0) passage.index = Index(q);
    }
    return passage;
}

// Rest blocks of at least 3 hours within the reference period (a split rest), by their first rest.
std::vector<int> TFerryTrain::ReposFractionnes(int from, TDateTime E) const {
    std::vector<int> split;
    for (int q = from; q < Count() && CompareDateTime(At(q).GetstartDateGMT(), E) == -1; ++q) {
        if (!Repos(q)) continue;
        // The list index is kept, so that Evaluer can tell whether this rest comes before another
        // block.
        if (CompareDateTime(F(At(q), E), kTroisHeures) != -1) split.push_back(Index(q));
        while (q + 1 < Count() && Repos(q + 1)) ++q;
    }
    return split;
}

// Rests joined across one or two interruptions before (p1, p2) or after (p3, p4) the ferry block.
std::array<TCandidat, 5> TFerryTrain::Candidats(const TPassage& p1, const TPassage& p2, const TPassage& p3,
                                                const TPassage& p4, TDateTime S0) {
    const auto candidat = [](TDateTime interruption, TDateTime total, std::vector<int> liste) {
        // Interruptions may total one hour at most. With 20 minutes of work before the ferry block
        // and 30 after, joining both sides passes at 50; with 50 and 20 on one side, the 70
        // minutes turn the total into 0, which valide and Choisir pass over.
        if (CompareDateTime(interruption, kOneHour) == 1) return TCandidat{0, interruption, {}};
        return TCandidat{total, interruption, std::move(liste)};
    };
    return {
        candidat(p2.travail + p1.travail, p2.repos + p1.repos + S0, Joindre(p2.liste, p1.liste)),
        candidat(p1.travail, p1.repos + S0, p1.liste),
        candidat(p1.travail + p3.travail, p1.repos + p3.repos + S0, Joindre(p1.liste, p3.liste)),
        candidat(p3.travail, p3.repos + S0, p3.liste),
        candidat(p3.travail + p4.travail, p3.repos + p4.repos + S0, Joindre(p3.liste, p4.liste)),
    };
}

// Returns nothing when a valid rest exists already or, in normal mode, when no join makes one;
// otherwise the best join, whose list may be empty.
std::optional<TCandidat> TFerryTrain::Evaluer(int p) const {
    int typed = p - 1;
    while (typed >= 0 && At(typed).GetReposType() == kReposTypeAucun) --typed;
    // With no typed rest before p, finRepos is 0 and E falls a day or so after date zero. F then
    // gives 0 for activities of present-day dates, so no interruption is picked.
    const TDateTime finRepos = typed >= 0 ? At(typed).GetendDateGMT() : 0;
    // The reference period is 24 hours from the end of the typed rest, or 30 hours (1.25 days) for
    // a crew.
    const TDateTime E = finRepos + (Equipage(typed + 1, finRepos) ? 1.25 : 1.0);

    const std::vector<int> split = ReposFractionnes(typed + 1, E);

    // p may be anywhere in its rest block; widening to both ends means the walks on either side
    // start on work.
    int first = p, last = p;
    while (first > 0 && Repos(first - 1)) --first;
    while (last + 1 < Count() && Repos(last + 1)) ++last;
    const int idxFT = Index(first);
    TDateTime S0 = 0;
    for (int q = first; q <= last; ++q) S0 += F(At(q), E);

    bool stop = false;
    int q = first - 1;
    const TPassage p1 = Passage(q, -1, finRepos, E, stop);
    const TPassage p2 = Passage(q, -1, finRepos, E, stop);
    // The backward walk may have set stop, which would keep the forward walk from starting.
    stop = false;
    q = last + 1;
    const TPassage p3 = Passage(q, 1, finRepos, E, stop);
    const TPassage p4 = Passage(q, 1, finRepos, E, stop);

    // True if one value reaches 11 hours, or reaches 9 hours with a split rest listed before its
    // index. So 9 h 30 is enough after an earlier rest of 3 hours, but not without one.
    const auto valide = [&](std::initializer_list<std::pair<TDateTime, int>> pairs) {
        for (const auto& pair : pairs) {
            const TDateTime value = pair.first;
            const int index = pair.second;
            if (CompareDateTime(value, 0) == 0) continue;
            if (CompareDateTime(value, kOnzeHeures) != -1) return true;
            if (CompareDateTime(value, kNeufHeures) != -1 &&
                std::any_of(split.begin(), split.end(), [index](int s) { return s < index; }))
                return true;
        }
        return false;
    };
    if (valide({{p2.repos, p2.index}, {p1.repos, p1.index}, {S0, idxFT}, {p3.repos, p3.index},
                {p4.repos, p4.index}}))
        return std::nullopt;  // a valid rest exists without counting interruptions

    const std::array<TCandidat, 5> candidats = Candidats(p1, p2, p3, p4, S0);
    // Each total goes with the index of the block where the joined rest begins. When normal_ is
    // false this test is skipped and the best join is taken even if it is shorter than a valid
    // rest.
    if (normal_ && !valide({{candidats[0].total, p2.index}, {candidats[1].total, p1.index},
                            {candidats[2].total, p1.index}, {candidats[3].total, idxFT},
                            {candidats[4].total, idxFT}}))
        return std::nullopt;

    TCandidat best;
    for (const TCandidat& c : candidats) Choisir(best, c);
    return best;
}

// ft holds positions in acts_, whereas the result holds list indexes. Two groups can yield the
// same interruption twice, which does no harm as marking it again changes nothing.
std::vector<int> TFerryTrain::Interruptions(const std::vector<int>& ft) const {
    std::vector<int> all;
    for (std::size_t g = 0; g < ft.size();) {
        // A group: the ferry/train rests that do not start later than its first one.
        const TDateTime debut = At(ft[g]).GetstartDateGMT();
        TCandidat groupe;
        do {
            // Rests with the same start compete, and only the best join among them gives its
            // interruptions.
            if (const std::optional<TCandidat> best = Evaluer(ft[g])) Choisir(groupe, *best);
            ++g;
        } while (g < ft.size() && CompareDateTime(At(ft[g]).GetstartDateGMT(), debut) != 1);
        all.insert(all.end(), groupe.liste.begin(), groupe.liste.end());
    }
    return all;
}

std::vector<int> TFerryTrain::Elaguer(const std::vector<int>& entries) const {
    std::vector<int> kept;
    bool apresReposLong = false;
    for (const int index : entries) {
        // Turns the list index back into a position in acts_, to look at the activity just before
        // it.
        const auto found = std::lower_bound(acts_.begin(), acts_.end(), index,
                                            [](const TActiviteIndexee& a, int i) { return a.index < i; });
        const int p = static_cast<int>(found - acts_.begin());
        // The flag is worked out again only for an entry directly after a rest; other entries keep
        // the decision of the entry handled before them, so the order of entries matters.
        if (p > 0 && Repos(p - 1))
            apresReposLong = CompareDateTime(At(p - 1).GetDureeBloc(), kOnzeHeures) != -1;
        if (!apresReposLong) kept.push_back(index);
    }
    return kept;
}

}  // namespace

void TEventList::DetectMissingPlaceRecords(TEventList* out, TDateTime Tolerance) const {
    if (out == nullptr) return;
    std::vector<TDateTime> places;
    TFindEvent find;
    for (auto* place = FindFirstOf<TEventPlaceRecord>(find); place != nullptr;
         place = FindNextOf<TEventPlaceRecord>(find))
        places.push_back(place->GetstartDateGMT());
    // The tolerance is inclusive and works both ways: a place entered just before or just after
    // the instant matches.
    const auto proche = [Tolerance](TDateTime a, TDateTime b) {
        return CompareDateTime(std::fabs(a - b), Tolerance) != 1;
    };
    const auto lieux = [&](const TSuiteRepos& suite, bool& foundStart, bool& foundEnd) {
        foundStart = foundEnd = false;
        for (std::size_t i = 0; i < places.size() && !(foundStart && foundEnd); ++i) {
            foundStart = foundStart || proche(places[i], suite.debut);
            foundEnd = foundEnd || proche(places[i], suite.fin);
        }
    };

    TSuiteRepos suite;
    bool foundStart = false, foundEnd = false;
    for (const TActiviteIndexee& entry : ActivitesCourantes(*this)) {
        const TEventActivite& a = *entry.activite;
        if (ActiviteRepos(a)) {
            suite.Etendre(a);
            continue;
        }
        // AFT work neither ends the run nor adds to its duration.
        if (EstAFT(a)) continue;
        // Only runs of at least 7 hours need places; a missing one gives 201 at the end of the run
        // or 202 at its start.
        if (CompareDateTime(suite.duree, kSeptHeures) != -1) {
            lieux(suite, foundStart, foundEnd);
            if (!foundEnd) AjouterPseudoDefaut(*out, 201, suite.fin, suite.fin);
            if (!foundStart) AjouterPseudoDefaut(*out, 202, suite.debut, suite.debut);
        }
        suite.Reset();
    }
    // No work follows the last run, so the loop has not tested it. It gets a single 201 over the
    // whole run, even if both places are missing.
    if (CompareDateTime(suite.duree, kSeptHeures) != -1) {
        lieux(suite, foundStart, foundEnd);
        if (!foundStart || !foundEnd) AjouterPseudoDefaut(*out, 201, suite.debut, suite.fin);
    }
}

void TEventList::DetectReposSansCarte(TEventList* out) const {
    if (out == nullptr) return;
    TSuiteRepos suite;
    for (const TActiviteIndexee& entry : ActivitesCourantes(*this)) {
        const TEventActivite& a = *entry.activite;
        // A rest that fails this test is not AFT either, so it ends the run just as work does.
        if (ActiviteRepos(a) && a.EtatCarte == 2 && !a.ActiviteConnue) {
            suite.Etendre(a);
            continue;
        }
        if (EstAFT(a)) continue;
        // Without the test on debut, an empty run would pass as shorter than 3 hours and add a
        // fault at each other activity. A run of exactly 3 hours is not reported.
        if (suite.debut != 0 && CompareDateTime(suite.duree, kTroisHeures) == -1)
            AjouterPseudoDefaut(*out, 203, suite.debut, suite.fin);
        suite.Reset();
    }
}

void TEventList::DetectVitesseAnomalies(const TEventList* events, TEventList* out, double Threshold,
                                        std::int32_t Unit) const {
    if (events == nullptr || out == nullptr) return;
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    // Marks that there is no earlier speed, so the first sample is compared with nothing.
    constexpr double kAucune = -1000;
    try {
        double previous = kAucune;
        TFindEvent find;
        for (auto* record = events->FindFirstOf<TEventVitesse>(find, FiltreAnnees1900a2100()); record != nullptr;
             record = events->FindNextOf<TEventVitesse>(find)) {
            for (std::int32_t j = 0; j < record->NbSecondes; ++j) {
                // Dividing by 3.6 turns km/h into m/s, so Threshold is in m/s. From 50 to 90 km/h
                // the change is 11.11 m/s, shown as such when Unit is not 0 and as 40 km/h
                // otherwise.
                const double v = record->GetVitesse(j) / 3.6;
                if (previous != kAucune && std::fabs(v - previous) >= Threshold) {
                    // Anomalies carry the start of their record, not the second of the jump, so
                    // several can share one date.
                    const TDateTime debut = record->GetstartDateGMT();
                    auto anomalie = std::make_unique<TEventAnomaliesDetectees>("V", debut, debut);
                    anomalie->DescriptionAnomalie =
                        Unit != 0 ? FormatFloatZem("#.00", v - previous, settings)
                                  : FormatFloatZem("#", (v - previous) * 3600 / 1000, settings);
                    out->Add(std::move(anomalie));
                }
                // Kept from one record to the next: the first second of a record is compared with
                // the last second of the record before it, even if time lies between them.
                previous = v;
            }
        }
    } catch (const std::exception&) {
        // The detection ends; what was found so far stays.
    }
}

void TEventList::DetectEventFaultAnomalies(TTypeProprietaire kind, const TEventList* events,
                                           bool WithPulseGenerator, bool WithSessions,
                                           bool WithPowerCuts, TEventList* out) const {
    if (events == nullptr || out == nullptr) return;
    TEventClass considered;
    if (kind == tpVehicule)
        considered = TEventClass::Of<TEventVuEvent>();
    else if (kind == tpConducteur)
        considered = TEventClass::Of<TEventEventFaultAncetre>();
    else
        return;
    const struct {
        bool wanted;
        std::int32_t type;
        const char* anomalie;
    } kinds[] = {{WithPowerCuts, 8, "C"}, {WithSessions, 6, "S"}, {WithPulseGenerator, 10, "I"}};
    try {
        TFindEvent find;
        for (auto* event = events->FindFirst(find, considered, FiltreAnnees1900a2100()); event != nullptr;
             event = events->FindNext(find)) {
            // The cast relies on both classes chosen above deriving from TEventEventFaultAncetre;
            // a class added there must do so too.
            const auto& fault = static_cast<const TEventEventFaultAncetre&>(*event);
            for (const auto& k : kinds)
                if (k.wanted && fault.EventFaultType == k.type)
                    out->Add(std::make_unique<TEventAnomaliesDetectees>(k.anomalie, fault.GetstartDateGMT(),
                                                                        fault.GetendDateGMT()));
        }
    } catch (const std::exception&) {
        // The walk ends; what was found so far stays.
    }
}

bool TEventList::CheckReposFerryTrain(bool Normal) {
    std::vector<TActiviteIndexee> activites = ActivitesCourantes(*this);
    bool changed = false;
    std::vector<int> ft;  // positions in activites
    for (std::size_t p = 0; p < activites.size(); ++p) {
        TEventActivite& a = *activites[p].activite;
        // Old marks go first, on rests as well, or activities no longer picked would stay AFT. The
        // result is then true even if the same marks are set again below.
        if (a.GetTypeHorsChamps() == kHorsChampsAFT) {
            a.SetTypeHorsChamps(kHorsChampsAucun);
            changed = true;
        }
        if (ActiviteRepos(a) && a.GetTypeHorsChamps() == kHorsChampsFT) ft.push_back(static_cast<int>(p));
    }
    const TFerryTrain check(std::move(activites), Normal);
    for (const int index : check.Elaguer(check.Interruptions(ft))) {
        // The indexes are still good because only marks have changed since the snapshot, and the
        // cast holds because they all came from activities.
        static_cast<TEventActivite*>(GetItem(index))->SetTypeHorsChamps(kHorsChampsAFT);
        changed = true;
    }
    return changed;
}

}  // namespace karvelon
