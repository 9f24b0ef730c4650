#pragma once
// Owning list of engine records: items keep their address while the list grows.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tacho/model/zemExceptions.h"

namespace karvelon {

template <class T>
class TZemListeObjets {
public:
    using Items = std::vector<std::unique_ptr<T>>;

    TZemListeObjets() = default;
    TZemListeObjets(TZemListeObjets&&) noexcept = default;
    TZemListeObjets& operator=(TZemListeObjets&&) noexcept = default;
    TZemListeObjets(const TZemListeObjets&) = delete;
    TZemListeObjets& operator=(const TZemListeObjets&) = delete;
    virtual ~TZemListeObjets() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }

    T& Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return *items_.back();
    }
    template <class... Args>
    T& Emplace(Args&&... args) {
        return Add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Inserts before index (index = Count appends).
    T& Insert(int index, std::unique_ptr<T> item) {
        if (index < 0 || index > Count()) Invalide(index);
        return **items_.insert(items_.begin() + index, std::move(item));
    }

    T& operator[](int index) { return *items_.at(Verifie(index)); }
    const T& operator[](int index) const { return *items_.at(Verifie(index)); }
    T& Last() { return (*this)[Count() - 1]; }

    // Removes and frees the item.
    void Delete(int index) { items_.erase(items_.begin() + Verifie(index)); }
    // Removes the item and hands it to the caller.
    std::unique_ptr<T> Extract(int index) {
        auto item = std::move(items_[Verifie(index)]);
        items_.erase(items_.begin() + index);
        return item;
    }
    void Clear() { items_.clear(); }
    // Removes and frees the items from index From on that match, keeping the others' order.
    template <class Match>
    void DeleteIf(Match match, int From = 0) {
        if (From < 0 || From > Count()) Invalide(From);
        items_.erase(
            std::remove_if(items_.begin() + From, items_.end(),
                           [&match](const std::unique_ptr<T>& item) { return match(*item); }),
            items_.end());
    }

    // Stable insertion sort; before(a, b) need not be a strict weak order (tolerant comparisons).
    template <class Before>
    void Sort(Before before) {
        for (std::size_t i = 1; i < items_.size(); ++i) {
            std::size_t j = i;
            while (j > 0 && before(*items_[i], *items_[j - 1])) --j;
            if (j != i) {
                auto item = std::move(items_[i]);
                items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
                items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(j), std::move(item));
            }
        }
    }

    // Stable sort with a strict weak order.
    template <class Less>
    void StableSort(Less less) {
        std::stable_sort(items_.begin(), items_.end(),
                         [&less](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
                             return less(*a, *b);
                         });
    }

    typename Items::iterator begin() { return items_.begin(); }
    typename Items::iterator end() { return items_.end(); }
    typename Items::const_iterator begin() const { return items_.begin(); }
    typename Items::const_iterator end() const { return items_.end(); }

private:
    std::size_t Verifie(int index) const {
        if (index < 0 || index >= Count()) Invalide(index);
        return static_cast<std::size_t>(index);
    }
    [[noreturn]] static void Invalide(int index) {
        throw EListError("Index de liste hors limites (" + std::to_string(index) + ")");
    }

    Items items_;
};

}  // namespace karvelon
