/*
 * Declares the object model of a control as macro lists, one per class, that name the class, its
 * attributes and its roles. KARVELON_MODEL_MEMBERS expands a list inside its class and
 * KARVELON_MODEL_DEFINE expands it again in the .cpp, so a member is written once for both.
 * TControle stands at the centre: drivers, vehicles and company cards belong to it, readings
 * belong to those, and infringements, summaries and report weeks belong to a driver, a vehicle or
 * the control. Every role is declared at both of its ends, each naming the other, so adding,
 * renaming or removing one means changing two lists.
 */
#pragma once
// The control model "ModelControle": everything one control gathers, declared on the object-model
// framework (how a declaration reads: model/framework/zemModel.h). One control is one object
// space of this model, saved as one control file.
//
// Derivations that read outside the model (texts, settings, date and format settings, the
// workstation, the readings link) are derived again at each read; the others are kept until a
// member they read changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/control/uControlableLink.h"
#include "model/control/uControleServices.h"
#include "model/framework/zemModel.h"
#include "tacho/model/zemActivites.h"

namespace karvelon {

// Used here as pointer targets and as a default template argument, for which a forward declaration
// is enough.
class TLinkZemBold;
class TzemLecture;
class TzemAnalyse;

// The roles run in both directions (TControlable names TLecture, and TLecture names TControlable),
// so no order of the class bodies would do without these declarations. The order is the one
// ModelControle passes to TModel. A new class is added here, in that call and in the
// KARVELON_MODEL_DEFINE lines of the .cpp.
KARVELON_MODEL_FORWARD(TRootControle)
KARVELON_MODEL_FORWARD(TConducteur)
KARVELON_MODEL_FORWARD(TControlable)
KARVELON_MODEL_FORWARD(TControle)
KARVELON_MODEL_FORWARD(TEntreprise)
KARVELON_MODEL_FORWARD(TInfraction)
KARVELON_MODEL_FORWARD(TLecture)
KARVELON_MODEL_FORWARD(TVehicule)
KARVELON_MODEL_FORWARD(TModifActivite)
KARVELON_MODEL_FORWARD(TRecapInfraction)
KARVELON_MODEL_FORWARD(TMultiControleurInfo)
KARVELON_MODEL_FORWARD(TRecapInfractionConducteur)
KARVELON_MODEL_FORWARD(TRapportActiviteJour)
KARVELON_MODEL_FORWARD(TRapportActiviteSemaine)
KARVELON_MODEL_FORWARD(TSourceCTRLEntreprise)
KARVELON_MODEL_FORWARD(TRapportActiviteVehiculeSemaine)
KARVELON_MODEL_FORWARD(TRapportActiviteVehiculeJour)
KARVELON_MODEL_FORWARD(TPreModifyActivity)
KARVELON_MODEL_FORWARD(TRapportKilometrageVehicule)
KARVELON_MODEL_FORWARD(TRapportKilometrageVehiculeEcart)
KARVELON_MODEL_FORWARD(TSousLecture)
KARVELON_MODEL_FORWARD(TCarteEntreprise)
KARVELON_MODEL_FORWARD(TModifActiviteTXTUtilisateur)
KARVELON_MODEL_FORWARD(TRecapInfractionEU)
KARVELON_MODEL_FORWARD(TRecapInfractionFlagNotOk)
KARVELON_MODEL_FORWARD(TModifActiviteNew)

// The control model, its classes in model order.
const TModel& ModelControle();

// ---- root ----

#define KARVELON_MODEL_TRootControle(CLASS, ATTR, ROLE) \
    CLASS(TRootControle, ::karvelon::TModelObject, "RootControle", Persistent, "")

// Common base of the model's classes, directly or through TControlable. It adds no data; it gives
// derivations one way to reach texts, shell, forms, date formats and local time. Each of its
// helpers calls ReadsOutsideState before it reads, which is what keeps the running derivation from
// being stored as final. A derivation that called GetControleTextes or DateText itself would miss
// that mark and could go on showing a text in the former language or format.
class TRootControle : public TModelObject {
    // Expands the list above into the class body. From such lists come the accessors the code uses
    // without a written declaration, such as GetrLecture, SetisLoaded or GetnbC1. This list has a
    // CLASS line and neither ATTR nor ROLE, so it brings no attribute and no role.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRootControle)
protected:
    // What lies outside the model: a derivation that reads through these is derived again at
    // each read.
    static const IControleTextes& Textes();
    // Takes the same path as Textes: the mark first, then whatever GetControleShell returns at
    // that moment. Being static, it can be used from static helpers as well as from derivations.
    static const IControleShell& Shell();
    static const IControleFormes& Formes();
    // Dates and times in the installed format settings: the short date, the short date or " "
    // for a value not after day 0, the long time, the date and the time.
    static std::string TexteDate(TDateTime date);
    // A value of 0 gives one blank and not an empty string, so a caller that tests the result with
    // empty() will not notice the missing date.
    static std::string TexteDateOuEspace(TDateTime date);
    static std::string TexteHeure(TDateTime date);
    static std::string TexteDateHeure(TDateTime date);
    // By the workstation's date settings.
    static TDateTime VersLocal(TDateTime utc);
    // The counterpart of VersLocal. Where the settings repeat an hour at a clock change, one local
    // value stands for two UTC instants, so going to local time and back need not return the first
    // value. That is a reason to treat the UTC value as the master and the local one as a view of
    // it.
    static TDateTime VersUTC(TDateTime local);
};

// ---- controlables ----

// Deleting a controlable deletes its readings and its modifications.
#define KARVELON_MODEL_TControlable(CLASS, ATTR, ROLE)                                                  \
    CLASS(TControlable, TRootControle, "Controlable", Persistent, "")                                   \
    ATTR(CreationAutomatique, Boolean, Stored, 0)                                                       \
    ATTR(ModifActiviteTXT, String, Stored, 1000000)                                                     \
    ATTR(isLoaded, Boolean, Transient, 0)                                                               \
    ATTR(idOption7, Integer, Stored, 0)                                                                 \
    ROLE(rLecture, TLecture, Many, rConducteur, Composite | Cascade | NotEmbedded)                      \
    ROLE(rModifActivite, TModifActivite, Many, rControlable, Cascade | NotEmbedded)                     \
    ROLE(rLectureCourante, TLecture, Single, rControlable_X, TransientAssociation)                      \
    ROLE(rModifActiviteTXTUtilisateur, TModifActiviteTXTUtilisateur, Many, rControlable, Cascade | NotEmbedded) \
    ROLE(rModifActiviteNew, TModifActiviteNew, Many, rControlable, Cascade | NotEmbedded)

// What drivers, vehicles and company cards share: stored readings, stored modifications and a link
// to the analysis engine. The link is a plain C++ member outside the macro list, so the model
// neither saves it nor notices its changes; this class makes it on demand and drops it in
// PrepareDelete and FreePlainAttributes. TypeProprietaire is the hook by which a subclass says
// whose readings it holds, and a subclass that does not override it answers tpInconnu.
class TControlable : public TRootControle {
    // isLoaded is Transient while idOption7 and ModifActiviteTXT are Stored: an object read back
    // from a control file has its number and its text, but its link still has to be filled by
    // Remplissage. rLecture and rLectureCourante both lead to TLecture and end there in different
    // roles, rConducteur and rControlable_X. Choosing the current reading therefore does not touch
    // the list of readings, and clearing it does not remove the reading from that list.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TControlable)
public:
    // Frees the link through the unique_ptr if neither PrepareDelete nor FreePlainAttributes has
    // dropped it before.
    ~TControlable() override;
    // The readings link, made by the installed factory on the first call, the same link after.
    IControlableLink& GetLink();
    // The link as the readings link's own class, where that class is complete.
    template <class Link = TLinkZemBold>
    Link& GetrLinkZemBold() {
        // The cast is unchecked: the installed factory must have built an object of class Link, or
        // the reference is not valid. Because the class is a template parameter, the cast is
        // compiled where the method is called and not here, where TLinkZemBold is only declared.
        // Going through GetLink means that this call, too, creates a link that does not exist yet.
        return static_cast<Link&>(GetLink());
    }
    // Answers without making a link, which GetLink would do. It is false before the first GetLink
    // and again after PrepareDelete or FreePlainAttributes.
    bool HasLink() const { return rLinkZemBold_ != nullptr; }
    // Loads the stored readings into the link's engine objects, then sets isLoaded.
    virtual void Remplissage(TzemAnalyse* analyse);
    // The owner kind of the controlable's readings: driver, vehicle or company.
    virtual TTypeProprietaire TypeProprietaire() const { return tpInconnu; }

