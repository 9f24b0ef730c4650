// Hand modifications of the activities: recorded as lines of the controlable (or as objects of the
// older form) and replayed on the merged activities whenever the readings are rebuilt.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "model/control/uControleFormats.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

// A modification's value in every form the kinds read.
struct TLinkZemBold::TValeurModif {
    std::string Texte;       // kinds 0 and 2; the line's text of any kind
    std::int32_t Entier = 0; // kinds 1 and 3
    TDateTime Date = 0;      // kinds 4 and 5, local
    bool Booleen = false;    // kinds 6 to 8
    bool Lieu = false;       // kind 0 of a line: a weekly rest gets a place
};

namespace {

// Longest value read back from a line; Decode cuts off what follows.
constexpr std::size_t kValeurMax = 100;
// A cancelled line is overwritten with this mark instead of being erased, because activity Tags
// and the IDs given out on replay depend on line positions.
const char* const kAnnulee = "XXX";

// The width fixes the kind at index 10 of a line: 42 becomes "0000000042". A minus sign takes one
// of the ten places.
std::string Pad10(std::int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%010lld", static_cast<long long>(value));
    return buffer;
}

// A whole decimal number, every character a digit (a sign allowed); EConvertError otherwise.
std::int32_t Entier(std::string_view text) {
    std::int32_t value = 0;
    const char* first = text.data();
    // std::from_chars accepts a minus but not a plus, so the plus is stepped over here. A number
    // too large for 32 bits comes back as an error and is thrown like any other bad text.
    if (!text.empty() && text.front() == '+') ++first;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw EConvertError("'" + std::string(text) + "' n'est pas un entier valide");
    return value;
}

}  // namespace

// A line is ten characters of activity ID, one digit of kind, then the value. ID 42 with kind 0
// and value "JA" gives "00000000420JA".
std::string TLinkZemBold::LigneModif(std::int32_t id, TTypeModif kind, const std::string& valeur) {
    return Pad10(id) + static_cast<char>('0' + kind) + valeur;
}

std::string TLinkZemBold::TexteDateModif(TDateTime date) {
    // Rounding comes before the split into fields, so that a carry out of the minutes reaches the
    // hour, the day and even the year.
    date = RoundToMinute(date);
    int an = 0, mois = 0, jour = 0, heure = 0, minute = 0, seconde = 0, ms = 0;
    DecodeDate(date, an, mois, jour);
    DecodeTime(date, heure, minute, seconde, ms);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d%02d%04d%02d%02d", jour, mois, an, heure, minute);
    return buffer;
}

namespace {

// "DDMMYYYYHHNN" rounded to the minute; EConvertError for another text.
TDateTime DateLigne(const std::string& text) {
    if (text.size() < 12) throw EConvertError("'" + text + "' n'est pas une date valide");
    const auto part = [&text](std::size_t at, std::size_t n) { return Entier(std::string_view(text).substr(at, n)); };
    // The text runs day, month, year, hour, minute: "010320240830" is read as 1 March 2024, 08:30.
    // Characters after the twelfth are ignored.
    return RoundToMinute(EncodeDateTime(part(4, 4), part(2, 2), part(0, 2), part(8, 2), part(10, 2), 0));
}

// The digit is the enumerator's number, so renumbering the kinds would change the meaning of lines
// already stored.
TTypeModif Kind(char c) { return c >= '0' && c <= '9' ? static_cast<TTypeModif>(c - '0') : tmInconnu; }

// Any other letter, including the 'X' recorded for an unknown rest, means no rest type.
std::uint8_t ReposType(char c) {
    return c == 'J' ? kReposTypeJournalier : c == 'H' ? kReposTypeHebdomadaire : kReposTypeAucun;
}

// A decoded line: its activity ID, kind and value.
struct TLigne {
    std::int32_t ID = 0;
    TTypeModif Kind = tmInconnu;
    std::string Valeur;
};

// A line of ten characters or fewer has an unknown kind and an empty value. The ID must still be a
// number, otherwise EConvertError leaves this function and the caller has to catch it.
TLigne Decode(const std::string& line) {
    TLigne ligne;
    ligne.Kind = line.size() > 10 ? Kind(line[10]) : tmInconnu;
    ligne.Valeur = line.size() > 11 ? line.substr(11, kValeurMax) : std::string();
    ligne.ID = Entier(std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 10)));
    return ligne;
}

