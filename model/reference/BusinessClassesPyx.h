/*
 * Describes each class of the reference model once, as a macro listing that takes CLASS, ATTR and
 * ROLE as parameters and so can be expanded in more than one way. The class body hands its listing
 * to KARVELON_MODEL_MEMBERS and the source file hands the same one to KARVELON_MODEL_DEFINE, so
 * both work from one text. Attributes marked Derived are computed by a method named Derive plus
 * the attribute, while the others hold values. Except in the link class, an association is
 * declared at both ends, each role naming the opposite one, and the two entries must be changed
 * together.
 */
#pragma once
// The reference model "ModelPyx": what outlives one control. The workstation and its settings,
// the working session, controllers, control forces, places, countries, licence categories,
// vehicle makes, the infringement types with their lists, regulations, gravities, groups and
// sub-groups, a key/value dictionary, and transient tables rebuilt at each start (the index of
// stored controls, time zones, generic lists) or by reports (infringement statistics).
//
// Every multi-valued end is not embedded: links are written with the single-valued end.
#include <cstdint>
#include <string>

#include "model/framework/zemModel.h"

namespace karvelon {

// The forward declarations come before the listings because roles refer to classes in both
// directions: TControleur names TControleurGrade, which names it back. A new class needs a line
// here, its listing and body below, and in the source file its definition line and its place in
// the model's list.
KARVELON_MODEL_FORWARD(TRootPyx)
KARVELON_MODEL_FORWARD(TActiviteTypeRef)
KARVELON_MODEL_FORWARD(TControleur)
KARVELON_MODEL_FORWARD(TControleurGrade)
KARVELON_MODEL_FORWARD(TFDCType)
KARVELON_MODEL_FORWARD(TFETType)
KARVELON_MODEL_FORWARD(TFonctionnementType)
KARVELON_MODEL_FORWARD(TLieuAire)
KARVELON_MODEL_FORWARD(TLieuCommune)
KARVELON_MODEL_FORWARD(TLieuDepartement)
KARVELON_MODEL_FORWARD(TLieuVoie)
KARVELON_MODEL_FORWARD(TPays)
KARVELON_MODEL_FORWARD(TPermisCategorie)
KARVELON_MODEL_FORWARD(TPoste)
KARVELON_MODEL_FORWARD(TSession)
KARVELON_MODEL_FORWARD(TControleRef)
KARVELON_MODEL_FORWARD(TInfractionType)
KARVELON_MODEL_FORWARD(TDictionnaireRecord)
KARVELON_MODEL_FORWARD(TDictionnaire)
KARVELON_MODEL_FORWARD(TInfractionListe)
KARVELON_MODEL_FORWARD(TLienInfractionTypeInfractionListe)
KARVELON_MODEL_FORWARD(TFuseaux)
KARVELON_MODEL_FORWARD(TSelectControleur)
KARVELON_MODEL_FORWARD(TInfractionGravite)
KARVELON_MODEL_FORWARD(TAncetreListe)
KARVELON_MODEL_FORWARD(TInfractionGroupe)
KARVELON_MODEL_FORWARD(TInfractionSousGroupe)
KARVELON_MODEL_FORWARD(TMarque)
KARVELON_MODEL_FORWARD(TInfractionReglementation)
KARVELON_MODEL_FORWARD(TListeGenerique)
KARVELON_MODEL_FORWARD(TRapportDataStatInfrac)
KARVELON_MODEL_FORWARD(TInfractionListeANePasDetecter)

// The reference model, its classes in model order.
const TModel& ModelPyx();

// ---- root ----

#define KARVELON_MODEL_TRootPyx(CLASS, ATTR, ROLE) \
    CLASS(TRootPyx, ::karvelon::TModelObject, "RootPyx", Persistent, "")

// Common base of the model's classes. It declares no attribute or role itself, so a reference to
// it can carry an object of any class here but gives none of that class's own attributes.
class TRootPyx : public TModelObject {
    // The listing is passed by name, without arguments: it is expanded inside
    // KARVELON_MODEL_MEMBERS, which supplies CLASS, ATTR and ROLE.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRootPyx)
};

// The model name is ActiviteType, without the Ref of the C++ name. Code that works with model
// names must take the string given here and not cut it from the class name.
#define KARVELON_MODEL_TActiviteTypeRef(CLASS, ATTR, ROLE)                   \
    CLASS(TActiviteTypeRef, TRootPyx, "ActiviteType", Persistent, "")      \
    ATTR(Intitule, String, Stored, 0)

// One stored text and no roles: no other listing names this class, so another object of the model
// can refer to it only by value.
class TActiviteTypeRef : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TActiviteTypeRef)
};

// ---- controllers and forces ----