    // Runs the inherited step and then releases the link, while this object still exists. A
    // GetLink after this call would build a new link for an object that is about to go, so code
    // that runs during a deletion should ask HasLink first.
    void PrepareDelete() override;
    // Works in the same order as PrepareDelete, the inherited step and then the link. If the
    // object is used again, GetLink starts with a new link from the factory.
    void FreePlainAttributes() override;

private:
    // Sole owner of the link, null until GetLink is called. The factory receives a reference to
    // this object, so owning the link here keeps it from outliving the object it was made for.
    std::unique_ptr<IControlableLink> rLinkZemBold_;
};

// The data of one driver. Many dates are kept as text, and some values exist in two or three
// stored forms: DCDateFinValidite (String) and DCDateFinValidite_DATE (Date), Nationalite and
// Nationalite_ID, DCPays, DCPaysTXT and dcPays_ID. These are separate Stored attributes that the
// declaration does not tie together, so code that changes one has to set the others. rInfraction
// cascades, while the summaries and report weeks are transient associations. The string in the
// CLASS line names Nom and Prenom in braces, so renaming either means changing it too.
#define KARVELON_MODEL_TConducteur(CLASS, ATTR, ROLE)                                                   \
    CLASS(TConducteur, TControlable, "Conducteur", Persistent, "{Nom}  {Prenom}")                       \
    ATTR(Nom, String, Stored, 0)                                                                        \
    ATTR(Prenom, String, Stored, 0)                                                                     \
    ATTR(Naissance, DateTime, Stored, 0)                                                                \
    ATTR(Nationalite, String, Stored, 0)                                                                \
    ATTR(PermisNumero, String, Stored, 0)                                                               \
    ATTR(PermisPays, String, Stored, 0)                                                                 \
    ATTR(PermisAutorite, String, Stored, 0)                                                             \
    ATTR(DCNumero, String, Stored, 0)                                                                   \
    ATTR(DCPays, String, Stored, 0)                                                                     \
    ATTR(DCAutorite, String, Stored, 0)                                                                 \
    ATTR(DCDateDilivrance, String, Stored, 0)                                                           \
    ATTR(DCDateDebutValidite, String, Stored, 0)                                                        \
    ATTR(DCDateFinValidite, String, Stored, 0)                                                          \
    ATTR(DCDateDechargement, String, Stored, 0)                                                         \
    ATTR(DCEtat, String, Stored, 0)                                                                     \
    ATTR(DCDateEvenement, String, Stored, 0)                                                            \
    ATTR(DCDateHeureActiviteDebut, String, Stored, 0)                                                   \
    ATTR(DCCapaEvenement, String, Stored, 0)                                                            \
    ATTR(DCIdentNumeroSerie, String, Stored, 0)                                                         \
    ATTR(DCIdentNumeroAgrement, String, Stored, 0)                                                      \
    ATTR(DCIdentFabricant, String, Stored, 0)                                                           \
    ATTR(DCIdentType, String, Stored, 0)                                                                \
    ATTR(DCIdentVersion, String, Stored, 0)                                                             \
    ATTR(DCCapaErreur, String, Stored, 0)                                                               \
    ATTR(DCCapaTaille, String, Stored, 0)                                                               \
    ATTR(DCCapaRVehicule, String, Stored, 0)                                                            \
    ATTR(DCCapaRSite, String, Stored, 0)                                                                \
    ATTR(DCDateHeureActiviteFin, String, Stored, 0)                                                     \
    ATTR(Civilite, String, Stored, 10)                                                                  \
    ATTR(InfractionCalculOk, Boolean, Stored, 0)                                                        \
    ATTR(PermisCategorie, String, Stored, 0)                                                            \
    ATTR(DCPreferredLanguage, String, Stored, 2)                                                        \
    ATTR(Ed_DateNaissance, String, Derived, 0)                                                          \
    ATTR(ModificationDecoupageFaite, Boolean, Derived, 0)                                               \
    ATTR(DateExamPsychoBulgare, Date, Stored, 0)                                                        \
    ATTR(CertificatMatiereDangereuse, String, Stored, 20)                                               \
    ATTR(NumeroIdentification, String, Stored, 10)                                                      \
    ATTR(DCPaysTXT, String, Stored, 0)                                                                  \
    ATTR(Reglementation, String, Stored, 4)                                                             \
    ATTR(Independant, Boolean, Stored, 0)                                                               \
    ATTR(NbJourActivites, Integer, Derived, 0)                                                          \
    ATTR(torvacndlieunais, String, Stored, 0)                                                           \
    ATTR(torvacndloca, String, Stored, 0)                                                               \
    ATTR(torvacndadre, String, Stored, 0)                                                               \
    ATTR(torvacndcmpl, String, Stored, 0)                                                               \
    ATTR(torvacndcodp, String, Stored, 0)                                                               \
    ATTR(torvacndcomu, String, Stored, 0)                                                               \
    ATTR(datepermis, Date, Stored, 0)                                                                   \
    ATTR(TypeConducteurOTR2, Integer, Stored, 0)                                                        \
    ATTR(taxi, Boolean, Stored, 0)                                                                      \
    ATTR(dcPays_ID, String, Stored, 3)                                                                  \
    ATTR(Nationalite_ID, String, Stored, 3)                                                             \
    ATTR(PermisPays_ID, String, Stored, 3)                                                              \
    ATTR(NumeroModule, Integer, Derived, 0)                                                             \
    ATTR(CaseCocherRepos24H, Integer, Stored, 0)                                                        \
    ATTR(Email, String, Stored, 0)                                                                      \
    ATTR(Telephone, String, Stored, 0)                                                                  \
    ATTR(Remarques, String, Stored, 0)                                                                  \
    ATTR(DCDateFinValidite_DATE, Date, Stored, 0)                                                       \
    ATTR(isEntreprise, Boolean, Stored, 0)                                                              \
    ATTR(CommentModifications, String, Stored, 4000)                                                    \
    ATTR(CommentModifications_TXT, String, Derived, 10000)                                              \
    ATTR(FIMO, Boolean, Stored, 0)                                                                      \
    ATTR(FCOS, Boolean, Stored, 0)                                                                      \
    ATTR(TitreConducteurPrincipalOrNot, String, Derived, 0)                                             \
    ATTR(ADR, Boolean, Stored, 0)                                                                       \
    ATTR(CarteQualification_Numero, String, Stored, 0)                                                  \
    ATTR(CarteQualification_FinValidite, Date, Stored, 0)                                               \
    ATTR(TitulaireDesFormations, String, Derived, 0)                                                    \
    ATTR(EtatLectureImagesDisque, Integer, Transient, 0)                                                \
    ATTR(CarteFormation_Disponible, Boolean, Stored, 0)                                                 \
    ATTR(CarteFormation_FinValidite, Date, Stored, 0)                                                   \
    ROLE(rControle, TControle, Single, rConducteur, None)                                               \
    ROLE(rInfraction, TInfraction, Many, rConducteur, Composite | Cascade | NotEmbedded)                \
    ROLE(rRecapInfractionConducteur, TRecapInfractionConducteur, Many, rConducteur,                     \
         TransientAssociation | NotEmbedded)                                                            \
    ROLE(rRapportActiviteSemaine, TRapportActiviteSemaine, Many, rControlable, TransientAssociation | NotEmbedded) \
    ROLE(rRecapInfractionEU, TRecapInfractionEU, Single, rConducteur, TransientAssociation | NotEmbedded) \
    ROLE(rControleFromConducteurPrincipal, TControle, Single, rConducteurPrincipal, NotEmbedded)

// The controlable that has infringements: rInfraction, the summary per driver and the weekly
// report rows are declared for this class and not for TControlable, so code that works on any
// controlable has to come down to TConducteur to reach them. Readings, modifications and the link
// are inherited. Reglementation is filled at creation and is a stored copy, so a later change of
// the workstation's regulation does not by itself alter existing drivers.
class TConducteur : public TControlable {
    // A driver can be tied to its control twice. rControle puts it in the control's list of
    // drivers, and rControleFromConducteurPrincipal is the far end of the control's
    // rConducteurPrincipal. They are separate roles, and the declaration does not make one follow
    // from the other: setting rConducteurPrincipal does not say that the driver is in the list.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TConducteur)
public:
    // Reglementation: the workstation's regulation.
    void CompleteCreate() override;
    // A disc sheet is given this same kind when it is read, so its owner is a driver just as that
    // of a driver card is.
    TTypeProprietaire TypeProprietaire() const override { return tpConducteur; }
};

// The data of one vehicle with up to three trailers, stored flat: Remorque1, Remorque2 and
// Remorque3 each have a registration, a country, a country ID, a VIN, a make and a check date.
// Check dates and first-use dates exist as a String and as a Date ending in _Value, and countries
// as text and as _ID; both forms are Stored, so whoever sets one has to set the other. Accessor
// names follow the spelling here to the letter: mDDestinatairePays starts with a small m,
// MDDestinatairePays_ID with a capital.
#define KARVELON_MODEL_TVehicule(CLASS, ATTR, ROLE)                                                     \
    CLASS(TVehicule, TControlable, "Vehicule", Persistent, "{Immatriculation}")                         \
    ATTR(Pays, String, Stored, 0)                                                                       \
    ATTR(Immatriculation, String, Stored, 0)                                                            \
    ATTR(DateHeureActiviteDebut, String, Stored, 0)                                                     \
    ATTR(DateHeureActiviteFin, String, Stored, 0)                                                       \
    ATTR(CategoriePoids, String, Stored, 0)                                                             \
    ATTR(CategorieVehicule, String, Stored, 0)                                                          \
    ATTR(Remorque1Immatriculation, String, Stored, 0)                                                   \
    ATTR(Remorque2Immatriculation, String, Stored, 0)                                                   \
    ATTR(Remorque1Pays, String, Stored, 0)                                                              \
    ATTR(Remorque2Pays, String, Stored, 0)                                                              \
    ATTR(ProprietaireSIREN, String, Stored, 0)                                                          \
    ATTR(ProprietaireRaisonSociale, String, Stored, 0)                                                  \
    ATTR(VUVehiculeNumeroSerie, String, Stored, 0)                                                      \
    ATTR(VUKilometrage, String, Stored, 0)                                                              \
    ATTR(VUDateEtalonnage, String, Stored, 0)                                                           \
    ATTR(VUDateMouvement, String, Stored, 0)                                                            \
    ATTR(VUPneumatique, String, Stored, 0)                                                              \
    ATTR(VUFabricant, String, Stored, 0)                                                                \
    ATTR(VUFabricantPiece, String, Stored, 0)                                                           \
    ATTR(VUFabricantSerie, String, Stored, 0)                                                           \
    ATTR(VULogicielVersion, String, Stored, 0)                                                          \
    ATTR(VULogicielDate, String, Stored, 0)                                                             \
    ATTR(VUFabricantDate, String, Stored, 0)                                                            \
    ATTR(VUHomologation, String, Stored, 0)                                                             \
    ATTR(VUMouvementHomologation, String, Stored, 0)                                                    \
    ATTR(VUMouvementSerie, String, Stored, 0)                                                           \
    ATTR(VUDateCouplage, String, Stored, 0)                                                             \
    ATTR(CTFreinage, String, Stored, 3)                                                                 \
    ATTR(CTEchappement, String, Stored, 3)                                                              \
    ATTR(CTRoues, String, Stored, 3)                                                                    \
    ATTR(CTTachygraphe, String, Stored, 3)                                                              \
    ATTR(CTSuspension, String, Stored, 3)                                                               \
    ATTR(CTChassis, String, Stored, 3)                                                                  \
    ATTR(CTFeux, String, Stored, 3)                                                                     \
    ATTR(CTLimiteur, String, Stored, 3)                                                                 \
    ATTR(CTFuites, String, Stored, 3)                                                                   \
    ATTR(CTFumee, String, Stored, 3)                                                                    \
    ATTR(CTEmissions, String, Stored, 3)                                                                \
    ATTR(CTDirection, String, Stored, 3)                                                                \
    ATTR(MDModeCiterneFixe, Boolean, Stored, 0)                                                         \
    ATTR(MDModeCiterneDemontable, Boolean, Stored, 0)                                                   \
    ATTR(MDModeConteneurCiterne, Boolean, Stored, 0)                                                    \
    ATTR(MDModeConteneur, Boolean, Stored, 0)                                                           \
    ATTR(MDModeVehiculeBatterie, Boolean, Stored, 0)                                                    \
    ATTR(MDModeEnVrac, Boolean, Stored, 0)                                                              \
    ATTR(MDModeColis, Boolean, Stored, 0)                                                               \
    ATTR(MDQuantite, Integer, Stored, 0)                                                                \
    ATTR(MDApplicationMarginal, Boolean, Stored, 0)                                                     \
    ATTR(MDCodeONU1, String, Stored, 10)                                                                \
    ATTR(MDCodeONU2, String, Stored, 10)                                                                \
    ATTR(MDCodeONU3, String, Stored, 10)                                                                \
    ATTR(MDCodeONU4, String, Stored, 10)                                                                \
    ATTR(MDCodeONU5, String, Stored, 10)                                                                \
    ATTR(MDCodeONU6, String, Stored, 10)                                                                \
    ATTR(MDCodeONU7, String, Stored, 10)                                                                \
    ATTR(MDExpediteurNom, String, Stored, 60)                                                           \
    ATTR(MDExpediteurAdresse1, String, Stored, 40)                                                      \
    ATTR(MDExpediteurAdresse2, String, Stored, 40)                                                      \
    ATTR(MDExpediteurCPostal, String, Stored, 15)                                                       \
    ATTR(MDExpediteurVille, String, Stored, 40)                                                         \
    ATTR(MDChargementAdresse1, String, Stored, 40)                                                      \
    ATTR(MDChargementNom, String, Stored, 60)                                                           \
    ATTR(MDChargementAdresse2, String, Stored, 40)                                                      \
    ATTR(MDChargementCPostal, String, Stored, 15)                                                       \
    ATTR(MDChargementVille, String, Stored, 40)                                                         \
    ATTR(MDDestinataireNom, String, Stored, 60)                                                         \
    ATTR(MDDestinataireAdresse1, String, Stored, 40)                                                    \
    ATTR(MDDestinataireAdresse2, String, Stored, 40)                                                    \
    ATTR(MDDestinataireCPostal, String, Stored, 15)                                                     \
    ATTR(MDDestinataireVille, String, Stored, 40)                                                       \
    ATTR(MDDocumentsTransport, String, Stored, 3)                                                       \
    ATTR(MDDocumentsConsignes, String, Stored, 3)                                                       \
    ATTR(MDDocumentsAccord, String, Stored, 3)                                                          \
    ATTR(MDDocumentsCertificatVehicule, String, Stored, 3)                                              \
    ATTR(MDDocumentsCertificatConducteur, String, Stored, 3)                                            \
    ATTR(MDCirculationMarchandiseTransport, String, Stored, 3)                                          \
    ATTR(MDCirculationMarchandiseMode, String, Stored, 3)                                               \
    ATTR(MDCirculationMarchandiseType, String, Stored, 3)                                               \
    ATTR(MDCirculationCommun, String, Stored, 3)                                                        \
    ATTR(MDCirculationManipulation, String, Stored, 3)                                                  \
    ATTR(MDCirculationFuite, String, Stored, 3)                                                         \
    ATTR(MDCirculationONU, String, Stored, 3)                                                           \
    ATTR(MDCirculationSignalisation, String, Stored, 3)                                                 \
    ATTR(MDCirculationEtiquette, String, Stored, 3)                                                     \
    ATTR(MDEquipementLampe, String, Stored, 3)                                                          \
    ATTR(MDEquipementCale, String, Stored, 3)                                                           \
    ATTR(MDEquipementSignaux, String, Stored, 3)                                                        \
    ATTR(MDEquipementExtincteurs, String, Stored, 3)                                                    \
    ATTR(MDEquipementVetement, String, Stored, 3)                                                       \
    ATTR(MDObservation, String, Stored, 2000)                                                           \
    ATTR(MarchandiseDangereuse, Boolean, Stored, 0)                                                     \
    ATTR(provenance, String, Stored, 0)                                                                 \
    ATTR(destination, String, Stored, 0)                                                                \
    ATTR(MDResuDocuments, String, Stored, 3)                                                            \
    ATTR(MDResuCirculation, String, Stored, 3)                                                          \
    ATTR(MDResuEquipement, String, Stored, 3)                                                           \
    ATTR(MDModeTransport, Integer, Stored, 0)                                                           \
    ATTR(MDExpediteurPays, String, Stored, 0)                                                           \
    ATTR(MDChargementPays, String, Stored, 0)                                                           \
    ATTR(mDDestinatairePays, String, Stored, 0)                                                         \
    ATTR(Remorque3Immatriculation, String, Stored, 0)                                                   \
    ATTR(Remorque3Pays, String, Stored, 0)                                                              \
    ATTR(TypeRemorque, Integer, Stored, 0)                                                              \
    ATTR(Silhouette, String, Stored, 32)                                                                \
    ATTR(MDEquipementVol, String, Stored, 3)                                                            \
    ATTR(VIN, String, Stored, 0)                                                                        \
    ATTR(Remorque1VIN, String, Stored, 0)                                                               \
    ATTR(Remorque2VIN, String, Stored, 0)                                                               \
    ATTR(Remorque3VIN, String, Stored, 0)                                                               \
    ATTR(CTTransparenceFenetres, String, Stored, 3)                                                     \
    ATTR(CTNumeroTicketControleTracteur, String, Stored, 0)                                             \
    ATTR(CTNumeroTicketControleRemorquePrincipale, String, Stored, 0)                                   \
    ATTR(DatePremiereMiseEnCirculation, String, Stored, 0)                                              \
    ATTR(DateProchaineControleTechnique, String, Stored, 0)                                             \
    ATTR(Marque, String, Stored, 0)                                                                     \
    ATTR(Remorque1Marque, String, Stored, 0)                                                            \
    ATTR(Remorque2Marque, String, Stored, 0)                                                            \
    ATTR(Remorque3Marque, String, Stored, 0)                                                            \
    ATTR(torvavehctrplac, String, Stored, 0)                                                            \
    ATTR(torvavehctrpoidvide, String, Stored, 0)                                                        \
    ATTR(torvavehctrptac, String, Stored, 0)                                                            \
    ATTR(torvavehctrptra, String, Stored, 0)                                                            \
    ATTR(Pays_ID, String, Stored, 3)                                                                    \
    ATTR(Remorque1Pays_ID, String, Stored, 3)                                                           \
    ATTR(Remorque2Pays_ID, String, Stored, 3)                                                           \
    ATTR(Remorque3Pays_ID, String, Stored, 3)                                                           \
    ATTR(MDExpediteurPays_ID, String, Stored, 3)                                                        \
    ATTR(MDChargementPays_ID, String, Stored, 3)                                                        \
    ATTR(MDDestinatairePays_ID, String, Stored, 3)                                                      \
    ATTR(DatePremiereMiseEnCirculation_Value, Date, Stored, 0)                                          \
    ATTR(DateProchaineControleTechnique_Value, Date, Stored, 0)                                         \
    ATTR(IdentifiantTXT, String, Derived, 0)                                                            \
    ATTR(PoidsEnsemble, String, Stored, 0)                                                              \
    ATTR(DateControleRemorque1, String, Stored, 0)                                                      \
    ATTR(DateControleRemorque1_Value, Date, Stored, 0)                                                  \
    ATTR(DateControleRemorque2, String, Stored, 0)                                                      \
    ATTR(DateControleRemorque2_Value, Date, Stored, 0)                                                  \
    ATTR(DateControleRemorque3, String, Stored, 0)                                                      \
    ATTR(DateControleRemorque3_Value, Date, Stored, 0)                                                  \
    ATTR(TypeActivite, Integer, Stored, 0)                                                              \
    ATTR(ModeFonctionnement, Integer, Stored, 0)                                                        \
    ATTR(NbPersonnesOuNatureMarchandise, String, Stored, 2000)                                          \
    ATTR(TypeRemorque_String, String, Derived, 0)                                                       \
    ROLE(rControle, TControle, Single, rVehicule, None)                                                 \
    ROLE(rSemaine, TRapportActiviteVehiculeSemaine, Many, rVehicule, TransientAssociation | NotEmbedded)

// The controlable for a vehicle. It inherits readings and modifications and adds its own weekly
// report rows, but has no infringements. The starting values matter when a vehicle is tested for
// being filled in: an untouched check result is the text "NCT" and not an empty string, and an
// untouched MDModeTransport or TypeRemorque is -1 and not 0.
class TVehicule : public TControlable {
    // TypeActivite and ModeFonctionnement are Stored here and once more in TEntreprise. They are
    // separate values, so a change on the company does not reach its vehicles. TypeRemorque is the
    // stored number and TypeRemorque_String a derived text, so the number is the one to set.
    // rSemaine is a transient association to rows of a Transient class: report data, not part of
    // what is saved.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TVehicule)
public:
    // Every check result "NCT"; MDModeTransport and TypeRemorque -1.
    void CompleteCreate() override;
    // The kind that decides, when a vehicle-unit file is read, that its identity is built as a
    // vehicle and not as a driver.
    TTypeProprietaire TypeProprietaire() const override { return tpVehicule; }
};

// A company card is a controlable with few data of its own. DateArchivage (Date) and
// DateTimeArchivage (DateTime) are both Stored, so neither follows the other and both have to be
// set together. The string in the CLASS line uses DateArchivage: a card with only
// DateTimeArchivage filled would lack its date there. A control may have several cards, as its
// rCarteEntreprise is a Many role.
#define KARVELON_MODEL_TCarteEntreprise(CLASS, ATTR, ROLE)                                              \
    CLASS(TCarteEntreprise, TControlable, "CarteEntreprise", Persistent, "{Nom} - {DateArchivage}")     \
    ATTR(Nom, String, Stored, 0)                                                                        \
    ATTR(NumeroCarte, String, Stored, 0)                                                                \
    ATTR(NumeroSerie, String, Stored, 0)                                                                \
    ATTR(DateArchivage, Date, Stored, 0)                                                                \
    ATTR(DateTimeArchivage, DateTime, Stored, 0)                                                        \
    ROLE(rControle, TControle, Single, rCarteEntreprise, None)

// Through TControlable it also has readings, modifications and a link, so code that goes from a
// reading to its owner can end at a company card and not just at a driver or a vehicle. It
// declares no CompleteCreate, so creation runs the inherited one.
class TCarteEntreprise : public TControlable {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TCarteEntreprise)
public:
    // Without this override the card would answer the base class's tpInconnu.
    TTypeProprietaire TypeProprietaire() const override { return tpEntreprise; }
};

