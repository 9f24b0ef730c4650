/*
 * Turns the XML text of a layout into a tree of plain structures: reports, their pages, the bands
 * of a page and the items of a band. The reader goes down the XML recursively, and the first
 * malformed part it detects ends the reading with an EReportError, so the caller gets a complete
 * project or none. Error lines are counted from byte offsets in the original text. The look-ups by
 * name then walk the finished tree in document order and return pointers into it, which hold only
 * while the project and its vectors stay unchanged.
 */
#include "shell/report/uReportLayout.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include <pugixml.hpp>

namespace karvelon {

namespace {

// Keeps a view of the text and a reference to the file name, not copies: both must outlive the
// reader, as they do in LitLayout, where it lives for one expression.
class TLecteur {
public:
    TLecteur(std::string_view xml, const std::string& fichier) : xml_(xml), fichier_(fichier) {}

    int Ligne(const pugi::xml_node& node) const {
        const auto offset = std::clamp<std::ptrdiff_t>(node.offset_debug(), 0, static_cast<std::ptrdiff_t>(xml_.size()));
        return 1 + static_cast<int>(std::count(xml_.begin(), xml_.begin() + offset, '\n'));
    }

    [[noreturn]] void Erreur(const pugi::xml_node& node, const std::string& quoi, const std::string& nom) const {
        throw EReportError(MessageLayout(fichier_, Ligne(node), quoi, nom));
    }

    double Nombre(const pugi::xml_node& node, const char* attribut, double defaut) const {
        const pugi::xml_attribute attr = node.attribute(attribut);
        if (!attr)
            return defaut;
        const std::string_view texte = attr.value();
        double valeur = 0;
        const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
        // from_chars stops at the first character it can't use, so the end is compared too: "12mm"
        // gives 12 but leaves "mm" and is refused. An empty attribute and "-1" are refused as
        // well; only an absent attribute takes the default.
        if (erreur != std::errc() || fin != texte.data() + texte.size() || valeur < 0)
            Erreur(node, "nombre invalide", attribut);
        return valeur;
    }

    TProjetLayout Projet() const {
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_buffer(xml_.data(), xml_.size());
        if (!result) {
            const auto offset = std::clamp<std::ptrdiff_t>(result.offset, 0, static_cast<std::ptrdiff_t>(xml_.size()));
            // A failed parse has no node to ask, so the line comes from the parser's own offset.
            const int ligne = 1 + static_cast<int>(std::count(xml_.begin(), xml_.begin() + offset, '\n'));
            throw EReportError(MessageLayout(fichier_, ligne, "XML invalide", result.description()));
        }
        const pugi::xml_node racine = doc.child("project");
        if (!racine)
            throw EReportError(MessageLayout(fichier_, 1, "élément attendu", "project"));
        TProjetLayout projet;
        projet.Code = racine.attribute("code").value();
        projet.Fichier = fichier_;
        for (const pugi::xml_node node : racine.children("report")) {
            TRapportLayout rapport;
            rapport.Nom = node.attribute("name").value();
            // An absent orientation, or one other than "landscape", means portrait.
            rapport.Paysage = std::string_view(node.attribute("orientation").value()) == "landscape";
            for (const pugi::xml_node page : node.children("page"))
                rapport.Pages.push_back(Page(page));
            projet.Rapports.push_back(std::move(rapport));
        }
        return projet;
    }

private:
    TPageLayout Page(const pugi::xml_node& node) const {
        TPageLayout page;
        page.Nom = node.attribute("name").value();
        page.Ligne = Ligne(node);
        // A4 needs no assignment, being the default size of TPageLayout. Width and height stay
        // those of the portrait sheet even in a landscape report.
        const std::string_view taille = node.attribute("size").as_string("A4");
        if (taille == "A3") {
            page.Largeur = 297;
            page.Hauteur = 420;
        } else if (taille != "A4") {
            Erreur(node, "format de page inconnu", std::string(taille));
        }
        if (const pugi::xml_attribute marges = node.attribute("margins")) {
            std::istringstream in(marges.value());
            // A new stream takes the program's global locale; the classic one keeps the point as
            // decimal sign on every machine.
            in.imbue(std::locale::classic());
            // The order is left, top, right, bottom, and four numbers are needed: "10 10 10" fails
            // on the fourth.
            if (!(in >> page.Gauche >> page.Haut >> page.Droite >> page.Bas))
                Erreur(node, "marges invalides", marges.value());
        }
        for (const pugi::xml_node bande : node.children("band"))
            page.Bandes.push_back(Bande(bande, false));
        return page;
    }

