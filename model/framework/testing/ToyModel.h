/*
 * Declares a small model in which a list macro per class names the class, its attributes and its
 * roles. KARVELON_MODEL_MEMBERS takes that list inside the class body, and KARVELON_MODEL_DEFINE
 * takes the same list in the source file, so a member is added in one place. A derived attribute
 * also needs its Derive method written by hand. Most roles name their opposite in the other class,
 * so both ends have to be changed together. ToyCounters and ToyClock are shared by everything in
 * the process.
 */
#pragma once
// A small model declared on the framework for its tests, benchmarks and fuzzing: a case file with
// its people, their fines and categories, an office and a transient report.
#include <cstdint>
#include <memory>
#include <string>

#include "model/framework/zemModel.h"

namespace karvelon::toy {

// The classes are declared ahead because their roles refer to each other both ways: TDossier names
// TPersonne, and TPersonne names TDossier.
KARVELON_MODEL_FORWARD(TToyRoot)
KARVELON_MODEL_FORWARD(TDossier)
KARVELON_MODEL_FORWARD(TPersonne)
KARVELON_MODEL_FORWARD(TChauffeur)
KARVELON_MODEL_FORWARD(TAmende)
KARVELON_MODEL_FORWARD(TBureau)
KARVELON_MODEL_FORWARD(TRapport)
KARVELON_MODEL_FORWARD(TCategorie)
KARVELON_MODEL_FORWARD(TLienPersonneCategorie)

// How often each derivation and hook ran, for the tests.
struct TToyCounters {
    // Each counter down to DebutLocal belongs to the Derive method of the same name; a read that
    // derives nothing leaves it alone.
    int NbPersonnes = 0;
    int Resume = 0;
    int NbAmendesCalc = 0;
    int Horodatage = 0;
    int Boucle = 0;
    int NbDossiers = 0;
    int NbAmendes = 0;
    int DebutLocal = 0;
    // This counter and the next belong to hooks of TPersonne, not to derivations.
    int PrepareDelete = 0;
    int FreePlainAttributes = 0;
};
// Returns a modifiable reference, so a test can start again from zero with ToyCounters() = {}.
TToyCounters& ToyCounters();
// State outside the model that TDossier::Horodatage reads.
std::int32_t& ToyClock();

// One shared description, built at the first call; a space is constructed from it and must be
// activated before objects are created in it.
const TModel& ToyModel();

// CLASS, ATTR and ROLE are parameters, so the same list can be expanded with different macros for
// different purposes. CLASS takes the type, its base, the name in the model, the persistence and
// the pattern of the object's text.
#define KARVELON_MODEL_TToyRoot(CLASS, ATTR, ROLE) \
    CLASS(TToyRoot, ::karvelon::TModelObject, "ToyRoot", Persistent, "")

// Gives the toy classes a common ancestor of their own below TModelObject, without adding a
// member.
class TToyRoot : public ::karvelon::TModelObject {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TToyRoot)
};

// ATTR takes name, type, kind and a size; ROLE takes name, other class, multiplicity, opposite
// role and flags. NbPersonnes, for example, is Derived and computed by DeriveNbPersonnes. People
// are tied to a case file by two separate pairs, rPersonne with rDossier and rResponsable with
// rDossierResponsable, and in each pair one end alone carries NotEmbedded.
#define KARVELON_MODEL_TDossier(CLASS, ATTR, ROLE)                             \
    CLASS(TDossier, TToyRoot, "Dossier", Persistent, "{Titre}")               \
    ATTR(Titre, String, Stored, 40)                                            \
    ATTR(Ouverture, DateTime, StoredNullable, 0)                               \
    ATTR(LieuType, Integer, Stored, 0)                                         \
    ATTR(Note, String, Stored, 2000)                                           \
    ATTR(Ouvert, Boolean, Transient, 0)                                        \
    ATTR(NbPersonnes, Integer, Derived, 0)                                     \
    ATTR(Resume, String, Derived, 0)                                           \
    ATTR(NbAmendesCalc, Integer, Derived, 0)                                   \
    ATTR(NbAmendesStocke, Integer, Stored, 0)                                  \
    ATTR(Horodatage, String, Derived, 0)                                       \
    ATTR(TitreCourt, String, DerivedPersistent, 0)                             \
    ATTR(Boucle, Integer, Derived, 0)                                          \
    ROLE(rPersonne, TPersonne, Many, rDossier, NotEmbedded)                    \
    ROLE(rResponsable, TPersonne, Single, rDossierResponsable, None)           \
    ROLE(rBureau, TBureau, Single, rDossier, Required)                         \
    ROLE(rRapport, TRapport, Single, rDossier, TransientAssociation)

class TDossier : public TToyRoot {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TDossier)
public:
    // Sets the starting title and place type; a caller that wants other values sets them after
    // creation, as AddToyDossier does.
    void CompleteCreate() override;
};

