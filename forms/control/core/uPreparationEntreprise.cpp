/*
 * Prepares a company control: the files in the control's source folders are analysed into a
 * workspace of drivers and vehicles, shown in two trees, ticked there, and the selected holders
 * are imported into the control. Free functions give the nodes their texts, dates and images, and
 * match an identity with a driver or vehicle of the control. The class performs the runs, normally
 * Analyse, then Coche, then Importe, on the workspace held by the persistence module. Analyse can
 * replace that workspace, so the analyser and callbacks are attached again before the steps that
 * work on it.
 */
#include "forms/control/core/uPreparationEntreprise.h"

#include <cstdio>
#include <type_traits>
#include <variant>

#include "acquisition/disc/uImagesDisque.h"
#include "model/company-control/uClassesEntreprise.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/persistence/zemArchive.h"
#include "platform/FileNames.h"
#include "shell/core/uImportControle.h"
#include "shell/core/uOutilsControle.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace {

std::string SansDossier(const std::string& chemin) {
    const std::size_t separateur = chemin.find_last_of("/\\");
    return separateur == std::string::npos ? chemin : chemin.substr(separateur + 1);
}

std::string DateHeure(TDateTime date) {
    const TZemFormatSettings reglages = CurrentZemFormatSettings();
    return FormatDateTimeZem(reglages.ShortDateFormat + " " + reglages.ShortTimeFormat, date, reglages);
}

// Joins several lambdas into one object by inheriting their call operators, so std::visit picks
// the one that fits the pointer held. A new kind of TTreeObject without a fitting lambda stops the
// compilation, except where an auto lambda takes it.
template <class... F>
struct TVisiteur : F... {
    using F::operator()...;
};
// Lets the compiler deduce the base types from the lambdas listed between the braces.
template <class... F>
TVisiteur(F...) -> TVisiteur<F...>;

// The bounds of a file or a period, empty for other nodes and partly covered periods.
std::pair<std::string, std::string> Bornes(const TTreeObject& objet) {
    // std::visit needs the same return type from all the lambdas, which is why the empty cases
    // below spell out the pair of strings.
    const auto bornes = [](TDateTime debut, TDateTime fin) { return std::pair{DateHeure(debut), DateHeure(fin)}; };
    return std::visit(TVisiteur{[&](TFichier1B* f) { return bornes(f->StartPeriode, f->EndPeriode); },
                                [&](TPeriodeAutreControlable* p) {
                                    if (p->GetEtatAutreControlable() == eacPeriodeCouvertePartiellement)
                                        return std::pair<std::string, std::string>();
                                    return bornes(p->StartPeriode, p->EndPeriode);
                                },
                                [&](TPeriodeSansActivite* p) { return bornes(p->StartPeriode, p->EndPeriode); },
                                [](auto) { return std::pair<std::string, std::string>(); }},
                      objet);
}

std::string Hexa(std::uint8_t octet) {
    // Two digits and the closing zero. An octet is at most FF, so nothing is cut, and the leading
    // zero is kept: 13 gives "0D".
    char texte[3];
    std::snprintf(texte, sizeof texte, "%02X", octet);
    return texte;
}

// Stores one nation code in three forms: letters, label and two hexadecimal digits. The last must
// stay hexadecimal, since FichiersLectures turns DCPays back into letters for the names of card
// files.
void Nation(TConducteur& conducteur, std::uint8_t nation) {
    const std::string alpha = GetCodeAlphaPays(nation);
    const std::string libelle = GetLibellePays(nation);
    conducteur.SetdcPays_ID(alpha);
    conducteur.SetDCPaysTXT(libelle);
    conducteur.SetDCPays(Hexa(nation));
}

// The driver joins the control's list before its fields are filled, so a caller should call this
// only once it is sure to create one.
TConducteur& NouveauConducteur(TControle& controle) {
    TConducteur& conducteur = controle.GetrConducteur().AddNew();
    TImportControle::InitConducteurControle(&conducteur);
    return conducteur;
}

