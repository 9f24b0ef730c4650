#pragma once
// Metadata of model classes: members, classes and the model that groups them.
//
// A class's metadata is built once from its declaration table (see zemModel.h) and lives for the
// whole program. A TModel checks a set of classes as a whole and resolves the two ends of every
// association; a space works on the classes of one model.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "model/framework/zemModelTypes.h"
#include "tacho/model/zemPublished.h"

namespace karvelon {

class TModelClassInfo;
class TModelObjectList;
struct TModelObjectInit;

using TModelDeriveFn = TModelValue (*)(TModelObject& object);
using TModelReverseDeriveFn = void (*)(TModelObject& object, const TModelValue& value);
using TModelClassInfoFn = const TModelClassInfo& (*)();
using TModelListFactory = std::unique_ptr<TModelObjectList> (*)(TModelObject& owner, int index);
using TModelObjectFactory = std::unique_ptr<TModelObject> (*)(const TModelObjectInit& init);

// One line of a declaration table.
struct TModelMemberDecl {
    std::string Name;
    TModelType Type = TModelType::String;
    TMemberKind Kind = TMemberKind::Stored;
    bool Nullable = false;
    int Length = 0;  // declared maximum length of a String, 0 when none
    TModelDeriveFn Derive = nullptr;
    TModelReverseDeriveFn ReverseDerive = nullptr;
    // roles
    TModelClassInfoFn Target = nullptr;
    TRoleMultiplicity Multiplicity = TRoleMultiplicity::Single;
    std::string ReverseName;  // empty: a role without a reverse end
    TRoleOptions Options;
    TModelListFactory MakeList = nullptr;
};

// A class's declaration as the declaration macros collect it.
struct TModelClassDecl {
    std::string Name;
    const TModelClassInfo* Base = nullptr;
    TClassPersistence Persistence = TClassPersistence::Persistent;
    std::string DefaultText;  // "{Nom}  {Prenom}": literal text and member paths between braces
    TModelObjectFactory Factory = nullptr;
    const std::type_info* CppType = nullptr;
    int ExpectedMemberCount = -1;  // the member count the C++ class numbered, checked
    std::vector<TModelMemberDecl> Members;

    void Attr(const char* name, TModelType type, TAttrKindSpec kind, int length,
              TModelDeriveFn derive, TModelReverseDeriveFn reverseDerive);
    void Role(const char* name, TModelClassInfoFn target, TRoleMultiplicity multiplicity,
              const char* reverseName, TRoleOptions options, TModelListFactory makeList);
};

class TModelMemberInfo {
public:
    TModelMemberInfo(TModelMemberDecl decl, const TModelClassInfo& owner, int index);

    const std::string& Name() const { return decl_.Name; }        // model name: "ControleDate"
    const std::string& ExpressionName() const { return expressionName_; }  // "controleDate"
    const TModelClassInfo& Owner() const { return *owner_; }
    std::string QualifiedName() const;  // "Owner.Member", for messages
    int Index() const { return index_; }  // among all members of the owner, inherited first
    TModelType Type() const { return decl_.Type; }
    TMemberKind Kind() const { return decl_.Kind; }
    bool IsNullable() const { return decl_.Nullable; }
    int Length() const { return decl_.Length; }

    bool IsRole() const { return decl_.Kind == TMemberKind::Role; }
    bool IsAttribute() const { return !IsRole(); }
    bool IsSingleRole() const { return IsRole() && decl_.Multiplicity == TRoleMultiplicity::Single; }
    bool IsMultiRole() const { return IsRole() && decl_.Multiplicity == TRoleMultiplicity::Many; }
    bool IsDerived() const;
    // Attributes written by their setter: stored, transient and writable derived ones.
    bool IsWritable() const;
    // Written to the model file with its owner.
    bool IsWrittenToFile() const;
    // Read back from the model file.
    bool IsReadFromFile() const { return IsWrittenToFile() && decl_.Kind != TMemberKind::DerivedPersistent; }

    TModelDeriveFn DeriveFn() const { return decl_.Derive; }
    TModelReverseDeriveFn ReverseDeriveFn() const { return decl_.ReverseDerive; }

