#pragma once
// Company control: the tachograph files and scanned discs a transport company hands over, kept in
// an object space of their own beside the control model and saved as one entry of the control's
// archive. The space holds one data object with the folders to scan, every file found with its
// state, the drivers and vehicles those files belong to (the controlables), the periods in which
// each of them had another party (vehicles of a driver, drivers of a vehicle) and the periods
// without activity. The analysis fills them (uClassesEntreprise_Analyse.cpp); the states, labels
// and the filling of a display tree are in uClassesEntreprise_Arbre.cpp.
//
// Ownership: the space owns every object; link lists only name them. Readings are transient: a
// file record owns the reading made from it, its controlable's reading manager merges them.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/company-control/uArbreEntreprise.h"
#include "model/persistence/uControleEntrepriseBase.h"
#include "tacho/download/zemEtatSignature.h"
#include "tacho/download/zemIntegrite1B.h"
#include "tacho/model/uZemObjectSpace.h"
#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemID1B.h"

namespace karvelon {

class TControlableEntreprise;
class TControleEntreprise;
class TDataControleEntreprise;
class TzemAnalyse;
class TzemLecture;
class TzemLectureManager;
class TzemSource1bFile;
struct TArchivableMetadata;

// ---- typed link lists ----

// A link list of objects of class T. Items of another class, and nil items, that a stream names
// are dropped as it is read, so that every item is a T.
template <class T>
class TListeEntreprise : public TObjectSerializableList {
public:
    class const_iterator {
    public:
        explicit const_iterator(std::vector<TObjectSerializable*>::const_iterator it) : it_(it) {}
        T* operator*() const { return static_cast<T*>(*it_); }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        std::vector<TObjectSerializable*>::const_iterator it_;
    };

    TListeEntreprise(TObjectSerializableSpace* space, TObjectSerializable* owner, std::string_view tag)
        : TObjectSerializableList(space, owner, tag) {}

    T* GetItem(int index) const { return static_cast<T*>(TObjectSerializableList::GetItem(index)); }
    int Add(T* object) { return TObjectSerializableList::Add(object); }
    const_iterator begin() const { return const_iterator(Items().begin()); }
    const_iterator end() const { return const_iterator(Items().end()); }
    // The items in the order of less (stable).
    template <class Less>
    void Sort(Less less) {
        std::vector<T*> items;
        for (T* item : *this) items.push_back(item);
        std::stable_sort(items.begin(), items.end(), less);
        Clear();
        for (T* item : items) Add(item);
    }

    void LoadFromStream(std::istream& stream) override {
        const int before = GetCount();
        TObjectSerializableList::LoadFromStream(stream);
        for (int i = GetCount() - 1; i >= before; --i)
            if (dynamic_cast<T*>(TObjectSerializableList::GetItem(i)) == nullptr) Delete(i);
    }
};

// A single link to an object of class T (another class read from a stream is dropped).
template <class T>
class TLienEntreprise : public TListeEntreprise<T> {
public:
    using TListeEntreprise<T>::TListeEntreprise;
    T* Get() const { return static_cast<T*>(this->GetFirst()); }
    void Set(T* object) { this->SetFirst(object); }
};

// ---- the space ----

using TProgressEvent = std::function<void(TDataControleEntreprise* sender, const std::string& text)>;
using TLibelleEvent = std::function<void(const std::string& key, std::string& text)>;

class TControleEntreprise : public TControleEntrepriseBase {
public:
    // An empty space (next ID 1000) with the company-control classes registered for reading.
    TControleEntreprise();
    ~TControleEntreprise() override;

    // The object with the first ID becomes the data object when it is one; else a new data object.
    void AdopteDonneesControle() override;
    void SetPeriodeControle(TDateTime debut, TDateTime fin) override;

