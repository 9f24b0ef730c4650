/*
 * Turns the declaration tables of model classes into the run-time descriptions the framework works
 * from, and refuses declarations that do not fit together. A TModelClassDecl gathers raw members,
 * and the TModelClassInfo constructor numbers them after the inherited ones, indexes them by name
 * and publishes them as properties. Building a TModel then ties the classes to one another: it
 * finds the reverse end of each role, the link class of many-to-many associations, and walks the
 * default-text paths. The results are stored in the class and member descriptions themselves, so
 * reverse ends and link classes can be relied on only once the model has been built. A declaration
 * that breaks a rule ends in EModelDefinitionError.
 */
#include "model/framework/zemModelClass.h"

#include <algorithm>

#include "model/framework/zemModelObject.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// Being noreturn, it lets callers use a pointer right after the test that rejects null, with no
// else branch.
[[noreturn]] void DefinitionError(const std::string& message) {
    throw EModelDefinitionError("modèle : " + message);
}

// Several model types share one published kind: dates, times and date-times become pkDateTime, and
// Currency joins Float. Images and roles leave the switch and end as pkClass.
TPropKind PublishedKind(TModelType type) {
    switch (type) {
        case TModelType::String: return TPropKind::pkString;
        case TModelType::Integer: return TPropKind::pkInteger;
        case TModelType::Boolean: return TPropKind::pkBoolean;
        case TModelType::DateTime:
        case TModelType::Date:
        case TModelType::Time: return TPropKind::pkDateTime;
        case TModelType::Currency:
        case TModelType::Float: return TPropKind::pkFloat;
        case TModelType::BlobImageBMP:
        case TModelType::Role: break;
    }
    return TPropKind::pkClass;
}

// The accessors capture the member's index by value, not the member. The index also holds for
// objects of derived classes, since inherited members keep their numbers. The downcasts require
// the published object to be a TModelObject. Set stays empty for roles and for derived attributes
// without a reverse derivation.
TPropInfo PublishedProperty(const TModelMemberInfo& member) {
    const int index = member.Index();
    TPropInfo info{member.Name(), PublishedKind(member.Type()), {}, {}, {}};
    info.Get = [index](const TPublished& object) {
        return static_cast<const TModelObject&>(object).MemberVariant(index);
    };
    if (member.IsAttribute() && member.IsWritable())
        info.Set = [index](TPublished& object, const TVariant& value) {
            static_cast<TModelObject&>(object).SetMemberVariant(index, value);
        };
    return info;
}

// Cuts the text into literal and path parts. "{Nom}  {Prenom}" gives the path Nom (at moves to 5),
// the two spaces up to the brace at 7, then the path Prenom. An empty text gives no parts. Only
// the braces are checked here; whether the paths exist is checked when the model is built.
std::vector<TDefaultTextPart> ParseDefaultText(const std::string& className, const std::string& text) {
    std::vector<TDefaultTextPart> parts;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open != at) {
            const std::size_t end = open == std::string::npos ? text.size() : open;
            // A closing brace met before the next opening one belongs to no path, so it is refused
            // rather than shown as text.
            if (text.find('}', at) < end) DefinitionError("texte par défaut de " + className + " : '}' isolé");
            parts.push_back({false, text.substr(at, end - at)});
            at = end;
            continue;
        }
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos || close == open + 1)
            DefinitionError("texte par défaut de " + className + " : chemin mal fermé ou vide");
        parts.push_back({true, text.substr(open + 1, close - open - 1)});
        at = close + 1;
    }
    return parts;
}

