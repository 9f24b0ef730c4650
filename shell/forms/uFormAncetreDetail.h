#pragma once
// The single-object dialogs: an undo point in both spaces when made, Valider (both spaces saved)
// and Annuler (both undone, also by the Escape key: it is the dialog's cancel button); Valider is
// enabled only while PeutValider says so, checked every 100 ms.
#include <QtCore/QTimer>
#include <QtWidgets/QPushButton>

#include "shell/forms/uFormAncetre.h"

class QLabel;

namespace karvelon {

class TFormAncetreDetail : public TFormAncetre {
    Q_OBJECT

public:
    // The results of the dialog.
    enum TResultat { Aucun, Valide, Annule };

    explicit TFormAncetreDetail(QWidget* owner = nullptr);

    // Whether the input can be validated now; true here.
    virtual bool PeutValider() { return true; }
    TResultat Resultat() const { return resultat_; }

    QPushButton& BitBtn1() { return *valider_; }
    QPushButton& BitBtn2() { return *annuler_; }
    QLabel& LabelInfo() { return *info_; }
    QWidget& Contenu() { return *contenu_; }

    virtual void BitBtn1Click();
    virtual void BitBtn2Click();
    // For descendants with such buttons: editing mode.
    virtual void BitBtnCreerClick() { SetModeConsultation(false); }
    virtual void BitBtnModifierClick() { SetModeConsultation(false); }
    void TimerTimer();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* contenu_;
    QLabel* info_;
    QPushButton* valider_;
    QPushButton* annuler_;
    QTimer* timer_;
    bool dansTimer_ = false;
    TResultat resultat_ = Aucun;
};

}  // namespace karvelon
