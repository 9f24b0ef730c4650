#pragma once
// Set of a small enumeration stored in the bits of one unsigned integer (bit n = ordinal n).
#include <cstdint>
#include <initializer_list>

namespace karvelon {

template <typename E, typename Bits>
class TBitSet {
public:
    constexpr TBitSet() = default;
    constexpr TBitSet(std::initializer_list<E> members) {
        for (E member : members) Include(member);
    }

    static constexpr TBitSet FromBits(Bits bits) {
        TBitSet set;
        set.bits_ = bits;
        return set;
    }
    constexpr Bits ToBits() const { return bits_; }
    // The names of the 8-bit and 16-bit stores.
    static constexpr TBitSet FromByte(Bits bits) requires(sizeof(Bits) == 1) {
        return FromBits(bits);
    }
    constexpr Bits ToByte() const requires(sizeof(Bits) == 1) { return bits_; }
    static constexpr TBitSet FromWord(Bits bits) requires(sizeof(Bits) == 2) {
        return FromBits(bits);
    }
    constexpr Bits ToWord() const requires(sizeof(Bits) == 2) { return bits_; }

    constexpr bool Contains(E member) const { return (bits_ & Bit(member)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TBitSet& Include(E member) {
        bits_ = static_cast<Bits>(bits_ | Bit(member));
        return *this;
    }
    constexpr TBitSet& Exclude(E member) {
        bits_ = static_cast<Bits>(bits_ & ~Bit(member));
        return *this;
    }

    friend constexpr bool operator==(TBitSet a, TBitSet b) { return a.bits_ == b.bits_; }
    friend constexpr TBitSet operator|(TBitSet a, TBitSet b) {
        return FromBits(static_cast<Bits>(a.bits_ | b.bits_));
    }
    friend constexpr TBitSet operator&(TBitSet a, TBitSet b) {
        return FromBits(static_cast<Bits>(a.bits_ & b.bits_));
    }
    friend constexpr TBitSet operator-(TBitSet a, TBitSet b) {
        return FromBits(static_cast<Bits>(a.bits_ & ~b.bits_));
    }

private:
    static constexpr unsigned kWidth = sizeof(Bits) * 8;

    // Ordinals past the width have no bit: they are never members.
    static constexpr Bits Bit(E member) {
        const auto ordinal = static_cast<unsigned>(member);
        return ordinal < kWidth ? static_cast<Bits>(1U << ordinal) : Bits{0};
    }

    Bits bits_ = 0;
};

// Set of an enumeration of at most eight members, stored in one byte.
template <typename E>
using TByteSet = TBitSet<E, std::uint8_t>;

}  // namespace karvelon
