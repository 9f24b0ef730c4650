/*
 * Creates, finds, updates and deletes objects of a model space by the text of their SystemeID,
 * resolving class and member names at run time. Creation and update first search for the
 * identifier, and a new object receives it before its other values. Nothing is indexed: each
 * search walks the instances of the class, so seeding many items costs a walk per item.
 */
#include "model/reference/zemGestionSystemeIDs.h"

#include "platform/CodePage.h"

namespace karvelon {

namespace {

constexpr std::size_t kLongueurItem = 255;

const TModelClassInfo& ClassOf(const TModelSpace& space, std::string_view className) {
    const TModelClassInfo* info = space.Model().FindClass(className);
    if (info == nullptr) throw EModelError("Classe inconnue : " + std::string(className));
    return *info;
}

// Resolving the index once lets a search read the member by position in each object instead of
// finding its name again.
int SystemeIDIndex(const TModelClassInfo& info) {
    const TModelMemberInfo* member = info.FindMember("SystemeID");
    if (member == nullptr || !member->IsAttribute())
        throw EModelError("La classe " + info.Name() + " n'a pas de SystemeID");
    return member->Index();
}

TModelMember& MemberNamed(TModelObject& object, std::string_view name) {
    TModelMember* member = object.FindMemberByName(name);
    if (member == nullptr)
        throw EModelError("Membre inconnu : " + object.ClassInfo().Name() + "." + std::string(name));
    return *member;
}

}  // namespace

TItemSysteme DecoupeItemSysteme(std::string_view item) {
    const std::size_t egal = item.find('=');
    if (egal == std::string_view::npos) return {std::string(item), std::string()};
    // Later "=" signs stay in the text: "FR=Nom=France" gives the key "FR" and the text
    // "Nom=France". The limit counts the text without the key, and it may fall inside a pair,
    // whose value is then shortened.
    return {std::string(item.substr(0, egal)), platform::Utf8Left(std::string(item.substr(egal + 1)), kLongueurItem)};
}

// Pairs are applied from left to right, so when one throws, those before it have already changed
// the object, and a name given twice ends with its last value.
void AffecteAttributsSysteme(TModelObject& object, std::string_view texte, std::string_view seulement) {
    while (!texte.empty()) {
        const std::size_t fin = texte.find(';');
        const std::string_view paire = texte.substr(0, fin);
        // Without a further ";" the pair was the whole rest, and the emptied text ends the loop.
        // In "A=1;;B=2" the empty middle piece is skipped below.
        texte = fin == std::string_view::npos ? std::string_view() : texte.substr(fin + 1);
        const std::size_t egal = paire.find('=');
        if (egal == std::string_view::npos || egal == 0) continue;
        const std::string_view nom = paire.substr(0, egal);
        // Filtered before the member is looked up, so an unknown name in an ignored pair does not
        // throw. The comparison is case-sensitive, unlike the lookup.
        if (!seulement.empty() && nom != seulement) continue;
        MemberNamed(object, nom).SetAsText(paire.substr(egal + 1));
    }
}

void TzemGestionSystemeIDMain::CreateSystemeIDs() {
    // Tested because calling an empty std::function throws; without a handler nothing is seeded.
    if (OnCreateSystemeID) OnCreateSystemeID(*this);
}

bool TzemGestionSystemeIDMain::ExistsSystemeID(std::string_view className, const std::string& id) const {
    return FindSystemeID(className, id) != nullptr;
}

TModelObject* TzemGestionSystemeIDMain::FindSystemeID(std::string_view className, const std::string& id) const {
    const TModelClassInfo& info = ClassOf(*space_, className);
    const int index = SystemeIDIndex(info);
    for (TModelObject* object : space_->AllInstances(info))
        if (ModelValueAs<std::string>(object->MemberValue(index)) == id) return object;
    return nullptr;
}

// Does not look for a duplicate itself; the callers search first.
TModelObject& TzemGestionSystemeIDMain::CreateWithId(std::string_view className, const std::string& id) {
    const TModelClassInfo& info = ClassOf(*space_, className);
    const int index = SystemeIDIndex(info);
    TModelObject& object = space_->CreateObject(info);
    object.SetMemberText(index, id);
    return object;
}

void TzemGestionSystemeIDMain::CreateIfMissing(std::string_view className, const std::string& id,
                                               std::string_view value, std::string_view attributeName) {
    if (ExistsSystemeID(className, id)) return;
    MemberNamed(CreateWithId(className, id), attributeName).SetAsText(value);
}

void TzemGestionSystemeIDMain::CreateSimple(std::string_view className, const std::string& id,
                                            std::string_view attributeName) {
    CreateIfMissing(className, id, id, attributeName);
}

void TzemGestionSystemeIDMain::CreateWithAttributes(std::string_view className, const std::string& id,
                                                    std::string_view text) {
    if (ExistsSystemeID(className, id)) return;
    AffecteAttributsSysteme(CreateWithId(className, id), text);
}

void TzemGestionSystemeIDMain::UpdateWithAttributes(std::string_view className, const std::string& id,
                                                    std::string_view attributeName, std::string_view text) {
    // With "Nom=France;CodeNum=250" and the attribute "Nom", an existing object takes only the
    // name and keeps its number, while a new one takes both.
    if (TModelObject* object = FindSystemeID(className, id)) AffecteAttributsSysteme(*object, text, attributeName);
    else AffecteAttributsSysteme(CreateWithId(className, id), text);
}

void TzemGestionSystemeIDMain::DeleteSystemeID(std::string_view className, const std::string& id) {
    if (TModelObject* object = FindSystemeID(className, id)) object->Delete();
}

}  // namespace karvelon