TVehicule& NouveauVehicule(TControle& controle, const TID1BVehicule& identite) {
    TVehicule& vehicule = controle.GetrVehicule().AddNew();
    TImportControle::InitVehiculeControle(&vehicule);
    // Set after InitVehiculeControle, so that the identity's values are the ones that remain.
    vehicule.SetTypeActivite(identite.TypeActivite());
    vehicule.SetModeFonctionnement(identite.ModeFonctionnement());
    return vehicule;
}

void PaysVehicule(TVehicule& vehicule, std::uint8_t nation) {
    vehicule.SetPays_ID(GetCodeAlphaPays(nation));
    vehicule.SetPays(GetLibellePays(nation));
}

// The dynamic type of the identity decides between driver and vehicle. With any other type nothing
// is added and the result is null. naissance says whether the birth date may be copied.
TControlable* CreeDepuisIdentite(TControle& controle, const TID1B& identite, bool naissance) {
    if (const auto* id = dynamic_cast<const TID1BConducteur*>(&identite)) {
        TConducteur& conducteur = NouveauConducteur(controle);
        conducteur.SetNom(id->DriverNom());
        conducteur.SetPrenom(id->DriverPrenom());
        // A date of 0 counts as unknown and leaves the field as InitConducteurControle set it.
        if (naissance && id->BirthDate() != 0) conducteur.SetNaissance(id->BirthDate());
        Nation(conducteur, id->CardIssuingMemberState());
        // The identity's card country also serves as the licence country. Nation must run first,
        // because it fills the two fields read here.
        conducteur.SetPermisPays_ID(conducteur.GetdcPays_ID());
        conducteur.SetPermisPays(conducteur.GetDCPaysTXT());
        conducteur.SetDCNumero(id->CardNumberConducteur());
        return &conducteur;
    }
    const auto* id = dynamic_cast<const TID1BVehicule*>(&identite);
    if (id == nullptr) return nullptr;
    TVehicule& vehicule = NouveauVehicule(controle, *id);
    vehicule.SetImmatriculation(id->VehicleRegistrationNumber());
    vehicule.SetVIN(id->VehicleIdentificationNumber());
    PaysVehicule(vehicule, id->VehicleRegistrationNation());
    return &vehicule;
}

// From the identification the last file's reading holds; from the identity without one.
TControlable* CreeDepuisLecture(TControle& controle, const TID1B& identite, const TzemLecture* lecture) {
    // Without a reading info is null; the casts below then give null too, and the function ends in
    // CreeDepuisIdentite.
    const TsourceSpecificInfo* info = lecture != nullptr ? lecture->GetsourceSpecificInfos() : nullptr;
    const auto* carte = dynamic_cast<const TsourceSpecificInfoCarte1B*>(info);
    // Both sides must agree: a driver's identity and card information. A driver's identity with
    // vehicle unit information falls through to the identity alone.
    if (const auto* id = dynamic_cast<const TID1BConducteur*>(&identite); id != nullptr && carte != nullptr) {
        TConducteur& conducteur = NouveauConducteur(controle);
        // The surname decides for surname, first names and birth date together. If the card gives
        // no surname, all three come from the identity, so that two sources are never mixed in one
        // person.
        const bool titulaire = !carte->holderSurname.empty();
        conducteur.SetNom(titulaire ? carte->holderSurname : id->DriverNom());
        conducteur.SetPrenom(titulaire ? carte->holderFirstNames : id->DriverPrenom());
        conducteur.SetNaissance(titulaire ? carte->cardHolderBirthDate : id->BirthDate());
        conducteur.SetPermisNumero(carte->drivingLicenceNumber);
        // Here the licence has a country of its own, read from the card, unlike in
        // CreeDepuisIdentite where the card's country stands in for it.
        conducteur.SetPermisPays_ID(GetCodeAlphaPays(carte->drivingLicenceIssuingNation));
        conducteur.SetPermisPays(GetLibellePays(carte->drivingLicenceIssuingNation));
        conducteur.SetPermisAutorite(carte->drivingLicenceIssuingAuthority);
        conducteur.SetDCNumero(carte->cardNumber);
        Nation(conducteur, carte->cardIssuingMemberState);
        conducteur.SetDCPreferredLanguage(carte->cardHolderPreferredLanguage);
        return &conducteur;
    }
    const auto* tachy = dynamic_cast<const TsourceSpecificInfoTachy*>(info);
    if (const auto* id = dynamic_cast<const TID1BVehicule*>(&identite); id != nullptr && tachy != nullptr) {
        TVehicule& vehicule = NouveauVehicule(controle, *id);
        vehicule.SetImmatriculation(tachy->vehicleRegistrationNumber);
        PaysVehicule(vehicule, tachy->vehicleRegistrationNation);
        // The reading's one identification number fills both this field and the VIN.
        vehicule.SetVUVehiculeNumeroSerie(tachy->vehicleIdentificationNumber);
        vehicule.SetVIN(tachy->vehicleIdentificationNumber);
        return &vehicule;
    }
    // Reached when the reading is missing or doesn't fit the identity; the birth date is copied if
    // there is one.
    return CreeDepuisIdentite(controle, identite, true);
}

