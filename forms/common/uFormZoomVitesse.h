#pragma once
// "Zoom des vitesses à la seconde ...": the speeds of a short period, one pixel per second, with
// a reference line, a measured selection, its export and the whole zoom's, and the print.
#include <functional>
#include <memory>
#include <string>

#include "shell/forms/uFormAncetre.h"
#include "tacho/model/zemDates.h"

class QScrollBar;

namespace Ui {
class TFormZoomVitesse;
}

namespace karvelon {

class TzemCalqueEchelleTemps;
class TzemConteneur;
class TzemCalqueEventVitesse;
class TzemEventQuery;
class TzemPlage;

class TFormZoomVitesse : public TFormAncetre {
    Q_OBJECT

public:
    explicit TFormZoomVitesse(QWidget* owner = nullptr);
    ~TFormZoomVitesse() override;

    // Binds the layers to the query and shows start..end one pixel per second.
    void InitZoom(TzemEventQuery* query, const std::string& titreComplement, TDateTime debut, TDateTime fin);

    // The file the exports write (empty: none chosen); the save dialog by default.
    std::function<std::string()> ChoisitFichier;

    void BitBtnExporterClick();
    void BitBtnExportTotalClick();
    void BitBtnImprimerClick();
    // The main window's caption, + " - UTC" when the workstation shifts dates.
    std::string TitreImpression() const;
    void BitBtnAnnulSelectClick();
    void ScrollBarChange(int position);
    // The spin's value: the control's marker and the reference line.
    void RepereChange();

    QScrollBar& ScrollBar() const;
    TzemConteneur& Conteneur() const;
    TzemCalqueEventVitesse& CalqueVitesse() const { return *vitesse_; }
    TzemPlage& Plage() const { return *plage_; }
    int Repere() const;
    void SetRepere(int valeur);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void AmplitudeSeconde();
    void Exporte(TDateTime debut, TDateTime fin);

    std::unique_ptr<Ui::TFormZoomVitesse> ui_;
    std::unique_ptr<TzemPlage> plage_;
    std::unique_ptr<TzemCalqueEchelleTemps> echelle_;
    std::unique_ptr<TzemCalqueEventVitesse> vitesse_;
    TDateTime debut_ = 0;
    TDateTime fin_ = 0;
};

}  // namespace karvelon
