/*
 * Fills the reference space with the rows the application expects at start-up, reads infringement
 * reference files on top, and manages the codes excluded from detection. DataModuleCreate sets the
 * order, and the seeding itself runs as the OnCreateSystemeID handler of gestion_. Rows are found
 * by class name and SystemeID; some tables are filled only when empty, while others are brought up
 * to date at each run. Regulations must exist before the workstation and the infringement families
 * can be linked to them. The exclusion functions are independent of the seeding and also exist as
 * free functions over any model space.
 */
#include "model/reference/uDataModuleGestionSystemeID.h"

#include <exception>
#include <filesystem>
#include <span>
#include <utility>

#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uFuseauxHoraires.h"
#include "model/reference/uGestionInfraction.h"
#include "model/reference/uPosteSession.h"
#include "model/reference/uReferenceInfractionsLivree.h"
#include "model/reference/uTextesReference.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "tacho/download/zemFileName1B.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemNotifier.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// Selects the Swiss departments and also the infringement file that carries a language in its
// name.
constexpr int kEditionSuisse = 2;

// Id becomes the object's SystemeID. Texte is a list of attribute=value pairs separated by ";",
// applied to the new object.
struct TSeed {
    const char* Id;
    const char* Texte;
};

constexpr const char* kCategoriesPermis[] = {"A", "A1", "B", "B1", "C", "D", "E", "EB", "EC", "ED"};

// Used only while the space has no FDCType at all, so a change to a row here does not reach a
// reference that is already filled.
constexpr TSeed kForces[] = {
    {"ControleurTT", "Intitule=Controleur des Transports Terrestres;PresenceFET=Y;NbControleur=1"},
    {"Gendarmerie", "Intitule=Gendarmerie Nationale;PresenceFET=N;NbControleur=1"},
    {"PoliceN", "Intitule=Police Nationale;PresenceFET=N;NbControleur=1"},
    {"PoliceM", "Intitule=Police Municipale;PresenceFET=N;NbControleur=1"},
    {"CRS", "Intitule=CRS;PresenceFET=N;NbControleur=1"},
    {"Douane", "Intitule=Douane;PresenceFET=N;NbControleur=3"},
    {"InspecteurDT", "Intitule=Inspecteur du Travail;PresenceFET=Y;NbControleur=1"},
    {"InspecteurDA", "Intitule=Inspecteur de l'Agriculture;PresenceFET=Y;NbControleur=1"},
};

// The Id repeats the Code of the row, so the two must be kept equal when a row is added.
constexpr TSeed kAgentsEtrangers[] = {
    {"1", "Code=1;Intitule=Douanes"},
    {"2", "Code=2;Intitule=Gendarmerie"},
    {"3", "Code=3;Intitule=Police"},
    {"4", "Code=4;Intitule=FET Allemagne"},
    {"5", "Code=5;Intitule=FET Belge"},
    {"6", "Code=6;Intitule=FET Italienne"},
    {"7", "Code=7;Intitule=FET Espagnole"},
    {"8", "Code=8;Intitule=FET Suisse"},
    {"9", "Code=9;Intitule=FET Luxembourgeoise"},
    {"10", "Code=10;Intitule=FET Britanique"},
    {"81", "Code=81;Intitule=Police municipale"},
};

constexpr const char* kMarques[] = {
    "ASCA", "BENALU", "BERLIET", "BERTHON", "BILLAUD", "BOVA", "CARDI", "CHEREAU", "CITROËN", "CODER", "DAF",
    "DAIMLERCHRYSLER", "ERF", "FIAT", "FORD", "FOURNIER", "FREJAT", "FRIEDERICH", "FRUEHAUF", "GEN TRAIL",
    "IRISBUS", "IVECO", "KAISER", "KASSBOHRER", "KEMPF", "KENWORTH", "LAMBERET", "LECINENA", "LEGRAS",
    "LESVEQUE", "LIAZ", "LIBNER", "LOHEAC", "LOHR", "MAGYAR", "MAN", "MERCEDES", "METACO", "NEOPLAN",
    "NICOLAS", "ORIGINAL", "PEGASO", "PEUGEOT", "PEZZAIOLI", "RENAULT", "ROBUSTE", "SAMRO", "SCANIA",
    "SCHMITZ", "SETRA", "SPITZER", "THOMAZET", "TITAN", "TRAILOR", "TROUILLET", "UNIC", "VAN HOOL", "VIBERTI",
    "VOLSWAGEN", "VOLVO", "WESTFALIA",
};

