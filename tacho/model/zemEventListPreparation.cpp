// Operations of TEventList: preparation of the activities of a freshly decoded reading (order,
// durations, cuts, session and context marks, speed blocks).
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEventListClasses.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace {

constexpr TDateTime kHuitHeures = 0.3333333333333333;
constexpr TDateTime kTreizeMinutes = 0.009027777777777777;
constexpr std::int32_t kCoupureAlimentation = 8;  // event/fault type: power-supply interruption

bool EstRepos(const TEventActivite& a) { return a.GetTypeActivite() == atRepos; }

bool DebutAMinuit(const TEventActivite& a) {
    const TDateTime start = a.GetstartDateGMT();
    return start - std::trunc(start) == 0;
}

// Sorted ascending; of two neighbours less than 1 ms apart the later one is dropped.
std::vector<TDateTime> InstantsUniques(std::vector<TDateTime> instants) {
    std::sort(instants.begin(), instants.end());
    std::vector<TDateTime> uniques;
    for (TDateTime t : instants)
        if (uniques.empty() || CompareDateTime(t, uniques.back()) != 0) uniques.push_back(t);
    return uniques;
}

// Cuts P at V: a new activity covering P's start to V is inserted just before P (at its index),
// and P keeps V to its former end. Both keep the ID of P's former start.
TEventActivite& Couper(TEventList& list, int index, TEventActivite& p, TDateTime v) {
    auto q =
        std::make_unique<TEventActivite>(atInconnu, p.GetstartDateGMT(), 0, atInconnu, false, 0, -1, "", "");
    q->EtatCarte = p.EtatCarte;
    q->SetTypeActivite(p.GetTypeActivite());
    q->TypeActiviteOrigine = p.TypeActiviteOrigine;
    q->SetendDateGMT(v);
    q->Slot = p.Slot;  // the cut by places and vehicles only cuts activities of its own slot
    const TDateTime fin = p.GetendDateGMT();
    p.SetstartDateGMT(v);
    p.SetendDateGMT(fin);
    TEventActivite* piece = q.get();
    list.Insert(index, std::move(q));
    return *piece;
}

// For each instant in ascending order, cuts the first activity from a running index on that
// spans it and that the test accepts, then calls apres(first piece, activity). The list must be
// sorted; it is sorted again after.
template <class Coupable, class ApresCoupe>
void CouperAuxInstants(TEventList& list, const std::vector<TDateTime>& instants, const Coupable& coupable,
                       const ApresCoupe& apres) {
    std::vector<TEventZEM*> moved;  // the activities cut and their first pieces
    int i = 0;
    for (const TDateTime v : instants) {
        for (; i < list.GetCount(); ++i) {
            TEventZEM* event = list.At(i);
            if (event == nullptr) continue;
            if (CompareDateTime(event->GetstartDateGMT() + kOneSecond, v) == 1) {
                if (i > 0) --i;
                break;
            }
            auto* activite = ClassCast<TEventActivite>(event);
            if (activite == nullptr || CompareDateTime(event->GetendDateGMT(), v + kOneSecond) != 1 ||
                !coupable(*activite))
                continue;
            TEventActivite& q = Couper(list, i, *activite, v);
            apres(q, *activite);
            moved.push_back(&q);
            moved.push_back(activite);
            break;
        }
    }
    list.SortMoved(moved);
}

// The activities gathered for a walk, read through an index; nullptr past the last.
class TActivites {
public:
    explicit TActivites(std::vector<TEventActivite*> activites) : activites_(std::move(activites)) {}
    TEventActivite* At(std::size_t index) const {
        return index < activites_.size() ? activites_[index] : nullptr;
    }

private:
    std::vector<TEventActivite*> activites_;
};

// The activities of the slot in the version asked for, in list order.
std::vector<TEventActivite*> ActivitesVersion(const TEventList& list, std::int32_t slot, bool brutes) {
    std::vector<TEventActivite*> activites = list.ActivitesDuSlot(slot);
    std::erase_if(activites, [brutes](const TEventActivite* a) { return !TEventList::MatchDonneesBrutes(*a, brutes); });
    return activites;
}

// Collects for removal the activities from B (at index k) on that start at or before X; false
// when the activities end meanwhile.
bool CollecterJusqua(const TActivites& activites, std::size_t& k, TEventActivite*& a, TEventActivite*& b,
                     TDateTime x, std::vector<TEventZEM*>& doomed) {
    while (CompareDateTime(b->GetstartDateGMT(), x) != 1) {
        doomed.push_back(b);
        a = b;
        b = activites.At(++k);
        if (b == nullptr) return false;
    }
    return true;
}

// Moves the activities from C (at index k) on by the shift S until a rest or withdrawn work
// leaves room.
void DecalerChevauchement(const TActivites& activites, std::size_t k, TEventActivite* c, TDateTime s) {
    while (c != nullptr && CompareDateTime(s, 0) == 1) {
        c->SetstartDateGMT(c->GetstartDateGMT() + s);
        c->DecalageChevauchement = s;
        c->ID = MinuteNumber(c->GetstartDateGMT());
        TEventActivite* n = activites.At(++k);
        const bool laissePlace = EstRepos(*c) || (c->GetTypeActivite() == atTravail && c->EtatCarte == 2);
        if (laissePlace && n != nullptr) {
            const TDateTime g = n->GetstartDateGMT() - c->GetstartDateGMT();
            const bool courte =
                CompareDateTime(g, kOneMinute) == 1 && CompareDateTime(g, kTreizeMinutes) != 1;
            if (courte || CompareDateTime(g, (45 + s) / 1440) != -1) {
                switch (CompareDateTime(g, s)) {
                    case -1:
                        s = s - g + kOneMinute;
                        break;
                    case 0:
                        s = kOneMinute;
                        break;
                    default:
                        s = 0;
                        break;
                }
            }
        }
        c = n;
    }
}

// Splits an activity around a power-supply interruption (local times): the activity stops at
// the interruption, a rest of unknown card state covers it, and a copy resumes after it.
void InsererCoupure(TEventList& list, TEventActivite& activite, const TEventZEM& coupure) {
    const TDateTime d = activite.GetendDateLocal();
    const TDateTime debut = coupure.GetstartDateLocal();
    const TDateTime fin = coupure.GetendDateLocal();
    std::unique_ptr<TEventZEM> repos = activite.Clone();
    std::unique_ptr<TEventZEM> reprise = activite.Clone();
    activite.duration = debut - activite.GetstartDateLocal();

    auto& r = static_cast<TEventActivite&>(*repos);
    r.SetTypeActivite(atRepos);
    r.EtatCarte = 0;
    r.SetstartDateLocal(debut);
    r.SetendDateLocal(CompareDateTime(fin, d) == -1 ? fin : d);
    list.Add(std::move(repos));

    if (CompareDateTime(fin, d) != -1) return;
    reprise->SetstartDateLocal(fin);
    reprise->duration = d - fin;
    list.Add(std::move(reprise));
}

// Ferry or train from index i on: the rests up to the first other activity are marked FT.
void MarquerFerryTrain(TEventList& list, int i) {
    for (; i < list.GetCount(); ++i) {
        auto* a = ClassCast<TEventActivite>(list.At(i));
        if (a == nullptr) continue;
        if (!EstRepos(*a)) return;
        a->SetTypeHorsChamps(kHorsChampsFT);
    }
}

void MarquerHorsChamps(TEventList& list, int from, int to) {
    for (int k = from; k <= to; ++k)
        if (auto* a = ClassCast<TEventActivite>(list.At(k))) a->SetTypeHorsChamps(kHorsChampsHC);
}

// Out-of-scope and ferry/train marks from the specific conditions (in their list order) over
// the sorted list.
void MarquerConditions(TEventList& list, const std::vector<const TEventSpecificCondition*>& conditions) {
    TDateTime debutHorsChamps = 0;  // start of an open out-of-scope period
    int j = 0;                      // its index
    int i = 0;
    for (const TEventSpecificCondition* sc : conditions) {
        const TDateTime t = sc->GetstartDateGMT();
        const std::int32_t type = sc->specificConditionType;
        for (; i < list.GetCount(); ++i) {
            const TEventZEM* event = list.At(i);
            if (event == nullptr) continue;
            if (CompareDateTime(event->GetstartDateGMT(), t + kOneSecond) == 1) {
                if (type == 1 && debutHorsChamps == 0) {
                    debutHorsChamps = t;
                    j = i;
                }
                if (i > 0) --i;
                break;
            }
            if (!event->IsActivite() || event->GetstartDateGMT() != t || type < 1 || type > 3) continue;
            if (type == 3) {
                MarquerFerryTrain(list, i);
            } else if (type == 1) {
                debutHorsChamps = t;
                j = i;
            } else {
                if (debutHorsChamps != 0 && debutHorsChamps != t && i - 1 >= j)
                    MarquerHorsChamps(list, j, i - 1);
                debutHorsChamps = 0;
            }
            break;
        }
    }
}

// Vehicle-unit slot: the end date stops at the midnight after the last daily odometer; without
// an end date the last activity of the list, still without duration, goes.
TDateTime PreparerFinVehicule(TEventList& list, const TEvenementsParClasse& classes, TDateTime endDate) {
    TFindEvent find;
    if (const TEventKilometrage* k = classes.dernierKilometrage) {
        const TDateTime minuit = std::trunc(k->GetstartDateGMT()) + 1;
        if (CompareDateTime(minuit, endDate) == -1) endDate = minuit;
    }
    if (endDate == 0) {
        const auto* last = list.FindLastOf<TEventActivite>(find);
        if (last != nullptr && last->duration == 0) list.Delete(find.Index);
    }
    return endDate;
}

// Card reading: the card was still inserted when the last activity has it inserted; the
// activities without duration go.
void FinirCarte(TEventList& list) {
    TFindEvent find;
    if (auto* last = list.FindLastOf<TEventActivite>(find); last != nullptr && last->EtatCarte == 1)
        last->CarteEncoreInseree = true;
    for (int i = list.GetCount() - 1; i >= 0; --i)
        if (const auto* a = ClassCast<TEventActivite>(list.At(i));
            a != nullptr && CompareDateTime(a->duration, 0) == 0)
            list.Delete(i);
}

// Marks where the blocks of consecutive speed records (in list order) begin and end.
void MarquerBlocsVitesse(const std::vector<TEventVitesse*>& vitesses) {
    TEventVitesse* p = nullptr;
    for (TEventVitesse* n : vitesses) {
        if (p == nullptr) {
            n->DebutBloc = true;
        } else if (!SameDateTime(n->GetstartDateGMT(), p->GetendDateGMT())) {
            p->FinBloc = true;
            n->DebutBloc = true;
        }
        p = n;
    }
    if (p != nullptr) p->FinBloc = true;
}

// The state of the activities of the slot (read in list order) once their overlaps are shifted;
// the activities it removes leave the list and the walk's activities.
TEtatActivite EtatActivite(TEventList& list, std::int32_t slot, TActivites& activites) {
    TEtatActivite result = eaOk;
    std::vector<TEventZEM*> doomed;
    std::size_t k = 1;  // index of B
    TEventActivite* a = activites.At(0);
    TEventActivite* b = a != nullptr ? activites.At(k) : nullptr;
    while (a != nullptr && b != nullptr) {
        if (CompareDateTime(a->GetstartDateGMT(), b->GetstartDateGMT()) == -1) {
            a = b;
            b = activites.At(++k);
            continue;
        }
        if (a->EtatCarte == 2 && b->EtatCarte == 1) {
            if (result == eaOk) result = eaChevauchement;
        } else if (result == eaOk || result == eaChevauchement) {
            result = eaErreurIntegrite;
        }
        TDateTime s = a->GetstartDateGMT() - b->GetstartDateGMT() + kOneMinute;
        if (s > kOneHour) {
            if (!CollecterJusqua(activites, k, a, b, a->GetstartDateGMT(), doomed)) return eaErreurIntegrite;
            s = 0;
        }
        DecalerChevauchement(activites, k, b, s);
        a = b;
        b = activites.At(++k);
    }
    if (doomed.empty()) return result;
    list.RemoveEvents(doomed);
    activites = TActivites(list.ActivitesDuSlot(slot));
    return result;
}

void DecalerUneHeure(const TActivites& activites) {
    std::size_t k = 1;  // index of B
    TEventActivite* a = activites.At(0);
    TEventActivite* b = a != nullptr ? activites.At(k) : nullptr;
    // A's local start, read as B's in the step before when nothing moved since.
    TDateTime debutLocalA = a != nullptr ? a->GetstartDateLocal() : 0;
    while (a != nullptr && b != nullptr) {
        TDateTime debutLocalB = b->GetstartDateLocal();
        if (CompareDateTime(debutLocalA, debutLocalB) != -1) {
            while (a != nullptr && b != nullptr) {
                if (b->GetstartDateGMT() - a->GetstartDateGMT() > kHuitHeures && EstRepos(*a)) break;
                b->SetstartDateGMT(b->GetstartDateGMT() + kOneHour);
                a = b;
                b = activites.At(++k);
            }
            if (b != nullptr) debutLocalB = b->GetstartDateLocal();
        }
        a = b;
        debutLocalA = debutLocalB;
        b = b != nullptr ? activites.At(++k) : nullptr;
    }
}

}  // namespace

