/*
 * Turns the text of a reference file into changes on the reference space, one line at a time.
 * LitFichierReferenceInfraction finds the file and converts it to UTF-8, LitTexte cuts it into
 * lines and LitLigne hands each body to the method of its record type. The object a record
 * describes is created when missing, but the gravity, group, sub-group or regulation it points to
 * is only looked up, so the records defining those have to come first. The reader remembers
 * nothing between lines: the space is the only state, and an exception leaves the earlier changes
 * in place.
 */
#include "model/reference/uGestionInfraction.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemNotifier.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// The limit Type applies to the value of an "I" record; what lies beyond it is dropped without a
// message.
constexpr std::size_t kLongueurValeur = 1000;

// The classes a "Z" record may empty.
constexpr std::array<const char*, 5> kClassesVidables = {"InfractionType", "InfractionGravite", "InfractionGroupe",
                                                        "InfractionSousGroupe", "InfractionListe"};

// The text split at its first ";"; nothing after it when there is none.
std::pair<std::string_view, std::optional<std::string_view>> Coupe(std::string_view texte) {
    const std::size_t pos = texte.find(';');
    // No separator and an empty second part stay distinct: "7" gives no second part, "7;" gives an
    // empty one. Dictionnaire rejects the first and stores the second.
    if (pos == std::string_view::npos) return {texte, std::nullopt};
    return {texte.substr(0, pos), texte.substr(pos + 1)};
}

// EConvertError when the text is not an integer.
std::int32_t Entier(std::string_view texte) {
    return ModelValueAs<std::int32_t>(ModelValueFromText(TModelType::Integer, false, texte));
}

