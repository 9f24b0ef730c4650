/*
 * Judges the weekly rests once the main pass has filled the rest lists. Under rule variant 2 it
 * first picks the weekly rests and records how far each falls short of or exceeds the norm. It
 * then checks the spacing between weekly rests for every variant. Last, the recovery entries are
 * cleaned, merged and listed, and each deficit is matched with later surpluses; a deficit left
 * over becomes an infraction or a notice. The steps share member lists, so their order is fixed.
 */
#include "engine/swiss2011/uZemSuisse2011ReposHebdo.h"

#include <algorithm>

#include "engine/swiss2011/uZemSuisse2011ReposHebdoSuede.h"
#include "engine/swiss2011/uZemSuisse2011Resultats.h"

namespace karvelon::suisse2011 {

namespace {

constexpr TDateTime kDelaiReposHebdo = 7;

TDateTime Duree(const TPGRepos& r) {
    return r.Fin - r.Debut;
}

class TAnalyseReposHebdo {
public:
    explicit TAnalyseReposHebdo(TEtatSuisse2011& e) : E(e) {}

    void Execute() {
        if (E.P.TYPEREGLEMENTATION == 2) {
            if (E.P.INF_ReposHebdoPresence45Dans14j)
                ParQuatorzaine();
            else
                ParFenetres();
        }
        Espacement();
        ListesRecup();
    }

private:
    TEtatSuisse2011& E;
    std::vector<TRH> listeRH_;
    std::vector<TRecup> seconde_;  // every entry listed as a notice
    TDateTime precedentDebut_ = -1;
    // -1 until a rest has been judged, so the first reduced rest cannot count as the second in a
    // row.
    TDateTime precedentDuree_ = -1;

    const TParametresSuisse2011& P() const { return E.P; }

    void ParQuatorzaine() {
        for (const TPGRepos& r : ReposHebdoParQuatorzaine(E))
            E.AjouteResultat(Ligne(41, 0, r.Debut, r.Fin, Duree(r), r.Norme, false));
        // These spans let ListesRecup drop "R" surpluses that end together with a weekly rest.
        for (const auto& recup : E.ListeRecup)
            if (recup->TypeRepos == "H") listeRH_.push_back({recup->Debut, recup->Fin});
    }

    // Windows of seven days from the end of the chosen weekly rest; the longest daily rest of a
    // window (or the rest with a weekly-rest cut) is its weekly rest.
    void ParFenetres() {
        const auto& L = E.ReposJournaliers;
        if (L.Empty()) return;
        const bool decoupe = P().USE_DECOUP_ENREG;
        // Entry 0 is the artificial rest seeded by the main pass. Only its end is used, and the
        // loop starts at 1.
        TDateTime echeance = L[0].Fin + kDelaiReposHebdo;
        int plusLong = -1;
        for (int i = 1; i < L.Count();) {
            const TPGRepos& r = L[i];
            const bool hebdo = r.Genre == 2;
            // With USE_DECOUP_ENREG a recorded weekly cut is chosen at once. Otherwise the longest
            // rest so far, the first among equals, is held until a rest ends at or after the
            // deadline.
            if (decoupe ? hebdo : (plusLong < 0 || Sup(Duree(r), Duree(L[plusLong])))) plusLong = i;
            if (!(decoupe ? hebdo : SupEg(r.Fin, echeance))) {
                ++i;
                continue;
            }
            if (plusLong < 0) {
                echeance += kDelaiReposHebdo;
                ++i;
                continue;
            }
            const TPGRepos& choisi = L[plusLong];
            ControleReposHebdo14j(Duree(choisi), choisi.Debut);
            listeRH_.push_back({choisi.Debut, choisi.Fin});
            echeance = choisi.Fin + kDelaiReposHebdo;
            // Resumes just after the chosen rest, not after the current one. If a rest on day 3
            // wins a window closed by a rest on day 8, those in between are examined again for the
            // next window.
            i = plusLong + 1;
            plusLong = -1;
        }
    }

