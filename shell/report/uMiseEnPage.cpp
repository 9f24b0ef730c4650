/*
 * Turns a report layout and its bound connections into pages of positioned texts, pictures and
 * lines. MiseEnPage first checks the chosen report's connections and fields, then gives each page
 * layout to its own TFlux, which walks the bands, reads the rows and breaks pages. The TFlux
 * objects append to one shared result, so page numbers run on from one page layout to the next.
 * Each band is measured, then placed at a running vertical position and cut at a limit. A guard
 * restores the connections used when the run ends.
 */
#include "shell/report/uMiseEnPage.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <QtGui/QFontMetricsF>

#include "display/controls/zemQtSupport.h"
#include "shell/report/uReportConnection.h"
#include "shell/report/uReportProject.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

constexpr double kParMm = 10;       // logical units per millimetre
constexpr double kTolerance = 1e-6;

// Hauteur measures a memo with the same flags that are stored for painting, so the wrapping, and
// with it the height, agrees in both places.
int AlignementQt(const TItemLayout& item) {
    const int horizontal = item.Alignement == TAlignement::Centre   ? Qt::AlignHCenter
                           : item.Alignement == TAlignement::Droite ? Qt::AlignRight
                                                                    : Qt::AlignLeft;
    const int vertical = item.Vertical == TAlignementVertical::Haut  ? Qt::AlignTop
                         : item.Vertical == TAlignementVertical::Bas ? Qt::AlignBottom
                                                                     : Qt::AlignVCenter;
    return item.Genre == TGenreItem::Memo ? horizontal | vertical | Qt::TextWordWrap : horizontal | vertical;
}

// The connection an item reads: its own, else its band's.
IReportConnection* ConnexionItem(const TReportProject& projet, const TItemLayout& item, IReportConnection* bande) {
    return item.Connexion.empty() ? bande : projet.Connexion(item.Connexion);
}

// A field or memo without a field name shows a parameter instead, so it needs no connection and
// skips the checks.
bool LitChamp(const TItemLayout& item) {
    return !item.Champ.empty() && (item.Genre == TGenreItem::Field || item.Genre == TGenreItem::ImageField ||
                                   item.Genre == TGenreItem::Memo);
}

// The day of printing in the short date format of the installed settings.
std::string DateDuJour() {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return FormatDateTimeZem(settings.ShortDateFormat, Aujourdhui(), settings);
}

// The checks before the first page, and the connections a run uses.
class TVerification {
public:
    explicit TVerification(TReportProject& projet) : projet_(projet), fichier_(projet.Layout().Fichier) {}

    // A band without a connection of its own is checked against the nearest enclosing band's,
    // which the recursion passes down. Hidden items are checked too, so a wrong field name fails
    // the run even when the item would not print.
    void Bande(const TBandeLayout& bande, IReportConnection* maitre) {
        IReportConnection* connexion = maitre;
        if (!bande.Connexion.empty())
            connexion = Liee(bande.Connexion, bande.Ligne);
        for (const TItemLayout& item : bande.Items) {
            if (!LitChamp(item))
                continue;
            IReportConnection* lue = item.Connexion.empty() ? connexion : Liee(item.Connexion, item.Ligne);
            if (lue == nullptr)
                throw EReportError(MessageLayout(fichier_, item.Ligne, "champ sans connexion", item.Champ));
            const std::vector<TChampConnexion> champs = lue->Fields();
            if (std::none_of(champs.begin(), champs.end(), [&](const TChampConnexion& c) { return c.Nom == item.Champ; }))
                throw EReportError(MessageLayout(fichier_, item.Ligne, "champ inconnu", item.Champ));
        }
        for (const TBandeLayout& detail : bande.Details)
            Bande(detail, connexion);
    }

