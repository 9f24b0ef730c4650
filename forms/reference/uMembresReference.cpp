/*
 * Builds, once per process, the table that describes the reference-table forms, and looks up its
 * lines by form class name. Small builders turn a member name and a label into a field
 * description; each starts from Texte and changes only what its kind of editor needs. Table
 * strings these descriptions together into one line per form, MembresReference keeps the result in
 * a static vector, and MembreReference searches it. A form constructor that passes its class name
 * therefore depends on a line spelled exactly the same way.
 */
#include "forms/reference/uMembresReference.h"

#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

using E = TEditeurReference;

// The table stores a pointer to this function, not its result, because the table is built once:
// the setting is read when the condition is called, so a later change of configuration still
// counts.
bool AvecNumeroCarte() { return ConfigPays().CP_AfficherNumeroCarteControleur; }

// "orderby(member)" over the objects of T.
template <class T>
TListOrder Par(std::string (T::*lire)() const) {
    // The member pointer is captured by value, since the returned order outlives this call.
    return OrderByText<T>([lire](const T& objet) { return (objet.*lire)(); });
}

// Base of the other builders. Whatever they don't set keeps the default of TChampReference, so a
// new flag there needs a default that suits the existing lines.
TChampReference Texte(std::string membre, std::string label, int longueur = 0) {
    TChampReference champ;
    champ.Membre = std::move(membre);
    champ.Label = std::move(label);
    champ.Longueur = longueur;
    return champ;
}

TChampReference LectureSeule(std::string membre, std::string label) {
    TChampReference champ = Texte(std::move(membre), std::move(label));
    champ.LectureSeule = true;
    return champ;
}

TChampReference Case(std::string membre, std::string label) {
    TChampReference champ = Texte(std::move(membre), std::move(label));
    champ.Editeur = E::Case;
    return champ;
}

// An empty ordre leaves the choices in the space's order, an empty forme gives no button, and an
// empty choix offers every instance of the role's class. The first two strings are required, the
// rest narrows or extends the combo box.
TChampReference Role(std::string membre, std::string label, TListOrder ordre, std::string forme = {},
                     std::string choix = {}) {
    TChampReference champ = Texte(std::move(membre), std::move(label));
    champ.Editeur = E::Role;
    champ.OrdreChoix = std::move(ordre);
    champ.Forme = std::move(forme);
    champ.Choix = std::move(choix);
    return champ;
}

TChampReference Memo(std::string membre, std::string label, int longueur) {
    TChampReference champ = Texte(std::move(membre), std::move(label), longueur);
    champ.Editeur = E::Memo;
    return champ;
}

TChampReference Civilite() {
    TChampReference champ = Texte("Civilite", "Civilité");
    champ.Editeur = E::Liste;
    champ.Items = {"-", "M.", "Mme", "Mlle"};
    return champ;
}

TChampReference CarteNumero() {
    TChampReference champ = Texte("CarteNumero", "Numero de carte");
    champ.Bulle = "Code d'acces au serveur Chronoservices";
    champ.Etoile = true;
    return champ;
}

// Wraps a finished description, such as the result of Role, and flags both the editor and its
// button, so that no lone button is left beside a hidden field.
TChampReference Cache(TChampReference champ) {
    champ.Cache = true;
    champ.BoutonCache = true;
    return champ;
}

