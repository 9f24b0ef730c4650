/*
 * Cuts a driver's activities into daily and weekly periods and reports one code per activity.
 * Decoupe loads the activities as segments, runs the passes on them and hands the codes back. A
 * pass starts from a long rest around the requested start and walks forward; it cuts at a rest
 * long enough to close the period, or at the best candidate once the period runs out. Daily and
 * weekly passes share this code and differ by their TReglesPasse. The weekly pass runs after day
 * codes are inserted as work, which the daily pass must not see.
 */
#include "engine/frame/uZemModuleDecoupage.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/frame/uZemParametresInfraction.h"

namespace karvelon {

namespace {

constexpr TDateTime kReposHebdo = 45 * kOneHour;
constexpr TDateTime kCinqMinutes = 5 * kOneMinute;
constexpr TDateTime kJour = 1.0;
constexpr TDateTime kQuatreVingtDixNeufJours = 99.0;
constexpr int kAucun = -1;
constexpr int kSansRepos = -2;

const std::vector<std::string>& ClesDemandees() {
    static const std::vector<std::string> cles = {
        "RMINI", "RJOUR", "RHEBDO", "RMAX24", "RMAX30", "PASAVANT", "REVIENTSURREPOS",
        "GESTIONAFFICHAGEALERTE", "TXTALERTEAMPLI", "SEUILMINI", "SEUILMAXISEMAINE",
        "SEUILMAXISAMEDIDIMANCHE", "MAXIMUM", "AFFICHAGEACCEPTE", "OPTIONREPOS8H",
        "OPTIONREPOSJMINI9H", "OPTIONREPOS45H", "REGLEMENTATION", "TYPEACTIVITE",
        "TYPEREGLEMENTATION"};
    return cles;
}

bool CommencePar(const std::string& texte, char lettre) {
    return !texte.empty() && texte[0] == lettre;
}

enum class TEquipage { Inconnu, Seul, Equipage };

// One cutting pass over the segments.
class TPasse {
public:
    // The count is fixed here, so segments must not be inserted or removed while a pass runs.
    TPasse(TListNGSegment& s, const TReglesPasse& r) : s_(s), r_(r), n_(s.Count()) {}

    void Execute(TDateTime DHDebut) {
        const int ancre = Ancre(DHDebut);
        if (ancre == kAucun) return;
        int i = 0;
        if (ancre != kSansRepos) {
            Marque(ancre, true);
            i = ancre + 1;
            while (i < n_ && DansRun(i)) Marque(i++, false);
            if (i < n_)
                Marque(i, false);
            else
                i = n_ - 1;
        }
        NouvellePeriode(TruncateSeconds(s_[i].Debut));
        for (; i < n_; ++i) {
            Marque(i, false);
            NoteEquipage(i);
            if (DansRun(i)) {
                TDateTime somme = 0;
                i = ParcourtRun(i, somme);
                TraiteRepos(i, somme);
            } else if (PeriodeTerminee(i)) {
                // The cut may lie before i. The scan then resumes just after it and walks the same
                // segments again under the new period, rebuilding crew and candidates. Candidates
                // are forgotten at a cut, so the next cut lies further on and the loop ends.
                i = CoupeDepassement(i);
            }
        }
    }

private:
    // Comparisons that the Swiss cutting makes exactly.
    int Compare(TDateTime a, TDateTime b) const {
        if (!r_.Suisse) return CompareDateTime(a, b);
        return a < b ? -1 : (a > b ? 1 : 0);
    }

    TNGDecoupage& Coupe(int i) { return r_.Hebdo ? s_[i].Semaine : s_[i].Jour; }

    // Cuts (or clears) the pass's cut; segments with the ferry/train mark keep theirs.
    void Marque(int i, bool coupe) {
        if (s_[i].ActiviteFerryTrain) return;
        TNGDecoupage& c = Coupe(i);
        c.Coupe = coupe;
        c.Equipage = coupe && equipage_ == TEquipage::Equipage;
    }