    const std::set<IReportConnection*>& Utilisees() const { return utilisees_; }

private:
    IReportConnection* Liee(const std::string& nom, int ligne) {
        IReportConnection* connexion = projet_.Connexion(nom);
        if (connexion == nullptr)
            throw EReportError(MessageLayout(fichier_, ligne, "connexion non liée", nom));
        // Being a set, it holds a connection shared by several bands or items once, so it is
        // restored once.
        utilisees_.insert(connexion);
        return connexion;
    }

    TReportProject& projet_;
    const std::string& fichier_;
    std::set<IReportConnection*> utilisees_;
};

// Restores the connections of a run however it ends.
class TRestauration {
public:
    explicit TRestauration(const std::set<IReportConnection*>& connexions) : connexions_(connexions) {}
    // This may run while an exception is already unwinding, when a second one escaping would end
    // the program. The try sits inside the loop so that one failing connection does not keep the
    // others from being restored.
    ~TRestauration() {
        for (IReportConnection* connexion : connexions_) {
            try {
                connexion->Restore();
            } catch (...) {  // a restore never hides the run's own failure
            }
        }
    }
    // A copy would restore the same connections a second time.
    TRestauration(const TRestauration&) = delete;
    TRestauration& operator=(const TRestauration&) = delete;

private:
    const std::set<IReportConnection*>& connexions_;
};

// The flow of one page layout's bands over as many pages as they need.
class TFlux {
public:
    // Margins become limits in 0.1 mm: for A4 portrait with 10 mm margins, haut_ is 100 and bas_
    // is 2970 - 100 = 2870. The header and footer are kept as pointers into the page layout, which
    // must therefore stay unchanged during the run.
    TFlux(TReportProject& projet, const TPageLayout& page, const QSizeF& taille, TRendu& rendu)
        : projet_(projet), page_(page), rendu_(rendu), haut_(page.Haut * kParMm),
          bas_(taille.height() - page.Bas * kParMm), gauche_(page.Gauche * kParMm) {
        for (const TBandeLayout& bande : page.Bandes) {
            if (bande.Genre == TGenreBande::PageHeader)
                entete_ = &bande;
            else if (bande.Genre == TGenreBande::PageFooter)
                pied_ = &bande;
        }
    }

    void Execute() {
        for (const TBandeLayout& bande : page_.Bandes) {
            // A band tied to a parameter drops out of the flow when that parameter is empty.
            if (!bande.Parametre.empty() && projet_.Param(bande.Parametre).empty())
                continue;
            if (bande.Genre == TGenreBande::Master)
                Maitre(bande);
            else if (&bande != entete_ && &bande != pied_)
                Place(bande, nullptr);
        }
        // With no band placed, for instance when the masters have no rows, the layout still yields
        // one page with its header and footer. FermePage then prints the last footer, since Place
        // closes a page only when another follows.
        if (!ouverte_)
            NouvellePage();
        FermePage();
    }

private:
    // Details are reopened for each master row, after the master has moved to it, so a detail
    // connection can select its rows from the master's current one. A master without rows prints
    // neither itself nor its details.
    void Maitre(const TBandeLayout& maitre) {
        IReportConnection* connexion = projet_.Connexion(maitre.Connexion);
        connexion->Open();
        for (connexion->First(); !connexion->Eof(); connexion->Next()) {
            Place(maitre, connexion);
            for (const TBandeLayout& detail : maitre.Details) {
                IReportConnection* lignes = projet_.Connexion(detail.Connexion);
                lignes->Open();
                for (lignes->First(); !lignes->Eof(); lignes->Next())
                    Place(detail, lignes);
            }
        }
    }

    // The footer's space is measured, not just read from the layout, because a memo can make it
    // taller.
    double FinCorps() const { return bas_ - (pied_ != nullptr ? Hauteur(*pied_, nullptr) : 0); }

