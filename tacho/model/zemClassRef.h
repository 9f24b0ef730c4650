#pragma once
// Class reference: names a class of a hierarchy so that objects can be tested against it
// ("is of the class or a descendant"). A default-constructed reference is nil.
namespace karvelon {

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
        return dynamic_cast<const T*>(object) != nullptr;
    }

    Test test_ = nullptr;
};

}  // namespace karvelon
