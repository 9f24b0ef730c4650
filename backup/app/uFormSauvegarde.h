#pragma once
// "Sauvegarde TORVA": the tree of stored controls by year and month with check boxes, the
// destination (a folder or a CD), the purge of the local files and the backup itself. A thin view
// over TSauvegardeLogic; the folder chooser, the burner and the dialogs are replaceable.
#include <QtCore/QHash>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backup/core/uSauvegardeLogic.h"

class QTreeWidgetItem;

namespace Ui {
class TFormSauvegarde;
}

namespace karvelon {

class IBurner;

struct TOptionsFenetreSauvegarde {
    IBurner* Graveur = nullptr;  // not owned; none: xorriso along PATH
    // The folder chosen from the initial one; none when cancelled. Empty: the folder chooser.
    std::function<std::optional<std::string>(const std::string& initial)> ChoisitDossier;
};

class TFormSauvegarde final : public QWidget {
    Q_OBJECT

public:
    // The messages, the file-exists question and the burning the logic options leave empty are
    // the window's own.
    explicit TFormSauvegarde(TOptionsSauvegarde logique, TOptionsFenetreSauvegarde options = {},
                             QWidget* parent = nullptr);
    ~TFormSauvegarde() override;

    TSauvegardeLogic& Logique() { return *logique_; }
    // The tree item of an element; nullptr for none.
    QTreeWidgetItem* Item(const TElement& element) const;

    void BitBtnParcourirClick();
    void BitBtnExecutionClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class TMessages;

    void ConstruitArbre();
    void AjouteElements(const TElementList& liste, QTreeWidgetItem* parent);
    void CocheChange(QTreeWidgetItem* item);
    void MontreEtat();
    bool Grave(const std::filesystem::path& racine);

    std::unique_ptr<Ui::TFormSauvegarde> ui_;
    TOptionsFenetreSauvegarde options_;
    std::unique_ptr<TMessages> messages_;
    std::unique_ptr<IDialogueFichierExiste> fichierExiste_;
    std::unique_ptr<TSauvegardeLogic> logique_;
    QHash<QTreeWidgetItem*, TElement*> elements_;
    bool affichee_ = false;
};

}  // namespace karvelon
