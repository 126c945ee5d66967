/*
 * Keeps free slots as a singly linked list threaded through m_next, with m_head as its first
 * element; Alloc pops from it and Free pushes onto it.
 */
#include "util/clsNode.h"

#include <cmath>

#include "platform/vb/VbError.h"
#include "util/modGFC_SQL.h"

void clsNode::Init(std::int32_t InitialAllocVal, float GrowthFactorVal) {
    std::int32_t n = InitialAllocVal > 0 ? InitialAllocVal : 0;
    m_growth = GrowthFactorVal;
    m_next.assign(static_cast<std::size_t>(n) + 1, 0);
    // The last slot keeps 0, which ends the list.
    for (std::int32_t i = 1; i < n; ++i) m_next[i] = i + 1;
    m_head = n > 0 ? 1 : 0;
    m_inicializado = true;
}

std::int32_t clsNode::Alloc() {
    if (!m_inicializado) Init(50, 2.0f);
    if (m_head == 0) {
        std::int32_t size = Size();
        double nuevo = std::nearbyint(static_cast<double>(m_growth) * size);  // halves to even
        // Size 50 and growth 2 give 100; growth 1 or an empty pool gives no larger size and
        // raises.
        if (!(nuevo > size) || nuevo > 0x7FFFFFF0) vb::Raise(vb::err::kOverflow);
        auto n = static_cast<std::int32_t>(nuevo);
        m_next.resize(static_cast<std::size_t>(n) + 1, 0);
        for (std::int32_t i = size + 1; i < n; ++i) m_next[i] = i + 1;
        m_next[n] = 0;
        m_head = size + 1;
    }
    std::int32_t r = m_head;
    m_head = m_next[r];
    return r;
}

void clsNode::Free(std::int32_t i) {
    // Out-of-range numbers are ignored.
    if (i < 1 || i > Size()) return;
    m_next[i] = m_head;
    m_head = i;
}

std::string Nuevo_GUID() {
    try {
        return modGFC::gfc_NuevoGUID(true);
    } catch (...) {
        return {};
    }
}
