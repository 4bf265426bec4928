/*
 * Hashes label text with a table-driven CRC-32 and finds the records entered under a hash. Insert
 * appends entries and marks the index unsealed, Seal sorts them by hash, and both lookups then
 * binary-search the range of equal hashes. Entries are matched by hash alone, so different labels
 * with colliding hashes share one range. Between an Insert and the next Seal both lookups answer
 * 0.
 */
#include "coff/label_index.h"

#include <algorithm>
#include <array>

namespace {

using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// The reflected CRC-32 table for the polynomial 0xEDB88320, and seven more that advance the
// register over 2 to 8 bytes at once, so labels are hashed eight bytes a step.
constexpr CrcTables MakeCrcTables() {
    CrcTables tables{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t r = n;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        tables[0][n] = r;
    }
    // Table k takes each entry of table k - 1 through one more zero byte, so tables[k][n] is the
    // effect of byte n followed by k zero bytes.
    for (size_t k = 1; k < tables.size(); ++k) {
        for (uint32_t n = 0; n < 256; ++n)
            tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
    }
    return tables;
}

constexpr CrcTables kCrc = MakeCrcTables();
static_assert(kCrc[0][1] == 0x77073096u && kCrc[0][255] == 0x2D02EF8Du);

uint32_t LoadLittleEndian32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

uint32_t LabelHash(std::string_view text) {
    uint32_t r = 0xFFFFFFFFu;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t left = text.size();
    for (; left >= 8; left -= 8, p += 8) {
        // The register is folded into the first four bytes only. The first byte has seven more
        // after it in this step and so uses table 7, the last uses table 0; the result equals
        // eight rounds of the byte loop below.
        const uint32_t low = LoadLittleEndian32(p) ^ r;
        const uint32_t high = LoadLittleEndian32(p + 4);
        r = kCrc[7][low & 0xFF] ^ kCrc[6][(low >> 8) & 0xFF] ^ kCrc[5][(low >> 16) & 0xFF] ^
            kCrc[4][low >> 24] ^ kCrc[3][high & 0xFF] ^ kCrc[2][(high >> 8) & 0xFF] ^
            kCrc[1][(high >> 16) & 0xFF] ^ kCrc[0][high >> 24];
    }
    for (; left > 0; --left, ++p)
        r = (r >> 8) ^ kCrc[0][(r ^ *p) & 0xFF];
    return r;
}

void SymbolLabelIndex::Clear() {
    // The next tree may be much smaller: give the memory back.
    std::vector<Entry>().swap(m_entries);
    m_bSealed = true;
}

void SymbolLabelIndex::Insert(uint32_t hash, uint32_t recordIndex) {
    m_entries.push_back({hash, static_cast<uint32_t>(m_entries.size()), recordIndex});
    m_bSealed = false;
}

std::pair<SymbolLabelIndex::Iterator, SymbolLabelIndex::Iterator>
SymbolLabelIndex::EntriesWithHash(uint32_t hash) const {
    return std::equal_range(m_entries.begin(), m_entries.end(), Entry{hash, 0, 0},
                            [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
}

void SymbolLabelIndex::Seal() {
    if (m_bSealed)
        return;
    // A least-significant-byte-first radix sort on the hash: linear in the entries, and stable,
    // so entries with one hash keep the order in which they were made.
    std::vector<Entry> scratch(m_entries.size());
    for (int shift = 0; shift < 32; shift += 8) {
        size_t counts[257] = {};
        for (const Entry& e : m_entries)
            ++counts[((e.hash >> shift) & 0xFF) + 1];
        // Counts were stored one slot up, so the running sum leaves in counts[b] the first place
        // of bucket b: for bytes 2, 0, 2, bucket 0 starts at 0 and bucket 2 at 1.
        for (int b = 0; b < 256; ++b)
            counts[b + 1] += counts[b];
        for (const Entry& e : m_entries)
            scratch[counts[(e.hash >> shift) & 0xFF]++] = e;
        m_entries.swap(scratch);
    }
    m_bSealed = true;
}

uint32_t SymbolLabelIndex::LookupSymbolIndex(uint32_t hash, uint32_t occurrence) const {
    if (!m_bSealed)
        return 0;
    auto [first, last] = EntriesWithHash(hash);
    if (static_cast<size_t>(last - first) <= occurrence)
        return 0;
    return first[occurrence].recordIndex;
}

uint32_t SymbolLabelIndex::OccurrenceBefore(uint32_t hash, uint32_t ordinal) const {
    if (!m_bSealed)
        return 0;
    auto [first, last] = EntriesWithHash(hash);
    // The stable sort leaves ordinals ascending within one hash, as lower_bound needs. With
    // ordinals 2, 5 and 9 in the range, ordinal 9 gives 2.
    auto it = std::lower_bound(first, last, ordinal,
                               [](const Entry& e, uint32_t o) { return e.ordinal < o; });
    return static_cast<uint32_t>(it - first);
}
