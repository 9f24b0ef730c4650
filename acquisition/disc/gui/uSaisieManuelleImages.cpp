/*
 * Moves driver activities between the disc-image view and the entry grid. Loading reads the view's
 * segments as text, orders them from the disc's start, fills the gaps with rests, writes them into
 * the grid with the vehicle of each moment, then sends the grid back to the view so that both hold
 * the same lines. Gestures in the view arrive through callbacks and edit the grid's model between
 * BeginLoad and EndLoad. The contexts read from the image's metadata are kept in contextes_ and
 * serve both ordering and vehicle lookup, so they must be loaded before either. The form is
 * reached only through hote_.
 */
#include "acquisition/disc/gui/uSaisieManuelleImages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "acquisition/disc/gui/uFormAffichageImageDisque.h"
#include "display/controls/zemQtSupport.h"
#include "display/entry/zemActiviteScrollBoxs.h"
#include "display/entry/zemActiviteUtils.h"
#include "shell/core/uImagesDisque.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

constexpr int kQuerySegmentsImage = 128;
const char* const kFichierConfiguration = "confp6.ini";

// The minute as a time of day (1440 is "00:00").
std::string HeureDeMinute(int minute) { return TempsVersHeureTexte(minute / 1440.0); }

// Rounds instead of truncating, because a time held as a fraction of a day may come out just under
// the whole minute: 08:00 could give 479.999 and must still be 480.
int MinuteDe(TDateTime temps) { return static_cast<int>(std::lround(temps * 1440.0)); }

// The second modulo is needed because % keeps the sign of its left operand in C++: -30 gives -30,
// then 1410. The result is always 0 to 1439, so 1440 becomes 0.
int ModuloJour(int minute) { return ((minute % kMinutesJour) + kMinutesJour) % kMinutesJour; }

// A minute of the view kept within the day (0 to 1440).
int DansLeJour(int minute) { return std::clamp(minute, 0, kMinutesJour); }

// The whole text as an integer; 0 when it is not one.
int EntierOuZero(std::string_view texte) {
    int valeur = 0;
    const char* fin = texte.data() + texte.size();
    const auto [lu, erreur] = std::from_chars(texte.data(), fin, valeur);
    return erreur == std::errc() && lu == fin ? valeur : 0;
}

// Always returns at least one part, and a text ending in the separator yields an empty last part:
// "a;b;" gives "a", "b" and "". LitSegments relies on this.
std::vector<std::string> Decoupe(const std::string& texte, char separateur) {
    std::vector<std::string> parties;
    std::size_t debut = 0;
    for (std::size_t fin; (fin = texte.find(separateur, debut)) != std::string::npos; debut = fin + 1)
        parties.push_back(texte.substr(debut, fin - debut));
    parties.push_back(texte.substr(debut));
    return parties;
}

TActiviteType TypePeriode(char lettre) {
    switch (lettre) {
        case '-':
        case 'R': return atRepos;
        case 'C': return atConduite;
        case 'D': return atDispo;
        case 'T': return atTravail;
        default: return atInconnu;
    }
}

// from <= t < to, over midnight when to < from.
bool DansIntervalle(int t, int from, int to) {
    // With from 1320 and to 360, both 1400 and 100 are inside. Equal bounds make an empty
    // interval, so two segments that touch leave no gap between them.
    if (to < from) return (from <= t && t < kMinutesJour) || (0 <= t && t < to);
    return from <= t && t < to;
}

// Where the disc starts: the index of its first segment, or -1 when none is found.
int DebutDuDisque(const std::vector<TDiskActivity>& segments, int t) {
    // The list must not be empty. It is treated as a circle, the last segment preceding the first.
    // A start in the gap before a segment makes that segment the first; a start inside a segment
    // makes the following one the first, so the segment holding the start ends up last. With
    // 0-480, 480-720, 720-1440 and a start at 500, the result is 2.
    const TDiskActivity* precedent = &segments.back();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const TDiskActivity& segment = segments[i];
        if (DansIntervalle(t, precedent->Fin, segment.Debut)) return static_cast<int>(i);
        if (DansIntervalle(t, segment.Debut, segment.Fin)) return static_cast<int>((i + 1) % segments.size());
        precedent = &segment;
    }
    return -1;
}

