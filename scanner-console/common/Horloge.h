#pragma once
// The time of day as the console programs read it (hours, minutes, seconds, hundredths), and
// their delays, which count readings of that clock: the number of readings in one hundredth of
// a second, measured at start, sets the delay unit.
#include <cstdint>

namespace karvelon::console {

struct THeureDos {
    int Heure = 0;
    int Minute = 0;
    int Seconde = 0;
    int Centieme = 0;

    bool operator==(const THeureDos&) const = default;
};

class IHorloge {
public:
    virtual ~IHorloge() = default;
    virtual THeureDos GetTime() = 0;
};

// The system's local time of day.
class THorlogeSysteme : public IHorloge {
public:
    THorlogeSysteme() = default;
    THorlogeSysteme(const THorlogeSysteme&) = delete;
    THorlogeSysteme& operator=(const THorlogeSysteme&) = delete;
    THeureDos GetTime() override;
};

// The process's clock.
IHorloge& HorlogeSysteme();

class TMinuterie {
public:
    static constexpr std::int64_t kDiviseur = 160;

    explicit TMinuterie(IHorloge& horloge) : horloge_(horloge) {}

    // Counts the readings of the clock between two changes of its hundredths (from the reading
    // after the first change to the one that sees the second); the delay unit becomes the count /
    // 160, at least 1.
    // Returns the count.
    std::int64_t Calibre();
    std::int64_t Compte() const { return compte_; }
    std::int64_t Unite() const { return unite_; }
    // Waits n units: n x unit readings of the clock.
    void Attente(std::int64_t n);

private:
    IHorloge& horloge_;
    std::int64_t compte_ = 0;
    std::int64_t unite_ = 1;
};

}  // namespace karvelon::console
