#pragma once
// The comment asked after a hand modification of a driver's activities: the new comment (at most
// 200 characters) under the history of the earlier ones. Only Valider closes it: no close box,
// Escape does nothing.
#include <QtWidgets/QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace karvelon {

class TFormCommentModifications : public QDialog {
    Q_OBJECT

public:
    static constexpr int kLongueurMax = 200;

    explicit TFormCommentModifications(QWidget* owner = nullptr);

    QPlainTextEdit& Memo1() { return *memo1_; }
    QPlainTextEdit& Memo2() { return *memo2_; }
    QPushButton& BitBtnValider() { return *valider_; }
    QPushButton& BitBtnAnnuler() { return *annuler_; }
    std::string Commentaire() const;
    void SetHistorique(const std::string& historique);

    // Refused: the dialog ends only with Valider.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void LimiteCommentaire();

    QPlainTextEdit* memo1_;
    QPlainTextEdit* memo2_;
    QPushButton* valider_;
    QPushButton* annuler_;
};

}  // namespace karvelon
