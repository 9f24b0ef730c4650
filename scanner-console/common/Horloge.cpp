/*
 * Reads the local time and builds delays out of repeated readings: Calibre sets the unit that
 * Attente multiplies, which is 1 until then.
 */
#include "scanner-console/common/Horloge.h"

#include <algorithm>
#include <ctime>

namespace karvelon::console {

THeureDos THorlogeSysteme::GetTime() {
    timespec maintenant{};
    clock_gettime(CLOCK_REALTIME, &maintenant);
    std::tm local{};
    localtime_r(&maintenant.tv_sec, &local);
    return THeureDos{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(maintenant.tv_nsec / 10000000)};
}

IHorloge& HorlogeSysteme() {
    static THorlogeSysteme horloge;
    return horloge;
}

std::int64_t TMinuterie::Calibre() {
    const int avant = horloge_.GetTime().Centieme;
    int centieme = avant;
    // Waits for a change, so that counting starts at the beginning of a hundredth.
    while ((centieme = horloge_.GetTime().Centieme) == avant) {
    }
    std::int64_t compte = 0;
    do {
        ++compte;
    } while (horloge_.GetTime().Centieme == centieme);
    compte_ = compte;
    // A count of 4000 gives 25; below 160 the division gives 0, which would make every wait empty.
    unite_ = std::max<std::int64_t>(compte_ / kDiviseur, 1);
    return compte_;
}

void TMinuterie::Attente(std::int64_t n) {
    for (std::int64_t i = 0; i < n * unite_; ++i)
        horloge_.GetTime();
}

}  // namespace karvelon::console