// Creates the rows of a table, only when the class holds no object at all.
void SeedSiVide(TzemGestionSystemeIDMain& gestion, const char* className, std::span<const TSeed> seeds) {
    // A single remaining object is enough to skip the whole table, so rows that were deleted one
    // by one do not come back.
    if (!gestion.Space().AllInstances(className).empty()) return;
    for (const TSeed& seed : seeds) gestion.CreateWithAttributes(className, seed.Id, seed.Texte);
}

// The list of departments of the edition; false for an edition without one.
bool ListeDepartements(int edition, TListeReference& liste) {
    // When the result is false, liste is left as it was and must not be used.
    switch (edition) {
        case 0: liste = TListeReference::DepFrance; return true;
        case 1: liste = TListeReference::DepBulgarie; return true;
        case kEditionSuisse: liste = TListeReference::DepSuisse; return true;
        default: return false;
    }
}

// The regulation a family names: the part of its SystemeID after the first "_" (at most 10
// characters), "UE" when there is none.
std::string ReglementationDeFamille(const std::string& systemeID) {
    // Only the first "_" counts: "12_OTR1" gives "OTR1" and "12_A_B" gives "A_B". A name that ends
    // with its only "_" gives an empty text, not "UE".
    const std::size_t souligne = systemeID.find('_');
    return souligne == std::string::npos ? std::string("UE") : platform::Utf8Left(systemeID.substr(souligne + 1), 10);
}

TInfractionListeANePasDetecter* Exclusion(const TModelSpace& reference, const std::string& code) {
    // Both sides are lowered, so ASCII case does not matter when a code is looked up.
    const std::string cherche = LowerAscii(code);
    for (TInfractionListeANePasDetecter* exclusion : reference.AllInstances<TInfractionListeANePasDetecter>())
        if (LowerAscii(exclusion->GetNATINF()) == cherche) return exclusion;
    return nullptr;
}

}  // namespace

TDataModuleGestionSystemeID::TDataModuleGestionSystemeID(IPersistanceReference& persistance,
                                                         TGestionSystemeIDConfig config)
    : persistance_(&persistance), config_(std::move(config)), gestion_(persistance.Reference()) {
    // The handler keeps a pointer to this module, so the module must stay at the same address for
    // as long as gestion_ can call it.
    gestion_.OnCreateSystemeID = [this](TzemGestionSystemeIDMain& sender) {
        zemGestionSystemeIDMainCreateSystemeID(sender);
    };
}

const IEtatSystemeID& TDataModuleGestionSystemeID::Etat() const {
    // Stands in when the configuration gives no state, so callers can use Etat() without a null
    // test.
    static const IEtatSystemeID defaults;
    return config_.Etat != nullptr ? *config_.Etat : defaults;
}

// Returns false after showing the message when a step throws a standard exception. The steps
// already done are not undone, and the later ones are skipped.
bool TDataModuleGestionSystemeID::DataModuleCreate() {
    try {
        // ControleRef objects are not persistent, so their list has to be built again at each
        // start.
        persistance_->RebuildControleRefList();
        gestion_.CreateSystemeIDs();
        zemGestionInfraction();
        // The complement comes second, once the edition's own file has been read. Its name is
        // never empty, so this call cannot fall back on the default file.
        zemGestionInfraction(NomFichierComplement());
        zemGestionFuseauxHoraires();
        return true;
    } catch (const std::exception& error) {
        GetZemNotifier().ShowMessage(error.what());
        return false;
    }
}

// ---- seeding ----