#define KARVELON_MODEL_TControleur(CLASS, ATTR, ROLE)                                    \
    CLASS(TControleur, TRootPyx, "Controleur", Persistent, "{Nom} {Prenom} ({Civilite})") \
    ATTR(Prenom, String, Stored, 36)                                                     \
    ATTR(Nom, String, Stored, 36)                                                        \
    ATTR(Civilite, String, Stored, 10)                                                   \
    ATTR(Identification, String, Stored, 10)                                             \
    ATTR(CarteNumero, String, Stored, 0)                                                 \
    ROLE(rControleurGrade, TControleurGrade, Single, rControleur, None)                  \
    ROLE(rSession, TSession, Many, rControleur, NotEmbedded)                             \
    ROLE(rSelectControleur, TSelectControleur, Many, rControleur, NotEmbedded)

// Two routes lead from a controller to sessions: rSession lists those that name it in their single
// rControleur, and rSelectControleur lists the slots it fills. They are separate associations, so
// a search for where a controller is used has to follow both.
class TControleur : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TControleur)
};

// In a ROLE entry the first argument is the role on this side and the fourth its name on the other
// side. Here rControleur answers rControleurGrade, and the entry in TControleur has the same two
// names the other way round. A rename on one side alone would break the pair.
#define KARVELON_MODEL_TControleurGrade(CLASS, ATTR, ROLE)                        \
    CLASS(TControleurGrade, TRootPyx, "ControleurGrade", Persistent, "{Intitule}") \
    ATTR(Intitule, String, Stored, 0)                                             \
    ROLE(rControleur, TControleur, Many, rControleurGrade, NotEmbedded)

// A controller has one grade at most, a grade any number of controllers. The link is written with
// the controller, so giving a grade changes the controller and not this object.
class TControleurGrade : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TControleurGrade)
};

// NbControleur sets how many controllers the session's rControleurTXT shows: 2 gives two parts,
// with a placeholder for an empty slot, and 0 an empty text once the session has a slot.
// LogoCheminComplet is LogoChemin made absolute by TPoste::Complet, so it depends on the working
// folder as the workstation's folders do.
#define KARVELON_MODEL_TFDCType(CLASS, ATTR, ROLE)                        \
    CLASS(TFDCType, TRootPyx, "FDCType", Persistent, "{Intitule}")       \
    ATTR(Intitule, String, Stored, 0)                                     \
    ATTR(PresenceFET, Boolean, Stored, 0)                                 \
    ATTR(SystemeID, String, Stored, 20)                                   \
    ATTR(LogoChemin, String, Stored, 0)                                   \
    ATTR(CEntreprise, Boolean, Stored, 0)                                 \
    ATTR(NbControleur, Integer, Stored, 0)                                \
    ATTR(LogoCheminComplet, String, Derived, 0)                           \
    ROLE(rPoste, TPoste, Many, rFDCType, NotEmbedded)

// A session has no link of its own to a force: it goes through rPoste and then rFDCType. Either
// step may be null, and both have to be tested, as the derivation of rControleurTXT does.
class TFDCType : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TFDCType)
};

// SystemeID and Code are two stored identifiers side by side; no derivation ties one to the other,
// so both have to be filled.
#define KARVELON_MODEL_TFETType(CLASS, ATTR, ROLE)                        \
    CLASS(TFETType, TRootPyx, "FETType", Persistent, "{Intitule}")       \
    ATTR(Intitule, String, Stored, 0)                                     \
    ATTR(SystemeID, String, Stored, 20)                                   \
    ATTR(Code, String, Stored, 3)                                         \
    ROLE(rSession, TSession, Many, rFETType, NotEmbedded)

// The session links here by rFETType and keeps FETNom as a stored text of its own, so this object
// holds what is shared between sessions and not the name.
class TFETType : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TFETType)
};

#define KARVELON_MODEL_TFonctionnementType(CLASS, ATTR, ROLE)                  \
    CLASS(TFonctionnementType, TRootPyx, "FonctionnementType", Persistent, "") \
    ATTR(Intitule, String, Stored, 0)

// One stored label and no roles. The last argument of CLASS is empty, where other classes have a
// pattern such as {Intitule}.
class TFonctionnementType : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TFonctionnementType)
};

// ---- places ----

#define KARVELON_MODEL_TLieuAire(CLASS, ATTR, ROLE)                       \
    CLASS(TLieuAire, TRootPyx, "LieuAire", Persistent, "{Intitule}")     \
    ATTR(Intitule, String, Stored, 0)                                     \
    ATTR(Code, String, Stored, 7)                                         \
    ATTR(Description, String, Stored, 2000)                               \
    ATTR(Voie, String, Stored, 0)                                         \
    ATTR(LieuType, String, Stored, 0)                                     \
    ATTR(VoieType, String, Stored, 0)                                     \
    ROLE(rSession, TSession, Many, rLieuAire, NotEmbedded)                \
    ROLE(rLieuDepartement, TLieuDepartement, Single, rLieuAire, None)     \
    ROLE(rLieuCommune, TLieuCommune, Single, rLieuAire, None)

