// Infringements found by the engine become TInfraction objects of the link's driver, their
// reference type looked up in the reference data.
#include "engine/results/fines/uMontantInfraction.h"
#include "model/control/uControleFormats.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uDataModuleGestionSystemeID.h"
#include "model/results/uInfractionResultats.h"
#include "tacho/model/zemDebugOutput.h"

namespace karvelon {

namespace {

// A type without a regulation gives an empty string, so the finders below pass over it whenever
// they are given a non-empty regulation name. Their comparison with this ID is exact, letter case
// included.
std::string SystemeID(const TInfractionType& type) {
    const TInfractionReglementation* reglementation = type.GetrInfractionReglementation();
    return reglementation != nullptr ? reglementation->GetSystemeID() : std::string();
}

std::string SystemeID(const TInfractionListe& liste) {
    const TInfractionReglementation* reglementation = liste.GetrInfractionReglementation();
    return reglementation != nullptr ? reglementation->GetSystemeID() : std::string();
}

// A null reference yields an empty list, so the loops over it simply find nothing and their
// callers need no check of their own.
std::vector<TInfractionType*> Types(const TModelSpace* reference) {
    return reference != nullptr ? reference->AllInstances<TInfractionType>() : std::vector<TInfractionType*>();
}

// The first type of the regulation whose internal code holds the code as one of its pairs.
TInfractionType* TypeParCodeInterne(const TModelSpace* reference, const std::string& reglementation,
                                    std::int32_t code) {
    for (TInfractionType* type : Types(reference))
        if (SystemeID(*type) == reglementation && CodeInterneContient(type->GetCodeInfractionInterne(), code))
            return type;
    return nullptr;
}

TInfractionType* TypeParCodeEU(const TModelSpace* reference, const std::string& reglementation,
                               const std::string& codeEU) {
    // The European code is compared without regard to case, while the regulation must match
    // exactly. The first match in the order of AllInstances wins.
    for (TInfractionType* type : Types(reference))
        if (SystemeID(*type) == reglementation && SameTextNoCase(type->GetCodeEuropeen(), codeEU)) return type;
    return nullptr;
}

// Unlike a type, whose internal code can hold several pairs, a list entry carries one number that
// must equal the code. Null means no reference data or no entry under this regulation.
TInfractionListe* ListeParCode(const TModelSpace* reference, const std::string& reglementation, std::int32_t code) {
    if (reference == nullptr) return nullptr;
    for (TInfractionListe* liste : reference->AllInstances<TInfractionListe>())
        if (SystemeID(*liste) == reglementation && liste->GetCodeInfractionInterne() == code) return liste;
    return nullptr;
}

// The type of the list entry: of the regulation and, in the default edition, of the event's
// fifth class.
TInfractionType* TypeDeListe(const TInfractionListe& liste, const std::string& reglementation, bool cinquiemeClasse,
                             int edition) {
    // With edition 0 and an event whose cinquiemeClasse is true, a type of the right regulation
    // with GetCC() false is skipped and the next one tried. With any other edition that same type
    // is returned at once, because the class is not compared.
    for (TInfractionType* type : liste.GetrInfractionType())
        if (SystemeID(*type) == reglementation && (edition != 0 || type->GetCC() == cinquiemeClasse)) return type;
    return nullptr;
}

// Label, NATINF, gravity and the expanded statement of the type.
void CopieType(TInfraction& infraction, const TInfractionType& type) {
    infraction.SetIntitule(type.GetNomReduit());
    infraction.SetNATINF(type.GetNATINF());
    // A type without a gravity leaves the infraction's gravity as it was.
    if (const TInfractionGravite* gravite = type.GetrInfractionGravite()) infraction.SetGravite(gravite->GetIntitule());
    // The statement is expanded with the infraction itself, so the event's dates and values must
    // already be on it. The result replaces the Objet copied from the event.
    infraction.SetObjet(FormatInfraction(type.GetConstat(), infraction));
}

bool EstReglementation(const std::string& reglementation, const char* code) { return SameTextNoCase(reglementation, code); }

// What a code is: its family's label under the regulation, else the short name of the first type
// of any regulation holding the code.
std::string IntituleCode(const TModelSpace* reference, const std::string& reglementation, std::int32_t code) {
    // A family found with an empty label counts as no answer, and the search goes on through the
    // types.
    const TInfractionListe* liste = ListeParCode(reference, reglementation, code);
    if (liste != nullptr && !liste->GetIntitule().empty()) return liste->GetIntitule();
    for (const TInfractionType* type : Types(reference))
        if (CodeInterneContient(type->GetCodeInfractionInterne(), code)) return type->GetNomReduit();
    return std::string();
}

}  // namespace

// The object is created at once in the controlable's model space, so every path that calls this
// must finish by handing it to Garde or by deleting it. Otherwise a half-filled infringement stays
// in the model.
TInfraction& TLinkZemBold::NouvelleInfraction(const TEventInfraction& event, const std::string& pays) {
    TInfraction& infraction = controlable_.Space().Create<TInfraction>();
    infraction.SetDebut(event.GetstartDateGMT());
    infraction.SetFin(event.GetendDateGMT());
    infraction.SetDuree(event.Value);
    infraction.SetNorme(event.Norme);
    infraction.SetDureeVal(event.DureeVal);
    infraction.SetNormeVal(event.NormeVal);
    infraction.SetTypeData(event.TypeData);
    infraction.SetPoint(event.Point);
    infraction.SetObjet(event.Objet);
    infraction.SetInfractionTypeCode(event.GetCodeInfraction());
    infraction.SetNombreConduite(event.NbPoint);
    infraction.SetFlagOk(true);
    infraction.SetAutomatique(true);
    infraction.SetDebutRepos(event.DateDebutRepos);
    infraction.SetFinRepos(event.DateFinRepos);
    infraction.SetCommentaire(event.Commentaire);
    infraction.SetCodeInf_EU(event.CodeInf_EU);
    // The amount is worked out from the event's own European code and the length of its rest. It
    // therefore does not change when HandleInfraction later clears or replaces CodeInf_EU on the
    // object.
    infraction.SetMontant(
        GetMontantInfraction(pays, event.CodeInf_EU, event.DureeVal, event.DateFinRepos - event.DateDebutRepos));
    return infraction;
}

// The infringement stays with the link's driver; without a driver it is deleted again.
void TLinkZemBold::Garde(TInfraction& infraction, TEventInfraction& event) {
    auto* conducteur = dynamic_cast<TConducteur*>(&controlable_);
    if (conducteur == nullptr) {
        infraction.Delete();
        return;
    }
    // Only infringements that are kept get a link from their event, so the link list holds no
    // entry for an object deleted here or in GardeOuSupprime.
    liensInfractions_.Add(&event, &infraction);
    infraction.SetrConducteur(conducteur);
}

// Discarded events are grouped by internal code: three events of code 12 leave one entry with
// Nombre 3. The label is looked up for the first of them only.
void TLinkZemBold::Ecarte(const TEventInfraction& event) {
    const std::int32_t code = event.CodeInfractionInterne;
    for (TConstatEcarte& constat : constatsEcartes_)
        if (constat.Code == code) {
            ++constat.Nombre;
            return;
        }
    constatsEcartes_.push_back({code, IntituleCode(GetLienZemBoldShell().Reference(), Reglementation, code), 1});
}

bool TLinkZemBold::GardeOuSupprime(TInfraction& infraction, TEventInfraction& event) {
    const std::string natinf = infraction.GetNATINF();
    const TModelSpace* reference = GetLienZemBoldShell().Reference();
    // This is tested first so that a null reference is not dereferenced in the condition that
    // follows.
    const bool sansType = natinf.empty() || reference == nullptr;
    if (sansType || !InfractionADetecter(*reference, natinf)) {
        ZemDebugOutput("Infraction supprimee NATINF=" + natinf);
        // Only an infringement without a usable type is counted as discarded. One whose NATINF is
        // known but not to be detected is dropped with a debug line alone.
        if (sansType) Ecarte(event);
        infraction.Delete();
        return false;
    }
    Garde(infraction, event);
    return true;
}

// An event takes one of three routes: the debug mode keeps it whatever the reference data says,
// the new filtering looks for its type directly, and the older filtering goes through the list
// entry of its code. The last two end in GardeOuSupprime.
void TLinkZemBold::HandleInfraction(TzemInfractionSource&, TEventInfraction& event) {
    if (event.Information) return;  // information only, in every mode
    const ILienZemBoldShell& shell = GetLienZemBoldShell();
    const TModelSpace* reference = shell.Reference();
    const TParametresPaysLien pays = shell.ParametresPays();
    const std::int32_t code = event.CodeInfractionInterne;
    TControle* controle = nullptr;
    if (auto* conducteur = dynamic_cast<TConducteur*>(&controlable_)) controle = conducteur->GetrControle();
    const TDateTime debutPeriode = controle != nullptr ? controle->GetDebutPeriodeControle() : 0;
    const bool otr1 =
        EstReglementation(Reglementation, "OTR1") && GetControleShell().ReglementationApplicable("OTR1", debutPeriode);
    // Under an applicable OTR1 the list entries are numbered 50 higher, so code 12 is looked up as
    // 62. The type lookups and the count of discarded events keep the raw code.
    const std::int32_t codeModifie = otr1 ? code + 50 : code;
    ZemDebugOutput("Code Infraction=" + std::to_string(code));

    if (shell.IsModeMiseAuPoint()) {
        TInfraction& infraction = NouvelleInfraction(event, pays.CodePaysMontant);
        if (TInfractionType* type = TypeParCodeInterne(reference, Reglementation, code)) CopieType(infraction, *type);
        // For code 12 under OTR1 the label starts "CodInterne=12=>62 // ", followed by the type's
        // short name if one was found. It is built after CopieType because it reads the label set
        // there.
        std::string intitule = "CodInterne=" + std::to_string(code) + "=>" + std::to_string(codeModifie) + " // " +
                               infraction.GetIntitule();
        if (event.DateDebutRepos > 0)
            intitule += " repos=" + DateTimeText(event.DateDebutRepos) + " -> " + DateTimeText(event.DateFinRepos);
        infraction.SetIntitule(intitule);
        Garde(infraction, event);
        return;
    }

    const bool nouveau =
        (EstReglementation(Reglementation, "UE") || EstReglementation(Reglementation, "AETR")) && shell.GraviteEUApplicable();
    ZemDebugOutput(std::string("NouveauFiltrage=") + (nouveau ? "1" : "0"));
    TInfractionListe* liste = nullptr;
    // The list entry is looked up before the object is created, so an event without one can return
    // with nothing to delete.
    if (!nouveau) {
        liste = ListeParCode(reference, Reglementation, codeModifie);
        if (liste == nullptr) {
            ZemDebugOutput("Pas de liste pour le code " + std::to_string(codeModifie));
            Ecarte(event);
            return;
        }
    }
    TInfraction& infraction = NouvelleInfraction(event, pays.CodePaysMontant);
    TInfractionType* type = nullptr;
    if (nouveau) {
        // The event's code is cleared first and set again only from the type that was found, so a
        // code unknown to the reference data does not stay on the infringement.
        infraction.SetCodeInf_EU("");
        type = event.CodeInf_EU.empty() ? TypeParCodeInterne(reference, Reglementation, code)
                                        : TypeParCodeEU(reference, Reglementation, event.CodeInf_EU);
        if (type != nullptr) {
            CopieType(infraction, *type);
            if (!event.CodeInf_EU.empty()) infraction.SetCodeInf_EU(type->GetCodeEuropeen());
        }
    } else {
        // With no matching type the NATINF stays empty, which is what makes GardeOuSupprime count
        // the event as discarded and delete the object.
        infraction.SetNATINF("");
        type = TypeDeListe(*liste, Reglementation, event.CinquiemeClasse, shell.GetModeApplication());
        if (type != nullptr) {
            infraction.SetIntitule(type->GetNomReduit());
            infraction.SetObjet(FormatInfraction(type->GetConstat(), infraction));
            infraction.SetNATINF(type->GetNATINF());
        }
    }
    GardeOuSupprime(infraction, event);
}

// The first character of the code is the rest type and a '2' in second place means crew: "J2"
// records "JA" and a true crew flag. An empty code records 'X', which is read back as no rest
// type.
void TLinkZemBold::HandleInfractionDecoupage(TzemInfractionSource&, TEventActivite& activite, const std::string& code) {
    const char repos = code.empty() ? 'X' : code[0];
    const bool equipage = code.size() > 1 && code[1] == '2';
    // A Tag of -1 makes the next call append a modification and store its index in Tag. Without
    // the reset before each call, the crew value would be written over the rest type just
    // recorded. The empty user name keeps these entries out of the history.
    activite.Tag = -1;
    SetModifString(tmReposType, &activite, "", std::string(1, repos) + "A");
    activite.Tag = -1;
    SetModifBoolean(tmReposEquipage, &activite, "", equipage);
    activite.Tag = -1;
    SetModifBoolean(tmReposModifManuelle, &activite, "", false);
}

}  // namespace karvelon
