// Recovering the symbol record a tree label stands for: labels are entered with their record
// index while the tree is built, keyed by a hash of the label text.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// The CRC-32 register over the label's bytes, without the final inversion.
uint32_t LabelHash(std::string_view text);

// Maps label hashes to symbol record indexes. Labels can repeat (two section auxiliary records of
// the same length, or two names cut to the same length), so a hash can have several entries; the
// k-th node showing a given label stands for the k-th record entered with that label.
class SymbolLabelIndex {
public:
    void Clear();
    void Reserve(size_t count) { m_entries.reserve(count); }
    // Entries are made in the order of the nodes they belong to.
    void Insert(uint32_t hash, uint32_t recordIndex);
    // Makes the entries searchable; call once after the last Insert.
    void Seal();

    // The record entered with the `occurrence`-th label of this hash, counting from 0; 0 when the
    // hash (or that many repeats of it) was never entered.
    uint32_t LookupSymbolIndex(uint32_t hash, uint32_t occurrence = 0) const;
    // How many entries made before the entry number `ordinal` carry `hash`: the occurrence of the
    // node at that position among the nodes with the same label.
    uint32_t OccurrenceBefore(uint32_t hash, uint32_t ordinal) const;

    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        uint32_t hash;
        uint32_t ordinal; // position among the entries, in the order they were made
        uint32_t recordIndex;
    };
    using Iterator = std::vector<Entry>::const_iterator;
    std::pair<Iterator, Iterator> EntriesWithHash(uint32_t hash) const;

    std::vector<Entry> m_entries;
    bool m_bSealed = true;
};
