/*
 * Turns one macro LIST per model class into C++ accessors and a metadata declaration. LIST takes
 * three macros, for the class line, the attributes and the roles, and is expanded several times
 * with different ones, so the accessors, the mi indexes and the declaration table come from the
 * same entries in the same order. The accessors only pass an index to the object's read, write and
 * holder methods; the .cpp half fills a TModelClassDecl, from which StaticClassInfo builds the
 * class info on first use. A role's target must have been declared with KARVELON_MODEL_FORWARD
 * before the class body that names it.
 */
#pragma once
// The declaration macros of model classes. How to use them: zemModel.h.
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "model/framework/zemModelObject.h"

namespace karvelon {

// Calling StaticClassInfo builds the base's metadata first, so a class info never points at a base
// that is not built yet. For TModelObject the other branch is discarded and the base pointer is
// null, which ends the chain.
template <class Base>
const TModelClassInfo* ModelBaseInfo() {
    if constexpr (std::is_same_v<Base, TModelObject>) return nullptr;
    else return &Base::StaticClassInfo();
}

// Fills everything but the members, which the Attr and Role calls append afterwards in list order.
template <class Class, class Base>
TModelClassDecl MakeModelClassDecl(const char* name, TClassPersistence persistence, const char* defaultText) {
    static_assert(std::is_base_of_v<Base, Class> && std::is_base_of_v<TModelObject, Class>,
                  "a model class derives from its declared base, itself a model class");
    TModelClassDecl decl;
    decl.Name = name;
    decl.Base = ModelBaseInfo<Base>();
    decl.Persistence = persistence;
    decl.DefaultText = defaultText;
    // Without captures the lambda converts to the plain function pointer TModelObjectFactory. It
    // needs a constructor taking the init, which KARVELON_MODEL_H_CLASS_ inherits from the base.
    decl.Factory = [](const TModelObjectInit& init) -> std::unique_ptr<TModelObject> {
        return std::make_unique<Class>(init);
    };
    decl.CppType = &typeid(Class);
    // One past the last index the class uses, inherited members included, so the table can be
    // compared with the numbering the accessors rely on.
    decl.ExpectedMemberCount = Class::kvEnd_;
    return decl;
}

}  // namespace karvelon

// Swallows the entries that a given pass over LIST does not need; being variadic, it accepts
// class, attribute and role lines alike.
#define KARVELON_MODEL_IGNORE_(...)

// ---- forward declaration: the class, its list and its casts ----

#define KARVELON_MODEL_FORWARD(Class)                                                    \
    class Class;                                                                         \
    using Class##List = ::karvelon::TModelList<Class>;                                   \
    Class* KarvelonModelDowncast(::karvelon::TModelObject* object, Class*);             \
    ::karvelon::TModelObject* KarvelonModelUpcast(Class* object);

// ---- in the class body ----

#define KARVELON_MODEL_MEMBERS(LIST)                                                     \
    LIST(KARVELON_MODEL_H_CLASS_, KARVELON_MODEL_IGNORE_, KARVELON_MODEL_IGNORE_)        \
    enum : int {                                                                         \
        kvFirst_ = ModelBase::kvEnd_ - 1                                                 \
        LIST(KARVELON_MODEL_IGNORE_, KARVELON_MODEL_ENUM_, KARVELON_MODEL_ENUM_),        \
        kvEnd_                                                                           \
    };                                                                                   \
    LIST(KARVELON_MODEL_IGNORE_, KARVELON_MODEL_H_ATTR_, KARVELON_MODEL_H_ROLE_)         \
  public:

// The leading comma continues the enum after kvFirst_, so a list without members still compiles.
// With a base kvEnd_ of 3 and two members, kvFirst_ is 2, the members get 3 and 4, and kvEnd_ is
// 5. Adding an entry therefore shifts the indexes of the subclasses' own members.
#define KARVELON_MODEL_ENUM_(Name, ...) , mi##Name

// Expanded in a pass of its own before the enum, because the numbering starts from
// ModelBase::kvEnd_.
#define KARVELON_MODEL_H_CLASS_(Class, BaseClass, ModelName, Persistence, DefaultText)   \
  public:                                                                                \
    using ModelBase = BaseClass;                                                         \
    using ModelBase::ModelBase;                                                          \
    static const ::karvelon::TModelClassInfo& StaticClassInfo();                         \
                                                                                         \
  private:                                                                               \
    static ::karvelon::TModelClassDecl ModelClassDecl_();                                \
                                                                                         \
  public:

