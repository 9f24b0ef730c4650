// Operations of TEventList: spread of the odometer differences of vehicle uses (card readings)
// and card sessions (vehicle-unit readings) over the driving activities, and the odometer
// contexts of the sessions.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEventListClasses.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon {

namespace {

constexpr std::int32_t kEcartMaximal = 5000;  // km; a larger or negative difference counts as 0

// DelphiRound, without a call for the values the spread rounds: adding and taking back 2^52 rounds
// a value below 2^51 to an integer, halves to even, in the default rounding mode.
std::int32_t Arrondi(double value) {
    if (!(std::fabs(value) < 0x1p51)) return static_cast<std::int32_t>(DelphiRound(value));
    const double entier = value >= 0 ? (value + 0x1p52) - 0x1p52 : (value - 0x1p52) + 0x1p52;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(entier));
}

std::int32_t Ecart(std::int32_t debut, std::int32_t fin) {
    const std::int64_t d = std::int64_t{fin} - debut;  // 64 bits: any two odometer values
    return d < 0 || d > kEcartMaximal ? 0 : static_cast<std::int32_t>(d);
}

// Driving, or crew availability: the activities that carry a share of the distance.
bool PorteKms(const TEventActivite& a) {
    return a.GetTypeActivite() == atConduite || (a.GetTypeActivite() == atDispo && a.Equipage);
}

// Weight of an activity: its duration, or the time up to the next midnight when it ends on
// another day.
TDateTime PartJour(const TEventActivite& a) {
    const TDateTime start = a.GetstartDateGMT();
    if (std::trunc(start) == std::trunc(a.GetendDateGMT())) return a.duration;
    return 1 - (start - std::trunc(start));
}

// A copy of an identity is found as the identity itself: it is copied only when none is found.
TID1B* IdentitePartagee(TEventList& list, const TID1B* identity) {
    if (identity == nullptr) return nullptr;
    TID1BList& identites = list.GetID1BList();
    if (TID1B* found = identites.Find(*identity)) return found;
    return identites.FindOrAdd(identity->Clone()).get();
}

// Gives the context the values of the sub-context: into its vehicle sub-context when it has
// one, else as a sub-context of its own (a sub-context belongs to exactly one context): the
// sub-context itself while it is still owned (propre), a copy after.
void JoindreSousContexte(IEventContext& context, const TSubContextKilometrage& sub,
                         std::unique_ptr<TSubContextKilometrage>& propre) {
    // A sub-context found for its class is of that class.
    auto* found = static_cast<TSubContextKilometrage*>(context.FindSubContext(
        TID1BClass::Of<TID1BVehicule>(), TSubContextClass::Of<TSubContextKilometrage>()));
    if (found != nullptr) {
        found->AddFrom(sub);
        return;
    }
    if (propre) {
        context.Add(std::move(propre));
        return;
    }
    auto copy = std::make_unique<TSubContextKilometrage>(sub.GetIdentity());
    copy->AddFrom(sub);
    context.Add(std::move(copy));
}

// A run of card-inserted activities between two kilometre points.
struct TGroupe {
    TDateTime debut = 0;
    TDateTime fin = 0;
    TDateTime somme = 0;  // of the day parts
    std::size_t premierItem = 0;
    std::size_t nbItems = 0;
    bool dejaKms = false;  // one of its activities already carries a distance
    std::unique_ptr<TSubContextKilometrage> propre;  // the sub-context until a context takes it
    TSubContextKilometrage* sousContexte = nullptr;  // the sub-context, taken or not
};

// The distance between two kilometre points, over the activities overlapping them (Activites()
// filled before each Run); one spread serves every stretch of a card, its buffers kept.
class TRepartitionTroncon {
public:
    std::vector<TEventActivite*>& Activites() { return activites_; }

    void Run(TID1B* vehicule, const TPointKilometre& pk, const TPointKilometre& pk1) {
        vehicule_ = vehicule;
        groupes_.clear();
        items_.clear();
        total_ = 0;
        Grouper();
        if (groupes_.empty()) return;
        FixerBornes(pk, pk1);
        for (TGroupe& g : groupes_)
            if (g.somme != 0) Distribuer(g);
        Attribuer();
    }

private:
    void Grouper() {
        items_.reserve(activites_.size());
        bool precedenteInseree = false;
        for (TEventActivite* a : activites_) {
            if (!a->IsCarteInseree()) {
                if (precedenteInseree) groupes_.back().fin = a->GetstartDateGMTSansDecalage();
                precedenteInseree = false;
                continue;
            }
            if (!precedenteInseree) {
                groupes_.emplace_back();
                groupes_.back().debut = a->GetstartDateGMTSansDecalage();
                groupes_.back().premierItem = items_.size();
            }
            precedenteInseree = true;
            if (!PorteKms(*a)) continue;
            TGroupe& g = groupes_.back();
            const TDateTime part = PartJour(*a);
            g.somme += part;
            total_ += part;
            items_.push_back(a->duration);
            ++g.nbItems;
            if (a->GetKms() != 0) g.dejaKms = true;
        }
    }