    // A band never splits: it moves whole to a new page; taller than a whole body, it prints alone, cut.
    void Place(const TBandeLayout& bande, IReportConnection* connexion) {
        const double hauteur = Hauteur(bande, connexion);
        // Requiring contenu_ above zero stops a band taller than the body from leaving a page with
        // only a header before it. With the body ending at 2770, a band of 80 at 2690 still fits;
        // at 2700 it moves to the next page. The tolerance absorbs rounding in the summed heights.
        if (!ouverte_) {
            NouvellePage();
        } else if (pleine_ || (contenu_ > 0 && y_ + hauteur > FinCorps() + kTolerance)) {
            FermePage();
            NouvellePage();
        }
        const double limite = std::min(y_ + hauteur, FinCorps());
        PlaceItems(bande, connexion, y_, limite);
        // True when this band was cut. The next band then opens a new page even if it has no
        // height and would pass the overflow test.
        pleine_ = y_ + hauteur > FinCorps() + kTolerance;
        // A very tall header can leave y_ already below the end of the body; the maximum keeps the
        // position from moving back up.
        y_ = std::max(y_, limite);
        ++contenu_;
    }

    // The page is added first because the header's elements go into the last page and its page
    // number is the count of pages. The header does not count in contenu_, so the first body band
    // stays on this page however tall it is.
    void NouvellePage() {
        rendu_.Pages.emplace_back();
        ouverte_ = true;
        pleine_ = false;
        contenu_ = 0;
        y_ = haut_;
        if (entete_ != nullptr) {
            const double hauteur = Hauteur(*entete_, nullptr);
            PlaceItems(*entete_, nullptr, y_, std::min(y_ + hauteur, bas_));
            y_ += hauteur;
        }
    }

    void FermePage() {
        if (pied_ != nullptr) {
            // A footer taller than the space between the margins would start above the top margin;
            // it starts at that margin instead and is cut at the bottom one.
            const double haut = std::max(FinCorps(), haut_);
            PlaceItems(*pied_, nullptr, haut, bas_);
        }
    }

    // The layout's height is a minimum that visible, non-empty memos can raise. For a band of 80
    // with a memo at 20, 50 high, whose text needs 120, the result is max(80, 20 + max(50, 120)) =
    // 140. The 1e7 rectangle height leaves the wrapped text room to be measured in full.
    double Hauteur(const TBandeLayout& bande, IReportConnection* connexion) const {
        double hauteur = bande.Hauteur * kParMm;
        for (const TItemLayout& item : bande.Items) {
            if (item.Genre != TGenreItem::Memo || !Visible(item))
                continue;
            const QString texte = QString::fromStdString(Texte(item, connexion));
            if (texte.isEmpty())
                continue;
            const QFontMetricsF metrics(PoliceRapport(item.Police, item.Taille, item.Gras));
            const QRectF besoin = metrics.boundingRect(QRectF(0, 0, item.L * kParMm, 1e7), AlignementQt(item), texte);
            hauteur = std::max(hauteur, item.Y * kParMm + std::max(item.H * kParMm, besoin.height()));
        }
        return hauteur;
    }

    // Items without a name cannot be hidden, as there is nothing to look them up by.
    bool Visible(const TItemLayout& item) const { return item.Nom.empty() || projet_.Visible(page_.Nom, item.Nom); }

    std::string Texte(const TItemLayout& item, IReportConnection* bande) const {
        switch (item.Genre) {
            case TGenreItem::Text:
                return item.Texte;
            case TGenreItem::Param:
                return projet_.Param(item.Parametre);
            case TGenreItem::PageNumber:
                // Counts the pages made so far, which is the current page's number from 1, across
                // all page layouts of the run.
                return ApresLibelle(item, std::to_string(rendu_.Pages.size()));
            case TGenreItem::Date:
                return ApresLibelle(item, DateDuJour());
            case TGenreItem::Field:
            case TGenreItem::Memo:
                if (!item.Champ.empty()) {
                    IReportConnection* connexion = ConnexionItem(projet_, item, bande);
                    return connexion != nullptr ? connexion->DisplayText(item.Champ) : std::string();
                }
                return projet_.Param(item.Parametre);
            default:
                return {};
        }
    }

