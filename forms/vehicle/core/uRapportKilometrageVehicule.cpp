/*
 * Builds the mileage reports from the vehicle's card sessions or from uses entered by hand, and
 * writes them as model rows. SessionsCarte and UsagesManuels read the event lists into plain
 * records; KilometrageSessions and KilometrageManuel sort them by GMT start and compare each
 * opening odometer value with the previous closing one. A difference becomes a jump row with a
 * group number, IDLigne, which the uses carry too. CreeLignesKilometrage joins both kinds of row
 * by that number, so the numbering in the builders and the lookup there must stay in step.
 */
#include "forms/vehicle/core/uRapportKilometrageVehicule.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "model/control/BusinessClassesControle.h"
#include "tacho/model/zemEventContext.h"
#include "tacho/model/zemEventFilters.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace {

// FindFirstOf and FindNextOf share the state in `recherche`, so one TFindEvent must serve the
// whole walk. The vector does not own the events it points to.
template <class E>
std::vector<E*> EvenementsPeriode(const TEventList& evenements, TDateTime debut, TDateTime fin) {
    std::vector<E*> trouves;
    TFindEvent recherche;
    const auto periode = std::make_shared<TZemEventFilterAcceptPeriod>(false, debut, fin);
    for (E* e = evenements.FindFirstOf<E>(recherche, periode); e != nullptr; e = evenements.FindNextOf<E>(recherche))
        trouves.push_back(e);
    return trouves;
}

// An activity without a reading, or whose reading has no specific infos, counts as not entered by
// hand, since dynamic_cast of null gives null.
bool SaisieManuelle(const TEventActivite& activite) {
    return activite.Lecture != nullptr &&
           dynamic_cast<const TsourceSpecificInfoSaisieManuelle*>(activite.Lecture->GetsourceSpecificInfos()) != nullptr;
}

const TSubContextKilometrage* ContexteVehicule(const IEventContext& contexte) {
    return dynamic_cast<const TSubContextKilometrage*>(
        contexte.FindSubContext(TID1BClass::Of<TID1BVehicule>(), TSubContextClass::Of<TSubContextKilometrage>()));
}

// The driving with an unknown or withdrawn card that overlaps the gap between two sessions: its
// whole durations and its number.
struct TConduiteSansCarte {
    TDateTime Duree = 0;
    std::int32_t Nombre = 0;
};
TConduiteSansCarte ConduiteSansCarte(const std::vector<TActiviteVehicule>& activites, const TSessionCarte& avant,
                                     const TSessionCarte& apres) {
    TConduiteSansCarte conduite;
    // The bounds are strict, so driving that only touches a session is left out, and the duration
    // is not cut to the gap: for a gap from 10:00 to 12:00, driving from 09:30 to 10:30 counts a
    // full hour.
    for (const TActiviteVehicule& a : activites)
        if (a.Type == atConduite && a.Incertaine && a.DebutLocal < apres.DebutLocal && a.FinLocal > avant.FinLocal) {
            conduite.Duree += a.Duree;
            ++conduite.Nombre;
        }
    return conduite;
}

template <class Ligne>
void TrieParDebut(std::vector<Ligne>& lignes) {
    std::stable_sort(lignes.begin(), lignes.end(), [](const Ligne& a, const Ligne& b) { return a.DebutGMT < b.DebutGMT; });
}

}  // namespace

std::vector<TSessionCarte> SessionsCarte(const TEventList& evenements, TDateTime debut, TDateTime fin) {
    std::vector<TSessionCarte> sessions;
    for (const TeventVuCardIWRecord* r : EvenementsPeriode<TeventVuCardIWRecord>(evenements, debut, fin))
        sessions.push_back({r->GetstartDateGMT(), r->GetendDateGMT(), r->GetstartDateLocal(), r->GetendDateLocal(),
                            r->vehicleOdometerValueAtInsertion, r->vehicleOdometerValueAtWithdrawal, r->holderSurname,
                            r->holderFirstNames});
    TrieParDebut(sessions);
    return sessions;
}

