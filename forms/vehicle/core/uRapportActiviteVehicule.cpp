/*
 * Turns the activities of the vehicle's two slots into one record a day, groups these into weeks
 * and writes the result as model rows. ActivitesVehicule first copies the events into plain
 * records, so the calculation needs no model. ConstruitRapportActiviteVehicule fills a day table,
 * with durations from both slots and distance from slot 0 only, and derives the weeks from it.
 * Weeks refer to days by index, so the order of Jours must not change before
 * CreeLignesRapportActiviteVehicule has read it.
 */
#include "forms/vehicle/core/uRapportActiviteVehicule.h"

#include <algorithm>

#include "model/control/BusinessClassesControle.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {

namespace {

bool Nulle(TDateTime duree) { return CompareDateTime(duree, 0) == 0; }

// The days of [premier, dernier] and the columns of each slot filled by one walk of the activities.
class TJoursPeriode {
public:
    // Both bounds are whole days and both are included, so the day premier + n sits at index n,
    // which Jour relies on.
    TJoursPeriode(TDateTime premier, TDateTime dernier) : premier_(premier), dernier_(dernier) {
        for (TDateTime jour = premier; jour <= dernier; jour += 1)
            jours_.push_back({.DateJour = jour});
    }

    // The part of each activity inside each day of the period, as the list's period sum takes it.
    void AjouteDurees(const std::vector<TActiviteVehicule>& activites, bool equipier) {
        for (const TActiviteVehicule& a : activites) {
            TDateTime TJourVehicule::* colonne = Colonne(a.Type, equipier);
            if (colonne == nullptr)
                continue;
            // Starting no earlier than premier_ keeps the index from going negative, and stopping
            // before FinLocal leaves out the next day when an activity ends at midnight. From
            // 22:00 to 02:00, each of the two days gets 2 hours.
            for (TDateTime jour = std::max(DateOf(a.DebutLocal), premier_); jour <= dernier_ && jour < a.FinLocal; jour += 1)
                Jour(jour).*colonne += OverlapDuration(jour, jour + 1, a.DebutLocal, a.FinLocal);
        }
    }

    void AjouteKms(const std::vector<TActiviteVehicule>& activites) {
        // The distance is shared over all the days touched before the period is applied, so the
        // part of a day outside it is dropped and not moved to the days inside.
        for (const TActiviteVehicule& a : activites)
            for (const TPartKms& part : RepartitionKms(a))
                if (part.Jour >= premier_ && part.Jour <= dernier_)
                    Jour(part.Jour).Kms += part.Kms;
    }

    std::vector<TJourVehicule> Jours() && { return std::move(jours_); }

private:
    // Gives the column of a type for the slot, or null when the report has none; driving in the
    // second slot is left out.
    static TDateTime TJourVehicule::* Colonne(TActiviteType type, bool equipier) {
        switch (type) {
            case atConduite: return equipier ? nullptr : &TJourVehicule::Conduite;
            case atTravail: return equipier ? &TJourVehicule::TravailEquipier : &TJourVehicule::Travail;
            case atDispo: return equipier ? &TJourVehicule::DispoEquipier : &TJourVehicule::Dispo;
            default: return nullptr;
        }
    }

    TJourVehicule& Jour(TDateTime jour) { return jours_[static_cast<std::size_t>(jour - premier_)]; }

    TDateTime premier_;
    TDateTime dernier_;
    std::vector<TJourVehicule> jours_;
};

bool AvecActivite(const TJourVehicule& j) {
    return !Nulle(j.Conduite) || !Nulle(j.Travail) || !Nulle(j.Dispo) || !Nulle(j.TravailEquipier) ||
           !Nulle(j.DispoEquipier) || j.Kms != 0;
}

}  // namespace

std::vector<TActiviteVehicule> ActivitesVehicule(const TEventList& evenements) {
    std::vector<TActiviteVehicule> activites;
    for (const TEventActivite* a : evenements.ActivitesDuSlot(-1))
        if (a->IsVersionCourante())
            activites.push_back(
                {a->GetTypeActivite(), a->GetstartDateLocal(), a->GetendDateLocal(), a->GetKms(), a->IsIncertaine(),
                 a->duration});
    return activites;
}

