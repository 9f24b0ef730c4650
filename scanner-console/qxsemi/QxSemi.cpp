/*
 * Runs one hand-turned reading of a disc, writes its periods to the table and gives an exit code.
 * Execute drives the class: it reads the parameters and the saved origin correction, opens the
 * link, checks the power, polls the scanner in Saisie, then has EcritTable write the result. The
 * day goes from packed bytes to 1440 letters in jour_, then to periodes_, then to the selection
 * that is written. The link kind decides between raw card ports and the scanner library; the
 * library calls belong between OuvreLiaison and UnloadLumo7Dll.
 */
#include "scanner-console/qxsemi/QxSemi.h"

#include <algorithm>
#include <filesystem>

#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "scanner-console/common/Dossiers.h"
#include "scanner-console/common/Format.h"
#include "scanner-console/common/TableQxMem.h"
#include "scanner-tools/lumo7/Lumo7Dll.h"

namespace karvelon::qxsemi {

using console::TPeriodeActivite;

namespace {

constexpr const char* kMarqueProgramme = "RSEMI7";
constexpr const char* kFichierCorrection = "QXSEMI7.DAT";
constexpr std::size_t kLongueurLigneCorrection = 20;
constexpr std::size_t kLongueurNombreCorrection = 5;
// Limits what TraiteClavier saves, not what it uses: a correction of 61 still restarts the
// reading, but the file keeps its old value.
constexpr std::int32_t kCorrectionMax = 60;

constexpr int kLigneEtat = console::kLignes - 1;  // line 24
constexpr int kLigneAide = console::kLignes;      // line 25
constexpr int kColonnePc = 71;
constexpr int kColonneActivite = 74;
constexpr int kColonneHeure = 62;

constexpr std::int32_t kTempsLpt = 20;
constexpr std::int32_t kDelaiMoteur = 20;
constexpr int kAttenteDemarrage = 100;
constexpr int kToucheFin = 40;  // the scanner's key code that ends the entry
constexpr std::uint8_t kBitConduite = 0x04;  // held down when the reader has no power
// Saisie compares this with a position counted from 0, AvanceDisque with a minute counted from 1,
// so it means 23:59 in the first and 23:58 in the second.
constexpr int kMinuteDerniere = 1439;
constexpr int kMinuteAvance = 101;  // an entry ended from here on turns the disc to its end

constexpr std::string_view kTexteSansTension = "Le lecteur n'est pas sous tension ou est mal connecté.";
constexpr std::string_view kTexteCorrigez =
    "Corrigez le problème avant d'appuyer sur une touche ou sur <ECHAP> = FIN";
constexpr std::string_view kBandeau = "LUMO-SEPT P/I/U.J";
constexpr std::string_view kAide = "Touches: <O> = Après avoir placé le disque à 0 heure, <Espace> ou <Echap> = Fin";
constexpr std::size_t kLargeurTrop = 77;     // the lines of error 2, padded with blanks
constexpr std::size_t kLargeurPremiers = 78;

std::string Complete(std::string_view texte, std::size_t largeur) {
    std::string ligne(texte);
    // Counts characters, not bytes, since an accented letter takes two bytes in UTF-8: "été" has 5
    // bytes but gets two blanks for a width of 5. A longer text comes back unchanged.
    const std::size_t caracteres = console::DecodeUtf8(ligne).size();
    if (caracteres < largeur)
        ligne.append(largeur - caracteres, ' ');
    return ligne;
}

const char* NomActivite(std::uint8_t touches) {
    // The two codes of a pair differ only in bit 0x02, which doesn't change the name. Other codes,
    // 0 and the end key 40 among them, give null, and MontreEtat then leaves the name on the
    // screen.
    switch (touches) {
    case 4:
    case 6: return "COND.";
    case 8:
    case 10: return "TRAV.";
    case 16:
    case 18: return "DISPO";
    case 32:
    case 34: return "REPOS";
    default: return nullptr;
    }
}

}  // namespace

std::string DecodeJour(const TJourLibrairie& octets) {
    static constexpr char kLettres[4] = {'R', 'D', 'T', 'C'};
    std::string jour(console::kMinutesJour, ' ');
    // Minute 5, for example, is in byte 1, shifted down by 2. The 1440 minutes use up the 360
    // bytes exactly.
    for (std::size_t i = 0; i < jour.size(); ++i)
        jour[i] = kLettres[(octets[i / 4] >> (2 * (i % 4))) & 3];
    return jour;
}

std::vector<TPeriodeActivite> PeriodesDuJour(const std::string& jour) {
    std::vector<TPeriodeActivite> periodes(1);
    // A day without any run keeps this entry, so the list is never empty and the table still gets
    // one record.
    periodes[0].Lettre = 'A';
    bool premiere = true;
    for (std::size_t i = 0; i < jour.size(); ++i) {
        if (jour[i] == 'R' || jour[i] == ' ')
            continue;
        // j stops on the last minute of the run, so j + 1 is the first minute after it: the same
        // letter at 3 to 7 gives 3 to 8. Setting i to j afterwards lets the loop's own step move
        // past the run.
        std::size_t j = i;
        while (j + 1 < jour.size() && jour[j + 1] == jour[i])
            ++j;
        TPeriodeActivite periode;
        periode.Lettre = jour[i];
        periode.Debut = static_cast<std::int32_t>(i);
        periode.Fin = static_cast<std::int32_t>(j + 1);
        if (premiere)
            periodes[0] = periode;
        else
            periodes.push_back(periode);
        premiere = false;
        i = j;
    }
    return periodes;
}

TSelection Selectionne(const std::vector<TPeriodeActivite>& liste, std::int32_t h) {
    TSelection selection;
    // False once the table is full and a period is left.
    const auto garde = [&selection, h](TPeriodeActivite periode) {
        if (periode.Lettre == ' ')
            return true;
        // Tested before the period is added, so exactly 199 periods leave Reste false and only a
        // 200th that isn't blank sets it.
        if (selection.Periodes.size() == console::kMaxPeriodesQxMem) {
            selection.Reste = true;
            return false;
        }
        if (periode.Fin < periode.Debut)
            periode.Fin += console::kMinutesJour;
        periode.Jour = periode.Debut < h ? '1' : '0';
        selection.Periodes.push_back(periode);
        return true;
    };
    // PeriodesDuJour lists periods by rising start, so the two loops split the list at h and take
    // no period twice. With h = 360 and starts 100, 300 and 500, the order is 500 on day "0", then
    // 100 and 300 on day "1".
    const auto premier =
        std::find_if(liste.begin(), liste.end(), [h](const TPeriodeActivite& p) { return p.Debut >= h; });
    for (auto it = premier; it != liste.end(); ++it)
        if (!garde(*it))
            return selection;
    if (h > 0)
        for (auto it = liste.begin(); it != liste.end() && it->Debut < h; ++it)
            if (!garde(*it))
                return selection;
    return selection;
}

std::int32_t LitCorrection(const std::string& dossier) {
    std::string contenu;
    try {
        contenu = platform::ReadFileBounded(console::FichierDans(dossier, kFichierCorrection), 4096);
    } catch (const std::runtime_error&) {
        return 0;
    }
    // Without a line end find_first_of gives npos, and the minimum then cuts the text at 20
    // characters.
    const std::string ligne = contenu.substr(0, std::min(contenu.find_first_of("\r\n"), kLongueurLigneCorrection));
    const std::size_t egal = ligne.find('=');
    std::int32_t correction = 0;
    // The npos test has to come first: npos + 1 wraps to 0, and the number would be read from the
    // start of the line. At most five characters after the "=" count, so "CO=123456" gives 12345.
    if (egal == std::string::npos ||
        !console::LitEntier(platform::TrimControls(ligne.substr(egal + 1, kLongueurNombreCorrection)), correction))
        return 0;
    return correction;
}

// TraiteClavier doesn't look at the result, so a correction that can't be saved still applies to
// the current run.
bool EcritCorrection(const std::string& dossier, std::int32_t correction) {
    try {
        platform::WriteFileAtomic(console::FichierDans(dossier, kFichierCorrection),
                                  "CO=" + std::to_string(correction) + "\r\n");
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
    return true;
}

// The context is copied, but its console, clock and ports are references, so those must outlive
// this object.
TQxSemi::TQxSemi(const TContexte& contexte)
    : contexte_(contexte), minuterie_(contexte.Horloge), rapport_(contexte.Console, contexte.Affichage) {}

void TQxSemi::Ecrit(int colonne, int ligne, const std::string& texte) {
    contexte_.Console.GotoXY(colonne, ligne);
    contexte_.Console.Write(texte);
}

void TQxSemi::OuvreLiaison() {
    if (liaison_ == console::TLiaison::Carte) {
        const std::uint16_t base = console::BaseCarte(parametres_.O);
        contexte_.Ports.Write(base + 3, 0x90);
        contexte_.Ports.Write(base + 1, 0xFF);
        contexte_.Ports.Write(base + 2, 0x08);
        return;
    }
    // Loading comes before the other lumo7 calls. On port 2, bit 0 is kept as read and 0x0C is
    // added: 0x01 is written back as 0x0D.
    LoadLumo7DllTse(interface_);
    lumo7InitLpt(kTempsLpt);
    lumo7LptStandby();
    lumo7EcrirePort(0, 0x08);
    std::int32_t port2 = 0;
    lumo7LirePort(2, &port2);
    lumo7EcrirePort(2, static_cast<std::uint8_t>(0x0C | (port2 & 1)));
}

void TQxSemi::MetAuRepos() {
    // Execute calls this before UnloadLumo7Dll, since the standby call needs the library.
    if (liaison_ == console::TLiaison::Carte) {
        const std::uint16_t base = console::BaseCarte(parametres_.O);
        contexte_.Ports.Write(base + 2, 0xF7);
        contexte_.Ports.Write(base + 1, 0xFF);
        return;
    }
    lumo7LptStandby();
}

// The six keys and the two signals, each bit set while active.
std::uint8_t TQxSemi::LitTouches() {
    // Each of the two values written to port 0 brings four inputs to bits 3 to 6 of port 1, read
    // after a short wait. An active input reads 0, hence the inversion: 0xD8 then 0xF8 combine to
    // 0xBF and return 0x40.
    std::int32_t haut = 0;
    std::int32_t bas = 0;
    lumo7EcrirePort(0, 0x14);
    minuterie_.Attente(1);
    lumo7LirePort(1, &haut);
    lumo7EcrirePort(0, 0x04);
    minuterie_.Attente(1);
    lumo7LirePort(1, &bas);
    return static_cast<std::uint8_t>(~((((haut >> 3) & 0x0F) << 4) | ((bas >> 3) & 0x0F)));
}

// There is no scanner behind the card link.
bool TQxSemi::SousTension() {
    // Testing the link first also keeps LitTouches from calling a library that OuvreLiaison didn't
    // load.
    return liaison_ != console::TLiaison::Carte && (LitTouches() & kBitConduite) == 0;
}

// False when the entry ends on the missing power: at once without display, on Escape with it.
bool TQxSemi::VerifieTension() {
    while (!SousTension()) {
        const auto touche = rapport_.Signale(kSortieSansTension, kTexteSansTension, kTexteCorrigez, true);
        if (!touche || touche->EstCaractere(console::kEchap))
            return false;
    }
    return true;
}

// Drawn after VerifieTension, whose messages use the same two lines.
void TQxSemi::Bandeau() {
    Ecrit(1, kLigneEtat, std::string(kBandeau) + "-" + console::Largeur(interface_, 1) + "  Saisie semi-auto :");
    Ecrit(1, kLigneAide, std::string(kAide));
}

void TQxSemi::Demarre() {
    // The library takes 16 bits, while correction_ can be larger: 99999 in the file becomes 32767
    // here.
    lumo7DebutLectureManuelle(static_cast<std::int16_t>(std::clamp<std::int32_t>(correction_, -32768, 32767)));
    minuterie_.Attente(kAttenteDemarrage);
    jour_.assign(console::kMinutesJour, ' ');
}

void TQxSemi::MontreEtat(std::uint8_t touches, int minute) {
    if (const char* nom = NomActivite(touches))
        Ecrit(kColonneActivite, kLigneEtat, nom);
    // The minute counts from 1 and the time shown from 0: minute 76 shows as 1 H 15, and the end
    // value 1441 as 24 H 0.
    const int heure = minute - 1;
    Ecrit(kColonneHeure, kLigneEtat, console::Largeur(heure / 60, 3) + " H" + console::Largeur(heure % 60, 3));
}

// A key of the keyboard; true when it ends the entry.
bool TQxSemi::TraiteClavier(std::uint16_t position) {
    const console::TTouche touche = contexte_.Console.ReadKey();
    if (touche.Etendue)
        return false;
    switch (touche.Code) {
    case 'O':
    case 'o':
    case '0':
        // The position already has the current correction taken off, so the sum is the new origin:
        // with a correction of 3 and the scanner at 15, the position is 12 and the sum 15.
        correction_ += position;
        if (correction_ >= -kCorrectionMax && correction_ <= kCorrectionMax)
            EcritCorrection(dossier_, correction_);
        Demarre();
        return false;
    case 'R':
    case 'r':
        correction_ = 0;
        EcritCorrection(dossier_, correction_);
        Demarre();
        return false;
    case console::kEchap:
    case ' ':
        return true;
    default:
        return false;
    }
}

// Minute 1001 takes 440 steps, up to 1441. An entry that ended by itself has minute 1441 and is
// left alone, like one ended within the first 100 minutes.
void TQxSemi::AvanceDisque(int minute) {
    if (minute < kMinuteAvance || minute > kMinuteDerniere)
        return;
    for (int pas = 0; pas < console::kMinutesJour + 1 - minute; ++pas)
        lumo7MoteurPositifN(1, kDelaiMoteur);
}

void TQxSemi::Saisie() {
    Demarre();
    int minute = 1;
    for (;;) {
        std::uint8_t touches = 0;
        std::uint16_t position = 0;
        lumo7EtatLectureManuelle(&touches, &position);
        // Position 1439 jumps to 1441 instead of 1440, which ends the loop after a whole turn
        // without any key.
        minute = position == kMinuteDerniere ? console::kMinutesJour + 1 : position + 1;
        MontreEtat(touches, minute);
        bool fin = touches == kToucheFin;
        if (!fin && contexte_.Console.KeyPressed())
            fin = TraiteClavier(position);
        if (fin || minute > console::kMinutesJour)
            break;
        contexte_.Console.Delay(1);
    }
    // The ways out of the loop, Escape included, all lead here, so an entry broken off early is
    // decoded and written too.
    lumo7LptStandby();
    TJourLibrairie octets{};
    lumo7FinirLectureManuelle(octets.data());
    jour_ = DecodeJour(octets);
    Ecrit(kColonneActivite, kLigneEtat, "FIN  ");
    AvanceDisque(minute);
}

int TQxSemi::EcritTable() {
    console::TTableQxMem table;
    if (!table.Cree(dossier_)) {
        rapport_.Signale(kSortieTableImpossible, console::kTexteErreurDisque, "", false);
        return kSortieTableImpossible;
    }
    std::int32_t h = parametres_.H;
    // A start above 2880 asks for the start to be found from the periods themselves, as with the
    // main program's 3000.
    if (h > 2 * console::kMinutesJour && !periodes_.empty())
        h = console::ChercheMinuteDebut(periodes_);
    const TSelection selection = Selectionne(periodes_, h);
    for (const TPeriodeActivite& periode : selection.Periodes)
        table.Ajoute(console::EnregistrementSemi(periode));
    // Closing before the message about too many periods means the first 199 records are complete
    // while that message waits for a key. A failed close takes precedence and gives code 4.
    if (!table.Ferme()) {
        rapport_.Signale(kSortieTableImpossible, console::kTexteErreurDisque, "", false);
        return kSortieTableImpossible;
    }
    if (!selection.Reste)
        return kSortieNormale;
    rapport_.Signale(kSortieTropDePeriodes, Complete(console::kTexteTropDeSecteurs, kLargeurTrop),
                     Complete(console::kTexteSeulsLesPremiers, kLargeurPremiers), true);
    return kSortieTropDePeriodes;
}

int TQxSemi::Execute(const std::vector<console::TItem>& items) {
    parametres_ = console::LitParametresQxSemi(items);
    liaison_ = console::LiaisonDe(parametres_.L);
    interface_ = console::NumeroInterface(liaison_, parametres_.O);
    dossier_ = parametres_.V ? *parametres_.V : console::DossierDonneesProgramme(contexte_.CheminProgramme, kMarqueProgramme);
    correction_ = LitCorrection(dossier_);
    const std::int64_t compte = minuterie_.Calibre();
    // "PC:" fills columns 71 to 73, so the number starts at 74 and the activity text soon covers
    // it.
    Ecrit(kColonnePc, kLigneEtat, "PC:" + console::Largeur(static_cast<double>(compte) / console::TMinuterie::kDiviseur, 0, 1));
    OuvreLiaison();
    jour_.assign(console::kMinutesJour, ' ');
    Ecrit(kColonneActivite, kLigneEtat, "0-24H");
    // A negative start skips both the power check and the reading; the blank day then gives the
    // single "A" record.
    const bool lit = parametres_.H >= 0;
    if (lit && !VerifieTension()) {
        MetAuRepos();
        UnloadLumo7Dll();
        return kSortieSansTension;
    }
    Bandeau();
    if (lit)
        Saisie();
    periodes_ = PeriodesDuJour(jour_);
    // The scanner is put to rest first because EcritTable may wait for a key.
    MetAuRepos();
    const int code = EcritTable();
    UnloadLumo7Dll();
    contexte_.Console.Flush();
    return code;
}

}  // namespace karvelon::qxsemi