std::vector<TUsageManuel> UsagesManuels(const TEventList& evenements, TDateTime debut, TDateTime fin) {
    std::vector<TUsageManuel> usages;
    const IEventContext* precedent = nullptr;
    for (const TEventActivite* a : EvenementsPeriode<TEventActivite>(evenements, debut, fin)) {
        const IEventContext* contexte = a->GetContext().get();
        // Only neighbours are compared: contexts A, A, B, A give up to three uses. `precedent` is
        // set before the checks below, so a context turned down once is not tried again by the
        // next activity.
        if (contexte == precedent)
            continue;
        precedent = contexte;
        if (contexte == nullptr || !SaisieManuelle(*a))
            continue;
        const TSubContextKilometrage* vehicule = ContexteVehicule(*contexte);
        if (vehicule == nullptr || vehicule->GetIdentity() == nullptr)
            continue;
        // The use is added before the odometer values are looked at, so a vehicle without them can
        // still be listed by AjouteVehiculesManuels; KilometrageManuel passes such uses over
        // through AvecKms.
        TUsageManuel& usage = usages.emplace_back();
        usage.Vehicule = vehicule->GetIdentity()->GetLibelle();
        const TKilometrage* ancien = vehicule->GetEarliestKilometrage();
        const TKilometrage* recent = vehicule->GetLatestKilometrage();
        if (ancien != nullptr && recent != nullptr) {
            usage.AvecKms = true;
            usage.DebutGMT = ancien->Date;
            usage.KmsDebut = ancien->Valeur;
            usage.FinGMT = recent->Date;
            usage.KmsFin = recent->Valeur;
        }
    }
    return usages;
}

void AjouteVehiculesManuels(std::vector<std::string>& liste, const std::vector<TUsageManuel>& usages) {
    for (const TUsageManuel& usage : usages)
        if (std::find(liste.begin(), liste.end(), usage.Vehicule) == liste.end())
            liste.push_back(usage.Vehicule);
}

// In the mileage report the last row of Ecarts is an open group: a jump fills it and opens the
// next, and after the loop it becomes the total. For sessions 100-150, 150-200 and 230-260, the
// uses get groups 1, 1 and 2, row 1 holds the jump of 30 and row 2 the total. The anomaly report
// has no open row, and its first jump is numbered 2.
TRapportKilometrage KilometrageSessions(std::vector<TSessionCarte> sessions, const std::vector<TActiviteVehicule>& activites,
                                        bool anomalies) {
    TrieParDebut(sessions);
    TRapportKilometrage rapport;
    std::int32_t groupe = 1;
    if (!anomalies)
        rapport.Ecarts.push_back({.IDLigne = groupe});
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const TSessionCarte& session = sessions[i];
        if (i > 0 && session.KmsInsertion != sessions[i - 1].KmsRetrait) {
            const TSessionCarte& avant = sessions[i - 1];
            const std::int32_t ecart = session.KmsInsertion - avant.KmsRetrait;
            const TConduiteSansCarte conduite = ConduiteSansCarte(activites, avant, session);
            // This sum is signed: jumps of +30 and -10 give 20, where KilometrageManuel gives 40.
            rapport.SommeEcarts += ecart;
            rapport.TotalConduiteSC += conduite.Duree;
            rapport.TotalNbConduiteSC += conduite.Nombre;
            if (anomalies) {
                ++groupe;
                rapport.Ecarts.push_back({ecart, conduite.Duree, conduite.Nombre, groupe, false, avant.FinGMT, session.DebutGMT});
            } else {
                // `ferme` must be filled before the push_back below, which may move the rows and
                // leave the reference dangling.
                TEcartKilometrage& ferme = rapport.Ecarts.back();
                ferme.Ecart = ecart;
                ferme.ConduiteSC = conduite.Duree;
                ferme.NbConduiteSC = conduite.Nombre;
                rapport.Ecarts.push_back({.IDLigne = ++groupe});
            }
        }
        // Added once the jump is handled, so the session that follows a jump takes the new group.
        if (!anomalies)
            rapport.Usages.push_back({session.DebutGMT, session.FinGMT, session.KmsInsertion, session.KmsRetrait,
                                      session.Nom + " " + session.Prenoms, groupe});
    }
    if (!anomalies) {
        TEcartKilometrage& total = rapport.Ecarts.back();
        total.Total = true;
        total.Ecart = rapport.SommeEcarts;
        total.ConduiteSC = rapport.TotalConduiteSC;
        total.NbConduiteSC = rapport.TotalNbConduiteSC;
    }
    return rapport;
}

