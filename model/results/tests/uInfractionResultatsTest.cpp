// An infringement object's text and fine: its local times and values reach the template and the
// fine table.
#include <gtest/gtest.h>

#include "model/results/tests/RecapFixture.h"
#include "model/results/uInfractionResultats.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::recaptest {
namespace {

TEST_F(RecapTest, TextFromTheInfringementsLocalValues) {
    const DateSettingsGuard dates;
    GetDateSettings() = DateSettings{true, true, 1};  // UTC+1 with summer time: UTC+2 in July
    TZemFormatSettings formats;
    formats.ShortDateFormat = "dd/mm/yyyy";
    formats.LongTimeFormat = "hh:nn";
    const FormatSettingsGuard guard(formats);

    TInfraction& infraction = Infraction(*ue, "11111", true, "C1", "TGI");
    // Stored times are UTC: 06:05 and 10:50 in July must appear as 08:05 and 12:50.
    infraction.SetDebut(EncodeDateTime(2021, 7, 1, 6, 5));
    infraction.SetFin(EncodeDateTime(2021, 7, 1, 10, 50));
    infraction.SetDuree("4:45");
    infraction.SetNombreConduite(2);
    infraction.SetCommentaire("a & b");
    // Covers a marker in lower case and the dashes that stand for a rest not yet set. Both
    // durations read 4:45, since the span from 06:05 to 10:50 equals the duration given as text.
    // The "&" inside the comment must come through unchanged.
    EXPECT_EQ(FormatInfraction("Le &DDEBUT& de &HDEBUT& à &hfin& (&AMPLI&, &DUREE&) &NBCOND& "
                               "&DDREP& &HFREP& &GRAVITE& &COMMENT&",
                               infraction),
              "Le 01/07/2021 de 08:05 à 12:50 (4:45, 4:45) 2 ---------- --:-- TGI a & b");

    // A rest that crosses midnight: each end carries its own local date, 20:00 UTC on 30 June
    // staying on that day as 22:00.
    infraction.SetDebutRepos(EncodeDateTime(2021, 6, 30, 20, 0));
    infraction.SetFinRepos(EncodeDateTime(2021, 7, 1, 5, 0));
    EXPECT_EQ(FormatInfraction("&DDREP& &HDREP& &DFREP& &HFREP&", infraction),
              "30/06/2021 22:00 01/07/2021 07:00");
}

TEST_F(RecapTest, FineFromTheInfringementsValues) {
    TInfraction& infraction = Infraction(*ue, "11111", true, "C1");
    // A fraction of a day: 4 × 60 + 45 = 285 minutes out of 1440.
    infraction.SetDureeVal(285.0 / 1440);  // 4 h 45 of driving
    infraction.SetDebutRepos(EncodeDateTime(2021, 7, 1, 8, 0));
    infraction.SetFinRepos(EncodeDateTime(2021, 7, 1, 8, 20));
    // The rest of 20 minutes gives 30 here, and the one of 10 minutes below gives 40 for the same
    // driving, so the rest's length must reach the fine table. The country matters too, as "FR"
    // gives 0.
    EXPECT_EQ(GetMontantInfraction("BE", infraction), 30);
    EXPECT_EQ(GetMontantInfraction("FR", infraction), 0);
    infraction.SetFinRepos(EncodeDateTime(2021, 7, 1, 8, 10));
    EXPECT_EQ(GetMontantInfraction("BE", infraction), 40);
}

}  // namespace
}  // namespace karvelon::recaptest
