#include "engine/eu/uZemReglesHebdoEU.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/frame/uZemReposHebdo.h"
#include "engine/frame/uZemRoutinesCalcul.h"

namespace karvelon {

namespace {

// What the weekly-rest checks hand to the compensation checks.
struct TBilan {
    std::vector<TDateTime> FinsReposHebdo;  // ends of the rests taken as weekly rests
    TListeRecup Listees;                  // debts listed but not controlled
};

bool Quatorze(const TParametresEU& p) {
    const std::string& r = p.REGLEMENTATION;
    return (p.TYPEREGLEMENTATION == 1 && (r == "OTR1" || r == "AETR") && p.EstPassagers()) ||
           (r == "OTR2" && p.TYPECONDUCTEURINDEP == 1);
}

void Recup(TEtatEU& e, TListeRecup& liste, std::uint8_t marque, TDateTime debut, TDateTime fin,
           TDateTime montant) {
    liste.Emplace("H", marque, debut, fin, montant, e.P.MODE_SUISSE, e.P.TYPEREGLEMENTATION);
}

// Every reduced weekly rest (24 h to 45 h) that the fortnights examine owes its shortfall, also
// when it is not one of the two longest rests of any of them.
void DettesReposHebdoReduits(TEtatEU& e, TDateTime premier, TDateTime dernier) {
    const TParametresEU& p = e.P;
    std::set<TDateTime> dettes;  // starts of the weekly rests that owe already
    for (const auto& c : e.Recups)
        if (c->TypeRepos == "H" && c->Marque == 1) dettes.insert(c->Debut);
    for (const auto& r : e.ReposJours) {
        const TDateTime d = r->Fin - r->Debut;
        if (r->Genre != 2 || !Avant(premier, r->Debut) || Avant(dernier + 14, r->Debut) ||
            Avant(d, p.REP_HEBDO_24) || !Avant(d, p.REP_HEBDO_45) || dettes.count(r->Debut))
            continue;
        Recup(e, e.Recups, 1, r->Debut, r->Fin, p.REP_HEBDO_45 - d);
    }
}

void ReposHebdoSuede(TEtatEU& e, TBilan& bilan) {
    const TParametresEU& p = e.P;
    TListePGRepos infractions;
    const auto fenetres = [&](TDateTime debut, TDateTime fin) {
        GereReposHebdoSuede(&e.ReposJours, &infractions, &e.Recups, debut, fin, p.REP_HEBDO_45,
                            p.REP_HEBDO_24, p.MODE_SUISSE, p.TYPEREGLEMENTATION,
                            p.VerifyPreviousRH);
    };
    // Fortnights from each Monday of the period; those that the data complete are judged, the
    // others only record what their rests owe and offer.
    const TDateTime premier = LundiDeLaSemaine(e.DebutPeriode);
    const TDateTime dernier = LundiDeLaSemaine(e.FinPeriode);
    const TDateTime complet =
        std::min(dernier, LundiDeLaSemaine(e.FinDonnees - 14 + kOneMilliSecond));
    if (!Avant(complet, premier)) fenetres(premier, complet);
    const int jugees = infractions.Count();
    if (Avant(complet, dernier)) fenetres(std::max(premier, complet + 7), dernier);
    DettesReposHebdoReduits(e, premier, dernier);
    for (int i = 0; i < jugees; ++i) {
        const TPGRepos& r = infractions[i];
        e.Ecrit(e.Ligne(41, 0, r.Debut, r.Fin, r.Fin - r.Debut, r.Norme));
    }
    for (const auto& c : e.Recups)
        if (c->TypeRepos == "H") bilan.FinsReposHebdo.push_back(c->Fin);
}

struct TFenetreHebdo {
    TDateTime W = 0;
    TDateTime PrecedenteDuree = -1;  // type 2: the previous weekly rest (-1 none)
};

// Evaluates the weekly rest r (duration dw) found in the window ending at W.
void EvalueReposHebdo(TEtatEU& e, TBilan& bilan, TFenetreHebdo& f, const TPGRepos* r,
                      TDateTime dw) {
    const TParametresEU& p = e.P;
    const TDateTime sw = r ? r->Debut : 0;
    const TDateTime ew = r ? r->Fin : 0;
    if (p.TYPEREGLEMENTATION == 2) {
        if (Avant(dw, p.REP_HEBDO_24)) {
            e.Ecrit(e.Ligne(41, 0, sw, sw + dw, dw, p.REP_HEBDO_24));
        } else if (f.PrecedenteDuree >= 0 && Avant(f.PrecedenteDuree, p.REP_HEBDO_45) &&
                   Avant(dw, p.REP_HEBDO_45)) {
            e.Ecrit(e.Ligne(41, 0, sw, sw + dw, dw, p.REP_HEBDO_45));
            Recup(e, bilan.Listees, 1, sw, ew, p.REP_HEBDO_45 - dw);
        } else if (AuMoins(dw, p.REP_HEBDO_45)) {
            Recup(e, e.Recups, 0, sw + p.REP_HEBDO_45, ew, dw - p.REP_HEBDO_45);
        } else {
            Recup(e, e.Recups, 1, sw, ew, p.REP_HEBDO_45 - dw);
        }
        f.PrecedenteDuree = dw;
        return;
    }
    const bool lieu = p.USE_LIEU_REPOS_H && r != nullptr && r->Lieu == 1;
    if (p.MODE_SUISSE && p.REGLEMENTATION != "OTR2") {
        const TDateTime n = lieu ? p.REP_HEBDO_36 : p.REP_HEBDO_24;
        const TDateTime part = MinDate(ew, f.W) - sw;
        if (part >= 0 && Avant(part, n)) e.Ecrit(e.Ligne(10, 0, sw, MinDate(ew, f.W), part, n));
    } else if (p.MODE_SUISSE) {
        const TDateTime n = p.REP_HEBDO_24 + (p.TYPECONDUCTEURINDEP == 1 ? 0 : 9 * kOneHour);
        if (Avant(dw, n)) e.Ecrit(e.Ligne(10, 0, sw, ew, dw, n));
    } else {
        const TDateTime n = p.TYPEREGLEMENTATION == 1 && lieu ? p.REP_HEBDO_36 : p.REP_HEBDO_24;
        if (Avant(dw, n)) {
            e.Ecrit(e.Ligne(10, 0, sw, ew, dw, n));
        } else if (r && Avant(sw, f.W) && Avant(f.W, ew) && Avant(f.W - sw, n)) {
            e.FinFenetreHebdo = f.W;
            e.Ecrit(e.Ligne(13, 0, sw, ew, dw, n));
        }
    }
    if (Avant(dw, p.REP_HEBDO_45))
        Recup(e, e.Recups, 1, sw, ew, p.REP_HEBDO_45 - dw);
    else
        Recup(e, e.Recups, 0, sw + p.REP_HEBDO_45, ew, dw - p.REP_HEBDO_45);
}

void FenetresHebdo(TEtatEU& e, TBilan& bilan) {
    const TParametresEU& p = e.P;
    const TListePGRepos& jours = e.ReposJours;
    if (jours.Empty()) return;
    const double pas = Quatorze(p) ? 14 : 7;
    TFenetreHebdo f;
    f.W = jours[0].Fin + pas;
    int retenu = -1;
    TDateTime dw = 0;
    for (int i = 1; i < jours.Count(); ++i) {
        const TPGRepos& r = jours[i];
        TDateTime d = r.Fin - r.Debut;
        if (!p.MODE_SUISSE && p.TYPEREGLEMENTATION != 2) {
            d = MinDate(r.Fin, f.W) - r.Debut;
            if (d < 0) d = r.Fin - r.Debut;
        }
        if (p.USE_DECOUP_ENREG ? r.Genre == 2 : d > dw) {
            retenu = i;
            dw = d;
        }
        const bool ouverte = p.USE_DECOUP_ENREG ? r.Genre != 2 : Avant(r.Fin, f.W);
        if (ouverte) continue;
        const TPGRepos* repos = retenu >= 0 ? &jours[retenu] : nullptr;
        EvalueReposHebdo(e, bilan, f, repos, repos ? dw : 0);
        if (repos) {
            bilan.FinsReposHebdo.push_back(repos->Fin);
            f.W = repos->Fin + pas;
            i = retenu;
        } else {
            f.W += pas;
        }
        retenu = -1;
        dw = 0;
    }
}

void EcartsCoupesHebdo(TEtatEU& e) {
    const TParametresEU& p = e.P;
    const TListePGRepos& coupes = e.ReposHebdoCoupes;
    if (coupes.Empty()) return;
    if (p.MODE_SUISSE) {
        const double pas = Quatorze(p) ? 14 : 7;
        TDateTime w = coupes[0].Fin + pas;
        TDateTime precedente = coupes[0].Fin;
        for (int i = 1; i < coupes.Count(); ++i) {
            if (Avant(w, coupes[i].Debut))
                e.Ecrit(e.Ligne(10, 0, precedente, w, coupes[i].Debut - precedente, 6));
            w = coupes[i].Fin + pas;
            precedente = coupes[i].Fin;
        }
        return;
    }
    if (p.TYPEREGLEMENTATION != 2 || !p.USE_DECOUP_ENREG || p.INF_ReposHebdoPresence45Dans14j)
        return;
    TDateTime precedente = coupes[0].Fin;
    TDateTime w = precedente + 6;
    // A weekly rest due after the end of the data is no infringement yet.
    while (!Avant(e.FinPeriode, w) && !Avant(e.FinDonnees, w)) {
        const TPGRepos* trouve = nullptr;
        // A weekly rest starting at the deadline is in time.
        for (const auto& r : coupes)
            if (Avant(precedente, r->Debut) && !Avant(w, r->Debut)) {
                trouve = r.get();
                break;
            }
        if (trouve == nullptr) {
            e.Ecrit(e.Ligne(10, 0, w, w, 0, p.REP_HEBDO_24));
            precedente = w;
        } else {
            precedente = std::max(trouve->Fin, trouve->Debut);  // always moves on
        }
        // Six 24-hour periods after every weekly rest, as after the first one.
        w = precedente + 6;
    }
}

// Latest end among the weekly records met so far whose start is not after a given start: a
// Fenwick tree of maxima over the weekly records' starts in increasing order.
class TFinsHebdo {
public:
    explicit TFinsHebdo(const TListeRecup& l) {
        for (const auto& r : l)
            if (r->TypeRepos == "H") debuts_.push_back(r->Debut);
        std::sort(debuts_.begin(), debuts_.end());
        arbre_.assign(debuts_.size() + 1, kAucune);
    }
    void Ajoute(const TRecup& h) {
        const auto pos =
            std::lower_bound(debuts_.begin(), debuts_.end(), h.Debut) - debuts_.begin();
        for (std::size_t i = static_cast<std::size_t>(pos) + 1; i < arbre_.size();
             i += i & (~i + 1))
            arbre_[i] = std::max(arbre_[i], h.Fin);
    }
    // True when a weekly record added so far holds r (start not earlier, end not later).
    bool Contient(const TRecup& r) const {
        // The starts not after r's (1 ms tolerance) form a prefix of the sorted starts.
        std::size_t n = static_cast<std::size_t>(
            std::partition_point(debuts_.begin(), debuts_.end(),
                                 [&r](TDateTime d) { return !Avant(r.Debut, d); }) -
            debuts_.begin());
        TDateTime fin = kAucune;
        for (; n > 0; n -= n & (~n + 1)) fin = std::max(fin, arbre_[n]);
        return fin != kAucune && !Avant(fin, r.Fin);
    }

private:
    static constexpr TDateTime kAucune = -1e300;
    std::vector<TDateTime> debuts_;
    std::vector<TDateTime> arbre_;
};

void Retire(TListeRecup& l, std::vector<const TRecup*> retires) {
    std::sort(retires.begin(), retires.end());
    l.DeleteIf([&retires](const TRecup& r) {
        return std::binary_search(retires.begin(), retires.end(), &r);
    });
}

// A record lying within a weekly record listed before it is dropped.
void RetireContenusDansHebdo(TListeRecup& l) {
    TFinsHebdo hebdo(l);
    std::vector<const TRecup*> contenus;
    for (const auto& r : l) {
        if (hebdo.Contient(*r)) contenus.push_back(r.get());
        if (r->TypeRepos == "H") hebdo.Ajoute(*r);
    }
    Retire(l, std::move(contenus));
}

// Records of one mark and kind touching end to start merge: going through the list in order,
// each record takes in turn its touching neighbour listed first (its far bound and its amount)
// until none touches it, as a scan of every pair restarted after each merge does.
void FusionneRecups(TListeRecup& l) {
    // Mark and kind of each record as one number, for short keys.
    std::map<std::pair<std::uint8_t, std::string>, int> sortes;
    std::vector<int> sorte;
    for (const auto& r : l)
        sorte.push_back(sortes.emplace(std::pair(r->Marque, r->TypeRepos), sortes.size())
                            .first->second);
    using TCle = std::pair<int, TDateTime>;
    std::map<TCle, std::set<int>> parDebut, parFin;
    const auto cle = [&sorte](int i, TDateTime t) {
        return TCle(sorte[static_cast<std::size_t>(i)], t);
    };
    const auto indexe = [&](int i, bool present) {
        for (const auto& [index, t] :
             {std::pair(&parDebut, l[i].Debut), std::pair(&parFin, l[i].Fin)}) {
            if (present)
                (*index)[cle(i, t)].insert(i);
            else
                (*index)[cle(i, t)].erase(i);
        }
    };
    // The record listed first that touches i (exactly one of the two adjacencies), or -1.
    const auto voisin = [&](int i) {
        int j = -1;
        for (const auto& [index, t] :
             {std::pair(&parDebut, l[i].Fin), std::pair(&parFin, l[i].Debut)}) {
            const auto trouve = index->find(cle(i, t));
            if (trouve == index->end()) continue;
            for (int k : trouve->second) {
                const bool apres = l[i].Fin == l[k].Debut;
                const bool avant = l[k].Fin == l[i].Debut;
                if (k != i && apres != avant && (j < 0 || k < j)) j = k;
            }
        }
        return j;
    };
    for (int i = 0; i < l.Count(); ++i) indexe(i, true);
    std::vector<const TRecup*> fusionnes;
    std::vector<bool> pris(static_cast<std::size_t>(l.Count()), false);
    for (int i = 0; i < l.Count(); ++i) {
        if (pris[static_cast<std::size_t>(i)]) continue;
        for (int j = voisin(i); j >= 0; j = voisin(i)) {
            indexe(i, false);
            indexe(j, false);
            if (l[i].Fin == l[j].Debut)
                l[i].Fin = l[j].Fin;
            else
                l[i].Debut = l[j].Debut;
            l[i].Montant += l[j].Montant;
            pris[static_cast<std::size_t>(j)] = true;
            fusionnes.push_back(&l[j]);
            indexe(i, true);
        }
    }
    Retire(l, std::move(fusionnes));
}

void Liste(TEtatEU& e, const TRecup& r) {
    TLigneResultat l = e.Ligne(30, 0, r.Debut, r.Fin, r.Montant, r.Marque == 1 ? 1 : 0);
    l.NonInfraction = true;
    l.Col2 = r.TypeRepos;
    if (r.Marque == 1) l.DateFinRepos = r.Echeance;
    e.Ecrit(l);
}

bool PayeType1(TRecup& dette, std::vector<TRecup*>& surplus) {
    TDateTime possible = 0;
    for (TRecup* s : surplus)
        if (!Avant(s->Debut, dette.Fin) && !Avant(dette.Echeance, s->Fin))
            possible += std::min(dette.Montant - possible, s->Montant);
    if (Avant(possible, dette.Montant)) return false;
    for (TRecup* s : surplus) {
        if (dette.Montant <= 0) break;
        if (Avant(s->Debut, dette.Fin) || Avant(dette.Echeance, s->Fin)) continue;
        const TDateTime pris = std::min(dette.Montant, s->Montant);
        s->Montant -= pris;
        dette.Montant -= pris;
    }
    return true;
}

bool PayeAutres(const TEtatEU& e, TRecup& dette, std::vector<TRecup*>& surplus) {
    for (TRecup* s : surplus) {
        const TDateTime utilisable =
            e.P.INF_ReposHebdoPresence45Dans14j
                ? s->Montant
                : MinDate(s->Fin, dette.Echeance) - s->Debut - 9 * kOneHour;
        if (utilisable <= 0 || AuMoins(s->Debut, dette.Echeance) || Avant(s->Debut, dette.Fin))
            continue;
        if (AuMoins(utilisable, dette.Montant)) {
            s->Montant -= dette.Montant;
            return true;
        }
    }
    return false;
}

void ControleDettes(TEtatEU& e, const TBilan& bilan) {
    const TDateTime an2999 = EncodeDate(2999, 1, 1);
    std::vector<TRecup*> dettes, surplus;
    for (const auto& r : e.Recups) {
        if (DateOf(r->Fin) == an2999) continue;
        Liste(e, *r);
        (r->Marque == 1 ? dettes : surplus).push_back(r.get());
    }
    for (const auto& r : bilan.Listees) Liste(e, *r);
    for (TRecup* d : dettes) {
        const TDateTime montant = d->Montant;
        const bool paye =
            e.P.TYPEREGLEMENTATION == 1 ? PayeType1(*d, surplus) : PayeAutres(e, *d, surplus);
        if (paye) continue;
        TLigneResultat l =
            e.Ligne(d->TypeRepos == "R" ? 15 : 11, 0, d->Debut, d->Fin, montant, d->Echeance);
        // Still to be given back: due after the period or after the end of the data.
        l.NonInfraction = Avant(DateOf(e.FinPeriode) + 1, d->Echeance) ||
                          Avant(e.FinDonnees, d->Echeance) ||
                          (!e.P.MODE_SUISSE && !Avant(d->Echeance, e.FinDernierSegmentOuvert));
        e.Ecrit(l);
    }
}

}  // namespace

void NettoieRecups(TListeRecup& Recups, const std::vector<TDateTime>& FinsReposHebdo) {
    RetireContenusDansHebdo(Recups);
    FusionneRecups(Recups);
    // Daily surpluses ending with a weekly rest are that weekly rest's.
    const std::set<TDateTime> fins(FinsReposHebdo.begin(), FinsReposHebdo.end());
    Recups.DeleteIf([&fins](const TRecup& r) {
        return r.TypeRepos == "R" && r.Marque == 0 && fins.count(r.Fin) > 0;
    });
    TriParDebut(Recups);
}

void ControleReposWeekend(TEtatEU& E) {
    const TParametresEU& p = E.P;
    const TSegmentEU& s = E.Seg;
    const int jour = DayOfWeekIso(s.Debut);
    if (jour < 5) return;
    if (AuMoins(s.Duree, p.REP_JOUR_11) && !Avant(p.REP_HEBDOWEEKEND, s.Duree))
        E.Ecrit(E.Ligne(40, 0, s.Debut, s.Fin, s.Duree, p.REP_HEBDOWEEKEND));
}

void ControlesReposHebdo(TEtatEU& E) {
    TBilan bilan;
    if (E.P.TYPEREGLEMENTATION == 2 && E.P.INF_ReposHebdoPresence45Dans14j)
        ReposHebdoSuede(E, bilan);
    else
        FenetresHebdo(E, bilan);
    EcartsCoupesHebdo(E);
    NettoieRecups(E.Recups, bilan.FinsReposHebdo);
    ControleDettes(E, bilan);
}

}  // namespace karvelon