// Runs inside the class constructor before the member is added, so it may rely on the owner's name
// but not on its member list.
void CheckKindAndThunks(const TModelClassInfo& owner, const TModelMemberDecl& decl) {
    const bool derived = decl.Kind == TMemberKind::Derived || decl.Kind == TMemberKind::DerivedWritable ||
                         decl.Kind == TMemberKind::DerivedPersistent;
    const std::string name = owner.Name() + "." + decl.Name;
    // Both directions are refused: a derived kind without its function, and a function on a member
    // that is not derived.
    if (derived != (decl.Derive != nullptr)) DefinitionError(name + " : dérivation absente ou en trop");
    if ((decl.Kind == TMemberKind::DerivedWritable) != (decl.ReverseDerive != nullptr))
        DefinitionError(name + " : dérivation inverse absente ou en trop");
    if (decl.Kind == TMemberKind::Role) {
        if (decl.Target == nullptr) DefinitionError(name + " : rôle sans classe cible");
        if (decl.Multiplicity == TRoleMultiplicity::Many && decl.MakeList == nullptr)
            DefinitionError(name + " : liste sans fabrique");
    }
    if (decl.Name.empty()) DefinitionError("membre sans nom dans " + owner.Name());
}

// The class of a member path's last step; nullptr (and the message) when the path cannot be walked.
const TModelMemberInfo* WalkPath(const TModelClassInfo& start, const std::string& path, std::string& error) {
    // For "rControleur.Nom", the first step must be a single role of the start class, current
    // moves to that role's target, and Nom is looked up there. An empty step, as after a trailing
    // dot, is reported as an unknown member because members must have names.
    const TModelClassInfo* current = &start;
    std::size_t at = 0;
    while (true) {
        const std::size_t dot = path.find('.', at);
        const std::string step = path.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        const TModelMemberInfo* member = current->FindMember(step);
        if (member == nullptr) {
            error = "membre inconnu '" + step + "' dans " + current->Name();
            return nullptr;
        }
        // The last step may be a member of any sort; only the steps before it must be single
        // roles, since a list gives no single object to continue from.
        if (dot == std::string::npos) return member;
        if (!member->IsSingleRole()) {
            error = "'" + step + "' n'est pas un rôle simple";
            return nullptr;
        }
        current = &member->Target();
        at = dot + 1;
    }
}

}  // namespace

std::string TModelMemberInfo::QualifiedName() const { return Owner().Name() + "." + Name(); }

std::string ExpressionNameOf(std::string_view modelName) {
    std::string name(modelName);
    if (!name.empty()) name[0] = LowerChar(name[0]);
    return name;
}

// ---- declarations ----

void TModelClassDecl::Attr(const char* name, TModelType type, TAttrKindSpec kind, int length,
                           TModelDeriveFn derive, TModelReverseDeriveFn reverseDerive) {
    TModelMemberDecl decl;
    decl.Name = name;
    decl.Type = type;
    decl.Kind = kind.Kind;
    decl.Nullable = kind.Nullable;
    decl.Length = length;
    decl.Derive = derive;
    decl.ReverseDerive = reverseDerive;
    Members.push_back(std::move(decl));
}

void TModelClassDecl::Role(const char* name, TModelClassInfoFn target, TRoleMultiplicity multiplicity,
                           const char* reverseName, TRoleOptions options, TModelListFactory makeList) {
    TModelMemberDecl decl;
    decl.Name = name;
    decl.Type = TModelType::Role;
    decl.Kind = TMemberKind::Role;
    // The target is kept as a function and not called here. Two classes whose roles point at each
    // other could not otherwise be described, each needing the other's description first.
    decl.Target = target;
    decl.Multiplicity = multiplicity;
    decl.ReverseName = reverseName;
    decl.Options = options;
    // A factory passed for a single role is dropped, so only lists carry one.
    decl.MakeList = multiplicity == TRoleMultiplicity::Many ? makeList : nullptr;
    Members.push_back(std::move(decl));
}

// ---- members ----

TModelMemberInfo::TModelMemberInfo(TModelMemberDecl decl, const TModelClassInfo& owner, int index)
    : decl_(std::move(decl)), owner_(&owner), index_(index), expressionName_(ExpressionNameOf(decl_.Name)) {}

