/*
 * Drives the scanner's ports for the hardware tests, over the library or straight to an interface
 * card. Fixe chooses the link and Ouvre readies it; after that Ecrit and Lit hide the difference
 * between the two, and the sequences for keys, pixels and motor steps are built on them. The last
 * control byte, the lamp bit and the direction are remembered between calls, because later writes
 * are composed from them. Delays come from TTemporisation, whose units stay at 1 until it is
 * calibrated.
 */
#include "scanner-console/diag/LiaisonDiag.h"

#include "scanner-tools/lumo7/Lumo7Dll.h"

namespace karvelon::diag {

namespace {

constexpr std::int32_t kTempsLiaison = 30;
constexpr std::int32_t kDelaiPas = 20;
constexpr int kMinutesJour = 1440;
constexpr std::uint8_t kOctetInitCarte = 0x90;
constexpr std::uint8_t kIntegration = 0x15;
constexpr std::uint8_t kSelectionLigne = 0x25;
constexpr std::uint8_t kHorlogePixel = 0x24;
constexpr std::uint8_t kConversion = 0x01;
constexpr std::uint8_t kQuartetHaut = 0x10;
constexpr std::int64_t kToursAttenteHorloge = 10000;
constexpr std::int64_t kToursAttenteCcd = 100000;
// Also limits LitCellules: half of it, 128 cells, is the largest request sent to the library in
// one call.
constexpr std::size_t kTamponZones = 256;

// Bits 3 to 6 of a status read.
int Quartet(std::uint8_t valeur) { return (valeur >> 3) & 0x0F; }

}  // namespace

// Example: 01:02:03.04 gives ((1 * 60 + 2) * 60 + 3) * 100 + 4 = 372304. The value drops back to 0
// at midnight, so a difference taken across it is negative.
std::int64_t TTemporisation::Centiemes() {
    const console::THeureDos t = horloge_.GetTime();
    return ((static_cast<std::int64_t>(t.Heure) * 60 + t.Minute) * 60 + t.Seconde) * 100 + t.Centieme;
}

void TTemporisation::Lectures(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i)
        horloge_.GetTime();
}

// Both ports are written before either is read. A bus that merely echoes the last byte written
// would return 0xAA for base + 3 and fail the first comparison.
bool CarteRepond(console::CardLinkPorts& ports, std::uint16_t base) {
    constexpr std::uint8_t kEssai3 = 0x55;
    constexpr std::uint8_t kEssai2 = 0xAA;
    ports.Write(static_cast<std::uint16_t>(base + 3), kEssai3);
    ports.Write(static_cast<std::uint16_t>(base + 2), kEssai2);
    return ports.Read(static_cast<std::uint16_t>(base + 3)) == kEssai3 &&
           ports.Read(static_cast<std::uint16_t>(base + 2)) == kEssai2;
}

void TLiaisonDiag::Fixe(console::TLiaison liaison, std::int32_t o, bool horloge) {
    liaison_ = liaison;
    o_ = o;
    horloge_ = horloge;
}

void TLiaisonDiag::Ouvre() {
    if (ParCarte()) {
        carte_.Write(static_cast<std::uint16_t>(console::BaseCarte(o_) + 3), kOctetInitCarte);
        Repos();
        return;
    }
    ouverte_ = LoadLumo7Dll(console::NumeroInterface(liaison_, o_)) == 0;
    lumo7InitLpt(kTempsLiaison);
    lumo7LptStandby();
    lumo7SetQX7(1);
    // Bit 0 of port 2 is kept so that later direction bytes can carry it along; writing a bare
    // direction would clear it.
    lampe_ = Lit(kPortLampe) & 0x01;
    Ecrit(kPortLampe, static_cast<std::uint8_t>(kAvant | lampe_));
    Ecrit(kPortControle, kReposControle);
}

void TLiaisonDiag::Ferme() {
    if (ParCarte())
        return;
    UnloadLumo7Dll();
    ouverte_ = false;
}

