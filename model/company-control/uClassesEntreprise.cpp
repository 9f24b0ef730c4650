/*
 * Holds the data of a company control as serializable objects inside one space.
 * TControleEntreprise is that space; it points to one TDataControleEntreprise, whose lists lead to
 * the controlables, with their files and periods, and to the support folders. The classes describe
 * their fields in PublishedInfo tables chained to the table of their base class, and
 * RegisterClassesEntreprise makes their names known to the factory. An object finds its control
 * again through OwnerSpace. Enumerations written by ordinal are checked against lists of names
 * first.
 */
#include "model/company-control/uClassesEntreprise.h"

#include <filesystem>
#include <mutex>

#include "model/company-control/uArchivableMetadata.h"
#include "platform/FileNames.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// The position of a name in these lists is its ordinal, which EnumValue casts to the enumeration,
// so names and enumeration values must stay in the same order.
const std::vector<std::string>& EtatStructureNames() {
    static const std::vector<std::string> names{"esfOk", "esfError"};
    return names;
}

const std::vector<std::string>& EtatDonneesNames() {
    static const std::vector<std::string> names{"edOk", "edError"};
    return names;
}

const std::vector<std::string>& EtatAutreControlableNames() {
    static const std::vector<std::string> names{"eacInconnu", "eacControlableInconnu", "eacPeriodeNonCouverte",
                                                "eacPeriodeCouvertePartiellement", "eacOK", "eacIgnore",
                                                "eacErreur"};
    return names;
}

// The enumeration value of an ordinal; EPropertyError outside the names.
template <class E>
E EnumValue(int ordinal, const std::vector<std::string>& names) {
    // With the two names of EtatDonneesNames, ordinals 0 and 1 pass, while -1 and 2 throw before
    // any member is changed.
    if (ordinal < 0 || ordinal >= static_cast<int>(names.size()))
        throw EPropertyError("Valeur d'énumération hors limites : " + std::to_string(ordinal));
    return static_cast<E>(ordinal);
}

// The setter of an enumeration stored in a data member.
template <class T, class E>
auto EnumField(E T::*member, const std::vector<std::string>& names) {
    // The list is captured by reference and read at each call, so it must outlive the setter; the
    // function-local statics above last until the program ends. The member pointer is copied.
    return [member, &names](T& object, int ordinal) { object.*member = EnumValue<E>(ordinal, names); };
}

}  // namespace

// ---- the space ----

void RegisterClassesEntreprise() {
    static std::once_flag once;
    // Each new control calls this function; call_once keeps the registration to a single run, even
    // when controls are built in several threads at once.
    std::call_once(once, [] {
        // The two holder identities are known to the factory from the start.
        RegisterSerializableClass<TControlableEntreprise>("TControlable");
        // The names registered here are the texts the classes return from ClassName. Change both
        // together, or an object would go by a name the factory doesn't know.
        RegisterSerializableClass<TDataControleEntreprise>("TDataControleEntreprise");
        RegisterSerializableClass<TSupportFichiers>("TSupportFichiers");
        RegisterSerializableClass<TFichier1B>("TFichier1B");
        RegisterSerializableClass<TDiskSheet>("TDiskSheet");
        RegisterSerializableClass<TDiskSheetContext>("TDiskSheetContext");
        RegisterSerializableClass<TPeriodeAutreControlable>("TPeriodeAutreControlable");
        RegisterSerializableClass<TPeriodeSansActivite>("TPeriodeSansActivite");
    });
}

TFabriqueControleEntreprise FabriqueControleEntreprise() {
    // Builds the derived control but hands it out as the base type, so code that knows only the
    // base can create one; the caller owns the result.
    return [] { return std::unique_ptr<TControleEntrepriseBase>(std::make_unique<TControleEntreprise>()); };
}

// Registering here spares callers a separate call before they create objects in a new control.
TControleEntreprise::TControleEntreprise() { RegisterClassesEntreprise(); }

// The base part of the control is still whole while this body runs, so its objects can be walked;
// the cast passes over those that are not controlables.
TControleEntreprise::~TControleEntreprise() {
    // The merged readings name the files' readings: they go first.
    for (int i = 0; i < GetCount(); ++i)
        if (auto* controlable = dynamic_cast<TControlableEntreprise*>(GetItem(i))) controlable->LibereLectures();
}

// Takes the object with the first ID as the data object, and creates one when that ID is not found
// or belongs to another class. donnees_ is overwritten in every case, so a reference obtained
// earlier may no longer be the current data object.
void TControleEntreprise::AdopteDonneesControle() {
    donnees_ = dynamic_cast<TDataControleEntreprise*>(FindByID(kFirstObjectID));
    if (donnees_ == nullptr) donnees_ = Create<TDataControleEntreprise>();
}