// ---- the control ----

#define KARVELON_MODEL_TControle(CLASS, ATTR, ROLE)                                                     \
    CLASS(TControle, TRootControle, "Controle", Persistent, "{ChaineDefaut}")                           \
    ATTR(ControleDate, DateTime, StoredNullable, 0)                                                     \
    ATTR(NomFichier, String, Stored, 0)                                                                 \
    ATTR(calcConducteurNb, Integer, Derived, 0)                                                         \
    ATTR(calcVehiculeNb, Integer, Derived, 0)                                                           \
    ATTR(LieuDepartement_Intitule, String, Stored, 0)                                                   \
    ATTR(LieuDepartement_Code, String, Stored, 0)                                                       \
    ATTR(LieuVoie, String, Stored, 0)                                                                   \
    ATTR(LieuDescription, String, Stored, 2000)                                                         \
    ATTR(InfractionCalculOk, Boolean, Derived, 0)                                                       \
    ATTR(Controleur_Civilite, String, Stored, 0)                                                        \
    ATTR(Controleur_Nom, String, Stored, 0)                                                             \
    ATTR(Controleur_Prenom, String, Stored, 0)                                                          \
    ATTR(Controleur_FonctionOuGrade, String, Stored, 0)                                                 \
    ATTR(Controleur_Identification, String, Stored, 0)                                                  \
    ATTR(LieuAire_Code, String, Stored, 0)                                                              \
    ATTR(Calc_NomFichierControle, String, Derived, 0)                                                   \
    ATTR(Calc_TypeDeControle_RouE, String, Derived, 0)                                                  \
    ATTR(LieuType, Integer, Stored, 0)                                                                  \
    ATTR(Calc_Departement, String, Derived, 2)                                                          \
    ATTR(LieuTypeVoie, String, Stored, 0)                                                               \
    ATTR(LieuAire_Intitule, String, Stored, 0)                                                          \
    ATTR(LieuAire_TypeLieu, String, Stored, 0)                                                          \
    ATTR(LieuCommune_Intitule, String, Stored, 0)                                                       \
    ATTR(LieuCommune_CodePostal, String, Stored, 0)                                                     \
    ATTR(Immatriculation, String, Stored, 0)                                                            \
    ATTR(ChaineDefaut, String, Derived, 0)                                                              \
    ATTR(DebutPeriodeControle, DateTime, Stored, 0)                                                     \
    ATTR(Visu_DateAffichage, DateTime, Stored, 0)                                                       \
    ATTR(Visu_OngletActivite, Integer, Stored, 0)                                                       \
    ATTR(Ed_HeureTxt, String, Derived, 0)                                                               \
    ATTR(Ed_DateTxt, String, Derived, 0)                                                                \
    ATTR(Location, Boolean, Stored, 0)                                                                  \
    ATTR(LocationType, Integer, Stored, 0)                                                              \
    ATTR(TransportExceptionnel, Boolean, Stored, 0)                                                     \
    ATTR(Demenagement, Boolean, Stored, 0)                                                              \
    ATTR(AnimauxVivants, Boolean, Stored, 0)                                                            \
    ATTR(MatieresDangeureuses, Boolean, Stored, 0)                                                      \
    ATTR(BoisBrut, Boolean, Stored, 0)                                                                  \
    ATTR(Conteneur, Boolean, Stored, 0)                                                                 \
    ATTR(ServiceType, Integer, Stored, 0)                                                               \
    ATTR(TransportType, Integer, Stored, 0)                                                             \
    ATTR(Cabotage, Boolean, Stored, 0)                                                                  \
    ATTR(Pesee, Boolean, Stored, 0)                                                                     \
    ATTR(CT3Mois, Boolean, Stored, 0)                                                                   \
    ATTR(DenreesPerissables, Boolean, Stored, 0)                                                        \
    ATTR(TransportCombine, Boolean, Stored, 0)                                                          \
    ATTR(IDFuseauHoraire, Integer, Stored, 0)                                                           \
    ATTR(ObservationBulletinControle, String, Stored, 1000)                                             \
    ATTR(LieuTXT, String, Derived, 0)                                                                   \
    ATTR(LieuDepartementTXT, String, Derived, 0)                                                        \
    ATTR(AVide, Boolean, Stored, 0)                                                                     \
    ATTR(NumeroBDC, String, Stored, 32)                                                                 \
    ATTR(NbJourAnalyses, Integer, Derived, 0)                                                           \
    ATTR(TypeTachygraphe, Integer, Stored, 0)                                                           \
    ATTR(FinPeriodeControle, DateTime, Stored, 0)                                                       \
    ATTR(FCOS, Boolean, Stored, 0)                                                                      \
    ATTR(FIMO, Boolean, Stored, 0)                                                                      \
    ATTR(NumeroAKT, String, Stored, 10)                                                                 \
    ATTR(OccasionnelRegulier, Integer, Stored, 0)                                                       \
    ATTR(AnnexeCT, Boolean, Derived, 0)                                                                 \
    ATTR(FinPeriodeControleCalc, DateTime, Derived, 0)                                                  \
    ATTR(Lang_E, String, Stored, 0)                                                                     \
    ATTR(Lang_R, String, Stored, 0)                                                                     \
    ATTR(Notes, String, Stored, 2000)                                                                   \
    ATTR(Controleur_CarteNumero, String, Stored, 0)                                                     \
    ATTR(Controleur_Matricule, String, Stored, 0)                                                       \
    ATTR(BGCh1, String, DerivedPersistent, 0)                                                           \
    ATTR(BGCh2, String, DerivedPersistent, 0)                                                           \
    ATTR(TransportDocument, Boolean, Stored, 0)                                                         \
    ATTR(NbJourActivitesCalc, Integer, Derived, 0)                                                      \
    ATTR(ModeZIP, Boolean, Stored, 0)                                                                   \
    ATTR(ExportCTRLEntrepriseDejaFait, Boolean, Stored, 0)                                              \
    ATTR(EndDateCTRLEntreprise, DateTime, Stored, 0)                                                    \
    ATTR(StartDateCTRLEntreprise, DateTime, Stored, 0)                                                  \
    ATTR(FinPeriodeControleCalcEdition, DateTime, Derived, 0)                                           \
    ATTR(Calc_TypeDeControle_isRoute, Boolean, Derived, 0)                                              \
    ATTR(PeriodeChanged, Boolean, Stored, 0)                                                            \
    ATTR(nbjouractivites, Integer, Stored, 0)                                                           \
    ATTR(Resume, String, Derived, 0)                                                                    \
    ATTR(TextControlePeriode, String, Derived, 0)                                                       \
    ATTR(StartTextControlePeriode, String, Transient, 0)                                                \
    ATTR(AvecLectureDisque, Boolean, Derived, 0)                                                        \
    ATTR(AvecArchiveConducteur, Boolean, Derived, 0)                                                    \
    ATTR(AvecArchiveVehicule, Boolean, Derived, 0)                                                      \
    ATTR(MarqueurVitesseControle, Integer, Stored, 0)                                                   \
    ATTR(calcConducteurNb_WithoutEntreprise, Integer, Derived, 0)                                       \
    ATTR(Calc_NomFichierControleSET, String, Derived, 0)                                                \
    ATTR(Version, Integer, Transient, 0)                                                                \
    ATTR(ControleDateToStr, String, Derived, 0)                                                         \
    ATTR(RapportAvecGraphique, Boolean, Transient, 0)                                                   \
    ATTR(Default_Conducteur_Reglementation, String, Stored, 4)                                          \
    ATTR(Default_Vehicule_MarchandiseDangereuse, Boolean, Stored, 0)                                    \
    ATTR(HeureFinControle, Time, Stored, 0)                                                             \
    ATTR(Ed_HeureFinControleTxt, String, Derived, 0)                                                    \
    ATTR(NatureDeplacement_String, String, Derived, 0)                                                  \
    ATTR(TypeTachygraphe_String, String, Derived, 0)                                                    \
    ATTR(CreationVersion, String, Stored, 0)                                                            \
    ATTR(CreationDate, DateTime, Stored, 0)                                                             \
    ATTR(MiseAJourVersion, String, Stored, 0)                                                           \
    ATTR(MiseAJourDate, DateTime, Stored, 0)                                                            \
    ATTR(RecapInf_Retenues_NbTotal, Integer, Derived, 0)                                                \
    ATTR(RecapInf_Retenues_NbGraviteIM, Integer, Derived, 0)                                            \
    ATTR(RecapInf_Retenues_NbGraviteIG, Integer, Derived, 0)                                            \
    ATTR(RecapInf_Retenues_NbGraviteITG, Integer, Derived, 0)                                           \
    ATTR(RecapInf_NonRetenues_NbGraviteIM, Integer, Derived, 0)                                         \
    ATTR(RecapInf_NonRetenues_NbGraviteIG, Integer, Derived, 0)                                         \
    ATTR(RecapInf_NonRetenues_NbGraviteITG, Integer, Derived, 0)                                        \
    ATTR(RecapInf_NonRetenues_NbTotal, Integer, Derived, 0)                                             \
    ROLE(rEntreprise, TEntreprise, Single, rControle, Required)                                         \
    ROLE(rConducteur, TConducteur, Many, rControle, NotEmbedded)                                        \
    ROLE(rVehicule, TVehicule, Many, rControle, NotEmbedded)                                            \
    ROLE(rRecapInfraction, TRecapInfraction, Many, rControle, NotEmbedded)                              \
    ROLE(rMultiControleurInfo, TMultiControleurInfo, Many, rControle, NotEmbedded)                      \
    ROLE(rSourceControleEntreprise, TSourceCTRLEntreprise, Many, rControle, NotEmbedded)                \
    ROLE(rCarteEntreprise, TCarteEntreprise, Many, rControle, NotEmbedded)                              \
    ROLE(rRecapInfractionEU, TRecapInfractionEU, Single, rControle, TransientAssociation | NotEmbedded)  \
    ROLE(rRecapInfractionFlagNotOk, TRecapInfractionFlagNotOk, Many, rControle, NotEmbedded)            \
    ROLE(rConducteurPrincipal, TConducteur, Single, rControleFromConducteurPrincipal, None)