    TRecup Recup(std::uint8_t marque, TDateTime debut, TDateTime fin, TDateTime montant) const {
        return TRecup("H", marque, debut, fin, montant, true, P().TYPEREGLEMENTATION);
    }

    // Sorts a rest by length. With n45 at 45 h, a first rest of 30 h leaves a deficit of 15 h, and
    // one of 60 h a surplus of 15 h that starts 45 h into the rest. A second reduced rest in a row
    // is an infraction at once; its deficit goes only to seconde_, so it is listed but never
    // matched with a surplus.
    void ControleReposHebdo14j(TDateTime d, TDateTime s) {
        const TDateTime e = s + d;
        const TDateTime n24 = P().REP_HEBDO_24, n45 = P().REP_HEBDO_45;
        if (Inf(d, n24)) {
            E.AjouteResultat(Ligne(41, 0, s, e, d, n24, false));
        } else if (precedentDuree_ != -1 && Inf(precedentDuree_, n45) && Inf(d, n45)) {
            E.AjouteResultat(Ligne(41, 0, s, e, d, n45, false));
            seconde_.push_back(Recup(1, s, e, n45 - d));
        } else if (Inf(d, n45)) {
            E.ListeRecup.Add(std::make_unique<TRecup>(Recup(1, s, e, n45 - d)));
        } else {
            E.ListeRecup.Add(std::make_unique<TRecup>(Recup(0, s + n45, e, d - n45)));
        }
        // Updated in every branch, so a rest under n24 also counts as reduced when the next one is
        // judged.
        precedentDebut_ = s;
        precedentDuree_ = d;
    }

    // A weekly rest that starts more than seven days after the end of the previous one.
    void Espacement() {
        const auto& H = E.ReposHebdo;
        int k = 0;
        while (k < H.Count() && H[k].Genre != 2) ++k;
        if (k == H.Count()) return;
        TDateTime echeance = H[k].Fin + kDelaiReposHebdo, finPrecedente = H[k].Fin;
        for (int j = k + 1; j < H.Count(); ++j) {
            if (H[j].Genre != 2) continue;
            // Starting exactly seven days after the previous end is accepted. A start on day 8
            // gives code 10 with a value of 8 days and a span that stops at the day 7 deadline.
            if (Sup(H[j].Debut, echeance))
                E.AjouteResultat(
                    Ligne(10, 0, finPrecedente, echeance, H[j].Debut - finPrecedente, 6, false));
            echeance = H[j].Fin + kDelaiReposHebdo;
            finPrecedente = H[j].Fin;
        }
    }

    bool FinitAvecReposHebdo(const TRecup& r) const {
        return std::any_of(listeRH_.begin(), listeRH_.end(),
                           [&](const TRH& rh) { return CompareDateTime(rh.Fin, r.Fin) == 0; });
    }

    void ListesRecup() {
        TListeRecup& L = E.ListeRecup;
        FiltreListeRecup(L);
        FusionneListeRecup(L);
        // Runs backwards so that a deletion does not shift the entries still to be visited.
        for (int i = L.Count() - 1; i >= 0; --i)
            if (L[i].TypeRepos == "R" && L[i].Marque == 0 && FinitAvecReposHebdo(L[i])) L.Delete(i);
        TriParDebut(L);

        std::vector<TRecup> ajout, sup;
        const TDateTime jamais = EncodeDate(2999, 1, 1);
        for (const auto& r : L) {
            // Entries ending on 1 January 2999 are neither listed nor matched. The others are
            // copied by value, because L is cleared before the copies are used.
            if (DateOf(r->Fin) == jamais) continue;
            (r->Marque == 1 ? ajout : sup).push_back(*r);
            seconde_.push_back(*r);
        }
        L.Clear();
        std::stable_sort(seconde_.begin(), seconde_.end(),
                         [](const TRecup& a, const TRecup& b) { return a.Debut < b.Debut; });
        for (const TRecup& r : seconde_) {
            // The norm field only carries the mark here: 1 for a deficit, 0 for a surplus.
            // ValeursParCode reads it to choose the sign shown.
            TLigneResultat l =
                Ligne(30, 0, r.Debut, r.Fin, r.Montant, r.Marque == 1 ? 1 : 0, false, true);
            l.Col2 = r.TypeRepos;
            E.AjouteResultat(l);
        }
        // Deficits are tried in order of their start, and a match reduces the surplus that later
        // deficits can draw on.
        for (const TRecup& a : ajout)
            if (!ControleRecup(E, a, sup)) AjouteInfractionReposHebdo(a);
    }