    TDataControleEntreprise* DonneesControle() const { return donnees_; }
    // The data object, created when missing.
    TDataControleEntreprise& AssureDonneesControle();
    // Drops the objects the data object no longer reaches (periods replaced by a recomputation),
    // so that the saved space does not grow with each one.
    void RetireInaccessibles();

    TDateTime GetFinPeriode() const { return FinPeriode; }
    // FinPeriode + 23:59.
    TDateTime GetFinPeriodeJour() const;
    // The handler's text for the key; "???" without handler.
    std::string GetLibelle(const std::string& key) const;
    void DoProgress(TDataControleEntreprise* sender, const std::string& text) const;
    // The text of a signature state: 0 "SNonverifie", 1 "SOKCledeTest", 2 and 5 "SOK",
    // 3 "SNonsigne", any other "SErreur".
    std::string GetEtatSignatureLibelle(int etat) const;

    // Set by the company-control form (not owned).
    TzemAnalyse* Analyseur = nullptr;
    TzemSource1bFile* SourceFichier = nullptr;
    TProgressEvent OnProgress;
    TLibelleEvent OnLibelle;
    TDateTime DebutPeriode = 0;  // the period under control
    TDateTime FinPeriode = 0;
    // Country setting: records of files that no longer exist are dropped by the analysis.
    bool PaysSet = false;

private:
    TDataControleEntreprise* donnees_ = nullptr;
};

// Registers the classes of the company control in the object-space factory (done by the space).
void RegisterClassesEntreprise();
// What the persistence is given to make the company-control space.
TFabriqueControleEntreprise FabriqueControleEntreprise();

// ---- files ----

class TFichier1B : public TObjectSerializable {
public:
    explicit TFichier1B(TObjectSerializableSpace* space = nullptr);
    ~TFichier1B() override;

    std::string ClassName() const override;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    virtual bool IsDisque() const { return false; }
    // The state of SignatureTXT (its number of report lines concerned into NbLignesSignature).
    virtual TEtatSignature GetEtatSignature() const;
    // Reads the file's structure, period, states and holder identity (the identity joins the
    // space). Raises when the file cannot be read.
    virtual void Lire();
    // 4: a disc image already read into the current control; 3: signature state 1 or 2, or 5
    // with no report line concerned; else 1.
    int GetEtat() const;
    // Reads the file into Lecture (nothing without analyser or source).
    void Analyse(TzemAnalyse* analyseur, TzemSource1bFile* source);
    TControleEntreprise* Controle() const;

    // Published, in stream order.
    bool isSelected = false;
    std::string FileName;
    std::string PreparedFileName;  // name of the unpacked copy of a packed file
    TDateTime StartPeriode = 0;    // first and last activity, local
    TDateTime EndPeriode = 0;
    TEtatStructureFichier EtatStructureFichier = esfOk;
    TEtatDonnees EtatDonnees = edOk;
    TTypeProprietaire TypeProprietaire = tpInconnu;
    TDateTime DownloadDateLocal = 0;
    TDateTime DownloadDateGMT = 0;
    std::string SignatureTXT;
    std::int32_t idOption7 = 0;       // disc number (discs only)
    std::int32_t idOwnerOption7 = 0;  // holder number of the metadata beside the file
    TLienEntreprise<TID1B> Identite;  // "0001"

    // Transient.
    bool Nouveau = false;  // made by the current analysis
    bool Modifie = false;  // its selection changed since the readings were loaded
    bool Lu = false;       // read into Lecture
    std::unique_ptr<TzemLecture> Lecture;
    mutable int NbLignesSignature = 0;
};

class TDiskSheetContext : public TObjectSerializable {
public:
    explicit TDiskSheetContext(TObjectSerializableSpace* space = nullptr) : TObjectSerializable(space) {}
    std::string ClassName() const override;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    std::string RegistrationNumber;
    std::string Country;
    TDateTime StartTime = 0;  // time of day
    std::int32_t OdometerStart = 0;
    std::int32_t OdometerEnd = 0;
    std::string StartLocation;
    std::string EndLocation;
};

using TDiskSheetContextList = TListeEntreprise<TDiskSheetContext>;

// One scanned disc, recorded from its "Disk_<n>_metadata.ini".
class TDiskSheet : public TFichier1B {
public:
    explicit TDiskSheet(TObjectSerializableSpace* space = nullptr);
    std::string ClassName() const override;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    bool IsDisque() const override { return true; }
    TEtatSignature GetEtatSignature() const override { return esNonSigne; }
    // Reads the disc INI; the driver metadata beside it is required ("No driver associated").
    void Lire() override;