void TControleEntreprise::SetPeriodeControle(TDateTime debut, TDateTime fin) {
    DebutPeriode = debut;
    FinPeriode = fin;
}

// Reachability is judged from the data object. Without one nothing is removed, so
// AdopteDonneesControle or AssureDonneesControle has to come first.
void TControleEntreprise::RetireInaccessibles() {
    if (donnees_ != nullptr) RemoveUnreachable(*donnees_);
}

// Creates the data object on demand and returns the same one on later calls. Unlike
// AdopteDonneesControle, it does not search the space for an object already there.
TDataControleEntreprise& TControleEntreprise::AssureDonneesControle() {
    if (donnees_ == nullptr) donnees_ = Create<TDataControleEntreprise>();
    return *donnees_;
}

// When FinPeriode is the last day at midnight, this gives 23:59:00 on that day, so events during
// the last day still fall inside the period.
TDateTime TControleEntreprise::GetFinPeriodeJour() const { return FinPeriode + EncodeTime(23, 59, 0); }

std::string TControleEntreprise::GetLibelle(const std::string& key) const {
    if (!OnLibelle) return "???";
    std::string text;
    OnLibelle(key, text);
    return text;
}

void TControleEntreprise::DoProgress(TDataControleEntreprise* sender, const std::string& text) const {
    if (OnProgress) OnProgress(sender, text);
}

std::string TControleEntreprise::GetEtatSignatureLibelle(int etat) const {
    switch (etat) {
        case 0: return GetLibelle("SNonverifie");
        case 1: return GetLibelle("SOKCledeTest");
        case 2:
        case 5: return GetLibelle("SOK");
        case 3: return GetLibelle("SNonsigne");
        // Reached by 4 and by any value outside 0 to 5, negative ones included.
        default: return GetLibelle("SErreur");
    }
}

// ---- files ----

TFichier1B::TFichier1B(TObjectSerializableSpace* space) : TObjectSerializable(space), Identite(space, this, "0001") {}

TFichier1B::~TFichier1B() = default;

std::string TFichier1B::ClassName() const { return "TFichier1B"; }

const TPublishedInfo& TFichier1B::PublishedInfo() {
    using T = TFichier1B;
    // Built on the first call and shared by later ones. The table of the base class is passed in
    // so that inherited fields stay published. The enumeration setters go through EnumValue and
    // throw on a bad ordinal; EtatSignature has only a getter, as it is worked out from
    // SignatureTXT.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TObjectSerializable::PublishedInfo())
            .Field("isSelected", TPropKind::pkBoolean, &T::isSelected)
            .Field("FileName", TPropKind::pkString, &T::FileName)
            .Field("PreparedFileName", TPropKind::pkString, &T::PreparedFileName)
            .Field("StartPeriode", TPropKind::pkDateTime, &T::StartPeriode)
            .Field("EndPeriode", TPropKind::pkDateTime, &T::EndPeriode)
            .Enum("EtatStructureFichier", EtatStructureNames(), &T::EtatStructureFichier,
                  EnumField(&T::EtatStructureFichier, EtatStructureNames()))
            .Enum("EtatDonnees", EtatDonneesNames(), &T::EtatDonnees, EnumField(&T::EtatDonnees, EtatDonneesNames()))
            .Enum("TypeProprietaire", TypeProprietaireNames(), &T::TypeProprietaire,
                  EnumField(&T::TypeProprietaire, TypeProprietaireNames()))
            .Field("DownloadDateLocal", TPropKind::pkDateTime, &T::DownloadDateLocal)
            .Field("DownloadDateGMT", TPropKind::pkDateTime, &T::DownloadDateGMT)
            .Field("SignatureTXT", TPropKind::pkString, &T::SignatureTXT)
            .Field("idOption7", TPropKind::pkInteger, &T::idOption7)
            .Field("idOwnerOption7", TPropKind::pkInteger, &T::idOwnerOption7)
            .Prop("EtatSignature", TPropKind::pkInteger,
                  [](const T& fichier) { return static_cast<std::int32_t>(fichier.GetEtatSignature()); })
            .Build();
    return info;
}

// Works the state out from SignatureTXT at each call and, although const, stores the line count in
// NbLignesSignature. That count therefore matches the text only after a call made since the text
// last changed.
TEtatSignature TFichier1B::GetEtatSignature() const {
    int count = 0;
    // The karvelon:: prefix is needed: inside the class the plain name finds this method, which
    // hides the free function.
    const TEtatSignature etat = karvelon::GetEtatSignature(SignatureTXT, count);
    NbLignesSignature = count;
    return etat;
}

