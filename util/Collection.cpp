/*
 * Keeps items in a vector in insertion order, with each key lower-cased both in its entry and as a
 * map entry, so a key is checked in the map and then found by a scan of the vector. Add, Item and
 * Remove all turn Index, Before and After into a 0-based position through Posicion; a number gives
 * its position less one, text gives its key's position.
 */
#include "util/Collection.h"

#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace {

constexpr int kClaveRepetida = 457;

bool EsPosicion(const vb::Variant& v) { return v.IsNumber() && !v.IsString(); }

}  // namespace

std::size_t Collection::Posicion(const vb::Variant& Index) const {
    if (EsPosicion(Index)) {
        std::int32_t p = vb::CLng(Index);
        if (p < 1 || p > Count()) vb::Raise(vb::err::kSubscriptOutOfRange);
        return static_cast<std::size_t>(p - 1);
    }
    // Lower-casing here matches Add, so "Abc" and "ABC" find the same entry.
    std::string clave = vb::LCase(vb::CStr(Index));
    if (!m_claves.contains(clave)) vb::Raise(vb::err::kInvalidProcedureCall);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].clave == clave) return i;
    vb::Raise(vb::err::kInvalidProcedureCall);
}

void Collection::Add(const vb::Variant& Item, const vb::Variant& Key, const vb::Variant& Before,
                     const vb::Variant& After) {
    std::string clave;
    if (!Key.IsEmpty()) {
        clave = vb::LCase(vb::CStr(Key));
        if (m_claves.contains(clave)) vb::Raise(kClaveRepetida, "This key is already associated with an element of this collection");
    }
    std::size_t donde = m_items.size();
    if (!Before.IsEmpty()) donde = Posicion(Before);
    else if (!After.IsEmpty()) donde = Posicion(After) + 1;
    // With After at position 3, donde is 3 and the item lands behind the third; with neither,
    // donde is size() and the item is appended.
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(donde), Entrada{Item, clave});
    if (!clave.empty()) m_claves[clave] = 1;
}

vb::Variant Collection::Item(const vb::Variant& Index) const { return m_items[Posicion(Index)].valor; }

void Collection::Remove(const vb::Variant& Index) {
    std::size_t i = Posicion(Index);
    // The map entry goes too, so Add accepts that key again.
    if (!m_items[i].clave.empty()) m_claves.erase(m_items[i].clave);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
}