TControlable* Trouve(const TControle& controle, const TID1B& identite) {
    if (dynamic_cast<const TID1BConducteur*>(&identite) != nullptr) return TrouveConducteur(controle, identite);
    return TrouveVehicule(controle, identite);
}

// A scanned disc's holder: a driver by name, first names and birth date, a vehicle by registration.
TControlable* TrouveDuDisque(const TControle& controle, const TID1B& identite) {
    if (const auto* id = dynamic_cast<const TID1BConducteur*>(&identite))
        return controle.FindConducteurByNomPrenomDatenaissance(id->DriverNom(), id->DriverPrenom(), id->BirthDate());
    const auto* id = dynamic_cast<const TID1BVehicule*>(&identite);
    return id != nullptr ? controle.FindVehiculeByImmatriculation(id->VehicleRegistrationNumber()) : nullptr;
}

}  // namespace

// ---- what a node shows ----

std::string TexteNoeud(const TTreeObject& objet, const TTreeText* texte) {
    // A node without an object has only its caption to show, and an empty text if that is missing
    // too.
    return std::visit(TVisiteur{[&](std::monostate) { return texte != nullptr ? texte->Caption : std::string(); },
                                [](TControlableEntreprise* c) { return c->GetIdentiteLibelle(); },
                                [](TFichier1B* f) { return SansDossier(f->FileName); },
                                [](TPeriodeAutreControlableList* l) { return l->GetTypeProprietaireLibelle(); },
                                [](TPeriodeSansActiviteList* l) { return l->GetTypeSupportLibelle(); },
                                [](TPeriodeAutreControlable* p) { return p->GetLibelle(); },
                                [](TPeriodeSansActivite* p) { return p->GetLibelle(); }},
                      objet);
}

std::string TexteDebut(const TTreeObject& objet) { return Bornes(objet).first; }

std::string TexteFin(const TTreeObject& objet) { return Bornes(objet).second; }

int ImageNoeud(const TTreeObject& objet, const TTreeText* texte) {
    return std::visit(TVisiteur{[&](std::monostate) { return texte != nullptr ? int{texte->ImageIndex} : 0; },
                                [](TControlableEntreprise* c) { return c->GetEtat(); },
                                [](TFichier1B* f) {
                                    // The states are not the image numbers: state 4 shows image 3,
                                    // while 3 or an unlisted state shows image 0.
                                    switch (f->GetEtat()) {
                                        case 1: return 1;
                                        case 2: return 2;
                                        case 4: return 3;
                                        default: return 0;
                                    }
                                },
                                [](TPeriodeAutreControlableList* l) { return l->GetEtat(); },
                                [](TPeriodeSansActiviteList* l) { return l->GetEtat(); },
                                [](TPeriodeAutreControlable* p) {
                                    // A period that is in order and one that is ignored share
                                    // image 0; the other states show image 1.
                                    const TEtatAutreControlable etat = p->GetEtatAutreControlable();
                                    return etat == eacOK || etat == eacIgnore ? 0 : 1;
                                },
                                [](TPeriodeSansActivite*) { return 0; }},
                      objet);
}

