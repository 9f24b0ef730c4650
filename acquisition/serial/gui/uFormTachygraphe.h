#pragma once
// The vehicle-unit download form: port, period and data wanted, the download thread's trace,
// and the data handed to the main window's import.
#include <QDialog>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/serial/gui/TachygrapheReglages.h"
#include "acquisition/serial/uTachy1BThread.h"
#include "acquisition/sources/gui/ImportLectures.h"
#include "acquisition/sources/gui/QtUiDispatcher.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;

namespace karvelon::acquisition {

// What the form is given by the main window.
struct TOptionsTachygraphe {
    std::filesystem::path FichierIni;  // "VideTachy.INI" in the executable's folder
    std::vector<std::string> Ports;    // the platform's serial ports
    bool OptimisationVitesseSerie = false;
    // The save dialog of the trace: the chosen file, none when cancelled.
    std::function<std::optional<std::filesystem::path>()> ChoixSauvegarde;
    // Thread settings the tests shorten (none: the protocol's own).
    std::optional<TDelaisTachy> Delais;
};
// The serial ports of the device listing.
std::vector<std::string> PortsSerieSysteme();

class TFormTachygraphe : public QDialog {
    Q_OBJECT
public:
    TFormTachygraphe(IImportLectures& import, TOptionsTachygraphe options,
                     QWidget* parent = nullptr);
    ~TFormTachygraphe() override;

    // "&Lecture Automatique".
    void LectureAutomatique();
    // "&Paramètres": switches its own size.
    void BasculeParametres();
    // "Sauvegarde du Texte ".
    void SauvegardeTexte();
    // Writes the six keys of the settings file.
    void EcritReglages() const;
    bool LectureEnCours() const;

    QComboBox* cbPort;
    QDateEdit* dtDebut;
    QDateEdit* dtFin;
    QCheckBox* cbRecapitulatifs;
    QCheckBox* cbActivites;
    QCheckBox* cbEvenements;
    QCheckBox* cbVitesse;
    QCheckBox* cbDonneesTechniques;
    QComboBox* cbSource;  // "Tachygraphe", "Carte conducteur"
    QComboBox* cbNiveau;  // "Général", "Détaillé", "Système"
    QCheckBox* cbHeure;
    QPlainTextEdit* Trace;
    QPushButton* BoutonLecture;
    QPushButton* BoutonParametres;
    QPushButton* BoutonSauvegarde;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Construit();
    QWidget* ConstruitDonnees();
    void AppliqueReglages(const TReglagesTachy& reglages);
    void Message(const std::string& texte, int niveau);
    void FinLecture();
    void ArreteLecture();

    IImportLectures& import_;
    TOptionsTachygraphe options_;
    QtUiDispatcher dispatcher_;
    std::unique_ptr<TTachy1BThread> thread_;
    // Guards the posted texts against a form already gone.
    std::shared_ptr<QPointer<TFormTachygraphe>> moi_;
};

}  // namespace karvelon::acquisition