// The segments in disc order, a rest wherever two do not meet (1440 meets 0).
std::vector<TDiskActivity> AvecRepos(const std::vector<TDiskActivity>& segments) {
    std::vector<TDiskActivity> resultat;
    for (const TDiskActivity& segment : segments) {
        // Segments 480-600 and 660-720 get a rest 600-660 between them. The comparison is modulo
        // one day, so an end at 1440 followed by a start at 0 adds nothing. The gap between the
        // last and the first segment is not filled.
        if (!resultat.empty() && ModuloJour(segment.Debut) != ModuloJour(resultat.back().Fin)) {
            TDiskActivity repos;
            repos.TypeActivite = 'R';
            repos.Debut = resultat.back().Fin;
            repos.Fin = segment.Debut;
            resultat.push_back(repos);
        }
        resultat.push_back(segment);
    }
    return resultat;
}

// The running minute moves to the next day when the value lies before it.
int Avance(int courante, int valeur) { return valeur < courante ? valeur + kMinutesJour : valeur; }

// Overwrites the line at index, which must already exist. A negative difference means midnight was
// reached: 1320 to 1440 gives 0 - 1320, then 120 minutes, shown as "02:00". Kilometres are kept
// for driving only.
void RempliLigne(TzemSaisieModel& model, int index, const TPeriodeDisque& periode) {
    model.SetTexte(index, TChampLigne::Debut, MinutesVersHeureTexte(periode.Debut));
    int duree = ModuloJour(periode.Fin) - ModuloJour(periode.Debut);
    if (duree < 0) duree += kMinutesJour;
    model.SetTexte(index, TChampLigne::Duree, HeureDeMinute(duree));
    model.SetTexte(index, TChampLigne::Fin, MinutesVersHeureTexte(periode.Fin));
    TzemLigneSaisie& ligne = model.GetLigne(index);
    ligne.JourDebut = periode.Jour;
    ligne.JourFin = periode.Jour;
    ligne.Type = TypePeriode(periode.TypeActivite);
    ligne.Kms = ligne.Type == atConduite ? std::to_string(periode.Km) : "0";
}

}  // namespace

// Keeps the end of the day apart from its start: 1440 gives "24:00" while 0 gives "00:00". Other
// values are wrapped, so 1500 gives "01:00".
std::string MinutesVersHeureTexte(int minutes) {
    if (minutes == kMinutesJour) return "24:00";
    return HeureDeMinute(ModuloJour(minutes));
}

void AppliqueContexteDisque(const TDiskContext& source, TContexteVehicule& contexte) {
    contexte.SetImmatriculation(source.RegNb);
    // The metadata only tells Swedish from other vehicles, so the country is either Sweden or
    // unknown.
    contexte.SetPays(source.Suedois ? kNationSuede : kNationInconnue);
    contexte.SetKmDebut(source.KmStart);
    contexte.SetKmFin(source.KmEnd);
    contexte.SetLieuDebut(source.StartLocation);
    contexte.SetLieuFin(source.EndingLocation);
    contexte.SetAucuneInfo(false);
}

// Fills the grid from its first line, reusing the lines present and adding more only when they run
// out. Existing lines beyond the loaded periods are left as they are, which is why RechargeImage
// clears the model first.
void ChargeListe(TzemActiviteScrollBox& grille, const std::vector<TPeriodeDisque>& periodes,
                 const TContexteAMinute& contexteA) {
    grille.BeginLoad();
    TzemSaisieModel& model = grille.Model();
    int index = 0;
    for (const TPeriodeDisque& periode : periodes) {
        // Skipped periods do not advance index, so no blank line is left in the grid for them.
        if (periode.TypeActivite == '_') continue;
        if (index >= model.GetCount()) model.Ajoute();
        // The first line of an empty grid (its one blank line counts as none).
        if (index == 0 && model.GetLigne(0).EstVide() && model.ContexteVehiculeDefaultSiVide)
            model.ContexteDefaut = std::make_unique<TContexteVehicule>(*model.ContexteVehiculeDefaultSiVide);
        RempliLigne(model, index, periode);
        if (contexteA) {
            // The lookup takes a running minute: a period starting at 360 on the second day is
            // asked for as 1800.
            if (const TDiskContext* contexte = contexteA(periode.Debut + kMinutesJour * periode.Jour))
                AppliqueContexteDisque(*contexte, model.GetLigne(index).Contexte);
        }
        ++index;
    }
    grille.EndLoad();
}