// Gives nullptr when the file has no space or its space is not a TControleEntreprise, so callers
// must test the result.
TControleEntreprise* TFichier1B::Controle() const { return dynamic_cast<TControleEntreprise*>(OwnerSpace()); }

std::string TDiskSheetContext::ClassName() const { return "TDiskSheetContext"; }

const TPublishedInfo& TDiskSheetContext::PublishedInfo() {
    using T = TDiskSheetContext;
    static const TPublishedInfo info = TPublishedTable<T>(&TObjectSerializable::PublishedInfo())
                                           .Field("RegistrationNumber", TPropKind::pkString, &T::RegistrationNumber)
                                           .Field("Country", TPropKind::pkString, &T::Country)
                                           .Field("StartTime", TPropKind::pkDateTime, &T::StartTime)
                                           .Field("OdometerStart", TPropKind::pkInteger, &T::OdometerStart)
                                           .Field("OdometerEnd", TPropKind::pkInteger, &T::OdometerEnd)
                                           .Field("StartLocation", TPropKind::pkString, &T::StartLocation)
                                           .Field("EndLocation", TPropKind::pkString, &T::EndLocation)
                                           .Build();
    return info;
}

// Contexts takes key "0002" because the TFichier1B part already uses "0001" for Identite; keys
// must differ within one object.
TDiskSheet::TDiskSheet(TObjectSerializableSpace* space) : TFichier1B(space), Contexts(space, this, "0002") {}

std::string TDiskSheet::ClassName() const { return "TDiskSheet"; }

const TPublishedInfo& TDiskSheet::PublishedInfo() {
    using T = TDiskSheet;
    // Chained to the table of TFichier1B, not to that of TObjectSerializable, so a disc sheet also
    // publishes the fields of a file.
    static const TPublishedInfo info = TPublishedTable<T>(&TFichier1B::PublishedInfo())
                                           .Field("Note", TPropKind::pkString, &T::Note)
                                           .Field("Comment", TPropKind::pkString, &T::Comment)
                                           .Object("Contexts")
                                           .Build();
    return info;
}

// Compares the last path part only, so "a/x.ddd" finds a file stored as "b/x.ddd". When several
// files share a name, the first in the list is returned.
TFichier1B* TFichier1BList::FindByFileName(const std::string& fileName) const {
    const std::string name = std::filesystem::path(fileName).filename().string();
    for (TFichier1B* fichier : *this)
        if (platform::SameNameNoCase(std::filesystem::path(fichier->FileName).filename().string(), name))
            return fichier;
    return nullptr;
}

// ---- support folders ----

std::string TSupportFichiers::ClassName() const { return "TSupportFichiers"; }

const TPublishedInfo& TSupportFichiers::PublishedInfo() {
    using T = TSupportFichiers;
    static const TPublishedInfo info = TPublishedTable<T>(&TObjectSerializable::PublishedInfo())
                                           .Field("Repertoire", TPropKind::pkString, &T::Repertoire)
                                           .Field("Recursif", TPropKind::pkBoolean, &T::Recursif)
                                           .Build();
    return info;
}

// Appends without clearing, so several supports can be gathered into one list; a file covered by
// two of them then appears twice.
void TSupportFichiers::ListFiles(std::vector<std::string>& list) const { ListFichiers(Repertoire, Recursif, list); }

// ---- periods ----

TPeriodeAutreControlable::TPeriodeAutreControlable(TObjectSerializableSpace* space)
    : TObjectSerializable(space), Identite(space, this, "0001"), ControlableDesigne(space, this, "0002") {}

std::string TPeriodeAutreControlable::ClassName() const { return "TPeriodeAutreControlable"; }

const TPublishedInfo& TPeriodeAutreControlable::PublishedInfo() {
    using T = TPeriodeAutreControlable;
    static const TPublishedInfo info =
        TPublishedTable<T>(&TObjectSerializable::PublishedInfo())
            .Field("Slot", TPropKind::pkInteger, &T::Slot)
            .Field("IntituleAutre", TPropKind::pkString, &T::IntituleAutre)
            .Enum("EtatAutreControlable", EtatAutreControlableNames(), &T::GetEtatAutreControlable,
                  [](T& periode, int ordinal) {
                      // Goes through the setter rather than the member, so that etatInitial_ is
                      // filled by the same rule as for any other change of state.
                      periode.SetEtatAutreControlable(
                          EnumValue<TEtatAutreControlable>(ordinal, EtatAutreControlableNames()));
                  })
            .Field("StartPeriode", TPropKind::pkDateTime, &T::StartPeriode)
            .Field("EndPeriode", TPropKind::pkDateTime, &T::EndPeriode)
            .Build();
    return info;
}

