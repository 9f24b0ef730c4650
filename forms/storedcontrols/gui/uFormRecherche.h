#pragma once
// The search window over the stored controls: criteria by tab, one result list per tab, and the
// opening of a double-clicked result in the main window. Kept by the main window once made.
#include <array>
#include <memory>

#include "forms/storedcontrols/gui/uRechercheLogic.h"
#include "shell/forms/uFormAncetre.h"

class QTreeWidget;

namespace Ui {
class TFormRecherche;
}

namespace karvelon {

class TFormRecherche : public TFormAncetre {
    Q_OBJECT

public:
    explicit TFormRecherche(QWidget* owner = nullptr);
    ~TFormRecherche() override;

    // Runs the search; a search error goes to the error handler and the lists stay as they were.
    void BitBtnFindClick();
    // Opens the selected row of the tab's list; nothing without one.
    void ListViewDblClick(TOngletRecherche onglet);
    QTreeWidget& ListView(TOngletRecherche onglet) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TCriteresRecherche Criteres() const;
    void Remplit(const TResultatRecherche& resultat);

    std::unique_ptr<::Ui::TFormRecherche> ui_;
    std::array<TDataFindList, kNbOngletsRecherche> resultats_;
};

// Registers "TFormRecherche" and the statistics form "TFormEditionStat" in the form registry.
void EnregistreFormRecherche();

}  // namespace karvelon