// LieuType is a text here, not the integer LieuType of TSession and TControleRef, and the two
// can't be exchanged. A session of type 2 adds Code to its first place text and takes Intitule as
// its second, so an area lacking one of them leaves a gap there.
class TLieuAire : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TLieuAire)
};

// CodePostal is a text, so a leading zero is kept. It is also part of the pattern, which lets two
// communes of the same name be told apart when their codes differ.
#define KARVELON_MODEL_TLieuCommune(CLASS, ATTR, ROLE)                                \
    CLASS(TLieuCommune, TRootPyx, "LieuCommune", Persistent, "{Commune} ({CodePostal})") \
    ATTR(CodePostal, String, Stored, 6)                                               \
    ATTR(Commune, String, Stored, 0)                                                  \
    ROLE(rLieuDepartement, TLieuDepartement, Single, rLieuCommune, None)              \
    ROLE(rLieuAire, TLieuAire, Many, rLieuCommune, NotEmbedded)                       \
    ROLE(rSession, TSession, Many, rLieuCommune, NotEmbedded)

// Sessions of type 3 end their first place text with the commune. A commune and an area each have
// a department link of their own, and nothing in the listings makes an area's department agree
// with that of its commune.
class TLieuCommune : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TLieuCommune)
};

// The pattern has two blanks between Code and Departement; code that splits or compares the text
// has to count both. Code is a text, so 01 stays 01.
#define KARVELON_MODEL_TLieuDepartement(CLASS, ATTR, ROLE)                                 \
    CLASS(TLieuDepartement, TRootPyx, "LieuDepartement", Persistent, "{Code}  {Departement}") \
    ATTR(Code, String, Stored, 3)                                                          \
    ATTR(Departement, String, Stored, 0)                                                   \
    ATTR(SystemeID, String, Stored, 20)                                                    \
    ROLE(rLieuCommune, TLieuCommune, Many, rLieuDepartement, NotEmbedded)                  \
    ROLE(rPoste, TPoste, Many, rLieuDepartement, NotEmbedded)                              \
    ROLE(rLieuAire, TLieuAire, Many, rLieuDepartement, NotEmbedded)                        \
    ROLE(rSession, TSession, Many, rLieuDepartement, NotEmbedded)

// Communes, workstations, areas and sessions can each link to a department. The links are written
// on their side, so the four lists here only mirror them, and all four have to be looked at before
// a department is removed.
class TLieuDepartement : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TLieuDepartement)
};

#define KARVELON_MODEL_TLieuVoie(CLASS, ATTR, ROLE)                       \
    CLASS(TLieuVoie, TRootPyx, "LieuVoie", Persistent, "{Intitule}")     \
    ATTR(Intitule, String, Stored, 40)                                    \
    ROLE(rSession, TSession, Many, rLieuVoie, NotEmbedded)

// A session of type 3 shows the road as its second place text, beside the commune in the first. A
// road has no link to a commune or department, so the session alone brings them together, and one
// road object can serve several communes.
class TLieuVoie : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TLieuVoie)
};

// ---- countries and categories ----

// Priorite 0 to 9, higher first: Tri and TriNationalite begin with PrioriteInv (9 - Priorite).
#define KARVELON_MODEL_TPays(CLASS, ATTR, ROLE)                                  \
    CLASS(TPays, TRootPyx, "Pays", Persistent, "{CodeAlpha} - {Intitule}")      \
    ATTR(CodeNum, Integer, Stored, 0)                                            \
    ATTR(Intitule, String, Stored, 0)                                            \
    ATTR(CodeAlpha, String, Stored, 0)                                           \
    ATTR(SystemeID, String, Stored, 20)                                          \
    ATTR(Priorite, Integer, Stored, 0)                                           \
    ATTR(Tri, String, Derived, 0)                                                \
    ATTR(PrioriteInv, Integer, Derived, 0)                                       \
    ATTR(Nationalite, String, Stored, 0)                                         \
    ATTR(TriNationalite, String, Derived, 0)                                     \
    ROLE(rPermisCategorie, TPermisCategorie, Many, rPays, NotEmbedded)

// Tri and TriNationalite read PrioriteInv, which is itself derived, so a change of Priorite
// reaches them in two steps. Tri goes on with the country's own text and TriNationalite with
// Nationalite alone: both rank by priority first and differ only in the order inside one priority.
class TPays : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TPays)
};

#define KARVELON_MODEL_TPermisCategorie(CLASS, ATTR, ROLE)                        \
    CLASS(TPermisCategorie, TRootPyx, "PermisCategorie", Persistent, "{Intitule}") \
    ATTR(Intitule, String, Stored, 0)                                             \
    ATTR(SystemeID, String, Stored, 20)                                           \
    ROLE(rPays, TPays, Single, rPermisCategorie, None)

// A category has one country at most, so the same Intitule in two countries takes two objects.
// Intitule by itself does not tell them apart; rPays has to be read with it.
class TPermisCategorie : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TPermisCategorie)
};

// ---- workstation and session ----

