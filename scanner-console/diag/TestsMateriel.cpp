/*
 * Runs the scanner's hardware tests from the console: live signals and lamps, the motor's origin
 * search, a live detector display and a timed check of the clock. Each test draws its screen, then
 * works through the windows, messages, link and delay unit lent by the bench. The detector view
 * holds its state in an object that lives for one run and repeats reading, drawing and key
 * handling. Phases changed there go back into the caller's parameter set. PlanVue supplies the
 * skip counts for both that view and the clock check. The tests that drive lamps or motor call
 * Repos before returning.
 */
#include "scanner-console/diag/TestsMateriel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "acquisition/disc/LigneParametres.h"
#include "scanner-console/common/EditeurLigne.h"
#include "scanner-console/common/Format.h"
#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/diag/EcranDiag.h"

namespace karvelon::diag {

namespace {

using console::IConsole;

constexpr int kLampeRouge = 0x40;
constexpr int kLampeVerte = 0x80;
constexpr int kDureeLampe = 300;
// 24 hours of 3600 seconds in hundredths. Ecoule adds it when a measurement runs past midnight.
constexpr std::int64_t kCentiemesJour = 8640000;

void Ecrit(IConsole& ecran, int colonne, int ligne, const std::string& texte, int couleur = console::kBlanc) {
    EcritEn(ecran, colonne, ligne, texte, couleur);
}

void Ecran(TBancTests& banc, int titre) { EcranTitre(banc.Fenetres, banc.Messages[titre]); }

void AttendTouche(TBancTests& banc) {
    diag::AttendTouche(banc.Fenetres.Console(), banc.Messages[msg::kAppuyezTouche]);
}

// The letter of the message "RVMCTDRTDLH" at an index (blank when the message is shorter).
char Lettre(const TMessages& messages, std::size_t index) {
    const std::string& lettres = messages[msg::kLettresTouches];
    return index < lettres.size() ? lettres[index] : ' ';
}

// ---- Key and signal test ----

constexpr int kLigneTableTouches = 5;
// The mark goes between the brackets: TableTouches draws "[ ]" from column 45, so column 46 is the
// blank in the middle.
constexpr int kColonneCase = 46;
constexpr int kLigneDuree = 15;
constexpr int kLigneTrace = 18;
constexpr int kLargeurTrace = 76;

// What each row of the table shows when its signal is active, and when not.
struct TMarques {
    // The index is the table row. Rows 0 to 7 follow the bits of the key byte, and row 8 is the
    // disc signal, which is not part of that byte.
    std::array<char, 9> Actif;
    std::array<char, 9> Inactif;
};

TMarques Marques(const TMessages& m, bool horloge) {
    TMarques marques{};
    marques.Actif = {'X', 'X', Lettre(m, 3), Lettre(m, 4), Lettre(m, 5), Lettre(m, 6), 'X', Lettre(m, 7), Lettre(m, 8)};
    marques.Inactif.fill(' ');
    // Without a clock an inactive bit 7 is shown as X instead of a blank; an active one shows its
    // letter in either case.
    marques.Inactif[7] = horloge ? ' ' : 'X';
    return marques;
}

void TableTouches(TBancTests& banc) {
    IConsole& ecran = banc.Fenetres.Console();
    Ecrit(ecran, 1, 3, banc.Messages[msg::kEnteteTouches], console::kCyanClair);
    // The card link gets no disc row. MarqueTouches makes the same test before it marks row 8, and
    // the two must agree or a mark would appear without its label and brackets.
    const int lignes = banc.Liaison.ParCarte() ? 8 : 9;
    for (int i = 0; i < lignes; ++i) {
        // The labels are consecutive messages in bit order, so inserting or reordering message
        // numbers here would put names beside the wrong signals.
        Ecrit(ecran, 5, kLigneTableTouches + i, banc.Messages[msg::kToucheArriere + i]);
        Ecrit(ecran, kColonneCase - 1, kLigneTableTouches + i, "[ ]");
    }
    Ecrit(ecran, 1, 22, banc.Messages[msg::kAideTouches1], console::kGrisClair);
    Ecrit(ecran, 1, 23, banc.Messages[msg::kAideTouches2], console::kGrisClair);
}

void MarqueTouches(TBancTests& banc, std::uint8_t touches, bool disque, int& colonneTrace) {
    IConsole& ecran = banc.Fenetres.Console();
    const TMarques marques = Marques(banc.Messages, banc.Liaison.Horloge());
    for (int bit = 0; bit < 8; ++bit) {
        const bool actif = (touches >> bit) & 1;
        Ecrit(ecran, kColonneCase, kLigneTableTouches + bit,
              std::string(1, actif ? marques.Actif[bit] : marques.Inactif[bit]), console::kJaune);
    }
    if (!banc.Liaison.ParCarte())
        Ecrit(ecran, kColonneCase, kLigneTableTouches + 8, std::string(1, disque ? marques.Actif[8] : ' '),
              console::kJaune);
    // The trace sweeps over 76 columns and blanks the cell ahead, so the gap shows where the
    // newest sample is. At index 75 the sample goes to column 78, column 3 is blanked and the
    // sweep restarts at 0.
    Ecrit(ecran, 3 + colonneTrace, kLigneTrace, (touches & kBitHorloge) ? "▀" : "_", console::kVertClair);
    Ecrit(ecran, 3 + (colonneTrace + 1) % kLargeurTrace, kLigneTrace, " ");
    colonneTrace = (colonneTrace + 1) % kLargeurTrace;
}

void Lampe(TBancTests& banc, int bits) {
    // Both lamp bits are cleared from the current control value and the other bits kept. The same
    // cleared value is written after the delay, so both lamps end off even if one was lit before
    // the key.
    const std::uint8_t avant = static_cast<std::uint8_t>(banc.Liaison.Controle() & ~(kLampeRouge | kLampeVerte));
    banc.Liaison.Ecrit(kPortControle, static_cast<std::uint8_t>(avant | bits));
    banc.Temps.Attente(kDureeLampe);
    banc.Liaison.Ecrit(kPortControle, avant);
}

void SignalSortie(TBancTests& banc, int chiffre) {
    IConsole& ecran = banc.Fenetres.Console();
    const std::string invite = banc.Messages[msg::kDureeSignal] + std::to_string(chiffre) + banc.Messages[msg::kDeuxPoints];
    Ecrit(ecran, 1, kLigneDuree, invite);
    ecran.ClrEol();
    // The input column comes from the decoded length, because an accented letter takes several
    // bytes in UTF-8 but one column on the screen.
    const console::TEdition edition =
        console::EditeLigne(ecran, 'E', static_cast<int>(console::DecodeUtf8(invite).size()) + 1, kLigneDuree, 6, "");
    std::int32_t duree = 0;
    // Leaving the field other than with Enter, a text that is not a number and a negative number
    // all give a duration of 0. The output is still written and cleared in that case.
    if (edition.Code != console::kSortieEntree || !console::LitEntier(edition.Texte, duree) || duree < 0)
        duree = 0;
    // The card link ignores the typed duration and uses the lamp duration.
    if (banc.Liaison.ParCarte())
        duree = kDureeLampe;
    // Digits 1 to 8 select bits 0 to 7: 1 writes 0x01, 4 writes 0x08 and 8 writes 0x80. The caller
    // admits no other digit, which keeps the shift in range.
    banc.Liaison.Ecrit(kPortLampe, static_cast<std::uint8_t>(1 << (chiffre - 1)));
    banc.Temps.Attente(duree);
    banc.Liaison.Ecrit(kPortLampe, 0);
    Ecrit(ecran, 1, kLigneDuree, "");
    ecran.ClrEol();
}

// Runs the keyboard key of the key test; false for Escape.
bool ToucheTestTouches(TBancTests& banc, const console::TTouche& touche) {
    if (touche.EstCaractere(console::kEchap))
        return false;
    // Extended keys carry a scan code, which must not be compared with letters; they are ignored
    // and the test goes on.
    if (touche.Etendue)
        return true;
    const char c = static_cast<char>(std::toupper(touche.Code & 0x7F));
    if (c == Lettre(banc.Messages, 0))
        Lampe(banc, kLampeRouge);
    else if (c == Lettre(banc.Messages, 1))
        Lampe(banc, kLampeVerte);
    else if (c == Lettre(banc.Messages, 2))
        Lampe(banc, kLampeRouge | kLampeVerte);
    else if (c == Lettre(banc.Messages, 9) && banc.Liaison.ParCarte()) {
        banc.Liaison.Ecrit(kPortLampe, 0);
        banc.Liaison.Direction(kAvant);
    } else if (c >= '1' && c <= '8')
        SignalSortie(banc, c - '0');
    return true;
}

// ---- Origin ----

class TRecherche {
public:
    TRecherche(TBancTests& banc, bool avant) : banc_(banc), avant_(avant) {}

