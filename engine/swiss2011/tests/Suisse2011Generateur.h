#pragma once
// Weeks of a driver's activities, varied but repeatable: days of driving with breaks, some work
// and availability, daily rests with a daily-rest cut and a weekly rest with a weekly-rest cut.
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::suisse2011::essai {

inline void GenereSemaines(karvelon::testing::SyntheticActivities& a, int semaines,
                           unsigned graine) {
    using karvelon::testing::Hours;
    unsigned x = graine;
    auto alea = [&x](int n) {
        x = x * 1103515245u + 12345u;
        return static_cast<int>((x >> 16) % static_cast<unsigned>(n));
    };
    for (int s = 0; s < semaines; ++s) {
        const int jours = 5 + alea(2);
        for (int j = 0; j < jours; ++j) {
            const int blocs = 2 + alea(3);
            for (int b = 0; b < blocs; ++b) {
                const TDateTime conduite = Hours(1, 30) + Hours(0, alea(200));
                a.Conduite(conduite).Km = static_cast<int>(conduite * 24 * (60 + alea(45)));
                if (b + 1 == blocs) break;
                if (alea(3) == 0) a.Travail(Hours(0, 15 + alea(60)));
                if (alea(4) == 0) a.Dispo(Hours(0, 10 + alea(30)));
                a.Repos(Hours(0, 10 + alea(50)));
            }
            a.Travail(Hours(0, 10 + alea(30)));
            a.Repos(Hours(8 + alea(5), alea(60)), "J1");
        }
        a.Repos(Hours(24 + alea(30)), "H1");
    }
}

}  // namespace karvelon::suisse2011::essai
