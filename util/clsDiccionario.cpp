/*
 * Holds 32-bit keys in ascending order in a 1-based array, with a parallel array of slot numbers
 * that point into a value array indexed by slot, whose slots come from a clsNode pool. Buscar is
 * the shared lookup: it leaves the found flag and the position in the cursor, that is, the entry
 * or the place the key would take. Insert, Delete, Find and Registro read that cursor straight
 * after calling it. Insert and Delete move only keys and slot numbers; values stay in their slot.
 */
#include "util/clsDiccionario.h"

#include <algorithm>

clsDiccionario::clsDiccionario()
    : m_claves(101, 0), m_slots(101, 0), m_valores(101) {
    m_pool.Init(100, 2.0f);
}

void clsDiccionario::Buscar(std::int32_t clave) {
    if (m_count == 0) {
        m_encontrado = false;
        m_pos = 1;
        return;
    }
    if (m_pos >= 1 && m_pos <= m_count && m_claves[m_pos] == clave) {
        m_encontrado = true;
        return;
    }
    std::int32_t bajo = 1, alto = m_count;
    for (;;) {
        if (clave == m_claves[bajo]) {
            m_encontrado = true;
            m_pos = bajo;
            return;
        }
        if (clave == m_claves[alto]) {
            m_encontrado = true;
            m_pos = alto;
            return;
        }
        if (clave < m_claves[bajo]) {
            m_encontrado = false;
            m_pos = bajo;
            return;
        }
        if (clave > m_claves[alto]) {
            m_encontrado = false;
            m_pos = alto + 1;
            return;
        }
        // Strictly between the two bounds.
        if (alto - bajo <= 1) {
            m_encontrado = false;
            m_pos = alto;
            return;
        }
        // Example: keys 10,20..100 at positions 1..10, looking for 35: probe 6 (60) sets alto to
        // 6, probe 4 (40) sets alto to 4, probe 3 (30) sets bajo to 3; then alto-bajo is 1 and the
        // place is 4.
        std::int32_t paso = std::max<std::int32_t>((alto - bajo) / 2, 1);
        std::int32_t sonda = std::max(alto - paso, bajo);
        if (m_claves[sonda] == clave) {
            m_encontrado = true;
            m_pos = sonda;
            return;
        }
        if (m_claves[sonda] < clave) bajo = sonda;
        else alto = sonda;
    }
}

void clsDiccionario::PonerCursor(std::int32_t p) {
    // Out of range only raises one flag; the position and the other flag stay as they were, so
    // MoveLast on an empty table (p=0) just sets BOF.
    if (p > m_count) {
        m_eof = true;
        return;
    }
    if (p < 1) {
        m_bof = true;
        return;
    }
    m_bof = m_eof = false;
    m_pos = p;
    m_encontrado = true;
}

std::int32_t clsDiccionario::Move(std::int32_t tmpPosiciones) {
    // The sum is 64-bit so a huge step cannot overflow, and unlike PonerCursor both flags are
    // recomputed on every call.
    std::int64_t destino = static_cast<std::int64_t>(m_pos) + tmpPosiciones;
    m_eof = destino > m_count;
    m_bof = destino <= 0;
    if (!m_eof && !m_bof) {
        m_pos = static_cast<std::int32_t>(destino);
        m_encontrado = true;
    }
    return 0;
}