    std::string Note;
    std::string Comment;
    TDiskSheetContextList Contexts;  // "0002"
};

class TFichier1BList : public TListeEntreprise<TFichier1B> {
public:
    using TListeEntreprise::TListeEntreprise;
    // The record whose file name without folder equals that of fileName, ignoring case.
    TFichier1B* FindByFileName(const std::string& fileName) const;
};

// ---- support folders ----

class TSupportFichiers : public TObjectSerializable {
public:
    explicit TSupportFichiers(TObjectSerializableSpace* space = nullptr) : TObjectSerializable(space) {}
    std::string ClassName() const override;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    // Appends every file of the folder (and of its sub-folders when Recursif).
    void ListFiles(std::vector<std::string>& list) const;

    std::string Repertoire;
    bool Recursif = false;
};

using TSupportFichiersList = TListeEntreprise<TSupportFichiers>;

// ---- periods ----

enum TEtatAutreControlable : std::uint8_t {
    eacInconnu = 0,
    eacControlableInconnu = 1,    // the other party is not among the controlables
    eacPeriodeNonCouverte = 2,
    eacPeriodeCouvertePartiellement = 3,
    eacOK = 4,                    // covered by the other party's files
    eacIgnore = 5,
    eacErreur = 6,
};

// A period in which a driver used a vehicle, or a vehicle had a driver in one card slot.
class TPeriodeAutreControlable : public TObjectSerializable {
public:
    explicit TPeriodeAutreControlable(TObjectSerializableSpace* space = nullptr);
    std::string ClassName() const override;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    TEtatAutreControlable GetEtatAutreControlable() const { return etat_; }
    // Also gives EtatInitial the state while it is still eacInconnu.
    void SetEtatAutreControlable(TEtatAutreControlable value);
    // The first non-zero state given since the period was made or read.
    TEtatAutreControlable EtatInitial() const { return etatInitial_; }
    // eacOK to eacErreur, eacIgnore back to EtatInitial, any other to eacIgnore.
    void ToggleIgnore();
    std::string GetLibelle() const;

    std::int32_t Slot = -1;      // vehicle periods: the card slot 0 or 1
    std::string IntituleAutre;   // driver of a vehicle period: surname, a blank, first names
    TDateTime StartPeriode = 0;  // local
    TDateTime EndPeriode = 0;
    TLienEntreprise<TID1B> Identite;                             // "0001": the other party
    TLienEntreprise<TControlableEntreprise> ControlableDesigne;  // "0002": optional

private:
    TEtatAutreControlable etat_ = eacInconnu;
    TEtatAutreControlable etatInitial_ = eacInconnu;
};

// A driver's long rest (TypeProprietaire 1) or a vehicle's driving without card (2).
class TPeriodeSansActivite : public TObjectSerializable {
public:
    explicit TPeriodeSansActivite(TObjectSerializableSpace* space = nullptr) : TObjectSerializable(space) {}
    std::string ClassName() const override;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    std::string GetLibelle() const;

