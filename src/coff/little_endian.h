// Integers as the format stores them, least significant byte first, read the same on any host.
// A field is its bytes and its value is put together from them, never taken by a cast in the
// host's byte order; a record made of such fields has the file's layout with no packing, since
// every member is an array of bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace coff {

template <typename Value, size_t... Byte>
constexpr Value AssembleLittleEndian(const uint8_t* bytes, std::index_sequence<Byte...>) {
    using Unsigned = std::make_unsigned_t<Value>;
    return static_cast<Value>(static_cast<Unsigned>(((Unsigned{bytes[Byte]} << (8 * Byte)) | ...)));
}

// The value of the sizeof(Value) bytes at `bytes`, least significant first. Written out byte by
// byte, which compilers turn into a single load on a little-endian host (a loop they may not).
template <typename Value> constexpr Value LoadLittleEndian(const uint8_t* bytes) {
    static_assert(std::is_integral_v<Value>);
    return AssembleLittleEndian<Value>(bytes, std::make_index_sequence<sizeof(Value)>());
}

// A little-endian field of a record: reads as its value wherever a Value is expected.
template <typename Value> class LittleEndian {
public:
    constexpr Value value() const { return LoadLittleEndian<Value>(m_bytes); }
    constexpr operator Value() const { return value(); }

private:
    uint8_t m_bytes[sizeof(Value)];
};

using ulittle16_t = LittleEndian<uint16_t>;
using ulittle32_t = LittleEndian<uint32_t>;
using little16_t = LittleEndian<int16_t>;
using little32_t = LittleEndian<int32_t>;

static_assert(sizeof(ulittle32_t) == 4 && alignof(ulittle32_t) == 1);
static_assert(std::is_trivially_copyable_v<ulittle32_t> && std::is_standard_layout_v<ulittle32_t>);

} // namespace coff
