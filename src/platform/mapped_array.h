// A growable array of plain values in its own anonymous memory mapping. Growing never copies:
// the kernel moves the pages (mremap), and huge pages are asked for, so a tree of millions of
// nodes is filled without reallocation copies and with few page faults. Releasing hands the
// whole mapping back at once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include <sys/mman.h>

template <typename T> class CMappedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    CMappedArray() = default;
    ~CMappedArray() { Release(); }
    CMappedArray(const CMappedArray&) = delete;
    CMappedArray& operator=(const CMappedArray&) = delete;
    CMappedArray(CMappedArray&& other) noexcept { Swap(other); }
    CMappedArray& operator=(CMappedArray&& other) noexcept {
        CMappedArray(std::move(other)).Swap(*this);
        return *this;
    }

    size_t size() const { return m_nSize; }
    size_t capacity() const { return m_nCapacity; }
    bool empty() const { return m_nSize == 0; }
    T* data() { return m_pData; }
    const T* data() const { return m_pData; }
    T& operator[](size_t i) { return m_pData[i]; }
    const T& operator[](size_t i) const { return m_pData[i]; }
    T& back() { return m_pData[m_nSize - 1]; }

    void push_back(const T& value) {
        if (m_nSize == m_nCapacity)
            Grow(m_nSize + 1);
        m_pData[m_nSize++] = value;
    }
    // Appends `count` values copied from `values`.
    void append(const T* values, size_t count) {
        if (count == 0)
            return;
        if (count > m_nCapacity - m_nSize)
            Grow(m_nSize + count);
        std::memcpy(m_pData + m_nSize, values, count * sizeof(T));
        m_nSize += count;
    }
    // Sets the size; values past the old size are left as they are, for the caller to fill.
    void resize(size_t count) {
        if (count > m_nCapacity)
            Grow(count);
        m_nSize = count;
    }
    void reserve(size_t count) {
        if (count > m_nCapacity)
            Grow(count, true);
    }
    void clear() { m_nSize = 0; }
    // Gives the memory back.
    void Release() {
        if (m_pData != nullptr)
            ::munmap(m_pData, m_nCapacity * sizeof(T));
        m_pData = nullptr;
        m_nSize = m_nCapacity = 0;
    }
    void Swap(CMappedArray& other) noexcept {
        std::swap(m_pData, other.m_pData);
        std::swap(m_nSize, other.m_nSize);
        std::swap(m_nCapacity, other.m_nCapacity);
    }

private:
    static constexpr size_t kGranule = size_t{2} << 20; // one huge page

    void Grow(size_t needed, bool exact = false) {
        size_t bytes = needed * sizeof(T);
        if (!exact)
            bytes = std::max(bytes, m_nCapacity * sizeof(T) * 2);
        bytes = (bytes + kGranule - 1) / kGranule * kGranule;
        void* memory;
        if (m_pData == nullptr) {
            memory =
                ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        } else {
            memory = ::mremap(m_pData, m_nCapacity * sizeof(T), bytes, MREMAP_MAYMOVE);
        }
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        ::madvise(memory, bytes, MADV_HUGEPAGE);
        m_pData = static_cast<T*>(memory);
        m_nCapacity = bytes / sizeof(T);
    }

    T* m_pData = nullptr;
    size_t m_nSize = 0;
    size_t m_nCapacity = 0;
};