// A control in an office or a company (place type 0 or 1), whose period ends the day after its
// last day.
bool EstControleEntreprise(std::int32_t lieuType);

// The root of what one control gathers. It has no role to readings: they are reached through its
// drivers, vehicles and company cards. The Find methods are const but return non-const pointers,
// so the caller can change what it finds in place; the object stays the model's, and the caller
// must not delete it. The two lookups by idOption7 answer nullptr when there is no match, which
// IsImageDisqueLiee relies on.
class TControle : public TRootControle {
    // rEntreprise is the one Required role, and TEntreprise requires its control in turn, so the
    // two exist as a pair, while the Many roles can be empty. ControleDate is StoredNullable: no
    // date differs from the date 0. Watch the near twins: nbjouractivites is Stored but
    // NbJourActivitesCalc is Derived, and FinPeriodeControle is Stored but FinPeriodeControleCalc
    // is Derived. The eight RecapInf_ totals are Derived as well, so they are read and not set.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TControle)
public:
    // Control date and period end now, period start from the session's place type, and the
    // display and transport defaults.
    void CompleteCreate() override;

    // The first driver whose card number agrees with numeroCarte on their first 14 characters.
    TConducteur* FindConducteur(std::string_view pays, std::string_view numeroCarte) const;
    // The first vehicle whose registration is immat once "_" and blanks are left out, without
    // regard to case.
    TVehicule* FindVehicule(std::string_view pays, std::string_view immat) const;
    // Takes no country, so it cannot tell apart two vehicles that carry the same registration in
    // different countries.
    TVehicule* FindVehiculeByImmatriculation(std::string_view immatriculation) const;
    // Gives nullptr when no driver has the number. IsImageDisqueLiee asks this method first and
    // FindVehiculeByIdOption7 only after a nullptr, so a driver takes precedence over a vehicle
    // with the same number. It calls both for numbers above 0 only, since 0 is also what a file
    // without a number carries and would not single out a holder.
    TConducteur* FindConducteurByIdOption7(std::int32_t idOption7) const;
    // Looks among the vehicles alone. A number is thus looked up separately for each kind of
    // holder, and the caller decides which kind it tries first.
    TVehicule* FindVehiculeByIdOption7(std::int32_t idOption7) const;
    // A driver with that name, one of the given first names among its own (without regard to
    // case) and that birth date (to the millisecond).
    TConducteur* FindConducteurByNomPrenomDatenaissance(std::string_view nom, std::string_view prenom,
                                                         TDateTime dateNaissance) const;

private:
    std::string NomFichierPartieNom(bool numbered) const;
    std::string NomFichierInitialesEtDate() const;
    std::int32_t CountInfractions(bool retenues, std::int32_t gravite) const;
    bool SomeReading(bool drivers, char firstLetter) const;
};

