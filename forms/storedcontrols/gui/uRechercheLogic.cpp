#include "forms/storedcontrols/gui/uRechercheLogic.h"

#include <cmath>

#include "model/control/BusinessClassesControle.h"
#include "model/reference/uPosteSession.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uListeControles.h"

namespace karvelon {

namespace {

class TRecherches {
public:
    explicit TRecherches(const std::filesystem::path& dossier) : dossier_(dossier) {}

    void ParValeur(const char* classe, const char* attribut, const std::string& valeur) {
        if (!valeur.empty()) listes_.push_back(FindDataParValeur(classe, attribut, valeur, dossier_));
    }
    void ParDate(TDateTime debut, TDateTime fin) {
        listes_.push_back(FindDataParDate("Controle", "controleDate", dossier_, std::floor(debut), std::floor(fin)));
    }
    void Fusionne(TDataFindList& resultat, bool intersection) const {
        TDataFindListList listes;
        for (const TDataFindList& liste : listes_) listes.push_back(&liste);
        MergeDataFindLists(listes, resultat, intersection);
    }

private:
    const std::filesystem::path& dossier_;
    std::vector<TDataFindList> listes_;
};

void CritereOnglet(const TCriteresRecherche& c, TRecherches& r) {
    switch (c.Onglet) {
        case TOngletRecherche::Conducteur:
            r.ParValeur("Conducteur", "nom", c.Nom);
            r.ParValeur("Conducteur", "prenom", c.Prenom);
            r.ParValeur("Conducteur", "dCNumero", c.NumeroCarte);
            return;
        case TOngletRecherche::Vehicule:
            r.ParValeur("Vehicule", "immatriculation", c.Immatriculation);
            r.ParValeur("Vehicule", "vIN", c.VIN);
            return;
        case TOngletRecherche::Entreprise:
            r.ParValeur("Entreprise", "raisonSociale", c.RaisonSociale);
            r.ParValeur("Entreprise", "numeroSIREN", c.SIREN);
            r.ParValeur("Entreprise", "adresseCPostal", c.CodePostal);
            return;
        case TOngletRecherche::Controle:
            if (c.Periode) r.ParDate(c.Debut, c.Fin);
            r.ParValeur("Controle", "controleur_Nom", c.NomControleur);
            r.ParValeur("Controle", "controleur_Prenom", c.PrenomControleur);
            return;
    }
}

// The object of the list whose identity text is that one; nullptr.
template <class T, class L>
T* ParIdentite(const L& liste, const std::string& identite) {
    for (T* objet : liste)
        if (objet->IdString() == identite) return objet;
    return nullptr;
}

}  // namespace

TResultatRecherche Recherche(const TCriteresRecherche& criteres, const std::filesystem::path& dossier) {
    TResultatRecherche resultat;
    TRecherches recherches(dossier);
    if (!criteres.NumeroBulletin.empty()) {
        resultat.Onglet = TOngletRecherche::Controle;
        recherches.ParValeur("Controle", "numeroBDC", criteres.NumeroBulletin);
    } else {
        resultat.Onglet = criteres.Onglet;
        CritereOnglet(criteres, recherches);
    }
    recherches.Fusionne(resultat.Liste, criteres.TousLesCriteres[static_cast<std::size_t>(resultat.Onglet)]);
    return resultat;
}

std::vector<std::string> LigneResultat(TOngletRecherche onglet, const TDataFind& r) {
    switch (onglet) {
        case TOngletRecherche::Vehicule:
            return {r.FileName, r.Valeur1, r.Valeur2};
        case TOngletRecherche::Controle:
            return {r.FileName, r.Valeur1, r.Valeur2, r.Valeur3, r.NumeroBDC};
        default:
            return {r.FileName, r.Valeur1, r.Valeur2, r.Valeur3};
    }
}

std::filesystem::path DossierControlesPoste() {
    const std::string texte = AvecDelimiteurFinal(CheminAbsolu(GetPoste().GetCheminFichierControleComplet()));
    return std::filesystem::absolute(CheminFichier(texte));
}

bool OuvreResultat(TOngletRecherche onglet, const TDataFind& resultat, IFenetrePrincipale& fenetre,
                   bool formeControleEmbarquee) {
    if (fenetre.ControleOuvert()) {
        FermeControleCourant();
        if (!formeControleEmbarquee) fenetre.Execute(TActionMenu::Controle);
    }
    IListeControles* liste = fenetre.ListeControles();
    if (liste == nullptr || !liste->SelectionneFichier(resultat.FileName)) return false;
    if (onglet == TOngletRecherche::Controle) return true;
    TControle& controle = GetControle();
    switch (onglet) {
        case TOngletRecherche::Conducteur:
            if (auto* conducteur = ParIdentite<TConducteur>(controle.GetrConducteur(), "Conducteur." + resultat.DbValue))
                GestionGlobal().SetConducteurCourant(conducteur);
            break;
        case TOngletRecherche::Vehicule:
            if (auto* vehicule = ParIdentite<TVehicule>(controle.GetrVehicule(), "Vehicule." + resultat.DbValue))
                GestionGlobal().SetVehiculeCourant(vehicule);
            break;
        default:
            break;
    }
    CompleteNouveauControle(controle);
    fenetre.MetEnAttente(onglet == TOngletRecherche::Conducteur ? TActionMenu::ConducteurEdition
                         : onglet == TOngletRecherche::Vehicule ? TActionMenu::Vehicule
                                                                 : TActionMenu::Entreprise);
    return true;
}

}  // namespace karvelon