// The value of a line by its kind.
void LitValeurLigne(TTypeModif kind, const std::string& texte, std::string& valeur, std::int32_t& entier,
                    TDateTime& date, bool& booleen) {
    // The text is kept for every kind, and the other forms are filled only as the kind needs. A
    // malformed number or date throws, which ApplyModif turns into a debug line.
    valeur = texte;
    if (kind == tmReposLieu || kind == tmTypeHorsChamps) entier = Entier(texte);
    else if (kind == tmDHDebut || kind == tmDuree) date = DateLigne(texte);
    else booleen = texte == "O";
}

// An activity without a mark is stored in the history as an empty string, not as the name of a
// mark.
std::string HorsChampsTexte(std::uint8_t mark) { return mark == kHorsChampsAucun ? std::string() : TypeHorsChampsToStr(mark); }

}  // namespace

// ---- lines ----

void TLinkZemBold::ChargeLignes() {
    lignesModif_.clear();
    std::istringstream in(controlable_.GetModifActiviteTXT());
    for (std::string line; std::getline(in, line);) {
        // Lines are written with "\r\n" while getline splits at '\n' only, so the trailing '\r'
        // has to go. Empty lines are kept, since dropping one would shift the index of those after
        // it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lignesModif_.push_back(line);
    }
}

// The whole text is rewritten from lignesModif_, so the vector must have been loaded beforehand or
// the stored modifications would be replaced by whatever it holds.
void TLinkZemBold::EcritLignes() {
    std::string text;
    for (const std::string& line : lignesModif_) text += line + "\r\n";
    controlable_.SetModifActiviteTXT(text);
}

// A single object of the older form is enough to switch the whole controlable to that form:
// counting, recording and replay then use the objects and leave the lines aside.
bool TLinkZemBold::FormeAncienne() const { return controlable_.GetrModifActivite().Count() > 0; }

int TLinkZemBold::GetModifCount() const {
    return FormeAncienne() ? controlable_.GetrModifActivite().Count() : static_cast<int>(lignesModif_.size());
}

// ---- recording ----

void TLinkZemBold::SetModifString(TTypeModif kind, TEventActivite* activite, const std::string& u,
                                  const std::string& value) {
    TValeurModif valeur;
    valeur.Texte = value;
    Enregistre(kind, activite, u, valeur);
}

void TLinkZemBold::SetModifBoolean(TTypeModif kind, TEventActivite* activite, const std::string& u, bool value) {
    TValeurModif valeur;
    valeur.Texte = value ? "O" : "N";
    valeur.Booleen = value;
    Enregistre(kind, activite, u, valeur);
}

void TLinkZemBold::SetModifInteger(TTypeModif kind, TEventActivite* activite, const std::string& u,
                                   std::int32_t value) {
    TValeurModif valeur;
    // The number is padded like an ID; Entier reads "0000000002" back as 2.
    valeur.Texte = Pad10(value);
    valeur.Entier = value;
    Enregistre(kind, activite, u, valeur);
}

void TLinkZemBold::SetModifDate(TTypeModif kind, TEventActivite* activite, const std::string& u, TDateTime value) {
    TValeurModif valeur;
    // The line's text is rounded to the minute here, whereas Date keeps the exact value; on the
    // object form it is ApplyObjet that rounds it.
    valeur.Texte = TexteDateModif(value);
    valeur.Date = value;
    Enregistre(kind, activite, u, valeur);
}

void TLinkZemBold::Enregistre(TTypeModif kind, TEventActivite* activite, const std::string& u,
                              const TValeurModif& valeur) {
    if (activite == nullptr) return;
    if (FormeAncienne()) WriteModifObjet(kind, *activite, valeur);
    else WriteModifLine(kind, *activite, u, valeur.Texte);
}