// ---- segments ----

TDiskActivity::TDiskActivity(const std::string& item) {
    // Expects letter, start, end and kilometres, as in "C,480,600,12". Only the first character of
    // the first field counts and fields past the fourth are ignored. Too few fields throw, whereas
    // a number that cannot be read becomes 0.
    const std::vector<std::string> parties = Decoupe(item, ',');
    if (parties.size() < 4 || parties[0].empty()) throw EZEMException("Segment incomplet : \"" + item + "\"");
    TypeActivite = parties[0][0];
    Debut = EntierOuZero(parties[1]);
    Fin = EntierOuZero(parties[2]);
    Kilometres = EntierOuZero(parties[3]);
}

// ---- image side ----

TSaisieManuelleImages::TSaisieManuelleImages(IHoteSaisieImages& hote) : hote_(hote) {}

char TSaisieManuelleImages::LettreActivite(TActiviteType type) {
    switch (type) {
        case atConduite: return 'C';
        case atRepos: return 'R';
        case atTravail: return 'T';
        case atDispo: return 'D';
        case atMultiple: return 'M';
        default: return '?';
    }
}

// Letters other than C, D and T become a rest here, unlike TypePeriode, which gives an unknown
// type.
TActiviteType TSaisieManuelleImages::TypeDepuisLettre(char lettre) {
    switch (lettre) {
        case 'C': return atConduite;
        case 'D': return atDispo;
        case 'T': return atTravail;
        default: return atRepos;
    }
}

// The callbacks capture this, so this object must outlive the form's use of them. Recentring only
// posts a reload, while the other gestures act at once.
void TSaisieManuelleImages::ConnecteEvenements(TFormAffichageImageDisque& form) {
    form.OnSelectionChange = [this](int index) { SelectionneLigne(index); };
    form.OnSegmentSizeChange = [this](int index, bool debut, int minute) { DeplaceLimite(index, debut, minute); };
    form.OnSegmentDivide = [this](int index) { DiviseSegment(index); };
    form.OnActivityTypeChange = [this](int index, char lettre) { ChangeTypeSegment(index, lettre); };
    form.OnActivityInsertion = [this](int debut, int fin) { InsereActivite(debut, fin); };
    form.OnManualCenter = [this] { DemandeRechargement(); };
}

// The caller must have checked that the image form exists. An empty reply gives no segments;
// "C,480,600,12;" gives one, the empty part after the semicolon being dropped.
std::vector<TDiskActivity> TSaisieManuelleImages::LitSegments() const {
    const std::string reponse = hote_.FormImages()->QueryControl(kQuerySegmentsImage, kFichierConfiguration);
    std::vector<TDiskActivity> segments;
    std::vector<std::string> items = Decoupe(reponse, ';');
    items.pop_back();  // after the last ";"
    for (const std::string& item : items) segments.emplace_back(item);
    return segments;
}

void TSaisieManuelleImages::ChargeContextes() {
    contextes_.clear();
    if (const TImageDiskData* image = hote_.ImageDisque()) ChargeContextesDisque(image->CheminMetadata, contextes_);
    // Without contexts the host's vehicle lists stay as they were.
    if (contextes_.empty()) return;
    QStringList immats;
    QStringList pays;
    for (const TDiskContext& contexte : contextes_) {
        const QString immat = ToQString(contexte.RegNb);
        // A vehicle used several times is listed once. The two lists grow together, so a plate and
        // its country share the same index.
        if (immats.contains(immat)) continue;
        immats << immat;
        pays << (contexte.Suedois ? QStringLiteral("S - Sveridge") : QStringLiteral("NA - Okänd"));
    }
    hote_.SetListesVehicules(immats, pays);
}

