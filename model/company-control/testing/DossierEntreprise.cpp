/*
 * Turns short descriptions into the bytes of driver cards and vehicle-unit transfers, and into the
 * text of the metadata files beside them. Both binary writers start from typical content, empty
 * the lists that would bring in sample records, fill them from the description and let the
 * tachograph writer build the bytes. They encode activity through the same helper, so one
 * JourActivite can describe a day on the card and in the unit. The metadata functions only join
 * text with CR LF line ends.
 */
#include "model/company-control/testing/DossierEntreprise.h"

#include <algorithm>
#include <cmath>

namespace karvelon::testing {

namespace {

// The card-absent flag applies to the whole day, since it is set on each change. The changes keep
// the order of the description.
std::vector<std::uint16_t> Changements(const JourActivite& jour, bool carteAbsente) {
    std::vector<std::uint16_t> mots;
    for (const auto& [activite, minute] : jour.Changements)
        mots.push_back(ActivityChange(0, false, carteAbsente, activite, minute));
    return mots;
}

// The nation and number are those CarteConducteur writes on the card itself, which lets an
// insertion in a unit be matched with the holder's file.
FullCardNumber NumeroCarte(const TitulaireCarte& titulaire) { return {1, titulaire.Nation, titulaire.Carte}; }

}  // namespace

ByteVector CarteConducteur(const TitulaireCarte& titulaire, const std::vector<JourActivite>& jours,
                           const std::vector<VehiculeUtilise>& vehicules) {
    CardFileContent content = TypicalCardContent(CardKind::Driver);
    content.surname = titulaire.Nom;
    content.firstNames = titulaire.Prenoms;
    content.cardNumber = titulaire.Carte;
    content.issuingNation = titulaire.Nation;
    content.birthDate = titulaire.Naissance;
    // The typical content may carry samples in these lists; emptied, the card holds just what the
    // caller described.
    content.events.clear();
    content.faults.clear();
    content.places.clear();
    content.specificConditions.clear();
    content.activity.days.clear();
    // The counter starts at 1 and rises by one for each day written.
    std::uint16_t compteur = 1;
    for (const JourActivite& jour : jours) {
        CardDailyRecord record;
        record.date = jour.Date;
        record.presenceCounter = compteur++;
        // SansCarte is ignored here: it describes the slot of a vehicle unit, not a card.
        record.changes = Changements(jour, false);
        content.activity.days.push_back(record);
    }
    content.vehicles.clear();
    // At least four record places are declared, even with fewer vehicles: one vehicle gives 4, six
    // give 6. The explicit type is needed because 4 and size() differ in type.
    content.vehicleRecords = static_cast<std::uint16_t>(std::max<std::size_t>(4, vehicules.size()));
    for (const VehiculeUtilise& vehicule : vehicules)
        content.vehicles.push_back({1000, 2000, vehicule.Debut, vehicule.Fin, vehicule.Nation, vehicule.Immatriculation, 1});
    return MakeCardFile(content).Build();
}

ByteVector TransfertVehicule(const std::string& immatriculation, TDateTime telechargement,
                             const std::vector<JourActivite>& jours, const std::vector<InsertionCarte>& insertions) {
    VuTransferContent content = TypicalVuContent(telechargement);
    content.overview.registration = immatriculation;
    // The period starts with the first day given, so the days have to be passed in date order.
    // Without days it starts at the download.
    content.overview.downloadablePeriodBegin = jours.empty() ? telechargement : jours.front().Date;
    content.overview.controls.clear();
    content.eventsFaults->faults.clear();
    content.days.clear();
    // Each day adds 300 km: the second starts at 100300. A withdrawal is put 200 km after
    // midnight, so it stays below the next day's reading.
    std::uint32_t odometre = 100000;
    for (const JourActivite& jour : jours) {
        VuActivityDay day;
        day.date = jour.Date;
        day.odometerAtMidnight = odometre;
        odometre += 300;
        day.changes = Changements(jour, jour.SansCarte);
        // Slot 1 gets a single change at minute 0, with no card and activity 0, which lasts all
        // day.
        day.changes.push_back(ActivityChange(1, false, true, 0, 0));
        for (const InsertionCarte& insertion : insertions) {
            // The whole part of a TDateTime is the day. An insertion that starts on a day not in
            // the list is written nowhere, and one that runs past midnight is written once.
            if (std::floor(insertion.Insertion) != jour.Date) continue;
            VuCardIWRecord record;
            record.surname = insertion.Titulaire.Nom;
            record.firstNames = insertion.Titulaire.Prenoms;
            record.card = NumeroCarte(insertion.Titulaire);
            record.insertion = insertion.Insertion;
            record.withdrawal = insertion.Retrait;
            record.slot = static_cast<std::uint8_t>(insertion.Slot);
            record.odometerAtInsertion = day.odometerAtMidnight;
            record.odometerAtWithdrawal = day.odometerAtMidnight + 200;
            day.cardRecords.push_back(record);
        }
        content.days.push_back(day);
    }
    return MakeVuTransfer(content).Build();
}

std::vector<JourActivite> JoursTypiques(TDateTime premier, int count) {
    std::vector<JourActivite> jours;
    // A day is 1 in TDateTime, so adding i gives consecutive dates. A count of zero or less gives
    // an empty list.
    for (int i = 0; i < count; ++i)
        jours.push_back({premier + i, {{0, 0}, {3, 360}, {2, 720}, {3, 780}, {0, 1020}}, false});
    return jours;
}

namespace {

std::string Deux(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string DriverMetadata(const TitulaireCarte& titulaire, int id) {
    // The array runs year, month, day but the text is day first: {1970, 5, 17} becomes 17/05/1970.
    const auto& [annee, mois, jour] = titulaire.Naissance;
    return "[DRIVER]\r\nForename=" + titulaire.Prenoms + "\r\nLastname=" + titulaire.Nom + "\r\nDateofBirth=" +
           Deux(jour) + "/" + Deux(mois) + "/" + std::to_string(annee) + "\r\nid=" + std::to_string(id) + "\r\n";
}

std::string VehicleMetadata(const std::string& immatriculation, const std::string& pays, int id) {
    return "[VEHICLE]\r\nRegNb=" + immatriculation +
           "\r\nVehicleType=Gods\r\nTransportType=Ja - Mot betalning\r\nCountry=" + pays + "\r\nid=" +
           std::to_string(id) + "\r\n";
}

std::string DiskMetadata(const std::string& date, const std::vector<std::pair<std::string, std::string>>& contextes) {
    std::string texte = "[DOCUMENT-TACHOGRAPH_SHEET]\r\nStartDate=" + date + "\r\nNote=note\r\nCommentsFromOperator=ok\r\n";
    // Sections are numbered from 1, and the odometer follows the number: the first context starts
    // at 1000, the second at 2000.
    int k = 0;
    for (const auto& [immatriculation, heure] : contextes) {
        ++k;
        texte += "[CONTEXT_DIALOG-" + std::to_string(k) + "]\r\nRegNb=" + immatriculation + "\r\nTime=" + heure +
                 "\r\nKmStart=" + std::to_string(1000 * k) + "\r\n";
    }
    return texte;
}

}  // namespace karvelon::testing