void TLinkZemBold::WriteModifLine(TTypeModif kind, TEventActivite& activite, const std::string& u,
                                  const std::string& texte) {
    // The stored text is read again first, so the index checks and the rewrite below work on its
    // current lines.
    ChargeLignes();
    const int count = static_cast<int>(lignesModif_.size());
    // A Tag outside the lines means the activity has no line to rewrite. With three lines present
    // a Tag of -1 becomes 3 and an empty line is added there.
    if (activite.Tag < 0 || activite.Tag >= count) {
        activite.Tag = count;
        lignesModif_.emplace_back();
    }
    const int tag = activite.Tag;
    std::string line = lignesModif_[static_cast<std::size_t>(tag)];
    if (line.empty()) line = LigneModif(activite.ID, kind, "");
    // Rewriting a line keeps its first eleven characters, hence its ID and kind, and replaces the
    // value only. The kind argument counts for a new line alone, so a caller recording another
    // kind must reset Tag first.
    line = line.substr(0, 11) + texte;
    // The history entry is made before the modification is applied, because its EventAvant fields
    // must show the activity as it was. It needs a user name, and the manual-rest flag is not
    // recorded.
    if (!u.empty() && kind != tmReposModifManuelle && kind != tmInconnu) {
        TModifActiviteNew& histoire = controlable_.GetrModifActiviteNew().AddNew();
        histoire.SetchaineModifTXT(line);
        histoire.SetDateModification(GetControleShell().Maintenant());
        histoire.SetUtilisateur(u);
        histoire.SetEventAvant_StartDateGMT(activite.GetstartDateGMT());
        histoire.SetEventAvant_EndDateGMT(activite.GetendDateGMT());
        histoire.SetEventAvant_TypeActivite(ActiviteTypeToLettre(activite.GetTypeActivite()));
        histoire.SetEventAvant_HorsChampsType(HorsChampsTexte(activite.GetTypeHorsChamps()));
        histoire.SetEventAvant_Equipage(activite.Equipage);
    }
    lignesModif_[static_cast<std::size_t>(tag)] = line;
    EcritLignes();
    // Passing false lets a change of start or end use the rest limits found earlier, as long as
    // Limites finds that they still fit.
    ApplyModif(tag, false);
    // The counter moves only if this was the next modification due. With 3 applied and Tag 5 it
    // stays at 3, so ApplyPendingModifs still replays 3, 4 and 5.
    if (tag == NbModifsAppliquees) ++NbModifsAppliquees;
}

// Kinds 6 to 8 are kept both as "O"/"N" and as the Boolean, so either reading replays them.
void TLinkZemBold::WriteModifObjet(TTypeModif kind, TEventActivite& activite, const TValeurModif& valeur) {
    auto& objets = controlable_.GetrModifActivite();
    if (activite.Tag < 0 || activite.Tag >= objets.Count()) {
        objets.AddNew();
        activite.Tag = objets.Count() - 1;
    }
    const int tag = activite.Tag;
    TModifActivite& objet = *objets.ToVector()[static_cast<std::size_t>(tag)];
    objet.SetTypeModif(std::string(1, static_cast<char>('0' + kind)));
    // The ID is set once, so rewriting an object leaves it attached to the activity it was first
    // recorded for.
    if (objet.GetID() == 0) objet.SetID(activite.ID);
    if (kind == tmDHDebut || kind == tmDuree) objet.SetValueDate(valeur.Date);
    else if (kind == tmReposLieu || kind == tmTypeHorsChamps) objet.SetValueString(std::to_string(valeur.Entier));
    else objet.SetValueString(valeur.Texte);
    if (kind >= tmReposEquipage && kind <= tmReposModifManuelle) objet.SetValueBoolean(valeur.Booleen);
    ApplyModif(tag, false);
    if (tag == NbModifsAppliquees) ++NbModifsAppliquees;
}

// ---- replay ----

void TLinkZemBold::ApplyPendingModifs() {
    // Replay follows the order of recording, since a later modification may concern an activity
    // that an earlier one has changed or created. The rest limits are searched anew for each.
    const int count = GetModifCount();
    for (int n = NbModifsAppliquees; n < count; ++n) ApplyModif(n, true);
    NbModifsAppliquees = count;
}

