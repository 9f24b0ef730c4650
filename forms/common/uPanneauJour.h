#pragma once
// The day sub-page of a record form's charts: the graph strip above, the day chart with its scroll
// bar beside the block graph, the activity editor below. The driver and vehicle forms share it.
class QBoxLayout;
class QWidget;

namespace karvelon {

class TActiviteJour;
class TzemBlockGraph;
class TzemEventQuery;
class TzemModifActivite;
class TzemNGScrollBar;
class TzemParamsBlockGraph;
class TzemPlage;

struct TPanneauJour {
    QWidget* Panneau = nullptr;  // a Qt child of the sub-page
    TzemParamsBlockGraph* Params = nullptr;
    TActiviteJour* Jour = nullptr;
    TzemNGScrollBar* Defilement = nullptr;
    TzemBlockGraph* BlockGraph = nullptr;
    TzemModifActivite* Modif = nullptr;
    QBoxLayout* Bas = nullptr;  // the editor's row
};

// Builds the panel on the sub-page; the day chart is named nomJour, over the window and the query.
TPanneauJour CreePanneauJour(QWidget& onglet, const char* nomPanneau, const char* nomJour, TzemPlage& plage,
                             TzemEventQuery& query);

}  // namespace karvelon