    // Moves away from the starting point, turns round and comes back looking for the origin
    // signal. A backward search stops once the signal is clear; a forward one then goes on until
    // it is set again. The members start fresh with the object, so one object serves one search.
    int Execute() {
        TLiaisonDiag& l = banc_.Liaison;
        l.Ecrit(kPortControle, 0x14);
        l.Direction(avant_ ? kAvant : kArriere);
        banc_.Fenetres.Console().Delay(2);
        origine_ = signal_ = Signal();
        for (int i = 0; i < (avant_ ? 180 : 90); ++i)
            Pas();
        // A signal still clear after the first run gets 50 more steps, which makes 230 forwards or
        // 140 backwards before the motor turns round.
        if (!signal_)
            for (int i = 0; i < 50; ++i)
                Pas();
        l.Direction(avant_ ? kArriere : kAvant);
        Boucle(true);
        // After a limit the second loop is skipped, since it could only add another 1440 steps to
        // a search that has already failed.
        if (avant_ && !limite_)
            Boucle(false);
        // The parts add up without overlapping. A signal that stays set gives 64 + 1000 + 100 =
        // 1164; one that stays clear gives 100 backwards, where the loop ends at once, and 1100
        // forwards.
        return origine_ + (limite_ ? kOrigineLimite : 0) + (change_ ? 0 : kOrigineSansChangement);
    }

private:
    int Signal() { return banc_.Liaison.ValeurStatut() & kBitOrigine; }
    void Pas() {
        banc_.Liaison.Pas();
        signal_ = Signal();
        // Once true it stays true, so a signal that changes and later returns to its starting
        // value still counts as changed.
        change_ = change_ || signal_ != origine_;
    }
    // Steps while the signal is set (or clear), at most the step limit, until a key.
    void Boucle(bool tantQueMis) {
        IConsole& ecran = banc_.Fenetres.Console();
        for (int n = 0; (signal_ != 0) == tantQueMis; ++n) {
            // The key is consumed so that it cannot answer a later key wait. It ends this loop
            // alone: a forward search interrupted in the first loop still enters the second.
            if (ecran.KeyPressed()) {
                ecran.ReadKey();
                return;
            }
            if (n >= kLimitePas) {
                limite_ = true;
                Ecrit(ecran, 1, 23, banc_.Messages[msg::kLimitePas], console::kRougeClair);
                return;
            }
            Pas();
        }
    }