void TLinkZemBold::ReapplyModifs() {
    const ILienZemBoldShell& shell = GetLienZemBoldShell();
    // The destructor switches the Sablier off again even when the rebuild or the recalculation
    // throws.
    struct Sablier {
        const ILienZemBoldShell& Shell;
        explicit Sablier(const ILienZemBoldShell& s) : Shell(s) { Shell.Sablier(true); }
        ~Sablier() { Shell.Sablier(false); }
    } sablier(shell);
    // The selection is emptied before the rebuild because it refers to activities of the lists
    // being rebuilt. The counter then returns to zero so that every modification is replayed, and
    // the recalculation comes last to work on the modified activities.
    selectionActivite_->Clear();
    lectureManager_->Rebuild(true);
    NbModifsAppliquees = 0;
    ChargeLignes();
    ApplyPendingModifs();
    RecalcActivites();
}

void TLinkZemBold::ApplyModif(int n, bool limites) {
    if (lectureManager_->GetEventListCount() == 0) return;
    // Each modification fails on its own: a bad number or date is logged, and the loop in
    // ApplyPendingModifs goes on with the next.
    try {
        if (FormeAncienne()) ApplyObjet(n, limites);
        else ApplyLine(n, limites);
    } catch (const std::exception& error) {
        ZemDebugOutput("Modification " + std::to_string(n) + " non appliquee: " + error.what());
    }
}

void TLinkZemBold::ApplyLine(int n, bool limites) {
    if (n < 0 || n >= static_cast<int>(lignesModif_.size())) return;
    const std::string& line = lignesModif_[static_cast<std::size_t>(n)];
    if (line == kAnnulee) return;
    const TLigne ligne = Decode(line);
    // Lines carry no list index, so they concern the first merged list only.
    TEventActivite* activite = lectureManager_->GetEventList(0).FindActiviteByID(ligne.ID);
    if (activite == nullptr) {
        // When the activity no longer exists the line is marked and saved at once, so later
        // replays skip it even if an activity with that ID comes back.
        lignesModif_[static_cast<std::size_t>(n)] = kAnnulee;
        EcritLignes();
        return;
    }
    TValeurModif valeur;
    LitValeurLigne(ligne.Kind, ligne.Valeur, valeur.Texte, valeur.Entier, valeur.Date, valeur.Booleen);
    valeur.Lieu = true;
    Applique(n, *activite, ligne.Kind, valeur, limites);
}

void TLinkZemBold::ApplyObjet(int n, bool limites) {
    const std::vector<TModifActivite*> objets = controlable_.GetrModifActivite().ToVector();
    if (n < 0 || n >= static_cast<int>(objets.size())) return;
    TModifActivite& objet = *objets[static_cast<std::size_t>(n)];
    if (objet.GetModifAnnul()) return;
    const int index = objet.GetIndexMerge();
    TEventActivite* activite = index >= 0 && index < lectureManager_->GetEventListCount()
                                   ? lectureManager_->GetEventList(index).FindActiviteByID(objet.GetID())
                                   : nullptr;
    if (activite == nullptr) {
        // An object is cancelled by its flag, not removed, which keeps the positions of the
        // others.
        objet.SetModifAnnul(true);
        return;
    }
    const std::string type = objet.GetTypeModif();
    const TTypeModif kind = type.size() == 1 ? Kind(type[0]) : tmInconnu;
    TValeurModif valeur;
    valeur.Texte = objet.GetValueString();
    valeur.Entier = objet.GetValueInteger();
    if (kind == tmDHDebut || kind == tmDuree) {
        objet.SetValueDate(RoundToMinute(objet.GetValueDate()));
        valeur.Date = objet.GetValueDate();
    }
    // "O" and "N" in the text decide; the stored Boolean counts only when the text is something
    // else.
    valeur.Booleen = valeur.Texte == "O" || (valeur.Texte != "N" && objet.GetValueBoolean());
    // With no letter to read, the integer is taken directly as the rest type, and the handling of
    // the manual flag and the place is passed over.
    if (kind == tmReposType && valeur.Texte.empty()) {
        activite->SetReposType(static_cast<std::uint8_t>(valeur.Entier));
        return;
    }
    // Copies made by the engine live in the driver slot's list only.
    if (index != 0 && (kind == tmTypeActivite || kind == tmDHDebut || kind == tmDuree)) return;
    Applique(n, *activite, kind, valeur, limites);
}