std::string IndiceNoeud(const TTreeObject& objet) {
    // get_if gives a pointer to the stored pointer, hence the double dereference below.
    auto* const* controlable = std::get_if<TControlableEntreprise*>(&objet);
    if (controlable == nullptr) return {};
    const std::string libelle = (*controlable)->GetIdentiteLibelle();
    const TID1B* identite = (*controlable)->Identite.Get();
    if (identite == nullptr) return libelle;
    const std::string complet = identite->GetIdentifiantComplet();
    // The full identifier goes on a second line only if it adds something to the label.
    return complet == libelle ? libelle : libelle + "\n" + complet;
}

// ---- sources ----

std::string RepertoireSupport(const std::string& repertoire) {
    // Trailing separators of either kind become a single "/", so "D:/data" and "D:/data//" both
    // give "D:/data/". An empty text gives "/", the root, which is why AjouteSupports skips empty
    // folders before calling this.
    const std::size_t fin = repertoire.find_last_not_of("/\\");
    return (fin == std::string::npos ? std::string() : repertoire.substr(0, fin + 1)) + "/";
}

void AjouteSupports(TDataControleEntreprise& donnees, const TControle& controle) {
    for (const TSourceCTRLEntreprise* source : controle.GetrSourceControleEntreprise()) {
        if (source->GetRepertoire().empty()) continue;  // names no folder
        const std::string repertoire = RepertoireSupport(source->GetRepertoire());
        bool connu = false;
        // Both sides are brought to the same form before they are compared, so a trailing
        // separator doesn't add a folder twice. The same folder with another recursion setting
        // counts as a different support.
        for (const TSupportFichiers* support : donnees.Supports)
            connu = connu || (RepertoireSupport(support->Repertoire) == repertoire && support->Recursif == source->GetRecursif());
        if (!connu) donnees.AddSupport(repertoire, source->GetRecursif());
    }
}

void SourceOption7(TControle& controle, const std::filesystem::path& travail) {
    auto& sources = controle.GetrSourceControleEntreprise();
    // The first source is reused if there is one, so repeated runs don't pile up sources, but the
    // folder it had is replaced.
    TSourceCTRLEntreprise& source = sources.Count() == 0 ? sources.AddNew() : *sources[0];
    source.SetRepertoire(RepertoireDisquesControle(travail, controle).generic_string());
    source.SetRecursif(true);
}

// A holder the control has from before its numbering is found by its card or registration.
TConducteur* TrouveConducteur(const TControle& controle, const TID1B& identite) {
    // The number 0 means that the identity has none, so it is not searched for. The card number is
    // tried only when this search finds nothing.
    TConducteur* trouve = identite.IdOption7() != 0 ? controle.FindConducteurByIdOption7(identite.IdOption7()) : nullptr;
    const auto* id = dynamic_cast<const TID1BConducteur*>(&identite);
    if (trouve == nullptr && id != nullptr && !id->CardNumberConducteur().empty())  // an empty number finds anyone
        trouve = controle.FindConducteur("", id->CardNumberConducteur());
    return trouve;
}

TVehicule* TrouveVehicule(const TControle& controle, const TID1B& identite) {
    // Same order as for a driver: the number first, then the registration, and an empty
    // registration is not searched for.
    TVehicule* trouve = identite.IdOption7() != 0 ? controle.FindVehiculeByIdOption7(identite.IdOption7()) : nullptr;
    const auto* id = dynamic_cast<const TID1BVehicule*>(&identite);
    if (trouve == nullptr && id != nullptr && !id->VehicleRegistrationNumber().empty())
        trouve = controle.FindVehicule("", id->VehicleRegistrationNumber());
    return trouve;
}