    TBancTests& banc_;
    bool avant_;
    int origine_ = 0;
    int signal_ = 0;
    bool change_ = false;
    bool limite_ = false;
};

void VerdictOrigine(TBancTests& banc, int arriere, int avant) {
    IConsole& ecran = banc.Fenetres.Console();
    const TMessages& m = banc.Messages;
    int ligne = 9;
    auto texte = [&](int numero, int couleur, const std::string& suite = {}) {
        Ecrit(ecran, 3, ligne++, m[numero] + suite, couleur);
    };
    // One threshold covers both failures, since the limit's 1000 is also above 100. A result of 64
    // passes, while 164 and 1064 fail.
    if (arriere < kOrigineSansChangement && avant < kOrigineSansChangement) {
        texte(msg::kEtoiles, console::kVertClair);
        texte(msg::kOrigineCorrecte, console::kVertClair);
        texte(msg::kEtoiles, console::kVertClair);
        ++ligne;
        texte(msg::kAttentionEtoiles, console::kRougeClair);
        for (int n : {msg::kCame1, msg::kCame2, msg::kCame3})
            texte(n, console::kBlanc);
        return;
    }
    texte(msg::kAttentionEtoiles, console::kRougeClair);
    texte(msg::kCameInvisible, console::kRougeClair);
    const std::pair<int, int> echecs[] = {{msg::kEchecArriere, arriere}, {msg::kEchecAvant, avant}};
    // The remainder by 100 removes the 100 and 1000 flags and leaves the starting signal: 1164
    // gives 64, 1100 gives 0.
    for (const auto& [numero, resultat] : echecs)
        if (resultat >= kOrigineSansChangement)
            texte(numero, console::kRougeClair, m[resultat % 100 == kBitOrigine ? msg::kZoneBlanche : msg::kZoneNoire]);
    for (int n : {msg::kProblemeVenir, msg::kProblemeMoteur, msg::kProblemeDetecteur, msg::kProblemeCame})
        texte(n, console::kRougeClair);
}

// ---- Detector view ----

constexpr int kCellulesKm = 5;
constexpr int kPixelsKmMiseAuPoint = 40;
constexpr int kPixelsActiviteMiseAuPoint = 60;
constexpr int kLigneValeurs = 5;
constexpr int kLigneBarres = 21;
constexpr int kHauteurBarres = 10;
constexpr int kLecturesMax = 50;
constexpr int kPhaseMax = 999;

// Mini and Maxi describe the latest reading, while Delta holds the largest accepted change between
// two successive readings since the frame was drawn.
struct TGroupe {
    int Mini = 0;
    int Maxi = 0;
    double Delta = 0;
};

class TVueDetecteur {
public:
    TVueDetecteur(TBancTests& banc, TJeuDiag& jeu, bool ccd) : banc_(banc), jeu_(jeu), ccd_(ccd) {
        phases_ = {Phase(jeu.Lecture.X), Phase(jeu.Lecture.Y), Phase(jeu.Lecture.Z)};
    }