void TEventList::PrepareActivites(std::int32_t slot, TzemLecture& lecture, TDateTime EndDate) {
    // The other events in the order of the list, gathered when first read and again after a sort:
    // until then only activities leave the list.
    std::unique_ptr<TEvenementsParClasse> classes;
    const auto rassembler = [&] { classes = std::make_unique<TEvenementsParClasse>(items_); };
    if (slot != -1) {
        rassembler();
        EndDate = PreparerFinVehicule(*this, *classes, EndDate);
    }
    RemoveDoublonsActivite(slot, false);
    MarkCardSessions(slot, false);
    TActivites activites(ActivitesDuSlot(slot));
    lecture.EtatActivite = EtatActivite(*this, slot, activites);
    const bool ordonnees = lecture.EtatActivite == eaOk || lecture.EtatActivite == eaChevauchement;
    if (ordonnees) {
        DecalerUneHeure(activites);
        Sort();
        rassembler();
    } else if (!classes) {
        rassembler();
    }
    CompleteActiviteDurations(slot, false, EndDate);
    if (ordonnees) CouperAuxPlaces(slot, false, lecture.GetTypeProprietaire() == tpVehicule, *classes);
    // From here on each step leaves the list in order.
    CouperAuxConditions(ordonnees, classes);
    if (slot == -1) FinirCarte(*this);
    if (CouperAuxCoupures(slot, *classes)) {
        Sort();
        rassembler();
    }
    if (slot == -1)
        RepartirKmsCarte(*classes);
    else
        RepartirKmsVU(slot, *classes);
    MarquerBlocsVitesse(classes->vitesses);
    MarkContextChanges(slot);
}