// The data of the controlled company. Licences come in two parallel sets, LicenceCom and
// LicenceInt, each with a number, a copy number and a validation of the copy, and LicenceIntOuComm
// is a derived text beside them. PrelevementDate and PrelevementHeure are text, while the three
// DateMAJGreco members are DateTime and can be compared or calculated with. TypeActivite and
// ModeFonctionnement are stored numbers with a derived _String each, so a new value goes into the
// number. Pays and Pays_ID are both Stored and have to be set together.
#define KARVELON_MODEL_TEntreprise(CLASS, ATTR, ROLE)                                                   \
    CLASS(TEntreprise, TRootControle, "Entreprise", Persistent, "")                                     \
    ATTR(RaisonSociale, String, Stored, 0)                                                              \
    ATTR(NomCondense, String, Stored, 0)                                                                \
    ATTR(NumeroSIREN, String, Stored, 0)                                                                \
    ATTR(CarteNumero, String, Stored, 0)                                                                \
    ATTR(AdresseLigne1, String, Stored, 0)                                                              \
    ATTR(AdresseLigne2, String, Stored, 0)                                                              \
    ATTR(AdresseCPostal, String, Stored, 0)                                                             \
    ATTR(AdresseVille, String, Stored, 0)                                                               \
    ATTR(LicenceComNumero, String, Stored, 0)                                                           \
    ATTR(LicenceComCopieNumero, String, Stored, 0)                                                      \
    ATTR(LicenceComCopieValidation, String, Stored, 0)                                                  \
    ATTR(LicenceIntNumero, String, Stored, 0)                                                           \
    ATTR(LicenceIntCopieNumero, String, Stored, 0)                                                      \
    ATTR(LicenceIntCopieValidation, String, Stored, 0)                                                  \
    ATTR(Observation, String, Stored, 2000)                                                             \
    ATTR(numeroNic, String, Stored, 5)                                                                  \
    ATTR(TypeActivite, Integer, Stored, 0)                                                              \
    ATTR(ModeFonctionnement, Integer, Stored, 0)                                                        \
    ATTR(ContactFonction, String, Stored, 0)                                                            \
    ATTR(ContactNom, String, Stored, 0)                                                                 \
    ATTR(ContactPrenom, String, Stored, 0)                                                              \
    ATTR(ContactTitre, String, Stored, 0)                                                               \
    ATTR(DirigeantFonction, String, Stored, 0)                                                          \
    ATTR(DirigeantNom, String, Stored, 0)                                                               \
    ATTR(DirigeantPrenom, String, Stored, 0)                                                            \
    ATTR(DirigeantTitre, String, Stored, 0)                                                             \
    ATTR(PrelevementDate, String, Stored, 0)                                                            \
    ATTR(PrelevementHeure, String, Stored, 0)                                                           \
    ATTR(Pays, String, Stored, 0)                                                                       \
    ATTR(TVAIntracommunautaire, String, Stored, 0)                                                      \
    ATTR(Departement, String, Derived, 2)                                                               \
    ATTR(DirigeantTelephone, String, Stored, 0)                                                         \
    ATTR(ContactTelephone, String, Stored, 0)                                                           \
    ATTR(RegionBulgare, String, Stored, 0)                                                              \
    ATTR(Pays_ID, String, Stored, 3)                                                                    \
    ATTR(DateMAJGreco, DateTime, Stored, 0)                                                             \
    ATTR(DateMAJGrecoInterieure, DateTime, Stored, 0)                                                   \
    ATTR(DateMAJGrecoCommunautaire, DateTime, Stored, 0)                                                \
    ATTR(ResultatGrecoCommunautaire, String, Stored, 0)                                                 \
    ATTR(ResultatGrecoInterieure, String, Stored, 0)                                                    \
    ATTR(InfoGreco, String, Stored, 0)                                                                  \
    ATTR(DirigeantEmail, String, Stored, 0)                                                             \
    ATTR(ContactEmail, String, Stored, 0)                                                               \
    ATTR(TypeActivite_String, String, Derived, 0)                                                       \
    ATTR(NumerosirenOuIntracommunautaire, String, Derived, 0)                                           \
    ATTR(LicenceIntOuComm, String, Derived, 0)                                                          \
    ATTR(ModeFonctionnement_String, String, Derived, 0)                                                 \
    ROLE(rControle, TControle, Single, rEntreprise, Aggregate | Required)

// One company goes with one control and holds no list of its own; drivers and vehicles belong to
// the control. A new company has -1 in TypeActivite and ModeFonctionnement, so a test for 0 does
// not find a kind that has not been chosen.
class TEntreprise : public TRootControle {
    // The role to the control is Aggregate and Required here, and Required without Aggregate at
    // the control's end. Code that builds a control by hand has to give it a company, and a
    // company cannot stand alone.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TEntreprise)
public:
    // Pays empty, TypeActivite and ModeFonctionnement -1.
    void CompleteCreate() override;
};

// One text per object, and the control takes as many objects as it needs through
// rMultiControleurInfo. They come in addition to the Controleur_ members, which describe a single
// person in the control itself. No attribute gives a rank, so an order exists only as the order of
// the role.
#define KARVELON_MODEL_TMultiControleurInfo(CLASS, ATTR, ROLE)                                          \
    CLASS(TMultiControleurInfo, TRootControle, "MultiControleurInfo", Persistent, "")                   \
    ATTR(Intitule, String, Stored, 0)                                                                   \
    ROLE(rControle, TControle, Single, rMultiControleurInfo, None)

// Data alone, without a creation step or a lookup: whoever creates one sets Intitule and attaches
// it to the control.
class TMultiControleurInfo : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TMultiControleurInfo)
};

// A stored folder text with a stored flag beside it, kept in the control and not in the
// workstation's settings. The flag belongs to its own folder, so two sources of one control can
// differ in it. At the control's end the role is called rSourceControleEntreprise, spelled unlike
// this class, and its accessor follows the role's name.
#define KARVELON_MODEL_TSourceCTRLEntreprise(CLASS, ATTR, ROLE)                                         \
    CLASS(TSourceCTRLEntreprise, TRootControle, "SourceCTRLEntreprise", Persistent, "")                 \
    ATTR(Repertoire, String, Stored, 0)                                                                 \
    ATTR(Recursif, Boolean, Stored, 0)                                                                  \
    ROLE(rControle, TControle, Single, rSourceControleEntreprise, None)

// Keeps the text as it is given: nothing here checks that the folder exists, so code that uses it
// has to cope with one that is gone.
class TSourceCTRLEntreprise : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TSourceCTRLEntreprise)
};

// ---- stored readings ----

// Deleting a reading deletes its sub-readings and its time shifts. DateLecture: the card's
// download date (UTC) it was decoded with at its import; 0 (files written before it) for none.
#define KARVELON_MODEL_TLecture(CLASS, ATTR, ROLE)                                                      \
    CLASS(TLecture, TRootControle, "Lecture", Persistent, "{ChaineDefaut}")                             \
    ATTR(Intitule, String, Stored, 0)                                                                   \
    ATTR(activityStartDate, DateTime, Stored, 0)                                                        \
    ATTR(activityEndDate, DateTime, Stored, 0)                                                          \
    ATTR(activityDays, Integer, Derived, 0)                                                             \
    ATTR(DataBinary, String, Stored, 1000000)                                                           \
    ATTR(TypeTXT, String, Derived, 0)                                                                   \
    ATTR(activityStartDateLocal, DateTime, Derived, 0)                                                  \
    ATTR(activityEndDateLocal, DateTime, Derived, 0)                                                    \
    ATTR(ChaineDefaut, String, Derived, 0)                                                              \
    ATTR(SourceType, String, Stored, 2)                                                                 \
    ATTR(signature, String, Stored, 4000)                                                               \
    ATTR(signatureCalc, String, Derived, 4000)                                                          \
    ATTR(FileName, String, Stored, 0)                                                                   \
    ATTR(EtatLecture, Integer, Derived, 0)                                                              \
    ATTR(IgnoreArchive, Boolean, Transient, 0)                                                          \
    ATTR(CommentDriver, String, Stored, 0)                                                              \
    ATTR(CommentController, String, Stored, 0)                                                          \
    ATTR(LanguageChanged, Integer, Transient, 0)                                                        \
    ATTR(DateLecture, DateTime, Stored, 0)                                                              \
    ROLE(rConducteur, TControlable, Single, rLecture, None)                                             \
    ROLE(rPreModifyActivity, TPreModifyActivity, Many, rLecture, Cascade | NotEmbedded)                 \
    ROLE(rControlable_X, TControlable, Single, rLectureCourante, TransientAssociation)                   \
    ROLE(rSousLecture, TSousLecture, Many, rLecture, Cascade | NotEmbedded)

// A reading as it is stored: the source bytes in DataBinary, with SourceType telling how to decode
// them. ConvertData turns them into an engine reading when one is needed, so a control can be
// analysed without the file it was imported from. SourceType and DataBinary therefore belong
// together: EstSourceBinaire sends the six 1B codes to the binary source, and another code makes
// the same bytes be read as XML.
class TLecture : public TRootControle {
    // In spite of its name, rConducteur leads to a TControlable, so the owner may be a vehicle or
    // a company card; ask its TypeProprietaire before going down to a subclass. FileName has to be
    // the file part alone: IsImageDisqueLiee compares it, case included, with the last part of the
    // metadata's path, and a full path would not match. activityStartDate and activityEndDate are
    // Stored, while their Local forms are Derived and so cannot drift from them.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TLecture)
public:
    // Has the signature of the virtual that TControle and TEntreprise override, so it overrides it
    // too: for a reading the creation step does nothing, and the inherited version is not run.
    void CompleteCreate() {}
    // Fills the engine reading (may be nullptr) from the stored data: a 1B download through the
    // analysis component's 1B file source, else an XML source document. Never throws; a failure
    // leaves the reading as far as it was filled.
    virtual void ConvertData(const std::string& dataBinary, TzemLecture* lecture, TzemAnalyse* analyse);
    // True for the six source codes of 1B downloads.
    static bool EstSourceBinaire(std::string_view sourceType);
};

// A period with the offset that belongs to it. DateOffset is a DateTime used as a length, counted
// in days: one hour is 1/24, about 0.0417, and half a day is 0.5. The bounds are GMT, so local
// values have to be converted before they are compared with them.
#define KARVELON_MODEL_TSousLecture(CLASS, ATTR, ROLE)                                                  \
    CLASS(TSousLecture, TRootControle, "SousLecture", Persistent, "")                                   \
    ATTR(DateOffset, DateTime, Stored, 0)                                                               \
    ATTR(StartDateGMT, DateTime, Stored, 0)                                                             \
    ATTR(EndDateGMT, DateTime, Stored, 0)                                                               \
    ROLE(rLecture, TLecture, Single, rSousLecture, None)

// A reading can have several of these. Nothing in the declaration orders them or keeps their
// periods from overlapping, so code that walks through them cannot count on either.
class TSousLecture : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TSousLecture)
};

// A period with a shift given as three whole numbers, where TSousLecture uses one DateTime. A
// shift of one day, two hours and thirty minutes is 1, 2 and 30 here; as a DateTime it would be 1
// + 2/24 + 30/1440, about 1.1042. Code that moves a shift from one class to the other has to
// convert it.
#define KARVELON_MODEL_TPreModifyActivity(CLASS, ATTR, ROLE)                                            \
    CLASS(TPreModifyActivity, TRootControle, "PreModifyActivity", Persistent, "")                       \
    ATTR(StartDateGMT, DateTime, Stored, 0)                                                             \
    ATTR(EndDateGMT, DateTime, Stored, 0)                                                               \
    ATTR(DecalageJour, Integer, Stored, 0)                                                              \
    ATTR(DecalageHeure, Integer, Stored, 0)                                                             \
    ATTR(DecalageMinute, Integer, Stored, 0)                                                            \
    ROLE(rLecture, TLecture, Single, rPreModifyActivity, None)

// Attached to one reading and not to its owner, so it concerns that reading's period and not the
// owner's other readings.
class TPreModifyActivity : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TPreModifyActivity)
};

// ---- activity modifications ----

#define KARVELON_MODEL_TModifActivite(CLASS, ATTR, ROLE)                                                \
    CLASS(TModifActivite, TRootControle, "ModifActivite", Persistent, "")                               \
    ATTR(TypeModif, String, Stored, 1)                                                                  \
    ATTR(ValueDate, DateTime, Stored, 0)                                                                \
    ATTR(ValueString, String, Stored, 16)                                                               \
    ATTR(ID, Integer, Stored, 0)                                                                        \
    ATTR(ValueBoolean, Boolean, Stored, 0)                                                              \
    ATTR(IndexMerge, Integer, Stored, 0)                                                                \
    ATTR(ValueInteger, Integer, Derived, 0)                                                             \
    ATTR(ModifAnnul, Boolean, Stored, 0)                                                                \
    ROLE(rControlable, TControlable, Single, rModifActivite, None)