// Card: control on base + 2, outputs on base + 1, status on base.
std::uint16_t TLiaisonDiag::PortCarte(int port) const {
    const std::uint16_t base = console::BaseCarte(o_);
    if (port == kPortControle)
        return static_cast<std::uint16_t>(base + 2);
    if (port == kPortLampe)
        return static_cast<std::uint16_t>(base + 1);
    return base;
}

void TLiaisonDiag::Ecrit(int port, std::uint8_t valeur) {
    // Remembered on both links, since ValeurStatut has to repeat the current control byte without
    // knowing which step wrote it.
    if (port == kPortControle)
        controle_ = valeur;
    if (ParCarte())
        carte_.Write(PortCarte(port), valeur);
    else
        lumo7EcrirePort(port, valeur);
}

std::uint8_t TLiaisonDiag::Lit(int port) {
    if (ParCarte())
        return carte_.Read(PortCarte(port));
    std::int32_t valeur = 0;
    lumo7LirePort(port, &valeur);
    return static_cast<std::uint8_t>(valeur & 0xFF);
}

// Reads the status port twice and keeps the second value; the first is thrown away.
std::uint8_t TLiaisonDiag::LitStatutCarte() {
    Lit(kPortStatut);
    return Lit(kPortStatut);
}

void TLiaisonDiag::Direction(std::uint8_t direction) {
    direction_ = direction;
    Ecrit(kPortLampe, static_cast<std::uint8_t>(direction | lampe_));
}

// The card delivers the whole byte at once, and *disque is left as it was. The library link passes
// four bits at a time: control 0x14 brings the high half, 0x04 the low half. The result is
// inverted on both links.
std::uint8_t TLiaisonDiag::OctetTouches(int* disque) {
    if (ParCarte())
        return static_cast<std::uint8_t>(~LitStatutCarte());
    Ecrit(kPortControle, 0x14);
    const std::uint8_t a = Lit(kPortStatut);
    Ecrit(kPortControle, 0x04);
    const std::uint8_t b = Lit(kPortStatut);
    const std::uint8_t troisieme = Lit(kPortStatut);
    if (disque)
        *disque = troisieme & 0x80;
    // Example: a = 0x78 gives 15 and b = 0x08 gives 1, so 0xF1 is put together and 0x0E returned.
    return static_cast<std::uint8_t>(~(Quartet(a) << 4 | Quartet(b)));
}

std::uint8_t TLiaisonDiag::ValeurStatut() {
    if (ParCarte())
        return LitStatutCarte();
    Ecrit(kPortControle, controle_);
    temps_.AttentePort(1);
    return static_cast<std::uint8_t>(Quartet(Lit(kPortStatut)) << 4);
}

// Same two halves as the key byte, but with other control values and without the inversion.
std::uint8_t TLiaisonDiag::OctetPixel() {
    if (ParCarte())
        return LitStatutCarte();
    Ecrit(kPortControle, kQuartetHaut);
    Ecrit(kPortControle, kQuartetHaut);
    const std::uint8_t a = Lit(kPortStatut);
    Ecrit(kPortControle, 0);
    Ecrit(kPortControle, 0);
    const std::uint8_t b = Lit(kPortStatut);
    return static_cast<std::uint8_t>(Quartet(a) << 4 | Quartet(b));
}

// Starts an integration with a short pulse, then counts status reads until bit 6 rises. A result
// equal to kToursAttenteCcd means that the bit didn't rise within the limit. With a clock, the
// pulse is held back until bit 6 has been low for three reads running, or 10000 rounds have
// passed.
std::int64_t TLiaisonDiag::DebutIntegration() {
    Ecrit(kPortControle, kIntegration);
    if (horloge_) {
        for (std::int64_t tour = 0; tour < kToursAttenteHorloge; ++tour) {
            bool haut = false;
            for (int i = 0; i < 3; ++i)
                haut = (Lit(kPortStatut) & 0x40) != 0 || haut;
            if (!haut)
                break;
        }
    }
    Ecrit(kPortControle, static_cast<std::uint8_t>(kIntegration | kBitImpulsion));
    Ecrit(kPortControle, kIntegration);
    if (!horloge_)
        Attente(1);
    std::int64_t compte = 0;
    while (compte < kToursAttenteCcd && (Lit(kPortStatut) & 0x40) == 0)
        ++compte;
    return compte;
}