void TEventList::RemoveDoublonsActivite(std::int32_t slot, bool Brutes) {
    const auto duSlot = [&](TEventZEM* event) -> TEventActivite* {
        auto* a = ClassCast<TEventActivite>(event);
        if (a == nullptr || (slot != -1 && a->Slot != slot) || !MatchDonneesBrutes(*a, Brutes))
            return nullptr;
        return a;
    };
    int r = GetCount() - 1;
    while (r >= 0 && duSlot(At(r)) == nullptr) --r;
    if (r < 0) return;
    TEventActivite* reference = duSlot(At(r));
    std::vector<int> doublons;  // descending indexes
    const auto supprimer = [&] {
        for (int index : doublons) Delete(index);
        doublons.clear();
    };
    for (int i = r - 1; i >= 0; --i) {
        TEventActivite* p = duSlot(At(i));
        if (p == nullptr) continue;
        if (CompareDateTime(p->GetstartDateGMT(), reference->GetstartDateGMT()) == 0 &&
            p->EtatCarte == reference->EtatCarte) {
            doublons.push_back(i);
        } else {
            supprimer();
            reference = p;
        }
    }
    supprimer();
}

void TEventList::MarkCardSessions(std::int32_t slot, bool Brutes) {
    const std::vector<TEventActivite*> activites = ActivitesVersion(*this, slot, Brutes);
    if (activites.empty()) return;
    std::vector<TEventZEM*> doomed;
    TEventActivite* a = activites.front();
    for (std::size_t k = 1; k < activites.size(); ++k) {
        TEventActivite* b = activites[k];
        if (a->EtatCarte == 2 && b->EtatCarte == 2 && a->GetTypeActivite() == b->GetTypeActivite() &&
            DebutAMinuit(*b)) {
            doomed.push_back(b);  // a withdrawn activity split at midnight: B goes, A continues
            continue;
        }
        if (a->IsCarteInseree() && b->IsCarteRetiree()) a->MarqueFin = 1;
        if (a->IsCarteRetiree() && b->IsCarteInseree()) b->MarqueDebut = 1;
        a = b;
    }
    if (TEventActivite* first = activites.front(); first->EtatCarte == 2 && DebutAMinuit(*first))
        doomed.push_back(first);
    RemoveEvents(doomed);
}