    void Execute() {
        IConsole& ecran = banc_.Fenetres.Console();
        Cadre();
        for (;;) {
            Tour();
            Montre();
            if (!ecran.KeyPressed())
                continue;
            if (!Touche(ecran.ReadKey()))
                break;
        }
        banc_.Liaison.Repos();
    }

private:
    static int Phase(const std::string& champ) {
        // An unreadable field counts as 1. Clamping in 64 bits before the cast keeps a huge number
        // from wrapping into a false phase.
        return static_cast<int>(std::clamp<std::int64_t>(LitEntierChamp(champ).value_or(1), 1, kPhaseMax));
    }

    int Legende() const {
        switch (vue_) {
        case TVue::Cellules24: return msg::kVue24;
        case TVue::Contigues24: return msg::kVue24Contigues;
        case TVue::MiseAuPoint: return msg::kVueMiseAuPoint;
        case TVue::Cellules60: return msg::kVue60;
        }
        return msg::kVue24;
    }
    std::size_t Montrees() const {
        // The focus view's 100 must match the two blocks Lecture joins, 40 and 60 cells.
        return vue_ == TVue::Cellules60 ? 60 : vue_ == TVue::MiseAuPoint ? 100 : 24;
    }
    std::size_t PremiereActivite() const { return vue_ == TVue::MiseAuPoint ? kPixelsKmMiseAuPoint : kCellulesKm; }

    void Cadre() {
        Ecran(banc_, msg::kTitreDetecteur);
        IConsole& ecran = banc_.Fenetres.Console();
        const std::string& legende = banc_.Messages[Legende()];
        const std::size_t longueur = console::DecodeUtf8(legende).size();
        const int colonne = console::ColonneCentree(longueur + 4);
        std::string trait;
        // The line character takes several bytes, so the bar is built by appending strings; the
        // two extra characters cover the blanks around the legend.
        for (std::size_t i = 0; i < longueur + 2; ++i)
            trait += "═";
        Ecrit(ecran, colonne, 2, "╔" + trait + "╗", console::kJaune);
        Ecrit(ecran, colonne, 3, "║ " + legende + " ║", console::kJaune);
        Ecrit(ecran, colonne, 4, "╚" + trait + "╝", console::kJaune);
        // A new frame forgets the statistics and the previous reading. Otherwise Delta would
        // compare cells of different views, or readings from before and after a motor search.
        groupes_ = {};
        precedent_.clear();
    }

    void Lecture() {
        TLiaisonDiag& l = banc_.Liaison;
        // The plan is rebuilt for each reading, so a phase or view changed by a key takes effect
        // at the next one.
        const std::vector<int> plan = PlanVue(vue_, phases_[0], phases_[1], phases_[2], l.ParCarte());
        compteurCcd_ = l.DebutIntegration();
        if (vue_ == TVue::MiseAuPoint) {
            valeurs_ = l.LectureContigue(plan[0], kPixelsKmMiseAuPoint);
            const std::vector<std::uint8_t> suite = l.LectureContigue(plan[1], kPixelsActiviteMiseAuPoint);
            valeurs_.insert(valeurs_.end(), suite.begin(), suite.end());
        } else {
            valeurs_ = l.LitCellules(plan);
        }
        Statistiques();
    }