// The workstation. The *Complet folders are their stored folder made absolute (CheminAbsolu).
#define KARVELON_MODEL_TPoste(CLASS, ATTR, ROLE)                                             \
    CLASS(TPoste, TRootPyx, "Poste", Persistent, "")                                        \
    ATTR(FDCAdresse1, String, Stored, 0)                                                     \
    ATTR(FDCAdresse2, String, Stored, 0)                                                     \
    ATTR(FDCCPostal, String, Stored, 0)                                                      \
    ATTR(FDCNom, String, Stored, 36)                                                         \
    ATTR(FDCVille, String, Stored, 0)                                                        \
    ATTR(SystemeID, String, Stored, 32)                                                      \
    ATTR(CheminFichierControle, String, Stored, 0)                                           \
    ATTR(CheminImportCleMemoire, String, Stored, 0)                                          \
    ATTR(CheminImportFichierCarte, String, Stored, 0)                                        \
    ATTR(CheminImportFichierTachy, String, Stored, 0)                                        \
    ATTR(CheminTemporaire, String, Stored, 0)                                                \
    ATTR(RacineNumeroBDC, Integer, Stored, 0)                                                \
    ATTR(LastNumeroBDC, Integer, Stored, 0)                                                  \
    ATTR(RacineNumeroBDCTXT, String, Stored, 0)                                              \
    ATTR(DelaiMaxiAKT, Time, Stored, 0)                                                      \
    ATTR(OPTIONSREPOS8H, Integer, Stored, 0)                                                 \
    ATTR(CheminFichierControleComplet, String, Derived, 0)                                   \
    ATTR(CheminImportCleMemoireComplet, String, Derived, 0)                                  \
    ATTR(CheminImportFichierCarteComplet, String, Derived, 0)                                \
    ATTR(CheminImportFichierTachyComplet, String, Derived, 0)                                \
    ATTR(CheminTemporaireComplet, String, Derived, 0)                                        \
    ATTR(EnabledRuxFlashUpdateOnInsert, Boolean, Stored, 0)                                  \
    ATTR(OPTIONSREPOS45H, Integer, Stored, 0)                                                \
    ATTR(OPTIONSREPOS45HVALUE, Integer, Stored, 0)                                           \
    ATTR(OPTIONSREPOS8HVALUE, Integer, Stored, 0)                                            \
    ATTR(CheminExport, String, Stored, 0)                                                    \
    ATTR(CheminExportComplet, String, Derived, 0)                                            \
    ATTR(NePasConserverTousLesControles, Boolean, Stored, 0)                                 \
    ATTR(MarqueurVitesseValeurDefaut, Integer, Stored, 0)                                    \
    ATTR(MarqueurVitesseEnableVitesseAutorisee, Boolean, Stored, 0)                          \
    ATTR(MarqueurVitesseVitesseModifiee, Boolean, Stored, 0)                                 \
    ATTR(EnableDecalage, Integer, Stored, 0)                                                 \
    ATTR(DecalageFuseau, Integer, Stored, 0)                                                 \
    ATTR(NotDecalageEteHiver, Boolean, Stored, 0)                                            \
    ATTR(FormatNomsFichiers, Integer, Stored, 0)                                             \
    ATTR(EnablePda, Boolean, Stored, 0)                                                      \
    ATTR(NotConduiteContinueDispoEgaleRepos, Boolean, Stored, 0)                             \
    ATTR(ControleIncoherent, Integer, Stored, 0)                                             \
    ATTR(UrlGreco, String, Stored, 0)                                                        \
    ATTR(UrlChronoservices, String, Stored, 0)                                               \
    ATTR(HeuresNuitDebut, DateTime, Stored, 0)                                               \
    ATTR(HeuresNuitFin, DateTime, Stored, 0)                                                 \
    ATTR(OPTIONREPOSJMINI9H, Integer, Stored, 0)                                             \
    ATTR(OPTIONREPOSJOURNALIERNORMALVALUE, Float, Stored, 0)                                 \
    ATTR(OPTIONREPOSJOURNALIERNORMAL, Integer, Stored, 0)                                    \
    ATTR(ActiverReposHebdoPresence45Dans14j, Boolean, Stored, 0)                             \
    ROLE(rSession, TSession, Many, rPoste, NotEmbedded)                                      \
    ROLE(rFDCType, TFDCType, Single, rPoste, None)                                           \
    ROLE(rLieuDepartement, TLieuDepartement, Single, rPoste, None)                           \
    ROLE(rInfractionReglementation, TInfractionReglementation, Single, rPoste, None)         \
    ROLE(rRegTemp, TInfractionReglementation, Single, rPosteTemp, None)