// Takes its own copy of the segments, then clamps them to the day, rotates them to the disc's
// start, inserts rests and numbers the days. It reads contextes_, so ChargeContextes must have run
// for the rotation to take place.
std::vector<TPeriodeDisque> TSaisieManuelleImages::PeriodesDisque(std::vector<TDiskActivity> segments) const {
    for (TDiskActivity& segment : segments) {
        segment.Debut = DansLeJour(segment.Debut);
        segment.Fin = DansLeJour(segment.Fin);
    }
    if (!contextes_.empty() && segments.size() > 1) {
        const int debut = DebutDuDisque(segments, contextes_.front().MinutesDebut);
        // Neither -1 (no start found) nor 0 (already first) needs a rotation.
        if (debut > 0) std::rotate(segments.begin(), segments.begin() + debut, segments.end());
    }
    std::vector<TPeriodeDisque> periodes;
    // Starts below every valid minute so that a first segment at 0 stays on day 0. For 1320-1440
    // followed by 0-360, the running minute goes 1320, 1440, 1440, 1800, and the second period is
    // put on day 1.
    int courante = -1;
    for (const TDiskActivity& segment : AvecRepos(segments)) {
        TPeriodeDisque periode;
        periode.TypeActivite = periode.TypeLu = segment.TypeActivite;
        periode.Debut = segment.Debut;
        periode.Fin = segment.Fin;
        periode.Km = segment.Kilometres;
        courante = Avance(courante, segment.Debut);
        periode.Jour = courante >= kMinutesJour ? 1 : 0;
        courante = Avance(courante, segment.Fin);
        periodes.push_back(periode);
    }
    return periodes;
}

void TSaisieManuelleImages::ChargeCommentaires() {
    const TImageDiskData* image = hote_.ImageDisque();
    if (!image) return;
    std::string note;
    std::string commentaires;
    ChargeCommentairesDisque(image->CheminMetadata, note, commentaires);
    if (!note.empty()) hote_.SetCommentaireConducteur(note);
    if (!commentaires.empty()) hote_.SetCommentaireControleur(commentaires);
}

void TSaisieManuelleImages::LoadActivitesImageDisque() {
    if (hote_.FormImages()) {
        // Read before anything is changed, so a malformed segment throws while the contexts and
        // the grid are still untouched.
        const std::vector<TDiskActivity> segments = LitSegments();
        ChargeContextes();
        const std::vector<TPeriodeDisque> periodes = PeriodesDisque(segments);
        // A single context holds for the whole disc, so it also becomes the form's own vehicle
        // context.
        if (contextes_.size() == 1) AppliqueContexteDisque(contextes_.front(), hote_.ContexteVehicule());
        ChargeListe(hote_.Grille(), periodes, [this](int minute) { return ContexteA(minute); });
        ChargeCommentaires();
    }
    // Sends the lines back because the grid may now hold rests and an order the view did not give.
    EnvoieActivitesImage();
    DecalageHeureEte();
}

// Returns the last context in the list that has begun by the given minute, which assumes ascending
// starts. Earlier minutes belong to the end of the disc, past midnight, and get the last context.
// With contexts at 480 and 840, minute 500 gives the first, while 900 and 400 give the second. The
// pointer is into contextes_ and dies at the next ChargeContextes.
const TDiskContext* TSaisieManuelleImages::ContexteA(int minute) const {
    if (contextes_.empty()) return nullptr;
    if (minute < contextes_.front().MinutesDebut) return &contextes_.back();
    const TDiskContext* resultat = &contextes_.front();
    for (const TDiskContext& contexte : contextes_)
        if (contexte.MinutesDebut <= minute) resultat = &contexte;
    return resultat;
}