    void Statistiques() {
        // The kilometre cells come first: 5 of them, or 40 in the focus view. A short reading
        // lowers the boundary, and an empty group is skipped below because minmax_element would
        // return an end iterator that must not be read.
        const std::size_t separation = std::min(PremiereActivite(), valeurs_.size());
        for (int g = 0; g < 2; ++g) {
            const std::size_t debut = g ? separation : 0;
            const std::size_t fin = g ? valeurs_.size() : separation;
            if (debut >= fin)
                continue;
            TGroupe& groupe = groupes_[static_cast<std::size_t>(g)];
            const auto [mini, maxi] = std::minmax_element(valeurs_.begin() + static_cast<std::ptrdiff_t>(debut),
                                                          valeurs_.begin() + static_cast<std::ptrdiff_t>(fin));
            groupe.Mini = *mini;
            groupe.Maxi = *maxi;
            // The size test skips the comparison when there is no previous reading of the same
            // length, as after Cadre.
            for (std::size_t i = debut; i < fin && precedent_.size() == valeurs_.size(); ++i) {
                const int ecart = std::abs(valeurs_[i] - precedent_[i]);
                // A change must exceed the kept value by more than a tenth to replace it: with
                // Delta at 20, a change of 22 is ignored and 23 is taken. Delta never falls until
                // the next frame.
                if (ecart > 1.1 * groupe.Delta)
                    groupe.Delta = ecart;
            }
        }
        precedent_ = valeurs_;
    }

    void Tour() {
        // The focus view takes three readings more than the chosen number. The motor moves one
        // step per turn, however many readings the turn took.
        const int lectures = lectures_ + (vue_ == TVue::MiseAuPoint ? 3 : 0);
        for (int i = 0; i < lectures; ++i)
            Lecture();
        if (moteur_)
            banc_.Liaison.Pas();
    }

    void Montre() {
        IConsole& ecran = banc_.Fenetres.Console();
        const std::size_t n = std::min(Montrees(), valeurs_.size());
        for (int ligne = kLigneValeurs; ligne <= kLigneBarres; ++ligne) {
            ecran.GotoXY(1, ligne);
            ecran.ClrEol();
        }
        for (std::size_t i = 0; i < n; ++i)
            Ecrit(ecran, 1 + static_cast<int>(i % 20) * 4, kLigneValeurs + static_cast<int>(i / 20),
                  console::Largeur(valeurs_[i], 4), i < PremiereActivite() ? console::kCyanClair : console::kBlanc);
        // The spacing is at least 1 and the divisor is never 0. With 80 columns, 24 cells are 3
        // columns apart and 60 are 1 apart; 100 cells also get 1, and those past the right edge
        // have no bar.
        const int largeur = std::max(1, console::kColonnes / static_cast<int>(std::max<std::size_t>(n, 1)));
        for (std::size_t i = 0; i < n && static_cast<int>(i) * largeur < console::kColonnes; ++i) {
            // One character stands for 15 units, rounded and cut at 10: a value of 7 draws
            // nothing, 8 draws one and 255 draws ten.
            const int hauteur = std::min(kHauteurBarres, static_cast<int>(std::lround(valeurs_[i] / 15.0)));
            for (int h = 0; h < hauteur; ++h)
                Ecrit(ecran, 1 + static_cast<int>(i) * largeur, kLigneBarres - h, std::string(largeur > 1 ? 2 : 1, '#'),
                      i < PremiereActivite() ? console::kCyanClair : console::kVertClair);
        }
        MontreGroupes();
    }

