// Integers as a file stores them, read the same on any host: the object format's fields least
// significant byte first, an archive's symbol index most significant first. A field is its bytes
// and its value is put together from them, never taken by a cast in the host's byte order; a
// record made of such fields has the file's layout with no packing, since every member is an
// array of bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace coff {

enum class ByteOrder : uint8_t { Little, Big };

template <typename Value, ByteOrder Order, size_t... Byte>
constexpr Value AssembleInOrder(const uint8_t* bytes, std::index_sequence<Byte...>) {
    using Unsigned = std::make_unsigned_t<Value>;
    constexpr size_t kLast = sizeof(Value) - 1;
    return static_cast<Value>(static_cast<Unsigned>(
        ((Unsigned{bytes[Byte]} << (8 * (Order == ByteOrder::Little ? Byte : kLast - Byte))) |
         ...)));
}

// The value of the sizeof(Value) bytes at `bytes` in byte order `Order`. Written out byte by
// byte, which compilers turn into a single load (and a byte swap for the other order) where a
// loop they may not.
template <typename Value, ByteOrder Order> constexpr Value LoadInOrder(const uint8_t* bytes) {
    static_assert(std::is_integral_v<Value>);
    return AssembleInOrder<Value, Order>(bytes, std::make_index_sequence<sizeof(Value)>());
}
template <typename Value> constexpr Value LoadLittleEndian(const uint8_t* bytes) {
    return LoadInOrder<Value, ByteOrder::Little>(bytes);
}
template <typename Value> constexpr Value LoadBigEndian(const uint8_t* bytes) {
    return LoadInOrder<Value, ByteOrder::Big>(bytes);
}

// A field of a record in byte order `Order`: reads as its value wherever a Value is expected.
template <typename Value, ByteOrder Order> class EndianField {
public:
    using ValueType = Value;
    constexpr Value value() const { return LoadInOrder<Value, Order>(m_bytes); }
    constexpr operator Value() const { return value(); }

private:
    uint8_t m_bytes[sizeof(Value)];
};

template <typename Value> using LittleEndian = EndianField<Value, ByteOrder::Little>;
template <typename Value> using BigEndian = EndianField<Value, ByteOrder::Big>;

using ulittle16_t = LittleEndian<uint16_t>;
using ulittle32_t = LittleEndian<uint32_t>;
using ulittle64_t = LittleEndian<uint64_t>;
using little16_t = LittleEndian<int16_t>;
using little32_t = LittleEndian<int32_t>;
using ubig16_t = BigEndian<uint16_t>;
using ubig32_t = BigEndian<uint32_t>;
using ubig64_t = BigEndian<uint64_t>;

static_assert(sizeof(ulittle16_t) == 2 && sizeof(ulittle32_t) == 4 && sizeof(ulittle64_t) == 8);
static_assert(sizeof(ubig16_t) == 2 && sizeof(ubig32_t) == 4 && sizeof(ubig64_t) == 8);
static_assert(alignof(ulittle32_t) == 1 && alignof(ubig32_t) == 1 && alignof(ubig64_t) == 1);
static_assert(std::is_trivially_copyable_v<ulittle32_t> && std::is_standard_layout_v<ulittle32_t>);
static_assert(std::is_trivially_copyable_v<ubig64_t> && std::is_standard_layout_v<ubig64_t>);

} // namespace coff