    // Member of a rest run: a rest, or an activity with the ferry/train mark.
    bool DansRun(int i) const { return s_[i].EstRepos() || s_[i].ActiviteFerryTrain; }
    TDateTime DureeComptee(int i) const {
        // Marked segments hold the run together but add nothing: 20 h of rest, a marked hour and
        // 26 h of rest sum to 46 h.
        return s_[i].EstRepos() && !s_[i].ActiviteFerryTrain ? s_[i].Duree : 0.0;
    }

    // Clears the run starting at i; its last index, the rest it sums in somme.
    int ParcourtRun(int i, TDateTime& somme) {
        somme = 0;
        for (;; ++i) {
            Marque(i, false);
            somme += DureeComptee(i);
            if (i + 1 >= n_ || !DansRun(i + 1)) return i;
        }
    }

    // The weekly rest from which the cutting starts; kAucun when nothing ends after DHDebut;
    // kSansRepos when the data open with an activity and hold no weekly rest before DHDebut:
    // nothing lies before that activity, which opens the first period.
    int Ancre(TDateTime DHDebut) {
        if (s_.Locate(DHDebut) == nullptr) return kAucun;
        // Walks back run by run from the first segment ending after DHDebut. A run is summed
        // whole, members after k included, so a rest that straddles DHDebut counts in full.
        // Summing also clears the cuts of the runs visited.
        for (int k = s_.Curseur(); k >= 0;) {
            if (s_[k].ActiviteFerryTrain || !s_[k].EstRepos()) {
                --k;
                continue;
            }
            int debut = k;
            while (debut > 0 && DansRun(debut - 1)) --debut;
            TDateTime somme = 0;
            const int fin = ParcourtRun(debut, somme);
            if (Compare(somme, kReposHebdo) >= 0) return fin;
            k = debut - 1;
        }
        return s_[0].EstRepos() ? 0 : kSansRepos;
    }

    void NouvellePeriode(TDateTime t0) {
        t0_ = t0;
        plusLong_ = 0;
        c_ = c8_ = c24_ = kAucun;
        equipage_ = TEquipage::Inconnu;
    }

    void CoupeEtRepart(int i) {
        // Marks first: the cut records the crew state of the period it closes, which
        // NouvellePeriode then resets.
        Marque(i, true);
        NouvellePeriode(TruncateSeconds(s_[i].Fin()));
    }

    // Leaves out rests, activities of 5 min or less and those ending within the first hour. With
    // t0_ at 06:00, work until 06:50 says nothing, and work from 06:50 to 08:00 with an Equipier
    // makes a crew period. Later work without Equipier turns it to Seul, and nothing in the period
    // turns it back.
    void NoteEquipage(int i) {
        const TNGSegment& seg = s_[i];
        if (seg.EstRepos() || Compare(seg.Duree, kCinqMinutes) <= 0 ||
            Compare(seg.Fin(), t0_ + kOneHour) <= 0)
            return;
        if (equipage_ == TEquipage::Inconnu)
            equipage_ = seg.Equipier.empty() ? TEquipage::Seul : TEquipage::Equipage;
        else if (equipage_ == TEquipage::Equipage && seg.Equipier.empty())
            equipage_ = TEquipage::Seul;
    }

    void TraiteRepos(int i, TDateTime somme) {
        if (Compare(somme, r_.Rmini) < 0) return;
        // At equal length the later rest wins. With Revient at 1 and Option off, the latest rest
        // becomes the candidate even when shorter, while plusLong_ still holds the longest.
        if (CompareDateTime(somme, plusLong_) >= 0) {
            plusLong_ = somme;
            c_ = i;
        }
        if (!r_.Option && r_.Revient == 1) c_ = i;
        if (!r_.Suisse && CompareDateTime(somme, 8 * kOneHour) >= 0) {
            c8_ = i;
            if (CompareDateTime(somme, 24 * kOneHour) >= 0) c24_ = i;
        }
        if (CompareDateTime(plusLong_, r_.Rrepos) >= 0) CoupeEtRepart(i);
    }

