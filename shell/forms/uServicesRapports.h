#pragma once
// The report services of the main window, reached by the forms without knowing it: the main
// window installs its runner at creation; tests install a recording fake.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/panels/zemReadingRows.h"

namespace karvelon {

class IPrevisualisation;
class IReportConnection;
class TModelObject;
class TModelReferenceHandle;
class TModelSpace;
class TReportProject;

// The report connections of the main window, reached by name.
class IConnexionsRapport {
public:
    virtual ~IConnexionsRapport();
    // nullptr for a name the set does not hold.
    virtual IReportConnection* Connexion(const std::string& nom) = 0;
    virtual std::vector<std::string> Noms() const = 0;
    // Switches each picture field of a connection on or off by its name (nothing for an unknown
    // connection).
    virtual void ActiveImages(const std::string& connexion, const std::function<bool(const std::string& champ)>& regle);
    // The drivers connection reads these drivers, in this order, until it is released; released,
    // it reads the control's drivers again.
    virtual void FigeConducteurs(std::vector<TModelObject*> conducteurs);
    virtual void LibereConducteurs();
    // Makes the object current in the list of that connection and moves the connection to its row
    // (first, then next as many times as its index in that list); false when the list lacks it.
    virtual bool PlaceSur(const std::string& connexion, TModelObject& objet);
    // The single-driver connection reads that driver; nullptr: the control's first driver.
    virtual void RacineConducteurUnique(TModelObject* conducteur);
};

// What the main window hands to the making of its connections (links it keeps alive).
struct TSourcesConnexionsRapport {
    TModelReferenceHandle* Controle = nullptr;  // the current control
    TModelSpace* Reference = nullptr;           // the reference space
    // PNG bytes: the ticked and the empty box, and the four three-box images "varCh1" to "varCh4".
    std::vector<std::uint8_t> Coche;
    std::vector<std::uint8_t> NonCoche;
    std::array<std::vector<std::uint8_t>, 4> Cases;
};
using TFabriqueConnexionsRapport =
    std::function<std::unique_ptr<IConnexionsRapport>(const TSourcesConnexionsRapport& sources)>;
// Installed by the report connections' registration; empty: the main window holds none.
void SetFabriqueConnexionsRapport(TFabriqueConnexionsRapport fabrique);
const TFabriqueConnexionsRapport& FabriqueConnexionsRapport();

// Where a run goes (the forms pass the setting CP_RaveReportMode).
enum TDestinationRapport { drPrevisualisation = 0, drVisionneuse = 1, drPdf = 2 };

// One run of a project: the report, the snapshot viewer's folder, the destination, the
// orientation (0 the layout's, 1 landscape, 2 portrait) and the texts of the PDF's metadata.
struct TDemandeRapport {
    std::string Rapport = "Report1";
    std::string RepertoireVisionneuse;
    int Destination = drPrevisualisation;
    int Orientation = 0;
    std::string TypeRapport;
    std::string Conducteur;       // may be empty
    std::string Immatriculation;  // may be empty
    bool PrevisualisationMaximisee = false;
};

class IServicesRapports {
public:
    virtual ~IServicesRapports();

    // The project of a code ("REF_SWI_EUR"), loaded once for the program's run.
    virtual TReportProject& Projet(const std::string& code) = 0;
    // Destination 0 or 1: one run; 2: the preview, then the PDF; another: nothing.
    virtual void ImprimeRapport(TReportProject& projet, const TDemandeRapport& demande) = 0;
    // One run to one destination; the file it produced (empty for none).
    virtual std::string ExecuteRapport(TReportProject& projet, const TDemandeRapport& demande) = 0;
    // The settings' report logo onto "BitMapL" of "Report1.Page1", else of "ReportBDC.Bulletin".
    virtual void ChargeLogoRapport(TReportProject& projet) = 0;
    // Shows or hides a text of "Report1.Page1".
    virtual void AfficheTexteRapport(TReportProject& projet, const std::string& texte, bool visible) = 0;
    // The common header parameters of the company and control reports.
    virtual void RemplitEnteteRapport(TReportProject& projet) = 0;

    // The list reports over the rows of a list panel; owner 1 driver, 2 vehicle, 3 company,
    // 4 controller.
    virtual void EditionListeEvenementsAnomalies(const std::string& idTexte, const TReadingRows& lignes,
                                                 bool avecEntete, int proprietaire) = 0;
    virtual void EditionListeInformations(const std::string& idTexte, const TReadingRows& lignes, bool avecEntete,
                                          int proprietaire) = 0;
    virtual void EditionRapportREF(const std::string& idTexte, bool avecEntete, const std::string& titre,
                                   int proprietaire) = 0;

    // The title the next information list takes in place of its own (empty: none).
    virtual std::string TitreRapportEnAttente() const = 0;
    virtual void SetTitreRapportEnAttente(const std::string& titre) = 0;

    // The preview the runs show (not owned; nullptr: the program's dialog).
    virtual void SetPrevisualisation(IPrevisualisation* previsualisation) = 0;

    // The main window's report connections, which the runs bind by the names their layouts give
    // (nullptr when none were made).
    virtual IConnexionsRapport* ConnexionsRapport() = 0;

    // Fills and prints the bulletin of the current control in the program's edition (nothing
    // without a current control).
    virtual void RemplitRapportBulletinControle() {}
};

// The export of a report as a PDF file: the file-name dialog and the XML metadata writer, installed
// by the report connections' registration (until then a saved report stops after its question).
struct TChoixFichierRapport {
    std::string CheminPdf;
    std::string CheminXml;  // the dialog's base path + ".xml"
    bool OuvrirRepertoire = false;
};
class IChoixNomFichierRapport {
public:
    virtual ~IChoixNomFichierRapport();
    // Nothing when cancelled.
    virtual std::optional<TChoixFichierRapport> Choisit(const std::string& prefixe, const std::string& suffixe,
                                                        const std::string& repertoire) = 0;
};
struct TMetadonneesRapport {
    std::string NumeroControle;
    std::string TypeRapport;
    std::string Entreprise;
    std::string ControleurPrenom;
    std::string ControleurNom;
    std::string CheminXml;
    std::string Conducteur;
    std::string Immatriculation;
};
class IEcrivainMetadonneesRapport {
public:
    virtual ~IEcrivainMetadonneesRapport();
    // Writes the file whole or not at all; raises when it can't.
    virtual void Ecrit(const TMetadonneesRapport& metadonnees) = 0;
};
// Not owned; nullptr when none is installed.
IChoixNomFichierRapport* GetChoixNomFichierRapport();
void SetChoixNomFichierRapport(IChoixNomFichierRapport* choix);
IEcrivainMetadonneesRapport* GetEcrivainMetadonneesRapport();
void SetEcrivainMetadonneesRapport(IEcrivainMetadonneesRapport* ecrivain);

// The installed services; nullptr outside the program.
IServicesRapports* GetServicesRapports();
// Not owned; nullptr uninstalls them.
void SetServicesRapports(IServicesRapports* services);

}  // namespace karvelon
