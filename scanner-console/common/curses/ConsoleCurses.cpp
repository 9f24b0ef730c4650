/*
 * Shows the console's grid of cells on a terminal and turns terminal input into the console's
 * keys. Text is held as cells in the base class; Flush copies them to curses when they are marked
 * changed, then places the cursor and refreshes. Lit, Delay and Suspend flush first, so what was
 * written is visible by then. Keys pass through Lit, and one found by KeyPressed is held for the
 * next ReadKey. CreeConsoleCurses must have made the screen current before the console's
 * constructor sets its modes.
 */
#include "scanner-console/common/curses/ConsoleCurses.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

namespace karvelon::console {

namespace {

constexpr int kDelaiEchap = 25;  // ms between Escape and a key sequence's next byte

// The console's colours (black, blue, green, cyan, red, magenta, brown, grey) as curses numbers.
constexpr short kCouleursCurses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                      COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The environment's locale is kept when it is already UTF-8; otherwise C.UTF-8 is tried, because
// curses encodes wide characters by LC_CTYPE.
void ChoisitLocaleUtf8() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The key code curses gives for a terminal capability's key, 0 when the terminal has none.
int CodeTouche(const char* capacite) {
    char* sequence = tigetstr(capacite);
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1))
        return 0;
    const int code = key_defined(sequence);
    return code > 0 ? code : 0;
}

class TConsoleCurses : public TConsoleCellules {
public:
    explicit TConsoleCurses(SCREEN* ecran) : ecran_(ecran) {
        cbreak();
        noecho();
        // Keeps Return arriving as a carriage return rather than a newline; Lit accepts both.
        nonl();
        keypad(stdscr, TRUE);
        set_escdelay(kDelaiEchap);
        if (has_colors()) {
            start_color();
            couleurs_ = true;
        }
        // Control with an arrow has no fixed KEY_ constant, so its code is asked of the terminal's
        // own description.
        ctrlGauche_ = CodeTouche("kLFT5");
        ctrlDroite_ = CodeTouche("kRIT5");
        erase();
    }

    ~TConsoleCurses() override {
        endwin();
        delscreen(ecran_);
    }

    // A copy's destructor would end the terminal and free the same SCREEN a second time.
    TConsoleCurses(const TConsoleCurses&) = delete;
    TConsoleCurses& operator=(const TConsoleCurses&) = delete;

    void Flush() override {
        if (Modifiee()) {
            Dessine();
            MarqueAffichee();
        }
        // Done even when no cell changed, since the cursor can move alone; the console counts from
        // 1 and curses from 0.
        move(CurseurLigne() - 1, CurseurColonne() - 1);
        refresh();
    }

    bool KeyPressed() override {
        if (!enAttente_)
            enAttente_ = Lit(false);
        return enAttente_.has_value();
    }

    // A key held by KeyPressed goes out first, which keeps the keys in the order typed.
    TTouche ReadKey() override {
        if (enAttente_)
            return *std::exchange(enAttente_, std::nullopt);
        std::optional<TTouche> touche;
        while (!touche)
            touche = Lit(true);
        return *touche;
    }

    void Beep() override { beep(); }

    void Suspend() override {
        Flush();
        // Saves the curses terminal modes for reset_prog_mode in Resume, and must come before
        // endwin puts the shell's modes back.
        def_prog_mode();
        endwin();
    }

    void Resume() override {
        reset_prog_mode();
        // What another program wrote is unknown to curses, so the next refresh must repaint the
        // whole terminal rather than the differences.
        clearok(stdscr, TRUE);
        MarqueModifiee();
        Flush();
    }

    void Delay(int millisecondes) override {
        Flush();
        if (millisecondes > 0)
            napms(millisecondes);
    }

private:
    // A pair of curses colours, made the first time it is asked for (0 when none is left).
    short Paire(short texte, short fond) {
        const auto cle = std::make_pair(texte, fond);
        if (auto trouvee = paires_.find(cle); trouvee != paires_.end())
            return trouvee->second;
        short paire = 0;
        if (prochainePaire_ < COLOR_PAIRS && init_pair(prochainePaire_, texte, fond) == OK)
            paire = prochainePaire_++;
        // A refusal is stored too, as pair 0, so the same colours are not tried again.
        paires_.emplace(cle, paire);
        return paire;
    }

    // Attributes and pair of a cell; bright colours are the bold base colours on a terminal of 8.
    void Attributs(const TCellule& cellule, attr_t& attributs, short& paire) {
        attributs = A_NORMAL;
        paire = 0;
        if (!couleurs_)
            return;
        const bool seize = COLORS >= 16;
        // The low three bits choose the base colour and the bit of value 8 makes it bright: 14
        // gives yellow, 3 in curses, then 11 with 16 colours or bold 3 with fewer.
        short texte = kCouleursCurses[cellule.Texte & 7];
        short fond = kCouleursCurses[cellule.Fond & 7];
        if (cellule.Texte & 8) {
            if (seize)
                texte = static_cast<short>(texte + 8);
            else
                attributs = A_BOLD;
        }
        if ((cellule.Fond & 8) && seize)
            fond = static_cast<short>(fond + 8);
        paire = Paire(texte, fond);
    }

