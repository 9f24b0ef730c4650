#pragma once
/*
The object-model framework: model classes declared by one table each, their members reached
typed or by name, derived members, roles with both ends kept in step, an object space with
identifiers, undo points, and XML persistence.

==== Declaring a model class ====

1. Forward-declare every class of the model, in the namespace of the classes (this also declares
   TDriverList and the casts the typed accessors use):

     KARVELON_MODEL_FORWARD(TRootDemo)
     KARVELON_MODEL_FORWARD(TDriver)
     KARVELON_MODEL_FORWARD(TFine)

2. Write the class's declaration table, in model order: first the CLASS line, then one ATTR
   line per attribute and one ROLE line per role.

     #define KARVELON_MODEL_TDriver(CLASS, ATTR, ROLE)                               \
         CLASS(TDriver, TRootDemo, "Driver", Persistent, "{Nom}  {Prenom}")         \
         ATTR(Nom, String, Stored, 0)                                                \
         ATTR(Prenom, String, Stored, 36)                                            \
         ATTR(Naissance, Date, StoredNullable, 0)                                    \
         ATTR(Debut, DateTime, Stored, 0)                                            \
         ATTR(DebutLocal, DateTime, DerivedWritable, 0)                              \
         ATTR(NbAmendes, Integer, Derived, 0)                                        \
         ATTR(Charge, Boolean, Transient, 0)                                         \
         ROLE(rFine, TFine, Many, rDriver, Composite | Cascade | NotEmbedded)

   CLASS(C++ class, base class, "model name", Persistent or Transient, "default text")
     The base is ::karvelon::TModelObject for a root class. The default text mixes literal
     text and member paths in braces ("{rControleur}" shows that object's own default text);
     "" when the class has none.
   ATTR(Name, Type, Kind, Length)
     Name: the model name, case kept (its expression name has a lower-case first letter).
     Type: String, Integer, Boolean, DateTime, Date, Time, Currency, Float, BlobImageBMP.
     Kind: Stored, StoredNullable, Transient, Derived, DerivedWritable, DerivedPersistent
           (derived, its value also written to the file).
     Length: the declared length of a String (an edit limit), 0 when none.
   ROLE(Name, Target class, Single or Many, reverse role name, options)
     The reverse is the role's name on the other end (empty for a role without one); both ends
     are declared, each on its class. Options, joined with |: None, Composite, Aggregate,
     Cascade (deleting the owner deletes the related objects), NotEmbedded (this end is not
     written), TransientAssociation (on both ends: never written), Required (1..1),
     MaxCount(n), LinkClass("LinkModelName") (on both ends of a many-to-many association).

3. Put KARVELON_MODEL_MEMBERS in the class body, and the operations the table asks for:

     class TDriver : public TRootDemo {
         KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TDriver)
     public:
         void CompleteCreate() override;   // creation defaults, when the class has some
     };

   It declares, for each attribute, GetNom() and M_Nom() (the member object: observable, by
   name, as text), SetNom() unless it is derived without reverse; for a derived attribute the
   operation to write, Derive<Name>() (std::int32_t DeriveNbAmendes()), and for a writable one
   also ReverseDerive<Name>(value); for a single role GetrX()/SetrX()/M_rX(), for a list
   GetrX() (the TModelList<T> that is its member object). It also numbers the members
   (TDriver::miNom ...), inherits the constructor and declares StaticClassInfo(). The macro
   leaves the access at public. A typed list offers Count, GetBoldObject (or []), First, Add
   (none does nothing), AddNew, Insert, Remove, Clear, IndexOf, Includes, Sort, ToVector and
   range-for.

4. In one .cpp file, in the classes' namespace (one file may define several classes):
   KARVELON_MODEL_DEFINE(KARVELON_MODEL_TDriver),
   then the derivations:

     KARVELON_MODEL_DEFINE(KARVELON_MODEL_TDriver)
     std::int32_t TDriver::DeriveNbAmendes() { return GetrFine().Count(); }
     TDateTime TDriver::DeriveDebutLocal() {
         ReadsOutsideState();  // the date settings are not in the model
         return DateGMTToLocal(GetDebut());
     }
     void TDriver::ReverseDeriveDebutLocal(const TDateTime& value) { SetDebut(DateLocalToGMT(value)); }

   A derived value is kept until a member its derivation read changes (reads are recorded,
   across objects and roles, instances of a class included). A derivation that reads state
   outside the model (settings, translations, the clock) calls ReadsOutsideState(): its value
   is then derived again at each read. A derivation may write stored members; one that reads
   its own member gets the value as it stands.

5. Group the classes in a model, once; it checks the declarations (reverse ends, link classes,
   stored ends, default texts) and raises EModelDefinitionError when they cannot work:

     const TModel& DemoModel() {
         static const TModel model("ModelDemo", {&TRootDemo::StaticClassInfo(),
                                                 &TDriver::StaticClassInfo(), &TFine::StaticClassInfo()});
         return model;
     }

==== Using it ====

     TModelSpace space(DemoModel());
     space.SetPersistence(std::make_unique<TModelXmlFilePersistence>("demo.xml"));
     space.Activate();                                  // reads the file (none: empty)
     TDriver& driver = space.Create<TDriver>();         // CompleteCreate runs
     driver.SetNom("Martin");
     driver.GetrFine().AddNew();                        // the fine's rDriver follows
     space.SetUndoPoint("edit");
     driver.SetNom("Durand");
     space.UndoTo("edit");                              // Nom is "Martin" again
     driver.GetPropValue("nom");                        // by name, any case, as a TVariant
     space.UpdateDatabase();                            // atomic write; the journal is cleared

Objects belong to their space (links and handles are plain pointers, cleared on delete). Model
code runs on one thread. Observers must not read the model when told TSubjectIsBeingRemoved.
*/
#include "model/framework/zemModelClass.h"
#include "model/framework/zemModelDeclare.h"
#include "model/framework/zemModelHandles.h"
#include "model/framework/zemModelObject.h"
#include "model/framework/zemModelSpace.h"
#include "model/framework/zemModelText.h"
#include "model/framework/zemModelTypes.h"
#include "model/framework/zemModelXml.h"