void TDataModuleGestionSystemeID::zemGestionSystemeIDMainCreateSystemeID(TzemGestionSystemeIDMain& gestion) {
    for (const char* categorie : kCategoriesPermis)
        gestion.CreateWithAttributes("PermisCategorie", categorie, std::string("intitule=") + categorie);
    SeedSiVide(gestion, "FDCType", kForces);
    SeedSiVide(gestion, "FETType", kAgentsEtrangers);
    SeedPaysDepartements();
    // The workstation is a single object with a fixed identifier, made only when it is missing.
    gestion.CreateIfMissing("Poste", "PosteID", "PosteID", "systemeID");
    // Must come before the search for "UE" below and before the families are linked, since both
    // look regulations up by SystemeID.
    SeedReglementations();
    TPoste& poste = GetPoste(Reference());
    // A regulation already chosen is kept. If "UE" is not found, the cast yields null and the link
    // stays empty.
    if (poste.GetrInfractionReglementation() == nullptr)
        poste.SetrInfractionReglementation(
            dynamic_cast<TInfractionReglementation*>(gestion.FindSystemeID("InfractionReglementation", "UE")));
    SeedInfractionListes();
    RelieFamillesReglementations();
    SeedTypesInfraction();
    for (const char* marque : kMarques) gestion.CreateSimple("Marque", marque, "intitule");
    // ListeGenerique is not persistent, so these rows are needed again at each start.
    for (const std::string& item : GetTextesReference().ListeReference(TListeReference::TypeVehiculeBG)) {
        const TItemSysteme seed = DecoupeItemSysteme(item);
        gestion.CreateWithAttributes("ListeGenerique", seed.Cle, seed.Texte);
    }
}

void TDataModuleGestionSystemeID::MetAJourListe(TListeReference liste, const char* className,
                                                const char* attributeName) {
    // With an empty attributeName the text of the item is itself a list of attribute=value pairs;
    // otherwise the whole text goes into the named attribute.
    for (const std::string& item : GetTextesReference().ListeReference(liste)) {
        const TItemSysteme seed = DecoupeItemSysteme(item);
        gestion_.UpdateWithAttributes(className, seed.Cle, attributeName, seed.Texte);
    }
}

void TDataModuleGestionSystemeID::SeedPaysDepartements() {
    // Countries are thrown away and made again from the list, so edits to them do not survive a
    // start and pointers to the old objects must not be kept.
    persistance_->DeleteAllInstances("Pays");
    for (const std::string& item : GetTextesReference().ListeReference(TListeReference::Pays)) {
        const TItemSysteme seed = DecoupeItemSysteme(item);
        // The key serves twice, as SystemeID and as CodeAlpha, which is why this loop does not go
        // through MetAJourListe.
        gestion_.UpdateWithAttributes("Pays", seed.Cle, "", "CodeAlpha=" + seed.Cle + ";" + seed.Texte);
    }
    TListeReference departements{};
    // An edition without a list leaves the departments already in the space as they are.
    if (ListeDepartements(Etat().Edition(), departements)) MetAJourListe(departements, "LieuDepartement", "");
}

void TDataModuleGestionSystemeID::SeedReglementations() {
    MetAJourListe(TListeReference::Reglementation, "InfractionReglementation", "");
}

void TDataModuleGestionSystemeID::SeedInfractionListes() {
    MetAJourListe(TListeReference::CodeInfractionInterne, "InfractionListe", "Intitule");
}

void TDataModuleGestionSystemeID::SeedTypesInfraction() {
    // The shipped reference is a first filling only: one existing type is enough to leave the
    // types alone.
    if (!Reference().AllInstances<TInfractionType>().empty()) return;
    // The shipped text is in code page 1252 and is converted first, as the model's texts are
    // UTF-8.
    TLecteurReferenceInfraction(*persistance_).LitTexte(platform::Cp1252ToUtf8(std::string(ReferenceInfractionsLivree())));
}