TEtatActivite TEventList::ComputeEtatActivite(std::int32_t slot) {
    TActivites activites(ActivitesDuSlot(slot));
    return EtatActivite(*this, slot, activites);
}

void TEventList::ShiftOverlapsOneHour(std::int32_t slot) {
    DecalerUneHeure(TActivites(ActivitesDuSlot(slot)));
}

void TEventList::CompleteActiviteDurations(std::int32_t slot, bool Brutes, TDateTime EndDate) {
    const TActivites activites(ActivitesVersion(*this, slot, Brutes));
    for (std::size_t k = 0; TEventActivite* a = activites.At(k); ++k) {
        TEventActivite* next = activites.At(k + 1);
        if (next == nullptr) {
            if (EndDate != 0 && EndDate > a->GetendDateGMT()) a->SetendDateGMT(EndDate);
        } else if (CompareDateTime(a->duration, 0) == 0) {
            a->duration = next->GetstartDateGMT() - a->GetstartDateGMT();
        }
    }
}

void TEventList::CutAtPlacesAndVehicles(std::int32_t slot, bool Brutes, bool IsVehicule) {
    CouperAuxPlaces(slot, Brutes, IsVehicule, TEvenementsParClasse(items_));
}

void TEventList::CouperAuxPlaces(std::int32_t slot, bool Brutes, bool IsVehicule,
                                 const TEvenementsParClasse& classes) {
    std::vector<TDateTime> instants;
    instants.reserve(classes.places.size() + (IsVehicule ? 0 : 2 * classes.vehicules.size()));
    for (const TEventPlaceRecord* place : classes.places) instants.push_back(place->GetstartDateGMT());
    if (!IsVehicule)
        for (const TEventVehicleUsed* usage : classes.vehicules) {
            instants.push_back(usage->GetstartDateGMT());
            instants.push_back(usage->GetendDateGMT());
        }
    instants = InstantsUniques(std::move(instants));
    Sort();
    CouperAuxInstants(
        *this, instants,
        [&](const TEventActivite& a) { return a.Slot == slot && MatchDonneesBrutes(a, Brutes); },
        [](TEventActivite&, TEventActivite&) {});
}