    // dansMaitre tells whether the band is being read inside a master, which decides the kinds
    // allowed there.
    TBandeLayout Bande(const pugi::xml_node& node, bool dansMaitre) const {
        static constexpr std::pair<std::string_view, TGenreBande> genres[] = {
            {"pageheader", TGenreBande::PageHeader}, {"title", TGenreBande::Title},
            {"master", TGenreBande::Master},         {"detail", TGenreBande::Detail},
            {"summary", TGenreBande::Summary},       {"pagefooter", TGenreBande::PageFooter}};
        const std::string_view genre = node.attribute("kind").value();
        const auto it = std::find_if(std::begin(genres), std::end(genres), [&](const auto& g) { return g.first == genre; });
        // Being a detail and being inside a master must agree: a detail directly on a page (true
        // != false) and a title inside a master (false != true) are both refused.
        if (it == std::end(genres) || (it->second == TGenreBande::Detail) != dansMaitre)
            Erreur(node, "bande inattendue", std::string(genre));
        TBandeLayout bande;
        bande.Genre = it->second;
        bande.Hauteur = Nombre(node, "height", 0);
        bande.Connexion = node.attribute("connection").value();
        bande.Parametre = node.attribute("param").value();
        bande.Ligne = Ligne(node);
        if ((bande.Genre == TGenreBande::Master || bande.Genre == TGenreBande::Detail) && bande.Connexion.empty())
            Erreur(node, "bande de données sans connexion", std::string(genre));
        for (const pugi::xml_node enfant : node.children()) {
            if (enfant.type() != pugi::node_element)
                continue;
            if (std::string_view(enfant.name()) == "band") {
                // Only a master may hold bands, and those must be details, so the recursion ends
                // at the second level: a band inside a detail is refused here.
                if (bande.Genre != TGenreBande::Master)
                    Erreur(enfant, "bande de détail hors d'une bande maître", enfant.attribute("kind").value());
                bande.Details.push_back(Bande(enfant, true));
            } else {
                bande.Items.push_back(Item(enfant));
            }
        }
        return bande;
    }