    void FixerBornes(const TPointKilometre& pk, const TPointKilometre& pk1) {
        const std::int32_t d = Ecart(pk.Valeur, pk1.Valeur);
        std::vector<std::int32_t>& bornes = bornes_;
        bornes.clear();
        TDateTime cumul = 0;
        for (std::size_t g = 0; g + 1 < groupes_.size(); ++g) {
            cumul += groupes_[g].somme;
            bornes.push_back(total_ == 0 ? pk.Valeur : pk.Valeur + Arrondi(d * cumul / total_));
        }
        for (std::size_t g = 0; g < groupes_.size(); ++g) {
            TGroupe& groupe = groupes_[g];
            groupe.propre = std::make_unique<TSubContextKilometrage>(vehicule_);
            groupe.sousContexte = groupe.propre.get();
            if (g == 0)
                groupe.sousContexte->AddKilometrage(pk.Valeur, false, pk.Date);
            else
                groupe.sousContexte->AddKilometrage(bornes[g - 1], true, groupe.debut);
            if (g + 1 == groupes_.size())
                groupe.sousContexte->AddKilometrage(pk1.Valeur, false, pk1.Date);
            else
                groupe.sousContexte->AddKilometrage(bornes[g], true, groupe.fin);
        }
    }

    // Shares the group's odometer difference among its items in proportion to their durations.
    void Distribuer(const TGroupe& g) {
        const std::int32_t d = Ecart(g.sousContexte->GetEarliestKilometrage()->Valeur,
                                     g.sousContexte->GetLatestKilometrage()->Valeur);
        std::int32_t donne = 0;
        TDateTime compte = 0;
        for (std::size_t k = g.premierItem; k < g.premierItem + g.nbItems; ++k) {
            const TDateTime t = items_[k];
            const TDateTime reste = g.somme - compte;
            if (CompareDateTime(reste, 0) != 0) {
                const std::int32_t part = Arrondi(t / reste * (d - donne));
                items_[k] = part;
                donne += part;
            } else {
                donne += Arrondi(t);
            }
            compte += t;
        }
    }

    void Attribuer() {
        bool precedenteInseree = false;
        std::size_t g = 0;  // valid once a group is open
        std::size_t ouverts = 0;
        std::size_t item = 0;
        std::shared_ptr<IEventContext> contexte;
        // Joining a group's sub-context of a vehicle to a context it joined already changes
        // nothing (without a vehicle each join adds a copy).
        const IEventContext* dernierJoint = nullptr;
        const TSubContextKilometrage* dernierSous = nullptr;
        for (TEventActivite* a : activites_) {
            if (!a->IsCarteInseree()) {
                precedenteInseree = false;
                continue;
            }
            if (!precedenteInseree) {
                g = ouverts++;
                contexte = a->GetContext() ? a->GetContext() : TEventContext::CreateWithRecord();
            }
            precedenteInseree = true;
            if (PorteKms(*a)) {
                if (a->GetKms() == 0 && !groupes_[g].dejaKms) {
                    a->SetKms(a->GetTypeActivite() == atDispo ? 0 : Arrondi(items_[item]));
                    a->SetAvecKms(false);
                }
                ++item;
            }
            if (!a->GetContext()) a->SetContext(contexte);
            const TSubContextKilometrage& sous = *groupes_[g].sousContexte;
            if (a->GetContext().get() == dernierJoint && &sous == dernierSous) continue;
            JoindreSousContexte(*a->GetContext(), sous, groupes_[g].propre);
            if (sous.GetIdentity() != nullptr) {
                dernierJoint = a->GetContext().get();
                dernierSous = &sous;
            }
        }
    }

    std::vector<TEventActivite*> activites_;
    TID1B* vehicule_ = nullptr;
    std::vector<TGroupe> groupes_;
    std::vector<double> items_;  // the duration of each counted activity, then its distance
    std::vector<std::int32_t> bornes_;  // the odometer values between the groups
    TDateTime total_ = 0;
};