// Writes the same four-field text that LitSegments reads, such as "C,480,600,0;", with kilometres
// always 0 and an end at midnight sent as 0. Nothing is sent while the entry is not valid.
void TSaisieManuelleImages::EnvoieActivitesImage() {
    TFormAffichageImageDisque* form = hote_.FormImages();
    TzemSaisieModel& model = hote_.Grille().Model();
    if (!form || !model.IsSaisieValide()) return;
    std::string texte;
    for (int i = 0; i < model.GetCount(); ++i) {
        const TzemLigneSaisie& ligne = model.GetLigne(i);
        texte += std::string(1, LettreActivite(ligne.Type)) + "," + std::to_string(ModuloJour(MinuteDe(ligne.GetDebut()))) +
                 "," + std::to_string(ModuloJour(MinuteDe(ligne.GetFin()))) + ",0;";
    }
    form->Vue().setActivities(ToQString(texte));
}

void TSaisieManuelleImages::DecalageHeureEte() {
    // The offset is taken at noon of the chosen day, clear of the night hours when summer time
    // usually changes. The sign is reversed: a returned offset of 2 sets -2.
    hote_.SetDecalageGMT(-GetUTCOffsetHours(std::floor(hote_.DateChoisie()) + 0.5));
}

// ---- selection ----

void TSaisieManuelleImages::SelectionChange() {
    hote_.RafraichitCalques();
    TzemActiviteScrollBox& grille = hote_.Grille();
    grille.RefreshSelection();
    TFormAffichageImageDisque* form = hote_.FormImages();
    TzemSelectionActiviteEvent* selection = grille.ZemSelectionActivite();
    if (!form || !selection) return;
    // The view marks one segment at most, so an empty or multiple selection in the grid clears its
    // mark.
    if (selection->GetCount() != 1) {
        form->Vue().setSelectedIndex(-1);
        return;
    }
    const TzemSaisieModel& model = grille.Model();
    for (int i = 0; i < model.GetCount(); ++i) {
        const TEventActivite* evenement = model.GetLigne(i).Evenement;
        if (evenement && selection->IsSelected(evenement)) {
            form->Vue().setSelectedIndex(i);
            return;
        }
    }
}

// The opposite direction of SelectionChange, from the view to the grid. The selection is cleared
// first, so an index outside the grid, such as -1, simply deselects.
void TSaisieManuelleImages::SelectionneLigne(int index) {
    TzemActiviteScrollBox& grille = hote_.Grille();
    TzemSelectionActiviteEvent* selection = grille.ZemSelectionActivite();
    if (!selection) return;
    selection->Clear();
    if (index >= 0 && index < grille.Model().GetCount()) {
        if (TEventActivite* evenement = grille.Model().GetLigne(index).Evenement) selection->Add(evenement);
    }
}

// ---- gestures ----

void TSaisieManuelleImages::Modifie(const std::function<void()>& change) {
    TzemActiviteScrollBox& grille = hote_.Grille();
    grille.BeginLoad();
    change();
    grille.EndLoad();
}

void TSaisieManuelleImages::DonneContexte(int index, int minute) {
    if (const TDiskContext* contexte = ContexteA(minute))
        AppliqueContexteDisque(*contexte, hote_.Grille().Model().GetLigne(index).Contexte);
}

// Moves one end of a line and the facing end of its neighbour to the same time, so the two stay
// joined. At the first or last line, where there is no neighbour, only the line itself changes.
void TSaisieManuelleImages::DeplaceLimite(int index, bool debut, int minute) {
    TzemSaisieModel& model = hote_.Grille().Model();
    if (index < 0 || index >= model.GetCount()) return;
    const std::string heure = HeureDeMinute(DansLeJour(minute));
    const int voisine = debut ? index - 1 : index + 1;
    Modifie([&] {
        model.SetTexte(index, debut ? TChampLigne::Debut : TChampLigne::Fin, heure);
        if (voisine < 0 || voisine >= model.GetCount()) return;
        model.SetTexte(voisine, debut ? TChampLigne::Fin : TChampLigne::Debut, heure);
        // A neighbour squeezed to nothing is removed. The selection is then cleared, since it
        // could still refer to the removed line's event.
        if (model.GetLigne(voisine).Texte(TChampLigne::Duree) != "00:00") return;
        model.Supprime(voisine);
        if (model.ZemSelectionActivite) model.ZemSelectionActivite->Clear();
    });
}