std::optional<TRapportKilometrage> KilometrageManuel(const std::vector<TConducteurManuel>& conducteurs,
                                                     const std::string& vehicule, bool anomalies) {
    if (vehicule.empty() || conducteurs.empty())
        return std::nullopt;
    // From here on a report is returned even when no use matches the vehicle; it then holds just a
    // zero total row, or no row for the anomalies.
    TRapportKilometrage rapport;
    for (const TConducteurManuel& conducteur : conducteurs)
        for (const TUsageManuel& usage : conducteur.Usages)
            if (usage.AvecKms && usage.Vehicule == vehicule)
                rapport.Usages.push_back({usage.DebutGMT, usage.FinGMT, usage.KmsDebut, usage.KmsFin,
                                          conducteur.Prenom + " " + conducteur.Nom, 0});
    TrieParDebut(rapport.Usages);
    std::int32_t groupe = 1;
    std::int32_t sauts = 0;
    for (std::size_t i = 0; i < rapport.Usages.size(); ++i) {
        TUsageKilometrage& usage = rapport.Usages[i];
        // The number is given before a jump raises `groupe`, so the use that follows a jump shares
        // that jump's number: uses 100-150, 150-200 and 230-260 all get 1, and the total row takes
        // 2.
        usage.IDLigne = groupe;
        const std::int32_t ecart = i > 0 ? usage.KmsDebut - rapport.Usages[i - 1].KmsFin : 0;
        if (ecart == 0)
            continue;
        TEcartKilometrage& saut = rapport.Ecarts.emplace_back();
        saut.Ecart = ecart;
        saut.IDLigne = groupe;
        if (anomalies) {
            saut.DebutGMT = rapport.Usages[i - 1].FinGMT;
            saut.FinGMT = usage.DebutGMT;
        }
        rapport.SommeEcarts += std::abs(ecart);
        ++sauts;
        ++groupe;
    }
    // The total row carries the number of jumps in NbConduiteSC, as this source looks up no
    // driving without card.
    if (!anomalies)
        rapport.Ecarts.push_back({.Ecart = rapport.SommeEcarts, .NbConduiteSC = sauts, .IDLigne = groupe, .Total = true});
    return rapport;
}

void SupprimeLignesKilometrage(TModelSpace& espace) {
    for (TRapportKilometrageVehicule* ligne : espace.AllInstances<TRapportKilometrageVehicule>())
        ligne->Delete();
    for (TRapportKilometrageVehiculeEcart* ligne : espace.AllInstances<TRapportKilometrageVehiculeEcart>())
        ligne->Delete();
}

void CreeLignesKilometrage(TModelSpace& espace, const TRapportKilometrage& rapport, const std::string& total) {
    SupprimeLignesKilometrage(espace);
    std::vector<TRapportKilometrageVehiculeEcart*> ecarts;
    // The jump rows are created first because the uses are linked to them further down.
    for (const TEcartKilometrage& ecart : rapport.Ecarts) {
        auto& ligne = espace.Create<TRapportKilometrageVehiculeEcart>();
        ligne.SetEcart(ecart.Ecart);
        ligne.SetConduiteSC(ecart.ConduiteSC);
        ligne.SetNbConduiteSC(ecart.NbConduiteSC);
        ligne.SetIDLigne(ecart.IDLigne);
        ligne.SetTotal(ecart.Total ? total : std::string());
        ligne.SetStartDateGMT(ecart.DebutGMT);
        ligne.SetEndDateGMT(ecart.FinGMT);
        ecarts.push_back(&ligne);
    }
    for (const TUsageKilometrage& usage : rapport.Usages) {
        auto& ligne = espace.Create<TRapportKilometrageVehicule>();
        ligne.SetStartDateGMT(usage.DebutGMT);
        ligne.SetEndDateGMT(usage.FinGMT);
        ligne.SetStartKms(usage.KmsDebut);
        ligne.SetEndKms(usage.KmsFin);
        ligne.SetIntitule(usage.Intitule);
        ligne.SetIDLigne(usage.IDLigne);
        // A number without a jump row leaves the use unlinked, as can happen in the anomaly report
        // of uses entered by hand, which has no total row to close the numbering.
        const auto groupe = std::find_if(ecarts.begin(), ecarts.end(), [&](TRapportKilometrageVehiculeEcart* e) {
            return e->GetIDLigne() == usage.IDLigne;
        });
        if (groupe != ecarts.end())
            ligne.SetrEcart(*groupe);
    }
}

}  // namespace karvelon
