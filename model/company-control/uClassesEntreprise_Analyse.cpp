// The analysis of a company control: listing the support folders, reading new files, grouping
// them by controlable, choosing the files of the period, loading their readings, and working out
// the periods of other parties, their coverage and the periods without activity.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "model/company-control/uArchivableMetadata.h"
#include "model/company-control/uClassesEntreprise.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/model/zemSelectionLectures.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// Threshold in minutes, 1200: a rest of exactly 20 hours already counts as a period without
// activity.
constexpr int kMinutesReposLong = 20 * 60;
// Turns a duration held in days into minutes: 0.5 day * 1440 = 720.
constexpr double kMinutesParJour = 1440.0;

// Both ends are inclusive, so two ranges sharing just one instant overlap. Callers that need a
// real length must check it after clipping, as AddPeriodeSansActivite does.
bool PeriodesSeChevauchent(TDateTime debut1, TDateTime fin1, TDateTime debut2, TDateTime fin2) {
    return debut1 <= fin2 && debut2 <= fin1;
}

// Looks at the last path component alone, lowercased, so a folder called "disk_x" does not make
// its files discs.
bool IsNomDisque(const std::string& fileName) {
    return LowerAscii(std::filesystem::path(fileName).filename().string()).starts_with("disk_");
}

// Progress text such as "label - 3/12"; callers pass a numero counted from 1.
std::string Compteur(const std::string& texte, std::size_t numero, std::size_t count) {
    return texte + " - " + std::to_string(numero) + "/" + std::to_string(count);
}

// Splits on white space and lowercases. A hyphenated name stays one word, so "Jean-Paul" shares
// nothing with "Jean".
std::vector<std::string> Prenoms(const std::string& prenoms) {
    std::vector<std::string> noms;
    std::istringstream stream(prenoms);
    for (std::string nom; stream >> nom;) noms.push_back(LowerAscii(nom));
    return noms;
}

// One shared word is enough, in whatever position: "Anna Maria" matches "Maria". When either side
// is empty the answer is false, so a driver without first names matches nobody.
bool PrenomCommun(const std::string& a, const std::string& b) {
    const std::vector<std::string> noms = Prenoms(b);
    for (const std::string& nom : Prenoms(a))
        if (std::find(noms.begin(), noms.end(), nom) != noms.end()) return true;
    return false;
}

// All three criteria must hold, and the birth dates must be exactly equal; there is no tolerance
// as in the coverage check.
bool MemeConducteur(const std::string& nom, const std::string& prenoms, TDateTime naissance,
                    const TID1BConducteur& identite) {
    return LowerAscii(nom) == LowerAscii(identite.DriverNom()) && PrenomCommun(prenoms, identite.DriverPrenom()) &&
           naissance == identite.BirthDate();
}

// Returns nullptr for a controlable that is not a driver, has no identity, or has an identity of
// another class, so callers need a single null test.
const TID1BConducteur* IdentiteConducteur(const TControlableEntreprise& controlable) {
    if (controlable.GetTypeProprietaire() != tpConducteur) return nullptr;
    return dynamic_cast<const TID1BConducteur*>(controlable.Identite.Get());
}

const TID1BVehicule* IdentiteVehicule(const TControlableEntreprise& controlable) {
    if (controlable.GetTypeProprietaire() != tpVehicule) return nullptr;
    return dynamic_cast<const TID1BVehicule*>(controlable.Identite.Get());
}

// Zero means "no number". Without the early return, a search for 0 would hit the first identity
// that has no number either.
TControlableEntreprise* FindByIdOption7(const TControlableEntrepriseList& list, std::int32_t id) {
    if (id == 0) return nullptr;
    for (TControlableEntreprise* controlable : list)
        if (const TID1B* identite = controlable->Identite.Get(); identite != nullptr && identite->IdOption7() == id)
            return controlable;
    return nullptr;
}