#define KARVELON_MODEL_CPP_(Type) ::karvelon::TModelCpp< ::karvelon::TModelType::Type >

// The kind is pasted into a macro name to choose which setter and derivation methods are declared;
// a kind without such a macro does not compile.
#define KARVELON_MODEL_H_ATTR_(Name, Type, Kind, Length)                                 \
    KARVELON_MODEL_GET_(Name, KARVELON_MODEL_CPP_(Type))                                 \
    KARVELON_MODEL_H_ATTR_##Kind(Name, KARVELON_MODEL_CPP_(Type))

#define KARVELON_MODEL_GET_(Name, Cpp)                                                   \
    Cpp Get##Name() const { return this->ReadAttr<Cpp>(mi##Name); }                      \
    ::karvelon::TModelAttribute& M_##Name() const { return this->AttributeHolder(mi##Name); }

#define KARVELON_MODEL_SET_(Name, Cpp)                                                   \
    void Set##Name(const Cpp& value) { this->WriteAttr(mi##Name, ::karvelon::TModelValue(value)); }

// Only declares the method: the model class must define it, and the thunk in ModelClassDecl_ calls
// it. Public access is restored at the end because the next entry's accessors follow directly.
#define KARVELON_MODEL_DERIVE_(Name, Cpp)                                                \
  protected:                                                                             \
    Cpp Derive##Name();                                                                  \
                                                                                         \
  public:

#define KARVELON_MODEL_H_ATTR_Stored(Name, Cpp) KARVELON_MODEL_SET_(Name, Cpp)
#define KARVELON_MODEL_H_ATTR_StoredNullable(Name, Cpp) KARVELON_MODEL_SET_(Name, Cpp)
#define KARVELON_MODEL_H_ATTR_Transient(Name, Cpp) KARVELON_MODEL_SET_(Name, Cpp)
#define KARVELON_MODEL_H_ATTR_Derived(Name, Cpp) KARVELON_MODEL_DERIVE_(Name, Cpp)
#define KARVELON_MODEL_H_ATTR_DerivedPersistent(Name, Cpp) KARVELON_MODEL_DERIVE_(Name, Cpp)
// The setter goes through WriteAttr like that of a stored attribute; ReverseDerive is reached only
// through the thunk registered in the declaration table.
#define KARVELON_MODEL_H_ATTR_DerivedWritable(Name, Cpp)                                 \
    KARVELON_MODEL_SET_(Name, Cpp)                                                       \
  protected:                                                                             \
    Cpp Derive##Name();                                                                  \
    void ReverseDerive##Name(const Cpp& value);                                          \
                                                                                         \
  public:

// Reverse and Options play no part in the class body; they matter only to the declaration table.
#define KARVELON_MODEL_H_ROLE_(Name, Target, Multiplicity, Reverse, Options)             \
    KARVELON_MODEL_H_ROLE_##Multiplicity(Name, Target)