// One change with its value in typed members: ValueDate, ValueString and ValueBoolean are Stored
// side by side, so one object can carry a value in each, and TypeModif goes with them as the kind.
// ValueInteger is Derived and cannot be set; an integer has to come in through a stored member.
// ModifAnnul is a flag on the change, so a change can be marked and still remain in the list.
class TModifActivite : public TRootControle {
    // A controlable keeps its changes in four places: the text ModifActiviteTXT and the lists
    // rModifActivite, rModifActiviteTXTUtilisateur and rModifActiviteNew. They are separate
    // members, and the declarations do not make one follow another. Code that adds, copies or
    // clears changes has to decide about each of the four.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TModifActivite)
};

// A piece of modification text with its author, its date and a position. Chaine and Position are
// Stored next to each other, and nothing in the declaration adjusts Position when other entries
// are added or removed.
#define KARVELON_MODEL_TModifActiviteTXTUtilisateur(CLASS, ATTR, ROLE)                                  \
    CLASS(TModifActiviteTXTUtilisateur, TRootControle, "ModifActiviteTXTUtilisateur", Persistent, "")   \
    ATTR(DateChangementUtilisateur, DateTime, Stored, 0)                                                \
    ATTR(Utilisateur, String, Stored, 0)                                                                \
    ATTR(Chaine, String, Stored, 0)                                                                     \
    ATTR(Position, Integer, Stored, 0)                                                                  \
    ROLE(rControlable, TControlable, Single, rModifActiviteTXTUtilisateur, None)

// Unlike TModifActiviteNew it has no derived member, so what is shown of it comes straight from
// what was stored.
class TModifActiviteTXTUtilisateur : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TModifActiviteTXTUtilisateur)
};

// A change together with the event as it was before. The EventAvant_ members are stored copies of
// that event and not a role to it, so they stay readable when the readings are analysed again and
// the engine's objects are replaced. Modif and DateModification_Str are Derived. So is TypeModif,
// unlike the attribute of the same name in TModifActivite, which is Stored: code written for one
// class cannot set it in the other.
#define KARVELON_MODEL_TModifActiviteNew(CLASS, ATTR, ROLE)                                             \
    CLASS(TModifActiviteNew, TRootControle, "ModifActiviteNew", Persistent, "")                         \
    ATTR(Utilisateur, String, Stored, 0)                                                                \
    ATTR(DateModification, DateTime, Stored, 0)                                                         \
    ATTR(EventAvant_StartDateGMT, DateTime, Stored, 0)                                                  \
    ATTR(EventAvant_EndDateGMT, DateTime, Stored, 0)                                                    \
    ATTR(EventAvant_TypeActivite, String, Stored, 0)                                                    \
    ATTR(chaineModifTXT, String, Stored, 0)                                                             \
    ATTR(EventAvant_HorsChampsType, String, Stored, 0)                                                  \
    ATTR(EventAvant_ReposType, String, Stored, 0)                                                       \
    ATTR(EventAvant_ReposLieu, String, Stored, 0)                                                       \
    ATTR(EventAvant_ReposEquipage, String, Stored, 0)                                                   \
    ATTR(EventAvant_Equipage, Boolean, Stored, 0)                                                       \
    ATTR(EventAvant_ReposModifManuelle, String, Stored, 0)                                              \
    ATTR(Modif, String, Derived, 0)                                                                     \
    ATTR(TypeModif, String, Derived, 0)                                                                 \
    ATTR(DateModification_Str, String, Derived, 0)                                                      \
    ROLE(rControlable, TControlable, Single, rModifActiviteNew, None)

// Its description needs the link of the controlable, which lies outside the model, so it is worked
// out again at each read. A change that is not attached to a controlable has no link to ask.
class TModifActiviteNew : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TModifActiviteNew)
private:
    // The description of the change by the controlable's link: its kind, or its text.
    std::string Description(bool kind);
};

// ---- infringements and their summaries ----

#define KARVELON_MODEL_TInfraction(CLASS, ATTR, ROLE)                                                   \
    CLASS(TInfraction, TRootControle, "Infraction", Persistent, "")                                     \
    ATTR(Intitule, String, Stored, 0)                                                                   \
    ATTR(FlagOk, Boolean, Stored, 0)                                                                    \
    ATTR(Debut, DateTime, Stored, 0)                                                                    \
    ATTR(Fin, DateTime, Stored, 0)                                                                      \
    ATTR(Duree, String, Stored, 0)                                                                      \
    ATTR(Norme, String, Stored, 0)                                                                      \
    ATTR(Point, Integer, Stored, 0)                                                                     \
    ATTR(Objet, String, Stored, 2000)                                                                   \
    ATTR(Commentaire, String, Stored, 2000)                                                             \
    ATTR(InfractionTypeCode, Integer, Stored, 0)                                                        \
    ATTR(FinLocal, DateTime, DerivedWritable, 0)                                                        \
    ATTR(DebutLocal, DateTime, DerivedWritable, 0)                                                      \
    ATTR(NATINF, String, Stored, 0)                                                                     \
    ATTR(Automatique, Boolean, Stored, 0)                                                               \
    ATTR(DebutRepos, DateTime, Stored, 0)                                                               \
    ATTR(FinRepos, DateTime, Stored, 0)                                                                 \
    ATTR(DebutReposLocal, DateTime, DerivedWritable, 0)                                                 \
    ATTR(FinReposLocal, DateTime, DerivedWritable, 0)                                                   \
    ATTR(CinquiemeClasse, Boolean, Stored, 0)                                                           \
    ATTR(NombreConduite, Integer, Stored, 0)                                                            \
    ATTR(Ecart, String, Derived, 0)                                                                     \
    ATTR(NormeVal, DateTime, Stored, 0)                                                                 \
    ATTR(DureeVal, DateTime, Stored, 0)                                                                 \
    ATTR(TypeData, Integer, Stored, 0)                                                                  \
    ATTR(CodeInf_EU, String, Stored, 0)                                                                 \
    ATTR(Gravite, String, Stored, 0)                                                                    \
    ATTR(CodeInfractionInterne, Integer, Stored, 0)                                                     \
    ATTR(ImageGraph, BlobImageBMP, Derived, 0)                                                          \
    ATTR(Montant, Integer, Stored, 0)                                                                   \
    ATTR(DureeReposStr, String, Derived, 0)                                                             \
    ATTR(MontantIfAmendeRetenue, Integer, Derived, 0)                                                   \
    ROLE(rConducteur, TConducteur, Single, rInfraction, None)

// One infringement of a driver. Debut, Fin, DebutRepos and FinRepos are the stored instants; their
// Local forms are DerivedWritable, so a local time can be entered although one value per instant
// is saved. Duree and Norme are texts, with DureeVal and NormeVal beside them as DateTime for
// calculation: a length of 4 h 30 is 4.5/24, that is 0.1875. Text and value are both Stored, so
// they have to be set together.
class TInfraction : public TRootControle {
    // FlagOk belongs to the single infringement, so changing it does not remove the object from
    // the driver's list. Montant is Stored and MontantIfAmendeRetenue Derived. ImageGraph is
    // Derived as well, so the picture is not saved with the control. The code is spelled
    // CodeInf_EU here and in TRecapInfractionConducteur but CodeInf_Eu in the two summaries of the
    // control, which gives accessors that differ in one letter's case.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TInfraction)
};

// A summary line of the control. Consignation is StoredNullable, so "no amount" and an amount of 0
// are different values and have to be tested apart. ProcesVerbal and AmendeForfaitaire are
// DerivedWritable: they can be set like flags but have no storage of their own, so what is saved
// of them has to be in stored members. NombreTemp is Stored in spite of its name and goes into the
// control file. Ed_Consignation and Ed_NATINF are derived texts and are not set.
#define KARVELON_MODEL_TRecapInfraction(CLASS, ATTR, ROLE)                                              \
    CLASS(TRecapInfraction, TRootControle, "RecapInfraction", Persistent, "")                           \
    ATTR(NATINF, String, Stored, 0)                                                                     \
    ATTR(Nombre, Integer, Stored, 0)                                                                    \
    ATTR(AVerifier, Boolean, Stored, 0)                                                                 \
    ATTR(NombreTemp, Integer, Stored, 0)                                                                \
    ATTR(Consignation, Currency, StoredNullable, 0)                                                     \
    ATTR(ProcesVerbal, Boolean, DerivedWritable, 0)                                                     \
    ATTR(AmendeForfaitaire, Boolean, DerivedWritable, 0)                                                \
    ATTR(Immobilisation, Boolean, Stored, 0)                                                            \
    ATTR(Nature, String, Stored, 0)                                                                     \
    ATTR(PVouAF, String, Stored, 0)                                                                     \
    ATTR(Ed_Consignation, String, Derived, 0)                                                           \
    ATTR(Ed_NATINF, String, Derived, 32)                                                                \
    ATTR(NatureEx, String, Stored, 2000)                                                                \
    ATTR(NumeroFeuillet, String, Stored, 0)                                                             \
    ATTR(CodeInf_Eu, String, Stored, 0)                                                                 \
    ATTR(Gravite, String, Stored, 0)                                                                    \
    ATTR(Montant, Integer, Stored, 0)                                                                   \
    ROLE(rControle, TControle, Single, rRecapInfraction, None)

// Has no role to the infringements it sums up or to a driver. Nombre and Montant are stored
// numbers, so after a change to an infringement they stay as they were until the summary is made
// again.
class TRecapInfraction : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRecapInfraction)
};

// The same seventeen attributes as TRecapInfraction, with the same types and storage kinds but in
// another order, and no shared base class that holds them. A change to one list has to be made by
// hand in the other. Since the order differs, a member index taken from one class must not be used
// on the other; go by name.
#define KARVELON_MODEL_TRecapInfractionFlagNotOk(CLASS, ATTR, ROLE)                                     \
    CLASS(TRecapInfractionFlagNotOk, TRootControle, "RecapInfractionFlagNotOk", Persistent, "")         \
    ATTR(AmendeForfaitaire, Boolean, DerivedWritable, 0)                                                \
    ATTR(AVerifier, Boolean, Stored, 0)                                                                 \
    ATTR(CodeInf_Eu, String, Stored, 0)                                                                 \
    ATTR(Consignation, Currency, StoredNullable, 0)                                                     \
    ATTR(Ed_Consignation, String, Derived, 0)                                                           \
    ATTR(Ed_NATINF, String, Derived, 32)                                                                \
    ATTR(Gravite, String, Stored, 0)                                                                    \
    ATTR(Immobilisation, Boolean, Stored, 0)                                                            \
    ATTR(NATINF, String, Stored, 0)                                                                     \
    ATTR(Nature, String, Stored, 0)                                                                     \
    ATTR(NatureEx, String, Stored, 2000)                                                                \
    ATTR(PVouAF, String, Stored, 0)                                                                     \
    ATTR(Nombre, Integer, Stored, 0)                                                                    \
    ATTR(NombreTemp, Integer, Stored, 0)                                                                \
    ATTR(NumeroFeuillet, String, Stored, 0)                                                             \
    ATTR(ProcesVerbal, Boolean, DerivedWritable, 0)                                                     \
    ATTR(Montant, Integer, Stored, 0)                                                                   \
    ROLE(rControle, TControle, Single, rRecapInfractionFlagNotOk, None)