void TSaisieManuelleImages::DiviseSegment(int index) {
    TzemSaisieModel& model = hote_.Grille().Model();
    if (index < 0 || index >= model.GetCount() || !model.GetLigne(index).EstComplete()) return;
    const TzemLigneSaisie& ligne = model.GetLigne(index);
    const int debut = MinuteDe(ligne.Heure(TChampLigne::Debut));
    int fin = MinuteDe(ligne.Heure(TChampLigne::Fin));
    // Over midnight: the middle of the real span, wrapped.
    if (fin < debut) fin += kMinutesJour;
    // From 23:00 to 01:00 the bounds are 1380 and 1500, the middle is 1440 and wraps to "00:00".
    // In the default rounding mode a half minute goes to the even one: 30.5 gives 30.
    const int milieu = ModuloJour(static_cast<int>(std::nearbyint((debut + fin) / 2.0)));
    Modifie([&] {
        TzemLigneSaisie& nouvelle = model.Insere(index + 1);
        // Fetched again by index after the insertion. Its end is copied to the new line before
        // being cut back to the middle; the other order would lose it.
        const TzemLigneSaisie& source = model.GetLigne(index);
        nouvelle.Type = source.Type;
        nouvelle.Contexte.Assign(source.Contexte);
        model.SetTexte(index + 1, TChampLigne::Debut, HeureDeMinute(milieu));
        model.SetTexte(index + 1, TChampLigne::Fin, source.Texte(TChampLigne::Fin));
        model.SetTexte(index, TChampLigne::Fin, HeureDeMinute(milieu));
    });
}

void TSaisieManuelleImages::ChangeTypeSegment(int index, char lettre) {
    TzemSaisieModel& model = hote_.Grille().Model();
    if (index < 0 || index >= model.GetCount()) return;
    Modifie([&] { model.SetType(index, TypeDepuisLettre(lettre)); });
}

// Accepts the new span only if every line it touches is a rest; one overlapped line of another
// type cancels the gesture with nothing changed.
void TSaisieManuelleImages::InsereActivite(int debut, int fin) {
    TzemSaisieModel& model = hote_.Grille().Model();
    if (!model.IsSaisieValide()) return;
    debut = DansLeJour(debut);
    fin = DansLeJour(fin);
    int duree = fin - debut;
    if (duree < 0) duree += kMinutesJour;
    // The lines over [debut, debut + duree), a line's end past midnight counted on the next day.
    int premiere = -1;
    int derniere = -1;
    for (int i = 0; i < model.GetCount(); ++i) {
        const TzemLigneSaisie& ligne = model.GetLigne(i);
        const int h = MinuteDe(ligne.Heure(TChampLigne::Debut));
        int m = MinuteDe(ligne.Heure(TChampLigne::Fin));
        // Equal start and end with a positive duration is a line of a full day, not an empty one.
        if (m < h || (m == h && MinuteDe(ligne.GetDuree()) > 0)) m += kMinutesJour;
        const bool chevauche = (debut < m && h < debut + duree) ||
                               (debut + kMinutesJour < m && h < debut + kMinutesJour + duree);
        if (!chevauche) continue;
        if (ligne.Type != atRepos) return;
        if (premiere < 0) premiere = i;
        derniere = i;
    }
    int nouvelle = -1;
    Modifie([&] { nouvelle = PlaceActivite(premiere, derniere, debut, fin); });
    // Posted only after Modifie has closed the load, and selected later through the host.
    if (nouvelle >= 0) hote_.PosteSelectionneLigne(nouvelle);
}