void TLinkZemBold::Applique(int n, TEventActivite& activite, TTypeModif kind, const TValeurModif& valeur,
                            bool limites) {
    // Each modification owns three consecutive IDs: n for the copy of the activity, then one for
    // an adjusted rest and one for a created rest. Modification 4 has the base plus 12, 13 and 14,
    // and number 5 starts at 15. As they depend on n alone, a replay gives a created rest the same
    // ID, and later lines recorded against it still find it.
    const std::int32_t id = kBaseIDModif + 3 * n;
    switch (kind) {
    case tmReposType:
        if (valeur.Texte.empty()) break;
        activite.SetReposType(ReposType(valeur.Texte[0]));
        // A second letter 'M' also marks the rest as changed by hand: "HM" gives a weekly rest
        // with the flag set, while "HA" leaves the flag as it is.
        if (valeur.Texte.size() > 1 && valeur.Texte[1] == 'M') activite.SetReposModifManuelle(true);
        // A weekly rest from a line gets place 1 only if it has none, so a place already chosen is
        // kept.
        if (valeur.Lieu && activite.GetReposType() == kReposTypeHebdomadaire && activite.GetReposLieu() == 0)
            activite.SetReposLieu(1);
        break;
    case tmReposLieu: activite.SetReposLieu(static_cast<std::uint8_t>(valeur.Entier)); break;
    case tmTypeActivite: {
        // The activity type is changed on a copy, whereas the rest, crew and mark attributes are
        // set on the activity itself.
        TEventActivite* copie = Modifiable(&activite, id);
        copie->SetTypeActivite(LettreToActiviteType(valeur.Texte));
        ZemDebugOutput("Appli " + std::to_string(activite.ID));
        break;
    }
    case tmTypeHorsChamps: activite.SetTypeHorsChamps(static_cast<std::uint8_t>(valeur.Entier)); break;
    case tmDHDebut: ChangeDebut(n, &activite, valeur.Date, limites); break;
    // Despite the kind's name the value is a new end date, not a length of time.
    case tmDuree: ChangeFin(n, &activite, valeur.Date, limites); break;
    case tmReposEquipage: activite.SetReposEquipage(valeur.Booleen); break;
    case tmEquipage: activite.Equipage = valeur.Booleen; break;
    case tmReposModifManuelle: activite.SetReposModifManuelle(valeur.Booleen); break;
    default: break;
    }
}

// The modifiable copy of the activity; the selection follows it.
TEventActivite* TLinkZemBold::Modifiable(TEventActivite* activite, std::int32_t id) {
    TEventActivite* copie = lectureManager_->DuplicateForModif(activite, id);
    // DuplicateForModif can return the same activity, in which case there is nothing to replace in
    // the selection.
    if (copie != activite) selectionActivite_->ReplaceEvent(activite, copie);
    return copie;
}

// The rests around the activity. Limits asked for earlier stand unless recalcule, or unless
// they no longer fit this activity (another activity's, or rests since rebuilt away).
void TLinkZemBold::Limites(const TEventActivite& activite, bool recalcule) {
    TzemLectureManager& m = *lectureManager_;
    const TEventList& liste = m.GetEventList(0);
    // A remembered rest fits if it is still in the list, is the current version and touches the
    // activity exactly at this edge. Membership is tested first because a pointer to a
    // rebuilt-away rest must not be followed. Having no rest on that side is accepted.
    const auto tient = [&liste](const TEventActivite* repos, TDateTime bord, bool avant) {
        if (repos == nullptr) return true;
        if (liste.IndexOf(repos) < 0 || !repos->IsVersionCourante()) return false;
        return CompareDateTime(avant ? repos->GetendDateGMT() : repos->GetstartDateGMT(), bord) == 0;
    };
    const bool valides = m.DateDebutReposAvant > 0 &&
                         CompareDateTime(m.DateDebutReposAvant, activite.GetstartDateLocal()) <= 0 &&
                         CompareDateTime(m.DateFinReposApres, activite.GetendDateLocal()) >= 0 &&
                         tient(m.ReposAvant, activite.GetstartDateGMT(), true) &&
                         tient(m.ReposApres, activite.GetendDateGMT(), false);
    if (recalcule || !valides) m.FindReposEncadrant(activite);
}