    // The Swiss rule waits until the crew is known. The weekly rule for Typeregl 2 stops a day
    // early: with a maximum of 7 days, work ending exactly 6 days after t0_ still fits, a minute
    // more does not. Elsewhere reaching the maximum is enough: with Rmax24 at 24 h and t0_ at
    // 06:00, a lone driver's work ending at 06:00 next day ends the period. An unknown crew gets
    // Rmax24 in the weekly rule and Rmax30 in the last one.
    bool PeriodeTerminee(int i) const {
        const TDateTime debut = TruncateSeconds(s_[i].Debut);
        const TDateTime fin = TruncateSeconds(s_[i].Fin());
        if (r_.Suisse) {
            if (equipage_ == TEquipage::Inconnu) return false;
            const TDateTime max = equipage_ == TEquipage::Seul ? r_.Rmax24 : r_.Rmax30;
            return t0_ + max <= fin;
        }
        if (r_.Hebdo && r_.Typeregl == 2) {
            const TDateTime max = equipage_ == TEquipage::Equipage ? r_.Rmax30 : r_.Rmax24;
            const TDateTime limite = t0_ + max - kJour;
            return CompareDateTime(debut, limite) >= 0 || CompareDateTime(fin, limite) > 0;
        }
        const TDateTime max = equipage_ == TEquipage::Seul ? r_.Rmax24 : r_.Rmax30;
        return CompareDateTime(fin, t0_ + max) >= 0;
    }

    // The period is over at segment i: cuts at the candidate rest, else at the next rest run
    // longer than Rmini, else at the last segment. The index cut.
    int CoupeDepassement(int i) {
        if (r_.Hebdo && !r_.Suisse) {
            // The latest rest of 24 h, then the latest of 8 h, goes before the longest: after 20 h
            // on Tuesday and 9 h on Thursday, the cut falls on Thursday.
            if (c24_ != kAucun)
                c_ = c24_;
            else if (c8_ != kAucun)
                c_ = c8_;
        }
        if (c_ != kAucun) {
            i = c_;
            // A candidate that starts too soon is dropped and the search resumes right after it.
            // With Pasavant at 9 h and t0_ at 06:00, a rest starting at 13:00 is refused.
            if (Compare(TruncateSeconds(s_[c_].Debut), t0_ + r_.Pasavant) < 0) {
                c_ = c8_ = c24_ = kAucun;
                ++i;
            }
        }
        if (c_ == kAucun) i = RechercheAvant(i);
        CoupeEtRepart(i);
        return i;
    }

    // A run must exceed Rmini here, while TraiteRepos accepts one equal to it. When none does, the
    // last segment takes the cut, even if it is an activity.
    int RechercheAvant(int i) {
        while (i < n_) {
            if (!s_[i].EstRepos()) {
                ++i;
                continue;
            }
            TDateTime somme = 0;
            const int fin = ParcourtRun(i, somme);
            if (Compare(somme, r_.Rmini) > 0) return fin;
            i = fin + 1;
        }
        return n_ - 1;
    }