void TPeriodeAutreControlable::SetEtatAutreControlable(TEtatAutreControlable value) {
    etat_ = value;
    // The first state other than eacInconnu is remembered and later ones leave it alone;
    // ToggleIgnore needs it to undo an ignore.
    if (etatInitial_ == eacInconnu) etatInitial_ = value;
}

// Moves to the next state by hand. A period first set to eacPeriodeNonCouverte goes to eacIgnore
// and then back. One first set to eacOK goes to eacErreur, then to eacIgnore, then back to eacOK,
// since the way out of eacIgnore leads to etatInitial_.
void TPeriodeAutreControlable::ToggleIgnore() {
    if (etat_ == eacOK) SetEtatAutreControlable(eacErreur);
    else if (etat_ == eacIgnore) SetEtatAutreControlable(etatInitial_);
    else SetEtatAutreControlable(eacIgnore);
}

std::string TPeriodeSansActivite::ClassName() const { return "TPeriodeSansActivite"; }

const TPublishedInfo& TPeriodeSansActivite::PublishedInfo() {
    using T = TPeriodeSansActivite;
    static const TPublishedInfo info = TPublishedTable<T>(&TObjectSerializable::PublishedInfo())
                                           .Field("StartPeriode", TPropKind::pkDateTime, &T::StartPeriode)
                                           .Field("EndPeriode", TPropKind::pkDateTime, &T::EndPeriode)
                                           .Field("Ok", TPropKind::pkBoolean, &T::Ok)
                                           .Enum("TypeProprietaire", TypeProprietaireNames(), &T::TypeProprietaire,
                                                 EnumField(&T::TypeProprietaire, TypeProprietaireNames()))
                                           .Build();
    return info;
}

// ---- controlables ----

TControlableEntreprise::TControlableEntreprise(TObjectSerializableSpace* space)
    : TObjectSerializable(space),
      Identite(space, this, "0001"),
      Fichiers(space, this, "0002"),
      PeriodesAutreControlable(space, this, "0003"),
      PeriodesSansActivite(space, this, "0004"),
      lectureManager_(std::make_unique<TzemLectureManager>()) {}

TControlableEntreprise::~TControlableEntreprise() = default;

// Differs from the C++ class name but equals the name given to the factory in
// RegisterClassesEntreprise.
std::string TControlableEntreprise::ClassName() const { return "TControlable"; }

const TPublishedInfo& TControlableEntreprise::PublishedInfo() {
    using T = TControlableEntreprise;
    static const TPublishedInfo info =
        TPublishedTable<T>(&TObjectSerializable::PublishedInfo())
            .Field("VehicleType", TPropKind::pkString, &T::VehicleType)
            .Field("TransportType", TPropKind::pkString, &T::TransportType)
            .Enum("TypeProprietaire", TypeProprietaireNames(), &T::GetTypeProprietaire,
                  [](T& controlable, int ordinal) {
                      // Uses the setter so that the two period lists receive the type as well.
                      controlable.SetTypeProprietaire(EnumValue<TTypeProprietaire>(ordinal, TypeProprietaireNames()));
                  })
            .Field("isSelected", TPropKind::pkBoolean, &T::isSelected)
            .Build();
    return info;
}

// Both period lists keep their own copy of the type; writing typeProprietaire_ alone would leave
// them on the old one.
void TControlableEntreprise::SetTypeProprietaire(TTypeProprietaire value) {
    typeProprietaire_ = value;
    PeriodesAutreControlable.TypeProprietaire = value;
    PeriodesSansActivite.TypeProprietaire = value;
}

TControleEntreprise* TControlableEntreprise::Controle() const {
    return dynamic_cast<TControleEntreprise*>(OwnerSpace());
}

// Still gives a text when no identity is set, which lets SortControlables compare such entries
// without a test of its own.
std::string TControlableEntreprise::GetIdentiteLibelle() const {
    const TID1B* identite = Identite.Get();
    return identite != nullptr ? identite->GetLibelle() : "???";
}

// Counts selected discs too, unlike GetFichierCount: with three selected files, one of them a
// disc, this gives 3 and GetFichierCount gives 2.
int TControlableEntreprise::GetSelectedFileCount() const {
    int count = 0;
    for (const TFichier1B* fichier : Fichiers) count += fichier->isSelected ? 1 : 0;
    return count;
}