// The start moves within the room left by the rest before. With a rest 06:00-08:00 and an activity
// 08:00-09:30, a start of 07:15 gives a rest until 07:15. A start of 05:00 is raised to 06:00 and
// the emptied rest disappears; one of 10:00 is lowered to 09:30, leaving the activity with no
// length.
void TLinkZemBold::ChangeDebut(int n, TEventActivite* activite, TDateTime debut, bool limites) {
    Limites(*activite, limites);
    TzemLectureManager& m = *lectureManager_;
    // Limit and rest are read from the manager before anything is copied or moved, so the steps
    // below work with the situation before the change.
    const TDateTime bas = m.DateDebutReposAvant;
    TEventActivite* repos = m.ReposAvant;
    if (debut < bas) debut = bas;
    const std::int32_t id = kBaseIDModif + 3 * n;
    activite = Modifiable(activite, id);
    if (CompareDateTime(activite->GetstartDateLocal(), debut) == 0) return;
    // The end is saved before the start moves and put back afterwards, so that only the start
    // changes.
    const TDateTime fin = activite->GetendDateGMT();
    if (CompareDateTime(DateLocalToGMT(debut), fin) > 0) debut = activite->GetendDateLocal();
    activite->SetstartDateLocal(debut);
    activite->SetendDateGMT(fin);
    // The period between the limit and the new start must stay covered: the existing rest is
    // stretched or shortened to it, and without one a rest is created, unless the period is empty.
    if (repos != nullptr) AjusteRepos(repos, id + 1, bas, activite->GetstartDateLocal());
    else if (CompareDateTime(activite->GetstartDateLocal(), bas) != 0)
        CreeRepos(*activite, id + 2, bas, activite->GetstartDateLocal());
    Reordonne();
}

// This mirrors ChangeDebut on the other side. With a rest 12:00-14:00 after the activity, an end
// of 12:45 leaves the rest 12:45-14:00 and an end of 11:30 extends it to 11:30-14:00. An end after
// 14:00 is cut to 14:00, and one before the activity's start is raised to that start.
void TLinkZemBold::ChangeFin(int n, TEventActivite* activite, TDateTime fin, bool limites) {
    Limites(*activite, limites);
    TzemLectureManager& m = *lectureManager_;
    const TDateTime haut = m.DateFinReposApres;
    TEventActivite* repos = m.ReposApres;
    if (fin > haut) fin = haut;
    const std::int32_t id = kBaseIDModif + 3 * n;
    activite = Modifiable(activite, id);
    if (CompareDateTime(activite->GetendDateLocal(), fin) == 0) return;
    if (CompareDateTime(DateLocalToGMT(fin), activite->GetstartDateGMT()) < 0) fin = activite->GetstartDateLocal();
    activite->SetendDateLocal(fin);
    if (repos != nullptr) AjusteRepos(repos, id + 1, activite->GetendDateLocal(), haut);
    else if (CompareDateTime(activite->GetendDateLocal(), haut) != 0)
        CreeRepos(*activite, id + 2, activite->GetendDateLocal(), haut);
    Reordonne();
}

// Moved starts keep the list in time order and the activities linked.
void TLinkZemBold::Reordonne() {
    TEventList& liste = lectureManager_->GetEventList(0);
    liste.Sort();
    // The links follow the order of the list, so they are renewed after the sort.
    liste.LinkActivites(-1);
}

// The rest's copy spans the local period; one left empty is taken out of the list.
TEventActivite* TLinkZemBold::AjusteRepos(TEventActivite* repos, std::int32_t id, TDateTime debutLocal,
                                          TDateTime finLocal) {
    repos = Modifiable(repos, id);
    repos->SetstartDateLocal(debutLocal);
    // The old duration is cleared between the two dates, so that it does not carry over into the
    // rest's new period.
    repos->duration = 0;
    repos->SetendDateLocal(finLocal);
    if (CompareDateTime(repos->GetstartDateGMT(), repos->GetendDateGMT()) != 0) return repos;
    // The selection must let go of the rest before the list that holds it does. The null result
    // tells the caller that no rest is left.
    selectionActivite_->Remove(repos);
    lectureManager_->GetEventList(0).Remove(repos);
    return nullptr;
}