    void MontreGroupes() {
        IConsole& ecran = banc_.Fenetres.Console();
        const TMessages& m = banc_.Messages;
        const int titres[] = {msg::kKilometres, msg::kActivite};
        for (int g = 0; g < 2; ++g) {
            const TGroupe& groupe = groupes_[static_cast<std::size_t>(g)];
            Ecrit(ecran, 1, 22 + g,
                  m[titres[g]] + " " + m[msg::kMini] + console::Largeur(groupe.Mini, 4) + " " + m[msg::kMaxi] +
                      console::Largeur(groupe.Maxi, 4) + " " + m[msg::kDelta] +
                      console::Largeur(static_cast<std::int64_t>(groupe.Delta), 4));
            ecran.ClrEol();
        }
        if (ccd_)
            Ecrit(ecran, 65, 23, m[msg::kCcd] + console::Largeur(compteurCcd_, 5));
        const int position = banc_.Liaison.Position();
        Ecrit(ecran, 1, 24, m[msg::kPositionDisque] + HeureMinute(position) + "   " + m[msg::kLectures] +
                                std::to_string(lectures_));
        ecran.ClrEol();
        Ecrit(ecran, 1, 25, "");
        ecran.ClrEol();
        if (ligneEtat_)
            Ecrit(ecran, 1, 25, m[msg::kPhases] + std::to_string(phases_[0]) + " / " + std::to_string(phases_[1]) +
                                    " / " + std::to_string(phases_[2]));
        if (!marque_.empty())
            Ecrit(ecran, 65, 25, marque_);
    }

    void ChangePhase(std::size_t index, int pas) {
        // The new phase is also stored as text in the caller's set, so it outlives the view.
        phases_[index] = std::clamp(phases_[index] + pas, 1, kPhaseMax);
        std::string* champs[] = {&jeu_.Lecture.X, &jeu_.Lecture.Y, &jeu_.Lecture.Z};
        *champs[index] = std::to_string(phases_[index]);
    }

    void Aide() {
        IConsole& ecran = banc_.Fenetres.Console();
        for (int i = 0; i < 6; ++i) {
            Ecrit(ecran, 1, kLigneValeurs + 2 * i, banc_.Messages[msg::kAideDetecteur1 + i], console::kJaune);
            ecran.ClrEol();
        }
        AttendTouche(banc_);
    }

    // False for Escape.
    bool Touche(const console::TTouche& touche) {
        if (touche.Etendue)
            return ToucheEtendue(touche.Code);
        const int c = touche.Code;
        const std::string& lettres = banc_.Messages[msg::kLettresMarque];
        const char majuscule = static_cast<char>(std::toupper(c & 0x7F));
        if (c == console::kEchap)
            return false;
        if (c == '*')
            lectures_ = std::min(lectures_ + 1, kLecturesMax);
        else if (c == '/')
            lectures_ = std::max(lectures_ - 1, 1);
        else if (c >= '7' && c <= '9')
            ChangePhase(static_cast<std::size_t>(c - '7'), 1);
        else if (c >= '1' && c <= '3')
            ChangePhase(static_cast<std::size_t>(c - '1'), -1);
        else if (c == '0') {
            // The search moves the motor and may write its limit message, so the frame is redrawn
            // and the statistics restart. Its result is not used here.
            RechercheOrigine(banc_, true);
            Cadre();
        } else if (c == ' ')
            moteur_ = !moteur_;
        else if (majuscule == 'T')
            ccd_ = !ccd_;
        else if (c == '?' || majuscule == 'H')
            Aide(), Cadre();
        else if (c < 0x80 && std::isalpha(c) && lettres.find(majuscule) != std::string::npos)
            marque_ = banc_.Messages[msg::kMarqueA] + HeureMinute(banc_.Liaison.Position());
        return true;
    }

    bool ToucheEtendue(int code) {
        if (code >= console::scan::kF1 && code < console::scan::kF1 + 4) {
            // Relies on F1 to F4 having consecutive scan codes and on TVue being numbered from 1:
            // F3 gives 2 + 1, the focus view.
            vue_ = static_cast<TVue>(code - console::scan::kF1 + 1);
            Cadre();
        } else if (code == console::scan::kHaut) {
            ligneEtat_ = true;
        } else if (code == console::scan::kBas) {
            ligneEtat_ = false;
        }
        return true;
    }

