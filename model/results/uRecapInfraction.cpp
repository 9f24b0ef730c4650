// Infringement summaries of a control.
#include "model/results/uRecapInfraction.h"

#include <vector>

#include "tacho/model/zemLocalisation.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// The last infringement type of the reference that names that code for the driver's regulation.
const TInfractionType* TypeInfraction(const std::string& natinf, const TConducteur& conducteur,
                                      const TModelSpace& reference) {
    // The loop doesn't stop at a match, so with two matching types the later one in AllInstances
    // wins. With none the result is nullptr, and the callers fall back on SDivers as the name.
    const TInfractionType* trouve = nullptr;
    for (const TInfractionType* type : reference.AllInstances<TInfractionType>())
        if (IsMemeInfractionType(natinf, type->GetNATINF(), type->GetrInfractionReglementation(),
                                 conducteur.GetReglementation()))
            trouve = type;
    return trouve;
}

template <class Ligne>
std::vector<Ligne*> LignesDuCode(const TModelList<Ligne>& lignes, const std::string& natinf) {
    // Several lines may bear the same code; all are returned, so the callers raise each of them
    // alike.
    std::vector<Ligne*> trouvees;
    for (Ligne* ligne : lignes)
        if (ligne->GetNATINF() == natinf) trouvees.push_back(ligne);
    return trouvees;
}

template <class Ligne, class Vide>
void SupprimeLignes(const TModelList<Ligne>& lignes, Vide vide) {
    // Walks the result of ToVector rather than the list itself, since deleting a line may change
    // the list under the loop.
    for (Ligne* ligne : lignes.ToVector())
        if (vide(*ligne)) ligne->Delete();
}

// With toutes the flag isn't looked at; without it only infringements whose FlagOk is set pass.
bool Retenue(const TInfraction& infraction, bool toutes) { return toutes || infraction.GetFlagOk(); }

// ---- lines of the control ----

template <class Ligne>
void NouvelleLigneControle(TModelList<Ligne>& lignes, const TInfraction& infraction,
                           const TConducteur& conducteur, const TModelSpace& reference) {
    Ligne& ligne = lignes.AddNew();
    ligne.SetNATINF(infraction.GetNATINF());
    // The 1 counts the infringement that creates the line. Nombre isn't set here:
    // CompteLignesControle copies it from NombreTemp once everything is counted.
    ligne.SetNombreTemp(1);
    ligne.SetAVerifier(true);
    ligne.SetNature("");
    ligne.SetGravite(infraction.GetGravite());
    ligne.SetMontant(infraction.GetMontant());
    if (const TInfractionType* type = TypeInfraction(ligne.GetNATINF(), conducteur, reference)) {
        ligne.SetNature(type->GetNomReduit());
        ligne.SetNatureEx(type->GetLibelle());
    }
    // Reached with an empty name when no type matched, or when the matching type has an empty
    // NomReduit.
    if (ligne.GetNature().empty()) ligne.SetNature(GetZemVocabulaire().GetSDivers());
}

template <class Ligne>
void CompteLignesControle(TModelList<Ligne>& lignes, const TControle& controle, bool toutes,
                          const TModelSpace& reference) {
    // Counting goes into NombreTemp so that Nombre keeps the previous result for comparison. A
    // line with Nombre 2 and three retained infringements now goes from 0 to 3; 3 differs from 2,
    // so it is marked, and Nombre becomes 3.
    for (Ligne* ligne : lignes) ligne->SetNombreTemp(0);
    for (const TConducteur* conducteur : controle.GetrConducteur())
        for (const TInfraction* infraction : conducteur->GetrInfraction()) {
            if (!Retenue(*infraction, toutes)) continue;
            const std::vector<Ligne*> trouvees = LignesDuCode(lignes, infraction->GetNATINF());
            for (Ligne* ligne : trouvees) ligne->SetNombreTemp(ligne->GetNombreTemp() + 1);
            // The new line joins the list at once, so the next infringement with this code, even
            // from another driver, finds it and adds to it. Its name therefore comes from the
            // regulation of the first driver who brings the code.
            if (trouvees.empty()) NouvelleLigneControle(lignes, *infraction, *conducteur, reference);
        }
    SupprimeLignes(lignes, [](const Ligne& ligne) { return ligne.GetNombreTemp() == 0; });
    for (Ligne* ligne : lignes) {
        // Must run before SetNombre, which overwrites the old count. The mark is only set here,
        // never cleared, so a line already marked stays so when its count is unchanged.
        if (ligne->GetNombreTemp() != ligne->GetNombre()) ligne->SetAVerifier(true);
        ligne->SetNombre(ligne->GetNombreTemp());
    }
}

// ---- lines of a driver ----

void NouvelleLigneConducteur(TConducteur& conducteur, const TInfraction& infraction,
                             const TModelSpace& reference) {
    // Counts straight into Nombre, starting at 1 for this infringement: a driver's line has no
    // previous count to compare and no mark to set.
    TRecapInfractionConducteur& ligne = conducteur.GetrRecapInfractionConducteur().AddNew();
    ligne.SetNATINF(infraction.GetNATINF());
    ligne.SetCodeInf_EU(infraction.GetCodeInf_EU());
    ligne.SetGravite(infraction.GetGravite());
    ligne.SetMontant(infraction.GetMontant());
    ligne.SetNombre(1);
    ligne.SetIntitule("");
    if (const TInfractionType* type = TypeInfraction(ligne.GetNATINF(), conducteur, reference)) {
        ligne.SetIntitule(type->GetNomReduit());
        ligne.SetIntituleEx(type->GetLibelle());
    }
    if (ligne.GetIntitule().empty()) ligne.SetIntitule(GetZemVocabulaire().GetSDivers());
}