bool TModelMemberInfo::IsDerived() const {
    return decl_.Kind == TMemberKind::Derived || decl_.Kind == TMemberKind::DerivedWritable ||
           decl_.Kind == TMemberKind::DerivedPersistent;
}

bool TModelMemberInfo::IsWritable() const {
    return decl_.Kind == TMemberKind::Stored || decl_.Kind == TMemberKind::Transient ||
           decl_.Kind == TMemberKind::DerivedWritable;
}

// A list is never written itself. ResolveRole therefore requires a lasting association to be
// carried by a single end or by a link class.
bool TModelMemberInfo::IsWrittenToFile() const {
    if (IsAttribute()) return decl_.Kind == TMemberKind::Stored || decl_.Kind == TMemberKind::DerivedPersistent;
    return IsSingleRole() && !Has(kRoleTransientAssociation) && !Has(kRoleNotEmbedded);
}

// Call it for multiple roles only: a single role has no factory, while the class constructor
// refuses a list without one.
std::unique_ptr<TModelObjectList> TModelMemberInfo::MakeList(TModelObject& owner) const {
    return decl_.MakeList(owner, index_);
}

// ---- classes ----

TModelClassInfo::TModelClassInfo(TModelClassDecl decl)
    : name_(std::move(decl.Name)),
      base_(decl.Base),
      persistence_(decl.Persistence),
      defaultText_(std::move(decl.DefaultText)),
      factory_(decl.Factory),
      cppType_(decl.CppType != nullptr ? decl.CppType : &typeid(void)) {
    if (name_.empty()) DefinitionError("classe sans nom");
    // Starting from copies of the base's tables keeps each inherited member at its base index, so
    // an index taken from the base works on derived objects too.
    if (base_ != nullptr) {
        all_ = base_->all_;
        byName_ = base_->byName_;
    }
    own_.reserve(decl.Members.size());
    for (TModelMemberDecl& member : decl.Members) {
        CheckKindAndThunks(*this, member);
        // all_ does not grow during this loop, so the sum is the next free index: with two
        // inherited members, the third own member gets 2 + 2 = 4.
        own_.emplace_back(std::move(member), *this, static_cast<int>(all_.size() + own_.size()));
    }
    std::vector<TPropInfo> properties;
    // Addresses into own_ are taken only now that it is full, because growing it could move the
    // members. Derived classes copy these pointers and members point back to their owner, so a
    // class description must stay at its address.
    for (const TModelMemberInfo& member : own_) {
        all_.push_back(&member);
        // byName_ already holds the inherited names, so redeclaring a base member is refused as
        // well as repeating one in the same table.
        if (!byName_.emplace(member.Name(), member.Index()).second)
            DefinitionError("membre en double : " + member.QualifiedName());
        properties.push_back(PublishedProperty(member));
    }
    // The expected count is compared with the total, inherited members included; a negative value
    // skips the check.
    if (decl.ExpectedMemberCount >= 0 && decl.ExpectedMemberCount != MemberCount())
        DefinitionError("numérotation des membres de " + name_ + " incohérente");
    defaultTextParts_ = ParseDefaultText(name_, defaultText_);
    // Only the own properties are passed; the inherited ones are reached through the base's
    // published description.
    published_ = std::make_unique<TPublishedInfo>(base_ != nullptr ? &base_->Published() : nullptr,
                                                  std::move(properties));
}

namespace {

// LowerChar, inlined: names are looked up by the thousand while a file loads.
unsigned char Lower(char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

}  // namespace

// Must fold case exactly as TNoCaseEqual does, or equal names could land in different buckets.
// Only A to Z are folded, so accented letters keep their case. Lower returns an unsigned char,
// which keeps bytes above 127 from being sign-extended into the hash.
std::size_t TNoCaseHash::operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037u;  // FNV-1a
    for (const char c : name) hash = (hash ^ Lower(c)) * 1099511628211u;
    return hash;
}

// The size test comes first because this form of std::equal reads as many characters from b as a
// holds.
bool TNoCaseEqual::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