    TItemLayout Item(const pugi::xml_node& node) const {
        static constexpr std::pair<std::string_view, TGenreItem> genres[] = {
            {"text", TGenreItem::Text},     {"param", TGenreItem::Param},   {"field", TGenreItem::Field},
            {"imagefield", TGenreItem::ImageField}, {"bitmap", TGenreItem::Bitmap}, {"memo", TGenreItem::Memo},
            {"line", TGenreItem::Line},     {"pagenumber", TGenreItem::PageNumber}, {"date", TGenreItem::Date}};
        const std::string_view genre = node.name();
        const auto it = std::find_if(std::begin(genres), std::end(genres), [&](const auto& g) { return g.first == genre; });
        if (it == std::end(genres))
            Erreur(node, "élément inconnu", std::string(genre));
        TItemLayout item;
        item.Genre = it->second;
        item.Nom = node.attribute("name").value();
        item.X = Nombre(node, "x", 0);
        item.Y = Nombre(node, "y", 0);
        item.L = Nombre(node, "w", 0);
        item.H = Nombre(node, "h", 0);
        item.Police = node.attribute("font").as_string("DejaVu Sans");
        item.Taille = Nombre(node, "size", 10);
        item.Gras = node.attribute("bold").as_bool(false);
        const std::string_view align = node.attribute("align").as_string("left");
        item.Alignement = align == "center" ? TAlignement::Centre : align == "right" ? TAlignement::Droite : TAlignement::Gauche;
        // The default depends on the kind, so item.Genre must be set before this: a memo starts at
        // the top, other items are centred in their height.
        const std::string_view vertical = node.attribute("valign").as_string(item.Genre == TGenreItem::Memo ? "top" : "center");
        // As with align above, an unknown word is no error: it falls to the last choice, here the
        // middle, there the left.
        item.Vertical = vertical == "top" ? TAlignementVertical::Haut : vertical == "bottom" ? TAlignementVertical::Bas : TAlignementVertical::Milieu;
        // A bitmap's text is the path in src; other items take the text inside their element.
        item.Texte = item.Genre == TGenreItem::Bitmap ? node.attribute("src").value() : node.text().get();
        item.Parametre = node.attribute("param").value();
        item.Champ = node.attribute("field").value();
        item.Connexion = node.attribute("connection").value();
        item.Ligne = Ligne(node);
        const bool parParametre =
            item.Genre == TGenreItem::Param || item.Genre == TGenreItem::PageNumber || item.Genre == TGenreItem::Date;
        const bool parChamp = item.Genre == TGenreItem::Field || item.Genre == TGenreItem::ImageField;
        // A memo needs exactly one source. Comparing the two empty() results refuses both missing
        // (true == true) and both given (false == false).
        if ((parParametre && item.Parametre.empty()) || (parChamp && item.Champ.empty()) ||
            (item.Genre == TGenreItem::Memo && item.Parametre.empty() == item.Champ.empty()))
            Erreur(node, "élément sans paramètre ni champ", item.Nom.empty() ? std::string(genre) : item.Nom);
        return item;
    }

    std::string_view xml_;
    const std::string& fichier_;
};

}  // namespace

std::string MessageLayout(const std::string& fichier, int ligne, const std::string& quoi, const std::string& nom) {
    return fichier + ":" + std::to_string(ligne) + ": " + quoi + " \"" + nom + "\"";
}

const TRapportLayout* TProjetLayout::Rapport(std::string_view nom) const {
    for (const TRapportLayout& rapport : Rapports)
        if (rapport.Nom == nom)
            return &rapport;
    return nullptr;
}

// Searches the pages of all reports; if two share a name, the first in document order wins.
const TPageLayout* TProjetLayout::Page(std::string_view nom) const {
    for (const TRapportLayout& rapport : Rapports)
        for (const TPageLayout& page : rapport.Pages)
            if (page.Nom == nom)
                return &page;
    return nullptr;
}

namespace {

// The band's own items come before those of its details, and the first match is returned, although
// several items may share a name.
const TItemLayout* ElementBande(const TBandeLayout& bande, std::string_view element) {
    for (const TItemLayout& item : bande.Items)
        if (item.Nom == element)
            return &item;
    for (const TBandeLayout& detail : bande.Details)
        if (const TItemLayout* item = ElementBande(detail, element))
            return item;
    return nullptr;
}

}  // namespace

const TItemLayout* TProjetLayout::Element(std::string_view page, std::string_view element) const {
    const TPageLayout* p = Page(page);
    // Unnamed items have an empty Nom, so an empty name is turned away before it could match one
    // of them.
    if (p == nullptr || element.empty())
        return nullptr;
    for (const TBandeLayout& bande : p->Bandes)
        if (const TItemLayout* item = ElementBande(bande, element))
            return item;
    return nullptr;
}

TProjetLayout LitLayout(std::string_view xml, const std::string& fichier) {
    return TLecteur(xml, fichier).Projet();
}

}  // namespace karvelon
