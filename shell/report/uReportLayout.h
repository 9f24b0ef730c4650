#pragma once
// The layout of a report project, read from our own small XML:
//   <project code="..."> <report name="Report1" orientation="portrait|landscape">
//     <page name="Report1.Page1" size="A4" margins="l t r b"> (millimetres)
//       <band kind="pageheader|title|master|detail|summary|pagefooter" height="mm" connection="..."
//             param="..." (optional, on a title, master or summary band: printed only while that
//             parameter is set)>
//         items: text, param, field, imagefield, bitmap, memo, line, pagenumber, date (the day
//         of printing after its parameter's text), with
//         x y w h (mm), font, size (points), bold, align, valign, and an optional element name;
//         a detail band sits inside its master.
#include <string>
#include <string_view>
#include <vector>

#include "tacho/model/zemExceptions.h"

namespace karvelon {

// A layout that can't be read or run; the text names the file, the line and the culprit.
class EReportError : public EZEMException {
public:
    using EZEMException::EZEMException;
};

enum class TGenreBande { PageHeader, Title, Master, Detail, Summary, PageFooter };
enum class TGenreItem { Text, Param, Field, ImageField, Bitmap, Memo, Line, PageNumber, Date };
enum class TAlignement { Gauche, Centre, Droite };
enum class TAlignementVertical { Haut, Milieu, Bas };

struct TItemLayout {
    TGenreItem Genre = TGenreItem::Text;
    std::string Nom;               // element name, may be empty; items sharing one show and hide together
    double X = 0, Y = 0, L = 0, H = 0;  // millimetres from the band's top-left corner
    std::string Police = "DejaVu Sans";
    double Taille = 10;            // points
    bool Gras = false;
    TAlignement Alignement = TAlignement::Gauche;
    TAlignementVertical Vertical = TAlignementVertical::Milieu;  // a memo's is Haut
    std::string Texte;             // a text's fixed text; a bitmap's default picture (path)
    std::string Parametre;         // param, memo, pagenumber or date
    std::string Champ;             // field, imagefield or memo
    std::string Connexion;         // a field's own connection (else its band's)
    int Ligne = 0;                 // line in the layout file
};

struct TBandeLayout {
    TGenreBande Genre = TGenreBande::Title;
    double Hauteur = 0;            // millimetres
    std::string Connexion;
    std::string Parametre;         // named: a title, master or summary band prints only while it is set
    int Ligne = 0;
    std::vector<TItemLayout> Items;
    std::vector<TBandeLayout> Details;  // of a master
};

struct TPageLayout {
    std::string Nom;
    double Largeur = 210, Hauteur = 297;          // millimetres, portrait
    double Gauche = 10, Haut = 10, Droite = 10, Bas = 10;
    int Ligne = 0;
    std::vector<TBandeLayout> Bandes;              // in printing order
};

struct TRapportLayout {
    std::string Nom;
    bool Paysage = false;
    std::vector<TPageLayout> Pages;
};

struct TProjetLayout {
    std::string Code;
    std::string Fichier;           // the file it was read from, for messages
    std::vector<TRapportLayout> Rapports;

    const TRapportLayout* Rapport(std::string_view nom) const;
    const TPageLayout* Page(std::string_view nom) const;
    // The element of a page; nullptr when either is unknown.
    const TItemLayout* Element(std::string_view page, std::string_view element) const;
};

// Reads a layout; EReportError with the file and line on anything malformed.
TProjetLayout LitLayout(std::string_view xml, const std::string& fichier);

// "file:line: what \"name\"", the text of a layout error.
std::string MessageLayout(const std::string& fichier, int ligne, const std::string& quoi, const std::string& nom);

}  // namespace karvelon
