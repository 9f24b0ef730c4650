/*
 * Searches the control files by the window's criteria and opens a chosen result in the main
 * window. Recherche runs one search per filled criterion, keeps the lists in a TRecherches, then
 * merges them by union or intersection; a bulletin number takes the place of the tab's criteria.
 * LigneResultat lays a result out in its tab's columns. OuvreResultat works in a strict order:
 * close the open control, select the file, make the found driver or vehicle current, then pass on
 * the action for its form.
 */
#include "forms/storedcontrols/gui/uRechercheLogic.h"

#include <algorithm>
#include <cmath>

#include "model/control/BusinessClassesControle.h"
#include "model/reference/uPosteSession.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uListeControles.h"

namespace karvelon {

namespace {

// Each search adds one list to listes_; merging and collecting the files left out come after the
// last search.
class TRecherches {
public:
    explicit TRecherches(const std::filesystem::path& dossier) : dossier_(dossier) {}

    void ParValeur(const char* classe, const char* attribut, const std::string& valeur) {
        // An empty criterion adds no list at all. An empty list in its place would make every
        // intersection empty.
        if (!valeur.empty()) listes_.push_back(FindDataParValeur(classe, attribut, valeur, dossier_));
    }
    void ParDate(TDateTime debut, TDateTime fin) {
        // A TDateTime holds the day in its whole part and the time in its fraction, so floor turns
        // 18:00, a fraction of .75, into midnight of the same day.
        listes_.push_back(FindDataParDate("Controle", "controleDate", dossier_, std::floor(debut), std::floor(fin)));
    }
    void Fusionne(TDataFindList& resultat, bool intersection) const {
        TDataFindListList listes;
        // These pointers lead into listes_, which must not grow before the merge is done.
        for (const TDataFindList& liste : listes_) listes.push_back(&liste);
        MergeDataFindLists(listes, resultat, intersection);
    }
    // Every criterion reads every file: a file left out is named once.
    std::vector<std::string> Ecartes() const {
        std::vector<std::string> ecartes;
        for (const TDataFindList& liste : listes_)
            for (const std::string& ecarte : liste.Ecartes)
                if (std::find(ecartes.begin(), ecartes.end(), ecarte) == ecartes.end()) ecartes.push_back(ecarte);
        return ecartes;
    }

private:
    // A reference, not a copy: the path must outlive this object, as Recherche's own parameter
    // does.
    const std::filesystem::path& dossier_;
    std::vector<TDataFindList> listes_;
};

// A criterion edit: the searched class and attribute.
struct TCritere {
    const char* Classe;
    const char* Attribut;
    // A pointer to the member that holds the text typed, so one loop can read a different field
    // for each criterion.
    std::string TCriteresRecherche::*Valeur;
};

using C = TCriteresRecherche;
// In enum order, as CritereOnglet indexes it by tab. A further text criterion needs one entry
// here, with no change to the loop.
const std::vector<TCritere> kCriteres[kNbOngletsRecherche] = {
    {{"Conducteur", "nom", &C::Nom}, {"Conducteur", "prenom", &C::Prenom}, {"Conducteur", "dCNumero", &C::NumeroCarte}},
    {{"Vehicule", "immatriculation", &C::Immatriculation}, {"Vehicule", "vIN", &C::VIN}},
    {{"Entreprise", "raisonSociale", &C::RaisonSociale},
     {"Entreprise", "numeroSIREN", &C::SIREN},
     {"Entreprise", "adresseCPostal", &C::CodePostal}},
    {{"Controle", "controleur_Nom", &C::NomControleur}, {"Controle", "controleur_Prenom", &C::PrenomControleur}},
};

void CritereOnglet(const TCriteresRecherche& c, TRecherches& r) {
    // The period counts as one more criterion: with a controller's name in union mode, a control
    // that meets either one is listed.
    if (c.Onglet == TOngletRecherche::Controle && c.Periode) r.ParDate(c.Debut, c.Fin);
    for (const TCritere& critere : kCriteres[static_cast<std::size_t>(c.Onglet)])
        r.ParValeur(critere.Classe, critere.Attribut, c.*critere.Valeur);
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
    // The mode is that of the result's tab, not of the active one. For a bulletin number there is
    // a single list, so both modes give the same rows.
    recherches.Fusionne(resultat.Liste, criteres.TousLesCriteres[static_cast<std::size_t>(resultat.Onglet)]);
    resultat.Ecartes = recherches.Ecartes();
    return resultat;
}

std::vector<std::string> LigneResultat(TOngletRecherche onglet, const TDataFind& r) {
    switch (onglet) {
        case TOngletRecherche::Vehicule:
            return {r.FileName, r.Valeur1, r.Valeur2};
        case TOngletRecherche::Controle:
            return {r.FileName, r.Valeur1, r.Valeur2, r.Valeur3, r.NumeroBDC};
        // Drivers and companies share this layout of four columns.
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
    // The open control is closed before another file is selected. The menu action follows only
    // when the control form was not embedded, as the caller found before the closing.
    if (fenetre.ControleOuvert()) {
        FermeControleCourant();
        if (!formeControleEmbarquee) fenetre.Execute(TActionMenu::Controle);
    }
    IListeControles* liste = fenetre.ListeControles();
    // False can come after the earlier control was closed, so a caller must not count on that one
    // being open still.
    if (liste == nullptr || !liste->SelectionneFichier(resultat.FileName)) return false;
    // A control result needs nothing beyond its file being selected; the other tabs go on to one
    // of its objects.
    if (onglet == TOngletRecherche::Controle) return true;
    // Taken after the selection, since the objects below are looked up in the selected file's
    // control.
    TControle& controle = GetControle();
    switch (onglet) {
        case TOngletRecherche::Conducteur:
            // The identity text is the class name, a dot and the stored value: "3" gives
            // "Conducteur.3". Without a match the current driver is left alone and the form's
            // action is still passed on.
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
    // The control tab has already returned, so the last branch stands for the company tab.
    fenetre.MetEnAttente(onglet == TOngletRecherche::Conducteur ? TActionMenu::ConducteurEdition
                         : onglet == TOngletRecherche::Vehicule ? TActionMenu::Vehicule
                                                                 : TActionMenu::Entreprise);
    return true;
}

}  // namespace karvelon