    TListNGSegment& s_;
    const TReglesPasse& r_;
    const int n_;
    TDateTime t0_ = 0;
    TDateTime plusLong_ = 0;
    // Last index of a rest run met since t0_: c_ is the candidate, c8_ and c24_ the latest runs of
    // at least 8 h and 24 h.
    int c_ = kAucun, c8_ = kAucun, c24_ = kAucun;
    TEquipage equipage_ = TEquipage::Inconnu;
};

// The rest segment of the day whose part within the day is the longest and longer than duree.
int ReposPourCode(const TListNGSegment& s, TDateTime jour, TDateTime duree, TDateTime& debut,
                  TDateTime& fin) {
    int choisi = kAucun;
    // Starting from duree makes the chosen part longer than the code, so some rest is left on both
    // sides. On a tie the first rest stays.
    TDateTime meilleur = duree;
    for (int i = 0; i < s.Count(); ++i) {
        if (!s[i].EstRepos() || s[i].ActiviteFerryTrain) continue;
        const TDateTime d = std::max(s[i].Debut, jour);
        const TDateTime f = std::min(s[i].Fin(), jour + kJour);
        if (CompareDateTime(f - d, meilleur) > 0) {
            meilleur = f - d;
            choisi = i;
            debut = d;
            fin = f;
        }
    }
    return choisi;
}

// Splits a rest into rest, work of the code's length around the middle of the day's part, rest.
void InsereCode(TListNGSegment& s, TDateTime jour, TDateTime duree) {
    TDateTime debut = 0, fin = 0;
    const int i = ReposPourCode(s, jour, duree, debut, fin);
    if (i == kAucun) return;
    const TNGSegment repos = s[i];
    // Centred in the day's part: a code of 7 h in a rest from 12:00 to 20:00 becomes work from
    // 12:30 to 19:30.
    const TDateTime debutTravail = (debut + fin - duree) / 2;
    const TDateTime finTravail = debutTravail + duree;
    TNGSegment travail = repos;
    travail.Debut = debutTravail;
    travail.Duree = duree;
    travail.Activite = aTravail;
    // The work carries no cut, while the two pieces of rest keep those of the original. All three
    // keep its Index, by which Rapporte joins them again.
    travail.Jour = travail.Semaine = TNGDecoupage{};
    TNGSegment apres = repos;
    apres.Debut = finTravail;
    apres.Duree = repos.Fin() - finTravail;
    s[i].Duree = debutTravail - repos.Debut;
    s.Insert(i + 1, std::make_unique<TNGSegment>(travail));
    s.Insert(i + 2, std::make_unique<TNGSegment>(apres));
}

}  // namespace

// ---- TListNGSegment ----

TNGSegment* TListNGSegment::Courant() {
    return curseur_ >= 0 && curseur_ < Count() ? &(*this)[curseur_] : nullptr;
}

TNGSegment* TListNGSegment::Locate(TDateTime Date) {
    const TDateTime date = TruncateSeconds(Date);
    for (curseur_ = 0; curseur_ < Count(); ++curseur_) {
        const TNGSegment& s = (*this)[curseur_];
        if (s.Saut != TNGSegment::kSaut && TruncateSeconds(s.Fin()) > date) break;
    }
    return Courant();
}

TNGSegment* TListNGSegment::Suivant() {
    if (curseur_ < Count()) ++curseur_;
    while (curseur_ < Count() && (*this)[curseur_].Saut == TNGSegment::kSaut) ++curseur_;
    return Courant();
}

// ---- passes ----

TReglesPasse LitReglesPasse(const TZemDictionnaireDonnee& Parametres, TModuleMoteur Module,
                            bool Hebdo) {
    const TZemDictionnaireDonnee& p = Parametres;
    const auto reel = [&p, Module](const char* cle) {
        return p.LitReel(cle, DefautParametre(cle, Module).AsFloat());
    };
    // Suisse is left at its initial value; a caller that wants the Swiss rules sets it on the
    // result.
    TReglesPasse r;
    r.Hebdo = Hebdo;
    r.Rmini = reel("RMINI");
    r.Rrepos = reel(Hebdo ? "RHEBDO" : "RJOUR");
    r.Rmax24 = reel("RMAX24");
    r.Rmax30 = reel("RMAX30");
    r.Pasavant = reel("PASAVANT");
    r.Revient = static_cast<int>(p.LitEntier("REVIENTSURREPOS", 0));
    r.Option = p.LitBooleen(Hebdo ? "OPTIONREPOS45H" : "OPTIONREPOS8H", false);
    r.Typeregl = static_cast<int>(p.LitEntier("TYPEREGLEMENTATION", 1));
    return r;
}

void DecoupePeriodes(TListNGSegment& Segments, const TReglesPasse& Regles, TDateTime DHDebut) {
    if (Segments.Empty()) return;
    TPasse(Segments, Regles).Execute(DHDebut);
}

bool ChargeSegments(TZemModuleCalculActivite& Module, int Identifiant, bool UtiliseActivite,
                    TDateTime DHDebut, TDateTime DHFin, const TFiltreRecherche& Filtre,
                    TListNGSegment& Segments) {
    // On false, Decoupe ends without firing OnEndModuleCalcul. A count of 0 still gives true and a
    // full run.
    if (!Module.OnNeedInfoActivite || !Module.OnNeedActivite) return false;
    int count = 0;
    Module.OnNeedInfoActivite(Identifiant, DHDebut, DHFin, count, Filtre);
    for (int i = 0; i < count; ++i) {
        TDonneesActivite a;
        a.Decoupage = "X";
        Module.OnNeedActivite(Identifiant, i, a);
        auto& s = Segments.Emplace();
        s.Index = i;
        s.Debut = a.DHDebut;
        s.Duree = a.DHFin - a.DHDebut;
        s.Activite = UtiliseActivite ? a.Activite : a.ActiviteOrigine;
        s.ActiviteFerryTrain = a.ActiviteFerryTrain;
        s.HorsChamps = a.HorsChamps;
        s.Equipier = a.Equipier;
        // J1 gives a daily cut, H1 a daily and a weekly one, X none. These starting cuts last
        // wherever no pass rewrites them, such as before the anchor's run.
        s.Jour.Coupe = !CommencePar(a.Decoupage, 'X');
        s.Semaine.Coupe = CommencePar(a.Decoupage, 'H');
        s.Jour.Force = s.Semaine.Force = a.DecoupageForce;
    }
    return true;
}

void ReposHorsChamps(TListNGSegment& Segments) {
    const int n = Segments.Count();
    for (int i = 0; i < n;) {
        if (!Segments[i].HorsChamps || Segments[i].EstRepos()) {
            ++i;
            continue;
        }
        // Looks from the first such activity up to the next rest. One ordinary activity in that
        // span keeps it all as it is: HorsChamps, ordinary, HorsChamps leaves all three unchanged.
        int fin = i;
        bool tousHorsChamps = true;
        for (; fin < n && !Segments[fin].EstRepos(); ++fin)
            tousHorsChamps = tousHorsChamps && Segments[fin].HorsChamps;
        if (tousHorsChamps)
            for (int j = i; j < fin; ++j) Segments[j].Activite = aRepos;
        i = fin;
    }
}

// ---- TZemModuleDecoupageCommun ----

void TZemModuleDecoupageCommun::StartModuleCalcul() {
    // The base version is not called, so OnStartModuleCalcul does not fire. Parameters are asked
    // here, so a module left started runs again without asking.
    if (OnNeedParametrage) DemandeParametres(cles_, module_, Parametres(), OnNeedParametrage);
    MarqueDemarre(true);
}

void TZemModuleDecoupageCommun::TerminateModuleCalcul() { MarqueDemarre(false); }

void TZemModuleDecoupageCommun::Decoupe(int Identifiant, bool UtiliseActivite, TDateTime DHDebut,
                                        TDateTime DHFin, const TFiltreRecherche& Filtre,
                                        const std::function<void(TListNGSegment&)>& Passes) {
    DemarreSiNecessaire();
    TListNGSegment segments;
    if (!ChargeSegments(*this, Identifiant, UtiliseActivite, DHDebut, DHFin, Filtre, segments))
        return;
    Passes(segments);
    // Rapporte calls OnDecoupage without testing it, so this test has to stay.
    if (OnDecoupage) Rapporte(Identifiant, segments);
    segments.Clear();
    if (OnEndModuleCalcul) OnEndModuleCalcul(Identifiant);
}

// ---- TZemModuleDecoupage ----

TZemModuleDecoupage::TZemModuleDecoupage() : TZemModuleDecoupageCommun(mmCUT, ClesDemandees()) {
    StockeDefautsParametres(mmCUT, Parametres());
}

bool TZemModuleDecoupage::FiltreReposHebdo(TActivite TypeActivite, TDateTime Duree) {
    return TypeActivite == aRepos && CompareDateTime(Duree, kReposHebdo) >= 0;
}

TReglesPasse TZemModuleDecoupage::Regles(bool Hebdo) const {
    TReglesPasse r = LitReglesPasse(Parametres(), mmCUT, Hebdo);
    // The weekly pass takes 7 days for a lone driver and a crew alike, whatever RMAX24 and RMAX30
    // hold. The daily option raises the limit to 99 days, which in practice leaves the closing of
    // periods to rests of RJOUR.
    if (Hebdo)
        r.Rmax24 = r.Rmax30 = 7.0;
    else if (r.Option)
        r.Rmax24 = r.Rmax30 = kQuatreVingtDixNeufJours;
    return r;
}

void TZemModuleDecoupage::CalculDecoupage(int Identifiant, bool UtiliseActivite, TDateTime DHDebut,
                                          TDateTime DHFin, int Genre) {
    Decoupe(Identifiant, UtiliseActivite, DHDebut, DHFin, FiltreReposHebdo,
            [&](TListNGSegment& segments) {
                // Comes first so that both passes see these activities as rests. Genre 1 runs the
                // daily pass alone, 2 the weekly one alone, other values both.
                ReposHorsChamps(segments);
                if (Genre != 2) DecoupePeriodes(segments, Regles(false), DHDebut);
                if (Genre != 1) {
                    InsereCodesJournee(Identifiant, segments);
                    DecoupePeriodes(segments, Regles(true), DHDebut);
                }
            });
}

void TZemModuleDecoupage::InsereCodesJournee(int Identifiant, TListNGSegment& Segments) {
    if (!OnNeedInfoCodeJournee || !OnNeedCodeJournee || Segments.Empty()) return;
    // Covers 30 days beyond the data at both ends: a first segment ending on 31 March starts the
    // loop on 1 March.
    const TDateTime premier = DateOf(Segments[0].Fin()) - 30;
    const TDateTime dernier = DateOf(Segments.Last().Debut) + 30;
    for (TDateTime jour = premier; jour <= dernier; jour += kJour) {
        int count = 0;
        OnNeedInfoCodeJournee(Identifiant, jour, count);
        TDateTime total = 0;
        for (int k = 0; k < count; ++k) {
            TDateTime date = jour, duree = 0;
            OnNeedCodeJournee(Identifiant, k, date, duree);
            // The codes of a day are added up and inserted as one block: 4 h and 3 h become 7 h of
            // work.
            if (duree > 0) total += duree;
        }
        if (total > 0) InsereCode(Segments, jour, total);
    }
}

void TZemModuleDecoupage::Rapporte(int Identifiant, const TListNGSegment& Segments) const {
    for (int i = 0; i < Segments.Count();) {
        const int index = Segments[i].Index;
        std::string code = "X";
        // Pieces of a split activity share an Index and yield one code. A weekly cut replaces a
        // daily one and then stands: J1 on one piece and H1 on the next report H1.
        for (; i < Segments.Count() && Segments[i].Index == index; ++i) {
            if (CommencePar(code, 'H')) continue;
            const TNGSegment& s = Segments[i];
            if (code == "X" && s.Jour.Coupe) code = s.Jour.Equipage ? "J2" : "J1";
            if (s.Semaine.Coupe) code = s.Semaine.Equipage ? "H2" : "H1";
        }
        OnDecoupage(Identifiant, index, code);
    }
}

}  // namespace karvelon