void TLinkZemBold::CreeRepos(const TEventActivite& activite, std::int32_t id, TDateTime debutLocal,
                             TDateTime finLocal) {
    auto repos = TEventActivite::CreateLocal(atRepos, debutLocal, activite.EtatCarte, atRepos, false, 0,
                                             activite.Slot, "", "");
    repos->SetendDateLocal(finLocal);
    repos->ID = id;
    repos->SetEtatBrut(2);
    // The new rest takes the reading, slot and card state of the activity beside it. All this is
    // filled in before the list takes ownership, as the local pointer is empty after the move.
    repos->Lecture = activite.Lecture;
    lectureManager_->GetEventList(0).Add(std::move(repos));
}

// ---- descriptions ----

std::string TLinkZemBold::TexteValeur(TTypeModif kind, const std::string& valeur, TZoneModif zone) const {
    const ILienZemBoldShell& shell = GetLienZemBoldShell();
    const auto t = [&shell](TTexteModif texte) { return shell.Texte(texte); };
    switch (kind) {
    case tmReposType: {
        const char c = valeur.empty() ? 'X' : valeur[0];
        return t(c == 'J' ? TTexteModif::SrtJournalier : c == 'H' ? TTexteModif::SrtHebdomadaire : TTexteModif::SInconnu);
    }
    case tmReposLieu: {
        // Text that is not a number counts as 0 here and gives the unknown label, whereas
        // replaying the same line would throw.
        const std::int32_t lieu = StrToIntOrZero(valeur);
        return t(lieu == 1 ? TTexteModif::SrhltDomicile : lieu == 2 ? TTexteModif::SrhltDeplacement : TTexteModif::SInconnu);
    }
    case tmTypeActivite:
        switch (LettreToActiviteType(valeur)) {
        case atConduite: return t(TTexteModif::SConduite);
        case atRepos: return t(TTexteModif::SRepos);
        case atTravail: return t(TTexteModif::STravail);
        case atDispo: return t(TTexteModif::SDispo);
        case atMultiple: return t(TTexteModif::SMultiple);
        default: return t(TTexteModif::SInconnu);
        }
    case tmTypeHorsChamps: {
        const std::int32_t mark = StrToIntOrZero(valeur);
        static constexpr TTexteModif kMarques[] = {TTexteModif::ShcInconnu, TTexteModif::ShcHorsChamps,
                                                   TTexteModif::ShcFerryTrain, TTexteModif::ShcTrajetPrive,
                                                   TTexteModif::ShcActiviteFerryTrain};
        // The mark indexes the table above, so anything outside 0 to 4 is caught here and shown as
        // unknown.
        return mark >= 0 && mark <= 4 ? t(kMarques[mark]) : t(TTexteModif::ShcInconnu);
    }
    case tmDHDebut:
    case tmDuree:
        try {
            // A line holds local dates.
            const TDateTime date = DateLigne(valeur);
            return DateTimeText(zone == TZoneModif::UTC ? DateLocalToGMT(date) : date);
        } catch (const std::exception&) {
            // An unreadable date gives an empty text, so a list of modifications can still be
            // shown.
            return std::string();
        }
    default: return t(valeur == "O" ? TTexteModif::SOui : TTexteModif::SNon);
    }
}