// The kinds, nation and texts of archived vehicle metadata, onto a vehicle controlable.
void AppliqueMetadataVehicule(TControlableEntreprise& controlable, const TArchivableMetadata& metadata) {
    // The cast yields nullptr for a missing or non-vehicle identity. The identity fields are then
    // skipped, while the texts and the owner type below are still set on the controlable.
    if (auto* identite = dynamic_cast<TID1BVehicule*>(controlable.Identite.Get())) {
        identite->SetTypeActivite(TypeTransportSuedois(metadata.VehicleType));
        identite->SetModeFonctionnement(ModeTransportSuedois(metadata.TransportType));
        // Only a Swedish archive names the nation; another keeps the one read from the files, so
        // that the vehicle is found again under the nation the drivers' cards record.
        if (IsPaysSuede(metadata.Country)) identite->SetVehicleRegistrationNation(kNationSuede);
    }
    // A non-empty TransportType also tells ControlableDuFichier that it need not look for metadata
    // beside the vehicle's next file.
    controlable.TransportType = metadata.TransportType;
    controlable.VehicleType = metadata.VehicleType;
    controlable.SetTypeProprietaire(tpVehicule);
}

// Picks the events of one class in list order. The pointers are borrowed from the list, so they
// must not be kept beyond a rebuild of the reading manager.
template <class Event>
std::vector<const Event*> EventsOf(const TEventList& list) {
    std::vector<const Event*> events;
    for (int i = 0; i < list.GetCount(); ++i)
        if (const auto* event = dynamic_cast<const Event*>(list.GetItem(i))) events.push_back(event);
    return events;
}

// Keeps the current-version activities that meet the range, with their own unclipped times;
// clipping is left to AddPeriodeSansActivite.
std::vector<const TEventActivite*> ActivitesCourantes(const TEventList& list, TDateTime debut, TDateTime fin) {
    std::vector<const TEventActivite*> activites;
    for (const TEventActivite* activite : EventsOf<TEventActivite>(list))
        if (activite->IsVersionCourante() &&
            PeriodesSeChevauchent(activite->GetstartDateLocal(), activite->GetendDateLocal(), debut, fin))
            activites.push_back(activite);
    return activites;
}

// Each run of consecutive events naming the same holder that meets [debut, fin]: ajoute gets its
// first event, the start of that event and the end of the run's last one (local).
template <class Event, class Holder, class Ajoute>
void PeriodesDesTitulaires(const std::vector<const Event*>& events, Holder* (Event::*titulaire)() const,
                           TDateTime debut, TDateTime fin, Ajoute ajoute) {
    // Events without a holder share the empty key, so neighbours of that sort merge into one run
    // instead of being dropped.
    const auto cle = [titulaire](const Event& event) {
        const Holder* holder = (event.*titulaire)();
        return holder != nullptr ? holder->GetIdentifiant() : std::string();
    };
    // A run is stored as its first and last event. Only neighbours are joined: holders A, A, B, A
    // give three runs, A, B and A, so a holder who comes back gets a second period.
    std::vector<std::pair<const Event*, const Event*>> runs;
    for (const Event* event : events) {
        if (!runs.empty() && cle(*runs.back().second) == cle(*event)) runs.back().second = event;
        else runs.emplace_back(event, event);
    }
    // The overlap is tested on the whole run, after merging. A run that began before debut is
    // therefore kept with its true start, which ComputePeriodesAutreControlable clips later.
    for (const auto& [premier, dernier] : runs) {
        const TDateTime start = premier->GetstartDateLocal(), end = dernier->GetendDateLocal();
        if (PeriodesSeChevauchent(start, end, debut, fin)) ajoute(*premier, start, end);
    }
}

}  // namespace

// ---- coverage ----

TEtatAutreControlable CouverturePeriode(TDateTime debut, TDateTime fin, TAutreControlableList& intervalles) {
    // The gap still to cover is [s, e], and intervals eat it from both ends. For the period 8-18
    // with 6-10, 12-20 and 9-13: the first moves s to 10, the second moves e to 12, the third
    // moves s to 13 and e to 9. As e is now before s, the result is eacOK.
    TEtatAutreControlable etat = eacPeriodeNonCouverte;
    TDateTime s = debut, e = fin;
    // Each further pass needs an interval newly marked as used, and used ones are skipped, so the
    // loop ends after at most one pass per interval plus a last one without change.
    for (bool change = true; change;) {
        change = false;
        for (TAutreControlable& intervalle : intervalles) {
            if (intervalle.Utilise) continue;
            // Within a millisecond, so that equal instants computed two ways compare equal.
            const TDateTime a = intervalle.Debut, b = intervalle.Fin;
            // An interval covering the whole gap meets this test and the next one, which makes the
            // ends cross: for 10-12 and the interval 8-14, s becomes 14 and e becomes 8.
            if (CompareDateTime(a, s) <= 0 && CompareDateTime(b, s) > 0) s = b, change = true;
            if (CompareDateTime(a, e) < 0 && CompareDateTime(b, e) >= 0) e = a, change = true;
            if (CompareDateTime(a, s) < 0 && CompareDateTime(b, e) > 0) s = b, e = a, change = true;
            // The scan restarts from the first interval because a moved end can make a skipped one
            // useful. For 8-18 with 12-15 then 8-12, 12-15 is first strictly inside and skipped;
            // 8-12 moves s to 12, and then 12-15 moves it to 15. The rest, 15-18, stays open, so
            // the state is partial.
            if (change) {
                intervalle.Utilise = true;
                etat = eacPeriodeCouvertePartiellement;
                break;
            }
        }
    }
    // Closing the gap outranks the partial state. A period of zero length is eacOK even without
    // intervals, since both ends are equal from the start.
    return CompareDateTime(e, s) <= 0 ? eacOK : etat;
}