    // A page number or a date after the text of the item's parameter, if any.
    std::string ApresLibelle(const TItemLayout& item, const std::string& valeur) const {
        const std::string libelle = projet_.Param(item.Parametre);
        return libelle.empty() ? valeur : libelle + " " + valeur;
    }

    QImage Image(const TItemLayout& item, IReportConnection* bande) const {
        if (item.Genre == TGenreItem::Bitmap)
            return projet_.Bitmap(page_.Nom, item);
        IReportConnection* connexion = ConnexionItem(projet_, item, bande);
        if (connexion == nullptr)
            return {};
        const std::vector<std::uint8_t> octets = connexion->ImageBytes(item.Champ);
        // Empty or undecodable bytes give a null image, which PlaceImage leaves out.
        return QImage::fromData(octets.data(), static_cast<int>(octets.size()));
    }

    void PlaceItems(const TBandeLayout& bande, IReportConnection* connexion, double haut, double limite) {
        const double hauteurBande = Hauteur(bande, connexion);
        for (const TItemLayout& item : bande.Items) {
            if (!Visible(item))
                continue;
            QRectF rect(gauche_ + item.X * kParMm, haut + item.Y * kParMm, item.L * kParMm, item.H * kParMm);
            // A memo reaches down to the band's bottom, even when another memo made the band grow.
            // At 20 in a band of 140 it gets a height of 120, so its vertical alignment works
            // within that taller box.
            if (item.Genre == TGenreItem::Memo)
                rect.setHeight(std::max(rect.height(), hauteurBande - item.Y * kParMm));
            if (item.Genre == TGenreItem::Line)
                PlaceTrait(item, rect, limite);
            else if (item.Genre == TGenreItem::Bitmap || item.Genre == TGenreItem::ImageField)
                PlaceImage(item, Image(item, connexion), rect, limite);
            else
                PlaceTexte(item, QString::fromStdString(Texte(item, connexion)), rect, limite);
        }
    }

    void PlaceTexte(const TItemLayout& item, const QString& texte, QRectF rect, double limite) {
        // A text starting at or below the limit has no visible part; one that crosses it is kept
        // with a shortened rectangle.
        if (texte.isEmpty() || rect.top() >= limite - kTolerance)
            return;
        rect.setBottom(std::min(rect.bottom(), limite));
        TElementRendu element;
        element.Genre = TElementRendu::gTexte;
        element.Nom = item.Nom;
        element.Rect = rect;
        element.Chaine = texte;
        element.Police = PoliceRapport(item.Police, item.Taille, item.Gras);
        element.Alignement = AlignementQt(item);
        rendu_.Pages.back().Elements.push_back(std::move(element));
    }

    void PlaceImage(const TItemLayout& item, const QImage& image, QRectF rect, double limite) {
        if (image.isNull() || rect.top() >= limite - kTolerance || rect.height() <= 0)
            return;
        QRectF source(QPointF(0, 0), QSizeF(image.size()));
        // The source is cut in the same proportion as the rectangle, so the picture keeps its
        // scale instead of being squeezed. With 50 of 200 units left, a picture 400 pixels high
        // shows its top 100. The height test above also rules out a division by zero.
        if (rect.bottom() > limite) {
            source.setHeight(source.height() * (limite - rect.top()) / rect.height());
            rect.setBottom(limite);
        }
        TElementRendu element;
        element.Genre = TElementRendu::gImage;
        element.Nom = item.Nom;
        element.Rect = rect;
        element.Image = image;
        element.Source = source;
        rendu_.Pages.back().Elements.push_back(std::move(element));
    }

