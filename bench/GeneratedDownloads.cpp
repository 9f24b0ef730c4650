#include "bench/GeneratedDownloads.h"

#include <cstdint>
#include <vector>

#include "tacho/model/zemDates.h"
#include "tacho/download/testing/TestCertificates.h"

namespace karvelon::bench {

namespace {

namespace t = karvelon::testing;

const TDateTime kFirstDay = EncodeDate(2006, 11, 1);

const t::TTestCertificateChain& Chain() { return t::TTestCertificateChain::Get(); }

// A working day: rest, driving and work alternating, ending with the daily rest.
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
    for (int d = 0; d < 28; ++d) {
        const TDateTime day = kFirstDay + d;
        t::CardDailyRecord record;
        record.date = day;
        record.changes = WorkingDay(0, false);
        contenu.activity.days.push_back(record);
        const auto odometer = static_cast<std::uint32_t>(100000 + 500 * d);
        contenu.vehicles.push_back({odometer, odometer + 450, day + 0.25, day + 0.75, 0x11,
                                    d % 2 ? "AB-123-CD" : "EF-456-GH", 1});
        contenu.places.push_back({day + 0.25, 0, 0x11, 0, odometer});
        contenu.places.push_back({day + 0.75, 1, 0x11, 0, odometer + 450});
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

t::ByteVector MakeVuDownload30Days() {
    t::VuTransferContent contenu = SignedVuContent(kFirstDay + 30 + 0.4);
    for (int d = 0; d < 30; ++d) {
        t::VuActivityDay day;
        day.date = kFirstDay + d;
        day.odometerAtMidnight = static_cast<std::uint32_t>(100000 + 500 * d);
        t::VuCardIWRecord card;
        card.insertion = day.date + 0.25;
        card.withdrawal = day.date + 0.75;
        card.odometerAtInsertion = day.odometerAtMidnight;
        card.odometerAtWithdrawal = day.odometerAtMidnight + 450;
        day.cardRecords.push_back(card);
        day.changes = WorkingDay(0, false);
        const auto coDriver = WorkingDay(1, true);
        day.changes.insert(day.changes.end(), coDriver.begin(), coDriver.end());
        day.places.push_back({card.card, {card.insertion, 0, 0x11, 0, card.odometerAtInsertion}});
        day.places.push_back({card.card, {card.withdrawal, 1, 0x11, 0, card.odometerAtWithdrawal}});
        contenu.days.push_back(day);
    }
    // A day of detailed speed: one block per minute.
    contenu.speed->clear();
    for (int m = 0; m < 1440; ++m) {
        t::VuSpeedBlock block;
        block.begin = kFirstDay + 29 + m / 1440.0;
        for (std::size_t s = 0; s < block.speeds.size(); ++s)
            block.speeds[s] = static_cast<std::uint8_t>((m * 7 + s) % 90);
        contenu.speed->push_back(block);
    }
    return t::MakeVuTransfer(contenu).Build();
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