// Depends on the other parties' file selection, so it must run again over all controlables
// whenever one file's selection changes, not just over the owner of that file.
void TDataControleEntreprise::CheckPeriodesAutreControlable() {
    for (TControlableEntreprise* controlable : Controlables) {
        for (TPeriodeAutreControlable* periode : controlable->PeriodesAutreControlable) {
            // A period without identity finds nothing and ends up as eacControlableInconnu as
            // well.
            const TControlableEntreprise* autre = Controlables.FindByIdentity(periode->Identite.Get());
            if (autre == nullptr) {
                periode->SetEtatAutreControlable(eacControlableInconnu);
                continue;
            }
            // The first state given to a fresh period also becomes its EtatInitial, which
            // ToggleIgnore restores. Setting this one first makes it eacPeriodeNonCouverte for a
            // known party, whatever the coverage computed below.
            periode->SetEtatAutreControlable(eacPeriodeNonCouverte);
            TAutreControlableList intervalles;
            // Files that are not ticked cover nothing, which is why ticking a file can change the
            // state of other controlables' periods.
            for (const TFichier1B* fichier : autre->Fichiers)
                if (fichier->isSelected) intervalles.push_back({fichier->StartPeriode, fichier->EndPeriode, false});
            periode->SetEtatAutreControlable(
                CouverturePeriode(periode->StartPeriode, periode->EndPeriode, intervalles));
        }
    }
}

// ---- matching ----

bool TDataControleEntreprise::MatchIdentite(const TID1B& identity, const TControlableEntreprise& controlable) {
    // The class of the identity decides the comparison, and the helper returns nullptr for a
    // controlable of the other kind, so a driver is not compared with a vehicle.
    if (const auto* conducteur = dynamic_cast<const TID1BConducteur*>(&identity)) {
        const TID1BConducteur* autre = IdentiteConducteur(controlable);
        return autre != nullptr &&
               MemeConducteur(conducteur->DriverNom(), conducteur->DriverPrenom(), conducteur->BirthDate(), *autre);
    }
    if (const auto* vehicule = dynamic_cast<const TID1BVehicule*>(&identity)) {
        const TID1BVehicule* autre = IdentiteVehicule(controlable);
        return autre != nullptr &&
               IsSameNom(vehicule->VehicleRegistrationNumber(), autre->VehicleRegistrationNumber());
    }
    return false;
}

bool TDataControleEntreprise::MatchMetadata(const TArchivableMetadata& metadata,
                                            const TControlableEntreprise& controlable) {
    // A birth date of 0 means the text gave no valid date. It must be rejected here, or it would
    // equal the 0 of an identity whose birth date is not known.
    if (metadata.EstConducteur) {
        const TDateTime naissance = StrToDateMetadata(metadata.DateofBirth);
        const TID1BConducteur* identite = IdentiteConducteur(controlable);
        return naissance != 0 && identite != nullptr &&
               MemeConducteur(metadata.Lastname, metadata.Forename, naissance, *identite);
    }
    const TID1BVehicule* identite = IdentiteVehicule(controlable);
    return identite != nullptr && IsSameNom(metadata.RegNb, identite->VehicleRegistrationNumber());
}

// ---- the analysis ----

void TDataControleEntreprise::Progress(const std::string& text) {
    // Does nothing when the data object is not in a control's space.
    if (Controle() != nullptr) Controle()->DoProgress(this, text);
}