// Target may still be incomplete here, so a static_cast would not compile. The casts go through
// functions defined where the class is complete, and the null Target pointer serves only to select
// the right overload.
#define KARVELON_MODEL_H_ROLE_Single(Name, Target)                                       \
    Target* Get##Name() const {                                                          \
        return KarvelonModelDowncast(this->ReadSingleRole(mi##Name), static_cast<Target*>(nullptr)); \
    }                                                                                    \
    void Set##Name(Target* value) {                                                      \
        this->WriteSingleRole(mi##Name, value == nullptr ? nullptr : KarvelonModelUpcast(value)); \
    }                                                                                    \
    ::karvelon::TModelSingleRole& M_##Name() const { return this->SingleRoleHolder(mi##Name); }

// The cast holds because the role's table entry registers MakeModelList<Target> as the factory of
// its list. There is no setter: the contents change through the list itself.
#define KARVELON_MODEL_H_ROLE_Many(Name, Target)                                         \
    ::karvelon::TModelList<Target>& Get##Name() const {                                  \
        return static_cast< ::karvelon::TModelList<Target>&>(this->ListHolder(mi##Name)); \
    }                                                                                    \
    ::karvelon::TModelList<Target>& M_##Name() const { return Get##Name(); }

// ---- in one .cpp file ----

#define KARVELON_MODEL_DEFINE(LIST)                                                      \
    LIST(KARVELON_MODEL_CPP_CLASS_, KARVELON_MODEL_IGNORE_, KARVELON_MODEL_IGNORE_)      \
    LIST(KARVELON_MODEL_CPP_DECL_, KARVELON_MODEL_CPP_ATTR_, KARVELON_MODEL_CPP_ROLE_)   \
    return decl;                                                                         \
    }

// The local static is built once, on the first call, so the order in which .cpp files are
// initialized does not matter. The downcast is unchecked: the caller must pass null or an object
// that really is of this class.
#define KARVELON_MODEL_CPP_CLASS_(Class, BaseClass, ModelName, Persistence, DefaultText) \
    Class* KarvelonModelDowncast(::karvelon::TModelObject* object, Class*) {             \
        return static_cast<Class*>(object);                                              \
    }                                                                                    \
    ::karvelon::TModelObject* KarvelonModelUpcast(Class* object) { return object; }      \
    const ::karvelon::TModelClassInfo& Class::StaticClassInfo() {                        \
        static const ::karvelon::TModelClassInfo info(Class::ModelClassDecl_());         \
        return info;                                                                     \
    }

// Leaves the function body open: the attribute and role entries add their statements to it, and
// KARVELON_MODEL_DEFINE returns decl and closes it. Self gives those entries the class name, which
// they do not receive; it stays unused in a class without derived attributes.
#define KARVELON_MODEL_CPP_DECL_(Class, BaseClass, ModelName, Persistence, DefaultText)  \
    ::karvelon::TModelClassDecl Class::ModelClassDecl_() {                               \
        using Self [[maybe_unused]] = Class;                                                            \
        ::karvelon::TModelClassDecl decl = ::karvelon::MakeModelClassDecl<Class, BaseClass>( \
            ModelName, ::karvelon::TClassPersistence::Persistence, DefaultText);

// The thunk macro expands to two arguments, the derivation and the reverse derivation, which
// complete the call to Attr.
#define KARVELON_MODEL_CPP_ATTR_(Name, Type, Kind, Length)                               \
    decl.Attr(#Name, ::karvelon::TModelType::Type, ::karvelon::model_kind::Kind, Length, \
              KARVELON_MODEL_THUNKS_##Kind(Name, KARVELON_MODEL_CPP_(Type)));

// Written inside a static member function of the class, the lambda may call the protected Derive
// method.
#define KARVELON_MODEL_DERIVE_THUNK_(Name)                                               \
    [](::karvelon::TModelObject& object) {                                               \
        return ::karvelon::TModelValue(static_cast<Self&>(object).Derive##Name());       \
    }

#define KARVELON_MODEL_THUNKS_Stored(Name, Cpp) nullptr, nullptr
#define KARVELON_MODEL_THUNKS_StoredNullable(Name, Cpp) nullptr, nullptr
#define KARVELON_MODEL_THUNKS_Transient(Name, Cpp) nullptr, nullptr
#define KARVELON_MODEL_THUNKS_Derived(Name, Cpp) KARVELON_MODEL_DERIVE_THUNK_(Name), nullptr
#define KARVELON_MODEL_THUNKS_DerivedPersistent(Name, Cpp) KARVELON_MODEL_DERIVE_THUNK_(Name), nullptr
#define KARVELON_MODEL_THUNKS_DerivedWritable(Name, Cpp)                                 \
    KARVELON_MODEL_DERIVE_THUNK_(Name), [](::karvelon::TModelObject& object, const ::karvelon::TModelValue& value) { \
        static_cast<Self&>(object).ReverseDerive##Name(::karvelon::ModelValueAs<Cpp>(value)); \
    }

// The target is passed as a function and not called, so two classes with roles towards each other
// do not re-enter each other's static initialization. An empty Reverse becomes "", meaning no
// reverse end. The lambda confines the using directive, so lists can write bare option names.
#define KARVELON_MODEL_CPP_ROLE_(Name, Target, Multiplicity, Reverse, Options)           \
    decl.Role(#Name, &Target::StaticClassInfo, ::karvelon::TRoleMultiplicity::Multiplicity, #Reverse, \
              [] {                                                                       \
                  using namespace ::karvelon::model_role;                                \
                  return ::karvelon::TRoleOptions(Options);                              \
              }(),                                                                       \
              &::karvelon::MakeModelList<Target>);
