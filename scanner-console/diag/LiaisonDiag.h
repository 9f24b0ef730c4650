#pragma once
// The test program's link to the scanner: the timing calibration and its delays, the ports of the
// library link or of the interface card, and the port sequences of the hardware tests (key byte,
// status value, pixel byte, integration, direct line reads, motor steps, resting state).
#include <cstdint>
#include <vector>

#include "scanner-console/common/CardLinkPorts.h"
#include "scanner-console/common/Horloge.h"
#include "scanner-console/common/Parametres.h"

namespace karvelon::diag {

// The delays: calls of the clock, counted at start between two changes of its hundredths.
class TTemporisation {
public:
    explicit TTemporisation(console::IHorloge& horloge) : horloge_(horloge) {}

    // The delay unit (count / 160, at least 1), then the port delay unit from the rounds that each
    // call lecturePort and read the clock; that count is the PC speed index.
    template <typename F>
    void Calibre(F lecturePort) {
        unite_ = Unite(Compte([] {}));
        indiceVitesse_ = Compte(lecturePort);
        unitePort_ = Unite(indiceVitesse_);
    }

    std::int64_t UniteDelai() const { return unite_; }
    std::int64_t UnitePort() const { return unitePort_; }
    std::int64_t IndiceVitesse() const { return indiceVitesse_; }
    // n delay units: n x unit readings of the clock.
    void Attente(std::int64_t n) { Lectures(n * unite_); }
    void AttentePort(std::int64_t n) { Lectures(n * unitePort_); }
    // The time of day in hundredths.
    std::int64_t Centiemes();
    console::IHorloge& Horloge() { return horloge_; }

private:
    template <typename F>
    std::int64_t Compte(F tour) {
        const int avant = horloge_.GetTime().Centieme;
        int centieme = avant;
        while ((centieme = horloge_.GetTime().Centieme) == avant) {
        }
        std::int64_t compte = 0;
        do {
            tour();
            ++compte;
        } while (horloge_.GetTime().Centieme == centieme);
        return compte;
    }
    static std::int64_t Unite(std::int64_t compte) { return compte / 160 > 1 ? compte / 160 : 1; }
    void Lectures(std::int64_t n);

    console::IHorloge& horloge_;
    std::int64_t unite_ = 1;
    std::int64_t unitePort_ = 1;
    std::int64_t indiceVitesse_ = 0;
};

// Port numbers of the library link.
inline constexpr int kPortControle = 0;
inline constexpr int kPortStatut = 1;
inline constexpr int kPortLampe = 2;

// Direction bytes of port 2, and the bytes of the resting state.
inline constexpr std::uint8_t kArriere = 0x04;
inline constexpr std::uint8_t kAvant = 0x0C;
inline constexpr std::uint8_t kReposControle = 0x3F;
inline constexpr std::uint8_t kReposCarteControle = 0xF7;
inline constexpr std::uint8_t kReposCarteSortie = 0xFF;
// The integration pulse added to 0x15.
inline constexpr std::uint8_t kBitImpulsion = 0x02;

// Bit 7 of the key byte: the clock top; bit 6: the origin.
inline constexpr std::uint8_t kBitHorloge = 0x80;
inline constexpr std::uint8_t kBitOrigine = 0x40;

// Whether an interface card answers at a base: ports base + 3 and base + 2 written, then read
// back.
bool CarteRepond(console::CardLinkPorts& ports, std::uint16_t base);

class TLiaisonDiag {
public:
    TLiaisonDiag(console::CardLinkPorts& carte, TTemporisation& temps) : carte_(carte), temps_(temps) {}

    void Fixe(console::TLiaison liaison, std::int32_t o, bool horloge);
    console::TLiaison Liaison() const { return liaison_; }
    bool ParCarte() const { return liaison_ == console::TLiaison::Carte; }
    bool Horloge() const { return horloge_; }
    // Whether the scanner library is loaded and open.
    bool BibliothequeOuverte() const { return ouverte_; }

    // Library link: the library opened and readied, port 2 read for its bit 0, the lamp byte and
    // port 0 written. Card link: the card's set-up byte, then its output ports.
    void Ouvre();
    // Library closed and unloaded (nothing on the card link).
    void Ferme();

    void Ecrit(int port, std::uint8_t valeur);
    std::uint8_t Lit(int port);
    std::uint8_t Controle() const { return controle_; }
    // The lamp bits kept for port 2.
    std::uint8_t Lampe() const { return lampe_; }
    // The direction byte (with the lamp bits) on port 2.
    void Direction(std::uint8_t direction);

    // The key byte; *disque gets the disc signal (bit 7 of the third read, library link).
    std::uint8_t OctetTouches(int* disque = nullptr);
    // The status value: the control byte written again, one port delay, port 1 read with its bits
    // 3 to 6 moved up by one (the origin signal is its bit 6).
    std::uint8_t ValeurStatut();
    std::uint8_t OctetPixel();
    // Readies a reading of the line sensor; the CCD wait counter.
    std::int64_t DebutIntegration();
    // One direct line read: for each skip count, that many pixels skipped and one taken.
    std::vector<std::uint8_t> LectureDirecte(const std::vector<int>& sauts);
    // One direct line read of count contiguous pixels after skip pixels.
    std::vector<std::uint8_t> LectureContigue(int saut, int nombre);
    // The cells of the skip counts: one lumo7LireDisque of single-pixel zones when the library is
    // open, else one direct read a cell.
    std::vector<std::uint8_t> LitCellules(const std::vector<int>& sauts);

    // One motor step in the direction last written; the position counter moves on.
    void Pas();
    int Position() const { return position_; }
    // Port 0 and port 2 at rest (card: its two output ports).
    void Repos();

private:
    std::uint16_t PortCarte(int port) const;
    std::uint8_t LitStatutCarte();
    void Attente(std::int64_t n) { temps_.Attente(n); }
    void ImpulsionPixel();

    console::CardLinkPorts& carte_;
    TTemporisation& temps_;
    console::TLiaison liaison_ = console::TLiaison::Bibliotheque;
    std::int32_t o_ = 0;
    bool horloge_ = false;
    bool ouverte_ = false;
    std::uint8_t controle_ = 0;
    std::uint8_t lampe_ = 0;
    std::uint8_t direction_ = kAvant;
    int position_ = 0;
};

}  // namespace karvelon::diag