    TDateTime StartPeriode = 0;  // local
    TDateTime EndPeriode = 0;
    bool Ok = false;  // confirmed by the user
    TTypeProprietaire TypeProprietaire = tpInconnu;
};

// The period lists of a controlable carry its owner type (transient).
class TPeriodeAutreControlableList : public TListeEntreprise<TPeriodeAutreControlable> {
public:
    using TListeEntreprise::TListeEntreprise;
    // 2 when empty; 1 when a period is neither eacOK nor eacIgnore; else 3.
    int GetEtat() const;
    // "SVehicules" for a driver's list, "SConducteurs" for a vehicle's, else "???".
    std::string GetTypeProprietaireLibelle() const;
    TTypeProprietaire TypeProprietaire = tpInconnu;
};

class TPeriodeSansActiviteList : public TListeEntreprise<TPeriodeSansActivite> {
public:
    using TListeEntreprise::TListeEntreprise;
    // 1 when a period is not Ok; else 3.
    int GetEtat() const;
    // "SDM" for a driver's list, "SCSC" for a vehicle's, else "???".
    std::string GetTypeSupportLibelle() const;
    TTypeProprietaire TypeProprietaire = tpInconnu;
};

// One file period of another party during the coverage check (transient).
struct TAutreControlable {
    TDateTime Debut = 0;
    TDateTime Fin = 0;
    bool Utilise = false;
};
using TAutreControlableList = std::vector<TAutreControlable>;

// The coverage of the period [debut, fin] by the intervals: eacPeriodeNonCouverte when none
// helps; eacOK when the intervals cover it from its start and from its end until nothing is
// left, eacPeriodeCouvertePartiellement when only part is. An interval strictly inside the
// remaining gap does not help. Marks the intervals used.
TEtatAutreControlable CouverturePeriode(TDateTime debut, TDateTime fin, TAutreControlableList& intervalles);

// ---- controlables ----

// A driver or vehicle of the company control (stream class "TControlable").
class TControlableEntreprise : public TObjectSerializable {
public:
    explicit TControlableEntreprise(TObjectSerializableSpace* space = nullptr);
    ~TControlableEntreprise() override;
    std::string ClassName() const override;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    TTypeProprietaire GetTypeProprietaire() const { return typeProprietaire_; }
    // Also the owner type of the two period lists.
    void SetTypeProprietaire(TTypeProprietaire value);

    // The identity's label, "???" without identity.
    std::string GetIdentiteLibelle() const;
    int GetSelectedFileCount() const;
    // Selected files that are not discs.
    int GetFichierCount() const;
    bool HasModifiedFile() const;
    // 1 or 3: 1 when no file is selected, a selected file is in state 1, a period of another
    // party is neither eacOK nor eacIgnore, or a period without activity is not Ok.
    int GetEtat() const;

    // The readings of the selected files, merged (transient).
    TzemLectureManager& LectureManager() const { return *lectureManager_; }
    // Rebuilds the reading manager from the selected files when one was modified (reading the
    // files not read yet), then rebuilds it with its gaps filled in any case.
    void LoadLectures(TzemAnalyse* analyseur, TzemSource1bFile* source);
    // Records the periods of other parties met in the readings that overlap [debut, finJour],
    // clipped to it.
    void ComputePeriodesAutreControlable(TDateTime debut, TDateTime fin, TDateTime finJour);
    // Periods without activity within [debut, finJour].
    void AddPeriodesSansActiviteConducteur(TDateTime debut, TDateTime finJour);
    void AddPeriodesSansActiviteVehicule(TDateTime debut, TDateTime finJour);
    // Frees the readings' merge (before the readings themselves go).
    void LibereLectures();
    // Empties its periods without activity and works them out again for its kind.
    void RecalculeSansActivite();