// The designated initializers must follow the declaration order of TMembreReference, or the line
// doesn't compile; a member left out takes its default. StaticClassInfo is stored as a pointer and
// isn't called while the table is built. Within Obligatoires the order matters, since it is the
// order of the checks.
std::vector<TMembreReference> Table() {
    std::vector<TMembreReference> t;
    t.push_back({.Classe = "TFormControleurGrade", .Caption = "Liste des grades ...",
                 .ClasseModele = &TControleurGrade::StaticClassInfo, .Ordre = Par(&TControleurGrade::GetIntitule),
                 .Champs = {Texte("Intitule", "Intitulé")}, .Obligatoires = {{"Intitule"}},
                 .PremierChamp = "Intitule"});
    // The sort key is surname and first name joined without a separator: "Martin" and "Paul"
    // compare as "MartinPaul", so people sharing a surname are ordered by first name. The card
    // number is listed last among the required members and is the only one with a condition:
    // AvecNumeroCarte decides at check time whether it may be empty.
    t.push_back({.Classe = "TFormControleur", .Caption = "Liste des controleurs ...",
                 .ClasseModele = &TControleur::StaticClassInfo,
                 .Ordre = OrderByText<TControleur>([](const TControleur& c) { return c.GetNom() + c.GetPrenom(); }),
                 .Champs = {Civilite(), Texte("Nom", "Nom", 36), Texte("Prenom", "Prénom", 36),
                            Role("rControleurGrade", "Fonction ou Grade", Par(&TControleurGrade::GetIntitule),
                                 "TFormControleurGrade"),
                            Texte("Identification", "Matricule", 10), CarteNumero()},
                 .Obligatoires = {{"Nom", "LabelSNomObligatoire"},
                                  {"Prenom", "LabelSPrenomObligatoire"},
                                  {"rControleurGrade", "LabelSFonctionObligatoire"},
                                  {"CarteNumero", "LabelNCO", &AvecNumeroCarte}},
                 .PremierChamp = "Nom"});
    t.push_back({.Classe = "TFormFDC", .Caption = "Liste des forces de contrôle ...",
                 .ClasseModele = &TFDCType::StaticClassInfo, .Ordre = Par(&TFDCType::GetIntitule),
                 .Champs = {Texte("Intitule", "Intitulé"), Case("PresenceFET", "Présence FET"),
                            Case("CEntreprise", "Contrôles en entreprise"), LectureSeule("LogoChemin", "Logo"),
                            LectureSeule("SystemeID", "SystemeID")},
                 .Obligatoires = {{"Intitule"}}, .PremierChamp = "Intitule"});
    t.push_back({.Classe = "TFormFET", .Caption = "Liste des forces en tenue ...",
                 .ClasseModele = &TFETType::StaticClassInfo, .Ordre = Par(&TFETType::GetIntitule),
                 .Champs = {Texte("Code", "Code", 3), Texte("Intitule", "Intitulé"),
                            LectureSeule("SystemeID", "SystemeID")},
                 .Obligatoires = {{"Code"}, {"Intitule"}}, .PremierChamp = "Code"});
    // The country role stays in the line although its editor and button are both flagged hidden;
    // its order is empty, so the space's applies. ObligatoireSiCourant skips the check on Intitule
    // when no object is current.
    t.push_back({.Classe = "TFormCategoriePermis", .Caption = "Liste des Catégories de Permis",
                 .ClasseModele = &TPermisCategorie::StaticClassInfo, .Ordre = Par(&TPermisCategorie::GetIntitule),
                 .Champs = {Texte("Intitule", "Catégorie de Permis"),
                            Cache(Role("rPays", "Pays", {}, "TFormPays"))},
                 .Obligatoires = {{"Intitule"}}, .PremierChamp = "Intitule", .ObligatoireSiCourant = true});
    // Without Ordre the list follows the space's order. Nothing is listed as required because
    // ConsultationSeule keeps the edit buttons disabled.
    t.push_back({.Classe = "TFormPays", .Caption = "Liste des pays ...", .ClasseModele = &TPays::StaticClassInfo,
                 .Champs = {Texte("CodeAlpha", "Code (alpha)"), Texte("CodeNum", "Code (Numérique)"),
                            Texte("Intitule", "Intitulé"), Texte("Priorite", "Priorité de tri (9..0)"),
                            Texte("Nationalite", "Nationalité")},
                 .PremierChamp = "CodeAlpha", .ConsultationSeule = true});
    t.push_back({.Classe = "TFormLieuDepartement", .Caption = "Liste des départements",
                 .ClasseModele = &TLieuDepartement::StaticClassInfo, .Ordre = Par(&TLieuDepartement::GetCode),
                 .Champs = {Texte("Code", "Code", 3), Texte("Departement", "Département")},
                 .PremierChamp = "Code", .ConsultationSeule = true});
    t.push_back({.Classe = "TFormLieuCommune", .Caption = "Liste des communes",
                 .ClasseModele = &TLieuCommune::StaticClassInfo, .Ordre = Par(&TLieuCommune::GetCommune),
                 .Champs = {Texte("Commune", "Commune"), Texte("CodePostal", "Code postal", 6),
                            [] {
                                // A lambda called on the spot, because only the button is to be
                                // hidden here: Cache would hide the department's combo box as
                                // well, and that member is required below.
                                TChampReference champ =
                                    Role("rLieuDepartement", "Département", Par(&TLieuDepartement::GetCode),
                                          "TFormLieuDepartement");
                                champ.BoutonCache = true;
                                return champ;
                            }()},
                 .Obligatoires = {{"Commune", "LabelSIntituleObligatoire"},
                                  {"rLieuDepartement", "LabelSDepartementObligato"}},
                 .PremierChamp = "Commune"});
    t.push_back({.Classe = "TFormLieuVoie", .Caption = "Liste des voies", .ClasseModele = &TLieuVoie::StaticClassInfo,
                 .Ordre = Par(&TLieuVoie::GetIntitule), .Champs = {Texte("Intitule", "Intitulé", 40)},
                 .Obligatoires = {{"Intitule"}}, .PremierChamp = "Intitule"});
    // The commune's choices come from the path "rLieuDepartement.rLieuCommune", so they are the
    // communes of the department chosen on the same object, not every commune. The department has
    // no form name and thus no button. Code is checked first, then LieuType, then Intitule, which
    // differs from the order of the fields.
    t.push_back({.Classe = "TFormLieuAire", .Caption = "Liste des aires", .ClasseModele = &TLieuAire::StaticClassInfo,
                 .Ordre = Par(&TLieuAire::GetIntitule), .Page = "Identification",
                 .Champs = {Texte("Intitule", "Intitulé"), Texte("Code", "Code", 7),
                            Role("rLieuDepartement", "Département", Par(&TLieuDepartement::GetCode)),
                            Role("rLieuCommune", "Commune", Par(&TLieuCommune::GetCommune), "TFormLieuCommune",
                                 "rLieuDepartement.rLieuCommune"),
                            Texte("Voie", "Voie"), Memo("Description", "Description", 2000),
                            Texte("LieuType", "Type de lieu")},
                 .Obligatoires = {{"Code"}, {"LieuType"}, {"Intitule"}}, .PremierChamp = "Code"});
    t.push_back({.Classe = "TFormMarque", .Caption = "Liste des marques ...", .ClasseModele = &TMarque::StaticClassInfo,
                 .Ordre = Par(&TMarque::GetIntitule), .Affichage = "Intitule", .Champs = {Texte("Intitule", "Intitulé")},
                 .Obligatoires = {{"Intitule"}}, .PremierChamp = "Intitule"});
    // Its fields are laid out by its own form.
    t.push_back({.Classe = "TFormInfractionType", .Caption = "Détail des infractions ...",
                 .ClasseModele = &TInfractionType::StaticClassInfo, .Ordre = Par(&TInfractionType::GetNATINF),
                 .PremierChamp = "NATINF"});
    return t;
}

}  // namespace

std::span<const TMembreReference> MembresReference() {
    // Built on the first call and never changed afterwards, so the span, and the references
    // MembreReference hands out, stay valid until static objects are destroyed at exit.
    static const std::vector<TMembreReference> table = Table();
    return table;
}

// A linear search with an exact, case-sensitive comparison; if two lines had the same class name,
// the first would win.
const TMembreReference& MembreReference(std::string_view classe) {
    for (const TMembreReference& membre : MembresReference())
        if (membre.Classe == classe)
            return membre;
    // Reached for a misspelt or absent line. When the name comes from a form's constructor, the
    // exception stops that form from being built.
    throw EZEMException("Forme de référence inconnue : " + std::string(classe));
}

}  // namespace karvelon
