/*
 * Keeps integers in a vector and reaches them by zero-based int index, each indexed access being
 * checked first.
 */
#include "tacho/model/zemIntegerList.h"

#include <algorithm>
#include <string>

#include "tacho/model/zemExceptions.h"

namespace karvelon {

void TIntegerList::AddList(const TIntegerList& other) {
    const std::vector<std::int32_t> copy = other.items_;  // safe when other is this list
    items_.insert(items_.end(), copy.begin(), copy.end());
}

// Must run before the index is cast to size_t or added to begin(), where a bad value would be
// undefined behaviour.
void TIntegerList::CheckIndex(int index) const {
    CheckListIndex(index, GetCount());
}

std::int32_t TIntegerList::GetItem(int index) const {
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)];
}

void TIntegerList::SetItem(int index, std::int32_t value) {
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)] = value;
}

// Gives the first position when the value occurs several times.
int TIntegerList::IndexOf(std::int32_t value) const {
    const auto it = std::find(items_.begin(), items_.end(), value);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TIntegerList::Delete(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
}

// Ascending; indexes obtained earlier may then point at other values.
void TIntegerList::Sort() { std::sort(items_.begin(), items_.end()); }

}  // namespace karvelon
