#pragma once
// The list of the files found on a USB download key.
#include <QDialog>

#include "acquisition/sources/uZemSource1B.h"

class QTableWidget;
class QPushButton;

namespace karvelon::acquisition {

class TFicFatDownloadKey : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDelaiSansItemsMs = 4000;

    explicit TFicFatDownloadKey(TSessionLecture1B& session, QWidget* parent = nullptr);

    // Shows the session's list modally; every item gets its new flag from its row (all off when
    // cancelled). The modal result.
    static int Execute(TZem_Source1b& source, std::uint32_t sessionID);

    // Each item's new flag from its row; all off unless accepted.
    void Applique(bool accepte);
    void ToutSelectionner();
    void Bascule(int ligne);

    QTableWidget* Grille;
    QPushButton* BoutonTout;

private:
    TSessionLecture1B& session_;
};

}  // namespace karvelon::acquisition