// ---- the page's runs ----

TPreparationEntreprise::TPreparationEntreprise(TDataModulePersistance& module, ITreeSink& conducteurs,
                                               ITreeSink& vehicules, TEnvironnementPreparation environnement)
    : module_(module), conducteurs_(conducteurs), vehicules_(vehicules), env_(std::move(environnement)) {}

TControleEntreprise* TPreparationEntreprise::Espace() const {
    // Null when the module holds no workspace or one of another type; the callers test for it.
    return dynamic_cast<TControleEntreprise*>(module_.ControleEntreprise());
}

TDataControleEntreprise* TPreparationEntreprise::Donnees() const {
    TControleEntreprise* espace = Espace();
    return espace != nullptr ? espace->DonneesControle() : nullptr;
}

void TPreparationEntreprise::Branche() {
    // Dereferenced without a test: call this only once Espace or Donnees has been found not null.
    TControleEntreprise& espace = *Espace();
    espace.Analyseur = env_.Analyseur;
    espace.SourceFichier = env_.Source;
    // The callback holds this object's address, so the workspace must not report progress after
    // this object is gone.
    espace.OnProgress = [this](TDataControleEntreprise*, const std::string& texte) {
        if (env_.Progression) env_.Progression(texte);
    };
    // Without a translator the key itself serves as the text.
    espace.OnLibelle = [this](const std::string& cle, std::string& texte) { texte = env_.Traduit ? env_.Traduit(cle) : cle; };
    espace.PaysSet = env_.PaysSet;
}

// Returns false only when there is no workspace. The order of the steps matters: replace the
// workspace if needed, attach, set the period, gather the folders, analyse, then show.
bool TPreparationEntreprise::Analyse(TControle& controle) {
    if (Espace() == nullptr) return false;
    if (controle.GetPeriodeChanged() || env_.PaysSet) {
        // The nodes refer to objects of the workspace, so the trees are emptied before it is
        // replaced.
        VideArbres();
        module_.NewControleEntreprise();
        // Cleared so that a later run keeps the workspace, unless the period changes again or
        // PaysSet is on.
        controle.SetPeriodeChanged(false);
    }
    // Comes after the possible replacement, since a new workspace has none of these settings yet.
    Branche();
    TControleEntreprise& espace = *Espace();
    TDataControleEntreprise& donnees = espace.AssureDonneesControle();
    espace.SetPeriodeControle(controle.GetDebutPeriodeControle(), controle.GetFinPeriodeControle());
    // Must precede AjouteSupports, which reads the control's sources and so picks up the folder
    // set here.
    if (env_.PaysSet) SourceOption7(controle, env_.Travail);
    AjouteSupports(donnees, controle);
    donnees.AnalyseFichiers();
    RemplitArbres();
    return true;
}

void TPreparationEntreprise::VideArbres() {
    conducteurs_.DeleteChildren(ITreeSink::kRoot);
    vehicules_.DeleteChildren(ITreeSink::kRoot);
}

void TPreparationEntreprise::RemplitArbres() {
    TDataControleEntreprise* donnees = Donnees();
    // No data means nothing to show. It also guards Branche, as data can only come from an
    // existing workspace.
    if (donnees == nullptr) return;
    Branche();
    donnees->FillTree(conducteurs_, tpConducteur);
    donnees->FillTree(vehicules_, tpVehicule);
}

