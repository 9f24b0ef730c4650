#pragma once
// Base class of the system's own exceptions.
#include <stdexcept>
#include <string>

namespace karvelon {

class EZEMException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised for an index outside a list's bounds (the platform list-index error).
class EListError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Raises the EListError of an index outside a list (kept out of line: the check is inlined).
[[noreturn, gnu::noinline, gnu::cold]] inline void ThrowListIndexError(int index) {
    throw EListError("Index de liste hors limites (" + std::to_string(index) + ")");
}

// EListError unless 0 <= index < count.
inline void CheckListIndex(int index, int count) {
    if (index < 0 || index >= count) ThrowListIndexError(index);
}

// Raised by a date conversion of a day, month or time that does not exist.
class EConvertError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Errors of streams: a record that cannot be read (or a read past the end of the data), a class
// that is not registered.
class EStreamError : public EZEMException {
public:
    using EZEMException::EZEMException;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EClassNotFound : public EStreamError {
public:
    using EStreamError::EStreamError;
};

}  // namespace karvelon