// rInfractionReglementation and rRegTemp lead to the same class but are two associations, with
// rPoste and rPosteTemp as their opposite roles. A new folder takes three things: a stored
// attribute, a Derived one with Complet added to its name, and a Derive method in the source file
// that passes the first to Complet. The stored value may be relative, so file access should go
// through the Complet one.
class TPoste : public TRootPyx {
    // The label that follows makes the methods below public, whatever access the expansion ends
    // with.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TPoste)
public:
    // RacineNumeroBDC 2005, RacineNumeroBDCTXT "2005", LastNumeroBDC 0, OPTIONSREPOS8H 2.
    void CompleteCreate() override;
    // A stored folder made absolute, for a derivation (it reads the working folder).
    static std::string Complet(const std::string& path);
};

// The working session: controllers, place of control and foreign officer of the current work.
#define KARVELON_MODEL_TSession(CLASS, ATTR, ROLE)                                          \
    CLASS(TSession, TRootPyx, "Session", Persistent, "{rControleur}")                      \
    ATTR(LieuType, Integer, Stored, 0)                                                      \
    ATTR(LieuDescription, String, Stored, 2000)                                             \
    ATTR(FETNom, String, Stored, 0)                                                         \
    ATTR(Calc_TypeDeControle_RouE, String, Derived, 1)                                      \
    ATTR(Calc_LieuTypeTXT1, String, Derived, 0)                                             \
    ATTR(Calc_LieuTypeTXT2, String, Derived, 0)                                             \
    ATTR(PositionFormSessionX, String, Stored, 0)                                           \
    ATTR(PositionFormSessionY, String, Stored, 0)                                           \
    ATTR(PositionFormMainY, String, Stored, 0)                                              \
    ATTR(PositionFormMainX, String, Stored, 0)                                              \
    ATTR(rControleurTXT, String, Derived, 0)                                                \
    ROLE(rControleur, TControleur, Single, rSession, None)                                  \
    ROLE(rLieuAire, TLieuAire, Single, rSession, None)                                      \
    ROLE(rPoste, TPoste, Single, rSession, None)                                            \
    ROLE(rFETType, TFETType, Single, rSession, None)                                        \
    ROLE(rLieuDepartement, TLieuDepartement, Single, rSession, None)                        \
    ROLE(rLieuCommune, TLieuCommune, Single, rSession, None)                                \
    ROLE(rLieuVoie, TLieuVoie, Single, rSession, None)                                      \
    ROLE(rDictionnaireAppli, TDictionnaire, Single, rSession, None)                         \
    ROLE(rSelectControleur, TSelectControleur, Many, rSession, NotEmbedded)

// LieuType decides which place links count in the derived texts: rLieuAire for 2, rLieuCommune and
// rLieuVoie for 3. A link left over from another type is ignored there, so changing the type does
// not require clearing it for the texts to be right. rLieuDepartement takes no part in them.
// rControleurTXT is built from the slots in rSelectControleur and does not look at rControleur,
// which the pattern of the class uses; setting one does not show in the other.
class TSession : public TRootPyx {
    // The method behind rControleurTXT is DeriverControleurTXT: Derive followed by the attribute
    // as written, small r included. It reads the number of names through rPoste and rFDCType and
    // takes 1 when either is missing.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TSession)
};

// ---- index of stored controls (transient) ----

// One stored control file. Resume and ResumeSET are read from the file name (plain and SET forms),
// or, while the entry's control is loaded, from the name its files will take at its closing
// (NomFichierControleOuvert; empty otherwise), so that a new control shows its values at once.
#define KARVELON_MODEL_TControleRef(CLASS, ATTR, ROLE)                    \
    CLASS(TControleRef, TRootPyx, "ControleRef", Transient, "")          \
    ATTR(FileName, String, Transient, 0)                                  \
    ATTR(FileDateHeure, DateTime, Transient, 0)                           \
    ATTR(Resume, String, Derived, 0)                                      \
    ATTR(DateHeureControle, DateTime, Transient, 0)                       \
    ATTR(LieuType, Integer, Transient, 0)                                 \
    ATTR(ResumeSET, String, Derived, 0)                                   \
    ATTR(NomFichierControleOuvert, String, Transient, 0)

// Both file names must be bare names with their extension. The summaries count from the first
// character, so a folder in front would shift each part, and they drop the last four characters,
// so TRANSPORTS_EXEMPLE without its .XML would be cut to TRANSPORTS EXE.
class TControleRef : public TRootPyx {
    // An empty NomFichierControleOuvert is the only sign that FileName is to be used. It has to be
    // emptied again when the control is no longer loaded, or both summaries go on following the
    // open name.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TControleRef)
public:
    // The name the summaries are read from.
    std::string NomResume() const;
};

// ---- infringement reference ----

