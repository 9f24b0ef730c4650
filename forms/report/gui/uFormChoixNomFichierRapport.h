#pragma once
// "Nom du fichier": asks the name of a saved report's file, over its logic.
#include <memory>
#include <optional>
#include <string>

#include "forms/report/uChoixNomFichierRapport.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uServicesRapports.h"

namespace Ui {
class TFormChoixNomFichierRapport;
}

namespace karvelon {

class TFormChoixNomFichierRapport : public TFormAncetre {
    Q_OBJECT

public:
    explicit TFormChoixNomFichierRapport(QWidget* owner = nullptr);
    ~TFormChoixNomFichierRapport() override;

    void SetPrefixe(const std::string& prefixe);
    void SetSuffixe(const std::string& suffixe);
    void SetRepertoire(const std::string& repertoire);

    bool Valide() const { return valide_; }
    const std::string& CheminComplet() const { return logique_.CheminComplet(); }
    const std::string& CheminSansSuffixe() const { return logique_.CheminSansSuffixe(); }
    bool OuvrirRepertoire() const;

    void BitBtnValiderClick();
    void BitBtnAnnulerClick();

protected:
    void ApresAffichage() override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    std::unique_ptr<Ui::TFormChoixNomFichierRapport> ui_;
    TChoixNomFichierLogique logique_;
    bool valide_ = false;
};

// The runner's dialog: the form shown modally through the installed runner.
class TChoixNomFichierDialogue final : public IChoixNomFichierRapport {
public:
    std::optional<TChoixFichierRapport> Choisit(const std::string& prefixe, const std::string& suffixe,
                                                const std::string& repertoire) override;
};

// Installs the file-name dialog and the metadata writer of the report runner, and the making of
// the main window's report connections.
void EnregistreFormesRapport();

}  // namespace karvelon
