#pragma once
// The choice of the download key's insertions to transfer.
#include <QDialog>
#include <functional>
#include <vector>

#include "acquisition/serial/gui/RuxFlashChoix.h"
#include "acquisition/serial/gui/RuxFlashCle.h"

class QListWidget;
class QPushButton;

namespace karvelon::acquisition {

// The dialogs the choice opens, injectable so that tests answer them.
struct TDialoguesCle {
    // Masked entry (title, prompt): false when cancelled.
    std::function<bool(const QString& titre, const QString& invite, QString& saisie)>
        SaisieMasquee;
    // The parameter dialog; its modal result.
    std::function<int(IRuxFlashCle& cle, const QString& langue)> OuvreParametres;
};
// A masked input box and TformParamRuxflash::Execute.
TDialoguesCle DialoguesCleParDefaut();

class TFicheChoixFatRuxFlash : public QDialog {
    Q_OBJECT
public:
    TFicheChoixFatRuxFlash(IRuxFlashCle& cle, QString langue, TVerrouAcces verrou = {},
                           THashMotDePasse hash = {},
                           TDialoguesCle dialogues = DialoguesCleParDefaut(),
                           QWidget* parent = nullptr);

    // Shows the choice modally; on OK sets the insertions' selection and avecDump.
    static int Execute(IRuxFlashCle& cle, const QString& langue, bool& avecDump,
                       const TVerrouAcces& verrou = {}, const THashMotDePasse& hash = {});

    // The OK of the choice: the result (mrCancel when nothing is wanted) and the dump flag.
    int Valide(bool& avecDump);
    void ToutSelectionner();
    void ParametresCle();
    void Effacer();
    // The result the choice closed with, once closed by one of its own buttons.
    int Resultat() const { return resultat_; }

    int DelaiEffacementMs = 60000;
    QListWidget* Liste;
    QPushButton* BoutonTout;
    QPushButton* BoutonParametres;
    QPushButton* BoutonEffacer;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Remplit();
    void Ferme(int resultat);

    IRuxFlashCle& cle_;
    QString langue_;
    TVerrouAcces verrou_;
    THashMotDePasse hash_;
    TDialoguesCle dialogues_;
    std::vector<TLigneChoix> lignes_;
    bool occupe_ = false;
    int resultat_ = 0;  // none yet
};

}  // namespace karvelon::acquisition