// DebutLocal is the one derived attribute that can be written: ReverseDeriveDebutLocal turns the
// written value back into Debut, which is what gets stored. The fines are a composite role with
// Cascade, so they belong to their person. The link class is given as text, which must equal the
// model name of TLienPersonneCategorie and the text in TCategorie::rPersonneCat.
#define KARVELON_MODEL_TPersonne(CLASS, ATTR, ROLE)                                     \
    CLASS(TPersonne, TToyRoot, "Personne", Persistent, "{Nom}  {Prenom}")              \
    ATTR(Nom, String, Stored, 36)                                                       \
    ATTR(Prenom, String, Stored, 36)                                                    \
    ATTR(Naissance, Date, Stored, 0)                                                    \
    ATTR(Pause, Time, Stored, 0)                                                        \
    ATTR(Solde, Currency, StoredNullable, 0)                                            \
    ATTR(Taux, Float, Stored, 0)                                                        \
    ATTR(Photo, BlobImageBMP, Stored, 0)                                                \
    ATTR(Actif, Boolean, Stored, 0)                                                     \
    ATTR(Debut, DateTime, Stored, 0)                                                    \
    ATTR(DebutLocal, DateTime, DerivedWritable, 0)                                      \
    ATTR(NbAmendes, Integer, Derived, 0)                                                \
    ROLE(rDossier, TDossier, Single, rPersonne, None)                                   \
    ROLE(rAmende, TAmende, Many, rPersonne, Composite | Cascade | NotEmbedded)          \
    ROLE(rDossierResponsable, TDossier, Single, rResponsable, NotEmbedded)              \
    ROLE(rCategorie, TCategorie, Many, rPersonneCat, LinkClass("LienPersonneCategorie"))

// Has a plain field beside its model members, which is why it overrides the two clean-up hooks.
class TPersonne : public TToyRoot {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TPersonne)
public:
    // Makes every new person active, drivers included, since TChauffeur inherits this hook.
    void CompleteCreate() override;
    void PrepareDelete() override;
    // Calls the version of TToyRoot before it releases its own field; a further override has to
    // pass the call on in the same way.
    void FreePlainAttributes() override;
    // A plain field made on first use, as controlables make their readings link.
    std::string& Lien();
    // Only looks and, unlike Lien(), creates nothing, so a test can check that a hook has released
    // the field.
    bool HasLien() const { return lien_ != nullptr; }

private:
    // Null until Lien() is first called, and again after either clean-up hook. It is missing from
    // the member list above, so the model's member information does not include it.
    std::unique_ptr<std::string> lien_;
};

// Its base is TPersonne, so a driver has all attributes and roles of a person; the pattern repeats
// the person's text and adds the permit in brackets.
#define KARVELON_MODEL_TChauffeur(CLASS, ATTR, ROLE)                           \
    CLASS(TChauffeur, TPersonne, "Chauffeur", Persistent, "{Nom}  {Prenom} ({Permis})") \
    ATTR(Permis, String, Stored, 10)

class TChauffeur : public TPersonne {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TChauffeur)
};

// The pattern names the role rPersonne beside an attribute, so the text of a fine also depends on
// another object.
#define KARVELON_MODEL_TAmende(CLASS, ATTR, ROLE)                              \
    CLASS(TAmende, TToyRoot, "Amende", Persistent, "{Code} {rPersonne}")      \
    ATTR(Montant, Currency, Stored, 0)                                         \
    ATTR(Code, Integer, Stored, 0)                                             \
    ROLE(rPersonne, TPersonne, Single, rAmende, None)

class TAmende : public TToyRoot {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TAmende)
};

// rDossier and its opposite rBureau are both Single, so an office goes with one case file. That is
// why AddToyDossier creates an office each time, even though names repeat: numbers 3 and 13 both
// give "Bureau 3".
#define KARVELON_MODEL_TBureau(CLASS, ATTR, ROLE)                              \
    CLASS(TBureau, TToyRoot, "Bureau", Persistent, "{Nom}")                   \
    ATTR(Nom, String, Stored, 0)                                               \
    ATTR(NbDossiers, Integer, Derived, 0)                                      \
    ROLE(rDossier, TDossier, Single, rBureau, Required)

class TBureau : public TToyRoot {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TBureau)
};

// Class, attribute and role are all transient, and the opposite role rRapport in TDossier carries
// the same flag.
#define KARVELON_MODEL_TRapport(CLASS, ATTR, ROLE)                             \
    CLASS(TRapport, TToyRoot, "Rapport", Transient, "")                       \
    ATTR(Texte, String, Transient, 0)                                          \
    ROLE(rDossier, TDossier, Single, rRapport, TransientAssociation)

class TRapport : public TToyRoot {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRapport)
};

// rPersonneCat and TPersonne::rCategorie are both Many, so the pairs are held by the link class
// and not by either end.
#define KARVELON_MODEL_TCategorie(CLASS, ATTR, ROLE)                           \
    CLASS(TCategorie, TToyRoot, "Categorie", Persistent, "{Intitule}")        \
    ATTR(Intitule, String, Stored, 0)                                          \
    ROLE(rPersonneCat, TPersonne, Many, rCategorie, LinkClass("LienPersonneCategorie"))

class TCategorie : public TToyRoot {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TCategorie)
};

// The opposite names are left empty because people and categories name each other as opposites,
// not the link. The two role names repeat those of the ends they stand for, rCategorie and
// rPersonneCat.
#define KARVELON_MODEL_TLienPersonneCategorie(CLASS, ATTR, ROLE)               \
    CLASS(TLienPersonneCategorie, TToyRoot, "LienPersonneCategorie", Persistent, "") \
    ROLE(rCategorie, TCategorie, Single, , None)                               \
    ROLE(rPersonneCat, TPersonne, Single, , None)

class TLienPersonneCategorie : public TToyRoot {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TLienPersonneCategorie)
};

// Adds to an active space a case file with its office and people, each with fines: 2 + people
// x (1 + fines) objects. Values vary with the case file's number.
TDossier& AddToyDossier(TModelSpace& space, int people, int finesEach);

}  // namespace karvelon::toy