    void Dessine() {
        for (int ligne = 1; ligne <= kLignes && ligne <= LINES; ++ligne)
            for (int colonne = 1; colonne <= kColonnes && colonne <= COLS; ++colonne) {
                const TCellule cellule = Cellule(colonne, ligne);
                attr_t attributs;
                short paire;
                Attributs(cellule, attributs, paire);
                // setcchar takes a wide string ended by a null, hence the second element.
                const wchar_t caractere[2] = {static_cast<wchar_t>(cellule.Caractere), L'\0'};
                cchar_t c;
                setcchar(&c, caractere, attributs, paire, nullptr);
                mvadd_wch(ligne - 1, colonne - 1, &c);  // the last cell of the terminal may answer ERR
            }
    }

    std::optional<TTouche> ToucheEtendueCurses(int code) {
        switch (code) {
        case KEY_UP: return ToucheEtendue(scan::kHaut);
        case KEY_DOWN: return ToucheEtendue(scan::kBas);
        case KEY_LEFT: return ToucheEtendue(scan::kGauche);
        case KEY_RIGHT: return ToucheEtendue(scan::kDroite);
        case KEY_HOME: return ToucheEtendue(scan::kDebut);
        case KEY_END: return ToucheEtendue(scan::kFin);
        case KEY_PPAGE: return ToucheEtendue(scan::kPagePrecedente);
        case KEY_NPAGE: return ToucheEtendue(scan::kPageSuivante);
        case KEY_IC: return ToucheEtendue(scan::kInsertion);
        case KEY_DC: return ToucheEtendue(scan::kSuppression);
        case KEY_BACKSPACE: return ToucheCaractere(kRetourArriere);
        case KEY_ENTER: return ToucheCaractere(kEntree);
        case KEY_RESIZE:
            // Drawn again at the new size, and no key is reported, so Lit reads on.
            clearok(stdscr, TRUE);
            Dessine();
            return std::nullopt;
        default: break;
        }
        if (code >= KEY_F(1) && code <= KEY_F(12))
            return ToucheFonction(code - KEY_F0);
        if (code != 0 && code == ctrlGauche_)
            return ToucheEtendue(scan::kCtrlGauche);
        if (code != 0 && code == ctrlDroite_)
            return ToucheEtendue(scan::kCtrlDroite);
        return std::nullopt;
    }

    // The next key the terminal gives, waiting for it or not; keys the console does not know are
    // passed over.
    std::optional<TTouche> Lit(bool attendre) {
        Flush();
        // Set at each call, because KeyPressed and ReadKey share the window and need opposite
        // modes.
        nodelay(stdscr, attendre ? FALSE : TRUE);
        for (;;) {
            wint_t code = 0;
            const int lu = get_wch(&code);
            if (lu == ERR)
                return std::nullopt;
            if (lu == KEY_CODE_YES) {
                if (auto touche = ToucheEtendueCurses(static_cast<int>(code)))
                    return touche;
                continue;
            }
            if (code == L'\n' || code == L'\r')
                return ToucheCaractere(kEntree);
            if (code == 0x7F)
                return ToucheCaractere(kRetourArriere);
            return ToucheCaractere(static_cast<int>(code));
        }
    }

    SCREEN* ecran_;
    bool couleurs_ = false;
    int ctrlGauche_ = 0;
    int ctrlDroite_ = 0;
    std::map<std::pair<short, short>, short> paires_;
    // Starts at 1: curses keeps pair 0 for the default colours.
    short prochainePaire_ = 1;
    std::optional<TTouche> enAttente_;
};

}  // namespace

std::unique_ptr<IConsole> CreeConsoleCurses() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return nullptr;
    int erreur = 0;
    // Tried first with an error variable, so that an unknown terminal type gives an error return
    // instead of ending the program; del_curterm then frees this probe's description.
    if (setupterm(nullptr, STDOUT_FILENO, &erreur) != OK)
        return nullptr;
    del_curterm(cur_term);
    // Comes before newterm, since curses relies on the locale already set when it starts.
    ChoisitLocaleUtf8();
    SCREEN* ecran = newterm(nullptr, stdout, stdin);
    if (ecran == nullptr)
        return nullptr;
    set_term(ecran);
    return std::make_unique<TConsoleCurses>(ecran);
}

std::unique_ptr<IConsole> CreeConsoleOuNulle() {
    if (auto terminal = CreeConsoleCurses())
        return terminal;
    return std::make_unique<TConsoleNulle>();
}

}  // namespace karvelon::console
