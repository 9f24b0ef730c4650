/*
 * Ties the console's window and colours to window-type numbers: SchemaFenetre looks a number up in
 * a table, and TFenetres applies the colours found and remembers the number. Windows are not
 * stacked here: Ouvre hands back the bounds it replaces and the caller must pass them to Restaure,
 * as BarreTitre does. Restoring bounds does not restore colours, so a type has to be applied again
 * afterwards.
 */
#include "scanner-console/common/Fenetres.h"

#include <algorithm>
#include <initializer_list>

#include "platform/CodePage.h"
#include "scanner-console/common/Format.h"

namespace karvelon::console {

namespace {

struct TSchemaTypes {
    std::initializer_list<int> Types;
    TSchema Schema;
};

// No number stands in two rows, so the order of the rows does not matter. The arrays behind the
// lists live as long as this table. Types 8, 20, 41, 42 and 46 have the same colour for text and
// background, so text written in them does not show.
const TSchemaTypes kSchemas[] = {
    {{0, 4}, {kBlanc, kNoir}},
    {{2, 34, 44, 60}, {kGrisFonce, kGrisClair}},
    {{3}, {kCyanClair, kNoir}},
    {{5, 6, 15, 17, 19}, {kCyanClair, kMagenta}},
    {{7}, {kRouge, kNoir}},
    {{8, 42}, {kGrisClair, kGrisClair}},
    {{9}, {kRougeClair, kNoir}},
    {{10, 11, 12, 14, 18, 24, 26, 40, 45, 47, 49}, {kBlanc, kBleu}},
    {{16, 22, 36}, {kBlanc, kCyan}},
    {{20, 41, 46}, {kNoir, kNoir}},
    {{28, 33}, {kJaune, kBleu}},
    {{30, 38}, {kGrisFonce, kCyan}},
    {{31}, {kVertClair, kBleu}},
    {{32, 50}, {kBlanc, kGrisClair}},
    {{35}, {kRougeClair, kBleu}},
    {{48}, {kGrisFonce, kNoir}},
};

constexpr std::size_t kLongueurSansBlancs = 30;

// A number's text cut to its width.
std::string Coupe(std::string texte, int largeur) {
    // A negative width means no cut. The left part is kept: "12345" in a width of 3 gives "123".
    if (largeur >= 0 && texte.size() > static_cast<std::size_t>(largeur))
        texte.resize(static_cast<std::size_t>(largeur));
    return texte;
}

}  // namespace

TSchema SchemaFenetre(int type) {
    for (const TSchemaTypes& schema : kSchemas)
        if (std::find(schema.Types.begin(), schema.Types.end(), type) != schema.Types.end())
            return schema.Schema;
    return TSchema{};
}

TRectangle TFenetres::Ouvre(const TRectangle& bornes) {
    const TRectangle precedente = console_.WindowBounds();
    console_.Window(bornes);
    return precedente;
}

void TFenetres::Type(int type) {
    const TSchema schema = SchemaFenetre(type);
    console_.TextColor(schema.Texte);
    console_.TextBackground(schema.Fond);
    type_ = type;
}

int ColonneCentree(std::size_t longueur) {
    // A text of 20 characters starts at 59 / 2 + 1 = 30. One of 80 gives -1 / 2, which truncates
    // to 0, hence column 1.
    const int colonne = (79 - static_cast<int>(std::min<std::size_t>(longueur, kColonnes))) / 2 + 1;
    return std::max(colonne, 1);
}

void TFenetres::BarreTitre(int ligne, std::string_view texte, int typeApres, int colonne) {
    const TRectangle precedente = Ouvre(1, ligne, kColonnes, ligne);
    // Reading the bounds back tells whether the window was accepted; without this test a refused
    // line would make ClrScr wipe the window that was open before.
    if (console_.WindowBounds() == TRectangle{1, ligne, kColonnes, ligne}) {
        Type(kTypeBarreTitre);
        console_.ClrScr();
        const std::size_t longueur = DecodeUtf8(texte).size();
        const int debut = colonne >= 1 && colonne <= kColonnes ? colonne : ColonneCentree(longueur);
        console_.GotoXY(debut, 1);
        // Cut to the cells left on the line: a start at column 71 leaves room for 10 characters.
        console_.Write(platform::Utf8Left(std::string(texte), static_cast<std::size_t>(kColonnes - debut + 1)));
    }
    Restaure(precedente);
    // Applied even when the bar was not drawn, so the caller can rely on the colours either way.
    Type(typeApres);
}

bool DansFenetre(const IConsole& console, int colonne, int ligne) {
    const TRectangle fenetre = console.WindowBounds();
    return colonne >= 1 && ligne >= 1 && colonne <= fenetre.Largeur() && ligne <= fenetre.Hauteur();
}

void TonaliteErreur(IConsole& console) {
    console.Beep();
    console.Delay(200);
}

std::string FormateReel(double valeur, int largeur, int decimales) {
    // Largeur pads but never cuts, so Coupe does the cutting: 123.456 with width 5 and 2 decimals
    // becomes "123.46", then "123.4".
    return Coupe(Largeur(valeur, largeur, decimales), largeur);
}

std::string FormateEntier(std::int64_t valeur, int largeur) { return Coupe(Largeur(valeur, largeur), largeur); }

std::string SansBlancsDevant(std::string_view texte) {
    // The cut comes before the trimming, so leading blanks use up part of the 30 characters: five
    // of them leave at most 25.
    std::string debut = platform::Utf8Left(std::string(texte), kLongueurSansBlancs);
    // For a text of blanks alone the search gives npos, and the minimum turns that into erasing
    // everything.
    debut.erase(0, std::min(debut.find_first_not_of(' '), debut.size()));
    return debut;
}

}  // namespace karvelon::console