// The steps build on each other: records are read, then grouped by controlable, then completed
// from metadata, and only then selected and computed. Moving one forward makes it work on
// incomplete lists.
void TDataControleEntreprise::AnalyseFichiers() {
    TControleEntreprise* controle = Controle();
    if (controle == nullptr) throw EZEMException("Données du contrôle entreprise sans espace");
    Progress(controle->GetLibelle("SAnalyseF1B"));
    if (controle->PaysSet) RetireFichiersDisparus();
    // Collected while listing but applied after the files are grouped, so that metadata first
    // finds the controlables those files made and creates one only when none matches.
    std::vector<std::string> metadata;
    LitNouveauxFichiers(metadata);
    AffecteNouveauxFichiers();
    for (const std::string& fileName : metadata) AppliqueMetadata(fileName);
    SortControlables(Controlables);
    SelectionneFichiers();
    CalculePeriodes();
    // The flags are cleared last because CalculePeriodes reads Modifie several times to decide
    // which controlables to reload and recompute.
    for (TFichier1B* fichier : Fichiers) fichier->Nouveau = fichier->Modifie = false;
    controle->RetireInaccessibles();
}

void TDataControleEntreprise::RetireFichiersDisparus() {
    // Runs backwards so that a deletion does not shift the indices still to be visited.
    for (int i = Fichiers.GetCount() - 1; i >= 0; --i) {
        std::error_code error;
        if (!std::filesystem::exists(Fichiers.GetItem(i)->FileName, error)) Fichiers.Delete(i);
    }
}

void TDataControleEntreprise::LitNouveauxFichiers(std::vector<std::string>& metadata) {
    std::vector<std::string> names;
    for (const TSupportFichiers* support : Supports) support->ListFiles(names);
    // Discs go to the end, keeping the order otherwise. They are then assigned after the other new
    // files, and ControlableDuDisque can match them to drivers those files introduced.
    std::stable_partition(names.begin(), names.end(), [](const std::string& name) { return !IsNomDisque(name); });
    for (const std::string& name : names) {
        if (IsDriverMetadata(name) || IsVehicleMetadata(name)) {
            metadata.push_back(name);
            continue;
        }
        // Known files are recognised by name without folder, so the same name in two folders gives
        // one record, the first listed. Images get no record of their own.
        if (IsFichierJpeg(name) || Fichiers.FindByFileName(name) != nullptr) continue;
        LitNouveauFichier(name);
    }
}

void TDataControleEntreprise::LitNouveauFichier(const std::string& name) {
    // The record joins the space only once read: a file that can't be read leaves nothing.
    TObjectSerializableSpace& space = *OwnerSpace();
    // The record knows the space from the start but is owned by this pointer until it is accepted,
    // so an early return frees it.
    std::unique_ptr<TFichier1B> fichier =
        IsDiskMetadata(name) ? std::make_unique<TDiskSheet>(&space) : std::make_unique<TFichier1B>(&space);
    fichier->FileName = name;
    // A raised error becomes esfError, so files that raise and files that report a bad structure
    // leave by the same return below. Having no record, such a file is tried again at the next
    // analysis.
    try {
        fichier->Lire();
    } catch (const std::exception& error) {
        ZemDebugOutput("Contrôle entreprise, fichier illisible : " + name + " : " + error.what());
        fichier->EtatStructureFichier = esfError;
    }
    fichier->Nouveau = fichier->Modifie = true;
    if (fichier->EtatStructureFichier != esfOk) return;
    // Taken before the move, which empties the unique_ptr; the list needs the plain pointer
    // because it links without owning.
    TFichier1B* record = fichier.get();
    space.AddObject(std::move(fichier));
    Fichiers.Add(record);
}

// Looks up by holder number first, then by comparing identities, and creates a controlable last.
// The new one has no owner type yet; AffecteNouveauxFichiers sets it from the file.
TControlableEntreprise* TDataControleEntreprise::ControlableDuDisque(const TFichier1B& disque) {
    TID1B* identite = disque.Identite.Get();
    TControlableEntreprise* controlable = FindByIdOption7(Controlables, disque.idOwnerOption7);
    if (controlable == nullptr && identite != nullptr)
        for (TControlableEntreprise* candidat : Controlables)
            if (MatchIdentite(*identite, *candidat)) {
                controlable = candidat;
                break;
            }
    if (controlable == nullptr) {
        controlable = OwnerSpace()->Create<TControlableEntreprise>();
        controlable->Identite.Set(identite);
        Controlables.Add(controlable);
    }
    // Copies the number onto the controlable's identity so that later discs or metadata with that
    // number find it directly, without comparing names.
    if (identite != nullptr && identite->IdOption7() != 0 && controlable->Identite.Get() != nullptr)
        controlable->Identite.Get()->SetIdOption7(identite->IdOption7());
    return controlable;
}