#define KARVELON_MODEL_TInfractionType(CLASS, ATTR, ROLE)                                     \
    CLASS(TInfractionType, TRootPyx, "InfractionType", Persistent, "{NomReduit}")            \
    ATTR(NATINF, String, Stored, 0)                                                           \
    ATTR(Constat, String, Stored, 2000)                                                       \
    ATTR(Libelle, String, Stored, 2000)                                                       \
    ATTR(CinquiemeClasse, Boolean, Derived, 0)                                                \
    ATTR(NomReduit, String, Stored, 0)                                                        \
    ATTR(CodeInfractionInterne, Integer, Stored, 0)                                           \
    ATTR(CC, Boolean, Derived, 0)                                                             \
    ATTR(SaisieManuelle, Boolean, Stored, 0)                                                  \
    ATTR(RefTech, String, Stored, 0)                                                          \
    ATTR(CodeEuropeen, String, Stored, 0)                                                     \
    ATTR(Montant, Integer, Stored, 0)                                                         \
    ROLE(rInfractionListe, TInfractionListe, Many, rInfractionType,                          \
         NotEmbedded | LinkClass("LienInfractionTypeInfractionListe"))                        \
    ROLE(rInfractionSousGroupe, TInfractionSousGroupe, Single, rInfractionType, None)         \
    ROLE(rInfractionGravite, TInfractionGravite, Single, rInfractionType, None)               \
    ROLE(rInfractionReglementation, TInfractionReglementation, Single, rInfractionType, None)

// CinquiemeClasse and CC are one test under two names: true when the linked gravity has Code 2,
// false for another code or no gravity. To change them, change the link or the gravity's code. The
// group is not linked directly but reached through rInfractionSousGroupe, and either step may be
// null. rInfractionListe is many on both sides, so its links are objects of the class named in
// LinkClass and are written with neither the type nor the family.
class TInfractionType : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TInfractionType)
};

// ---- dictionary ----

#define KARVELON_MODEL_TDictionnaireRecord(CLASS, ATTR, ROLE)                   \
    CLASS(TDictionnaireRecord, TRootPyx, "DictionnaireRecord", Persistent, "") \
    ATTR(ID, String, Stored, 0)                                                 \
    ATTR(Value, Integer, Stored, 0)                                             \
    ATTR(ValueStr, String, Stored, 0)                                           \
    ROLE(rDictionnaire, TDictionnaire, Single, rDictionnaireRecord, None)

// Value and ValueStr are independent: setting one through the dictionary leaves the other as it
// was, so a key can hold both. The listing does not make ID unique; if two entries share a key,
// the dictionary's methods use the first and the second stays unread.
class TDictionnaireRecord : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TDictionnaireRecord)
};

// The application's key/value store; keys are compared exactly (case counts).
#define KARVELON_MODEL_TDictionnaire(CLASS, ATTR, ROLE)                         \
    CLASS(TDictionnaire, TRootPyx, "Dictionnaire", Persistent, "")             \
    ROLE(rSession, TSession, Single, rDictionnaireAppli, None)                  \
    ROLE(rDictionnaireRecord, TDictionnaireRecord, Many, rDictionnaire, NotEmbedded)

// An entry appears at the first write of its key. The getters are const and add nothing, so asking
// for an unknown key leaves the store as it was and the caller's default is not kept. The link
// with the session is single on both sides: a session has one dictionary at most, and a dictionary
// one session.
class TDictionnaire : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TDictionnaire)
public:
    // Value of the first entry with that key, else the default.
    std::int32_t GetValueInteger(const std::string& key, std::int32_t defaultValue) const;
    // Sets the first entry with that key; appends an entry when there is none.
    void SetValueInteger(const std::string& key, std::int32_t value);
    // ValueStr of the first entry with that key, else the default.
    std::string GetValueString(const std::string& key, const std::string& defaultValue) const;
    // Adds the entry when the key is new, as the integer setter does, and leaves Value alone. From
    // then on GetValueInteger finds the entry and no longer returns its default.
    void SetValueString(const std::string& key, const std::string& value);
    // Kept in Value as 1 or 0; any value other than 0 reads as true.
    bool GetValueBoolean(const std::string& key, bool defaultValue) const;
    // Shares Value with the integer methods. After SetValueInteger(key, 5) a boolean read gives
    // true, and writing that true back replaces the 5 with 1, so a key should be used as one kind
    // or the other.
    void SetValueBoolean(const std::string& key, bool value);

    // The first entry with that key, nullptr.
    TDictionnaireRecord* FindRecord(const std::string& key) const;

private:
    // The entry to write to: the first with that key, or a new one with its ID set and its value
    // left to the caller. The getters must not use it, since it adds an entry for an unknown key.
    TDictionnaireRecord& RecordFor(const std::string& key);
};

// The string in LinkClass is the model name of TLienInfractionTypeInfractionListe and also stands
// at the opposite end in TInfractionType. Renaming the link class therefore means changing three
// listings: this one, that of the type and its own.
#define KARVELON_MODEL_TInfractionListe(CLASS, ATTR, ROLE)                                   \
    CLASS(TInfractionListe, TRootPyx, "InfractionListe", Persistent, "")                    \
    ATTR(Intitule, String, Stored, 0)                                                        \
    ATTR(DetectionAFaire, Boolean, Stored, 0)                                                \
    ATTR(CodeInfractionInterne, Integer, Stored, 0)                                          \
    ATTR(SystemeID, String, Stored, 20)                                                      \
    ATTR(Norme, DateTime, Stored, 0)                                                         \
    ROLE(rInfractionType, TInfractionType, Many, rInfractionListe,                          \
         NotEmbedded | LinkClass("LienInfractionTypeInfractionListe"))                       \
    ROLE(rInfractionReglementation, TInfractionReglementation, Single, rInfractionListe, None)