    std::string VehicleType;    // from archived vehicle metadata
    std::string TransportType;
    bool isSelected = true;
    TLienEntreprise<TID1B> Identite;                        // "0001"
    TFichier1BList Fichiers;                                // "0002"
    TPeriodeAutreControlableList PeriodesAutreControlable;  // "0003"
    TPeriodeSansActiviteList PeriodesSansActivite;          // "0004"

private:
    TControleEntreprise* Controle() const;
    void AddPeriodesVehiculesUtilises(TDateTime debut, TDateTime finJour);
    void AddPeriodesConducteursSlot(int slot, TDateTime debut, TDateTime finJour);
    TPeriodeAutreControlable& AddPeriode(TDateTime debut, TDateTime fin, TID1B* identite);
    void AddPeriodeSansActivite(TDateTime debut, TDateTime fin, TTypeProprietaire type, TDateTime periodeDebut,
                                TDateTime periodeFin);

    TTypeProprietaire typeProprietaire_ = tpInconnu;
    std::unique_ptr<TzemLectureManager> lectureManager_;
};

class TControlableEntrepriseList : public TListeEntreprise<TControlableEntreprise> {
public:
    using TListeEntreprise::TListeEntreprise;
    // The first controlable with an identity whose GetIdentifiant equals that of identity;
    // nullptr for a nil identity.
    TControlableEntreprise* FindByIdentity(const TID1B* identity) const;
    // A vehicle identity finds a controlable by IsSameNom of the identifiers, another one by
    // equal identifiers; then one whose identity has the same non-zero IdOption7; else a new
    // controlable of the list's space, linked to the identity, is added.
    TControlableEntreprise* FindOrCreate(TID1B* identity);
};

// Sorts controlables by GetIdentiteLibelle, ignoring case.
void SortControlables(TControlableEntrepriseList& list);

// ---- the data object ----

class TDataControleEntreprise : public TObjectSerializable {
public:
    explicit TDataControleEntreprise(TObjectSerializableSpace* space = nullptr);
    std::string ClassName() const override;
    TControleEntreprise* Controle() const;

    TSupportFichiers& AddSupport(const std::string& repertoire, bool recursif);

    // Lists the files of the support folders, reads the new ones, groups them by controlable,
    // selects those covering the period, loads their readings and works out the periods of
    // other parties, their coverage and the periods without activity.
    void AnalyseFichiers();
    // Sets the coverage state of every period of other parties.
    void CheckPeriodesAutreControlable();
    TControlableEntreprise* FindControlable(const TID1B* identity) const;
    // A driver identity and a driver: same surname, a shared first name (ignoring case), same
    // birth date; a vehicle identity and a vehicle: IsSameNom of the registrations.
    static bool MatchIdentite(const TID1B& identity, const TControlableEntreprise& controlable);
    // Driver metadata with a valid birth date and a driver, or vehicle metadata and a vehicle,
    // compared as MatchIdentite does.
    static bool MatchMetadata(const TArchivableMetadata& metadata, const TControlableEntreprise& controlable);

    // The user ticks or unticks a file (never one in state 4): its controlable's readings are
    // reloaded, its periods of other parties recomputed and the coverage checked again. False
    // when the tick was refused.
    bool CocheFichier(TFichier1B& fichier, bool selected);

    // Fills the tree with the controlables of that owner type (a second call updates it).
    void FillTree(ITreeSink& tree, TTypeProprietaire type);

    TControlableEntrepriseList Controlables;  // "0001"
    TFichier1BList Fichiers;                  // "0002": every file record kept
    TSupportFichiersList Supports;            // "0003"

private:
    void Progress(const std::string& text);
    void RetireFichiersDisparus();
    void LitNouveauxFichiers(std::vector<std::string>& metadata);
    void LitNouveauFichier(const std::string& name);
    void AffecteNouveauxFichiers();
    TControlableEntreprise* ControlableDuDisque(const TFichier1B& disque);
    void AppliqueMetadata(const std::string& fileName);
    TControlableEntreprise& NouveauControlable(const TArchivableMetadata& metadata);
    void SelectionneFichiers();
    void CalculePeriodes();
    void RecalculeAutres(TControlableEntreprise& controlable);
    TControlableEntreprise* ControlableDuFichier(const TFichier1B& fichier);
};

}  // namespace karvelon