const TModelMemberInfo& TModelClassInfo::Member(int index) const {
    CheckListIndex(index, MemberCount());
    return *all_[static_cast<std::size_t>(index)];
}

// Finds inherited members too, and returns nullptr for an unknown name.
const TModelMemberInfo* TModelClassInfo::FindMember(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : all_[static_cast<std::size_t>(found->second)];
}

// Compares addresses, not names, and counts a class as inheriting from itself.
bool TModelClassInfo::InheritsFrom(const TModelClassInfo& other) const {
    for (const TModelClassInfo* info = this; info != nullptr; info = info->base_)
        if (info == &other) return true;
    return false;
}

std::unique_ptr<TModelObject> TModelClassInfo::NewObject(const TModelObjectInit& init) const {
    if (factory_ == nullptr) throw EModelError("classe " + name_ + " sans fabrique d'objets");
    return factory_(init);
}

// ---- model ----

TModel::TModel(std::string name, std::vector<const TModelClassInfo*> classes)
    : name_(std::move(name)), classes_(std::move(classes)) {
    // Every class is registered before the first one is checked, so the list may be in any order
    // and classes may refer to each other.
    for (const TModelClassInfo* info : classes_) {
        if (info == nullptr) DefinitionError("classe absente dans " + name_);
        if (!byName_.emplace(info->Name(), info).second)
            DefinitionError("classe en double : " + info->Name());
    }
    for (const TModelClassInfo* info : classes_) CheckClass(*info);
}

// The address is compared as well as the name: a different class that happens to bear a registered
// name is not part of the model.
bool TModel::Contains(const TModelClassInfo& info) const {
    const auto found = byName_.find(info.Name());
    return found != byName_.end() && found->second == &info;
}