// A type can be in several families, so taking it out of one means removing the link object and
// not the type. The family has a regulation link of its own, apart from that of each type it
// holds, and nothing here makes the two agree.
class TInfractionListe : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TInfractionListe)
};

// One link of the many-to-many association between infringement types and families.
#define KARVELON_MODEL_TLienInfractionTypeInfractionListe(CLASS, ATTR, ROLE)                         \
    CLASS(TLienInfractionTypeInfractionListe, TRootPyx, "LienInfractionTypeInfractionListe", Persistent, "") \
    ROLE(rInfractionListe, TInfractionListe, Single, , None)                                          \
    ROLE(rInfractionType, TInfractionType, Single, , None)

// Each object joins one type to one family. Its roles name no opposite, since the two ends list
// each other directly through rInfractionListe and rInfractionType and have no role leading to the
// link object. The empty argument between the commas has to stay: without it ROLE would receive
// four arguments where the other listings give five.
class TLienInfractionTypeInfractionListe : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TLienInfractionTypeInfractionListe)
};

// A time zone (transient); a control stores its ID.
#define KARVELON_MODEL_TFuseaux(CLASS, ATTR, ROLE)                        \
    CLASS(TFuseaux, TRootPyx, "Fuseaux", Transient, "{Intitule}")        \
    ATTR(Intitule, String, Transient, 0)                                  \
    ATTR(Decalage, Float, Transient, 0)                                   \
    ATTR(GestionHeureEte, Boolean, Transient, 0)                          \
    ATTR(ID, Integer, Transient, 0)

// Decalage is a Float, so a value that is not whole, such as 5.5, can be held. The objects do not
// outlive the run, so a stored reference rests on ID alone: an ID must mean the same zone each
// time the table is rebuilt, or stored controls would point to another one.
class TFuseaux : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TFuseaux)
};

// One controller slot of a session.
#define KARVELON_MODEL_TSelectControleur(CLASS, ATTR, ROLE)                     \
    CLASS(TSelectControleur, TRootPyx, "SelectControleur", Persistent, "")     \
    ROLE(rControleur, TControleur, Single, rSelectControleur, None)             \
    ROLE(rSession, TSession, Single, rSelectControleur, None)

// A slot counts by its place in the session's list: the first is index 0 in rControleurTXT. A slot
// without a controller still holds its place and shows <<Aucun>>, so emptying the first slot keeps
// the second controller second, while removing the slot from the list moves that controller up.
class TSelectControleur : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TSelectControleur)
};

// Base of gravities, groups and sub-groups.
#define KARVELON_MODEL_TAncetreListe(CLASS, ATTR, ROLE)                   \
    CLASS(TAncetreListe, TRootPyx, "AncetreListe", Persistent, "")       \
    ATTR(Code, Integer, Stored, 0)                                        \
    ATTR(Intitule, String, Stored, 0)

// Must be defined before the classes that derive from it, since a base class has to be complete
// and the forward declaration is not enough. Code is an integer here, while classes such as
// TLieuAire and TFETType have a text of the same name.
class TAncetreListe : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TAncetreListe)
};

// Code and Intitule come from TAncetreListe and are not listed again; the listing adds only the
// role that differs.
#define KARVELON_MODEL_TInfractionGravite(CLASS, ATTR, ROLE)                          \
    CLASS(TInfractionGravite, TAncetreListe, "InfractionGravite", Persistent, "")    \
    ROLE(rInfractionType, TInfractionType, Many, rInfractionGravite, NotEmbedded)

// The inherited Code is what CinquiemeClasse and CC test. Changing a gravity's Code to or from 2
// therefore changes both attributes for all the types linked to it, though nothing in those types
// has been touched.
class TInfractionGravite : public TAncetreListe {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TInfractionGravite)
};

// The role stops at the sub-groups: there is no direct list of types, and those of a group are
// found by going through the rInfractionType of each of its sub-groups.
#define KARVELON_MODEL_TInfractionGroupe(CLASS, ATTR, ROLE)                                   \
    CLASS(TInfractionGroupe, TAncetreListe, "InfractionGroupe", Persistent, "")              \
    ROLE(rInfractionSousGroupe, TInfractionSousGroupe, Many, rInfractionGroupe, NotEmbedded)

// The top of two levels. A group without sub-groups has no types, as a type can be attached only
// one level down.
class TInfractionGroupe : public TAncetreListe {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TInfractionGroupe)
};