    // Roles. The target is known from the declaration; the reverse end and the link class once a
    // TModel holding the class was built.
    const TModelClassInfo& Target() const { return decl_.Target(); }
    const std::string& ReverseName() const { return decl_.ReverseName; }
    const TModelMemberInfo* Reverse() const { return reverse_; }
    const TRoleOptions& Options() const { return decl_.Options; }
    bool Has(TRoleFlag flag) const { return decl_.Options.Has(flag); }
    bool IsTransientAssociation() const { return Has(kRoleTransientAssociation); }
    // Many-to-many end kept by link objects: the link class, the link class's role towards this
    // end's target and the one towards this end's owner.
    const TModelClassInfo* LinkClass() const { return linkClass_; }
    const TModelMemberInfo* LinkToTarget() const { return linkToTarget_; }
    const TModelMemberInfo* LinkToOwner() const { return linkToOwner_; }
    std::unique_ptr<TModelObjectList> MakeList(TModelObject& owner) const;

private:
    friend class TModel;
    TModelMemberDecl decl_;
    const TModelClassInfo* owner_;
    int index_;
    std::string expressionName_;
    // Resolved by TModel (the same for every model that holds the class).
    mutable const TModelMemberInfo* reverse_ = nullptr;
    mutable const TModelClassInfo* linkClass_ = nullptr;
    mutable const TModelMemberInfo* linkToTarget_ = nullptr;
    mutable const TModelMemberInfo* linkToOwner_ = nullptr;
};

// One part of a default text: literal text, or a member path whose value is shown.
struct TDefaultTextPart {
    bool IsPath = false;
    std::string Text;
};

// Names looked up ignoring ASCII case, by any view of the name (no copy per look-up).
struct TNoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
};
struct TNoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
template <class V>
using TNoCaseMap = std::unordered_map<std::string, V, TNoCaseHash, TNoCaseEqual>;

class TModelClassInfo {
public:
    explicit TModelClassInfo(TModelClassDecl decl);
    TModelClassInfo(const TModelClassInfo&) = delete;
    TModelClassInfo& operator=(const TModelClassInfo&) = delete;

    const std::string& Name() const { return name_; }  // model name: "Conducteur"
    const TModelClassInfo* Base() const { return base_; }
    bool IsPersistent() const { return persistence_ == TClassPersistence::Persistent; }
    const std::type_info& CppType() const { return *cppType_; }

    int MemberCount() const { return static_cast<int>(all_.size()); }
    const TModelMemberInfo& Member(int index) const;  // EListError outside 0 .. count-1
    const std::vector<const TModelMemberInfo*>& Members() const { return all_; }
    const std::vector<TModelMemberInfo>& OwnMembers() const { return own_; }
    // By model or expression name, ignoring case; nullptr.
    const TModelMemberInfo* FindMember(std::string_view name) const;

    // This class or one of its subclasses.
    bool InheritsFrom(const TModelClassInfo& other) const;

    const std::string& DefaultText() const { return defaultText_; }
    const std::vector<TDefaultTextPart>& DefaultTextParts() const { return defaultTextParts_; }

    // The class's published-property table: its members in model order, chained to the base's.
    const TPublishedInfo& Published() const { return *published_; }

    // The many-to-many end whose links are objects of this class; nullptr for other classes.
    const TModelMemberInfo* LinkedEnd() const { return linkedEnd_; }

    std::unique_ptr<TModelObject> NewObject(const TModelObjectInit& init) const;

private:
    friend class TModel;
    std::string name_;
    const TModelClassInfo* base_;
    TClassPersistence persistence_;
    std::string defaultText_;
    std::vector<TDefaultTextPart> defaultTextParts_;
    TModelObjectFactory factory_;
    const std::type_info* cppType_;
    std::vector<TModelMemberInfo> own_;
    std::vector<const TModelMemberInfo*> all_;
    TNoCaseMap<int> byName_;
    std::unique_ptr<TPublishedInfo> published_;
    mutable const TModelMemberInfo* linkedEnd_ = nullptr;
};

// A model: its classes, checked together. The constructor raises EModelDefinitionError for a
// declaration that cannot work: a name used twice, a base or a role target outside the model, a
// reverse end missing or not pointing back, ends that disagree on being transient, two lists
// without a link class, an association of which no end is written, a default text naming an
// unknown member.
class TModel {
public:
    TModel(std::string name, std::vector<const TModelClassInfo*> classes);
    TModel(const TModel&) = delete;
    TModel& operator=(const TModel&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<const TModelClassInfo*>& Classes() const { return classes_; }
    bool Contains(const TModelClassInfo& info) const;
    // The class of that model name, ignoring case; nullptr.
    const TModelClassInfo* FindClass(std::string_view name) const;

private:
    void CheckClass(const TModelClassInfo& info) const;
    void ResolveRole(const TModelMemberInfo& role) const;
    void ResolveLink(const TModelMemberInfo& role, const TModelMemberInfo& reverse) const;
    void CheckDefaultText(const TModelClassInfo& info) const;

    std::string name_;
    std::vector<const TModelClassInfo*> classes_;
    TNoCaseMap<const TModelClassInfo*> byName_;
};

// The expression name of a model name: its first letter in lower case.
std::string ExpressionNameOf(std::string_view modelName);

}  // namespace karvelon
