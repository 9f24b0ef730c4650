#pragma once
// The text console of the scanner programs: a screen of 80 x 25 character cells in 16 colours,
// a text window with its cursor, the keyboard with its extended keys, the beep and the pause.
// Columns and lines count from 1. Back ends: ncursesw (ConsoleCurses.h), none (TConsoleNulle),
// and a scripted one for tests (scanner-console/testing/ConsoleScript.h).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace karvelon::console {

inline constexpr int kColonnes = 80;
inline constexpr int kLignes = 25;

// The 16 console colours.
enum TCouleur : std::uint8_t {
    kNoir, kBleu, kVert, kCyan, kRouge, kMagenta, kBrun, kGrisClair,
    kGrisFonce, kBleuClair, kVertClair, kCyanClair, kRougeClair, kMagentaClair, kJaune, kBlanc
};

// A key: a character (its Unicode code point; 8 Backspace, 9 Tab, 13 Enter, 27 Escape), or an
// extended key named by its PC scan code.
struct TTouche {
    bool Etendue = false;
    int Code = 0;

    bool operator==(const TTouche&) const = default;
    bool EstCaractere(int c) const { return !Etendue && Code == c; }
};

inline constexpr int kEchap = 27;
inline constexpr int kEntree = 13;
inline constexpr int kRetourArriere = 8;
inline constexpr int kTabulation = 9;

// Scan codes of the extended keys.
namespace scan {
inline constexpr int kF1 = 59;  // F1 to F10: 59 to 68
inline constexpr int kF10 = 68;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
inline constexpr int kDebut = 71;  // Home
inline constexpr int kHaut = 72;
inline constexpr int kPagePrecedente = 73;
inline constexpr int kGauche = 75;
inline constexpr int kDroite = 77;
inline constexpr int kFin = 79;  // End
inline constexpr int kBas = 80;
inline constexpr int kPageSuivante = 81;
inline constexpr int kInsertion = 82;
inline constexpr int kSuppression = 83;
inline constexpr int kCtrlGauche = 115;
inline constexpr int kCtrlDroite = 116;
}  // namespace scan

inline constexpr TTouche ToucheEtendue(int scanCode) { return TTouche{true, scanCode}; }
inline constexpr TTouche ToucheCaractere(int code) { return TTouche{false, code}; }
// F1 to F12.
TTouche ToucheFonction(int n);

// A rectangle of the screen, bounds included.
struct TRectangle {
    int Gauche = 1;
    int Haut = 1;
    int Droite = kColonnes;
    int Bas = kLignes;

    bool operator==(const TRectangle&) const = default;
    int Largeur() const { return Droite - Gauche + 1; }
    int Hauteur() const { return Bas - Haut + 1; }
};

// One cell of the screen.
struct TCellule {
    char32_t Caractere = U' ';
    std::uint8_t Texte = kGrisClair;
    std::uint8_t Fond = kNoir;

    bool operator==(const TCellule&) const = default;
};

class IConsole {
public:
    virtual ~IConsole() = default;

    // The text window; positions are relative to it and writing stays inside it. Bounds outside
    // the screen or crossed leave the window as it was; a valid window puts the cursor at its
    // top-left corner.
    virtual void Window(const TRectangle& fenetre) = 0;
    virtual TRectangle WindowBounds() const = 0;
    // A position outside the window is ignored.
    virtual void GotoXY(int x, int y) = 0;
    virtual int WhereX() const = 0;
    virtual int WhereY() const = 0;
    virtual void TextColor(int couleur) = 0;  // 0 to 15
    virtual void TextBackground(int couleur) = 0;
    virtual int CurrentTextColor() const = 0;
    virtual int CurrentTextBackground() const = 0;
    // UTF-8 text at the cursor in the current colours. "\r" goes back to the window's first
    // column, "\n" to the first column of the next line; a full line goes on on the next one and
    // the window scrolls up when the text goes past its last line.
    virtual void Write(std::string_view texte) = 0;
    // From the cursor to the window's right edge, in the current background.
    virtual void ClrEol() = 0;
    // The whole window, cursor to its top-left corner.
    virtual void ClrScr() = 0;

    // True when a key waits; never waits itself.
    virtual bool KeyPressed() = 0;
    // The next key, waiting for it.
    virtual TTouche ReadKey() = 0;
    virtual void Beep() = 0;
    virtual void Delay(int millisecondes) = 0;
    // Shows what was drawn (the back ends also do so before they wait).
    virtual void Flush() = 0;
    // Hands the terminal to another program started in it, and takes it back (redrawn).
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

// The drawing of every back end: the cells of the screen, the window, the cursor and the colours.
// A back end adds the keyboard, the sound and the way the cells reach a screen.
class TConsoleCellules : public IConsole {
public:
    TConsoleCellules();

    void Window(const TRectangle& fenetre) override;
    TRectangle WindowBounds() const override { return fenetre_; }
    void GotoXY(int x, int y) override;
    int WhereX() const override { return x_; }
    int WhereY() const override { return y_; }
    void TextColor(int couleur) override;
    void TextBackground(int couleur) override;
    int CurrentTextColor() const override { return texte_; }
    int CurrentTextBackground() const override { return fond_; }
    void Write(std::string_view texte) override;
    void ClrEol() override;
    void ClrScr() override;
    void Flush() override {}
    void Suspend() override {}
    void Resume() override {}

    // The cell at a screen position (1-based); a blank cell outside the screen.
    TCellule Cellule(int colonne, int ligne) const;
    // The characters of a screen line, UTF-8.
    std::string Ligne(int ligne) const;

protected:
    // Whether cells changed since the screen last showed them.
    bool Modifiee() const { return modifiee_; }
    void MarqueAffichee() { modifiee_ = false; }
    void MarqueModifiee() { modifiee_ = true; }
    // The cursor's position on the screen.
    int CurseurColonne() const { return fenetre_.Gauche + x_ - 1; }
    int CurseurLigne() const { return fenetre_.Haut + y_ - 1; }

private:
    TCellule& At(int colonne, int ligne);
    void Place(char32_t caractere);
    void NouvelleLigne();
    void Efface(int gauche, int droite, int ligne);

    std::array<TCellule, kColonnes * kLignes> cellules_{};
    TRectangle fenetre_;
    int x_ = 1;  // in the window
    int y_ = 1;
    bool ligneSuivante_ = false;  // the last column was written: the next character goes on below
    std::uint8_t texte_ = kGrisClair;
    std::uint8_t fond_ = kNoir;
    bool modifiee_ = true;
};

// No screen and no keyboard: output goes nowhere, no key ever comes (ReadKey answers Escape at
// once rather than wait for ever), no sound; Delay still waits.
class TConsoleNulle : public TConsoleCellules {
public:
    bool KeyPressed() override { return false; }
    TTouche ReadKey() override { return ToucheCaractere(kEchap); }
    void Beep() override {}
    void Delay(int millisecondes) override;
};

// The code points of a UTF-8 text; a malformed sequence gives U+FFFD for its first byte.
std::u32string DecodeUtf8(std::string_view texte);
std::string EncodeUtf8(char32_t caractere);

}  // namespace karvelon::console
