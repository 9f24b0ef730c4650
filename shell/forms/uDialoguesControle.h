#pragma once
// The two dialogs of a control's life that the control helpers ask for: the control data at
// creation ("TFormDonneesControle") and the comment before a deletion ("TFormCommentSuppression").
// The forms come through the registry and implement the interfaces below; the helpers reach them
// through TDialoguesControleFormes, which the main window installs.
#include <optional>
#include <string>

#include "shell/core/uOutilsControle.h"

class QWidget;

namespace karvelon {

inline constexpr const char* kFormDonneesControle = "TFormDonneesControle";
inline constexpr const char* kFormCommentSuppression = "TFormCommentSuppression";

// "Données du contrôle": regulation, dangerous goods, activity and operating-mode indexes, SIREN,
// NIC and whether the NIC shows. Filled before it shows, read when confirmed.
class IFormeDonneesControle {
public:
    virtual ~IFormeDonneesControle();
    virtual void SetDonnees(const TDonneesControle& donnees) = 0;
    virtual TDonneesControle Donnees() const = 0;
};

// "Suppression du contrôle": the file name in its label; the user name and the comments typed.
class IFormeCommentSuppression {
public:
    virtual ~IFormeCommentSuppression();
    virtual void SetNomFichier(const std::string& nom) = 0;
    virtual std::string Utilisateur() const = 0;
    virtual std::string Commentaires() const = 0;
};

// The dialogs through the registry and the modal runner, owned by the given window; a form that
// is not registered answers nothing. The question goes through the message dialog.
class TDialoguesControleFormes final : public IDialoguesControle {
public:
    explicit TDialoguesControleFormes(QWidget* owner) : owner_(owner) {}
    std::optional<bool> DonneesControle(TDonneesControle& donnees) override;
    std::optional<bool> CommentSuppression(TCommentSuppression& comment) override;
    bool QuestionOuiNon(const std::string& question) override;

private:
    QWidget* owner_;
};

}  // namespace karvelon
