/*
 * Slides a 14-day window over the weekly rests, one week at a time, and judges the two longest
 * rests found in each. GereReposHebdoSuede fills a working list with copies that InsereParDuree
 * keeps sorted, EvalueFenetre reads its first two entries, and TFenetre writes the outcome to the
 * caller's lists. Successive windows overlap by a week, so the same rest can be met twice;
 * DejaDansListe then looks it up among the infractions gathered so far.
 */
#include "engine/frame/uZemReposHebdo.h"

#include "engine/frame/uZemRoutinesCalcul.h"

namespace karvelon {

namespace {

constexpr int kVirtuel = 10;  // place mark of a rest carried over from before the window

TDateTime Duree(const TPGRepos& r) { return r.Fin - r.Debut; }
bool Court(TDateTime d, TDateTime norme) { return CompareDateTime(d, norme) < 0; }

struct TFenetre {
    TListePGRepos* Infractions;
    TListeRecup* Recup;
    bool Hebdomadaire;
    int Option;

    void Recupere(const TPGRepos& r, std::uint8_t marque, TDateTime montant) const {
        if (Recup != nullptr)
            Recup->Emplace("H", marque, r.Debut, r.Fin, montant, Hebdomadaire, Option);
    }
    // The norm is set on the window's working copy, so the caller's rests keep their own.
    void Liste(TPGRepos& r, TDateTime norme) const {
        r.Norme = norme;
        if (Infractions != nullptr) Infractions->Add(r.Copie());
    }
};

// Needs at least one rest in w, longest first. With norms of 45 h and 24 h and nothing listed yet,
// rests of 30 h and 26 h owe 15 h and 19 h, and only the first is listed, against 45 h. With 40 h
// and 20 h only the second is listed, against 45 h; with 20 h and 10 h both are, against 45 h and
// 24 h.
void EvalueFenetre(TListePGRepos& w, const TFenetre& f, TDateTime n45, TDateTime n24,
                   bool verifie) {
    TPGRepos& r1 = w[0];
    TPGRepos* r2 = w.Count() > 1 ? &w[1] : nullptr;
    const TDateTime l1 = Duree(r1);
    const TDateTime l2 = r2 ? Duree(*r2) : 0;
    const bool u = DejaDansListe(f.Infractions, verifie, r1.Debut);
    // A missing second rest counts as already listed, so the later tests of !v also guard the
    // dereference of r2.
    const bool v = r2 ? DejaDansListe(f.Infractions, verifie, r2->Debut) : true;
    if (!Court(l1, n45)) {
        // A carried-over rest has been cut at the window start, so what remains of it is not
        // credited as a surplus.
        if (r1.Lieu != kVirtuel) f.Recupere(r1, 0, l1 - n45);
        if (r2 && Court(l2, n45) && !v) {
            f.Recupere(*r2, 1, n45 - l2);
            if (Court(l2, n24)) f.Liste(*r2, n24);
        } else if (r2 && r2->Lieu != kVirtuel) {
            f.Recupere(*r2, 0, l2 - n45);
        }
        return;
    }
    if (!u) f.Recupere(r1, 1, n45 - l1);
    if (!v) f.Recupere(*r2, 1, n45 - l2);
    if (Court(l1, n24)) {
        if (!u) f.Liste(r1, n45);
        if (r2 && !v) f.Liste(*r2, n24);
    } else if (!v && Court(l2, n24)) {
        f.Liste(*r2, n45);
    } else if (!u) {
        f.Liste(r1, n45);
    }
}

}  // namespace

void InsereParDuree(const TPGRepos& Rest, TListePGRepos* List) {
    if (List == nullptr) return;
    int i = 0;
    while (i < List->Count() && !(Duree((*List)[i]) < Duree(Rest))) ++i;
    List->Insert(i, Rest.Copie());
}

bool DejaDansListe(const TListePGRepos* List, bool Verifie, TDateTime Debut) {
    if (!Verifie || List == nullptr) return false;
    for (const auto& r : *List)
        if (r->Debut == Debut) return true;
    return false;
}

void GereReposHebdoSuede(const TListePGRepos* Rests, TListePGRepos* ListeInfractions,
                         TListeRecup* ListeRecup, TDateTime Debut, TDateTime Fin, TDateTime Norme45,
                         TDateTime Norme24, bool Hebdomadaire, int Option, bool Verifie) {
    if (Rests == nullptr || Rests->Empty()) return;
    const TFenetre f{ListeInfractions, ListeRecup, Hebdomadaire, Option};
    TDateTime q = LundiDeLaSemaine(Debut);
    const TDateTime m = LundiDeLaSemaine(Fin);
    TListePGRepos w;
    for (;;) {
        const TPGRepos* precedent = nullptr;
        for (const auto& r : *Rests) {
            if (r->Genre != 2) continue;
            if (CompareDateTime(r->Debut, q) > 0 && CompareDateTime(r->Debut, q + 14) <= 0)
                InsereParDuree(*r, &w);
            // The last match in list order wins, so this is the nearest earlier rest only if Rests
            // is in chronological order.
            if (CompareDateTime(r->Debut, q) < 0) precedent = r.get();
        }
        if (precedent != nullptr) {
            auto virtuel = precedent->Copie();
            virtuel->Lieu = kVirtuel;
            const TPGRepos& v = *precedent;
            // The earlier rest counts when it has more than Norme45 on both sides of q, or runs
            // more than 7 days past q; only the part after q is then measured.
            if ((q - v.Debut > Norme45 && v.Fin - q > Norme45) || (v.Debut < q && v.Fin - q > 7)) {
                virtuel->Debut = q;
                InsereParDuree(*virtuel, &w);
            }
        }
        if (!w.Empty()) EvalueFenetre(w, f, Norme45, Norme24, Verifie);
        w.Clear();
        q += 7;
        // Tested after the work, so the week of Debut is examined even when Fin lies before it.
        if (CompareDateTime(q, m) > 0) break;
    }
}

}  // namespace karvelon
