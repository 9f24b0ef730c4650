#pragma once
// Class reference: names a class of a hierarchy so that objects can be tested against it
// ("is of the class or a descendant"). A default-constructed reference is nil.
//
// ClassCast<T>(object) answers as dynamic_cast does, but remembers the answer per dynamic class
// (and thread): a failed dynamic_cast walks the class tree comparing type names, which loops
// over the mixed events of a reading cannot afford.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace karvelon {

namespace class_ref_detail {

// The answers met so far for one T, per thread, in a small table looked up by the address of
// the dynamic class: plain data, so a thread reaches it without a first-use check. A class whose
// slots are all taken replaces the first of them.
struct TKnownClasses {
    static constexpr std::size_t kSlots = 64;
    static constexpr std::size_t kProbes = 4;
    const std::type_info* types[kSlots];
    bool answers[kSlots];
};

// The object must not be null.
template <class T, class Base>
bool IsOf(const Base* object) {
    thread_local TKnownClasses known{};
    const std::type_info* type = &typeid(*object);
    if (type == &typeid(T)) return true;
    const std::size_t first = (reinterpret_cast<std::uintptr_t>(type) >> 3) % TKnownClasses::kSlots;
    std::size_t free = first;
    for (std::size_t k = 0; k < TKnownClasses::kProbes; ++k) {
        const std::size_t slot = (first + k) % TKnownClasses::kSlots;
        if (known.types[slot] == type) return known.answers[slot];
        if (known.types[slot] == nullptr) {
            free = slot;
            break;
        }
    }
    const bool answer = dynamic_cast<const T*>(object) != nullptr;
    known.types[free] = type;
    known.answers[free] = answer;
    return answer;
}

}  // namespace class_ref_detail

// The object as a T when its class is T or a descendant of T; nullptr otherwise and for nullptr.
template <class T, class Base>
auto ClassCast(Base* object) -> std::conditional_t<std::is_const_v<Base>, const T*, T*> {
    using Result = std::conditional_t<std::is_const_v<Base>, const T*, T*>;
    if (object == nullptr) return nullptr;
    if (&typeid(*object) == &typeid(T) || class_ref_detail::IsOf<T, std::remove_const_t<Base>>(object))
        return static_cast<Result>(object);
    return nullptr;
}

template <class Base>
class TClassRef {
public:
    constexpr TClassRef() = default;

    template <class T>
    static constexpr TClassRef Of() {
        return TClassRef(&IsOf<T>);
    }

    constexpr bool IsNil() const { return test_ == nullptr; }
    // False for a nil reference or a null object.
    bool Matches(const Base* object) const { return test_ != nullptr && object != nullptr && test_(object); }

    friend constexpr bool operator==(TClassRef a, TClassRef b) { return a.test_ == b.test_; }

private:
    using Test = bool (*)(const Base*);
    constexpr explicit TClassRef(Test test) : test_(test) {}

    template <class T>
    static bool IsOf(const Base* object) {
        return class_ref_detail::IsOf<T, Base>(object);
    }

    Test test_ = nullptr;
};

}  // namespace karvelon
