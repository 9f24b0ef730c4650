#pragma once
// The report runner of the main window: its report projects, the runs to the preview, the
// snapshot viewer or a PDF file with its metadata, the files it produced (deleted once released),
// the report logo, the report system's titles and the list reports of the reading panels.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include "platform/Process.h"
#include "shell/core/uParametresRapports.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uFormPrevisualisation.h"

namespace karvelon {

class TConnexionLignes;
class TControle;
class TFormLocalisationConst;

struct TConfigRapportsMain {
    const TFormLocalisationConst* Textes = nullptr;  // not owned
    std::string RepertoireExecutable;                // with a trailing "/"
    std::function<std::string()> ReportLogoJpeg;     // the setting, as written
    std::function<std::string()> UtilisateurLigneCommande;
    std::function<void(const std::filesystem::path&)> OuvreDocument;  // the desktop opener
    // Empty: DemarreDetache and FichierVerrouille.
    std::function<bool(const platform::ProcessStart&)> DemarreVisionneuse;
    std::function<bool(const std::string&)> Verrouille;
};

// ---- the runner's decisions ----
// Destination 1 without its viewer becomes 0.
int DestinationEffective(int destination, bool visionneuseTrouvee);
// NumeroBDC + "_" + version + "_", the start of a saved report's name.
std::string PrefixeFichierRapport(const std::string& numeroBDC, int version);
// The rows of a list report as the texts of "DHBegin", "DHEnd", "DHDuree", "TXT1", "TXT2" (dates as
// short date and long time, texts cut to 128 characters), in the panel's order; with a period only
// the rows that meet it.
TConnexionLignes ConnexionListe(const TReadingRows& lignes, const TPeriodeListe* periode);

class TRapportsMain final : public QObject, public IServicesRapports {
    Q_OBJECT
public:
    explicit TRapportsMain(TConfigRapportsMain config, QObject* parent = nullptr);
    // Deletes the released files.
    ~TRapportsMain() override;

    // Starts the 30 s walk of the produced files.
    void FormCreate();
    // The titles of the preview, the print dialog and the status, from the texts.
    void MajTitresRave();
    void SupprimeFichiersTemporaires();
    const std::vector<std::string>& FichiersProduits() const { return fichiersProduits_; }
    QTimer& TimerFichiersTemp() { return timer_; }
    const std::string& TitrePrevisualisation() const { return titrePrevisualisation_; }
    const std::string& TitreStatut() const { return titreStatut_; }
    const std::string& FormatStatutFichier() const { return formatFichier_; }
    const std::string& FormatStatutImprimante() const { return formatImprimante_; }

    // ---- IServicesRapports ----
    TReportProject& Projet(const std::string& code) override;
    void ImprimeRapport(TReportProject& projet, const TDemandeRapport& demande) override;
    std::string ExecuteRapport(TReportProject& projet, const TDemandeRapport& demande) override;
    void ChargeLogoRapport(TReportProject& projet) override;
    void AfficheTexteRapport(TReportProject& projet, const std::string& texte, bool visible) override;
    void RemplitEnteteRapport(TReportProject& projet) override;
    void EditionListeEvenementsAnomalies(const std::string& idTexte, const TReadingRows& lignes, bool avecEntete,
                                         int proprietaire) override;
    void EditionListeInformations(const std::string& idTexte, const TReadingRows& lignes, bool avecEntete,
                                  int proprietaire) override;
    void EditionRapportREF(const std::string& idTexte, bool avecEntete, const std::string& titre,
                           int proprietaire) override;
    std::string TitreRapportEnAttente() const override { return titreEnAttente_; }
    void SetTitreRapportEnAttente(const std::string& titre) override { titreEnAttente_ = titre; }
    void SetPrevisualisation(IPrevisualisation* previsualisation) override { previsualisation_ = previsualisation; }
    IConnexionsRapport* ConnexionsRapport() override { return connexions_; }
    void RemplitRapportBulletinControle() override;
    // The main window's connections, bound to each run by the names its layout gives (not owned).
    void SetConnexionsRapport(IConnexionsRapport* connexions) { connexions_ = connexions; }

private:
    std::string Libelle(std::string_view nom) const;
    std::vector<std::string> ListeTextes(std::string_view nom) const;
    // The bulletin's steps.
    void DemandeHeureFinControle(TControle& controle);
    void ActiveImagesBulletin();
    void ImprimeFicheControle(TControle& controle, const std::string& lieu);
    void ImprimeBulletin(TReportProject& projet, const std::string& rapport, const std::string& type);
    TLibelles Libelles() const;
    void EditionListe(bool evenements, const std::string& idTexte, const TReadingRows& lignes, bool avecEntete,
                      int proprietaire);
    // A PDF snapshot of the run in a new temporary file, recorded at once.
    std::string Instantane(const TRendu& rendu, const std::string& titre);
    void SauvegardePdf(const std::string& instantane, const TDemandeRapport& demande);
    TStatutPage Statut(const std::string& format, int pages);

    TConfigRapportsMain config_;
    std::map<std::string, std::unique_ptr<TReportProject>> projets_;
    TPrevisualisationDialogue dialogue_;
    IPrevisualisation* previsualisation_ = nullptr;
    IConnexionsRapport* connexions_ = nullptr;
    std::string titreEnAttente_;
    std::vector<std::string> fichiersProduits_;
    QTimer timer_;
    std::string titrePrevisualisation_ = "Prévisualisation";
    std::string titreStatut_ = "Etat de l'edition";
    std::string formatFichier_ = "Generating page %p";
    std::string formatImprimante_ = "Impression page %p";
};

}  // namespace karvelon