TControlableEntreprise* TDataControleEntreprise::ControlableDuFichier(const TFichier1B& fichier) {
    TControlableEntreprise* controlable = Controlables.FindOrCreate(fichier.Identite.Get());
    // While a vehicle has no transport text, metadata beside the file is tried for it. Driver
    // metadata found there is ignored.
    if (controlable->GetTypeProprietaire() == tpVehicule && controlable->TransportType.empty()) {
        TArchivableMetadata metadata;
        if (LoadArchivableMetadata(fichier.FileName, metadata) && !metadata.EstConducteur)
            AppliqueMetadataVehicule(*controlable, metadata);
    }
    return controlable;
}

void TDataControleEntreprise::AffecteNouveauxFichiers() {
    // Gathered before the loop so that the progress text can show the total, for example "2/7".
    std::vector<TFichier1B*> nouveaux;
    for (TFichier1B* fichier : Fichiers)
        if (fichier->Nouveau && fichier->EtatStructureFichier == esfOk) nouveaux.push_back(fichier);
    const std::string texte = Controle()->GetLibelle("SAnalyseF1B");
    for (std::size_t i = 0; i < nouveaux.size(); ++i) {
        TFichier1B& fichier = *nouveaux[i];
        TControlableEntreprise* controlable =
            fichier.IsDisque() ? ControlableDuDisque(fichier) : ControlableDuFichier(fichier);
        controlable->Fichiers.Add(&fichier);
        // Must be set before the periods are computed: ComputePeriodesAutreControlable and
        // RecalculeSansActivite choose their work by this type and add nothing for an unknown one.
        controlable->SetTypeProprietaire(fichier.TypeProprietaire);
        Progress(Compteur(texte, i + 1, nouveaux.size()));
    }
}

// Metadata that cannot be loaded is skipped silently. Otherwise the number decides first, then the
// names or registration, as for discs.
void TDataControleEntreprise::AppliqueMetadata(const std::string& fileName) {
    TArchivableMetadata metadata;
    if (!LoadArchivableMetadata(fileName, metadata)) return;
    TControlableEntreprise* controlable = FindByIdOption7(Controlables, metadata.Id);
    if (controlable == nullptr)
        for (TControlableEntreprise* candidat : Controlables)
            if (MatchMetadata(metadata, *candidat)) {
                controlable = candidat;
                break;
            }
    // Nothing matched, so the metadata alone makes a controlable; it is listed even though it has
    // no file.
    if (controlable == nullptr) {
        NouveauControlable(metadata);
        return;
    }
    // An Id that is not positive leaves the number already stored untouched.
    if (metadata.Id > 0 && controlable->Identite.Get() != nullptr) controlable->Identite.Get()->SetIdOption7(metadata.Id);
    // Guards against a number shared across kinds: driver metadata must not put vehicle texts on a
    // vehicle, nor turn a driver into a vehicle.
    if (controlable->GetTypeProprietaire() == tpVehicule && !metadata.EstConducteur)
        AppliqueMetadataVehicule(*controlable, metadata);
}

// The space owns both new objects; the controlable and the list link to them.
TControlableEntreprise& TDataControleEntreprise::NouveauControlable(const TArchivableMetadata& metadata) {
    TObjectSerializableSpace& space = *OwnerSpace();
    auto* controlable = space.Create<TControlableEntreprise>();
    TID1B* identite = nullptr;
    if (metadata.EstConducteur) {
        auto* conducteur = space.Create<TID1BConducteur>();
        conducteur->SetDriverPrenom(metadata.Forename);
        conducteur->SetDriverNom(metadata.Lastname);
        // An invalid date is stored as 0, and MatchMetadata will then not recognise this driver by
        // name; its number remains the way to find it.
        conducteur->SetBirthDate(StrToDateMetadata(metadata.DateofBirth));
        identite = conducteur;
        controlable->SetTypeProprietaire(tpConducteur);
    } else {
        auto* vehicule = space.Create<TID1BVehicule>();
        vehicule->SetVehicleRegistrationNumber(metadata.RegNb);
        identite = vehicule;
    }
    identite->SetIdOption7(metadata.Id);
    controlable->Identite.Set(identite);
    // Comes after the identity is linked, because it writes the activity, mode and nation through
    // that link. It also sets the vehicle owner type, as the driver branch did above.
    if (!metadata.EstConducteur) AppliqueMetadataVehicule(*controlable, metadata);
    Controlables.Add(controlable);
    return *controlable;
}