// A class and a role of its own keep these lines out of rRecapInfraction, so code that totals that
// list does not count them by accident. Code meant for both has to walk both lists.
class TRecapInfractionFlagNotOk : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRecapInfractionFlagNotOk)
};

// The summary of one driver, in contrast to the two stored summaries of the control. The class is
// Transient, and so are its attributes and its role, so the lines are not part of the control file
// and have to be made again after loading. It has no derived member: the texts, like the numbers,
// are set by whoever builds the line.
#define KARVELON_MODEL_TRecapInfractionConducteur(CLASS, ATTR, ROLE)                                    \
    CLASS(TRecapInfractionConducteur, TRootControle, "RecapInfractionConducteur", Transient, "")        \
    ATTR(Intitule, String, Transient, 0)                                                                \
    ATTR(Nombre, Integer, Transient, 0)                                                                 \
    ATTR(IntituleEx, String, Transient, 2000)                                                           \
    ATTR(NATINF, String, Transient, 0)                                                                  \
    ATTR(CodeInf_EU, String, Transient, 0)                                                              \
    ATTR(Gravite, String, Transient, 0)                                                                 \
    ATTR(Montant, Integer, Transient, 0)                                                                \
    ROLE(rConducteur, TConducteur, Single, rRecapInfractionConducteur, TransientAssociation)

// Lines are attached to the driver without Cascade, so making the summary again is the builder's
// task from the start: old lines have to be removed before new ones are added, or both are there.
class TRecapInfractionConducteur : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRecapInfractionConducteur)
};

// The EU codes of the summary counters in model order: COUNT(ARG, code) stands for the counter
// nb<code>, TEXT(ARG, code) for its text nb<code>_TXT. C1 to C3 and D12, D13 give their counters
// before their texts; every other code its counter and its text.
#define KARVELON_RECAP_EU_LAYOUT(COUNT, TEXT, ARG)                                                      \
    COUNT(ARG, C1) COUNT(ARG, C2) COUNT(ARG, C3) TEXT(ARG, C1) TEXT(ARG, C2) TEXT(ARG, C3)              \
    KARVELON_RECAP_EU_PAIRS_(COUNT, TEXT, ARG, B1, B2, B3, B4, B5, B6, B7, B8, B9, B10, B11, B12)        \
    KARVELON_RECAP_EU_PAIRS_(COUNT, TEXT, ARG, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, D11)             \
    COUNT(ARG, D12) COUNT(ARG, D13) TEXT(ARG, D12) TEXT(ARG, D13)                                       \
    KARVELON_RECAP_EU_PAIRS_(COUNT, TEXT, ARG, D14, D15, D16, D17, D18, D19, D20, D21, D22, D23, D24)    \
    KARVELON_RECAP_EU_PAIRS_(COUNT, TEXT, ARG, E1, E2, E3, F1, H1, H2, H3, H4, H5, H6, H7, H8)           \
    KARVELON_RECAP_EU_PAIRS_(COUNT, TEXT, ARG, H9, H10, H11, H12, H13, H14, H15, H16, H17, H18, H19)     \
    KARVELON_RECAP_EU_PAIRS_(COUNT, TEXT, ARG, I1, I2, I3, I4, I5, I6, I7, I8, I9, J1, J2, K1)           \
    KARVELON_RECAP_EU_PAIRS_(COUNT, TEXT, ARG, K2, K3, K4, L1, L2, L5, L6, L7, L8, TOTAL)

// Puts the counter and its text next to each other, nbB1 and then nbB1_TXT. COUNT and TEXT arrive
// as bare macro names and are expanded here, where each stands before its parenthesis.
#define KARVELON_RECAP_EU_PAIR_(COUNT, TEXT, ARG, code) COUNT(ARG, code) TEXT(ARG, code)
// Feeds a run of codes to the chain below, with the pair as the step. The layout above can name
// this macro although it is defined later, because a macro body is expanded where it is used and
// not where it is written.
#define KARVELON_RECAP_EU_PAIRS_(COUNT, TEXT, ARG, ...) \
    KARVELON_RECAP_EU_FOR_(KARVELON_RECAP_EU_PAIR_, COUNT, TEXT, ARG, __VA_ARGS__)
// Applies M to each of up to twelve codes.
#define KARVELON_RECAP_EU_FOR_(M, C, T, A, ...) \
    __VA_OPT__(KARVELON_RECAP_EU_FOR1_(M, C, T, A, __VA_ARGS__))
// One macro for each position, because the preprocessor does not expand a macro again inside its
// own expansion, so a recursive one would stop after the first code. A step applies M to x and
// passes the rest to the next one; __VA_OPT__ leaves that call out when nothing remains. For the
// codes B1, B2 this step gives M(C, T, A, B1), the next one gives M(C, T, A, B2), and there the
// chain ends.
#define KARVELON_RECAP_EU_FOR1_(M, C, T, A, x, ...) M(C, T, A, x) __VA_OPT__(KARVELON_RECAP_EU_FOR2_(M, C, T, A, __VA_ARGS__))
#define KARVELON_RECAP_EU_FOR2_(M, C, T, A, x, ...) M(C, T, A, x) __VA_OPT__(KARVELON_RECAP_EU_FOR3_(M, C, T, A, __VA_ARGS__))
#define KARVELON_RECAP_EU_FOR3_(M, C, T, A, x, ...) M(C, T, A, x) __VA_OPT__(KARVELON_RECAP_EU_FOR4_(M, C, T, A, __VA_ARGS__))
#define KARVELON_RECAP_EU_FOR4_(M, C, T, A, x, ...) M(C, T, A, x) __VA_OPT__(KARVELON_RECAP_EU_FOR5_(M, C, T, A, __VA_ARGS__))
#define KARVELON_RECAP_EU_FOR5_(M, C, T, A, x, ...) M(C, T, A, x) __VA_OPT__(KARVELON_RECAP_EU_FOR6_(M, C, T, A, __VA_ARGS__))
#define KARVELON_RECAP_EU_FOR6_(M, C, T, A, x, ...) M(C, T, A, x) __VA_OPT__(KARVELON_RECAP_EU_FOR7_(M, C, T, A, __VA_ARGS__))
#define KARVELON_RECAP_EU_FOR7_(M, C, T, A, x, ...) M(C, T, A, x) __VA_OPT__(KARVELON_RECAP_EU_FOR8_(M, C, T, A, __VA_ARGS__))
#define KARVELON_RECAP_EU_FOR8_(M, C, T, A, x, ...) M(C, T, A, x) __VA_OPT__(KARVELON_RECAP_EU_FOR9_(M, C, T, A, __VA_ARGS__))
#define KARVELON_RECAP_EU_FOR9_(M, C, T, A, x, ...) M(C, T, A, x) __VA_OPT__(KARVELON_RECAP_EU_FOR10_(M, C, T, A, __VA_ARGS__))
#define KARVELON_RECAP_EU_FOR10_(M, C, T, A, x, ...) M(C, T, A, x) __VA_OPT__(KARVELON_RECAP_EU_FOR11_(M, C, T, A, __VA_ARGS__))
#define KARVELON_RECAP_EU_FOR11_(M, C, T, A, x, ...) M(C, T, A, x) __VA_OPT__(KARVELON_RECAP_EU_FOR12_(M, C, T, A, __VA_ARGS__))
// The end of the chain takes exactly one code, so a thirteenth code in one run stops the
// compilation with a wrong number of macro arguments instead of being lost. A longer series has to
// be split, as the layout does for H1 to H19, which break after H8.
#define KARVELON_RECAP_EU_FOR12_(M, C, T, A, x) M(C, T, A, x)

// For C1 this is ATTR(nbC1, Integer, Transient, 0). CounterIndex depends on both halves: it puts
// "nb" before the code to find the member, and it refuses a member that is not Integer.
#define KARVELON_RECAP_EU_COUNT_ATTR_(ATTR, code) ATTR(nb##code, Integer, Transient, 0)
// For C1 this declares nbC1_TXT. The .cpp defines its derivation under a name pasted from the same
// parts, so the prefix and the ending have to be changed in both places together.
#define KARVELON_RECAP_EU_TEXT_ATTR_(ATTR, code) ATTR(nb##code##_TXT, String, Derived, 0)

// The layout is expanded here with ATTR as its extra argument: ATTR is a parameter of this macro,
// and the two helper macros could not see it otherwise. The attributes start with nbC1, nbC2,
// nbC3, nbC1_TXT, nbC2_TXT, nbC3_TXT, nbB1, nbB1_TXT. There are two roles because a summary can
// belong to a driver or to the control as a whole, and neither is Required.
#define KARVELON_MODEL_TRecapInfractionEU(CLASS, ATTR, ROLE)                                            \
    CLASS(TRecapInfractionEU, TRootControle, "RecapInfractionEU", Transient, "")                        \
    KARVELON_RECAP_EU_LAYOUT(KARVELON_RECAP_EU_COUNT_ATTR_, KARVELON_RECAP_EU_TEXT_ATTR_, ATTR)         \
    ROLE(rConducteur, TConducteur, Single, rRecapInfractionEU, TransientAssociation)                    \
    ROLE(rControle, TControle, Single, rRecapInfractionEU, TransientAssociation)

// A row of counters, one per EU code, that can be reached in two ways: by accessors such as
// GetnbB3 when the code is known at compile time, and by GetCounter and SetCounter when it comes
// as text. A code added to the layout brings its attribute, its text, its derivation and its entry
// in Codes() with it. TOTAL is a counter like the others: setting another code leaves it as it is,
// so the total is kept by the one who counts.
class TRecapInfractionEU : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRecapInfractionEU)
public:
    // The 84 codes in counting order: C1-C3, B1-B12, D1-D24, E1-E3, F1, H1-H19, I1-I9, J1, J2,
    // K1-K4, L1, L2, L5-L8, then TOTAL.
    static const std::vector<std::string>& Codes();
    // The counter of a code, named without regard to case; EModelError for a code without one.
    std::int32_t GetCounter(std::string_view code) const;
    // Replaces the count and does not add to it, so counting one more means reading the counter
    // first. A code without a counter throws EModelError here as in GetCounter, and nothing is
    // changed.
    void SetCounter(std::string_view code, std::int32_t value);

private:
    // Gives the member's index in the class and not the place in Codes(). The two differ because
    // texts stand among the counters: B1 is fourth in Codes(), but nbB1 is the seventh attribute
    // of the list.
    int CounterIndex(std::string_view code) const;
};

// ---- report rows (transient) ----

// The week key of a day's rows: the day number of the Monday on or before the date, divided by 7.
std::int32_t CleSemaine(TDateTime date);