// The activities and the place records of a list, taken once for the vehicle uses: the spread
// changes neither the list nor the dates of its events.
class TEvenementsCarte {
public:
    TEvenementsCarte(const TEventList& list, const std::vector<const TEventPlaceRecord*>& places)
        : places_(places) {
        const auto instant = [](const TEventPlaceRecord* pr) {
            return std::isfinite(pr->GetstartDateGMT()) && pr->duration == 0;
        };
        placesEnOrdre_ = std::all_of(places_.begin(), places_.end(), instant) &&
                         std::is_sorted(places_.begin(), places_.end(), [](const auto* a, const auto* b) {
                             return a->GetstartDateGMT() < b->GetstartDateGMT();
                         });
        // One walk: the activities, and while their dates are numbers in start order, the latest end
        // so far.
        activites_.reserve(static_cast<std::size_t>(list.GetCount()));
        finMax_.reserve(static_cast<std::size_t>(list.GetCount()));
        bool enOrdre = true;
        TDateTime debut = -std::numeric_limits<TDateTime>::infinity();
        TDateTime finMax = -std::numeric_limits<TDateTime>::infinity();
        for (int i = 0; i < list.GetCount(); ++i) {
            auto* a = ClassCast<TEventActivite>(list.At(i));
            if (a == nullptr) continue;
            activites_.push_back(a);
            if (!enOrdre) continue;
            const TDateTime start = a->GetstartDateGMT();
            const TDateTime end = a->GetendDateGMT();
            enOrdre = std::isfinite(start) && std::isfinite(end) && !(start < debut);
            debut = start;
            finMax = std::max(finMax, end);
            finMax_.push_back(finMax);
        }
        if (!enOrdre) finMax_.clear();
    }

    // The activities overlapping [debut, fin] (as CopyPeriodEvents finds them), in list order,
    // into choisies.
    void Entre(TDateTime debut, TDateTime fin, std::vector<TEventActivite*>& choisies) const {
        const TZemEventFilterAcceptPeriod periode(true, debut, fin);
        choisies.clear();
        if (finMax_.empty()) {
            for (TEventActivite* a : activites_)
                if (periode.accept(*a) == kFilterAccepte) choisies.push_back(a);
            return;
        }
        // In start order: only the activities starting before fin can overlap, and walking back
        // from the last of them finds where their run begins: no earlier activity reaches debut.
        const auto apres = std::partition_point(activites_.begin(), activites_.end(), [fin](const TEventActivite* a) {
            return CompareDateTime(a->GetstartDateGMT(), fin) == -1;
        });
        const auto finMarche = static_cast<std::size_t>(apres - activites_.begin());
        std::size_t marche = finMarche;
        while (marche > 0 && CompareDateTime(finMax_[marche - 1], debut) == 1) --marche;
        choisies.reserve(finMarche - marche);
        for (; marche < finMarche; ++marche)
            if (periode.accept(*activites_[marche]) == kFilterAccepte) choisies.push_back(activites_[marche]);
    }

    // The places that may lie within [debut, fin] (all of them, or in start order the run that
    // does), in list order.
    std::span<const TEventPlaceRecord* const> PlacesEntre(TDateTime debut, TDateTime fin) const {
        if (!placesEnOrdre_) return places_;
        // Instants in start order: those after debut and before fin make one run.
        const auto premier = std::partition_point(places_.begin(), places_.end(), [debut](const auto* pr) {
            return CompareDateTime(pr->GetstartDateGMT(), debut) != 1;
        });
        auto dernier = premier;
        while (dernier != places_.end() && CompareDateTime((*dernier)->GetstartDateGMT(), fin) == -1) ++dernier;
        return {premier, dernier};
    }

private:
    std::vector<TEventActivite*> activites_;         // in list order
    const std::vector<const TEventPlaceRecord*>& places_;  // in list order
    std::vector<TDateTime> finMax_;  // latest end of activites_[0 .. i]; empty when not in start order
    bool placesEnOrdre_ = false;     // places_ are instants in start order
};

TPointKilometrageList PointsKilometriques(const TEvenementsCarte& evenements, const TEventVehicleUsed& u) {
    TPointKilometrageList points;
    points.Add(TPointKilometre(u.odometerBegin, "VU", true, u.GetstartDateGMT()));
    points.Add(TPointKilometre(u.odometerEnd, "VU", false, u.GetendDateGMT()));
    const TZemEventFilterAcceptPeriod periode(true, u.GetstartDateGMT(), u.GetendDateGMT());
    for (const TEventPlaceRecord* pr : evenements.PlacesEntre(u.GetstartDateGMT(), u.GetendDateGMT())) {
        if (periode.accept(*pr) != kFilterAccepte) continue;
        if (pr->entryType != etdBegin && pr->entryType != etdEnd) continue;
        if (pr->OdometerValue < u.odometerBegin || pr->OdometerValue > u.odometerEnd) continue;
        points.Add(
            TPointKilometre(pr->OdometerValue, "PR", pr->entryType == etdBegin, pr->GetstartDateGMT()));
    }
    points.Sort();
    return points;
}