namespace {

// The labels stand in the order of the kind numbers, 0 to 8, because the kind is used directly as
// index. A new kind needs its label at the same position.
constexpr TTexteModif kLabels[] = {TTexteModif::StmReposType,     TTexteModif::StmReposLieu,
                                   TTexteModif::StmTypeActivite,  TTexteModif::StmTypeHorsChamps,
                                   TTexteModif::StmDHDebut,       TTexteModif::StmDuree,
                                   TTexteModif::StmReposEquipage, TTexteModif::StmEquipage,
                                   TTexteModif::StmReposModifManuelle};

// On failure ligne keeps its former content, since the exception leaves Decode before the
// assignment.
bool DecodeSur(const std::string& line, TLigne& ligne) {
    try {
        ligne = Decode(line);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Describes a line by the activity as it now stands in the first list, with GMT dates. An unknown
// kind or an unreadable ID gives zero dates and an empty value. When the activity is not found the
// outputs are left untouched, so the caller should initialise them.
void TLinkZemBold::DescribeModifLine(const std::string& line, std::string& label, TDateTime& debut, TDateTime& fin,
                                     std::string& valeur) {
    const ILienZemBoldShell& shell = GetLienZemBoldShell();
    TLigne ligne;
    ligne.Kind = line.size() > 10 ? Kind(line[10]) : tmInconnu;
    if (ligne.Kind == tmInconnu) label = shell.Texte(TTexteModif::SInconnu);
    if (ligne.Kind == tmInconnu || !DecodeSur(line, ligne)) {
        debut = fin = 0;
        valeur.clear();
        return;
    }
    const TEventActivite* activite = lectureManager_->GetEventListCount() > 0
                                         ? lectureManager_->GetEventList(0).FindActiviteByID(ligne.ID)
                                         : nullptr;
    if (activite == nullptr) return;
    debut = activite->GetstartDateGMT();
    fin = activite->GetendDateGMT();
    label = shell.Texte(kLabels[ligne.Kind]);
    // An out-of-scope mark leaves valeur as the caller passed it.
    if (ligne.Kind != tmTypeHorsChamps) valeur = TexteValeur(ligne.Kind, ligne.Valeur);
}

// Works from the state saved in the history entry, not from the current activity, so it can still
// describe a change whose activity has since been modified again or removed. The two dates are
// expected in GMT.
void TLinkZemBold::DescribeModif(const std::string& line, bool equipageAvant, const std::string& horsChampsAvant,
                                 const std::string& typeActiviteAvant, TDateTime finAvant, TDateTime debutAvant,
                                 std::string& label, std::string& description, TZoneModif zone) {
    const ILienZemBoldShell& shell = GetLienZemBoldShell();
    label = shell.Texte(TTexteModif::SInconnu);
    description.clear();
    TLigne ligne;
    ligne.Kind = line.size() > 10 ? Kind(line[10]) : tmInconnu;
    if (ligne.Kind == tmInconnu || ligne.Kind == tmReposModifManuelle || !DecodeSur(line, ligne)) return;
    const auto texte = [zone](TDateTime gmt) { return DateTimeText(zone == TZoneModif::UTC ? gmt : DateGMTToLocal(gmt)); };
    const std::string avant = texte(debutAvant);
    const std::string apres = texte(finAvant);
    const std::string periode = " (" + avant + " - " + apres + ")";
    const std::string segment = " (" + shell.Texte(TTexteModif::SSegmentConcerne) + " : " + avant + " - " + apres + ")";
    const std::string fleche = " --> ";
    const std::string nouveau = TexteValeur(ligne.Kind, ligne.Valeur, zone);
    label = shell.Texte(kLabels[ligne.Kind]);
    switch (ligne.Kind) {
    case tmReposType:
    case tmReposLieu:
    case tmReposEquipage: description = nouveau + segment; break;
    case tmTypeActivite: description = TexteValeur(tmTypeActivite, typeActiviteAvant) + fleche + nouveau + periode; break;
    case tmTypeHorsChamps:
        // The stored name is turned into its number and then into text, because TexteValeur
        // expects the mark as it stands in a line.
        description = TexteValeur(tmTypeHorsChamps, std::to_string(StrToTypeHorsChamps(horsChampsAvant))) + fleche +
                      nouveau + periode;
        break;
    // A moved start shows just the old and new start: 08:00 moved to 07:15 reads as the first
    // date, the arrow and the second. No period follows, unlike the other changes shown with an
    // arrow apart from the end.
    case tmDHDebut: description = avant + fleche + nouveau; break;
    case tmDuree: description = apres + fleche + nouveau; break;
    case tmEquipage:
        description = shell.Texte(equipageAvant ? TTexteModif::SOui : TTexteModif::SNon) + fleche + nouveau + periode;
        break;
    default: break;
    }
}

}  // namespace karvelon