    // From the top-left corner of the item's box to its bottom-right one, cut at the limit.
    void PlaceTrait(const TItemLayout& item, const QRectF& rect, double limite) {
        QLineF trait(rect.topLeft(), rect.bottomRight());
        // Unlike a text or picture, a line lying exactly on the limit is kept, so a rule along a
        // band's lower edge still prints.
        if (trait.p1().y() > limite)
            return;
        // The end point slides back along the line, keeping its slope: from 100 to 300 with a
        // limit of 250, it stops at 0.75 of the length. The divisor is positive here, since the
        // end lies below the limit and the start does not.
        if (trait.p2().y() > limite)
            trait.setP2(trait.pointAt((limite - trait.p1().y()) / (trait.p2().y() - trait.p1().y())));
        TElementRendu element;
        element.Genre = TElementRendu::gLigne;
        element.Nom = item.Nom;
        element.Trait = trait;
        rendu_.Pages.back().Elements.push_back(std::move(element));
    }

    TReportProject& projet_;
    const TPageLayout& page_;
    TRendu& rendu_;
    const TBandeLayout* entete_ = nullptr;
    const TBandeLayout* pied_ = nullptr;
    double haut_;
    double bas_;
    double gauche_;
    double y_ = 0;
    bool ouverte_ = false;
    bool pleine_ = false;
    int contenu_ = 0;
};

// Sorting the sides first makes the result depend on paysage alone, whichever way round the layout
// gives them: A4 becomes 2970 by 2100 in landscape.
QSizeF TaillePage(const TPageLayout& page, bool paysage) {
    const double petit = std::min(page.Largeur, page.Hauteur) * kParMm;
    const double grand = std::max(page.Largeur, page.Hauteur) * kParMm;
    return paysage ? QSizeF(grand, petit) : QSizeF(petit, grand);
}

}  // namespace

// Pages count from 0 here, and an index out of range throws std::out_of_range.
std::vector<std::string> TRendu::Textes(int page) const {
    std::vector<std::string> textes;
    for (const TElementRendu& element : Pages.at(page).Elements)
        if (element.Genre == TElementRendu::gTexte)
            textes.push_back(element.Chaine.toStdString());
    return textes;
}

// The size is set in pixels so that one pixel stands for one logical unit, whatever the device's
// resolution. 10 points give 10 * 25.4 / 72 * 10 = 35.28, rounded to 35. The minimum of 1 is there
// because Qt refuses a pixel size of zero or less.
QFont PoliceRapport(const std::string& famille, double points, bool gras) {
    QFont police(QString::fromStdString(famille));
    police.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 25.4 / 72 * kParMm))));
    police.setBold(gras);
    return police;
}

TRendu MiseEnPage(TReportProject& projet) {
    const TProjetLayout& layout = projet.Layout();
    const TRapportLayout* rapport = layout.Rapport(projet.RapportChoisi());
    if (rapport == nullptr)
        throw EReportError(MessageLayout(layout.Fichier, 0, "rapport inconnu", projet.RapportChoisi()));
    TVerification verification(projet);
    for (const TPageLayout& page : rapport->Pages)
        for (const TBandeLayout& bande : page.Bandes)
            verification.Bande(bande, nullptr);
    // Built after the checks, so a refused run restores nothing. It refers to the set inside
    // verification, which must be declared first in order to outlive it.
    const TRestauration restauration(verification.Utilisees());
    // The project's choice comes first: 1 forces landscape, 2 portrait, and any other value
    // follows the layout.
    const bool paysage = projet.Orientation() == 1 || (projet.Orientation() != 2 && rapport->Paysage);
    TRendu rendu;
    // A report without page layouts still gets a page size, from a default TPageLayout, but no
    // pages.
    rendu.Page = rapport->Pages.empty() ? TaillePage(TPageLayout(), paysage) : TaillePage(rapport->Pages.front(), paysage);
    for (const TPageLayout& page : rapport->Pages)
        TFlux(projet, page, TaillePage(page, paysage), rendu).Execute();
    return rendu;
}

}  // namespace karvelon