void TEventList::CutAtSpecificConditions() {
    auto classes = std::make_unique<TEvenementsParClasse>(items_);
    CouperAuxConditions(false, classes);
}

// The conditions are read in the order of the list before its sort: with enOrdre false the
// classes are gathered again once the list is sorted.
void TEventList::CouperAuxConditions(bool enOrdre, std::unique_ptr<TEvenementsParClasse>& classes) {
    const std::vector<const TEventSpecificCondition*> conditions = classes->conditions;
    std::vector<TDateTime> instants;
    instants.reserve(conditions.size());
    for (const TEventSpecificCondition* sc : conditions) instants.push_back(sc->GetstartDateGMT());
    instants = InstantsUniques(std::move(instants));
    if (!enOrdre) {
        Sort();
        classes = std::make_unique<TEvenementsParClasse>(items_);
    }
    CouperAuxInstants(
        *this, instants, [](const TEventActivite&) { return true; },
        [](TEventActivite& q, TEventActivite& p) {
            if (p.MarqueFin != 1) return;
            p.MarqueFin = 0;
            q.MarqueFin = 1;
        });

    MarquerConditions(*this, conditions);
}

void TEventList::CutAtPowerInterruptions(std::int32_t slot) {
    CouperAuxCoupures(slot, TEvenementsParClasse(items_));
    Sort();
}