std::vector<TPartKms> RepartitionKms(const TActiviteVehicule& a) {
    if (a.Kms == 0)
        return {};
    std::vector<std::pair<TDateTime, TDateTime>> parts;  // day, time in it
    for (TDateTime jour = DateOf(a.DebutLocal); jour < a.FinLocal; jour += 1)
        if (const TDateTime temps = OverlapDuration(jour, jour + 1, a.DebutLocal, a.FinLocal); !Nulle(temps))
            parts.emplace_back(jour, temps);
    // Leaving here also keeps the division by `duree` below away from zero.
    if (parts.empty())
        return {{DateOf(a.DebutLocal), a.Kms}};
    const TDateTime duree = a.FinLocal - a.DebutLocal;
    std::vector<TPartKms> kms;
    std::int64_t reparti = 0;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        // An activity of 100 km from 22:00 on day 1 to 04:00 on day 3 lasts 30 hours: day 1 gets
        // 100 * 2/30, rounded to 7, day 2 gets 80 and day 3 the remaining 13, so rounding does not
        // change the total.
        const auto part = static_cast<std::int32_t>(DelphiRound(a.Kms * (parts[i].second / duree)));
        kms.push_back({parts[i].first, part});
        reparti += part;
    }
    kms.push_back({parts.back().first, static_cast<std::int32_t>(a.Kms - reparti)});
    return kms;
}

std::optional<TRapportActiviteVehicule> ConstruitRapportActiviteVehicule(const std::vector<TActiviteVehicule>& slot0,
                                                                         const std::vector<TActiviteVehicule>& slot1,
                                                                         TDateTime debutPeriode, TDateTime finPeriode) {
    const TDateTime premier = DateOf(debutPeriode);
    const TDateTime dernier = DateOf(finPeriode);
    if (dernier < premier)
        return std::nullopt;
    TJoursPeriode periode(premier, dernier);
    periode.AjouteDurees(slot0, false);
    periode.AjouteDurees(slot1, true);
    periode.AjouteKms(slot0);
    TRapportActiviteVehicule rapport;
    rapport.Jours = std::move(periode).Jours();
    const bool actif = std::any_of(rapport.Jours.begin(), rapport.Jours.end(), AvecActivite);
    // With activity from Monday to Sunday in a week of key 100, the weeks run from 99 to 101;
    // without activity, from 100 to 101. A period ending on the Monday of week 101 also stops at
    // 101.
    const std::int32_t premiere = CleSemaine(premier) - (actif ? 1 : 0);
    const std::int32_t derniere = CleSemaine(dernier) + (DayOfWeekIso(dernier) == 1 ? 0 : 1);
    std::vector<std::pair<std::int32_t, TDateTime>> cles;
    for (const TJourVehicule& jour : rapport.Jours)
        cles.emplace_back(CleSemaine(jour.DateJour), jour.Conduite);
    rapport.Semaines = SemainesRapport(cles, premiere, derniere);
    return rapport;
}

void SupprimeLignesRapportActiviteVehicule(TVehicule& vehicule) {
    // Index 0 is read again each time, so the loops end only because Delete takes the row out of
    // its relation. The days go before the week that leads to them.
    while (vehicule.GetrSemaine().Count() > 0) {
        TRapportActiviteVehiculeSemaine* semaine = vehicule.GetrSemaine()[0];
        while (semaine->GetrJour().Count() > 0)
            semaine->GetrJour()[0]->Delete();
        semaine->Delete();
    }
}

void CreeLignesRapportActiviteVehicule(TVehicule& vehicule, const TRapportActiviteVehicule& rapport) {
    // The old rows go first, as the new ones join the same relation and would be deleted with
    // them.
    SupprimeLignesRapportActiviteVehicule(vehicule);
    TModelSpace& espace = vehicule.Space();
    for (const TSemaineVehicule& semaine : rapport.Semaines) {
        auto& ligneSemaine = espace.Create<TRapportActiviteVehiculeSemaine>();
        ligneSemaine.SetNumeroSemaine(semaine.NumeroSemaine);
        ligneSemaine.SetConduiteSur2Semaines(semaine.ConduiteSur2Semaines);
        ligneSemaine.SetrVehicule(&vehicule);
        for (const std::size_t i : semaine.Jours) {
            const TJourVehicule& jour = rapport.Jours[i];
            auto& ligne = espace.Create<TRapportActiviteVehiculeJour>();
            ligne.SetDateJour(jour.DateJour);
            ligne.SetConduite(jour.Conduite);
            ligne.SetTravail(jour.Travail);
            ligne.SetDispo(jour.Dispo);
            ligne.SetTravailEquipier(jour.TravailEquipier);
            ligne.SetDispoEquipier(jour.DispoEquipier);
            ligne.SetKms(jour.Kms);
            ligne.SetrSemaine(&ligneSemaine);
        }
    }
}

}  // namespace karvelon
