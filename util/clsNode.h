#pragma once
// A pool of slot numbers with a free list: numbers come out in ascending order until
// one is freed; a freed number is handed out again before any other (last freed, first
// reused). The keyed collection takes its tree nodes from it, the sorted dictionary its
// value slots.
#include <cstdint>
#include <string>
#include <vector>

class clsNode {
public:
    // Slots 1..InitialAllocVal all free; growth multiplies the size when none is free.
    // Every slot is free again, whatever was handed out before.
    void Init(std::int32_t InitialAllocVal, float GrowthFactorVal);
    // A free slot number. A pool never initialised first takes 50 slots and growth 2.0.
    // When none is free the pool grows to round(growth × size) (halves to even); a
    // growth that cannot enlarge the pool raises VbError 6.
    std::int32_t Alloc();
    // Gives a slot back. The caller frees each slot once.
    void Free(std::int32_t i);
    // Number of slots the pool holds.
    std::int32_t Size() const { return static_cast<std::int32_t>(m_next.size()) - 1; }

private:
    std::vector<std::int32_t> m_next{0};  // m_next[i]: next free slot after i; [0] unused
    std::int32_t m_head = 0;
    float m_growth = 2.0f;
    bool m_inicializado = false;
};

// The GUID text used as the key of an item added without one: braces, 32 upper-case
// hexadecimal digits in the 8-4-4-4-12 grouping (38 characters).
#include <string>
std::string Nuevo_GUID();