// Ticking a holder or a period only stores the mark. Ticking a file can be refused, and the trees
// are filled again afterwards. The result says whether the tick was accepted; it is false for a
// node that can't be ticked.
bool TPreparationEntreprise::Coche(ITreeSink& arbre, ITreeSink::TNode noeud, bool coche) {
    // A copy, so the pointer to the file is still at hand after RemplitArbres has worked on the
    // trees.
    const TTreeObject objet = arbre.ObjectOf(noeud);
    if (auto* const* controlable = std::get_if<TControlableEntreprise*>(&objet)) {
        (*controlable)->isSelected = coche;
        return true;
    }
    if (auto* const* periode = std::get_if<TPeriodeSansActivite*>(&objet)) {
        (*periode)->Ok = coche;
        return true;
    }
    auto* const* fichier = std::get_if<TFichier1B*>(&objet);
    TDataControleEntreprise* donnees = Donnees();
    if (fichier == nullptr || donnees == nullptr) return false;
    Branche();
    const bool accepte = donnees->CocheFichier(**fichier, coche);
    RemplitArbres();
    // Shows the mark the file really has after CocheFichier, which need not be the one asked for.
    arbre.SetChecked(noeud, (*fichier)->isSelected);
    return accepte;
}

ITreeSink& TPreparationEntreprise::AutreArbre(const ITreeSink& arbre) const {
    // The trees are told apart by address, so arbre must be one of the two given to the
    // constructor.
    return &arbre == &conducteurs_ ? vehicules_ : conducteurs_;
}

// Goes from a period in one tree to the holder it names in the other. The period's identity leads
// to a holder in the data, and that holder's identifier is looked for among the top nodes. The
// list is empty when the node is not such a period or the holder is unknown.
std::vector<ITreeSink::TNode> TPreparationEntreprise::AutrePartie(const ITreeSink& arbre, ITreeSink::TNode noeud) const {
    std::vector<ITreeSink::TNode> noeuds;
    const TTreeObject objet = arbre.ObjectOf(noeud);
    auto* const* periode = std::get_if<TPeriodeAutreControlable*>(&objet);
    TDataControleEntreprise* donnees = Donnees();
    if (periode == nullptr || donnees == nullptr) return noeuds;
    const TControlableEntreprise* autre = donnees->FindControlable((*periode)->Identite.Get());
    const TID1B* identite = autre != nullptr ? autre->Identite.Get() : nullptr;
    if (identite == nullptr) return noeuds;
    const ITreeSink& cible = AutreArbre(arbre);
    for (ITreeSink::TNode haut : cible.Children(ITreeSink::kRoot)) {
        const TTreeObject o = cible.ObjectOf(haut);
        auto* const* c = std::get_if<TControlableEntreprise*>(&o);
        // Identifiers are compared rather than pointers, so several nodes can match, and all of
        // them are returned.
        if (c != nullptr && (*c)->Identite.Get() != nullptr &&
            (*c)->Identite.Get()->GetIdentifiant() == identite->GetIdentifiant())
            noeuds.push_back(haut);
    }
    return noeuds;
}

bool TPreparationEntreprise::ArchiveContient(const std::string& fichier) const {
    const std::string zip = module_.GetControleZIPFileName();
    std::error_code erreur;
    const std::filesystem::path chemin = platform::ResolveNoCase(std::filesystem::path(zip));
    // With the error code overload, a path that can't be examined counts as no archive instead of
    // throwing.
    if (zip.empty() || !std::filesystem::exists(chemin, erreur)) return false;
    // Only the name without its folder is looked up, so a file of the same name from another
    // folder counts as already stored.
    return TZemArchive(chemin, false).Contains(SansDossier(fichier));
}

bool TPreparationEntreprise::Importe(TControle& controle, TImportControle& import) {
    if (Espace() == nullptr) return false;
    // Without analysed data there is nothing to import, yet the steps after this block still run
    // and the result is true.
    if (TDataControleEntreprise* donnees = Donnees()) {
        Branche();
        const int n = donnees->Controlables.GetCount();
        int i = 0;
        for (TControlableEntreprise* controlable : donnees->Controlables) {
            if (controlable->isSelected) ImporteControlable(controle, import, *controlable);
            // Holders that are not selected count as well, so the progress runs to the end: with
            // 12 holders the last text is "12/12".
            ++i;
            if (env_.Progression) env_.Progression(std::to_string(i) + "/" + std::to_string(n));
            if (env_.Avancement) env_.Avancement(i, n);
        }
    }
    // Done after the loop, so the holders just added to the control are there when the images'
    // status is updated.
    if (env_.EtatLectureImagesDisque)
        UpdateStatutImagesDisqueControle(TDossiersImages(env_.Travail, env_.Executable), &controle);
    controle.SetExportCTRLEntrepriseDejaFait(true);
    return true;
}

