#include "bench/GeneratedDownloads.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tacho/model/zemDates.h"
#include "tacho/download/testing/TestCertificates.h"

namespace karvelon::bench {

namespace {

namespace t = karvelon::testing;

const TDateTime kFirstDay = EncodeDate(2006, 11, 1);

const t::TTestCertificateChain& Chain() { return t::TTestCertificateChain::Get(); }

// Deterministic draws: the files are the same from run to run and machine to machine.
class TTirage {
public:
    explicit TTirage(std::uint32_t graine) : etat_(graine) {}
    // An integer from min to max, both included.
    int Entre(int min, int max) {
        etat_ = etat_ * 1664525u + 1013904223u;
        return min + static_cast<int>((etat_ >> 8) % static_cast<std::uint32_t>(max - min + 1));
    }

private:
    std::uint32_t etat_;
};

enum TCodeActivite { kRepos = 0, kDispo = 1, kTravail = 2, kConduite = 3 };

struct TPeriode {
    int debut;  // minute of the day
    int activite;
};

// A driver's day: the periods from midnight on, and the duty during which the card is inserted
// (none on a day of rest).
struct TJournee {
    std::vector<TPeriode> periodes;
    int debutService = 0;
    int finService = 0;
    bool Travaillee() const { return finService > debutService; }
    int MinutesDeConduite() const {
        int minutes = 0;
        for (std::size_t i = 0; i < periodes.size(); ++i)
            if (periodes[i].activite == kConduite)
                minutes += (i + 1 < periodes.size() ? periodes[i + 1].debut : 1440) - periodes[i].debut;
        return minutes;
    }
};

// A working day as a tachograph records it: a duty of 10 to 12 hours from early morning, driving
// in stints of a few minutes to half an hour between deliveries, short loading stops and waits,
// a 45-minute break after 4 hours of driving; rest before and after.
TJournee JourneeDeTravail(TTirage& tirage) {
    TJournee journee;
    journee.periodes.push_back({0, kRepos});
    int minute = journee.debutService = tirage.Entre(300, 420);
    const int fin = minute + tirage.Entre(600, 720);
    const auto ajoute = [&](int activite, int duree) {
        journee.periodes.push_back({minute, activite});
        minute += duree;
    };
    ajoute(kTravail, tirage.Entre(10, 20));  // checks before leaving
    int conduiteDepuisPause = 0;
    while (minute < fin - 30) {
        const int etape = tirage.Entre(3, 35);
        ajoute(kConduite, etape);
        conduiteDepuisPause += etape;
        if (conduiteDepuisPause >= 240) {
            ajoute(kRepos, 45);
            conduiteDepuisPause = 0;
            continue;
        }
        const int arret = tirage.Entre(0, 9);
        if (arret < 5)
            ajoute(kTravail, tirage.Entre(1, 3));  // a short stop
        else if (arret < 8)
            ajoute(kTravail, tirage.Entre(10, 40));  // a delivery
        else
            ajoute(kDispo, tirage.Entre(5, 20));  // waiting
    }
    ajoute(kTravail, tirage.Entre(10, 20));
    journee.finService = minute;
    journee.periodes.push_back({minute, kRepos});
    return journee;
}

// Five working days a week, two days of rest.
std::vector<TJournee> Journees(int nombre, std::uint32_t graine) {
    TTirage tirage(graine);
    std::vector<TJournee> journees;
    for (int d = 0; d < nombre; ++d)
        journees.push_back(d % 7 >= 5 ? TJournee{{{0, kRepos}}} : JourneeDeTravail(tirage));
    return journees;
}

// The activity changes of a slot; the card counts as inserted during the duty only.
std::vector<std::uint16_t> Changements(const TJournee& journee, int slot) {
    std::vector<std::uint16_t> changes;
    for (const TPeriode& p : journee.periodes) {
        const bool retiree = p.debut < journee.debutService || p.debut >= journee.finService;
        changes.push_back(t::ActivityChange(slot, false, retiree, p.activite, p.debut));
    }
    return changes;
}

// The co-driver slot of a vehicle unit with no card in it: available while the vehicle is out.
std::vector<std::uint16_t> ChangementsSansCarte(const TJournee& journee) {
    std::vector<std::uint16_t> changes{t::ActivityChange(1, false, true, kRepos, 0)};
    if (journee.Travaillee()) {
        changes.push_back(t::ActivityChange(1, false, true, kDispo, journee.debutService));
        changes.push_back(t::ActivityChange(1, false, true, kRepos, journee.finService));
    }
    return changes;
}

std::uint8_t PaysDuJour(int d) {
    static constexpr std::uint8_t kPays[] = {0x11, 0x11, 0x0D, 0x11, 0x01, 0x11, 0x1C};
    return kPays[d % 7];
}

TDateTime Minute(TDateTime jour, int minute) { return jour + minute / 1440.0; }

constexpr int kKmParHeure = 65;  // average speed over the driving time

t::ByteVector MakeDriverCard28Days() {
    t::CardFileContent contenu = t::TypicalCardContent(t::CardKind::Driver);
    contenu.caCertificate = Chain().CACertificate();
    contenu.cardCertificate = Chain().CardCertificate();
    contenu.signer = Chain().CardSigner();
    contenu.validityBegin = EncodeDate(2005, 1, 1);
    contenu.vehicleRecords = 84;
    contenu.placeRecords = 112;
    contenu.activity.days.clear();
    contenu.vehicles.clear();
    contenu.places.clear();
    const std::vector<TJournee> journees = Journees(28, 28);
    auto odometer = std::uint32_t{100000};
    for (int d = 0; d < 28; ++d) {
        const TJournee& journee = journees[static_cast<std::size_t>(d)];
        const TDateTime day = kFirstDay + d;
        const auto km = static_cast<std::uint32_t>(journee.MinutesDeConduite() * kKmParHeure / 60);
        t::CardDailyRecord record;
        record.date = day;
        record.presenceCounter = static_cast<std::uint16_t>(d + 1);
        record.distance = static_cast<std::uint16_t>(km);
        record.changes = Changements(journee, 0);
        contenu.activity.days.push_back(record);
        if (!journee.Travaillee())
            continue;
        const TDateTime debut = Minute(day, journee.debutService);
        const TDateTime fin = Minute(day, journee.finService);
        contenu.vehicles.push_back({odometer, odometer + km, debut, fin, 0x11, d / 7 % 2 ? "AB-123-CD" : "EF-456-GH",
                                    static_cast<std::uint16_t>(d + 1)});
        contenu.places.push_back({debut, 0, PaysDuJour(d), 0, odometer});
        contenu.places.push_back({fin, 1, PaysDuJour(d + 1), 0, odometer + km});
        odometer += km + 3;  // another driver's short move between the days
    }
    return t::MakeCardFile(contenu).Build();
}

t::VuTransferContent SignedVuContent(TDateTime download) {
    t::VuTransferContent contenu = t::TypicalVuContent(download);
    contenu.overview.memberStateCertificate = Chain().CACertificate();
    contenu.overview.vuCertificate = Chain().VUCertificate();
    contenu.signer = Chain().VUSigner();
    contenu.days.clear();
    return contenu;
}

// The card session of a working day, one of two drivers taking turns week by week.
t::VuCardIWRecord SessionDuJour(const TJournee& journee, TDateTime day, int d, std::uint32_t odometer, std::uint32_t km) {
    t::VuCardIWRecord card;
    if (d / 7 % 2 == 1) {
        card.surname = "MARTIN";
        card.firstNames = "PAUL";
        card.card.number = "1000000765432100";
    }
    card.insertion = Minute(day, journee.debutService);
    card.withdrawal = Minute(day, journee.finService);
    card.odometerAtInsertion = odometer;
    card.odometerAtWithdrawal = odometer + km;
    return card;
}

// One speed a second over a driving stint: up to a cruising speed and down to a stop at its end,
// a few km/h of swing on the way.
std::uint8_t VitesseEnEtape(int seconde, int dureeEtape, int croisiere, TTirage& tirage) {
    const int montee = seconde * 3 / 2;
    const int descente = (dureeEtape - 1 - seconde) * 2;
    const int vitesse = std::min({croisiere + tirage.Entre(-4, 4), montee, descente});
    return static_cast<std::uint8_t>(std::clamp(vitesse, 0, 120));
}

// The detailed speed of the last 24 hours of driving, one block a driving minute.
std::vector<t::VuSpeedBlock> VitessesDetaillees(const std::vector<TJournee>& journees) {
    struct TEtape {
        TDateTime debut;
        int minutes;
    };
    std::vector<TEtape> etapes;
    for (std::size_t d = 0; d < journees.size(); ++d) {
        const std::vector<TPeriode>& periodes = journees[d].periodes;
        for (std::size_t i = 0; i + 1 < periodes.size(); ++i)
            if (periodes[i].activite == kConduite)
                etapes.push_back({Minute(kFirstDay + static_cast<int>(d), periodes[i].debut),
                                  periodes[i + 1].debut - periodes[i].debut});
    }
    std::vector<t::VuSpeedBlock> blocs;
    TTirage tirage(1440);
    for (auto etape = etapes.rbegin(); etape != etapes.rend() && blocs.size() < 1440; ++etape) {
        const int croisiere = tirage.Entre(0, 2) == 0 ? tirage.Entre(30, 50) : tirage.Entre(70, 88);
        const int duree = etape->minutes * 60;
        for (int m = etape->minutes - 1; m >= 0 && blocs.size() < 1440; --m) {
            t::VuSpeedBlock bloc;
            bloc.begin = etape->debut + m / 1440.0;
            for (int s = 0; s < 60; ++s)
                bloc.speeds[static_cast<std::size_t>(s)] = VitesseEnEtape(m * 60 + s, duree, croisiere, tirage);
            blocs.push_back(bloc);
        }
    }
    std::reverse(blocs.begin(), blocs.end());
    return blocs;
}

t::ByteVector MakeVuDownload30Days() {
    t::VuTransferContent contenu = SignedVuContent(kFirstDay + 30 + 0.4);
    const std::vector<TJournee> journees = Journees(30, 30);
    auto odometer = std::uint32_t{100000};
    for (int d = 0; d < 30; ++d) {
        const TJournee& journee = journees[static_cast<std::size_t>(d)];
        t::VuActivityDay day;
        day.date = kFirstDay + d;
        day.odometerAtMidnight = odometer;
        day.changes = Changements(journee, 0);
        const std::vector<std::uint16_t> coDriver = ChangementsSansCarte(journee);
        day.changes.insert(day.changes.end(), coDriver.begin(), coDriver.end());
        if (journee.Travaillee()) {
            const auto km = static_cast<std::uint32_t>(journee.MinutesDeConduite() * kKmParHeure / 60);
            const t::VuCardIWRecord card = SessionDuJour(journee, day.date, d, odometer, km);
            day.cardRecords.push_back(card);
            day.places.push_back({card.card, {card.insertion, 0, PaysDuJour(d), 0, card.odometerAtInsertion}});
            day.places.push_back({card.card, {card.withdrawal, 1, PaysDuJour(d + 1), 0, card.odometerAtWithdrawal}});
            odometer += km;
        }
        contenu.days.push_back(day);
    }
    contenu.speed = VitessesDetaillees(journees);
    return t::MakeVuTransfer(contenu).Build();
}

// A regular working day of the year-long transfer: rest, driving and work alternating, ending
// with the daily rest.
std::vector<std::uint16_t> WorkingDay(int slot, bool cardNotInserted) {
    std::vector<std::uint16_t> changes;
    int minute = 0;
    for (int i = 0; i < 12; ++i) {
        changes.push_back(t::ActivityChange(slot, false, cardNotInserted, i == 0 ? 0 : 3 - i % 3,
                                            minute));
        minute += i == 0 ? 360 : 55;
    }
    changes.push_back(t::ActivityChange(slot, false, cardNotInserted, 0, minute));
    return changes;
}

// A card session of a day from one hour to another, its odometers.
t::VuCardIWRecord Session(TDateTime day, double from, double to, std::uint32_t odometerIn, std::uint32_t odometerOut) {
    t::VuCardIWRecord card;
    card.insertion = day + from / 24;
    card.withdrawal = day + to / 24;
    card.odometerAtInsertion = odometerIn;
    card.odometerAtWithdrawal = odometerOut;
    return card;
}

t::ByteVector MakeVuDownload365Days() {
    t::VuTransferContent contenu = SignedVuContent(kFirstDay + 365 + 0.4);
    contenu.speed->clear();
    for (int d = 0; d < 365; ++d) {
        t::VuActivityDay day;
        day.date = kFirstDay + d;
        day.odometerAtMidnight = static_cast<std::uint32_t>(100000 + 500 * d);
        const std::uint32_t jump = d % 7 == 0 ? 20 : 0;
        day.cardRecords = {Session(day.date, 6, 11, day.odometerAtMidnight, day.odometerAtMidnight + 200),
                           Session(day.date, 12, 18, day.odometerAtMidnight + 200 + jump, day.odometerAtMidnight + 450)};
        day.changes = WorkingDay(0, false);
        const auto coDriver = WorkingDay(1, true);
        day.changes.insert(day.changes.end(), coDriver.begin(), coDriver.end());
        contenu.days.push_back(day);
    }
    return t::MakeVuTransfer(contenu).Build();
}

}  // namespace

const testing::ByteVector& DriverCard28Days() {
    static const t::ByteVector bytes = MakeDriverCard28Days();
    return bytes;
}

const testing::ByteVector& VuDownload30Days() {
    static const t::ByteVector bytes = MakeVuDownload30Days();
    return bytes;
}

const testing::ByteVector& VuDownload365Days() {
    static const t::ByteVector bytes = MakeVuDownload365Days();
    return bytes;
}

}  // namespace karvelon::bench