const TModelClassInfo* TModel::FindClass(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

void TModel::CheckClass(const TModelClassInfo& info) const {
    if (info.Base() != nullptr && !Contains(*info.Base()))
        DefinitionError("la classe de base de " + info.Name() + " n'est pas dans " + name_);
    // Own members are enough, because the base must be in the model too and has its roles resolved
    // on its own turn.
    for (const TModelMemberInfo& member : info.OwnMembers())
        if (member.IsRole()) ResolveRole(member);
    CheckDefaultText(info);
}

// Resolves one end; the other end gets its own call when its class is checked. The ends found are
// stored in the role although it is passed as const.
void TModel::ResolveRole(const TModelMemberInfo& role) const {
    const std::string name = role.QualifiedName();
    const TModelClassInfo& target = role.Target();
    if (!Contains(target)) DefinitionError(name + " : la classe cible n'est pas dans " + name_);
    const bool transient = role.IsTransientAssociation();
    if (role.ReverseName().empty()) {
        // With no reverse and no link class, nothing could write the contents of a list, so it is
        // accepted only as a transient association.
        if (role.IsMultiRole() && !transient) DefinitionError(name + " : liste enregistrée sans rôle inverse");
        if (role.Options().LinkClass != nullptr) DefinitionError(name + " : classe de lien sans rôle inverse");
        role.reverse_ = nullptr;
    } else {
        const TModelMemberInfo* reverse = target.FindMember(role.ReverseName());
        // The lookup by name ignores case, so the spelling is compared again to demand an exact
        // match.
        if (reverse == nullptr || !reverse->IsRole() || reverse->Name() != role.ReverseName())
            DefinitionError(name + " : rôle inverse " + role.ReverseName() + " absent de " + target.Name());
        if (reverse->ReverseName() != role.Name() || !role.Owner().InheritsFrom(reverse->Target()))
            DefinitionError(name + " : le rôle inverse " + reverse->QualifiedName() + " ne revient pas");
        if (reverse->IsTransientAssociation() != transient)
            DefinitionError(name + " : les deux extrémités ne s'accordent pas sur le transitoire");
        role.reverse_ = reverse;
        if (role.IsMultiRole() && reverse->IsMultiRole()) ResolveLink(role, *reverse);
        else if (role.Options().LinkClass != nullptr)
            DefinitionError(name + " : classe de lien hors d'une association plusieurs-à-plusieurs");
    }
    const TModelMemberInfo* reverse = role.Reverse();
    // Relies on the reverse and link class stored just above. For a driver's list of fines, the
    // list is not written, but the fine's single rDriver is, so the association is kept. Two
    // single ends both marked NotEmbedded, with no link class, would be refused.
    const bool kept = role.IsWrittenToFile() || role.LinkClass() != nullptr ||
                      (reverse != nullptr && reverse->IsWrittenToFile());
    if (!transient && !kept) DefinitionError(name + " : aucune extrémité de l'association n'est enregistrée");
    // A reference in the file to an object of a transient class would have nothing to point to on
    // reading.
    if (role.IsWrittenToFile() && role.Owner().IsPersistent() && !target.IsPersistent())
        DefinitionError(name + " : rôle enregistré vers une classe transitoire");
}

// For a list rB to class B whose reverse is a list rA to class A, the link class needs two single
// roles of the same names: rB to B and rA to A. Each target must be that very class, not a
// relative, and neither role may have a reverse.
void TModel::ResolveLink(const TModelMemberInfo& role, const TModelMemberInfo& reverse) const {
    const std::string name = role.QualifiedName();
    const char* linkName = role.Options().LinkClass;
    if (linkName == nullptr || reverse.Options().LinkClass == nullptr ||
        std::string_view(linkName) != reverse.Options().LinkClass)
        DefinitionError(name + " : deux listes sans la même classe de lien");
    const TModelClassInfo* link = FindClass(linkName);
    if (link == nullptr) DefinitionError(name + " : classe de lien " + linkName + " absente");
    const TModelMemberInfo* toTarget = link->FindMember(role.Name());
    const TModelMemberInfo* toOwner = link->FindMember(reverse.Name());
    auto fits = [](const TModelMemberInfo* end, const TModelClassInfo& cls) {
        // Reverse() may still be null just because the link class has not been checked yet, so the
        // declared reverse name is tested as well.
        return end != nullptr && end->IsSingleRole() && &end->Target() == &cls && end->Reverse() == nullptr &&
               end->ReverseName().empty();
    };
    if (!fits(toTarget, role.Target()) || !fits(toOwner, reverse.Target()))
        DefinitionError(name + " : la classe de lien " + link->Name() + " doit avoir les rôles simples " +
                        role.Name() + " et " + reverse.Name());
    // Equality here means a mismatch: a persistent link for a transient association, or a
    // transient link for one that is to be saved.
    if (link->IsPersistent() == role.IsTransientAssociation())
        DefinitionError(name + " : la classe de lien et l'association ne s'accordent pas sur l'enregistrement");
    // Each end of the association comes through here, so finding either one recorded is normal; a
    // third role means the link class serves two associations. The end that came first stays
    // recorded.
    if (link->linkedEnd_ != nullptr && link->linkedEnd_ != &role && link->linkedEnd_ != &reverse)
        DefinitionError(link->Name() + " : classe de lien de deux associations");
    if (link->linkedEnd_ == nullptr) link->linkedEnd_ = &role;
    // The two link roles are stored as seen from this end; the call for the reverse end stores
    // them swapped.
    role.linkClass_ = link;
    role.linkToTarget_ = toTarget;
    role.linkToOwner_ = toOwner;
}

// Done when the model is built rather than in the class constructor, because a path can cross
// roles into other classes.
void TModel::CheckDefaultText(const TModelClassInfo& info) const {
    for (const TDefaultTextPart& part : info.DefaultTextParts()) {
        std::string error;
        if (part.IsPath && WalkPath(info, part.Text, error) == nullptr)
            DefinitionError("texte par défaut de " + info.Name() + " : " + error);
    }
}

}  // namespace karvelon