void TDataControleEntreprise::SelectionneFichiers() {
    const TControleEntreprise& controle = *Controle();
    for (TControlableEntreprise* controlable : Controlables) {
        // Filled in the order of Fichiers, so that an index chosen below addresses the same file
        // in both lists.
        std::vector<TFichierPeriode> periodes;
        for (const TFichier1B* fichier : controlable->Fichiers)
            periodes.push_back({fichier->StartPeriode, fichier->EndPeriode, fichier->IsDisque()});
        TIntegerList choisis;
        SelectLecturesForPeriod(periodes, choisis, controle.DebutPeriode, controle.GetFinPeriodeJour());
        // Only the chosen files are touched; the others keep the tick they had.
        for (int i = 0; i < choisis.GetCount(); ++i) {
            const int index = choisis.GetItem(i);
            if (index < 0 || index >= controlable->Fichiers.GetCount()) continue;
            TFichier1B* fichier = controlable->Fichiers.GetItem(index);
            // A disc image already read into the current control stays unticked, the same rule by
            // which CocheFichier refuses it.
            fichier->isSelected = fichier->GetEtat() != 4;
        }
    }
}

// Works in full passes over the controlables: readings first, then the periods of other parties,
// then coverage, then periods without activity.
void TDataControleEntreprise::CalculePeriodes() {
    const TControleEntreprise& controle = *Controle();
    const std::size_t count = static_cast<std::size_t>(Controlables.GetCount());
    const std::string step1 = controle.GetLibelle("SPDAS1"), step2 = controle.GetLibelle("SPDAS2");
    Progress(step1);
    std::size_t numero = 0;
    for (TControlableEntreprise* controlable : Controlables) {
        controlable->LoadLectures(controle.Analyseur, controle.SourceFichier);
        Progress(Compteur(step1, ++numero, count));
    }
    Progress(step2);
    numero = 0;
    for (TControlableEntreprise* controlable : Controlables) {
        if (controlable->HasModifiedFile()) RecalculeAutres(*controlable);
        Progress(Compteur(step2, ++numero, count));
    }
    // Covers unmodified controlables too, since a new file of one vehicle can cover a period of a
    // driver whose own files did not change.
    CheckPeriodesAutreControlable();
    // Limited to modified controlables because the recomputation replaces the period objects and
    // would lose the Ok the user gave to the others.
    for (TControlableEntreprise* controlable : Controlables)
        if (controlable->HasModifiedFile()) controlable->RecalculeSansActivite();
}

// Clearing only unlinks the old periods; they stay in the space until RetireInaccessibles, which
// both callers' paths reach afterwards.
void TDataControleEntreprise::RecalculeAutres(TControlableEntreprise& controlable) {
    const TControleEntreprise& controle = *Controle();
    controlable.PeriodesAutreControlable.Clear();
    controlable.ComputePeriodesAutreControlable(controle.DebutPeriode, controle.FinPeriode,
                                                controle.GetFinPeriodeJour());
}

bool TDataControleEntreprise::CocheFichier(TFichier1B& fichier, bool selected) {
    if (fichier.GetEtat() == 4) return false;
    fichier.isSelected = selected;
    // Makes HasModifiedFile true, without which LoadLectures would keep the old merge. It is not
    // reset here, so later ticks rebuild as well.
    fichier.Modifie = true;
    // Does not stop at the first hit: every controlable that links the file is reloaded and
    // recomputed.
    for (TControlableEntreprise* controlable : Controlables) {
        if (controlable->Fichiers.IndexOf(&fichier) < 0) continue;
        const TControleEntreprise& controle = *Controle();
        controlable->LoadLectures(controle.Analyseur, controle.SourceFichier);
        RecalculeAutres(*controlable);
        controlable->RecalculeSansActivite();
    }
    CheckPeriodesAutreControlable();
    Controle()->RetireInaccessibles();  // the periods replaced, and their identities
    return true;
}

// ---- one controlable ----

