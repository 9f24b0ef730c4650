#pragma once
// Ordered list of 32-bit integers; owns nothing, duplicates allowed.
#include <cstdint>
#include <vector>

namespace karvelon {

class TIntegerList {
public:
    void Add(std::int32_t value) { items_.push_back(value); }
    void AddList(const TIntegerList& other);
    void Clear() { items_.clear(); }
    int GetCount() const { return static_cast<int>(items_.size()); }
    std::int32_t GetItem(int index) const;
    void SetItem(int index, std::int32_t value);
    int IndexOf(std::int32_t value) const;  // -1 when absent
    void Delete(int index);
    void Sort();

private:
    void CheckIndex(int index) const;  // EListError outside 0 .. count-1

    std::vector<std::int32_t> items_;
};

}  // namespace karvelon