// Three cases: a holder with counted files has them imported or, for a disc, is found or created;
// one with an empty file list is found or created from its identity; one whose list is filled
// while GetFichierCount is 0 is found or created from the last file's reading.
void TPreparationEntreprise::ImporteControlable(TControle& controle, TImportControle& import,
                                                TControlableEntreprise& controlable) {
    const TID1B* identite = controlable.Identite.Get();
    if (identite == nullptr) return;
    const bool conducteur = controlable.GetTypeProprietaire() == tpConducteur;
    const int nbFichiers = controlable.Fichiers.GetCount();
    TFichier1B* dernier = nbFichiers > 0 ? controlable.Fichiers.GetItem(nbFichiers - 1) : nullptr;
    // Analyses the last file only if it hasn't been read yet, so calling it again for each disc
    // file costs nothing once the file is marked Lu.
    const auto analyseDernier = [&] {
        if (dernier != nullptr && !dernier->Lu) dernier->Analyse(env_.Analyseur, env_.Source);
    };
    TControlable* trouve = nullptr;
    if (controlable.GetFichierCount() != 0) {
        for (TFichier1B* fichier : controlable.Fichiers) {
            // Tested before the selection: a disc file leads to its holder even when not ticked,
            // and goes through neither import call.
            if (fichier->IsDisque()) {
                analyseDernier();
                trouve = TrouveDuDisque(controle, *identite);
                if (trouve == nullptr) trouve = CreeDepuisIdentite(controle, *identite, false);
            } else if (fichier->isSelected && !ArchiveContient(fichier->FileName)) {
                TArgumentsImport a;
                a.Path = fichier->FileName;
                a.Automatique = true;
                a.NoWarning = true;
                // Hands the number to the import along with the file; the search after the loop
                // tries that same number first.
                a.IdOption7 = identite->IdOption7();
                if (conducteur) {
                    a.SourceType = "CF";
                    import.ImportLectureCarte(a);
                } else {
                    const auto* vehicule = dynamic_cast<const TID1BVehicule*>(identite);
                    a.SourceType = "TF";
                    // Both values fall back to 0 when the identity is not a vehicle's.
                    a.TypeActivite = vehicule != nullptr ? vehicule->TypeActivite() : 0;
                    a.ModeFonctionnement = vehicule != nullptr ? vehicule->ModeFonctionnement() : 0;
                    import.ImportLectureVU(a);
                }
            }
        }
        // The import calls give no holder back, so it is searched for once the files are done.
        // Nothing is created here: if the import added no holder and the control had none, trouve
        // stays null.
        if (trouve == nullptr) trouve = Trouve(controle, *identite);
    } else if (nbFichiers == 0) {
        trouve = Trouve(controle, *identite);
        if (trouve == nullptr) trouve = CreeDepuisIdentite(controle, *identite, true);
    } else {
        // Must come before the reading is used below. dernier can't be null in this branch, as the
        // list has at least one file; if it still has no reading, CreeDepuisLecture uses the
        // identity.
        analyseDernier();
        trouve = Trouve(controle, *identite);
        if (trouve == nullptr) trouve = CreeDepuisLecture(controle, *identite, dernier->Lecture.get());
    }
    // Lets the next search find the holder directly by its number. An identity without one leaves
    // the number already stored untouched.
    if (trouve != nullptr && identite->IdOption7() != 0) trouve->SetidOption7(identite->IdOption7());
}

}  // namespace karvelon