// For "I" values, where a bad number costs one field; Entier alone lets the exception end the
// reading.
std::optional<std::int32_t> EntierOuRien(std::string_view texte) {
    try {
        return Entier(texte);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

template <class T>
T* ParCode(const TModelSpace& space, std::int32_t code) {
    for (T* object : space.AllInstances<T>())
        if (object->GetCode() == code) return object;
    return nullptr;
}

// The object of that code, created when missing, with its label.
template <class T>
T& PrendOuCree(TModelSpace& space, std::int32_t code, std::string_view intitule) {
    T* objet = ParCode<T>(space, code);
    if (objet == nullptr) {
        objet = &space.Create<T>();
        objet->SetCode(code);
    }
    objet->SetIntitule(std::string(intitule));
    return *objet;
}

void Ignore(std::string_view ligne, const char* pourquoi) {
    ZemDebugOutput("Fichier .REF : ligne ignorée (" + std::string(pourquoi) + ") : " + std::string(ligne));
}

// Adds to the type every family whose code is one of the value's two-digit groups from the right.
void LieFamilles(const TModelSpace& space, TInfractionType& type, std::int32_t valeur) {
    const std::vector<TInfractionListe*> familles = space.AllInstances<TInfractionListe>();
    // Takes two decimal digits per turn: 3010 links the families of code 10, then those of code
    // 30. Links are only added, so those of an earlier value stay.
    for (; valeur != 0; valeur /= 100)
        for (TInfractionListe* famille : familles)
            if (famille->GetCodeInfractionInterne() == valeur % 100) type.GetrInfractionListe().Add(famille);
}

TInfractionReglementation* ReglementationDe(const TModelSpace& space, std::string_view systemeID) {
    for (TInfractionReglementation* reglementation : space.AllInstances<TInfractionReglementation>())
        if (reglementation->GetSystemeID() == systemeID) return reglementation;
    return nullptr;
}

// Sets the field the key names (any case); false for a key outside the table.
bool AffecteChamp(const TModelSpace& space, TInfractionType& type, const std::string& cle, const std::string& valeur) {
    // The comparisons are exact; Type lower-cases the key before the call.
    if (cle == "nomreduit") type.SetNomReduit(valeur);
    else if (cle == "libelle") type.SetLibelle(valeur);
    else if (cle == "constat") type.SetConstat(valeur);
    else if (cle == "codenational") type.SetNATINF(valeur);
    else if (cle == "codeeurope") type.SetCodeEuropeen(valeur);
    else if (cle == "codereglementation") type.SetrInfractionReglementation(ReglementationDe(space, valeur));
    else if (cle == "codeinfractioninterne" || cle == "gravite" || cle == "sousgroupe" || cle == "montant") {
        const std::optional<std::int32_t> entier = EntierOuRien(valeur);
        // The key is known even though its number is bad, so true keeps Type from reporting an
        // unknown key.
        if (!entier) return true;
        if (cle == "codeinfractioninterne") {
            type.SetCodeInfractionInterne(*entier);
            LieFamilles(space, type, *entier);
        } else if (cle == "gravite") type.SetrInfractionGravite(ParCode<TInfractionGravite>(space, *entier));
        else if (cle == "sousgroupe") type.SetrInfractionSousGroupe(ParCode<TInfractionSousGroupe>(space, *entier));
        else type.SetMontant(*entier);
    } else return false;
    return true;
}

TInfractionType& TypeDeReference(TModelSpace& space, const std::string& reference) {
    // The search uses RefTech and not NATINF, because a "codenational" field may later give NATINF
    // another value.
    for (TInfractionType* type : space.AllInstances<TInfractionType>())
        if (type->GetRefTech() == reference) return *type;
    TInfractionType& type = space.Create<TInfractionType>();
    type.SetNATINF(reference);
    type.SetRefTech(reference);
    return type;
}

}  // namespace

void TLecteurReferenceInfraction::LitTexte(std::string_view texte) {
    while (!texte.empty()) {
        const std::size_t fin = texte.find_first_of("\r\n");
        LitLigne(texte.substr(0, fin));
        // Between CR and LF this leaves an empty line, which LitLigne skips.
        texte = fin == std::string_view::npos ? std::string_view() : texte.substr(fin + 1);
    }
}

void TLecteurReferenceInfraction::LitLigne(std::string_view brute) {
    const std::string ligne = platform::TrimControls(std::string(brute));
    if (ligne.empty()) return;
    const std::string type = platform::Utf8Left(ligne, 1);
    const std::string reste = ligne.substr(type.size());
    // "G;3;Grave" gives type "G" and body "3;Grave". The body is a view into reste, which
    // therefore has to live until the record is handled.
    const std::string_view corps = std::string_view(reste).substr(platform::Utf8Left(reste, 1).size());
    if (type == ";") return;
    if (type == "D") Dictionnaire(corps);
    else if (type == "G") Liste<TInfractionGravite>(corps);
    else if (type == "R") Liste<TInfractionGroupe>(corps);
    else if (type == "S") SousGroupe(corps);
    else if (type == "I") Type(corps);
    else if (type == "Z") Vide(corps);
    else GetZemNotifier().ShowMessage("Type Inconnu : " + type);
}

void TLecteurReferenceInfraction::Dictionnaire(std::string_view corps) {
    const auto [cle, valeur] = Coupe(corps);
    if (cle.empty() || !valeur) return Ignore(corps, "entrée sans clé ou sans valeur");
    GetDictionnaire(Space()).SetValueString(std::string(cle), std::string(*valeur));
}

template <class T>
void TLecteurReferenceInfraction::Liste(std::string_view corps) {
    const auto [code, intitule] = Coupe(corps);
    // A record without a label writes an empty one, also over the label of an existing object.
    PrendOuCree<T>(Space(), Entier(code), intitule.value_or(std::string_view()));
}

void TLecteurReferenceInfraction::SousGroupe(std::string_view corps) {
    const auto [code, reste] = Coupe(corps);
    const auto [intitule, groupe] = Coupe(reste.value_or(std::string_view()));
    const std::int32_t codeSousGroupe = Entier(code);
    // Both codes are converted before anything is created, so a bad group code leaves no sub-group
    // without its group behind.
    const std::int32_t codeGroupe = Entier(groupe.value_or(std::string_view()));
    PrendOuCree<TInfractionSousGroupe>(Space(), codeSousGroupe, intitule)
        .SetrInfractionGroupe(ParCode<TInfractionGroupe>(Space(), codeGroupe));
}

void TLecteurReferenceInfraction::Type(std::string_view corps) {
    const auto [reference, champ] = Coupe(corps);
    const std::size_t egal = champ ? champ->find('=') : std::string_view::npos;
    if (reference.empty() || egal == std::string_view::npos) return Ignore(corps, "champ sans référence ou sans valeur");
    const std::string cle(champ->substr(0, egal));
    const std::string valeur = platform::Utf8Left(std::string(champ->substr(egal + 1)), kLongueurValeur);
    // Runs before the key is checked: a record with an unknown key still creates its type.
    TInfractionType& type = TypeDeReference(Space(), std::string(reference));
    if (!AffecteChamp(Space(), type, LowerAscii(cle), valeur))
        GetZemNotifier().ShowMessage("Code Inconnu dans le fichier .REF : Code= \"" + cle + "\"");
}

void TLecteurReferenceInfraction::Vide(std::string_view corps) {
    if (corps.empty()) return;
    const std::string classe = LowerAscii(corps);
    // The name passed on is the table's spelling, whatever case the file uses.
    for (const char* vidable : kClassesVidables)
        if (classe == LowerAscii(vidable)) return persistance_->DeleteAllInstances(vidable);
    Ignore(corps, "seules les classes des infractions peuvent être vidées");
}

bool LitFichierReferenceInfraction(IPersistanceReference& persistance, const std::filesystem::path& file) {
    const std::filesystem::path surDisque = platform::ResolveNoCase(file);
    std::error_code erreur;
    // With the error code, a path that can't be examined counts as missing instead of throwing; a
    // folder gives false too.
    if (!std::filesystem::is_regular_file(surDisque, erreur)) return false;
    const std::string texte = platform::Cp1252ToUtf8(platform::ReadFileBounded(surDisque, kTailleMaxReferenceInfraction));
    TLecteurReferenceInfraction(persistance).LitTexte(texte);
    return true;
}

}  // namespace karvelon