void TControlableEntreprise::LoadLectures(TzemAnalyse* analyseur, TzemSource1bFile* source) {
    if (HasModifiedFile()) {
        // A fresh manager is built because unticked files must drop out of the merge. Event
        // pointers obtained from the previous one are invalid from here on.
        lectureManager_ = std::make_unique<TzemLectureManager>();
        for (TFichier1B* fichier : Fichiers) {
            if (!fichier->isSelected) continue;
            // Lu keeps a file from being read twice: one unticked and ticked again reuses its
            // reading.
            if (!fichier->Lu) fichier->Analyse(analyseur, source);
            // Lecture can still be null after Analyse, which does nothing without analyser or
            // source. The record's unique_ptr keeps owning the reading, so the manager must not
            // outlive it.
            if (fichier->Lecture) lectureManager_->AddLecture(fichier->Lecture.get(), false);
        }
    }
    lectureManager_->Rebuild(true);
}

// Stores the dates as given; clipping to the controlled period is done by
// ComputePeriodesAutreControlable once all are added.
TPeriodeAutreControlable& TControlableEntreprise::AddPeriode(TDateTime debut, TDateTime fin, TID1B* identite) {
    auto* periode = OwnerSpace()->Create<TPeriodeAutreControlable>();
    periode->StartPeriode = debut;
    periode->EndPeriode = fin;
    periode->Identite.Set(identite);
    PeriodesAutreControlable.Add(periode);
    return *periode;
}

void TControlableEntreprise::AddPeriodesVehiculesUtilises(TDateTime debut, TDateTime finJour) {
    const auto utilises = EventsOf<TEventVehicleUsed>(lectureManager_->GetEventList(0));
    PeriodesDesTitulaires(utilises, &TEventVehicleUsed::GetID1Bvehicule, debut, finJour,
                          [this](const TEventVehicleUsed& premier, TDateTime start, TDateTime end) {
                              // The identity is copied into the space because the event belongs to
                              // the transient readings, whereas the period is saved. If the run
                              // has no vehicle identity, the period gets an empty one.
                              auto* vehicule = OwnerSpace()->Create<TID1BVehicule>();
                              if (const TID1BVehicule* lu = premier.GetID1Bvehicule()) {
                                  vehicule->SetVehicleRegistrationNation(lu->VehicleRegistrationNation());
                                  vehicule->SetVehicleRegistrationNumber(lu->VehicleRegistrationNumber());
                              }
                              AddPeriode(start, end, vehicule);
                          });
}

void TControlableEntreprise::AddPeriodesConducteursSlot(int slot, TDateTime debut, TDateTime finJour) {
    std::vector<const TeventVuCardIWRecord*> records;
    for (const TeventVuCardIWRecord* record : EventsOf<TeventVuCardIWRecord>(lectureManager_->GetEventList(slot)))
        if (record->cardSlotNumber == slot) records.push_back(record);
    PeriodesDesTitulaires(records, &TeventVuCardIWRecord::GetID1BConducteur, debut, finJour,
                          [this, slot](const TeventVuCardIWRecord& premier, TDateTime start, TDateTime end) {
                              auto* conducteur = OwnerSpace()->Create<TID1BConducteur>();
                              if (const TID1BConducteur* lu = premier.GetID1BConducteur()) {
                                  conducteur->SetCardIssuingMemberState(lu->CardIssuingMemberState());
                                  conducteur->SetDriverPrenom(lu->DriverPrenom());
                                  conducteur->SetDriverNom(lu->DriverNom());
                                  conducteur->SetCardNumberConducteur(lu->CardNumberConducteur());
                              }
                              TPeriodeAutreControlable& periode = AddPeriode(start, end, conducteur);
                              periode.Slot = slot;
                              // Surname and first names come from the first record of the run,
                              // even if later records spell them differently.
                              periode.IntituleAutre = premier.holderSurname + " " + premier.holderFirstNames;
                          });
}