// ---- EU counters ----

// The 83 code counters, without the total.
const std::vector<std::string>& CodesEU() {
    // Built once, on the first call. TOTAL is taken out so that no infringement code can raise it
    // and the total is never added to itself.
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> tous = TRecapInfractionEU::Codes();
        std::erase(tous, "TOTAL");
        return tous;
    }();
    return codes;
}

// The owner's EU summary, created when it has none, with every counter at 0.
template <class Proprietaire>
TRecapInfractionEU& RecapEUVide(Proprietaire& proprietaire) {
    TRecapInfractionEU* recap = proprietaire.GetrRecapInfractionEU();
    // An existing summary is reused; a new one is created in the owner's own space and attached to
    // it. Both are then reset, so a recount never adds to old figures.
    if (recap == nullptr) {
        recap = &proprietaire.Space().template Create<TRecapInfractionEU>();
        proprietaire.SetrRecapInfractionEU(recap);
    }
    ResetRecapInfractionEU(*recap);
    return *recap;
}

void Incremente(TRecapInfractionEU& recap, const std::string& cle) {
    // The key is put in upper case before the comparison. A key that matches no counter, an empty
    // one for instance, changes nothing.
    const std::string code = UpperAscii(cle);
    for (const std::string& candidat : CodesEU())
        if (candidat == code) {
            recap.SetCounter(candidat, recap.GetCounter(candidat) + 1);
            return;
        }
}

}  // namespace

bool IsMemeInfractionType(const std::string& codeA, const std::string& codeB,
                          const TInfractionReglementation* reglementation,
                          const std::string& reglementationConducteur) {
    if (codeA != codeB) return false;
    // The nullptr test comes first, so the system identifier is read only from a regulation that
    // exists.
    return reglementation == nullptr || reglementation->GetSystemeID().empty() ||
           reglementation->GetSystemeID() == reglementationConducteur;
}

void UpdateRecapInfraction(TControle* controle, TConducteur* conducteur, const TModelSpace& reference) {
    if (controle == nullptr) return;
    CompteLignesControle(controle->GetrRecapInfraction(), *controle, false, reference);
    // Adds up the drivers' EU counters as they stand and doesn't recount them, so run
    // UpdateRecapInfractionConducteur or UpdateRecapInfractionEUConducteur for the drivers first.
    UpdateRecapInfractionEUControle(*controle, conducteur);
}

void UpdateRecapInfractionFlagNotOk(TControle* controle, const TModelSpace& reference) {
    if (controle == nullptr) return;
    CompteLignesControle(controle->GetrRecapInfractionFlagNotOk(), *controle, true, reference);
}

void UpdateRecapInfractionConducteur(TConducteur* conducteur, bool toutes, const TModelSpace& reference) {
    if (conducteur == nullptr) return;
    TModelList<TRecapInfractionConducteur>& lignes = conducteur->GetrRecapInfractionConducteur();
    // Lines are kept and recounted from 0, so those still in use keep their gravity, amount and
    // title; those left at 0 are deleted below.
    for (TRecapInfractionConducteur* ligne : lignes) ligne->SetNombre(0);
    for (const TInfraction* infraction : conducteur->GetrInfraction()) {
        if (!Retenue(*infraction, toutes)) continue;
        const auto trouvees = LignesDuCode(lignes, infraction->GetNATINF());
        for (TRecapInfractionConducteur* ligne : trouvees) ligne->SetNombre(ligne->GetNombre() + 1);
        if (trouvees.empty()) NouvelleLigneConducteur(*conducteur, *infraction, reference);
    }
    SupprimeLignes(lignes, [](const TRecapInfractionConducteur& ligne) { return ligne.GetNombre() == 0; });
    // The EU counters take kept infringements only, even when toutes is true, so the lines can
    // count more than they do.
    UpdateRecapInfractionEUConducteur(*conducteur);
}

void UpdateRecapInfractionEUConducteur(TConducteur& conducteur) {
    TRecapInfractionEU& recap = RecapEUVide(conducteur);
    // When the profile has a country, the counter is looked up by NATINF code; otherwise by EU
    // code.
    const bool parNatinf = GetRecapProfil().IsPaysSet();
    for (const TInfraction* infraction : conducteur.GetrInfraction())
        if (infraction->GetFlagOk())
            Incremente(recap, parNatinf ? infraction->GetNATINF() : infraction->GetCodeInf_EU());
    // The total is the sum of the counters, not the number of infringements: with three kept ones,
    // one of them under an unknown code, it is 2.
    std::int32_t total = 0;
    for (const std::string& code : CodesEU()) total += recap.GetCounter(code);
    recap.SetnbTOTAL(total);
}

void UpdateRecapInfractionEUControle(TControle& controle, const TConducteur* conducteur) {
    TRecapInfractionEU& recap = RecapEUVide(controle);
    for (const TConducteur* membre : controle.GetrConducteur()) {
        const TRecapInfractionEU* sien = membre->GetrRecapInfractionEU();
        // A given conducteur limits the sum to that driver; the others are passed over.
        if ((conducteur != nullptr && membre != conducteur) || sien == nullptr) continue;
        // Codes includes TOTAL here, unlike CodesEU, so the control's total is the sum of the
        // drivers' totals and needs no separate step.
        for (const std::string& code : TRecapInfractionEU::Codes())
            recap.SetCounter(code, recap.GetCounter(code) + sien->GetCounter(code));
    }
}

void ResetRecapInfractionEU(TRecapInfractionEU& recap) {
    for (const std::string& code : TRecapInfractionEU::Codes()) recap.SetCounter(code, 0);
}

}  // namespace karvelon
