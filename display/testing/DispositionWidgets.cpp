/*
 * Walks the widgets of a laid-out window and returns one text per layout defect: a text larger
 * than its place, a widget cut by or outside its parent, siblings that overlap, a column or cell
 * too narrow. Parcourt is the recursive step: it checks a widget's text, then its edges, then its
 * children against one another, and goes down into them. Tab pages are made current in turn, as a
 * hidden page has no visible widgets to check. The defects gather in one list in the order found.
 * The window must be shown beforehand, since visibility and real geometry decide what is checked.
 */
#include "display/testing/DispositionWidgets.h"

#include <algorithm>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionGroupBox>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>

#include "display/controls/zemQtSupport.h"

namespace karvelon::testing {

namespace {

std::string Taille(const QSize& taille) {
    return std::to_string(taille.width()) + "x" + std::to_string(taille.height());
}

// Relative to the parent, as Qt gives it, not to the checked window.
std::string Position(const QWidget& widget) {
    return "(" + std::to_string(widget.x()) + "," + std::to_string(widget.y()) + ")";
}

// simplified turns line breaks and runs of blanks into single spaces, so a defect stays on one
// line.
std::string Texte(const QString& texte) { return "\"" + texte.simplified().toStdString() + "\""; }

// The text as drawn: "&&" is one "&", a single "&" underlines the next letter.
QString SansMnemonique(QString texte) {
    // "&&" is set aside as a control character before the single "&" are removed, or it would
    // vanish with them: "R&&D &Save" becomes "R&D Save".
    texte.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texte.remove(QLatin1Char('&'));
    texte.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return texte;
}

// The width of a text of several lines is that of its widest line, not their sum.
int LargeurTexte(const QFontMetrics& metriques, const QString& texte) {
    int largeur = 0;
    for (const QString& ligne : SansMnemonique(texte).split(QLatin1Char('\n')))
        largeur = std::max(largeur, metriques.horizontalAdvance(ligne));
    return largeur;
}

// The class name without its namespace.
std::string Classe(const QWidget& widget) {
    // For example "karvelon::TzemReadingGrid" gives "TzemReadingGrid": the cut falls 2 characters
    // after the last "::" begins.
    const std::string nom = widget.metaObject()->className();
    const std::size_t fin = nom.rfind("::");
    return fin == std::string::npos ? nom : nom.substr(fin + 2);
}

// Comparing with viewport() tells the viewport from the area's other children, such as its scroll
// bars. A widget without a parent gives false, because the cast of null is null.
bool EstViewport(const QWidget& widget) {
    const auto* zone = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return zone != nullptr && zone->viewport() == &widget;
}

// Widgets whose children are the parts Qt lays out itself: they are checked as a whole.
bool EstCompose(const QWidget& widget) {
    // Parcourt still checks the text and edges of such a widget, then stops without going down
    // into it.
    return qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr || qobject_cast<const QComboBox*>(&widget) != nullptr ||
           qobject_cast<const QTabBar*>(&widget) != nullptr || qobject_cast<const QHeaderView*>(&widget) != nullptr ||
           qobject_cast<const QScrollBar*>(&widget) != nullptr ||
           qobject_cast<const QCalendarWidget*>(&widget) != nullptr;
}

// Parents whose children Qt places side by side (viewport, scroll bars, tab bar and pages).
bool PlaceSesEnfants(const QWidget& widget) {
    // Only the overlap check is skipped for these; their children are still walked.
    return qobject_cast<const QAbstractScrollArea*>(&widget) != nullptr || qobject_cast<const QTabWidget*>(&widget) != nullptr ||
           qobject_cast<const QSplitter*>(&widget) != nullptr;
}

// Serves for one run: it keeps references to the window and the page callback, which must both
// outlive it, and gathers the defects as it goes.
class TVerification {
public:
    TVerification(QWidget& fenetre, const TSurPage& surPage) : fenetre_(fenetre), surPage_(surPage) {}