void clsDiccionario::Insert(std::int32_t KeyVal, const vb::Variant& RecVal) {
    // Growth comes before the search: the 101st entry doubles capacity 100 to 200 and sizes the
    // arrays to 201, so positions stay 1-based.
    if (m_count + 1 > m_capacidad) {
        m_capacidad *= m_crecimiento;
        m_claves.resize(static_cast<std::size_t>(m_capacidad) + 1, 0);
        m_slots.resize(static_cast<std::size_t>(m_capacidad) + 1, 0);
        m_valores.resize(static_cast<std::size_t>(m_capacidad) + 1);
    }
    Buscar(KeyVal);
    bool presente = m_encontrado;
    // A taken key without auto-shift changes nothing, and the cursor stays on the existing entry.
    if (presente && !m_auto_desplaz) return;

    std::int32_t slot = m_pool.Alloc();
    if (slot >= static_cast<std::int32_t>(m_valores.size())) m_valores.resize(static_cast<std::size_t>(slot) + 1);
    m_valores[slot] = RecVal;
    ++m_count;
    if (static_cast<std::int32_t>(m_claves.size()) <= m_count) {
        m_claves.resize(static_cast<std::size_t>(m_count) + 1, 0);
        m_slots.resize(static_cast<std::size_t>(m_count) + 1, 0);
    }
    std::int32_t p = m_count == 1 ? 1 : m_pos;
    if (p < m_count) {
        // m_count is already the new count, so the old entries p..count-1 move up one to free
        // position p.
        std::copy_backward(m_claves.begin() + p, m_claves.begin() + m_count, m_claves.begin() + m_count + 1);
        std::copy_backward(m_slots.begin() + p, m_slots.begin() + m_count, m_slots.begin() + m_count + 1);
    }
    m_claves[p] = KeyVal;
    m_slots[p] = slot;
    if (presente) {
        // The shifted old entry now shares the new key, and raising every later key restores
        // order: keys 1,2,3 with an insert at 2 give 1,2,2,3, then 1,2,3,4.
        for (std::int32_t i = p + 1; i <= m_count; ++i) ++m_claves[i];
    }
    m_pos = p;
    m_encontrado = true;
}

void clsDiccionario::Delete(std::int32_t KeyVal) {
    Buscar(KeyVal);
    std::int32_t p = m_pos;
    if (m_encontrado) {
        std::int32_t slot = m_slots[p];
        m_pool.Free(slot);
        m_valores[slot] = vb::Variant();
        std::copy(m_claves.begin() + p + 1, m_claves.begin() + m_count + 1, m_claves.begin() + p);
        std::copy(m_slots.begin() + p + 1, m_slots.begin() + m_count + 1, m_slots.begin() + p);
        m_claves[m_count] = 0;
        m_slots[m_count] = 0;
        --m_count;
        // The cursor moves to the entry that followed; after removing the last entry only EOF is
        // set.
        PonerCursor(p);
    }
    if (m_auto_desplaz) {
        // Runs whether or not the key was present, from its place p: keys 1,2,3,4 with 2 deleted
        // leave 1,3,4, then 1,2,3.
        for (std::int32_t i = std::max(p, 1); i <= m_count; ++i) --m_claves[i];
    }
}

void clsDiccionario::Registro(std::int32_t tmpKey, const vb::Variant& keyRec) {
    // Find leaves the cursor on the entry, so the setter writes to it.
    if (Find(tmpKey) != 0) {
        ValorActual(keyRec);
        return;
    }
    bool antes = m_auto_desplaz;
    m_auto_desplaz = false;
    Insert(tmpKey, keyRec);
    m_auto_desplaz = antes;
}

vb::Variant clsDiccionario::Registro(std::int32_t tmpKey) {
    vb::Variant v;
    Find(tmpKey, &v);
    return v;
}

std::int32_t clsDiccionario::Find(std::int32_t KeyVal, vb::Variant* tmpDatoDeVuelta) {
    Buscar(KeyVal);
    if (!m_encontrado) return 0;
    if (tmpDatoDeVuelta) *tmpDatoDeVuelta = m_valores[m_slots[m_pos]];
    return m_pos;
}

vb::Variant clsDiccionario::ValorActual() const {
    if (m_pos < 1 || m_pos > m_count) return {};
    return m_valores[m_slots[m_pos]];
}

void clsDiccionario::ValorActual(const vb::Variant& vData) {
    if (m_pos < 1 || m_pos > m_count) return;
    m_valores[m_slots[m_pos]] = vData;
}

std::int32_t clsDiccionario::key() const {
    if (m_pos < 1 || m_pos > m_count) return 0;
    return m_claves[m_pos];
}