bool TEventList::CouperAuxCoupures(std::int32_t slot, const TEvenementsParClasse& classes) {
    std::vector<const TEventEventFaultAncetre*> coupures;
    const auto garder = [&](const auto& evenements) {
        for (const TEventEventFaultAncetre* e : evenements)
            if (e->EventFaultType == kCoupureAlimentation) coupures.push_back(e);
    };
    if (slot == -1)
        garder(classes.evenementsCarte);
    else
        garder(classes.evenementsVu);
    if (coupures.empty()) return false;
    const TZemEventFilterRef filtre = FiltreEt(FiltreSlot(slot), FiltreVersion(false));
    bool coupe = false;
    for (const TEventEventFaultAncetre* e : coupures) {
        const TDateTime debut = e->GetstartDateLocal();
        TFindEvent find;
        for (auto* a = FindFirstOf<TEventActivite>(find, filtre); a != nullptr;
             a = FindNextOf<TEventActivite>(find)) {
            if (CompareDateTime(a->GetstartDateLocal(), debut) != 1 &&
                CompareDateTime(a->GetendDateLocal(), debut) == 1 && !EstRepos(*a)) {
                InsererCoupure(*this, *a, *e);
                // From the activity's very start: nothing of it is left before, no piece of no
                // length stays.
                if (CompareDateTime(a->duration, 0) == 0) Remove(a);
                coupe = true;
                break;
            }
        }
    }
    return coupe;
}

// Speed records belong to no slot: every slot marks the same blocks.
void TEventList::MarkVitesseBlocks(std::int32_t) {
    MarquerBlocsVitesse(TEvenementsParClasse(items_).vitesses);
}

void TEventList::MarkContextChanges(std::int32_t slot) {
    // Each activity with the next one of the slot (nullptr after the last).
    const auto marquer = [](TEventActivite& a, TEventActivite* b) {
        if (b == nullptr) {
            if (a.GetContext() && a.MarqueFin == 0) a.MarqueFin = 2;
        } else if (a.GetContext().get() != b->GetContext().get()) {
            if (a.GetContext() && a.MarqueFin == 0) a.MarqueFin = 2;
            if (b->GetContext() && b->MarqueDebut == 0) b->MarqueDebut = 2;
        }
    };
    TEventActivite* precedente = nullptr;
    bool premier = true;
    for (TEventActivite* a : ActivitesDuSlot(slot)) {
        if (precedente != nullptr) marquer(*precedente, a);
        if (premier && a->GetContext()) {
            if (a->MarqueDebut == 0) a->MarqueDebut = 2;
            premier = false;
        }
        precedente = a;
    }
    if (precedente != nullptr) marquer(*precedente, nullptr);
}

}  // namespace karvelon
