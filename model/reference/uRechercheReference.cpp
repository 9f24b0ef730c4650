/*
 * Finds a reference object by walking the instances of its class and stopping at the first whose
 * attribute equals the searched value, so a failed lookup has read the whole class.
 */
#include "model/reference/uRechercheReference.h"

namespace karvelon {

namespace {

// The caller names the class explicitly; the predicate receives each object by const reference,
// though the result is a modifiable pointer.
template <class T, class Predicate>
T* First(const TModelSpace& reference, Predicate matches) {
    for (T* object : reference.AllInstances<T>())
        if (matches(*object)) return object;
    return nullptr;
}

}  // namespace

TInfractionType* FindInfractionTypeByNatinf(const TModelSpace& reference, std::string_view natinf) {
    return First<TInfractionType>(reference, [natinf](const TInfractionType& type) { return type.GetNATINF() == natinf; });
}

TPays* FindPaysByCodeNum(const TModelSpace& reference, std::int32_t code) {
    return First<TPays>(reference, [code](const TPays& pays) { return pays.GetCodeNum() == code; });
}

}  // namespace karvelon