// The two roles go opposite ways: rInfractionGroupe is the single link up, written with this
// object, and rInfractionType the list below it, whose links are written with the types.
#define KARVELON_MODEL_TInfractionSousGroupe(CLASS, ATTR, ROLE)                             \
    CLASS(TInfractionSousGroupe, TAncetreListe, "InfractionSousGroupe", Persistent, "")    \
    ROLE(rInfractionGroupe, TInfractionGroupe, Single, rInfractionSousGroupe, None)         \
    ROLE(rInfractionType, TInfractionType, Many, rInfractionSousGroupe, NotEmbedded)

// A type has no group of its own, so moving a sub-group to another group takes its types along
// without a change to them. A sub-group may have no group; code that climbs from a type has to
// allow for null here.
class TInfractionSousGroupe : public TAncetreListe {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TInfractionSousGroupe)
};

#define KARVELON_MODEL_TMarque(CLASS, ATTR, ROLE)                         \
    CLASS(TMarque, TRootPyx, "Marque", Persistent, "")                   \
    ATTR(SystemeID, String, Stored, 0)                                    \
    ATTR(Intitule, String, Stored, 0)

// No role ties a make to another class of this model, so whatever refers to one does so by value,
// and a change of SystemeID or Intitule is not carried over to it.
class TMarque : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TMarque)
};

// "AETR", "UE", "OTR1", "OTR2" by SystemeID. At most nine workstations name one as theirs.
#define KARVELON_MODEL_TInfractionReglementation(CLASS, ATTR, ROLE)                                   \
    CLASS(TInfractionReglementation, TRootPyx, "InfractionReglementation", Persistent, "{Intitule}") \
    ATTR(Intitule, String, Stored, 0)                                                                 \
    ATTR(SystemeID, String, Stored, 0)                                                                \
    ROLE(rInfractionType, TInfractionType, Many, rInfractionReglementation, NotEmbedded)              \
    ROLE(rInfractionListe, TInfractionListe, Many, rInfractionReglementation, NotEmbedded)            \
    ROLE(rPoste, TPoste, Many, rInfractionReglementation, NotEmbedded | MaxCount(9))                  \
    ROLE(rPosteTemp, TPoste, Single, rRegTemp, None)

// rPoste is the list behind the workstation's rInfractionReglementation and carries the limit of
// nine. rPosteTemp stands behind rRegTemp and takes no part in that count. As the second pair is
// single on both sides, a regulation can be the rRegTemp of one workstation at a time.
class TInfractionReglementation : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TInfractionReglementation)
};

// Entries of generic lists (transient); Groupe "TV": vehicle types of the Bulgarian edition.
#define KARVELON_MODEL_TListeGenerique(CLASS, ATTR, ROLE)                 \
    CLASS(TListeGenerique, TRootPyx, "ListeGenerique", Transient, "")    \
    ATTR(SystemeID, String, Transient, 0)                                 \
    ATTR(Intitule, String, Transient, 0)                                  \
    ATTR(Groupe, String, Transient, 0)

// One class serves several lists, told apart by Groupe. A search by SystemeID or Intitule has to
// test Groupe as well, or an entry of another list may answer.
class TListeGenerique : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TListeGenerique)
};

// One row of the infringement statistics report (transient).
#define KARVELON_MODEL_TRapportDataStatInfrac(CLASS, ATTR, ROLE)                   \
    CLASS(TRapportDataStatInfrac, TRootPyx, "RapportDataStatInfrac", Transient, "") \
    ATTR(Nombre, Integer, Transient, 0)                                            \
    ATTR(NATINF, String, Transient, 0)                                             \
    ATTR(Nature, String, Transient, 0)                                             \
    ATTR(NatureEx, String, Transient, 2000)

// A row has no link to TInfractionType: NATINF is a plain text, so a type changed after the report
// was built does not change the rows already made.
class TRapportDataStatInfrac : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TRapportDataStatInfrac)
};

// An infringement code the user excluded from detection.
#define KARVELON_MODEL_TInfractionListeANePasDetecter(CLASS, ATTR, ROLE)                           \
    CLASS(TInfractionListeANePasDetecter, TRootPyx, "InfractionListeANePasDetecter", Persistent, "") \
    ATTR(NATINF, String, Stored, 0)

// Persistent, so an exclusion holds from one run to the next. It keeps the code as a text and has
// no role to TInfractionType: if a type's NATINF changes, the entry goes on naming the old code.
class TInfractionListeANePasDetecter : public TRootPyx {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TInfractionListeANePasDetecter)
};

// ---- summaries of a control file name ----

// "E 75 JD 14/03/2006 TRANSPORTS EXEMPLE" from E75JD20060314093000TRANSPORTS_EXEMPLE.XML; a name
// too short gives empty parts.
std::string ResumeNomFichierControle(const std::string& fileName);
// The numbered form: bulletin number ("^" back to "/"), a blank, then the plain summary of the
// rest with the version dropped and "^" turned to "/" in the name part.
std::string ResumeSETNomFichierControle(const std::string& fileName);

}  // namespace karvelon