    std::vector<std::string> Execute() {
        Parcourt(fenetre_);
        return defauts_;
    }

private:
    std::string Chemin(const QWidget& widget) const {
        std::string chemin;
        // Climbs from the widget to the checked window, included, and puts each name in front: an
        // unnamed QWidget in "Main" holding "btnOk" gives "Main/QWidget/btnOk". The step to the
        // parent is in the loop header, so that continue still moves up.
        for (const QWidget* w = &widget; w != nullptr; w = w == &fenetre_ ? nullptr : w->parentWidget()) {
            if (w->objectName().startsWith(QStringLiteral("qt_")))
                continue;  // Qt's own parts
            const std::string nom = w->objectName().isEmpty() ? Classe(*w) : w->objectName().toStdString();
            chemin = chemin.empty() ? nom : nom + "/" + chemin;
        }
        return chemin;
    }
    std::string Nom(const QWidget& widget) const {
        return Chemin(widget) + " (" + Classe(widget) + " " + Taille(widget.size()) + ")";
    }
    void Defaut(const std::string& texte) {
        // The same text is kept once; a search through the list is enough and preserves the order
        // of discovery.
        if (std::find(defauts_.begin(), defauts_.end(), texte) == defauts_.end())
            defauts_.push_back(texte);
    }

    // The part of the widget inside its parents (a scroll area's content counts whole: it scrolls).
    static QSize PartieVisible(const QWidget& widget) {
        // The rectangle is moved into each parent's coordinates and clipped there: a widget 100
        // wide at x = 250 in a parent 300 wide keeps 50. The climb ends at a window, or at a
        // widget placed directly on a viewport, so scrolled content is not clipped by the area
        // that scrolls it.
        QRect partie = widget.rect();
        for (const QWidget* w = &widget; !w->isWindow() && w->parentWidget() != nullptr && !EstViewport(*w->parentWidget());
             w = w->parentWidget())
            partie = partie.translated(w->pos()).intersected(w->parentWidget()->rect());
        return partie.size();
    }
    // The text needs that width and its font's height (less the 2 pixels of blank below the
    // letters a style may take).
    void Besoin(const QWidget& widget, const QString& texte, int largeur) {
        // With a font 16 high, 14 visible pixels pass and 13 do not; the width has no such
        // tolerance.
        const QSize besoin(largeur, widget.fontMetrics().height());
        const QSize visible = PartieVisible(widget);
        if (besoin.width() <= visible.width() && besoin.height() <= visible.height() + 2)
            return;
        std::string defaut = Nom(widget) + ": " + Texte(texte) + " needs " + Taille(besoin);
        // The visible size is added only when a parent hides a part, to tell a clipped widget from
        // one that is itself too small.
        if (visible != widget.size())
            defaut += ", " + Taille(visible) + " of it inside its parent";
        Defaut(defaut);
    }

