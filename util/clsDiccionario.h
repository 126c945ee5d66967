#pragma once
// Entries under whole-number keys, kept in ascending key order, with a cursor like a
// recordset's. With AutoDesplazIns on, inserting at a taken key pushes that entry and
// every later one up by one, and deleting pulls every later key down by one: the grids
// and the sales screen keep numbered rows this way.
//
// Keys and value slots live in two parallel arrays sorted by key; values stay in their
// slot (taken from a clsNode pool), so inserting and deleting only move 32-bit numbers.
// Values are copies; an object value is shared. No member raises an error.
#include <cstdint>
#include <vector>

#include "platform/vb/Variant.h"
#include "util/clsNode.h"

class clsDiccionario {
public:
    clsDiccionario();

    // Removes the entry of KeyVal (nothing when absent). With AutoDesplazIns, every key
    // from the place it had (or would have) to the end is lowered by one, present or not.
    void Delete(std::int32_t KeyVal);
    vb::Variant count() const { return vb::Variant::Long(m_count); }
    void AutoDesplazIns(bool vData) { m_auto_desplaz = vData; }
    bool AutoDesplazIns() const { return m_auto_desplaz; }
    // Adds an entry. A taken key: nothing happens, unless AutoDesplazIns is on, when the
    // new entry takes the key and the former one and all later ones move up by one. The
    // cursor is left on the new entry.
    void Insert(std::int32_t KeyVal, const vb::Variant& RecVal);
    // Replaces the value of a present key, or inserts it without ever renumbering.
    void Registro(std::int32_t tmpKey, const vb::Variant& keyRec);
    // The value of a key, Empty when absent.
    vb::Variant Registro(std::int32_t tmpKey);
    // The value at the cursor; Empty (get) or nothing done (set) off the entries.
    vb::Variant ValorActual() const;
    void ValorActual(const vb::Variant& vData);
    // The key at the cursor, 0 off the entries.
    std::int32_t key() const;
    void MoveFirst() { PonerCursor(1); }
    void MoveLast() { PonerCursor(m_count); }
    void MoveNext() { Move(1); }
    // Moves the cursor; leaving 1..count sets BOF or EOF and leaves the cursor. Always 0.
    std::int32_t Move(std::int32_t tmpPosiciones);
    vb::Variant BOF() const { return vb::Variant(m_bof); }
    bool EOF_() const { return m_eof; }
    // Position of the key (the receiver gets its value) or 0 (receiver untouched). The
    // cursor holds the entry found or the place the key would take.
    std::int32_t Find(std::int32_t KeyVal, vb::Variant* tmpDatoDeVuelta = nullptr);

    // Capacity of the arrays (100 at creation, doubled when full).
    std::int32_t Capacidad() const { return m_capacidad; }

private:
    // Bisection; leaves found/position in the cursor.
    void Buscar(std::int32_t clave);
    void PonerCursor(std::int32_t p);

    std::vector<std::int32_t> m_claves;    // [1..capacity]
    std::vector<std::int32_t> m_slots;     // [1..capacity]
    std::vector<vb::Variant> m_valores;    // by slot [1..capacity]
    clsNode m_pool;
    std::int32_t m_capacidad = 100;
    std::int32_t m_crecimiento = 2;
    std::int32_t m_count = 0;
    bool m_auto_desplaz = false;
    std::int32_t m_pos = 0;
    bool m_encontrado = false;
    bool m_bof = false;
    bool m_eof = false;
};