void TLiaisonDiag::ImpulsionPixel() {
    // Repeats the conversion write more often when the delay unit is larger: a unit of 3 gives 3
    // writes, 7 gives 4 and 12 gives 5.
    const int conversions = temps_.UniteDelai() > 10 ? 5 : temps_.UniteDelai() > 4 ? 4 : 3;
    Ecrit(kPortControle, kHorlogePixel);
    Ecrit(kPortControle, 0);
    for (int i = 0; i < conversions; ++i)
        Ecrit(kPortControle, kConversion);
    Ecrit(kPortControle, 0);
}

std::vector<std::uint8_t> TLiaisonDiag::LectureDirecte(const std::vector<int>& sauts) {
    std::vector<std::uint8_t> valeurs;
    Ecrit(kPortControle, kSelectionLigne);
    for (int saut : sauts) {
        // Skips count from the pixel taken before, not from the start of the line: {10, 0} passes
        // over ten pixels, takes one, then takes its neighbour.
        for (int i = 0; i < saut; ++i) {
            Ecrit(kPortControle, kHorlogePixel);
            Ecrit(kPortControle, kSelectionLigne);
        }
        ImpulsionPixel();
        valeurs.push_back(OctetPixel());
    }
    return valeurs;
}

std::vector<std::uint8_t> TLiaisonDiag::LectureContigue(int saut, int nombre) {
    // A count of zero or less makes an empty list, hence an empty result. Skip 5 with count 3
    // becomes {5, 0, 0}.
    std::vector<int> sauts(static_cast<std::size_t>(nombre > 0 ? nombre : 0), 0);
    if (!sauts.empty())
        sauts.front() = saut;
    return LectureDirecte(sauts);
}

std::vector<std::uint8_t> TLiaisonDiag::LitCellules(const std::vector<int>& sauts) {
    if (!ouverte_ || ParCarte() || sauts.size() > kTamponZones / 2) {
        std::vector<std::uint8_t> valeurs;
        // A separate line read for each cell; one skip yields one value, so front() has something
        // to return.
        for (int saut : sauts)
            valeurs.push_back(LectureDirecte({saut}).front());
        return valeurs;
    }
    std::vector<std::int32_t> paires;
    for (int saut : sauts) {
        paires.push_back(saut);
        paires.push_back(1);
    }
    std::vector<std::uint8_t> tampon(kTamponZones, 0);
    lumo7LireDisque(static_cast<std::int32_t>(sauts.size()), paires.data(), 161, tampon.data(),
                    static_cast<std::int32_t>(tampon.size()));
    // The library gets the full 256-byte buffer; the result is cut to one byte per cell asked for.
    tampon.resize(sauts.size());
    return tampon;
}

void TLiaisonDiag::Pas() {
    if (ParCarte()) {
        // On the card a step is a pulse on bit 0: going forward, 0x0D and then 0x0C.
        Ecrit(kPortLampe, static_cast<std::uint8_t>(direction_ | 0x01));
        Ecrit(kPortLampe, direction_);
    } else if (direction_ == kArriere) {
        lumo7MoteurNegatifN(1, kDelaiPas);
    } else {
        lumo7MoteurPositifN(1, kDelaiPas);
    }
    // Counts steps whichever way the motor turns, and goes from 1439 back to 0.
    position_ = (position_ + 1) % kMinutesJour;
}

void TLiaisonDiag::Repos() {
    if (ParCarte()) {
        carte_.Write(PortCarte(kPortControle), kReposCarteControle);
        carte_.Write(PortCarte(kPortLampe), kReposCarteSortie);
        // These writes bypass Ecrit, so the remembered control byte has to be set by hand.
        controle_ = kReposCarteControle;
        return;
    }
    Ecrit(kPortControle, kReposControle);
    Ecrit(kPortLampe, static_cast<std::uint8_t>(kAvant | lampe_));
}

}  // namespace karvelon::diag