    TBancTests& banc_;
    TJeuDiag& jeu_;
    bool ccd_;
    TVue vue_ = TVue::Cellules24;
    std::array<int, 3> phases_{};
    int lectures_ = 1;
    bool moteur_ = false;
    bool ligneEtat_ = true;
    std::string marque_;
    std::int64_t compteurCcd_ = 0;
    std::vector<std::uint8_t> valeurs_;
    std::vector<std::uint8_t> precedent_;
    std::array<TGroupe, 2> groupes_{};
};

// ---- Automatic diagnostic ----

constexpr int kAttenteTop = 10000;
constexpr int kLecturesMaxHorloge = 100000;
constexpr int kTops = 1000;
constexpr int kCellulesPhase2 = 30;
constexpr std::int64_t kPasTropLent = 3000;

std::int64_t Ecoule(std::int64_t depuis, std::int64_t maintenant) {
    // A negative difference means that midnight passed: from 8639900 to 100 gives -8639800,
    // corrected to 200. This holds for spans shorter than a day.
    const std::int64_t ecart = maintenant - depuis;
    return ecart < 0 ? ecart + kCentiemesJour : ecart;
}

// Waits for the clock bit to read set (or clear); false after the read limit.
bool AttendHorloge(TLiaisonDiag& l, bool mis) {
    // The limit counts readings and not time, so a dead clock ends the wait even though its real
    // length depends on the link's speed.
    for (int n = 0; n < kLecturesMaxHorloge; ++n)
        if (((l.OctetTouches() & kBitHorloge) != 0) == mis)
            return true;
    return false;
}

}  // namespace

void TestTouches(TBancTests& banc) {
    Ecran(banc, msg::kTitreTouches);
    TableTouches(banc);
    IConsole& ecran = banc.Fenetres.Console();
    int colonneTrace = 0;
    for (;;) {
        while (!ecran.KeyPressed()) {
            int disque = 0;
            const std::uint8_t touches = banc.Liaison.OctetTouches(&disque);
            // The disc signal is active when its value is 0, hence the inversion.
            MarqueTouches(banc, touches, disque == 0, colonneTrace);
        }
        if (!ToucheTestTouches(banc, ecran.ReadKey()))
            break;
    }
    banc.Liaison.Repos();
}

int RechercheOrigine(TBancTests& banc, bool avant) { return TRecherche(banc, avant).Execute(); }

void TestOrigine(TBancTests& banc) {
    Ecran(banc, msg::kTitreOrigine);
    IConsole& ecran = banc.Fenetres.Console();
    Ecrit(ecran, 3, 4, banc.Messages[msg::kOrigineArriere]);
    const int arriere = RechercheOrigine(banc, false);
    ecran.Delay(1000);
    Ecrit(ecran, 3, 6, banc.Messages[msg::kOrigineAvant]);
    const int avant = RechercheOrigine(banc, true);
    VerdictOrigine(banc, arriere, avant);
    // The link is put at rest before the key wait, not after it, so the hardware does not stay
    // driven while the verdict is read.
    banc.Liaison.Repos();
    AttendTouche(banc);
}

std::vector<int> PlanVue(TVue vue, int phaseKm, int phaseActivite, int phase4S, bool parCarte) {
    if (vue == TVue::MiseAuPoint)
        return {phaseKm, phaseActivite, phase4S};
    // Five kilometre cells come first, then the activity cells. With phases 40 and 35 the list
    // starts 40, 12, 12, 12, 12, 23. An activity phase below 12 gives 0 instead of a negative
    // skip.
    std::vector<int> plan = {phaseKm, 12, 12, 12, 12, std::max(phaseActivite - 12, 0)};
    const int pair = vue == TVue::Contigues24 ? 1 : parCarte ? 4 : 2;
    const int impair = vue == TVue::Contigues24 ? 1 : 3;
    // Fills the list from 6 to 60 entries, alternating the two skips and starting with pair. The
    // 24-cell views show just the first part of it.
    for (int i = 0; plan.size() < 60; ++i)
        plan.push_back(i % 2 == 0 ? pair : impair);
    return plan;
}

void VueDetecteur(TBancTests& banc, TJeuDiag& jeu, bool ccd) { TVueDetecteur(banc, jeu, ccd).Execute(); }

TMesuresHorloge MesureHorloge(TBancTests& banc, const std::vector<int>& plan,
                              const std::function<void()>& debutPhase2) {
    TLiaisonDiag& l = banc.Liaison;
    TTemporisation& temps = banc.Temps;
    TMesuresHorloge mesures;
    const std::int64_t debut = temps.Centiemes();
    // Lines the measurement up with a set clock bit. Running out of readings is no failure here;
    // the loop over the tops decides that.
    for (int n = 0; n < kAttenteTop && !(l.OctetTouches() & kBitHorloge); ++n) {
    }
    const std::int64_t debutTops = temps.Centiemes();
    banc.Fenetres.Console().Delay(2);
    mesures.Horloge = true;
    // One top is the bit seen set and then clear, so a level stuck either way fails. The first
    // failure ends the loop, and phase 2 is then skipped with Pas left at 0.
    for (int top = 0; top < kTops && mesures.Horloge; ++top)
        mesures.Horloge = AttendHorloge(l, true) && AttendHorloge(l, false);
    mesures.Periode = Ecoule(debutTops, temps.Centiemes());
    if (mesures.Horloge) {
        if (debutPhase2)
            debutPhase2();
        // Phase 2 reads at most the first 30 cells; a shorter plan is used whole.
        const std::vector<int> cellules(plan.begin(), plan.begin() + std::min<std::ptrdiff_t>(kCellulesPhase2, std::ssize(plan)));
        const std::int64_t debutPas = temps.Centiemes();
        for (int pas = 0; pas < kTops; ++pas) {
            l.LitCellules(cellules);
            temps.Attente(1);
        }
        mesures.Pas = Ecoule(debutPas, temps.Centiemes());
    }
    mesures.Total = Ecoule(debut, temps.Centiemes());
    return mesures;
}

void DiagnosticAutomatique(TBancTests& banc, const TJeuDiag& jeu) {
    Ecran(banc, msg::kTitrePerformances);
    IConsole& ecran = banc.Fenetres.Console();
    const TMessages& m = banc.Messages;
    Ecrit(ecran, 3, 3, m[msg::kControleHorloge]);
    Ecrit(ecran, 3, 4, m[msg::kEnCours]);
    Ecrit(ecran, 3, 5, m[msg::kDureeMaxi]);
    Ecrit(ecran, 3, 7, m[msg::kPhase1]);
    // Flushed so that the announcement is on the screen before the long measurement, during which
    // no key is read.
    ecran.Flush();
    const auto phase = [&](const std::string& champ) { return static_cast<int>(LitEntierChamp(champ).value_or(1)); };
    const std::vector<int> plan =
        PlanVue(TVue::Cellules24, phase(jeu.Lecture.X), phase(jeu.Lecture.Y), phase(jeu.Lecture.Z), banc.Liaison.ParCarte());
    const TMesuresHorloge mesures = MesureHorloge(banc, plan, [&] {
        Ecrit(ecran, 3, 8, m[msg::kPhase2]);
        ecran.Flush();
    });
    Ecrit(ecran, 3, 10, m[msg::kControleTermine]);
    Ecrit(ecran, 3, 11, m[msg::kDureeReelle] + console::Largeur(static_cast<std::int64_t>(std::lround(mesures.Total / 100.0)), 3) +
                            m[msg::kSecondes]);
    if (!mesures.Horloge) {
        Ecrit(ecran, 3, 13, m[msg::kHorlogeInvisible], console::kRougeClair);
        Ecrit(ecran, 3, 14, m[banc.Liaison.ParCarte() ? msg::kVerifieTension : msg::kVerifieDisque], console::kRougeClair);
    } else {
        // Hundredths of a second for 1000 tops, divided by 100, are milliseconds per top: 2500
        // shows as 25.0.
        Ecrit(ecran, 3, 13, m[msg::kPeriodeHorloge] + console::Largeur(mesures.Periode / 100.0, 5, 1) + m[msg::kMs]);
        Ecrit(ecran, 3, 14, m[msg::kTempsPas] + console::Largeur(mesures.Pas / 100.0, 5, 1) + m[msg::kMs]);
        // The clock is too fast when one period is shorter than one step of reading; equal times
        // still pass.
        if (mesures.Periode < mesures.Pas)
            Ecrit(ecran, 3, 16, m[msg::kHorlogeAModifier], console::kRougeClair);
        else
            Ecrit(ecran, 3, 16, m[msg::kFonctionnementPossible], console::kVertClair);
        // Independent of the verdict above: more than 30 ms per step gives this warning even when
        // the clock leaves enough time.
        if (mesures.Pas > kPasTropLent)
            Ecrit(ecran, 3, 17, m[msg::kPcTropLent], console::kRougeClair);
    }
    AttendTouche(banc);
}

}  // namespace karvelon::diag