void TDataModuleGestionSystemeID::RelieFamillesReglementations() {
    for (TInfractionListe* famille : Reference().AllInstances<TInfractionListe>()) {
        // Only families without a regulation are linked, so an existing choice is kept. A name
        // that matches no regulation leaves the family unlinked, and it is tried again at the next
        // seeding.
        if (famille->GetrInfractionReglementation() != nullptr) continue;
        famille->SetrInfractionReglementation(dynamic_cast<TInfractionReglementation*>(
            gestion_.FindSystemeID("InfractionReglementation", ReglementationDeFamille(famille->GetSystemeID()))));
    }
}

// Not part of the start-up sequence; the caller decides when these two regulations go.
void TDataModuleGestionSystemeID::DeleteReglementationsOTR() {
    gestion_.DeleteSystemeID("InfractionReglementation", "OTR1");
    gestion_.DeleteSystemeID("InfractionReglementation", "OTR2");
}

// ---- infringement reference files ----

void TDataModuleGestionSystemeID::zemGestionInfraction(const std::string& fileName) {
    const std::string& exe = config_.RepertoireExecutable;
    // A given name is read as it is, whatever the edition, and the file stays in place. Only the
    // default file of the last branch is renamed after use.
    if (!fileName.empty()) {
        LitFichierReferenceInfraction(*persistance_, fileName);
    } else if (Etat().Edition() == kEditionSuisse) {
        // With the language "FR" the name ends in "INFRACTION.FR.REF". It is not renamed, so it is
        // read at each start.
        LitFichierReferenceInfraction(*persistance_, exe + "INFRACTION." + Etat().LangueExt() + ".REF");
    } else {
        // The file may be spelled in another case, which matters on a case-sensitive file system.
        const std::filesystem::path defaut = platform::ResolveNoCase(exe + "Infraction.REF");
        // When nothing was read, the method leaves before the rename, so the file keeps its name.
        if (!LitFichierReferenceInfraction(*persistance_, defaut)) return;
        // In this format "nn" is the minutes: 14 March 2006 at 09:30:00 gives "060314093000".
        const std::string date = FormatDateTimeZem("yymmddhhnnss", NowLocalDateTime(), TZemFormatSettings());
        // The new name keeps the next start from reading the file again, and an existing file of
        // that name is not overwritten.
        platform::RenameNoReplace(defaut, exe + "Infraction." + date);
    }
}

std::string TDataModuleGestionSystemeID::NomFichierComplement() const {
    // Taken from the working folder, not the program's: "/travail/" and "FR" give
    // "/travail/INFRACTION-C.FR.REF".
    return GetRepertoireTravail() + "INFRACTION-C." + Etat().LangueExt() + ".REF";
}

// Fuseaux objects are not persistent either, hence their creation at each start.
void TDataModuleGestionSystemeID::zemGestionFuseauxHoraires() { CreeFuseauxHoraires(Reference()); }

// ---- infringements excluded from detection ----

bool InfractionADetecter(const TModelSpace& reference, const std::string& code) {
    return Exclusion(reference, code) == nullptr;
}

// Returns true only when the list changed. Asking for the state a code already has does nothing,
// so a code is not entered twice, even in another case.
bool UpdateInfractionADetecter(TModelSpace& reference, const std::string& code, bool aDetecter) {
    TInfractionListeANePasDetecter* exclusion = Exclusion(reference, code);
    if (exclusion != nullptr && aDetecter) {
        exclusion->Delete();
        return true;
    }
    if (exclusion == nullptr && !aDetecter) {
        // The code is stored as typed; case is ignored only when searching.
        reference.Create<TInfractionListeANePasDetecter>().SetNATINF(code);
        return true;
    }
    return false;
}

bool TDataModuleGestionSystemeID::InfractionADetecter(const std::string& code) const {
    // The namespace is needed: inside the class the bare name would find this method and not the
    // free function.
    return karvelon::InfractionADetecter(Reference(), code);
}

void TDataModuleGestionSystemeID::UpdateInfractionADetecter(const std::string& code, bool aDetecter) {
    karvelon::UpdateInfractionADetecter(Reference(), code, aDetecter);
    // Saves the reference even when the call above changed nothing, since its result is not used.
    persistance_->SaveReference();
}

}  // namespace karvelon
