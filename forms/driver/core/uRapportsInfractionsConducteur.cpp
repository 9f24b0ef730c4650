/*
 * Prepares what the infringement report and the modification list need before they run: project
 * name, parameters, sort order and filter, and the language of the second page. Both parameter
 * builders start from ParametresCommunsRapportConducteur and share the infringement column titles,
 * then add their own labels. The order is handed back as function objects that own their key
 * function, so they can outlive the input they were made from.
 */
#include "forms/driver/core/uRapportsInfractionsConducteur.h"

#include <utility>

#include "forms/driver/core/uInfractionsConducteur.h"
#include "model/control/BusinessClassesControle.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

std::string Decale(const std::string& texte, bool decalage) { return decalage ? texte + " (UTC)" : texte; }

void Libelles(TParametresRapport& p, const TLibelles& libelles,
              std::initializer_list<std::pair<const char*, const char*>> noms) {
    for (const auto& [parametre, libelle] : noms)
        p.Set(parametre, libelles(libelle));
}

// The infringement columns both reports title.
void ColonnesInfractions(TParametresRapport& p, bool decalage, const TLibelles& libelles) {
    p.Set("DebutLocal", Decale(libelles("LabelRapport_DebutLocal"), decalage));
    p.Set("FinLocal", Decale(libelles("LabelRapport_FinLocal"), decalage));
    Libelles(p, libelles,
             {{"Norme", "LabelRapport_Norme"}, {"Gravite", "LabelSGravite"}, {"Valide", "LabelRapport_Valide"},
              {"Duree", "LabelRapport_Duree"}});
}

// The key as the list handle compares it: texts without case, numbers before texts.
TListKey Cle(const TListOrder& ordre, const TModelObject& objet) {
    // Folding the case here makes "abc" and "ABC" equal keys, so neither sorts before the other.
    TListKey cle = ordre(objet);
    if (auto* texte = std::get_if<std::string>(&cle))
        *texte = UpperAscii(*texte);
    return cle;
}

// Descending order swaps the operands instead of negating the result. Equal keys then compare
// false both ways, which the standard sorts require of a comparison. Keys are computed again at
// each comparison, so the key function should stay cheap.
std::function<bool(const TModelObject&, const TModelObject&)> Comparateur(TListOrder ordre, bool descendant) {
    return [ordre = std::move(ordre), descendant](const TModelObject& a, const TModelObject& b) {
        return descendant ? Cle(ordre, b) < Cle(ordre, a) : Cle(ordre, a) < Cle(ordre, b);
    };
}

}  // namespace

// The language is tested before the edition, and the two early returns leave out the image and
// amount suffixes. With severity and amounts but no graph, the last line gives
// "RIC_ALL_EUR_GRAVITE_MONTANTS".
std::string ProjetRapportInfractions(const TEntreeProjetRIC& e) {
    const std::string gravite = e.GraviteEU ? "_GRAVITE" : "";
    if (e.Langue == "BGR")
        return "RIC_ALL_CYR" + gravite;
    if (e.Edition == 2)
        return "RIC_SWI_EUR" + gravite;
    return "RIC_ALL_EUR" + gravite + (e.AvecGraphique ? "_IMAGES" : "") + (e.MontantsBelges ? "_MONTANTS" : "");
}

TParametresRapport ParametresRapportInfractions(const TSourceRapportConducteur& source, bool decalage,
                                                const TLibelles& libelles) {
    TParametresRapport p = ParametresCommunsRapportConducteur(source, libelles);
    Libelles(p, libelles,
             {{"Total", "LabelSTotal"}, {"Intitule", "LabelRapport_Intitule"}, {"Intitule2", "LabelRapport_Intitule2"}});
    ColonnesInfractions(p, decalage, libelles);
    Libelles(p, libelles,
             {{"Montant", "LabelSMontant"}, {"TitreRapportRIC", "LabelRapport_TitreRapportRIC"},
              {"DateDeNaissance", "LabelSDateDeNaissance"}, {"FinValidite", "LabelSFinValidite"}});
    // Set even when the line is empty, so the parameter is present in each run of this report.
    p.Set("InfSvce26Sem", LigneServiceSemaines(source, libelles));
    return p;
}

TParametresRapport ParametresListeModifications(const TSourceRapportConducteur& source, bool decalage,
                                                const TLibelles& libelles) {
    TParametresRapport p = ParametresCommunsRapportConducteur(source, libelles);
    Libelles(p, libelles,
             {{"Commentaires", "LabelSCommentaires"}, {"DateModification", "LabelSDateDeModification"},
              {"Utilisateur", "LabelSUtilisateur"}, {"TypeModif", "LabelSTypeDeModification"},
              {"Modif", "LabelSModificationUTC"}, {"Intitule", "LabelRapport_Intitule"}});
    ColonnesInfractions(p, decalage, libelles);
    Libelles(p, libelles,
             {{"TitreRapportRMC", "LabelRapport_TitreRapportRMC"}, {"DateDeNaissance", "LabelSDateDeNaissance"},
              {"FinValidite", "LabelSFinValidite"}});
    return p;
}

// Picks one comparison by priority: a visible sort button hides the grid's column, and a column
// without a key function falls through to the start date. The button's order is ascending here,
// while a column brings its own direction.
TOrdreRapport OrdreRapportInfractions(const TEntreeOrdreRapport& e) {
    TOrdreRapport ordre;
    if (e.BoutonTriVisible)
        ordre.Avant = Comparateur(OrdreInfractions(e.ModeTri), false);
    else if (e.Colonne && e.Colonne->Ordre)
        ordre.Avant = Comparateur(e.Colonne->Ordre, e.Colonne->Descendante);
    else
        ordre.Avant = Comparateur(OrderByNumber<TInfraction>([](const TInfraction& i) { return i.GetDebut(); }), true);
    // In other editions Filtre stays empty, and calling an empty std::function throws, so test it
    // before use.
    if (e.Edition == 2)
        ordre.Filtre = [](const TModelObject& objet) {
            // The pointer form of the cast gives null for an object of another class, which is
            // then left out.
            const auto* infraction = dynamic_cast<const TInfraction*>(&objet);
            return infraction != nullptr && infraction->GetFlagOk();
        };
    return ordre;
}

// A preferred language is returned as it stands, without trimming or shortening. The fallback
// copes with short input: an empty or blank program language gives an empty string, and " F" gives
// "F".
std::string LangueDeuxiemePage(const std::string& languePreferee, const std::string& langueProgramme) {
    if (!languePreferee.empty())
        return languePreferee;
    const std::string code = langueProgramme.substr(0, 2);
    const std::size_t debut = code.find_first_not_of(' ');
    return debut == std::string::npos ? std::string() : code.substr(debut, code.find_last_not_of(' ') - debut + 1);
}

}  // namespace karvelon