int TControlableEntreprise::GetFichierCount() const {
    int count = 0;
    for (const TFichier1B* fichier : Fichiers) count += fichier->isSelected && !fichier->IsDisque() ? 1 : 0;
    return count;
}

// Looks at every file whether selected or not, and stops at the first modified one.
bool TControlableEntreprise::HasModifiedFile() const {
    for (const TFichier1B* fichier : Fichiers)
        if (fichier->Modifie) return true;
    return false;
}

// Puts an empty manager in place of the old one, which is destroyed with whatever it owns.
// lectureManager_ is thus not null afterwards, but pointers into the old manager's readings must
// no longer be used.
void TControlableEntreprise::LibereLectures() { lectureManager_ = std::make_unique<TzemLectureManager>(); }

// Requires exactly the same identifier, for vehicles too, where FindOrCreate is more tolerant. A
// null identity finds nothing, and controlables without identity are passed over.
TControlableEntreprise* TControlableEntrepriseList::FindByIdentity(const TID1B* identity) const {
    if (identity == nullptr) return nullptr;
    const std::string key = identity->GetIdentifiant();
    for (TControlableEntreprise* controlable : *this)
        if (const TID1B* own = controlable->Identite.Get(); own != nullptr && own->GetIdentifiant() == key)
            return controlable;
    return nullptr;
}

// Searches by identifier, then by option 7 number, and creates a controlable only when both fail.
// A null identity skips both searches, so each such call adds a new controlable without identity.
// When an existing one is returned, its own identity is kept and the one passed in is not
// attached.
TControlableEntreprise* TControlableEntrepriseList::FindOrCreate(TID1B* identity) {
    if (identity != nullptr) {
        const std::string key = identity->GetIdentifiant();
        const bool vehicule = dynamic_cast<const TID1BVehicule*>(identity) != nullptr;
        for (TControlableEntreprise* controlable : *this) {
            const TID1B* own = controlable->Identite.Get();
            // Registrations are typed in varying ways, so for a vehicle "AB 123" matches "ab_123";
            // other identities must be equal character for character.
            if (own != nullptr && (vehicule ? IsSameNom(own->GetIdentifiant(), key) : own->GetIdentifiant() == key))
                return controlable;
        }
        // 0 means no number, and without this test all identities lacking one would match each
        // other. This is a second full pass, so an identifier match anywhere in the list wins over
        // a number match.
        if (identity->IdOption7() != 0)
            for (TControlableEntreprise* controlable : *this)
                if (const TID1B* own = controlable->Identite.Get(); own != nullptr && own->IdOption7() == identity->IdOption7())
                    return controlable;
    }
    // Tested only when something must be created: a list without space can still find an existing
    // controlable.
    if (Space() == nullptr) throw EZEMException("Liste de controlables sans espace");
    auto* controlable = Space()->Create<TControlableEntreprise>();
    controlable->Identite.Set(identity);
    Add(controlable);
    return controlable;
}

void SortControlables(TControlableEntrepriseList& list) {
    list.Sort([](const TControlableEntreprise* a, const TControlableEntreprise* b) {
        return LowerAscii(a->GetIdentiteLibelle()) < LowerAscii(b->GetIdentiteLibelle());
    });
}

// ---- the data object ----

TDataControleEntreprise::TDataControleEntreprise(TObjectSerializableSpace* space)
    : TObjectSerializable(space), Controlables(space, this, "0001"), Fichiers(space, this, "0002"),
      Supports(space, this, "0003") {}

std::string TDataControleEntreprise::ClassName() const { return "TDataControleEntreprise"; }

TControleEntreprise* TDataControleEntreprise::Controle() const {
    return dynamic_cast<TControleEntreprise*>(OwnerSpace());
}

// Adds a support at each call without looking for the same folder among the existing ones. The
// space is tested first, so a failure leaves Supports unchanged.
TSupportFichiers& TDataControleEntreprise::AddSupport(const std::string& repertoire, bool recursif) {
    if (OwnerSpace() == nullptr) throw EZEMException("Données du contrôle entreprise sans espace");
    auto* support = OwnerSpace()->Create<TSupportFichiers>();
    support->Repertoire = repertoire;
    support->Recursif = recursif;
    Supports.Add(support);
    return *support;
}

// Only searches, with the exact comparison of FindByIdentity; nullptr means not found, and nothing
// is created.
TControlableEntreprise* TDataControleEntreprise::FindControlable(const TID1B* identity) const {
    return Controlables.FindByIdentity(identity);
}

}  // namespace karvelon