// One card session of a vehicle-unit slot being walked.
struct TSession {
    const TeventVuCardIWRecord& record;
    std::shared_ptr<IEventContext> contexte;
    TDateTime somme = 0;
    int premier = -1;
    std::vector<TEventActivite*> comptees;
};

const std::shared_ptr<IEventContext>& ContexteSession(TEventList& list, TSession& s) {
    if (!s.contexte) {
        auto sub =
            std::make_unique<TSubContextKilometrage>(IdentitePartagee(list, s.record.GetID1BConducteur()));
        sub->AddKilometrage(s.record.vehicleOdometerValueAtInsertion, false, s.record.GetstartDateGMT());
        sub->AddKilometrage(s.record.vehicleOdometerValueAtWithdrawal, false, s.record.GetendDateGMT());
        s.contexte = std::make_shared<TEventContext>(std::move(sub));
    }
    return s.contexte;
}

void DistribuerSession(const TSession& s) {
    if (s.premier < 0 || s.somme <= 0) return;
    const double ratio =
        (static_cast<double>(s.record.vehicleOdometerValueAtWithdrawal) - s.record.vehicleOdometerValueAtInsertion) /
        s.somme;
    for (TEventActivite* a : s.comptees) {
        a->SetKms(Arrondi(a->duration * ratio));
        a->SetAvecKms(false);
    }
}

}  // namespace

void TEventList::RepartitionKms(std::int32_t slot, TzemLecture&) {
    if (slot == -1)
        RepartitionKmsCarte();
    else
        RepartitionKmsVU(slot);
}

void TEventList::RepartitionKmsCarte() { RepartirKmsCarte(TEvenementsParClasse(items_)); }

void TEventList::RepartirKmsCarte(const TEvenementsParClasse& classes) {
    std::vector<const TEventVehicleUsed*> usages;
    for (const TEventVehicleUsed* u : classes.vehicules)
        if (u->odometerEnd != kNumeroNonSpecifie) usages.push_back(u);
    const TEvenementsCarte evenements(*this, classes.places);
    TRepartitionTroncon troncon;
    for (const TEventVehicleUsed* u : usages) {
        try {
            const TPointKilometrageList points = PointsKilometriques(evenements, *u);
            TID1B* vehicule = IdentitePartagee(*this, u->GetID1Bvehicule());
            for (int k = 0; k + 1 < points.GetCount(); ++k) {
                const TPointKilometre& pk = points.GetItem(k);
                const TPointKilometre& pk1 = points.GetItem(k + 1);
                evenements.Entre(pk.Date, pk1.Date, troncon.Activites());
                troncon.Run(vehicule, pk, pk1);
            }
        } catch (const std::exception& e) {
            GetZemNotifier().ShowMessage(e.what());
        }
    }
}

void TEventList::RepartitionKmsVU(std::int32_t slot) {
    Sort();
    RepartirKmsVU(slot, TEvenementsParClasse(items_));
}

void TEventList::RepartirKmsVU(std::int32_t slot, const TEvenementsParClasse& classes) {
    std::vector<const TeventVuCardIWRecord*> sessions;
    for (const TeventVuCardIWRecord* r : classes.sessions) {
        if (r->cardSlotNumber == slot && r->vehicleOdometerValueAtWithdrawal != kNumeroNonSpecifie &&
            r->vehicleOdometerValueAtInsertion < r->vehicleOdometerValueAtWithdrawal)
            sessions.push_back(r);
    }
    int i = 0;
    for (const TeventVuCardIWRecord* r : sessions) {
        TSession s{*r, nullptr, 0, -1, {}};
        for (;; ++i) {
            if (i >= GetCount()) {
                // The list ends during the session (the last one of a download): its distance is
                // spread all the same.
                DistribuerSession(s);
                break;
            }
            TEventZEM* event = At(i);
            if (event == nullptr) continue;
            if (CompareDateTime(event->GetstartDateGMTSansDecalage() + kOneSecond, r->GetendDateGMT()) == 1) {
                DistribuerSession(s);
                if (i > 0) --i;
                break;
            }
            auto* a = ClassCast<TEventActivite>(event);
            if (a == nullptr || a->Slot != slot) continue;
            if (CompareDateTime(a->GetstartDateGMTSansDecalage(), r->GetstartDateGMT()) == -1) continue;
            if (CompareDateTime(r->GetendDateGMT(), a->GetendDateGMTSansDecalage()) == -1) continue;
            if (s.premier < 0) s.premier = i;
            if (!a->IsCarteInseree()) continue;
            if (!a->GetContext()) a->SetContext(ContexteSession(*this, s));
            if (a->GetTypeActivite() == atConduite) {
                s.somme += a->duration;
                s.comptees.push_back(a);
            }
        }
    }
}

}  // namespace karvelon