void TSaisieManuelleImages::Remplit(int index, const std::string& debut, const std::string& fin, TActiviteType type,
                                    int minute) {
    TzemSaisieModel& model = hote_.Grille().Model();
    model.SetTexte(index, TChampLigne::Debut, debut);
    model.SetTexte(index, TChampLigne::Fin, fin);
    model.GetLigne(index).Type = type;
    DonneContexte(index, minute);
}

// Makes room for the span and returns the new line's index, or -1 when nothing was placed.
// premiere and derniere are the first and last overlapped rests, -1 when there are none. Must run
// inside Modifie.
int TSaisieManuelleImages::PlaceActivite(int premiere, int derniere, int debut, int fin) {
    TzemSaisieModel& model = hote_.Grille().Model();
    const std::string a = HeureDeMinute(debut);
    const std::string c = HeureDeMinute(fin);
    const int derniereLigne = model.GetCount() - 1;
    int index = 0;
    if (premiere < 0) {
        // With no line overlapped, the first context's start decides which end of the grid
        // receives the span; without contexts there is nothing to decide by.
        if (contextes_.empty()) return -1;
        if (contextes_.front().MinutesDebut < debut) {
            const std::string l = model.GetLigne(0).Texte(TChampLigne::Debut);
            model.Insere(0);
            if (c != l) {
                model.Insere(1);
                Remplit(1, c, l, atRepos, fin);
            }
        } else {
            const TzemLigneSaisie& derniere = model.GetLigne(derniereLigne);
            const std::string l = derniere.DebutSuivant();
            const int minuteFin = MinuteDe(derniere.Heure(TChampLigne::Fin));
            model.Ajoute();
            // Fills the hole before the new line with a rest. If the last line ends at 17:00 and
            // the span is 18:00-19:00, a rest 17:00-18:00 is added first; if they meet, the
            // appended line is the new one itself.
            if (a != l) {
                Remplit(model.GetCount() - 1, l, a, atRepos, minuteFin);
                model.Ajoute();
            }
            index = model.GetCount() - 1;
        }
    } else if (premiere == derniere && derniere == derniereLigne) {
        model.SetTexte(derniere, TChampLigne::Fin, a);
        model.Ajoute();
        index = model.GetCount() - 1;
    } else {
        if (derniere == premiere) {
            // One rest is split around the span: 08:00-12:00 with 09:00-10:00 becomes 08:00-09:00,
            // 09:00-10:00 and 10:00-12:00. Its original end is saved here because it is
            // overwritten at the end of the method.
            const std::string finPremiere = model.GetLigne(premiere).Texte(TChampLigne::Fin);
            const TActiviteType type = model.GetLigne(premiere).Type;
            model.Insere(premiere + 1);
            model.Insere(premiere + 2);
            Remplit(premiere + 2, c, finPremiere, type, fin);
        } else {
            // Removed from the highest index down so that the remaining indices do not shift. The
            // last overlapped rest then follows the first, and the insertion pushes it to premiere
            // + 2, where its start moves to the end of the span.
            for (int i = derniere - 1; i > premiere; --i) model.Supprime(i);
            model.Insere(premiere + 1);
            model.SetTexte(premiere + 2, TChampLigne::Debut, c);
            DonneContexte(premiere + 2, fin);
        }
        index = premiere + 1;
    }
    Remplit(index, a, c, atRepos, debut);
    if (premiere >= 0 && index == premiere + 1) model.SetTexte(premiere, TChampLigne::Fin, a);
    return index;
}

void TSaisieManuelleImages::DemandeRechargement() { hote_.PosteRechargeImage(); }

void TSaisieManuelleImages::RechargeImage() {
    TzemActiviteScrollBox& grille = hote_.Grille();
    // The old lines are cleared in a load of their own, so the reload starts from an empty grid.
    // If it then fails, the error is shown and the old lines are not restored.
    grille.BeginLoad();
    grille.Model().Clear();
    grille.EndLoad();
    try {
        LoadActivitesImageDisque();
    } catch (const std::exception& erreur) {
        hote_.MontreErreur(std::string("EXCEPTION HSDI : ") + erreur.what());
    }
}

}  // namespace karvelon