    void AjouteInfractionReposHebdo(const TRecup& a) {
        bool notice = true;
        // It is an infraction only if the deadline is no later than the start of the day after the
        // period end and a block without a cut ended after that deadline. Otherwise the outcome is
        // still open and a notice is given.
        if (!Sup(a.Echeance, DateOf(E.FinPeriode) + 1) &&
            Sup(E.FinDernierBlocSansCoupure, a.Echeance))
            notice = false;
        E.AjouteResultat(Ligne(a.TypeRepos == "H" ? 11 : 15, 0, a.Debut, a.Fin, a.Montant,
                               a.Echeance, false, notice));
    }
};

}  // namespace

void FiltreListeRecup(TListeRecup& Liste) {
    for (int i = 0; i < Liste.Count(); ++i) {
        if (Liste[i].TypeRepos != "H") continue;
        // Counts down so that Delete leaves the remaining indexes valid. The bounds are inclusive,
        // so a later entry with the same span is removed too.
        for (int j = Liste.Count() - 1; j > i; --j)
            if (SupEg(Liste[j].Debut, Liste[i].Debut) && InfEg(Liste[j].Fin, Liste[i].Fin))
                Liste.Delete(j);
    }
}

void FusionneListeRecup(TListeRecup& Liste) {
    // Makes one merge and returns true, since the merged entry may now touch another one. The
    // caller repeats until nothing merges.
    auto fusionne = [&Liste]() {
        for (int i = 0; i < Liste.Count(); ++i) {
            for (int j = i + 1; j < Liste.Count(); ++j) {
                TRecup& a = Liste[i];
                const TRecup& b = Liste[j];
                if (a.TypeRepos != b.TypeRepos || a.Marque != b.Marque) continue;
                if (CompareDateTime(a.Fin, b.Debut) == 0)
                    a.Fin = b.Fin;
                else if (CompareDateTime(b.Fin, a.Debut) == 0)
                    a.Debut = b.Debut;
                else
                    continue;
                // b refers to the entry about to be deleted, so its amount is added first.
                a.Montant += b.Montant;
                Liste.Delete(j);
                return true;
            }
        }
        return false;
    };
    while (fusionne()) {
    }
}

bool ControleRecup(const TEtatSuisse2011& E, const TRecup& A, std::vector<TRecup>& Surplus) {
    for (TRecup& s : Surplus) {
        // Outside the fortnight variant, the span is cut at the deadline and 9 h are taken off: a
        // surplus of 24 h that ends before the deadline leaves 15 h.
        const TDateTime place = E.P.INF_ReposHebdoPresence45Dans14j
                                    ? s.Montant
                                    : std::min(s.Fin, A.Echeance) - s.Debut - 9 * kOneHour;
        // Only a surplus that starts at or after the end of the reduced rest and before its
        // deadline is considered.
        if (!Sup(place, 0) || !Sup(A.Echeance, s.Debut) || Inf(s.Debut, A.Fin)) continue;
        if (InfEg(place, A.Montant)) {
            s.Montant -= A.Montant;
            return true;
        }
    }
    return false;
}

void AnalyseReposHebdo(TEtatSuisse2011& E) {
    TAnalyseReposHebdo(E).Execute();
    E.ReposJournaliers.Clear();
    E.ListeRecup.Clear();
}

}  // namespace karvelon::suisse2011
