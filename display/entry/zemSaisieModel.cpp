/*
 * Turns typed start, end and duration texts into the activities of a reading, and a reading back
 * into lines. An edit enters through SetTexte: the line recomputes its third field, CalculeJours
 * renumbers the days, and the end is handed on to the next line. The validity checks compare times
 * that include those day offsets, so the offsets must be current before any check. SaveToLecture
 * rebuilds the event list from the valid lines and leaves each written line pointing at its event,
 * which is the link between the lines and the shared selection.
 */
#include "display/entry/zemSaisieModel.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "display/entry/zemActiviteEvents.h"
#include "display/entry/zemActiviteUtils.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace {
// A tenth of a second as a fraction of a day. Sums of day fractions carry rounding noise, while
// typed times differ by at least a minute, so this margin hides the first without hiding the
// second.
constexpr TDateTime kEpsilon = 1.0 / 86400.0 / 10.0;
// An end at midnight, as a disc period running to the end of its day is written.
constexpr std::string_view kFinDeJour = "24:00";

std::size_t Index(TChampLigne champ) { return static_cast<std::size_t>(champ); }

// The end position is checked because stoi stops quietly at the first non-digit: "120" gives 120,
// but "120km" gives 0. Empty and out-of-range texts throw and also give 0.
std::int32_t EntierOuZero(const std::string& texte) {
    try {
        std::size_t fin = 0;
        const int valeur = std::stoi(texte, &fin);
        return fin == texte.size() ? valeur : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

// ---- line ----

const std::string& TzemLigneSaisie::Texte(TChampLigne champ) const { return textes_[Index(champ)]; }

bool TzemLigneSaisie::EstValide(TChampLigne champ) const {
    return EstHeureValide(Texte(champ)) || (champ == TChampLigne::Fin && FinitAMinuit());
}

// An end of "24:00" counts as 1, a full day, so it stays later than its start: 22:00 to 24:00 is
// two hours on the same day.
TDateTime TzemLigneSaisie::Heure(TChampLigne champ) const {
    if (champ == TChampLigne::Fin && FinitAMinuit()) return 1;
    return HeureTexteVersTemps(Texte(champ));
}

bool TzemLigneSaisie::FinitAMinuit() const { return Texte(TChampLigne::Fin) == kFinDeJour; }

std::string TzemLigneSaisie::DebutSuivant() const {
    return FinitAMinuit() ? "00:00" : Texte(TChampLigne::Fin);
}

// Both rely on the day numbers CalculeJours last stored; after a change of times or of the list
// they are stale until it runs again.
TDateTime TzemLigneSaisie::GetDebut() const { return Heure(TChampLigne::Debut) + JourDebut; }
TDateTime TzemLigneSaisie::GetFin() const { return Heure(TChampLigne::Fin) + JourFin; }

bool TzemLigneSaisie::EstTypeValide() const {
    return Type == atConduite || Type == atRepos || Type == atTravail || Type == atDispo;
}

// Only the three texts and the type count; kilometres, crew mark and vehicle context may be filled
// in on a line reported empty.
bool TzemLigneSaisie::EstVide() const {
    for (const auto& texte : textes_)
        if (texte != kHeureVide) return false;
    return Type == atInconnu;
}

bool TzemLigneSaisie::EstComplete() const {
    return EstValide(TChampLigne::Debut) && EstValide(TChampLigne::Fin) &&
           EstValide(TChampLigne::Duree);
}

// The comparison is strict, so equal start and end mean no day change, while 23:00 to 01:00 means
// one.
bool TzemLigneSaisie::PasseMinuit() const {
    return EstComplete() && Heure(TChampLigne::Fin) < Heure(TChampLigne::Debut);
}

// Stores the text directly rather than through Change, so a derived field does not set off another
// derivation.
void TzemLigneSaisie::Ecrit(TChampLigne champ, TDateTime valeur) {
    textes_[Index(champ)] = TempsVersHeureTexte(valeur);
}

// The field just set is never overwritten, and the order of the tests picks the one that gives
// way. With 08:00, 12:00, 04:00, a start of 09:00 makes the duration 03:00, whereas a duration of
// 02:00 makes the end 10:00. An invalid new text is stored and leaves the other two alone.
void TzemLigneSaisie::Change(TChampLigne champ, const std::string& texte) {
    textes_[Index(champ)] = texte;
    const bool debut = EstValide(TChampLigne::Debut);
    const bool fin = EstValide(TChampLigne::Fin);
    const bool duree = EstValide(TChampLigne::Duree);
    // An end before the start belongs to the next day: 22:00 to 06:00 gives 6 + 24 - 22 = 8 hours.
    const auto ecart = [this] {
        const TDateTime d = Heure(TChampLigne::Debut);
        const TDateTime f = Heure(TChampLigne::Fin);
        return f >= d ? f - d : f + 1 - d;
    };
    if (champ != TChampLigne::Duree && debut && fin)
        Ecrit(TChampLigne::Duree, ecart());
    else if (champ != TChampLigne::Fin && debut && duree)
        Ecrit(TChampLigne::Fin, Heure(TChampLigne::Debut) + GetDuree());
    else if (champ != TChampLigne::Debut && fin && duree)
        Ecrit(TChampLigne::Debut, Heure(TChampLigne::Fin) - GetDuree());
}

// ---- list ----

int TzemSaisieModel::IndexOf(const TzemLigneSaisie* ligne) const {
    for (std::size_t i = 0; i < lignes_.size(); ++i)
        if (lignes_[i].get() == ligne) return static_cast<int>(i);
    return -1;
}

// An index equal to the count is accepted and gives the last line. Other positions out of range
// give null here, whereas GetLigne throws.
TzemLigneSaisie* TzemSaisieModel::Precedente(int index) const {
    return index > 0 && index <= GetCount() ? &GetLigne(index - 1) : nullptr;
}

TzemLigneSaisie* TzemSaisieModel::Suivante(int index) const {
    return index >= 0 && index + 1 < GetCount() ? &GetLigne(index + 1) : nullptr;
}

std::unique_ptr<TzemLigneSaisie> TzemSaisieModel::NouvelleLigne() const {
    auto ligne = std::make_unique<TzemLigneSaisie>();
    ligne->Contexte.TextePasDeVehicule = TextePasDeVehicule;
    ligne->Contexte.TextePasDInformation = TextePasDInformation;
    return ligne;
}

void TzemSaisieModel::Clear() {
    lignes_.clear();
    evenements_ = nullptr;
}

TzemLigneSaisie& TzemSaisieModel::Ajoute() { return Insere(GetCount()); }

// An index outside the list is clamped to the front or the back. Each line has its own allocation,
// so references to other lines survive the insertion.
TzemLigneSaisie& TzemSaisieModel::Insere(int index) {
    index = std::clamp(index, 0, GetCount());
    auto it = lignes_.insert(lignes_.begin() + index, NouvelleLigne());
    CalculeJours();
    return **it;
}

void TzemSaisieModel::Supprime(int index) {
    if (index < 0 || index >= GetCount()) return;
    lignes_.erase(lignes_.begin() + index);
    CalculeJours();
}

// Descending order lets a caller remove lines by these indexes without shifting those still to
// come.
std::vector<int> TzemSaisieModel::LignesSelectionnees() const {
    std::vector<int> result;
    for (int i = GetCount() - 1; i >= 0; --i)
        if (GetLigne(i).Selectionnee) result.push_back(i);
    return result;
}

int TzemSaisieModel::NombreSelectionnes() const {
    if (ZemSelectionActivite) return ZemSelectionActivite->GetCount();
    return static_cast<int>(LignesSelectionnees().size());
}

// A line not yet written has no event and loses its mark. Without a shared selection the marks
// stay as they are, and NombreSelectionnes counts them.
void TzemSaisieModel::RefreshSelection() {
    if (!ZemSelectionActivite) return;
    for (auto& ligne : lignes_)
        ligne->Selectionnee = ligne->Evenement && ZemSelectionActivite->IsSelected(ligne->Evenement);
}

void TzemSaisieModel::ClicLigne(int index, TMouseButton bouton, TShiftState shift) {
    auto* evenement = GetLigne(index).Evenement;
    if (!ZemSelectionActivite || !evenement) return;
    ZemSelectionActivite->SelectEvent(evenement, bouton, shift, evenements_);
    RefreshSelection();
}

void TzemSaisieModel::AuMoinsUne() {
    if (lignes_.empty()) Ajoute();
}

// PropageFin calls back here for the next line, so one edit can run down the list; it stops at a
// start that does not follow or a text that is unchanged. Because the notification comes last, the
// lines below are reported before this one.
void TzemSaisieModel::SetTexte(int index, TChampLigne champ, const std::string& texte) {
    auto& ligne = GetLigne(index);
    if (ligne.Texte(champ) == texte) return;
    ligne.Change(champ, texte);
    CalculeJours();
    PropageFin(index);
    if (OnLigneChange) OnLigneChange(index);
}

void TzemSaisieModel::SetType(int index, TActiviteType type) {
    GetLigne(index).Type = type;
    if (OnLigneChange) OnLigneChange(index);
}

// The notification carries only the source line's index, although the lines after it have changed
// too.
void TzemSaisieModel::AppliqueEquipage(int index) {
    const bool equipage = GetLigne(index).Equipage;
    for (int i = index + 1; i < GetCount(); ++i) GetLigne(i).Equipage = equipage;
    if (OnLigneChange) OnLigneChange(index);
}

void TzemSaisieModel::PrepareContexte(int index) {
    if (!ZemSelectionActivite) return;
    auto& selection = *ZemSelectionActivite;
    auto& ligne = GetLigne(index);
    if (selection.GetCount() > 0) {
        // A line already in the selection keeps the whole selection, so that PropageContexte can
        // reach all its lines; any other line replaces it.
        if (!ligne.Evenement || !selection.IsSelected(ligne.Evenement)) {
            selection.Clear();
            if (ligne.Evenement) selection.Add(ligne.Evenement);
        }
    } else {
        if (ligne.Evenement) selection.Add(ligne.Evenement);
        if (ContexteDefaut && ContexteDefaut->EstVehiculeComplet()) {
            ligne.Contexte.AssignVehicule(*ContexteDefaut);
            // The end odometer must be read before it is zeroed on the next step: an end of 1250
            // becomes a start of 1250 and an end of 0.
            ligne.Contexte.SetKmDebut(ligne.Contexte.GetKmFin());
            ligne.Contexte.SetKmFin(0);
        }
        if (ContexteDefaut && ContexteDefaut->EstLieuxRenseignes()) {
            ligne.Contexte.SetLieuDebut(ContexteDefaut->GetLieuFin());
            ligne.Contexte.SetLieuFin(std::string());
        }
    }
    RefreshSelection();
}

// The source is the line at index, which need not be the first selected one; the copy skips it so
// that it is not assigned to itself.
void TzemSaisieModel::PropageContexte(int index) {
    if (!ZemSelectionActivite || ZemSelectionActivite->GetCount() == 0) return;
    const bool seule = ZemSelectionActivite->GetCount() == 1;
    const auto& source = GetLigne(index).Contexte;
    const auto copie = [&source](TzemLigneSaisie& ligne) {
        if (&ligne.Contexte != &source) ligne.Contexte.Assign(source);
    };
    for (int i = 0; i < GetCount(); ++i) {
        auto* evenement = GetLigne(i).Evenement;
        if (!evenement || !ZemSelectionActivite->IsSelected(evenement)) continue;
        copie(GetLigne(i));
        if (!seule) continue;
        for (int j = i + 1; j < GetCount() && GetLigne(j).Contexte.GetAucuneInfo(); ++j)
            copie(GetLigne(j));
        break;
    }
}

// The next start follows if it is invalid or still equals the start remembered from this line's
// earlier end. After 12:00 is changed to 12:30, a next start of 12:00 moves along, but one typed
// as 13:00 stays.
void TzemSaisieModel::PropageFin(int index) {
    auto& ligne = GetLigne(index);
    auto* suivante = Suivante(index);
    if (ligne.EstComplete() && suivante &&
        (!suivante->EstValide(TChampLigne::Debut) ||
         suivante->Texte(TChampLigne::Debut) == ligne.finMemorisee_))
        SetTexte(index + 1, TChampLigne::Debut, ligne.DebutSuivant());
    // Updated only after the comparison above, which needs the old value. An invalid end leaves
    // the memory alone, so a half-typed time does not break the link.
    if (ligne.EstValide(TChampLigne::Fin)) ligne.finMemorisee_ = ligne.DebutSuivant();
}

// A day is added inside a line that passes midnight and after a line that ends at "24:00". So
// 23:00 to 01:00 starts on day 0 and ends on day 1, while 22:00 to 24:00 stays on day 0 and the
// next line begins on day 1.
void TzemSaisieModel::CalculeJours() {
    int jour = 0;
    for (auto& ligne : lignes_) {
        ligne->JourDebut = jour;
        if (ligne->PasseMinuit()) ++jour;
        ligne->JourFin = jour;
        if (ligne->FinitAMinuit()) ++jour;
    }
}

// Gaps are accepted, only overlaps fail. An invalid end on the previous line is not held against
// this one.
bool TzemSaisieModel::EstApresPrecedente(int index) const {
    const auto* precedente = Precedente(index);
    if (!precedente || !precedente->EstValide(TChampLigne::Fin)) return true;
    return GetLigne(index).GetDebut() + kEpsilon >= precedente->GetFin();
}

bool TzemSaisieModel::EstAvantSuivante(int index) const {
    const auto* suivante = Suivante(index);
    if (!suivante || !suivante->EstValide(TChampLigne::Debut)) return true;
    return GetLigne(index).GetFin() <= suivante->GetDebut() + kEpsilon;
}

// The result depends on both neighbours, so editing one line can change the validity of the lines
// around it.
bool TzemSaisieModel::IsValide(int index) const {
    const auto& ligne = GetLigne(index);
    return ligne.EstComplete() && ligne.EstTypeValide() && EstApresPrecedente(index) &&
           EstAvantSuivante(index);
}

bool TzemSaisieModel::IsSaisieValide() const {
    if (lignes_.empty()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (!IsValide(i)) return false;
    return true;
}

// An overlap is marked twice: here on the later line's start, and by ErreurFin on the earlier
// line's end.
bool TzemSaisieModel::ErreurDebut(int index) const {
    return !GetLigne(index).EstValide(TChampLigne::Debut) || !EstApresPrecedente(index);
}

bool TzemSaisieModel::ErreurFin(int index) const {
    return !GetLigne(index).EstValide(TChampLigne::Fin) || !EstAvantSuivante(index);
}

int TzemSaisieModel::PrepareSuivante(int index) {
    if (index + 1 < GetCount()) return index + 1;
    // Only a last line has to be valid to move down; an existing follower is returned without any
    // check.
    if (!IsValide(index)) return -1;
    auto& nouvelle = Ajoute();
    const auto& ligne = GetLigne(index);
    if (ligne.EstValide(TChampLigne::Fin)) {
        nouvelle.Change(TChampLigne::Debut, ligne.Texte(TChampLigne::Fin));
        nouvelle.Contexte.Assign(ligne.Contexte);
    }
    CalculeJours();
    return index + 1;
}

// ---- events ----

TDateTime TzemSaisieModel::OffsetJour(TDateTime date) const {
    // The origin steps back by whole days until it is no later than the date, which keeps the time
    // of day: origin 10.0 and date 9.5 give origin 9.0 and offset 0.5.
    TDateTime origine = DecalageDate;
    while (origine > date + kEpsilon) origine -= 1;
    return date - origine;
}

// Matches on the time of day alone, ignoring the day, and the first line that fits wins.
int TzemSaisieModel::LigneDebutant(TDateTime date) const {
    const TDateTime offset = OffsetJour(date);
    // The margin inside floor keeps an offset a hair under a whole day from reading as almost
    // 24:00; it comes out near 0 and matches a 00:00 start.
    const TDateTime heure = offset - std::floor(offset + kEpsilon);
    for (int i = 0; i < GetCount(); ++i)
        if (std::abs(GetLigne(i).Heure(TChampLigne::Debut) - heure) < kEpsilon) return i;
    return -1;
}

// Two passes, because vehicles and places find their line by its start and may precede the
// activities in the list. The lines get no event pointer here, so they cannot be selected until
// they are saved.
void TzemSaisieModel::LoadFromEventList(const TEventList& list) {
    Clear();
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* activite = dynamic_cast<const TEventActivite*>(list.GetItem(i));
        if (!activite) continue;
        auto& ligne = Ajoute();
        const int index = GetCount() - 1;
        // Start first, then duration: the second call finds both and derives the end, 08:00 and
        // 01:30 giving 09:30.
        ligne.Change(TChampLigne::Debut, TempsVersHeureTexte(OffsetJour(activite->GetstartDateLocal())));
        ligne.Change(TChampLigne::Duree, TempsVersHeureTexte(activite->duration));
        ligne.Type = activite->GetTypeActivite();
        ligne.Equipage = activite->Equipage;
        if (ligne.Type == atConduite) ligne.Kms = std::to_string(activite->GetKms());
        // Remembering the loaded end lets the next start follow from the very first edit.
        GetLigne(index).finMemorisee_ = ligne.DebutSuivant();
    }
    CalculeJours();
    for (int i = 0; i < list.GetCount(); ++i) {
        if (const auto* vehicule = dynamic_cast<const TEventVehicleUsed*>(list.GetItem(i))) {
            const TDateTime fin = OffsetJour(vehicule->GetendDateLocal());
            const TDateTime jours = std::floor(OffsetJour(vehicule->GetstartDateLocal()) + kEpsilon);
            // No matching start gives -1 and the loop is not entered.
            for (int j = LigneDebutant(vehicule->GetstartDateLocal()); j >= 0 && j < GetCount(); ++j) {
                auto& ligne = GetLigne(j);
                if (ligne.GetFin() + jours > fin + kEpsilon) break;
                ligne.Contexte.SetAucuneInfo(false);
                if (const auto* id = vehicule->GetID1Bvehicule()) {
                    ligne.Contexte.SetPays(id->VehicleRegistrationNation());
                    ligne.Contexte.SetImmatriculation(id->VehicleRegistrationNumber());
                }
                // Each line covered takes the odometer readings of the whole use, not a share of
                // them.
                ligne.Contexte.SetKmDebut(vehicule->odometerBegin);
                ligne.Contexte.SetKmFin(vehicule->odometerEnd);
            }
        } else if (const auto* lieu = dynamic_cast<const TEventActiviteLieu*>(list.GetItem(i))) {
            const int j = LigneDebutant(lieu->GetstartDateLocal());
            // A place that starts with none of the lines is dropped.
            if (j < 0) continue;
            GetLigne(j).Contexte.SetLieuDebut(lieu->LieuDebut);
            GetLigne(j).Contexte.SetLieuFin(lieu->LieuFin);
        }
    }
}

// Must run before the events are cleared, while the selection's pointers still refer to live
// objects. The answer is kept by line position, since the events themselves are about to be
// replaced.
std::vector<bool> TzemSaisieModel::RetireSelection(TEventList& events) {
    std::vector<bool> selectionnees(lignes_.size(), false);
    if (!ZemSelectionActivite) return selectionnees;
    for (std::size_t i = 0; i < lignes_.size(); ++i) {
        auto* evenement = lignes_[i]->Evenement;
        selectionnees[i] = evenement && events.IndexOf(evenement) >= 0 &&
                           ZemSelectionActivite->IsSelected(evenement);
    }
    // Also takes out selected events that no line points to, such as the closing rest.
    for (int i = 0; i < events.GetCount(); ++i)
        if (ZemSelectionActivite->IsSelected(events.GetItem(i)))
            ZemSelectionActivite->Remove(events.GetItem(i));
    return selectionnees;
}

void TzemSaisieModel::RetrouveSelection(const TEventList& events,
                                        const std::vector<bool>& selectionnees) {
    for (std::size_t i = 0; i < lignes_.size(); ++i) {
        // A reference to the pointer, so that clearing it below changes the line itself. The
        // lookup compares addresses and does not touch an activity that is gone.
        auto*& evenement = lignes_[i]->Evenement;
        // Preparing the day may merge an activity away.
        if (evenement && events.IndexOf(evenement) < 0) evenement = nullptr;
        if (evenement && ZemSelectionActivite && i < selectionnees.size() && selectionnees[i])
            ZemSelectionActivite->Add(evenement);
    }
    RefreshSelection();
}

void TzemSaisieModel::SaveToLecture(TzemLecture& lecture, double decalageHeures) {
    auto& events = lecture.Getevents();
    const std::vector<bool> selectionnees = RetireSelection(events);
    events.Clear();
    evenements_ = &events;
    if (!lecture.GetsourceSpecificInfos())
        lecture.SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoSaisieManuelle>());
    CalculeJours();
    // Dates count in days, hence the division: an offset of 6 hours adds 0.25.
    const TDateTime decalage = DecalageDate + decalageHeures / 24.0;
    TEventVehicleUsed* vehicule = nullptr;
    std::string cle;
    bool premiere = true;
    TEventActivite* derniere = nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        auto& ligne = GetLigne(i);
        // Reset before the validity test, so that a skipped line does not keep a pointer into the
        // cleared list.
        ligne.Evenement = nullptr;
        if (!IsValide(i)) continue;
        const TDateTime t0 = ligne.GetDebut() + decalage;
        const TDateTime t1 = ligne.GetFin() + decalage;
        auto activite = NouvelleActiviteSaisie(ligne.Type, t0, ligne.GetDuree(), ModeUTC);
        if (ligne.Type == atConduite) {
            activite->SetKms(EntierOuZero(ligne.Kms));
            activite->SetAvecKms(activite->GetKms() != 0);
        }
        const std::string cleLigne = ligne.Contexte.GetCleVehicule();
        // Consecutive written lines with the same key share one vehicle use: keys A, A, B open two
        // uses, A, B, A three. The flag makes the first written line open one whatever its key.
        if (premiere || cleLigne != cle) {
            vehicule = nullptr;
            if (!ligne.Contexte.GetAucuneInfo())
                vehicule = events.Add(NouvelleUtilisationVehicule(ligne.Contexte, t0, t1, false));
        }
        premiere = false;
        cle = cleLigne;
        // The place sits at its activity's own instant, local time applied or not.
        events.Add(std::make_unique<TEventActiviteLieu>(ligne.Contexte.GetLieuDebut(),
                                                        ligne.Contexte.GetLieuFin(),
                                                        activite->GetstartDateGMT()));
        // Stretches the shared use to the end of its latest line.
        if (vehicule) vehicule->SetendDateLocal(t1);
        activite->Equipage = ligne.Equipage;
        // Ownership passes to the list here, so the place's start and the crew mark have to be
        // dealt with before the move.
        derniere = events.Add(std::move(activite));
        ligne.Evenement = derniere;
    }
    // With no valid line there is nothing to close and no rest is added.
    if (derniere) {
        constexpr std::uint8_t kCarteRetiree = 2;
        events.Add(TEventActivite::CreateLocal(atRepos, derniere->GetendDateLocal(), kCarteRetiree,
                                               atRepos, false, 0, -1, std::string(), std::string()));
    }
    events.PrepareActivites(-1, lecture, 0);
    // Has to follow the preparation, which can remove activities; only those still in the list are
    // selected again.
    RetrouveSelection(events, selectionnees);
}

}  // namespace karvelon