// One day of a driver's report. Transient members are the values the report's builder sets;
// Derived ones follow from them, the TXT_ members as text for display. Lengths such as Conduite
// and Travail are DateTime values in days, so 9 hours is 9/24 = 0.375. TXT_Service has no value of
// the same name, so it has to come from other members. NumeroSemaine is Derived here but set from
// outside in the week.
#define KARVELON_MODEL_TRapportActiviteJour(CLASS, ATTR, ROLE)                                          \
    CLASS(TRapportActiviteJour, TRootControle, "RapportActiviteJour", Transient, "")                    \
    ATTR(DD, DateTime, Transient, 0)                                                                    \
    ATTR(Conduite, DateTime, Transient, 0)                                                              \
    ATTR(Travail, DateTime, Transient, 0)                                                               \
    ATTR(Dispo, DateTime, Transient, 0)                                                                 \
    ATTR(RJ, DateTime, Transient, 0)                                                                    \
    ATTR(TXT_DateDebut, String, Derived, 0)                                                             \
    ATTR(TXT_HeureDebut, String, Derived, 0)                                                            \
    ATTR(TXT_HeureFin, String, Derived, 0)                                                              \
    ATTR(TXT_Travail, String, Derived, 0)                                                               \
    ATTR(TXT_Dispo, String, Derived, 0)                                                                 \
    ATTR(TXT_Conduite, String, Derived, 0)                                                              \
    ATTR(TXT_Amplitude, String, Derived, 0)                                                             \
    ATTR(TXT_Service, String, Derived, 0)                                                               \
    ATTR(TXT_ReposJournalier, String, Derived, 0)                                                       \
    ATTR(NumeroSemaine, Integer, Derived, 0)                                                            \
    ATTR(Kms, Integer, Transient, 0)                                                                    \
    ATTR(TXT_Kms, String, Derived, 0)                                                                   \
    ATTR(Dispo2, DateTime, Transient, 0)                                                                \
    ATTR(TXT_Dispo2, String, Derived, 0)                                                                \
    ATTR(TXT_DateFin, String, Derived, 0)                                                               \
    ATTR(DF, DateTime, Transient, 0)                                                                    \
    ATTR(Amplitude, DateTime, Derived, 0)                                                               \
    ATTR(HeuresNuit, DateTime, Transient, 0)                                                            \
    ATTR(TXT_HeuresNuit, String, Derived, 0)                                                            \
    ATTR(RJ24, DateTime, Transient, 0)                                                                  \
    ATTR(TXT_ReposJournalier24, String, Derived, 0)                                                     \
    ROLE(rSemaine, TRapportActiviteSemaine, Single, rJour, TransientAssociation)

// The day reaches its driver only by way of rSemaine and the week's rControlable, so a day without
// a week belongs to nobody. The class is Transient: the rows are made for a report and are not
// saved with the control.
class TRapportActiviteJour : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRapportActiviteJour)
};

// One week of a driver's report. Of the lengths only Conduite and ConduiteSur2Semaines exist as
// values; for work, availability, amplitude and night hours the week has a text and no number, so
// those texts have to be worked out from the days in rJour. ConduiteSur2Semaines is set from
// outside, as no role leads from a week to the one before. rControlable is a TConducteur here, not
// a general controlable, and vehicles have week rows of their own class.
#define KARVELON_MODEL_TRapportActiviteSemaine(CLASS, ATTR, ROLE)                                       \
    CLASS(TRapportActiviteSemaine, TRootControle, "RapportActiviteSemaine", Transient, "")              \
    ATTR(TXT_Conduite, String, Derived, 0)                                                              \
    ATTR(TXT_Dispo, String, Derived, 0)                                                                 \
    ATTR(TXT_Travail, String, Derived, 0)                                                               \
    ATTR(TXT_Service, String, Derived, 0)                                                               \
    ATTR(TXT_Kms, String, Derived, 0)                                                                   \
    ATTR(NumeroSemaine, Integer, Transient, 0)                                                          \
    ATTR(TXT_Dispo2, String, Derived, 0)                                                                \
    ATTR(TXT_Amplitude, String, Derived, 0)                                                             \
    ATTR(TXT_HeuresNuit, String, Derived, 0)                                                            \
    ATTR(TXT_ConduiteSur2Semaines, String, Derived, 0)                                                  \
    ATTR(ConduiteSur2Semaines, DateTime, Transient, 0)                                                  \
    ATTR(Conduite, DateTime, Derived, 0)                                                                \
    ROLE(rControlable, TConducteur, Single, rRapportActiviteSemaine, TransientAssociation)              \
    ROLE(rJour, TRapportActiviteJour, Many, rSemaine, TransientAssociation | NotEmbedded)

// Conduite is Derived and ConduiteSur2Semaines is not: after a day changes, the week's own total
// can follow, but the two-week value stays until the builder sets it again. NumeroSemaine is set
// as well, so it has to agree with the number its days derive.
class TRapportActiviteSemaine : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRapportActiviteSemaine)
};

// One day of a vehicle's report. It has a single DateJour, where the driver's day has the two
// members DD and DF, and it separates the values ending in Equipier from the plain ones: there is
// a DispoEquipier and a TravailEquipier but no driving time of that kind. The values are set by
// the builder and the TXT_ members follow from them. NumeroSemaine is Derived.
#define KARVELON_MODEL_TRapportActiviteVehiculeJour(CLASS, ATTR, ROLE)                                  \
    CLASS(TRapportActiviteVehiculeJour, TRootControle, "RapportActiviteVehiculeJour", Transient, "")    \
    ATTR(DateJour, DateTime, Transient, 0)                                                              \
    ATTR(Conduite, DateTime, Transient, 0)                                                              \
    ATTR(Travail, DateTime, Transient, 0)                                                               \
    ATTR(Dispo, DateTime, Transient, 0)                                                                 \
    ATTR(TXT_Travail, String, Derived, 0)                                                               \
    ATTR(TXT_Dispo, String, Derived, 0)                                                                 \
    ATTR(TXT_Conduite, String, Derived, 0)                                                              \
    ATTR(NumeroSemaine, Integer, Derived, 0)                                                            \
    ATTR(Kms, Integer, Transient, 0)                                                                    \
    ATTR(TXT_Kms, String, Derived, 0)                                                                   \
    ATTR(DispoEquipier, DateTime, Transient, 0)                                                         \
    ATTR(TXT_DispoEquipier, String, Derived, 0)                                                         \
    ATTR(TXT_DateJour, String, Derived, 0)                                                              \
    ATTR(TXT_TravailEquipier, String, Derived, 0)                                                       \
    ATTR(TravailEquipier, DateTime, Transient, 0)                                                       \
    ROLE(rSemaine, TRapportActiviteVehiculeSemaine, Single, rJour, TransientAssociation)

// Has no base in common with TRapportActiviteJour below TRootControle, although many members share
// their names, so report code for one does not take the other.
class TRapportActiviteVehiculeJour : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRapportActiviteVehiculeJour)
};

// One week of a vehicle's report, built like the driver's week: days in rJour, a derived Conduite,
// and a ConduiteSur2Semaines that is set from outside. It has no text for service, amplitude or
// night hours and has the two Equipier texts instead. The values for those two exist in the days
// alone, so without its days the week has nothing to make them from.
#define KARVELON_MODEL_TRapportActiviteVehiculeSemaine(CLASS, ATTR, ROLE)                               \
    CLASS(TRapportActiviteVehiculeSemaine, TRootControle, "RapportActiviteVehiculeSemaine", Transient, "") \
    ATTR(TXT_Conduite, String, Derived, 0)                                                              \
    ATTR(TXT_Dispo, String, Derived, 0)                                                                 \
    ATTR(TXT_Travail, String, Derived, 0)                                                               \
    ATTR(TXT_Kms, String, Derived, 0)                                                                   \
    ATTR(NumeroSemaine, Integer, Transient, 0)                                                          \
    ATTR(TXT_DispoEquipier, String, Derived, 0)                                                         \
    ATTR(TXT_TravailEquipier, String, Derived, 0)                                                       \
    ATTR(Conduite, DateTime, Derived, 0)                                                                \
    ATTR(ConduiteSur2Semaines, DateTime, Transient, 0)                                                  \
    ATTR(TXT_ConduiteSur2Semaines, String, Derived, 0)                                                  \
    ROLE(rJour, TRapportActiviteVehiculeJour, Many, rSemaine, TransientAssociation | NotEmbedded)       \
    ROLE(rVehicule, TVehicule, Single, rSemaine, TransientAssociation)

// Hangs from the vehicle's rSemaine by a transient association. Both week classes call their list
// of days rJour, but the days are of different classes.
class TRapportActiviteVehiculeSemaine : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRapportActiviteVehiculeSemaine)
};

// A period with the odometer value at each end. The distance is not an attribute; it is EndKms
// less StartKms, so 120000 and 120450 stand for 450. Dates are set in GMT, and their local and
// text forms are Derived. There is no role to a vehicle: the builder has to know which vehicle the
// rows are for. rEcart is Single while its far end is Many, so several of these rows can share one
// gap.
#define KARVELON_MODEL_TRapportKilometrageVehicule(CLASS, ATTR, ROLE)                                   \
    CLASS(TRapportKilometrageVehicule, TRootControle, "RapportKilometrageVehicule", Transient, "")      \
    ATTR(StartDateGMT, DateTime, Transient, 0)                                                          \
    ATTR(EndDateGMT, DateTime, Transient, 0)                                                            \
    ATTR(StartKms, Integer, Transient, 0)                                                               \
    ATTR(EndKms, Integer, Transient, 0)                                                                 \
    ATTR(Intitule, String, Transient, 0)                                                                \
    ATTR(EndDateLocal, DateTime, Derived, 0)                                                            \
    ATTR(StartDateLocal, DateTime, Derived, 0)                                                          \
    ATTR(StartDateTXT, String, Derived, 0)                                                              \
    ATTR(EndDateTXT, String, Derived, 0)                                                                \
    ATTR(IDLigne, Integer, Transient, 0)                                                                \
    ROLE(rEcart, TRapportKilometrageVehiculeEcart, Single, rKilometrage, None)

// rEcart is not Required, so a row without a gap is normal and code that follows the role has to
// expect none.
class TRapportKilometrageVehicule : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRapportKilometrageVehicule)
};

// A gap shared by one or more odometer rows. Ecart is a number and Ecart_TXT its text, but the
// text is Transient and not Derived: it does not follow the number, so the builder sets both. The
// same holds for Total, which is a String. ConduiteSC_TXT, on the other hand, is Derived. The gap
// has its own GMT bounds, again with derived local and text forms. NbConduiteSC is a count set
// apart from the length ConduiteSC.
#define KARVELON_MODEL_TRapportKilometrageVehiculeEcart(CLASS, ATTR, ROLE)                              \
    CLASS(TRapportKilometrageVehiculeEcart, TRootControle, "RapportKilometrageVehiculeEcart", Transient, "") \
    ATTR(Ecart, Integer, Transient, 0)                                                                  \
    ATTR(ConduiteSC, DateTime, Transient, 0)                                                            \
    ATTR(ConduiteSC_TXT, String, Derived, 0)                                                            \
    ATTR(IDLigne, Integer, Transient, 0)                                                                \
    ATTR(Total, String, Transient, 0)                                                                   \
    ATTR(Ecart_TXT, String, Transient, 0)                                                               \
    ATTR(StartDateGMT, DateTime, Transient, 0)                                                          \
    ATTR(StartDateLocal, DateTime, Derived, 0)                                                          \
    ATTR(EndDateGMT, DateTime, Transient, 0)                                                            \
    ATTR(EndDateLocal, DateTime, Derived, 0)                                                            \
    ATTR(StartDateTXT, String, Derived, 0)                                                              \
    ATTR(EndDateTXT, String, Derived, 0)                                                                \
    ATTR(NbConduiteSC, Integer, Transient, 0)                                                           \
    ROLE(rKilometrage, TRapportKilometrageVehicule, Many, rEcart, NotEmbedded)

// IDLigne exists here and in TRapportKilometrageVehicule, set separately in each. The tie between
// the two classes is the role and not this number, so equal numbers alone do not attach a row to a
// gap.
class TRapportKilometrageVehiculeEcart : public TRootControle {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRapportKilometrageVehiculeEcart)
};

}  // namespace karvelon
