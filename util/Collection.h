#pragma once
// VB's standard Collection: items in order, each with an optional text key (compared
// without regard to letter case). Unlike CollEx it raises errors as VB does: an absent
// key raises 5, a position outside 1..Count raises 9, a present key raises 457.
// Objects are shared, other values copied. Lookups by key go through a map.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/vb/Variant.h"

class Collection : public vb::Object {
public:
    std::string TypeName() const override { return "Collection"; }

    // key Empty: no key. Before/After (key or 1-based position) place the item; Before wins.
    void Add(const vb::Variant& Item, const vb::Variant& Key = {}, const vb::Variant& Before = {},
             const vb::Variant& After = {});
    // A whole number or a number-typed value is a position; text is a key.
    vb::Variant Item(const vb::Variant& Index) const;
    void Remove(const vb::Variant& Index);
    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }

private:
    struct Entrada {
        vb::Variant valor;
        std::string clave;  // lower-cased, "" for none
    };
    std::size_t Posicion(const vb::Variant& Index) const;  // 0-based; raises 5 or 9
    std::vector<Entrada> m_items;
    std::map<std::string, int> m_claves;  // lower-cased key -> times present (0 or 1)
};