    void Parcourt(QWidget& widget) {
        if (PartieVisible(widget).isEmpty()) {
            // Collapsed to nothing on purpose, or in a collapsed parent: nothing of it shows. Else
            // it lies beyond its parent's edge, out of the user's reach.
            const QWidget* parent = widget.parentWidget();
            // A parent that does not show either keeps this quiet. The return that follows spares
            // the children too, so at most one defect stands for the whole branch.
            if (!widget.size().isEmpty() && parent != &fenetre_ && parent != nullptr && !PartieVisible(*parent).isEmpty())
                Defaut(Nom(widget) + " at " + Position(widget) + " lies outside its parent (" + Taille(parent->size()) + ")");
            return;
        }
        VerifieTexte(widget);
        VerifieBords(widget);
        if (EstCompose(widget))
            return;
        if (!PlaceSesEnfants(widget))
            VerifieChevauchements(widget);
        // A tab widget leaves here: the general loop below would see the current page alone, while
        // ParcourtPages shows each one.
        if (auto* onglets = qobject_cast<QTabWidget*>(&widget)) {
            ParcourtPages(*onglets);
            return;
        }
        // Hidden children have no layout worth judging, and child windows such as dialogs are not
        // placed inside this parent.
        for (QWidget* enfant : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (enfant->isVisible() && !enfant->isWindow() && qobject_cast<QScrollBar*>(enfant) == nullptr)
                Parcourt(*enfant);
    }
    void ParcourtPages(QTabWidget& onglets) {
        // The tab bar is checked here because the tab widget never reaches the general loop over
        // children.
        Parcourt(*onglets.tabBar());
        const int courant = onglets.currentIndex();
        for (int page = 0; page < onglets.count(); ++page) {
            if (!onglets.isTabVisible(page))
                continue;
            onglets.setCurrentIndex(page);
            // Changing page posts layout requests; they must be delivered before the page is
            // measured, or its old geometry would be judged. processEvents also runs other pending
            // events, so slots of the program may run during the check.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QWidget* contenu = onglets.widget(page);
            if (contenu == nullptr || !contenu->isVisible())
                continue;
            // Called once the page is shown and laid out and before it is walked, so what the
            // callback changes in the page is checked too. Pages of nested tab widgets get the
            // call as well.
            if (surPage_)
                surPage_(*contenu);
            Parcourt(*contenu);
        }
        // Puts back the page that was current, so the window is left on the tab it was found on.
        onglets.setCurrentIndex(courant);
        QCoreApplication::processEvents();
    }

    // Part of the widget beyond its parent's edge (a scroll area's content excepted).
    void VerifieBords(const QWidget& widget) {
        const QWidget* parent = widget.parentWidget();
        if (&widget == &fenetre_ || parent == nullptr || widget.isWindow() || EstViewport(*parent) || EstCompose(*parent))
            return;
        // geometry() and the parent's rect() share the parent's coordinates: a child at x = 250
        // and 60 wide in a parent 300 wide ends 10 too far. A widget wholly outside has already
        // been dealt with by Parcourt.
        if (!parent->rect().contains(widget.geometry()))
            Defaut(Nom(widget) + " at " + Position(widget) + " is cut by its parent's edge (" + Taille(parent->size()) + ")");
    }
    void VerifieTexte(const QWidget& widget) {
        // One check per widget, by the first class that matches. Check boxes and radio buttons go
        // the way of buttons. Cells are checked for QTableWidget only; another table view has just
        // its header checked, when the walk reaches it.
        if (const auto* label = qobject_cast<const QLabel*>(&widget))
            VerifieLabel(*label);
        else if (const auto* bouton = qobject_cast<const QAbstractButton*>(&widget))
            VerifieBouton(*bouton);
        else if (const auto* groupe = qobject_cast<const QGroupBox*>(&widget))
            VerifieTitre(*groupe);
        else if (const auto* barre = qobject_cast<const QTabBar*>(&widget))
            VerifieOnglets(*barre);
        else if (const auto* entete = qobject_cast<const QHeaderView*>(&widget))
            VerifieColonnes(*entete);
        else if (const auto* table = qobject_cast<const QTableWidget*>(&widget))
            VerifieCellules(*table);
        // Apart from the chain above: what a field holds can scroll, so its width is not judged,
        // only whether a line fits in height.
        if (EstChampTexte(widget) && widget.height() < widget.fontMetrics().height())
            Defaut(Nom(widget) + ": lower than its font's height " + std::to_string(widget.fontMetrics().height()));
    }
    static bool EstChampTexte(const QWidget& widget) {
        return qobject_cast<const QLineEdit*>(&widget) != nullptr || qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
               qobject_cast<const QComboBox*>(&widget) != nullptr || qobject_cast<const QTextEdit*>(&widget) != nullptr ||
               qobject_cast<const QPlainTextEdit*>(&widget) != nullptr;
    }
    void VerifieLabel(const QLabel& label) {
        if (label.text().isEmpty())
            return;
        // A wrapped label adapts to its width, so the question is whether the height it needs at
        // its present width is visible.
        if (label.wordWrap()) {
            const int hauteur = label.heightForWidth(label.width());
            if (hauteur > PartieVisible(label).height())
                Defaut(Nom(label) + ": " + Texte(label.text()) + " needs " + std::to_string(hauteur) + " high");
            return;
        }
        // The width comes from the size hint, which counts the label's margins and copes with rich
        // text, where measuring the raw string would count its tags.
        Besoin(label, label.text(), label.sizeHint().width());
    }
    void VerifieBouton(const QAbstractButton& bouton) {
        if (bouton.text().isEmpty())
            return;
        const auto* outil = qobject_cast<const QToolButton*>(&bouton);
        // An icon-only button does not draw its text, so the text needs no room.
        if (outil != nullptr && outil->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        if (qobject_cast<const QPushButton*>(&bouton) == nullptr && outil == nullptr) {
            Besoin(bouton, bouton.text(), bouton.sizeHint().width());  // its indicator, a space, the text
            return;
        }
        // The style's smallest button is a look, not a need: the text, its icon and a margin of 4
        // pixels a side (2 for a tool button).
        const int icone = bouton.icon().isNull() ? 0 : bouton.iconSize().width() + 4;
        const int marges = outil != nullptr ? 4 : 8;
        Besoin(bouton, bouton.text(), LargeurTexte(bouton.fontMetrics(), bouton.text()) + icone + marges);
    }
    void VerifieTitre(const QGroupBox& groupe) {
        if (groupe.title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        // initFrom fills only the general state; the title, its alignment and the sub-controls
        // must be set by hand, as the style places the title from them.
        option.initFrom(&groupe);
        option.text = groupe.title();
        option.subControls = QStyle::SC_GroupBoxLabel | (groupe.isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
        option.lineWidth = 1;
        option.textAlignment = groupe.alignment();
        const QStyle& style = *groupe.style();
        QRect titre = style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &groupe);
        // The check box belongs to the title area, so a child lying over it is reported as well.
        if (groupe.isCheckable())
            titre = titre.united(style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, &groupe));
        const int largeur = LargeurTexte(groupe.fontMetrics(), groupe.title());
        // The title needs its offset plus its text: starting at 8 with a text 90 wide, the group
        // must show 98.
        Besoin(groupe, groupe.title(), titre.left() + largeur);
        // The children's geometry and the title's rectangle are both in the group's coordinates,
        // so they can be compared directly.
        for (const QWidget* enfant : groupe.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (enfant->isVisible() && !enfant->isWindow() && enfant->geometry().intersects(titre))
                Defaut(Nom(*enfant) + " at " + Position(*enfant) + " covers the title " +
                       Texte(groupe.title()) + " of " + Nom(groupe));
    }
    // Tabs that scroll while their tab widget has the room for them all (a corner takes it).
    void VerifieOnglets(const QTabBar& barre) {
        int largeur = 0;
        for (int onglet = 0; onglet < barre.count(); ++onglet)
            if (barre.isTabVisible(onglet))
                largeur += barre.tabRect(onglet).width();
        const auto* onglets = qobject_cast<const QTabWidget*>(barre.parentWidget());
        // Without a tab widget the room equals what the bar shows, and the condition below cannot
        // hold: a lone bar that scrolls is accepted.
        const int place = onglets != nullptr ? PartieVisible(*onglets).width() - 4 : PartieVisible(barre).width();
        // Reported only when the tabs would fit: with 300 of tabs, 250 shown and a tab widget 320
        // wide, the room is 316 and it is a defect. With 330 of tabs, scrolling cannot be avoided.
        if (largeur > PartieVisible(barre).width() && largeur <= place)
            Defaut(Nom(barre) + ": its tabs need " + std::to_string(largeur) + " wide, " +
                   std::to_string(PartieVisible(barre).width()) + " shown, with " + std::to_string(place) + " to spare");
    }
    void VerifieColonnes(const QHeaderView& entete) {
        if (entete.orientation() != Qt::Horizontal || entete.model() == nullptr)
            return;
        // The style's margin counts on both sides: with a margin of 4, a title 70 wide needs a
        // column of 78.
        const int marges = 2 * entete.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &entete);
        QFont police = entete.font();
        police.setBold(entete.highlightSections());  // the current cell's column title is bold
        const QFontMetrics metriques(police);
        for (int colonne = 0; colonne < entete.count(); ++colonne) {
            if (entete.isSectionHidden(colonne))
                continue;
            const QString titre = entete.model()->headerData(colonne, Qt::Horizontal).toString();
            const int besoin = LargeurTexte(metriques, titre) + marges;
            if (!titre.isEmpty() && entete.sectionSize(colonne) < besoin)
                Defaut(Nom(entete) + ": column " + Texte(titre) + " is " + std::to_string(entete.sectionSize(colonne)) +
                       " wide, needs " + std::to_string(besoin));
        }
    }
    // The cells of a table the program fills itself: each text within its column's visible part.
    void VerifieCellules(const QTableWidget& table) {
        // The blank the style leaves beside an item's text, the focus frame margin plus 1, on both
        // sides: a metric of 2 gives 6.
        const int marges = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
        for (int colonne = 0; colonne < table.columnCount(); ++colonne) {
            if (table.isColumnHidden(colonne))
                continue;
            const int debut = table.columnViewportPosition(colonne);
            // A column may run past the right edge of the viewport: one 120 wide that starts at
            // 200 in a viewport of 260 shows 60.
            const int visible = std::min(table.columnWidth(colonne), table.viewport()->width() - debut);
            for (int ligne = 0; ligne < table.rowCount(); ++ligne) {
                const QTableWidgetItem* cellule = table.item(ligne, colonne);
                if (cellule == nullptr || cellule->text().isEmpty())
                    continue;
                // Measured with the item's own font, which may differ from one cell to the next.
                const int besoin = QFontMetrics(cellule->font()).horizontalAdvance(cellule->text()) + marges;
                if (besoin > visible) {
                    Defaut(Nom(table) + ": cell " + Texte(cellule->text()) + " needs " + std::to_string(besoin) + ", " +
                           std::to_string(visible) + " shown");
                    break;  // one a column
                }
            }
        }
    }
    void VerifieChevauchements(const QWidget& parent) {
        std::vector<const QWidget*> enfants;
        for (const QWidget* enfant : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (enfant->isVisible() && !enfant->isWindow())
                enfants.push_back(enfant);
        // Starting j after i takes each pair once and never compares a widget with itself. A pair
        // is spared when EstSuperpose holds for either one. Neighbours that merely touch do not
        // intersect.
        for (std::size_t i = 0; i < enfants.size(); ++i)
            for (std::size_t j = i + 1; j < enfants.size(); ++j)
                if (!EstSuperpose(*enfants[i]) && !EstSuperpose(*enfants[j]) &&
                    enfants[i]->geometry().intersects(enfants[j]->geometry()))
                    Defaut(Nom(*enfants[i]) + " at " + Position(*enfants[i]) + " overlaps " +
                           Nom(*enfants[j]) + " at " + Position(*enfants[j]));
    }

    // The root of the walk: paths end at it, and its own edges are not checked.
    QWidget& fenetre_;
    // A reference, not a copy: the callback must live until Execute returns.
    const TSurPage& surPage_;
    std::vector<std::string> defauts_;
};

}  // namespace

// Works on the live window: tabs change and events run during the call, so it belongs on the GUI
// thread. An empty result means that no defect was found.
std::vector<std::string> DefautsDisposition(QWidget& fenetre, const TSurPage& surPage) {
    return TVerification(fenetre, surPage).Execute();
}

}  // namespace karvelon::testing
