#pragma once
// The report connections of the main window: for each, the list it walks from its root and its
// fields in order (expression, name, type, length, variable set), and the set of the 21 connections
// made over the main window's current control, with the check-box pictures as variables. The
// layouts address the connections and fields by these names.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/report/rvBoldCon.h"
#include "model/framework/zemModelHandles.h"
#include "shell/forms/uServicesRapports.h"

namespace karvelon {

class TModel;
class TControle;

// The variables an image or text field reads.
enum TJeuVariables { jvImage, jvCases, jvTexte };

struct TChampCatalogue {
    std::string Nom;  // empty: derived from the expression
    std::string Expression;
    TrvBoldFieldType Type = bftString;
    int Longueur = 100;
    TJeuVariables Variables = jvImage;
    TCalculChamp Calcul;  // a field whose value no expression gives
};

// Where a connection's list starts.
enum TRacineConnexion {
    rcControle,                 // the current control
    rcConducteurs,              // the current row of the drivers connection
    rcSemainesConducteur,       // the current row of the driver weeks
    rcVehicule,                 // the vehicle the vehicle reports set
    rcSemainesVehicule,         // the current row of the vehicle weeks
    rcEcarts,                   // the current row of the mileage jumps
    rcConducteurNonEntreprise,  // the current element of the drivers that are not company drivers
    rcReference                 // the reference space
};

struct TConnexionCatalogue {
    std::string Nom;
    TRacineConnexion Racine = rcControle;
    std::string Liste;   // evaluated on the root
    std::string Classe;  // the model class of the rows
    std::vector<TChampCatalogue> Champs;
};

// The 21 connections in their order.
const std::vector<TConnexionCatalogue>& CatalogueConnexions();
const TConnexionCatalogue* TrouveConnexionCatalogue(const std::string& nom);
// The variable names of each set.
const std::vector<std::string>& NomsVariables();
// The model of the rows of a connection: the reference model for the workstation's lists.
const TModel& ModeleConnexion(const TConnexionCatalogue& connexion);

// Adds the catalogue's fields to a connection.
void AjouteChamps(TAbstractRvBoldConnection& connexion, const TConnexionCatalogue& catalogue);

// The main window's set.
class TConnexionsRapportMain final : public IConnexionsRapport {
public:
    explicit TConnexionsRapportMain(const TSourcesConnexionsRapport& sources);
    ~TConnexionsRapportMain() override;

    IReportConnection* Connexion(const std::string& nom) override;
    std::vector<std::string> Noms() const override;
    void ActiveImages(const std::string& connexion, const std::function<bool(const std::string& champ)>& regle) override;
    void FigeConducteurs(std::vector<TModelObject*> conducteurs) override;
    void LibereConducteurs() override;
    // A connection rooted on the drivers that are not company drivers first makes the object
    // current there.
    bool PlaceSur(const std::string& connexion, TModelObject& objet) override;
    void RacineConducteurUnique(TModelObject* conducteur) override { conducteurUnique_.SetValue(conducteur); }

    // nullptr for an unknown name.
    TRvBoldConnection* ConnexionBold(const std::string& nom);
    TListeRapport* Liste(const std::string& nom);
    // The drivers that are not company drivers; its current element is the one row of
    // "RvBoldConnectionConducteursIsEntrepriseFalse" and the root of the modifications.
    TListeRapport& ConducteursNonEntreprise() { return *nonEntreprise_; }
    // The vehicle whose weeks the vehicle report prints.
    TModelReferenceHandle& Vehicule() { return vehicule_; }

private:
    TModelReferenceHandle* Racine(TRacineConnexion racine);

    struct TElement {  // the connection goes before its list
        std::unique_ptr<TListeRapport> Liste;
        std::unique_ptr<TRvBoldConnection> Connexion;
    };
    TSourcesConnexionsRapport sources_;
    TModelReferenceHandle vehicule_;
    TModelReferenceHandle conducteurUnique_;  // empty: the control's first driver
    std::unique_ptr<TListeRapport> nonEntreprise_;
    std::map<std::string, TElement> elements_;
    std::vector<std::string> noms_;
};

// While it lives, the report list of a connection reads in that order and through that filter;
// then as it was (nothing without a list).
class TTriFiltreTemporaire {
public:
    TTriFiltreTemporaire(TListeRapport* liste, TListeRapport::TTriFiltre triFiltre);
    ~TTriFiltreTemporaire();
    TTriFiltreTemporaire(const TTriFiltreTemporaire&) = delete;
    TTriFiltreTemporaire& operator=(const TTriFiltreTemporaire&) = delete;

private:
    TListeRapport* liste_;
    TListeRapport::TTriFiltre avant_;
};

// While it lives, the control's infringements give their chart picture (ImageGraph) when asked.
class TAvecGraphique {
public:
    TAvecGraphique(TControle& controle, bool avec);
    ~TAvecGraphique();
    TAvecGraphique(const TAvecGraphique&) = delete;
    TAvecGraphique& operator=(const TAvecGraphique&) = delete;

private:
    TControle& controle_;
};

// The main window's set through the report services; nullptr when there is none.
TConnexionsRapportMain* ConnexionsRapportMain();

// Installs the making of the set behind the report services.
void InstalleFabriqueConnexionsRapport();

}  // namespace karvelon