void TControlableEntreprise::ComputePeriodesAutreControlable(TDateTime debut, TDateTime fin, TDateTime finJour) {
    (void)fin;  // the controlled period runs to the end of its last day
    if (OwnerSpace() == nullptr) return;
    // One event list is expected for a driver; a vehicle has one per card slot, of which at most
    // the first two are used.
    const int listes = lectureManager_->GetEventListCount();
    if (GetTypeProprietaire() == tpConducteur && listes == 1) {
        AddPeriodesVehiculesUtilises(debut, finJour);
    } else if (GetTypeProprietaire() == tpVehicule) {
        for (int slot = 0; slot < std::min(listes, 2); ++slot) AddPeriodesConducteursSlot(slot, debut, finJour);
    }
    // Clipping comes after the runs are merged. With a control from day 5 to day 30, a run from
    // day 3 to day 8 becomes 5 to 8.
    for (TPeriodeAutreControlable* periode : PeriodesAutreControlable) {
        periode->StartPeriode = std::max(periode->StartPeriode, debut);
        periode->EndPeriode = std::min(periode->EndPeriode, finJour);
    }
}

void TControlableEntreprise::AddPeriodeSansActivite(TDateTime debut, TDateTime fin, TTypeProprietaire type,
                                                    TDateTime periodeDebut, TDateTime periodeFin) {
    // A period that only touches the controlled one is nothing once clipped.
    const TDateTime start = std::max(debut, periodeDebut), end = std::min(fin, periodeFin);
    if (CompareDateTime(end, start) <= 0) return;
    auto* periode = OwnerSpace()->Create<TPeriodeSansActivite>();
    periode->StartPeriode = start;
    periode->EndPeriode = end;
    periode->TypeProprietaire = type;
    PeriodesSansActivite.Add(periode);
}

void TControlableEntreprise::AddPeriodesSansActiviteConducteur(TDateTime debut, TDateTime finJour) {
    if (OwnerSpace() == nullptr || lectureManager_->GetEventListCount() != 1) return;
    for (const TEventActivite* activite : ActivitesCourantes(lectureManager_->GetEventList(0), debut, finJour)) {
        // Rounded to whole minutes because the duration is a fraction of a day: 20 hours is
        // 0.8333..., and the product could fall just under 1200 and miss the threshold.
        const long minutes = std::lround(activite->duration * kMinutesParJour);
        // The threshold applies to the whole rest, not to its clipped part: a 30-hour rest with 3
        // hours inside the controlled period is recorded as those 3 hours.
        if (activite->GetTypeActivite() == atRepos && minutes >= kMinutesReposLong)
            AddPeriodeSansActivite(activite->GetstartDateLocal(), activite->GetendDateLocal(), tpConducteur, debut,
                                   finJour);
    }
}

void TControlableEntreprise::AddPeriodesSansActiviteVehicule(TDateTime debut, TDateTime finJour) {
    if (OwnerSpace() == nullptr || lectureManager_->GetEventListCount() < 2) return;
    // A run is a stretch of uncertain activities, bounded by its first and last driving. Uncertain
    // driving 8-9, uncertain rest 9-10 and uncertain driving 10-11 give one period, 8-11.
    const TEventActivite* premiere = nullptr;  // first and last driving of the current run
    const TEventActivite* derniere = nullptr;
    const auto fermeRun = [&] {
        // A stretch without driving leaves premiere null and records nothing.
        if (premiere != nullptr)
            AddPeriodeSansActivite(premiere->GetstartDateLocal(), derniere->GetendDateLocal(), tpVehicule, debut,
                                   finJour);
        premiere = derniere = nullptr;
    };
    for (const TEventActivite* activite : ActivitesCourantes(lectureManager_->GetEventList(0), debut, finJour)) {
        // A certain activity of whatever type ends the run, so driving before and after it gives
        // two periods.
        if (!activite->IsIncertaine()) {
            fermeRun();
            continue;
        }
        // Other uncertain activities neither end the run nor extend it, so rest after the last
        // driving is not counted.
        if (activite->GetTypeActivite() != atConduite) continue;
        if (premiere == nullptr) premiere = activite;
        derniere = activite;
    }
    // Closes a run still open when the activities end; without this call it would be lost.
    fermeRun();
}

void TControlableEntreprise::RecalculeSansActivite() {
    const TControleEntreprise* controle = Controle();
    if (controle == nullptr) return;
    // The new periods start with Ok false, so confirmations the user gave are discarded. For an
    // unknown owner type the list stays empty.
    PeriodesSansActivite.Clear();
    if (GetTypeProprietaire() == tpConducteur)
        AddPeriodesSansActiviteConducteur(controle->DebutPeriode, controle->GetFinPeriodeJour());
    else if (GetTypeProprietaire() == tpVehicule)
        AddPeriodesSansActiviteVehicule(controle->DebutPeriode, controle->GetFinPeriodeJour());
}

}  // namespace karvelon
